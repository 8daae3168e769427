// The Data, Export and Import pages under the X server on a real project
// (plain, with the Tapping plug-in): their lists, choosers and buttons by
// the operator's state, and their actions through the page services, with
// the raw responses written by the real export.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include <filesystem>
#include <fstream>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "db/SqliteConnection.h"
#include "project/AdminProject.h"
#include "project/DocProject.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "ui/RawResponseExport.h"
#include "ui/tests/DataProjectSupport.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/DlgTabExport.h"
#include "ui/ui/DlgTabImport.h"
#include "ui/ui/ProjectLists.h"

namespace qel {
namespace test {
namespace {

// The project object as the pages see it, over the real one.
struct PageProject final : IDocProject {
  // Wraps the real project; clearing `open` closes it for the pages while the real project stays
  // open.
  explicit PageProject(CQelProject& p) : project(p) {}
  void SetPath(const std::string&) override {}
  void SetPassword(const std::string&) override {}
  // The path reads as empty while the wrapper is closed.
  std::string GetPath() const override { return open ? project.GetPath() : std::string(); }
  std::string GetName() const override { return project.GetName(); }
  bool IsOpen() const override { return open && project.IsOpen(); }
  bool IsOpenCfr() const override { return open && project.IsOpenCfr(); }
  int GetVersionNumber() const override { return project.GetVersionNumber(); }
  int GetLastOpenResult() const override { return 0; }
  CQelProject& project;
  bool open = true;
};

// The services over the real project; the dialogs are recorded and answered.
struct PageServices final : IDataPageServices {
  // Gives the pages no data when no project is set or it is closed.
  const CProjectData* GetProjectData() override { return project && project->IsOpen() ? project : nullptr; }
  // The pages get no admin project from these services.
  IAdminProject* GetProject() override { return nullptr; }
  void ShowSavedScore(wxWindow*, const DataPageScore& s) override {
    calls.push_back("score " + s.testee + " " + s.model + " " + s.task + " " + std::to_string(s.assessment));
  }
  bool SearchTestee(wxWindow*, IAdminProject*, CListCtrlQel* markList, const CTesteeSearchOptions& o,
                    std::string* selected) override {
    // Records "search" plus one word for each option, e.g. "search marking marks" for a group
    // search with a list to mark, so tests can tell which search a button opened.
    calls.push_back(std::string("search") + (markList ? " marking" : "") + (o.selectOne ? " one" : "") +
                    (o.marking ? " marks" : "") + (o.treeFilter ? " tree" : ""));
    *selected = found;
    // When the answer is yes and a list is given, ticks found's row in it.
    if (markList && answer) markList->SetRowCheckByKey(found.c_str(), true, false);
    return answer;
  }
  void ShowAssessments(wxWindow*, const DataPageScore& f) override {
    calls.push_back("assessments " + f.testee + "/" + f.model + "/" + f.task);
  }
  void ShowScoreHistory(wxWindow*, const DataPageScore& f) override {
    calls.push_back("history " + f.testee + "/" + f.model + "/" + f.task);
  }
  bool ExportRawResponses(const std::string& path, const DataPageScore& score,
                          const ProgressReport& progress) override {
    // Runs the real export; the CFR layout applies only when the build's kCfrMode is set and the
    // project is open in CFR.
    return qel::ExportRawResponses(path, *project, score, kCfrMode && project->IsOpenCfr(), progress);
  }
  bool ExportScores(wxWindow*, const std::vector<std::string>& testees, const std::string& model,
                    const std::string& task, ScoreExportSettings* settings) override {
    std::string text = "export";
    for (const std::string& t : testees) text += " " + t;
    // Records the testees, model, task and the path the page proposed, so tests can see which
    // target it remembered.
    calls.push_back(text + " / " + model + " / " + task + " from '" + settings->path + "'");
    if (!answer) return false;
    // On success it writes fixed settings back, which the page is expected to keep for the next
    // export.
    settings->path = "/tmp/T_" + task + ".txt";
    settings->type = 3;
    settings->noTesteeName = true;
    return true;
  }
  CQelProject* project = nullptr;
  std::vector<std::string> calls;
  std::string found = "T02";
  bool answer = true;
};

// Exposes the page's m_projectRef so a test can hand it the wrapper instead of the program's
// project.
template <class Page>
class TestPage : public Page {
 public:
  void UseProject(IDocProject* project) { this->m_projectRef = project; }
};

class DataPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The task code comes from the loaded Tapping plug-in.
    ASSERT_TRUE(tapping_.Loaded());
    code_ = tapping_.Code();
    data_ = std::make_unique<DataProject>(dir_.File("Clinic.qep"), false, code_);
    ASSERT_TRUE(data_->Ok());
    const CUserRecord& anna = data_->Anna();
    const QelDateTime day = QelDateTime::FromDate(2023, 5, 6, 11, 0, 0);
    // T01 gets assessments 1 and 2 and T02 gets assessment 1; the third testee in the combo gets
    // no score here.
    ASSERT_TRUE(data_->Store("T01", 1, 1, {{1, 300, 1, 1}, {2, 350, 2, 2}}, anna, day));
    ASSERT_TRUE(data_->Store("T01", 2, 1, {{1, 310, 1, 1}}, anna, day));
    ASSERT_TRUE(data_->Store("T02", 1, 1, {{1, 320, 2, 1}}, anna, day));
    // Made after data_ because it refers to the project that data_ holds.
    project_ = std::make_unique<PageProject>(data_->Project());
    services_.project = &data_->Project();
    // Installs hooks the pages read globally; TearDown removes them so later tests see none of
    // this fixture's objects.
    SetDataPageServices(&services_);
    // The pages ask this lambda whether a run goes; tests flip running_ and then update the page.
    SetRunInProgressQuery([this] { return running_; });
    frame_ = new wxFrame(nullptr, wxID_ANY, "Pages", wxDefaultPosition, wxSize(1000, 640));
  }
  void TearDown() override {
    // Posted events are handled before the frame is destroyed and again afterwards, so none is
    // left queued for the next test.
    wxTheApp->ProcessPendingEvents();
    if (frame_) frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
    SetDataPageServices(nullptr);
    SetRunInProgressQuery(nullptr);
    // Resets the global user that LogIn wrote.
    LogoutCurrentUser();
  }
  template <class Page>
  TestPage<Page>* MakePage() {
    // The page is created inside frame_, which TearDown destroys.
    auto* page = new TestPage<Page>;
    page->UseProject(project_.get());
    page->CreatePage(frame_);
    frame_->Show();
    return page;
  }
  // Writes the global logged user directly; type 1 shows the Delete buttons and type 2 does not.
  static void LogIn(int type) {
    g_LoggedUser.m_id = "anna";
    g_LoggedUser.m_type = type;
  }
  // The id must name a window under the page, since FindWindow's result is used without a check.
  static bool Enabled(wxWindow* page, int id) { return page->FindWindow(id)->IsEnabled(); }
  static bool Shown(wxWindow* page, int id) { return page->FindWindow(id)->IsShown(); }
  static std::string Label(wxWindow* page, int id) { return page->FindWindow(id)->GetLabel().utf8_string(); }
  // The click is handled synchronously, so its effects are visible as soon as Click returns.
  static void Click(wxWindow* page, int id) {
    wxWindow* button = page->FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  // The value is set first so the handler reads the new state; then the event that SetValue does
  // not send is raised by hand.
  static void Check(wxWindow* page, int id, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(id));
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
  }

