// The windows the program installs behind its buttons, on a real audited
// project whose one score was saved three times: the Data page's "Assessments"
// and "Scores history", the score history's "View" with the score dialog's
// "<- ChangesList", and the project dialog's detail buttons open the real
// dialogs on the project.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <memory>
#include <string>

#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgUsers.h"
#include "admin/ui/UserDialogs.h"
#include "app/services/ProgramServices.h"
#include "app/ui/AssessmentsServices.h"
#include "app/ui/ProgramWiring.h"
#include "core/startup/AppStartup.h"
#include "editors/ui/DlgModel.h"
#include "project/TesteeInfo.h"
#include "project/tests/CfrProjectSupport.h"
#include "scores/ScoreDocument.h"
#include "scores/ScoreVersions.h"
#include "scores/ui/DlgScore.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XTestInput.h"
#include "ui/ui/PageServices.h"
#include "ui/ui/ProjectLists.h"

namespace qel {
namespace test {
namespace {

// Finds the control anywhere under the dialog and sends it the button event a click would send.
// ASSERT_NE only returns from this helper, so a missing id fails the test while the caller goes
// on; the id is printed with the failure.
void Press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  SendControlEvent(button, wxEVT_BUTTON, 0);
}

// Selects the list's first row and waits for OK to follow.
void ChooseFirst(CDlgHistoryBase* dialog, CListCtrlQel& list) {
  list.SelectRow(0);
  // The OK button is enabled by the dialog's handling of the selection, which runs through the
  // event loop. Pumping until then means the caller's next action, such as its View, acts on a
  // real choice.
  PumpUntil([&] { return dialog->FindWindow(wxID_OK)->IsEnabled(); });
}

// The program wired as it runs, its project object on an audited project
// with O'Neil's score stored by anna, saved again by bert, then by anna.
class ProgramWindowsTest : public ::testing::Test {
 protected:
  // The order matters here. The user is logged in before the project takes the global user. The
  // wiring is installed before GetProgramProject is asked for the object. The project is opened
  // before the score variables and the three writes are made.
  void SetUp() override {
    // The project keeps the address of g_LoggedUser, not a copy. Each later LogIn therefore
    // changes the author of the next write without a new SetLoggedUser.
    LogIn("anna");
    CQelProject::SetLoggedUser(&g_LoggedUser);
    m_path = m_folder.File("Runs.qep");
    MakeCfrProjectForRuns(m_path);
    m_wiring.Install();
    m_project = dynamic_cast<CProgramProject*>(GetProgramProject());
    ASSERT_NE(m_project, nullptr);
    m_project->SetPath(m_path);
    ASSERT_TRUE(m_project->Project().Open(m_path, false, false));
    m_library.scoreVariables = kTestVariables;
    m_library.scoreVariableCount = static_cast<uint32_t>(std::size(kTestVariables));
    m_project->Project().SetScoreVariableTable(&m_library);
    // Three variables of the run are stored, with values 10.0, 11.0 and 12.0 for i = 0, 1 and 2.
    m_runData->scoreVariableCount = 3;
    for (int i = 0; i < 3; ++i) m_runData->values[i] = 10.0 + i;
    CExpModelTask task = RunTask(kCfrCode, 1, 1, 20);
    bool added = false, newRow = false;
    ASSERT_TRUE(m_project->WriteResponses(kCfrTestee, kCfrModel, task, *m_runData, 3, QelDateTime::FromDate(2024, 4, 5),
                                          &added, &newRow));
    // Bert rewrites the first value as 20, then anna rewrites it as 30. The one assessment is
    // saved three times by two users. The tests below count two rows in history mode and one in
    // list mode from this.
    LogIn("bert");
    m_runData->values[0] = 20.0;
    ASSERT_TRUE(m_project->Project().WriteVariables(kCfrTestee, kCfrModel, kCfrCode, 1, g_LoggedUser, &added, 3));
    LogIn("anna");
    m_runData->values[0] = 30.0;
    ASSERT_TRUE(m_project->Project().WriteVariables(kCfrTestee, kCfrModel, kCfrCode, 1, g_LoggedUser, &added, 3));
    // Her comment corrected: the testee keeps the row as it stood.
    CTesteeInfo testee;
    // The testee is read back, its comment changed and written again as anna. This is the single
    // update the testee-updates dialog later lists.
    ASSERT_TRUE(m_project->Project().ReadTestee(kCfrTestee, &testee));
    testee.m_comment = "corrected";
    ASSERT_TRUE(m_project->Project().WriteTestee(testee, g_LoggedUser, &added, true, true));
    // This frame is the parent of every dialog the tests open. It is created last, after all
    // writes have succeeded.
    m_frame = new wxFrame(nullptr, wxID_ANY, "Qel");
  }
  void TearDown() override {
    // Destroy on a top-level window is deferred, so the pump lets the deletion run before the
    // wiring it may use is uninstalled.
    if (m_frame) m_frame->Destroy();
    Pump(20);
    m_wiring.Uninstall();
    LogoutCurrentUser();
    CQelProject::SetLoggedUser(nullptr);
  }

