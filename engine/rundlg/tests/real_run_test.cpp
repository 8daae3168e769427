// Real runs: the real 1 ms timer, the full-screen display on the X server,
// keys pressed through the X test extension, sound on SDL's disk driver.
// The program's Tapping plug-in runs a self-timed part; the tests' square
// plug-in runs a host-timed one.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "common/MonotonicNs.h"
#include "core/settings/SystemSettings.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DlgDDBreak.h"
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
#include "tests/support/x11/XWindowManager.h"

// Last: the X headers define macros (Status, None, ...) that the others must not see.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace qel {

using namespace test;

namespace {

using qel::test::Pump;
using qel::test::PumpUntil;
using qel::test::XScreenShot;
using qel::test::XTestInput;
using qel::test::XWindowManager;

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
  // The pixels around the screen's centre, row by row.
  std::vector<uint32_t> PixelsAroundCentre(int half) {
    const XScreenShot shot(m_x.ScreenWidth() / 2 - half, m_x.ScreenHeight() / 2 - half, 2 * half, 2 * half);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) pixels.push_back(shot.At(x, y));
    }
    return pixels;
  }

  // The screen outside the break bar against the break command's picture
  // (the back buffer it drew, once presented the front): "" when they
  // agree, else how many points differ.
  static std::string OffTheBreakScreen(CDDDisplay& display, CDlgDDBreak& bar) {
    const display::SurfacePtr front = display.GetFrontFrame();
    CDC* back = display.SurfaceGetDC(kSurfaceBack);
    if (!front || !back) return std::string("no buffers");
    const wxRect covered = bar.GetWindow()->GetScreenRect().Inflate(8);
    XScreenShot shot;
    int screenOff = 0, notDrawn = 0;
    for (int y = 3; y < front->Height(); y += 11) {
      for (int x = 5; x < front->Width(); x += 13) {
        if (covered.Contains(x, y)) continue;
        screenOff += shot.At(x, y) != front->PixelAt(x, y);
        notDrawn += front->PixelAt(x, y) != RgbToColorRef(back->GetPixel(x, y));
      }
    }
    display.SurfaceReleaseDC(kSurfaceBack, back);
    if (screenOff == 0 && notDrawn == 0) return std::string();
    return std::to_string(screenOff) + " points show another picture than the display's, " + std::to_string(notDrawn) +
           " points another picture than the break screen";
  }

  XTestInput m_x;
  std::unique_ptr<CTaskLibrary> m_library;
  CExpModelTask m_task;
  ScoreRecorder m_scores;
  CDlgRun* m_dialog = nullptr;
};

// The XInput 2 events of one type waiting in the queue of an X connection
// (with whatever the server has sent it read in first); none is taken out.
int QueuedXIEvents(Display* display, int evtype) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return -1;
  XEventsQueued(display, QueuedAfterReading);
  struct Count {
    int opcode;
    int evtype;
    int seen;
  } count{opcode, evtype, 0};
  XEvent out;
  XCheckIfEvent(
      display, &out,
      [](Display*, XEvent* e, XPointer arg) {
        auto* c = reinterpret_cast<Count*>(arg);
        if (e->type == GenericEvent && e->xcookie.extension == c->opcode && e->xcookie.evtype == c->evtype) ++c->seen;
        return False;
      },
      reinterpret_cast<XPointer>(&count));
  return count.seen;
}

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
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }))
      << "the first signal shows";
  EXPECT_TRUE(PumpUntil([&] { return LitAroundCentre(40) > 0; })) << "the square is on the testee's screen";
  EXPECT_TRUE(prompts.ShownTexts().empty());
  EXPECT_TRUE(prompts.PostedTexts().empty());
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
}