  TappingLoaded tapping_;
  TempFolder dir_;
  std::string code_;
  std::unique_ptr<DataProject> data_;
  std::unique_ptr<PageProject> project_;
  PageServices services_;
  bool running_ = false;
  wxFrame* frame_ = nullptr;
};

// These are the codes the tests send through SendNotify to act as the combos and lists would. The
// Import page reuses 308 for a score double click and 323 for a testee selection.
constexpr int kTesteeChosen = 401;
constexpr int kModelChosen = 403;
constexpr int kTaskChosen = 404;
constexpr int kScoreDblClk = 308;
constexpr int kScoreSelected = 328;

constexpr int kExportTesteeDblClk = 303;
constexpr int kExportTesteeSelected = 323;

}  // namespace

// ---- the Data page --------------------------------------------------------------------------

TEST_F(DataPagesTest, DataPageListsTheChosenTesteesScoresOrEveryones) {
  // Type 2 is logged in, without the rights to delete.
  LogIn(2);
  auto* page = MakePage<CDlgTabData>();
  EXPECT_EQ(page->GetTesteeCombo()->GetCount(), 3u);
  // The first testee is current when the page opens.
  EXPECT_EQ(page->GetTesteeCombo()->GetCurrentKey(), "T01");
  EXPECT_EQ(page->GetTaskCombo()->GetCurrentKey(), code_);
  // T01's two assessments are listed.
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 2);
  EXPECT_EQ(Label(page, CDlgTabData::kIdTesteeGroup), "Testee selected (total 3)");
  EXPECT_EQ(Label(page, CDlgTabData::kIdModelGroup), "Model selected (total 1)");
  EXPECT_EQ(Label(page, CDlgTabData::kIdTaskGroup), "Task selected (total 1)");
  EXPECT_EQ(Label(page, CDlgTabData::kIdScoreGroup), "Scores available (total 2)");
  EXPECT_FALSE(Label(page, CDlgTabData::kIdTaskName).empty());

  // Another testee: its scores only; T03 has none.
  SendNotify(page, kTesteeChosen, 1);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 1);
  SendNotify(page, kTesteeChosen, 2);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 0);
  EXPECT_EQ(Label(page, CDlgTabData::kIdScoreGroup), "Scores available (total 0)");
  // An empty score list is disabled.
  EXPECT_FALSE(page->GetScoreList()->IsEnabled());
  // An index out of the combo's items is ignored.
  SendNotify(page, kTesteeChosen, 7);
  EXPECT_EQ(page->GetState().testeeCount, 3);

  Check(page, CDlgTabData::kIdAllTestees, true);
  // All testees lists the three stored scores.
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 3);
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdSearch));
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdTesteeCombo));

  // "All models" sets "All tasks" too and hides the task chooser.
  Check(page, CDlgTabData::kIdAllModels, true);
  EXPECT_TRUE(dynamic_cast<wxCheckBox*>(page->FindWindow(CDlgTabData::kIdAllTasks))->GetValue());
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdTaskCombo));
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdModelCombo));
  EXPECT_FALSE(Enabled(page, CDlgTabData::kIdAllTasks));
  EXPECT_EQ(Label(page, CDlgTabData::kIdTaskGroup), "Task selected");
  // Unchecking All models shows the task chooser again, while the list keeps all three scores.
  Check(page, CDlgTabData::kIdAllModels, false);
  EXPECT_TRUE(Shown(page, CDlgTabData::kIdTaskCombo));
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 3);

  // The model and task choices refill the list.
  SendNotify(page, kModelChosen, 0);
  SendNotify(page, kTaskChosen, 0);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 3);
}

