// The CFR project file: created whole, read by other programs as the format
// stands, every write audited (the row as it stood kept in its twin, Date
// and User on every row, the acting user a project user) in one
// transaction that the cache follows only after its commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Prompt.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/DbTestTools.h"
#include "project/TesteeFilter.h"
#include "project/tests/CfrProjectSupport.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Runs the statement through the sqlite3 shell and returns only standard output, as lines with
// columns joined by '|'; the exit code is ignored here.
std::string Sql(const std::string& path, const std::string& sql) { return RunSqlShell("sqlite3", path, sql).output; }

// Three whole-second times on different days serve as both the part date and the expected Date
// column of each stored part.
const QelDateTime kDay1 = QelDateTime::FromDate(2024, 3, 1, 9, 0, 0);
const QelDateTime kDay2 = QelDateTime::FromDate(2024, 3, 2, 10, 0, 0);
const QelDateTime kDay3 = QelDateTime::FromDate(2024, 3, 3, 11, 0, 0);

// The fixture project holds one testee, one model with one task and the admin user, owner "Clinic"
// and comment "Study", as the first test reads back; jdoe is not yet a project user.
class CfrProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    path_ = dir_.File("Study.qep");
    MakeCfrProjectForRuns(path_);
  }

  TempFolder dir_;
  std::string path_;
  CUserRecord jdoe_ = TestUser("jdoe");
};

TEST_F(CfrProjectTest, ANewFileHasItsElevenTablesItsHeaderAndItsCreator) {
  // Ordering by rowid lists the tables in the order they were created; sqlite_sequence is left out
  // because SQLite makes it on its own for AUTOINCREMENT tables.
  EXPECT_EQ(
      Sql(path_, "SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence' ORDER BY rowid;"),
      "TesteeCodes\nTestees\nTesteesHistory\nModels\nTasks\nResponses\nResponsesHistory\nVariables\n"
      "VariablesHistory\nUsers\nStringsProject\n");
  EXPECT_EQ(Sql(path_, "SELECT Id, Fname, User, Attributes FROM Users;"), "admin|First admin|admin|0\n");
  // Codes 1 to 4 hold the creating user, owner, comment and version text; "01.04" reads back below
  // as version 1, minor version 4.
  EXPECT_EQ(Sql(path_, "SELECT CodeNumber, String1 FROM StringsProject WHERE CodeNumber IN (1, 2, 3, 4);"),
            "1|admin\n2|Clinic\n3|Study\n4|01.04\n");
  EXPECT_EQ(Sql(path_, "PRAGMA foreign_key_check;"), "");

  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  EXPECT_EQ(project.db.GetOwner(), "Clinic");
  EXPECT_EQ(project.db.GetOwnerComment(), "Study");
  EXPECT_EQ(project.db.GetVersionNumber(), 1);
  EXPECT_EQ(project.db.GetMinorVersion(), 4);
  EXPECT_EQ(project.db.GetCreationUser(), "admin");
  // Ten characters: the creation date is stored without a time of day.
  EXPECT_EQ(project.db.GetCreationDate().size(), 10u);
  EXPECT_TRUE(project.cache.IsCfrContent());
  EXPECT_EQ(project.cache.GetTesteeCount(), 1);
  EXPECT_EQ(project.cache.GetModelCount(), 1);
  EXPECT_EQ(project.cache.GetModelTaskTotal(), 1);
  EXPECT_TRUE(project.cache.IsUser("admin"));

  // Over an existing file: told, and the file is as it was.
  PromptRecorder prompts;
  const std::string before = Slurp(path_);
  // Asked to create at a path already taken, creation refuses with a single prompt naming the path
  // and leaves the old bytes as they were.
  EXPECT_FALSE(CProjectDbCfr::CreateProjectFile(path_, jdoe_, "x", "y", nullptr, false, true));
  ASSERT_EQ(prompts.ShownTexts(), std::vector<std::string>{"Project\n\"" + path_ + "\"\nalready exists!"});
  EXPECT_EQ(Slurp(path_), before);

  // A creator without a registration date is registered as the file is made.
  CUserRecord unregistered = jdoe_;
  unregistered.m_registered = QelDateTime::Null();
  const std::string second = dir_.File("Second.qep");
  ASSERT_TRUE(CProjectDbCfr::CreateProjectFile(second, unregistered, "", "", nullptr, false, false));
  // A length of 19 shows a full date and time was filled in for the creator when the file was
  // made.
  EXPECT_EQ(Sql(second, "SELECT Id, length(Registered) FROM Users;"), "jdoe|19\n");
}

