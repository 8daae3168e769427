// Record sets over the program's database files: bound members, filters
// with bound values, sorting, adding, changing and removing rows, the text
// rules of the columns, and the creation side's record sets.
#include <gtest/gtest.h>

#include "db/Columns.h"
#include "db/Dao.h"
#include "db/DbDateText.h"
#include "db/DbOdbcAccess.h"
#include "db/DefinedRecordset.h"
#include "db/QelRsDao.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// A function-local static, so every test and both kinds of record set share one definition. The
// columns whose fifth entry is true (Name, Nick and Count) are the ones the catalog test finds not
// nullable. Name alone makes up the primary index PeopleIndex.
const DaoTableDefinition& PeopleDefinition() {
  static const DaoTableDefinition definition = MakeDaoTableDefinition(
      {
          {"Name", kDaoText, 20, false, true, false},
          {"Note", kDaoText, 40, true, false, true},
          {"Nick", kDaoText, 10, true, true, false},
          {"Born", kDaoDate, 8, true, false, false},
          {"Count", kDaoLong, 4, true, true, false},
          {"Data", kDaoLongBinary, 0, true, false, false},
      },
      MakeDaoPrimaryIndex("PeopleIndex", {"Name"}));
  return definition;
}

class CPeople : public CRsOdbcAccess {
 public:
  explicit CPeople(CDbOdbc* db) : CRsOdbcAccess(db) {
    // Must equal the number of bindings in DoFieldExchange. The field count test sets it to 5, and
    // Open then fails with a prompt.
    m_fieldCount = 6;
    m_tableName = "People";
  }
  // Each binding names a column and gives its kind through the call used: Text, Date, Long or
  // Binary.
  void DoFieldExchange(DbFieldExchange& fx) override {
    fx.Text("Name", m_name);
    fx.Text("Note", m_note);
    fx.Text("Nick", m_nick);
    fx.Date("Born", m_born);
    fx.Long("Count", m_count);
    fx.Binary("Data", m_data);
  }
  std::string m_name, m_note, m_nick;
  QelDateTime m_born;
  int32_t m_count = 0;
  DbBytes m_data;
};

// People as their table's definition has them; what DoFieldExchange hands
// over is each test's.
class CDefinedPeople : public CDefinedRecordset {
 public:
  using Binding = void (*)(CDefinedPeople&, DbFieldExchange&);
  // The columns come from AllColumns or IndexColumns. The binding function lets each test choose
  // the members to exchange, so one class covers both matching and mismatched bindings.
  CDefinedPeople(CDbOdbc* db, DaoColumns columns, Binding binding)
      : CDefinedRecordset(db, std::move(columns)), m_binding(binding) {
    m_tableName = "People";
  }
  void DoFieldExchange(DbFieldExchange& fx) override { m_binding(*this, fx); }
  using CDefinedRecordset::Exchange;

  std::string m_name, m_note, m_nick;
  QelDateTime m_born;
  int32_t m_count = 0;
  DbBytes m_data;
  // A plain function pointer, which the tests' capture-free lambdas convert to.
  Binding m_binding;
};

class DbRecordsets : public ::testing::Test {
 protected:
  // The file and its People table are made through the creation side, DaoDatabase, and completed
  // before the record sets' connection db_ opens it. A failed ASSERT here ends the test before its
  // body runs.
  void SetUp() override {
    path_ = dir_.File("r.qep");
    DaoDatabase db;
    db.Create(path_, "");
    ASSERT_TRUE(CreateDaoTable(&db, "People", PeopleDefinition()));
    db.Complete();
    ASSERT_TRUE(db_.Open(path_, kDbOpenNone));
  }

  // Every row gets the nick "n", the same birth time and the bytes {1, 2, 3}, which the tests read
  // back. A failed ASSERT inside this helper only returns from Add.
  void Add(const std::string& name, const std::string& note, int32_t count) {
    CPeople rs(&db_);
    ASSERT_TRUE(rs.Open(DbRecordset::kDynaset, "", DbRecordset::kAppendOnly));
    rs.AddNew();
    rs.m_name = name;
    rs.m_note = note;
    rs.m_nick = "n";
    rs.m_count = count;
    rs.m_born = QelDateTime::FromDate(1990, 2, 3, 4, 5, 6);
    rs.m_data = {1, 2, 3};
    rs.Update();
  }

  TempFolder dir_;
  std::string path_;
  CDbOdbcAccess db_;
};