TEST_F(DataPagesTest, DataPageButtonsFollowLoginRunUserTypeAndSelection) {
  // No LogIn here; TearDown logged the previous user out, so nobody is logged in.
  auto* page = MakePage<CDlgTabData>();
  // Nobody logged in: the program keeps the 21 CFR rules.
  for (int id : {CDlgTabData::kIdSearch, CDlgTabData::kIdTesteeCombo, CDlgTabData::kIdAllTestees,
                 CDlgTabData::kIdAssessments, CDlgTabData::kIdExportRaw, CDlgTabData::kIdScores}) {
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdResponsesHistory));
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdScoresHistory));  // a plain project keeps no versions

  LogIn(2);
  // The page reads the global login only when UpdateControls runs.
  page->UpdateControls();
  EXPECT_TRUE(Enabled(page, CDlgTabData::kIdSearch));
  EXPECT_TRUE(Enabled(page, CDlgTabData::kIdAssessments));
  EXPECT_FALSE(Enabled(page, CDlgTabData::kIdExportRaw));  // no row selected
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdDeleteAll));
  // Selecting a row is what enables the raw export.
  page->GetScoreList()->SelectRow(1);
  page->UpdateControls();
  EXPECT_TRUE(Enabled(page, CDlgTabData::kIdExportRaw));
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdDelete));

  // A type 1 user shows Delete and Delete all.
  LogIn(1);
  page->UpdateControls();
  EXPECT_TRUE(Shown(page, CDlgTabData::kIdDelete));
  EXPECT_TRUE(Shown(page, CDlgTabData::kIdDeleteAll));

  // UpdateControls asks the fixture's run query, which now reports a run.
  running_ = true;
  page->UpdateControls();
  for (int id :
       {CDlgTabData::kIdSearch, CDlgTabData::kIdAssessments, CDlgTabData::kIdExportRaw, CDlgTabData::kIdTesteeCombo}) {
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_FALSE(Shown(page, CDlgTabData::kIdDelete));

  running_ = false;
  // Only the wrapper is closed; Refresh rebuilds the captions from it.
  project_->open = false;
  page->Refresh();
  EXPECT_EQ(Label(page, CDlgTabData::kIdTesteeGroup), "Testee selected");
  EXPECT_EQ(Label(page, CDlgTabData::kIdScoreGroup), "Scores available");
  EXPECT_FALSE(Enabled(page, CDlgTabData::kIdSearch));
}

