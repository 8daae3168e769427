// The plug-in QelSAO2: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/sao2/TaskSustainedAttentionObjects.h"

namespace qel {

// Two keys (yes for the target animal); the animal stays until the answer
// (at most 6 s, answers from 200 ms on count), the next one 250 ms later;
// after three anticipations or omissions in a row the run goes on with the
// second list; a sound on errors. 240 trials, twenty series of 12.
const QelModelTask g_ModelDefault = {
    .TaskId = 20,
    .TaskIdStr = "SAO2",
    .TaskName = "Sustained Attention Objects 2 keys",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = TaskKindFlags(kTaskKindSeries) | kTaskFlagAudioFeedback | kTaskFlagVisualFeedback |
                       kTaskFlagNoScaling | kTaskFlagSwapKeys | kTaskFlagTimingRulesA | kTaskFlagTimingRulesB |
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
    .TaskPartTrials = {240},
    // TaskParam: series number shown
    .TaskParam = {1},
};

QEL_TASK_PLUGIN(CTaskSustainedAttentionObjects, g_objectsTask);

}  // namespace qel
