// What the program wires into its shell for projects: the project commands
// open the project dialog on the program's project object, and the project
// object answers and adds the project's users.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/services/ProgramServices.h"
#include "app/ui/ProgramWiring.h"
#include "core/startup/AppStartup.h"
#include "db/SqliteConnection.h"
#include "db/norms/NormDatabase.h"
#include "project/DocProject.h"
#include "project/QelProject.h"
#include "scores/ScoreTemplates.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace {

using test::PromptRecorder;
using test::TempFolder;

class ProgramWiringTest : public testing::Test {
 protected:
  void TearDown() override {
    LogoutCurrentUser();
    CQelProject::SetLoggedUser(nullptr);
  }
  PromptRecorder m_messages;
  TempFolder m_folder;
};

TEST_F(ProgramWiringTest, TheProjectCommandsOpenTheDialogOnTheProgramsProject) {
  const std::string path = m_folder.File("study.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "", true, false));
  {
    CProgramWiring wiring;
    wiring.Install();
    IDocProject* project = GetProgramProject();
    ASSERT_NE(project, nullptr);
    project->SetPath(path);
    EXPECT_FALSE(RunProjectDialog(project, kProjectConvert + 1));
    // A stored path that opens needs no window.
    EXPECT_TRUE(RunProjectDialog(project, kProjectOpenPath));
    EXPECT_EQ(project->GetLastOpenResult(), 0);
    EXPECT_FALSE(project->IsOpenCfr());
    // A plain project has no users.
    CUserRecord bo;
    bo.m_id = "bo";
    EXPECT_FALSE(project->IsProjectUser("bo"));
    EXPECT_FALSE(project->AddProjectUser(bo, "bo"));
  }
  // Uninstalled, the commands open nothing.
  CProgramProject alone(nullptr);
  alone.SetPath(path);
  EXPECT_FALSE(RunProjectDialog(&alone, kProjectOpenPath));
  CUserRecord user;
  EXPECT_FALSE(RunProjectUserLogin(&alone, &user, nullptr));
}

TEST_F(ProgramWiringTest, TheProgramsProjectAddsProjectUsers) {
  g_LoggedUser.m_id = "ann";
  g_LoggedUser.m_firstName = "Ann";
  g_LoggedUser.m_surname = "Smith";
  g_LoggedUser.SetPassword("annpw");
  CProgramWiring wiring;
  wiring.Install();
  IDocProject* project = GetProgramProject();
  ASSERT_NE(project, nullptr);
  const std::string path = m_folder.File("audited.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "pw", true, false));
  project->SetPath(path);
  project->SetPassword("pw");
  ASSERT_TRUE(RunProjectDialog(project, kProjectOpenPath));
  EXPECT_TRUE(project->IsOpenCfr());
  EXPECT_TRUE(project->IsProjectUser("ann"));  // its creator
  CUserRecord bo;
  bo.m_id = "bo";
  bo.m_firstName = "Bo";
  bo.m_surname = "Lee";
  bo.SetPassword("bopw");
  bo.m_registered = QelDateTime::FromDate(2026, 1, 2, 3, 4);
  EXPECT_FALSE(project->IsProjectUser("bo"));
  EXPECT_TRUE(project->AddProjectUser(bo, "ann"));
  EXPECT_TRUE(project->IsProjectUser("bo"));
  // Read back from the file by a project object of its own.
  CProgramProject again(nullptr);
  again.SetPath(path);
  again.SetPassword("pw");
  ASSERT_TRUE(again.Project().Open(path, false, false));
  EXPECT_TRUE(again.IsProjectUser("bo"));
}

// "Template with graph" of every score export takes the task's template
// from the program's norms file, read when it is asked for: the norms file
// is opened for it and closed again.
TEST_F(ProgramWiringTest, TheScoreExportReadsItsTemplatesFromTheProgramsNormsFile) {
  const std::string norms = m_folder.File("Qel.qen");
  {
    std::ofstream(norms).close();  // the empty file a new database is made in
    SqliteConnection db;
    db.OpenNew(norms, "");
    db.Execute(
        "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, AgeMinIndex INTEGER, "
        "AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB)");
    db.Execute(
        "CREATE TABLE DataFiles (Task VARCHAR(255), Language INTEGER, DataType INTEGER, FileType INTEGER, "
        "FileAttr INTEGER, FileCode INTEGER, FileName VARCHAR(255), FileTime DATETIME, FileLen INTEGER, "
        "FileData BLOB)");
    db.Execute("INSERT INTO DataFiles VALUES ('TP', 2, 1, 1, 0, 0, 'TP.xlsx', NULL, 3, ?)",
               {DbValue(DbBytes{'P', 'K', 3})});
    db.Close();
  }
  CNormDatabase& database = GetNormDatabase();
  database.SetPath(norms.c_str(), "");
  EXPECT_EQ(GetScoreTemplates(), nullptr);
  {
    CProgramWiring wiring;
    wiring.Install();
    IScoreTemplates* templates = GetScoreTemplates();
    ASSERT_NE(templates, nullptr);
    std::string bytes;
    EXPECT_EQ(templates->ReadTemplate("TP", 2, &bytes, nullptr), IScoreTemplates::Result::kFound);
    EXPECT_EQ(bytes, "PK\x03");
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ(templates->ReadTemplate("TP", 1, &bytes, nullptr), IScoreTemplates::Result::kMissing);
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_EQ(GetScoreTemplates(), nullptr);
  database.SetPath("", "");
}

}  // namespace
}  // namespace qel
