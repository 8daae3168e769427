// Interruptions and breaks: too many anticipations or omissions, the
// testee's Escape, the break word of the display, step-back and trial
// replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/run/tests/RunTestRig.h"
#include "tests/support/common/PromptRecorder.h"

namespace qel {

using namespace test;
using qel::test::PromptRecorder;

namespace {

std::vector<std::string> TrialCodes(const PluginScript& s) {
  std::vector<std::string> codes;
  for (const PluginCall& c : s.Calls(kCmdSetTrial)) codes.push_back(c.code);
  return codes;
}

std::vector<std::string> ShownCodes(const PluginScript& s) {
  std::vector<std::string> codes;
  for (const PluginCall& c : s.Calls(kCmdShowSignal)) codes.push_back(c.code);
  return codes;
}

bool BreakOnScreen(RunRig& rig) { return rig.m_display.m_opened > 0 && rig.m_display.m_state.load() == kBreakOnScreen; }

// How long each feedback shown was on.
std::vector<uint32_t> FeedbackDurations(const PluginScript& s) {
  const std::vector<PluginCall> on = s.Calls(kCmdFeedbackOn);
  const std::vector<PluginCall> off = s.Calls(kCmdFeedbackOff);
  std::vector<uint32_t> durations;
  for (size_t i = 0; i < on.size() && i < off.size(); ++i) durations.push_back(off[i].at - on[i].at);
  return durations;
}

// Whenever the plug-in is asked for its break screen, no feedback is on.
bool NoFeedbackUnderTheBreakScreen(const PluginScript& s) {
  int on = 0;
  for (uint32_t command : s.Commands()) {
    if (command == kCmdFeedbackOn) ++on;
    if (command == kCmdFeedbackOff) --on;
    if (command == kCmdBreakBegin && on != 0) return false;
  }
  return true;
}

}  // namespace

TEST(Interruption, TooManyOmissionsBreakTheRun) {
  PromptRecorder prompts;
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagCountOmissions;
  rig.Words().TaskIntrAfterTrials = 2;
  rig.m_script.trials = {TrialScript{-1, 0, 0}, TrialScript{-1, 0, 0}, TrialScript{-1, 0, 0}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T1", "T1", "T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));

  EXPECT_EQ(rig.m_display.m_title, "Trial 1 from 5: Too many OMs!");
  // The operator reads the reason on the run monitor; no message box holds
  // up the break dialog.
  EXPECT_EQ(rig.m_machine->GetStatusText(), "Too many OMs!");
  EXPECT_TRUE(prompts.ShownTexts().empty());
  EXPECT_EQ(rig.m_machine->GetBreakReason(), CRunMachine::BreakReason::kOmissions);
  EXPECT_FALSE(rig.m_machine->BreakWasUser());
  EXPECT_EQ(rig.m_actions.back(), RunEventAction::kBreakOpened);
  EXPECT_EQ(rig.m_script.Calls(kCmdBreakBegin).size(), 1u);
  // While the dialog shows, redraws ask the plug-in again, from the first
  // one as it opens.
  EXPECT_TRUE(rig.m_display.m_restoreAtOpening);
  ASSERT_NE(rig.m_display.m_restore, nullptr);
  rig.m_display.m_restore(rig.m_display.m_restoreContext);
  EXPECT_EQ(rig.m_script.Calls(kCmdBreakBegin).size(), 2u);

  // The machine waits for the answer; nothing runs meanwhile.
  const size_t calls = rig.m_script.calls.size();
  rig.Step(5000);
  EXPECT_EQ(rig.m_script.calls.size(), calls);

  rig.m_display.m_state.store(kBreakContinue);
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.m_display.m_restore, nullptr);
  EXPECT_FALSE(rig.m_machine->WasStopped());
  const std::vector<Record> records = rig.Records();
  ASSERT_EQ(records.size(), 9u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].category, kCatOmission);
  EXPECT_EQ(records[3], (Record{kCatSkipped, 0, 0, kCatSkipped}));
  for (int i = 4; i < 9; ++i) EXPECT_EQ(records[i].category, kCatHit);
  EXPECT_EQ(rig.m_machine->GetOmRun(), 0u);
}

TEST(Interruption, TooManyAnticipations) {
  PromptRecorder prompts;
  RunRig rig;
  rig.Words().TaskIntrAfterTrials = 1;
  rig.m_script.trials = {TrialScript{60, 20, 1}, TrialScript{60, 20, 1}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  EXPECT_EQ(rig.m_display.m_title, "Trial 1 from 2: Too many ACs!");
  EXPECT_EQ(rig.m_machine->GetStatusText(), "Too many ACs!");
  EXPECT_TRUE(prompts.ShownTexts().empty());
  rig.m_display.m_state.store(kBreakContinue);
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Records().size(), 5u);  // AC, AC, skipped, hit, hit
}

TEST(Interruption, StopAnswerEndsThePart) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagCountOmissions;
  rig.Words().TaskIntrAfterTrials = 0;
  rig.SetTrials({"T1", "T1", "T1"});
  PromptRecorder prompts;
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  rig.m_display.m_state.store(kBreakStop);
  ASSERT_TRUE(rig.RunToEnd(100));
  EXPECT_TRUE(rig.m_machine->WasStopped());
  EXPECT_EQ(rig.m_actions.back(), RunEventAction::kEndRun);
  EXPECT_EQ(rig.m_script.Calls(kCmdEndRun).size(), 1u);
  EXPECT_EQ(rig.m_script.Calls(kCmdSetTrial).size(), 1u);
  EXPECT_EQ(rig.Records().size(), 2u);  // the omission and the skipped trial
}

TEST(Interruption, OperatorAnswersThroughTheRunDialog) {
  RunRig rig;
  rig.m_keyboard.m_escape = true;
  rig.SetTrials({"T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  rig.m_keyboard.m_escape = false;
  rig.m_machine->AnswerBreak(true);
  EXPECT_EQ(rig.m_display.m_state.load(), kBreakStop);
  ASSERT_TRUE(rig.RunToEnd(100));
  EXPECT_TRUE(rig.m_machine->WasStopped());
}

TEST(Interruption, BreakThatCannotOpenEndsAtOnce) {
  PromptRecorder prompts;
  RunRig rig;
  rig.m_display.m_breaksAllowed = false;
  rig.Words().TaskFlags = kTaskFlagCountOmissions;
  rig.Words().TaskIntrAfterTrials = 0;
  rig.m_script.trials = {TrialScript{-1, 0, 0}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_TRUE(prompts.ShownTexts().empty());
  EXPECT_EQ(rig.m_script.Calls(kCmdBreakBegin).size(), 0u);
  // No dialog, so no skipped trial: the omission, then two hits.
  const std::vector<Record> records = rig.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].category, kCatOmission);
  EXPECT_EQ(records[1].category, kCatHit);
}

TEST(Interruption, EscapeHeldRequestsOneBreak) {
  PromptRecorder prompts;
  RunRig rig;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T1", "T1"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 1; }));
  rig.m_keyboard.m_escape = true;
  rig.Step(300);
  EXPECT_EQ(rig.m_display.m_opened, 1);
  EXPECT_EQ(rig.Count(kRunEventBreak), 1);
  EXPECT_EQ(rig.m_display.m_title, "Trial 1 from 3: User Break!");
  EXPECT_TRUE(rig.m_machine->BreakWasUser());
  EXPECT_EQ(rig.m_machine->GetStatusText(), "User Break!");
  EXPECT_TRUE(prompts.ShownTexts().empty());
  rig.m_keyboard.m_escape = false;
  rig.m_display.m_state.store(kBreakContinue);
  ASSERT_TRUE(rig.RunToEnd());
  // The interrupted trial is given again: skipped record, then three hits.
  EXPECT_EQ(rig.Records().size(), 4u);
  EXPECT_EQ(rig.Records()[0].category, kCatSkipped);
}

// A trial the testee interrupted is replaced before it is given again.
struct ReplaceCase {
  uint32_t replace;
  std::vector<std::string> codes;
  std::string again;  // the code given after the break
};

class TrialReplacementTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(TrialReplacementTest, UserBreakReplacesTheTrial) {
  const ReplaceCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskIntrReplaceTrial = c.replace;
  rig.m_host->codeOffset = 1;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials(c.codes);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 1; }));
  rig.m_keyboard.m_escape = true;
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  rig.m_keyboard.m_escape = false;
  rig.m_display.m_state.store(kBreakContinue);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdSetTrial).size() == 2; }));
  EXPECT_EQ(rig.m_script.Calls(kCmdSetTrial)[1].code, c.again);
}

