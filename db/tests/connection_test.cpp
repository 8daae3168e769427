// Connections to the program's database files: opening, keys, the codes
// and messages of failures, the table catalog.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "db/Dao.h"
#include "db/DbOdbcAccess.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// A database file with one table T (a) and one row, protected by the key when given.
void MakeDatabase(const std::string& path, const std::string& key) {
  // Create with a non-empty key makes a protected file; the file reaches its path only through
  // Complete.
  DaoDatabase db;
  db.Create(path, key);
  db.Connection().Execute("CREATE TABLE T (a TEXT)");
  db.Connection().Execute("INSERT INTO T VALUES ('row')");
  db.Complete();
}

// The code ClassifyDBException gives for opening the file with the key.
int OpenCode(const std::string& path, const std::string& key, unsigned options = kDbOpenNone) {
  // The key is set on the object before Open rather than passed to it; GetConnectString, tested
  // below, takes it from there.
  CDbOdbcAccess db;
  db.SetPassword(key);
  try {
    // Open reports failure by throwing. A DbException becomes a code through ClassifyDBException,
    // any other exception leaves this helper, and an open that succeeds gives 0.
    db.Open(path, options);
  } catch (const DbException& e) {
    return ClassifyDBException(&e);
  }
  return 0;
}

// A write cut short by a crash leaves a journal to roll back, which a
// connection that only reads cannot do: opening for reading rolls it back
// first, and the file reads as it was before that write.
TEST(DbConnection, AWriteCutShortByACrashIsRolledBackAlsoWhenOnlyReading) {
  TempFolder dir;
  // Each pass uses its own file in the same folder; the protected pass uses a key that holds a
  // quote mark.
  for (const std::string key : {"", "k'ey"}) {
    SCOPED_TRACE(key.empty() ? "unprotected" : "protected");
    const std::string path = dir.File(key.empty() ? "plain.qep" : "locked.qep");
    MakeDatabase(path, key);
    // The forked child plays the crash: it ends with _exit, so no commit, rollback, destructor or
    // atexit handler runs in it, and the parent meets only the files left behind.
    const pid_t pid = ::fork();
    if (pid == 0) {
      SqliteConnection writer;
      writer.Open(path, key, false);
      writer.Execute("PRAGMA cache_size = 1");  // pages reach the file before the commit
      writer.Execute("BEGIN IMMEDIATE");
      writer.Execute("DELETE FROM T");
      // 2000 rows of 200 bytes, about 400 KB, cannot fit a one-page cache, so changed pages reach
      // the file while the old pages wait in the journal.
      for (int i = 0; i < 2000; ++i) writer.Execute("INSERT INTO T VALUES (?)", {DbValue(std::string(200, 'x'))});
      ::_exit(0);  // no commit, no rollback: as if the program had died
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a child that reached _exit(0) counts. The journal that remains shows that the write was
    // left half done, neither committed nor undone.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
    SqliteConnection reader;
    // Opened for reading only (the third argument), yet the read below must see the single
    // original row, so the open has rolled the journal back.
    reader.Open(path, key, true);
    // group_concat joins every row, so any row left over from the cut-short write would show
    // beside or instead of "row".
    SqliteStatement rows(reader, "SELECT group_concat(a) FROM T");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.ColumnText(0), "row");
    // An undamaged file answers the integrity check with the single row "ok".
    SqliteStatement check(reader, "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.ColumnText(0), "ok");
  }
}

TEST(DbConnection, OpeningGivesTheCodesOfItsFailures) {
  TempFolder dir;
  const std::string plain = dir.File("plain.qep");
  const std::string locked = dir.File("locked.qep");
  MakeDatabase(plain, "");
  MakeDatabase(locked, "k'ey");
  struct Case {
    const char* what;
    std::string path;
    std::string key;
    int code;
  } cases[] = {
      {"missing file", dir.File("none.qep"), "", kDbResultDriverState},
      {"missing folder", dir.File("none/x.qep"), "", kDbResultDriverState},
      {"protected, no key", locked, "", kDbResultWrongPassword},
      {"protected, wrong key", locked, "key", kDbResultWrongPassword},
      {"protected, its key", locked, "k'ey", 0},
      {"unprotected, no key", plain, "", 0},
      // An unprotected database ignores a password, as it always did.
      {"unprotected, a key", plain, "any", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenCode(c.path, c.key), c.code) << c.what;
  // Opening must not create the missing file; if it did, that case would not fail as expected.
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.qep")));  // opening never creates a file
}

TEST(DbConnection, AProtectedFileIsUnreadableWithoutItsKeyInAnyProgram) {
  // Both shells are needed: sqlcipher to read with and without the key, and sqlite3 to show that a
  // shell without encryption cannot read the file either.
  if (!HaveProgram("sqlcipher") || !HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3/sqlcipher shell";
  TempFolder dir;
  const std::string path = dir.File("p.qep");
  MakeDatabase(path, "secret");
  const ProgramResult without = RunSqlShell("sqlcipher", path, "SELECT a FROM T;");
  EXPECT_NE(without.exitCode, 0);
  EXPECT_NE(without.errors.find("not a database"), std::string::npos) << without.errors;
  // For sqlite3 only the exit code is checked.
  EXPECT_NE(RunSqlShell("sqlite3", path, "SELECT a FROM T;").exitCode, 0);
  const ProgramResult with = RunSqlShell("sqlcipher", path, "SELECT a FROM T;", "secret");
  EXPECT_EQ(with.exitCode, 0) << with.errors;
  EXPECT_NE(with.output.find("row"), std::string::npos);
  // No byte of the row stands in the file.
  std::ifstream in(path, std::ios::binary);
  // Reads the raw bytes of the file. Neither the row's text nor the SQLite header string may
  // appear, so the pages and the header are stored encrypted.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.find("row"), std::string::npos);
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
}

// Run by UnreadableFileIsNoPermission as an unprivileged user: the codes of
// opening a file of root's that this user may not read, or not write.
TEST(DbConnectionAsOtherUser, CodesOfFilesItMayNotUse) {
  // Both paths come through the environment from the parent test; run on its own, this test skips.
  const char* unreadable = std::getenv("QEL_DB_UNREADABLE");
  const char* readOnly = std::getenv("QEL_DB_READONLY");
  if (!unreadable || !readOnly) GTEST_SKIP() << "run by DbConnection.UnreadableFileIsNoPermission";
  // A file the user may not read fails even for reading; a file it may only read fails for writing
  // but opens for reading.
  EXPECT_EQ(OpenCode(unreadable, "", kDbOpenReadOnly), kDbResultNoPermission);
  EXPECT_EQ(OpenCode(readOnly, "", kDbOpenNone), kDbResultNoPermission);
  EXPECT_EQ(OpenCode(readOnly, "", kDbOpenReadOnly), 0);
}

TEST(DbConnection, UnreadableFileIsNoPermission) {
  TempFolder dir;
  const std::string unreadable = dir.File("unreadable.qep");
  const std::string readOnly = dir.File("readonly.qep");
  MakeDatabase(unreadable, "");
  MakeDatabase(readOnly, "");
  // The folder must be open to every user. The files start as readable by their owner only (0600)
  // or readable by all but writable by the owner only (0644).
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(unreadable.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0644), 0);
  // A user other than root is stopped by the mode bits themselves, so 0000 and 0444 are checked in
  // this process. Root passes mode checks, so for root the checks run as another user.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(unreadable.c_str(), 0000), 0);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(OpenCode(unreadable, "", kDbOpenReadOnly), kDbResultNoPermission);
    EXPECT_EQ(OpenCode(readOnly, "", kDbOpenNone), kDbResultNoPermission);
    return;
  }
  // setpriv runs this same test program as user and group 65534 with no extra groups, filtered
  // down to the other-user test.
  if (!HaveProgram("setpriv")) GTEST_SKIP() << "no setpriv to drop root's rights";
  ::setenv("QEL_DB_UNREADABLE", unreadable.c_str(), 1);
  ::setenv("QEL_DB_READONLY", readOnly.c_str(), 1);
  // /proc/self/exe names the running test binary, so the child runs the very same build.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const ProgramResult child = RunProgram({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", self,
                                          "--gtest_filter=DbConnectionAsOtherUser.*"});
  ::unsetenv("QEL_DB_UNREADABLE");
  ::unsetenv("QEL_DB_READONLY");
  EXPECT_EQ(child.exitCode, 0) << child.output << child.errors;
  // An exit code of 0 would also come from a skipped test or from a filter that matched nothing;
  // the summary line shows that exactly one test ran and passed.
  EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

