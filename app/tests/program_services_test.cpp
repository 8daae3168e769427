// The program's start-up services and project object over the real
// subsystems: the workstation users file made, opened and loaded by the
// start-up login at the users service's own place (not beside the
// program), users saved into it; the norms service on real norms files; the
// project object as the document, a run and the administration dialogs see
// it, writing as the logged-in user.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/ProgramServices.h"
#include "core/startup/AppStartup.h"
#include "db/norms/NormDatabase.h"
#include "db/tests/support/DbTestTools.h"
#include "engine/library/LoadedTaskNorms.h"
#include "project/users/WorkstationUsers.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace test {
namespace {

// An IUserDialogs that notes the id of every user the login dialog is offered, and answers both
// login and registration with the preset user. Both answers succeed without any password check.
class OneLogin : public IUserDialogs {
 public:
  // The record handed back by both Login and RegisterUser; a test sets it before each start-up
  // login.
  CUserRecord user;
  // The ids offered across all Login calls, in order; it stays empty when Login is never called or
  // is given an empty list.
  std::vector<std::string> offered;
  // Notes each offered id first, so a test can see what the file held even when the login itself
  // is answered with the preset user.
  bool Login(const std::vector<CUserRecord>& users, CUserRecord* out) override {
    for (const CUserRecord& u : users) offered.push_back(u.m_id);
    *out = user;
    return true;
  }
  // Returns the preset user as the new registration, unchecked.
  bool RegisterUser(CUserRecord* out) override {
    *out = user;
    return true;
  }
};

// Builds a full user record from its id. For example, User("bert", 0) has first name "bert first",
// surname "bert surname" and password "pw of bert". The fixed registration date makes two records
// built for the same id alike.
CUserRecord User(const std::string& id, int type) {
  CUserRecord user;
  user.m_id = id;
  user.m_firstName = id + " first";
  user.m_surname = id + " surname";
  user.m_type = type;
  user.SetPassword("pw of " + id);
  user.m_registered = QelDateTime::FromDate(2024, 1, 2);
  return user;
}

// Each test starts and ends with nobody logged in. TearDown also puts back default AppServices,
// because a test may point them at a users service that lives on its own stack.
class ProgramServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { LogoutCurrentUser(); }
  void TearDown() override {
    LogoutCurrentUser();
    SetAppServices(AppServices());
  }
  // The temporary folder that holds every file a test makes.
  TempFolder folder;
};

TEST_F(ProgramServicesTest, TheUsersServiceLivesInTheSharedUsersFolderByDefault) {
  CWorkstationUsersService users;
  EXPECT_EQ(users.GetFilePath(), GetUsersFilePath());
  // The default place is not the users file that UsersFilePath gives for a program folder.
  EXPECT_NE(users.GetFilePath(), UsersFilePath("/opt/qel/"));
}

TEST_F(ProgramServicesTest, StartUpLoginMakesTheUsersFileInItsOwnFolderAndLogsIn) {
  // The users folder does not exist yet: the service makes it.
  const std::string path = (folder.Path() / "shared" / "users" / kUsersFileName).string();
  // Neither "shared" nor "users" exists under the temporary folder when the service is built.
  CWorkstationUsersService users(path);
  OneLogin dialogs;
  dialogs.user = User("anna", 1);
  // Collects the texts of prompts shown during this test, the same texts that ShownTexts reads
  // further down.
  PromptRecorder prompts;
  ASSERT_EQ(LoginAtStartup(&users, &dialogs), StartupLogin::kLoggedIn);
  EXPECT_TRUE(std::filesystem::exists(path));
  // The new file has no users, so nobody was offered. The file is still empty after the login, so
  // logging in as anna did not store her.
  EXPECT_TRUE(users.Users().empty());
  EXPECT_TRUE(dialogs.offered.empty());
  EXPECT_EQ(GetCurrentUserId(), "anna");

  // Saving through the program's service stores the user and reloads the list.
  AppServices services;
  services.users = &users;
  SetAppServices(services);
  // Saves bert as entered by anna through the installed services. The listing check then reads the
  // list that the service reloaded.
  ASSERT_TRUE(SaveWorkstationUser(User("bert", 0), "anna", true));
  ASSERT_TRUE(IsUserNameListed("bert"));
  bool hasRegister = false;
  CUserArray stored;
  // Reads the file straight from disk, without the service. Exactly one record shows that bert was
  // written and anna was not.
  ASSERT_TRUE(LoadUsers(path, &hasRegister, &stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].m_surname, "bert surname");

  // The next start finds the file and offers its users.
  LogoutCurrentUser();
  CWorkstationUsersService again(path);
  dialogs.user = User("bert", 0);
  ASSERT_EQ(LoginAtStartup(&again, &dialogs), StartupLogin::kLoggedIn);
  // Only bert is offered, and he can only have come from the file saved above.
  EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"bert"}));
}