INSTANTIATE_TEST_SUITE_P(Replace, TrialReplacementTest,
                         testing::Values(ReplaceCase{kReplaceNo, {"TABCD", "TWXYZ"}, "TABCD"},
                                         ReplaceCase{kReplaceRotateHorizontally, {"TABCD", "TWXYZ"}, "TCDAB"},
                                         ReplaceCase{kReplaceRotateHorizontally, {"TABC", "TWXYZ"}, "TABC"},
                                         ReplaceCase{kReplaceRotateDiagonally, {"TABCDEFGH", "TWXYZ"}, "TGHEFCDAB"},
                                         ReplaceCase{kReplaceRotateDiagonally, {"TABCDEF", "TWXYZ"}, "TABCDEF"},
                                         ReplaceCase{kReplaceSwapNext, {"TABCD", "TWXYZ"}, "TWXYZ"},
                                         ReplaceCase{kReplaceSwapNext, {"TABCD"}, "TABCD"}));

TEST(Interruption, OmissionReplacesTheTrialItGivesAgain) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagCountOmissions;
  rig.Words().TaskIntrReplaceTrial = kReplaceSwapNext;
  rig.m_script.trials = {TrialScript{-1, 0, 0}};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(TrialCodes(rig.m_script), (std::vector<std::string>{"T1", "T2", "T1", "T3"}));
}

// Step-back after a break: the plug-in's answer to the break, applied only
// when the index allows it.
struct StepBackCase {
  uint32_t breakAt;
  int32_t stepBack;
  uint32_t resumeAt;
};

class StepBackTest : public testing::TestWithParam<StepBackCase> {};

TEST_P(StepBackTest, BreakStepsBack) {
  const StepBackCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskIntLow = rig.Words().TaskIntHigh = 400;
  rig.Words().TaskVRHigh = 300;
  rig.m_script.stepBack = c.stepBack;
  rig.m_script.resumeDelay = 700;
  rig.m_script.otherTrials = TrialScript{150, 20, 1};
  std::vector<std::string> codes;
  for (int i = 0; i < 8; ++i) codes.push_back("T" + std::to_string(i));
  rig.SetTrials(codes);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] {
    return rig.m_machine->GetTrialIndex() == c.breakAt && rig.m_machine->GetPhase() == CRunMachine::Phase::kTrial;
  }));
  rig.m_keyboard.m_escape = true;
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  rig.m_keyboard.m_escape = false;
  rig.m_display.m_state.store(kBreakContinue);
  const size_t before = rig.m_script.Calls(kCmdSetTrial).size();
  const uint32_t answered = rig.Now();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdSetTrial).size() == before + 1; }));
  EXPECT_EQ(rig.m_script.Calls(kCmdSetTrial).back().code, "T" + std::to_string(c.resumeAt));
  EXPECT_EQ(rig.m_machine->GetTrialIndex(), c.resumeAt);
  // The next signal comes after the plug-in's resume delay.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).back().at > answered; }));
  EXPECT_GE(rig.m_script.Calls(kCmdShowSignal).back().at, answered + 700);
}

INSTANTIATE_TEST_SUITE_P(StepBack, StepBackTest,
                         testing::Values(StepBackCase{5, 3, 2}, StepBackCase{3, 3, 0}, StepBackCase{2, 3, 2},
                                         StepBackCase{4, 0, 4}, StepBackCase{4, -2, 4}));

TEST(Interruption, BreakInTheSecondListIsTitledWithAStarAndStoresNothing) {
  RunRig rig;
  rig.Words().TaskFlags = kTaskFlagSecondListFirst;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T2"});
  rig.SetSecondList({"S1", "S2", "S3"});
  ASSERT_TRUE(rig.Start(false));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Calls(kCmdShowSignal).size() == 2; }));
  rig.m_keyboard.m_escape = true;
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig); }));
  EXPECT_EQ(rig.m_display.m_title, "Trial *2 from 3: User Break!");
  EXPECT_TRUE(rig.Records().empty()) << "no skipped record for a trial of the second list";
  rig.m_keyboard.m_escape = false;
  rig.m_display.m_state.store(kBreakContinue);
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(TrialCodes(rig.m_script), (std::vector<std::string>{"S1", "S2", "S2", "S3", "T1", "T2"}));
  const std::vector<Record> records = rig.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].category, kCatHit);
  EXPECT_EQ(records[1].category, kCatHit);
}

// A break seen by the beat at each point of a part (mostly around its
// second trial), also while the user-interface thread lags: the events the
// beats post wait in the queue (as on a loaded machine) and are handled
// only after the beat that saw the break. The break takes the trial it
// fell on and stores it once as skipped: the trial in hand until its score
// has been taken (a response that came in it is not scored), the scored
// one until it moves on (its record kept), between trials the one that
// comes next, none once the part's trials are done or its arrays are full.
// After "Continue" the second list runs and then the trial the break took;
// after "Stop" nothing more is shown or stored.
namespace {

struct LagCase {
  const char* name;
  std::function<bool(RunRig&)> at;  // the moment the user-interface thread falls behind
  uint32_t queuedBeats;             // beats whose events wait before the break's
  const char* title;                // the break's title; "" when no break comes
  std::vector<Record> records;      // stored when the break shows (or at the end without one)
  std::vector<std::string> shown;   // the signals of the whole run after "Continue"
  std::vector<Record> afterContinue;
  // The run: the operator's Escape (for one beat) or the engine's own
  // break; the testee's attempts in order (the second list's first), all
  // others hits 300 ms after the onset.
  bool escape = true;
  std::vector<TrialScript> attempts = {};
  std::vector<std::string> codes = {"T1", "T2", "T3"};
  uint32_t flags = 0;
  uint32_t interruptAfter = 1000;
  uint32_t feedback = kFeedbackNone;
  uint32_t queuedAfter = 0;  // beats after the break's whose events wait too
};

void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

enum class Answer { kContinue, kStop };

void PrintTo(Answer a, std::ostream* os) { *os << (a == Answer::kStop ? "Stop" : "Continue"); }

class BreakUnderLagTest : public testing::TestWithParam<std::tuple<LagCase, Answer>> {};

// The beat stands in the given phase of the trial at `index`.
std::function<bool(RunRig&)> At(uint32_t index, CRunMachine::Phase phase) {
  return [=](RunRig& rig) {
    return !rig.m_machine->InSecondList() && rig.m_machine->GetTrialIndex() == index &&
           rig.m_machine->GetPhase() == phase;
  };
}

// The trial at `index` has shown its signal `ms` ago.
std::function<bool(RunRig&)> AfterOnset(uint32_t index, uint32_t ms) {
  return [=](RunRig& rig) {
    return At(index, CRunMachine::Phase::kTrial)(rig) && rig.m_script.shown.load() &&
           rig.Now() >= rig.m_script.shownAt.load() + ms;
  };
}

// The trial at `index` has been scored and its feedback is on.
std::function<bool(RunRig&)> DuringFeedback(uint32_t index) {
  return [=](RunRig& rig) {
    return At(index, CRunMachine::Phase::kAfterScore)(rig) &&
           std::string(rig.m_machine->GetIndicator(CRunMachine::kIndFeedback)) == "!";
  };
}

// The record that fills the arrays (three times the trials) has been scored.
std::function<bool(RunRig&)> ArraysFull() {
  return [](RunRig& rig) {
    return rig.m_machine->GetResponseCount() == rig.m_machine->GetResponseCapacity() &&
           rig.m_machine->GetPhase() == CRunMachine::Phase::kAfterScore;
  };
}

}  // namespace

