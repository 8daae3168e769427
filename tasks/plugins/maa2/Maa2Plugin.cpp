// The plug-in QelMAA2 ("Mental Arithmetic Addition Type 2"): two-digit + two-digit sums of 61..99 said
// aloud, timed by the voice key, the answer typed by the operator.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/arith/ui/ArithmeticPage.h"
#include "tasks/plugins/maa2/Maa2Variables.h"

namespace qel {

class CTaskMentalAddition2 final : public CTaskMentalArithmetic {
 public:
  CTaskMentalAddition2() : CTaskMentalArithmetic(maa2::kTables) { m_page = &m_pageObject; }

 private:
  CTaskPageMentalArithmetic m_pageObject;
};

// One spoken answer per problem, timed by the voice key (threshold 10 %); a
// warning cross before each problem; no answer within 10 s is an omission,
// and the problem comes again. The next problem 1500 ms after the answer is
// typed. The problem text in its standard size (TaskParam word 0: 50 %).
const QelModelTask g_ModelDefault = {
    .TaskId = 23,
    .TaskIdStr = "MAA2",
    .TaskName = "Mental Arithmetic Addition Type 2",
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

QEL_TASK_PLUGIN(CTaskMentalAddition2, g_mentalAddition2);

}  // namespace qel
