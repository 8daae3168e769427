// The plug-in QelROA: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/roa/TaskResponseOrganizationArrows.h"

namespace qel {

// Two buttons on their own sides (never exchanged), the empty box as the
// warning 500 ms before the arrow, the arrow until the answer or 2000 ms,
// the next trial 1000 ms after the answer; sound feedback on errors.
const QelModelTask g_ModelDefault = {
    .TaskId = 7,
    .TaskIdStr = "ROA",
    .TaskName = "Response Organization Arrows",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = kTaskFlagExtraWarning,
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
    .TaskPartTrials = {48, 48, 96},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskResponseOrganizationArrows, g_responseOrganizationArrows);

}  // namespace qel
