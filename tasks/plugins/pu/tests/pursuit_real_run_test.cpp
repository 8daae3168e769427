// One real Pursuit run: the run dialog with the real 1 ms timer, the full
// screen on the X server, the mouse moved through the X test extension
// (read back as XInput 2 raw motion), sound on SDL's disk driver. The
// screen is looked at while the part runs: the green target and the white
// pointer, moved by exactly the mouse's movement.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>

#include "core/settings/SystemSettings.h"
#include "engine/input/InputDevices.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"

namespace qel {

using namespace test;

namespace {

using qel::test::Pump;
using qel::test::PumpUntil;
using qel::test::XScreenShot;
using qel::test::XTestInput;

constexpr uint32_t kGreenRgb = 0x00FF00;
constexpr uint32_t kWhiteRgb = 0xFFFFFF;

using Box = qel::test::ColourBox;

class PursuitRealRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_x.Ok());
    ASSERT_EQ(qel::EnumInputDevices(), 0);
    ResetSystemSettings();
    g_ButtonType = 0;  // the keyboard is the response device; the mouse moves the pointer
    m_library = std::make_unique<CTaskLibrary>();
    m_library->host = &Host();
    ASSERT_TRUE(m_library->Load(QEL_OUTPUT_DIR "/QelPU.qet", true));
    m_task.SetFromModelTask(m_library->modelDefault);
    m_task.library = m_library.get();
    RunData().SetTask(&m_task);
    XTestInput::SetSyncHook([] { qel::SyncInputEvents(); });
    m_dialog = new CDlgRun(nullptr, Host(), RunData());
    m_dialog->SetTask(&m_task);
    m_dialog->SetTitle(true);
    m_dialog->SetScoreDialogs(&m_scores);
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
    wxTheApp->ProcessIdle();
    if (m_library) m_library->Unload();
  }

  XTestInput m_x;
  std::unique_ptr<CTaskLibrary> m_library;
  CExpModelTask m_task;
  ScoreRecorder m_scores;
  CDlgRun* m_dialog = nullptr;
};

TEST_F(PursuitRealRun, ThePointerFollowsTheMouseOnTheScreenAndTheSamplesReachTheScores) {
  ASSERT_TRUE(m_dialog->RunPractice(nullptr, "P01", "Model"));
  const int cx = m_x.ScreenWidth() / 2;
  const int cy = m_x.ScreenHeight() / 2;
  // The part starts at once: the target and the pointer in the centre.
  // The first sample is taken before the target first moves on.
  Box first;
  ASSERT_TRUE(PumpUntil([&] { return (first = XScreenShot().Find(kGreenRgb)).count > 0; })) << "the target is shown";
  ASSERT_TRUE(PumpUntil([&] {
    const Box now = XScreenShot().Find(kGreenRgb);
    return now.count > 0 && (now.CentreX() != first.CentreX() || now.CentreY() != first.CentreY());
  })) << "the target glides";

  // The pointer's four strokes (a = 768 x 3 % / 4 = 5 pixels; from 5 to 9
  // around it) come to be centred where the mouse moved it.
  m_x.Move(150, 100);
  m_x.Flush();
  ASSERT_TRUE(PumpUntil([&] {
    const Box pointer = XScreenShot().Find(kWhiteRgb);
    return pointer.count > 0 && pointer.CentreX() == cx + 150 && pointer.CentreY() == cy + 100;
  })) << "the pointer follows the mouse";
  const XScreenShot shot;
  ASSERT_TRUE(shot.IsOk());
  const Box target = shot.Find(kGreenRgb);
  const Box pointer = shot.Find(kWhiteRgb);
  ASSERT_GT(target.count, 0);
  ASSERT_GT(pointer.count, 0);
  EXPECT_EQ(pointer.right - pointer.left, 18);
  EXPECT_EQ(pointer.bottom - pointer.top, 18);
  // The target glides near the centre, well away from the pointer.
  EXPECT_LT(std::abs(target.CentreX() - cx), m_x.ScreenHeight() / 2);
  EXPECT_LT(target.right - target.left, 12);

  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }));
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_EQ(m_scores.m_seen[0].variableCount, 1232);
  EXPECT_TRUE(m_scores.m_seen[0].request.practice);
  // A practice part: 15 s of samples, the first with the pointer on the
  // target, the last ones 150 and 100 pixels off it.
  ASSERT_EQ(m_task.trialCounts[0], 150u);
  EXPECT_EQ(RunData().values[0], 150.0) << "Nl_pu";
  EXPECT_EQ(RunData().category[0][0], 0);
  EXPECT_EQ(RunData().reactionTime[0][0], 0);
  const int32_t* times = RunData().responseCode[0];
  EXPECT_GE(times[149] - times[0], 14900);
  EXPECT_LE(times[149] - times[0], 14900 + 200) << "on the real clock, loosely";
}

}  // namespace

}  // namespace qel
