// The program as it is wired, under the X server: its main frame with the
// main view's pages and the project tree, a real plain project and the
// program's Tapping plug-in. A practice run and a test run are started from
// the Assessments page and played with keys pressed through the X test
// extension; the test run's score, saved in the score dialog, shows in the
// Data page's list and as an assessment under the testee in the tree, with
// the project still open as it was.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "admin/tests/AdminOperator.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgUser.h"
#include "app/services/ProgramServices.h"
#include "app/tests/ProgramTestSupport.h"
#include "app/ui/ProgramWiring.h"
#include "app/ui/QelProgram.h"
#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/input/InputDevices.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "scores/ScoreDocument.h"
#include "scores/ui/DlgScore.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/ReadOnlyPlaces.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"
#include "ui/MainWindowRules.h"
#include "ui/ProjectTree.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgTabAssessment.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::FindControl;
using test::PromptRecorder;
using test::Pump;
using test::PumpUntil;
using test::SendControlEvent;
using test::TempFolder;
using test::WhenShown;
using test::XScreenShot;
using test::XTestInput;
using Page = CDlgTabAssessment;

constexpr const char* kUser = test::kStartUser;
constexpr char kTestee[] = "P01";
constexpr char kModel[] = "Model";
constexpr char kTask[] = "TP";
// The part of the screen's centre the tap counter is looked for in, and the
// main frame's distance from the centre beyond it.
constexpr int kCentreHalf = 150;
constexpr int kCentreMargin = kCentreHalf + 10;
// Loose bounds for a machine under load.
constexpr int kScreenUpMs = test::kPumpLimitMs;
constexpr int kRunEndMs = test::kPumpLimitMs;
constexpr int kViewsMs = test::kPumpLimitMs;
constexpr int kCloserMs = 50;
// The test part taps this long after its lead-in of three seconds.
constexpr uint32_t kTestPartSeconds = 2;
constexpr int kPracticeTaps = 8;
constexpr int kTestTaps = 30;

class ProgramRunViewsTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_x.Ok());
    ProgramFolderTest::SetUp();
    XTestInput::SetSyncHook([] { SyncInputEvents(); });
  }
  void TearDown() override {
    XTestInput::SetSyncHook(nullptr);
    ProgramFolderTest::TearDown();
  }
  std::string SettingsPath() const { return m_config.File("Qel.conf"); }

  // A plain project holding one testee and a model of the program's Tapping
  // task; closed again before the program opens it.
  std::string MakeProject(CQelProgram& program, const char* name = "Study.qep", const char* password = "",
                          const char* testeeId = kTestee) {
    const std::string path = m_data.File(name);
    EXPECT_TRUE(CQelProject::CreateProject(path, "Owner", "", password, false, false));
    CTaskLibrary* tapping = FindTaskLibrary(kTask);
    EXPECT_NE(tapping, nullptr);
    if (!tapping) return path;
    CProgramProject project(&program.RunData());
    project.SetPath(path);
    project.SetPassword(password);
    EXPECT_TRUE(project.Project().Open(path, false, false));
    CTesteeInfo testee;
    testee.m_testee = testeeId;
    testee.m_firstName = "Pat";
    testee.m_surname = "Lane";
    testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 5);
    EXPECT_TRUE(project.Project().WriteTestee(testee, g_LoggedUser, nullptr, false, false));
    CExpModelTask task;
    task.SetFromModelTask(tapping->modelDefault);
    task.TaskPartTrials[0] = kTestPartSeconds;
    CExpModel model;
    model.Reset();
    model.m_name = kModel;
    model.AddTask(task);
    EXPECT_TRUE(project.Project().WriteModel(&model, g_LoggedUser, nullptr));
    return path;
  }

  // The workstation's users in a file of the test's own, holding one
  // registered user, who logs in when the start-up asks; its other
  // messages (a program folder without a norms file) are answered. The
  // program's main frame is up and the keyboard is the response device.
  void StartLoggedIn(CQelProgram& program, CWorkstationUsersService& users) {
    std::string loginTitle;
    test::StartLoggedIn(program, users, m_config.File("Users.qeu"), &loginTitle);
    if (HasFatalFailure()) return;
    EXPECT_EQ(loginTitle, "Qel workstation: Login existing user");
    CProgramWiring::EnumDevices();
    g_ButtonType = 0;  // the keyboard is the response device
  }
  // The program as the operator starts it: the program's wiring installed,
  // the workstation's users in a file of the test's own, the user logged in
  // (a test checks HasFatalFailure() after making it).
  struct StartedProgram {
    explicit StartedProgram(ProgramRunViewsTest& test)
        : users((wiring.Install(), test.m_config.File("Users.qeu"))), program(test.Folder(), test.SettingsPath()) {
      test.StartLoggedIn(program, users);
    }
    CProgramWiring wiring;
    CWorkstationUsersService users;
    CQelProgram program;
  };
  // The project made by MakeProject opened as the operator's stored path
  // opens it, after the login.
  std::string OpenProject(CQelProgram& program) {
    const std::string path = MakeProject(program);
    IDocProject* project = GetProgramProject();
    EXPECT_NE(project, nullptr);
    if (!project) return path;
    project->SetPath(path);
    project->SetPassword("");
    EXPECT_TRUE(program.GetMainFrame()->GetMainView()->OpenWorkingProject(false));
    return path;
  }

  // A press of an enabled button of the page, as the operator's click delivers it.
  static bool Click(wxWindow* page, int id) {
    wxWindow* button = page->FindWindow(id);
    if (!button || !button->IsEnabled() || !button->IsShown()) return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return true;
  }
  // A key pressed and let go; each change has reached the program's input
  // before the test pumps on.
  void PressKey(const char* key, int downMs, int upMs) {
    m_x.KeyNamed(key, true);
    m_x.Sync();
    Pump(downMs);
    m_x.KeyNamed(key, false);
    m_x.Sync();
    Pump(upMs);
  }
  bool CounterOnScreen() {
    return XScreenShot(m_x.ScreenWidth() / 2 - kCentreHalf, m_x.ScreenHeight() / 2 - kCentreHalf, 2 * kCentreHalf,
                       2 * kCentreHalf)
               .CountLit() > 0;
  }

  // The child of a tree item named `name` (its text is the name, then a
  // label after a blank); the item is expanded first, as the operator
  // opens it. Invalid when there is none.
  static wxTreeItemId ChildNamed(CLeftView* tree, const wxTreeItemId& parent, const std::string& name) {
    if (!parent.IsOk()) return wxTreeItemId();
    if (tree->ItemHasChildren(parent)) tree->wxTreeCtrl::Expand(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
      const std::string text = tree->GetItemText(item).utf8_string();
      if (text == name || text.rfind(name + " ", 0) == 0) return item;
    }
    return wxTreeItemId();
  }
  // The assessment's item under the testee in the tree's scores branch.
  static wxTreeItemId AssessmentItem(CLeftView* tree, uint32_t number) {
    CProjectTreeNode* scores = tree->GetTree().m_root.FindKind(CProjectTreeNode::kScoresGroup);
    if (!scores || !scores->m_item) return wxTreeItemId();
    wxTreeItemId item(scores->m_item);
    for (const std::string& name : {std::string(kTestee), std::string(kModel), std::string(kTask)}) {
      item = ChildNamed(tree, item, name);
    }
    return ChildNamed(tree, item, std::to_string(number));
  }
  // The Data page's rows that name the testee, the model and the task.
  static int ScoreRowsOfTheRun(CDlgTabData* data) {
    CListCtrlVariables* list = data->GetScoreList();
    int rows = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < list->GetColumnCount(); ++column) cells.push_back(list->GetCellText(row, column));
      auto has = [&](const char* text) { return std::find(cells.begin(), cells.end(), text) != cells.end(); };
      if (has(kTestee) && has(kModel) && has(kTask)) ++rows;
    }
    return rows;
  }

  // A click on the control as the operator's pointer gives it, and act on
  // the dialog it opens (modally) once that shows.
  template <typename Dialog>
  static void ClickForDialog(test::Operator& op, wxTopLevelWindow* window, wxWindow* control,
                             std::function<void(Dialog*)> act) {
    test::ActWhenShown<Dialog> when(std::move(act));
    op.Focus(window);
    op.Click(control);
    EXPECT_TRUE(PumpUntil([&] { return when.Acted(); }, kViewsMs)) << "the dialog opens";
  }
  // The practice part of Tapping clicked on as the operator does, tapped
  // with the left key on the testee's screen until it ends by itself.
  void RunPractice(CQelProgram& program, test::Operator& op, wxWindow* practice) {
    op.Click(practice);
    ASSERT_TRUE(PumpUntil([] { return IsAnyRunInProgress(); }, kScreenUpMs)) << "the practice starts";
    ASSERT_TRUE(PumpUntil([&] { return program.Host().Display().GetWndDD()->GetWindow() != nullptr; }, kScreenUpMs));
    // The main window lies under the screen's centre: the testee's black
    // screen over it shows the counter alone there.
    ASSERT_TRUE(PumpUntil(
        [&] {
          const int lit = XScreenShot(m_x.ScreenWidth() / 2 - kCentreHalf, m_x.ScreenHeight() / 2 - kCentreHalf,
                                      2 * kCentreHalf, 2 * kCentreHalf)
                              .CountLit();
          return lit > 0 && lit < kCentreHalf * kCentreHalf / 2;
        },
        kScreenUpMs))
        << "the counter is on the testee's screen";
    for (int tap = 0; tap < kPracticeTaps && IsAnyRunInProgress(); ++tap) PressKey("Shift_L", 60, 120);
    ASSERT_TRUE(PumpUntil([] { return !IsAnyRunInProgress(); }, kRunEndMs)) << "the practice ends";
  }

  static void CloseAndExit(CQelProgram& program) {
    program.AbortTaskRun();
    if (CMainFrame* frame = program.GetMainFrame()) frame->Close(true);
    Pump(50);
    program.ExitInstance();
  }

  XTestInput m_x;
  TempFolder m_config;
  TempFolder m_data;
};

