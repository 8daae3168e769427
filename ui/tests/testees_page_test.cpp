// The Testees page under the X server: a fixture project's codes and
// testees, its buttons by the operator's state, and its actions through the
// page services.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statbox.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/tests/CacheTestSupport.h"
#include "ui/ui/DlgTabTestee.h"
#include "ui/ui/PageServices.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

using test::Day;

// The project counts as open while its path is not empty, so clearing the path closes it. The cfr
// flag makes it a CFR project and switches its version number between 3 and 4.
struct FakeProject final : IDocProject {
  void SetPath(const std::string& p) override { path = p; }
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return path; }
  std::string GetName() const override { return "Study"; }
  bool IsOpen() const override { return !path.empty(); }
  bool IsOpenCfr() const override { return IsOpen() && cfr; }
  int GetVersionNumber() const override { return cfr ? 4 : 3; }
  int GetLastOpenResult() const override { return 0; }
  std::string path = "/data/Study.qdb";
  bool cfr = false;
};

// Records each dialog it is asked to open, with the name it was given, in calls. When answer is
// false the edits return false as if cancelled.
struct FakeServices final : IPageServices {
  const CProjectData* GetProjectData() override { return data; }
  bool EditTesteeCode(wxWindow*, std::string* code, bool* usersAdded) override {
    calls.push_back("code " + *code);
    if (!answer) return false;
    // An empty name means a new record, which gets a fixed name so the page has something to make
    // current.
    if (code->empty()) *code = "Ward";
    *usersAdded = false;
    return true;
  }
  bool EditTestee(wxWindow*, std::string* testee, bool* usersAdded, bool* datesChanged) override {
    calls.push_back("testee " + *testee);
    if (!answer) return false;
    if (testee->empty()) *testee = "Cid";
    *usersAdded = false;
    *datesChanged = false;
    return true;
  }
  // The selection is written even when the search is cancelled, so the page must go by the return
  // value to leave the current testee alone.
  bool SearchTestee(wxWindow*, CListCtrlQel*, std::string* selected) override {
    calls.push_back("search");
    *selected = "Ben";
    return answer;
  }
  void ShowTesteeHistory(wxWindow*) override { calls.push_back("history"); }
  void ShowTesteeChanges(wxWindow*, const std::string& testee) override { calls.push_back("changes " + testee); }
  const CProjectData* data = nullptr;
  bool answer = true;
  std::vector<std::string> calls;
};

// Lets a test point the page at the test project or detach it.
class TestPage : public CDlgTabTestee {
 public:
  void UseProject(IDocProject* project) { m_projectRef = project; }
};

// The tests expect two testees from the base fixture's data, with Ben in row 1, plus the one code
// added below.
class TesteesPageTest : public test::AttentionProjectTest {
 protected:
  void SetUp() override {
    test::AttentionProjectTest::SetUp();
    // The one testee code, which the code list shows in row 0.
    data.AddTesteeCode("Clinic", "", "Outpatients", Day(2024, 1, 1));
    services.data = &data;
    // The page reaches the dialogs, the project data and the run state only through these two
    // global hooks, which TearDown resets.
    SetPageServices(&services);
    SetRunInProgressQuery([this] { return running; });
    m_frame = new wxFrame(nullptr, wxID_ANY, "Testees", wxDefaultPosition, wxSize(900, 560));
  }
  void TearDown() override {
    // The lists' posted notices reach the page while the fixture still lives.
    wxTheApp->ProcessPendingEvents();
    // The page is detached from the project before the frame destroys it.
    if (m_page) m_page->UseProject(nullptr);
    m_frame->Destroy();
    SetPageServices(nullptr);
    SetRunInProgressQuery(nullptr);
    // Each test starts with nobody logged in, which the login test relies on.
    LogoutCurrentUser();
  }
  TestPage* MakePage() {
    auto* page = new TestPage;
    // The project is set before the page is created, so that creating it fills the lists from an
    // open project.
    page->UseProject(&project);
    page->CreatePage(m_frame);
    m_frame->Show();
    m_page = page;
    return page;
  }
  // Writes the global logged-in user directly. In these tests a type 1 user is shown the Delete
  // buttons and a type 2 user is not.
  static void LogIn(int type) {
    g_LoggedUser.m_id = "anna";
    g_LoggedUser.m_type = type;
  }
  // Looks the control up among the page's children by its id.
  bool Enabled(wxWindow* page, int id) { return page->FindWindow(id)->IsEnabled(); }
  bool Shown(wxWindow* page, int id) { return page->FindWindow(id)->IsShown(); }
  std::string Label(wxWindow* page, int id) { return page->FindWindow(id)->GetLabel().utf8_string(); }

