// The workstation users database: created empty (read back by the sqlite3
// and sqlcipher shells), never over an existing file, read in Id order
// with every field, passwords only as hashes, and the start-up that makes
// the shared folder and file and opens them to every account, tried by
// accounts that are not root.
#include <gtest/gtest.h>

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "db/Dao.h"
#include "db/acl/FileAccess.h"
#include "db/cfr/CfrDaoRecordsets.h"
#include "db/tests/support/DbTestTools.h"
#include "project/users/WorkstationUsers.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Fixed account numbers that are handed to RunAsAccount below. kMember runs with the local users'
// group added to its groups, and kStranger runs with only its own group.
constexpr uid_t kMember = 54331;    // in the local users' group
constexpr uid_t kStranger = 54332;  // in no group but its own

// Reads the file as raw bytes, so a search sees every stored byte, zeros included. A file that
// cannot be opened reads as an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the folder, read whole, holds none of the texts.
void ExpectNoTextInFolder(const std::string& folder, const std::vector<std::string>& texts) {
  // Only the folder's top level is walked, and entries that are not regular files are passed over.
  // Every regular file is compared against every text, so one failure names both the text and the
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = FileBytes(entry.path().string());
    for (const std::string& text : texts) {
      EXPECT_EQ(bytes.find(text), std::string::npos) << text << " stands in " << entry.path();
    }
  }
}

// Every text field carries the id, so a field read back into the wrong member shows at once. The
// apostrophe in the comment checks that a quote survives the write and the read.
CUserRecord MakeUser(const std::string& id, const std::string& password, int type) {
  CUserRecord user;
  user.m_id = id;
  // The password goes through SetPassword. The tests below expect only a value with the "pbkdf2:"
  // prefix to reach the file.
  user.SetPassword(password);
  user.m_type = type;
  user.m_firstName = "First " + id;
  user.m_surname = "Sur " + id;
  user.m_registered = QelDateTime::FromDate(2024, 3, 14);
  user.m_institute = "Institute of " + id;
  user.m_comment = "Comment of O'" + id;
  return user;
}

// Adds the users to the database at path, written by the acting user.
void AddUsers(const std::string& path, const std::vector<CUserRecord>& users) {
  // One connection serves every record, and each user is added with "admin" as the acting user. A
  // DaoException from AddUser leaves the helper before Close; the group test relies on this to
  // detect an account that may not write.
  DaoDatabase db;
  db.Open(path, false, std::string());
  for (const CUserRecord& user : users) {
    CQelRs4DaoUsers rows(&db);
    rows.AddUser(user, "admin");
  }
  db.Close();
}

// Reduces the records to their ids, so order checks compare plain string vectors and failures
// print readably.
std::vector<std::string> Ids(const CUserArray& users) {
  std::vector<std::string> ids;
  for (const CUserRecord& u : users) ids.push_back(u.m_id);
  return ids;
}

class WorkstationUsersTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder, and m_path names the standard users file inside it.
  void SetUp() override { m_path = m_dir.File(kUsersFileName); }
  TempFolder m_dir;
  std::string m_path;
};

TEST_F(WorkstationUsersTest, ANewUsersFileHoldsOneEmptyUsersTable) {
  PromptRecorder prompts;
  ASSERT_TRUE(CreateUsers(m_path, nullptr, false));
  EXPECT_TRUE(prompts.Shown().empty());

  // Both outputs start with the opposite of the expected values, so the test proves that LoadUsers
  // overwrites them even when there are no users.
  bool hasRegister = true;
  CUserArray users{CUserRecord()};
  EXPECT_TRUE(LoadUsers(m_path, &hasRegister, &users));
  EXPECT_TRUE(users.empty());
  EXPECT_FALSE(hasRegister);

  // The rest opens the file with the sqlite3 shell. This works only because a file created without
  // a key is a plain SQLite database.
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is needed";
  const ProgramResult tables =
      RunSqlShell("sqlite3", m_path, "SELECT type, name FROM sqlite_master ORDER BY name; SELECT count(*) FROM Users;");
  // Exactly one table and one index exist, listed by name so that Users comes before UsersIndex,
  // and the table holds zero rows.
  EXPECT_EQ(tables.output, "table|Users\nindex|UsersIndex\n0\n") << tables.errors;
  const ProgramResult columns = RunSqlShell("sqlite3", m_path, "SELECT name FROM pragma_table_info('Users');");
  // The columns come out in declaration order, so any change to the schema must update this list.
  EXPECT_EQ(columns.output, "Id\nPWD\nType\nFname\nSname\nRegistered\nInstitute\nComment\nDate\nUser\nAttributes\n");
}

