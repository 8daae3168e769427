// Workbooks written into at their edges: cells that carry no reference, a
// number format list at the end of its numbers, texts that look like the
// escapes of characters a cell cannot carry, markup made to mislead, tables
// past what a sheet that is read may hold, and sheets that share one part.
// Workbooks are written part by part; what the export writes is read back by
// the project's reader and, where the operator's view matters, by openpyxl.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TextEncoding.h"
#include "db/export/ExportConnections.h"
#include "db/export/RsOdbcExport.h"
#include "db/export/XlsxPackage.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRels[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kStylesOfTwoFormats[] =
    "<numFmts count=\"1\"><numFmt numFmtId=\"{id}\" formatCode=\"0.0\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"{id}\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>";

bool HaveOpenpyxl() { return HavePythonModule("openpyxl"); }

std::string Python(const std::string& script, const std::vector<std::string>& args) {
  const ProgramResult r = RunPython(script, args);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
    text.replace(at, what.size(), by);
  }
  return text;
}

// The text of a worksheet: what comes before its cells, and its rows.
std::string SheetText(const std::string& rows, const std::string& before = std::string(),
                      const std::string& rootAttributes = std::string()) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" +
         kRels + "\"" + rootAttributes + ">" + before + "<sheetData>" + rows + "</sheetData></worksheet>";
}

// An inline string cell; without a reference when ref is empty.
std::string TextCell(const std::string& ref, const std::string& text) {
  return "<c" + (ref.empty() ? std::string() : " r=\"" + ref + "\"") + " t=\"inlineStr\"><is><t>" + text +
         "</t></is></c>";
}

struct Book {
  std::vector<std::pair<std::string, std::string>> sheets;  // name and the text of its part
  // The part each sheet's relationship names ("worksheets/sheet<n>.xml"
  // when not given); no part is written for a sheet without text.
  std::vector<std::string> targets;
  std::string stylesRoot;  // the styles part's root element and its content; none when empty
  std::string styles;
  std::string workbookProperties;  // elements of the workbook before its sheets ("<workbookPr .../>")
};

Book SheetsOnly(std::vector<std::pair<std::string, std::string>> sheets) {
  Book book;
  book.sheets = std::move(sheets);
  return book;
}

// Writes the workbook part by part.
void WriteBook(const std::string& path, const Book& book) {
  std::string types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string sheets, rels;
  std::vector<std::string> parts;  // entry, text, ...
  for (size_t i = 0; i < book.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string target =
        i < book.targets.size() ? book.targets[i] : "worksheets/sheet" + std::to_string(i + 1) + ".xml";
    sheets += "<sheet name=\"" + book.sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRels + "/worksheet\" Target=\"" + target + "\"/>";
    if (book.sheets[i].second.empty()) continue;  // a part of another sheet's
    if (std::find(parts.begin(), parts.end(), "xl/" + target) != parts.end()) continue;
    types += "<Override PartName=\"/xl/" + target +
             "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    parts.push_back("xl/" + target);
    parts.push_back(book.sheets[i].second);
  }
  if (!book.stylesRoot.empty()) {
    rels += std::string("<Relationship Id=\"rIdStyles\" Type=\"") + kRels + "/styles\" Target=\"styles.xml\"/>";
    types +=
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    parts.push_back("xl/styles.xml");
    parts.push_back("<?xml version=\"1.0\"?><" + book.stylesRoot + " xmlns=\"" + kMain + "\">" + book.styles + "</" +
                    book.stylesRoot + ">");
  }
  std::vector<std::string> args = {
      path,
      "[Content_Types].xml",
      types + "</Types>",
      "_rels/.rels",
      std::string("<?xml version=\"1.0\"?><Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                  "Type=\"") +
          kRels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
      "xl/workbook.xml",
      std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels + "\">" +
          book.workbookProperties + "<sheets>" + sheets + "</sheets></workbook>",
      "xl/_rels/workbook.xml.rels",
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
          rels + "</Relationships>"};
  args.insert(args.end(), parts.begin(), parts.end());
  Python(
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
      "for i in range(2, len(sys.argv), 2): z.writestr(sys.argv[i], sys.argv[i + 1])\n"
      "z.close()\n",
      args);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The text of a part of the package.
std::string PartOf(const std::string& path, const std::string& part) {
  return Python("import sys, zipfile\nsys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())\n",
                {path, part});
}

std::string ValueText(const DbValue& v) {
  if (v.IsNull()) return "-";
  if (v.IsText()) return v.Text();
  if (v.IsInteger()) return std::to_string(v.Integer());
  if (v.IsReal()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v.Real());
    return buffer;
  }
  if (v.IsDate()) {
    int y = 0, m = 0, d = 0;
    v.Date().Split(&y, &m, &d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "date %04d-%02d-%02d", y, m, d);
    return buffer;
  }
  return "?";
}

// The rows of sheet i as the project's reader gives them, row 1 first
// (rows the sheet lacks empty), each as wide as its last value.
std::vector<std::vector<DbValue>> ReadRows(const XlsxPackage& package, size_t i) {
  std::vector<std::vector<DbValue>> rows;
  XlsxSheetReader reader(package, i);
  XlsxRow row;
  while (reader.Next(&row)) {
    rows.resize(row.number);
    for (auto& [column, value] : row.cells) {
      if (rows.back().size() <= column) rows.back().resize(column + 1);
      rows.back()[column] = std::move(value);
    }
  }
  return rows;
}

// The sheet's rows as the project's reader gives them, "|" between the
// values, "-" for none.
std::string ReadBack(const std::string& path, const std::string& sheetName) {
  const XlsxPackage package(path);
  for (size_t i = 0; i < package.Sheets().size(); ++i) {
    if (package.Sheets()[i].name != sheetName) continue;
    std::string out;
    for (const auto& row : ReadRows(package, i)) {
      for (size_t c = 0; c < row.size(); ++c) out += (c ? "|" : "") + ValueText(row[c]);
      out += "\n";
    }
    return out;
  }
  return "no sheet " + sheetName;
}

// The sheet's rows as openpyxl gives them.
std::string ReadWithOpenpyxl(const std::string& path, const std::string& sheetName) {
  return Python(
      "import sys, openpyxl\n"
      "for row in openpyxl.load_workbook(sys.argv[1])[sys.argv[2]].iter_rows(values_only=True): print(list(row))\n",
      {path, sheetName});
}