  static void LogIn(const std::string& id) {
    g_LoggedUser = TestUser(id);
    // Every user the fixture logs in gets type 0.
    g_LoggedUser.m_type = 0;
  }

  // The score dialog as "View" opens it: the stored score of O'Neil's
  // assessment, never to be saved from there.
  static void ExpectViewedScore(CDlgScore* dialog) {
    CScoreDocument& doc = dialog->Document();
    EXPECT_EQ(doc.m_testee, kCfrTestee);
    EXPECT_EQ(doc.m_model, kCfrModel);
    EXPECT_EQ(doc.m_taskId, kCfrCode);
    EXPECT_EQ(doc.m_assessment, 1u);
    // MaySave is false because the dialog was opened from View, which shows a stored score and
    // does not save it.
    EXPECT_FALSE(doc.MaySave());
  }

  PromptRecorder m_messages;
  TempFolder m_folder;
  std::string m_path;
  // The run data is filled in SetUp. Its first value is overwritten before each of the three
  // writes.
  std::unique_ptr<CTaskRunData> m_runData = std::make_unique<CTaskRunData>();
  CTaskLibrary m_library;
  CProgramWiring m_wiring;
  // This pointer is not owned by the fixture. It is the object GetProgramProject hands out once
  // the wiring is installed.
  CProgramProject* m_project = nullptr;
  wxFrame* m_frame = nullptr;
};

TEST_F(ProgramWindowsTest, TheDataPagesListsAreTheHistoryDialogsAndViewOpensTheSavedVersion) {
  DataPageScore filter;
  filter.testee = kCfrTestee;
  wxTEST_DIALOG(m_wiring.DataPages().ShowAssessments(m_frame, filter),
                ModalDrive<CDlgAssessmentHistory>([](CDlgAssessmentHistory* dialog) {
                  EXPECT_EQ(dialog->GetModeText(), CDlgAssessmentHistory::kListMode);
                  EXPECT_EQ(dialog->GetTitle(), "Project Runs: Testees assessments available");
                  EXPECT_EQ(dialog->GetRowCount(), 1);
                  return wxID_CANCEL;
                }));
  // A kept version opens in the score dialog as it was saved.
  wxTEST_DIALOG(m_wiring.DataPages().ShowScoreHistory(m_frame, filter),
                ModalDrive<CDlgScoreHistory>([](CDlgScoreHistory* dialog) {
                  EXPECT_EQ(dialog->GetModeText(), CDlgScoreHistory::kHistoryMode);
                  // History mode lists the two rows of the three saves. List mode in the other
                  // tests shows the single standing score.
                  EXPECT_EQ(dialog->List().GetItemCount(), 2);
                  // Choosing the first row and pressing View makes the nested score dialog appear.
                  // The next ModalDrive in this wxTEST_DIALOG handles it.
                  ChooseFirst(dialog, dialog->List());
                  EXPECT_TRUE(dialog->ViewChosen());
                  return wxID_CANCEL;
                }),
                ModalDrive<CDlgScore>([](CDlgScore* dialog) {
                  ExpectViewedScore(dialog);
                  EXPECT_FALSE(dialog->Document().ChangesAvailable()) << "a saved version has no later changes";
                  return wxID_CANCEL;
                }));

  // Another testee's filter: the lists are empty.
  filter.testee = "Nobody";
  // The same call with a testee that has no records must open the dialog with an empty list, not
  // fail.
  wxTEST_DIALOG(m_wiring.DataPages().ShowScoreHistory(m_frame, filter),
                ModalDrive<CDlgScoreHistory>([](CDlgScoreHistory* dialog) {
                  EXPECT_EQ(dialog->List().GetItemCount(), 0);
                  return wxID_CANCEL;
                }));

  // Uninstalled, the buttons open nothing.
  m_wiring.Uninstall();
  m_wiring.DataPages().ShowAssessments(m_frame, filter);
  m_wiring.DataPages().ShowScoreHistory(m_frame, filter);
  EXPECT_EQ(GetScoreVersionsDialog(), nullptr);
  EXPECT_FALSE(HasProjectWindow(ProjectWindow::kScores));
}

TEST_F(ProgramWindowsTest, TheStandingScoreViewedListsItsSavedVersionsInTheAssessmentScoreHistory) {
  ASSERT_NE(GetPageServices(), nullptr);
  ASSERT_NE(GetScoreVersionsDialog(), nullptr);
  // The score dialog's drive sets this through its reference capture. The value -1 stays if the
  // Changes button never reports a choice.
  int chosen = -1;
  wxTEST_DIALOG(GetPageServices()->ShowScores(m_frame, false, kCfrTestee, "", ""),
                ModalDrive<CDlgScoreHistory>([](CDlgScoreHistory* dialog) {
                  EXPECT_EQ(dialog->GetModeText(), CDlgScoreHistory::kListMode);
                  EXPECT_EQ(dialog->List().GetItemCount(), 1);
                  ChooseFirst(dialog, dialog->List());
                  EXPECT_TRUE(dialog->ViewChosen());
                  return wxID_CANCEL;
                }),
                ModalDrive<CDlgScore>([&](CDlgScore* dialog) {
                  ExpectViewedScore(dialog);
                  EXPECT_TRUE(dialog->Document().ChangesAvailable());
                  // The Changes view must be shown first, because the test checks that the button
                  // becomes visible in it.
                  dialog->ShowView(ScoreView::kChanges);
                  EXPECT_TRUE(dialog->ChangesButton()->IsShown());
                  // The nested history dialog is driven to its end while this event is handled.
                  // The next line therefore reads the version picked there.
                  SendControlEvent(dialog->ChangesButton(), wxEVT_BUTTON, 0);
                  chosen = dialog->Document().SelectedVersion();
                  return wxID_CANCEL;
                }),
                ModalDrive<CDlgAssessmentScoreHistory>([](CDlgAssessmentScoreHistory* dialog) {
                  EXPECT_EQ(dialog->GetTitle(),
                            std::string("Project Runs, testee ") + kCfrTestee +
                                ", model Model, task TP, assno 1: " + CDlgAssessmentScoreHistory::kMode);
                  EXPECT_EQ(dialog->List().GetItemCount(), 2);
                  EXPECT_EQ(dialog->GetSelectedRow(), 0) << "the version shown is marked";
                  EXPECT_EQ(dialog->GetNewUser(), "anna");
                  EXPECT_EQ(dialog->GetOldUser(), "bert");
                  // OK waits for the operator's choice (the row marked is not one).
                  wxTheApp->ProcessPendingEvents();
                  EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
                  // The older pair, clicked on the screen: bert's version against anna's first.
                  dialog->Show();
                  EXPECT_TRUE(PumpUntil([&] { return dialog->List().IsShownOnScreen(); }));
                  wxRect row;
                  EXPECT_TRUE(dialog->List().GetItemRect(1, row));
                  // The point is 20 px into the second row and at its vertical middle, converted
                  // to screen coordinates. For example, a row at client y = 18 with height 20 is
                  // clicked at client (20, 28).
                  const wxPoint at = dialog->List().ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2));
                  XTestInput pointer;
                  pointer.MoveTo(at.x, at.y);
                  pointer.Click(1);
                  // Sync flushes the synthetic motion and click to the X server before the pump
                  // waits for their effect.
                  pointer.Sync();
                  EXPECT_TRUE(PumpUntil([&] { return dialog->GetSelectedRow() == 1; }));
                  EXPECT_TRUE(PumpUntil([&] { return dialog->FindWindow(wxID_OK)->IsEnabled(); }));
                  // Row 1 pairs bert's version with anna's first, so the new and old users swap
                  // against row 0.
                  EXPECT_EQ(dialog->GetNewUser(), "bert");
                  EXPECT_EQ(dialog->GetOldUser(), "anna");
                  dialog->Hide();
                  return wxID_OK;
                }));
  // The score dialog reports row 1, the pair the pointer picked.
  EXPECT_EQ(chosen, 1) << "the score dialog shows the version chosen";