TEST_F(WorkstationUsersTest, CreatingTellsItsResultWhenAskedAndNeverTouchesAnExistingFile) {
  PromptRecorder prompts;
  // With messages on, a success shows exactly one prompt: an OK button, an info icon, and the path
  // in quotes.
  ASSERT_TRUE(CreateUsers(m_path, nullptr, true));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, "Users list\n\"" + m_path + "\"\nsuccesfully created!");
  EXPECT_EQ(prompts.Shown()[0].style, unsigned(kPromptOk | kPromptIconInfo));

  // A user is added first, so the byte comparison at the end would catch a second creation that
  // emptied the file.
  AddUsers(m_path, {MakeUser("keep", "keep-pass", 1)});
  const std::string before = FileBytes(m_path);
  EXPECT_FALSE(CreateUsers(m_path, nullptr, true));
  ASSERT_EQ(prompts.Shown().size(), 2u);
  EXPECT_EQ(prompts.Shown()[1].text, "Users list\n\"" + m_path + "\"\nalready exists!");
  EXPECT_EQ(prompts.Shown()[1].style, unsigned(kPromptOk | kPromptIconWarning));
  // Even with a key and with messages off, an existing file is refused, and no prompt is shown.
  EXPECT_FALSE(CreateUsers(m_path, "other", false));
  EXPECT_EQ(prompts.Shown().size(), 2u);  // silent without messages
  EXPECT_EQ(FileBytes(m_path), before);

  // A folder that does not exist: reported under the operation's name, no file left.
  const std::string lost = m_dir.File("no-folder/Qel.qeu");
  EXPECT_FALSE(CreateUsers(lost, nullptr, true));
  ASSERT_EQ(prompts.Shown().size(), 3u);
  // rfind(..., 0) == 0 checks that the text starts with the operation name and the path; the rest
  // of the message is left open.
  EXPECT_EQ(prompts.Shown()[2].text.rfind("CreateUsers: " + lost, 0), 0u) << prompts.Shown()[2].text;
  EXPECT_FALSE(std::filesystem::exists(lost));
  // An empty path fails without any prompt, even with messages on, unlike the missing folder
  // above.
  EXPECT_FALSE(CreateUsers("", nullptr, true));
  EXPECT_EQ(prompts.Shown().size(), 3u);
}

TEST_F(WorkstationUsersTest, UsersComeInIdOrderWithEveryFieldAndPasswordsOnlyAsHashes) {
  ASSERT_TRUE(CreateUsers(m_path, nullptr, false));
  // The users are inserted in mixed case and out of order. The expected order alpha, Bravo,
  // Charlie, delta shows that the sort ignores case, because byte order would put the capitals
  // first.
  AddUsers(m_path, {MakeUser("delta", "pass-of-delta", 0), MakeUser("Bravo", "pass-of-bravo", 1),
                    MakeUser("alpha", "pass-of-alpha", 2), MakeUser("Charlie", "pass-of-charlie", 1)});
  CUserArray users;
  bool hasRegister = true;
  ASSERT_TRUE(LoadUsers(m_path, &hasRegister, &users));
  EXPECT_EQ(Ids(users), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));
  const CUserRecord& bravo = users[1];
  EXPECT_EQ(bravo.m_type, 1);
  EXPECT_EQ(bravo.m_firstName, "First Bravo");
  EXPECT_EQ(bravo.m_surname, "Sur Bravo");
  EXPECT_EQ(bravo.m_institute, "Institute of Bravo");
  EXPECT_EQ(bravo.m_comment, "Comment of O'Bravo");
  ASSERT_TRUE(bravo.m_registered.IsValid());
  int year = 0, month = 0, day = 0;
  bravo.m_registered.Split(&year, &month, &day);
  // Packs year, month and day into one number, so a single comparison checks all three against the
  // date MakeUser sets.
  EXPECT_EQ(year * 10000 + month * 100 + day, 20240314);
  EXPECT_TRUE(bravo.CheckPassword("pass-of-bravo"));
  EXPECT_FALSE(bravo.CheckPassword("pass-of-alpha"));
  // CheckPassword accepts only the matching text, and the stored value keeps the hash prefix.
  EXPECT_EQ(bravo.m_password.rfind("pbkdf2:", 0), 0u);

  // No password stands in any file the program wrote, in any form a reader sees.
  ExpectNoTextInFolder(m_dir.Path().string(), {"pass-of-delta", "pass-of-bravo", "pass-of-alpha", "pass-of-charlie"});
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is needed";
  // SQLite's LIKE ignores ASCII case. All four rows must carry the prefix, and none may hold a
  // plain password.
  const ProgramResult pwd = RunSqlShell("sqlite3", m_path, "SELECT count(*) FROM Users WHERE PWD LIKE 'pbkdf2:%';");
  EXPECT_EQ(pwd.output, "4\n");
  const ProgramResult plain = RunSqlShell("sqlite3", m_path, "SELECT count(*) FROM Users WHERE PWD LIKE '%pass-of%';");
  EXPECT_EQ(plain.output, "0\n");
}

