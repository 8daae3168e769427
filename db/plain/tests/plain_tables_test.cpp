// The plain project file as another program sees it: its tables, columns
// and indexes by the names the program uses, and its first rows.
#include <gtest/gtest.h>

#include "db/plain/PlainRecordsets.h"
#include "db/plain/PlainTables.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Makes a plain project file with all seven tables (in the order a new file
// gets them) and its first rows, protected by the key when one is given.
void MakePlainFile(const std::string& path, const std::string& key) {
  // Create makes the file and Complete, at the end, gives it its path; an ASSERT that fails in the
  // loop returns from this helper before Complete, and the calling test goes on without a file.
  DaoDatabase db;
  db.Create(path, key);
  // Each creator takes the open database and returns whether its table was made. The order here is
  // the creation order; the test below cannot see it, because it reads the table names sorted.
  for (bool (*create)(DaoDatabase*) : {CreateTableTesteeCode, CreateTableTestee, CreateTableModel, CreateTableResponse,
                                       CreateTableVariable, CreateTableAssessment, CreateTableOwner}) {
    ASSERT_TRUE(create(&db));
  }
  // One default testee code is written through its recordset: AddNew starts a row, the fields are
  // set, Update stores it, and Close ends use of the table before the owner rows follow.
  CQelDBTTesteeCode code(&db);
  code.Open();
  code.AddNew();
  code.m_code = "Default";
  code.m_comment = "Default";
  code.m_description = "This Code is used as default for Testee Code.";
  code.Update();
  code.Close();
  CQelDBTOwner owner(&db);
  owner.Open();
  // Three owner rows in this order, one of them with an empty text; the test reads them back by
  // rowid and expects exactly this order.
  for (const auto& [name, text] :
       {std::pair{"User", "Dr. O'Neil"}, std::pair{"Comment", ""}, std::pair{"Version", "04.00"}}) {
    owner.AddNew();
    owner.m_code = name;
    owner.m_text = text;
    owner.Update();
  }
  owner.Close();
  // Without this call no file is left at the path, as NewFiles.ANewDatabaseIsWholeOrAbsent shows.
  db.Complete();
}