TEST(DbConnection, ReportsShowThePathTheDetailAndTheReason) {
  // The recorder keeps the texts the reports show, in order. Of the six reports below, four show a
  // text: the one whose last argument is false and the one with a null exception show none.
  PromptRecorder prompts;
  const DbException permission = DbException::FromSystem(EACCES, "Cannot open", "/d/p.qep");
  // The shown text is the path, then the detail after a comma, then the reason after "\r\n".
  EXPECT_EQ(ReportDBException(&permission, "/d/p.qep", "Testee", true), kDbResultNoPermission);
  const DbException key = DbException::FromSqlite(26, 0, "file is encrypted or is not a database");
  EXPECT_EQ(ReportDBException(&key, "/d/p.qep", "", true), kDbResultWrongPassword);
  const DbException other = DbException::FromSqlite(19, 0, "UNIQUE constraint failed");
  EXPECT_EQ(ReportDBException(&other, "/d/p.qep", "", false), kDbResultOther);
  // A null exception still gives a code, kDbResultOther.
  EXPECT_EQ(ReportDBException(nullptr, "/d/p.qep", "", true), kDbResultOther);
  // A missing file is told apart from a missing folder (the root folder is
  // there, /d is not).
  const DbException missing = DbException::FromSystem(ENOENT, "Cannot open", "/d/p.qep");
  // Both ENOENT cases give the same code; only the shown words differ, depending on whether the
  // folder of the path exists.
  EXPECT_EQ(ReportDBException(&missing, "/d/p.qep", "", true), kDbResultDriverState);
  const DbException missingFile = DbException::FromSystem(ENOENT, "Cannot open", "/no-such-project.qep");
  EXPECT_EQ(ReportDBException(&missingFile, "/no-such-project.qep", "", true), kDbResultDriverState);
  ASSERT_EQ(prompts.ShownTexts().size(), 4u);
  EXPECT_EQ(prompts.ShownTexts()[0], "/d/p.qep, Testee\r\nNo permission");
  EXPECT_EQ(prompts.ShownTexts()[1], "/d/p.qep\r\nNot a valid password");
  EXPECT_EQ(prompts.ShownTexts()[2], "/d/p.qep\r\nFOLDER NOT FOUND!");
  EXPECT_EQ(prompts.ShownTexts()[3], "/no-such-project.qep\r\nFILE NOT FOUND!");
  EXPECT_EQ(missing.StateText(), "State:ENOENT,Native:2,Origin:[System]") << "kept for the log, never shown";
}

