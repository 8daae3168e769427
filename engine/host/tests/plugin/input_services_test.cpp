// Through the plug-in: keys, the digit key, waiting for Space, the mouse
// and the response buttons, with keys and moves injected through XTest.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/settings/SystemSettings.h"
#include "engine/host/tests/plugin/ProbeFixture.h"
#include "engine/input/InputDevices.h"

namespace qel {

namespace test {
namespace {

using namespace std::chrono_literals;

class ProbeInput : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    ASSERT_TRUE(m_input.Ok());
    ASSERT_EQ(EnumInputDevices(), kInputOk);
    ASSERT_EQ(CreateDirectInput(), kInputOk);
    ASSERT_EQ(AcquireKeyboard(0, 0), kInputOk);
    Call("SPACEKEY");  // the first read acquires the keyboard
  }
  void TearDown() override {
    m_sharedHost->CloseResponseDevice();
    ReleaseDirectInput();
    EXPECT_TRUE(m_log.Shown().empty()) << m_log.Shown().front().text;
  }

  void Press(std::initializer_list<int> keys) {
    for (int k : keys) m_input.ScanKey(k, true);
    m_input.Sync();
  }
  void Release(std::initializer_list<int> keys) {
    for (int k : keys) m_input.ScanKey(k, false);
    m_input.Sync();
  }

  PromptRecorder m_log;
  ScanCodeInput m_input;
};

struct KeysCase {
  const char* name;
  std::vector<int> keys;
  int shiftCtrl;
  int responseKeys;
  int spaceKey;
};

class ProbeKeys : public ProbeInput, public testing::WithParamInterface<KeysCase> {};

TEST_P(ProbeKeys, ShiftCtrlResponseAndSpaceKeys) {
  for (int k : GetParam().keys) m_input.ScanKey(k, true);
  m_input.Sync();
  EXPECT_EQ(Call("SHIFTCTRL"), GetParam().shiftCtrl);
  EXPECT_EQ(Call("RESPONSEKEYS"), GetParam().responseKeys);
  EXPECT_EQ(Call("SPACEKEY"), GetParam().spaceKey);
  for (int k : GetParam().keys) m_input.ScanKey(k, false);
  m_input.Sync();
  EXPECT_EQ(Call("RESPONSEKEYS"), 0);
  EXPECT_EQ(Call("SPACEKEY"), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ProbeKeys,
                         testing::Values(KeysCase{"None", {}, 0, 0, 0}, KeysCase{"LeftCtrl", {29}, 1, 1, 0},
                                         KeysCase{"LeftShift", {42}, 1, 1, 0}, KeysCase{"RightCtrl", {157}, 2, 2, 0},
                                         KeysCase{"RightShift", {54}, 2, 2, 0},
                                         KeysCase{"BothShifts", {42, 54}, 3, 3, 0}, KeysCase{"Space", {57}, 0, 4, 57},
                                         KeysCase{"EscapeAndSpace", {1, 57}, 0, 4, 1},
                                         KeysCase{"Alts", {56, 184}, 0, 0, 0}),
                         [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

struct DigitCase {
  const char* name;
  int key;
  int character;
};

class ProbeDigit : public ProbeInput, public testing::WithParamInterface<DigitCase> {};

TEST_P(ProbeDigit, OneCharacterPerPressGivenAtItsRelease) {
  Press({GetParam().key});
  auto answer = std::async(std::launch::async, [this] { return Call("DIGIT"); });
  EXPECT_EQ(answer.wait_for(60ms), std::future_status::timeout) << "waits for the key's release";
  Release({GetParam().key});
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), GetParam().character);
  EXPECT_EQ(Text(), std::to_string(GetParam().character));
}

INSTANTIATE_TEST_SUITE_P(Keys, ProbeDigit,
                         testing::Values(DigitCase{"Row5", 6, '5'}, DigitCase{"Row0", 11, '0'},
                                         DigitCase{"Keypad1", 79, '1'}, DigitCase{"Keypad0", 82, '0'},
                                         DigitCase{"Keypad9", 73, '9'}, DigitCase{"Backspace", 14, 8},
                                         DigitCase{"Enter", 28, 10}, DigitCase{"KeypadEnter", 156, 10},
                                         DigitCase{"LetterA", 30, 0}),
                         [](const testing::TestParamInfo<DigitCase>& info) { return std::string(info.param.name); });

TEST_F(ProbeInput, DigitKeyWithEscapeHeldAnswersOneAndLeavesNoCharacter) {
  Press({1, 6});
  EXPECT_EQ(Call("DIGIT"), 1);  // at once, although the keys are still down
  EXPECT_EQ(Text(), "0");
  Release({1, 6});
  EXPECT_EQ(Call("DIGIT"), 0);  // nothing down
  EXPECT_EQ(Text(), "0");
}

TEST_F(ProbeInput, WaitForSpaceAnswersWhenSpaceIsReleased) {
  auto answer = std::async(std::launch::async, [this] { return Call("WAITSPACE"); });
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout);
  Press({57});
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout) << "still down";
  Release({57});
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), 57);
}

