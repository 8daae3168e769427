// Tables written into a workbook the operator already has: only the sheet
// written changes, every other part of the package (charts, drawings,
// formulas, formats) stays byte for byte; rows added to or changed in a
// sheet leave its other cells alone; a sheet is read within bounds, whatever
// its file claims. Workbooks are made by openpyxl or written part by part,
// and read back by openpyxl and by comparing the packages' parts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "db/export/ExcelDriver.h"
#include "db/export/ExportConnections.h"
#include "db/export/RsOdbcExport.h"
#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

bool HaveOpenpyxl() { return HavePythonModule("openpyxl"); }

std::string Python(const std::string& script, const std::vector<std::string>& args) {
  const ProgramResult r = RunPython(script, args);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

// A workbook as an operator keeps it: a notes sheet with a bold title, a
// formula, merged cells, a number format, a column width and a chart; and
// the sheet of the score table, with a chart of its own over the scores.
const char kMakeBook[] =
    "import sys, openpyxl\n"
    "from openpyxl.styles import Font\n"
    "from openpyxl.chart import BarChart, Reference\n"
    "wb = openpyxl.Workbook()\n"
    "n = wb.active\n"
    "n.title = 'Notes'\n"
    "n['A1'] = 'Study'\n"
    "n['A1'].font = Font(bold=True)\n"
    "n['B1'] = 3\n"
    "n['C1'] = '=B1*2'\n"
    "n['D1'] = 'merged'\n"
    "n.merge_cells('D1:E1')\n"
    "n['B2'] = 1.23456\n"
    "n['B2'].number_format = '0.000'\n"
    "n.column_dimensions['A'].width = 30\n"
    "c = BarChart()\n"
    "c.title = 'Factor'\n"
    "c.add_data(Reference(n, min_col=2, min_row=1, max_row=2))\n"
    "n.add_chart(c, 'G2')\n"
    "t = wb.create_sheet('S_TP')\n"
    "t.append(['TesteeId', 'Nlu_tp'])\n"
    "t.append(['old', 1])\n"
    "t.append(['older', 2])\n"
    "t.column_dimensions['A'].width = 18\n"
    "s = BarChart()\n"
    "s.add_data(Reference(t, min_col=2, min_row=1, max_row=3), titles_from_data=True)\n"
    "t.add_chart(s, 'D2')\n"
    "wb.save(sys.argv[1])\n";

// The parts of two packages that differ, that came and that went.
const char kCompareParts[] =
    "import sys, zipfile\n"
    "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
    "na, nb = set(a.namelist()), set(b.namelist())\n"
    "print('changed', sorted(n for n in na & nb if a.read(n) != b.read(n)))\n"
    "print('added', sorted(nb - na))\n"
    "print('removed', sorted(na - nb))\n";

// What the operator sees of the workbook, and where each sheet's drawing
// relation points.
const char kReadBook[] =
    "import sys, zipfile, re, posixpath, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "n = wb['Notes']\n"
    "print(n['A1'].value, n['A1'].font.b, n['B1'].value, n['C1'].value, [str(r) for r in n.merged_cells.ranges],\n"
    "      n['B2'].value, n['B2'].number_format, n.column_dimensions['A'].width)\n"
    "for ws in wb.worksheets[1:]:\n"
    "  print(ws.title, ws.column_dimensions['A'].width)\n"
    "  for row in ws.iter_rows(values_only=True): print(list(row))\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "names = set(z.namelist())\n"
    "def resolve(base, t): return t[1:] if t.startswith('/') else posixpath.normpath(posixpath.join(base, t))\n"
    "def rels(part): return part[:part.rindex('/')] + '/_rels/' + part[part.rindex('/') + 1:] + '.rels'\n"
    "for sheet in ['xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml']:\n"
    "  rid = re.search(r'<drawing [^>]*r:id=\"([^\"]+)\"', z.read(sheet).decode()).group(1)\n"
    "  rel = re.search(r'<Relationship [^>]*Id=\"%s\"[^>]*>' % rid, z.read(rels(sheet)).decode()).group(0)\n"
    "  drawing = resolve('xl/worksheets', re.search(r'Target=\"([^\"]+)\"', rel).group(1))\n"
    "  charts = re.findall(r'Target=\"([^\"]+)\"', z.read(rels(drawing)).decode())\n"
    "  print(sheet, drawing in names, [resolve('xl/drawings', c) in names for c in charts])\n";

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
  rs.ClearValues();
  rs.SetTextValue("TesteeId", "norm");
  ASSERT_TRUE(rs.InsertRow());
}

