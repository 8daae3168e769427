// The text export: a file of "|"-separated lines written by the record set
// itself, made anew beside the old file and put in place at the end, or
// appended to the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

#include "db/DbException.h"
#include "db/export/ExportConnections.h"
#include "db/export/RsOdbcExport.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

void Columns(CRsOdbcExportText& rs) {
  rs.AddTextColumn("TesteeId", 63);
  rs.AddTextColumn("Code", 63);
  rs.AddDoubleColumn("Age", 10);
  rs.AddDateColumn("Bdate");
}

TEST(TextExport, LinesOfFieldsReplaceTheOldFileWhenClosed) {
  TempFolder dir;
  const std::string path = dir.File("S_TP.txt");
  std::ofstream(path) << "old content";
  CDbOdbcText db;
  ASSERT_TRUE(db.OpenFile(path, CDbOdbcText::kModeCreate));
  CRsOdbcExportText rs(&db);
  Columns(rs);
  ASSERT_TRUE(rs.CreateTable(false, false));
  rs.ClearValues();
  rs.SetTextValue("TesteeId", "O'Neil|x\r\ny");  // a value never breaks the row
  rs.SetValue("Age", "2.5");
  ASSERT_TRUE(rs.InsertRow());
  rs.ClearValues();
  rs.SetTextValue("TesteeId", "B");
  rs.SetDateValue("Bdate", QelDateTime());
  ASSERT_TRUE(rs.InsertRow());
  EXPECT_EQ(Slurp(path), "old content");
  db.Close();
  EXPECT_EQ(Slurp(path),
            "TesteeId|Code|Age|Bdate\r\n"
            "O'Neil x  y||2.5|\r\n"
            "B|||\r\n");
  EXPECT_EQ(rs.GetPath(), path);
}

TEST(TextExport, AppendingNeedsTheFileAndWritesAfterIt) {
  TempFolder dir;
  const std::string path = dir.File("S_TP.txt");
  CDbOdbcText missing;
  EXPECT_FALSE(missing.OpenFile(path, 0));
  std::ofstream(path) << "A|B\r\n";
  CDbOdbcText db;
  ASSERT_TRUE(db.OpenFile(path, 0));
  CRsOdbcExportText rs(&db);
  rs.AddTextColumn("A", 5);
  rs.AddTextColumn("B", 5);
  ASSERT_TRUE(rs.CreateTable(true, true));  // data only: no header, only a check
  rs.ClearValues();
  rs.SetTextValue("B", "b");
  ASSERT_TRUE(rs.InsertRow());
  db.Close();
  EXPECT_EQ(Slurp(path), "A|B\r\n|b\r\n");
}

// A table longer than what is kept in memory (40 MiB of lines, which go
// through a scratch file in pieces) appended to a file: the file holds its
// old lines, then every new line in order, in the same file. The same onto
// a disk that fills up halfway (a file system of its own, or a file-size
// limit): told as a full disk, the file exactly as it was.
TEST(TextExport, ALongTableAppendedLandsWholeInOrderOrNotAtAll) {
  TempFolder dir;
  const std::string path = dir.File("T_TP.txt");
  const std::string old = "TesteeId|Note\r\nT0|old\r\n";
  std::ofstream(path, std::ios::binary) << old;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const ino_t inode = st.st_ino;
  constexpr int kRows = 170000;  // of 250 bytes
  const auto append = [&](const std::string& target) {
    CDbOdbcText db;
    if (!db.OpenFile(target, 0)) return std::string("not opened");
    try {
      CRsOdbcExportText rs(&db);
      rs.AddTextColumn("TesteeId", 63);
      rs.AddTextColumn("Note", 240);
      if (!rs.CreateTable(true, true)) return std::string("no table");
      for (int i = 0; i < kRows; ++i) {
        rs.ClearValues();
        rs.SetTextValue("TesteeId", "T" + std::to_string(i + 1));
        rs.SetTextValue("Note", std::string(240, static_cast<char>('a' + i % 26)));
        if (!rs.InsertRow()) return std::string("no row");
      }
      rs.Close();
      db.Close();
    } catch (const DbException& e) {
      db.Abandon();
      return ExportFailureText(e, target, true);
    }
    return std::string("written");
  };
  ASSERT_EQ(append(path), "written");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);
  const std::string all = Slurp(path);
  ASSERT_EQ(all.substr(0, old.size()), old);
  std::string expected;
  for (int i = 0; i < kRows; ++i)
    expected += "T" + std::to_string(i + 1) + "|" + std::string(240, 'a' + i % 26) + "\r\n";
  EXPECT_GT(expected.size(), size_t{40} << 20);
  EXPECT_TRUE(all.substr(old.size()) == expected) << "the appended lines are not the table's, in order";

  FullDisk disk(4 * 1024 * 1024);
  const std::string full = disk.File("T_TP.txt");
  std::ofstream(full, std::ios::binary) << old;
  const std::string seen = disk.RunWithRoom(1 << 20, [&] { return append(full); });
  if (disk.GetKind() == FullDisk::Kind::kSmallFileSystem) {
    EXPECT_EQ(seen, "The file could not be written: the disk is full.\n" + full + "\nIt is left as it was.");
  } else {
    // A file-size limit holds the scratch file too.
    EXPECT_EQ(seen.rfind("The file could not be written: ", 0), 0u) << seen;
    EXPECT_NE(seen.find("\nIt is left as it was."), std::string::npos) << seen;
  }
  EXPECT_EQ(Slurp(full), old);
}

