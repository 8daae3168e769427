// The General page's voice-key level test on the capture device (SDL's disk
// driver reading a known input), the Feedback page's sound test on the
// output device, and the signal and practice runs started from the editors
// on the real devices, the editor being the run's notify window.
#include <gtest/gtest.h>
#include <wx/button.h>

#include "common/NotifyCodes.h"
#include "core/settings/SystemSettings.h"
#include "editors/GeneralPageRules.h"
#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParFbk.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/EditorRunner.h"
#include "engine/input/InputDevices.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundService.h"
#include "engine/sound/tests/SoundTestEnvironment.h"
#include "engine/sound/voicekey/VoiceKey.h"
#include "engine/sound/voicekey/VoiceKeyChannel.h"
#include "tests/support/fakes/FakeTaskLibrary.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {

// The fixture adds nothing to EditorFixture; it only groups the level test and the sound test.
class VoiceTest : public EditorFixture {};

TEST_F(VoiceTest, TheLevelTestShowsTheLevelsOfTheCaptureInputAndStops) {
  TempFolder folder;
  // A 1 kHz tone, on the left channel at half scale, on the right at a fifth, for ten seconds.
  const std::string input = folder.File("voice.raw");
  // The sine below uses 8000 samples a second, so 8000 * 10 frames is the ten seconds of the
  // comment above; the lambda fills the left and right sample of frame i.
  ASSERT_TRUE(WriteCaptureFile(input, 8000 * 10, [](size_t i, int16_t& l, int16_t& r) {
    // A 1000 Hz tone at 8000 samples a second has 8 samples per cycle, so the pattern repeats
    // every 8 frames.
    const double wave = std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 8000.0);
    // Full scale for int16_t is 32768: half of it is 16384, and a fifth is 6553.6, rounded to 6554
    // for the right channel.
    l = static_cast<int16_t>(std::lround(16384 * wave));
    r = static_cast<int16_t>(std::lround(6554 * wave));
  }));
  // The variable is set before the devices are enumerated and the test is started, so the capture
  // reads this file through SDL's disk driver.
  setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  ASSERT_TRUE(EnumSoundDevices());

  FakeTaskLibrary library;  // a voice-key task's record
  library.loaded = 1;
  library.versionCount = 1;
  CExpModelTask task;
  task.TaskIdStr = "VK";
  task.TaskName = "Voice";
  task.w.TaskType = kResponseSingle;
  task.w.TaskFlags = kTaskFlagVoiceKey;
  // The low bits hold 100, which kSssScaleMask reads back at the end. 30 shifted by
  // kSssVoiceKeyShift is the threshold of 30 that the trigger check below relies on. The last bit
  // is the option that SetVoiceEnabled(false) later clears.
  task.w.TaskSSS = 100 | (30u << kSssVoiceKeyShift) | kSssVoiceKeyOption;
  task.library = &library;
  task.loaded = 1;
  // The dialog is created with new and released with Destroy() at the end, as wx top-level windows
  // are.
  auto* dlg = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
  dlg->Show();
  dlg->Tabs().SelectTab(kTabGeneral);
  Pump(20);
  CDlgTaskParGen& page = dlg->Tabs().General();
  EXPECT_TRUE(page.FindWindow(CDlgTaskParGen::kIdTestVoice)->IsEnabled());
  // The handler is called directly, as the now enabled button would call it.
  page.OnTestVoice();
  ASSERT_TRUE(page.IsTesting());
  EXPECT_FALSE(dlg->FindWindow(CDlgTaskPar::kIdSignals)->IsEnabled()) << "the test holds the run buttons";
  // What the voice key's level detector makes of the same input, fed directly.
  int expected[2] = {0, 0};
  // One second (8000 samples) of each channel's wave goes into a fresh detector at the voice key's
  // own rate and block count. The page's bars are then compared with what the detector yields,
  // within 3 percent.
  for (int ch = 0; ch < 2; ++ch) {
    CVoiceKeyChannel detector;
    detector.SetRate(CVoiceKey::kCaptureRate, CVoiceKey::kBlocks);
    for (size_t i = 0; i < 8000; ++i) {
      const double wave = std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 8000.0);
      detector.Feed(static_cast<int16_t>(std::lround((ch == 0 ? 16384 : 6554) * wave)));
    }
    expected[ch] = LevelPercent(detector.Level());
  }
  // Half scale must read above a fifth; otherwise the left and right checks below could not tell
  // the channels apart.
  ASSERT_GT(expected[0], expected[1]);
  EXPECT_EQ(page.TriggerIcon(), EditorIcon::kVoiceAtRest);
  // The wait ends once the left bar is within 3 of its expected value. The longer pump that
  // follows lets both bars settle before the near-equal checks.
  ASSERT_TRUE(PumpUntil([&] { return page.LeftPercent() >= expected[0] - 3; }));
  Pump(300);
  EXPECT_NEAR(page.LeftPercent(), expected[0], 3);
  EXPECT_NEAR(page.RightPercent(), expected[1], 3);
  // The left channel at half scale is above the threshold of 30: the indicator lights.
  EXPECT_TRUE(PumpUntil([&] { return page.TriggerIcon() == EditorIcon::kVoiceTriggered; }));
  // Another tab stops the test and gives the run buttons back.
  dlg->Tabs().SelectTab(kTabFeedback);
  Pump(20);
  EXPECT_FALSE(page.IsTesting());
  EXPECT_EQ(page.TriggerIcon(), EditorIcon::kVoiceAtRest) << "a test that ends puts the lamp out";
  EXPECT_TRUE(dlg->FindWindow(CDlgTaskPar::kIdSignals)->IsEnabled());
  // Disabling the voice key ends a running test too.
  dlg->Tabs().SelectTab(kTabGeneral);
  page.OnTestVoice();
  ASSERT_TRUE(page.IsTesting());
  // Turning the voice key off stops the test and clears only the option bit in TaskSSS, as the two
  // checks below show.
  page.SetVoiceEnabled(false);
  EXPECT_FALSE(page.IsTesting());
  EXPECT_EQ(task.w.TaskSSS & kSssVoiceKeyOption, 0u);
  EXPECT_EQ(task.w.TaskSSS & kSssScaleMask, 100u) << "the other bits kept";
  dlg->Destroy();
  // Unset so that later tests do not read this file as capture input.
  unsetenv("SDL_DISKAUDIOFILEIN");
}