TEST_F(RealRun, ATappingPartRunsOnItsWorkerAndItsVariablesReachTheScoreDialog) {
  Load(QEL_OUTPUT_DIR "/QelTP.qet");
  ASSERT_EQ(m_task.TaskIdStr, "TP");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  EXPECT_NE(Host().Display().GetWndDD()->GetWindow(), nullptr) << "the testee's screen is up";

  // The part starts by itself after two seconds and shows its counter at
  // the centre of the testee's screen; then the left key taps.
  ASSERT_TRUE(PumpUntil([&] { return LitAroundCentre(150) > 0; })) << "the counter is on the screen";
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

  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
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
  press(120, 300);  // starts the part (or it starts by itself)
  ASSERT_TRUE(PumpUntil([&] { return LitAroundCentre(150) > 0; })) << "the counter is on the screen";
  // A test part stores the taps from 3 s after the first tap on: the tap
  // is taken once the counter counts it, and from then on the run's clock
  // goes past the lead-in.
  constexpr uint32_t kLeadInMs = 3000;
  const std::vector<uint32_t> counter = PixelsAroundCentre(150);
  press(120, 150);  // the first tap
  ASSERT_TRUE(PumpUntil([&] { return PixelsAroundCentre(150) != counter; })) << "the counter counts the first tap";
  const uint32_t counted = m_dialog->Timer().GetElapsedMs();
  ASSERT_TRUE(PumpUntil([&] { return m_dialog->Timer().GetElapsedMs() > counted + kLeadInMs; }));
  for (int tap = 0; tap < 6; ++tap) press(120, 150);
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
  EXPECT_FALSE(breakSeen) << "Space opened the display's break dialog";
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_TRUE(m_scores.m_seen[0].request.savable);
  // Exact: no value (9999.0) would pass a lower bound.
  EXPECT_EQ(RunData().values[0], 6.0) << "Nlu_tp: the taps with Space";
}

TEST_F(RealRun, AHostTimedPartShowsItsSignalAndTimesTheKeys) {
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  // Two trials: each signal is answered 250 ms after its onset on the
  // run's clock (its responses count from 100 ms to 1500 ms after it).
  constexpr uint32_t kAnswerMs = 250;
  constexpr int32_t kValidEndMs = 1500;
  for (int trial = 0; trial < 2; ++trial) {
    ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return LitAroundCentre(40) > 0; })) << "the square is on the testee's screen";
    const uint32_t onset = m_dialog->Machine().GetTimes().signalOn;
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->Timer().GetElapsedMs() >= onset + kAnswerMs; }));
    m_x.KeyNamed("Shift_L", true);
    m_x.Flush();
    Pump(80);
    m_x.KeyNamed("Shift_L", false);
    m_x.Flush();
    ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") != 0; }));
  }
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_EQ(m_scores.m_seen[0].variableCount, 2) << "one Present per signal";
  ASSERT_EQ(m_dialog->Machine().GetResponseCount(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The key reached the run, timed from the onset: not before it was
    // pressed, within the responses' window.
    EXPECT_GE(RunData().reactionTime[0][i], static_cast<int32_t>(kAnswerMs)) << i;
    EXPECT_LT(RunData().reactionTime[0][i], kValidEndMs) << i;
    EXPECT_EQ(RunData().responseCode[0][i], 1) << "the left key";
  }
}

