// The plug-in QelMAA1 ("Mental Arithmetic Addition Type 1"): two-digit + two-digit sums of 22..59 said
// aloud, timed by the voice key, the answer typed by the operator.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/arith/ui/ArithmeticPage.h"
#include "tasks/plugins/maa1/Maa1Variables.h"

namespace qel {

class CTaskMentalAddition1 final : public CTaskMentalArithmetic {
 public:
  CTaskMentalAddition1() : CTaskMentalArithmetic(maa1::kTables) { m_page = &m_pageObject; }

 private:
  CTaskPageMentalArithmetic m_pageObject;
};

// One spoken answer per problem, timed by the voice key (threshold 10 %); a
// warning cross before each problem; no answer within 10 s is an omission,
// and the problem comes again. The next problem 1500 ms after the answer is
// typed. The problem text in its standard size (TaskParam word 0: 50 %).
const QelModelTask g_ModelDefault = {
    .TaskId = 22,
    .TaskIdStr = "MAA1",
    .TaskName = "Mental Arithmetic Addition Type 1",
    .w = {.TaskType = kResponseSingle,
          .TaskFlags = kTaskFlagVoiceKey | kTaskFlagExtraWarning | kTaskFlagCountOmissions,
          .TaskIntrAfterTrials = 3,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100 | (10u << kSssVoiceKeyShift) | kSssVoiceKeyOption,
          .TaskFbk = kFeedbackNone,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationVariable,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 300,
          .TaskVRHigh = 10000,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 1500,
          .TaskIntHigh = 1500},
    .TaskPartTrials = {32},
    .TaskParam = {arith::kSizeDefault},
};

QEL_TASK_PLUGIN(CTaskMentalAddition1, g_mentalAddition1);

}  // namespace qel