TEST_F(VoiceTest, TheSoundTestPlaysTheChosenSoundAndAClickStopsIt) {
  TempFolder folder;
  // Output goes to a file in the temporary folder through SDL's disk driver, set before the
  // devices are enumerated.
  setenv("SDL_DISKAUDIOFILE", folder.File("out.raw").c_str(), 1);
  ASSERT_TRUE(EnumSoundDevices());
  CTaskLibrary* library = LibraryWithFlags(0x10000);
  ASSERT_NE(library, nullptr);
  CExpModelTask task = DefaultTask(*library);
  task.library = library;
  task.loaded = 1;
  task.w.TaskFbk = FeedbackWord(kFeedbackAudio, 2);
  auto* dlg = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
  dlg->Show();
  dlg->Tabs().SelectTab(kTabFeedback);
  Pump(20);
  CDlgTaskParFbk& page = dlg->Tabs().Feedback();
  // The page plays on the first output device, whatever device runs play on.
  const int runsDevice = g_SoundInd;
  g_SoundInd = -1;
  page.TestSound(2);
  g_SoundInd = runsDevice;
  ASSERT_TRUE(page.IsPlaying());
  EXPECT_EQ(ChosenSoundOutput(), CDlgTaskParFbk::kProbeSoundDevice);
  // While a sound plays, its Probe button reads "Stop".
  EXPECT_EQ(page.FindWindow(CDlgTaskParFbk::kProbeIds[2])->GetLabel(), "Stop");
  page.TestSound(4);  // any Probe while playing only stops
  EXPECT_FALSE(page.IsPlaying());
  EXPECT_EQ(page.FindWindow(CDlgTaskParFbk::kProbeIds[2])->GetLabel(), "Probe");
  page.TestSound(0);
  ASSERT_TRUE(page.IsPlaying());
  EXPECT_TRUE(PumpUntil([&] { return !page.IsPlaying(); })) << "the test ends by itself";
  // No prompt was shown at any point of the test.
  EXPECT_TRUE(m_prompts.ShownTexts().empty());
  dlg->Destroy();
  unsetenv("SDL_DISKAUDIOFILE");
}

