// The plug-in QelSSV: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/ssv/TaskShiftingSetVisual.h"

namespace qel {

// Two buttons on their own sides (never exchanged), no warning: the square
// jumps and stays until the answer or 2000 ms, the next jump 1000 ms after
// the answer; sound feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 28,
    .TaskIdStr = "SSV",
    .TaskName = "Shifting Attentional Set Visual",
    .w = {.TaskType = kResponseTwoChoice,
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
    .TaskPartTrials = {40, 40, 80},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskShiftingSetVisual, g_shiftingSetVisual);

}  // namespace qel