TEST_F(CfrProjectTest, PartOnePartTwoAndPartOneAgainLeaveExactlyTheirRowsAndTwins) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  bool newAssessment = false;
  bool userAdded = false;
  // Arguments are user, assessment, part, number of trials and value seed, then the part date; the
  // first store opens the assessment and adds jdoe as a project user.
  ASSERT_TRUE(project.Store(jdoe_, 1, 1, 50, 1, kDay1, &newAssessment, &userAdded));
  EXPECT_TRUE(newAssessment);
  EXPECT_TRUE(userAdded);
  EXPECT_TRUE(project.cache.IsUser("jdoe"));
  // Part 2 of the same assessment by the same user opens nothing and adds no one, and because
  // scores are only completed, not replaced, no history row is written.
  ASSERT_TRUE(project.Store(jdoe_, 1, 2, 40, 2, kDay2, &newAssessment, &userAdded));
  EXPECT_FALSE(newAssessment);
  EXPECT_FALSE(userAdded);
  EXPECT_EQ(Sql(path_, "SELECT count(*) FROM ResponsesHistory;") + Sql(path_, "SELECT count(*) FROM VariablesHistory;"),
            "0\n0\n");
  const CUserRecord other = TestUser("other");
  EXPECT_EQ(project.cache.GetScoreChangeTotal(), 0) << "a further part completes the scores, keeping none";
  // Storing part 1 again as another user replaces both the part and the score set, so each twin
  // table gains exactly one row.
  ASSERT_TRUE(project.Store(other, 1, 1, 30, 3, kDay3, &newAssessment, &userAdded));
  EXPECT_FALSE(newAssessment);
  EXPECT_TRUE(userAdded);
  // Part 1 stored again replaced the score set: the open project knows the
  // kept version at once, as it does when loaded again.
  EXPECT_EQ(project.cache.GetScoreChangeCount(kCfrTestee, kCfrModel, kCfrCode, 1), 1);
  EXPECT_EQ(project.cache.GetScoreChangeTotal(), 1);

  EXPECT_EQ(Sql(path_,
                "SELECT Testee, Model, Task, AssNo, PartNo, SerNo, DatePart, RespNum, DateBirth, Preference, Sex, "
                "length(RespType), Date, User, Attributes FROM Responses ORDER BY PartNo;"),
            "O'Neil|Model|TP|1|1|0|2024.03.03 11:00:00|30|1970.05.06 00:00:00|1|2|120|2024.03.03 11:00:00|other|0\n"
            "O'Neil|Model|TP|1|2|0|2024.03.02 10:00:00|40|1970.05.06 00:00:00|1|2|160|2024.03.02 10:00:00|jdoe|0\n");
  // The kept part is jdoe's first write: 50 trials, and a RespType of 200 bytes is 4 bytes per
  // trial, as 120 for 30 and 160 for 40 are above.
  EXPECT_EQ(Sql(path_,
                "SELECT Testee, AssNo, PartNo, DatePart, RespNum, length(RespType), Date, User, Attributes, Seq "
                "FROM ResponsesHistory;"),
            "O'Neil|1|1|2024.03.01 09:00:00|50|200|2024.03.01 09:00:00|jdoe|0|1\n");
  EXPECT_EQ(Sql(path_, "SELECT Testee, AssNo, DateAss, VarNum, length(VarValues), Date, User FROM Variables;"),
            "O'Neil|1|2024.03.03 11:00:00|3|24|2024.03.03 11:00:00|other\n");
  // The kept score set is the one written with part 2 on day 2, not the one from day 1, because
  // part 2 had already replaced it.
  EXPECT_EQ(Sql(path_, "SELECT Testee, AssNo, DateAss, VarNum, Date, User, Attributes, Seq FROM VariablesHistory;"),
            "O'Neil|1|2024.03.02 10:00:00|3|2024.03.02 10:00:00|jdoe|0|1\n");
  EXPECT_EQ(Sql(path_, "SELECT Id FROM Users ORDER BY Id;"), "admin\njdoe\nother\n");
  // The kept part reads back whole, with the user who stored it.
  std::vector<AssessmentRow> keptParts;
  EXPECT_EQ(project.db.ReadResponseHistory(kCfrTestee, "", "", keptParts), 1);
  EXPECT_EQ(ColumnOf(keptParts, &AssessmentRow::user), std::vector<std::string>{"jdoe"});
  ASSERT_TRUE(project.db.Open(true, false));
  // This read returns 50, the kept first write, and the run data afterwards holds values made with
  // seed 1 rather than the current 30-trial part with seed 3.
  EXPECT_EQ(project.db.ReadResponseRow(kCfrTestee, kCfrModel, kCfrCode, 1, 1, 0, 0, nullptr, true, true), 50);
  project.db.Disconnect();
  EXPECT_EQ(project.runData->reactionTime[0][49], RunValue(1, 0, 49, 1));

  // Loaded again: the score set has its one kept version.
  CfrProject again(path_);
  ASSERT_TRUE(again.db.Reload(nullptr, false));
  EXPECT_EQ(again.cache.GetScoreChangeCount(kCfrTestee, kCfrModel, kCfrCode, 1), 1);
  EXPECT_EQ(again.cache.GetScoreUser(kCfrTestee, kCfrModel, kCfrCode, 1), "other");
  EXPECT_EQ(again.cache.GetUserCount(), 3);
}