// A plug-in's thread that stepped through the key and button events (a
// click loop) and then waits for the operator's Space sees the Space made
// after its last step.
TEST_F(ProbeInput, WaitForSpaceAfterSteppingThroughEventsSeesTheKeysOfNow) {
  std::atomic<bool> stepped{false};
  auto answer = std::async(std::launch::async, [this, &stepped] {
    while (Call("NEXTEVENT") != 0) {
    }
    stepped = true;
    return Call("WAITSPACE");
  });
  while (!stepped.load()) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);
  Press({57});
  std::this_thread::sleep_for(50ms);
  Release({57});
  const bool answered = answer.wait_for(5s) == std::future_status::ready;
  if (!answered) m_sharedHost->SetWaitsInterrupted(true);  // no test that hangs
  EXPECT_TRUE(answered) << "the wait read the keys as the steps had left them";
  EXPECT_EQ(answer.get(), 57);
  m_sharedHost->SetWaitsInterrupted(false);
}

// A run clock on which each sleep of a wait is a gap between two of its
// looks: the test's hand acts in it (sleep n, counted from 1). A wait that
// never sees what the hand did is given up as a run being ended gives it
// up, after many sleeps.
class HandClock final : public IRunClock {
 public:
  static constexpr int kGiveUp = 1000;

  HandClock(CTaskHost* host, std::function<void(int)> hand) : m_host(host), m_hand(std::move(hand)) {}
  uint32_t NowMs() override { return m_now; }
  void SleepUntilMs(uint32_t timeMs) override {
    m_now = std::max(m_now, timeMs);
    ++m_sleeps;
    m_hand(m_sleeps);
    if (m_sleeps == kGiveUp) m_host->SetWaitsInterrupted(true);
  }
  uint32_t MsAt(int64_t) override { return m_now; }
  int Sleeps() const { return m_sleeps; }

 private:
  CTaskHost* m_host;
  std::function<void(int)> m_hand;
  uint32_t m_now = 0;
  int m_sleeps = 0;
};

// The operator's Space as the wait for it sees it, however briefly it is
// held and however late the waiting thread looks: a tap that begins and
// ends between two looks of the wait, and a Space whose press the thread
// stepped (a click loop it ended) and that was let go before the wait.
TEST_F(ProbeInput, WaitForSpaceSeesATapBetweenTwoLooks) {
  HandClock clock(m_sharedHost, [this](int sleep) {
    if (sleep != 3) return;
    Press({57});
    Release({57});
  });
  m_sharedHost->SetRunClock(&clock);
  EXPECT_EQ(Call("WAITSPACE"), 57);
  EXPECT_LT(clock.Sleeps(), HandClock::kGiveUp) << "the tap was missed";
  m_sharedHost->SetRunClock(nullptr);
  m_sharedHost->SetWaitsInterrupted(false);
}

TEST_F(ProbeInput, WaitForSpaceAfterASteppedPressIsAnsweredByItsRelease) {
  while (Call("NEXTEVENT") != 0) {
  }
  Press({57});
  ASSERT_EQ(Call("NEXTEVENT"), 1);
  EXPECT_EQ(Call("SPACEKEY"), 57) << "as the step left the keys";
  Release({57});
  HandClock clock(m_sharedHost, [](int) {});
  m_sharedHost->SetRunClock(&clock);
  EXPECT_EQ(Call("WAITSPACE"), 57);
  EXPECT_LT(clock.Sleeps(), HandClock::kGiveUp) << "the release was missed";
  m_sharedHost->SetRunClock(nullptr);
  m_sharedHost->SetWaitsInterrupted(false);
  EXPECT_EQ(Call("SPACEKEY"), 0) << "after the wait the keys are those of now";
}

