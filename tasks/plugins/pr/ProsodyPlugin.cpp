// The plug-in QelPR ("Prosody"): its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/pr/TaskProsody.h"

namespace qel {

// One spoken answer per sentence, timed by the voice key (threshold 10 %),
// valid from 300 to 6000 ms; the warning 1000 ms before the sentence; no
// answer in time is an omission and the sentence comes again; a wrong
// emotion gives visual feedback. The next warning 2000 ms after the click.
const QelModelTask g_ModelDefault = {
    .TaskId = 30,
    .TaskIdStr = "PR",
    .TaskName = "Prosody",
    .w = {.TaskType = kResponseSingle,
          .TaskFlags = kTaskFlagVoiceKey | kTaskFlagExtraWarning | kTaskFlagCountOmissions,
          .TaskIntrAfterTrials = 3,
          .TaskIntrContinue = kContinueRepeatTrial,
          .TaskIntrReplaceTrial = kReplaceNo,
          .TaskIntrDummyTrials = 0,
          .TaskSSS = 100 | (10u << kSssVoiceKeyShift) | kSssVoiceKeyOption,
          .TaskFbk = kFeedbackVisual,
          .TaskVersion = 1,
          .TaskSDType = kSignalDurationVariable,
          .TaskSDLow = 0,
          .TaskSDHigh = 0,
          .TaskControl = kEventsPostResponse,
          .TaskVRLow = 300,
          .TaskVRHigh = 6000,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 2000,
          .TaskIntHigh = 2000},
    .TaskPartTrials = {48},
    .TaskParam = {},
};

QEL_TASK_PLUGIN(CTaskProsody, g_prosody);

}  // namespace qel
