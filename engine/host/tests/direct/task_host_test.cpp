// The host's own operations, as the program and the run engine use them:
// its state after construction, trial codes of the published list, the
// button mapping, the clock and resources the program hands over, the
// break state word and the response device by the settings.
#include <gtest/gtest.h>

#include <cstring>

#include "core/settings/SystemSettings.h"
#include "engine/host/TimerRunClock.h"
#include "engine/host/tests/support/HostTestSupport.h"
#include "engine/host/tests/support/VirtualRunClock.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/input/InputDevices.h"
#include "engine/timer/TimerMs.h"

namespace qel {

namespace test {
namespace {

// Each test gets a freshly constructed host, so no state carries over between tests.
class TaskHostTest : public testing::Test {
 protected:
  // Fills the first slots of the trial list, sets the count to the number of codes given, and sets
  // the offset from which code permutations start.
  void SetList(std::initializer_list<const char*> codes, uint32_t offset) {
    uint32_t i = 0;
    // The post-increment leaves i equal to the number of codes copied, which becomes the trial
    // count.
    for (const char* c : codes) std::strncpy(m_host.trialList[i++], c, kTrialCodeSize - 1);
    m_host.trialCount = i;
    m_host.codeOffset = offset;
  }

  CTaskHost m_host;
};

// The display pointer refers to the host's own display object, and the codes start at 1 (left) and
// 2 (right). No tone has been built yet, so the period is 0.
TEST_F(TaskHostTest, StartsEmptyWithCodesOneAndTwo) {
  EXPECT_EQ(m_host.display, &m_host.Display());
  EXPECT_EQ(m_host.reserved0, 0u);
  EXPECT_EQ(m_host.leftCode, 1);
  EXPECT_EQ(m_host.rightCode, 2);
  EXPECT_EQ(m_host.trialCount, 0u);
  EXPECT_EQ(m_host.responseCount, 0u);
  EXPECT_EQ(m_host.practiceFlag, 0);
  EXPECT_EQ(m_host.breakFlag, 0);
  EXPECT_EQ(m_host.secondList, nullptr);
  EXPECT_EQ(m_host.codeOffset, 0u);
  EXPECT_EQ(m_host.GetButtonType(), kButtonTypeNone);
  EXPECT_EQ(m_host.Tone().Period(), 0);
}

// Halves need an even length: "ABCDEF" splits into ABC and DEF. Quarters refuse six letters, and a
// refused call leaves the code unchanged.
TEST_F(TaskHostTest, SixLetterCodesSwapHalvesButRefuseQuarters) {
  char code[kTrialCodeSize] = "ABCDEF";
  EXPECT_TRUE(m_host.SwapCodeHalves(code, 0));
  EXPECT_STREQ(code, "DEFABC");
  EXPECT_FALSE(m_host.PermuteCodeQuarters(code, true, 0));
  EXPECT_STREQ(code, "DEFABC");
  char five[kTrialCodeSize] = "ABCDE";
  EXPECT_FALSE(m_host.SwapCodeHalves(five, 0));
  EXPECT_STREQ(five, "ABCDE");
}

// With offset 2 the letters after "P1" are permuted. "ABCDEFGH" with true gives "EFGHABCD"
// (quarters 3,4,1,2), and with false gives "GHEFCDAB" (4,3,2,1). For "P3", "ABCD" has its halves
// swapped to "CDAB".
TEST_F(TaskHostTest, TrialsArePermutedFromTheCodeOffsetWithinTheCount) {
  SetList({"P1ABCDEFGH", "P2ABCDEFGH", "P3ABCD"}, 2);
  EXPECT_TRUE(m_host.PermuteTrialQuarters(0, true));
  EXPECT_STREQ(m_host.trialList[0], "P1EFGHABCD");
  EXPECT_TRUE(m_host.PermuteTrialQuarters(1, false));
  EXPECT_STREQ(m_host.trialList[1], "P2GHEFCDAB");
  EXPECT_TRUE(m_host.SwapTrialHalves(2));
  EXPECT_STREQ(m_host.trialList[2], "P3CDAB");
  // Trial 3 is past the count: untouched even though a code sits there.
  std::strcpy(m_host.trialList[3], "P4ABCD");
  EXPECT_FALSE(m_host.SwapTrialHalves(3));
  EXPECT_FALSE(m_host.PermuteTrialQuarters(3, true));
  EXPECT_STREQ(m_host.trialList[3], "P4ABCD");
  // A count beyond the list's capacity never reaches past it.
  m_host.trialCount = 5000;
  EXPECT_FALSE(m_host.SwapTrialHalves(kMaxTrialCodes));
  // An offset past the slot changes nothing.
  m_host.codeOffset = 40;
  EXPECT_FALSE(m_host.SwapTrialHalves(0));
  EXPECT_STREQ(m_host.trialList[0], "P1EFGHABCD");
}

// The mapping is recomputed on each call, not toggled. The case after the first one sees 2,1 and
// still ends at 1,2. Only hand 1 with a swappable task exchanges the codes.
TEST_F(TaskHostTest, ButtonCodesAreExchangedOnlyForASwappableTaskAndHandOne) {
  const struct {
    int hand;
    bool swappable;
    int left, right;
  } cases[] = {{1, true, 2, 1}, {0, true, 1, 2}, {1, false, 1, 2}, {2, true, 1, 2}, {0, false, 1, 2}};
  for (const auto& c : cases) {
    m_host.SetButtonMapping(c.hand, c.swappable);
    EXPECT_EQ(m_host.leftCode, c.left) << c.hand << " " << c.swappable;
    EXPECT_EQ(m_host.rightCode, c.right) << c.hand << " " << c.swappable;
  }
}

// Until a table is handed over, texts come from the module's own table. Handing over null returns
// the host to that table.
TEST_F(TaskHostTest, ProgramResourcesAreTheModulesOwnUntilHandedOver) {
  EXPECT_EQ(m_host.GetProgramResources(), &QelModuleResources());
  EXPECT_EQ(m_host.LoadText(245), "Stop the task now?");
  static const unsigned char kText[] = {'H', 'i'};
  static const QelResource kEntries[] = {{"TEXT", 245, kText, sizeof kText}};
  static const QelResourceTable kTable = {kEntries, 1};
  m_host.SetProgramResources(&kTable);
  EXPECT_EQ(m_host.GetProgramResources(), &kTable);
  EXPECT_EQ(m_host.LoadText(245), "Hi");
  m_host.SetProgramResources(nullptr);
  EXPECT_EQ(m_host.LoadText(245), "Stop the task now?");
}

// The clock advances 3 ms on each read. The reads return 0, then 3, which leaves it at 6, and
// sleeping 100 ms moves it to 106. With no clock handed over, real time must pass during a sleep.
TEST_F(TaskHostTest, TheRunClockIsTheOneHandedOver) {
  VirtualRunClock clock(3);
  m_host.SetRunClock(&clock);
  EXPECT_EQ(m_host.GetRunClock(), &clock);
  EXPECT_EQ(m_host.GetRunTimeMs(), 0u);
  EXPECT_EQ(m_host.GetRunTimeMs(), 3u);  // busy pollers see time move
  m_host.SleepMs(100);
  EXPECT_EQ(clock.Peek(), 106u);
  m_host.SetRunClock(nullptr);
  EXPECT_NE(m_host.GetRunClock(), &clock);
  const uint32_t start = m_host.GetRunTimeMs();
  m_host.SleepMs(10);
  EXPECT_GE(m_host.GetRunTimeMs(), start + 10);
}

// The run time lies between the time slept and the timer's elapsed time. After Reset only a loose
// bound holds.
TEST_F(TaskHostTest, TheRunTimersClockDrivesTheRunTime) {
  CTimerMs timer;
  ASSERT_TRUE(timer.Init());
  CTimerRunClock clock(timer);
  m_host.SetRunClock(&clock);
  m_host.SleepMs(15);
  EXPECT_GE(timer.GetElapsedMs(), 15u);
  const uint32_t runTime = m_host.GetRunTimeMs();
  EXPECT_GE(runTime, 15u);
  EXPECT_LE(runTime, timer.GetElapsedMs());
  timer.Reset();
  EXPECT_LT(m_host.GetRunTimeMs(), runTime + 1000);  // loose: the timer's origin moved
  m_host.SetRunClock(nullptr);
}

// The display must be enumerated first. The host's state word and the display's word are the same
// value in every case.
TEST_F(TaskHostTest, BreakStateWordGoesThroughTheDisplay) {
  ASSERT_TRUE(m_host.Display().DisplayEnum());
  for (int state : {kBreakOnScreen, kBreakContinue, kBreakStop, kBreakStopSeen, kBreakRequested}) {
    m_host.BreakSetState(state);
    EXPECT_EQ(m_host.BreakGetState(), state);
    EXPECT_EQ(m_host.Display().BreakGetState(), state);
  }
}

// Interrupting changes an on-screen break into a stop, and clearing the interruption does not undo
// it. The last line puts the word back to kBreakRequested.
TEST_F(TaskHostTest, InterruptingTheWaitsAnswersTheBreakDialogWithStop) {
  ASSERT_TRUE(m_host.Display().DisplayEnum());
  m_host.BreakSetState(kBreakOnScreen);
  m_host.SetWaitsInterrupted(true);
  EXPECT_EQ(m_host.BreakGetState(), kBreakStop) << "a plug-in waiting in its break dialog ends its part";
  m_host.SetWaitsInterrupted(false);
  EXPECT_EQ(m_host.BreakGetState(), kBreakStop) << "the next run sets the word again";
  m_host.BreakSetState(kBreakRequested);
}

// A failed full-screen creation leaves the display without resources. A successful one passes on
// the table that was handed over.
TEST_F(TaskHostTest, FullScreenFailureLeavesTheResourcesUnset) {
  ASSERT_GE(m_host.DisplayEnum(), 1);
  EXPECT_FALSE(m_host.CreateFullScreen(5, 0));
  EXPECT_EQ(m_host.Display().GetInstResource(), nullptr);
  static const QelResourceTable kTable = {nullptr, 0};
  m_host.SetProgramResources(&kTable);
  ASSERT_TRUE(m_host.CreateFullScreen(0, 0));
  EXPECT_EQ(m_host.Display().GetInstResource(), &kTable);
  m_host.FreeDisplay();
  Pump(30);
}

// The device is chosen by the global button settings, which are saved and restored around the
// test. Closing it resets the type to none and the index to -1. Once the input system is released,
// opening fails, and no prompt is shown throughout.
TEST_F(TaskHostTest, ResponseDeviceOpensByTheSettingsAndCloses) {
  PromptRecorder log;
  const int savedType = g_ButtonType, savedIndex = g_ButtonInd;
  ASSERT_EQ(EnumInputDevices(), kInputOk);
  ASSERT_EQ(CreateDirectInput(), kInputOk);
  g_ButtonType = kButtonTypeMouse;
  g_ButtonInd = 0;
  ASSERT_TRUE(m_host.OpenResponseDevice(0));
  EXPECT_EQ(m_host.GetButtonType(), kButtonTypeMouse);
  EXPECT_EQ(m_host.ResponseDevice().Index(), 0);
  m_host.CloseResponseDevice();
  EXPECT_EQ(m_host.GetButtonType(), kButtonTypeNone);
  EXPECT_EQ(m_host.ResponseDevice().Index(), -1);
  // Without the device system nothing can be acquired.
  ReleaseDirectInput();
  g_ButtonType = kButtonTypeKeyboard;
  EXPECT_FALSE(m_host.OpenResponseDevice(0));
  g_ButtonType = savedType;
  g_ButtonInd = savedIndex;
  EXPECT_TRUE(log.Shown().empty());
}

}  // namespace
}  // namespace test

}  // namespace qel
