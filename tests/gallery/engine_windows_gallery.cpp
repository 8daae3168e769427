// The run's windows: the run dialog with Tapping, the tasks-available list of
// the program's plug-ins, the timer status, and the display's break,
// properties and settings dialogs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>

#include "core/settings/SystemSettings.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DlgDDBreak.h"
#include "display/ui/DlgDDWndProp.h"
#include "display/ui/DlgDDWndSet.h"
#include "display/ui/ScreenResources.h"
#include "display/ui/WndDD.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/ModelTaskEditor.h"
#include "engine/rundlg/RunBreakTexts.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "engine/rundlg/ui/DlgTasksAvailable.h"
#include "engine/timer/ManualTickSource.h"
#include "engine/timer/TimerMs.h"
#include "engine/timer/ui/DlgTimerStatus.h"
#include "include/qel/ModelTask.h"
#include "include/qel/Resources.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {

void NoBeat(intptr_t) {}

TEST(EngineWindows, RunDialogWithTapping) {
  // ResetSystemSettings comes first so that settings left by an earlier test in the same process
  // cannot change how the run dialog is drawn.
  ResetSystemSettings();
  ScoreRecorder scores;
  CTaskLibrary library;
  library.host = &Host();
  // The ASSERT ends the test if the Tapping plug-in cannot be loaded from the build output folder,
  // before any window is made.
  ASSERT_TRUE(library.Load(QEL_OUTPUT_DIR "/QelTP.qet", true));
  CExpModelTask task;
  // The task is a copy of the plug-in's default model task, and it keeps a pointer back to the
  // library. That makes `library` the owner that has to outlive both the task and the dialog.
  task.SetFromModelTask(library.modelDefault);
  task.library = &library;
  // RunData gets the task before the dialog is built from RunData(), so the dialog is constructed
  // over a run that already has its task.
  RunData().SetTask(&task);
  // The dialog has no parent and is made with new. Like every top-level window here, it is
  // released with Destroy, never with delete.
  auto* dialog = new CDlgRun(nullptr, Host(), RunData());
  dialog->SetScoreDialogs(&scores);
  dialog->SetTask(&task);
  dialog->SetTitle(true);
  ExpectDrawn(Snap(dialog, "run_dialog"), "run dialog");
  // Destroy on a top-level window only queues its deletion. Pump and ProcessIdle let that deletion
  // happen before Unload frees the library that the dialog's task points at.
  dialog->Destroy();
  Pump(30);
  wxTheApp->ProcessIdle();
  library.Unload();
}

TEST(EngineWindows, TasksAvailableWithTheProgramsPlugins) {
  SetTaskFolder(QEL_OUTPUT_DIR "/any");
  // The task folder must yield at least one plug-in; otherwise the tasks-available picture would
  // show an empty list.
  ASSERT_GT(FindTaskLibraries(&Host()), 0);
  auto* dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  ExpectDrawn(Snap(dialog, "tasks_available"), "tasks available");
  dialog->Destroy();
  Pump(30);
  wxTheApp->ProcessIdle();
  // The libraries are unloaded only after idle processing has deleted the dialog that listed them.
  UnloadTaskLibraries();
}

TEST(EngineWindows, TimerStatus) {
  // The manual tick source advances only when RunMs is called, so the timer has seen exactly 25 ms
  // on every run and the picture does not change between runs.
  ManualTickSource clock;
  CTimerMs timer(&clock);
  // The timer needs a beat function to start; NoBeat ignores the 0 it is given.
  ASSERT_TRUE(timer.Start(&NoBeat, 0));
  clock.RunMs(25);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "run");
  // The dialog holds the timer by reference and is parented to a throwaway frame.
  auto* dialog = new CDlgTimerStatus(frame, timer);
  dialog->SampleNow();
  ExpectDrawn(Snap(dialog, "timer_status"), "timer status");
  // The teardown order is dialog, then timer, then frame. The dialog is gone before the timer it
  // refers to stops, and the frame is destroyed last.
  dialog->Destroy();
  timer.Stop();
  frame->Destroy();
  Pump(30);
}

TEST(EngineWindows, DisplayBreakPropertiesAndSettings) {
  CDDDisplay display;
  ASSERT_TRUE(display.DisplayEnum());
  ASSERT_TRUE(display.CreateFullScreen(0, 0));
  display.SetInstResource(QelScreenResources());
  // The break texts of a run of Flanker that offers "Show", as the program carries them.
  display.m_breakText = BuildBreakTexts(SelectBreakTexts(1, kTaskFlagShowButton), "Flanker", [](uint32_t id) {
                          return QelLoadTextResource(&QelModuleResources(), id);
                        }).instruction;
  display.m_showButton = true;
  display.BreakSetTitle("Trial 3 from 40: User Break!");
  // The open-break command must return 1; otherwise there is no break dialog to take a picture of.
  ASSERT_EQ(display.SendMessageA(kDispCmdOpenBreak, 0), 1);
  CDlgDDBreak& pause = display.GetWndDD()->GetBreakDialog();
  ExpectDrawn(Snap(pause.GetWindow(), "display_break"), "break dialog");
  // Help unfolds the break text below the buttons.
  wxCommandEvent help(wxEVT_BUTTON, CDlgDDBreak::kIdHelp);
  help.SetEventObject(pause.GetWindow()->FindWindow(CDlgDDBreak::kIdHelp));
  pause.GetWindow()->GetEventHandler()->ProcessEvent(help);
  ASSERT_TRUE(pause.IsExpanded());
  ExpectDrawn(Snap(pause.GetWindow(), "display_break_help"), "break dialog with its help");
  // Continue closes the break before the properties dialog is opened from the same window.
  display.SendMessageA(kDispCmdContinue, 0);
  Pump(30);

  CWndDD* wnd = display.GetWndDD();
  // The context point gets a fixed value before the Properties menu command is sent through the
  // window's event handler.
  wnd->m_ptContext = wxPoint(0, 0);
  wxCommandEvent choose(wxEVT_MENU, CWndDD::kIdProperties);
  wnd->GetWindow()->GetEventHandler()->ProcessEvent(choose);
  ExpectDrawn(Snap(wnd->GetPropertiesDialog(), "display_properties"), "properties dialog");
  // Free releases the display. The settings dialog that follows has no parent and does not use it.
  display.Free();
  Pump(30);

  auto* settings = new CDlgDDWndSet(nullptr);
  ExpectDrawn(Snap(settings, "display_settings"), "settings dialog");
  settings->Destroy();
  Pump(30);
}

}  // namespace

}  // namespace qel
