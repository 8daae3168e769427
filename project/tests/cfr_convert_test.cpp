// A plain project converted into a CFR project: every row copied with the
// conversion's time and user, no kept versions, every relation whole, the
// plain file untouched; a conversion that fails leaves no file and never
// touches what stood at the new path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/model/ExpModel.h"
#include "core/text/DateTimeText.h"
#include "db/DbDateText.h"
#include "db/tests/support/DbTestTools.h"
#include "project/tests/CfrProjectSupport.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Runs the statement through the sqlite3 shell and keeps only its standard output, so each row
// comes back as one line ending in a newline with columns joined by '|'; the shell's exit code is
// dropped, so a failing statement shows up as missing or wrong text.
std::string Sql(const std::string& path, const std::string& sql) { return RunSqlShell("sqlite3", path, sql).output; }

int FilesIn(const std::string& folder) {
  // Counts the folder's direct entries, not those in subfolders, so a journal, temporary copy or
  // half-made project left beside the two files raises the count.
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A plain project with two testees, a model of three tasks, two stored runs
// (one of them a second serial number of the same part) and their scores.
void MakePlainFixture(const std::string& path) {
  // Owner and comment carry apostrophes so that the copied StringsProject rows checked later prove
  // these values reach the new file intact.
  if (!CProjectDbPlain::CreateProjectFile(path, "Dr. O'Neil", "Pilot's study", nullptr, true, false)) {
    throw std::runtime_error("plain project not created");
  }
  PlainProject project(path);
  for (const char* name : {"O'Neil", "Smith"}) {
    CTesteeInfo testee;
    testee.m_testee = name;
    testee.m_code = "Default";
    testee.m_firstName = "Pat";
    testee.m_surname = name;
    testee.m_dateBirth = QelDateTime::FromDate(1970, 5, 6);
    testee.m_preference = 1;
    testee.m_sex = 2;
    if (!project.db.WriteTestee(testee, false)) throw std::runtime_error("testee");
  }
  CExpModel model;
  model.m_name = "Model";
  model.m_header.m_taskCount = 3;
  for (int i = 0; i < 3; ++i) {
    model.m_tasks[i].TaskIdStr = "T" + std::to_string(i);
    model.m_tasks[i].TaskName = "Task " + std::to_string(i);
    model.m_tasks[i].TaskId = static_cast<uint32_t>(10 + i);
  }
  if (!project.db.WriteModel(&model)) throw std::runtime_error("model");
  // The two writes differ only in reserved1, which the expected Responses rows show as SerNo 0 and
  // 1, so one assessment gets two response rows but only one score set.
  for (uint32_t serial : {0u, 1u}) {
    project.FillRun(0, 25, static_cast<int>(serial) + 1, 3);
    CExpModelTask task = RunTask("T1", 1, 1, 25);
    task.reserved1 = serial;
    if (!project.db.WriteResponses("O'Neil", "Model", &task, 3, QelDateTime::FromDate(2023, 6, 7, 8, 9, 10), nullptr)) {
      throw std::runtime_error("run");
    }
  }
}

class CfrConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so without the shell no fixture file is made and the test
    // body does not run.
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    plainPath_ = dir_.File("Plain.qep");
    cfrPath_ = dir_.File("Audited.qep");
    MakePlainFixture(plainPath_);
  }

  // Opens the plain file read-only for the conversion's lifetime and closes it before returning,
  // so the later byte comparisons of the plain file see it released.
  bool Convert(const ProgressReport& progress = {}) {
    CDbOdbcAccess plain;
    plain.Open(plainPath_, kDbOpenReadOnly);
    const bool ok = CProjectDbCfr::ConvertFromPlain(&plain, cfrPath_, TestUser("conv"), "Dr. O'Neil", "Pilot's study",
                                                    nullptr, QelDateTime(), progress);
    plain.Close();
    return ok;
  }

  TempFolder dir_;
  std::string plainPath_;
  std::string cfrPath_;
};

