// The lock a new database file holds on the file it replaces: the old
// file's journal of a write cut short is rolled back into it or set aside,
// never met by the new file, and comes back when the new file is not put in
// place; a live writer keeps the lock from being taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/Dao.h"
#include "db/DatabaseFileLock.h"
#include "db/tests/support/CutShortWrite.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

namespace fs = std::filesystem;

// A database with the table Kept holding one row "kept".
void MakeDatabase(const std::string& path, const std::string& key) {
  DaoDatabase db;
  db.Create(path, key, true);
  db.Connection().Execute("CREATE TABLE Kept (x TEXT)");
  db.Connection().Execute("INSERT INTO Kept VALUES ('kept')");
  db.Complete();
}

// The integrity check and what the file holds, or the error.
std::string Contents(const std::string& path, const std::string& key) {
  try {
    SqliteConnection db;
    db.Open(path, key, false);
    std::string out;
    for (const char* sql : {"PRAGMA integrity_check", "SELECT group_concat(x) FROM Kept",
                            "SELECT count(*) FROM sqlite_master WHERE name = 'Filler'"}) {
      SqliteStatement statement(db, sql);
      while (statement.Step()) out += statement.ColumnText(0) + "\n";
    }
    return out;
  } catch (const DbException& e) {
    return e.what();
  }
}

bool JournalsBeside(const std::string& path) {
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    if (entry.path().filename().string().find("-journal") != std::string::npos) return true;
  }
  return false;
}

TEST(DatabaseFileLocks, AWriteCutShortIsUndoneInTheOldFileWhenItIsNotReplaced) {
  struct Case {
    const char* name;
    const char* key;      // the old file's
    const char* lockKey;  // the key the lock is given
  };
  const Case cases[] = {
      {"plain file", "", ""},
      {"protected file, its key", "old", "old"},
      {"protected file, key not known", "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir.File("old.db");
    MakeDatabase(path, c.key);
    CutShortAWrite(path, c.key);
    if (HasFailure()) return;
    {
      DatabaseFileLock lock;
      lock.Lock(path, c.lockKey);
      EXPECT_TRUE(lock.IsLocked());
      EXPECT_EQ(lock.ByEngine(), std::string(c.key) == c.lockKey);
      EXPECT_FALSE(fs::exists(path + "-journal"));
    }  // released without a new file in place
    EXPECT_EQ(Contents(path, c.key), "ok\nkept\n0\n");
    EXPECT_FALSE(JournalsBeside(path));
  }
}

TEST(DatabaseFileLocks, AJournalBesideAFileThatIsNoDatabaseIsSetAsideUntilTheNewFileIsInPlace) {
  TempFolder dir;
  const std::string db = dir.File("cut.db");
  MakeDatabase(db, "");
  CutShortAWrite(db, "");
  if (HasFailure()) return;
  const std::string journal = Slurp(db + "-journal");
  const std::string notes = dir.File("notes.txt");
  std::ofstream(notes) << "clinic notes\n";
  fs::copy_file(db + "-journal", notes + "-journal");
  {
    DatabaseFileLock lock;
    lock.Lock(notes, "");
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(lock.ByEngine());
    EXPECT_FALSE(fs::exists(notes + "-journal"));
  }
  EXPECT_TRUE(Slurp(notes + "-journal") == journal) << "the journal did not come back whole";
  EXPECT_EQ(Slurp(notes), "clinic notes\n");
  {
    DatabaseFileLock lock;
    lock.Lock(notes, "");
    lock.Replaced();
  }
  EXPECT_FALSE(fs::exists(notes + "-journal"));
  EXPECT_EQ(fs::file_size(db + "-journal"), journal.size());
  // Nothing set aside stays behind.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 3u);  // cut.db, its journal, notes.txt
}

TEST(DatabaseFileLocks, ANewDatabaseNeverMeetsAJournalLeftWithoutItsFile) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing" : "new only");
    TempFolder dir;
    const std::string cut = dir.File("cut.db");
    MakeDatabase(cut, "");
    CutShortAWrite(cut, "");
    if (HasFailure()) return;
    const std::string path = dir.File("new.db");
    fs::rename(cut + "-journal", path + "-journal");
    DaoDatabase db;
    db.Create(path, "", replace);
    db.Connection().Execute("CREATE TABLE Kept (x TEXT)");
    db.Connection().Execute("INSERT INTO Kept VALUES ('new')");
    db.Complete();
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_EQ(Contents(path, ""), "ok\nnew\n0\n");
  }
}

TEST(DatabaseFileLocks, ALiveWriterKeepsTheLockFromBeingTaken) {
  struct Case {
    const char* name;
    const char* key;
    const char* lockKey;
  };
  const Case cases[] = {{"plain file", "", ""}, {"protected file, key not known", "old", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir.File("busy.db");
    MakeDatabase(path, c.key);
    const pid_t writer = CutShortAWrite(path, c.key, true);
    if (HasFailure()) return;
    DatabaseFileLock lock;
    lock.SetLockWait(200);
    try {
      lock.Lock(path, c.lockKey);
      ADD_FAILURE() << "locked beside a live writer";
    } catch (const DbException& e) {
      EXPECT_EQ(e.Kind(), DbErrorKind::kBusy) << e.what();
    }
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(fs::exists(path + "-journal")) << "the live writer's journal stays";
    KillWriter(writer);
    EXPECT_EQ(Contents(path, c.key), "ok\nkept\n0\n");
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
