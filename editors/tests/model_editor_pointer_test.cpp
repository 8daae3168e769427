// The model editor as the operator works it with the pointer through the X
// server when the task changes under the pages: the Variables page after a
// norm graph, the Trials page's preview, the tasks list's "Ver" column
// following the General page, a task added with "Add" in view; and the
// "Properties" of the Trials page's preview display from its context menu.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model/ExpModel.h"
#include "core/ui/ListCtrlQel.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DlgDDWndProp.h"
#include "display/ui/WndDD.h"
#include "editors/TrialsRules.h"
#include "editors/tests/EditorPointer.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/DlgTaskParVar.h"
#include "engine/library/TaskLibraries.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgTasksAvailable.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XScreenShot.h"

namespace qel {

using namespace test;

namespace {

class ModelEditorPointer : public EditorPointer {
 protected:
  void TearDown() override {
    m_prompts.SetAnswer(kAnswerNo);
    if (m_editor && m_editor->IsShown()) m_editor->OnCancel();
    m_editor = nullptr;
    EditorPointer::TearDown();
  }
  // The model editor on a loaded model of the plug-ins' default tasks.
  CDlgModel& Open(const std::vector<CTaskLibrary*>& libraries) {
    m_model.m_name = "Battery";
    m_model.m_loaded = 1;
    for (CTaskLibrary* library : libraries) m_model.AddTask(DefaultTask(*library));
    m_model.SetModified(false, true);
    m_editor = new CDlgModel(nullptr, &m_model, true, m_services);
    m_window = m_editor;
    m_editor->Show();
    return *m_editor;
  }
  // The operator clicks the row of the tasks list (its name), and the
  // editor's current task is that row's.
  void ClickTaskRow(int row) {
    CListCtrlQel& list = m_editor->TaskList();
    list.EnsureVisible(row);  // (the operator scrolls to it)
    ASSERT_TRUE(PumpUntil([&] {
      wxRect rect;
      return list.GetItemRect(row, rect) && rect.y >= 0 && rect.GetBottom() <= list.GetClientSize().y;
    })) << "row "
        << row << " in view";
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(row, rect));
    const int nameX = list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2) / 2;
    ClickAt(&list, wxPoint(rect.x + nameX, rect.y + rect.height / 2));
    ASSERT_TRUE(PumpUntil([&] { return m_model.GetCurrentTaskIndex() == row; })) << "the task of row " << row;
    ASSERT_TRUE(Answers());
  }
  // The operator clicks (twice: a double-click) a row of a page's list.
  void ClickListRow(wxListCtrl& list, int row, bool twice) {
    list.EnsureVisible(row);
    ASSERT_TRUE(PumpUntil([&] {
      wxRect rect;
      return list.GetItemRect(row, rect) && rect.y >= 0 && rect.GetBottom() <= list.GetClientSize().y;
    }));
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(row, rect));
    ClickAt(&list, wxPoint(rect.x + list.GetColumnWidth(0) / 2, rect.y + rect.height / 2));
    if (twice) {
      m_input.Click(kLeftButton);
      m_input.Sync();
    }
    ASSERT_TRUE(Answers());
  }

  CExpModel m_model;
  CDlgModel* m_editor = nullptr;
};

