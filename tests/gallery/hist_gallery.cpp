// The update-history dialogs on a small audited clinic project: testees
// edited by two users, a run whose scores were saved twice.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <string>

#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgUsers.h"
#include "app/services/ProgramServices.h"
#include "core/startup/AppStartup.h"
#include "project/tests/CfrProjectSupport.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

using namespace test;

namespace {

// Builds an audited project in a temporary folder whose histories have entries written by two
// users. Each write records g_LoggedUser, so the order of the user switches decides who appears in
// which history row.
class HistoryClinic {
 public:
  HistoryClinic() {
    const std::string path = m_folder.File("Clinic.qep");
    g_LoggedUser = TestUser("nurse");
    MakeCfrProjectForRuns(path);
    // The project holds the raw run-data pointer. It is declared after m_runData and m_library, so
    // it is destroyed before both of them.
    m_project = std::make_unique<CProgramProject>(m_runData.get());
    m_project->SetPath(path);
    m_project->Project().Open(path, false, false);
    m_library.scoreVariables = kTestVariables;
    m_library.scoreVariableCount = static_cast<uint32_t>(std::size(kTestVariables));
    // The score variable table points into m_library, which lives exactly as long as the project
    // that uses it.
    m_project->Project().SetScoreVariableTable(&m_library);
    CQelProject& project = m_project->Project();
    // The run fixture's testee as a clinic keeps her: a known sex.
    CTesteeInfo runTestee;
    // The testee from the run fixture is read, given sex 1, and written back, so that she too has
    // an entry in the testee history.
    project.ReadTestee(kCfrTestee, &runTestee);
    runTestee.m_sex = 1;
    project.WriteTestee(runTestee, g_LoggedUser, nullptr, true, false);
    const char* names[][3] = {{"P-0001", "Anna", "Smith"}, {"P-0002", "Ben", "Jones"}, {"P-0003", "Clara", "Meyer"}};
    int year = 1950;
    // Three testees are added, all born on 14 March; year steps by 12, giving 1950, 1962 and 1974.
    for (const auto& name : names) {
      CTesteeInfo testee;
      testee.m_testee = name[0];
      testee.m_code = "Default";
      testee.m_firstName = name[1];
      testee.m_surname = name[2];
      testee.m_dateBirth = QelDateTime::FromDate(year, 3, 14);
      testee.m_sex = 1;
      project.WriteTestee(testee, g_LoggedUser, nullptr, false, false);
      year += 12;
    }
    CTesteeInfo anna;
    project.ReadTestee("P-0001", &anna);
    // From here the writes are made as "doctor". Anna is written twice: first her birth date moves
    // from the 14th to the 15th, then her preference changes. This gives two history entries by a
    // second user.
    g_LoggedUser = TestUser("doctor");
    anna.m_dateBirth = QelDateTime::FromDate(1950, 3, 15);
    project.WriteTestee(anna, g_LoggedUser, nullptr, true, true);
    anna.m_preference = 1;
    project.WriteTestee(anna, g_LoggedUser, nullptr, true, true);

    m_runData->scoreVariableCount = 3;
    CExpModelTask task = RunTask(kCfrCode, 1, 1, 20);
    bool added = false, newRow = false;
    // The responses are written while "doctor" is still logged in. The scores of the same run are
    // then written as "nurse", so the score history has two saves.
    m_project->WriteResponses(kCfrTestee, kCfrModel, task, *m_runData, 3, QelDateTime::FromDate(2024, 4, 5), &added,
                              &newRow);
    g_LoggedUser = TestUser("nurse");
    project.WriteVariables(kCfrTestee, kCfrModel, kCfrCode, 1, g_LoggedUser, &added, 3);
  }
  // Logging out keeps g_LoggedUser from leaking into the tests that run after this one.
  ~HistoryClinic() { LogoutCurrentUser(); }

  CProgramProject* Project() { return m_project.get(); }