TEST_F(ProgramServicesTest, AUsersFileThatIsNoDatabaseStopsStartUp) {
  const std::string path = (folder.Path() / kUsersFileName).string();
  // A shell writes plain text at the users path, so the file exists but is not a database.
  ASSERT_EQ(RunProgram({"sh", "-c", "printf 'not a database' > '" + path + "'"}).exitCode, 0);
  CWorkstationUsersService users(path);
  OneLogin dialogs;
  PromptRecorder prompts;
  // Start-up reports the users as unavailable: no dialog is offered and nobody is logged in.
  EXPECT_EQ(LoginAtStartup(&users, &dialogs), StartupLogin::kUsersUnavailable);
  EXPECT_TRUE(dialogs.offered.empty());
  EXPECT_FALSE(IsUserLoggedIn());
}

TEST_F(ProgramServicesTest, TheNormsServiceOpensReadsAndClosesARealNormsFile) {
  // The norms files are made by the sqlite3 shell, so the test cannot run without it.
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  const std::string good = (folder.Path() / "Qel.qen").string();
  // Makes a norms file whose Zfunctions table has the expected columns but no rows.
  ASSERT_EQ(RunSqlShell("sqlite3", good,
                        "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, "
                        "AgeMinIndex INTEGER, AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB);")
                .exitCode,
            0);
  CLoadedTaskNorms records;
  CNormDatabase database(records);
  // CStartupNorms works through the database, which fills the loaded records. Opening through the
  // norms service is what opens the database.
  CStartupNorms norms(database);
  // -1 means nothing has been read yet.
  EXPECT_EQ(norms.GetHandedOver(), -1);
  ASSERT_TRUE(norms.Open(good));
  EXPECT_TRUE(database.IsOpen());
  norms.LoadAllZFunctions();
  EXPECT_EQ(norms.GetHandedOver(), 0) << "an empty table hands nothing over, and is read";
  norms.Close();
  EXPECT_FALSE(database.IsOpen());

  // A file without the table is opened but cannot be read.
  const std::string other = (folder.Path() / "other.qen").string();
  ASSERT_EQ(RunSqlShell("sqlite3", other, "CREATE TABLE Other (a INTEGER);").exitCode, 0);
  PromptRecorder prompts;
  CStartupNorms otherNorms(database);
  // This file may or may not open. If it does, loading must leave the count at -1, since
  // Zfunctions is missing.
  if (otherNorms.Open(other)) {
    otherNorms.LoadAllZFunctions();
    EXPECT_EQ(otherNorms.GetHandedOver(), -1);
    otherNorms.Close();
  }
}