// The Variables page of the model editor: a norm graph shown for one task,
// then another task chosen in the tasks list shows that task's list and its
// count, with "Znorm" off and taking a click for a variable with a Z-score
// of the new task; back on the first task its own list shows again.
TEST_F(ModelEditorPointer, AnotherTaskAfterANormGraphShowsItsOwnVariables) {
  const std::vector<ZVariable> withZ = LibrariesWithZVariables();
  ASSERT_GE(withZ.size(), 2u) << "two plug-ins with Z variables";
  // Two tasks of different variable counts, the first and the last of the list.
  const ZVariable first = withZ.front();
  ZVariable second = withZ.back();
  for (const ZVariable& z : withZ) {
    if (DefaultTask(*z.library).GetScoreVariableCount() != DefaultTask(*first.library).GetScoreVariableCount()) {
      second = z;
    }
  }
  CDlgModel& editor = Open({first.library, ProgramLibrary("TP"), second.library});
  const int last = m_model.GetTaskCount() - 1;
  ClickTaskRow(0);
  editor.Tabs().SelectTab(kTabVariables);
  ASSERT_TRUE(Answers());
  CDlgTaskParVar& page = editor.Tabs().Variables();
  auto* znorm = FindControl<wxCheckBox>(&page, CDlgTaskParVar::kIdZnorm);
  auto* count = FindControl<wxStaticText>(&page, CDlgTaskParVar::kIdCount);
  ASSERT_TRUE(znorm && count);
  auto expectListOf = [&](int row) {
    const CExpModelTask& task = *m_model.GetTask(row);
    SCOPED_TRACE(task.TaskIdStr);
    EXPECT_FALSE(page.IsGraphShown());
    EXPECT_TRUE(PumpUntil([&] { return page.List().IsShownOnScreen(); })) << "the list in place of the graph";
    EXPECT_TRUE(page.List().IsEnabled());
    EXPECT_EQ(page.List().GetItemCount(), task.GetScoreVariableCount());
    EXPECT_EQ(count->GetLabel(), "Variables: " + std::to_string(task.GetScoreVariableCount()));
    EXPECT_FALSE(znorm->GetValue()) << "\"Znorm\" off";
    EXPECT_EQ(znorm->IsEnabled(), page.SelectedRow() >= 0 && task.HasZScore(page.SelectedRow()));
  };
  // The norm graph of the first task's Z variable (a double-click on it).
  ClickListRow(page.List(), first.row, true);
  ASSERT_TRUE(PumpUntil([&] { return page.IsGraphShown(); })) << "the double-click shows the graph";
  EXPECT_TRUE(znorm->GetValue());

  for (const int row : {last, 1, 0, last}) {
    ClickTaskRow(row);
    expectListOf(row);
    const CExpModelTask& task = *m_model.GetTask(row);
    int zRow = -1;
    for (int i = 0; i < task.GetScoreVariableCount() && zRow < 0; ++i) {
      if (task.HasZScore(i)) zRow = i;
    }
    if (zRow < 0) continue;  // (Tapping: no Z variable)
    // The new task's Z variable chosen, "Znorm" clicked: its graph.
    ClickListRow(page.List(), zRow, false);
    ASSERT_TRUE(PumpUntil([&] { return znorm->IsEnabled(); })) << "\"Znorm\" takes a click";
    // "Znorm" off and on again: the list, then the graph.
    for (const bool on : {true, false, true}) {
      Click(znorm);
      ASSERT_TRUE(PumpUntil([&] { return page.IsGraphShown() == on; })) << "\"Znorm\" shows the graph: " << on;
      EXPECT_EQ(znorm->GetValue(), on);
      EXPECT_TRUE(PumpUntil([&] { return page.List().IsShownOnScreen() == !on; }));
      EXPECT_EQ(count->GetLabel(), "Variables: " + std::to_string(task.GetScoreVariableCount()));
    }
  }
  EXPECT_FALSE(m_model.IsModified()) << "looking changes nothing";
}

// The tasks list's "Ver" column follows the version the General page's
// up-down steps to, clicked to both ends of its range, for every plug-in
// of more than one version.
TEST_F(ModelEditorPointer, TheVerColumnFollowsTheGeneralPagesVersion) {
  CDlgModel& editor = Open(std::vector<CTaskLibrary*>(ProgramLibraries().begin(), ProgramLibraries().end()));
  const std::vector<std::string> captions = ColumnCaptions(editor.TaskList());
  const auto at = std::find(captions.begin(), captions.end(), "Ver");
  ASSERT_NE(at, captions.end());
  const int verColumn = static_cast<int>(at - captions.begin());
  editor.Tabs().SelectTab(kTabGeneral);
  int walked = 0;
  for (int row = 0; row < m_model.GetTaskCount(); ++row) {
    ClickTaskRow(row);
    auto* upDown = FindControl<wxSpinButton>(&editor.Tabs().General(), CDlgTaskParGen::kIdVersionSpin);
    if (!upDown || !upDown->IsShownOnScreen() || !upDown->IsEnabled() || upDown->GetMax() <= upDown->GetMin()) {
      continue;
    }
    const CExpModelTask* task = m_model.GetTask(row);
    WalkUpDown(
        upDown,
        [&] {
          const std::string shown = editor.TaskList().GetItemText(row, verColumn).utf8_string();
          EXPECT_EQ(shown, std::to_string(task->w.TaskVersion)) << "the row's \"Ver\"";
          EXPECT_EQ(editor.TaskList().GetSelectedRow(), row) << "the row stays selected";
          return static_cast<int>(task->w.TaskVersion);
        },
        task->TaskIdStr + " version");
    ++walked;
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(walked, 1) << "a plug-in of several versions";
}

// The Trials page's preview of a trial chosen in one task's list is gone
// when another task is chosen in the tasks list (a task without trial
// lists shows none), and when the first task is chosen again.
TEST_F(ModelEditorPointer, TheTrialsPreviewIsClearedWhenTheTaskChanges) {
  // A task whose lists show, whose trial draws something.
  CTaskLibrary* withLists = nullptr;
  for (CTaskLibrary* library : ProgramLibraries()) {
    CExpModelTask task = DefaultTask(*library);  // the plug-in publishes its lists when a run is prepared
    task.library = library;
    task.PrepareRun(&RunData());
    if (!withLists && library->practiceTrialCount > 0 && std::string(task.TaskIdStr) != "TP" &&
        TrialsPageVisibility(task.w.TaskType, task.w.TaskFlags, task.w.TaskIntrContinue).lists) {
      withLists = library;
    }
  }
  ASSERT_NE(withLists, nullptr);
  CDlgModel& editor = Open({withLists, ProgramLibrary("TP")});
  ClickTaskRow(0);
  editor.Tabs().SelectTab(kTabTrials);
  ASSERT_TRUE(Answers());
  CDlgTaskParTrl& page = editor.Tabs().Trials();
  ASSERT_TRUE(page.HasPreviewDisplay());
  wxWindow* preview = page.FindWindow(CDlgTaskParTrl::kIdPreview);
  ASSERT_NE(preview, nullptr);
  auto lit = [preview] {
    const wxPoint origin = preview->ClientToScreen(wxPoint(0, 0));
    const wxSize size = preview->GetClientSize();
    const XScreenShot shot(origin.x, origin.y, size.x, size.y);
    return shot.CountLit();
  };
  CListCtrlQel& practice = page.List(CDlgTaskParTrl::kSourcePractice);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(PumpUntil([&] { return practice.GetItemCount() > 0 && practice.IsShownOnScreen(); }));
    ClickListRow(practice, 0, false);
    ASSERT_TRUE(PumpUntil([&] { return page.PreviewedCode() != nullptr && lit() > 0; })) << "the trial drawn";
    ClickTaskRow(1);
    EXPECT_EQ(page.PreviewedCode(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return lit() == 0; })) << "Tapping shows no trial of the task before";
    ClickTaskRow(0);
    EXPECT_TRUE(PumpUntil([&] { return lit() == 0; })) << "the first task again: no trial chosen yet";
    EXPECT_EQ(practice.GetSelectedRow(), -1);
  }
}

