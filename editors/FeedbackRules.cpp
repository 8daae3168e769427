/*
 * Maps feedback option numbers to and from their names, works out which options a task's flags let
 * the Feedback page offer, and rewrites the option or the sound of a task's feedback word.
 */
#include "editors/FeedbackRules.h"

#include "include/qel/ModelTask.h"

namespace qel {

namespace {
const char* const kOptionNames[] = {"None", "Audio", "Visual"};
constexpr uint32_t kOptionCount = 3;
constexpr uint16_t kSoundResources[kFeedbackSoundCount] = {181, 182, 183, 179, 180};
}  // namespace

std::string FeedbackOptionName(uint32_t option) { return option < kOptionCount ? kOptionNames[option] : "?"; }

int FindFeedbackOption(const std::string& name) {
  for (uint32_t i = 0; i < kOptionCount; ++i) {
    if (name == kOptionNames[i]) return static_cast<int>(i);
  }
  return -1;
}

bool FeedbackPossible(uint32_t taskFlags) { return (taskFlags & kTaskFeedbackMask) != 0; }

FeedbackChoices OfferedFeedback(uint32_t taskFlags, uint32_t taskFbk) {
  FeedbackChoices c;
  if (!FeedbackPossible(taskFlags)) return c;
  const uint32_t stored = FeedbackTypeOf(taskFbk);
  // The option's position is taken before appending, so selected is its index in options: with
  // only the visual flag set and Visual stored, options are None, Visual and selected is 1.
  auto offer = [&](uint32_t option) {
    if (option == stored) c.selected = static_cast<int>(c.options.size());
    c.options.push_back(option);
  };
  offer(kFeedbackNone);
  if (taskFlags & kTaskFlagAudioFeedback) offer(kFeedbackAudio);
  if (taskFlags & kTaskFlagVisualFeedback) offer(kFeedbackVisual);
  return c;
}

uint16_t FeedbackSoundResource(int choice) {
  // Any choice outside 0..4 gives 0 instead of reading past the table.
  return choice >= 0 && choice < kFeedbackSoundCount ? kSoundResources[choice] : 0;
}

uint32_t WithFeedbackOption(uint32_t taskFbk, uint32_t option) {
  return (taskFbk & ~kFeedbackTypeMask) | (option & kFeedbackTypeMask);
}

uint32_t WithFeedbackSound(uint32_t taskFbk, uint32_t sound) {
  // Only the option bits of the old word are kept; the sound is shifted into place without a mask.
  return (taskFbk & kFeedbackTypeMask) | (sound << kFeedbackSoundShift);
}

}  // namespace qel