TEST_F(ProbeInput, WaitForSpaceAnswersEscapeToo) {
  auto answer = std::async(std::launch::async, [this] { return Call("WAITSPACE"); });
  Press({1});
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout);
  Release({1});
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), 1);
}

TEST_F(ProbeInput, WaitForSpaceWithoutAKeyboardIsZero) {
  ReleaseKeyboard();
  EXPECT_EQ(Call("WAITSPACE"), 0);
}

TEST_F(ProbeInput, AnInterruptedWaitEndsAsEscape) {
  auto answer = std::async(std::launch::async, [this] { return Call("WAITSPACE"); });
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout);
  m_sharedHost->SetWaitsInterrupted(true);
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), 1);

  // While the run ends every key service reads as Escape held, so the
  // framework's key wait and a plug-in's own key loops give up at once.
  Press({6});
  EXPECT_EQ(Call("SPACEKEY"), 1);
  EXPECT_EQ(Call("WAITKEY 100000000"), 1);
  EXPECT_EQ(Call("DIGIT"), 1);
  EXPECT_EQ(Text(), "0");
  m_sharedHost->SetWaitsInterrupted(false);
  EXPECT_EQ(Call("SPACEKEY"), 0);
}

TEST_F(ProbeInput, ADigitKeyHeldWhenTheRunEndsNoLongerHoldsTheCaller) {
  Press({6});
  auto answer = std::async(std::launch::async, [this] { return Call("DIGIT"); });
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout) << "waits for the release";
  m_sharedHost->SetWaitsInterrupted(true);
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), '5');
  m_sharedHost->SetWaitsInterrupted(false);
}

TEST_F(ProbeInput, MouseMovementSinceTheLastRead) {
  ASSERT_EQ(AcquireMouse(0, 0), kInputOk);
  Call("MOUSE");  // the first read acquires
  EXPECT_EQ(Text(), "0 0");
  m_input.Move(5, -3);
  m_input.Move(2, 1);
  m_input.Sync();
  int dx = 0, dy = 0;
  for (int i = 0; i < 200 && (dx != 7 || dy != -2); ++i) {
    Call("MOUSE");
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(Text().c_str(), "%d %d", &x, &y), 2);
    dx += x;
    dy += y;
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(dx, 7);
  EXPECT_EQ(dy, -2);
  Call("MOUSE");
  EXPECT_EQ(Text(), "0 0");
}

// A thread that steps through the presses and releases reads the movement
// made up to the one it stepped, never movement made after it; once none
// waits, the movement made up to now.
TEST_F(ProbeInput, MovementReadAfterAStepIsTheMovementMadeBeforeTheSteppedEvent) {
  ASSERT_EQ(AcquireMouse(0, 0), kInputOk);
  Call("MOUSE");  // the first read acquires
  while (Call("NEXTEVENT") != 0) {
  }
  Call("MOUSE");
  m_input.Move(5, -3);
  m_input.Button(1, true);
  m_input.Move(7, 2);
  m_input.Button(1, false);
  m_input.Move(11, 4);
  m_input.Sync();
  const struct {
    int stepped;
    const char* movement;
  } looks[] = {{1, "5 -3"}, {1, "7 2"}, {0, "11 4"}, {0, "0 0"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.movement);
    EXPECT_EQ(Call("NEXTEVENT"), look.stepped);
    Call("MOUSE");
    EXPECT_EQ(Text(), look.movement);
  }
}

