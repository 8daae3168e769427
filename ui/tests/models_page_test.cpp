// The Models page under the X server: a fixture project's models and the
// document's model file with its tasks, the buttons by the operator's
// state, and its actions through the page services (adding to the project,
// the editors, a new model file, the blinking "Save").
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/tests/CacheTestSupport.h"
#include "tests/support/common/PromptRecorder.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgTabModel.h"
#include "ui/ui/ModelsPageServices.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"

namespace qel {

namespace {

using test::PromptRecorder;

// The project counts as open exactly while path is non-empty, so clearing path in a test leaves
// the page without a project.
struct FakeProject final : IDocProject {
  void SetPath(const std::string& p) override { path = p; }
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return path; }
  std::string GetName() const override { return "Study"; }
  bool IsOpen() const override { return !path.empty(); }
  bool IsOpenCfr() const override { return false; }
  int GetVersionNumber() const override { return 3; }
  int GetLastOpenResult() const override { return 0; }
  std::string path = "/data/Study.qep";
};

// Builds a task from its number, code and name.
CExpModelTask Task(uint32_t id, const char* code, const char* name) {
  CExpModelTask task;
  task.TaskId = id;
  task.TaskIdStr = code;
  task.TaskName = name;
  return task;
}

// Page services that log each call as a short text in calls, so tests compare the exact order of
// reads, writes, edits and file actions.
struct FakeServices final : IModelsPageServices {
  const CProjectData* GetProjectData() override { return data; }
  // The read is logged before readable is checked, so a failed read still shows as "read <name>";
  // a successful one yields a model with a single task (35, "TP"), which is why viewing or
  // extracting a project model finds 1 task.
  bool ReadModel(const std::string& name, CExpModel* model) override {
    calls.push_back("read " + name);
    if (!readable) return false;
    model->Reset();
    model->m_name = name;
    model->AddTask(Task(35, "TP", "Tapping"));
    return true;
  }
  // Every write succeeds and reports that no users were added.
  bool WriteModel(const CExpModel& model, bool* usersAdded) override {
    calls.push_back("write " + model.m_name);
    *usersAdded = false;
    return true;
  }
  // The log line says "loaded" or "viewed" by the model's m_loaded flag and gives its task count
  // before the edit; a task is then added whatever the answer, so a false answer checks that the
  // page drops the changes of a cancelled editor.
  bool EditModel(wxWindow*, CExpModel* model) override {
    calls.push_back(std::string("edit ") + (model->m_loaded ? "loaded " : "viewed ") +
                    std::to_string(model->GetTaskCount()));
    // The operator adds a task and confirms.
    model->AddTask(Task(7, "FL", "Flanker"));
    return answer;
  }
  // The name becomes "Changed" on every call; answer decides whether the page keeps it.
  bool EditTask(wxWindow*, CExpModelTask* task, const std::string& modelName) override {
    calls.push_back("task " + task->TaskIdStr + " of " + modelName);
    task->TaskName = "Changed";
    return answer;
  }
  // A new model file empties the document's model, clears its file name and marks it unsaved.
  bool NewModelFile() override {
    calls.push_back("new");
    doc->GetModel().Reset();
    doc->SetFilename("");
    doc->SetDocumentSaved(false);
    return true;
  }
  // Opening fails for every path, so picking a file in the combo leaves the document as it was.
  bool OpenModelFile(const std::string& path) override {
    calls.push_back("open " + path);
    return false;
  }
  // Both pointers are set in SetUp; data is the fixture project's data and doc is the fixture's
  // document.
  const CProjectData* data = nullptr;
  CQelDoc* doc = nullptr;
  bool readable = true;
  bool answer = true;
  std::vector<std::string> calls;
};

// Use sets the page's project and document pointers directly; TearDown clears them before the
// frame is destroyed.
class TestPage : public CDlgTabModel {
 public:
  void Use(IDocProject* project, CQelDoc* doc) {
    m_projectRef = project;
    m_doc = doc;
  }
};

// The tests expect the inherited project data to hold a single model, "Attention".
class ModelsPageTest : public test::AttentionProjectTest {
 protected:
  void SetUp() override {
    test::AttentionProjectTest::SetUp();
    // The document starts as a loaded model file of two tasks, Tapping and Flanker, saved under
    // /models/Screening.qem.
    doc.GetModel().m_loaded = 1;
    doc.GetModel().AddTask(Task(35, "TP", "Tapping"));
    doc.GetModel().AddTask(Task(7, "FL", "Flanker"));
    // Marks the model unmodified after the tasks were added, so the page starts with nothing to
    // save.
    doc.GetModel().SetModified(false, true);
    doc.SetFilename("/models/Screening.qem");
    doc.SetDocumentSaved(true);
    services.data = &data;
    services.doc = &doc;
    // Both the services and the run query are process-wide settings, so TearDown clears them
    // again.
    SetModelsPageServices(&services);
    // The query reads the fixture's flag, so a test starts or stops a run by setting running.
    SetRunInProgressQuery([this] { return running; });
    m_frame = new wxFrame(nullptr, wxID_ANY, "Models", wxDefaultPosition, wxSize(900, 600));
  }
  void TearDown() override {
    // Queued events run first, such as the reload after a new file, while the page still has its
    // project and document.
    wxTheApp->ProcessPendingEvents();
    if (m_page) m_page->Use(nullptr, nullptr);
    m_frame->Destroy();
    SetModelsPageServices(nullptr);
    SetRunInProgressQuery(nullptr);
    LogoutCurrentUser();
  }
  TestPage* MakePage() {
    // The page is built only after the test has logged in, if it does, so it starts with the
    // controls of that login.
    auto* page = new TestPage;
    page->Use(&project, &doc);
    page->CreatePage(m_frame);
    m_frame->Show();
    m_page = page;
    // The model file as the view hands it to the page at the start.
    SendNotify(page, kNotifyLoadModel, 0);
    return page;
  }
  static void LogIn(int type) {
    // Type 1 users see the Delete button; the tests log in with type 2 where Delete must stay
    // hidden.
    g_LoggedUser.m_id = "anna";
    g_LoggedUser.m_type = type;
  }
  // Each helper looks the control up by its id among the page's windows.
  bool Enabled(int id) { return m_page->FindWindow(id)->IsEnabled(); }
  bool Shown(int id) { return m_page->FindWindow(id)->IsShown(); }
  std::string Label(int id) { return m_page->FindWindow(id)->GetLabel().utf8_string(); }

