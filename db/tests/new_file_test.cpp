// New files are made beside their target and get their name only when
// whole; a new database is whole or absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "db/Dao.h"
#include "db/NewFile.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Counts every entry in the folder, files or not, without looking into subfolders.
size_t FilesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Writes at WritePath, the temporary location of the file until it is committed, never the target
// itself.
void WriteThrough(const CFileReplacement& file, const std::string& text) {
  std::ofstream out(file.WritePath(), std::ios::binary);
  out << text;
}

// Runs the step and returns the kind of the DbException it throws. If nothing is thrown it records
// a failure, so an expected kOther cannot pass by a missing throw.
DbErrorKind KindOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const DbException& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "no error";
  return DbErrorKind::kOther;
}

// A new file of the database layer appears under its name only when
// committed, never over an existing file, and its failures come as
// DbException kinds.
TEST(NewFiles, ANewFileTakesItsNameOnlyWhenCommittedAndNeverOverAnExistingOne) {
  // Both kinds of temporary file go through the same steps and must behave alike.
  for (const CFileReplacement::Temp temp : {CFileReplacement::Temp::kAnonymous, CFileReplacement::Temp::kNamed}) {
    SCOPED_TRACE(temp == CFileReplacement::Temp::kNamed ? "named" : "anonymous");
    TempFolder dir;
    const std::string target = dir.File("out.txt");
    {
      CFileReplacement file;
      // kNewOnly refuses a target that exists, both at begin and at commit.
      BeginNewFile(file, target, temp, CFileReplacement::Mode::kNewOnly);
      WriteThrough(file, "new");
      EXPECT_FALSE(std::filesystem::exists(target));
      CommitNewFile(file);
    }
    EXPECT_EQ(Slurp(target), "new");
    {
      CFileReplacement file;
      EXPECT_EQ(KindOf([&] { BeginNewFile(file, target, temp, CFileReplacement::Mode::kNewOnly); }),
                DbErrorKind::kFileExists);
    }
    const std::string later = dir.File("later.txt");
    {
      CFileReplacement file;
      BeginNewFile(file, later, temp, CFileReplacement::Mode::kNewOnly);
      WriteThrough(file, "other");
      std::ofstream(later) << "appeared meanwhile";
      // The target appeared after begin: commit still will not overwrite it, and the file it wrote
      // is dropped.
      EXPECT_EQ(KindOf([&] { CommitNewFile(file); }), DbErrorKind::kFileExists);
    }
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Slurp(later), "appeared meanwhile");
    {
      CFileReplacement file;
      BeginNewFile(file, dir.File("dropped.txt"), temp, CFileReplacement::Mode::kNewOnly);
      WriteThrough(file, "dropped");
    }  // not committed
    // Only out.txt and later.txt remain, so neither the refused commit nor the uncommitted file
    // leaves a temporary file behind.
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
    EXPECT_EQ(KindOf([&] {
                CFileReplacement file;
                // Even kReplace needs the target's folder to exist; a missing folder fails at
                // begin as kMissingFile.
                BeginNewFile(file, dir.File("no/such/folder/x"), temp, CFileReplacement::Mode::kReplace);
              }),
              DbErrorKind::kMissingFile);
  }
}