TEST(PlainTables, ANewPlainFileHasTheTablesColumnsAndIndexesByTheirNames) {
  // The checks read the file through the sqlite3 shell, a separate program, so the file is seen as
  // any outside tool sees it; without the shell the test is skipped, not failed.
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  TempFolder dir;
  const std::string path = dir.File("Study.qep");
  MakePlainFile(path, "");
  struct Table {
    const char* name;
    const char* columns;  // name:notnull, in order
    const char* index;
  } tables[] = {
      {"Owner", "Code:1 Text:1 ", "OwnerIndex(Code)"},
      {"TesteeCode", "Code:1 Comment:0 Description:0 ", "TesteeCodeIndex(Code)"},
      {"Testee", "Testee:1 Code:0 FirstName:1 Surname:1 DateBirth:1 Preference:1 Sex:1 Comment:0 ",
       "TesteeIndex(Testee)"},
      {"Model",
       "Model:1 TaskNo:1 TaskId:1 TaskIdStr:1 TaskName:1 TaskType:1 TaskFlags:1 TaskIntrAfterTrials:1 "
       "TaskIntrContinue:1 TaskIntrReplaceTrial:1 TaskIntrDummyTrials:1 TaskSSS:1 TaskFbk:1 TaskVersion:1 "
       "TaskSDType:1 TaskSDLow:1 TaskSDHigh:1 TaskControl:1 TaskVRLow:1 TaskVRHigh:1 TaskIntType:1 TaskIntLow:1 "
       "TaskIntHigh:1 TaskPartTrials:0 TaskParam:0 ",
       "ModelIndex(Model,TaskNo)"},
      {"Assessment", "Testee:1 Model:1 Task:1 Date:1 AssNums:1 ", "AssessmentIndex(Testee,Model,Task)"},
      {"Response",
       "Testee:1 Model:1 Task:1 Assessment:1 PartNo:1 SerNo:1 Date:1 RespNum:0 RespType:0 RespTime:0 RespCode:0 "
       "ProcType:0 ",
       "ResponseKeysIndex(Testee,Model,Task,Assessment,PartNo,SerNo,Date,RespNum)\n"
       "ResponseIndex(Testee,Model,Task,Assessment,PartNo,SerNo)"},
      {"Variable",
       "Testee:1 Model:1 Task:1 Assessment:1 Date:1 VarNum:1 VarAttrs:0 VarNames:0 VarFrmts:0 VarLabels:0 "
       "VarValues:0 ",
       "VariableKeysIndex(Testee,Model,Task,Assessment,Date,VarNum)\n"
       "VariableIndex(Testee,Model,Task,Assessment)"},
  };
  // sqlite_master gives tables in no fixed order, hence ORDER BY name. The expected text is
  // alphabetical, not the creation order, and names exactly seven tables, so an extra table also
  // fails.
  const ProgramResult names =
      RunSqlShell("sqlite3", path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;");
  EXPECT_EQ(names.output, "Assessment\nModel\nOwner\nResponse\nTestee\nTesteeCode\nVariable\n");
  for (const Table& t : tables) {
    const ProgramResult columns = RunSqlShell(
        "sqlite3", path, std::string("SELECT name || ':' || \"notnull\" FROM pragma_table_info('") + t.name + "');");
    std::string got;
    // Turns each output line into the line plus a space. For example, "Code:1\nText:1\n" becomes
    // "Code:1 Text:1 ", which is why every expected column string ends in a space.
    for (size_t at = 0, nl; (nl = columns.output.find('\n', at)) != std::string::npos; at = nl + 1) {
      got += columns.output.substr(at, nl - at) + " ";
    }
    EXPECT_EQ(got, t.columns) << t.name;
    // Only unique indexes are listed, each as its name followed by its columns in index order, one
    // line per index.
    const ProgramResult index = RunSqlShell(
        "sqlite3", path,
        std::string("SELECT i.name || '(' || (SELECT group_concat(name, ',') FROM pragma_index_info(i.name)) || ')' "
                    "FROM pragma_index_list('") +
            t.name + "') AS i WHERE i.\"unique\" = 1;");
    // A table with two unique indexes gives two lines, so its expected string holds one newline
    // between them and gets the final one here.
    EXPECT_EQ(index.output, std::string(t.index) + "\n") << t.name;
  }
  // The shell separates columns with |, so the empty text shows as nothing between | and the
  // newline.
  EXPECT_EQ(RunSqlShell("sqlite3", path, "SELECT Code, Text FROM Owner ORDER BY rowid;").output,
            "User|Dr. O'Neil\nComment|\nVersion|04.00\n");
  EXPECT_EQ(RunSqlShell("sqlite3", path, "SELECT Code, Comment, Description FROM TesteeCode;").output,
            "Default|Default|This Code is used as default for Testee Code.\n");
}

// Runs without any shell: the rules are checked through the program's own connection, directly
// against the table's definition.
TEST(PlainTables, KeysIgnoreLetterCaseAndTextsKeepTheirSizes) {
  TempFolder dir;
  const std::string path = dir.File("Study.qep");
  MakePlainFile(path, "");
  SqliteConnection db;
  db.Open(path, "", false);
  // A second "default" is the same code to the file, as to the operator.
  EXPECT_THROW(db.Execute("INSERT INTO TesteeCode (Code) VALUES ('DEFAULT')"), DbException);
  // Sixty-four characters fit a Code, sixty-five do not; a key is never empty.
  EXPECT_NO_THROW(db.Execute("INSERT INTO TesteeCode (Code) VALUES (?)", {DbValue(std::string(64, 'c'))}));
  // Inserted by raw SQL, so the limit of 64 is kept by the file's own definition and not only by
  // the program's fields.
  EXPECT_THROW(db.Execute("INSERT INTO TesteeCode (Code) VALUES (?)", {DbValue(std::string(65, 'd'))}), DbException);
  EXPECT_THROW(db.Execute("INSERT INTO TesteeCode (Code) VALUES ('')"), DbException);
}

TEST(PlainTables, AProtectedPlainFileOpensOnlyWithItsKey) {
  // Needs the sqlcipher shell, which can open a protected file when it is given the key.
  if (!HaveProgram("sqlcipher")) GTEST_SKIP() << "no sqlcipher shell";
  TempFolder dir;
  const std::string path = dir.File("Secret.qep");
  MakePlainFile(path, "pass word");
  // Without the key, even counting the Owner rows fails.
  EXPECT_NE(RunSqlShell("sqlcipher", path, "SELECT count(*) FROM Owner;").exitCode, 0);
  const ProgramResult with = RunSqlShell("sqlcipher", path, "SELECT count(*) FROM Owner;", "pass word");
  EXPECT_EQ(with.exitCode, 0) << with.errors;
  // The count 3 is the three owner rows MakePlainFile writes; find is used so that any other text
  // the shell prints does not matter.
  EXPECT_NE(with.output.find("3\n"), std::string::npos) << with.output;
}

}  // namespace
}  // namespace test

}  // namespace qel