  FakeProject project;
  CQelDoc doc;
  FakeServices services;
  bool running = false;
  wxFrame* m_frame = nullptr;
  TestPage* m_page = nullptr;
};

// Notification codes the tests send to the page, each followed by a row number.
constexpr int kDblClkModel = 305;
constexpr int kDblClkTask = 306;
constexpr int kSelectedModel = 325;

}  // namespace

TEST_F(ModelsPageTest, ListsTheProjectsModelsAndTheModelFilesTasks) {
  LogIn(2);
  TestPage* page = MakePage();
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 1);
  EXPECT_EQ(page->GetModelList()->GetKey(0), "Attention");
  EXPECT_EQ(page->GetTaskList()->GetItemCount(), 2);
  EXPECT_EQ(Label(CDlgTabModel::kIdModelsGroup), "Models in project (total 1)");
  EXPECT_EQ(Label(CDlgTabModel::kIdFileGroup), "Current model file (tasks 2)");
  EXPECT_EQ(page->GetModelFilePath(), "/models/Screening.qem");
  // The model is named after the file's stem, "Screening".
  EXPECT_EQ(doc.GetModel().m_name, "Screening") << "the model takes the file's name";
  EXPECT_EQ(page->GetFileCombo()->GetCount(), 1u);
  EXPECT_EQ(page->GetFileCombo()->GetSelection(), 0);
  // Selecting the path of the file already loaded opens nothing through the services.
  EXPECT_TRUE(services.calls.empty()) << "selecting the loaded file's path opens nothing";

  // With the path cleared the project is no longer open, so a refresh empties the model list and
  // drops the count from the caption.
  project.path.clear();
  page->Refresh();
  EXPECT_EQ(Label(CDlgTabModel::kIdModelsGroup), "Models in project");
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 0);
}

TEST_F(ModelsPageTest, ButtonsFollowTheLoginTheRunAndTheModelFile) {
  TestPage* page = MakePage();
  // The fixture logs out at each TearDown, so these controls start disabled.
  for (int id : {CDlgTabModel::kIdNew, CDlgTabModel::kIdEdit, CDlgTabModel::kIdAddToProject}) {
    EXPECT_FALSE(Enabled(id)) << id << ": nobody logged in";
  }
  LogIn(2);
  page->UpdateControls();
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdNew));
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdEdit));
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdAddToProject));
  EXPECT_FALSE(Enabled(CDlgTabModel::kIdSave));
  // Selecting row 0 makes "Attention" the current project model, which enables Extract.
  SendNotify(page, kSelectedModel, 0);
  EXPECT_EQ(page->GetCurrentModel(), "Attention");
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdExtract));
  EXPECT_FALSE(Shown(CDlgTabModel::kIdDelete)) << "only a type 1 user sees Delete";
  LogIn(1);
  page->UpdateControls();
  EXPECT_TRUE(Shown(CDlgTabModel::kIdDelete));

  // A modified model file must be saved before it is added.
  doc.Modify(true);
  page->UpdateControls();
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdSave));
  EXPECT_FALSE(Enabled(CDlgTabModel::kIdAddToProject));

  running = true;
  page->UpdateControls();
  // A run turns these off whatever the login or the file.
  for (int id : {CDlgTabModel::kIdNew, CDlgTabModel::kIdEdit, CDlgTabModel::kIdSave, CDlgTabModel::kIdExtract}) {
    EXPECT_FALSE(Enabled(id)) << id << ": a run is in progress";
  }
}

