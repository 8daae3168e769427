// Real runs: the real 1 ms timer, the full-screen display on the X server,
// keys pressed through the X test extension, sound on SDL's disk driver.
// The program's Tapping plug-in runs a self-timed part; the tests' square
// plug-in runs a host-timed one.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/MonotonicNs.h"
#include "core/settings/SystemSettings.h"
#include "engine/input/InputDevices.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/tests/RunSessionFakes.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "engine/sound/SoundService.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XPixelWatch.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"

namespace qel {

using namespace test;

namespace {

using qel::test::Pump;
using qel::test::PumpUntil;
using qel::test::XScreenShot;
using qel::test::XTestInput;

class RealRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_x.Ok());
    ASSERT_EQ(qel::EnumInputDevices(), 0);
    ResetSystemSettings();
    g_ButtonType = 0;  // the keyboard is the response device
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
    wxTheApp->ProcessIdle();
    if (m_library) m_library->Unload();
  }
  void Load(const char* path) {
    m_library = std::make_unique<CTaskLibrary>();
    m_library->host = &Host();
    ASSERT_TRUE(m_library->Load(path, true));
    m_task.SetFromModelTask(m_library->modelDefault);
    m_task.library = m_library.get();
    RunData().SetTask(&m_task);
    // Keys read right after a sync see it: the input layer's reader is waited for.
    XTestInput::SetSyncHook([] { qel::SyncInputEvents(); });
    m_dialog = new CDlgRun(nullptr, Host(), RunData());
    m_dialog->SetScoreDialogs(&m_scores);
    m_dialog->SetTask(&m_task);
    m_dialog->SetTitle(true);
  }
  int LitAroundCentre(int half) {
    return XScreenShot(m_x.ScreenWidth() / 2 - half, m_x.ScreenHeight() / 2 - half, 2 * half, 2 * half).CountLit();
  }

  XTestInput m_x;
  std::unique_ptr<CTaskLibrary> m_library;
  CExpModelTask m_task;
  ScoreRecorder m_scores;
  CDlgRun* m_dialog = nullptr;
};

// A workstation whose sound device cannot be opened (the disk driver's file
// lies in a folder that does not exist) for the test's life.
class NoSoundDevice {
 public:
  NoSoundDevice() {
    ShutdownSound();
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    m_file = file ? file : "";
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/qel/out.raw", 1);
  }
  ~NoSoundDevice() {
    ShutdownSound();
    setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
  }

 private:
  std::string m_file;
};

}  // namespace

// Tapping's beeps start and stop the tapping: without a sound device its
// run does not start, and the operator reads why in plain words.
TEST_F(RealRun, WithoutASoundDeviceTappingIsNotStartedAndNothingIsRecorded) {
  const NoSoundDevice noSound;
  PromptRecorder prompts;
  // What the operator's screen holds while the refusal is shown: the
  // testee's screen would cover the message.
  std::vector<bool> screenOpen;
  const PromptHandler recorder = SetPromptHandler(nullptr);
  SetPromptHandler([&](const std::string& text, const std::string& caption, unsigned style) {
    screenOpen.push_back(Host().Display().GetWndDD()->GetWindow() != nullptr);
    return recorder(text, caption, style);
  });
  Load(QEL_OUTPUT_DIR "/QelTP.qet");
  FakeProject project;
  EXPECT_FALSE(m_dialog->RunTest(&project, "P01", "Model"));
  Pump(50);
  SetPromptHandler(recorder);
  ASSERT_FALSE(screenOpen.empty());
  EXPECT_FALSE(screenOpen.back()) << "the refusal is shown before the testee's screen opens";
  // (A machine without real-time rights says so first.)
  const std::vector<std::string> shown = prompts.ShownTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(),
            "No sound device is available: the task \"Tapping\" plays sounds that the testee must hear.\r\nThe run "
            "was not started; no run was recorded.");
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const std::string& text) { return text.find("DirectSound") != std::string::npos; }),
            0)
      << "no message of the audio system's";
  EXPECT_TRUE(prompts.PostedTexts().empty());
  EXPECT_FALSE(m_dialog->IsRunActive());
  EXPECT_EQ(Host().Display().GetWndDD()->GetWindow(), nullptr) << "the testee's screen is given back";
  EXPECT_TRUE(m_scores.m_seen.empty());
  EXPECT_TRUE(project.m_writes.empty());
}

