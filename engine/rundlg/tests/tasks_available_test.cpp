// The list of loaded plug-ins, and adding the checked ones to a model.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <set>

#include "core/diagnostics/AssertLog.h"
#include "core/text/ImageIndex.h"
#include "core/ui/ListCtrlQel.h"
#include "engine/library/TaskLibraries.h"
#include "engine/rundlg/ModelTaskEditor.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgTasksAvailable.h"

namespace qel {

using namespace test;

namespace {

// Stands in for the model editor. It is a real, shown frame with a list box, so the dialog can
// take the frame as parent and be placed below the list. Each AddTask call is recorded as (mode,
// task id), and any id in m_refused is refused.
class FakeEditor final : public IModelTaskEditor {
 public:
  // The default corner keeps the frame well on screen; one test passes a point near the screen's
  // lower right corner instead.
  explicit FakeEditor(const wxPoint& at = wxPoint(50, 40)) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "Model", at, wxSize(400, 300));
    m_modelList = new wxListBox(m_frame, wxID_ANY, wxPoint(10, 10), wxSize(200, 120));
    m_frame->Show();
  }
  // Destroy only queues deletion of a top-level window; TearDown's pumping carries it out.
  ~FakeEditor() { m_frame->Destroy(); }
  bool AddTask(int mode, const CExpModelTask& task) override {
    m_added.emplace_back(mode, task.TaskIdStr);
    // A refused call is still recorded, so tests see every attempt and not only the accepted ones.
    return m_refused.count(task.TaskIdStr) == 0;
  }
  // Counted so that tests can check the editor is asked to refresh only when at least one task
  // went in.
  void RefreshModelList() override { ++m_refreshes; }
  wxWindow* GetEditorWindow() override { return m_frame; }
  wxWindow* GetModelListWindow() override { return m_modelList; }

  wxFrame* m_frame;
  wxListBox* m_modelList;
  std::set<std::string> m_refused;
  std::vector<std::pair<int, std::string>> m_added;
  int m_refreshes = 0;
};

class TasksAvailable : public ::testing::Test {
 protected:
  // Destroying the dialog and then pumping events and idle time completes its deferred deletion.
  // Unloading the libraries afterwards lets each test start with no dialog and no plug-ins loaded.
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump();
    wxTheApp->ProcessIdle();
    UnloadTaskLibraries();
  }
  void LoadPlugins() {
    SetTaskFolder(RUNDLG_PLUGIN_DIR "/any");
    // The test plug-in folder holds exactly two plug-ins, with ids CI and SQ.
    ASSERT_EQ(FindTaskLibraries(&Host()), 2);
  }
  bool OkEnabled() { return m_dialog->FindWindow(wxID_OK)->IsEnabled(); }
  wxString OkLabel() { return m_dialog->FindWindow(wxID_OK)->GetLabel(); }
  wxString Count() { return m_dialog->FindWindow(CDlgTasksAvailable::kIdCount)->GetLabel(); }

  CDlgTasksAvailable* m_dialog = nullptr;
};

}  // namespace

// TearDown unloads every plug-in, so nothing is loaded here. With no owner the button keeps the
// plain "OK" caption and starts disabled.
TEST_F(TasksAvailable, NoPlugInGivesAnEmptyListAndNoOk) {
  m_dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  EXPECT_EQ(m_dialog->List().GetItemCount(), 0);
  EXPECT_EQ(Count(), "0");
  EXPECT_EQ(OkLabel(), "OK");
  EXPECT_FALSE(OkEnabled());
}

