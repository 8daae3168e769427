// Tracking's exported default model task and entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/mouse/TaskMouse.h"
#include "tasks/plugins/tr/TrackingTask.h"

namespace qel {

// Default settings for the tracking task. The flags mark it as self-timed with a second part, so
// each hand's part runs through RunSelfTimed rather than through paced trials. TaskParam word 1 is
// read by Demonstrate as the direction word. Word 2 is the width word. Under the default scale in
// the tests, width 1 gives a half-width of 12 pixels.
const QelModelTask g_ModelDefault = {
    .TaskId = 31,
    .TaskIdStr = "TR",
    .TaskName = "Tracking",
    .w = {.TaskType = kResponseMouse,
          .TaskFlags = kTaskFlagVisualFeedback | kTaskFlagAudioFeedback | kTaskFlagSecondPart | kTaskFlagSelfTimed,
          .TaskIntrAfterTrials = 0,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          // TaskSSS: screen scale 1.5
          .TaskSSS = 150,
          .TaskFbk = kFeedbackNone,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationIrrelevant,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsRate,
          .TaskVRLow = 0,
          .TaskVRHigh = 0,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 20,
          .TaskIntHigh = 20},
    .TaskPartTrials = {},
    // TaskParam: mouse word, right hand clockwise, medium track
    .TaskParam = {MouseWord::kDefault, 0, 1},
};

QEL_TASK_PLUGIN(CTaskTracking, g_trackingTask);

}  // namespace qel