TEST_F(CfrProjectTest, AWriteThatFailsRollsBackTheUserItAddedAndLeavesTheCache) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  PromptRecorder prompts;
  bool userAdded = true;
  // The testee is not in the project: the file refuses the row.
  EXPECT_FALSE(project.Store(jdoe_, 1, 1, 50, 1, kDay1, nullptr, &userAdded, "Nobody"));
  EXPECT_FALSE(userAdded);
  EXPECT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(Sql(path_, "SELECT Id FROM Users;"), "admin\n");
  EXPECT_EQ(Sql(path_, "SELECT count(*) FROM Responses;"), "0\n");
  EXPECT_FALSE(project.cache.IsUser("jdoe"));
  // Scores are rewritten only for an assessment that has them.
  EXPECT_FALSE(project.db.WriteVariables(kCfrTestee, kCfrModel, kCfrCode, 9, jdoe_, &userAdded, 3,
                                         QelDateTime::FromDate(1970, 5, 6), 1, 2));
  EXPECT_EQ(Sql(path_, "SELECT Id FROM Users;"), "admin\n");
}

TEST_F(CfrProjectTest, CountsAreBoundedByWhatAPartAndAScoreSetHold) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  project.FillRun(0, kMaxResponses, 4, kMaxVariables);
  CExpModelTask task = RunTask(kCfrCode, 1, 1, 7000);
  // Asks for 7000 responses and 1600 variables; the file stores only 6000 and 1500, and the byte
  // lengths match 4 bytes per response time, 8 per value and 4 per attribute: 24000, 12000 and
  // 6000.
  ASSERT_TRUE(project.db.WriteResponses(kCfrTestee, kCfrModel, &task, jdoe_, nullptr, 1600,
                                        QelDateTime::FromDate(1970, 5, 6), 1, 2, kDay1, nullptr));
  EXPECT_EQ(Sql(path_, "SELECT RespNum, length(RespTime) FROM Responses;"), "6000|24000\n");
  EXPECT_EQ(Sql(path_, "SELECT VarNum, length(VarValues), length(VarAttrs) FROM Variables;"), "1500|12000|6000\n");
  ASSERT_TRUE(project.db.Open(true, false));
  // Reading from position 5990 returns the 10 remaining responses; from 6000, one past the last,
  // it returns none.
  EXPECT_EQ(project.db.ReadResponseRow(kCfrTestee, kCfrModel, kCfrCode, 1, 1, 0, 5990, nullptr, true, false), 10);
  EXPECT_EQ(project.db.ReadResponseRow(kCfrTestee, kCfrModel, kCfrCode, 1, 1, 0, 6000, nullptr, true, false), 0);
  project.db.Disconnect();
  EXPECT_EQ(project.runData->category[0][5999], RunValue(0, 0, 9, 4));
}