TEST_F(ModelsPageTest, AddingToTheProjectRefusesANameItHoldsAndAsksFirst) {
  LogIn(2);
  TestPage* page = MakePage();
  {
    // While it is in scope the recorder answers each prompt with No.
    PromptRecorder prompts(kAnswerNo);
    page->AddModelToProject();
    ASSERT_EQ(prompts.ShownTexts().size(), 1u);
    // rfind at position 0 checks only that the question begins with the warning.
    EXPECT_EQ(prompts.Shown()[0].text.rfind("WARNING!\nOnce added", 0), 0u);
    EXPECT_TRUE(services.calls.empty()) << "No writes nothing";
  }
  {
    PromptRecorder prompts(kAnswerYes);
    page->AddModelToProject();
    EXPECT_EQ(services.calls, std::vector<std::string>{"write Screening"});
  }
  // The project now holds a model of the file's name.
  services.calls.clear();
  // The file is now named like the project's model, so the page refuses with a message before
  // asking anything.
  doc.SetFilename("/models/Attention.qem");
  SendNotify(page, kNotifyLoadModel, 0);
  PromptRecorder prompts(kAnswerYes);
  page->AddModelToProject();
  ASSERT_EQ(prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(prompts.ShownTexts()[0], "Project \"/data/Study.qep\" \nalready contains\nmodel \"Attention\"!");
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(ModelsPageTest, AProjectModelOpensForViewingAndNeverReachesTheDocument) {
  LogIn(2);
  TestPage* page = MakePage();
  // Double-clicking row 0 reads that model and opens the editor on the one-task copy; the document
  // keeps its two tasks and stays unmodified.
  SendNotify(page, kDblClkModel, 0);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"read Attention", "edit viewed 1"}));
  EXPECT_EQ(doc.GetModel().GetTaskCount(), 2);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(page->IsBlinking());

  // A project model that cannot be read opens nothing.
  services.calls.clear();
  services.readable = false;
  // Row 0 is the first project model; -1, used further down, stands for the document's model file.
  page->EditModel(0);
  EXPECT_EQ(services.calls, std::vector<std::string>{"read Attention"});
}

TEST_F(ModelsPageTest, TheEditedModelFileComesBackModifiedAndSaveBlinks) {
  LogIn(2);
  TestPage* page = MakePage();
  services.answer = false;
  // The editor adds a task but is cancelled, so the document still has 2 tasks.
  page->EditModel(-1);
  EXPECT_EQ(doc.GetModel().GetTaskCount(), 2) << "a cancelled editor changes nothing";
  EXPECT_FALSE(page->IsBlinking());

  services.answer = true;
  // Confirmed: the editor saw the loaded file with 2 tasks, the document now has 3, and the task
  // list and caption follow.
  page->EditModel(-1);
  EXPECT_EQ(services.calls.back(), "edit loaded 2");
  EXPECT_EQ(doc.GetModel().GetTaskCount(), 3);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(page->GetTaskList()->GetItemCount(), 3);
  EXPECT_EQ(Label(CDlgTabModel::kIdFileGroup), "Current model file (tasks 3)");
  EXPECT_TRUE(page->IsBlinking());
  // Each Blink toggles the Save caption, starting from empty.
  page->Blink();
  EXPECT_EQ(Label(CDlgTabModel::kIdSave), "");
  page->Blink();
  EXPECT_EQ(Label(CDlgTabModel::kIdSave), "Save");
  page->Blink();
  EXPECT_EQ(Label(CDlgTabModel::kIdSave), "");
  // Saved: the caption comes back and the blinking stops.
  doc.Modify(false);
  // Once the file is saved, Blink leaves "Save" showing and the blinking stops.
  page->Blink();
  EXPECT_EQ(Label(CDlgTabModel::kIdSave), "Save");
  EXPECT_FALSE(page->IsBlinking());
}

