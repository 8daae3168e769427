// Loading a project reads the key columns its cache needs and not the
// response arrays: those are read when a score set or its responses are
// opened; it tells how far it is. A file made before the key-column
// indexes gets them when compacted or opened for writing. Both formats;
// the file is read back by the sqlite3 shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/SqliteConnection.h"
#include "db/tests/support/DbTestTools.h"
#include "project/QelProject.h"
#include "project/tests/CfrProjectSupport.h"
#include "project/tests/PlainProjectSupport.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

constexpr int kTrials = 240;       // a row of 4 x 960 bytes: its arrays fill its page
constexpr int kAssessments = 400;  // the arrays are nearly all of the file
constexpr int kReadAssessment = 217;

std::string Sql(const std::string& path, const std::string& sql) { return RunSqlShell("sqlite3", path, sql).output; }

// Bytes this process has read through read calls so far (page cache or not).
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// The run's stored part 1 repeated as assessments 2..count, with the
// shell: one run stored by the program, the others copies of its rows.
void CopyRun(const std::string& path, const char* responses, const char* variables, const char* assessment, int count) {
  std::ostringstream sql;
  sql << "CREATE TEMP TABLE r AS SELECT * FROM " << responses << "; CREATE TEMP TABLE v AS SELECT * FROM " << variables
      << "; BEGIN;";
  for (int a = 2; a <= count; ++a) {
    sql << "UPDATE r SET " << assessment << " = " << a << "; UPDATE v SET " << assessment << " = " << a
        << "; INSERT INTO " << responses << " SELECT * FROM r; INSERT INTO " << variables << " SELECT * FROM v;";
  }
  sql << "COMMIT;";
  const ProgramResult result = RunSqlShell("sqlite3", path, sql.str());
  ASSERT_EQ(result.exitCode, 0) << result.errors;
}

struct Format {
  const char* name;
  const char* responses;
  const char* assessment;
};

class LazyArraysTest : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    path_ = dir_.File("Large.qep");
  }

  TempFolder dir_;
  std::string path_;
};

