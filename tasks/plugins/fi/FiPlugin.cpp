// The plug-in QelFI: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/fi/TaskFeatureIntegration.h"

namespace qel {

// Two keys (yes right, no left, exchangeable), the patterns until the
// answer or 4000 ms, the next display 1000 ms after the answer; sound
// feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 2,
    .TaskIdStr = "FI",
    .TaskName = "Feature Integration",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = kTaskFlagSwapKeys,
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
          .TaskVRHigh = 4000,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 1000,
          .TaskIntHigh = 1000},
    .TaskPartTrials = {80},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskFeatureIntegration, g_featureIntegration);

}  // namespace qel
