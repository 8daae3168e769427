// The testee search dialog under the X server: its three modes, the
// caller's list checked on OK, and the tree filters sent (never queued) to
// the parent, so none is left behind when the dialog closes.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <vector>

#include "admin/tests/AdminTestProject.h"
#include "admin/ui/DlgTesteeSearch.h"
#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/lists/ListRows.h"
#include "core/ui/ListCtrlQel.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace test {
namespace {

// Sends the button event straight to the control found by id, with no Pump, so whatever the
// handler does synchronously is visible at once to the caller; the id must name a window inside
// the dialog.
void Press(wxWindow* dialog, int id) { SendControlEvent(dialog->FindWindow(id), wxEVT_BUTTON, 0); }
bool Enabled(wxWindow* dialog, int id) { return dialog->FindWindow(id)->IsEnabled(); }

// The page that opened the search: copies every tree filter it is given.
class FilterReceiver : public wxFrame {
 public:
  FilterReceiver() : wxFrame(nullptr, wxID_ANY, "page") {
    Bind(QEL_EVT_NOTIFY, [this](CQelNotifyEvent& e) {
      // Keeps only tree filter notifications and copies the filter out of the payload at once, so
      // the vector owns its filters rather than pointing into the event.
      if (e.GetCode() == kNotifyFilterTree) filters.push_back(*reinterpret_cast<const CTesteeFilter*>(e.GetPayload()));
    });
  }
  // Filters in the order received; tests count them right after a press and again after pumping,
  // which tells a filter sent during the press from one delivered later.
  std::vector<CTesteeFilter> filters;
};

class TesteeSearchDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The ids are chosen so that a leading "12" matches 1201, 1202 and 12ab, while 1301 has no 12
    // and x12 has it only at the end.
    const QelDateTime born = QelDateTime::FromDate(1970, 1, 2);
    for (const char* id : {"1201", "1202", "1301", "x12", "12ab"})
      m_project.m_data.AddTestee(id, "Clinic", "First", "Doe", born, 0, 0, nullptr, {});
    // The frame is never shown; it is the dialog's parent and receives its notifications, and it
    // also owns the caller list made in one test.
    m_parent = new FilterReceiver();
  }
  void TearDown() override {
    // The dialog goes before its parent, and the pump lets wx carry out the delayed deletions of
    // both top-level windows before the next test builds new ones.
    if (m_dialog) m_dialog->Destroy();
    m_parent->Destroy();
    Pump(20);
  }

  // Each call overwrites m_dialog, so a test that opens twice destroys the first dialog itself;
  // markList is the caller's list whose rows OK checks.
  CDlgTesteeSearch* Open(const CTesteeSearchOptions& options, IAdminProject* project,
                         CListCtrlQel* markList = nullptr) {
    m_dialog = new CDlgTesteeSearch(m_parent, project, "", markList, options);
    m_dialog->Show();
    Pump(20);
    return m_dialog;
  }
  // ASSERT_TRUE in a void helper returns only from the helper, so a disabled Search button fails
  // the test but the calling test body keeps running.
  void Find(const char* id) {
    FindControl<wxTextCtrl>(m_dialog, CDlgTesteeSearch::kIdIdPattern)->SetValue(id);
    ASSERT_TRUE(Enabled(m_dialog, CDlgTesteeSearch::kIdSearch));
    Press(m_dialog, CDlgTesteeSearch::kIdSearch);
    Pump(20);
  }
  // Keys are read row by row, so comparisons check the order of the found rows as well as their
  // set.
  std::vector<std::string> Rows() {
    std::vector<std::string> keys;
    for (int r = 0; r < m_dialog->List().GetItemCount(); ++r) keys.push_back(m_dialog->List().GetKey(r));
    return keys;
  }

  PromptRecorder m_messages;
  AdminTestProject m_project;
  FilterReceiver* m_parent = nullptr;
  CDlgTesteeSearch* m_dialog = nullptr;
};

