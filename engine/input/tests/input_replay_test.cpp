// One reader's replay of the input event log: one event per step, so a
// press and release logged between two looks are two changes of the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/InputEventLog.h"
#include "engine/input/InputStateReplay.h"
#include "engine/input/MotionTake.h"

namespace qel {

namespace {

constexpr uint8_t kShiftKey = 50;  // an X key code

bool KeyDown(const InputStateReplay& r, uint8_t code) { return (r.Keymap()[code / 8] >> (code % 8)) & 1; }

class ReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    m_log->Clear();
    Begin();
  }
  // Begins at the log's end with the given keys and buttons down.
  void Begin(uint8_t key = 0, int mouseButton = -1) {
    char keymap[InputStateReplay::kKeymapBytes] = {};
    if (key != 0) keymap[key / 8] = static_cast<char>(1u << (key % 8));
    uint8_t mouse[InputStateReplay::kMouseButtons] = {};
    if (mouseButton >= 0) mouse[mouseButton] = kDown;
    const uint8_t pads[InputStateReplay::kPads][InputStateReplay::kPadButtons] = {};
    InputMotion motion;
    const uint64_t index = m_log->CountWithMotion(&motion);
    m_replay.Begin(index, m_log->Generation(), motion, keymap, mouse, pads);
  }
  void Add(int64_t ns, bool press, InputSource source, uint8_t code) {
    m_log->Add(InputEventStamp{ns, press, source, code});
  }
  InputStateReplay::Step Next() { return m_replay.Next(*m_log, &m_event); }

  std::unique_ptr<InputEventLog> m_log = std::make_unique<InputEventLog>();
  InputStateReplay m_replay;
  InputEventStamp m_event;
};

TEST_F(ReplayTest, APressAndItsReleaseAreTwoStepsWithTheirOwnStamps) {
  Add(1000, true, InputSource::kKey, kShiftKey);
  Add(1400, false, InputSource::kKey, kShiftKey);
  EXPECT_FALSE(KeyDown(m_replay, kShiftKey)) << "nothing taken yet";
  ASSERT_EQ(Next(), InputStateReplay::Step::kApplied);
  EXPECT_EQ(m_event.ns, 1000);
  EXPECT_TRUE(KeyDown(m_replay, kShiftKey));
  ASSERT_EQ(Next(), InputStateReplay::Step::kApplied);
  EXPECT_EQ(m_event.ns, 1400);
  EXPECT_FALSE(KeyDown(m_replay, kShiftKey));
  EXPECT_EQ(Next(), InputStateReplay::Step::kNone);
}

TEST_F(ReplayTest, TwoTapsAreTwoPressesSeen) {
  for (int tap = 0; tap < 2; ++tap) {
    Add(100 * tap, true, InputSource::kMouseButton, 0);
    Add(100 * tap + 50, false, InputSource::kMouseButton, 0);
  }
  int presses = 0;
  bool wasDown = false;
  while (Next() == InputStateReplay::Step::kApplied) {
    const bool down = m_replay.MouseButtons()[0] == kDown;
    if (down && !wasDown) ++presses;
    wasDown = down;
  }
  EXPECT_EQ(presses, 2);
}

TEST_F(ReplayTest, EachSourceChangesItsOwnState) {
  Add(1, true, InputSource::kGamePadButton, 3);
  Add(2, true, InputSource::kJoystickButton, 127);
  Add(3, true, InputSource::kMouseButton, 7);
  while (Next() == InputStateReplay::Step::kApplied) {
  }
  EXPECT_EQ(m_replay.PadButtons(0)[3], kDown);
  EXPECT_EQ(m_replay.PadButtons(1)[3], 0);
  EXPECT_EQ(m_replay.PadButtons(1)[127], kDown);
  EXPECT_EQ(m_replay.MouseButtons()[7], kDown);
  EXPECT_FALSE(KeyDown(m_replay, 3));
}

TEST_F(ReplayTest, BeginsWithTheStateOfNowAndStepsOnlyLaterEvents) {
  Add(1, true, InputSource::kKey, kShiftKey);  // before the beginning
  Begin(kShiftKey, 1);
  EXPECT_TRUE(KeyDown(m_replay, kShiftKey));
  EXPECT_EQ(m_replay.MouseButtons()[1], kDown);
  EXPECT_EQ(Next(), InputStateReplay::Step::kNone);
  // An event already in the beginning state, stepped again, changes nothing.
  Add(2, true, InputSource::kKey, kShiftKey);
  EXPECT_EQ(Next(), InputStateReplay::Step::kApplied);
  EXPECT_TRUE(KeyDown(m_replay, kShiftKey));
}