TEST(ExcelWorkbook, AnExportChangesOnlyTheSheetItWritesAndKeepsEveryOtherPart) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  TempFolder dir;
  const std::string original = dir.File("original.xlsx");
  Python(kMakeBook, {original});
  const std::string kNotes = "Study True 3 =B1*2 ['D1:E1'] 1.23456 0.000 30.0\n";
  struct Case {
    const char* table;  // "": the table named by the file, whose sheet holds old scores
    const char* parts;  // the parts that differ from the original's
    const char* sheets;
  } const cases[] = {
      {"", "changed ['xl/styles.xml', 'xl/worksheets/sheet2.xml']\nadded []\nremoved []\n",
       // The sheet's cells are the new table's; its column width stays.
       "S_TP 18.0\n"
       "['TesteeId', 'Bdate', 'Nlu_tp']\n"
       "['new', datetime.datetime(1970, 5, 6, 0, 0), 12.5]\n"
       "['norm', None, None]\n"},
      {"Extra",
       "changed ['[Content_Types].xml', 'xl/_rels/workbook.xml.rels', 'xl/styles.xml', 'xl/workbook.xml']\n"
       "added ['xl/worksheets/sheet3.xml']\nremoved []\n",
       "S_TP 18.0\n"
       "['TesteeId', 'Nlu_tp']\n"
       "['old', 1]\n"
       "['older', 2]\n"
       "Extra 13.0\n"
       "['TesteeId', 'Bdate', 'Nlu_tp']\n"
       "['new', datetime.datetime(1970, 5, 6, 0, 0), 12.5]\n"
       "['norm', None, None]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string path = dir.File("S_TP.xlsx");
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(path, kDbOpenNone));
      WriteScores(db, c.table);
      db.Close();
    }
    EXPECT_EQ(Python(kCompareParts, {original, path}), c.parts);
    EXPECT_EQ(Python(kReadBook, {path}), kNotes + c.sheets +
                                             "xl/worksheets/sheet1.xml True [True]\n"
                                             "xl/worksheets/sheet2.xml True [True]\n");
  }
}

// A sheet with a bold header, a number format and a formula; rows are added
// and one is changed.
const char kMakeScores[] =
    "import sys, openpyxl\n"
    "from openpyxl.styles import Font\n"
    "wb = openpyxl.Workbook()\n"
    "t = wb.active\n"
    "t.title = 'TP'\n"
    "t.append(['TesteeId', 'Nlu_tp', 'Twice'])\n"
    "for c in t[1]: c.font = Font(bold=True)\n"
    "t.append(['first', 1.5, '=B2*2'])\n"
    "t.append(['second', 2.5, '=B3*2'])\n"
    "t['B3'].number_format = '0.000'\n"
    "wb.save(sys.argv[1])\n";

const char kReadScores[] =
    "import sys, openpyxl\n"
    "t = openpyxl.load_workbook(sys.argv[1])['TP']\n"
    "print([c.font.b for c in t[1]], t['B3'].number_format)\n"
    "for row in t.iter_rows(values_only=True): print(list(row))\n";

TEST(ExcelWorkbook, RowsAddedToOrChangedInASheetLeaveItsOtherCellsAlone) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  TempFolder dir;
  const std::string path = dir.File("Book.xlsx");
  Python(kMakeScores, {path});
  {
    CDbOdbcExcel db;
    ASSERT_TRUE(db.Open(path, kDbOpenNone));
    CRsOdbcExportExcel rs(&db, "TP");
    ASSERT_TRUE(rs.Open(DbRecordset::kForwardOnly, "SELECT * FROM [TP$];"));
    rs.Close();
    rs.ClearValues();
    EXPECT_TRUE(rs.SetTextValue("TesteeId", "third"));
    EXPECT_TRUE(rs.SetValue("Nlu_tp", "3.5"));
    ASSERT_TRUE(rs.InsertRow());
    // The second row's number changes, its format stays; its formula gives way.
    rs.ClearValues();
    EXPECT_TRUE(rs.SetTextValue("TesteeId", "second"));
    EXPECT_TRUE(rs.SetValue("Nlu_tp", "7.25"));
    ASSERT_TRUE(rs.UpdateRows(DbFilter().Equal("TesteeId", DbValue("second"))));
    db.Close();
  }
  EXPECT_EQ(Python(kReadScores, {path}),
            "[True, True, True] 0.000\n"
            "['TesteeId', 'Nlu_tp', 'Twice']\n"
            "['first', 1.5, '=B2*2']\n"
            "['second', 7.25, None]\n"
            "['third', 3.5, None]\n");
}