// The run takes the pointer's movement from the input layer alone; while it
// holds the testee's screen, the toolkit gets none of it for that window. A
// mouse far faster than a hand (a faulty device, injected input) filled the
// toolkit's X queue faster than the user-interface thread emptied it: the
// queue, and with it the program's memory, grew without end, and the run's
// own events waited behind the movements. Here the user-interface thread
// does not look at its events while the flood comes, so all the server sent
// it waits in its queue: no movement, but the click. The input layer has
// summed every movement exactly.
TEST_F(RealRun, AFloodOfPointerMotionOverTheTesteesScreenStaysOutOfTheToolkit) {
  constexpr int kMoves = 5000;
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }))
      << "the run is going";
  Display* toolkit = wxGetX11Display();
  ASSERT_NE(toolkit, nullptr);
  m_x.Sync();
  Pump(20);
  MouseState mouse;
  qel::ReadMouse(&mouse);  // the movement so far
  const int motionBefore = QueuedXIEvents(toolkit, XI_Motion);
  const int pressesBefore = QueuedXIEvents(toolkit, XI_ButtonPress);
  int dx = 0;
  int dy = 0;
  for (int i = 0; i < kMoves; ++i) {
    const int x = i % 2 == 0 ? 3 : -2;
    const int y = i % 3 == 0 ? 1 : 0;
    m_x.Move(x, y);
    dx += x;
    dy += y;
  }
  m_x.Click(1);
  m_x.Sync();
  EXPECT_EQ(QueuedXIEvents(toolkit, XI_Motion) - motionBefore, 0) << "movements the toolkit was sent";
  EXPECT_EQ(QueuedXIEvents(toolkit, XI_ButtonPress) - pressesBefore, 1) << "the click reaches the toolkit";
  qel::ReadMouse(&mouse);
  EXPECT_EQ(mouse.lX, dx);
  EXPECT_EQ(mouse.lY, dy);
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
}

// The signal's frame is drawn ahead of its planned onset and handed to the
// X server at the onset without any turn of the user-interface thread. Here
// that thread is held from the moment a signal is armed until the frame is
// on the screen, as a connection of the test's own sees it: the frame
// reaches the screen while the thread is still held (the screen was black
// after the hold began and lit before it ended). A frame that waited for
// the thread would never come within the hold. How close to its onset the
// frame comes is measured by the run benchmark.
TEST_F(RealRun, ASignalReachesTheScreenWhileTheUserInterfaceThreadIsBusy) {
  constexpr int kHeldTrials = 3;
  constexpr int kSignals = 12;
  constexpr int64_t kHoldLimitNs = 20'000'000'000;
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  m_task.TaskPartTrials[0] = kSignals;
  XPixelWatch screen;
  ASSERT_TRUE(screen.IsOk());
  FakeProject project;
  ASSERT_TRUE(m_dialog->RunTest(&project, "P01", "Model"));
  const CRunMachine& machine = m_dialog->Machine();
  // The testee's screen is up and has shown a first signal.
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(machine.GetIndicator(1), "!") == 0; }));
  int held = 0;
  int early = 0;
  while (held < kHeldTrials) {
    // The next signal armed: its frame is not drawn yet.
    ASSERT_TRUE(PumpUntil([&] { return machine.GetSignalWords().state == CRunMachine::SignalState::kArmed; }))
        << "after " << held << " held signals (" << early << " came before the hold): phase "
        << static_cast<int>(machine.GetPhase()) << ", records " << machine.GetResponseCount();
    const size_t turnsBefore = screen.Turns().size();
    const int64_t holdStart = MonotonicNowNs();
    while (screen.Turns().size() == turnsBefore && MonotonicNowNs() < holdStart + kHoldLimitNs) {
    }
    const int64_t holdEnd = MonotonicNowNs();
    const std::vector<XPixelWatch::Turn> turns = screen.Turns();
    ASSERT_GT(turns.size(), turnsBefore) << "the frame waited for the user-interface thread";
    const XPixelWatch::Turn& turn = turns[turnsBefore];
    EXPECT_LT(turn.litNs, holdEnd);
    // The screen was last seen black before the hold began: the frame may
    // have been on its way already; the next signal is held instead.
    if (turn.blackNs < holdStart) {
      ++early;
      ASSERT_LT(held + early, kSignals - 1) << "too few signals armed before their frames";
      continue;
    }
    ++held;
    ASSERT_TRUE(PumpUntil([&] { return machine.GetSignalWords().state != CRunMachine::SignalState::kArmed; }));
  }
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
}

