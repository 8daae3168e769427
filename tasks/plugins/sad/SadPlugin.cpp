// The plug-in QelSAD: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/sad/TaskSustainedAttentionDots.h"

namespace qel {

// Two keys (yes for the target number of dots); the pattern stays until the
// answer (at most 6 s, answers from 200 ms on count), the next one 250 ms
// later; a test part begins with the six codes of the second list; after
// three anticipations or omissions in a row the run goes on with the second
// list; a sound on errors. 600 trials: the list of 300 twice.
const QelModelTask g_ModelDefault = {
    .TaskId = 15,
    .TaskIdStr = "SAD",
    .TaskName = "Sustained Attention Dots",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = TaskKindFlags(kTaskKindSeries) | kTaskFlagAudioFeedback | kTaskFlagVisualFeedback |
                       kTaskFlagSecondListFirst | kTaskFlagSwapKeys | kTaskFlagTimingRulesA | kTaskFlagTimingRulesB |
                       kTaskFlagSeriesReserved | kTaskFlagTwoLists,
          .TaskIntrAfterTrials = 2,
          .TaskIntrContinue = kContinueDummyTrials,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100,
          .TaskFbk = kFeedbackAudio,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationVariable,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 200,
          .TaskVRHigh = 6000,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 250,
          .TaskIntHigh = 250},
    .TaskPartTrials = {600},
    // TaskParam: series number shown, dot set 3-4-5, balance by presentation
    .TaskParam = {1, 0, 0},
};

QEL_TASK_PLUGIN(CTaskSustainedAttentionDots, g_dotsTask);

}  // namespace qel