// A workbook written part by part around the text of its one sheet "Big"
// (and shared strings or a calculation chain when given).
const char kMakeCrafted[] =
    "import sys, zipfile\n"
    "path, mode = sys.argv[1], sys.argv[2]\n"
    "main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
    "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
    "sst, data = None, ''\n"
    "if mode == 'corner':\n"
    "  data = '<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>'\n"
    "elif mode == 'tall':\n"
    "  data = ''.join('<row r=\"%d\"><c r=\"GR%d\"><v>1</v></c></row>' % (i, i) for i in range(1, 6001))\n"
    "elif mode == 'huge':\n"
    "  cells = ''.join('<c r=\"%s{r}\" t=\"inlineStr\"><is><t>an old value of the cell</t></is></c>' % c\n"
    "                  for c in 'ABCDEFGHIJKLMNOPQRST')\n"
    "  data = '<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>' + ''.join(\n"
    "      '<row r=\"%d\">%s</row>' % (i, cells.replace('{r}', str(i))) for i in range(2, 60001))\n"
    "elif mode == 'far':\n"
    "  data = '<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"KN1\"><v>2</v></c></row>'\n"
    "sheet = '<?xml version=\"1.0\"?><worksheet xmlns=\"%s\"><dimension ref=\"A1:XFD1048576\"/>"
    "<cols><col min=\"1\" max=\"1\" width=\"25\" customWidth=\"1\"/></cols>"
    "<sheetData>%s</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
    "</worksheet>' % (main, data)\n"
    "if mode == 'texts':\n"
    "  sheet = ('<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"%s\"><x:sheetData>'\n"
    "    '<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>'\n"
    "    '<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>In &amp; line</x:t></x:is></x:c>'\n"
    "    '<x:c r=\"C1\" t=\"str\"><x:f>\"a\"&amp;\"&lt;b\"</x:f><x:v><![CDATA[a<b]]></x:v></x:c></x:row>'\n"
    "    '<x:row r=\"2\"><x:c r=\"A2\" t=\"s\"><x:v>1</x:v></x:c><x:c r=\"B2\"><x:v>2.5</x:v></x:c></x:row>'\n"
    "    '</x:sheetData></x:worksheet>') % main\n"
    "  sst = ('<?xml version=\"1.0\"?><sst xmlns=\"%s\"><si><r><t>Rich </t></r><r><rPr><b/></rPr><t>text</t></r>'\n"
    "    '<rPh sb=\"0\" eb=\"1\"><t>not this</t></rPh></si><si><t xml:space=\"preserve\"> spaced </t></si></sst>') % "
    "main\n"
    R"PY(chain = None
if mode == 'tricky':
  sheet = ('''<?xml version="1.0"?><x:worksheet xmlns:x="%s"><x:sheetPr codeName='a>b'/><x:sheetData>'''
    '<x:row r="1"><x:c r="A1"><x:f>1+1</x:f><x:v>2</x:v></x:c>'
    '<x:c r="B1" t="str"><x:v><![CDATA[</x:sheetData>]]></x:v></x:c></x:row>'
    '<!-- </x:sheetData> --><?note </x:sheetData>?>'
    '<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:t>a &gt; b</x:t></x:is></x:c></x:row>'
    '</x:sheetData ><x:mergeCells count="1"><x:mergeCell ref="A1:B1"/></x:mergeCells></x:worksheet>') % main
  chain = '<?xml version="1.0"?><calcChain xmlns="%s"><c r="A1" i="1"/></calcChain>' % main
)PY"
    "z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)\n"
    "over = '<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>' if sst else ''\n"
    "if chain: over += '<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>'\n"
    "z.writestr('[Content_Types].xml', '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
    "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
    "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/"
    "sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>'"
    " + over + '</Types>')\n"
    "z.writestr('_rels/.rels', '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
    "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"%s/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>' % rel)\n"
    "z.writestr('xl/workbook.xml', '<?xml version=\"1.0\"?><workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets>"
    "<sheet name=\"Big\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (main, rel))\n"
    "more = '<Relationship Id=\"rId2\" Type=\"%s/sharedStrings\" Target=\"sharedStrings.xml\"/>' % rel if sst "
    "else ''\n"
    "if chain: more += '<Relationship Id=\"rId3\" Type=\"%s/calcChain\" Target=\"calcChain.xml\"/>' % rel\n"
    "z.writestr('xl/_rels/workbook.xml.rels', '<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"%s/worksheet\" Target=\"worksheets/sheet1.xml\"/>%s</Relationships>' % (rel, more))\n"
    "z.writestr('xl/worksheets/sheet1.xml', sheet)\n"
    "if sst: z.writestr('xl/sharedStrings.xml', sst)\n"
    "if chain: z.writestr('xl/calcChain.xml', chain)\n"
    "z.close()\n";

