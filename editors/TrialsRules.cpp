/*
 * Implements the Trials page's rules: interruption names, the signal scale and its slider, and the
 * up-down step through the plug-in's rows of allowed trial counts. The scale is stored as a
 * percent in the scale bits of TaskSSS and shown as a step of 5 percent. The slider runs opposite
 * to the step. CurrentTrialsRow finds the row the page shows, and StepTrials starts from that row,
 * so both read a part without trials of its own as its base count. Page visibility comes from the
 * task type, the flags and the continuation setting.
 */
#include "editors/TrialsRules.h"

#include <algorithm>
#include <cstdio>

#include "core/model/ExpModelTask.h"
#include "editors/GeneralPageRules.h"

namespace qel {

namespace {
// Both tables are indexed by the stored value; kNameCount guards the index, so a value of 4 or
// more reads as "?".
const char* const kContinuation[] = {"Cancel", "Dummy trials", "Repeat trial", "Replace trial"};
const char* const kReplacement[] = {"No", "Rotate horizontally", "Rotate diagonally", "Swap next"};
constexpr uint32_t kNameCount = 4;
// The slider position is 50 minus the step, which turns the step range 10..40 upside down: step 20
// (100 percent) sits at 30, and step 10 sits at 40.
constexpr int kSliderSum = 50;
}  // namespace

std::string ContinuationName(uint32_t value) { return value < kNameCount ? kContinuation[value] : "?"; }
std::string ReplacementName(uint32_t value) { return value < kNameCount ? kReplacement[value] : "?"; }

// The clamp also limits values outside the range, so 45 gives 5, clamped to 10; within the range,
// applying it twice gives back the step.
int ScaleToSlider(int value) { return std::clamp(kSliderSum - value, kScaleStepMin, kScaleStepMax); }

int ShownScaleStep(uint32_t taskSss) {
  // Integer division drops the remainder: a stored 103 gives step 20, and a stored 37 gives 7,
  // which is below 10 and so shows the default 20.
  const int step = static_cast<int>(taskSss & kSssScaleMask) / kScalePercentPerStep;
  return step < kScaleStepMin || step > kScaleStepMax ? kScaleStepDefault : step;
}

bool ScaleMoveTaken(int code, int step, int newStep) {
  // Growth is refused only when the step is already at 40, and shrinking only when it is at 10 or
  // below; a move to the same step is never refused.
  const bool refusedGrow = newStep > step && step >= kScaleStepMax;
  const bool refusedShrink = newStep < step && step < kScaleStepMin + 1;
  // Down-direction codes only grow, up-direction codes only shrink, and thumb codes can go either
  // way, so thumb codes check both; any other code is not taken.
  switch (code) {
    case kScrollLineDown:
    case kScrollPageDown:
    case kScrollBottom:
      return !refusedGrow;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
      return !refusedGrow && !refusedShrink;
    case kScrollLineUp:
    case kScrollPageUp:
    case kScrollTop:
      return !refusedShrink;
    default:
      return false;
  }
}

uint32_t WithScaleStep(uint32_t taskSss, int step) {
  // The step times 5 is masked, so it cannot spill into the upper bits: step 20 with 0x00350000
  // gives 0x00350064.
  return (taskSss & ~kSssScaleMask) | (static_cast<uint32_t>(step * kScalePercentPerStep) & kSssScaleMask);
}

// Shows the stored percent, not the step, so a stored 103 reads "103%" while the step reads 20.
std::string ScaleText(uint32_t taskSss) { return std::to_string(taskSss & kSssScaleMask) + "%"; }

int CurrentTrialsRow(const CExpModelTask& task, uint32_t* shownTrials) {
  const int part = task.currentPart;
  uint32_t trials = task.GetCurrentPartTrials();
  // A part with no trials of its own falls back to its base count from the part table at part + 1;
  // a non-positive base gives 0.
  if (trials == 0) {
    const int base = task.GetPartTableEntry(false, part + 1);
    trials = base > 0 ? static_cast<uint32_t>(base) : 0;
  }
  const int row = task.FindCodeRow(part, trials);
  // Trials that match no allowed count show as 0; a plug-in without a table
  // of allowed counts has nothing to match, and shows the trials the part runs.
  const bool noTable = task.GetCodeRowCount() <= 0;
  if (shownTrials) *shownTrials = row >= 0 || noTable ? trials : 0;
  return row;
}

bool StepTrials(CExpModelTask& task, int delta) {
  const QelTaskDescription* description = task.GetTaskDescription();
  const int rows = task.GetCodeRowCount();
  // No step without a description, a row table and at least one row.
  if (!description || !description->codeRows || rows <= 0) return false;
  const int part = task.currentPart;
  const int parts = std::min(task.GetPartCount(), kMaxParts);
  if (part < 0 || part >= parts) return false;
  const int maxIdx = rows - 1;
  // The step starts from the row the page shows: a part without trials of
  // its own shows its base count.
  int idx = CurrentTrialsRow(task, nullptr);
  if (delta == -1) {
    // A page showing no row (-1) cannot step down, but stepping up goes to row 0, the first
    // allowed count.
    if (idx < 1) return false;
    --idx;
  } else if (delta == 1) {
    if (idx >= maxIdx) return false;
    ++idx;
  } else {
    return false;
  }
  // Each row holds one count per part, indexed [row][part].
  const uint32_t trials = description->codeRows[idx][part];
  if (task.TaskId == kSameTrialsForAllPartsTask) {
    // This task keeps one count: every part up to the capped count gets the current part's count
    // from the row.
    for (int p = 0; p < parts; ++p) task.TaskPartTrials[p] = trials;
  } else {
    task.TaskPartTrials[part] = trials;
  }
  return true;
}

TrialsVisibility TrialsPageVisibility(uint32_t taskType, uint32_t taskFlags, uint32_t intrContinue) {
  TrialsVisibility v;
  v.lists = (taskFlags & kTaskListsMask) > 1;
  v.scale = !(taskFlags & kTaskFlagNoScaling);
  v.interruption = ResponseTypeOf(taskType) != 0 && (taskFlags & kTaskTimingRulesMask) != 0;
  const bool dummyMode = intrContinue == kContinueDummyTrials;
  const bool replaceMode = intrContinue == kContinueReplaceTrial;
  // The dummy-trials mode shows the after-interruption settings on its own; the replace mode shows
  // them only when the interruption settings are shown.
  v.afterInterruption = (v.interruption && replaceMode) || dummyMode;
  v.timed = (taskFlags & kTaskFlagTimed) != 0;
  return v;
}

std::string TrialCountText(uint32_t count) {
  char buffer[32];
  // "%4d" pads to four places: 12 gives "  12 trials".
  std::snprintf(buffer, sizeof buffer, "%4d trials", static_cast<int>(count));
  return buffer;
}

}  // namespace qel
