// The plug-in QelFA4L: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/fa4l/TaskFocusedAttention4Letters.h"

namespace qel {

// Two keys (yes right, no left, exchangeable), the letters stay on until the
// answer or the end of the response window, the next display 1000 ms after
// the answer; sound feedback on errors. Each part plays its list of 40
// twice. TaskParam word 0: the relevant diagonal (0 top left and bottom
// right).
const QelModelTask g_ModelDefault = {
    .TaskId = 12,
    .TaskIdStr = "FA4L",
    .TaskName = "Focused Attention 4 letters",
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
    .TaskPartTrials = {80, 80},
    .TaskParam = {0},
};

QEL_TASK_PLUGIN(CTaskFocusedAttention4Letters, g_focusedAttention4Letters);

}  // namespace qel
