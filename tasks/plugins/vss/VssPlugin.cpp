// VisuoSpatial Sequencing's exported default model task and entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/layers/mouse/TaskMouse.h"
#include "tasks/plugins/vss/VssTask.h"

namespace qel {

const QelModelTask g_ModelDefault = {
    .TaskId = 36,
    .TaskIdStr = "VSS",
    .TaskName = "VisuoSpatial Sequencing",
    .w = {.TaskType = kResponseMouse,
          .TaskFlags = TaskKindFlags(kTaskKindTrials) | kTaskFlagSelfTimed | kTaskFlagTwoLists,
          .TaskIntrAfterTrials = 0,
          .TaskIntrContinue = kContinueDummyTrials,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          // TaskSSS: screen scale 2.0
          .TaskSSS = 200,
          .TaskFbk = kFeedbackNone,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationIrrelevant,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 0,
          .TaskVRHigh = 0,
          .TaskIntType = kIntervalVariable,
          .TaskIntLow = 0,
          .TaskIntHigh = 0},
    // TaskPartTrials: 24, 16, 16 (the run gives the 24 series of its one part)
    .TaskPartTrials = {24, 16, 16},
    // TaskParam: mouse word, hand pointer, show 1000 ms, interval 750 ms, user-based stop
    .TaskParam = {MouseWord::kDefault, 0, 1000, 750, 0},
};

QEL_TASK_PLUGIN(CTaskVisuoSpatialSequencing, g_vssTask);

}  // namespace qel
