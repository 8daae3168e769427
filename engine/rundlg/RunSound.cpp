#include "engine/rundlg/RunSound.h"

#include "core/model/ExpModelTask.h"
#include "include/qel/ModelTask.h"

namespace qel {

namespace {

// The plug-ins whose own sounds the testee must hear, by task code:
// Sustained Attention Auditory's tones and Prosody's sentences are the
// signals; Tapping's beeps start and stop the tapping; VisuoSpatial
// Sequencing's beep announces each series.
constexpr const char* kSoundTasks[] = {"SAA", "PR", "TP", "VSS"};

// Feedback sounds 0 to 4 exist; any other choice plays nothing.
constexpr uint32_t kFeedbackSounds = 5;

}  // namespace

bool TaskNeedsSound(const CExpModelTask& task) {
  const uint32_t feedback = task.w.TaskFbk;
  if (FeedbackTypeOf(feedback) == kFeedbackAudio && FeedbackSoundOf(feedback) < kFeedbackSounds) return true;
  for (const char* code : kSoundTasks) {
    if (task.TaskIdStr == code) return true;
  }
  return false;
}

std::string NoSoundDeviceText(const std::string& taskName) {
  return "No sound device is available: the task \"" + taskName +
         "\" plays sounds that the testee must hear.\r\nThe run was not started; no run was recorded.";
}

}  // namespace qel
