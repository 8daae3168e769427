// The plug-in QelMAM1 ("Mental Arithmetic Multiplication"): one-digit x one-digit products said
// aloud, timed by the voice key, the answer typed by the operator.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/arith/ui/ArithmeticPage.h"
#include "tasks/plugins/mam1/Mam1Variables.h"

namespace qel {

class CTaskMentalMultiplication final : public CTaskMentalArithmetic {
 public:
  CTaskMentalMultiplication() : CTaskMentalArithmetic(mam1::kTables) { m_page = &m_pageObject; }

 private:
  CTaskPageMentalArithmetic m_pageObject;
};

// One spoken answer per problem, timed by the voice key (threshold 10 %); a
// warning cross before each problem; no answer within 10 s is an omission,
// and the problem comes again. The next problem 1500 ms after the answer is
// typed. The problem text in its standard size (TaskParam word 0: 50 %).
const QelModelTask g_ModelDefault = {
    .TaskId = 24,
    .TaskIdStr = "MAM1",
    .TaskName = "Mental Arithmetic Multiplication",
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

QEL_TASK_PLUGIN(CTaskMentalMultiplication, g_mentalMultiplication);

}  // namespace qel