// A table of scores written anew into the sheet named by the file: a
// text, a date and a number.
void WriteScores(CDbOdbcExcel& db, const std::string& table) {
  CRsOdbcExportExcel rs(&db, table);
  rs.AddTextColumn("TesteeId", 63);
  rs.AddDateColumn("Bdate");
  rs.AddDoubleColumn("Nlu_tp", 10);
  ASSERT_TRUE(rs.CreateTable(false, false));
  rs.ClearValues();
  rs.SetTextValue("TesteeId", "new");
  rs.SetDateValue("Bdate", QelDateTime::FromDate(1970, 5, 6));
  rs.SetValue("Nlu_tp", "12.5");
  ASSERT_TRUE(rs.InsertRow());
}

// A cell may go without its reference: it stands after the cell before it.
// A value taken away leaves the cell where it stood, so those after it stay
// in their columns.
TEST(ExcelWorkbookEdges, AValueTakenAwayLeavesTheCellsAfterItInTheirColumns) {
  TempFolder dir;
  const std::string header = "<row r=\"1\">" + TextCell("A1", "Name") + TextCell("B1", "Score") +
                             TextCell("C1", "Extra") + TextCell("D1", "Last") + "</row>";
  struct Case {
    const char* what;
    const char* score;  // nullptr: not set, NULL
    const char* row2;   // the cells of row 2
  } const cases[] = {
      {"NULL", nullptr, "<c t=\"inlineStr\"><is><t>x</t></is></c><c><v>5</v></c><c><v>7</v></c><c><v>8</v></c>"},
      {"not a number", "nan", "<c t=\"inlineStr\"><is><t>x</t></is></c><c><v>5</v></c><c><v>7</v></c><c><v>8</v></c>"},
      {"NULL, the cells before carrying references", nullptr,
       "<c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"B2\"><v>5</v></c><c><v>7</v></c><c><v>8</v></c>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("S.xlsx");
    std::filesystem::remove(path);
    WriteBook(path, SheetsOnly({{"S", SheetText(header + "<row r=\"2\">" + c.row2 + "</row>")}}));
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      // UPDATE [S] SET Name = 'x', Score = NULL WHERE Name = 'x'
      CRsOdbcExportExcel rs(&db, "S");
      rs.AddTextColumn("Name", 63);
      rs.AddDoubleColumn("Score", 10);
      rs.ClearValues();
      ASSERT_TRUE(rs.SetTextValue("Name", "x"));
      if (c.score) {
        ASSERT_TRUE(rs.SetValue("Score", c.score));
      }
      ASSERT_TRUE(rs.UpdateRows(DbFilter().Equal("Name", DbValue("x"))));
      db.Close();
    }
    EXPECT_EQ(ReadBack(path, "S"), "Name|Score|Extra|Last\nx|-|7|8\n");
    if (HaveOpenpyxl()) {
      EXPECT_EQ(ReadWithOpenpyxl(path, "S"), "['Name', 'Score', 'Extra', 'Last']\n['x', None, 7, 8]\n");
    }
  }
}

// A date written into a workbook whose number formats already reach the end
// of their numbers gets a format of its own, whose number is one a format
// may have; the formats there keep theirs.
TEST(ExcelWorkbookEdges, ADateFormatIsAddedBesideFormatsAtTheEndOfTheirNumbers) {
  TempFolder dir;
  struct Case {
    const char* id;
    bool openpyxlReads;  // openpyxl holds a format's number in a signed int
  } const cases[] = {{"2147483647", true}, {"4294967295", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string path = dir.File(std::string("formats-") + c.id + ".xlsx");
    Book book;
    book.sheets = {{"Notes", SheetText("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>2.25</v></c></row>")},
                   {"S", SheetText("<row r=\"1\">" + TextCell("A1", "old") + "</row>")}};
    book.stylesRoot = "styleSheet";
    book.styles = Replaced(kStylesOfTwoFormats, "{id}", c.id);
    WriteBook(path, book);
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, "S");
      db.Close();
    }
    EXPECT_EQ(ReadBack(path, "S"), "TesteeId|Bdate|Nlu_tp\nnew|date 1970-05-06|12.5\n");
    EXPECT_EQ(ReadBack(path, "Notes"), "2.25\n");
    EXPECT_EQ(Python("import sys, re, zipfile\n"
                     "styles = zipfile.ZipFile(sys.argv[1]).read('xl/styles.xml').decode()\n"
                     "print(sorted(set(int(i) for i in re.findall(r'numFmtId=\"(-?[0-9]+)\"', styles))))\n",
                     {path}),
              std::string("[0, 164, ") + c.id + "]\n");
    if (c.openpyxlReads && HaveOpenpyxl()) {
      EXPECT_EQ(Python("import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "print(wb['Notes']['A1'].value, wb['Notes']['A1'].number_format)\n"
                       "print(wb['S']['B2'].value, wb['S']['B2'].number_format)\n",
                       {path}),
                "2.25 0.0\n1970-05-06 00:00:00 yyyy-mm-dd\n");
    }
  }
}