// The program's files chosen where another kind belongs (or damaged): the
// project, the users list and the norms file each say in words which file is
// not theirs, and take nothing from it.
TEST_F(ProgramServicesTest, AFileOfAnotherKindIsToldWhichFileItIsNot) {
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  auto path = [&](const std::string& name) { return (folder.Path() / name).string(); };
  // Nobody is logged in yet, so this project is plain; the next one is created under anna.
  ASSERT_TRUE(CQelProject::CreateProject(path("plain.qep"), "Owner", "", nullptr, false, false));
  g_LoggedUser = User("anna", 1);
  ASSERT_TRUE(CQelProject::CreateProject(path("audited.qep"), "Owner", "", nullptr, false, false));
  // Logs out so that every case below starts with nobody logged in.
  LogoutCurrentUser();
  ASSERT_TRUE(CreateUsers(path("users.qeu"), nullptr, false));
  // A norms file with both the Zfunctions and DataFiles tables. It is used as a wrong file for the
  // other two places, and as the right file at the end.
  ASSERT_EQ(RunSqlShell("sqlite3", path("norms.qen"),
                        "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, "
                        "AgeMinIndex INTEGER, AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB);"
                        "CREATE TABLE DataFiles (Task VARCHAR(255), Language INTEGER, DataType INTEGER, "
                        "FileType INTEGER, FileAttr INTEGER, FileCode INTEGER, FileName VARCHAR(255), "
                        "FileTime DATETIME, FileLen INTEGER, FileData BLOB);")
                .exitCode,
            0);
  ASSERT_EQ(RunProgram({"sh", "-c", "printf 'Clinic notes of Tuesday' > '" + path("notes.txt") + "'"}).exitCode, 0);
  // A project whose header is damaged: the engine's fixed payload fractions are gone.
  std::filesystem::copy_file(path("plain.qep"), path("damaged.qep"));
  // dd overwrites one byte of the copy with zero, in place. conv=notrunc keeps the file's length
  // and all its other bytes.
  ASSERT_EQ(RunProgram({"sh", "-c",
                        "printf '\\000' | dd of='" + path("damaged.qep") + "' bs=1 seek=21 conv=notrunc 2>/dev/null"})
                .exitCode,
            0);

  // What each place tells of a file: the messages in order.
  const auto asProject = [](const std::string& file) {
    // Each helper returns whether the file was taken, together with the prompt texts in the order
    // they were shown.
    PromptRecorder prompts;
    CProgramProject project(nullptr);
    const bool opened = project.GetProjectObject()->Open(file, true, false);
    return std::make_pair(opened, prompts.ShownTexts());
  };
  const auto asUsers = [](const std::string& file) {
    PromptRecorder prompts;
    CWorkstationUsersService users(file);
    OneLogin dialogs;
    const bool loggedIn = LoginAtStartup(&users, &dialogs) == StartupLogin::kLoggedIn;
    LogoutCurrentUser();
    // The file counts as taken if the login succeeded or if any user was offered. A file read as a
    // users list but then refused still fails the case. Logging out keeps later cases clean.
    return std::make_pair(loggedIn || !dialogs.offered.empty(), prompts.ShownTexts());
  };
  const auto asNorms = [&](const std::string& file) {
    // Norms are loaded from a program folder, so the file is copied under the norms file name into
    // a folder named after its stem. For example, damaged.qep becomes program-damaged. Overwriting
    // lets the same file be loaded again, as norms.qen is below.
    const std::filesystem::path programFolder =
        folder.Path() / ("program-" + std::filesystem::path(file).stem().string());
    std::filesystem::create_directory(programFolder);
    std::filesystem::copy_file(file, NormsFilePath(programFolder.string() + "/"),
                               std::filesystem::copy_options::overwrite_existing);
    PromptRecorder prompts;
    CLoadedTaskNorms records;
    CNormDatabase database(records);
    CStartupNorms norms(database);
    const bool opened = LoadNormsAndPlugins(programFolder.string() + "/", &norms, {});
    return std::make_pair(opened, prompts.ShownTexts());
  };
  // place is where the file is opened, kind is the word the message uses, and damaged picks the
  // damaged wording.
  struct Case {
    const char* file;
    const char* place;
    std::function<std::pair<bool, std::vector<std::string>>(const std::string&)> open;
    const char* kind;
    bool damaged;
  };
  // Each file is tried only in a place it does not belong, and damaged.qep is tried in all three
  // places.
  const Case kCases[] = {
      {"users.qeu", "project", asProject, "project", false},
      {"norms.qen", "project", asProject, "project", false},
      {"notes.txt", "project", asProject, "project", false},
      {"damaged.qep", "project", asProject, "project", true},
      {"plain.qep", "users list", asUsers, "users list", false},
      {"audited.qep", "users list", asUsers, "users list", false},
      {"norms.qen", "users list", asUsers, "users list", false},
      {"damaged.qep", "users list", asUsers, "users list", true},
      {"plain.qep", "norms file", asNorms, "norms file", false},
      {"audited.qep", "norms file", asNorms, "norms file", false},
      {"users.qeu", "norms file", asNorms, "norms file", false},
      {"damaged.qep", "norms file", asNorms, "norms file", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " as the " + c.place);
    std::string file = path(c.file);
    const auto [taken, shown] = c.open(file);
    EXPECT_FALSE(taken);
    // The norms message names the copy, not the source. For example, users.qeu is reported as
    // program-users/ plus the norms file name.
    if (std::string(c.place) == "norms file") {
      file = (folder.Path() / ("program-" + std::filesystem::path(c.file).stem().string()) / kNormsFileName).string();
    }
    // For notes.txt as the project, the expected message is: File "<its path>", a line break, then
    // "is not a Qel project!".
    const std::string told = "File \"" + file + "\"\n" +
                             (c.damaged ? std::string("is damaged: it cannot be read as a Qel ") + c.kind + "!"
                                        : std::string("is not a Qel ") + c.kind + "!");
    // Only the first prompt is compared. When nothing was shown, the "(nothing said)" text makes
    // the failure readable.
    EXPECT_EQ(shown.empty() ? std::string("(nothing said)") : shown[0], told);
  }
  // The right files open where they belong.
  EXPECT_TRUE(asProject(path("plain.qep")).first);
  EXPECT_TRUE(asProject(path("audited.qep")).first);
  EXPECT_TRUE(asNorms(path("norms.qen")).first);
  // A good norms file loads without showing any prompt.
  EXPECT_TRUE(asNorms(path("norms.qen")).second.empty());
}