TEST_F(DataPagesTest, DataPageWritesTheSelectedScoresRawResponses) {
  LogIn(2);
  auto* page = MakePage<CDlgTabData>();
  std::string proposed;
  std::string chosen;
  // Replaces the file dialog: it records the proposed name and returns `chosen`, where an empty
  // string stands for a cancel.
  page->SetFileChooser([&](wxWindow*, const std::string& name) {
    proposed = name;
    return chosen;
  });
  // Without a selected score nothing is asked.
  page->ExportRawData();
  EXPECT_TRUE(proposed.empty());

  // The list order is not assumed; the row whose key is assessment "1" is taken.
  const int row = page->GetScoreList()->GetKey(0) == "1" ? 0 : 1;
  // Sends the list's selection notification, which makes that row the selected score.
  SendNotify(page, kScoreSelected, row);
  EXPECT_EQ(page->GetSelectedScore().assessment, 1u);
  EXPECT_EQ(page->GetRawFileName(), "R_" + code_ + "_1_T01");

  // A cancelled file dialog writes nothing.
  Click(page, CDlgTabData::kIdExportRaw);
  EXPECT_EQ(proposed, "R_" + code_ + "_1_T01");
  EXPECT_TRUE(page->GetRawFilePath().empty());

  // Until now `chosen` was empty, which the page treated as a cancel.
  chosen = dir_.File("R_" + code_ + "_1_T01.txt");
  Click(page, CDlgTabData::kIdExportRaw);
  EXPECT_EQ(page->GetRawFilePath(), chosen);
  std::ifstream in(chosen, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A header line plus one line for each of the two responses stored for assessment 1.
  ASSERT_EQ(lines.size(), 3u);
  // A plain project in 21 CFR mode: no tester columns.
  EXPECT_EQ(lines[0].substr(0, 14), "TesteeId|Code|");
  EXPECT_NE(lines[1].find("|HI|300|R|HI\r"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("|CR|350|L|CR\r"), std::string::npos) << lines[2];

  // A refill keeps the selected score.
  SendNotify(page, kNotifyRefreshViews, kRefreshScores);
  EXPECT_EQ(page->GetSelectedScore().assessment, 1u);
}

// Another workstation removes the model after the Data page listed its
// score: "Export raw data" says it failed (the project naming the missing
// task, the export the file and what became of it) and keeps no path; the
// chosen file keeps exactly its bytes, and where no file was none is made.
TEST_F(DataPagesTest, DataPageRawExportOfAModelRemovedMeanwhileIsToldAndLeavesTheTargetAsItWas) {
  LogIn(2);
  auto* page = MakePage<CDlgTabData>();
  std::string chosen;
  page->SetFileChooser([&](wxWindow*, const std::string&) { return chosen; });
  // The row of assessment 1 selected, as a click on it does.
  const int row = page->GetScoreList()->GetKey(0) == "1" ? 0 : 1;
  // The row is selected as well as notified, because the export button follows the list's
  // selection.
  page->GetScoreList()->SelectRow(row);
  SendNotify(page, kScoreSelected, row);
  ASSERT_EQ(page->GetSelectedScore().assessment, 1u);
  ASSERT_TRUE(Enabled(page, CDlgTabData::kIdExportRaw));
  {
    // A second connection to the same file deletes every model, acting as the other workstation;
    // the scope closes it before the export.
    SqliteConnection other;
    other.Open(dir_.File("Clinic.qep"), "", false);
    other.Execute("DELETE FROM Model");
  }
  const std::string old = "old contents\r\n";
  // The export runs twice: once over an existing file and once into an empty folder.
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "where no file is");
    const std::filesystem::path folder = dir_.Path() / (existing ? "old" : "new");
    std::filesystem::create_directory(folder);
    chosen = (folder / ("R_" + code_ + "_1_T01.txt")).string();
    // The temporary stream writes the old bytes and closes at the end of the statement.
    if (existing) std::ofstream(chosen, std::ios::binary) << old;
    // Made inside the loop so each pass sees only its own prompts.
    PromptRecorder prompts;
    Click(page, CDlgTabData::kIdExportRaw);
    EXPECT_TRUE(page->GetRawFilePath().empty());
    EXPECT_EQ(prompts.ShownTexts(),
              (std::vector<std::string>{"Task \"" + code_ + "\" (model \"" + kDataModel + "\")\nmissing in project \"" +
                                            dir_.File("Clinic.qep") + "\"!",
                                        "The file could not be written.\n" + chosen + "\n" +
                                            (existing ? "It is left as it was." : "No file was made.")}));
    std::ifstream in(chosen, std::ios::binary);
    // Reads the whole file, or "(missing)" when it cannot be opened.
    EXPECT_EQ(in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string("(missing)"),
              existing ? old : "(missing)");
    // The folder holds only the target, or nothing at all, so no other file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), existing ? 1 : 0);
  }
}

TEST_F(DataPagesTest, DataPageOpensTheScoreTheSearchAndTheListsThroughItsServices) {
  LogIn(2);
  auto* page = MakePage<CDlgTabData>();
  // This time the row of assessment 2 is taken.
  const int row = page->GetScoreList()->GetKey(0) == "2" ? 0 : 1;
  SendNotify(page, kScoreDblClk, row);
  SendNotify(page, kScoreDblClk, 9);  // no such row
  Click(page, CDlgTabData::kIdAssessments);
  // With All tasks checked, the history call carries an empty task, as the third call shows.
  Check(page, CDlgTabData::kIdAllTasks, true);
  Click(page, CDlgTabData::kIdScoresHistory);
  // Three calls: the double click on row 9 made none.
  ASSERT_EQ(services_.calls.size(), 3u);
  EXPECT_EQ(services_.calls[0], "score T01 Motor " + code_ + " 2");
  EXPECT_EQ(services_.calls[1], "assessments T01/Motor/" + code_);
  EXPECT_EQ(services_.calls[2], "history T01/Motor/");

  // The search selects the found testee in the chooser and lists its scores.
  Click(page, CDlgTabData::kIdSearch);
  // The Data page's search asks for one testee and hands no list to mark.
  EXPECT_EQ(services_.calls.back(), "search one");
  EXPECT_EQ(page->GetTesteeCombo()->GetCurrentKey(), "T02");
  EXPECT_EQ(page->GetTesteeCombo()->GetSelection(), 1);
  // With All tasks cleared, T02's single score is listed.
  Check(page, CDlgTabData::kIdAllTasks, false);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 1);
}

TEST_F(DataPagesTest, DataPageShowsAStoredRunOnTheViewsNotice) {
  LogIn(2);
  auto* page = MakePage<CDlgTabData>();
  // A third assessment for T01 is stored directly in the project; the page can learn of it only
  // through the notice.
  ASSERT_TRUE(data_->Store("T01", 3, 1, {{1, 299, 1, 1}}, data_->Anna(), QelDateTime::FromDate(2023, 6, 1)));
  SendNotify(page, kNotifyRefreshViews, 0);  // no flags: nothing is refilled
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 2);
  SendNotify(page, kNotifyRefreshViews, kRefreshScores);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 3);
  EXPECT_EQ(Label(page, CDlgTabData::kIdScoreGroup), "Scores available (total 3)");
}