  FakeProject project;
  FakeServices services;
  bool running = false;
  wxFrame* m_frame = nullptr;
  TestPage* m_page = nullptr;
};

// Notify codes sent to the page with a row index: a testee or code row selected, and a testee or
// code row double-clicked.
constexpr int kSelectedTestee = 323;
constexpr int kSelectedCode = 324;
constexpr int kDblClkTestee = 303;
constexpr int kDblClkCode = 304;

}  // namespace

TEST_F(TesteesPageTest, ListsTheProjectsCodesAndTesteesWithTheirTotals) {
  TestPage* page = MakePage();
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 2);
  EXPECT_EQ(page->GetTesteeList()->GetItemText(1, 1), "Ben");
  EXPECT_EQ(page->GetCodeList()->GetItemCount(), 1);
  EXPECT_EQ(Label(page, CDlgTabTestee::kIdTesteesGroup), "Testees in project (total 2)");
  EXPECT_EQ(Label(page, CDlgTabTestee::kIdCodesGroup), "Testee codes in project (total 1)");

  // Clearing the path closes the project, and refreshing the page drops the totals from the
  // captions.
  project.path.clear();
  page->Refresh();
  EXPECT_EQ(Label(page, CDlgTabTestee::kIdTesteesGroup), "Testees in project");
}

TEST_F(TesteesPageTest, ButtonsFollowTheLoginTheRunAndTheUsersType) {
  TestPage* page = MakePage();
  // Nobody logged in: the program keeps the 21 CFR rules, so nothing may act.
  for (int id : {CDlgTabTestee::kIdCodeNew, CDlgTabTestee::kIdTesteeNew, CDlgTabTestee::kIdSearch}) {
    // The control's id is printed with a failure so the failing button can be named.
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_FALSE(page->GetTesteeList()->IsEnabled());

  // The page is not told of a login, so its controls are recomputed by hand after each change of
  // user.
  LogIn(2);
  page->UpdateControls();
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdTesteeNew));
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdCodeNew));
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdSearch));
  EXPECT_TRUE(page->GetTesteeList()->IsEnabled());

  // A testee row selected: its edit and filter buttons; no Delete for a type 2 user.
  SendNotify(page, kSelectedTestee, 1);
  EXPECT_EQ(page->GetCurrentTestee(), "Ben");
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdTesteeEdit));
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdFilterTree));
  EXPECT_FALSE(Shown(page, CDlgTabTestee::kIdTesteeDelete));
  SendNotify(page, kSelectedCode, 0);
  EXPECT_EQ(page->GetCurrentCode(), "Clinic");
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdCodeEdit));
  EXPECT_FALSE(Shown(page, CDlgTabTestee::kIdCodeDelete));

  LogIn(1);
  page->UpdateControls();
  EXPECT_TRUE(Shown(page, CDlgTabTestee::kIdTesteeDelete));
  EXPECT_TRUE(Shown(page, CDlgTabTestee::kIdCodeDelete));

  // The page reads this flag through the run query installed in SetUp.
  running = true;
  page->UpdateControls();
  for (int id : {CDlgTabTestee::kIdCodeNew, CDlgTabTestee::kIdCodeEdit, CDlgTabTestee::kIdTesteeNew,
                 CDlgTabTestee::kIdTesteeEdit, CDlgTabTestee::kIdSearch, CDlgTabTestee::kIdFilterTree}) {
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_FALSE(Shown(page, CDlgTabTestee::kIdTesteeDelete));
  // And nothing opens while the run lasts.
  page->NewTestee();
  // No dialog is opened while the run lasts, even when the action is called directly rather than
  // through its disabled button.
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(TesteesPageTest, HistoryButtonsOnlyInACfrProjectAndOnlyWithChanges) {
  LogIn(2);
  TestPage* page = MakePage();
  SendNotify(page, kSelectedTestee, 0);
  EXPECT_FALSE(Shown(page, CDlgTabTestee::kIdHistory));
  EXPECT_FALSE(Shown(page, CDlgTabTestee::kIdChanges));

  project.cfr = true;
  page->UpdateControls();
  EXPECT_TRUE(Shown(page, CDlgTabTestee::kIdHistory));
  EXPECT_FALSE(Enabled(page, CDlgTabTestee::kIdHistory));
  EXPECT_FALSE(Enabled(page, CDlgTabTestee::kIdChanges));

  data.AddTesteeChange("Ben", Day(1969, 1, 1), 0, "anna", Day(2024, 3, 1));
  page->UpdateControls();
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdHistory));
  EXPECT_FALSE(Enabled(page, CDlgTabTestee::kIdChanges));  // Ann, the current testee, has none
  SendNotify(page, kSelectedTestee, 1);
  EXPECT_TRUE(Enabled(page, CDlgTabTestee::kIdChanges));
}