TEST_P(BreakUnderLagTest, BreakTakesTheTrialItFellOn) {
  const auto& [c, answer] = GetParam();
  RunRig rig;
  rig.m_display.m_redrawAtOpening = true;
  rig.Words().TaskFlags = kTaskFlagSecondListFirst | c.flags;
  rig.Words().TaskIntrContinue = kContinueDummyTrials;
  rig.Words().TaskIntrAfterTrials = c.interruptAfter;
  rig.Words().TaskFbk = c.feedback;
  rig.m_script.trials = c.attempts;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials(c.codes);
  rig.SetSecondList({"S1"});
  ASSERT_TRUE(rig.Start(false));
  ASSERT_TRUE(rig.RunUntil([&] { return c.at(rig); }));
  rig.m_pumpEvents = false;
  rig.Step(c.queuedBeats);
  if (c.escape) {
    rig.m_keyboard.m_escape = true;
    rig.Step(1);
    rig.m_keyboard.m_escape = false;
  }
  rig.Step(c.queuedAfter);
  rig.m_pumpEvents = true;
  rig.Pump();
  ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig) || rig.m_ended; }, 5000));

  EXPECT_EQ(rig.m_display.m_title, c.title);
  EXPECT_EQ(rig.Records(), c.records);
  EXPECT_EQ(rig.m_script.Count(kCmdFeedbackOff), rig.m_script.Count(kCmdFeedbackOn))
      << "a feedback shown is hidden before the break shows";
  EXPECT_TRUE(NoFeedbackUnderTheBreakScreen(rig.m_script)) << "hidden before the break screen is drawn";
  if (BreakOnScreen(rig)) {
    // The operator's monitor tells why the run is held, the whole break long.
    const std::string title = c.title;
    EXPECT_EQ(rig.m_machine->GetStatusText(), title.substr(title.find(": ") + 2));
    const std::vector<std::string> shownAtBreak = ShownCodes(rig.m_script);
    rig.m_display.m_state.store(answer == Answer::kStop ? kBreakStop : kBreakContinue);
    ASSERT_TRUE(rig.RunToEnd());
    if (answer == Answer::kStop) {
      EXPECT_TRUE(rig.m_machine->WasStopped());
      EXPECT_EQ(ShownCodes(rig.m_script), shownAtBreak);
      EXPECT_EQ(rig.Records(), c.records);
    } else {
      EXPECT_FALSE(rig.m_machine->WasStopped());
      EXPECT_EQ(ShownCodes(rig.m_script), c.shown);
      EXPECT_EQ(rig.Records(), c.afterContinue);
    }
  } else {
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.m_display.m_opened, 0);
    EXPECT_FALSE(rig.m_machine->WasStopped());
    EXPECT_EQ(ShownCodes(rig.m_script), c.shown);
    EXPECT_EQ(rig.Records(), c.afterContinue);
  }
  EXPECT_LE(rig.m_machine->GetResponseCount(), rig.m_machine->GetResponseCapacity());
  EXPECT_EQ(rig.m_script.Count(kCmdFeedbackOff), rig.m_script.Count(kCmdFeedbackOn)) << "a shown feedback is hidden";
}

