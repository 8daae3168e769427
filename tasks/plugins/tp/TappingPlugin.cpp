// Tapping's exported default model task and entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/tp/TappingTask.h"

namespace qel {

const QelModelTask g_ModelDefault = {
    .TaskId = 35,
    .TaskIdStr = "TP",
    .TaskName = "Tapping",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = kTaskFlagSecondPart | kTaskFlagTimed | kTaskFlagSelfTimed,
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
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 0,
          .TaskVRHigh = 0,
          .TaskIntType = kIntervalVariable,
          .TaskIntLow = 0,
          .TaskIntHigh = 0},
    // TaskPartTrials: seconds per part
    .TaskPartTrials = {10, 10, 10, 10},
    // TaskParam: counters in Alt and Sync, Alt and Sync criteria in percent
    .TaskParam = {0, 20, 60},
};

QEL_TASK_PLUGIN(CTaskTapping, g_tappingTask);

}  // namespace qel