TEST_F(TesteesPageTest, ActionsOpenTheirDialogsAndTakeTheWrittenRecord) {
  LogIn(2);
  TestPage* page = MakePage();
  // Both dialogs open with an empty name. The names they fill in (Cid and Ward) become the current
  // testee and code.
  page->NewTestee();
  page->NewTesteeCode();
  EXPECT_EQ(page->GetCurrentTestee(), "Cid");
  EXPECT_EQ(page->GetCurrentCode(), "Ward");

  // A double click edits the row's testee or code.
  SendNotify(page, kDblClkTestee, 1);
  // The two double clicks on rows 1 and 0 open the edit dialogs for Ben and Clinic.
  SendNotify(page, kDblClkCode, 0);
  // Edit needs its row: the code "Ward" has none yet, so nothing opens.
  SendNotify(page, kSelectedCode, 5);
  // After the selection of row 5, which the code list does not have, no dialog opens.
  page->EditTesteeCode();
  // The first two entries come from the New actions, which pass an empty name.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"testee ", "code ", "testee Ben", "code Clinic"}));

  // A cancelled search keeps the current testee; a confirmed one selects its row.
  services.answer = false;
  // The cancelled search leaves Ben, the testee from the double click, as the current testee.
  page->SearchTestee();
  EXPECT_EQ(page->GetCurrentTestee(), "Ben");
  SendNotify(page, kSelectedTestee, 0);
  services.answer = true;
  // After row 0 is selected, the confirmed search makes Ben current again and moves the list's
  // selection to row 1.
  page->SearchTestee();
  EXPECT_EQ(page->GetCurrentTestee(), "Ben");
  EXPECT_EQ(page->GetTesteeList()->GetSelectedRow(), 1);
}

TEST_F(TesteesPageTest, TheTreeFilterMatchesTheLeftPartOfTheCurrentTestee) {
  LogIn(2);
  TestPage* page = MakePage();
  SendNotify(page, kSelectedTestee, 1);
  page->FilterTree();
  EXPECT_EQ(page->GetTreeFilter().m_testee, "Ben");
  // A whole-match value of 0 makes the filter take testees whose names begin with "Ben", and the
  // code part of the filter stays empty.
  EXPECT_EQ(page->GetTreeFilter().m_wholeMatch, 0);
  EXPECT_TRUE(page->GetTreeFilter().m_code.empty());
}

TEST_F(TesteesPageTest, AStoredTesteeRefillsTheListOnTheViewsNotice) {
  LogIn(2);
  TestPage* page = MakePage();
  data.AddTestee("Cid", "Clinic", "Cid", "Brown", kBirth, 0, 1, nullptr, QelDateTime::Null());
  // The models notice does not refill the testee list, so it still has 2 rows.
  SendNotify(page, kNotifyRefreshViews, kRefreshModels);
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 2);
  // Only the testees notice reads the new testee, which brings the list and its caption's total to
  // 3.
  SendNotify(page, kNotifyRefreshViews, kRefreshTestees);
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 3);
  EXPECT_EQ(Label(page, CDlgTabTestee::kIdTesteesGroup), "Testees in project (total 3)");
}

}  // namespace qel