// Loads the project with project, checks what the load read and what the
// cache holds, then reads one assessment's responses on demand.
template <class Project>
void LoadAndReadOnDemand(Project& project, const std::string& path, const Format& format) {
  const long long fileBytes = static_cast<long long>(std::filesystem::file_size(path));
  const long long before = BytesReadSoFar();
  ASSERT_GE(before, 0);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  const long long read = BytesReadSoFar() - before;
  // The arrays are more than nine tenths of the file: a load that read them
  // would read most of it.
  EXPECT_LT(read, fileBytes / 10) << "the load read " << read << " of " << fileBytes << " bytes";

  std::vector<uint32_t> numbers, counts;
  std::vector<int32_t> parts;
  EXPECT_EQ(project.cache.GetAssessmentRows(kCfrTestee, kCfrModel, kCfrCode, &numbers, &parts, nullptr, &counts,
                                            nullptr, nullptr, nullptr, nullptr),
            kAssessments);
  ASSERT_EQ(counts.size(), static_cast<size_t>(kAssessments));
  EXPECT_EQ(counts.back(), static_cast<uint32_t>(kTrials));

  // Opened on demand: the arrays as the file holds them.
  project.runData->ClearPart(0);
  CExpModelTask task = RunTask(kCfrCode, kReadAssessment, 1, 0);
  ASSERT_TRUE(project.db.ReadResponses(kCfrTestee, kCfrModel, &task, kReadAssessment, 1, 1, nullptr, true, false));
  EXPECT_EQ(task.trialCounts[0], static_cast<uint32_t>(kTrials));
  std::ostringstream hex;
  for (int i = 0; i < kTrials; ++i) {
    const uint32_t v = static_cast<uint32_t>(project.runData->reactionTime[0][i]);
    char bytes[9];
    std::snprintf(bytes, sizeof bytes, "%02X%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    hex << bytes;
  }
  EXPECT_EQ(Sql(path, std::string("SELECT hex(RespTime) FROM ") + format.responses + " WHERE " + format.assessment +
                          " = " + std::to_string(kReadAssessment) + ";"),
            hex.str() + "\n");
}

// The project of one testee whose task was run kAssessments times.
void MakeProject(const Format& format, const std::string& path) {
  if (std::string(format.name) == "plain") {
    ASSERT_TRUE(CProjectDbPlain::CreateProjectFile(path, "me", "", nullptr, true, false));
    PlainProject project(path);
    CTesteeInfo testee;
    testee.m_testee = kCfrTestee;
    testee.m_dateBirth = QelDateTime::FromDate(1960, 1, 1);
    ASSERT_TRUE(project.db.WriteTestee(testee, false));
    CExpModel model;
    model.Reset();
    model.m_name = kCfrModel;
    model.AddTask(RunTask(kCfrCode, 1, 1, 0));
    ASSERT_TRUE(project.db.WriteModel(&model));
    project.FillRun(0, kTrials, 3, 3);
    const CExpModelTask run = RunTask(kCfrCode, 1, 1, kTrials);
    bool newRow = false;
    ASSERT_TRUE(project.db.WriteResponses(kCfrTestee, kCfrModel, &run, 3, QelDateTime::FromDate(2024, 3, 4, 10, 0, 0),
                                          &newRow));
    CopyRun(path, "Response", "Variable", "Assessment", kAssessments);
  } else {
    MakeCfrProjectForRuns(path);
    CfrProject project(path);
    ASSERT_TRUE(project.Store(TestUser("admin"), 1, 1, kTrials, 3, QelDateTime::FromDate(2024, 3, 4, 10, 0, 0)));
    CopyRun(path, "Responses", "Variables", "AssNo", kAssessments);
  }
}

bool IsPlain(const Format& format) { return std::string(format.name) == "plain"; }

TEST_P(LazyArraysTest, LoadingReadsNoArrayAndOpeningAScoreReadsItsArraysAsStored) {
  const Format& format = GetParam();
  MakeProject(format, path_);
  if (IsPlain(format)) {
    PlainProject reader(path_);
    LoadAndReadOnDemand(reader, path_, format);
  } else {
    CfrProject reader(path_);
    LoadAndReadOnDemand(reader, path_, format);
  }
}

// What a load told, and whether it loaded every assessment, when every
// report asked it to stop.
template <class Project>
std::string LoadTold(const std::string& path) {
  Project project(path);
  std::string told;
  project.db.SetLoadProgress([&](const std::string& what, size_t done, size_t total) {
    told += what + " " + std::to_string(done) + "/" + std::to_string(total) + "\n";
    return false;
  });
  EXPECT_TRUE(project.db.Reload(nullptr, false));
  EXPECT_EQ(project.cache.GetAssessmentRows(kCfrTestee, kCfrModel, kCfrCode, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr),
            kAssessments);
  return told;
}

TEST_P(LazyArraysTest, LoadingTellsWhichTableItReadsAndLoadsWhole) {
  const Format& format = GetParam();
  MakeProject(format, path_);
  if (IsPlain(format)) {
    EXPECT_EQ(LoadTold<PlainProject>(path_),
              "Reading the testee codes: 0 rows 0/5\n"
              "Reading the testees: 0 rows 1/5\n"
              "Reading the models: 0 rows 2/5\n"
              "Reading the responses: 0 rows 3/5\n"
              "Reading the score sets: 0 rows 4/5\n");
  } else {
    // No kept rows: those tables are not told.
    EXPECT_EQ(LoadTold<CfrProject>(path_),
              "Reading the testee codes: 0 rows 0/8\n"
              "Reading the testees: 0 rows 1/8\n"
              "Reading the models: 0 rows 3/8\n"
              "Reading the responses: 0 rows 4/8\n"
              "Reading the score sets: 0 rows 5/8\n"
              "Reading the users: 0 rows 7/8\n");
  }
}

// The key-column indexes of the file (a file made before them lacks them).
std::string KeyIndexes(const std::string& path) {
  return Sql(path, "SELECT name FROM sqlite_master WHERE name LIKE '%KeysIndex' ORDER BY name;");
}

// Bytes a load of the file reads, of the file's bytes, in percent.
template <class Project>
long long LoadReadsPercent(const std::string& path) {
  Project project(path);
  const long long before = BytesReadSoFar();
  EXPECT_TRUE(project.db.Reload(nullptr, false));
  return (BytesReadSoFar() - before) * 100 / static_cast<long long>(std::filesystem::file_size(path));
}

TEST_P(LazyArraysTest, AFileMadeBeforeTheKeyIndexesGetsThemWhenOpenedForWritingOrCompacted) {
  const Format& format = GetParam();
  MakeProject(format, path_);
  const std::string indexes = KeyIndexes(path_);
  ASSERT_EQ(indexes,
            IsPlain(format) ? "ResponseKeysIndex\nVariableKeysIndex\n" : "ResponsesKeysIndex\nVariablesKeysIndex\n");
  // As an older version made it: without them, a load reads every array.
  RunSqlShell("sqlite3", path_,
              IsPlain(format) ? "DROP INDEX ResponseKeysIndex; DROP INDEX VariableKeysIndex; VACUUM;"
                              : "DROP INDEX ResponsesKeysIndex; DROP INDEX VariablesKeysIndex; VACUUM;");
  ASSERT_EQ(KeyIndexes(path_), "");
  auto loadReads = [&](const std::string& path) {
    return IsPlain(format) ? LoadReadsPercent<PlainProject>(path) : LoadReadsPercent<CfrProject>(path);
  };
  EXPECT_GT(loadReads(path_), 50);

  // Compacted: the copy has them, the old file stays as it was.
  const std::string compacted = dir_.File("Compacted.qep");
  AllTasksLoaded tasks;
  ASSERT_TRUE(CQelProject::CompactProject(path_, compacted, "", "", false));
  EXPECT_EQ(KeyIndexes(compacted), indexes);
  EXPECT_LT(loadReads(compacted), 10);
  EXPECT_EQ(KeyIndexes(path_), "");

  // Opened for writing while another connection writes it: left as it was.
  {
    SqliteConnection writer;
    writer.Open(path_, "", false);
    writer.Execute("BEGIN IMMEDIATE");
    CQelProject project(tasks);
    EXPECT_FALSE(project.AddMissingKeyIndexes(path_));
    writer.Execute("ROLLBACK");
  }
  EXPECT_EQ(KeyIndexes(path_), "");
  // Another file, where no one writes: it gets them, once.
  const std::string opened = dir_.File("Opened.qep");
  std::filesystem::copy_file(path_, opened);
  CQelProject project(tasks);
  EXPECT_TRUE(project.AddMissingKeyIndexes(opened));
  EXPECT_FALSE(project.AddMissingKeyIndexes(opened));
  EXPECT_EQ(KeyIndexes(opened), indexes);
  EXPECT_LT(loadReads(opened), 10);
  EXPECT_EQ(Sql(opened, "PRAGMA integrity_check;"), "ok\n");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LazyArraysTest,
                         ::testing::Values(Format{"plain", "Response", "Assessment"},
                                           Format{"cfr", "Responses", "AssNo"}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace qel