// ---- the Export page ------------------------------------------------------------------------

TEST_F(DataPagesTest, ExportPageOffersCheckBoxesOnlyToTesteesWithAScore) {
  LogIn(2);
  auto* page = MakePage<CDlgTabExport>();
  CListCtrlTestees* list = page->GetTesteeList();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(Label(page, CDlgTabExport::kIdTesteeGroup), "Testees in project (total 3)");
  EXPECT_EQ(Label(page, CDlgTabExport::kIdTaskGroup), "Task selected (total 1)");
  // T01 and T02 have scores: an empty box; T03 none.
  EXPECT_EQ(list->GetCheckState(0), 1);
  EXPECT_EQ(list->GetCheckState(1), 1);
  EXPECT_EQ(list->GetCheckState(2), 0);
  EXPECT_TRUE(page->IsRowScored(0));
  EXPECT_FALSE(page->IsRowScored(2));
  // The toolkit draws a box on every row: T03's row is shown greyed instead.
  EXPECT_FALSE(list->IsRowShownGreyed(0));
  EXPECT_FALSE(list->IsRowShownGreyed(1));
  EXPECT_TRUE(list->IsRowShownGreyed(2));
  EXPECT_EQ(list->GetItemTextColour(2), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  EXPECT_NE(list->GetItemTextColour(0), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  EXPECT_TRUE(Enabled(page, CDlgTabExport::kIdSelectAll));
  EXPECT_FALSE(Enabled(page, CDlgTabExport::kIdExportScore));
  EXPECT_FALSE(Enabled(page, CDlgTabExport::kIdUnselectAll));

  // "Select all" leaves the testee without a score unchecked and enables the export.
  Click(page, CDlgTabExport::kIdSelectAll);
  EXPECT_TRUE(list->IsRowChecked(0));
  EXPECT_TRUE(list->IsRowChecked(1));
  EXPECT_FALSE(list->IsRowChecked(2));
  EXPECT_EQ(list->GetCheckState(2), 0);
  EXPECT_TRUE(Enabled(page, CDlgTabExport::kIdExportScore));
  EXPECT_TRUE(Enabled(page, CDlgTabExport::kIdUnselectAll));

  // Double-clicking toggles a scored testee's box, never one without a score.
  SendNotify(page, kExportTesteeDblClk, 1);
  EXPECT_FALSE(list->IsRowChecked(1));
  // A double click also makes that testee current.
  EXPECT_EQ(page->GetCurrentTestee(), "T02");
  SendNotify(page, kExportTesteeDblClk, 2);
  EXPECT_FALSE(list->IsRowChecked(2));
  EXPECT_EQ(list->GetCheckState(2), 0);
  // Nor can one without a score be selected: the list asks the page first.
  SendNotify(page, kExportTesteeDblClk, 1);
  list->SelectRow(2);
  // The selection reaches the page through posted events, so they are handled before the check.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(page->GetCurrentTestee(), "T02");
  list->SelectRow(0);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(list->GetSelectedRow(), 0);
  EXPECT_EQ(page->GetCurrentTestee(), "T01");

  // Unselect all clears every tick and still gives T03 no box.
  Click(page, CDlgTabExport::kIdUnselectAll);
  EXPECT_EQ(list->CountCheckedRows(), 0);
  EXPECT_EQ(list->GetCheckState(2), 0);
  EXPECT_FALSE(Enabled(page, CDlgTabExport::kIdExportScore));
}

TEST_F(DataPagesTest, ExportPageChoosingATaskAgainUnchecksEveryoneAndReevaluates) {
  LogIn(2);
  auto* page = MakePage<CDlgTabExport>();
  CListCtrlTestees* list = page->GetTesteeList();
  Click(page, CDlgTabExport::kIdSelectAll);
  ASSERT_EQ(list->CountCheckedRows(), 2);
  // T03's first score arrives; the views' notice re-marks the rows.
  ASSERT_TRUE(data_->Store("T03", 1, 1, {{1, 280, 1, 1}}, data_->Anna(), QelDateTime::FromDate(2023, 7, 1)));
  // The notice drops every tick, and T03, now scored, gets an empty box.
  SendNotify(page, kNotifyRefreshViews, kRefreshScores);
  EXPECT_EQ(list->CountCheckedRows(), 0);
  EXPECT_EQ(list->GetCheckState(2), 1);
  EXPECT_FALSE(list->IsRowShownGreyed(2)) << "a testee with a score is shown as the others";
  // Choosing a task, even the one already chosen, unchecks everyone.
  SendNotify(page, kTaskChosen, 0);
  EXPECT_EQ(list->CountCheckedRows(), 0);
  Click(page, CDlgTabExport::kIdSelectAll);
  // All three testees are scored now, so Select all ticks three rows.
  EXPECT_EQ(list->CountCheckedRows(), 3);
}

TEST_F(DataPagesTest, ExportPageSelectionButtonsNeedAScoredTestee) {
  LogIn(2);
  // A second model whose task nobody has done.
  CExpModel model;
  // The model is reset before it is named and given its one task.
  model.Reset();
  model.m_name = "Attention";
  model.AddTask(RunTask(code_, 1, 1, 0));
  ASSERT_TRUE(data_->Project().WriteModel(&model, data_->Anna(), nullptr));
  auto* page = MakePage<CDlgTabExport>();
  // The model's index is looked up by key, since the combo's order is not assumed.
  const int attention = page->GetModelCombo()->FindKey("Attention");
  ASSERT_GE(attention, 0);
  SendNotify(page, kModelChosen, attention);
  EXPECT_EQ(page->GetState().scoredCount, 0);
  for (int id : {CDlgTabExport::kIdSelectAll, CDlgTabExport::kIdSelectGroup, CDlgTabExport::kIdSelectOne}) {
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_EQ(page->GetTesteeList()->GetCheckState(0), 0);

  running_ = true;
  // 1 - attention picks the other of the two models; with a run going, the refill leaves the
  // selection controls disabled.
  SendNotify(page, kModelChosen, 1 - attention);
  EXPECT_FALSE(Enabled(page, CDlgTabExport::kIdSelectAll));
  EXPECT_FALSE(page->GetTesteeList()->IsEnabled());
}

TEST_F(DataPagesTest, ExportPageKeepsTheExportSettingsUntilTheSelectionChanges) {
  LogIn(2);
  auto* page = MakePage<CDlgTabExport>();
  PromptRecorder prompts;
  // With nothing checked, the export shows one prompt with an OK button and calls no service.
  Click(page, CDlgTabExport::kIdExportScore);
  EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"No selected testees!"});
  EXPECT_EQ(prompts.Shown()[0].style, static_cast<unsigned>(kPromptOk));
  EXPECT_TRUE(services_.calls.empty());

  // "Select one" checks and selects the found testee.
  Click(page, CDlgTabExport::kIdSelectOne);
  EXPECT_EQ(services_.calls.back(), "search one");
  EXPECT_TRUE(page->GetTesteeList()->IsRowChecked(1));
  EXPECT_EQ(page->GetTesteeList()->GetSelectedRow(), 1);
  // "Select group" hands the list for marking.
  services_.found = "T01";
  Click(page, CDlgTabExport::kIdSelectGroup);
  EXPECT_EQ(services_.calls.back(), "search marking marks");
  EXPECT_TRUE(page->GetTesteeList()->IsRowChecked(0));
  // Handles the events that the marking posted before the export reads the ticks.
  wxTheApp->ProcessPendingEvents();

  Click(page, CDlgTabExport::kIdExportScore);
  // The first export proposes an empty path, since no target is remembered yet.
  EXPECT_EQ(services_.calls.back(), "export T01 T02 / Motor / " + code_ + " from ''");
  EXPECT_EQ(page->GetExportSettings().path, "/tmp/T_" + code_ + ".txt");
  EXPECT_EQ(page->GetExportSettings().type, 3);
  // Again without a change: the same target is proposed.
  Click(page, CDlgTabExport::kIdExportScore);
  EXPECT_EQ(services_.calls.back(), "export T01 T02 / Motor / " + code_ + " from '/tmp/T_" + code_ + ".txt'");
  // A cancelled export keeps the settings; a change of selection forgets the target only.
  services_.answer = false;
  // The selection notice comes before the cancelled export, so the empty path proposed is the
  // forgotten target.
  SendNotify(page, kExportTesteeSelected, 0);
  Click(page, CDlgTabExport::kIdExportScore);
  EXPECT_EQ(services_.calls.back(), "export T01 T02 / Motor / " + code_ + " from ''");
  EXPECT_TRUE(page->GetExportSettings().path.empty());
  EXPECT_EQ(page->GetExportSettings().type, 3);
  EXPECT_TRUE(page->GetExportSettings().noTesteeName);
}

// The operator's clicks on the testee list, at both ends of it: a testee
// without a stored score (the last row) is neither selected nor made
// current by a click, the remembered export target stays, and its box
// takes no tick; a scored testee (the first row) is selected and made
// current (the target is forgotten) and its box ticks and unticks.
TEST_F(DataPagesTest, ExportPageAClickSelectsOnlyATesteeWithAScore) {
  LogIn(2);
  auto* page = MakePage<CDlgTabExport>();
  CListCtrlTestees* list = page->GetTesteeList();
  ASSERT_EQ(list->GetItemCount(), 3);
  ASSERT_FALSE(page->IsRowScored(2));
  // Select all and an export leave a remembered target whose survival the clicks below can check.
  Click(page, CDlgTabExport::kIdSelectAll);
  wxTheApp->ProcessPendingEvents();
  Click(page, CDlgTabExport::kIdExportScore);
  const std::string target = page->GetExportSettings().path;
  ASSERT_FALSE(target.empty());
  const std::string current = page->GetCurrentTestee();
  // Real pointer clicks need the list shown where it is placed, so this waits for that.
  ASSERT_TRUE(PumpUntil([&] { return ShownWherePlaced(list); }));

  // A row's Id cell, or its check box at the row's left end.
  auto at = [&](int row, bool box) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(row, 1, cell));
    wxRect whole;
    EXPECT_TRUE(list->GetItemRect(row, whole));
    const int boxWidth = wxRendererNative::Get().GetCheckBoxSize(list).x;
    // For the box, the point is half the box's width plus 5 pixels in from the row's left edge, at
    // mid-height; for the cell, it is the centre of column 1.
    const wxPoint point = box ? wxPoint(whole.x + boxWidth / 2 + 5, whole.y + whole.height / 2)
                              : wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2);
    return list->ClientToScreen(point);
  };
  // XTest moves the pointer and presses button 1; Sync and then pumping until no events are
  // pending let the page handle the click before the checks.
  auto click = [](const wxPoint& point) {
    XTestInput input;
    input.MoveTo(point.x, point.y);
    input.Click(1);
    input.Sync();
    PumpUntil([] { return !EventsPending(); });
  };
  // A click on T03's Id cell selects nothing.
  click(at(2, false));
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(page->GetCurrentTestee(), current);
  EXPECT_EQ(page->GetExportSettings().path, target);
  // A click on T03's box.
  click(at(2, true));
  EXPECT_FALSE(list->IsRowChecked(2));
  EXPECT_EQ(list->GetCheckState(2), 0);
  EXPECT_EQ(page->GetExportSettings().path, target);

  // A click on T01's cell; the selection arrives through events, hence the wait.
  click(at(0, false));
  ASSERT_TRUE(PumpUntil([&] { return page->GetCurrentTestee() == "T01"; }));
  EXPECT_EQ(list->GetSelectedRow(), 0);
  EXPECT_TRUE(page->GetExportSettings().path.empty());
  // (A row between two clicks on one box: no double click.)
  ASSERT_TRUE(list->IsRowChecked(0));
  ASSERT_TRUE(list->IsRowChecked(1));
  click(at(0, true));
  ASSERT_TRUE(PumpUntil([&] { return !list->IsRowChecked(0); }));
  click(at(1, true));
  ASSERT_TRUE(PumpUntil([&] { return !list->IsRowChecked(1); }));
  // With both ticks gone, the export is disabled.
  EXPECT_FALSE(Enabled(page, CDlgTabExport::kIdExportScore));
  click(at(0, true));
  ASSERT_TRUE(PumpUntil([&] { return list->IsRowChecked(0); }));
  // One tick is enough to enable the export again.
  EXPECT_TRUE(Enabled(page, CDlgTabExport::kIdExportScore));
}