// Runs the work in a child process held to an address space; its exit code
// and its peak resident size in KB.
struct ChildResult {
  int exitCode = -1;
  long peakKb = 0;
};

ChildResult RunBounded(const std::function<int()>& work) {
  constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const struct rlimit limit = {kAddressSpace, kAddressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    int code = 99;
    try {
      code = work();
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
  }
  ChildResult result;
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakKb = usage.ru_maxrss;
  return result;
}

TEST(ExcelWorkbook, ASheetIsReadWithinBoundsWhateverItsFileClaims) {
  TempFolder dir;
  struct Case {
    const char* mode;
    const char* what;
    int rows;  // the table's rows read; -1: refused
  } const cases[] = {
      {"corner", "a 1 KB workbook with a cell in the last row and column", -1},
      {"tall", "6000 rows 200 columns wide", 5999},
      {"far", "a value in column 300", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string(c.mode) + ".xlsx");
    Python(kMakeCrafted, {path, c.mode});
    const ChildResult child = RunBounded([&path, &c] {
      CDbOdbcExcel db;
      if (!db.Open(path, kDbOpenNone)) return 1;
      CRsOdbcExportExcel rs(&db);
      try {
        rs.Open(DbRecordset::kForwardOnly, "SELECT * FROM [Big$];");
        int rows = 0;
        for (; !rs.IsEOF(); rs.MoveNext()) ++rows;
        return rows == c.rows ? 0 : 2;
      } catch (const DbException& e) {
        const std::string expected =
            "The sheet \"Big\" is larger than a score table can be (at most 65536 rows and 256 columns); it is not "
            "read: " +
            path;
        return c.rows < 0 && e.ErrorText() == expected ? 0 : 3;
      }
    });
    EXPECT_EQ(child.exitCode, 0) << "0: as expected, 2: another count of rows, 3: another message, else out of memory";
    EXPECT_LT(child.peakKb, 256 * 1024);

    // A table written beside it needs none of its cells: the sheet stays.
    if (!HaveOpenpyxl()) continue;
    const std::string copy = dir.File(std::string(c.mode) + "-with-scores.xlsx");
    std::filesystem::copy_file(path, copy);
    {
      CDbOdbcExcel db;
      ASSERT_TRUE(db.Open(copy, kDbOpenNone));
      WriteScores(db, "Scores");
      db.Close();
    }
    const std::string parts = Python(kCompareParts, {path, copy});
    EXPECT_EQ(parts.substr(0, parts.find('\n')),
              "changed ['[Content_Types].xml', 'xl/_rels/workbook.xml.rels', 'xl/workbook.xml']");
  }
}

// The resident size of this process in KB.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// How much this process's peak resident size grew past a resident size in
// KB, in MB (at most 200, so that it fits an exit code).
int GrowthMbSince(long beforeKb) {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<int>(std::min<long>((usage.ru_maxrss - beforeKb) / 1024, 200));
}

TEST(ExcelWorkbook, ATableOfManyRowsIsWrittenWithoutBeingHeldWhole) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  constexpr int kRows = 20000;
  constexpr int kNumbers = 20;
  // Held whole, the rows' values alone would take some 20 MB, their
  // sheet's text as much again.
  constexpr int kMostGrowthMb = 12;
  TempFolder dir;
  const std::string book = dir.File("book.xlsx");
  Python(kMakeScores, {book});
  struct Case {
    const char* what;
    bool existing;
    const char* table;
  } const cases[] = {
      {"a new workbook", false, "T_TP"},
      {"a workbook's sheet written anew", true, "TP"},
      {"a new sheet in a workbook", true, "Many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string(c.table) + (c.existing ? "-old" : "") + ".xlsx");
    if (c.existing) std::filesystem::copy_file(book, path);
    const ChildResult child = RunBounded([&] {
      const long before = ResidentKb();
      CDbOdbcExcel db;
      if (!db.Open(path, kDbOpenNone)) return 251;
      {
        CRsOdbcExportExcel rs(&db, c.table);
        if (db.TableExists(c.table)) rs.DropTable(c.table);
        rs.AddTextColumn("TesteeId", 63);
        rs.AddDateColumn("Bdate");
        for (int v = 0; v < kNumbers; ++v) rs.AddDoubleColumn("V" + std::to_string(v), 15);
        if (!rs.CreateTable(false, false, c.table)) return 252;
        for (int r = 0; r < kRows; ++r) {
          rs.ClearValues();
          rs.SetTextValue("TesteeId", "T" + std::to_string(r));
          rs.SetDateValue("Bdate", QelDateTime::FromDate(1950 + r % 50, 1 + r % 12, 1 + r % 28));
          for (int v = 0; v < kNumbers; ++v) rs.SetValue("V" + std::to_string(v), std::to_string(r * 100 + v) + ".5");
          if (!rs.InsertRow(c.table)) return 253;
        }
        rs.Close();
      }
      db.Close();
      return GrowthMbSince(before);
    });
    EXPECT_LT(child.exitCode, kMostGrowthMb) << "the writer's growth in MB (251..253: it failed)";
    EXPECT_EQ(Python("import sys, openpyxl\n"
                     "ws = openpyxl.load_workbook(sys.argv[1], read_only=True)[sys.argv[2]]\n"
                     "rows = list(ws.iter_rows(values_only=True))\n"
                     "print(len(rows), list(rows[0][:3]), list(rows[1][:4]), list(rows[-1][:2]), rows[-1][-1])\n",
                     {path, c.table}),
              "20001 ['TesteeId', 'Bdate', 'V0'] ['T0', datetime.datetime(1950, 1, 1, 0, 0), 0.5, 1.5] "
              "['T19999', datetime.datetime(1999, 8, 8, 0, 0)] 1999919.5\n");
  }
}

// A table written again into the workbook of an earlier export: the sheet it
// replaces may be larger than any sheet that is read (50,000 scores make some
// 70 MB of text). Its old cells are passed over as they stream by, never held;
// what surrounds them stays, and a formula among them takes the workbook's
// calculation chain with it.
TEST(ExcelWorkbook, ASheetWrittenAnewIsPassedOverWhateverItsSize) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  constexpr int kMostGrowthMb = 24;
  struct Case {
    const char* mode;
    const char* what;
    const char* kept;  // the column width, the sheet's code name, the chain, the merged cells
  } const cases[] = {
      {"huge", "60,000 rows of 20 texts, 72 MB of cells", "25.0 None False []"},
      {"tricky", "markup that looks like the end of the cells: in CDATA, a comment, an instruction",
       "13.0 a>b False []"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File(std::string(c.mode) + ".xlsx");
    Python(kMakeCrafted, {path, c.mode});
    const ChildResult child = RunBounded([&path] {
      const long before = ResidentKb();
      CDbOdbcExcel db;
      if (!db.Open(path, kDbOpenNone)) return 251;
      try {
        WriteScores(db, "Big");
        if (::testing::Test::HasFailure()) return 252;
        db.Close();
      } catch (const DbException& e) {
        std::fprintf(stderr, "%s\n", e.ErrorText().c_str());
        return 253;
      }
      return GrowthMbSince(before);
    });
    EXPECT_LT(child.exitCode, kMostGrowthMb) << "the writer's growth in MB (251..253: it failed)";
    EXPECT_EQ(Python("import sys, zipfile, openpyxl\n"
                     "ws = openpyxl.load_workbook(sys.argv[1])['Big']\n"
                     "print(ws.column_dimensions['A'].width, ws.sheet_properties.codeName,\n"
                     "      'xl/calcChain.xml' in zipfile.ZipFile(sys.argv[1]).namelist(),\n"
                     "      [str(r) for r in ws.merged_cells.ranges])\n"
                     "rows = list(ws.iter_rows(values_only=True))\n"
                     "print(len(rows))\n"
                     "for row in rows[:3]: print(list(row)[:3])\n",
                     {path}),
              std::string(c.kept) +
                  "\n3\n"
                  "['TesteeId', 'Bdate', 'Nlu_tp']\n"
                  "['new', datetime.datetime(1970, 5, 6, 0, 0), 12.5]\n"
                  "['norm', None, None]\n");
  }
}

TEST(ExcelWorkbook, TextsOfSharedRichAndInlineStringsAreReadAndRowsFollowInTheSheetsOwnPrefix) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  TempFolder dir;
  const std::string path = dir.File("texts.xlsx");
  Python(kMakeCrafted, {path, "texts"});
  {
    CDbOdbcExcel db;
    ASSERT_TRUE(db.Open(path, kDbOpenNone));
    CRsOdbcExportExcel rs(&db, "Big");
    ASSERT_TRUE(rs.Open(DbRecordset::kForwardOnly, "SELECT * FROM [Big$];"));
    std::string layout;
    for (const auto& c : rs.GetColumns()) layout += c.name + "|";
    EXPECT_EQ(layout, "Rich text|In & line|a<b|");
    rs.Close();
    rs.ClearValues();
    EXPECT_TRUE(rs.SetTextValue("Rich text", "O'Neil & <co>"));
    EXPECT_TRUE(rs.SetValue("In & line", "4"));
    ASSERT_TRUE(rs.InsertRow());
    db.Close();
  }
  EXPECT_EQ(Python("import sys, openpyxl\n"
                   "for row in openpyxl.load_workbook(sys.argv[1])['Big'].iter_rows(values_only=True): "
                   "print(list(row))\n",
                   {path}),
            "['Rich text', 'In & line', '=\"a\"&\"<b\"']\n"
            "[' spaced ', 2.5, None]\n"
            "[\"O'Neil & <co>\", 4, None]\n");
}

