/*
 * Drives a CTimerMs through a ManualTickSource on the test thread, so every figure is exact, and
 * checks the status dialog by the window ids of its fields. The cases cover the eight figures
 * after a known run of beats, refreshing through the dialog's own wxTimer, the two real-time texts
 * across rights and beat states, and the timer button opening the dialog modally.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/timer/ManualTickSource.h"
#include "engine/timer/TimerMs.h"
#include "engine/timer/ui/DlgTimerStatus.h"
#include "engine/timer/ui/TimerStatusButton.h"

namespace qel {

namespace {

// Beat callback that does nothing: these tests only read the timer's counters.
void NoOp(intptr_t) {}

class DlgTimerStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "run");
    // The real-time cases below show that a timer not started reads as "no beat running", so every
    // fixture test starts it here.
    ASSERT_TRUE(m_timer.Start(&NoOp, 0));
  }
  void TearDown() override {
    // The timer stops before the frame goes, and pending events are then processed so the
    // destroyed frame is dealt with before the next test.
    m_timer.Stop();
    m_frame->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  // An id that is missing or not a static text gives "<missing>", so it fails as a label mismatch
  // instead of a null dereference.
  wxString Field(wxWindow* dialog, int id) {
    auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(id));
    return text != nullptr ? text->GetLabel() : wxString("<missing>");
  }

  ManualTickSource m_clock;
  // Declared after m_clock, so it is built after the clock it points to and destroyed before it.
  CTimerMs m_timer{&m_clock};
  wxFrame* m_frame = nullptr;
};

TEST_F(DlgTimerStatusTest, ShowsTheTimerFiguresInItsEightFields) {
  // Trace: RunMs(2) gives 2 beats at 2 ms; AdvanceMs(5) moves the clock to 7; Beat gives beat 3
  // after a 5 ms gap, the one late beat; RunMs(1) gives beat 4 at 8 ms.
  m_clock.RunMs(2);
  m_clock.AdvanceMs(5);  // one beat delayed: gap 5
  m_clock.Beat();
  m_clock.RunMs(1);

  CDlgTimerStatus dialog(m_frame, m_timer);
  EXPECT_EQ(dialog.GetTitle(), "Timer Status");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdBeats), "4");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdElapsed), "8");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdLate), "1");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdLargestGap), "5");
  // The constructor samples once, from this thread, with no callback running: idle 1, busy 0, so
  // the load is 0 × 100 / 1 = 0.
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdIdle), "1");  // sampled outside the callback
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdBusy), "0");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdOverlapped), "0");
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdLoad), "0");
}

TEST_F(DlgTimerStatusTest, RefreshesOnItsOwnWindowTimer) {
  CDlgTimerStatus dialog(m_frame, m_timer);
  dialog.Show();
  // These beats come after the constructor's sample, so "7" can only appear through the dialog's
  // refresh timer. That timer fires only while events are processed, hence the loop of yields,
  // bounded at about 2000 ms.
  m_clock.RunMs(7);
  for (int i = 0; i < 2000 && Field(&dialog, CDlgTimerStatus::kIdBeats) != "7"; ++i) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Field(&dialog, CDlgTimerStatus::kIdBeats), "7");
  // More than one idle sample shows the refresh ran at least once beyond the constructor's sample.
  EXPECT_GT(dialog.Figures().idle, 1u);
  dialog.Hide();
}

// The dialog tells apart whether this process has the rights to real-time
// scheduling and whether the beat that runs got it; without a beat there is
// nothing scheduled to tell about.
struct RealTimeCase {
  const char* name;
  bool allowed;
  bool beating;
  bool beatInRealTime;
  // The expected labels of the rights field and the scheduling field.
  const char* rights;
  const char* scheduling;
};

class DlgTimerStatusRealTime : public ::testing::TestWithParam<RealTimeCase> {};

TEST_P(DlgTimerStatusRealTime, ShowsTheRightsAndWhatTheRunningBeatGot) {
  const RealTimeCase& c = GetParam();
  ManualTickSource clock;
  clock.SetRealTimeAllowed(c.allowed);
  clock.SetRealTime(c.beatInRealTime);
  CTimerMs timer(&clock);
  // Without a start the beat is not running, so the scheduling text is "no beat running" whatever
  // the rights are.
  if (c.beating) {
    ASSERT_TRUE(timer.Start(&NoOp, 0));
  }
  auto* frame = new wxFrame(nullptr, wxID_ANY, "run");
  {
    CDlgTimerStatus dialog(frame, timer);
    auto field = [&](int id) {
      auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(id));
      return text != nullptr ? text->GetLabel() : wxString("<missing>");
    };
    EXPECT_EQ(field(CDlgTimerStatus::kIdRealTimeRights), c.rights);
    EXPECT_EQ(field(CDlgTimerStatus::kIdRealTime), c.scheduling);
    // The beat ends while the dialog is open.
    timer.Stop();
    // Samples at once instead of waiting for a refresh. The rights were read once, when the
    // sampler was built, so they must stay as they were.
    dialog.SampleNow();
    EXPECT_EQ(field(CDlgTimerStatus::kIdRealTime), "no beat running");
    EXPECT_EQ(field(CDlgTimerStatus::kIdRealTimeRights), c.rights);
  }
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

// The name callback gives each case its readable name in the test output.
INSTANTIATE_TEST_SUITE_P(
    Rights, DlgTimerStatusRealTime,
    ::testing::Values(RealTimeCase{"NoBeatWithRights", true, false, false, "yes", "no beat running"},
                      RealTimeCase{"NoBeatWithoutRights", false, false, false, "no", "no beat running"},
                      RealTimeCase{"BeatInRealTime", true, true, true, "yes", "on"},
                      RealTimeCase{"BeatThatDidNotGetIt", true, true, false, "yes", "off"},
                      RealTimeCase{"BeatWithoutRights", false, true, false, "no", "off"}),
    [](const ::testing::TestParamInfo<RealTimeCase>& info) { return std::string(info.param.name); });

class ExpectTimerStatus : public wxExpectModalBase<CDlgTimerStatus, ExpectTimerStatus> {
 public:
  explicit ExpectTimerStatus(uint32_t* beatsSeen) : m_seen(beatsSeen) {}

 protected:
  // Called when the dialog is shown modally; it records the beats the dialog sampled and closes it
  // with OK.
  int OnInvoked(CDlgTimerStatus* dialog) const override {
    *m_seen = dialog->Figures().beats;
    return wxID_OK;
  }

 private:
  uint32_t* m_seen;
};

TEST_F(DlgTimerStatusTest, TheTimerButtonOpensTheDialogModally) {
  auto* button = new CTimerStatusButton(m_frame, m_timer);
  EXPECT_EQ(button->GetId(), 1131);
  // Three beats before the click, so the dialog's constructor sample already holds 3 when it
  // opens.
  m_clock.RunMs(3);
  uint32_t seen = 0;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  // wxTEST_DIALOG fails the test unless the click shows exactly this modal dialog.
  wxTEST_DIALOG(button->ProcessWindowEvent(click), ExpectTimerStatus(&seen));
  EXPECT_EQ(seen, 3u);
}

}  // namespace

}  // namespace qel