TEST_F(CfrConvertTest, EveryRowIsCopiedWithTheConversionsTimeAndUserAndNoKeptVersions) {
  const std::string source = Slurp(plainPath_);
  // Stored dates are fixed-width "YYYY.MM.DD hh:mm:ss" text, 19 characters like "2023.06.07
  // 08:09:10", so plain string comparison against these bounds orders them by time.
  const std::string before = FormatStoredDate(CurrentLocalDateTime());
  ASSERT_TRUE(Convert());
  const std::string after = FormatStoredDate(CurrentLocalDateTime());
  EXPECT_EQ(Slurp(plainPath_), source);

  EXPECT_EQ(
      Sql(cfrPath_, "SELECT Testee, TesteeCode, Surname, DateBirth, Preference, Sex FROM Testees ORDER BY Testee;"),
      "O'Neil|Default|O'Neil|1970.05.06 00:00:00|1|2\nSmith|Default|Smith|1970.05.06 00:00:00|1|2\n");
  EXPECT_EQ(Sql(cfrPath_, "SELECT Model, Version, TaskNum FROM Models;"), "Model|4|3\n");
  EXPECT_EQ(Sql(cfrPath_, "SELECT Model, Task, TaskId, TaskName FROM Tasks ORDER BY Task;"),
            "Model|T0|10|Task 0\nModel|T1|11|Task 1\nModel|T2|12|Task 2\n");
  EXPECT_EQ(Sql(cfrPath_,
                "SELECT Testee, Task, AssNo, PartNo, SerNo, DatePart, RespNum, DateBirth, length(RespCode) FROM "
                "Responses ORDER BY SerNo;"),
            "O'Neil|T1|1|1|0|2023.06.07 08:09:10|25|1970.05.06 00:00:00|100\n"
            "O'Neil|T1|1|1|1|2023.06.07 08:09:10|25|1970.05.06 00:00:00|100\n");
  EXPECT_EQ(Sql(cfrPath_, "SELECT Testee, Task, AssNo, DateAss, VarNum FROM Variables;"),
            "O'Neil|T1|1|2023.06.07 08:09:10|3\n");
  // Every copied row: the conversion's time and user, Attributes 0.
  for (const char* table : {"TesteeCodes", "Testees", "Models", "Tasks", "Responses", "Variables"}) {
    SCOPED_TRACE(table);
    const std::string rows =
        Sql(cfrPath_, std::string("SELECT DISTINCT User || '|' || Attributes FROM ") + table + ";");
    EXPECT_EQ(rows, "conv|0\n");
    const std::string first = Sql(cfrPath_, std::string("SELECT min(Date) FROM ") + table + ";");
    const std::string last = Sql(cfrPath_, std::string("SELECT max(Date) FROM ") + table + ";");
    // Only the first 19 characters are compared, so any fraction of a second stored after the
    // seconds cannot push a row outside the bounds.
    EXPECT_GE(first.substr(0, 19), before);
    EXPECT_LE(last.substr(0, 19), after);
  }
  for (const char* twin : {"TesteesHistory", "ResponsesHistory", "VariablesHistory"}) {
    EXPECT_EQ(Sql(cfrPath_, std::string("SELECT count(*) FROM ") + twin + ";"), "0\n") << twin;
  }
  // An empty report means every row in the new file refers to a row that exists, for example each
  // response to its testee and task.
  EXPECT_EQ(Sql(cfrPath_, "PRAGMA foreign_key_check;"), "");
  EXPECT_EQ(Sql(cfrPath_, "PRAGMA integrity_check;"), "ok\n");
  // Codes 1 to 3 hold the converting user, the owner and the comment, in that order.
  EXPECT_EQ(Sql(cfrPath_, "SELECT String1 FROM StringsProject WHERE CodeNumber IN (1, 2, 3) ORDER BY CodeNumber;"),
            "conv\nDr. O'Neil\nPilot's study\n");
  // Exactly the plain file and the converted file: nothing else remains beside them.
  EXPECT_EQ(FilesIn(dir_.Path()), 2);

  // The converted project loads as a CFR project.
  CfrProject project(cfrPath_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  EXPECT_EQ(project.cache.GetTesteeCount(), 2);
  // The two response rows share one assessment, so the loaded cache counts one score set, matching
  // the single Variables row.
  EXPECT_EQ(project.cache.GetScoreTotal(), 1u);
}

TEST_F(CfrConvertTest, AFailedConversionLeavesNoFileAndWhatStoodAtTheNewPath) {
  // A stored run of a testee that the plain project lacks cannot stand in a
  // CFR project.
  Sql(plainPath_,
      "INSERT INTO Response (Testee, Model, Task, Assessment, PartNo, SerNo, Date, RespNum) "
      "VALUES ('Ghost', 'Model', 'T1', 1, 1, 0, '2023.06.07 08:09:10', 0);");
  // Taken after the insert, so the later comparison checks that the failed conversion did not
  // touch the plain file either.
  const std::string source = Slurp(plainPath_);
  {
    std::ofstream existing(cfrPath_, std::ios::binary);
    existing << "what stood here";
  }
  PromptRecorder prompts;
  EXPECT_FALSE(Convert());
  // The report names the path the operator chose and what failed in words.
  ASSERT_EQ(prompts.ShownTexts().size(), 1u);
  // The first line names the chosen path and the step, and the database's own error follows after
  // a CRLF; the Ghost row has no testee row, and the file refuses it on Responses.DateBirth.
  EXPECT_EQ(prompts.ShownTexts()[0], cfrPath_ +
                                         ", writing table Responses\r\n"
                                         "NOT NULL constraint failed: Responses.DateBirth");
  EXPECT_EQ(Slurp(cfrPath_), "what stood here");
  EXPECT_EQ(Slurp(plainPath_), source);
  EXPECT_EQ(FilesIn(dir_.Path()), 2) << "a half-made file was left";

  // The same failure with nothing at the new path must create nothing, so only the plain file
  // stays in the folder.
  std::filesystem::remove(cfrPath_);
  EXPECT_FALSE(Convert());
  EXPECT_FALSE(std::filesystem::exists(cfrPath_));
  EXPECT_EQ(FilesIn(dir_.Path()), 1);
}

TEST_F(CfrConvertTest, AConversionStoppedHalfwayLeavesWhatStoodAtTheNewPathAndNothingBesideIt) {
  const std::string source = Slurp(plainPath_);
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "where no file is");
    if (existing) {
      // The temporary stream is destroyed at the end of the statement, so the text is flushed to
      // disk before Convert runs.
      std::ofstream(cfrPath_, std::ios::binary) << "what stood here";
    } else {
      std::filesystem::remove(cfrPath_);
    }
    // Stops when the responses are being copied: testees and models are in the new file by then.
    std::vector<std::string> steps;
    PromptRecorder prompts;
    EXPECT_FALSE(Convert([&](const std::string& what, size_t done, size_t total) {
      steps.push_back(what + " " + std::to_string(done) + "/" + std::to_string(total));
      // rfind(prefix, 0) is 0 only when what starts with the prefix, so the callback returns
      // false, asking to stop, at the first responses report and true for every step before it.
      return what.rfind("Copying the responses", 0) != 0;
    }));
    // The refused report is still recorded: steps count up by one from 0 to 4 out of 6 and stop at
    // the responses.
    EXPECT_EQ(steps, (std::vector<std::string>{"Copying the testee codes: 0 rows 0/6",
                                               "Copying the testees: 0 rows 1/6", "Copying the models: 0 rows 2/6",
                                               "Copying the tasks: 0 rows 3/6", "Copying the responses: 0 rows 4/6"}));
    // Stopping on request is not reported to the operator, unlike the failure in the previous
    // test.
    EXPECT_TRUE(prompts.Shown().empty());
    // Compares labels rather than a bare bool so that a failure prints what was actually found at
    // the path.
    EXPECT_EQ(existing ? Slurp(cfrPath_) : std::string(std::filesystem::exists(cfrPath_) ? "a file" : "no file"),
              existing ? "what stood here" : "no file");
    EXPECT_EQ(Slurp(plainPath_), source);
    EXPECT_EQ(FilesIn(dir_.Path()), existing ? 2 : 1) << "a half-made file was left";
  }
  // Not stopped: converted whole, the last step reported.
  std::string last;
  ASSERT_TRUE(Convert([&](const std::string& what, size_t done, size_t total) {
    last = what + " " + std::to_string(done) + "/" + std::to_string(total);
    return true;
  }));
  // With every report answered true, the last report is the final check with done equal to total.
  EXPECT_EQ(last, "Checking the copy 6/6");
  EXPECT_EQ(Sql(cfrPath_, "SELECT count(*) FROM Responses;"), "2\n");
  EXPECT_EQ(FilesIn(dir_.Path()), 2);
}

}  // namespace
}  // namespace test

}  // namespace qel