TEST(NewFiles, ANewDatabaseIsWholeOrAbsent) {
  TempFolder dir;
  const std::string path = dir.File("p.qep");
  {
    DaoDatabase db;
    db.Create(path, "");
    db.Connection().Execute("CREATE TABLE T (a)");
    // Not completed: nothing stays.
  }
  // A database ended without Complete leaves nothing, not even its working file.
  EXPECT_EQ(FilesIn(dir.Path()), 0u);
  {
    DaoDatabase db;
    db.Create(path, "");
    db.Connection().Execute("CREATE TABLE T (a)");
    db.Complete();
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  const std::string before = Slurp(path);
  DaoDatabase again;
  try {
    // Create refuses a path that exists, throwing a DaoException whose code and text are checked
    // below; the existing file keeps every byte.
    again.Create(path, "");
    ADD_FAILURE() << "created over an existing file";
  } catch (const DaoException& e) {
    EXPECT_EQ(e.Code(), kDaoErrorFileExists);
    std::string text;
    EXPECT_EQ(DaoErrorText(e, &text, false), kDaoResultFileExists);
    EXPECT_EQ(text, "FILE ALREADY EXISTS!");
  }
  EXPECT_EQ(Slurp(path), before);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// A new database is written under a temporary name beside its path; its
// errors name the path the operator chose, never the temporary name.
TEST(NewFiles, ErrorsOfANewDatabaseNameItsPathNotItsTemporaryName) {
  TempFolder dir;
  PromptRecorder prompts;
  const std::string path = dir.File("target.qep");
  std::string working;
  {
    DaoDatabase db;
    db.Create(path, "");
    // The working path is the temporary name the file is built under until Complete.
    working = db.GetWorkingPath();
    ASSERT_NE(working, path);
    const DbException failed = DbException::FromSystem(EIO, "Cannot write", working);
    // The failure names the working path, yet the shown text puts the chosen path both in front
    // and inside the reason.
    ReportDBException(&failed, working, "writing table People", true);
    const DaoException copying = DaoException::FromDbException(failed);
    ReportDaoException(&copying, "Copying", true, working, false);
    db.Complete();
  }
  ASSERT_EQ(prompts.ShownTexts().size(), 2u);
  EXPECT_EQ(prompts.ShownTexts()[0],
            path + ", writing table People\r\nCannot write \"" + path + "\": Input/output error");
  EXPECT_EQ(prompts.ShownTexts()[1], "Copying: " + path + "\r\nCannot write \"" + path + "\": Input/output error");
  // Once the file has its name, that name is all there is.
  const DbException later = DbException::FromSystem(EIO, "Cannot write", working);
  // After Complete the working path is no longer taken for the target, so the text starts with the
  // working path itself.
  ReportDBException(&later, working, std::string(), true);
  EXPECT_EQ(prompts.ShownTexts().back().rfind(working, 0), 0u);
}

TEST(NewFiles, ATableThatCannotBeCreatedIsReportedOnceAndLeavesNothing) {
  TempFolder dir;
  PromptRecorder prompts;
  DaoDatabase db;
  db.Create(dir.File("p.qep"), "");
  // One text field and a primary index named SameIndex. Index names are shared by the whole file,
  // so a second table with the same definition cannot make its index.
  const DaoTableDefinition definition =
      MakeDaoTableDefinition({{"Code", kDaoText, 10, false, true, false}}, MakeDaoPrimaryIndex("SameIndex", {"Code"}));
  ASSERT_TRUE(CreateDaoTable(&db, "A", definition));
  // The index name is taken: the second table fails as a whole.
  EXPECT_FALSE(CreateDaoTable(&db, "B", definition));
  // No table B is left, so the table and its index are made together or not at all.
  EXPECT_FALSE(DaoTableExists(&db, "B"));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, "Creating table B: " + dir.File("p.qep") + "\r\nindex SameIndex already exists");
  // Shown as a warning with an OK button.
  EXPECT_EQ(prompts.Shown()[0].style, kPromptOk | kPromptIconWarning);
  // An empty table name and a null database both fail without showing anything, since the next
  // text is the second one recorded.
  EXPECT_FALSE(CreateDaoTable(&db, "", definition));
  EXPECT_FALSE(CreateDaoTable(nullptr, "C", definition));

  const DaoException exists(kDaoErrorFileExists, "", "");
  // The report returns the result code that matches the exception's code and shows its fixed text
  // after the context and the path.
  EXPECT_EQ(ReportDaoException(&exists, "Creating table X", true, "/d/p.qep", true), kDaoResultFileExists);
  EXPECT_EQ(prompts.Shown()[1].text, "Creating table X: /d/p.qep\r\nFILE ALREADY EXISTS!");
  const DaoException password(kDaoErrorPassword, "", "");
  std::string text;
  EXPECT_EQ(DaoErrorText(password, &text, true), kDaoResultPassword);
  EXPECT_EQ(text, "PASSWORD REQUIRED!");
}

}  // namespace
}  // namespace test

}  // namespace qel