 private:
  TempFolder m_folder;
  std::unique_ptr<CTaskRunData> m_runData = std::make_unique<CTaskRunData>();
  CTaskLibrary m_library;
  std::unique_ptr<CProgramProject> m_project;
};

// Selects the first row only when the list has one, so an empty list is photographed without a
// selection. Pump lets the selection paint. The dialog is hidden rather than destroyed because the
// callers keep it on the stack.
template <class Dialog>
void SnapDialog(Dialog& dialog, const std::string& name) {
  if (dialog.List().GetItemCount() > 0) dialog.List().SelectRow(0);
  Pump(50);
  ExpectDrawn(Snap(&dialog, name), name);
  dialog.Hide();
}

}  // namespace

TEST(HistoryGallery, TesteeHistories) {
  HistoryClinic clinic;
  // These two testee dialogs differ only in the last argument, false here and true below, which
  // yields two pictures of the same data.
  CDlgTesteeHistory testees(nullptr, clinic.Project(), "", false);
  SnapDialog(testees, "hist_testees_available");
  CDlgTesteeHistory kept(nullptr, clinic.Project(), "", true);
  SnapDialog(kept, "hist_testees_history");
  // The updates dialog shows P-0001, the testee whom "doctor" edited twice.
  CDlgTesteeUpdates updates(nullptr, clinic.Project(), "P-0001");
  SnapDialog(updates, "hist_testee_updates");
}

TEST(HistoryGallery, AssessmentAndScoreHistories) {
  HistoryClinic clinic;
  CDlgAssessmentHistory assessments(nullptr, clinic.Project(), false, "", "", "");
  SnapDialog(assessments, "hist_assessments");
  CDlgScoreHistory scores(nullptr, clinic.Project(), false, "", "", "", nullptr);
  SnapDialog(scores, "hist_scores");
  CDlgScoreHistory kept(nullptr, clinic.Project(), true, "", "", "", nullptr);
  SnapDialog(kept, "hist_scores_history");
  // Shows the versions of the fixture run's scores, the run whose variables were written in the
  // constructor.
  CDlgAssessmentScoreHistory versions(nullptr, clinic.Project(), kCfrTestee, kCfrModel, kCfrCode, 1, 0);
  SnapDialog(versions, "hist_score_updates");
}

namespace {

// Every staff record gets the same registration date and a password built from its id; "doctor",
// for example, gets "stored-doctor".
CUserRecord Staff(const char* id, const char* first, const char* surname, const char* institute) {
  CUserRecord user;
  user.m_id = id;
  user.m_password = std::string("stored-") + id;
  user.m_firstName = first;
  user.m_surname = surname;
  user.m_institute = institute;
  user.m_registered = QelDateTime::FromDate(2024, 1, 2);
  return user;
}

}  // namespace

TEST(HistoryGallery, UsersLists) {
  // The two lists share "admin". "doctor" differs only in surname, "nurse" exists only on the
  // workstation and "intern" only in the project, so the compare dialog has rows on both sides and
  // one changed row.
  const std::vector<CUserRecord> workstation = {Staff("admin", "Ada", "Lovell", "Clinic"),
                                                Staff("doctor", "Dan", "Reyes", "Clinic"),
                                                Staff("nurse", "Nora", "Quist", "Ward 3")};
  const std::vector<CUserRecord> project = {Staff("admin", "Ada", "Lovell", "Clinic"),
                                            Staff("doctor", "Dan", "Reyes-Ortiz", "Clinic"),
                                            Staff("intern", "Ian", "Moss", "Clinic")};
  const std::string study = "Study";
  CDlgUsers users(nullptr, project, &study, false, "");
  ExpectDrawn(Snap(&users, "users_list"), "users_list");
  users.Hide();
  // The duplicate dialog gets the workstation list, no study name, true and the id "doctor".
  CDlgUsers duplicate(nullptr, workstation, nullptr, true, "doctor");
  ExpectDrawn(Snap(&duplicate, "users_duplicate"), "users_duplicate");
  duplicate.Hide();
  CDlgUsersCompare compare(nullptr, workstation, project, true, "Study", "/home/clinic/Study.qep");
  ExpectDrawn(Snap(&compare, "users_compare"), "users_compare");
  compare.Hide();
}

}  // namespace qel