// "Add" clicked with a long model, the tasks-available dialog's two test
// tasks checked and added to the model's last two places (forty tasks, the
// most a model holds): the task added last is selected and in view, the
// list scrolled down to it, and "Add" is off.
TEST_F(ModelEditorPointer, ATaskAddedWithAddIsInView) {
  // The program's tasks fill the list; the tasks-available dialog offers the test plug-ins.
  SetTaskFolder(QEL_TEST_PLUGIN_DIR "/rundlg/Qel");
  ASSERT_EQ(FindTaskLibraries(&Host()), 2);
  for (int i = 0; i < GetTaskLibraryCount(); ++i) m_services.libraries.push_back(GetTaskLibrary(i));
  CDlgModel& editor = Open(std::vector<CTaskLibrary*>(ProgramLibraries().begin(), ProgramLibraries().end()));
  // Tasks of plug-ins this program folder does not hold, up to two short of the most.
  for (uint32_t number = 200; m_model.GetTaskCount() < kMaxModelTasks - 2; ++number) {
    CExpModelTask retired;
    retired.TaskId = number;
    retired.TaskIdStr = "R" + std::to_string(number);
    retired.TaskName = "Retired task";
    ASSERT_TRUE(editor.InsertTask(m_model.GetTaskCount(), retired));
  }
  CListCtrlQel& list = editor.TaskList();
  ClickTaskRow(0);
  const int before = m_model.GetTaskCount();
  wxRect lastRow;
  ASSERT_TRUE(list.GetItemRect(before - 1, lastRow));
  ASSERT_GT(lastRow.GetBottom(), list.GetClientSize().y) << "the list is longer than it shows";
  wxWindow* add = OwnControl(&editor, CDlgModel::kIdAdd);
  ASSERT_NE(add, nullptr);
  bool offered = false;
  wxTEST_DIALOG(
      {
        Click(add);
        EXPECT_TRUE(PumpUntil([&] { return offered; })) << "Add opens the tasks available";
      },
      ModalDrive<CDlgTasksAvailable>([&](CDlgTasksAvailable* dialog) {
        offered = true;
        dialog->Show();
        EXPECT_EQ(dialog->List().GetItemCount(), 2);
        for (int row = 0; row < dialog->List().GetItemCount(); ++row) dialog->List().SetRowCheck(row, true, false);
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        EXPECT_TRUE(PumpUntil([ok] { return ok->IsEnabled(); }));
        Click(ok);
        EXPECT_TRUE(PumpUntil([&] { return m_model.GetTaskCount() == before + 2; })) << "added";
        dialog->Hide();
        return wxID_CANCEL;
      }));
  ASSERT_EQ(m_model.GetTaskCount(), kMaxModelTasks);
  const int last = kMaxModelTasks - 1;
  EXPECT_EQ(m_model.GetTask(last - 1)->TaskIdStr, "CI");
  EXPECT_EQ(m_model.GetTask(last)->TaskIdStr, "SQ");
  EXPECT_EQ(list.GetSelectedRow(), last);
  EXPECT_TRUE(PumpUntil([&] {
    wxRect rect;
    return list.GetItemRect(last, rect) && rect.y >= 0 && rect.GetBottom() <= list.GetClientSize().y;
  })) << "the row added last is in view";
  ASSERT_TRUE(Answers());
  EXPECT_FALSE(add->IsEnabled()) << "a model of forty tasks takes no more";
  m_editor->OnCancel();
  m_editor = nullptr;
  m_window->Destroy();
  m_window = nullptr;
  Pump(10);
  UnloadTaskLibraries();
}