// What the export writes into a cell it reads back as it was: characters
// that a cell cannot carry as they are go as "_x0001_", and a text that
// itself looks like such an escape goes with its first "_" escaped, so
// that Excel shows it as it was typed.
TEST(ExcelWorkbookEdges, TextsAreReadBackAsTheyWereWritten) {
  TempFolder dir;
  const std::vector<std::string> texts = {
      "a\x01"
      "b",
      std::string("\x1f and \x02 and nul \0 end", 21),
      "_x0041_",
      "lit _x0041_ end",
      "_x005F_",
      "_x005f_x0041_",
      "_x0041__x0042_",
      "__x0041__",
      "_x00_ _xZZZZ_ _X0041_ _x0041 x0041_",
      "_xABCD\x01",
      "tab\there\nline\r\nend\r",
      "  spaced  ",
      "\xC3\xBCml\xC3\xA4ut \xE2\x9C\x93 \xF0\x9F\x98\x80",
      "not a character: \xEF\xBF\xBE\xEF\xBF\xBF",
      "<&>\"'",
  };
  const std::string original = dir.File("original.xlsx");
  WriteBook(original, SheetsOnly({{"Notes", SheetText("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}}));
  struct Case {
    const char* what;
    bool existing;
  } const cases[] = {{"a new workbook", false}, {"a workbook written into", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string("T") + (c.existing ? "old" : "new") + ".xlsx");
    if (c.existing) std::filesystem::copy_file(original, path);
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      CRsOdbcExportExcel rs(&db, "T");
      rs.AddTextColumn("Text", 240);
      ASSERT_TRUE(rs.CreateTable(false, false));
      for (const std::string& text : texts) {
        rs.ClearValues();
        ASSERT_TRUE(rs.SetTextValue("Text", text));
        ASSERT_TRUE(rs.InsertRow());
      }
      db.Close();
    }
    const XlsxPackage package(path);
    const std::vector<std::vector<DbValue>> rows = ReadRows(package, c.existing ? 1 : 0);
    ASSERT_EQ(rows.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(rows[i + 1].size(), 1u);
      EXPECT_TRUE(rows[i + 1][0].IsText());
      EXPECT_EQ(ValueText(rows[i + 1][0]), texts[i]) << "row " << i + 2;
    }
    // The escapes as Excel reads them.
    const std::string part = PartOf(path, c.existing ? "xl/worksheets/sheet2.xml" : "xl/worksheets/sheet1.xml");
    for (const char* written :
         {">a_x0001_b<", ">lit _x005F_x0041_ end<", ">_x005F_x005F_<", ">_x005F_x0041__x005F_x0042_<",
          ">_x005F_xABCD_x0001_<", ">not a character: _xFFFE__xFFFF_<", "line_x000D_\nend_x000D_<"}) {
      EXPECT_NE(part.find(written), std::string::npos) << written;
    }
  }
}

// How the rows of a one-column table "Text" go into a workbook.
enum class TextWrite {
  kNewWorkbook,   // a workbook written anew
  kSheetAnew,     // the sheet of a workbook written anew (dropped and created)
  kRowsAppended,  // rows inserted after those of a workbook's sheet
};

// A column of the table "T": its name and SQL type (text, double or date).
struct TableColumn {
  std::string name;
  int type = kSqlVarChar;
};
// The values of a row by column: a text (given as text to a text or number
// column), a date, or none.
using TableRow = std::vector<DbValue>;

// Writes the rows into the table "T" at path as asked (a workbook written
// into holds "Notes" and "T", whose header names the columns; its workbook
// properties as given); the refusal's message, or "" when it is written.
std::string WriteRows(const std::string& path, TextWrite how, const std::vector<TableColumn>& columns,
                      const std::vector<TableRow>& rows, const std::string& workbookProperties = std::string()) {
  std::filesystem::remove(path);
  if (how != TextWrite::kNewWorkbook) {
    std::string header = "<row r=\"1\">";
    for (size_t k = 0; k < columns.size(); ++k) {
      header += TextCell(XlsxColumnName(static_cast<uint32_t>(k)) + "1", columns[k].name);
    }
    Book book = SheetsOnly(
        {{"Notes", SheetText("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}, {"T", SheetText(header + "</row>")}});
    book.workbookProperties = workbookProperties;
    WriteBook(path, book);
  }
  try {
    CDbOdbcExcel db;
    if (!db.Open(path, kDbOpenNone)) return "not opened";
    CRsOdbcExportExcel rs(&db, "T");
    for (const TableColumn& column : columns) {
      if (column.type == kSqlDouble) {
        rs.AddDoubleColumn(column.name, 40);
      } else if (column.type == kSqlDate) {
        rs.AddDateColumn(column.name);
      } else {
        rs.AddTextColumn(column.name, 40000);
      }
    }
    if (how != TextWrite::kRowsAppended && !rs.CreateTable(false, false)) return "not created";
    for (const TableRow& row : rows) {
      rs.ClearValues();
      for (size_t k = 0; k < row.size() && k < columns.size(); ++k) {
        const bool set = row[k].IsNull()                  ? true
                         : row[k].IsDate()                ? rs.SetDateValue(columns[k].name, row[k].Date())
                         : columns[k].type == kSqlVarChar ? rs.SetTextValue(columns[k].name, row[k].Text())
                                                          : rs.SetValue(columns[k].name, row[k].Text());
        if (!set) return "not set";
      }
      if (!rs.InsertRow()) return "not inserted";
    }
    db.Close();
  } catch (const DbException& e) {
    return e.ErrorText();
  }
  return std::string();
}

// Writes the texts into the one column "Text" of the table "T", a row each.
std::string WriteTexts(const std::string& path, TextWrite how, const std::vector<std::string>& texts) {
  std::vector<TableRow> rows;
  for (const std::string& text : texts) rows.push_back({DbValue(text)});
  return WriteRows(path, how, {{"Text", kSqlVarChar}}, rows);
}

// Whatever bytes a text holds, each part of the workbook written is one
// that a standard XML reader (xmllint) takes, and the text reads back as
// the lists show it: valid UTF-8 as it is, anything else as Windows-1252.
// Written into a new workbook, a sheet written anew and rows appended.
TEST(ExcelWorkbookEdges, NoBytesMakeAPartThatAnXmlReaderRefuses) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is missing";
  std::vector<std::string> texts = {
      "M\xFCller",                             // Windows-1252
      "Zo\xC3\xAB M\xFCller",                  // UTF-8 and Windows-1252 in one text
      "\x80 \x81\x8D\x8F\x90\x9D \x9F",        // the euro sign, the bytes the code page leaves unassigned
      "\xC3",                                  // a sequence cut short
      "\xC3\x28 \xE2\x82 \xF0\x9F\x98",        // sequences broken off
      "\xBF\xBF continuation bytes alone",     //
      "\xC0\xAF \xE0\x80\xAF overlong",        //
      "\xED\xA0\x80 \xED\xBF\xBF surrogates",  //
      "\xF4\x90\x80\x80 past U+10FFFF",        //
      "\xFE\xFF\xFF\xFE",                      //
      "\xEF\xBB\xBF a byte-order mark",        //
      "\xEF\xBF\xBE\xEF\xBF\xBF",              // U+FFFE, U+FFFF
      std::string("nul \0 and \x01\x1F\x7F", 16),
      "\xC2\x85 \xC2\x9F C1 controls",         //
      "]]> <![CDATA[ <!-- --> <?pi?>",         //
      "&amp; &#0; &#xD800; &bogus; <x/> \"'",  //
      "_x0000_ _xD800_ _x005F_",               //
      "\xE2\x82\xAC \xF0\x9F\x98\x80 valid",   //
  };
  // And texts of random bytes, drawn the same way each run.
  uint32_t seed = 42;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  const unsigned char kBytes[] = {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x1F, '&',  '<',  '>',  '_',  'x',  '0',  'A',
                                  0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC3, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xFF};
  for (int t = 0; t < 200; ++t) {
    std::string text;
    for (uint32_t n = 1 + next() % 24; n > 0; --n) text.push_back(static_cast<char>(kBytes[next() % sizeof kBytes]));
    texts.push_back(text);
  }
  TempFolder dir;
  const struct {
    const char* what;
    TextWrite how;
  } cases[] = {{"a new workbook", TextWrite::kNewWorkbook},
               {"a sheet written anew", TextWrite::kSheetAnew},
               {"rows appended", TextWrite::kRowsAppended}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("T.xlsx");
    ASSERT_EQ(WriteTexts(path, c.how, texts), "");
    EXPECT_EQ(Python("import sys, zipfile, subprocess, tempfile\n"
                     "z = zipfile.ZipFile(sys.argv[1])\n"
                     "with tempfile.TemporaryDirectory() as d:\n"
                     "  for n in z.namelist():\n"
                     "    r = subprocess.run(['xmllint', '--noout', z.extract(n, d)], capture_output=True, text=True)\n"
                     "    if r.returncode: print(n, r.stderr)\n",
                     {path}),
              "");
    const XlsxPackage package(path);
    const std::vector<std::vector<DbValue>> rows = ReadRows(package, c.how == TextWrite::kNewWorkbook ? 0 : 1);
    ASSERT_EQ(rows.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string read = rows[i + 1].empty() ? std::string() : ValueText(rows[i + 1][0]);
      EXPECT_EQ(read, texts[i].empty() ? std::string() : TextAsUtf8(texts[i])) << "row " << i + 2;
    }
    if (HaveOpenpyxl()) {
      EXPECT_EQ(Python("import sys, openpyxl\n"
                       "ws = openpyxl.load_workbook(sys.argv[1])['T']\n"
                       "print(ws.max_row, ws['A2'].value, ws['A3'].value)\n",
                       {path}),
                std::to_string(texts.size() + 1) + " M\xC3\xBCller Zo\xC3\x83\xC2\xAB M\xC3\xBCller\n");
    }
  }
}

// The longest text a cell holds is counted in characters on every path: 20,000
// two-byte letters are written, 32,767 characters are written (a control
// character among them too, which the sheet carries as an escape of seven), a
// text of 32,768 characters is refused the same way and the workbook left as
// it was.
TEST(ExcelWorkbookEdges, ACellsTextIsHeldToItsLimitInCharacters) {
  TempFolder dir;
  std::string e20000, e32767, e32768;
  for (int i = 0; i < 20000; ++i) e20000 += "\xC3\xA9";
  for (int i = 0; i < 32767; ++i) e32767 += "\xC3\xA9";
  e32768 = e32767 + "e";
  const std::string cp1252(32768, '\xE9');  // Windows-1252: a character a byte
  const std::string control = "\x01" + std::string(32766, 'x');
  for (const TextWrite how : {TextWrite::kNewWorkbook, TextWrite::kSheetAnew, TextWrite::kRowsAppended}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string path = dir.File("T.xlsx");
    EXPECT_EQ(WriteTexts(path, how, {e20000, e32767, cp1252.substr(1), control}), "");
    const XlsxPackage package(path);
    const std::vector<std::vector<DbValue>> rows = ReadRows(package, how == TextWrite::kNewWorkbook ? 0 : 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[1][0].Text() == e20000);
    EXPECT_TRUE(rows[2][0].Text() == e32767);
    EXPECT_TRUE(rows[3][0].Text() == TextAsUtf8(cp1252.substr(1)));
    EXPECT_TRUE(rows[4][0].Text() == control);
    for (const std::string& longer : {e32768, cp1252, control + "x"}) {
      const std::string before = how == TextWrite::kNewWorkbook ? std::string() : FileBytes(path);
      EXPECT_EQ(WriteTexts(path, how, {longer}),
                "A text is longer than a cell holds (32767 characters); the workbook is not written: " + path);
      if (how == TextWrite::kNewWorkbook) {
        EXPECT_FALSE(std::filesystem::exists(path));
      }
    }
  }
}

// The limit counts the characters a cell holds, not the escapes the sheet
// carries some of them as: 32,767 characters holding a NUL, U+FFFE or a text
// that looks like an escape (written with its "_" escaped) are written on
// every path, among the other cells of their row, and read back as they
// were by the project's reader and openpyxl; one character more is refused.
TEST(ExcelWorkbookEdges, ACellsLimitCountsTheCharactersItHoldsNotTheirEscapes) {
  TempFolder dir;
  std::string lookalikes;
  for (int i = 0; i < 4681; ++i) lookalikes += "_x0041_";  // 32,767 characters, each "_" escaped
  const std::vector<std::string> texts = {
      std::string(1, '\0') + std::string(32766, 'x'),
      "\xEF\xBF\xBE" + std::string(32766, 'x'),
      "_x0041_" + std::string(32760, 'x'),
      lookalikes,
  };
  for (const TextWrite how : {TextWrite::kNewWorkbook, TextWrite::kSheetAnew, TextWrite::kRowsAppended}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string path = dir.File("T.xlsx");
    std::vector<TableRow> rows;
    for (const std::string& text : texts) rows.push_back({DbValue("before"), DbValue(text), DbValue("2.5")});
    ASSERT_EQ(WriteRows(path, how, {{"Id", kSqlVarChar}, {"Text", kSqlVarChar}, {"Score", kSqlDouble}}, rows), "");
    const XlsxPackage package(path);
    const std::vector<std::vector<DbValue>> read = ReadRows(package, how == TextWrite::kNewWorkbook ? 0 : 1);
    ASSERT_EQ(read.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(read[i + 1].size(), 3u) << "row " << i + 2;
      EXPECT_EQ(ValueText(read[i + 1][0]), "before");
      EXPECT_TRUE(read[i + 1][1].IsText() && read[i + 1][1].Text() == texts[i]) << "row " << i + 2;
      EXPECT_EQ(ValueText(read[i + 1][2]), "2.5");
    }
    // openpyxl reads the workbook, the texts with their escapes as written.
    if (HaveOpenpyxl()) {
      EXPECT_EQ(Python("import sys, openpyxl\n"
                       "for row in openpyxl.load_workbook(sys.argv[1])['T'].iter_rows(min_row=2, values_only=True):\n"
                       "  print(row[0], row[1][:13], row[2])\n",
                       {path}),
                "before _x0000_xxxxxx 2.5\n"
                "before _xFFFE_xxxxxx 2.5\n"
                "before _x005F_x0041_ 2.5\n"
                "before _x005F_x0041_ 2.5\n");
    }
    for (const std::string& text : texts) {
      EXPECT_EQ(WriteTexts(path, how, {text + "x"}),
                "A text is longer than a cell holds (32767 characters); the workbook is not written: " + path);
    }
  }
}

// Markup made to mislead: the parts are read by their structure, and a
// part that is not what the workbook says it is is refused.
TEST(ExcelWorkbookEdges, MarkupIsReadByItsStructure) {
  TempFolder dir;
  const std::string header = "<row r=\"1\">" + TextCell("A1", "Name") + TextCell("B1", "Score") + "</row>";
  const std::string namespaces = " xmlns:ext=\"urn:example\"";

  // A row whose other attribute holds what looks like its spans: the row is
  // written with its own spans gone and that attribute as it was.
  {
    const std::string path = dir.File("spans.xlsx");
    WriteBook(path, SheetsOnly({{"S", SheetText(header + "<row r=\"2\" ext:note=' spans=\"a' spans=\"1:2\">" +
                                                    TextCell("A2", "x") + "<c r=\"B2\"><v>5</v></c></row>",
                                                std::string(), namespaces)}}));
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      CRsOdbcExportExcel rs(&db, "S");
      rs.AddTextColumn("Name", 63);
      rs.AddDoubleColumn("Score", 10);
      rs.ClearValues();
      ASSERT_TRUE(rs.SetTextValue("Name", "x"));
      ASSERT_TRUE(rs.SetValue("Score", "9"));
      ASSERT_TRUE(rs.UpdateRows(DbFilter().Equal("Name", DbValue("x"))));
      db.Close();
    }
    EXPECT_EQ(ReadBack(path, "S"), "Name|Score\nx|9\n");
    EXPECT_NE(PartOf(path, "xl/worksheets/sheet1.xml").find("<row r=\"2\" ext:note=' spans=\"a'>"), std::string::npos);
    if (HaveOpenpyxl()) {
      EXPECT_EQ(ReadWithOpenpyxl(path, "S"), "['Name', 'Score']\n['x', 9]\n");
    }
  }

  // A sheet written anew whose properties hold an element of the name of
  // its cells: that element stays whole, the cells are the new table's.
  {
    const std::string path = dir.File("S_TP.xlsx");
    WriteBook(path,
              SheetsOnly({{"S_TP", SheetText(header + "<row r=\"2\">" + TextCell("A2", "old") + "</row>",
                                             "<sheetPr><ext:sheetData>kept <ext:b>as it was</ext:b></ext:sheetData>"
                                             "</sheetPr>",
                                             namespaces)}}));
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, "S_TP");
      db.Close();
    }
    EXPECT_EQ(ReadBack(path, "S_TP"), "TesteeId|Bdate|Nlu_tp\nnew|date 1970-05-06|12.5\n");
    const std::string part = PartOf(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<sheetPr><ext:sheetData>kept <ext:b>as it was</ext:b></ext:sheetData></sheetPr>"),
              std::string::npos)
        << part;
    EXPECT_EQ(part.find("old"), std::string::npos) << part;
  }

  // A cell whose style points past the workbook's styles stays a number when
  // a date format is added (the styles are no date's, or there are none).
  struct Dangling {
    const char* what;
    const char* styles;  // the content of the style sheet; nullptr: no styles part
  } const dangling[] = {
      {"styles without cell formats", "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>"},
      {"one cell format",
       "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs>"},
      {"no styles part", nullptr},
  };
  for (const Dangling& d : dangling) {
    SCOPED_TRACE(d.what);
    const std::string path = dir.File("dangling.xlsx");
    std::filesystem::remove(path);
    Book book;
    book.sheets = {{"Notes", SheetText("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>25000</v></c>"
                                       "<c r=\"B1\" s=\"2\"><v>3</v></c></row>",
                                       "<cols><col min=\"3\" max=\"3\" width=\"9\" style=\"3\"/></cols>")}};
    if (d.styles) {
      book.stylesRoot = "styleSheet";
      book.styles = d.styles;
    }
    WriteBook(path, book);
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, "Scores");
      db.Close();
    }
    EXPECT_EQ(ReadBack(path, "Notes"), "25000|3\n");
    EXPECT_EQ(ReadBack(path, "Scores"), "TesteeId|Bdate|Nlu_tp\nnew|date 1970-05-06|12.5\n");
    if (HaveOpenpyxl()) {
      EXPECT_EQ(Python("import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "n = wb['Notes']\n"
                       "print(n['A1'].value, n['B1'].value, n.column_dimensions['C'].number_format, "
                       "wb['Scores']['B2'].value)\n",
                       {path}),
                "25000 3 General 1970-05-06 00:00:00\n");
    }
  }

  // Parts that are not what the workbook says they are: refused with a
  // message, the workbook left as it was.
  struct Wrong {
    const char* what;
    Book book;
    const char* message;
  } const wrong[] = {
      {"styles that are no style sheet",
       Book{{{"S_TP", SheetText(header)}},
            {},
            "notStyles",
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs>",
            {}},
       "Not a workbook that can be read (xl/styles.xml is no style sheet): "},
      {"a sheet that is no worksheet", SheetsOnly({{"S_TP", Replaced(SheetText(header), "worksheet", "chartsheet")}}),
       "Not a workbook that can be read (sheet S_TP: its part is no worksheet): "},
  };
  for (const Wrong& w : wrong) {
    SCOPED_TRACE(w.what);
    const std::string path = dir.File("S_TP.xlsx");
    std::filesystem::remove(path);
    WriteBook(path, w.book);
    const std::string before = FileBytes(path);
    try {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, "S_TP");
      db.Close();
      ADD_FAILURE() << "written";
    } catch (const DbException& e) {
      EXPECT_EQ(e.ErrorText(), w.message + path);
    }
    EXPECT_TRUE(FileBytes(path) == before) << "the workbook changed";
  }
}

// A table past the rows and columns of a score table's sheet is refused
// before anything is written: the workbook stays as it was. Within them,
// however many cells and however much text, it is written and read back.
TEST(ExcelWorkbookEdges, ATablePastTheBoundsOfASheetIsRefusedBeforeItIsWritten) {
  TempFolder dir;
  const std::string kTooLarge =
      "The sheet \"S\" would be larger than a score table can be (at most 65536 rows and 256 columns); the "
      "workbook is not written: ";
  struct Case {
    const char* what;
    bool existing;  // rows appended to the sheet of a workbook, else a new workbook
    int rows;       // rows appended after the header
    int columns;
    size_t textSize;
    bool fits;
  } const cases[] = {
      {"65,536 rows, a workbook's sheet", true, 65535, 1, 1, true},
      {"65,537 rows, a workbook's sheet", true, 65536, 1, 1, false},
      {"a million rows, a workbook's sheet", true, 1000000, 1, 1, false},
      {"1,048,600 cells, a workbook's sheet", true, 52429, 20, 1, true},
      {"67 MB of text, a workbook's sheet", true, 2100, 1, 32000, true},
      {"a cell in column 257, a new workbook", false, 1, 257, 1, false},
      {"65,536 rows, a new workbook", false, 65535, 1, 1, true},
      {"65,537 rows, a new workbook", false, 65536, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("S.xlsx");
    std::filesystem::remove(path);
    std::string header = "<row r=\"1\">";
    for (int k = 0; k < c.columns; ++k) header += TextCell(XlsxColumnName(k) + "1", "C" + std::to_string(k));
    if (c.existing) WriteBook(path, SheetsOnly({{"S", SheetText(header + "</row>")}}));
    const std::string before = c.existing ? FileBytes(path) : std::string();
    const std::string text(c.textSize, 'x');
    std::string refused;
    try {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      CRsOdbcExportExcel rs(&db, "S");
      for (int k = 0; k < c.columns; ++k) rs.AddTextColumn("C" + std::to_string(k), 32767);
      if (!c.existing) {
        ASSERT_TRUE(rs.CreateTable(false, false));
      }
      for (int r = 0; r < c.rows; ++r) {
        rs.ClearValues();
        for (int k = 0; k < c.columns; ++k) rs.SetTextValue("C" + std::to_string(k), text);
        ASSERT_TRUE(rs.InsertRow());
      }
      db.Close();
    } catch (const DbException& e) {
      refused = e.ErrorText();
    }
    if (c.fits) {
      EXPECT_EQ(refused, "");
      const XlsxPackage package(path);
      EXPECT_EQ(ReadRows(package, 0).size(), static_cast<size_t>(c.rows) + 1);
    } else {
      EXPECT_EQ(refused, kTooLarge + path);
      if (c.existing) {
        EXPECT_TRUE(FileBytes(path) == before) << "the workbook changed";
      } else {
        EXPECT_FALSE(std::filesystem::exists(path));
      }
    }
  }
}

// Two sheets whose relationships name one part: writing one would write the
// other. The workbook is refused as it is opened.
TEST(ExcelWorkbookEdges, AWorkbookWhoseSheetsShareAPartIsRefused) {
  TempFolder dir;
  const std::string path = dir.File("S_TP.xlsx");
  Book book;
  book.sheets = {{"S_TP", SheetText("<row r=\"1\">" + TextCell("A1", "old") + "</row>")}, {"Notes", std::string()}};
  book.targets = {"worksheets/sheet1.xml", "worksheets/../worksheets/Sheet1.xml"};
  WriteBook(path, book);
  const std::string before = FileBytes(path);
  try {
    CDbOdbcExcel db;
    db.Open(path, kDbOpenNone);
    WriteScores(db, "S_TP");
    db.Close();
    ADD_FAILURE() << "written";
  } catch (const DbException& e) {
    EXPECT_EQ(e.ErrorText(),
              "Not a workbook that can be read (the sheets \"S_TP\" and \"Notes\" are one part, "
              "xl/worksheets/sheet1.xml): " +
                  path);
  }
  EXPECT_TRUE(FileBytes(path) == before) << "the workbook changed";
}

// A sheet is the table of its name in any letter case, in every script, as
// Excel and the workbook's other readers match sheet names: an export into a
// workbook writes the sheet there, never a second one that readers would
// rename or repair, and a new workbook takes one sheet for both names.
TEST(ExcelWorkbookEdges, ASheetIsFoundByItsNameInAnyLetterCaseOfEveryScript) {
  TempFolder dir;
  struct Case {
    const char* existing;  // the sheet the workbook holds
    const char* table;     // the table exported
  } const cases[] = {
      {"m\xC3\xBCller", "M\xC3\x9CLLER"},   {"\xC3\xA9va", "\xC3\x89VA"},
      {"T_\xC3\x84RGER", "t_\xC3\xA4rger"}, {"\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92"},  // Greek
      {"M\xFCller", "M\xC3\x9CLLER"},                                                  // a name stored in Windows-1252
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string path = dir.File("Book.xlsx");
    std::filesystem::remove(path);
    WriteBook(path,
              SheetsOnly({{"Notes", SheetText("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
                          {TextAsUtf8(c.existing), SheetText("<row r=\"1\">" + TextCell("A1", "old") + "</row>")}}));
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, c.table);
      db.Close();
    }
    const XlsxPackage package(path);
    ASSERT_EQ(package.Sheets().size(), 2u);
    EXPECT_EQ(package.Sheets()[1].name, TextAsUtf8(c.existing));
    EXPECT_EQ(ReadBack(path, TextAsUtf8(c.existing)), "TesteeId|Bdate|Nlu_tp\nnew|date 1970-05-06|12.5\n");
    if (HaveOpenpyxl()) {
      EXPECT_EQ(Python("import sys, openpyxl\nprint(openpyxl.load_workbook(sys.argv[1]).sheetnames)\n", {path}),
                "['Notes', '" + TextAsUtf8(c.existing) + "']\n");
    }
  }
  // A new workbook: the second table takes the place of the first.
  const std::string path = dir.File("New.xlsx");
  {
    CDbOdbcExcel db;
    ASSERT_TRUE(db.Open(path, kDbOpenNone));
    WriteScores(db, "\xC3\xA9");
    WriteScores(db, "\xC3\x89");
    db.Close();
  }
  const XlsxPackage package(path);
  ASSERT_EQ(package.Sheets().size(), 1u);
  EXPECT_EQ(package.Sheets()[0].name, "\xC3\x89");
}

// A number that is no number, or an infinite one, is an empty cell on every
// path, and every reader reads the workbook.
TEST(ExcelWorkbookEdges, ANumberThatIsNotFiniteIsAnEmptyCellOnEveryPath) {
  TempFolder dir;
  const std::vector<TableRow> rows = {{DbValue("nan"), DbValue("nan")},
                                      {DbValue("inf"), DbValue("inf")},
                                      {DbValue("-inf"), DbValue("-inf")},
                                      {DbValue("1.5"), DbValue("1.5")}};
  for (const TextWrite how : {TextWrite::kNewWorkbook, TextWrite::kSheetAnew, TextWrite::kRowsAppended}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string path = dir.File("T.xlsx");
    ASSERT_EQ(WriteRows(path, how, {{"Id", kSqlVarChar}, {"Score", kSqlDouble}}, rows), "");
    EXPECT_EQ(ReadBack(path, "T"), "Id|Score\nnan\ninf\n-inf\n1.5|1.5\n");
    if (HaveOpenpyxl()) {
      EXPECT_EQ(ReadWithOpenpyxl(path, "T"),
                "['Id', 'Score']\n['nan', None]\n['inf', None]\n['-inf', None]\n['1.5', 1.5]\n");
    }
  }
}

// A date that no serial of the workbook's date system holds (before
// 1900-01-01; before 1904-01-02 in the 1904 system) is written as the text
// its format shows, on every path: readers would take its serial for a time
// of day or a day off. The dates after it are dates.
TEST(ExcelWorkbookEdges, ADateBeforeTheFirstSerialIsWrittenAsTextOnEveryPath) {
  TempFolder dir;
  const std::vector<TableRow> rows = {
      {DbValue("a"), DbValue(QelDateTime::FromDate(1899, 12, 31))},
      {DbValue("b"), DbValue(QelDateTime::FromDate(1899, 12, 30, 10, 30, 0))},
      {DbValue("c"), DbValue(QelDateTime::FromDate(1850, 6, 1))},
      {DbValue("d"), DbValue(QelDateTime::FromDate(1900, 1, 1))},
      {DbValue("e"), DbValue(QelDateTime::FromDate(1900, 2, 28))},
      {DbValue("f"), DbValue(QelDateTime::FromDate(1900, 3, 1, 12, 0, 0))},
  };
  for (const TextWrite how : {TextWrite::kNewWorkbook, TextWrite::kSheetAnew, TextWrite::kRowsAppended}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string path = dir.File("T.xlsx");
    ASSERT_EQ(WriteRows(path, how, {{"Id", kSqlVarChar}, {"Bdate", kSqlDate}}, rows), "");
    EXPECT_EQ(ReadBack(path, "T"),
              "Id|Bdate\na|1899-12-31\nb|1899-12-30 10:30:00\nc|1850-06-01\nd|date 1900-01-01\ne|date 1900-02-28\n"
              "f|date 1900-03-01\n");
    if (HaveOpenpyxl()) {
      EXPECT_EQ(ReadWithOpenpyxl(path, "T"),
                "['Id', 'Bdate']\n['a', '1899-12-31']\n['b', '1899-12-30 10:30:00']\n['c', '1850-06-01']\n"
                "['d', datetime.datetime(1900, 1, 1, 0, 0)]\n['e', datetime.datetime(1900, 2, 28, 0, 0)]\n"
                "['f', datetime.datetime(1900, 3, 1, 12, 0)]\n");
    }
  }
  // A workbook of the 1904 date system, rows appended.
  const std::string path = dir.File("T1904.xlsx");
  ASSERT_EQ(WriteRows(path, TextWrite::kRowsAppended, {{"Id", kSqlVarChar}, {"Bdate", kSqlDate}},
                      {{DbValue("g"), DbValue(QelDateTime::FromDate(1904, 1, 1))},
                       {DbValue("h"), DbValue(QelDateTime::FromDate(1904, 1, 2))},
                       {DbValue("i"), DbValue(QelDateTime::FromDate(1903, 12, 31, 10, 0, 0))}},
                      "<workbookPr date1904=\"1\"/>"),
            "");
  EXPECT_EQ(ReadBack(path, "T"), "Id|Bdate\ng|1904-01-01\nh|date 1904-01-02\ni|1903-12-31 10:00:00\n");
  if (HaveOpenpyxl()) {
    EXPECT_EQ(ReadWithOpenpyxl(path, "T"),
              "['Id', 'Bdate']\n['g', '1904-01-01']\n['h', datetime.datetime(1904, 1, 2, 0, 0)]\n"
              "['i', '1903-12-31 10:00:00']\n");
  }
}

// A row whose cells repeat a column, go back, or name another row: readers
// show the last of two cells of a column, where a change would be written
// into the first. The workbook is refused as damaged, in words naming it, and
// stays as it was.
TEST(ExcelWorkbookEdges, ARowWhoseCellsRepeatOrGoBackIsRefusedAsDamaged) {
  TempFolder dir;
  const std::string header = "<row r=\"1\">" + TextCell("A1", "Name") + TextCell("B1", "Score") + "</row>";
  struct Case {
    const char* what;
    std::string row2;
    const char* damage;
  } const cases[] = {
      {"a column twice", TextCell("A2", "x") + "<c r=\"B2\"><v>5</v></c><c r=\"B2\"><v>6</v></c>",
       "cells out of order in row 2"},
      {"a column twice, the second without its reference",
       TextCell("A2", "x") + "<c r=\"B2\"><v>5</v></c>" + TextCell("", "y") + "<c r=\"B2\"><v>6</v></c>",
       "cells out of order in row 2"},
      {"a column before the one before it", "<c r=\"B2\"><v>5</v></c>" + TextCell("A2", "x"),
       "cells out of order in row 2"},
      {"a cell of another row", TextCell("A2", "x") + "<c r=\"B5\"><v>5</v></c>", "the cell B5 stands in row 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("S.xlsx");
    std::filesystem::remove(path);
    WriteBook(path, SheetsOnly({{"S", SheetText(header + "<row r=\"2\">" + c.row2 + "</row>")}}));
    const std::string before = FileBytes(path);
    try {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      CRsOdbcExportExcel rs(&db, "S");
      rs.AddTextColumn("Name", 63);
      rs.AddDoubleColumn("Score", 10);
      rs.ClearValues();
      ASSERT_TRUE(rs.SetValue("Score", "9"));
      rs.UpdateRows(DbFilter().Equal("Name", DbValue("x")));
      db.Close();
      ADD_FAILURE() << "written";
    } catch (const DbException& e) {
      EXPECT_EQ(e.ErrorText(), "Not a workbook that can be read (sheet S: " + std::string(c.damage) + "): " + path);
    }
    EXPECT_TRUE(FileBytes(path) == before) << "the workbook changed";
  }
}

// Damage that shows only as a workbook is read or copied: a reference that
// XML does not define in a cell's text, and entries of the archive that
// cannot be read. Told as a damaged workbook, naming it; it stays as it was.
TEST(ExcelWorkbookEdges, DamageFoundWhileAWorkbookIsWrittenIsToldAsDamage) {
  TempFolder dir;
  const std::string header = "<row r=\"1\">" + TextCell("A1", "TesteeId") + "</row>";
  // Adds the part docProps/app.xml, then damages its entry as asked.
  const char kDamage[] =
      "import sys, struct, zipfile\n"
      "path, how = sys.argv[1], sys.argv[2]\n"
      "with zipfile.ZipFile(path, 'a', zipfile.ZIP_DEFLATED) as z:\n"
      "  z.writestr('docProps/app.xml', '<?xml version=\"1.0\"?><Properties>' + 'x' * 400 + '</Properties>')\n"
      "data = bytearray(open(path, 'rb').read())\n"
      "at = data.find(b'PK\\x01\\x02')\n"
      "while at >= 0:\n"
      "  size = struct.unpack('<H', bytes(data[at + 28:at + 30]))[0]\n"
      "  if bytes(data[at + 46:at + 46 + size]) == b'docProps/app.xml':\n"
      "    if how == 'offset': data[at + 42:at + 46] = struct.pack('<I', 10 ** 6)\n"
      "    if how == 'size': data[at + 20:at + 24] = struct.pack('<I', 10 ** 6)\n"
      "    if how == 'encrypted': data[at + 8:at + 10] = struct.pack('<H', 1)\n"
      "  at = data.find(b'PK\\x01\\x02', at + 4)\n"
      "open(path, 'wb').write(data)\n";
  struct Case {
    const char* what;
    const char* damage;   // of the archive's entry; nullptr: none
    std::string row2;     // of the sheet
    std::string message;  // before ": <path>"; a part's entry: its beginning
  } const cases[] = {
      {"a reference XML does not define", nullptr, "<row r=\"2\">" + TextCell("A2", "a &ge; b") + "</row>",
       "Not a workbook that can be read (sheet S_TP: unknown reference)"},
      {"an entry whose data lies past the archive's end", "offset", std::string(),
       "Not a workbook that can be read (the part docProps/app.xml cannot be read: "},
      {"an entry longer than the archive holds", "size", std::string(),
       "Not a workbook that can be read (the part docProps/app.xml cannot be read: "},
      {"an encrypted entry", "encrypted", std::string(),
       "Not a workbook that can be read (the part docProps/app.xml cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("S_TP.xlsx");
    std::filesystem::remove(path);
    WriteBook(path, SheetsOnly({{"S_TP", SheetText(header + c.row2)}}));
    if (c.damage) Python(kDamage, {path, c.damage});
    const std::string before = FileBytes(path);
    std::string told = "written";
    try {
      // A row appended: the sheet's rows are read, its other parts copied.
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      CRsOdbcExportExcel rs(&db, "S_TP");
      rs.AddTextColumn("TesteeId", 63);
      rs.ClearValues();
      ASSERT_TRUE(rs.SetTextValue("TesteeId", "new"));
      rs.InsertRow();
      db.Close();
    } catch (const DbException& e) {
      told = e.ErrorText();
    }
    EXPECT_EQ(told.substr(0, c.message.size()), c.message) << told;
    EXPECT_EQ(told.substr(told.size() - path.size() - 3), "): " + path) << told;
    EXPECT_TRUE(FileBytes(path) == before) << "the workbook changed";
  }
}

// The folder for temporary files, where a workbook is built before it takes
// its place, filling up at any point of the writing (a file system of its
// own, with room for a little of it): the writing fails as that folder's
// failure, naming it, and makes no file; or, where the room sufficed, the
// workbook is written whole. Never a workbook with rows missing.
TEST(ExcelWorkbookEdges, AFolderForTemporaryFilesThatFillsUpMakesNoHalfAWorkbook) {
  FullDisk disk;
  if (disk.GetKind() == FullDisk::Kind::kFileSizeLimit) {
    GTEST_SKIP() << "No file system of its own (" << disk.WhyNotMounted() << ")";
  }
  const std::string scratch = (disk.Folder() / "tmp").string();
  std::filesystem::create_directory(scratch);
  TempFolder dir;
  constexpr int kRows = 4000;
  std::vector<TableRow> rows;
  for (int r = 0; r < kRows; ++r) {
    rows.push_back({DbValue("T" + std::to_string(r)), DbValue(std::to_string(r) + ".25"),
                    DbValue(QelDateTime::FromDate(1950 + r % 50, 1 + r % 12, 1 + r % 28)),
                    DbValue("a text of some length to fill the sheet " + std::to_string(r))});
  }
  const std::vector<TableColumn> columns = {
      {"TesteeId", kSqlVarChar}, {"Score", kSqlDouble}, {"Bdate", kSqlDate}, {"Note", kSqlVarChar}};
  int failed = 0, written = 0;
  for (const size_t room :
       {size_t{0}, size_t{16} << 10, size_t{64} << 10, size_t{256} << 10, size_t{1} << 20, size_t{4} << 20}) {
    for (const TextWrite how : {TextWrite::kNewWorkbook, TextWrite::kRowsAppended}) {
      SCOPED_TRACE("room " + std::to_string(room) + ", " + std::to_string(static_cast<int>(how)));
      const std::string path = dir.File("T.xlsx");
      const char* old = std::getenv("TMPDIR");
      const std::string kept = old ? old : "";
      const std::string told = disk.RunWithRoom(room, [&] {
        ::setenv("TMPDIR", scratch.c_str(), 1);
        testing::internal::CaptureStderr();
        const std::string result = WriteRows(path, how, columns, rows);
        testing::internal::GetCapturedStderr();
        if (old) {
          ::setenv("TMPDIR", kept.c_str(), 1);
        } else {
          ::unsetenv("TMPDIR");
        }
        return result;
      });
      if (told.empty()) {
        ++written;
        const XlsxPackage package(path);
        const std::vector<std::vector<DbValue>> read = ReadRows(package, how == TextWrite::kNewWorkbook ? 0 : 1);
        ASSERT_EQ(read.size(), static_cast<size_t>(kRows) + 1);
        EXPECT_EQ(ValueText(read.back()[3]), "a text of some length to fill the sheet " + std::to_string(kRows - 1));
      } else {
        ++failed;
        EXPECT_EQ(told, "Cannot write a scratch file in \"" + scratch + "\": the disk is full");
        if (how == TextWrite::kNewWorkbook) {
          EXPECT_FALSE(std::filesystem::exists(path));
        }
      }
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace test

}  // namespace qel