TEST_F(ProgramServicesTest, TheProjectObjectWritesAsTheLoggedInUser) {
  CProgramProject project(nullptr);
  IDocProject& doc = project;
  // One object serves the document, run and administration views.
  EXPECT_EQ(doc.GetRunProject(), static_cast<IRunProject*>(&project));
  EXPECT_EQ(doc.GetAdminProject(), static_cast<IAdminProject*>(&project));
  EXPECT_FALSE(doc.IsOpen());
  // The project reads the logged-in user through the global, so setting g_LoggedUser is enough to
  // change who writes.
  EXPECT_EQ(CQelProject::GetLoggedUser(), &g_LoggedUser);

  // Nobody logged in: a new project is plain.
  const std::string plain = (folder.Path() / "plain.qep").string();
  ASSERT_TRUE(CQelProject::CreateProject(plain, "Owner", "", nullptr, false, false));
  // A logged-in user makes audited projects, created by them.
  g_LoggedUser = User("anna", 1);
  const std::string audited = (folder.Path() / "audited.qep").string();
  ASSERT_TRUE(CQelProject::CreateProject(audited, "Owner", "", nullptr, false, false));

  struct Case {
    std::string path;
    bool cfr;
  } cases[] = {{plain, false}, {audited, true}};
  for (const Case& c : cases) {
    // The path is set on the document view but opened through the project, and the checks that
    // follow confirm the views agree.
    doc.SetPath(c.path);
    ASSERT_TRUE(project.Project().Open(c.path, false, false)) << c.path;
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_EQ(doc.IsOpenCfr(), c.cfr) << c.path;
    EXPECT_EQ(doc.GetPath(), c.path);
    EXPECT_EQ(doc.GetRunProject()->GetPath(), c.path);
    // A successful open leaves 0 as the last result.
    EXPECT_EQ(doc.GetLastOpenResult(), 0);
    // The name is the file's stem, for example "audited".
    EXPECT_EQ(doc.GetName(), std::filesystem::path(c.path).stem().string());
    EXPECT_EQ(doc.GetVersionNumber(), project.Project().GetVersionNumber());
    // Only the audited project records its creator, anna.
    if (c.cfr) EXPECT_EQ(project.Project().GetCreationUser(), "anna");
  }
}

}  // namespace
}  // namespace test
}  // namespace qel