TEST_F(CfrProjectTest, AsOfReadsFindEachVersionAlsoForSavesWithinOneSecond) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  ASSERT_TRUE(project.Store(jdoe_, 1, 1, 10, 1, kDay1));
  // Three rewrites of the scores; the last two within one second of the first.
  std::vector<double> seeds;
  // Seeds 10, 11 and 12; each rewrite keeps the version before it, so the history ends with three
  // versions: the run's own with seed 1, then 10 and 11, while 12 is current.
  for (int rewrite = 0; rewrite < 3; ++rewrite) {
    project.FillRun(0, 10, 10 + rewrite, 3);
    ASSERT_TRUE(project.db.WriteVariables(kCfrTestee, kCfrModel, kCfrCode, 1, jdoe_, nullptr, 3,
                                          QelDateTime::FromDate(1970, 5, 6), 1, 2));
  }
  std::vector<ScoreSetRow> kept;
  ASSERT_EQ(project.db.ReadVariableHistory(kCfrTestee, kCfrModel, kCfrCode, kept), 3);
  const std::vector<QelDateTime> dates = ColumnOf(kept, &ScoreSetRow::savedDate);
  const std::vector<int64_t> versions = ColumnOf(kept, &ScoreSetRow::version);
  EXPECT_EQ(versions, (std::vector<int64_t>{1, 2, 3}));
  // The first kept version is the run's own.
  StoredScoreSet set;
  EXPECT_EQ(project.db.ReadVariables(kCfrTestee, kCfrModel, kCfrCode, 1, &dates[0], set), 3);
  EXPECT_EQ(set.variables[0].value, 1.0);
  // Each version by its number; by its date alone, the one kept last then.
  for (int v = 1; v <= 2; ++v) {
    EXPECT_EQ(
        project.db.ReadVariables(kCfrTestee, kCfrModel, kCfrCode, 1, &dates[1], set, versions[static_cast<size_t>(v)]),
        3);
    EXPECT_EQ(set.variables[0].value, 10.0 + v - 1) << v;
  }
  // When two rewrites fall in the same second their dates are equal, and a read by date alone must
  // return the later one, seed 11.
  if (dates[1].value == dates[2].value) {
    EXPECT_EQ(project.db.ReadVariables(kCfrTestee, kCfrModel, kCfrCode, 1, &dates[1], set), 3);
    EXPECT_EQ(set.variables[0].value, 11.0);
  }
  // A date that matches no kept version reads nothing.
  const QelDateTime never = QelDateTime::FromDate(2001, 1, 1);
  set.savedDate = kDay1;
  EXPECT_EQ(project.db.ReadVariables(kCfrTestee, kCfrModel, kCfrCode, 1, &never, set), 0);
  // A failed read also clears the saved date that was set beforehand, so callers cannot mistake
  // the old value for a match.
  EXPECT_FALSE(set.savedDate.IsValid());
  // The current version without a date, with its user.
  EXPECT_EQ(project.db.ReadVariablesAsOf(kCfrTestee, kCfrModel, kCfrCode, 1, nullptr, nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(project.db.GetVariableValue(0), 12.0);
  EXPECT_EQ(project.db.GetSavedByUser(), "jdoe");
  EXPECT_EQ(project.cache.GetScoreChangeCount(kCfrTestee, kCfrModel, kCfrCode, 1), 3);
}

TEST_F(CfrProjectTest, ATesteeChangedWithHistoryKeepsItsRowAndRefusalsChangeNothing) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  CTesteeInfo testee;
  ASSERT_TRUE(project.db.ReadTestee(kCfrTestee, &testee));
  EXPECT_EQ(testee.m_surname, "O'Neil");
  testee.m_dateBirth = QelDateTime::FromDate(1971, 5, 6);
  // The fourth argument chooses between changing an existing testee (true) and adding a new one
  // (false); the fifth decides whether the row as it stood is kept, so this write keeps admin's
  // row and the next one, with false, keeps nothing.
  ASSERT_TRUE(project.db.WriteTestee(testee, jdoe_, nullptr, true, true));
  testee.m_firstName = "Patrick";
  ASSERT_TRUE(project.db.WriteTestee(testee, jdoe_, nullptr, true, false));
  EXPECT_EQ(Sql(path_, "SELECT Testee, FirstName, DateBirth, User FROM TesteesHistory;"),
            "O'Neil|Pat|1970.05.06 00:00:00|admin\n");
  EXPECT_EQ(Sql(path_, "SELECT FirstName, DateBirth, User FROM Testees;"), "Patrick|1971.05.06 00:00:00|jdoe\n");
  EXPECT_EQ(project.cache.GetTesteeChangeCount(kCfrTestee), 1);

  PromptRecorder prompts;
  const std::string before = Sql(path_, "SELECT * FROM Testees; SELECT count(*) FROM TesteesHistory;");
  // Adding a testee that exists and changing one that is missing are both refused with a prompt,
  // and neither table nor the cache's change count moves.
  EXPECT_FALSE(project.db.WriteTestee(testee, jdoe_, nullptr, false, true));
  CTesteeInfo missing = testee;
  missing.m_testee = "Nobody";
  EXPECT_FALSE(project.db.WriteTestee(missing, jdoe_, nullptr, true, true));
  EXPECT_EQ(prompts.ShownTexts(),
            (std::vector<std::string>{"Testee \"O'Neil\" exists in project\n\"" + path_ + "\"!",
                                      "Testee \"Nobody\" missing in project\n\"" + path_ + "\"!"}));
  EXPECT_EQ(Sql(path_, "SELECT * FROM Testees; SELECT count(*) FROM TesteesHistory;"), before);
  EXPECT_EQ(project.cache.GetTesteeChangeCount(kCfrTestee), 1);

  // The history search: a pattern is the beginning of its column.
  testee.m_testee = "Neil";
  testee.m_surname = "Neil";
  // Neil is added, then changed with history, so TesteesHistory holds one row for Neil besides
  // O'Neil's.
  ASSERT_TRUE(project.db.WriteTestee(testee, jdoe_, nullptr, false, true));
  ASSERT_TRUE(project.db.WriteTestee(testee, jdoe_, nullptr, true, true));
  CTesteeFilter filter;
  // The pattern matches only at the start of the column: "Ne" finds Neil but not O'Neil.
  filter.m_testee = "Ne";
  std::vector<TesteeRow> kept;
  EXPECT_EQ(project.db.ReadTesteeHistory(&filter, kept), 1);
  EXPECT_EQ(ColumnOf(kept, &TesteeRow::testee), std::vector<std::string>{"Neil"});
  EXPECT_EQ(project.db.ReadTesteeHistory(nullptr, kept), 2);
}

