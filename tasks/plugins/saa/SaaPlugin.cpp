// The plug-in QelSAA: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/saa/TaskSustainedAttentionAuditory.h"

namespace qel {

// One key, pressed for the target tone only. A tone of 100 ms every 1.75 s
// from its onset; answers count from 200 to 1500 ms; a test part begins with
// the six codes of the second list; after three anticipations in a row the
// run goes on with the second list; a red note as feedback on errors.
// Pitches 400, 550 and 700 Hz; 360 trials, ten series of 36.
const QelModelTask g_ModelDefault = {
    .TaskId = 19,
    .TaskIdStr = "SAA",
    .TaskName = "Sustained Attention Auditory",
    .w = {.TaskType = kResponseSingle,
          .TaskFlags = TaskKindFlags(kTaskKindSeries) | kTaskFlagVisualFeedback | kTaskFlagSecondListFirst |
                       kTaskFlagTimingRulesA | kTaskFlagTimingRulesB | kTaskFlagSeriesReserved | kTaskFlagTwoLists,
          .TaskIntrAfterTrials = 2,
          .TaskIntrContinue = kContinueDummyTrials,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 6,
          .TaskSSS = 100,
          .TaskFbk = kFeedbackVisual,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationFixed,
          .TaskSDLow = 100,
          .TaskSDHigh = 100,
          .TaskControl = kEventsRate,
          .TaskVRLow = 200,
          .TaskVRHigh = 1500,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 1750,
          .TaskIntHigh = 1750},
    .TaskPartTrials = {360},
    // TaskParam: series number shown, low, middle and high pitch in Hz
    .TaskParam = {1, 400, 550, 700},
};

QEL_TASK_PLUGIN(CTaskSustainedAttentionAuditory, g_auditoryTask);

}  // namespace qel