TEST_F(WorkstationUsersTest, ARegisterTableIsToldAndAFileWithoutUsersIsToldNoUsersList) {
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is needed";
  ASSERT_TRUE(CreateUsers(m_path, nullptr, false));
  // A Register table is added by hand beside Users, and LoadUsers reports it through hasRegister.
  ASSERT_EQ(RunSqlShell("sqlite3", m_path, "CREATE TABLE Register (Id VARCHAR(64), Profile BLOB);").exitCode, 0);
  bool hasRegister = false;
  CUserArray users;
  EXPECT_TRUE(LoadUsers(m_path, &hasRegister, &users));
  EXPECT_TRUE(hasRegister);

  const std::string other = m_dir.File("other.qeu");
  // This file has Register but no Users. hasRegister is still set and the array is emptied, but
  // the load fails.
  ASSERT_EQ(RunSqlShell("sqlite3", other, "CREATE TABLE Register (Id VARCHAR(64));").exitCode, 0);
  PromptRecorder prompts;
  // The array is filled first to show that the failing load still clears it.
  users.push_back(CUserRecord());
  EXPECT_FALSE(LoadUsers(other, &hasRegister, &users));
  EXPECT_TRUE(hasRegister);
  EXPECT_TRUE(users.empty());
  // Without a table Users the file is no users list, and the operator is told so.
  EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"File \"" + other + "\"\nis not a Qel users list!"});
}

TEST_F(WorkstationUsersTest, FilesThatCannotBeReadAreReportedUnderLoadUsers) {
  PromptRecorder prompts;
  CUserArray users{CUserRecord()};
  bool hasRegister = true;
  // A missing file fails with a message that starts with "LoadUsers: " and the path, and both
  // outputs are reset.
  EXPECT_FALSE(LoadUsers(m_dir.File("missing.qeu"), &hasRegister, &users));
  EXPECT_TRUE(users.empty());
  EXPECT_FALSE(hasRegister);
  // The text file gets the "not a users list" prompt with a stop icon. The empty path adds no
  // prompt, as the total of three prompts shows.
  std::ofstream(m_dir.File("text.qeu")) << "no database here, only a line of text that is long enough";
  EXPECT_FALSE(LoadUsers(m_dir.File("text.qeu"), &hasRegister, &users));
  EXPECT_FALSE(LoadUsers("", &hasRegister, &users));
  // Random whole pages cannot be told from a protected file.
  std::mt19937 random(11);
  std::string pages(1024, '\0');
  for (char& c : pages) c = static_cast<char>(random() & 0xff);
  std::ofstream(m_dir.File("pages.qeu"), std::ios::binary) << pages;
  EXPECT_FALSE(LoadUsers(m_dir.File("pages.qeu"), &hasRegister, &users));
  ASSERT_EQ(prompts.Shown().size(), 3u);
  EXPECT_EQ(prompts.Shown()[0].text.rfind("LoadUsers: " + m_dir.File("missing.qeu"), 0), 0u);
  EXPECT_EQ(prompts.Shown()[1].text, "File \"" + m_dir.File("text.qeu") + "\"\nis not a Qel users list!");
  EXPECT_EQ(prompts.Shown()[1].style, kPromptOk | kPromptIconStop);
  // Random pages are taken for a keyed file and reported as a wrong password, with CRLF between
  // the path and the message.
  EXPECT_EQ(prompts.Shown()[2].text, "LoadUsers: " + m_dir.File("pages.qeu") + "\r\nINVALID PASSWORD!");
}

