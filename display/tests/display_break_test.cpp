// The command channel, the break dialog, the space bar and task dialogs.
#include <X11/keysym.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include <atomic>
#include <thread>

#include "display/tests/DisplayFixture.h"
#include "display/ui/DlgDDBreak.h"

namespace qel {

namespace display::test {
namespace {

// A plug-in's dialog: a plain 300 x 200 window.
class TaskDialog : public CDialogInst {
 public:
  // The id 700 given here is the one TaskDlgCreate and TaskDlgDestroy are called with in
  // TaskDialogIsPlacedByTheRule, and TaskDlgCreate reports that id back through m_taskDlgId.
  TaskDialog() : CDialogInst(nullptr, QelScreenResources(), 700) {}
  ~TaskDialog() override { DestroyWindow(); }
  // With m_failCreate set, no window is built and false is returned, which lets a test see
  // TaskDlgCreate answer 0. Otherwise it records whether the window was made on the main thread,
  // which the worker-thread test checks.
  bool CreateModeless(void* parent) override {
    if (m_failCreate) return false;
    m_dialog = new wxDialog(static_cast<wxWindow*>(parent), wxID_ANY, "Task", wxDefaultPosition, wxSize(300, 200),
                            wxBORDER_NONE);
    m_createdOnUiThread = wxIsMainThread();
    return true;
  }
  void* GetWindow() override { return m_dialog; }
  // Returns 77 without showing anything, so a modal command's result cannot be mistaken for the 0
  // or 1 the other commands answer. The parent it was handed is kept so a test can compare it with
  // the display's window.
  int RunModal(void* parent) override {
    m_modalParent = parent;
    return 77;
  }
  // A second call finds m_dialog null and returns false. The destructor also calls it, so a dialog
  // a test leaves open is destroyed with the object.
  bool DestroyWindow() override {
    if (!m_dialog) return false;
    m_dialog->Destroy();
    m_dialog = nullptr;
    return true;
  }