// ---- the Import page ------------------------------------------------------------------------

namespace {

// The source project as the Import page would read it.
struct SourceProject final : IAdminProject {
  // The source is the same real project the pages show, so source and target are one file.
  explicit SourceProject(CQelProject& p) : project(p) {}
  std::string GetPath() const override { return project.GetPath(); }
  std::string GetName() const override { return project.GetName(); }
  const CProjectData& GetData() const override { return project; }
  bool ReadModel(const std::string& model, CExpModel* out) override { return project.ReadModel(model, out); }
  CQelProject& project;
};

// Exposes the page's source and project members so a test can set them.
class SourcedImportPage : public CDlgTabImport {
 public:
  void UseSource(IAdminProject* source) { m_sourceProject = source; }
  void UseProject(IDocProject* project) { m_projectRef = project; }
};

// The Import page over the source project, shown in the frame and filled.
SourcedImportPage* ShowImportPage(wxFrame* frame, IDocProject* project, IAdminProject* source) {
  auto* page = new SourcedImportPage;
  page->UseProject(project);
  page->UseSource(source);
  page->CreatePage(frame);
  frame->Show();
  // Refresh fills the three lists from the source.
  page->Refresh();
  return page;
}

constexpr int kImportTesteeSelected = 323;
constexpr int kImportModelSelected = 325;
constexpr int kImportScoreDblClk = 308;

}  // namespace

