// A project created, converted or compacted onto the path of a project
// whose last write was cut short (its writer killed inside a transaction,
// the journal left beside it): the new file never meets the old file's
// journal. Every new file passes SQLite's integrity check and holds what it
// should, read first by the program's database layer and, on a copy, first
// by the sqlite3 or sqlcipher program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "db/SqliteConnection.h"
#include "db/tests/support/CutShortWrite.h"
#include "db/tests/support/DbTestTools.h"
#include "project/QelProject.h"
#include "project/tests/CfrProjectSupport.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
// The key of the file each round makes: the writer of the next round opens
// the file with it, so the old files are plain and protected by turns.
const char* const kRoundKeys[kRounds] = {"k1", "k2", ""};

// The file and whatever journals lie beside it, copied under another name
// (the engine finds a journal by its database's name).
void CopyWithJournals(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-journal", "-wal"}) {
    fs::remove(to + suffix);
    if (fs::exists(from + suffix)) fs::copy_file(from + suffix, to + suffix);
  }
}

// What the database layer reads first: the integrity check and the rows
// the query gives, or the error.
std::string ReadThroughLayer(const std::string& path, const std::string& key, const std::string& query) {
  try {
    SqliteConnection db;
    db.Open(path, key, true);
    std::string out;
    for (const std::string& sql : {std::string("PRAGMA integrity_check"), query}) {
      SqliteStatement statement(db, sql);
      while (statement.Step()) out += statement.ColumnText(0) + "\n";
    }
    return out;
  } catch (const DbException& e) {
    return e.what();
  }
}

std::string ReadThroughProgram(const std::string& path, const std::string& key, const std::string& query) {
  const ProgramResult result =
      RunSqlShell(key.empty() ? "sqlite3" : "sqlcipher", path, "PRAGMA integrity_check;\n" + query + ";", key);
  return result.output + result.errors;
}

class ProjectReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3") || !HaveProgram("sqlcipher")) GTEST_SKIP() << "no sqlite3 or sqlcipher shell";
    CQelProject::SetLoggedUser(nullptr);
  }
  void TearDown() override { CQelProject::SetLoggedUser(nullptr); }

  // A plain project with three testees: the source of conversions and compactions.
  std::string MakeSource() {
    const std::string path = dir_.File("Source.qep");
    EXPECT_TRUE(CQelProject::CreateProject(path, "Neurology", "pilot", nullptr, true, false));
    CQelProject project(tasks_);
    EXPECT_TRUE(project.Open(path, false, false));
    for (int i = 0; i < 3; ++i) {
      CTesteeInfo testee;
      testee.m_testee = "T" + std::to_string(i);
      testee.m_code = "Default";
      testee.m_surname = "O'Neil";
      testee.m_dateBirth = QelDateTime::FromDate(1980, 1, 1 + i, 0, 0);
      EXPECT_TRUE(project.WriteTestee(testee, user_, nullptr, false, false));
    }
    return path;
  }

  // kRounds times: a write of the target cut short, then make(key) writes
  // the new file there, which both readers find whole and as made.
  void ReplaceCutShortTargets(const std::function<bool(const std::string& key)>& make, const std::string& query,
                              const std::string& expected) {
    ASSERT_TRUE(CQelProject::CreateProject(target_, "Old", "", nullptr, true, false));
    std::string oldKey;
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round) + (oldKey.empty() ? ", plain old file" : ", protected old file"));
      CutShortAWrite(target_, oldKey);
      if (HasFailure()) return;
      const std::string key = kRoundKeys[round];
      ASSERT_TRUE(make(key)) << (prompts_.ShownTexts().empty() ? "" : prompts_.ShownTexts().back());
      const std::string layerCopy = dir_.File("layer.qep");
      const std::string programCopy = dir_.File("program.qep");
      CopyWithJournals(target_, layerCopy);
      CopyWithJournals(target_, programCopy);
      EXPECT_EQ(ReadThroughLayer(layerCopy, key, query), "ok\n" + expected);
      EXPECT_EQ(ReadThroughProgram(programCopy, key, query), "ok\n" + expected);
      EXPECT_EQ(ReadThroughLayer(target_, key, query), "ok\n" + expected);
      oldKey = key;
    }
    // Nothing of the old files stays beside the new one.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.find("-journal") == std::string::npos || name.rfind("layer", 0) == 0 ||
                  name.rfind("program", 0) == 0)
          << name;
    }
  }

  TempFolder dir_;
  AllTasksLoaded tasks_;
  CUserRecord user_ = TestUser("jdoe");
  PromptRecorder prompts_;
  std::string target_ = dir_.File("Target.qep");
};

TEST_F(ProjectReplaceTest, ACreatedProjectNeverMeetsTheJournalOfTheFileItReplaces) {
  ReplaceCutShortTargets(
      [&](const std::string& key) { return CQelProject::CreateProject(target_, "New", "", key.c_str(), true, false); },
      "SELECT Text FROM Owner WHERE Code = 'User' UNION ALL SELECT count(*) FROM sqlite_master WHERE name = 'Filler'",
      "New\n0\n");
}

TEST_F(ProjectReplaceTest, AConvertedProjectNeverMeetsTheJournalOfTheFileItReplaces) {
  const std::string source = MakeSource();
  CQelProject::SetLoggedUser(&user_);
  ReplaceCutShortTargets(
      [&](const std::string& key) { return CQelProject::ConvertToCfr(source, target_, "", key.c_str()); },
      "SELECT group_concat(Testee) FROM Testees UNION ALL SELECT count(*) FROM sqlite_master WHERE name = 'Filler'",
      "T0,T1,T2\n0\n");
}

TEST_F(ProjectReplaceTest, ACompactedProjectNeverMeetsTheJournalOfTheFileItReplaces) {
  const std::string source = MakeSource();
  ReplaceCutShortTargets(
      [&](const std::string& key) { return CQelProject::CompactProject(source, target_, "", key.c_str(), false); },
      "SELECT group_concat(Testee) FROM Testee UNION ALL SELECT count(*) FROM sqlite_master WHERE name = 'Filler'",
      "T0,T1,T2\n0\n");
}

}  // namespace
}  // namespace test

}  // namespace qel