TEST_F(ModelsPageTest, ATaskIsEditedOnACopyThatOkWritesBack) {
  LogIn(2);
  TestPage* page = MakePage();
  services.answer = false;
  // Row 1 is Flanker; a cancelled task editor leaves its name and the document's modified state as
  // they were.
  SendNotify(page, kDblClkTask, 1);
  EXPECT_EQ(services.calls, std::vector<std::string>{"task FL of Screening"});
  EXPECT_EQ(doc.GetModel().GetTask(1)->TaskName, "Flanker");
  EXPECT_FALSE(doc.IsModified());

  services.answer = true;
  SendNotify(page, kDblClkTask, 1);
  EXPECT_EQ(doc.GetModel().GetTask(1)->TaskName, "Changed");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(page->IsBlinking());
  // A row beyond the model's tasks opens nothing.
  services.calls.clear();
  // The model has tasks at rows 0 and 1 only, so row 2 opens no editor.
  SendNotify(page, kDblClkTask, 2);
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(ModelsPageTest, NewAndClearAskAboutUnsavedChangesFirst) {
  LogIn(2);
  TestPage* page = MakePage();
  doc.Modify(true);
  {
    // Cancel to the unsaved-changes question stops both New and Clear: two prompts, no service
    // call, and the model keeps its 2 tasks.
    PromptRecorder prompts(kAnswerCancel);
    page->NewModelFile();
    page->ClearModelFile();
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].text, "Save changes to the model \"Screening\"?");
    // The prompt style must make the third button, Cancel, the default.
    EXPECT_TRUE(prompts.Shown()[0].style & kPromptDefault3) << "Cancel is the default";
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(doc.GetModel().GetTaskCount(), 2);
  }
  // No discards the changes, so New goes ahead and calls the service.
  PromptRecorder prompts(kAnswerNo);
  page->NewModelFile();
  EXPECT_EQ(services.calls, std::vector<std::string>{"new"});
  // The page reloads the new model file, then opens the editor on it.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"new", "edit loaded 0"}));
  EXPECT_EQ(page->GetModelFilePath(), "");
  EXPECT_EQ(page->GetFileCombo()->GetSelection(), wxNOT_FOUND);
}

TEST_F(ModelsPageTest, ExtractingMakesTheProjectModelANewUnsavedModelFile) {
  LogIn(2);
  TestPage* page = MakePage();
  // The test selects Attention first, since Extract works on the selected project model.
  SendNotify(page, kSelectedModel, 0);
  page->ExtractToFile();
  // Extraction reads the project model and then starts a new file, so the document receives
  // Attention's single task, marked modified, with Save enabled and blinking.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"read Attention", "new"}));
  EXPECT_EQ(doc.GetModel().GetTaskCount(), 1);
  EXPECT_EQ(doc.GetModel().m_loaded, 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "Attention");
  EXPECT_TRUE(page->IsBlinking());
  EXPECT_TRUE(Enabled(CDlgTabModel::kIdSave));
}

TEST_F(ModelsPageTest, AModelFileThatCannotBeOpenedLeavesTheComboWithoutSelection) {
  LogIn(2);
  TestPage* page = MakePage();
  // An extra combo entry is added, and the selection event is sent by hand as picking it would
  // send it.
  page->GetFileCombo()->InsertItem(1, "/models/Gone.qem", false);
  page->GetFileCombo()->SetSelection(1);
  wxCommandEvent pick(wxEVT_COMBOBOX, CDlgTabModel::kIdFilePath);
  pick.SetEventObject(page->GetFileCombo());
  pick.SetInt(1);
  page->GetFileCombo()->ProcessWindowEvent(pick);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(services.calls, std::vector<std::string>{"open /models/Gone.qem"});
  // The open fails, so the combo is left with nothing selected.
  EXPECT_EQ(page->GetFileCombo()->GetSelection(), wxNOT_FOUND);
}

TEST_F(ModelsPageTest, AStoredModelRefillsTheListOnTheViewsNotice) {
  LogIn(2);
  TestPage* page = MakePage();
  // The model is added to the project data after the page was filled, so the list shows it only
  // after the right notice.
  data.AddModel("Memory", 4, "April 2010", "anna", test::Day(2024, 2, 1));
  // A testees refresh leaves the model list as it was; only the models refresh refills it.
  SendNotify(page, kNotifyRefreshViews, kRefreshTestees);
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 1);
  SendNotify(page, kNotifyRefreshViews, kRefreshModels);
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 2);
  EXPECT_EQ(Label(CDlgTabModel::kIdModelsGroup), "Models in project (total 2)");
}

}  // namespace qel