TEST_F(DataPagesTest, ImportPageWithoutASourceProjectOffersNothing) {
  LogIn(1);
  // No source is set, so the page has nothing to list.
  auto* page = MakePage<CDlgTabImport>();
  page->Refresh();
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 0);
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 0);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 0);
  for (int id :
       {CDlgTabImport::kIdTestees, CDlgTabImport::kIdModels, CDlgTabImport::kIdScores, CDlgTabImport::kIdSelectAll,
        CDlgTabImport::kIdSelectGroup, CDlgTabImport::kIdSelectFound, CDlgTabImport::kIdUnselectAll,
        CDlgTabImport::kIdImportTestees, CDlgTabImport::kIdImportModels, CDlgTabImport::kIdImportScores}) {
    EXPECT_FALSE(Enabled(page, id)) << id;
  }
  EXPECT_EQ(Label(page, CDlgTabImport::kIdTesteeGroup), "Testees");
  EXPECT_EQ(Label(page, CDlgTabImport::kIdModelGroup), "Models");
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoreGroup), "Score");
  // The views' notices and the selection buttons change nothing; no search opens.
  SendNotify(page, kNotifyRefreshViews, kRefreshTestees | kRefreshModels | kRefreshScores);
  // Called directly rather than through their buttons.
  page->SelectGroup();
  page->SelectFound();
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 0);
  EXPECT_TRUE(services_.calls.empty());
}