namespace {

using Phase = CRunMachine::Phase;
constexpr Record kHit{kCatHit, 300, 1, kCatHit};
constexpr Record kFalseAlarm{kCatFalseAlarm, 300, 1, kCatFalseAlarm};
constexpr Record kAnticipation{kCatAnticipation, 0, 1, kCatAnticipation};
constexpr Record kOmission{kCatOmission, 0, 0, kCatOmission};
constexpr Record kSkipped{kCatSkipped, 0, 0, kCatSkipped};
const TrialScript kNoResponse{-1, 0, 0};
const TrialScript kEarly{60, 20, 1};

// The break falls on the second trial before its signal.
LagCase OnSecond(const char* name, std::function<bool(RunRig&)> at, uint32_t queuedBeats) {
  return LagCase{.name = name,
                 .at = std::move(at),
                 .queuedBeats = queuedBeats,
                 .title = "Trial 2 from 3: User Break!",
                 .records = {kHit, kSkipped},
                 .shown = {"S1", "T1", "S1", "T2", "T3"},
                 .afterContinue = {kHit, kSkipped, kHit, kHit}};
}

// The break falls on the second trial after its signal, before its score
// has been taken, whatever came in it (a response, a key held, its end).
LagCase OnSecondShown(const char* name, std::function<bool(RunRig&)> at, uint32_t queuedBeats) {
  LagCase c = OnSecond(name, std::move(at), queuedBeats);
  c.shown = {"S1", "T1", "T2", "S1", "T2", "T3"};
  return c;
}

// The break falls after the second trial's score, a false alarm with its
// feedback: the trial keeps its record and is given again.
LagCase AfterSecondsFalseAlarm(const char* name, std::function<bool(RunRig&)> at, uint32_t queuedBeats) {
  LagCase c = OnSecond(name, std::move(at), queuedBeats);
  c.codes = {"T1", "N2", "T3"};
  c.feedback = kFeedbackVisual;
  c.records = {kHit, kFalseAlarm, kSkipped};
  c.shown = {"S1", "T1", "N2", "S1", "N2", "T3"};
  c.afterContinue = {kHit, kFalseAlarm, kSkipped, kFalseAlarm, kHit};
  return c;
}

// The part is over: no break.
LagCase OnNone(const char* name, std::function<bool(RunRig&)> at) {
  return LagCase{.name = name,
                 .at = std::move(at),
                 .queuedBeats = 0,
                 .title = "",
                 .records = {kHit, kHit, kHit},
                 .shown = {"S1", "T1", "T2", "T3"},
                 .afterContinue = {kHit, kHit, kHit}};
}

// Nine anticipations or omissions of the first trial fill its arrays (three
// times the trials): the engine's break, due with the ninth, has no trial left.
LagCase ArraysFilledBy(const char* name, const TrialScript& attempt, const Record& record, uint32_t flags,
                       uint32_t queuedBeats) {
  std::vector<TrialScript> attempts(10, attempt);
  attempts[0] = TrialScript{300, 50, 1};  // the second list's trial
  const std::vector<Record> records(9, record);
  std::vector<std::string> shown(10, "T1");
  shown[0] = "S1";
  return LagCase{.name = name,
                 .at = ArraysFull(),
                 .queuedBeats = queuedBeats,
                 .title = "",
                 .records = records,
                 .shown = shown,
                 .afterContinue = records,
                 .escape = false,
                 .attempts = attempts,
                 .flags = flags,
                 .interruptAfter = 8};
}

const LagCase kLagCases[] = {
    // Escape before the part has started: the break takes the part's first
    // trial, here the second list's (nothing stored).
    LagCase{.name = "BeforeTheFirstTrial",
            .at = [](RunRig& rig) { return rig.m_machine->GetPhase() == Phase::kPartStart; },
            .queuedBeats = 0,
            .title = "Trial *1 from 1: User Break!",
            .records = {},
            .shown = {"S1", "T1", "T2", "T3"},
            .afterContinue = {kHit, kHit, kHit}},
    OnSecond("NextTrialDue", At(1, Phase::kNextTrial), 0),
    OnSecond("NextTrialQueued", At(1, Phase::kNextTrial), 1),
    OnSecond("NextTrialQueuedLong", At(1, Phase::kNextTrial), 40),
    OnSecond("TrialRunning", At(1, Phase::kTrial), 0),
    // Escape before the signal; its onset comes while the break's event
    // waits: nothing of the trial the break took is shown (or sent to the
    // port) under the break.
    [] {
      LagCase c = OnSecond("SignalDueWhileTheBreakWaits", At(1, Phase::kTrial), 0);
      c.queuedAfter = 1500;
      return c;
    }(),
    // Escape before the response, which comes while the break's event waits.
    [] {
      LagCase c = OnSecond("ResponseWhileTheBreakWaits", AfterOnset(1, 100), 0);
      c.shown = {"S1", "T1", "T2", "S1", "T2", "T3"};
      c.queuedAfter = 400;
      return c;
    }(),
    // Escape between trials, the break's event handled long after: the next
    // trial is not set up meanwhile (its set-up would clear the monitor's
    // reason for the break).
    [] {
      LagCase c = OnSecond("NextTrialDueAndTheBreakHandledLate", At(1, Phase::kNextTrial), 0);
      c.queuedAfter = 40;
      return c;
    }(),
    // Escape before the response; the trial ends (no response, its
    // deadline) while the break's event waits: it is not scored as well.
    LagCase{.name = "TrialEndsWhileTheBreakWaits",
            .at = AfterOnset(1, 100),
            .queuedBeats = 0,
            .title = "Trial 2 from 3: User Break!",
            .records = {kHit, kSkipped},
            .shown = {"S1", "T1", "T2", "S1", "T2", "T3"},
            .afterContinue = {kHit, kSkipped, kHit, kHit},
            .attempts = {TrialScript{300, 50, 1}, TrialScript{300, 50, 1}, kNoResponse},
            .queuedAfter = 1500},
    // The same trial without a response, its score event waiting when the
    // break comes: the break takes it, the miss is not scored.
    [] {
      LagCase c = OnSecondShown("MissScoreQueued", AfterOnset(1, 100), 1500);
      c.attempts = {TrialScript{300, 50, 1}, TrialScript{300, 50, 1}, kNoResponse};
      return c;
    }(),
    OnSecondShown("ResponseQueued", AfterOnset(1, 290), 20),
    OnSecondShown("KeyHeld", AfterOnset(1, 320), 0),
    OnSecondShown("TrialEnded", At(1, Phase::kTrialEnded), 0),
    OnSecondShown("ScoreQueued", At(1, Phase::kTrialEnded), 1),
    OnSecondShown("ScoreQueuedLong", At(1, Phase::kTrialEnded), 40),
    // A false alarm's feedback: the break takes the scored trial, which
    // keeps its record and is given again; its feedback is hidden before
    // the break shows.
    AfterSecondsFalseAlarm("DuringFeedback", DuringFeedback(1), 0),
    // The beat right after the false alarm's score: its feedback is not shown.
    AfterSecondsFalseAlarm("FeedbackRequested", At(1, Phase::kAfterScore), 0),
    // Its feedback's event waits when the break comes (shown, then hidden
    // before the break), and its end's event.
    AfterSecondsFalseAlarm("FeedbackOnQueued", At(1, Phase::kAfterScore), 1),
    AfterSecondsFalseAlarm("FeedbackOffQueued", DuringFeedback(1), 201),
    // The beat between the second trial's score and its advance.
    LagCase{.name = "BeatAfterTheScore",
            .at = At(1, Phase::kAfterScore),
            .queuedBeats = 0,
            .title = "Trial 2 from 3: User Break!",
            .records = {kHit, kHit, kSkipped},
            .shown = {"S1", "T1", "T2", "S1", "T2", "T3"},
            .afterContinue = {kHit, kHit, kSkipped, kHit, kHit}},
    // The last trial's feedback: the part does not end, the trial is given again.
    LagCase{.name = "LastTrialDuringFeedback",
            .at = DuringFeedback(2),
            .queuedBeats = 0,
            .title = "Trial 3 from 3: User Break!",
            .records = {kHit, kHit, kFalseAlarm, kSkipped},
            .shown = {"S1", "T1", "T2", "N3", "S1", "N3"},
            .afterContinue = {kHit, kHit, kFalseAlarm, kSkipped, kFalseAlarm},
            .codes = {"T1", "T2", "N3"},
            .feedback = kFeedbackVisual},
    // The last trial with its key held: the break takes it too.
    LagCase{.name = "LastTrialKeyHeld",
            .at = AfterOnset(2, 320),
            .queuedBeats = 0,
            .title = "Trial 3 from 3: User Break!",
            .records = {kHit, kHit, kSkipped},
            .shown = {"S1", "T1", "T2", "T3", "S1", "T3"},
            .afterContinue = {kHit, kHit, kSkipped, kHit}},
    OnNone("AfterTheLastTrial", At(3, Phase::kPartEnd)),
    // The operator's Escape as the trial ends without the response that
    // would make the engine's break due: the omission is not scored, the
    // operator's break takes the trial.
    [] {
      LagCase c = OnSecondShown("EscapeOnTheOmissionThatWouldBreak", At(1, Phase::kTrialEnded), 0);
      c.attempts = {TrialScript{300, 50, 1}, TrialScript{300, 50, 1}, kNoResponse};
      c.flags = kTaskFlagCountOmissions;
      c.interruptAfter = 0;
      return c;
    }(),
    ArraysFilledBy("OmissionsFillTheArrays", kNoResponse, kOmission, kTaskFlagCountOmissions, 0),
    ArraysFilledBy("OmissionsFillTheArraysQueued", kNoResponse, kOmission, kTaskFlagCountOmissions, 3),
    ArraysFilledBy("AnticipationsFillTheArrays", kEarly, kAnticipation, 0, 0),
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Lag, BreakUnderLagTest,
                         testing::Combine(testing::ValuesIn(kLagCases),
                                          testing::Values(Answer::kContinue, Answer::kStop)),
                         [](const testing::TestParamInfo<std::tuple<LagCase, Answer>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Answer::kStop ? "_Stop" : "_Continue");
                         });

