// The plug-in QelFL: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/fl/TaskFlanker.h"

namespace qel {

// Two buttons (the colours' sides may be exchanged), a framed square as the
// warning 500 ms before the grid, the grid until the answer or 2000 ms,
// the next trial 1000 ms after the answer; sound feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 25,
    .TaskIdStr = "FL",
    .TaskName = "Flanker",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = kTaskFlagSwapKeys | kTaskFlagExtraWarning,
          .TaskIntrAfterTrials = 3,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100,
          .TaskFbk = kFeedbackAudio,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationVariable,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 150,
          .TaskVRHigh = 2000,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 1000,
          .TaskIntHigh = 1000},
    .TaskPartTrials = {40, 80},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskFlanker, g_flanker);

}  // namespace qel
