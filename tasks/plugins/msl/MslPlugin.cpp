// The plug-in QelMSL: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/msl/TaskMemorySearchLetters.h"

namespace qel {

// Two keys (yes right, no left, exchangeable), the letters stay on until the
// answer or the end of the response window, the next display 1000 ms after
// the answer; sound feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 3,
    .TaskIdStr = "MSL",
    .TaskName = "Memory Search Letters",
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
    .TaskPartTrials = {40, 72, 96},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskMemorySearchLetters, g_memorySearchLetters);

}  // namespace qel