// The fixture loads a real run-dialog plug-in and wires a CEditorRunner into m_services.runs, so
// the editors' run buttons start real runs. Each score goes to m_scores.
class EditorRuns : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Input devices are enumerated and the system settings reset before any run, with the keyboard
    // as button type.
    ASSERT_EQ(EnumInputDevices(), 0);
    ResetSystemSettings();
    g_ButtonType = 0;  // the keyboard
    m_library = std::make_unique<CTaskLibrary>();
    m_library->host = &Host();
    ASSERT_TRUE(m_library->Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet", true));
    // The runner and library are registered in m_services before any dialog is built, since the
    // dialogs copy nothing and read m_services when they run.
    m_runner = std::make_unique<CEditorRunner>(Host(), RunData(), &m_scores);
    m_services.runs = m_runner.get();
    m_services.libraries.push_back(m_library.get());
  }
  void TearDown() override {
    // The runner goes first, then pending events are pumped, then the fixture tears down, and the
    // library is unloaded last.
    m_runner.reset();
    Pump(20);
    EditorFixture::TearDown();
    if (m_library) m_library->Unload();
  }
  ScoreRecorder m_scores;
  std::unique_ptr<CTaskLibrary> m_library;
  std::unique_ptr<CEditorRunner> m_runner;
};

TEST_F(EditorRuns, SignalAndPracticeRunsStartFromTheModelEditorAndEndCleanly) {
  CExpModel model;
  model.m_name = "Runs";
  model.m_loaded = 1;
  CExpModelTask task;
  task.SetFromModelTask(m_library->modelDefault);
  model.AddTask(task);
  auto* dlg = new CDlgModel(nullptr, &model, true, m_services);
  dlg->Show();
  Pump(30);
  ASSERT_EQ(model.GetTask(0)->library, m_library.get());
  wxWindow* signals = dlg->FindWindow(CDlgModel::kIdSignals);
  wxWindow* practice = dlg->FindWindow(CDlgModel::kIdPractice);
  ASSERT_TRUE(signals->IsEnabled());
  // Both runs use the same dialog, so its notices accumulate: kind 0 is the signals run, kind 1
  // the practice run.
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    if (kind == 0) dlg->RunSignals();
    else dlg->RunPractice();
    ASSERT_TRUE(PumpUntil([&] { return !m_runner->IsRunActive(); }, 30000)) << "the run ends by itself";
    Pump(50);
    // After kind 0 the first 2 entries are expected (started, ended); after kind 1 all 4, since 2
    // * (kind + 1) gives 2 and then 4.
    const std::vector<int> told = {kNotifyRunStarted, kNotifyRunEnded, kNotifyRunStarted, kNotifyRunEnded};
    EXPECT_EQ(dlg->RunNotices(), std::vector<int>(told.begin(), told.begin() + 2 * (kind + 1)))
        << "the editor is the run's notify window";
    EXPECT_TRUE(signals->IsEnabled()) << "the editor was told of the end";
    // The focus lands on the button matching m_focusAfterRun, which RunSignals or RunPractice set
    // before starting.
    EXPECT_EQ(wxWindow::FindFocus(), kind == 0 ? signals : practice) << "focus back on the button that started it";
  }
  // Only the practice run records a score, so one entry is left after both kinds.
  EXPECT_EQ(m_scores.m_seen.size(), 1u) << "the practice run's score; the signals run has none";
  dlg->OnCancel();
  dlg->Destroy();
}

TEST_F(EditorRuns, ARunStartsFromTheTaskDialogToo) {
  CExpModelTask task;
  task.SetFromModelTask(m_library->modelDefault);
  task.library = m_library.get();
  task.loaded = 1;
  auto* dlg = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
  dlg->Show();
  Pump(20);
  dlg->RunPractice();
  // RunPractice returns while the run is still active, so the buttons are checked mid-run.
  ASSERT_TRUE(m_runner->IsRunActive());
  EXPECT_FALSE(dlg->FindWindow(CDlgTaskPar::kIdPractice)->IsEnabled()) << "no second run while one goes";
  // Closing the dialog ends the run.
  dlg->OnCancel();
  EXPECT_TRUE(PumpUntil([&] { return !m_runner->IsRunActive(); }));
  dlg->Destroy();
}

}  // namespace

}  // namespace qel
