// Pursuit's exported default model task and entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/mouse/TaskMouse.h"
#include "tasks/plugins/pu/PursuitTask.h"

namespace qel {

// This is the default model for a mouse-response task. It runs two self-timed parts, with visual
// and audio feedback and no end-of-trial feedback. The low and high intervals are both 100, so the
// interval is fixed. A practice run on the real clock stores 150 samples over about 15 s.
const QelModelTask g_ModelDefault = {
    .TaskId = 29,
    .TaskIdStr = "PU",
    .TaskName = "Pursuit",
    .w = {.TaskType = kResponseMouse,
          .TaskFlags = kTaskFlagVisualFeedback | kTaskFlagAudioFeedback | kTaskFlagSecondPart | kTaskFlagTimed |
                       kTaskFlagSelfTimed,
          .TaskIntrAfterTrials = 0,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100,
          .TaskFbk = kFeedbackNone,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationIrrelevant,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsRate,
          .TaskVRLow = 0,
          .TaskVRHigh = 0,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 100,
          .TaskIntHigh = 100},
    // TaskPartTrials: seconds per part
    .TaskPartTrials = {60, 60},
    // TaskParam: mouse word, speed medium, smoothing 3 (shown 4), threshold 12 mm
    .TaskParam = {MouseWord::kDefault, 1, 3, 12},
};

// The bench and the real-run test seed their model task from the modelDefault of the loaded
// QelPU.qet library.
QEL_TASK_PLUGIN(CTaskPursuit, g_pursuitTask);

}  // namespace qel