// The cache keeps who wrote each testee code (the testee code list shows
// it), after the write and when the file is loaded again.
TEST_F(CfrProjectTest, ATesteeCodeKeepsItsWriterInTheCache) {
  // Codes and users come back as parallel lists; each code is paired with the user the cache holds
  // for it.
  auto writers = [](const CProjectData& cache) {
    std::vector<std::string> codes, users;
    cache.GetTesteeCodes(&codes, nullptr, nullptr, nullptr, &users);
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) out += codes[i] + "|" + users[i] + "\n";
    return out;
  };
  {
    CfrProject project(path_);
    ASSERT_TRUE(project.db.Reload(nullptr, false));
    CTesteeCodeInfo code;
    code.m_code = "Ward";
    code.m_comment = "Seen on Mondays";
    code.m_description = "Inpatients";
    ASSERT_TRUE(project.db.WriteTesteeCode(code, jdoe_, nullptr, false));
    EXPECT_NE(writers(project.cache).find("Ward|jdoe\n"), std::string::npos) << writers(project.cache);
  }
  EXPECT_EQ(Sql(path_, "SELECT User FROM TesteeCodes WHERE TesteeCode = 'Ward';"), "jdoe\n");
  CfrProject again(path_);
  ASSERT_TRUE(again.db.Reload(nullptr, false));
  const std::string stored = Sql(path_, "SELECT TesteeCode || '|' || User FROM TesteeCodes ORDER BY TesteeCode;");
  // The reloaded cache lists the codes in the same order, with the same writers, as the file
  // sorted by code.
  EXPECT_EQ(writers(again.cache), stored);
  EXPECT_NE(stored.find("Ward|jdoe\n"), std::string::npos);
}