TEST_F(WorkstationUsersTest, AProtectedUsersFileIsEncryptedAndLoadUsersCannotReadIt) {
  PromptRecorder prompts;
  // The table names are searched for as well as the key, because a plain SQLite file would show
  // them in its schema.
  ASSERT_TRUE(CreateUsers(m_path, "list-key-Q7", false));
  // The key is stored nowhere, and the file is no plain database.
  ExpectNoTextInFolder(m_dir.Path().string(), {"list-key-Q7", "Users", "UsersIndex"});
  CUserArray users;
  // LoadUsers is given no key, so it cannot open this file and reports under its own name. A null
  // hasRegister is accepted.
  EXPECT_FALSE(LoadUsers(m_path, nullptr, &users));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text.rfind("LoadUsers: " + m_path, 0), 0u);

  if (!HaveProgram("sqlcipher")) GTEST_SKIP() << "the sqlcipher shell is needed";
  // With the right key, the sqlcipher shell sees an empty Users table. With a wrong key, the same
  // query gives some other output.
  EXPECT_EQ(RunSqlShell("sqlcipher", m_path, "SELECT count(*) FROM Users;", "list-key-Q7").output, "0\n");
  EXPECT_NE(RunSqlShell("sqlcipher", m_path, "SELECT count(*) FROM Users;", "wrong").output, "0\n");
}

TEST_F(WorkstationUsersTest, ANumberNoTypeHoldsMakesTheFileABadOne) {
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is needed";
  ASSERT_TRUE(CreateUsers(m_path, nullptr, false));
  AddUsers(m_path, {MakeUser("alpha", "pass-of-alpha", 0), MakeUser("bravo", "pass-of-bravo", 1)});
  // Written by another program: a REAL far beyond every Long in the INTEGER column.
  ASSERT_EQ(RunSqlShell("sqlite3", m_path, "UPDATE Users SET Type = 1e48 WHERE Id = 'bravo';").exitCode, 0);
  PromptRecorder prompts;
  CUserArray users{CUserRecord()};
  // One bad row fails the whole load: the array is emptied, and the message names the Type column.
  EXPECT_FALSE(LoadUsers(m_path, nullptr, &users));
  EXPECT_TRUE(users.empty());
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text.rfind("LoadUsers: " + m_path, 0), 0u) << prompts.Shown()[0].text;
  EXPECT_NE(prompts.Shown()[0].text.find("Type"), std::string::npos) << prompts.Shown()[0].text;

  // A whole number that a Long holds, stored as a REAL, is read as it stands.
  ASSERT_EQ(RunSqlShell("sqlite3", m_path, "UPDATE Users SET Type = 1.0 WHERE Id = 'bravo';").exitCode, 0);
  // After 1.0 is stored, the load succeeds, and bravo, second in Id order, reads Type 1.
  ASSERT_TRUE(LoadUsers(m_path, nullptr, &users));
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1].m_type, 1);
}

TEST(UsersFolder, TheSharedFolderUnlessTheEnvironmentNamesAnother) {
  // The variable is saved and restored at the end so other tests keep their environment. keep
  // holds a copy because setenv can invalidate the pointer getenv returned.
  const char* saved = std::getenv(kUsersFolderVariable);
  const std::string keep = saved ? saved : "";
  ::unsetenv(kUsersFolderVariable);
  // Unset and empty both give the default folder. A set value gains a trailing slash unless it has
  // one, so "/srv/qel" and "/srv/qel/" lead to the same file path.
  EXPECT_EQ(GetUsersFolder(), "/var/lib/qel/");
  EXPECT_EQ(GetUsersFilePath(), "/var/lib/qel/Qel.qeu");
  ::setenv(kUsersFolderVariable, "/srv/qel", 1);
  EXPECT_EQ(GetUsersFolder(), "/srv/qel/");
  ::setenv(kUsersFolderVariable, "/srv/qel/", 1);
  EXPECT_EQ(GetUsersFilePath(), "/srv/qel/Qel.qeu");
  ::setenv(kUsersFolderVariable, "", 1);
  EXPECT_EQ(GetUsersFolder(), "/var/lib/qel/");
  if (saved) {
    ::setenv(kUsersFolderVariable, keep.c_str(), 1);
  } else {
    ::unsetenv(kUsersFolderVariable);
  }
}