TEST_F(DbRecordsets, FiltersBindTheirValuesSoAQuoteIsJustAValue) {
  Add("O'Neil", "it's", 1);
  Add("Smith", "", 2);
  CPeople rs(&db_);
  // The value is bound, so its apostrophe is only a character of the value.
  rs.m_filter.Equal("Name", DbValue("o'neil"));  // text keys compare ignoring case
  ASSERT_TRUE(rs.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.m_name, "O'Neil");
  EXPECT_EQ(rs.m_note, "it's");
  EXPECT_EQ(rs.m_count, 1);
  EXPECT_EQ(rs.m_data, (DbBytes{1, 2, 3}));
  EXPECT_EQ(FormatStoredDate(rs.m_born), "1990.02.03 04:05:06");
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  // Only the report text doubles the quote. The value handed to the engine is the one given.
  EXPECT_NE(rs.GetQueryText().find("(Name = 'o''neil')"), std::string::npos);
  // Opened kReadOnly, so the set refuses updates.
  EXPECT_FALSE(rs.CanUpdate());
}

// A report names what failed in words: the table (also before it is
// opened) and the rows, never a statement without its table.
TEST_F(DbRecordsets, TheQueryTextOfAReportNamesTheTableBeforeAndAfterItOpens) {
  Add("O'Neil", "", 1);
  CPeople rs(&db_);
  EXPECT_EQ(rs.GetQueryText(), "table People");
  rs.m_filter.Equal("Name", DbValue("o'neil"));
  rs.m_sort = {"Name"};
  // The sort does not appear in the report text, only the table and the filter.
  EXPECT_EQ(rs.GetQueryText(), "table People, rows where (Name = 'o''neil')");
  ASSERT_TRUE(rs.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly));
  EXPECT_EQ(rs.GetQueryText(), "table People, rows where (Name = 'o''neil')");
}

TEST_F(DbRecordsets, RowsAreSortedChangedAndRemoved) {
  Add("b", "", 2);
  Add("a", "", 1);
  Add("c", "", 3);
  CPeople rs(&db_);
  // Count > 1 keeps b(2) and c(3), and the sort on Count puts b first. The row a(1) never appears,
  // not even after Requery.
  rs.m_sort = {"Count"};
  rs.m_filter.Greater("Count", DbValue(1));
  ASSERT_TRUE(rs.Open(DbRecordset::kDynaset));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.m_name, "b");
  rs.Edit();
  rs.m_count = 30;
  rs.m_note = "changed";
  rs.Update();
  // After Update the members still hold what was written.
  EXPECT_EQ(rs.m_count, 30);
  rs.MoveNext();
  // The order stays as it was at Open: c follows b even though b's count is now 30.
  EXPECT_EQ(rs.m_name, "c");
  rs.Delete();
  // Requery runs the filter and the sort again, so the deleted c is gone and b=30 is left.
  rs.Requery();
  std::vector<std::string> names;
  for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.m_name + "=" + std::to_string(rs.m_count));
  EXPECT_EQ(names, (std::vector<std::string>{"b=30"}));
}

TEST_F(DbRecordsets, EmptyTextsFollowTheColumnRulesAndSetTextFieldGuardsRequiredOnes) {
  Add("x", "note", 1);
  CPeople rs(&db_);
  ASSERT_TRUE(rs.Open(DbRecordset::kDynaset));
  rs.Edit();
  EXPECT_TRUE(rs.SetTextField("Note", rs.m_note, ""));  // may be empty
  EXPECT_EQ(rs.m_note, "");
  // A required text cannot be empty, so it gets one blank and the call returns false.
  EXPECT_FALSE(rs.SetTextField("Nick", rs.m_nick, ""));  // required: one blank instead
  EXPECT_EQ(rs.m_nick, " ");
  rs.Update();
  rs.Edit();
  rs.m_nick = "";  // an empty required text is refused by the file itself
  EXPECT_THROW(rs.Update(), DbException);
  // Reads the file with the outside shell. The empty Note was stored as NULL rather than as an
  // empty text, Nick was stored as one blank, and the refused second Update changed nothing.
  if (HaveProgram("sqlite3")) {
    const ProgramResult r = RunSqlShell("sqlite3", path_, "SELECT quote(Note), Nick FROM People;");
    EXPECT_EQ(r.output, "NULL| \n");
  }
}