TEST_F(ProgramRunViewsTest, ATestRunFromTheAssessmentsPageShowsInTheDataPageAndTheTreeAtOnce) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  // Away from the screen's centre, where the testee's screen shows the tap counter.
  frame->Move(m_x.ScreenWidth() / 2 + kCentreMargin, m_x.ScreenHeight() / 2 + kCentreMargin);
  Pump(100);
  CQelViewTab* view = frame->GetMainView();
  auto* assessments = dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments));
  auto* data = dynamic_cast<CDlgTabData*>(view->GetPage(kPageData));
  CLeftView* tree = GetTreeWindow();
  ASSERT_NE(assessments, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(tree, nullptr);

  // The project opened as the operator's stored path opens it, after the login.
  const std::string path = OpenProject(program);
  ASSERT_EQ(tree->GetProjectPath(), path);
  ASSERT_EQ(assessments->GetCurrentTestee(), kTestee);
  ASSERT_EQ(assessments->GetCurrentModel(), kModel);
  ASSERT_EQ(assessments->GetCurrentTask(), kTask);
  EXPECT_EQ(ScoreRowsOfTheRun(data), 0);
  EXPECT_FALSE(AssessmentItem(tree, 1).IsOk()) << "nothing filed yet";

  // Every score dialog of a run is read and closed as the operator closes
  // it; the test run's question whether to save is answered Yes.
  PromptRecorder prompts(kAnswerYes);
  std::vector<bool> savable;
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CDlgScore*>(w);
      if (!dialog || !dialog->IsModal()) continue;
      savable.push_back(dialog->Document().MaySave());
      dialog->CloseAsked();
      return;
    }
  });
  closer.Start(kCloserMs);
  auto running = [] { return IsAnyRunInProgress(); };

  // Practice: the part starts by itself; the left key taps. Nothing is stored.
  ASSERT_TRUE(Click(assessments, Page::kIdPractice));
  ASSERT_TRUE(PumpUntil([&] { return program.Host().Display().GetWndDD()->GetWindow() != nullptr; }, kScreenUpMs))
      << "the testee's screen is up";
  ASSERT_TRUE(PumpUntil([&] { return CounterOnScreen(); }, kScreenUpMs)) << "the counter is on the screen";
  for (int tap = 0; tap < kPracticeTaps; ++tap) PressKey("Shift_L", 60, 120);
  ASSERT_TRUE(PumpUntil([&] { return !running(); }, kRunEndMs));
  ASSERT_TRUE(PumpUntil([&] { return savable.size() == 1; }, kViewsMs));
  EXPECT_FALSE(savable[0]) << "a practice run offers no saving";
  Pump(300);
  EXPECT_EQ(ScoreRowsOfTheRun(data), 0) << "a practice run is not stored";
  EXPECT_FALSE(AssessmentItem(tree, 1).IsOk());

  // Test: Space starts the part, the left Shift taps; the score is saved.
  ASSERT_TRUE(PumpUntil([&] { return assessments->FindWindow(Page::kIdTest)->IsEnabled(); }, kViewsMs));
  ASSERT_TRUE(Click(assessments, Page::kIdTest));
  ASSERT_TRUE(PumpUntil([&] { return program.Host().Display().GetWndDD()->GetWindow() != nullptr; }, kScreenUpMs));
  Pump(300);
  PressKey("space", 60, 300);
  ASSERT_TRUE(PumpUntil([&] { return CounterOnScreen(); }, kScreenUpMs)) << "the counter is on the screen";
  // The taps with the left Shift, Tapping's other left key: a Space that comes
  // after the part has ended (late on a loaded machine) would press the
  // page's focused Test button and start a run of its own.
  for (int tap = 0; tap < kTestTaps && running(); ++tap) PressKey("Shift_L", 60, 120);
  ASSERT_TRUE(PumpUntil([&] { return !running(); }, kRunEndMs));
  ASSERT_TRUE(PumpUntil([&] { return savable.size() == 2; }, kViewsMs));
  closer.Stop();
  EXPECT_TRUE(savable[1]);
  const std::vector<std::string> asked = prompts.ShownTexts();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Save this score into database?"), asked.end());

  // Without the project opened again: the Data page lists the new score and
  // the tree shows the assessment under the testee.
  EXPECT_TRUE(PumpUntil([&] { return ScoreRowsOfTheRun(data) == 1; }, kViewsMs))
      << "the Data page lists " << data->GetScoreList()->GetItemCount() << " rows";
  EXPECT_TRUE(PumpUntil([&] { return AssessmentItem(tree, 1).IsOk(); }, kViewsMs))
      << "the tree shows assessment 1 of the testee";
  EXPECT_TRUE(tree->GetSelection() == AssessmentItem(tree, 1)) << "the run's assessment is selected";
  EXPECT_EQ(tree->GetProjectPath(), path);

  // "<- Find" of the testee selects the testee in the tree through the document.
  CQelDoc* doc = wxDynamicCast(program.GetDocManager()->GetCurrentDocument(), CQelDoc);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetTreeWindow(), tree);
  doc->SelectTesteeInTree("P01");
  ASSERT_TRUE(tree->GetSelection().IsOk());
  EXPECT_NE(tree->GetItemText(tree->GetSelection()).utf8_string().find("P01"), std::string::npos)
      << tree->GetItemText(tree->GetSelection()).utf8_string();

  // The logged-in operator's project is audited: the program in 21 CFR mode
  // shows its users first in the tree.
  ASSERT_TRUE(GetProgramProject()->IsOpenCfr());
  wxTreeItemIdValue cookie;
  const wxTreeItemId firstGroup = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(firstGroup.IsOk());
  EXPECT_EQ(tree->GetItemText(firstGroup).utf8_string(), "Users [1]");
  EXPECT_TRUE(ChildNamed(tree, firstGroup, kUser).IsOk()) << "the operator under \"Users\"";

  // A double click (the tree's activation) opens the item's dialog: the
  // saved score of the score set, the testee's record.
  std::string scoreShown;
  WhenShown<CDlgScore>([&](CDlgScore* dialog) {
    const CScoreDocument& shown = dialog->Document();
    scoreShown = shown.Caption() + " " + shown.m_testee + "/" + shown.m_model + "/" + shown.m_taskId + "/" +
                 std::to_string(shown.m_assessment);
    dialog->EndModal(wxID_CANCEL);
  });
  tree->OpenItem(AssessmentItem(tree, 1));
  EXPECT_EQ(scoreShown, std::string("Saved Scores ") + kTestee + "/" + kModel + "/" + kTask + "/1");
  CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  ASSERT_TRUE(testees && testees->m_item);
  std::string testeeShown;
  WhenShown<CDlgTestee>([&](CDlgTestee* dialog) {
    testeeShown = dialog->GetTitle().utf8_string() + " " + dialog->Record().m_testee;
    dialog->EndModal(wxID_CANCEL);
  });
  tree->OpenItem(ChildNamed(tree, wxTreeItemId(testees->m_item), kTestee));
  EXPECT_EQ(testeeShown, std::string("View Testee data ") + kTestee);
  // A task of a model: the task dialog on the task read from the project, runs offered.
  CProjectTreeNode* models = tree->GetTree().m_root.FindKind(CProjectTreeNode::kModelsGroup);
  ASSERT_TRUE(models && models->m_item);
  std::string taskShown;
  WhenShown<CDlgTaskPar>([&](CDlgTaskPar* dialog) {
    wxWindow* practice = dialog->FindWindow(CDlgTaskPar::kIdPractice);
    taskShown = dialog->GetTitle().utf8_string() + (practice && practice->IsShown() ? " with runs" : "");
    dialog->EndModal(wxID_CANCEL);
  });
  tree->OpenItem(ChildNamed(tree, ChildNamed(tree, wxTreeItemId(models->m_item), kModel), kTask));
  EXPECT_EQ(taskShown, "Tapping with runs");
  CloseAndExit(program);
}