TEST_F(TesteeSearchDialogTest, WithoutAnOpenProjectNothingCanBeSearched) {
  AdminTestProject closed;
  closed.m_path.clear();
  // A null project and one whose path is cleared must both leave every searching and confirming
  // control disabled.
  for (IAdminProject* project : {static_cast<IAdminProject*>(nullptr), static_cast<IAdminProject*>(&closed)}) {
    Open({true, true, true}, project);
    for (int id :
         std::vector<int>{CDlgTesteeSearch::kIdIdPattern, CDlgTesteeSearch::kIdCode, CDlgTesteeSearch::kIdIgnoreCase,
                          CDlgTesteeSearch::kIdList, CDlgTesteeSearch::kIdSearch, wxID_OK})
      EXPECT_FALSE(Enabled(m_dialog, id)) << id;
    // Destroyed inside the loop so the second Open does not leave the first dialog behind, since
    // only m_dialog is destroyed in TearDown.
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
}

TEST_F(TesteeSearchDialogTest, TwoDigitsFindExactlyTheIdsBeginningWithThem) {
  Open({false, false, true}, &m_project);
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeSearch::kIdPath)->GetValue(), "/data/Study.qep");
  Find("12");
  // Of the five ids, "1301" lacks "12" and "x12" has it only at the end, which leaves three rows.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1201", "1202", "12ab"}));
  EXPECT_EQ(m_dialog->FindWindow(CDlgTesteeSearch::kIdFound)->GetLabel(), "Found 3");
  EXPECT_FALSE(Enabled(m_dialog, CDlgTesteeSearch::kIdSearch));  // until a pattern changes
  EXPECT_FALSE(Enabled(m_dialog, wxID_OK));
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTesteeSearch::kIdMarkAll)->IsShown());

  // Select one: a selected row enables OK; a double-click confirms it.
  m_dialog->List().SelectRow(1);
  // The pump lets the selection event reach the dialog before the Selected field and OK are read;
  // row 1 is 1202.
  Pump(30);
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeSearch::kIdSelected)->GetValue(), "1202");
  EXPECT_TRUE(Enabled(m_dialog, wxID_OK));
  // The activation is built by hand for row 2, so the id confirmed is 12ab, taken from the event's
  // item index and not from the row selected before.
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, CDlgTesteeSearch::kIdList);
  activate.m_itemIndex = 2;
  activate.SetEventObject(&m_dialog->List());
  m_dialog->List().ProcessWindowEvent(activate);
  Pump(30);
  EXPECT_EQ(m_dialog->GetSelectedId(), "12ab");
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  EXPECT_FALSE(m_dialog->IsShown());
}

// The testees found show as the project's testee lists show them.
TEST_F(TesteeSearchDialogTest, TheTesteesFoundShowAsTheTesteeListsShowThem) {
  m_project.m_data.AddTestee("1250", "Clinic", "Ann", "O'Neil", QelDateTime::FromDate(1961, 7, 4), 1, 1, nullptr, {});
  Open({true, true, false}, &m_project);
  Find("125");
  CListCtrlTestees& list = m_dialog->List();
  const std::vector<std::string> captions = {"No.",     "Id",   "Code", "Birth date", "First name",
                                             "Surname", "Pref", "User", "Date",       "Comment"};
  ASSERT_EQ(ColumnCaptions(list), captions);
  ASSERT_EQ(Rows(), std::vector<std::string>{"1250"});
  EXPECT_EQ(list.GetCellText(0, 1), "1250");
  EXPECT_EQ(list.GetCellText(0, 2), "Clinic");
  // The expected date goes through ListDateText, so the test follows whatever format the lists use
  // instead of fixing one.
  EXPECT_EQ(list.GetCellText(0, 3), ListDateText(QelDateTime::FromDate(1961, 7, 4)));
  EXPECT_EQ(list.GetCellText(0, 4), "Ann");
  EXPECT_EQ(list.GetCellText(0, 5), "O'Neil");
  EXPECT_EQ(list.GetCellText(0, 6), "L, Female");
  // The marking boxes are the list's own.
  list.SetRowCheck(0, true, false);
  // The pump carries the check event to the dialog, which recounts the marked rows for its label.
  Pump(30);
  EXPECT_EQ(m_dialog->FindWindow(CDlgTesteeSearch::kIdMarked)->GetLabel(), "Marked 1");
}