// A right-click on the Trials page's preview offers "Properties"; chosen
// with the pointer, it opens the display's properties dialog over the
// preview (a windowed display, its buffers listed); "Close" closes it, and
// the menu opens a new one afterwards. In the task dialog and in the model
// editor.
TEST_F(ModelEditorPointer, ThePreviewsPropertiesOpenFromItsContextMenu) {
  CTaskLibrary* library = ProgramLibrary("TP");
  ASSERT_NE(library, nullptr);
  CExpModelTask task = DefaultTask(*library);
  task.library = library;
  task.loaded = 1;
  for (const bool inEditor : {false, true}) {
    SCOPED_TRACE(inEditor ? "model editor" : "task dialog");
    CDlgTaskParTab* tabs = nullptr;
    if (inEditor) {
      tabs = &Open({library}).Tabs();
    } else {
      auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
      m_window = dialog;
      dialog->Show();
      tabs = &dialog->Tabs();
    }
    tabs->SelectTab(kTabTrials);
    ASSERT_TRUE(Answers());
    CDlgTaskParTrl& page = tabs->Trials();
    ASSERT_TRUE(page.HasPreviewDisplay());
    CWndDD& display = *page.PreviewDisplay().GetWndDD();
    wxWindow* preview = page.FindWindow(CDlgTaskParTrl::kIdPreview);
    ASSERT_EQ(display.GetWindow(), preview);
    for (int opening = 0; opening < 2; ++opening) {
      // The menu runs a loop of its own until it closes: the pointer
      // chooses its one item from a timer of that loop once it shows.
      int menuShown = 0;
      wxTimer chooser;
      chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const std::vector<XTopWindow> menus = m_screen.ViewableMenus();
        if (menus.empty()) return;
        const XTopWindow& menu = menus.back();
        m_input.MoveTo(menu.x + menu.width / 2, menu.y + menu.height / 2);
        m_input.Sync();
        if (++menuShown < 3) return;  // the item under the pointer lit first
        m_input.Click(kLeftButton);
        m_input.Sync();
        chooser.Stop();
      });
      chooser.Start(50);
      // (Pointed at within the page: the toolkit draws the preview's sunken
      // frame around the place the program gives the window.)
      const wxRect inPage = preview->GetRect();
      ClickAt(&page, inPage.GetPosition() + inPage.GetSize() / 2, kRightButton);
      ASSERT_TRUE(PumpUntil([&] { return display.GetPropertiesDialog() != nullptr; })) << "\"Properties\" opens";
      chooser.Stop();
      CDlgDDWndProp* properties = display.GetPropertiesDialog();
      ASSERT_TRUE(PumpUntil([&] { return properties->IsShownOnScreen(); }));
      EXPECT_NE(properties->GetTitle().Find("Windowed"), wxNOT_FOUND) << properties->GetTitle();
      auto* surfaces = FindControl<wxListCtrl>(properties, CDlgDDWndProp::kIdSurfaces);
      ASSERT_NE(surfaces, nullptr);
      ASSERT_GE(surfaces->GetItemCount(), 2);
      EXPECT_EQ(surfaces->GetItemText(0), "F");
      EXPECT_EQ(surfaces->GetItemText(1), "B");
      ASSERT_TRUE(Answers());
      Click(properties->FindWindow(wxID_CANCEL));
      ASSERT_TRUE(PumpUntil([&] { return display.GetPropertiesDialog() == nullptr; })) << "\"Close\" closes it";
      ASSERT_TRUE(Answers());
    }
    if (inEditor) {
      m_editor->OnCancel();
      m_editor = nullptr;
    }
    m_window->Destroy();
    m_window = nullptr;
    Pump(10);
  }
}

}  // namespace

}  // namespace qel