TEST_F(CfrProjectTest, AModelReadsWithTheTasksItHasAndSaysWhenTheCountDisagrees) {
  CfrProject project(path_);
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  CExpModel model;
  model.m_name = "Three";
  model.m_header.m_taskCount = 3;
  for (int i = 0; i < 3; ++i) {
    model.m_tasks[i].TaskIdStr = "T" + std::to_string(i);
    model.m_tasks[i].TaskName = "Task " + std::to_string(i);
    model.m_tasks[i].TaskParam[31] = 100u + static_cast<uint32_t>(i);
  }
  ASSERT_TRUE(project.db.WriteModel(&model, jdoe_, nullptr));
  CExpModel read;
  PromptRecorder prompts;
  ASSERT_TRUE(project.db.ReadModel("Three", &read));
  EXPECT_EQ(read.GetTaskCount(), 3);
  EXPECT_EQ(read.m_tasks[2].TaskParam[31], 102u);
  EXPECT_TRUE(prompts.Shown().empty());
  // Editing the stored count behind the model's back: the read still succeeds and keeps the three
  // tasks that exist, but reports the mismatch once.
  Sql(path_, "UPDATE Models SET TaskNum = 4 WHERE Model = 'Three';");
  ASSERT_TRUE(project.db.ReadModel("Three", &read));
  EXPECT_EQ(read.GetTaskCount(), 3);
  EXPECT_EQ(prompts.ShownTexts(),
            std::vector<std::string>{"Error while reading model \"Three\":\r\nModelTaskNum=4, TaskNum=3"});
  EXPECT_FALSE(project.db.ReadModel("None", &read));
  EXPECT_EQ(prompts.ShownTexts().back(), "Model \"None\" missing in project\n\"" + path_ + "\"!");
  // A second model of that name is refused by the file: nothing is written.
  EXPECT_FALSE(project.db.WriteModel(&model, jdoe_, nullptr));
  EXPECT_EQ(Sql(path_, "SELECT count(*) FROM Tasks WHERE Model = 'Three';"), "3\n");

  // Loaded, each model has its own tasks, whatever characters order the names.
  for (const char* name : {"Three_b", "ThreeA"}) {
    model.m_name = name;
    ASSERT_TRUE(project.db.WriteModel(&model, jdoe_, nullptr));
  }
  CfrProject loaded(path_);
  ASSERT_TRUE(loaded.db.Reload(nullptr, false));
  ASSERT_EQ(loaded.cache.GetModelCount(), 4);
  for (int i = 0; i < loaded.cache.GetModelCount(); ++i) {
    const std::string name = loaded.cache.GetModelName(i);
    EXPECT_EQ(loaded.cache.GetModelTaskCount(i), name == "Model" ? 1 : 3) << name;
  }
}

TEST_F(CfrProjectTest, NoPasswordStandsInPlainTextInTheFiles) {
  if (!HaveProgram("sqlcipher")) GTEST_SKIP() << "no sqlcipher shell";
  const std::string secret = dir_.File("Secret.qep");
  MakeCfrProjectForRuns(secret, "Project'sKey");
  CfrProject project(secret);
  project.db.SetPassword("Project'sKey");
  ASSERT_TRUE(project.db.Reload(nullptr, false));
  ASSERT_TRUE(project.Store(jdoe_, 1, 1, 20, 1, kDay1));
  // The plain shell cannot read the encrypted file; sqlcipher with the key counts two users, admin
  // and jdoe, who was added by the store.
  EXPECT_NE(RunSqlShell("sqlite3", secret, "SELECT count(*) FROM Users;").exitCode, 0);
  EXPECT_EQ(RunSqlShell("sqlcipher", secret, "SELECT count(*) FROM Users;", "Project'sKey").output, "2\n");
  // Scans the raw bytes of every file in the folder, journals included, for the key and both
  // passwords.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    const std::string bytes = Slurp(entry.path().string());
    for (const char* text : {"Project'sKey", "pw of jdoe", "pw of admin"}) {
      EXPECT_EQ(bytes.find(text), std::string::npos) << text << " in " << entry.path();
    }
  }
  // The users' passwords are hashes that check.
  const std::string pwd =
      RunSqlShell("sqlcipher", secret, "SELECT PWD FROM Users WHERE Id = 'jdoe';", "Project'sKey").output;
  // The shell's trailing newline is cut off before the stored hash is checked against jdoe's
  // password.
  EXPECT_TRUE(VerifyUserPassword(pwd.substr(0, pwd.size() - 1), "pw of jdoe"));
}

}  // namespace
}  // namespace test

}  // namespace qel
