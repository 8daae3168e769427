// The plug-in QelIAE: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/iae/TaskIdentificationAvertedEmotions.h"

namespace qel {

// Two keys (yes right, no left, exchangeable); each face stays on until the
// answer or the end of the response window, the next one 1000 ms after the
// answer; no feedback. The probe waits for the space key (page defaults:
// user terminated, 1000 / 500 / 1000 ms, shown as a face).
const QelModelTask g_ModelDefault = {
    .TaskId = 37,
    .TaskIdStr = "IAE",
    .TaskName = "Identification of Averted Facial Emotions",
    .w = {.TaskType = kResponseTwoChoice,
          .TaskFlags = kTaskFlagSwapKeys,
          .TaskIntrAfterTrials = 3,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100,
          .TaskFbk = kFeedbackNone,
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
    .TaskPartTrials = {64, 64, 64, 64},
    .TaskParam = {kDefaultProbeMode, kDefaultProbeDurationMs, kDefaultPostProbeMs, kDefaultProbeStimulusMs, 0},
};

QEL_TASK_PLUGIN(CTaskIdentificationAvertedEmotions, g_identificationAvertedEmotions);

}  // namespace qel