  // A score of another project file finds no list of versions here.
  ScoreVersionsRequest other;
  // Only the project path differs from the real score. The testee, model, task and assessment all
  // match, yet no version list is found.
  other.projectPath = m_folder.File("Other.qep");
  other.testee = kCfrTestee;
  other.model = kCfrModel;
  other.task = kCfrCode;
  other.assessment = 1;
  EXPECT_EQ(GetScoreVersionsDialog()->ChooseVersion(other), -1);
}

// "Changes" of a testee viewed from the Assessments page and from the
// project tree: the testee updates of the program's project.
TEST_F(ProgramWindowsTest, ATesteeViewedFromTheAssessmentsPageOrTheTreeOpensItsChanges) {
  CTesteeInfo testee;
  ASSERT_TRUE(m_project->Project().ReadTestee(kCfrTestee, &testee));
  // Both entry points share this drive. It checks that Changes is shown and enabled, then presses
  // it, which opens the updates dialog handled by the second drive.
  auto changes = [](CDlgTestee* dialog) {
    EXPECT_EQ(dialog->GetTitle(), "View Testee data");
    wxWindow* button = dialog->FindWindow(CDlgTestee::kIdChanges);
    EXPECT_TRUE(button->IsShown());
    EXPECT_TRUE(button->IsEnabled());
    Press(dialog, CDlgTestee::kIdChanges);
    return wxID_CANCEL;
  };
  auto updates = [](CDlgTesteeUpdates* dialog) {
    EXPECT_EQ(dialog->GetTitle(),
              std::string("Project Runs, testee ") + kCfrTestee + ": History of updates of testees data");
    EXPECT_EQ(dialog->GetRowCount(), 1);
    // Column 2 of the single update row names anna, who wrote the corrected comment in SetUp.
    EXPECT_EQ(dialog->List().GetCellText(0, 2), "anna");
    return wxID_CANCEL;
  };
  // The same testee is viewed through the Assessments page's services and then through the project
  // tree. Each path must reach the same two dialogs.
  CProgramAssessments assessments(CProgramAssessments::ProgramSources());
  wxTEST_DIALOG(assessments.ViewTestee(m_frame, testee), ModalDrive<CDlgTestee>(changes),
                ModalDrive<CDlgTesteeUpdates>(updates));
  CProgramTreeActions tree;
  wxTEST_DIALOG(tree.ViewTestee(kCfrTestee), ModalDrive<CDlgTestee>(changes), ModalDrive<CDlgTesteeUpdates>(updates));
}