// Every way an open of another project fails or is cancelled, worked as the
// operator works it (pointer and keys through the X server): "..." to a
// file that is no project, then Cancel; a path of the list whose file has
// gone; a protected project's password prompt cancelled. After each the
// window and the program are on the one project that was open: the tree,
// the path list, the document's title, the pages, New Testee and a
// practice run's score all name it. A typed password and Return then open
// the protected project, and everything names that one.
TEST_F(ProgramRunViewsTest, AFailedOrCancelledOpenLeavesTheWindowAndTheProgramOnOneProject) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  // Where the program placed it, whole on the screen for the operator's pointer.
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  CQelViewTab* view = frame->GetMainView();
  auto* assessments = dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments));
  CLeftView* tree = GetTreeWindow();
  ASSERT_NE(assessments, nullptr);
  ASSERT_NE(tree, nullptr);
  CComboBoxFilePath* paths = view->GetPathCombo();
  test::Operator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts(kAnswerOk);

  // The path list holds a protected project, one whose file goes later and
  // the study, opened last (on top).
  const std::string other = MakeProject(program, "Other.qep", "pw", "Q99");
  const std::string gone = MakeProject(program, "Gone.qep");
  const std::string notes = m_data.File("Notes.qep");
  std::ofstream(notes) << "Clinic notes of Tuesday, not a project.\n";
  IDocProject* project = GetProgramProject();
  ASSERT_NE(project, nullptr);
  for (const auto& [path, password] : {std::pair<std::string, const char*>{other, "pw"}, {gone, ""}}) {
    project->SetPath(path);
    project->SetPassword(password);
    ASSERT_TRUE(view->OpenWorkingProject(false)) << path;
    view->ShowProjectPathInCombo();
  }
  const std::string study = OpenProject(program);
  view->ShowProjectPathInCombo();
  view->RefreshAll();
  ASSERT_EQ(paths->GetCount(), 3u);
  std::filesystem::remove(gone);
  CQelDoc* doc = wxDynamicCast(program.GetDocManager()->GetCurrentDocument(), CQelDoc);
  ASSERT_NE(doc, nullptr);

  // What a practice run's score names: its dialog is read and closed.
  std::vector<std::string> scoreProjects;
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CDlgScore*>(w);
      if (!dialog || !dialog->IsModal()) continue;
      scoreProjects.push_back(dialog->Document().m_projectPath);
      dialog->CloseAsked();
      return;
    }
  });
  closer.Start(kCloserMs);

  // Everything the operator sees and uses names one project.
  auto expectOneProject = [&](const std::string& path, const std::string& testee, const char* when) {
    SCOPED_TRACE(when);
    const std::string name = std::filesystem::path(path).stem().string();
    EXPECT_EQ(project->GetPath(), path) << "the project in use";
    EXPECT_TRUE(project->IsOpen());
    EXPECT_EQ(tree->GetProjectPath(), path) << "the tree";
    EXPECT_EQ(paths->GetValue().utf8_string(), path) << "the path list";
    EXPECT_EQ(paths->GetString(0).utf8_string(), path) << "on top of the list";
    EXPECT_EQ(doc->GetTitle().utf8_string(), "Project " + name);
    EXPECT_EQ(assessments->GetCurrentTestee(), testee) << "the Assessments page";
    CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
    ASSERT_TRUE(testees && testees->m_item);
    EXPECT_TRUE(ChildNamed(tree, wxTreeItemId(testees->m_item), testee).IsOk()) << "the tree's testee";
    EXPECT_TRUE(assessments->FindWindow(Page::kIdTest)->IsEnabled());
    // New Testee opens its dialog for this project (no refusal).
    std::string newTestee;
    const size_t told = prompts.Shown().size();
    ClickForDialog<CDlgTestee>(op, frame, assessments->FindWindow(Page::kIdNewTestee), [&](CDlgTestee* dialog) {
      newTestee = dialog->GetTitle().utf8_string();
      dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(PumpUntil([&] { return !newTestee.empty() || prompts.Shown().size() > told; }, kViewsMs));
    EXPECT_NE(newTestee, "") << (prompts.Shown().size() > told ? prompts.ShownTexts().back() : "");
    // A practice run's score names the project.
    const size_t scores = scoreProjects.size();
    RunPractice(program, op, assessments->FindWindow(Page::kIdPractice));
    ASSERT_TRUE(PumpUntil([&] { return scoreProjects.size() == scores + 1; }, kViewsMs));
    EXPECT_EQ(scoreProjects.back(), path) << "the practice score";
  };
  expectOneProject(study, kTestee, "the study open");

  // "..." > a file that is no project > OK (told) > Cancel.
  std::string caption;
  bool cancelled = false;
  ClickForDialog<CDlgProject>(op, frame, view->FindWindow(kIdBrowseProject), [&](CDlgProject* dialog) {
    dialog->SetFileChooser([&](wxWindow*, bool, const std::string&) { return notes; });
    op.Focus(dialog);
    op.Click(dialog->FindWindow(CDlgProject::kIdBrowse));
    PumpUntil([&] { return FindControl<wxTextCtrl>(dialog, CDlgProject::kIdPath)->GetValue() == notes; });
    caption = dialog->GetTitle().utf8_string();
    const size_t told = prompts.Shown().size();
    op.Click(dialog->FindWindow(wxID_OK));
    PumpUntil([&] { return prompts.Shown().size() > told; });
    op.Click(dialog->FindWindow(wxID_CANCEL));
    cancelled = PumpUntil([&] { return !dialog->IsShown(); });
  });
  ASSERT_TRUE(PumpUntil([&] { return cancelled; }, kViewsMs));
  EXPECT_EQ(caption, "Notes: Open existing project") << "the caption names the file chosen";
  EXPECT_NE(prompts.ShownTexts().back().find(notes), std::string::npos) << prompts.ShownTexts().back();
  Pump(100);
  expectOneProject(study, kTestee, "after a file that is no project");

  // The path list's entry whose file has gone (chosen with the pointer):
  // told, and it leaves the list.
  auto choose = [&](int index) {
    op.Focus(frame);
    test::ChooseWithPointer(paths, index);
  };
  size_t told = prompts.Shown().size();
  choose(1);
  ASSERT_TRUE(PumpUntil([&] { return prompts.Shown().size() > told; }, kViewsMs));
  EXPECT_EQ(prompts.ShownTexts().back(), "Project \"" + gone + "\"\r\nFILE NOT FOUND!");
  ASSERT_TRUE(PumpUntil([&] { return paths->GetCount() == 2u; }, kViewsMs)) << "the gone path left the list";
  EXPECT_EQ(paths->FindKey(gone.c_str()), -1);
  Pump(100);
  expectOneProject(study, kTestee, "after a path whose file has gone");

  // The protected project: its password prompt cancelled with Escape.
  std::string asked;
  cancelled = false;
  test::ActWhenShown<CDlgProject> asking([&](CDlgProject* dialog) {
    asked = dialog->FindWindow(CDlgProject::kIdInfo)->GetLabel().utf8_string();
    caption = dialog->GetTitle().utf8_string();
    op.Focus(dialog);
    op.Press("Escape");
    cancelled = PumpUntil([&] { return !dialog->IsShown(); });
  });
  choose(1);
  ASSERT_TRUE(PumpUntil([&] { return cancelled; }, kViewsMs));
  EXPECT_EQ(asked, "ENTER PROJECT's PASSWORD!");
  EXPECT_EQ(caption, "Other: Open existing project");
  Pump(100);
  expectOneProject(study, kTestee, "after a cancelled password prompt");

  // The password typed and Return: the protected project opens and is the one shown and used.
  bool opened = false;
  test::ActWhenShown<CDlgProject> typed([&](CDlgProject* dialog) {
    op.Focus(dialog);
    op.Click(dialog->FindWindow(CDlgProject::kIdPassword));
    op.Type("pw");
    PumpUntil([&] { return FindControl<wxTextCtrl>(dialog, CDlgProject::kIdPassword)->GetValue() == "pw"; });
    op.Press("Return");
    opened = PumpUntil([&] { return !dialog->IsShown(); });
  });
  choose(1);
  ASSERT_TRUE(PumpUntil([&] { return opened; }, kViewsMs)) << "Return pressed OK";
  ASSERT_TRUE(PumpUntil([&] { return project->GetPath() == other; }, kViewsMs));
  Pump(100);
  expectOneProject(other, "Q99", "the protected project opened");
  EXPECT_EQ(paths->GetCount(), 2u);
  closer.Stop();
  CloseAndExit(program);
}

// Test on a project this account cannot write (the file, then its folder,
// where each write keeps its journal): the click on Test is refused at
// once, saying why and what to do, and no testee's screen opens; a
// practice run, which stores nothing, still runs. Once the project can be
// written again the test runs. (Root, whom write bits do not stop, gets
// the file system's immutable flag instead.)
TEST_F(ProgramRunViewsTest, ATestOnAProjectThatCannotBeWrittenIsRefusedBeforeItStarts) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  const std::string path = OpenProject(program);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  auto* assessments =
      dynamic_cast<CDlgTabAssessment*>(program.GetMainFrame()->GetMainView()->GetPage(kPageAssessments));
  ASSERT_NE(assessments, nullptr);
  ASSERT_EQ(assessments->GetCurrentTask(), kTask);
  test::Operator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts(kAnswerOk);
  std::vector<bool> savable;
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CDlgScore*>(w);
      if (!dialog || !dialog->IsModal()) continue;
      savable.push_back(dialog->Document().MaySave());
      dialog->CloseAsked();
      return;
    }
  });
  closer.Start(kCloserMs);
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    std::string unwritable;
    std::string reason;
  } kCases[] = {
      {"the file", path,
       root ? "The system does not let the project file be changed." : "This account may not write the project file."},
      {"the folder", folder,
       (root ? "The system does not let the project's folder \"" + folder + "\" be changed"
             : "This account may not write the project's folder \"" + folder + "\"") +
           ", where every write keeps its journal beside the project."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::UnwritablePath closed(c.unwritable);
    if (!closed.Holds()) GTEST_SKIP() << "no means to close " << c.unwritable << " to this account here";
    const size_t told = prompts.Shown().size();
    op.Focus(frame);
    op.Click(assessments->FindWindow(Page::kIdTest));
    ASSERT_TRUE(PumpUntil([&] { return prompts.Shown().size() > told; }, kViewsMs)) << "the click is answered";
    EXPECT_EQ(prompts.ShownTexts().back(), "The test is not started: its run could not be stored in project\n\"" +
                                               path + "\".\n" + c.reason +
                                               "\n\nCopy the project to a folder that can be written, open the copy "
                                               "and start the test again. A practice run stores nothing and can be "
                                               "given as it is.");
    EXPECT_EQ(prompts.Shown().back().style & kPromptIconStop, kPromptIconStop);
    Pump(200);
    EXPECT_FALSE(IsAnyRunInProgress());
    EXPECT_EQ(program.Host().Display().GetWndDD()->GetWindow(), nullptr) << "no testee's screen";
    EXPECT_TRUE(assessments->FindWindow(Page::kIdTest)->IsEnabled()) << "the page answers";

    // Practice stores nothing: it runs to its end on the same project.
    const size_t scores = savable.size();
    RunPractice(program, op, assessments->FindWindow(Page::kIdPractice));
    ASSERT_TRUE(PumpUntil([&] { return savable.size() == scores + 1; }, kViewsMs));
    EXPECT_FALSE(savable.back());
  }

  // Written again, the project takes the test.
  const size_t told = prompts.Shown().size();
  op.Focus(frame);
  op.Click(assessments->FindWindow(Page::kIdTest));
  ASSERT_TRUE(PumpUntil([] { return IsAnyRunInProgress(); }, kScreenUpMs)) << "the test starts";
  EXPECT_EQ(prompts.Shown().size(), told);
  closer.Stop();
  CloseAndExit(program);
}