// A task that plays no sound runs on a workstation without a sound device.
TEST_F(RealRun, WithoutASoundDeviceATaskThatPlaysNoSoundRuns) {
  const NoSoundDevice noSound;
  PromptRecorder prompts;
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }, 5000))
      << "the first signal shows";
  Pump(30);
  EXPECT_GT(LitAroundCentre(40), 0) << "the square is on the testee's screen";
  EXPECT_TRUE(prompts.ShownTexts().empty());
  EXPECT_TRUE(prompts.PostedTexts().empty());
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 10000));
}

TEST_F(RealRun, ATappingPartRunsOnItsWorkerAndItsVariablesReachTheScoreDialog) {
  Load(QEL_OUTPUT_DIR "/QelTP.qet");
  ASSERT_EQ(m_task.TaskIdStr, "TP");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  EXPECT_NE(Host().Display().GetWndDD()->GetWindow(), nullptr) << "the testee's screen is up";

  // The part starts by itself after two seconds and shows its counter at
  // the centre of the testee's screen; then the left key taps.
  ASSERT_TRUE(PumpUntil([&] { return LitAroundCentre(150) > 0; }, 10000)) << "the counter is on the screen";
  Pump(100);
  int lit = 0;
  for (int tap = 0; tap < 8; ++tap) {
    // Held and released long enough for a beat slowed by a loaded machine to see both.
    m_x.KeyNamed("Shift_L", true);
    m_x.Flush();
    Pump(120);
    m_x.KeyNamed("Shift_L", false);
    m_x.Flush();
    Pump(150);
    // The tap counter is drawn at the centre of the testee's screen.
    if (tap == 3) lit = LitAroundCentre(150);
  }
  EXPECT_GT(lit, 0) << "the running task shows its counter";

  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 15000));
  EXPECT_EQ(Host().Display().GetWndDD()->GetWindow(), nullptr) << "the testee's screen is given back";
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  const ScoreRecorder::Seen& seen = m_scores.m_seen[0];
  EXPECT_EQ(seen.variableCount, 36);
  EXPECT_TRUE(seen.request.practice);
  EXPECT_FALSE(seen.request.savable);
  EXPECT_EQ(seen.request.part, 1);
  // Eight presses and releases: the left taps counted, and their entries.
  EXPECT_EQ(RunData().values[0], 8.0) << "Nlu_tp";
  EXPECT_GE(m_task.trialCounts[0], 15u);
  EXPECT_GT(m_dialog->Timer().GetElapsedMs(), 4000u);
}

// Tapping starts its part on Space and takes Space as its left key. Before,
// the testee's first Space covered the task with the display's "Break!"
// dialog while the part ran on, and the run was still offered as savable.
TEST_F(RealRun, SpaceIsTappingsKeyAndOpensNoBreakDuringATestRun) {
  Load(QEL_OUTPUT_DIR "/QelTP.qet");
  FakeProject project;
  ASSERT_TRUE(m_dialog->RunTest(&project, "P01", "Model"));
  ASSERT_NE(Host().Display().GetWndDD()->GetWindow(), nullptr);
  Pump(300);
  bool breakSeen = false;
  auto press = [&](int downMs, int upMs) {
    m_x.KeyNamed("space", true);
    m_x.Flush();
    Pump(downMs);
    breakSeen = breakSeen || Host().Display().BreakGetState() == kBreakOnScreen;
    m_x.KeyNamed("space", false);
    m_x.Flush();
    Pump(upMs);
    breakSeen = breakSeen || Host().Display().BreakGetState() == kBreakOnScreen;
  };
  press(120, 300);  // starts the part
  ASSERT_TRUE(PumpUntil([&] { return LitAroundCentre(150) > 0; }, 10000)) << "the counter is on the screen";
  // A test part stores the taps from 3 s after the first tap on.
  constexpr int kLeadInMs = 3000;
  constexpr int kMarginMs = 400;
  press(120, 150);  // the first tap
  Pump(kLeadInMs + kMarginMs);
  for (int tap = 0; tap < 6; ++tap) press(120, 150);
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 15000));
  EXPECT_FALSE(breakSeen) << "Space opened the display's break dialog";
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_TRUE(m_scores.m_seen[0].request.savable);
  // Exact: no value (9999.0) would pass a lower bound.
  EXPECT_EQ(RunData().values[0], 6.0) << "Nlu_tp: the taps with Space";
}