// The engine's failures reach the operator in words, in both reports; the
// codes of the state text never.
TEST(DbConnection, EngineFailuresAreReportedInWords) {
  // Each case is reported twice, once directly and once wrapped in a DaoException, and both texts
  // must end in the same reason.
  const struct {
    const char* name;
    DbException e;
    std::string reason;
  } kCases[] = {
      {"damaged page", DbException::FromSqlite(11, 0, "database disk image is malformed"), "The file is damaged"},
      {"read failed", DbException::FromSqlite(10 | (1 << 8), EIO, "disk I/O error"),
       "The file could not be read or written: Input/output error"},
      {"busy", DbException::FromSqlite(5, 0, "database is locked"), "The file is in use by another program"},
      {"cannot open", DbException::FromSqlite(14, 0, "unable to open database file"), "The file cannot be opened"},
      {"replaced", DbException::FromSqlite(8 | (4 << 8), 0, "attempt to write a readonly database"),
       "The file was replaced or removed meanwhile"},
      {"constraint", DbException::FromSqlite(19, 0, "UNIQUE constraint failed: Testee.Testee"),
       "UNIQUE constraint failed: Testee.Testee"},
      {"file operation", DbException::FromSystem(EIO, "Cannot lock", "/d/p.qep"),
       "Cannot lock \"/d/p.qep\": Input/output error"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so each case sees exactly its own two texts.
    PromptRecorder prompts;
    ReportDBException(&c.e, "/d/p.qep", "Testee", true);
    const DaoException dao = DaoException::FromDbException(c.e);
    ReportDaoException(&dao, "Copying", true, "/d/p.qep", false);
    EXPECT_EQ(prompts.ShownTexts(),
              (std::vector<std::string>{"/d/p.qep, Testee\r\n" + c.reason, "Copying: /d/p.qep\r\n" + c.reason}));
  }
  // A missing item is named as the engine names it.
  const DaoException table = DaoException::FromDbException(DbException::FromSqlite(1, 0, "no such table: Testee"));
  std::string text;
  // The name after the engine's prefix is taken as the item: "no such table: Testee" becomes
  // "MISSING Testee", followed by the engine's message.
  EXPECT_EQ(DaoErrorText(table, &text, false), kDaoResultItemNotFound);
  EXPECT_EQ(text, "MISSING Testee\r\nno such table: Testee");
}

TEST(DbConnection, OpenReadsTheTablesButNotViewsAndComparesNamesExactly) {
  TempFolder dir;
  // The name holds two dots; the title drops only the last extension, so Proj.Study.qep becomes
  // Proj.Study.
  const std::string path = dir.File("Proj.Study.qep");
  MakeDatabase(path, "");
  {
    SqliteConnection raw;
    raw.Open(path, "", false);
    raw.Execute("CREATE VIEW V AS SELECT a FROM T");
  }
  CDbOdbcAccess db;
  ASSERT_TRUE(db.Open(path, kDbOpenReadOnly));
  EXPECT_EQ(db.GetTableNames(), std::vector<std::string>{"T"});
  EXPECT_TRUE(db.TableExists("T"));
  // Names compare exactly, letter case included, although SQLite itself matches table names
  // without regard to case.
  EXPECT_FALSE(db.TableExists("t"));
  EXPECT_FALSE(db.TableExists("V"));
  // The folder ends with a slash; a bare name or an empty path gives an empty folder.
  EXPECT_EQ(db.GetDirectory(), dir.Path().string() + "/");
  EXPECT_EQ(db.GetNameWithExtension(), "Proj.Study.qep");
  EXPECT_EQ(db.GetTitle(), "Proj.Study");
  EXPECT_EQ(GetDirectoryOfPath("Proj.qep"), "");
  EXPECT_EQ(GetDirectoryOfPath(""), "");
  EXPECT_EQ(GetDirectoryOfPath("/data/Proj.qep"), "/data/");
}

TEST(DbConnection, TheKeyGoesWithTheConnectionOnlyWhenAPasswordIsSet) {
  CDbOdbcAccess db;
  // An empty path gives an empty connect string, even before any password is set.
  EXPECT_TRUE(db.GetConnectString("").IsEmpty());
  EXPECT_EQ(db.GetConnectString("/d/p.qep").key, "");
  db.SetPassword("pw");
  const DbConnectString connect = db.GetConnectString("/d/p.qep");
  EXPECT_EQ(connect.key, "pw");
  EXPECT_EQ(connect.text.find("pw"), std::string::npos);  // the key is never part of the text
  db.SetPassword("");
  // Setting an empty password takes the key off the connection again.
  EXPECT_EQ(db.GetConnectString("/d/p.qep").key, "");
}

}  // namespace
}  // namespace test

}  // namespace qel