// The testee's screen behind the break bar shows the task's break screen
// (its break command, run again on every redraw of the display) from the
// moment the bar opens, after Help unfolds the break text and after Help
// folds it back: Flanker's signal is hidden at once, and Help changes
// nothing behind the bar. Read on the X server outside the bar: what the
// display presented last, which is what the break command drew.
TEST_F(RealRun, BehindTheBreakBarTheScreenShowsTheTasksBreakScreenFromItsOpening) {
  Load(QEL_OUTPUT_DIR "/QelFL.qet");
  ASSERT_EQ(m_task.TaskIdStr, "FL");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  CDDDisplay& display = Host().Display();
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(m_dialog->Machine().GetIndicator(1), "!") == 0; }));
  ASSERT_TRUE(PumpUntil([&] { return LitAroundCentre(150) > 0; })) << "Flanker's signal is on the screen";
  m_x.KeyNamed("Escape", true);
  m_x.Flush();
  ASSERT_TRUE(PumpUntil([&] { return display.BreakGetState() == kBreakOnScreen; })) << "the break bar opens";
  m_x.KeyNamed("Escape", false);
  m_x.Flush();
  CDlgDDBreak& bar = display.GetWndDD()->GetBreakDialog();
  ASSERT_TRUE(bar.IsOpen());

  auto expectBreakScreen = [&](const std::string& when) {
    std::string seen;
    PumpUntil([&] { return (seen = OffTheBreakScreen(display, bar)).empty(); }, 5000);
    EXPECT_EQ(seen, "") << when;
  };
  auto help = [&] {
    wxCommandEvent press(wxEVT_BUTTON, CDlgDDBreak::kIdHelp);
    press.SetEventObject(bar.GetWindow()->FindWindow(CDlgDDBreak::kIdHelp));
    bar.GetWindow()->GetEventHandler()->ProcessEvent(press);
  };
  expectBreakScreen("the bar opened");
  EXPECT_EQ(LitAroundCentre(150), 0) << "the signal is hidden at a break";
  help();
  ASSERT_TRUE(bar.IsExpanded());
  expectBreakScreen("Help unfolded the text");
  help();
  ASSERT_FALSE(bar.IsExpanded());
  expectBreakScreen("Help folded the text back");
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
}

// The operator's Escape while the feedback of a missed trial is on: the
// break takes that trial, which keeps its record (a miss) and is given
// again after "Continue"; the feedback is hidden and the break screen shows
// behind the bar. The feedback cannot end while the user-interface thread
// handles no event, so the Escape falls in it however slow the machine.
TEST_F(RealRun, AnEscapeDuringAMissesFeedbackGivesThatTrialAgain) {
  Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet");
  m_task.w.TaskFbk = kFeedbackVisual;
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  CRunMachine& machine = m_dialog->Machine();
  CDDDisplay& display = Host().Display();
  // The first trial goes unanswered: a miss, and its feedback.
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(machine.GetIndicator(CRunMachine::kIndFeedback), "!") == 0; }));
  m_x.KeyNamed("Escape", true);
  m_x.Flush();
  const auto seenBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (machine.GetBreakReason() != CRunMachine::BreakReason::kUser && std::chrono::steady_clock::now() < seenBy) {
    std::this_thread::yield();
  }
  ASSERT_EQ(machine.GetBreakReason(), CRunMachine::BreakReason::kUser) << "the beat saw the Escape";
  ASSERT_TRUE(PumpUntil([&] { return display.BreakGetState() == kBreakOnScreen; })) << "the break bar opens";
  m_x.KeyNamed("Escape", false);
  m_x.Flush();
  CDlgDDBreak& bar = display.GetWndDD()->GetBreakDialog();
  ASSERT_TRUE(bar.IsOpen());
  EXPECT_EQ(std::string(machine.GetBreakTitle()), "Trial 1 from 2: User Break!");
  EXPECT_STREQ(machine.GetIndicator(CRunMachine::kIndFeedback), "");
  std::string seen;
  PumpUntil([&] { return (seen = OffTheBreakScreen(display, bar)).empty(); }, 5000);
  EXPECT_EQ(seen, "") << "behind the bar";
  ASSERT_EQ(machine.GetResponseCount(), 2u);
  EXPECT_EQ(RunData().category[0][0], kCatMiss);
  EXPECT_EQ(RunData().category[0][1], kCatSkipped);

  // "Continue": the missed trial again, then the second; both answered.
  bar.Continue();
  for (uint32_t trial = 0; trial < 2; ++trial) {
    ASSERT_TRUE(PumpUntil([&] {
      return std::strcmp(machine.GetIndicator(CRunMachine::kIndSignal), "!") == 0 || !m_dialog->IsRunActive();
    }));
    ASSERT_TRUE(m_dialog->IsRunActive()) << "trial " << trial << " was given";
    EXPECT_EQ(machine.GetTrialIndex(), trial);
    const uint32_t onset = machine.GetTimes().signalOn;
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->Timer().GetElapsedMs() >= onset + 250; }));
    m_x.KeyNamed("Shift_L", true);
    m_x.Flush();
    Pump(80);
    m_x.KeyNamed("Shift_L", false);
    m_x.Flush();
    ASSERT_TRUE(PumpUntil([&] { return std::strcmp(machine.GetIndicator(CRunMachine::kIndSignal), "!") != 0; }));
  }
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
  ASSERT_EQ(machine.GetResponseCount(), 4u);
  EXPECT_EQ(RunData().category[0][2], kCatHit);
  EXPECT_EQ(RunData().category[0][3], kCatHit);
}