TEST_F(TasksAvailable, OneRowPerLoadedPlugInWithItsColumns) {
  LoadPlugins();
  m_dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  CListCtrlQel& list = m_dialog->List();
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Count(), "2");
  ASSERT_EQ(list.GetColumnCount(), 7);
  const char* const captions[] = {"No.", "Id", "Name", "Keys", "Vers", "Parts", "Vars"};
  for (int c = 0; c < 7; ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    list.GetColumn(c, column);
    EXPECT_EQ(column.GetText(), captions[c]);
    // "No." and "Keys" through "Vars" are right-aligned, while "Id" and "Name" are left-aligned.
    // These are the same columns that have negative entries in the dialog's width table.
    EXPECT_EQ(column.GetAlign(), c == 0 || c >= 3 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT) << c;
  }
  // Table order: the plug-ins load in name order.
  const char* const circle[] = {"1", "CI", "Circle", "2", "1", "2", "0"};
  // The rows are numbered 1 and 2 in column "No.", in the same order as the list rows.
  const char* const square[] = {"2", "SQ", "Square", "1", "1", "2", "0"};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(list.GetItemText(0, c), circle[c]) << c;
    EXPECT_EQ(list.GetItemText(1, c), square[c]) << c;
  }
  EXPECT_EQ(list.GetKey(1), "SQ");
  // Row images come from GetImageIndex, here of 90 as the plug-in reports it.
  EXPECT_EQ(list.GetRowImage(1), GetImageIndex(90));
  EXPECT_EQ(list.GetCheckState(0), 1) << "rows carry check boxes";
}