TEST_F(DbRecordsets, ADefinedRecordSetTakesNamesAndKindsFromTheDefinitionAndRefusesMembersThatDoNotMatch) {
  Add("a", "note", 7);
  using P = CDefinedPeople;
  // Every column, one member for each in order: the row reads back.
  CDefinedPeople all(&db_, AllColumns(PeopleDefinition()), [](P& p, DbFieldExchange& fx) {
    // Members given in column order. Each member's type has to fit its column's kind.
    p.Exchange(fx, p.m_name, p.m_note, p.m_nick, p.m_born, p.m_count, p.m_data);
  });
  ASSERT_TRUE(all.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly));
  EXPECT_EQ(all.m_name + "|" + all.m_note + "|" + all.m_nick + "|" + std::to_string(all.m_count), "a|note|n|7");
  EXPECT_EQ(FormatStoredDate(all.m_born), "1990.02.03 04:05:06");
  EXPECT_EQ(all.m_data, (DbBytes{1, 2, 3}));
  // The columns of an index alone.
  CDefinedPeople key(&db_, IndexColumns(PeopleDefinition(), "PeopleIndex"),
                     [](P& p, DbFieldExchange& fx) { p.Exchange(fx, p.m_name); });
  ASSERT_TRUE(key.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly));
  // An index's columns alone: here only Name.
  EXPECT_EQ(key.GetODBCFieldCount(), 1);
  EXPECT_EQ(key.m_name, "a");

  const struct {
    const char* what;
    CDefinedPeople::Binding binding;
  } kMismatches[] = {
      {"a member short",
       [](P& p, DbFieldExchange& fx) { p.Exchange(fx, p.m_name, p.m_note, p.m_nick, p.m_born, p.m_count); }},
      {"a member more",
       [](P& p, DbFieldExchange& fx) {
         p.Exchange(fx, p.m_name, p.m_note, p.m_nick, p.m_born, p.m_count, p.m_data, p.m_count);
       }},
      {"a number for the date",
       [](P& p, DbFieldExchange& fx) { p.Exchange(fx, p.m_name, p.m_note, p.m_nick, p.m_count, p.m_count, p.m_data); }},
      {"bytes for a text",
       [](P& p, DbFieldExchange& fx) { p.Exchange(fx, p.m_name, p.m_data, p.m_nick, p.m_born, p.m_count, p.m_data); }},
  };
  // Each mismatch makes Open fail and shows exactly one prompt: one member too few, one member too
  // many, a number for the date, or bytes for a text.
  for (const auto& c : kMismatches) {
    PromptRecorder prompts;
    CDefinedPeople wrong(&db_, AllColumns(PeopleDefinition()), c.binding);
    EXPECT_FALSE(wrong.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly)) << c.what;
    EXPECT_EQ(prompts.ShownTexts().size(), 1u) << c.what;
  }
}

TEST_F(DbRecordsets, TheFieldCountMustMatchAndAMissingTableIsReportedOnce) {
  PromptRecorder prompts;
  CPeople rs(&db_);
  rs.m_fieldCount = 5;
  EXPECT_FALSE(rs.Open());
  CPeople other(&db_);
  other.SetTableName("Nobody");
  EXPECT_FALSE(other.Open());
  // One prompt for each failed Open. The second prompt starts with the file's path, the missing
  // table's name and a CRLF.
  ASSERT_EQ(prompts.ShownTexts().size(), 2u);
  EXPECT_EQ(prompts.ShownTexts()[1].rfind(path_ + ", Nobody\r\n", 0), 0u) << prompts.ShownTexts()[1];
}

TEST_F(DbRecordsets, ARecordSetWhoseConnectionClosedRefusesToGoOn) {
  Add("a", "", 1);
  Add("b", "", 2);
  CPeople rs(&db_);
  ASSERT_TRUE(rs.Open(DbRecordset::kDynaset));
  // Closing the connection the set was opened on makes its next move throw.
  db_.Close();
  EXPECT_THROW(rs.MoveNext(), DbException);
  ASSERT_TRUE(db_.Open(path_, kDbOpenNone));
  EXPECT_THROW(rs.Edit(), DbException);  // a new connection is not the one it was opened on
}

TEST_F(DbRecordsets, TheColumnCatalogGivesNamesTypesAndNullability) {
  CColumns columns(&db_, "People");
  ASSERT_TRUE(columns.Open());
  std::vector<std::string> rows;
  for (; !columns.IsEOF(); columns.MoveNext()) {
    rows.push_back(columns.m_columnName + ":" + std::to_string(columns.m_dataType) + ":" +
                   std::to_string(columns.m_precision) + ":" + std::to_string(columns.m_nullable));
  }
  // Each entry is name, type, precision and nullable, in table order. The text columns report
  // their defined sizes 20, 40 and 10 as precision.
  EXPECT_EQ(rows, (std::vector<std::string>{"Name:12:20:0", "Note:12:40:1", "Nick:12:10:0", "Born:11:19:1",
                                            "Count:4:10:0", "Data:-4:1073741823:1"}));
}

