// The plug-in QelMSO1: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/mso1/TaskMemorySearchObjects.h"

namespace qel {

// One key, pressed for a memory animal only; the house with its animals
// stays on until the press or the end of the response window, the next
// trial 1000 ms later; sound feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 5,
    .TaskIdStr = "MSO1",
    .TaskName = "Memory Search Objects 1 key",
    .w = {.TaskType = kResponseSingle,
          .TaskFlags = 0,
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
    .TaskPartTrials = {40, 40},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskMemorySearchObjects, g_memorySearchObjects);

}  // namespace qel
