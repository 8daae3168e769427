// The rules of the General, Feedback, Trials and Variables pages: which
// word or bit each edit reaches, as tables of cases.
#include <gtest/gtest.h>

#include "core/model/ExpModelTask.h"
#include "editors/FeedbackRules.h"
#include "editors/GeneralPageRules.h"
#include "editors/TrialsRules.h"
#include "editors/VariablesRows.h"
#include "tests/support/fakes/FakeTaskLibrary.h"

namespace qel {

namespace {

// Each case feeds one type word and flag word to three functions. The rows show that flag 0x40
// adds "(voice)" and flag 0x400 adds "always responsed", and that the two combine (0x440). A type
// of 5, outside the known values, gives "?" and no mapping text. Of these cases, only type 1 with
// no flags offers the space bar.
TEST(GeneralPage, TypeAndKeysTexts) {
  struct Case {
    uint32_t type, flags;
    const char* typeText;
    const char* keys;
    bool spaceBar;
  } cases[] = {
      {0, 0, "-", "-", false},
      {1, 0, "1 key", "Both key buttons are equivalent", true},
      {1, 0x40, "1 key (voice)", "Both key buttons are equivalent", false},
      {2, 0x100, "2 keys", "Exchange left/right keys", false},
      {2, 0x400, "2 keys, always responsed", "Initial keys mapping", false},
      {0x30001, 0x440, "1 key (voice), always responsed", "Both key buttons are equivalent", false},
      {5, 0, "?", "", false},
  };
  for (const Case& c : cases) {
    // The type and the flags together pick the text. The same type 1 reads "1 key" or "1 key
    // (voice)" depending on bit 0x40.
    EXPECT_EQ(WorkingKeysText(c.type, c.flags), c.typeText);
    EXPECT_EQ(KeysMappingWords(c.type, c.flags), c.keys);
    // The streamed type text names the failing row, since the space-bar result alone does not show
    // which case it came from.
    EXPECT_EQ(OffersSpaceBar(c.type, c.flags), c.spaceBar) << c.typeText;
  }
}

TEST(GeneralPage, ThresholdAndBits) {
  // The threshold is the byte above the low half (0x0A is 10). The shown value is held to 10..90:
  // a stored 5 shows 10, a stored 0xFF shows 90, and 0x37 inside the range shows 55.
  EXPECT_EQ(ShownThreshold(0x010A0064), 10);
  EXPECT_EQ(ShownThreshold(0x00050064), 10);
  EXPECT_EQ(ShownThreshold(0x00FF0000), 90);
  EXPECT_EQ(ShownThreshold(0x00370000), 55);
  // Moving the threshold keeps the scale word and the voice-key bit.
  CExpModelTask task;
  task.w.TaskSSS = 0x010A0064;
  // Setting 40 writes 0x28 into that byte only, so the top byte 0x01 and the low half 0x0064
  // survive.
  task.SetVoiceKeyThreshold(40);
  EXPECT_EQ(task.w.TaskSSS, 0x01280064u);
  // The keyboard-responses bit is 0x02000000 and the voice-key option bit is 0x01000000. Each call
  // sets or clears just its own bit.
  SetSssBit(task.w, kSssKeyboardResponses, true);
  EXPECT_EQ(task.w.TaskSSS, 0x03280064u);
  SetSssBit(task.w, kSssVoiceKeyOption, false);
  EXPECT_EQ(task.w.TaskSSS, 0x02280064u);
}

// A move is taken only if the position it leads to stays within 10..90. A line up from 10 to 5 and
// any thumb move past either end are refused. Code 8, which is none of the listed scroll codes, is
// refused too.
TEST(GeneralPage, ThresholdSliderMoves) {
  struct Case {
    int code, position, threshold;
    bool taken;
  } cases[] = {
      {kScrollLineUp, 5, 10, false},        {kScrollLineUp, 20, 30, true},     {kScrollLineDown, 95, 90, false},
      {kScrollLineDown, 40, 30, true},      {kScrollThumbTrack, 5, 10, false}, {kScrollThumbTrack, 95, 90, false},
      {kScrollThumbPosition, 50, 40, true}, {kScrollBottom, 90, 80, true},     {8, 50, 40, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ThresholdMoveTaken(c.code, c.position, c.threshold), c.taken) << c.code;
}

TEST(GeneralPage, VersionStepAndLevels) {
  // The step runs against the delta, as a spin arrow does: -1 raises version 1 to 2, +1 lowers 3
  // to 2. The result is held to 1..count, so 3 stays 3, 1 stays 1, and a count of 1 pins it. A
  // delta of 0 changes nothing.
  EXPECT_EQ(SteppedVersion(1, -1, 3), 2u);
  EXPECT_EQ(SteppedVersion(3, -1, 3), 3u);
  EXPECT_EQ(SteppedVersion(3, 1, 3), 2u);
  EXPECT_EQ(SteppedVersion(1, 1, 3), 1u);
  EXPECT_EQ(SteppedVersion(1, -1, 1), 1u);
  EXPECT_EQ(SteppedVersion(2, 0, 3), 2u);
  EXPECT_EQ(LevelPercent(32767), 100);
  // The level is scaled to 32767 as 100 and truncated: 16383*100/32767 is 49.99, shown as 49.
  EXPECT_EQ(LevelPercent(16383), 49);
  EXPECT_EQ(LevelPercent(0), 0);
}

// Flag 0x10000 offers option 1 and flag 0x20000 offers option 2. Option 0 is listed whenever
// either flag is set, and no flags offer nothing. The selected entry is the index, within the
// offered list, of the low half of the feedback word. For 0x20002 that half is 2, which is index 2
// of {0,1,2}. A stored 2 when only {0,1} are offered gives -1.
TEST(FeedbackPage, OptionsOfferedAndStored) {
  struct Case {
    uint32_t flags, fbk;
    std::vector<uint32_t> options;
    int selected;
  } cases[] = {
      {0x20000, 2, {0, 2}, 1},  {0x10000, 1, {0, 1}, 1}, {0x30000, 0x20002, {0, 1, 2}, 2},
      {0x10000, 2, {0, 1}, -1}, {0, 1, {}, -1},
  };
  for (const Case& c : cases) {
    const FeedbackChoices f = OfferedFeedback(c.flags, c.fbk);
    EXPECT_EQ(f.options, c.options) << c.flags;
    EXPECT_EQ(f.selected, c.selected) << c.flags;
  }
  // "Visual" stores 2 and keeps the sound; sound 4 stores 3 in the high half.
  EXPECT_EQ(WithFeedbackOption(0x00030001, FindFeedbackOption("Visual")), 0x00030002u);
  EXPECT_EQ(WithFeedbackSound(0x00000001, 3), 0x00030001u);
  // A name that matches no option gives -1.
  EXPECT_EQ(FindFeedbackOption("Loud"), -1);
  EXPECT_EQ(FeedbackSoundResource(3), 179);
  EXPECT_EQ(FeedbackSoundResource(0), 181);
  // Sound numbers outside the table, above it or negative, give resource 0 rather than an index
  // out of range.
  EXPECT_EQ(FeedbackSoundResource(5), 0);
  EXPECT_EQ(FeedbackSoundResource(-1), 0);
  EXPECT_EQ(FeedbackOptionName(3), "?");
}

TEST(TrialsPage, NamesAndScale) {
  EXPECT_EQ(ContinuationName(1), "Dummy trials");
  EXPECT_EQ(ContinuationName(4), "?");
  EXPECT_EQ(ReplacementName(3), "Swap next");
  EXPECT_EQ(ReplacementName(9), "?");
  // The slider runs opposite to the step: position is 50 minus the step (20 gives 30, 40 gives
  // 10). A step of 0 would give 50 but is held to 40.
  EXPECT_EQ(ScaleToSlider(20), 30);
  EXPECT_EQ(ScaleToSlider(10), 40);
  EXPECT_EQ(ScaleToSlider(40), 10);
  EXPECT_EQ(ScaleToSlider(0), 40);
  EXPECT_EQ(ShownScaleStep(300), 20);  // 60: out of range
  EXPECT_EQ(ScaleText(300), "300%");
  // The step is the low half's percentage divided by 5: 0x64 is 100, giving 20, and 150 gives 30.
  // The high half is ignored.
  EXPECT_EQ(ShownScaleStep(0x01320064), 20);
  EXPECT_EQ(ShownScaleStep(150), 30);
  // Storing step 30 writes 30*5 = 150 (0x96) into the low half and keeps the high half 0x0132.
  EXPECT_EQ(WithScaleStep(0x01320064, 30), 0x01320096u);
  // The count is right-aligned in four columns before the word.
  EXPECT_EQ(TrialCountText(12), "  12 trials");
  // A move is taken only if the new step stays within 10..40, so 41 and 9 are refused. Code 9 is
  // refused whatever the step.
  struct Move {
    int code, step, newStep;
    bool taken;
  } moves[] = {
      {kScrollLineDown, 40, 41, false},
      {kScrollLineDown, 30, 31, true},
      {kScrollThumbTrack, 10, 9, false},
      {kScrollThumbTrack, 20, 25, true},
      {kScrollLineUp, 10, 9, false},
      {kScrollLineUp, 20, 19, true},
      {9, 20, 21, false},
  };
  for (const Move& m : moves) EXPECT_EQ(ScaleMoveTaken(m.code, m.step, m.newStep), m.taken) << m.code;
}

TEST(TrialsPage, Visibility) {
  // The two cases bracket the page: the first shows every group, the second hides all but the
  // after-interruption group.
  const TrialsVisibility a = TrialsPageVisibility(2, 0x2012, kContinueReplaceTrial);
  EXPECT_TRUE(a.lists);
  EXPECT_TRUE(a.scale);
  EXPECT_TRUE(a.interruption);
  EXPECT_TRUE(a.afterInterruption);
  EXPECT_TRUE(a.timed);
  const TrialsVisibility b = TrialsPageVisibility(0, 0x801, kContinueDummyTrials);
  EXPECT_FALSE(b.lists);
  EXPECT_FALSE(b.scale);
  EXPECT_FALSE(b.interruption);
  EXPECT_TRUE(b.afterInterruption);
  EXPECT_FALSE(b.timed);
}

// A plug-in with three parts and three allowed-trials rows.
class TrialsStep : public ::testing::Test {
 protected:
  // Part 0's base count is 20 and part 1's is 40. Part 2 has none set, so its base count reads 0.
  void SetUp() override {
    m_description.codeRowCount = 3;
    m_description.codeRows = kRows;
    m_library.taskDescription = &m_description;
    m_library.partCount = 3;
    m_library.loaded = 1;
    m_library.partWordsA[0] = 20;
    m_library.partWordsA[1] = 40;
    m_task.library = &m_library;
    m_task.TaskId = 5;
  }
  // Rows are indexed by row, columns by part: part 0 may take 10, 20 or 30 trials, and part 1 may
  // take 20, 40 or 60.
  static constexpr uint32_t kRows[3][kMaxParts] = {{10, 20, 30}, {20, 40, 60}, {30, 60, 90}};
  QelTaskDescription m_description{};
  FakeTaskLibrary m_library;
  CExpModelTask m_task;
};

TEST_F(TrialsStep, UpAndDownThroughTheRows) {
  m_task.currentPart = 1;
  m_task.TaskPartTrials[1] = 40;
  uint32_t shown = 0;
  // 40 is found in part 1's column at row 1.
  EXPECT_EQ(CurrentTrialsRow(m_task, &shown), 1);
  EXPECT_EQ(shown, 40u);
  EXPECT_TRUE(StepTrials(m_task, 1));
  EXPECT_EQ(m_task.TaskPartTrials[1], 60u);
  // Row 2 is the last, so a further step up is refused and the count stays 60.
  EXPECT_FALSE(StepTrials(m_task, 1));
  EXPECT_TRUE(StepTrials(m_task, -1));
  EXPECT_TRUE(StepTrials(m_task, -1));
  EXPECT_EQ(m_task.TaskPartTrials[1], 20u);
  EXPECT_FALSE(StepTrials(m_task, -1));
  // A step of 2 is refused, even though row 2 exists.
  EXPECT_FALSE(StepTrials(m_task, 2));
  EXPECT_EQ(m_task.TaskPartTrials[0], 0u);  // only the current part
  EXPECT_EQ(m_task.TaskPartTrials[2], 0u);
}

TEST_F(TrialsStep, UnmatchedTrialsShowZeroAndStepUpToTheFirstRow) {
  m_task.TaskPartTrials[0] = 0;  // falls back to the base count 20
  uint32_t shown = 0;
  // With nothing stored, part 0's base count 20 is matched; it sits in row 1.
  EXPECT_EQ(CurrentTrialsRow(m_task, &shown), 1);
  EXPECT_EQ(shown, 20u);
  m_task.TaskPartTrials[0] = 17;
  // 17 is in no row of column 0, so no row is found and 0 is shown.
  EXPECT_EQ(CurrentTrialsRow(m_task, &shown), -1);
  EXPECT_EQ(shown, 0u);
  EXPECT_FALSE(StepTrials(m_task, -1));
  // From no row, a step up lands on row 0 (10), and a step down is refused.
  EXPECT_TRUE(StepTrials(m_task, 1));
  EXPECT_EQ(m_task.TaskPartTrials[0], 10u);
}

// A part without trials of its own shows its base count: a step goes from
// that row (one up from the base 20 is 30, one down 10), not from the first.
TEST_F(TrialsStep, AStepFromAStoredZeroStartsAtTheBaseCountShown) {
  struct Case {
    int step;
    uint32_t stored;
  };
  for (const Case c : {Case{1, 30}, Case{-1, 10}}) {
    m_task.TaskPartTrials[0] = 0;
    EXPECT_TRUE(StepTrials(m_task, c.step)) << c.step;
    EXPECT_EQ(m_task.TaskPartTrials[0], c.stored) << c.step;
  }
}

// A plug-in without a table of allowed counts shows the trials its part
// runs: the part's own count, else the plug-in's base count; nothing to step.
TEST_F(TrialsStep, WithoutATableOfAllowedCountsThePartsTrialsShow) {
  m_description.codeRowCount = 0;
  m_description.codeRows = nullptr;
  struct Case {
    int part;
    uint32_t partTrials;
    uint32_t shown;
  } cases[] = {{0, 0, 20}, {1, 0, 40}, {0, 17, 17}, {1, 80, 80}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.partTrials));
    m_task.currentPart = c.part;
    m_task.TaskPartTrials[c.part] = c.partTrials;
    uint32_t shown = 99;
    // Without a table no row is ever found. Part 2 has neither its own count nor a base count, so
    // it shows 0.
    EXPECT_EQ(CurrentTrialsRow(m_task, &shown), -1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(StepTrials(m_task, 1));
    EXPECT_FALSE(StepTrials(m_task, -1));
    EXPECT_EQ(m_task.TaskPartTrials[c.part], c.partTrials);
  }
  // Without a task description at all, likewise.
  m_library.taskDescription = nullptr;
  m_task.currentPart = 0;
  m_task.TaskPartTrials[0] = 0;
  uint32_t shown = 0;
  EXPECT_EQ(CurrentTrialsRow(m_task, &shown), -1);
  EXPECT_EQ(shown, 20u);
}

TEST_F(TrialsStep, OneCountForEveryPartOfTheTaskThatKeepsOne) {
  m_task.TaskId = kSameTrialsForAllPartsTask;
  m_task.TaskPartTrials[0] = 10;
  for (int p = 3; p < kMaxParts; ++p) m_task.TaskPartTrials[p] = 7;
  // From 10 (row 0), part 0's row-1 value 20 is written to all three parts. Part 1's own row-1
  // value would be 40, but it does not take that.
  EXPECT_TRUE(StepTrials(m_task, 1));
  EXPECT_EQ(m_task.TaskPartTrials[0], 20u);
  EXPECT_EQ(m_task.TaskPartTrials[1], 20u);
  EXPECT_EQ(m_task.TaskPartTrials[2], 20u);
  // Parts the task does not have are left as they were.
  for (int p = 3; p < kMaxParts; ++p) EXPECT_EQ(m_task.TaskPartTrials[p], 7u) << p;
}

TEST_F(TrialsStep, NothingWithoutAPluginOrBeyondItsParts) {
  m_task.currentPart = 5;
  // Part 5 is beyond the library's three parts.
  EXPECT_FALSE(StepTrials(m_task, 1));
  m_task.currentPart = 0;
  // With no library bound, steps are refused.
  m_task.library = nullptr;
  EXPECT_FALSE(StepTrials(m_task, 1));
}

TEST(VariablesPage, FormatAndAttributes) {
  struct Case {
    const char* format;
    const char* shown;
  } formats[] = {{"%.2f", "2"}, {"%.3f", "3"}, {"%d", "%d"}, {"%.1", "%.1"}, {"%5.0f", "0"}, {"", ""}};
  // A float format shows only its precision digits ("%5.0f" gives 0). Any other text, including
  // "%.1" without the f, shows unchanged.
  for (const Case& c : formats) EXPECT_EQ(FormatColumnText(c.format), c.shown) << c.format;
  struct Attr {
    uint32_t attr;
    const char* letters;
  } attrs[] = {{0xA5, "LSE"}, {0x1F0, "LFTSB"}, {0x04, "E"}, {0x10, "F"}, {0x03, ""}};
  // Traced from the cases: 0x10 gives F, 0x80 gives S, 0x20 gives L and 0x04 gives E, while bits
  // 0x01 and 0x02 give no letter. The letters are not emitted in bit order, as "LFTSB" shows L
  // before F.
  for (const Attr& a : attrs) EXPECT_EQ(AttributeLetters(a.attr), a.letters) << a.attr;
  EXPECT_EQ(VariableCountText(0), "Variables: 0");
}

TEST(VariablesPage, RowsOfThePlugin) {
  static const TaskVariableDef rows[] = {
      {"Nlu_tp", "<LEFT>", "%.2f", "Taps left", 0x10 | 0x80 | 5 | (3u << kVarColumnShift), 1},
      {"Mrt", nullptr, "%d", "Mean RT", 1, 1},
  };
  FakeTaskLibrary library;
  library.loaded = 1;
  library.scoreVariables = rows;
  library.scoreVariableCount = 2;
  CExpModelTask task;
  // A task with no library has no rows.
  EXPECT_TRUE(BuildVariableRows(task).empty());  // unbound
  task.library = &library;
  const std::vector<VariableRow> r = BuildVariableRows(task);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].number, "1");
  EXPECT_EQ(r[0].name, "Nlu_tp");
  EXPECT_EQ(r[0].group, "<LEFT>");
  EXPECT_EQ(r[0].format, "2");
  // The column number is read from the attribute bits at kVarColumnShift. Row 1 has none there and
  // shows an empty column; its null group shows empty too.
  EXPECT_EQ(r[0].column, "3");
  EXPECT_EQ(r[0].attributes, "FSE");
  EXPECT_EQ(r[0].label, "Taps left");
  EXPECT_EQ(r[1].format, "%d");
  EXPECT_EQ(r[1].column, "");
  EXPECT_EQ(r[1].group, "");
}

}  // namespace

}  // namespace qel