TEST_F(ProgramWindowsTest, TheProjectDialogsDetailButtonsOpenTheProjectsWindows) {
  // The Users button needs the user dialogs registered. The end of the test clears them from the
  // app services again.
  InstallUserDialogs();
  CDlgProject* dialog =
      new CDlgProject(m_frame, &m_project->Project(), ProjectDlgMode::kProperties, m_project->Tasks());
  // Start must return 0 before the dialog is shown modeless. The shown dialog lets Press reach its
  // buttons while each wxTEST_DIALOG drives what they open.
  ASSERT_EQ(dialog->Start(), 0);
  dialog->Show();
  Pump(20);
  // All seven detail buttons must be visible in the properties mode before any of them is pressed.
  for (int id : {CDlgProject::kIdModels, CDlgProject::kIdTestees, CDlgProject::kIdAssessments, CDlgProject::kIdScores,
                 CDlgProject::kIdUsers, CDlgProject::kIdTesteesHistory, CDlgProject::kIdScoresHistory}) {
    EXPECT_TRUE(dialog->FindWindow(id)->IsShown()) << id;
  }

  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdTestees), ModalDrive<CDlgTesteeHistory>([](CDlgTesteeHistory* testees) {
                  EXPECT_EQ(testees->GetModeText(), CDlgTesteeHistory::kListMode);
                  EXPECT_EQ(testees->List().GetItemCount(), 1);
                  return wxID_CANCEL;
                }));
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdTesteesHistory),
                ModalDrive<CDlgTesteeHistory>([](CDlgTesteeHistory* testees) {
                  EXPECT_EQ(testees->GetModeText(), CDlgTesteeHistory::kHistoryMode);
                  EXPECT_EQ(testees->List().GetItemCount(), 1);
                  return wxID_CANCEL;
                }));
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdAssessments),
                ModalDrive<CDlgAssessmentHistory>([](CDlgAssessmentHistory* assessments) {
                  EXPECT_EQ(assessments->GetModeText(), CDlgAssessmentHistory::kListMode);
                  EXPECT_EQ(assessments->List().GetItemCount(), 1);
                  return wxID_CANCEL;
                }));
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdScores), ModalDrive<CDlgScoreHistory>([](CDlgScoreHistory* scores) {
                  EXPECT_EQ(scores->GetModeText(), CDlgScoreHistory::kListMode);
                  EXPECT_EQ(scores->List().GetItemCount(), 1);
                  ChooseFirst(scores, scores->List());
                  EXPECT_TRUE(scores->ViewChosen());
                  return wxID_CANCEL;
                }),
                ModalDrive<CDlgScore>([](CDlgScore* score) {
                  ExpectViewedScore(score);
                  EXPECT_TRUE(score->Document().ChangesAvailable());
                  return wxID_CANCEL;
                }));
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdScoresHistory),
                ModalDrive<CDlgScoreHistory>([](CDlgScoreHistory* scores) {
                  EXPECT_EQ(scores->GetModeText(), CDlgScoreHistory::kHistoryMode);
                  EXPECT_EQ(scores->List().GetItemCount(), 2);
                  return wxID_CANCEL;
                }));
  // The count comes from the project itself. The Users list must show exactly as many rows.
  const size_t users = m_project->Project().GetUsers().size();
  ASSERT_GE(users, 2u);  // admin made it, anna and bert wrote to it
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdUsers), ModalDrive<CDlgUsers>([&](CDlgUsers* list) {
                  EXPECT_EQ(list->List().GetItemCount(), static_cast<int>(users));
                  return wxID_CANCEL;
                }));
  // "View" in the model picker opens the model read from the project in the model editor.
  wxTEST_DIALOG(Press(dialog, CDlgProject::kIdModels), ModalDrive<CDlgModelsAvailable>([](CDlgModelsAvailable* models) {
                  EXPECT_EQ(models->GetRowCount(), 1);
                  models->List().SelectRow(0);
                  // The pump waits until the selection has reached the picker as its chosen model
                  // before asking for View.
                  PumpUntil([&] { return models->GetChosenModel() == kCfrModel; });
                  EXPECT_TRUE(models->ViewChosen());
                  return wxID_CANCEL;
                }),
                ModalDrive<CDlgModel>([](CDlgModel* editor) {
                  // The editor holds the model read from the project, with its one task.
                  EXPECT_EQ(editor->Editing().Model()->m_name, kCfrModel);
                  EXPECT_EQ(editor->Editing().TaskCount(), 1);
                  return wxID_CANCEL;
                }));
  // Destroy is deferred, so the pump runs it before the user dialogs are removed from the
  // services.
  dialog->Destroy();
  Pump(10);
  AppServices services = GetAppServices();
  services.userDialogs = nullptr;
  SetAppServices(services);
}

}  // namespace
}  // namespace test
}  // namespace qel