  wxDialog* m_dialog = nullptr;
  bool m_failCreate = false;
  bool m_createdOnUiThread = false;
  void* m_modalParent = nullptr;
};

class BreakTest : public DisplayTest {
 protected:
  // The caption, question and break text set here are what the Stop tests expect to find in the
  // recorded message box. Pump(30) lets the pending events of the new full-screen window run
  // before a test acts.
  void OpenFullScreen() {
    ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
    m_display.SetInstResource(QelScreenResources());
    m_display.m_stopCaption = "Stop run";
    m_display.m_stopQuestion = "Stop the task?";
    m_display.m_breakText = "Rest a moment.\nThen press Continue.";
    Pump(30);
  }
  wxWindow* Window() { return m_display.GetWndDD()->GetWindow(); }
  CDlgDDBreak& Break() { return m_display.GetWndDD()->GetBreakDialog(); }
  // Sends a button event straight to the dialog's handler instead of a pointer click, so the
  // handler has run by the time Click returns. The break dialog must already be open.
  void Click(int id) {
    wxDialog* dlg = Break().GetWindow();
    ASSERT_NE(dlg, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dlg->FindWindow(id));
    dlg->GetEventHandler()->ProcessEvent(click);
  }
  // A key-down delivered to the display window itself, the path the space-bar test counts beeps
  // on.
  void PressSpace() {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_SPACE;
    key.SetEventObject(Window());
    Window()->GetEventHandler()->ProcessEvent(key);
  }
  // Tests compare its count before and after a key press rather than from zero, since opening the
  // display may already have beeped.
  BeepCounter m_beeps;
};

TEST_F(BreakTest, CommandZeroOpensTheBreakDialogOnlyWithAResourceModule) {
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  // Before SetInstResource there is no module to build the dialog from, so the command answers 0
  // and nothing opens.
  EXPECT_EQ(m_display.SendMessageA(kDispCmdOpenBreak, 0), 0);  // no dialog module yet
  EXPECT_FALSE(Break().IsOpen());
  m_display.SetInstResource(QelScreenResources());
  m_display.m_breakText = "Rest <a> moment";
  m_display.BreakSetTitle("Trial 3 from 20: pause");
  EXPECT_EQ(m_display.SendMessageA(kDispCmdOpenBreak, 0), 1);
  ASSERT_TRUE(Break().IsOpen());
  EXPECT_EQ(m_display.BreakGetState(), kBreakOnScreen);
  wxDialog* dlg = Break().GetWindow();
  EXPECT_EQ(dlg->GetTitle(), "Trial 3 from 20: pause");
  EXPECT_EQ(dlg->FindWindow(wxID_CANCEL)->GetLabel(), "Continue");
  EXPECT_EQ(dlg->FindWindow(wxID_OK)->GetLabel(), "Stop");
  EXPECT_NE(dlg->FindWindow(CDlgDDBreak::kIdText), nullptr);
  EXPECT_EQ(dlg->FindWindow(CDlgDDBreak::kIdHelp)->GetLabel(), "Help");
  EXPECT_FALSE(dlg->FindWindow(CDlgDDBreak::kIdShow)->IsEnabled());
  EXPECT_EQ(dlg->GetPosition().y, 0);  // at the top of the display
  // Open already: refused, nothing changes.
  EXPECT_EQ(m_display.SendMessageA(kDispCmdOpenBreak, 0), 0);
  EXPECT_FALSE(m_display.BreakCreate());
  EXPECT_EQ(m_display.BreakGetState(), kBreakOnScreen);
  // The continue command closes it as "Continue".
  EXPECT_EQ(m_display.SendMessageA(kDispCmdContinue, 0), 0);
  EXPECT_FALSE(Break().IsOpen());
  EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
  // After a Continue, IsStopped(false) reports no stop and leaves the state at Continue. After a
  // Stop, IsStopped(true) moves the state on, as StopAsksAndNoKeepsTheDialog shows.
  EXPECT_FALSE(m_display.IsStopped(false));
  EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
}

TEST_F(BreakTest, ContinueWithoutADialogStillAnswersContinue) {
  OpenFullScreen();
  // No dialog is open here; the state is only marked as requested. The continue command still
  // settles it as Continue.
  m_display.BreakSetState(kBreakRequested);
  m_display.SendMessageA(kDispCmdContinue, 0);
  EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
}

TEST_F(BreakTest, ShowButtonFollowsTheHostsFlagAndHelpShowsTheText) {
  OpenFullScreen();
  m_display.m_showButton = true;
  ASSERT_TRUE(m_display.BreakCreate());
  wxDialog* dlg = Break().GetWindow();
  EXPECT_TRUE(dlg->FindWindow(CDlgDDBreak::kIdShow)->IsEnabled());
  // The dialog opens at its collapsed client height. Each Help click switches between the two
  // heights.
  EXPECT_EQ(dlg->GetClientSize().y, Break().GetCollapsedHeight());
  EXPECT_LT(Break().GetCollapsedHeight(), Break().GetExpandedHeight());
  Click(CDlgDDBreak::kIdHelp);
  EXPECT_TRUE(Break().IsExpanded());
  EXPECT_EQ(dlg->GetClientSize().y, Break().GetExpandedHeight());
  Click(CDlgDDBreak::kIdHelp);
  EXPECT_EQ(dlg->GetClientSize().y, Break().GetCollapsedHeight());
  Click(CDlgDDBreak::kIdShow);  // no action of its own
  EXPECT_TRUE(Break().IsOpen());
  Click(wxID_CANCEL);
  EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
}

TEST_F(BreakTest, StopAsksAndNoKeepsTheDialog) {
  OpenFullScreen();
  ASSERT_TRUE(m_display.BreakCreate());
  // The recorded message box answers No first: Stop asks once, the dialog stays and the state
  // stays OnScreen. Answering Yes then closes it as Stop.
  m_messages.Answer(kMsgAnswerNo);
  Click(wxID_OK);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].text, "Stop the task?");
  EXPECT_EQ(m_messages.Messages()[0].caption, "Stop run");
  EXPECT_EQ(m_messages.Messages()[0].style, kMsgYesNo | kMsgIconQuestion | kMsgDefault2);
  EXPECT_TRUE(Break().IsOpen());
  EXPECT_EQ(m_display.BreakGetState(), kBreakOnScreen);
  m_messages.Answer(kMsgAnswerYes);
  Click(wxID_OK);
  EXPECT_FALSE(Break().IsOpen());
  EXPECT_EQ(m_display.BreakGetState(), kBreakStop);
  // IsStopped(true) reports the stop and moves the state from Stop to StopSeen. A later
  // IsStopped(false) still reports stopped.
  EXPECT_TRUE(m_display.IsStopped(true));
  EXPECT_EQ(m_display.BreakGetState(), kBreakStopSeen);
  EXPECT_TRUE(m_display.IsStopped(false));
}

TEST_F(BreakTest, StopWithoutConfirmationEndsTheBreakAtOnce) {
  OpenFullScreen();
  // With this flag, Stop asks nothing: no message is recorded and the state is Stop at once.
  m_display.m_noStopConfirm = true;
  ASSERT_TRUE(m_display.BreakCreate());
  Click(wxID_OK);
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(m_display.BreakGetState(), kBreakStop);
}

TEST_F(BreakTest, SpaceBarOpensTheBreakInFullScreenOnly) {
  // In a windowed display the space bar only beeps once and opens no break dialog.
  ASSERT_TRUE(m_display.CreateWindowed(0, 200, 100));
  m_display.SetInstResource(QelScreenResources());
  PressSpace();
  EXPECT_EQ(m_beeps.Count(), 1);  // breaks are not allowed in a window
  EXPECT_FALSE(Break().IsOpen());

  OpenFullScreen();
  const int before = m_beeps.Count();
  PressSpace();
  // In full screen one press gives two beeps and opens the dialog. A second press while it is open
  // adds one more beep (three since before) and leaves the state OnScreen.
  EXPECT_EQ(m_beeps.Count() - before, 2);
  EXPECT_TRUE(Break().IsOpen());
  PressSpace();  // reaches the display while the dialog is open
  EXPECT_EQ(m_beeps.Count() - before, 3);
  EXPECT_EQ(m_display.BreakGetState(), kBreakOnScreen);
}

TEST_F(BreakTest, ARealSpaceKeyOpensTheBreak) {
  OpenFullScreen();
  XTestInput keys;
  // The pointer is put over the display before real key events are sent through the X server. The
  // test then waits for the dialog, expecting at least the two beeps a space press gives.
  keys.Warp(512, 384);
  keys.KeySym(XK_space, true);
  keys.KeySym(XK_space, false);
  keys.Sync();
  EXPECT_TRUE(PumpUntil([&] { return Break().IsOpen(); }));
  EXPECT_GE(m_beeps.Count(), 2);
}

TEST_F(BreakTest, TaskDialogIsPlacedByTheRule) {
  OpenFullScreen();
  TaskDialog task;
  // Without a module the call answers 0 and CreateModeless is never reached, so no window exists.
  EXPECT_EQ(m_display.TaskDlgCreate(&task, nullptr, 700, false), 0);  // no module
  EXPECT_EQ(task.m_dialog, nullptr);
  EXPECT_EQ(m_display.TaskDlgCreate(&task, QelScreenResources(), 700, true), 1);
  ASSERT_NE(task.m_dialog, nullptr);
  EXPECT_EQ(task.m_dialog->GetSize(), wxSize(300, 200));
  EXPECT_EQ(task.m_dialog->GetPosition(), wxPoint(412, 426));
  EXPECT_TRUE(task.m_dialog->IsShown());
  // Opening a task dialog shows the cursor and records the dialog's id on the display window.
  EXPECT_TRUE(m_display.GetWndDD()->m_cursorShow);
  EXPECT_EQ(m_display.GetWndDD()->m_taskDlgId, 700);
  EXPECT_EQ(m_display.TaskDlgDestroy(&task, QelScreenResources(), 700), 1);
  EXPECT_EQ(task.m_dialog, nullptr);
  // The dialog is gone after the first destroy, so a second one answers 0.
  EXPECT_EQ(m_display.TaskDlgDestroy(&task, QelScreenResources(), 700), 0);
  task.m_failCreate = true;
  EXPECT_EQ(m_display.TaskDlgCreate(&task, QelScreenResources(), 700, false), 0);
}

TEST_F(BreakTest, CommandsFromAWorkerThreadRunOnTheUserInterfaceThread) {
  OpenFullScreen();
  TaskDialog task;
  std::atomic<long> created{-1};
  // The main thread pumps events until the worker's call has returned and only then joins, since
  // the command is carried out on this thread. The atomic holds -1 until the worker stores the
  // result.
  std::thread worker([&] { created = m_display.TaskDlgCreate(&task, QelScreenResources(), 1, false); });
  ASSERT_TRUE(PumpUntil([&] { return created != -1; }));
  worker.join();
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(task.m_createdOnUiThread);
  std::atomic<int> opened{-1};
  std::thread breaker([&] { opened = m_display.BreakCreate() ? 1 : 0; });
  ASSERT_TRUE(PumpUntil([&] { return opened != -1; }));
  breaker.join();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(m_display.BreakGetState(), kBreakOnScreen);
}

TEST_F(BreakTest, PostedAndModalDialogCommands) {
  OpenFullScreen();
  TaskDialog task;
  // The window is built later with the display's window as its owner.
  EXPECT_EQ(m_display.DlgCreate(&task), 1);  // posted: created later
  EXPECT_EQ(task.m_dialog, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return task.m_dialog != nullptr; }));
  EXPECT_TRUE(task.m_dialog->IsShown());
  EXPECT_EQ(task.m_ownerWindow, Window());

  TaskDialog noModule;
  // With the module cleared, the posted create command builds no window.
  noModule.m_instResource = nullptr;
  m_display.PostMessageA(kDispCmdCreateDialog, reinterpret_cast<intptr_t>(&noModule));
  Pump(30);
  EXPECT_EQ(noModule.m_dialog, nullptr);

  // The modal command answers RunModal's 77 and passes the display's window as parent. A null
  // dialog answers 0, both by command and through DlgDoModal.
  EXPECT_EQ(m_display.SendMessageA(kDispCmdModalDialog, reinterpret_cast<intptr_t>(&task)), 77);
  EXPECT_EQ(task.m_modalParent, Window());
  EXPECT_EQ(m_display.SendMessageA(kDispCmdModalDialog, 0), 0);
  EXPECT_EQ(m_display.DlgDoModal(nullptr), 0);
  EXPECT_EQ(m_display.DlgDoModal(&task), 77);
  // An unknown command answers 0 when sent. Posting it answers 1, since it is only queued.
  EXPECT_EQ(m_display.SendMessageA(99, 0), 0);
  EXPECT_EQ(m_display.PostMessageA(99, 0), 1);
  Pump(10);
  // After Free, every command shown here answers 0, sent or posted.
  m_display.Free();
  EXPECT_EQ(m_display.PostMessageA(kDispCmdOpenBreak, 0), 0);
  EXPECT_EQ(m_display.SendMessageA(kDispCmdOpenBreak, 0), 0);
  EXPECT_EQ(m_display.TaskDlgCreate(&task, QelScreenResources(), 1, false), 0);
}

TEST_F(BreakTest, PostedBreakCommandOpensTheDialog) {
  OpenFullScreen();
  EXPECT_EQ(m_display.PostMessageA(kDispCmdOpenBreak, 0), 1);
  EXPECT_TRUE(PumpUntil([&] { return Break().IsOpen(); }));
  // BreakCancel closes the posted dialog as a Continue.
  m_display.BreakCancel();
  EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
}

TEST_F(BreakTest, FreeClosesAnOpenBreakDialog) {
  OpenFullScreen();
  ASSERT_TRUE(m_display.BreakCreate());
  // Free closes the open dialog but leaves the state at Requested rather than answering it. A new
  // full-screen display can then open a break again.
  m_display.Free();
  EXPECT_FALSE(Break().IsOpen());
  EXPECT_EQ(m_display.BreakGetState(), kBreakRequested);
  Pump(30);
  OpenFullScreen();
  EXPECT_TRUE(m_display.BreakCreate());
}

}  // namespace
}  // namespace display::test

}  // namespace qel