// Under a window manager the break bar takes the keyboard's focus as it
// opens. The testee's Escape held past the key's repeat, and a second
// Escape on the open bar, leave the one break open: one trial stored as
// skipped, the bar on the screen until the operator clicks "Continue".
// Before, every repeat of the held key answered the bar "Continue" and the
// run opened the next break at once: a dozen skipped trials in a second
// and a half, and the bar gone whenever the key was let go between the two.
TEST_F(RealRun, AnEscapeHeldOrPressedAgainKeepsItsOneBreakOpen) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  Load(QEL_OUTPUT_DIR "/QelFL.qet");
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  CRunMachine& machine = m_dialog->Machine();
  CDDDisplay& display = Host().Display();
  CDlgDDBreak& bar = display.GetWndDD()->GetBreakDialog();
  ASSERT_TRUE(PumpUntil([&] { return std::strcmp(machine.GetIndicator(CRunMachine::kIndSignal), "!") == 0; }));
  const auto hold = [&](int ms) {
    m_x.KeyNamed("Escape", true);
    m_x.Sync();
    Pump(ms);
    m_x.KeyNamed("Escape", false);
    m_x.Sync();
    Pump(300);
  };
  hold(1500);
  ASSERT_TRUE(bar.IsOpen()) << "the break is open";
  EXPECT_EQ(display.BreakGetState(), kBreakOnScreen);
  EXPECT_EQ(machine.GetResponseCount(), 1u) << "one trial stored as skipped";
  ASSERT_TRUE(PumpUntil([&] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && wxGetTopLevelParent(focus) == bar.GetWindow();
  })) << "the bar has the keyboard's focus";
  hold(80);
  ASSERT_TRUE(bar.IsOpen()) << "a second Escape leaves it open";
  EXPECT_EQ(display.BreakGetState(), kBreakOnScreen);
  EXPECT_EQ(machine.GetResponseCount(), 1u);
  EXPECT_EQ(RunData().category[0][0], kCatSkipped);

  // The operator's click on "Continue" answers it; the trial is given again.
  const wxRect button = bar.GetWindow()->FindWindow(wxID_CANCEL)->GetScreenRect();
  m_x.MoveTo(button.x + button.width / 2, button.y + button.height / 2);
  m_x.Click(1);
  m_x.Sync();
  ASSERT_TRUE(PumpUntil([&] { return !bar.IsOpen(); }));
  ASSERT_TRUE(PumpUntil([&] { return machine.GetPhase() == CRunMachine::Phase::kTrial; }));
  EXPECT_EQ(machine.GetTrialIndex(), 0u);
  EXPECT_EQ(machine.GetResponseCount(), 1u);
  m_dialog->AbortRun();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
}

}  // namespace qel