// The creation side: rows written by field name, found by index.
class CPeopleDao : public CQelRsDao {
 public:
  explicit CPeopleDao(DaoDatabase* db) : CQelRsDao(db) {
    m_tableName = "People";
    // The expected fields let Open list the definition's columns that the table lacks.
    SetExpectedFields(PeopleDefinition().fields);
  }
  // Reads only Name and Count.
  void ReadRecord() override {
    m_name = TextField("Name");
    m_count = LongField("Count");
  }
  // Name is written always. Nick and Count are written only when the table has them.
  void WriteRecord() override {
    SetFieldValue("Name", DbValue(m_name));
    SetFieldIfPresent("Nick", DbValue(std::string("n")));
    SetFieldIfPresent("Count", DbValue(m_count));
  }
  std::string m_name;
  int32_t m_count = 0;
};

TEST(DbDaoRecordsets, SeekFindsByIndexAndMissingFieldsAreListed) {
  TempFolder dir;
  DaoDatabase db;
  db.Create(dir.File("d.qep"), "");
  // A table made by hand with three of the six columns, and with Name compared ignoring case.
  db.Connection().Execute("CREATE TABLE People (Name TEXT COLLATE NOCASE, Nick TEXT, Count INTEGER)");
  db.Connection().Execute("CREATE UNIQUE INDEX PeopleIndex ON People (Name)");
  CPeopleDao rs(&db);
  rs.Open();
  // The missing columns are listed in the definition's order.
  EXPECT_EQ(rs.GetMissingFields(), (std::vector<std::string>{"Note", "Born", "Data"}));
  for (const auto& [name, count] : {std::pair{"m", 2}, std::pair{"a", 1}, std::pair{"z", 3}}) {
    rs.AddNew();
    rs.m_name = name;
    rs.m_count = count;
    rs.Update();
  }
  rs.SetIndex("PeopleIndex");
  // SetIndex moves to the first row in index order, which is "a" of the rows m, a and z.
  EXPECT_EQ(rs.m_name, "a");
  // The NOCASE column lets "M" find "m".
  EXPECT_TRUE(rs.Seek("=", DbValue("M")));
  EXPECT_EQ(rs.m_count, 2);
  EXPECT_FALSE(rs.Seek("=", DbValue("q")));
  EXPECT_EQ(rs.m_name, "m");  // unchanged
  // ">" moves to the next key after "m", which is "z". Moving on from there reaches the end.
  EXPECT_TRUE(rs.Seek(">", DbValue("m")));
  EXPECT_EQ(rs.m_name, "z");
  rs.MoveNextRead();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_FALSE(DaoTableExists(&db, "Register"));
  EXPECT_TRUE(DaoTableExists(&db, "People"));
}

// A Long column of a file made elsewhere may hold any number: one that no
// Long holds (a REAL 1e48, an INTEGER past 32 bits) makes the row a bad one,
// for the record sets that read files and for those that make them.
TEST_F(DbRecordsets, ANumberNoLongHoldsMakesTheRowABadOne) {
  // Each case rewrites Count of the one row through the shell, then reads it with both kinds of
  // record set.
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "the sqlite3 shell is needed";
  Add("a", "", 1);
  struct Case {
    const char* stored;  // as the shell writes it into the INTEGER column
    bool fits;
    int32_t expected;
  };
  // -7.9 reads as -7, cut toward zero, and the text '42' reads as 42. The two bounds of a 32-bit
  // long fit. 2147483648, its half and anything larger do not. The lower bound is written
  // -2147483647 - 1 so that the expression stays an int.
  const Case cases[] = {
      {"-7.9", true, -7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"'42'", true, 42},
      {"1e48", false, 0},
      {"-1e48", false, 0},
      {"2147483648.5", false, 0},
      {"2147483648", false, 0},
      {"-5000000000", false, 0},
      {"9223372036854775807", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(RunSqlShell("sqlite3", path_, std::string("UPDATE People SET Count = ") + c.stored + ";").exitCode, 0);
    PromptRecorder prompts;
    CPeople rs(&db_);
    // Open reports whether the row could be read. A value out of range fails it with one prompt
    // naming the column.
    EXPECT_EQ(rs.Open(DbRecordset::kForwardOnly, "", DbRecordset::kReadOnly), c.fits);
    if (c.fits) {
      EXPECT_EQ(rs.m_count, c.expected);
      EXPECT_TRUE(prompts.Shown().empty());
    } else {
      ASSERT_EQ(prompts.Shown().size(), 1u);
      EXPECT_NE(prompts.Shown()[0].text.find("out of range for column Count"), std::string::npos)
          << prompts.Shown()[0].text;
    }
    // The reading set is closed before the creation side opens the same file.
    rs.Close();

    DaoDatabase dao;
    dao.Open(path_, true, std::string());
    CPeopleDao daoRows(&dao);
    if (c.fits) {
      daoRows.Open();
      EXPECT_EQ(daoRows.m_count, c.expected);
    } else {
      // The creation side throws where the reading side prompts.
      EXPECT_THROW(daoRows.Open(), DaoException);
    }
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