TEST(TextExport, NumbersTakeTheLocalesDecimalSeparatorAndDatesItsShortDate) {
  if (!HaveProgram("localedef")) GTEST_SKIP() << "no localedef";
  TempFolder dir;
  const std::string locales = dir.File("locales");
  std::filesystem::create_directory(locales);
  const ProgramResult made = RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
  if (!std::filesystem::exists(locales + "/de_DE.UTF-8/LC_NUMERIC")) GTEST_SKIP() << "no German locale source";
  ::setenv("LOCPATH", locales.c_str(), 1);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  const std::string separator = GetLocaleDecimalSeparator();
  const std::string date = CRsOdbc::FormatDate(QelDateTime::FromDate(2001, 2, 3, 4, 5, 6), true);
  ::unsetenv("LC_ALL");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(separator, ",");
  EXPECT_EQ(date, "03.02.2001");
  std::string text = "2.5|1.25";
  ::setenv("LOCPATH", locales.c_str(), 1);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  UseLocaleDecimalSeparator(text);
  ::unsetenv("LC_ALL");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(text, "2,5|1,25");
}

TEST(TextExport, DropRemovesTheFolderFileOfTheTableName) {
  TempFolder dir;
  std::ofstream(dir.File("Scores.txt")) << "x";
  CDbOdbcText db;
  ASSERT_TRUE(db.OpenFile(dir.File("Scores.csv"), CDbOdbcText::kModeCreate));
  CRsOdbcExportText rs(&db);
  EXPECT_TRUE(rs.DropTable());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Scores.txt")));
  EXPECT_FALSE(rs.DropTable());
  EXPECT_FALSE(rs.CreateTable(false, false));  // no column defined
}

// An export that fails outside the drivers (memory, the file system, any
// other fault) is told as a file not written, naming the file and what
// became of it, in words rather than the library's own name for the fault.
TEST(ExportFailure, AFailureOutsideTheDriversIsToldAsAFileNotWritten) {
  const std::string path = "/scores/S_TP.xlsx";
  const struct {
    const char* what;
    std::exception_ptr failure;
    bool existed;
    std::string message;
  } cases[] = {
      {"memory ran out", std::make_exception_ptr(std::bad_alloc()), false,
       "The file could not be written: there is not enough memory.\n" + path + "\nNo file was made."},
      {"the file system is full",
       std::make_exception_ptr(
           std::filesystem::filesystem_error("copy", path, std::error_code(ENOSPC, std::generic_category()))),
       true, "The file could not be written: the disk is full.\n" + path + "\nIt is left as it was."},
      {"any other fault", std::make_exception_ptr(std::runtime_error("the sheet names run out")), true,
       "The file could not be written: the sheet names run out.\n" + path + "\nIt is left as it was."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      std::rethrow_exception(c.failure);
    } catch (const std::exception& e) {
      EXPECT_EQ(ExportFailureText(e, path, c.existed), c.message);
    }
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