// The pointer's movement as a reader that steps takes it: up to the event
// it stepped, and up to now once none waits.
TEST_F(ReplayTest, TheMovementGoesAsFarAsTheEventStepped) {
  m_log->AddMotion(5, -3, 0, 10);
  Add(20, true, InputSource::kMouseButton, 0);
  m_log->AddMotion(7, 2, 0, 30);
  Add(40, false, InputSource::kMouseButton, 0);
  m_log->AddMotion(11, 4, 0, 50);
  MotionTake take;
  take.DropUpTo(m_replay.Motion());
  const struct {
    InputStateReplay::Step step;
    int dx, dy;
  } looks[] = {{InputStateReplay::Step::kApplied, 5, -3},
               {InputStateReplay::Step::kApplied, 7, 2},
               {InputStateReplay::Step::kNone, 11, 4},
               {InputStateReplay::Step::kNone, 0, 0}};
  for (const auto& look : looks) {
    EXPECT_EQ(Next(), look.step);
    const MotionTake::Whole whole = take.TakeUpTo(m_replay.Motion());
    EXPECT_EQ(whole.counts[0], look.dx);
    EXPECT_EQ(whole.counts[1], look.dy);
  }
}

// A reader that judges the pointer at every place it passes takes each
// movement as a step of its own, in order with the presses and releases.
TEST_F(ReplayTest, StepsThroughTheChangesTakeEachMovementAlone) {
  m_log->AddMotion(5, -3, 0, 10);
  m_log->AddMotion(2, 1, 0, 15);
  Add(20, true, InputSource::kMouseButton, 0);
  m_log->AddMotion(7, 2, 0, 30);
  Add(40, false, InputSource::kMouseButton, 0);
  m_log->AddMotion(0.5, 0, 0, 45);
  m_log->AddMotion(10.5, 4, 0, 50);
  MotionTake take;
  take.DropUpTo(m_replay.Motion());
  using Step = InputStateReplay::Step;
  const struct {
    Step step;
    int64_t ns;
    bool down;
    int dx, dy;
  } looks[] = {{Step::kMoved, 10, false, 5, -3}, {Step::kMoved, 15, false, 2, 1},   {Step::kApplied, 20, true, 0, 0},
               {Step::kMoved, 30, true, 7, 2},   {Step::kApplied, 40, false, 0, 0}, {Step::kMoved, 45, false, 0, 0},
               {Step::kMoved, 50, false, 11, 4}, {Step::kNone, 50, false, 0, 0}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.ns);
    m_event = InputEventStamp{};
    ASSERT_EQ(m_replay.NextChange(*m_log, &m_event), look.step);
    if (look.step != Step::kNone) {
      EXPECT_EQ(m_event.ns, look.ns);
    }
    EXPECT_EQ(m_replay.MouseButtons()[0] == kDown, look.down);
    const MotionTake::Whole whole = take.TakeUpTo(m_replay.Motion());
    EXPECT_EQ(whole.counts[0], look.dx) << "half a count waits for the next";
    EXPECT_EQ(whole.counts[1], look.dy);
  }
}

// A reader so far behind that the log has overwritten its next movement
// takes all of them up to the next event at once, then goes on alone.
TEST_F(ReplayTest, MovementsNoLongerKeptAreTakenTogether) {
  for (uint64_t i = 0; i < InputEventLog::kMotionSlots + 5; ++i) m_log->AddMotion(1, 0, 0, static_cast<int64_t>(i));
  Add(1, true, InputSource::kKey, kShiftKey);
  m_log->AddMotion(0, 1, 0, 99);
  MotionTake take;
  take.DropUpTo(m_replay.Motion());
  ASSERT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kMoved);
  EXPECT_EQ(take.TakeUpTo(m_replay.Motion()).counts[0], static_cast<int>(InputEventLog::kMotionSlots + 5));
  ASSERT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kApplied);
  EXPECT_TRUE(KeyDown(m_replay, kShiftKey));
  ASSERT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kMoved);
  EXPECT_EQ(take.TakeUpTo(m_replay.Motion()).counts[1], 1);
  EXPECT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kNone);
}