// Project properties > Models > View: the model editor the picker opens on
// the model read from the project runs its task's practice, as the Models
// page's editor does; the run tells the editor when it starts and ends.
TEST_F(ProgramRunViewsTest, TheEditorOfTheProjectsModelPickerRunsThePractice) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  frame->Move(m_x.ScreenWidth() / 2 + kCentreMargin, m_x.ScreenHeight() / 2 + kCentreMargin);
  OpenProject(program);
  auto* working = dynamic_cast<CProgramProject*>(GetProgramProject());
  ASSERT_NE(working, nullptr);

  // A practice run ends with its score dialog, which offers no saving: closed as the operator closes it.
  PromptRecorder prompts(kAnswerNo);
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CDlgScore*>(w);
      if (dialog && dialog->IsModal()) dialog->CloseAsked();
    }
  });
  closer.Start(kCloserMs);

  auto* properties = new CDlgProject(frame, &working->Project(), ProjectDlgMode::kProperties, working->Tasks());
  ASSERT_EQ(properties->Start(), 0);
  properties->Show();
  Pump(30);
  std::vector<int> notices;
  bool practiceOffered = false;
  WhenShown<CDlgModelsAvailable>([&](CDlgModelsAvailable* picker) {
    picker->List().SelectRow(0);
    PumpUntil([&] { return picker->GetChosenModel() == kModel; });
    WhenShown<CDlgModel>([&](CDlgModel* editor) {
      practiceOffered = Click(editor, CDlgModel::kIdPractice);
      if (practiceOffered) {
        PumpUntil([] { return IsAnyRunInProgress(); }, kScreenUpMs);
        PumpUntil([&] { return program.Host().Display().GetWndDD()->GetWindow() != nullptr; }, kScreenUpMs);
        program.AbortTaskRun();
        PumpUntil([] { return !IsAnyRunInProgress(); }, kRunEndMs);
        PumpUntil([&] { return editor->RunNotices().size() >= 2; }, kRunEndMs);
      }
      notices = editor->RunNotices();
      editor->EndModal(wxID_CANCEL);
    });
    picker->ViewChosen();
    picker->EndModal(wxID_CANCEL);
  });
  SendControlEvent(properties->FindWindow(CDlgProject::kIdModels), wxEVT_BUTTON, 0);
  closer.Stop();
  EXPECT_TRUE(practiceOffered) << "Practice is shown and enabled in the picker's editor";
  EXPECT_EQ(notices, (std::vector<int>{kNotifyRunStarted, kNotifyRunEnded})) << "the practice ran";
  EXPECT_FALSE(IsAnyRunInProgress());
  properties->Destroy();
  CloseAndExit(program);
}