TEST_F(DataPagesTest, ImportPageListsASourceProjectsRecordsAndImportsNothing) {
  LogIn(1);
  SourceProject source(data_->Project());
  auto* page = ShowImportPage(frame_, project_.get(), &source);
  EXPECT_EQ(page->GetTesteeList()->GetItemCount(), 3);
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 1);
  EXPECT_EQ(Label(page, CDlgTabImport::kIdTesteeGroup), "Testees (total 3)");
  EXPECT_EQ(Label(page, CDlgTabImport::kIdModelGroup), "Models (total 1)");
  // No row is current yet: the scores of every testee and model.
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 3);
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoreGroup), "Score (total 3)");
  EXPECT_TRUE(Enabled(page, CDlgTabImport::kIdSelectAll));
  EXPECT_FALSE(Enabled(page, CDlgTabImport::kIdImportTestees));

  // A testee and a model selected: their scores, named below the list.
  SendNotify(page, kImportTesteeSelected, 0);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 2);
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoresTestee), "T01");
  // Model 0 is the only model; testee 1 is T02, which has one score.
  SendNotify(page, kImportModelSelected, 0);
  SendNotify(page, kImportTesteeSelected, 1);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 1);
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoresTestee), "T02");
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoresModel), "Motor");

  // Checked rows enable the "Import checked" buttons, which change nothing.
  Click(page, CDlgTabImport::kIdSelectAll);
  EXPECT_EQ(page->GetTesteeList()->CountCheckedRows(), 3);
  // A double click on a score row ticks it.
  SendNotify(page, kImportScoreDblClk, 0);
  EXPECT_EQ(page->GetScoreList()->CountCheckedRows(), 1);
  EXPECT_TRUE(Enabled(page, CDlgTabImport::kIdImportTestees));
  EXPECT_TRUE(Enabled(page, CDlgTabImport::kIdImportScores));
  EXPECT_FALSE(Enabled(page, CDlgTabImport::kIdImportModels));
  // Clicks both import buttons and Browse; the counts after show that none changed the project,
  // the ticks or the services.
  for (int id : {CDlgTabImport::kIdImportTestees, CDlgTabImport::kIdImportScores, CDlgTabImport::kIdBrowse}) {
    Click(page, id);
  }
  EXPECT_EQ(data_->Project().GetTesteeCount(), 3);
  EXPECT_EQ(page->GetTesteeList()->CountCheckedRows(), 3);
  EXPECT_TRUE(services_.calls.empty());
  Click(page, CDlgTabImport::kIdUnselectAll);
  EXPECT_EQ(page->GetTesteeList()->CountCheckedRows(), 0);
  EXPECT_FALSE(Enabled(page, CDlgTabImport::kIdImportTestees));

  // "Select found" searches the source project and checks the found testee.
  Click(page, CDlgTabImport::kIdSelectFound);
  // The Import page's search passes no options, so the call reads plain "search".
  EXPECT_EQ(services_.calls.back(), "search");
  EXPECT_TRUE(page->GetTesteeList()->IsRowChecked(1));

  running_ = true;
  page->UpdateControls();
  EXPECT_FALSE(Enabled(page, CDlgTabImport::kIdSelectAll));
  EXPECT_FALSE(page->GetTesteeList()->IsEnabled());
  // Clears the source before it goes out of scope, since the page lives on until TearDown destroys
  // the frame.
  page->UseSource(nullptr);
}

// A testee an older program keyed in Windows-1252 (bytes 4D FC 6C 6C 65 72):
// the name below the score list reads "Müller", as the testee list shows it.
TEST_F(DataPagesTest, ImportPageNamesATesteeKeyedInWindows1252AsItsListShowsIt) {
  LogIn(1);
  // The key as the project stores it.
  const std::string key = "M\xFCller";
  ASSERT_TRUE(data_->AddTestee(key, "Zo\xEB", "M\xFCller", QelDateTime::FromDate(1985, 3, 4), 1, 1));
  ASSERT_TRUE(data_->Store(key, 1, 1, {{1, 330, 1, 1}}, data_->Anna(), QelDateTime::FromDate(2023, 5, 7, 9, 0, 0)));
  SourceProject source(data_->Project());
  auto* page = ShowImportPage(frame_, project_.get(), &source);
  CListCtrlQel& testees = *page->GetTesteeList();
  int row = 0;
  while (row < testees.GetItemCount() && testees.GetKey(row) != key) ++row;
  ASSERT_LT(row, testees.GetItemCount());
  SendNotify(page, kImportTesteeSelected, row);
  EXPECT_EQ(page->GetScoreList()->GetItemCount(), 1);
  EXPECT_EQ(Label(page, CDlgTabImport::kIdScoresTestee), "M\xC3\xBCller");
  bool listed = false;
  // Any column that shows the UTF-8 name counts.
  for (int c = 0; c < testees.GetColumnCount(); ++c)
    listed |= testees.GetItemText(row, c).utf8_string() == "M\xC3\xBCller";
  EXPECT_TRUE(listed) << "the list names the testee so too";
  // Clears the source before the local goes out of scope, as in the test above.
  page->UseSource(nullptr);
}

}  // namespace test
}  // namespace qel