// A score table at the bound of a sheet's rows, as wide as a task of 40
// variables makes it: written into a new workbook, read back, and written
// into again (a cell changed where it stands; the table written anew, as an
// operator exporting again does), each in little memory; a row more is
// refused and leaves the workbook as it was. A standard XML reader reads
// the sheet through.
TEST(ExcelWorkbook, ATableAtTheBoundIsWrittenReadBackAndWrittenIntoAgain) {
  constexpr int kRows = 65535;  // with the header, the last row a sheet has
  constexpr int kVariables = 40;
  // Held whole, the table's values alone would take some 150 MB, its
  // sheet's text some 120 MB.
  constexpr int kMostGrowthMb = 32;
  TempFolder dir;
  const std::string path = dir.File("T_BN.xlsx");
  std::vector<std::string> variables;
  for (int v = 0; v < kVariables; ++v) variables.push_back("Var" + std::to_string(v) + "_bn");
  auto testee = [](int r) {
    char id[16];
    std::snprintf(id, sizeof id, "T%05d", r);
    return std::string(id);
  };
  // Writes the table (and rows more after it) into the workbook: the growth in
  // MB, 251..253 when it failed.
  auto writeTable = [&](int more) {
    const long before = ResidentKb();
    try {
      CDbOdbcExcel db;
      if (!db.Open(path, kDbOpenNone)) return 251;
      {
        CRsOdbcExportExcel rs(&db);
        if (!rs.DefineScoreColumns(variables, kSqlDouble, false, false) || !rs.CreateTable(false, false)) return 252;
        for (int r = 1; r <= kRows + more; ++r) {
          rs.ClearValues();
          rs.SetTextValue("TesteeId", testee(r));
          rs.SetTextValue("Sname", "M\xC3\xBCller");
          rs.SetDateValue("Bdate", QelDateTime::FromDate(1940 + r % 60, 1 + r % 12, 1 + r % 28));
          rs.SetValue("Age", std::to_string(20 + r % 60) + ".25");
          rs.SetAssNoValue(static_cast<uint32_t>(1 + r % 5));
          for (int v = 0; v < kVariables; ++v) rs.SetValue(variables[v], std::to_string(r % 1000 + v) + ".5");
          if (!rs.InsertRow()) return 252;
        }
        rs.Close();
      }
      db.Close();
    } catch (const DbException& e) {
      std::fprintf(stderr, "%s\n", e.ErrorText().c_str());
      return 253;
    }
    return GrowthMbSince(before);
  };
  // Reads the table back through the driver: its rows, the first and the
  // last; the growth in MB, 251 when it failed.
  auto readTable = [&](const std::string& lastValue) {
    const long before = ResidentKb();
    ExcelDriver driver(path, true);
    DbQuery query;
    query.table = "T_BN";
    const std::unique_ptr<DbCursor> cursor = driver.OpenCursor(query);
    if (cursor->Fields().size() != 13u + kVariables) return 251;
    int rows = 0;
    std::string first, last, lastVariable;
    for (; !cursor->IsEOF(); cursor->MoveNext()) {
      if (++rows == 1) first = cursor->Value(0).Text() + " " + cursor->Value(3).Text();
      last = cursor->Value(0).Text();
      lastVariable = std::to_string(cursor->Value(12 + kVariables).AsDouble());
    }
    if (rows != kRows || first != "T00001 M\xC3\xBCller" || last != testee(kRows) || lastVariable != lastValue) {
      std::fprintf(stderr, "%d rows, %s, %s, %s\n", rows, first.c_str(), last.c_str(), lastVariable.c_str());
      return 251;
    }
    return GrowthMbSince(before);
  };
  const std::string kLastValue = std::to_string(kRows % 1000 + kVariables - 1 + 0.5);

  ChildResult child = RunBounded([&] { return writeTable(0); });
  EXPECT_LT(child.exitCode, kMostGrowthMb) << "a new workbook: the growth in MB (251..253: it failed)";
  child = RunBounded([&] { return readTable(kLastValue); });
  EXPECT_LT(child.exitCode, kMostGrowthMb) << "read back: the growth in MB (251: not as written)";

  // A cell changed in the last row: the sheet's other cells pass through.
  child = RunBounded([&] {
    const long before = ResidentKb();
    CDbOdbcExcel db;
    if (!db.Open(path, kDbOpenNone)) return 251;
    CRsOdbcExportExcel rs(&db, "T_BN");
    rs.AddDoubleColumn(variables.back(), 10);
    rs.ClearValues();
    rs.SetValue(variables.back(), "1.25");
    if (!rs.UpdateRows(DbFilter().Equal("TesteeId", DbValue(testee(kRows))))) return 252;
    db.Close();
    return GrowthMbSince(before);
  });
  EXPECT_LT(child.exitCode, kMostGrowthMb) << "a cell changed: the growth in MB (251, 252: it failed)";
  child = RunBounded([&] { return readTable(std::to_string(1.25)); });
  EXPECT_EQ(child.exitCode < kMostGrowthMb, true) << "read back after the change (251: not as written)";

  // A row more than a sheet has: refused, the workbook as it was.
  const std::uintmax_t size = std::filesystem::file_size(path);
  const auto written = std::filesystem::last_write_time(path);
  EXPECT_EQ(writeTable(1), 253);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_TRUE(std::filesystem::last_write_time(path) == written);

  // The table written anew over the one there.
  child = RunBounded([&] { return writeTable(0); });
  EXPECT_LT(child.exitCode, kMostGrowthMb) << "written anew: the growth in MB (251..253: it failed)";
  child = RunBounded([&] { return readTable(kLastValue); });
  EXPECT_LT(child.exitCode, kMostGrowthMb) << "read back: the growth in MB (251: not as written)";

  // Python's expat reads the sheet as it streams.
  EXPECT_EQ(Python("import sys, zipfile, xml.parsers.expat\n"
                   "rows, cells, last = 0, 0, None\n"
                   "def start(name, attrs):\n"
                   "  global rows, cells, last\n"
                   "  if name == 'row': rows += 1; last = attrs.get('r')\n"
                   "  if name == 'c': cells += 1\n"
                   "p = xml.parsers.expat.ParserCreate()\n"
                   "p.StartElementHandler = start\n"
                   "p.ParseFile(zipfile.ZipFile(sys.argv[1]).open('xl/worksheets/sheet1.xml'))\n"
                   "print(rows, cells, last)\n",
                   {path}),
            "65536 " + std::to_string(13 + kVariables + kRows * (5 + kVariables)) + " 65536\n");
}

}  // namespace
}  // namespace test

}  // namespace qel