TEST_F(RealRun, AHostTimedPartShowsItsSignalAndTimesTheKeys) {
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  // Two trials: each signal is answered 250 ms after it shows.
  for (int trial = 0; trial < 2; ++trial) {
    ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }, 5000));
    Pump(30);
    EXPECT_GT(LitAroundCentre(40), 0) << "the square is on the testee's screen";
    Pump(220);
    m_x.KeyNamed("Shift_L", true);
    m_x.Flush();
    Pump(80);
    m_x.KeyNamed("Shift_L", false);
    m_x.Flush();
    ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") != 0; }, 5000));
  }
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 10000));
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_EQ(m_scores.m_seen[0].variableCount, 2) << "one Present per signal";
  ASSERT_EQ(m_dialog->Machine().GetResponseCount(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Loose bounds: the point is that the key reached the run, timed.
    EXPECT_GT(RunData().reactionTime[0][i], 200) << i;
    EXPECT_LT(RunData().reactionTime[0][i], 800) << i;
    EXPECT_EQ(RunData().responseCode[0][i], 1) << "the left key";
  }
}

// The signal's frame is drawn ahead of its planned onset and handed to the
// X server at the onset without any turn of the user-interface thread: that
// thread, held busy for 50 ms across the onset, delays it by nothing. The
// frame is seen on the server by a connection of the test's own.
TEST_F(RealRun, ASignalReachesTheScreenAtItsOnsetWhileTheUserInterfaceThreadIsBusy) {
  constexpr int64_t kMs = 1'000'000;
  constexpr int64_t kBusyBeforeNs = 20 * kMs;
  constexpr int64_t kBusyAfterNs = 30 * kMs;
  constexpr int kTrials = 3;
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  m_task.TaskPartTrials[0] = 6;
  XPixelWatch screen;
  ASSERT_TRUE(screen.IsOk());
  FakeProject project;
  ASSERT_TRUE(m_dialog->RunTest(&project, "P01", "Model"));
  const int64_t origin = MonotonicNowNs() - m_dialog->Timer().GetElapsedNs();
  const CRunMachine& machine = m_dialog->Machine();
  // The testee's screen is up and has shown a first signal.
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(machine.GetIndicator(1), "!") == 0; }, 10000));
  std::vector<int64_t> plannedNs;
  std::vector<int64_t> busyEndNs;
  while (static_cast<int>(plannedNs.size()) < kTrials) {
    // The next signal, armed and due in 20-25 ms.
    int64_t planned = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
          const CRunMachine::SignalWords words = machine.GetSignalWords();
          if (words.state != CRunMachine::SignalState::kArmed) return false;
          planned = origin + int64_t{words.onMs} * kMs;
          return MonotonicNowNs() >= planned - kBusyBeforeNs - 5 * kMs;
        },
        10000))
        << "trial " << plannedNs.size() << ": phase " << static_cast<int>(machine.GetPhase()) << ", signal "
        << static_cast<int>(machine.GetSignalWords().state) << ", records " << machine.GetResponseCount();
    if (MonotonicNowNs() > planned - kBusyBeforeNs) {
      // Came too late to hold the thread before the lead: the next one.
      ASSERT_TRUE(PumpUntil([&] { return machine.GetSignalWords().state != CRunMachine::SignalState::kArmed; }));
      continue;
    }
    // The user-interface thread is busy from 20 ms before to 30 ms after the onset.
    WaitUntilMonotonicNs(planned + kBusyAfterNs);
    plannedNs.push_back(planned);
    busyEndNs.push_back(MonotonicNowNs());
    ASSERT_TRUE(PumpUntil([&] { return machine.GetSignalWords().state != CRunMachine::SignalState::kArmed; }));
  }
  Pump(50);
  const std::vector<int64_t> lit = screen.LitMoments();
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 10000));

  int withinTwoMs = 0;
  for (int i = 0; i < kTrials; ++i) {
    const auto seen = std::lower_bound(lit.begin(), lit.end(), plannedNs[i] - 10 * kMs);
    ASSERT_NE(seen, lit.end()) << "trial " << i << ": no frame on the screen";
    const double lateMs = static_cast<double>(*seen - plannedNs[i]) / kMs;
    EXPECT_LT(*seen, busyEndNs[i]) << "trial " << i << ": the frame waited for the user-interface thread, " << lateMs
                                   << " ms after the onset";
    if (lateMs >= -2.0 && lateMs <= 2.0) ++withinTwoMs;
  }
  // Each frame came while the thread was busy; a loaded X server may delay one.
  EXPECT_GE(withinTwoMs, kTrials - 1) << "frames on the server within 2 ms of their onsets (screen read every "
                                      << screen.LongestGapNs() / 1000 << " us at most)";
}

}  // namespace qel
