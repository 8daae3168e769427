// Trial timing on the virtual clock: intervals, warnings, signal durations,
// response windows and the base from which the next interval counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/run/tests/RunTestRig.h"

namespace qel {

using namespace test;

namespace {

std::vector<uint32_t> CallTimes(const PluginScript& s, uint32_t command) {
  std::vector<uint32_t> times;
  for (const PluginCall& c : s.Calls(command)) times.push_back(c.at);
  return times;
}

std::vector<uint32_t> Gaps(const std::vector<uint32_t>& times) {
  std::vector<uint32_t> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

}  // namespace

// The events-interval type decides where the next interval starts: at the
// signal, at the response or deadline, at the release or deadline.
struct ControlCase {
  const char* name;
  uint32_t control;
  int32_t rt;            // -1: no response
  uint32_t expectedGap;  // onset to onset
};

class EventsIntervalTest : public testing::TestWithParam<ControlCase> {};

TEST_P(EventsIntervalTest, NextOnsetCountsFromTheRightMoment) {
  const ControlCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskControl = c.control;
  rig.Words().TaskSDLow = rig.Words().TaskSDHigh = 700;  // on through the response
  rig.Words().TaskVRHigh = 800;
  rig.m_script.otherTrials = TrialScript{c.rt, 200, 1};
  rig.SetTrials({"T1", "T1", "T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());

  const std::vector<uint32_t> onsets = CallTimes(rig.m_script, kCmdShowSignal);
  ASSERT_EQ(onsets.size(), 4u);
  for (uint32_t gap : Gaps(onsets)) EXPECT_EQ(gap, c.expectedGap) << c.name;
  // The first trial: part start (start delay 500 counts only with a warning),
  // then one interval.
  EXPECT_EQ(onsets[0] - rig.EventTimes(kRunEventPartStart)[0], 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    Control, EventsIntervalTest,
    testing::Values(ControlCase{"event rate", kEventsRate, 300, 1000},
                    ControlCase{"post response", kEventsPostResponse, 300, 300 + 1000},
                    ControlCase{"post release", kEventsPostKeyRelease, 300, 300 + 200 + 1000},
                    ControlCase{"event rate, no response", kEventsRate, -1, 1000},
                    ControlCase{"post response, no response: from the deadline", kEventsPostResponse, -1, 800 + 1000},
                    ControlCase{"post release, no response: from the deadline", kEventsPostKeyRelease, -1, 800 + 1000}),
    [](const testing::TestParamInfo<ControlCase>& info) { return "Control" + std::to_string(info.index); });

// Signal duration by type; the response window is 100..1500 after onset.
struct DurationCase {
  const char* name;
  uint32_t sdType, sdLow, sdHigh;
  uint32_t intLow;
  uint32_t minOn, maxOn;  // bounds of hide - show
};

class SignalDurationTest : public testing::TestWithParam<DurationCase> {};

TEST_P(SignalDurationTest, SignalIsHiddenAfterItsDuration) {
  const DurationCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskSDType = c.sdType;
  rig.Words().TaskSDLow = c.sdLow;
  rig.Words().TaskSDHigh = c.sdHigh;
  rig.Words().TaskIntLow = rig.Words().TaskIntHigh = c.intLow;
  rig.Words().TaskControl = kEventsRate;
  rig.SetTrials(std::vector<std::string>(12, "N0"));
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());

  const std::vector<uint32_t> shows = CallTimes(rig.m_script, kCmdShowSignal);
  const std::vector<uint32_t> hides = CallTimes(rig.m_script, kCmdHideSignal);
  ASSERT_EQ(shows.size(), 12u);
  ASSERT_EQ(hides.size(), 12u) << "every signal is hidden exactly once";
  std::vector<uint32_t> durations;
  for (size_t i = 0; i < shows.size(); ++i) {
    durations.push_back(hides[i] - shows[i]);
    EXPECT_GE(durations.back(), c.minOn) << c.name;
    EXPECT_LE(durations.back(), c.maxOn) << c.name;
  }
  if (c.minOn != c.maxOn) {
    EXPECT_NE(std::count(durations.begin(), durations.end(), durations[0]), 12) << "random durations vary";
  }
  // Signal on at 128, off at 0, per trial; 0 first at the start.
  std::vector<uint8_t> expected{0};
  for (int i = 0; i < 12; ++i) {
    expected.push_back(128);
    expected.push_back(0);
  }
  EXPECT_EQ(rig.PortBytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SDType, SignalDurationTest,
    testing::Values(
        DurationCase{"variable: until the window ends", kSignalDurationVariable, 200, 200, 3000, 1500, 1500},
        DurationCase{"fixed", kSignalDurationFixed, 250, 900, 3000, 250, 250},
        DurationCase{"random", kSignalDurationRandom, 100, 900, 3000, 100, 900},
        DurationCase{"irrelevant, interval shorter than the window", kSignalDurationIrrelevant, 0, 0, 800, 1500, 1500},
        DurationCase{"irrelevant, interval longer than the window", kSignalDurationIrrelevant, 0, 0, 2500, 1500, 1500}),
    [](const testing::TestParamInfo<DurationCase>& info) { return "SDType" + std::to_string(info.index); });

// Interval by type: variable and fixed take the low bound, random draws
// between the bounds.
struct IntervalCase {
  uint32_t intType, low, high;
  bool varies;
};

class IntervalTypeTest : public testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalTypeTest, OnsetToOnsetFollowsTheIntervalType) {
  const IntervalCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskIntType = c.intType;
  rig.Words().TaskIntLow = c.low;
  rig.Words().TaskIntHigh = c.high;
  rig.Words().TaskControl = kEventsRate;
  rig.Words().TaskVRHigh = 800;  // every trial ends before the next onset
  rig.SetTrials(std::vector<std::string>(15, "N0"));
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  const std::vector<uint32_t> gaps = Gaps(CallTimes(rig.m_script, kCmdShowSignal));
  ASSERT_EQ(gaps.size(), 14u);
  for (uint32_t g : gaps) {
    EXPECT_GE(g, c.low);
    EXPECT_LE(g, std::max(c.low, c.high));
  }
  const bool allEqual = std::count(gaps.begin(), gaps.end(), gaps[0]) == static_cast<long>(gaps.size());
  EXPECT_EQ(!allEqual, c.varies);
}

INSTANTIATE_TEST_SUITE_P(IntType, IntervalTypeTest,
                         testing::Values(IntervalCase{kIntervalVariable, 1200, 3000, false},
                                         IntervalCase{kIntervalFixed, 1700, 100, false},
                                         IntervalCase{kIntervalRandom, 1000, 3000, true},
                                         IntervalCase{kIntervalRandom, 1800, 1800, false},
                                         IntervalCase{kIntervalRandom, 2000, 1000, false}));

TEST(TrialTiming, RandomIntervalAndDurationAreIndependentDraws) {
  RunRig rig;
  rig.Words().TaskIntType = kIntervalRandom;
  rig.Words().TaskIntLow = 1000;
  rig.Words().TaskIntHigh = 1999;
  rig.Words().TaskSDType = kSignalDurationRandom;
  rig.Words().TaskSDLow = 100;
  rig.Words().TaskSDHigh = 899;
  rig.Words().TaskVRHigh = 900;
  rig.Words().TaskControl = kEventsRate;
  rig.SetTrials(std::vector<std::string>(10, "N0"));
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  const std::vector<uint32_t> shows = CallTimes(rig.m_script, kCmdShowSignal);
  const std::vector<uint32_t> hides = CallTimes(rig.m_script, kCmdHideSignal);
  ASSERT_EQ(shows.size(), 10u);
  int same = 0;
  for (size_t i = 1; i < shows.size(); ++i) {
    const uint32_t interval = shows[i] - shows[i - 1];
    const uint32_t duration = hides[i] - shows[i];
    // Seeding from the base time before each draw would make both the same
    // number: interval - 1000 == duration - 100.
    if (interval - 1000 == duration - 100) ++same;
  }
  EXPECT_LT(same, 3);
}

TEST(TrialTiming, WarningPrecedesTheSignalByTheWarningInterval) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagExtraWarning;
  rig.Words().TaskControl = kEventsRate;
  rig.Words().TaskVRHigh = 400;
  rig.m_script.startDelay = 500;
  rig.SetTrials({"N0", "N0", "N0"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());

  const std::vector<uint32_t> warnings = CallTimes(rig.m_script, kCmdShowWarning);
  const std::vector<uint32_t> shows = CallTimes(rig.m_script, kCmdShowSignal);
  ASSERT_EQ(warnings.size(), 3u);
  ASSERT_EQ(shows.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shows[i] - warnings[i], 500u);
  // The part starts W late; the warning comes W before the scheduled signal.
  const uint32_t partStart = rig.EventTimes(kRunEventPartStart)[0];
  EXPECT_EQ(shows[0], partStart + 500 + 1000);
  EXPECT_EQ(shows[1] - shows[0], 1000u);
}

TEST(TrialTiming, ResponseWindowOpensWithTheWarning) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagExtraWarning;
  rig.SetTrials({"T1"});
  ASSERT_TRUE(rig.Start());
  // Nothing is polled before the warning is on the screen.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.m_script.Calls(kCmdShowWarning).empty(); }));
  rig.Step(2);
  const uint32_t before = rig.m_script.polls.load();
  rig.Step(10);
  EXPECT_GT(rig.m_script.polls.load(), before);
  EXPECT_TRUE(rig.m_script.Calls(kCmdShowSignal).empty());
}

TEST(TrialTiming, ScheduleKeepsTimesAboveZeroAtTheStart) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagExtraWarning;
  rig.Words().TaskIntLow = rig.Words().TaskIntHigh = 100;
  rig.SetTrials({"N0"});
  ASSERT_TRUE(rig.Start());
  // W is 500 from construction: S = 100 is below it, so the warning comes at
  // S and the signal W later.
  rig.m_machine->ScheduleTrial(0);
  CRunMachine::TrialTimes t = rig.m_machine->GetTimes();
  EXPECT_EQ(t.warning, 100u);
  EXPECT_EQ(t.signalOn, 600u);
  EXPECT_EQ(t.validStart, 700u);
  EXPECT_EQ(t.deadline, 2100u);
  rig.m_machine->ScheduleTrial(1000);
  t = rig.m_machine->GetTimes();
  EXPECT_EQ(t.warning, 600u);
  EXPECT_EQ(t.signalOn, 1100u);
  EXPECT_EQ(t.signalOff, 1300u);
}

TEST(TrialTiming, ReleaseIsAwaitedBeforeTheNextTrial) {
  RunRig rig;
  rig.Words().TaskControl = kEventsRate;
  rig.Words().TaskSDLow = rig.Words().TaskSDHigh = 100;
  // Held far past the signal: the trial waits for the release.
  rig.m_script.trials = {TrialScript{300, 800, 1}, TrialScript{-1, 0, 0}};
  rig.SetTrials({"T1", "N0"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  const uint32_t onset = rig.m_script.Calls(kCmdShowSignal)[0].at;
  ASSERT_EQ(rig.Count(kRunEventRelease), 1);
  EXPECT_EQ(rig.EventTimes(kRunEventRelease)[0], onset + 300 + 800);
  EXPECT_GT(rig.EventTimes(kRunEventScore)[0], onset + 300 + 800);
  EXPECT_EQ(rig.Records()[0], (Record{kCatHit, 300, 1, kCatHit}));
}

TEST(TrialTiming, HeldResponseEndsTheTrialAtTheDeadline) {
  RunRig rig;
  rig.m_script.trials = {TrialScript{300, 100000, 1}};
  rig.SetTrials({"T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  const uint32_t onset = rig.m_script.Calls(kCmdShowSignal)[0].at;
  EXPECT_EQ(rig.Count(kRunEventRelease), 0);
  EXPECT_EQ(rig.EventTimes(kRunEventScore)[0], onset + 1500 + 2);
  EXPECT_EQ(rig.Records()[0], (Record{kCatHit, 300, 1, kCatHit}));
}

TEST(TrialTiming, IrrelevantDurationKeepsAHitHeldThroughTheDeadline) {
  RunRig rig;
  rig.Words().TaskSDType = kSignalDurationIrrelevant;
  rig.m_script.trials = {TrialScript{300, 100000, 0x41}};
  rig.SetTrials({"T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.m_script.Calls(kCmdHideSignal).size(), 1u) << "hidden by the response only";
  EXPECT_EQ(rig.Records()[0], (Record{kCatHit, 300, 0x41, kCatHit}));
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128, 0x41}));
}

TEST(TrialTiming, SignalOffHandledAfterTheTrialEndedStillHidesIt) {
  RunRig rig;
  rig.Words().TaskSDType = kSignalDurationVariable;  // on until the window ends: off and deadline in one beat
  rig.SetTrials({"N1", "N1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 1; }));
  rig.Step(1499);
  // The UI thread falls behind: the trial ends before the off event is handled.
  rig.m_pumpEvents = false;
  rig.Step(2);
  EXPECT_EQ(rig.m_machine->GetPhase(), CRunMachine::Phase::kTrialEnded);
  rig.Pump();
  EXPECT_EQ(rig.m_script.Calls(kCmdHideSignal).size(), 1u);
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128, 0}));
}

TEST(TrialTiming, HeldResponseScoredAtTheDeadlineKeepsItsReactionTime) {
  RunRig rig;
  rig.m_script.trials = {TrialScript{300, 100000, 1}};
  rig.m_script.onTimeout = [] { return kNoResponseInWindow; };
  rig.SetTrials({"T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Records()[0], (Record{kCatHit, 300, 1, kCatHit}));
}

// Task words come unchecked from model files: a huge interval or window
// stays at the far end of the clock instead of wrapping round to a time
// that has passed already. The window's words are signed, so the largest
// window ends 2^31 - 1 ms after the onset; a window that ends before the
// onset ends the trial as the signal is shown, unanswered.
struct HugeWordCase {
  const char* name;
  uint32_t intLow, vrHigh, sdType;
  size_t signals;  // shown within the first 5 s (both trials when the interval is 1 s)
  Record first;    // the first trial's record, when a signal was shown
};

class HugeTaskWordsTest : public testing::TestWithParam<HugeWordCase> {};

TEST_P(HugeTaskWordsTest, TimesDoNotWrapRound) {
  const HugeWordCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskIntLow = rig.Words().TaskIntHigh = c.intLow;
  rig.Words().TaskVRHigh = c.vrHigh;
  rig.Words().TaskSDType = c.sdType;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T1"});
  ASSERT_TRUE(rig.Start());
  rig.Step(5000);
  EXPECT_EQ(rig.m_script.Calls(kCmdShowSignal).size(), c.signals);
  if (c.signals == 0) {
    EXPECT_TRUE(rig.Records().empty());
    return;
  }
  ASSERT_FALSE(rig.Records().empty()) << "the response is scored, not cut off by a wrapped deadline";
  EXPECT_EQ(rig.Records()[0], c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HugeTaskWordsTest,
    testing::Values(
        HugeWordCase{"IntervalNeverComes", 0xFFFFFF00u, 1500, kSignalDurationFixed, 0, {}},
        HugeWordCase{"WindowWithoutEnd", 1000, 0x7FFFFFFFu, kSignalDurationFixed, 2, {kCatHit, 300, 1, kCatHit}},
        HugeWordCase{
            "WindowEndingBeforeTheSignal", 1000, 0xFFFFFFFFu, kSignalDurationFixed, 2, {kCatMiss, 0, 0, kCatMiss}},
        HugeWordCase{
            "VariableDurationWithoutEnd", 1000, 0x7FFFFFF0u, kSignalDurationVariable, 2, {kCatHit, 300, 1, kCatHit}}),
    [](const testing::TestParamInfo<HugeWordCase>& info) { return std::string(info.param.name); });

// A signal longer than what is left of its trial (no response came, or the
// plug-in ended the trial) is hidden at its own off time after the trial
// has ended, at the latest just before the next warning or signal is
// shown: every onset on the port follows its 0, and no trial's signal is
// on when the next one's comes. A response still hides it at once. Three
// trials: the first without a response, the others hits 300 ms after their
// onset; valid window 100..1500, interval 1000 from the response (or the
// deadline). The first trial starts 1000 ms after the part's start at 1.
namespace {

struct PastSignalCase {
  const char* name;
  uint32_t sdType, sdLow, sdHigh;
  std::vector<uint32_t> shows;  // the signal's show and hide commands (run clock)
  std::vector<uint32_t> hides;  // the first trial's hide 0: its onset plus its drawn duration
  std::vector<uint8_t> port;
  std::vector<int32_t> categories;
  uint32_t flags = 0;
  int32_t endAfterMs = -1;  // the plug-in ends the first trial this long after its onset
  std::vector<uint32_t> warnings = {};
};

void PrintTo(const PastSignalCase& c, std::ostream* os) { *os << c.name; }

const std::vector<uint8_t> kHiddenThenHits{0, 128, 0, 128, 1, 128, 1};

const PastSignalCase kPastSignalCases[] = {
    {"Fixed2000",
     kSignalDurationFixed,
     2000,
     2000,
     {1001, 3501, 4801},
     {3001, 3801, 5101},
     kHiddenThenHits,
     {kCatMiss, kCatHit, kCatHit}},
    {"Random1600To2400",
     kSignalDurationRandom,
     1600,
     2400,
     {1001, 3501, 4801},
     {0, 3801, 5101},
     kHiddenThenHits,
     {kCatMiss, kCatHit, kCatHit}},
    // Ended before the response, which asks to hide it again (as always).
    {"Fixed200",
     kSignalDurationFixed,
     200,
     200,
     {1001, 3501, 4801},
     {1201, 3701, 3801, 5001, 5101},
     {0, 128, 0, 128, 0, 1, 128, 0, 1},
     {kCatMiss, kCatHit, kCatHit}},
    {"VariableTheWindow",
     kSignalDurationVariable,
     0,
     0,
     {1001, 3501, 4801},
     {2501, 3801, 5101},
     kHiddenThenHits,
     {kCatMiss, kCatHit, kCatHit}},
    // On past the next onset: hidden just before it.
    {"Fixed5000",
     kSignalDurationFixed,
     5000,
     5000,
     {1001, 3501, 4801},
     {3496, 3801, 5101},
     kHiddenThenHits,
     {kCatMiss, kCatHit, kCatHit}},
    // On past the next warning: hidden just before the warning.
    {.name = "Fixed2200BeforeTheWarning",
     .sdType = kSignalDurationFixed,
     .sdLow = 2200,
     .sdHigh = 2200,
     .shows = {1501, 4001, 5301},
     .hides = {3496, 4301, 5601},
     .port = kHiddenThenHits,
     .categories = {kCatMiss, kCatHit, kCatHit},
     .flags = kTaskFlagExtraWarning,
     .warnings = {1001, 3501, 4801}},
    // The plug-in ends the first trial 500 ms after its onset; the next
    // interval counts from that onset.
    {.name = "PluginEndsTheTrialFixed2000",
     .sdType = kSignalDurationFixed,
     .sdLow = 2000,
     .sdHigh = 2000,
     .shows = {1001, 2001, 3301},
     .hides = {1996, 2301, 3601},
     .port = kHiddenThenHits,
     .categories = {kCatNone, kCatHit, kCatHit},
     .endAfterMs = 500},
    {.name = "PluginEndsTheTrialFixed800",
     .sdType = kSignalDurationFixed,
     .sdLow = 800,
     .sdHigh = 800,
     .shows = {1001, 2001, 3301},
     .hides = {1801, 2301, 3601},
     .port = kHiddenThenHits,
     .categories = {kCatNone, kCatHit, kCatHit},
     .endAfterMs = 500},
    // On until its window ends, which the trial's end cut short.
    {.name = "PluginEndsTheTrialIrrelevant",
     .sdType = kSignalDurationIrrelevant,
     .sdLow = 0,
     .sdHigh = 0,
     .shows = {1001, 2001, 3301},
     .hides = {1996, 2301, 3601},
     .port = kHiddenThenHits,
     .categories = {kCatNone, kCatHit, kCatHit},
     .endAfterMs = 500},
};

class PastSignalTest : public testing::TestWithParam<PastSignalCase> {};

}  // namespace

TEST_P(PastSignalTest, IsHiddenAtItsOffTimeAndBeforeTheNextTrialShowsAnything) {
  const PastSignalCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskSDType = c.sdType;
  rig.Words().TaskSDLow = c.sdLow;
  rig.Words().TaskSDHigh = c.sdHigh;
  rig.Words().TaskFlags = c.flags;
  rig.m_script.trials = {TrialScript{-1, 0, 0}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  if (c.endAfterMs >= 0) {
    rig.m_script.trialEnded = [&rig, &c](uint32_t now) {
      return rig.m_script.sequence == 0 && rig.m_script.shown && now >= rig.m_script.shownAt + c.endAfterMs ? 1 : 0;
    };
  }
  rig.SetTrials({"T1", "T2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 1; }));
  const CRunMachine::TrialTimes first = rig.m_machine->GetTimes();
  if (c.sdType == kSignalDurationFixed || c.sdType == kSignalDurationRandom) {
    EXPECT_GE(first.signalDuration, c.sdLow);
    EXPECT_LE(first.signalDuration, std::max(c.sdLow, c.sdHigh));
  }
  ASSERT_TRUE(rig.RunToEnd());

  std::vector<uint32_t> hides = c.hides;
  if (hides[0] == 0) hides[0] = first.signalOn + first.signalDuration;
  EXPECT_EQ(CallTimes(rig.m_script, kCmdShowSignal), c.shows);
  EXPECT_EQ(CallTimes(rig.m_script, kCmdHideSignal), hides);
  EXPECT_EQ(CallTimes(rig.m_script, kCmdShowWarning), c.warnings);
  EXPECT_EQ(rig.PortBytes(), c.port);
  std::vector<int32_t> categories;
  for (const Record& r : rig.Records()) categories.push_back(r.category);
  EXPECT_EQ(categories, c.categories) << "what is stored stays as it was";
}

INSTANTIATE_TEST_SUITE_P(SignalAfterItsTrial, PastSignalTest, testing::ValuesIn(kPastSignalCases),
                         [](const testing::TestParamInfo<PastSignalCase>& info) { return info.param.name; });

// The first trial's signal outlasts its miss (the deadline at 2501), whose
// feedback is on for 200 ms from just after it. A signal whose off time
// falls in the feedback (or while the feedback is on its way to the
// screen) stays on until the feedback ends and is hidden at once then: its
// hiding clears the screen (or stops the sound), which would cut the
// feedback short. One whose off time falls before or after the feedback
// keeps it; the next trial keeps its times. Under a break's dialog nothing
// is hidden.
namespace {

enum class Hidden { kAtItsOffTime, kAsTheFeedbackEnds, kAsTheBreakEnds };

struct FeedbackCase {
  const char* name;
  uint32_t feedback;
  uint32_t sdType, sdLow, sdHigh;
  Hidden hidden;
  uint32_t uiLateMs = 0;  // the events wait this long from the trial's score
  bool escape = false;    // an Escape 50 ms into the feedback
  bool dialog = false;    // its break's dialog opens (answered Continue)
  // The signal's show commands, when the case checks them.
  std::vector<uint32_t> shows = {1001, 3501, 4801};
  std::vector<int32_t> categories = {kCatMiss, kCatHit, kCatHit};
};

void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.name; }

const FeedbackCase kFeedbackCases[] = {
    {"VisualFixed1600", kFeedbackVisual, kSignalDurationFixed, 1600, 1600, Hidden::kAsTheFeedbackEnds},
    {"VisualRandom1550To1650", kFeedbackVisual, kSignalDurationRandom, 1550, 1650, Hidden::kAsTheFeedbackEnds},
    {"AudioFixed1600", kFeedbackAudio, kSignalDurationFixed, 1600, 1600, Hidden::kAsTheFeedbackEnds},
    {"VisualFixed1400EndsInItsTrial", kFeedbackVisual, kSignalDurationFixed, 1400, 1400, Hidden::kAtItsOffTime},
    {"VisualFixed2000EndsAfterTheFeedback", kFeedbackVisual, kSignalDurationFixed, 2000, 2000, Hidden::kAtItsOffTime},
    {"NoFeedbackFixed1600", kFeedbackNone, kSignalDurationFixed, 1600, 1600, Hidden::kAtItsOffTime},
    // The feedback-on event is still queued at the signal's off time.
    {.name = "VisualFixed1600UiLate",
     .feedback = kFeedbackVisual,
     .sdType = kSignalDurationFixed,
     .sdLow = 1600,
     .sdHigh = 1600,
     .hidden = Hidden::kAsTheFeedbackEnds,
     .uiLateMs = 150},
    // The break takes the scored trial in its feedback: the signal is the
    // past signal then, the feedback runs to its end and the trial is given
    // again.
    {.name = "VisualFixed1600NoDialogBreak",
     .feedback = kFeedbackVisual,
     .sdType = kSignalDurationFixed,
     .sdLow = 1600,
     .sdHigh = 1600,
     .hidden = Hidden::kAsTheFeedbackEnds,
     .escape = true,
     .shows = {},
     .categories = {kCatMiss, kCatHit, kCatHit, kCatHit}},
    // The dialog's opening ends the feedback; the signal is hidden once
    // the break is over.
    {.name = "VisualFixed1600DialogBreak",
     .feedback = kFeedbackVisual,
     .sdType = kSignalDurationFixed,
     .sdLow = 1600,
     .sdHigh = 1600,
     .hidden = Hidden::kAsTheBreakEnds,
     .escape = true,
     .dialog = true,
     .shows = {},
     .categories = {kCatMiss, kCatSkipped, kCatHit, kCatHit, kCatHit}},
};

class SignalInFeedbackTest : public testing::TestWithParam<FeedbackCase> {};

// No signal is hidden while a feedback is on.
bool NoHideUnderTheFeedback(const PluginScript& s) {
  bool on = false;
  for (uint32_t command : s.Commands()) {
    if (command == kCmdFeedbackOn) on = true;
    if (command == kCmdFeedbackOff) on = false;
    if (command == kCmdHideSignal && on) return false;
  }
  return true;
}

}  // namespace

TEST_P(SignalInFeedbackTest, IsHiddenAsTheFeedbackEndsNotUnderIt) {
  const FeedbackCase& c = GetParam();
  RunRig rig;
  rig.m_display.m_breaksAllowed = c.dialog;
  rig.m_display.m_redrawAtOpening = true;
  rig.Words().TaskFbk = c.feedback;
  rig.Words().TaskSDType = c.sdType;
  rig.Words().TaskSDLow = c.sdLow;
  rig.Words().TaskSDHigh = c.sdHigh;
  rig.Words().TaskIntrAfterTrials = 1000;
  rig.m_script.trials = {TrialScript{-1, 0, 0}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 1; }));
  const CRunMachine::TrialTimes first = rig.m_machine->GetTimes();
  const uint32_t offTime = first.signalOn + first.signalDuration;
  if (c.hidden != Hidden::kAtItsOffTime) {
    ASSERT_GT(offTime, 2501u) << "off after the trial's deadline";
    ASSERT_LT(offTime, 2502u + 200u + c.uiLateMs) << "off before the feedback ends";
  }
  if (c.uiLateMs > 0) {
    ASSERT_TRUE(rig.RunUntil([&] { return rig.m_machine->GetPhase() == CRunMachine::Phase::kAfterScore; }));
    rig.m_pumpEvents = false;
    rig.Step(c.uiLateMs);
    rig.m_pumpEvents = true;
    rig.Pump();
  }
  if (c.escape) {
    ASSERT_TRUE(rig.RunUntil([&] {
      const std::vector<PluginCall> shown = rig.m_script.Calls(kCmdFeedbackOn);
      return !shown.empty() && rig.Now() >= shown.back().at + 50;
    }));
    rig.m_keyboard.m_escape = true;
    rig.Step(1);
    rig.m_keyboard.m_escape = false;
  }
  if (c.dialog) {
    ASSERT_TRUE(rig.RunUntil([&] { return rig.m_display.m_state.load() == kBreakOnScreen; }));
    rig.Step(100);
    EXPECT_TRUE(rig.m_script.Calls(kCmdHideSignal).empty()) << "not hidden under the dialog";
    rig.m_display.m_state.store(kBreakContinue);
  }
  ASSERT_TRUE(rig.RunToEnd());

  const std::vector<PluginCall> feedbackOn = rig.m_script.Calls(kCmdFeedbackOn);
  const std::vector<PluginCall> feedbackOff = rig.m_script.Calls(kCmdFeedbackOff);
  const std::vector<uint32_t> hides = CallTimes(rig.m_script, kCmdHideSignal);
  ASSERT_FALSE(hides.empty());
  if (c.feedback == kFeedbackNone) {
    EXPECT_TRUE(feedbackOn.empty());
  } else {
    ASSERT_EQ(feedbackOn.size(), 1u);
    ASSERT_EQ(feedbackOff.size(), 1u);
    EXPECT_EQ(feedbackOff[0].at - feedbackOn[0].at, c.dialog ? 51u : 200u)
        << "the feedback is on for its whole duration, or until the dialog opens";
  }
  const std::vector<uint32_t> commands = rig.m_script.Commands();
  switch (c.hidden) {
    case Hidden::kAtItsOffTime:
      EXPECT_EQ(hides[0], offTime) << "hidden at its own off time";
      break;
    case Hidden::kAsTheFeedbackEnds: {
      EXPECT_EQ(hides[0], feedbackOff[0].at) << "hidden as the feedback ends";
      const auto off = std::find(commands.begin(), commands.end(), kCmdFeedbackOff);
      EXPECT_EQ(std::find(off, commands.end(), kCmdHideSignal) - off, 1) << "hidden right after the feedback";
      break;
    }
    case Hidden::kAsTheBreakEnds: {
      const std::vector<uint32_t> breakEnd = CallTimes(rig.m_script, kCmdBreakEnd);
      ASSERT_EQ(breakEnd.size(), 1u);
      EXPECT_LE(hides[0] - breakEnd[0], 1u) << "hidden as the break ends";
      const auto end = std::find(commands.begin(), commands.end(), kCmdBreakEnd);
      EXPECT_EQ(std::find(commands.begin(), commands.end(), kCmdHideSignal) - end, 1) << "hidden after the break";
      break;
    }
  }
  EXPECT_TRUE(NoHideUnderTheFeedback(rig.m_script));
  if (!c.shows.empty()) {
    EXPECT_EQ(CallTimes(rig.m_script, kCmdShowSignal), c.shows);
  }
  EXPECT_LT(hides[0], CallTimes(rig.m_script, kCmdShowSignal)[1]) << "hidden before the next signal";
  // Every onset on the port follows its 0: the first signal's 128, its 0,
  // then each hit's 128 and its response code.
  std::vector<uint8_t> port = {0, 128, 0};
  for (int32_t category : c.categories) {
    if (category != kCatHit) continue;
    port.push_back(128);
    port.push_back(1);
  }
  EXPECT_EQ(rig.PortBytes(), port);
  std::vector<int32_t> categories;
  for (const Record& r : rig.Records()) categories.push_back(r.category);
  EXPECT_EQ(categories, c.categories) << "what is stored stays as it was";
}

INSTANTIATE_TEST_SUITE_P(SignalAfterItsTrial, SignalInFeedbackTest, testing::ValuesIn(kFeedbackCases),
                         [](const testing::TestParamInfo<FeedbackCase>& info) { return info.param.name; });

// The part's last trial ends with its signal on: the part's end hides it
// (its 0 on the port) before the end-of-part command.
TEST(TrialTiming, TheLastTrialsSignalStillOnIsHiddenAtThePartsEnd) {
  RunRig rig;
  rig.Words().TaskSDLow = rig.Words().TaskSDHigh = 5000;
  rig.m_script.trials = {TrialScript{300, 50, 1}, TrialScript{-1, 0, 0}};
  rig.SetTrials({"T1", "T2"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128, 1, 128, 0}));
  const std::vector<uint32_t> commands = rig.m_script.Commands();
  const auto hide = std::find(commands.rbegin(), commands.rend(), kCmdHideSignal);
  const auto end = std::find(commands.rbegin(), commands.rend(), kCmdEndRun);
  ASSERT_NE(hide, commands.rend());
  ASSERT_NE(end, commands.rend());
  EXPECT_GT(hide - commands.rbegin(), end - commands.rbegin()) << "hidden before the end-of-part command";
  EXPECT_EQ(rig.m_script.Count(kCmdHideSignal), 2);
}

// A part may run for longer than an hour (sustained attention up to 2000
// trials): no deadline means none at any time of the part's clock. The
// same three trials (a key 300 ms after the onset on a target, an
// unanswered target, an unanswered non-target) with the part starting at
// the clock's start, just before the hour (the first signal is drawn as the
// hour passes) and well past it; each signal takes 3 ms of beats to draw.
// A signal of a duration type of no known kind stays on until a response
// or the next trial hides it.
namespace {

struct HourCase {
  const char* name;
  uint32_t clockAtStart;
  uint32_t sdType;
  std::vector<uint8_t> port;
};

void PrintTo(const HourCase& c, std::ostream* os) { *os << c.name; }

class PartClockTest : public testing::TestWithParam<HourCase> {};

constexpr uint32_t kHourMs = 3'600'000;
constexpr uint32_t kUnknownDurationType = 9;

}  // namespace

TEST_P(PartClockTest, AKeyIsAHitAndTheDeadlinesComeAtAnyTimeOfThePart) {
  const HourCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskSDType = c.sdType;
  rig.m_script.drawing = [&] { rig.m_source.RunMs(3); };
  rig.m_script.trials = {TrialScript{300, 50, 1}, TrialScript{-1, 0, 0}, TrialScript{-1, 0, 0}};
  rig.SetTrials({"T1", "T1", "N1"});
  ASSERT_TRUE(rig.Start(false, 0, c.clockAtStart));
  ASSERT_TRUE(rig.RunToEnd());

  EXPECT_EQ(rig.Records(), (std::vector<Record>{{kCatHit, 300, 1, kCatHit},
                                                {kCatMiss, 0, 0, kCatMiss},
                                                {kCatCorrectRejection, 0, 0, kCatCorrectRejection}}));
  EXPECT_EQ(rig.PortBytes(), c.port);
  const std::vector<uint32_t> drawn = CallTimes(rig.m_script, kCmdShowSignal);
  ASSERT_EQ(drawn.size(), 3u);
  if (c.clockAtStart > 0 && c.clockAtStart < kHourMs) {
    EXPECT_LT(drawn[0], kHourMs);
    EXPECT_GE(drawn[0] + 3, kHourMs) << "the first signal is drawn as the hour passes";
  }
  // The next signal 1000 ms after the response, or after the end of the
  // unanswered trial's window (1500 ms after its onset), wherever the
  // part's clock stands.
  EXPECT_EQ(Gaps(drawn), (std::vector<uint32_t>{3 + 300 + 1000, 3 + 1500 + 1000}));
}

// Port bytes: a fixed 200 ms signal goes off before the key's byte; a
// signal of unknown duration stays on until the key, the next signal or the
// part's end.
const std::vector<uint8_t> kFixedPort = {0, 128, 0, 1, 128, 0, 128, 0};
const std::vector<uint8_t> kUnknownPort = {0, 128, 1, 128, 0, 128, 0};

INSTANTIATE_TEST_SUITE_P(
    Hour, PartClockTest,
    testing::Values(HourCase{"AtTheStart", 0, kSignalDurationFixed, kFixedPort},
                    HourCase{"JustUnderAnHour", kHourMs - 1003, kSignalDurationFixed, kFixedPort},
                    HourCase{"WellPastAnHour", 2 * kHourMs + 100'000, kSignalDurationFixed, kFixedPort},
                    HourCase{"AtTheStartUnknownDuration", 0, kUnknownDurationType, kUnknownPort},
                    HourCase{"JustUnderAnHourUnknownDuration", kHourMs - 1003, kUnknownDurationType, kUnknownPort},
                    HourCase{"WellPastAnHourUnknownDuration", 2 * kHourMs + 100'000, kUnknownDurationType,
                             kUnknownPort}),
    [](const testing::TestParamInfo<HourCase>& info) { return info.param.name; });

}  // namespace qel