TEST_F(TesteeSearchDialogTest, MarkAllThenUnmarkAllLeavesNoneMarkedAndOkDisabled) {
  // The caller's list belongs to the parent frame and is deleted with it in TearDown.
  CListCtrlQel* caller = new CListCtrlQel(m_parent, wxID_ANY);
  const char* const captions[] = {"No.", "Id"};
  const int widths[] = {40, 80};
  caller->SetColumns(captions, widths, 2, true);
  // The caller's rows are in another order than the found rows, so OK must match rows by id; row 3
  // differs from the found 12ab only in letter case.
  for (int r = 0; r < 4; ++r) caller->InsertRow(r, std::vector<const char*>{"1301", "1202", "1201", "12AB"}[r], false);

  Open({false, true, false}, &m_project, caller);
  Find("12");
  // Mark All marks all three found rows, after which it disables itself and OK becomes available.
  Press(m_dialog, CDlgTesteeSearch::kIdMarkAll);
  Pump(30);
  EXPECT_EQ(m_dialog->FindWindow(CDlgTesteeSearch::kIdMarked)->GetLabel(), "Marked 3");
  EXPECT_TRUE(Enabled(m_dialog, wxID_OK));
  EXPECT_FALSE(Enabled(m_dialog, CDlgTesteeSearch::kIdMarkAll));
  Press(m_dialog, CDlgTesteeSearch::kIdUnmarkAll);
  Pump(30);
  EXPECT_EQ(m_dialog->FindWindow(CDlgTesteeSearch::kIdMarked)->GetLabel(), "Marked 0");
  EXPECT_FALSE(Enabled(m_dialog, wxID_OK));

  // Two marked: OK checks exactly their rows in the caller's list.
  m_dialog->List().SetRowCheck(0, true, false);
  // Found rows 0 and 2 are 1201 and 12ab; in the caller's list only 1201 (row 2) has the same id,
  // since matching is by exact text.
  m_dialog->List().SetRowCheck(2, true, false);
  Pump(30);
  ASSERT_TRUE(Enabled(m_dialog, wxID_OK));
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  EXPECT_FALSE(caller->IsRowChecked(0));  // 1301
  EXPECT_FALSE(caller->IsRowChecked(1));  // 1202 was not marked
  EXPECT_TRUE(caller->IsRowChecked(2));   // 1201
  EXPECT_FALSE(caller->IsRowChecked(3));  // "12AB" is not "12ab"
}

TEST_F(TesteeSearchDialogTest, TreeFiltersAreHandledAtOnceAndNothingIsLeftWhenTheDialogCloses) {
  Open({true, true, false}, &m_project);
  Find("12");
  EXPECT_FALSE(Enabled(m_dialog, CDlgTesteeSearch::kIdFilterMarked));
  // Found row 1 is 1202, the single name the marked filter must carry.
  m_dialog->List().SetRowCheck(1, true, false);
  Pump(30);
  ASSERT_TRUE(Enabled(m_dialog, CDlgTesteeSearch::kIdFilterMarked));
  // No pump follows this press, so the count below can see only a filter delivered while the
  // button handler ran.
  Press(m_dialog, CDlgTesteeSearch::kIdFilterMarked);
  ASSERT_EQ(m_parent->filters.size(), 1u);  // already handled: nothing queued
  EXPECT_EQ(m_parent->filters[0].m_testee, "12");
  EXPECT_EQ(m_parent->filters[0].m_wholeMatch, 1);
  EXPECT_EQ(m_parent->filters[0].m_names, std::vector<std::string>{"1202"});

  // Found row 2 is 12ab; the selected filter carries that id itself, with m_wholeMatch 0 where the
  // marked filter had 1.
  m_dialog->List().SelectRow(2);
  Pump(30);
  ASSERT_TRUE(Enabled(m_dialog, CDlgTesteeSearch::kIdFilterSelected));
  Press(m_dialog, CDlgTesteeSearch::kIdFilterSelected);
  ASSERT_EQ(m_parent->filters.size(), 2u);
  EXPECT_EQ(m_parent->filters[1].m_testee, "12ab");
  EXPECT_EQ(m_parent->filters[1].m_wholeMatch, 0);
  EXPECT_TRUE(m_dialog->IsShown());  // the dialog stays open

  m_dialog->Destroy();
  m_dialog = nullptr;
  // A longer pump than elsewhere gives any event queued by the dialog time to reach the parent
  // before the count is checked.
  Pump(50);
  EXPECT_EQ(m_parent->filters.size(), 2u);  // no late message about the closed dialog's filter
}

}  // namespace
}  // namespace test

}  // namespace qel