// The program ends while a test run started from the Assessments page goes
// on (the page's runs go on a run dialog of their own, which outlives the
// program): the run ends with the program, unscored, before the plug-in it
// calls is unloaded.
TEST_F(ProgramRunViewsTest, TheProgramEndsWhileATestRunOfTheAssessmentsPageGoesOn) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  OpenProject(program);
  auto* assessments =
      dynamic_cast<CDlgTabAssessment*>(program.GetMainFrame()->GetMainView()->GetPage(kPageAssessments));
  ASSERT_NE(assessments, nullptr);
  ASSERT_EQ(assessments->GetCurrentTask(), kTask);

  PromptRecorder prompts(kAnswerOk);
  ASSERT_TRUE(Click(assessments, Page::kIdTest));
  ASSERT_TRUE(PumpUntil([] { return IsAnyRunInProgress(); }, kScreenUpMs));
  CDlgRun* run = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* dialog = dynamic_cast<CDlgRun*>(window); dialog && dialog->IsRunInProgress()) run = dialog;
  }
  ASSERT_NE(run, nullptr) << "the page's run dialog";
  ASSERT_NE(run, program.GetRunDialog());
  // The dialog may go with the program: it is only read while it lives, and
  // the plug-ins still loaded at the moment it goes are counted.
  wxWeakRef<CDlgRun> watched(run);
  auto librariesWhenItWent = std::make_shared<int>(-1);
  run->Bind(wxEVT_DESTROY, [run, librariesWhenItWent](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == run) *librariesWhenItWent = GetTaskLibraryCount();
    event.Skip();
  });
  Pump(300);

  // The operator's window goes and the program ends, the run still going.
  program.GetMainFrame()->Close(true);
  Pump(50);
  program.ExitInstance();
  if (watched) {
    EXPECT_FALSE(watched->IsRunInProgress()) << "the run ended with the program";
    EXPECT_FALSE(watched->Timer().IsRunning()) << "its beat stopped before the plug-ins went";
  } else {
    // Its end aborts the run and waits for the task's worker.
    EXPECT_GT(*librariesWhenItWent, 0) << "the run went with its dialog before the plug-ins";
  }
}

}  // namespace
}  // namespace qel