// A flood of movements before a press (a mouse far faster than a hand, or a
// reader held up): a reader that judges every place takes them in at most
// kMotionSteps steps, each of an equal share, in order, the pointer after
// each exactly where the movements up to there put it, and then the press
// with its own stamp; a reader of the events alone (the beat) takes the
// press at its first step. Up to the bound every movement is a step.
TEST_F(ReplayTest, AFloodOfMovementsBeforeAPressIsMergedPastTheBound) {
  constexpr uint64_t kBound = InputStateReplay::kMotionSteps;
  constexpr int64_t kPressNs = 1'000'000'000;
  for (const uint64_t flood : {uint64_t{10}, kBound, kBound + 1, uint64_t{1000}, InputEventLog::kMotionSlots - 1}) {
    SCOPED_TRACE(flood);
    m_log = std::make_unique<InputEventLog>();
    Begin();
    InputStateReplay beat;
    {
      InputMotion motion;
      const uint64_t index = m_log->CountWithMotion(&motion);
      const char keymap[InputStateReplay::kKeymapBytes] = {};
      const uint8_t mouse[InputStateReplay::kMouseButtons] = {};
      const uint8_t pads[InputStateReplay::kPads][InputStateReplay::kPadButtons] = {};
      beat.Begin(index, m_log->Generation(), motion, keymap, mouse, pads);
    }
    // Movement k (from 1): whole and quarter counts; after[k] its sum in units.
    std::vector<std::pair<int64_t, int64_t>> after(1);
    for (uint64_t k = 1; k <= flood; ++k) {
      const double dx = static_cast<double>(k % 5) - 2.0 + 0.25;
      const double dy = static_cast<double>(k * 7 % 3) - 1.0;
      m_log->AddMotion(dx, dy, 0, static_cast<int64_t>(k));
      after.emplace_back(after.back().first + std::llround(dx * kMotionUnit),
                         after.back().second + std::llround(dy * kMotionUnit));
    }
    Add(kPressNs, true, InputSource::kMouseButton, 0);
    m_log->AddMotion(3, 3, 0, kPressNs + 1);

    const uint64_t share = (flood + kBound - 1) / kBound;
    uint64_t steps = 0;
    uint64_t at = 0;  // the movements taken so far
    InputStateReplay::Step step;
    while ((step = m_replay.NextChange(*m_log, &m_event)) == InputStateReplay::Step::kMoved) {
      ++steps;
      const uint64_t taken = m_replay.Motion().count;
      ASSERT_GT(taken, at) << "in order";
      ASSERT_LE(taken - at, share) << "an equal share a step";
      ASSERT_LE(taken, flood) << "no movement made after the press comes before it";
      at = taken;
      EXPECT_EQ(m_event.ns, static_cast<int64_t>(taken)) << "the time of its last movement";
      EXPECT_EQ(m_replay.Motion().units[0], after[taken].first) << "the pointer where the movements put it";
      EXPECT_EQ(m_replay.Motion().units[1], after[taken].second);
      EXPECT_EQ(m_replay.MouseButtons()[0], 0) << "before the press";
    }
    ASSERT_EQ(step, InputStateReplay::Step::kApplied);
    EXPECT_EQ(m_event.ns, kPressNs) << "the press with its own stamp";
    EXPECT_EQ(m_replay.MouseButtons()[0], kDown);
    EXPECT_EQ(at, flood) << "every movement made before the press, before it";
    EXPECT_LE(steps, kBound);
    EXPECT_EQ(steps, (flood + share - 1) / share) << "each alone up to the bound, equal shares past it";
    ASSERT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kMoved);
    EXPECT_EQ(m_replay.Motion().units[0], after[flood].first + 3 * kMotionUnit);
    EXPECT_EQ(m_replay.NextChange(*m_log, &m_event), InputStateReplay::Step::kNone);

    ASSERT_EQ(beat.Next(*m_log, &m_event), InputStateReplay::Step::kApplied);
    EXPECT_EQ(m_event.ns, kPressNs) << "the beat takes the press at once";
    EXPECT_EQ(beat.Motion().units[0], after[flood].first);
    EXPECT_EQ(beat.Motion().units[1], after[flood].second);
  }
}

TEST_F(ReplayTest, AClearedOrOverrunLogIsLost) {
  EXPECT_TRUE(m_replay.IsCurrent(*m_log));
  for (uint64_t i = 0; i <= InputEventLog::kCapacity; ++i)
    Add(static_cast<int64_t>(i), i % 2 == 0, InputSource::kKey, 9);
  EXPECT_FALSE(m_replay.IsCurrent(*m_log)) << "the next event is overwritten";
  EXPECT_EQ(Next(), InputStateReplay::Step::kLost);
  Begin();
  EXPECT_TRUE(m_replay.IsCurrent(*m_log));
  m_log->Clear();
  EXPECT_FALSE(m_replay.IsCurrent(*m_log));
  EXPECT_EQ(Next(), InputStateReplay::Step::kLost);
  m_replay.End();
  EXPECT_FALSE(m_replay.IsBegun());
}

}  // namespace

}  // namespace qel