// Before the program's image lists exist, rows show no icon; before, the
// rows' image numbers tripped a wx assertion.
TEST_F(TasksAvailable, WithoutTheProgramsImagesTheDialogOpensWithoutAComplaint) {
  // The assertion sink collects every wx assertion message raised while the dialog is shown and
  // painted.
  std::vector<std::string> complaints;
  InstallAssertLog();
  SetAssertSink([&](const std::string& line) { complaints.push_back(line); });
  LoadPlugins();
  m_dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  // Show, Refresh, Update, yield and idle processing force a real paint, which is where row images
  // would be drawn.
  m_dialog->Show();
  m_dialog->List().Refresh();
  m_dialog->List().Update();
  wxYield();
  Pump();
  wxTheApp->ProcessIdle();
  // The sink is reset before the check, so later assertions no longer reach the lambda whose
  // captured vector is about to go out of scope.
  SetAssertSink(nullptr);
  EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// At its first size the dialog shows every column whole, the last ("Vars") too.
TEST_F(TasksAvailable, EveryColumnShowsAtTheDialogsFirstSize) {
  // The program's own plug-ins, with their long names.
  SetTaskFolder(QEL_OUTPUT_DIR "/Qel");
  // More than three plug-ins are expected here; their longer names widen the "Name" column.
  ASSERT_GT(FindTaskLibraries(&Host()), 3);
  m_dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  m_dialog->Show();
  Pump();
  wxTheApp->ProcessIdle();
  CListCtrlQel& list = m_dialog->List();
  int right = 0;
  for (int c = 0; c < list.GetColumnCount(); ++c) right += list.GetColumnWidth(c);
  // The summed column widths must fit within the list's client width, that is, its width without
  // borders.
  EXPECT_LE(right, list.GetClientSize().x) << "the columns are cut at the right";
}

// Opened from an editor whose tasks list ends low on the screen (and far to
// the right), the dialog is not placed below it beyond the screen: all of it
// shows, as close to the list as the screen lets it.
TEST_F(TasksAvailable, TheDialogStaysWithinTheScreenBelowALowEditor) {
  LoadPlugins();
  const wxRect area = wxDisplay(0u).GetClientArea();
  constexpr int kNearTheEdge = 150;
  // The editor sits 150 px in from the work area's right and bottom edges. The bottom-left corner
  // of its model list therefore lies near the bottom edge, where a dialog at least 300 px tall
  // cannot fit below it.
  FakeEditor editor(wxPoint(area.GetRight() - kNearTheEdge, area.GetBottom() - kNearTheEdge));
  Pump();
  m_dialog = new CDlgTasksAvailable(&editor, IModelTaskEditor::kAddAppend);
  m_dialog->Show();
  Pump();
  const wxRect shown = m_dialog->GetScreenRect();
  EXPECT_TRUE(area.Contains(shown)) << "at " << shown.x << "," << shown.y << " sized " << shown.width << "x"
                                    << shown.height << " on a screen of " << area.width << "x" << area.height;
  // KeepWithin clamps y to area bottom + 1 − height, so the dialog's bottom lands exactly on the
  // work area's bottom.
  EXPECT_EQ(shown.GetBottom(), area.GetBottom()) << "as low as the screen lets it";
}

TEST_F(TasksAvailable, CheckedTasksAreAddedAndRefusedOnesStayChecked) {
  LoadPlugins();
  FakeEditor editor;
  editor.m_refused = {"CI"};
  m_dialog = new CDlgTasksAvailable(&editor, IModelTaskEditor::kAddAppend);
  // ParentOf picks the editor's window over the parent argument whenever the editor has one.
  EXPECT_EQ(m_dialog->GetParent(), editor.m_frame);
  EXPECT_EQ(OkLabel(), "Add to model");
  EXPECT_FALSE(OkEnabled());
  // Here the editor lies near the top-left corner, so no clamping moves the dialog away from the
  // list's bottom-left corner.
  EXPECT_EQ(m_dialog->GetPosition(), editor.m_modelList->GetScreenRect().GetBottomLeft());

  CListCtrlQel& list = m_dialog->List();
  list.SetRowCheck(0, true, false);
  list.SetRowCheck(1, true, false);
  // Pumping delivers the list's notify events, and OnNotify enables OK once a row is checked.
  Pump();
  EXPECT_TRUE(OkEnabled());

  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  // The button event propagates from the button up to the dialog's OnOk binding, just as a real
  // click would.
  m_dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
  Pump();
  ASSERT_EQ(editor.m_added.size(), 2u);
  // Both checked rows are tried in row order with the mode given to the dialog; 1 is the value the
  // test expects for kAddAppend.
  EXPECT_EQ(editor.m_added[0], (std::pair<int, std::string>{1, "CI"}));
  EXPECT_EQ(editor.m_added[1], (std::pair<int, std::string>{1, "SQ"}));
  // CI stays checked because it was refused, yet OK is disabled: after any accepted task the
  // dialog disables OK regardless of rows still checked.
  EXPECT_TRUE(list.IsRowChecked(0)) << "refused by the editor";
  EXPECT_FALSE(list.IsRowChecked(1));
  EXPECT_EQ(editor.m_refreshes, 1);
  EXPECT_FALSE(OkEnabled());
  EXPECT_TRUE(m_dialog->IsShown() || !m_dialog->IsBeingDeleted()) << "the dialog stays open";

  // Unchecking the last checked row disables OK again; checking enables it.
  list.SetRowCheck(0, false, false);
  // This uncheck comes from the test and not from the dialog, so it is not swallowed by the
  // own-uncheck count.
  Pump();
  EXPECT_FALSE(OkEnabled());
  list.SetRowCheck(1, true, false);
  Pump();
  EXPECT_TRUE(OkEnabled());
}

TEST_F(TasksAvailable, NothingAddedLeavesTheListAndOkAsTheyWere) {
  LoadPlugins();
  FakeEditor editor;
  editor.m_refused = {"CI", "SQ"};
  // Both ids are refused, so nothing is added.
  m_dialog = new CDlgTasksAvailable(&editor, IModelTaskEditor::kAddInsert);
  EXPECT_EQ(OkLabel(), "Insert into model");
  m_dialog->List().SetRowCheck(1, true, false);
  Pump();
  m_dialog->AddCheckedTasks();
  ASSERT_EQ(editor.m_added.size(), 1u);
  // Only row 1 was checked, so only SQ is tried, with 2, the value the test expects for
  // kAddInsert.
  EXPECT_EQ(editor.m_added[0].first, 2);
  // With nothing added, AddCheckedTasks returns before the refresh and before OK is disabled, so
  // OK and the check stay as they were.
  EXPECT_EQ(editor.m_refreshes, 0);
  EXPECT_TRUE(OkEnabled());
  EXPECT_TRUE(m_dialog->List().IsRowChecked(1));
}

TEST_F(TasksAvailable, WithoutAnEditorOkChangesNothing) {
  LoadPlugins();
  m_dialog = new CDlgTasksAvailable(nullptr, IModelTaskEditor::kAddAppend);
  m_dialog->List().SetRowCheck(0, true, false);
  Pump();
  // OK is enabled by the check even without an editor; pressing it then does nothing.
  EXPECT_TRUE(OkEnabled());
  m_dialog->AddCheckedTasks();
  EXPECT_TRUE(m_dialog->List().IsRowChecked(0));
}

}  // namespace qel
