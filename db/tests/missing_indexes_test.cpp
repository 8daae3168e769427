// Indexes that a file made before them lacks are added in one transaction
// where their table is and they are not; bounded in time, the work never
// starts while another connection writes and is given up, leaving the file
// as it was, when it would take longer or wait too long for a lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "db/Dao.h"
#include "db/DbException.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// The names of the file's indexes that its tables' definitions made.
std::string Indexes(const std::string& path) {
  SqliteConnection c;
  c.Open(path, "", true);
  SqliteStatement names(c, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
  std::string out;
  while (names.Step()) out += names.ColumnText(0) + " ";
  return out;
}

class MissingIndexes : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("old.qep");
    DaoDatabase db;
    db.Create(path_, "");
    // Many rows: building an index over them takes a while.
    db.Connection().Execute("CREATE TABLE Rows (Key INTEGER, Name TEXT, Data BLOB)");
    db.Connection().Execute("CREATE UNIQUE INDEX RowsIndex ON Rows (Key)");
    db.Connection().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "INSERT INTO Rows SELECT i, 'row ' || (200000 - i), zeroblob(20) FROM n");
    db.Complete();
  }
  static std::vector<DaoTableIndex> Wanted() {
    return {{"Rows", MakeDaoKeysIndex("RowsKeysIndex", {"Key", "Name"})},
            {"Rows", MakeDaoPrimaryIndex("RowsIndex", {"Key"})},
            {"Missing", MakeDaoKeysIndex("MissingKeysIndex", {"Key"})}};
  }

  TempFolder dir_;
  std::string path_;
};

TEST_F(MissingIndexes, AreAddedWhereTheirTableIsAndTheyAreNot) {
  SqliteConnection c;
  c.Open(path_, "", false);
  EXPECT_EQ(AddMissingDaoIndexes(c, Wanted()), 1);
  EXPECT_EQ(AddMissingDaoIndexes(c, Wanted()), 0);
  c.Close();
  EXPECT_EQ(Indexes(path_), "RowsIndex RowsKeysIndex ");
}

TEST_F(MissingIndexes, BoundedInTimeTheyWaitForNoWriterAndOutlastNoBound) {
  const std::string before = Slurp(path_);
  {
    // Another connection is writing: the work is for another time.
    SqliteConnection writer;
    writer.Open(path_, "", false);
    writer.Execute("BEGIN IMMEDIATE");
    SqliteConnection c;
    c.Open(path_, "", false);
    EXPECT_EQ(AddMissingDaoIndexes(c, Wanted(), std::string(), 60000), 0);
    writer.Execute("ROLLBACK");
  }
  {
    // A millisecond is not enough for 200,000 rows: given up.
    SqliteConnection c;
    c.Open(path_, "", false);
    EXPECT_EQ(AddMissingDaoIndexes(c, Wanted(), std::string(), 1), 0);
    EXPECT_FALSE(c.InTransaction());
  }
  {
    // Another connection is reading throughout: the commit waits for it no longer than the
    // bound has left, and the work is given up (it waited the default five seconds and then
    // failed).
    SqliteConnection reader;
    reader.Open(path_, "", true);
    reader.Execute("BEGIN");
    SqliteStatement read(reader, "SELECT count(*) FROM Rows");
    ASSERT_TRUE(read.Step());
    SqliteConnection c;
    c.Open(path_, "", false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AddMissingDaoIndexes(c, Wanted(), std::string(), 1500), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_FALSE(c.InTransaction());
  }
  EXPECT_EQ(Indexes(path_), "RowsIndex ");
  EXPECT_TRUE(Slurp(path_) == before) << "the file changed";
  // Time enough: added.
  SqliteConnection c;
  c.Open(path_, "", false);
  EXPECT_EQ(AddMissingDaoIndexes(c, Wanted(), std::string(), 60000), 1);
  c.Close();
  EXPECT_EQ(Indexes(path_), "RowsIndex RowsKeysIndex ");
}

}  // namespace
}  // namespace test

}  // namespace qel