// A thread that steps through the changes takes each movement alone, in
// order with the presses and releases: its reads give that movement and
// the buttons as they were then.
TEST_F(ProbeInput, StepsThroughTheChangesTakeEachMovementAlone) {
  const int savedType = g_ButtonType, savedIndex = g_ButtonInd;
  g_ButtonType = kButtonTypeMouse;
  g_ButtonInd = 0;
  ASSERT_TRUE(m_sharedHost->OpenResponseDevice(0));
  ASSERT_EQ(AcquireMouse(0, 0), kInputOk);
  Call("MOUSE");  // the first reads acquire
  Call("BUTTONS");
  while (Call("NEXTCHANGE") != kInputChangeNone) {
  }
  Call("MOUSE");
  m_input.Move(5, -3);
  m_input.Move(2, 1);
  m_input.Button(1, true);
  m_input.Move(7, 2);
  m_input.Move(-4, 6);
  m_input.Button(1, false);
  m_input.Move(11, 4);
  m_input.Sync();
  const struct {
    int change;
    const char* movement;
    int buttons;
  } looks[] = {{kInputChangeMove, "5 -3", 0}, {kInputChangeMove, "2 1", 0},  {kInputChangePress, "0 0", 1},
               {kInputChangeMove, "7 2", 1},  {kInputChangeMove, "-4 6", 1}, {kInputChangePress, "0 0", 0},
               {kInputChangeMove, "11 4", 0}, {kInputChangeNone, "0 0", 0}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.movement);
    EXPECT_EQ(Call("NEXTCHANGE"), look.change);
    Call("MOUSE");
    EXPECT_EQ(Text(), look.movement);
    EXPECT_EQ(Call("BUTTONS"), look.buttons);
  }
  m_sharedHost->CloseResponseDevice();
  g_ButtonType = savedType;
  g_ButtonInd = savedIndex;
}

TEST_F(ProbeInput, MouseWithoutADeviceReadsNoMovement) {
  m_input.Move(5, 5);
  m_input.Sync();
  Call("MOUSE");
  EXPECT_EQ(Text(), "0 0");
}

TEST_F(ProbeInput, ResponseButtonsOfTheKeyboardAsTheSettingsChooseIt) {
  const int savedType = g_ButtonType, savedIndex = g_ButtonInd;
  g_ButtonType = kButtonTypeKeyboard;
  g_ButtonInd = 0;
  ASSERT_TRUE(m_sharedHost->OpenResponseDevice(0));
  EXPECT_EQ(Call("BUTTONTYPE"), kButtonTypeKeyboard);
  Call("BUTTONS");  // acquires
  Press({54});
  EXPECT_EQ(Call("BUTTONS"), 2);
  Press({57});
  EXPECT_EQ(Call("BUTTONS"), 6);
  Release({54, 57});
  EXPECT_EQ(Call("BUTTONS"), 0);
  m_sharedHost->CloseResponseDevice();
  EXPECT_EQ(Call("BUTTONTYPE"), kButtonTypeNone);
  Press({42});
  EXPECT_EQ(Call("BUTTONS"), 0);
  g_ButtonType = savedType;
  g_ButtonInd = savedIndex;
}

TEST_F(ProbeInput, ResponseButtonsOfTheMouse) {
  const int savedType = g_ButtonType, savedIndex = g_ButtonInd;
  g_ButtonType = kButtonTypeMouse;
  g_ButtonInd = 0;
  ASSERT_TRUE(m_sharedHost->OpenResponseDevice(0));
  EXPECT_EQ(Call("BUTTONTYPE"), kButtonTypeMouse);
  Call("BUTTONS");
  m_input.Button(3, true);  // the right button
  m_input.Sync();
  EXPECT_EQ(Call("BUTTONS"), 2);
  m_input.Button(3, false);
  m_input.Sync();
  EXPECT_EQ(Call("BUTTONS"), 0);
  g_ButtonType = savedType;
  g_ButtonInd = savedIndex;
}

TEST_F(ProbeInput, SettingsWithoutSuchADeviceOpenNone) {
  const int savedType = g_ButtonType, savedIndex = g_ButtonInd;
  const std::pair<int, int> settings[] = {{2, 0}, {3, 0}, {0, 1}, {4, 0}, {-1, 0}, {0, -1}};
  for (const auto& [type, index] : settings) {
    g_ButtonType = type;
    g_ButtonInd = index;
    EXPECT_FALSE(m_sharedHost->OpenResponseDevice(0)) << type << " " << index;
    EXPECT_EQ(Call("BUTTONTYPE"), kButtonTypeNone);
    EXPECT_EQ(Call("BUTTONS"), 0);
  }
  g_ButtonType = savedType;
  g_ButtonInd = savedIndex;
}

}  // namespace
}  // namespace test

}  // namespace qel