// What a part stores when a break falls, with the break dialog (a run on
// the full screen) and without one (a run in a window, a run without a
// display): the trial in hand is taken until its score has been taken,
// whatever its response, and given again; a response that came in it is
// not scored. With the dialog the skipped record is stored when it opens;
// without one the trial goes on and is scored as skipped when it ends. A
// scored trial keeps its record, and a break before it moves on (in its
// feedback, or in the beat after its score) gives it again, the part's
// last trial too. Trials T1, T2, T3 unless a case names others (N: no
// target, so a response is a false alarm); the second list S1; every trial
// not scripted is a hit 300 ms after its onset.
namespace {

struct StoredCase {
  const char* name;
  bool dialog;
  // When the operator presses Escape (for one beat); none: the engine's
  // own break only.
  std::function<bool(RunRig&)> escapeAt;
  std::vector<TrialScript> attempts;
  std::vector<int32_t> categories;  // stored at the end
  std::vector<std::string> given;   // the trials set up, in order
  // With the dialog: the signals shown, when not those of every trial given
  // (a trial taken before its signal); nothing of the trial is shown after
  // the break. Without one the signal of the trial taken may come again.
  std::vector<std::string> shown = {};
  uint32_t lagBefore = 0;  // beats before the Escape whose events wait (the UI thread late)
  uint32_t lagAfter = 0;   // beats after it whose events wait too
  uint32_t replace = kReplaceNo;
  uint32_t next = kContinueCancel;
  uint32_t interruptAfter = 1000;
  uint32_t flags = 0;
  std::vector<std::string> codes = {"T1", "T2", "T3"};
  uint32_t feedback = kFeedbackNone;
  // How long each feedback shown was on, when the case checks it: one the
  // break's dialog ends, then its whole 200 ms.
  std::vector<uint32_t> feedbackMs = {};
  const char* title = "";  // the break dialog's title, when the case checks it
  bool secondList = true;
  // An unanswered trial is excluded, which the plug-in classifies as a
  // category of its own (26): a catch trial that asks for no response.
  bool catchTrials = false;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

// The trial at `index` has shown its feedback `ms` ago.
std::function<bool(RunRig&)> IntoFeedback(uint32_t index, uint32_t ms) {
  return [=](RunRig& rig) {
    const std::vector<PluginCall> shown = rig.m_script.Calls(kCmdFeedbackOn);
    return At(index, CRunMachine::Phase::kAfterScore)(rig) &&
           std::string(rig.m_machine->GetIndicator(CRunMachine::kIndFeedback)) == "!" && !shown.empty() &&
           rig.Now() >= shown.back().at + ms;
  };
}

class BreakStoresTest : public testing::TestWithParam<StoredCase> {};

std::vector<int32_t> Categories(const std::vector<Record>& records) {
  std::vector<int32_t> categories;
  for (const Record& r : records) categories.push_back(r.category);
  return categories;
}

const TrialScript kHeldLong{300, 1500, 1};  // pressed at 300 ms, let go at 1800 ms
const TrialScript kReleasedAt500{300, 200, 1};

const StoredCase kStoredCases[] = {
    {.name = "KeyHeld",
     .dialog = true,
     .escapeAt = AfterOnset(0, 800),
     .attempts = {kHeldLong},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"}},
    {.name = "KeyHeldSwapNext",
     .dialog = true,
     .escapeAt = AfterOnset(0, 800),
     .attempts = {kHeldLong},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T2", "T1", "T3"},
     .replace = kReplaceSwapNext},
    // Escape one beat before the release; the release's event comes after
    // the break's, the user-interface thread 20 beats late.
    {.name = "BeatBeforeTheReleaseUiLate",
     .dialog = true,
     .escapeAt = AfterOnset(0, 480),
     .attempts = {kReleasedAt500},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"},
     .lagBefore = 18,
     .lagAfter = 20},
    {.name = "BeforeTheResponse",
     .dialog = true,
     .escapeAt = AfterOnset(0, 100),
     .attempts = {},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"}},
    {.name = "BeforeTheResponseUiLate",
     .dialog = true,
     .escapeAt = AfterOnset(0, 100),
     .attempts = {},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"},
     .lagBefore = 100,
     .lagAfter = 100},
    {.name = "BeforeTheResponseSwapNext",
     .dialog = true,
     .escapeAt = AfterOnset(0, 100),
     .attempts = {},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T2", "T1", "T3"},
     .replace = kReplaceSwapNext},
    {.name = "SecondTrialWaitsForItsSignal",
     .dialog = true,
     .escapeAt = At(1, CRunMachine::Phase::kTrial),
     .attempts = {},
     .categories = {kCatHit, kCatSkipped, kCatHit, kCatHit},
     .given = {"T1", "T2", "T2", "T3"},
     .shown = {"T1", "T2", "T3"}},
    {.name = "TooManyAnticipationsDummyTrials",
     .dialog = true,
     .escapeAt = nullptr,
     .attempts = {kEarly, kEarly},
     .categories = {kCatAnticipation, kCatAnticipation, kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "S1", "T1", "T2", "T3"},
     .next = kContinueDummyTrials,
     .interruptAfter = 1},
    // Without a dialog.
    {.name = "NoDialogBeforeTheResponse",
     .dialog = false,
     .escapeAt = AfterOnset(0, 100),
     .attempts = {},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"}},
    {.name = "NoDialogKeyHeld",
     .dialog = false,
     .escapeAt = AfterOnset(0, 800),
     .attempts = {kHeldLong},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"}},
    {.name = "NoDialogBeatBeforeTheReleaseUiLate",
     .dialog = false,
     .escapeAt = AfterOnset(0, 480),
     .attempts = {kReleasedAt500},
     .categories = {kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"},
     .lagBefore = 18,
     .lagAfter = 20},
    {.name = "NoDialogSecondTrialWaitsForItsSignal",
     .dialog = false,
     .escapeAt = At(1, CRunMachine::Phase::kTrial),
     .attempts = {},
     .categories = {kCatHit, kCatSkipped, kCatHit, kCatHit},
     .given = {"T1", "T2", "T2", "T3"}},
    {.name = "NoDialogTooManyAnticipationsDummyTrials",
     .dialog = false,
     .escapeAt = nullptr,
     .attempts = {kEarly, kEarly},
     .categories = {kCatAnticipation, kCatAnticipation, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "S1", "T1", "T2", "T3"},
     .next = kContinueDummyTrials,
     .interruptAfter = 1},
    {.name = "NoDialogTooManyOmissions",
     .dialog = false,
     .escapeAt = nullptr,
     .attempts = {kNoResponse, kNoResponse},
     .categories = {kCatOmission, kCatOmission, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T1", "T2", "T3"},
     .interruptAfter = 1,
     .flags = kTaskFlagCountOmissions},
    // After the score, before the trial moves on: the scored trial keeps
    // its record and is given again.
    {.name = "FeedbackAfterAnError",
     .dialog = true,
     .escapeAt = IntoFeedback(1, 50),
     .attempts = {},
     .categories = {kCatHit, kCatFalseAlarm, kCatSkipped, kCatFalseAlarm, kCatHit},
     .given = {"T1", "N2", "N2", "T3"},
     .codes = {"T1", "N2", "T3"},
     .feedback = kFeedbackVisual,
     .feedbackMs = {51, 200},
     .title = "Trial 2 from 3: User Break!"},
    {.name = "NoDialogFeedbackAfterAnError",
     .dialog = false,
     .escapeAt = IntoFeedback(1, 50),
     .attempts = {},
     .categories = {kCatHit, kCatFalseAlarm, kCatFalseAlarm, kCatHit},
     .given = {"T1", "N2", "N2", "T3"},
     .codes = {"T1", "N2", "T3"},
     .feedback = kFeedbackVisual,
     .feedbackMs = {200, 200}},
    {.name = "BeatAfterTheScore",
     .dialog = true,
     .escapeAt = At(0, CRunMachine::Phase::kAfterScore),
     .attempts = {},
     .categories = {kCatHit, kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"},
     .title = "Trial 1 from 3: User Break!"},
    {.name = "BeatAfterTheScoreSwapNext",
     .dialog = true,
     .escapeAt = At(0, CRunMachine::Phase::kAfterScore),
     .attempts = {},
     .categories = {kCatHit, kCatSkipped, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T2", "T1", "T3"},
     .replace = kReplaceSwapNext},
    {.name = "NoDialogBeatAfterTheScore",
     .dialog = false,
     .escapeAt = At(0, CRunMachine::Phase::kAfterScore),
     .attempts = {},
     .categories = {kCatHit, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T1", "T2", "T3"}},
    {.name = "LastTrialFeedback",
     .dialog = true,
     .escapeAt = IntoFeedback(2, 50),
     .attempts = {},
     .categories = {kCatHit, kCatHit, kCatFalseAlarm, kCatSkipped, kCatFalseAlarm},
     .given = {"T1", "T2", "N3", "N3"},
     .codes = {"T1", "T2", "N3"},
     .feedback = kFeedbackVisual,
     .feedbackMs = {51, 200},
     .title = "Trial 3 from 3: User Break!"},
    {.name = "NoDialogLastTrialFeedback",
     .dialog = false,
     .escapeAt = IntoFeedback(2, 50),
     .attempts = {},
     .categories = {kCatHit, kCatHit, kCatFalseAlarm, kCatFalseAlarm},
     .given = {"T1", "T2", "N3", "N3"},
     .codes = {"T1", "T2", "N3"},
     .feedback = kFeedbackVisual,
     .feedbackMs = {200, 200}},
    // Dummy trials asked for where the plug-in has none: the trial taken is
    // given again once, and counts, also an excluded catch trial (its score
    // leaves its disposition alone).
    {.name = "NoDummyTrialsCatchTrialAfterItsScore",
     .dialog = true,
     .escapeAt = At(1, CRunMachine::Phase::kAfterScore),
     .attempts = {TrialScript{300, 50, 1}, kNoResponse, kNoResponse},
     .categories = {kCatHit, kCatExcluded, kCatSkipped, kCatExcluded, kCatHit},
     .given = {"T1", "C2", "C2", "T3"},
     .next = kContinueDummyTrials,
     .codes = {"T1", "C2", "T3"},
     .secondList = false,
     .catchTrials = true},
    {.name = "NoDialogNoDummyTrialsCatchTrialAfterItsScore",
     .dialog = false,
     .escapeAt = At(1, CRunMachine::Phase::kAfterScore),
     .attempts = {TrialScript{300, 50, 1}, kNoResponse, kNoResponse},
     .categories = {kCatHit, kCatExcluded, kCatExcluded, kCatHit},
     .given = {"T1", "C2", "C2", "T3"},
     .next = kContinueDummyTrials,
     .codes = {"T1", "C2", "T3"},
     .secondList = false,
     .catchTrials = true},
    {.name = "NoDummyTrialsCatchTrialBeforeItsScore",
     .dialog = true,
     .escapeAt = AfterOnset(1, 100),
     .attempts = {TrialScript{300, 50, 1}, kNoResponse, kNoResponse},
     .categories = {kCatHit, kCatSkipped, kCatExcluded, kCatHit},
     .given = {"T1", "C2", "C2", "T3"},
     .next = kContinueDummyTrials,
     .codes = {"T1", "C2", "T3"},
     .secondList = false,
     .catchTrials = true},
    // Without a dialog the engine's break after an anticipation ends at
    // once; the operator's Escape before the trial is set up again is the
    // same break: the trial is replaced once, as the operator's.
    {.name = "NoDialogLimitBreakThenEscapeBeforeTheTrialAgain",
     .dialog = false,
     .escapeAt = [](RunRig& rig) { return rig.Records().size() == 1 && At(0, CRunMachine::Phase::kNextTrial)(rig); },
     .attempts = {kEarly},
     .categories = {kCatAnticipation, kCatHit, kCatHit, kCatHit},
     .given = {"T1", "T2", "T1", "T3"},
     .replace = kReplaceSwapNext,
     .interruptAfter = 0},
};

}  // namespace

TEST_P(BreakStoresTest, TheTrialInHandIsTakenAndGivenAgain) {
  const StoredCase& c = GetParam();
  RunRig rig;
  rig.m_display.m_breaksAllowed = c.dialog;
  rig.m_display.m_redrawAtOpening = true;
  rig.Words().TaskFlags = c.flags;
  rig.Words().TaskIntrReplaceTrial = c.replace;
  rig.Words().TaskIntrContinue = c.next;
  rig.Words().TaskIntrAfterTrials = c.interruptAfter;
  rig.Words().TaskFbk = c.feedback;
  rig.m_script.trials = c.attempts;
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials(c.codes);
  if (c.secondList) rig.SetSecondList({"S1"});
  if (c.catchTrials) {
    rig.m_script.onTimeout = [] { return static_cast<int32_t>(kNoResponseExclude); };
    rig.m_script.classify = [](int32_t category, int32_t, int32_t* out) {
      *out = category == kCatExcluded ? 26 : category;
      return true;
    };
  }
  ASSERT_TRUE(rig.Start());
  int breaks = 0;
  if (c.escapeAt) {
    ASSERT_TRUE(rig.RunUntil([&] { return c.escapeAt(rig); }));
    rig.m_pumpEvents = false;
    rig.Step(c.lagBefore);
    rig.m_keyboard.m_escape = true;
    rig.Step(1);
    rig.m_keyboard.m_escape = false;
    rig.Step(c.lagAfter);
    rig.m_pumpEvents = true;
    rig.Pump();
  }
  while (!rig.m_ended) {
    ASSERT_TRUE(rig.RunUntil([&] { return BreakOnScreen(rig) || rig.m_ended; }));
    if (BreakOnScreen(rig)) {
      ++breaks;
      rig.m_display.m_state.store(kBreakContinue);
    }
  }
  EXPECT_EQ(breaks, c.dialog ? 1 : 0);
  EXPECT_EQ(Categories(rig.Records()), c.categories);
  EXPECT_EQ(TrialCodes(rig.m_script), c.given);
  if (c.dialog) {
    EXPECT_EQ(ShownCodes(rig.m_script), c.shown.empty() ? c.given : c.shown);
  }
  if (*c.title) {
    EXPECT_EQ(rig.m_display.m_title, c.title);
  }
  EXPECT_EQ(rig.m_script.Count(kCmdFeedbackOff), rig.m_script.Count(kCmdFeedbackOn)) << "a shown feedback is hidden";
  EXPECT_TRUE(NoFeedbackUnderTheBreakScreen(rig.m_script));
  if (!c.feedbackMs.empty()) {
    EXPECT_EQ(FeedbackDurations(rig.m_script), c.feedbackMs);
  }
  EXPECT_FALSE(rig.m_machine->WasStopped());
}

INSTANTIATE_TEST_SUITE_P(Break, BreakStoresTest, testing::ValuesIn(kStoredCases),
                         [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

// The break is posted in the beat that sees Escape, and its dialog opens
// then, wherever the trial stands: nothing waits for a response, a release
// or the trial's end. Trials T1, N2, T3; the second trial is scripted.
namespace {

struct BeatCase {
  const char* name;
  std::function<bool(RunRig&)> at;
  TrialScript second;  // the testee's answer to the second trial
  const char* title;
};

void PrintTo(const BeatCase& c, std::ostream* os) { *os << c.name; }

class BreakInItsBeatTest : public testing::TestWithParam<BeatCase> {};

const BeatCase kBeatCases[] = {
    {"BeforeTheSignal", At(1, CRunMachine::Phase::kTrial), TrialScript{300, 50, 1}, "Trial 2 from 3: User Break!"},
    {"NoResponseYet", AfterOnset(1, 100), TrialScript{300, 50, 1}, "Trial 2 from 3: User Break!"},
    {"NoResponseComing", AfterOnset(1, 100), kNoResponse, "Trial 2 from 3: User Break!"},
    {"ResponseKeyHeld", AfterOnset(1, 800), kHeldLong, "Trial 2 from 3: User Break!"},
    {"Feedback", IntoFeedback(1, 50), TrialScript{300, 50, 1}, "Trial 2 from 3: User Break!"},
    {"BetweenTrials", At(2, CRunMachine::Phase::kNextTrial), TrialScript{300, 50, 1}, "Trial 3 from 3: User Break!"},
};

}  // namespace

TEST_P(BreakInItsBeatTest, TheBreakIsPostedAndItsDialogOpensInTheBeatThatSeesEscape) {
  const BeatCase& c = GetParam();
  RunRig rig;
  rig.Words().TaskFbk = kFeedbackVisual;
  rig.m_script.trials = {TrialScript{300, 50, 1}, c.second};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "N2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return c.at(rig); }));
  rig.m_keyboard.m_escape = true;
  rig.Step(1);
  rig.m_keyboard.m_escape = false;
  const uint32_t escapeBeat = rig.Now();
  EXPECT_EQ(rig.EventTimes(kRunEventBreak), std::vector<uint32_t>{escapeBeat});
  EXPECT_TRUE(BreakOnScreen(rig));
  EXPECT_EQ(rig.m_display.m_title, c.title);
  rig.Step(2000);
  EXPECT_EQ(rig.Count(kRunEventBreak), 1);
}

INSTANTIATE_TEST_SUITE_P(Break, BreakInItsBeatTest, testing::ValuesIn(kBeatCases),
                         [](const testing::TestParamInfo<BeatCase>& info) { return info.param.name; });

// A break falls while a long signal is on (fixed 2000 ms, the first trial
// unanswered): nothing is written to the port under the break's dialog;
// the signal is hidden after it (at its off time, or just before the trial
// taken is shown again), and without a dialog before the trial's signal
// comes again. Every onset on the port follows its 0; what is stored stays
// as it was. Trials T1, T2, T3, the others hits 300 ms after their onset.
namespace {

struct SignalBreakCase {
  const char* name;
  bool dialog;
  uint32_t holdMs;  // how long the dialog stays up
  std::vector<uint8_t> port;
  std::vector<int32_t> categories;
  std::vector<std::string> shown;
};

void PrintTo(const SignalBreakCase& c, std::ostream* os) { *os << c.name; }

class SignalUnderABreakTest : public testing::TestWithParam<SignalBreakCase> {};

std::vector<uint32_t> TimesOf(const PluginScript& s, uint32_t command) {
  std::vector<uint32_t> times;
  for (const PluginCall& c : s.Calls(command)) times.push_back(c.at);
  return times;
}

const SignalBreakCase kSignalBreakCases[] = {
    {"DialogPastTheOffTime",
     true,
     3000,
     {0, 128, 0, 128, 1, 128, 1, 128, 1},
     {kCatSkipped, kCatHit, kCatHit, kCatHit},
     {"T1", "T1", "T2", "T3"}},
    {"DialogAnsweredAtOnce",
     true,
     1,
     {0, 128, 0, 128, 1, 128, 1, 128, 1},
     {kCatSkipped, kCatHit, kCatHit, kCatHit},
     {"T1", "T1", "T2", "T3"}},
    // The trial goes on and its signal comes again (unanswered, scored as
    // skipped when it ends); then the trial once more.
    {"NoDialog",
     false,
     0,
     {0, 128, 0, 128, 0, 128, 1, 128, 1, 128, 1},
     {kCatSkipped, kCatHit, kCatHit, kCatHit},
     {"T1", "T1", "T1", "T2", "T3"}},
};

}  // namespace

TEST_P(SignalUnderABreakTest, TheSignalIsHiddenOnceAndEveryOnsetFollowsItsZero) {
  const SignalBreakCase& c = GetParam();
  RunRig rig;
  rig.m_display.m_breaksAllowed = c.dialog;
  rig.Words().TaskSDLow = rig.Words().TaskSDHigh = 2000;
  rig.m_script.trials = {kNoResponse};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return AfterOnset(0, 500)(rig); }));
  rig.m_keyboard.m_escape = true;
  rig.Step(1);
  rig.m_keyboard.m_escape = false;
  if (c.dialog) {
    ASSERT_TRUE(BreakOnScreen(rig));
    const std::vector<uint8_t> atOpening = rig.PortBytes();
    EXPECT_EQ(atOpening, (std::vector<uint8_t>{0, 128}));
    rig.Step(c.holdMs);
    EXPECT_EQ(rig.PortBytes(), atOpening) << "nothing written under the break";
    EXPECT_EQ(rig.m_script.Count(kCmdHideSignal), 0);
    rig.m_display.m_state.store(kBreakContinue);
  }
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.PortBytes(), c.port);
  EXPECT_EQ(Categories(rig.Records()), c.categories);
  EXPECT_EQ(ShownCodes(rig.m_script), c.shown);
  // Each signal is hidden before the next is shown.
  const std::vector<uint32_t> shows = TimesOf(rig.m_script, kCmdShowSignal);
  const std::vector<uint32_t> hides = TimesOf(rig.m_script, kCmdHideSignal);
  for (size_t i = 0; i < shows.size(); ++i) {
    const uint32_t next = i + 1 < shows.size() ? shows[i + 1] : UINT32_MAX;
    EXPECT_TRUE(std::any_of(hides.begin(), hides.end(), [&](uint32_t h) { return h >= shows[i] && h < next; }))
        << "signal " << i << " shown at " << shows[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Break, SignalUnderABreakTest, testing::ValuesIn(kSignalBreakCases),
                         [](const testing::TestParamInfo<SignalBreakCase>& info) { return info.param.name; });

// A signal still on after its trial has ended (its response window, 800 ms,
// ends before its 2000 ms are over) is not hidden while a break's dialog is
// open: nothing is stepped under the dialog, so nothing goes to the port
// and the plug-in is not asked to hide it, though its off time passes. It
// is hidden once the dialog is answered: right after "Continue", at the
// part's end after "Stop". The break falls in the ended trial's feedback,
// or once the next trial has been set up.
namespace {

struct SignalAfterTrialCase {
  const char* name;
  std::function<bool(RunRig&)> at;  // when the operator presses Escape
  uint32_t feedback;
};

void PrintTo(const SignalAfterTrialCase& c, std::ostream* os) { *os << c.name; }

class SignalAfterItsTrialUnderABreakTest : public testing::TestWithParam<std::tuple<SignalAfterTrialCase, Answer>> {};

const SignalAfterTrialCase kSignalAfterTrialCases[] = {
    {"InTheEndedTrialsFeedback", DuringFeedback(0), kFeedbackAudio},
    {"WithTheNextTrialSetUp", At(1, CRunMachine::Phase::kTrial), kFeedbackNone},
};

}  // namespace

TEST_P(SignalAfterItsTrialUnderABreakTest, IsHiddenOnlyAfterTheDialogIsAnswered) {
  const auto& [c, answer] = GetParam();
  RunRig rig;
  rig.Words().TaskSDLow = rig.Words().TaskSDHigh = 2000;
  rig.Words().TaskVRHigh = 800;
  rig.Words().TaskFbk = c.feedback;
  rig.m_script.trials = {kNoResponse};
  rig.m_script.otherTrials = TrialScript{300, 50, 1};
  rig.SetTrials({"T1", "T2", "T3"});
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.RunUntil([&] { return c.at(rig); }));
  ASSERT_EQ(rig.Records().size(), 1u) << "the first trial has ended";
  ASSERT_EQ(rig.m_script.Count(kCmdHideSignal), 0) << "with its signal on";
  const uint32_t onset = TimesOf(rig.m_script, kCmdShowSignal).at(0);
  rig.m_keyboard.m_escape = true;
  rig.Step(1);
  rig.m_keyboard.m_escape = false;
  ASSERT_TRUE(BreakOnScreen(rig));
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128}));

  rig.Step(3000);
  ASSERT_GT(rig.Now(), onset + 2000) << "the signal's off time has passed under the dialog";
  EXPECT_EQ(rig.PortBytes(), (std::vector<uint8_t>{0, 128})) << "nothing written under the dialog";
  EXPECT_EQ(rig.m_script.Count(kCmdHideSignal), 0) << "nothing hidden under the dialog";

  const uint32_t answeredAt = rig.Now();
  rig.m_display.m_state.store(answer == Answer::kStop ? kBreakStop : kBreakContinue);
  if (answer == Answer::kStop) {
    ASSERT_TRUE(rig.RunToEnd(100));
  } else {
    ASSERT_TRUE(rig.RunUntil([&] { return rig.m_script.Count(kCmdHideSignal) == 1; }, 10));
  }
  const std::vector<uint32_t> hides = TimesOf(rig.m_script, kCmdHideSignal);
  ASSERT_EQ(hides.size(), 1u);
  EXPECT_GE(hides[0], answeredAt);
  const std::vector<uint8_t> port = rig.PortBytes();
  ASSERT_GE(port.size(), 3u);
  EXPECT_EQ(port[2], 0) << "its 0 follows the answer";
}

INSTANTIATE_TEST_SUITE_P(Break, SignalAfterItsTrialUnderABreakTest,
                         testing::Combine(testing::ValuesIn(kSignalAfterTrialCases),
                                          testing::Values(Answer::kContinue, Answer::kStop)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Answer::kStop ? "Stop" : "Continue");
                         });

// The testee's Escape opens the break at every moment of a run. It is held
// for one beat, the shortest the beat can see (the press and its release
// taken from the input log in two beats one after the other), at each beat
// of the part until its last trial has moved on: before the first trial,
// with the warning, the signal, the response and its release, the
// feedback, between trials and in the second list; the run's events
// handled in the beat that posts them or up to 13 beats later (the user-
// interface thread busy). Then again at each beat after a break's
// "Continue" until well after the break is over. Before, an Escape seen
// from the beat that took the answer until the user-interface thread had
// finished the break was lost.
namespace {

struct EscapeTask {
  const char* name;
  std::function<void(RunRig&)> setUp;
};

void PrintTo(const EscapeTask& t, std::ostream* os) { *os << t.name; }

// Two keys with a warning, the signal until the answer, the next trial
// 1000 ms after it, a sound on errors; the testee answers each trial, one
// with the wrong key.
void ChoiceTask(RunRig& rig) {
  QelTaskWords& w = rig.Words();
  w.TaskType = kResponseTwoChoice;
  w.TaskFlags = kTaskFlagExtraWarning;
  w.TaskSDType = kSignalDurationVariable;
  w.TaskControl = kEventsPostResponse;
  w.TaskVRLow = 150;
  w.TaskVRHigh = 2000;
  w.TaskFbk = kFeedbackAudio;
  rig.m_script.trials = {TrialScript{400, 80, 1}, TrialScript{350, 80, 2}};
  rig.m_script.otherTrials = TrialScript{420, 80, 1};
  rig.SetTrials({"T1", "N1", "T1"});
}

// A tone every 1750 ms for 100 ms, a test part beginning with the second
// list, a note on errors; the testee presses for every tone.
void SustainedTask(RunRig& rig) {
  QelTaskWords& w = rig.Words();
  w.TaskFlags = kTaskFlagSecondListFirst;
  w.TaskSDLow = w.TaskSDHigh = 100;
  w.TaskControl = kEventsRate;
  w.TaskVRLow = 200;
  w.TaskIntLow = w.TaskIntHigh = 1750;
  w.TaskFbk = kFeedbackVisual;
  w.TaskIntrContinue = kContinueDummyTrials;
  rig.m_script.otherTrials = TrialScript{400, 80, 1};
  rig.SetTrials({"T1", "N1"});
  rig.SetSecondList({"S1", "S2"});
}

const EscapeTask kEscapeTasks[] = {{"ChoiceTask", ChoiceTask}, {"SustainedTask", SustainedTask}};

class EscapeAtEveryBeatTest : public testing::TestWithParam<std::tuple<EscapeTask, uint32_t>> {};

// The run's events handled every `lag` beats.
void StepLate(RunRig& rig, uint32_t lag) {
  rig.m_source.RunMs(1);
  if (rig.Now() % lag == 0) rig.Pump();
}

void EscapeForOneBeat(RunRig& rig, uint32_t lag) {
  rig.m_keyboard.m_escape = true;
  StepLate(rig, lag);
  rig.m_keyboard.m_escape = false;
}

bool BreakOpened(RunRig& rig, uint32_t lag, int opened) {
  for (int i = 0; i < 3000 && rig.m_display.m_opened < opened && !rig.m_ended; ++i) StepLate(rig, lag);
  return rig.m_display.m_opened == opened && rig.m_machine->GetBreakReason() == CRunMachine::BreakReason::kUser;
}

}  // namespace

TEST_P(EscapeAtEveryBeatTest, OpensTheBreak) {
  const auto& [task, lag] = GetParam();
  std::vector<uint32_t> lost;
  uint32_t beats = 0;
  for (uint32_t at = 0;; ++at) {
    RunRig rig;
    task.setUp(rig);
    rig.m_pumpEvents = false;
    ASSERT_TRUE(rig.Start(false));
    while (rig.Now() < at) StepLate(rig, lag);
    // No break once the part's last trial has moved on.
    const CRunMachine::Phase phase = rig.m_machine->GetPhase();
    if (phase == CRunMachine::Phase::kPartEnd || phase == CRunMachine::Phase::kWaitPartEnd || rig.m_ended) break;
    EscapeForOneBeat(rig, lag);
    if (!BreakOpened(rig, lag, 1)) lost.push_back(at);
    ++beats;
  }
  EXPECT_GT(beats, 3000u) << "Escape pressed at each beat of the part's trials";
  EXPECT_EQ(lost, std::vector<uint32_t>{}) << "the beats at which an Escape opened no break";
}

TEST_P(EscapeAtEveryBeatTest, AfterABreaksContinueOpensTheNext) {
  const auto& [task, lag] = GetParam();
  std::vector<uint32_t> lost;
  for (uint32_t after = 0; after < 60; ++after) {
    RunRig rig;
    task.setUp(rig);
    rig.m_pumpEvents = false;
    ASSERT_TRUE(rig.Start(false));
    while (rig.Now() < 1200) StepLate(rig, lag);
    EscapeForOneBeat(rig, lag);
    ASSERT_TRUE(BreakOpened(rig, lag, 1));
    for (int i = 0; i < 50; ++i) StepLate(rig, lag);
    rig.m_display.m_state.store(kBreakContinue);
    for (uint32_t i = 0; i < after; ++i) StepLate(rig, lag);
    EscapeForOneBeat(rig, lag);
    if (!BreakOpened(rig, lag, 2)) lost.push_back(after);
  }
  EXPECT_EQ(lost, std::vector<uint32_t>{}) << "the beats after Continue at which an Escape opened no break";
}

INSTANTIATE_TEST_SUITE_P(Escape, EscapeAtEveryBeatTest,
                         testing::Combine(testing::ValuesIn(kEscapeTasks), testing::Values(1u, 13u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "EventsAfter" +
                                  std::to_string(std::get<1>(info.param)) + "Beats";
                         });

}  // namespace qel
