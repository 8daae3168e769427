// The plug-in QelGAC: its default model task and its entry.
#include "taskfw/TaskPlugin.h"
#include "tasks/plugins/gac/TaskGazeArrowCueing.h"

namespace qel {

// Two buttons on the ball's sides (never exchanged), the fixation cross as
// the warning 500 ms before the cue; the ball until the answer or 1500 ms,
// the next trial 1000 ms after the answer; sound feedback on errors.
// TaskParam words 0-2: cue start 150 ms, cue end 150 ms, post-catch-cue
// interval 1200 ms.
const QelModelTask g_ModelDefault = {
    .TaskId = 8,
    .TaskIdStr = "GAC",
    .TaskName = "Gaze-Arrow Cueing",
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
          .TaskVRLow = 100,
          .TaskVRHigh = 1500,
          .TaskIntType = kIntervalFixed,
          .TaskIntLow = 1000,
          .TaskIntHigh = 1000},
    .TaskPartTrials = {104},
    .TaskParam = {CTaskGazeArrowCueing::kCueStartDefault, CTaskGazeArrowCueing::kCueEndDefault,
                  CTaskGazeArrowCueing::kPostCatchDefault},
};

QEL_TASK_PLUGIN(CTaskGazeArrowCueing, g_gazeArrowCueing);

}  // namespace qel