// Start-up with the users folder of a test.
class PrepareUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder is opened to 0755 so that other accounts can reach the shared folder
    // inside it. The shared folder itself is not created here; PrepareWorkstationUsers must make
    // it.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    m_folder = m_dir.File("shared") + "/";
    ::setenv(kUsersFolderVariable, m_folder.c_str(), 1);
  }
  // Unset after each test so that no later test resolves its users folder into this temporary one.
  void TearDown() override { ::unsetenv(kUsersFolderVariable); }

  static std::string Facl(const std::string& path) {
    // Lists the ACL entries without a header and with the path unchanged, so the tests can search
    // for plain entry lines.
    return RunProgram({"getfacl", "--omit-header", "--absolute-names", path}).output;
  }

  TempFolder m_dir;
  std::string m_folder;
};

TEST_F(PrepareUsersTest, TheFolderAndTheFileAreMadeOnceAndOpenedToEveryAccount) {
  PromptRecorder prompts;
  bool hasRegister = true;
  CUserArray users{CUserRecord()};
  // The first start, with no folder yet, makes the folder and an empty file without a prompt and
  // returns an empty list.
  ASSERT_TRUE(PrepareWorkstationUsers(&hasRegister, &users));
  EXPECT_TRUE(users.empty());
  EXPECT_FALSE(hasRegister);
  EXPECT_TRUE(prompts.Shown().empty());
  const std::string path = m_folder + kUsersFileName;
  ASSERT_TRUE(std::filesystem::exists(path));

  // The ACL checks run only where getfacl exists.
  if (HaveProgram("getfacl")) {
    const std::string file = Facl(path);
    // The group users may read and write the file, and others may only read it. On the folder the
    // group gets rwx, plus a default entry that files created later inherit.
    EXPECT_NE(file.find("group:users:rw-"), std::string::npos) << file;
    EXPECT_NE(file.find("other::r--"), std::string::npos) << file;
    const std::string folder = Facl(m_folder);
    EXPECT_NE(folder.find("group:users:rwx"), std::string::npos) << folder;
    EXPECT_NE(folder.find("default:group:users:rwx"), std::string::npos) << folder;
  }

  // A second start finds the file and keeps its users.
  AddUsers(path, {MakeUser("admin", "admin-pass", 1)});
  // The second call must load the file, not recreate it; the admin user read back shows that it
  // did.
  ASSERT_TRUE(PrepareWorkstationUsers(&hasRegister, &users));
  EXPECT_EQ(Ids(users), (std::vector<std::string>{"admin"}));
  ExpectNoTextInFolder(m_folder, {"admin-pass"});
}

TEST_F(PrepareUsersTest, AnotherAccountReadsAndAMemberOfTheUsersGroupAlsoWrites) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as other accounts";
  const group* users = ::getgrnam(kLocalUsersGroup);
  if (!users) GTEST_SKIP() << "the system has no group users";
  const gid_t usersGroup = users->gr_gid;
  CUserArray list;
  // Prepared as root, the file then gets one user, admin, which each account must see.
  ASSERT_TRUE(PrepareWorkstationUsers(nullptr, &list));
  const std::string path = m_folder + kUsersFileName;
  AddUsers(path, {MakeUser("admin", "admin-pass", 1)});

  // 0 read and wrote; 1 did not read; 2 read but could not write.
  const auto readAndWrite = [path](const std::string& id) {
    // Captures path and id by value, so the returned callable carries them when RunAsAccount runs
    // it under another account.
    return [path, id] {
      CUserArray seen;
      // Reading is checked first. Only an account that saw exactly the admin row goes on to write.
      if (!LoadUsers(path, nullptr, &seen) || seen.size() != 1 || seen[0].m_id != "admin") return 1;
      try {
        AddUsers(path, {MakeUser(id, "pass-" + id, 0)});
      } catch (const DaoException&) {
        return 2;
      }
      return 0;
    };
  };
  PromptRecorder prompts;
  // The stranger can read through the others' read permission, but its write throws. The member
  // also writes, through the group entry.
  EXPECT_EQ(RunAsAccount(kStranger, {kStranger}, readAndWrite("stranger")), 2);
  EXPECT_EQ(RunAsAccount(kMember, {kMember, usersGroup}, readAndWrite("member")), 0);

  ASSERT_TRUE(LoadUsers(path, nullptr, &list));
  // Only the member's row was added; the stranger's failed write left nothing behind.
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"admin", "member"}));
  // The passwords of all three accounts, including the one whose write failed, must be absent from
  // the folder.
  ExpectNoTextInFolder(m_folder, {"admin-pass", "pass-member", "pass-stranger"});
}

}  // namespace
}  // namespace test

}  // namespace qel
