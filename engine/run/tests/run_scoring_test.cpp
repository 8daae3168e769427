// Response categories, stored records and trial dispositions: what one
// trial leaves in the run data and whether it is given again.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/run/tests/RunTestRig.h"

namespace qel {

using namespace test;

namespace {

// Cases left at this value install no plug-in handler, so the rig keeps its default answer for
// that call; the checks at 58, 59, 67 and 84 all compare against it.
constexpr int32_t kNoAnswer = INT32_MIN;
// An answer to a response that neither accepts it nor skips or excludes the trial.
constexpr int32_t kRejectingAnswer = 9;

// One trial's setup and its expected outcome. Aggregate initialisation is positional, so the
// trailing fields in the case list below are acRun, omRun, answerToResponse, answerAtDeadline,
// endAt and classifyTo, in that order. A case that needs only classifyTo must still spell out
// every field before it.
struct ScoreCase {
  const char* name;
  uint32_t taskType;
  uint32_t flags;
  const char* code;  // "T.." target, "N.." non-target; the digit is the expected key
  TrialScript testee;
  // The expected record is category, reaction time, code and final category. In "hit refined by
  // the plug-in", {kCatHit, 300, 1, 12} pairs the first-stage hit with the plug-in's final
  // category 12.
  Record expected;
  bool repeated;  // the same trial is given again
  // Expected values of GetAcRun and GetOmRun after the one trial. The anticipation case expects
  // acRun 1, and each omission case expects omRun 1.
  uint32_t acRun = 0, omRun = 0;
  int32_t answerToResponse = kNoAnswer;  // the plug-in's answer to a response
  int32_t answerAtDeadline = kNoAnswer;  // ... to the deadline
  // The poll ends the trial only when it runs on exactly that ms. The check at 62 is an equality,
  // not "at or after".
  int32_t endAt = -1;                    // ms after onset at which the trial-ended poll ends the trial
  int32_t classifyTo = kNoAnswer;        // the plug-in's reclassification; refused when unset
  // False makes the plug-in refuse the signal. Refused() is the only builder that clears it.
  bool showSignal = true;
};

// A testee who answers rt ms after the onset with the given key bits. Every keyed case keeps the
// middle script field at 50.
TrialScript Key(int32_t rt, int32_t bits = 1) { return TrialScript{rt, 50, bits}; }
// An rt of -1 means the testee never answers. Such a trial can end as a miss, a correct rejection,
// an omission or a deadline outcome, depending on the task words and the plug-in.
const TrialScript kNone{-1, 0, 0};

// A trial whose signal the plug-in refuses to show: stored as skipped and
// given again.
ScoreCase Refused(const char* name, uint32_t taskType, uint32_t flags, const char* code, TrialScript testee) {
  // The record holds code 0 even when the testee has a key scripted (Key(300) gives bits 1
  // elsewhere), because an unshown signal takes no response.
  ScoreCase c{name, taskType, flags, code, testee, {kCatSkipped, 0, 0, kCatSkipped}, true};
  c.showSignal = false;
  return c;
}

}  // namespace

// Parameterised over ScoreCase. Each case builds a fresh RunRig, so no state carries from one case
// to the next.
class ScoringTest : public testing::TestWithParam<ScoreCase> {};

// Scripts a single testee trial and installs only the plug-in handlers the case sets. It then
// stops as soon as the second trial is set and checks the one stored record. It also checks
// whether that second trial repeats the first code.
TEST_P(ScoringTest, TrialIsCategorisedStoredAndDisposed) {
  const ScoreCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskType = c.taskType;
  rig.Words().TaskFlags = c.flags;
  rig.m_script.trials = {c.testee};
  rig.m_script.showSignal = c.showSignal;
  // The lambdas capture c by reference. That is sound because GetParam's case outlives the rig run
  // inside this test body.
  if (c.answerToResponse != kNoAnswer) rig.m_script.onResponse = [&](int32_t, int32_t) { return c.answerToResponse; };
  if (c.answerAtDeadline != kNoAnswer) rig.m_script.onTimeout = [&] { return c.answerAtDeadline; };
  if (c.endAt >= 0) {
    rig.m_script.trialEnded = [&](uint32_t now) {
      // The trial ends only on the first trial (sequence 0), only after its signal was shown, and
      // only when now - shownAt equals endAt. With endAt 200 the trial ends 200 ms after onset
      // with no response, which is stored as {kCatNone, 0, 0, kCatExcluded}.
      return rig.m_script.sequence == 0 && rig.m_script.shown && now - rig.m_script.shownAt == uint32_t(c.endAt)
                 ? kTrialEndsNow
                 : kTrialGoesOn;
    };
  }
  if (c.classifyTo != kNoAnswer) {
    // Always accepts and writes classifyTo as the final category. Without this handler the
    // reclassification is refused and the final category stays the first-stage one.
    rig.m_script.classify = [&](int32_t, int32_t, int32_t* out) {
      *out = c.classifyTo;
      return true;
    };
  }
  // The case's trial is followed by two "N0" trials. The second set-trial call then shows the
  // disposition: the same code means the trial is given again, and "N0" means the list moved on.
  rig.SetTrials({c.code, "N0", "N0"});
  ASSERT_TRUE(rig.Start());
  // Stopping at the second set-trial call guarantees the first trial has been stored. It also
  // ensures the N0 trial that follows has not yet produced a record of its own.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdSetTrial).size() >= 2; }));

  const std::vector<Record> records = rig.Records();
  ASSERT_EQ(records.size(), 1u) << c.name;
  EXPECT_EQ(records[0], c.expected) << c.name;
  // The ternary yields std::string on both branches, so the comparison is by content.
  EXPECT_EQ(rig.m_script.Calls(kCmdSetTrial)[1].code, c.repeated ? std::string(c.code) : "N0") << c.name;
  EXPECT_EQ(rig.m_machine->GetAcRun(), c.acRun) << c.name;
  EXPECT_EQ(rig.m_machine->GetOmRun(), c.omRun) << c.name;
  // The final category went to the plug-in's reclassification with the response code.
  if (c.classifyTo != kNoAnswer) {
    // Only the reclassification cases reach here. Exactly one call is required, and its b argument
    // must equal the recorded code, which is 1 from Key(300) in both such cases.
    const std::vector<PluginCall> classify = rig.m_script.Calls(kCmdClassifyResponse);
    ASSERT_EQ(classify.size(), 1u);
    EXPECT_EQ(classify[0].b, c.expected.code);
  }
}

// Worked examples from the list. Key(60) falls before the valid window, so it is stored as an
// anticipation with rt 0 and bits 1, given again, and acRun is 1. A deadline answer of
// kNoResponseInWindow stores a hit with rt 1500 and no bits. Exclusions store kCatNone with final
// kCatExcluded and are not repeated, while skips are repeated.
INSTANTIATE_TEST_SUITE_P(
    Categories, ScoringTest,
    testing::Values(ScoreCase{"single: hit", kResponseSingle, 0, "T1", Key(300), {kCatHit, 300, 1, kCatHit}, false},
                    ScoreCase{"single: false alarm",
                              kResponseSingle,
                              0,
                              "N1",
                              Key(250, 4),
                              {kCatFalseAlarm, 250, 4, kCatFalseAlarm},
                              false},
                    ScoreCase{"single: miss", kResponseSingle, 0, "T1", kNone, {kCatMiss, 0, 0, kCatMiss}, false},
                    ScoreCase{"single: correct rejection",
                              kResponseSingle,
                              0,
                              "N1",
                              kNone,
                              {kCatCorrectRejection, 0, 0, kCatCorrectRejection},
                              false},
                    ScoreCase{"single, omissions counted: omission",
                              kResponseSingle,
                              kTaskFlagCountOmissions,
                              "N1",
                              kNone,
                              {kCatOmission, 0, 0, kCatOmission},
                              true,
                              0,
                              1},
                    ScoreCase{"two-choice: expected key on a target",
                              kResponseTwoChoice,
                              0,
                              "T1",
                              Key(400, 1),
                              {kCatHit, 400, 1, kCatHit},
                              false},
                    ScoreCase{"two-choice: wrong key on a target",
                              kResponseTwoChoice,
                              0,
                              "T1",
                              Key(400, 2),
                              {kCatMiss, 400, 2, kCatMiss},
                              false},
                    ScoreCase{"two-choice: expected key on a non-target",
                              kResponseTwoChoice,
                              0,
                              "N2",
                              Key(400, 2),
                              {kCatCorrectRejection, 400, 2, kCatCorrectRejection},
                              false},
                    ScoreCase{"two-choice: wrong key on a non-target",
                              kResponseTwoChoice,
                              0,
                              "N2",
                              Key(400, 1),
                              {kCatFalseAlarm, 400, 1, kCatFalseAlarm},
                              false},
                    ScoreCase{"two-choice: no response is an omission",
                              kResponseTwoChoice,
                              0,
                              "T1",
                              kNone,
                              {kCatOmission, 0, 0, kCatOmission},
                              true,
                              0,
                              1},
                    ScoreCase{"before the valid window: anticipation",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(60),
                              {kCatAnticipation, 0, 1, kCatAnticipation},
                              true,
                              1,
                              0},
                    ScoreCase{"plug-in skips the trial",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(300),
                              {kCatSkipped, 0, 1, kCatSkipped},
                              true,
                              0,
                              0,
                              kResponseSkipTrial},
                    // An excluded trial counts, stored as "not classified" with the final category 8.
                    ScoreCase{"plug-in excludes at the response",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(300),
                              {kCatNone, 0, 1, kCatExcluded},
                              false,
                              0,
                              0,
                              kResponseExcludeTrial},
                    ScoreCase{"plug-in rejects the response",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(300),
                              {kCatMiss, 0, 1, kCatMiss},
                              false,
                              0,
                              0,
                              kRejectingAnswer},
                    ScoreCase{"deadline scored as a response in the window",
                              kResponseSingle,
                              0,
                              "T1",
                              kNone,
                              {kCatHit, 1500, 0, kCatHit},
                              false,
                              0,
                              0,
                              kNoAnswer,
                              kNoResponseInWindow},
                    ScoreCase{"plug-in excludes at the deadline",
                              kResponseSingle,
                              0,
                              "N1",
                              kNone,
                              {kCatNone, 0, 0, kCatExcluded},
                              false,
                              0,
                              0,
                              kNoAnswer,
                              kNoResponseExclude},
                    ScoreCase{"plug-in ends the trial",
                              kResponseSingle,
                              0,
                              "T1",
                              kNone,
                              {kCatNone, 0, 0, kCatExcluded},
                              false,
                              0,
                              0,
                              kNoAnswer,
                              kNoAnswer,
                              200},
                    ScoreCase{"hit reclassified as excluded",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(300),
                              {kCatNone, 300, 1, kCatExcluded},
                              false,
                              0,
                              0,
                              kNoAnswer,
                              kNoAnswer,
                              -1,
                              kCatExcluded},
                    ScoreCase{"hit refined by the plug-in",
                              kResponseSingle,
                              0,
                              "T1",
                              Key(300),
                              {kCatHit, 300, 1, 12},
                              false,
                              0,
                              0,
                              kNoAnswer,
                              kNoAnswer,
                              -1,
                              12},
                    // A trial whose signal the plug-in refuses ends unshown and is
                    // stored as skipped, target or not, response required or not.
                    Refused("signal refused on a target: skipped", kResponseSingle, 0, "T1", Key(300)),
                    Refused("signal refused on a non-target: skipped", kResponseSingle, 0, "N1", kNone),
                    Refused("signal refused, omissions counted: skipped", kResponseSingle, kTaskFlagCountOmissions,
                            "N1", kNone),
                    Refused("signal refused, two-choice: skipped", kResponseTwoChoice, 0, "T1", Key(300))),
    [](const testing::TestParamInfo<ScoreCase>& info) {
      std::string name;
      // gtest names allow only letters, digits and underscores, so every other character becomes
      // '_'; "single: hit" becomes "single__hit". The unsigned char cast keeps std::isalnum
      // defined for bytes above 127.
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// The plug-in refuses the first signal of the part: its trial is stored as
// skipped (no hit, miss or correct rejection counts it), nothing of it goes
// to the port, and it is given again.
TEST(Scoring, RefusedSignalStoresItsTrialAsSkipped) {
  RunRig rig;
  // Refuses the signal only while the sequence counter is 0. The first attempt at T1 is therefore
  // refused, and its repeat is shown.
  rig.m_script.drawing = [&] { rig.m_script.showSignal = rig.m_script.sequence.load() != 0; };
  // Testee scripts are consumed one per given trial, repeats included. That is why three scripts
  // cover the two codes: refused T1, repeated T1 hit at 300, and N0 with no response.
  rig.m_script.trials = {Key(300), Key(300), kNone};
  rig.SetTrials({"T1", "N0"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Records(), (std::vector<Record>{{kCatSkipped, 0, 0, kCatSkipped},
                                                {kCatHit, 300, 1, kCatHit},
                                                {kCatCorrectRejection, 0, 0, kCatCorrectRejection}}));
  // The shown signals' onsets, offsets (200 ms) and the response's byte.
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128, 0, 1, 128, 0}));
  // Three show-signal calls: the refused attempt counts as a call even though nothing of it
  // reached the port.
  EXPECT_EQ(rig.m_script.Calls(kCmdShowSignal).size(), 3u);
  // The refused trial counts only as skipped. The miss count stays 0 although its target went
  // unanswered.
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatSkipped), 1);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatMiss), 0);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatHit), 1);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatCorrectRejection), 1);
}

TEST(Scoring, MeanReactionTimeAndCategoryCounts) {
  RunRig rig;
  // Five scripts cover four codes because the anticipation on the first N1 gives that trial again,
  // and its repeat takes kNone as a correct rejection.
  rig.m_script.trials = {Key(300), Key(401), Key(60), kNone, Key(500)};
  rig.SetTrials({"T1", "T1", "N1", "N1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  // Hit 300, hit 401, AC (given again), CR, FA 500.
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatHit), 2);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatAnticipation), 1);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatCorrectRejection), 1);
  EXPECT_EQ(rig.m_machine->GetCategoryCount(kCatFalseAlarm), 1);
  // The mean is taken over the hits and the false alarm, excluding the anticipation and the
  // correct rejection: 1201 / 3 is 400 by integer division.
  EXPECT_EQ(rig.m_machine->GetMeanReactionTime(), (300 + 401 + 500) / 3);
  // The anticipated trial is stored too, giving five records for four codes.
  EXPECT_EQ(rig.Records().size(), 5u);
}

TEST(Scoring, FeedbackFollowsFalseAlarmsAndMisses) {
  RunRig rig;
  rig.Words().TaskFbk = kFeedbackAudio;
  rig.Words().TaskControl = kEventsRate;
  // T1 with Key(300) is a hit, N1 with Key(300) is a false alarm, and T1 with kNone is a miss.
  // Feedback is expected only for the second and third trials.
  rig.m_script.trials = {Key(300), Key(300), kNone};
  rig.SetTrials({"T1", "N1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  const std::vector<PluginCall> on = rig.m_script.Calls(kCmdFeedbackOn);
  const std::vector<PluginCall> off = rig.m_script.Calls(kCmdFeedbackOff);
  ASSERT_EQ(on.size(), 2u) << "after the false alarm and the miss, not after the hit";
  ASSERT_EQ(off.size(), 2u);
  // Each feedback period lasts exactly kFeedbackDurationMs, pairing the i-th on with the i-th off.
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(off[i].at - on[i].at, CRunMachine::kFeedbackDurationMs);
  // The next trial waits for the feedback to end.
  const std::vector<PluginCall> trials = rig.m_script.Calls(kCmdSetTrial);
  ASSERT_EQ(trials.size(), 3u);
  // The first feedback follows the false alarm on trial 2. Trial 3 being set after its off shows
  // that the next trial waits.
  EXPECT_GT(trials[2].at, off[0].at);
}

TEST(Scoring, ReleaseIndicatorAndResponseIndicator) {
  RunRig rig;
  // One target answered at 300 ms. The run is stepped event by event to read the indicators
  // between the response, its release and the next trial.
  rig.m_script.trials = {TrialScript{300, 400, 1}};
  rig.SetTrials({"T1", "N0"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Count(kRunEventResponse) == 1; }));
  // While the key is down, the response indicator reads "!" and the signal indicator is empty.
  EXPECT_STREQ(rig.m_machine->GetIndicator(CRunMachine::kIndResponse), "!");
  EXPECT_STREQ(rig.m_machine->GetIndicator(CRunMachine::kIndSignal), "");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Count(kRunEventRelease) == 1; }));
  // After the release, the response indicator reads "Missing".
  EXPECT_STREQ(rig.m_machine->GetIndicator(CRunMachine::kIndResponse), "Missing");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Count(kRunEventNextTrial) == 2; }));
  // The indicator is cleared once the second trial begins.
  EXPECT_STREQ(rig.m_machine->GetIndicator(CRunMachine::kIndResponse), "");
}

}  // namespace qel
