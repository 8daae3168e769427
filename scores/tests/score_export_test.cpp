// Score tables of one score and of many, written to text, Excel and dBase
// and read back by real readers; a template workbook filled at its places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>

#include "common/FileErrorText.h"
#include "common/FilesInUse.h"
#include "common/TextEncoding.h"
#include "db/tests/support/DbTestTools.h"
#include "db/tests/support/PlainProjectRows.h"
#include "scores/ScoreExport.h"
#include "scores/tests/EmptyScoreStore.h"
#include "scores/tests/ScoreTestProject.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace test {
namespace {

std::string Python(const std::string& script, const std::string& path) {
  const ProgramResult r = RunPython(script, {path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

const char kReadXlsx[] =
    "import sys, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "for ws in wb.worksheets:\n"
    "  print(ws.title)\n"
    "  for row in ws.iter_rows(values_only=True): print(list(row))\n";
const char kReadDbf[] =
    "import sys, dbfread\n"
    "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
    "print(t.field_names)\n"
    "for r in t: print(list(r.values()))\n";

bool Have(const char* module) { return HavePythonModule(module); }

class ScoreExportTest : public ScoreExportProjectTest {
 protected:
  ScoreExportSource Many() {
    ScoreExportSource s;
    s.store = store_.get();
    s.testees = {kTestee, "T02", "Nobody"};
    s.model = kModel;
    s.task = kCode;
    return s;
  }
  // Testees "<prefix>1000", "<prefix>1001"... with one stored score each of
  // three variables, written straight into the project (many in seconds),
  // which is then opened again. Their ids in order.
  // Each score holds `values` and `formats` when given.
  std::vector<std::string> AddStoredScores(int count, const std::string& prefix, const std::vector<double>& values = {},
                                           const std::vector<std::string>& formats = {}) {
    std::vector<std::string> testees;
    {
      SqliteConnection db;
      db.Open(path_, "", false);
      db.Execute("BEGIN IMMEDIATE");
      PlainProjectRows rows(db);
      PlainScoreSetRow set;
      set.model = kModel;
      set.task = kCode;
      set.variables = 3;
      set.attributes = PackedDWords(std::vector<int32_t>(3, static_cast<int32_t>(kVarValid)));
      set.names = PackedTexts({"Nlu_tp", "Tlu_tp", "Slu_tp"});
      set.formats = PackedTexts(formats.empty() ? std::vector<std::string>{"%.0f", "%.1f", "%.2f"} : formats);
      set.labels = PackedTexts({"Taps", "Time", "SD"});
      for (int i = 0; i < count; ++i) {
        set.testee = prefix + std::to_string(1000 + i);
        testees.push_back(set.testee);
        rows.AddTestee({set.testee, "First", "Surname", QelDateTime::FromDate(1950 + i % 50, 1, 1), 1, 1, ""});
        set.date = QelDateTime::FromDate(2021, 1 + i % 12, 1 + i % 28, 10, 0, 0);
        set.values = PackedDoubles(values.empty() ? std::vector<double>{100.0 + i, 250.5 + i, 12.25} : values);
        rows.AddScoreSet(set);
      }
      db.Execute("COMMIT");
    }
    EXPECT_TRUE(project_->project.Open(path_, false, false));
    return testees;
  }
  PromptRecorder prompts_;
};

constexpr char kTextHeader[] =
    "TesteeId|Code|Fname|Sname|Sex|Pref|Bdate|Tdate|Ttime|Age|ModelId|TaskId|AssNo|Nlu_tp|Tlu_tp|Slu_tp\r\n";

TEST_F(ScoreExportTest, OneScoreAsTextLineByLine) {
  const std::string path = dir_.File("S_TP.txt");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, path, One(), {}));
  const std::string text = Slurp(path);
  ASSERT_EQ(text.substr(0, sizeof kTextHeader - 1), kTextHeader);
  const std::string row = text.substr(sizeof kTextHeader - 1);
  // No value (9999.0) is an empty field.
  EXPECT_EQ(row.substr(0, 20), "T01||Ann|Lee|Female|");
  EXPECT_NE(row.find("|30.50|Model A|TP|1|3|3.5|\r\n"), std::string::npos) << row;

  // Appending: data only, after the existing lines.
  ScoreExportOptions append;
  append.append = append.dataOnly = append.noTesteeName = true;
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, path, One(), append));
  const std::string both = Slurp(path);
  EXPECT_EQ(both.substr(0, text.size()), text);
  EXPECT_EQ(both.substr(text.size(), 16), "T01||||Female|L|");
  // Appending needs the file.
  EXPECT_FALSE(ExportScoreTable(ScoreExportType::kText, dir_.File("none.txt"), One(), append));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("none.txt")));
}

TEST_F(ScoreExportTest, OneAndManyScoresToExcel) {
  if (!Have("openpyxl")) GTEST_SKIP() << "python3-openpyxl is missing";
  const std::string one = dir_.File("S_TP.xlsx");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, one, One(), {}));
  EXPECT_EQ(Python(kReadXlsx, one),
            "S_TP\n"
            "['TesteeId', 'Code', 'Fname', 'Sname', 'Sex', 'Pref', 'Bdate', 'Tdate', 'Ttime', 'Age', 'ModelId', "
            "'TaskId', 'AssNo', 'Nlu_tp', 'Tlu_tp', 'Slu_tp']\n"
            "['T01', None, 'Ann', 'Lee', 'Female', 'L', datetime.datetime(1990, 1, 1, 0, 0), "
            "datetime.datetime(2020, 7, 1, 0, 0), '10:30', 30.5, 'Model A', 'TP', 1, 3, 3.5, None]\n");

  AddTestee("T02", "Bo", QelDateTime::FromDate(2030, 1, 1));  // born after the test: no age
  Save(kTestee, 1, 10.0);
  Save(kTestee, 2, 20.0);
  Save("T02", 1, 30.0);
  const std::string many = dir_.File("T_TP.xlsx");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, many, Many(), {}));
  const std::string out = Python(kReadXlsx, many);
  EXPECT_NE(out.find("['T01', None, 'Ann', 'Lee', 'Female', 'L', datetime.datetime(1990, 1, 1, 0, 0), "
                     "datetime.datetime(2020, 7, 1, 0, 0), '10:30', 30.5, 'Model A', 'TP', 1, 10, 11, None]"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("'TP', 2, 20, 21, None]"), std::string::npos) << out;
  // No age can be computed: the age "NULL", an empty cell in Excel.
  EXPECT_NE(out.find("['T02', None, 'Bo', 'Smith', 'Male', 'R', datetime.datetime(2030, 1, 1, 0, 0), "
                     "datetime.datetime(2020, 7, 1, 0, 0), '10:30', "
                     "None, 'Model A', 'TP', 1, 30, 31, None]"),
            std::string::npos)
      << out;
}

TEST_F(ScoreExportTest, OneAndManyScoresToDbase) {
  if (!Have("dbfread")) GTEST_SKIP() << "python3-dbfread is missing";
  const std::string one = dir_.File("S_TP.dbf");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kDbase, one, One(), {}));
  const std::string out = Python(kReadDbf, one);
  EXPECT_NE(out.find("'AssNo', 'Nlu_tp', 'Tlu_tp', 'Slu_tp']"), std::string::npos) << out;
  EXPECT_NE(out.find("['T01', '', 'Ann', 'Lee', 'Female', 'L', datetime.date(1990, 1, 1), datetime.date(2020, 7, 1), "
                     "'10:30', 30.5, 'Model A', 'TP', 1.0, 3.0, 3.5, None]"),
            std::string::npos)
      << out;

  Save(kTestee, 1, 10.0);
  const std::string many = dir_.File("T_TP.dbf");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kDbase, many, Many(), {}));
  EXPECT_NE(Python(kReadDbf, many).find("'TP', 1.0, 10.0, 11.0, None]"), std::string::npos);
}

// A value that is not a number (as a plug-in may compute it: NaN, +-Inf)
// is no value in every format, as 9999.0 is: an empty field in text, an
// empty cell in Excel, a NULL in dBase; of one score and of many, whatever
// the variable's format prints beside the number.
TEST_F(ScoreExportTest, AValueThatIsNotANumberIsNoValueInEveryFormat) {
  if (!Have("openpyxl") || !Have("dbfread")) GTEST_SKIP() << "python3-openpyxl or python3-dbfread is missing";
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {kNaN, kInf, -kInf};
  for (size_t i = 0; i < values.size(); ++i) project_->runData->values[i] = values[i];
  document_ = Computed(task_);
  const std::vector<std::string> testees = AddStoredScores(1, "M", values, {"%.0f", "%.1f%%", "%.2f ms"});
  ScoreExportSource many;
  many.store = store_.get();
  many.testees = testees;
  many.model = kModel;
  many.task = kCode;
  // Each row ends in the assessment number 1 and the three variables.
  const struct {
    const char* name;
    ScoreExportSource source;
  } sources[] = {{"one", One()}, {"many", many}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    const std::string text = dir_.File(std::string(from.name) + ".txt");
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, text, from.source, {}));
    const std::string written = Slurp(text);
    EXPECT_EQ(written.substr(written.size() - 7), "|1|||\r\n") << written;
    const std::string excel = dir_.File(std::string(from.name) + ".xlsx");
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, excel, from.source, {}));
    const std::string cells = Python(kReadXlsx, excel);
    EXPECT_NE(cells.find(", 1, None, None, None]\n"), std::string::npos) << cells;
    const std::string dbase = dir_.File(std::string(from.name) + ".dbf");
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kDbase, dbase, from.source, {}));
    const std::string fields = Python(kReadDbf, dbase);
    EXPECT_NE(fields.find(", 1.0, None, None, None]\n"), std::string::npos) << fields;
  }
}

// A template source holding one workbook.
class OneTemplate : public IScoreTemplates {
 public:
  Result result = Result::kFound;
  std::string bytes;
  Result ReadTemplate(const std::string&, int, std::string* out, std::string*) override {
    *out = bytes;
    return result;
  }
};

TEST_F(ScoreExportTest, TemplateCellsFilledAtTheirPlacesAndNothingUnrelatedOverwritten) {
  if (!Have("openpyxl")) GTEST_SKIP() << "python3-openpyxl is missing";
  const std::string made = dir_.File("made.xlsx");
  Python(
      "import sys, openpyxl\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws.title = 'Graph'\n"
      "ws.append(['keep me'])\n"
      "t = wb.create_sheet('TP')\n"
      "t.append(['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp', 'Other'])\n"
      "wb.save(sys.argv[1])\n",
      made);
  OneTemplate templates;
  templates.bytes = Slurp(made);
  const std::string path = dir_.File("S_TP.xlsx");
  ASSERT_TRUE(ExportScoreTemplate(path, *document_, {}, &templates, 1));
  const std::string out = Python(kReadXlsx, path);
  EXPECT_EQ(out,
            "Graph\n['keep me']\n"
            "TP\n['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp', 'Other']\n"
            "['T01', 30.5, 3.5, 3, None]\n"
            "['norm', None, None, None, None]\n");

  // An unrelated file at the target is never written over.
  const std::string notes = dir_.File("notes.xlsx");
  std::ofstream(notes) << "my notes";
  EXPECT_FALSE(ExportScoreTemplate(notes, *document_, {}, &templates, 1));
  EXPECT_EQ(Slurp(notes), "my notes");

  // A missing template with no workbook to fill.
  templates.result = IScoreTemplates::Result::kMissing;
  EXPECT_FALSE(ExportScoreTemplate(dir_.File("new.xlsx"), *document_, {}, &templates, 2));
  ASSERT_FALSE(prompts_.ShownTexts().empty());
  EXPECT_EQ(prompts_.ShownTexts().back(), "Missing template:\r\nlanguage \"Dutch\"\r\ntask \"TP\"!");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new.xlsx")));
}

TEST_F(ScoreExportTest, TemplateWithGraphKeepsItsChartFormulaTitleAndLayout) {
  if (!Have("openpyxl")) GTEST_SKIP() << "python3-openpyxl is missing";
  // A template as it is made for a task: a graph sheet with a bold title over
  // merged cells, a formula over the scores, a number format, a column width
  // and a chart of the task's sheet, whose columns are the score table's.
  const std::string made = dir_.File("made.xlsx");
  Python(
      "import sys, openpyxl\n"
      "from openpyxl.styles import Font\n"
      "from openpyxl.chart import BarChart, Reference\n"
      "wb = openpyxl.Workbook()\n"
      "g = wb.active\n"
      "g.title = 'Graph'\n"
      "g['A1'] = 'Tapping profile'\n"
      "g['A1'].font = Font(bold=True, size=14)\n"
      "g.merge_cells('A1:D1')\n"
      "g['A2'] = 'Twice the taps'\n"
      "g['B2'] = '=TP!D2*2'\n"
      "g['B2'].number_format = '0.0'\n"
      "g.column_dimensions['A'].width = 24\n"
      "t = wb.create_sheet('TP')\n"
      "t.append(['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp'])\n"
      "t.column_dimensions['A'].width = 16\n"
      "c = BarChart()\n"
      "c.title = 'Taps'\n"
      "c.add_data(Reference(t, min_col=4, min_row=1, max_row=3), titles_from_data=True)\n"
      "c.set_categories(Reference(t, min_col=1, min_row=2, max_row=3))\n"
      "g.add_chart(c, 'A4')\n"
      "wb.save(sys.argv[1])\n",
      made);
  OneTemplate templates;
  templates.bytes = Slurp(made);
  const std::string path = dir_.File("S_TP.xlsx");
  ASSERT_TRUE(ExportScoreTemplate(path, *document_, {}, &templates, 1));
  EXPECT_TRUE(prompts_.ShownTexts().empty());

  // Only the task's sheet differs from the template: the chart, its drawing
  // and the graph sheet are the template's, byte for byte.
  const ProgramResult parts = RunPython(
      "import sys, zipfile\n"
      "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
      "print(sorted(a.namelist()) == sorted(b.namelist()))\n"
      "print([n for n in a.namelist() if a.read(n) != b.read(n)])\n"
      "print(sorted(n for n in b.namelist() if '/charts/' in n or "
      "'/drawings/' in n))\n",
      {made, path});
  EXPECT_EQ(parts.exitCode, 0) << parts.errors;
  EXPECT_EQ(parts.output,
            "True\n"
            "['xl/worksheets/sheet2.xml']\n"
            "['xl/charts/chart1.xml', 'xl/drawings/_rels/drawing1.xml.rels', 'xl/drawings/drawing1.xml']\n");
  // The workbook as a reader sees it: the graph sheet's cells and its chart
  // (read from the sheet's drawing through their relationships; the reader
  // does not look at the sheet's own mention of its drawing, so that is
  // looked for), whose series are the task sheet's columns, and the task
  // sheet's rows.
  EXPECT_EQ(Python("import sys, openpyxl, zipfile\n"
                   "wb = openpyxl.load_workbook(sys.argv[1])\n"
                   "g = wb['Graph']\n"
                   "print(g['A1'].value, g['A1'].font.b, [str(r) for r in g.merged_cells.ranges], g['B2'].value,\n"
                   "      g['B2'].number_format, g.column_dimensions['A'].width)\n"
                   "for ws in wb.worksheets:\n"
                   "  for c in ws._charts:\n"
                   "    print(ws.title, type(c).__name__, ''.join(r.t for p in c.title.tx.rich.p for r in p.r or []),\n"
                   "          c.anchor._from.col, c.anchor._from.row)\n"
                   "    for s in c.series: print(s.tx.strRef.f, s.val.numRef.f, (s.cat.strRef or s.cat.numRef).f)\n"
                   "print('<drawing ' in zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())\n"
                   "t = wb['TP']\n"
                   "print(t.column_dimensions['A'].width)\n"
                   "for row in t.iter_rows(values_only=True): print(list(row))\n",
                   path),
            "Tapping profile True ['A1:D1'] =TP!D2*2 0.0 24.0\n"
            "Graph BarChart Taps 0 3\n"
            "'TP'!D1 'TP'!$D$2:$D$3 'TP'!$A$2:$A$3\n"
            "True\n"
            "16.0\n"
            "['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp']\n"
            "['T01', 30.5, 3.5, 3]\n"
            "['norm', None, None, None]\n");
}

TEST_F(ScoreExportTest, ATemplateWhoseSheetClaimsAHugeGridIsRefusedWithAMessage) {
  // A template of about a kilobyte whose task sheet names a cell in the last
  // row and column.
  const std::string made = dir_.File("made.xlsx");
  Python(
      "import sys, zipfile\n"
      "main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
      "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
      "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
      "content-types\"/>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
      "relationships\"><Relationship Id=\"rId1\" Type=\"%s/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>' % rel)\n"
      "z.writestr('xl/workbook.xml', '<workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets><sheet name=\"TP\" "
      "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (main, rel))\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/"
      "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"%s/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/></Relationships>' % rel)\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns=\"%s\"><dimension ref=\"A1:XFD1048576\"/>"
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>TesteeId</t></is></c></row>"
      "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>' % main)\n"
      "z.close()\n",
      made);
  OneTemplate templates;
  templates.bytes = Slurp(made);
  const std::string path = dir_.File("S_TP.xlsx");
  EXPECT_FALSE(ExportScoreTemplate(path, *document_, {}, &templates, 1));
  ASSERT_EQ(prompts_.ShownTexts().size(), 1u);
  EXPECT_EQ(prompts_.ShownTexts().back(),
            "The sheet \"TP\" is larger than a score table can be (at most 65536 rows and 256 columns); it is not "
            "read: " +
                path);
  // No file is made, and nothing is left beside the path.
  EXPECT_FALSE(std::filesystem::exists(path));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("S_TP"), std::string::npos) << entry.path();
  }
}

// What the operator is told when a workbook is refused: the refusal in
// words, naming the file, never the driver's state.
TEST_F(ScoreExportTest, AWorkbookRefusedIsToldInWords) {
  const std::string notABook = dir_.File("S_TP.xlsx");
  std::ofstream(notABook) << "scores, not a workbook\n";
  PromptRecorder prompts;
  EXPECT_FALSE(ExportScoreTable(ScoreExportType::kExcel, notABook, One(), {}));
  EXPECT_EQ(prompts.ShownTexts(),
            std::vector<std::string>{"Not a workbook that can be read (no zip archive): " + notABook});
  EXPECT_EQ(Slurp(notABook), "scores, not a workbook\n");
}

// A workbook's sheet is named after its file title as a sheet may be named
// (at most 31 characters, none of []:*?/\, no apostrophe at either end), so
// that a file of any name the operator gives is written: a score, then the
// list of scores written into the same workbook, which replaces that sheet
// (the one sheet of its name); the title's characters counted as letters,
// not bytes, and a title stored in Windows-1252 read as the lists show it.
// Before, a title of more than 31 characters or with a "[" failed with
// "Not a sheet name" and no file.
TEST_F(ScoreExportTest, AWorkbooksSheetIsNamedAfterItsFileTitleWhateverTheTitle) {
  if (!Have("openpyxl")) GTEST_SKIP() << "python3-openpyxl is missing";
  Save(kTestee, 1, 10.0);
  AddTestee("T02", "Bo", QelDateTime::FromDate(1980, 1, 1));
  Save("T02", 1, 30.0);
  std::string letters;
  for (int i = 0; i < 40; ++i) letters += "\xC3\xAB";  // 40 "ë", 80 bytes
  const struct {
    const char* what;
    std::string title, sheet;
  } cases[] = {
      {"a clinician's long name", "Patient_scores_for_study_2024_final", "Patient_scores_for_study_2024_f"},
      {"31 characters", std::string(31, 'x'), std::string(31, 'x')},
      {"what a sheet name may not hold", "S[TP]:a*b?c\\d", "S_TP__a_b_c_d"},
      {"apostrophes at the ends", "'quoted'", "_quoted_"},
      {"an apostrophe where the cut ends", std::string(30, 'a') + "'b", std::string(30, 'a') + "_"},
      {"an apostrophe inside", "O'Neil", "O'Neil"},
      {"letters of two bytes", letters, letters.substr(0, 62)},
      {"Windows-1252", "M\xFCller scores", "M\xC3\xBCller scores"},
  };
  // Each case's workbook as the score left it ("one" folder) and after the
  // list (its own), read at once: the sheets and their rows' testees.
  const std::filesystem::path one = dir_.Path() / "one";
  std::filesystem::create_directory(one);
  std::vector<std::string> paths;
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.File(c.title + ".xlsx");
    EXPECT_EQ(CheckExportTitle(path, ScoreExportType::kExcel, false), "") << "the export dialog takes the name";
    PromptRecorder prompts;
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, path, One(), {}));
    paths.push_back((one / (std::to_string(paths.size()) + ".xlsx")).string());
    std::filesystem::copy_file(path, paths.back());
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, path, Many(), {}));
    paths.push_back(path);
    EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{});
    expected += c.sheet + " ['T01']\n" + c.sheet + " ['T01', 'T02']\n";
  }
  std::vector<std::string> command = {
      SystemPython(), "-c",
      "import sys, openpyxl\n"
      "for p in sys.argv[1:]:\n"
      "  for ws in openpyxl.load_workbook(p).worksheets:\n"
      "    print(ws.title, [r[0] for r in ws.iter_rows(min_row=2, values_only=True)])\n"};
  command.insert(command.end(), paths.begin(), paths.end());
  const ProgramResult read = RunProgram(command);
  EXPECT_EQ(read.exitCode, 0) << read.errors;
  EXPECT_EQ(read.output, expected);
}

// A file of any name the system allows (255 bytes, in letters of one byte
// or of two) is written in every format, new and over a file of that name
// (appended to, for text), and read back by the format's reader; nothing
// stays beside it. Before, a name over about 220 bytes failed with "File
// name too long": the new file made beside it had a longer name.
TEST_F(ScoreExportTest, AFileOfTheLongestNameTheSystemAllowsIsWrittenInEveryFormat) {
  if (!Have("openpyxl") || !Have("dbfread")) GTEST_SKIP() << "python3-openpyxl or python3-dbfread is missing";
  OneTemplate templates;
  {
    const std::string made = dir_.File("TP.xlsx");  // its sheet is the task's
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, made, One(), {}));
    templates.bytes = Slurp(made);
    std::filesystem::remove(made);
  }
  // A stem that makes the name 255 bytes with the extension, of the letter.
  const auto stem = [](const std::string& letter, const std::string& extension) {
    std::string text;
    while (text.size() + letter.size() + extension.size() <= 255) text += letter;
    return text + std::string(255 - text.size() - extension.size(), 'x');
  };
  enum class Way { kText, kTableText, kExcel, kDbase, kTemplate };
  const struct {
    const char* what;
    Way way;
    ScoreExportType type;
    const char* read;  // the reader's script: prints the first column of the rows
  } ways[] = {
      {"text", Way::kText, ScoreExportType::kText,
       "import sys\nfor l in open(sys.argv[1], encoding='utf-8').read().splitlines()[1:]: print(l.split('|')[0])\n"},
      {"the table view as text", Way::kTableText, ScoreExportType::kTableText,
       "import sys\nprint(open(sys.argv[1], encoding='utf-8').read().splitlines()[2].split()[1])\n"},
      {"Excel", Way::kExcel, ScoreExportType::kExcel,
       "import sys, openpyxl\n"
       "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2, values_only=True): print(r[0])\n"},
      {"dBase", Way::kDbase, ScoreExportType::kDbase,
       "import sys, dbfread\nfor r in dbfread.DBF(sys.argv[1]): print(list(r.values())[0])\n"},
      {"a template", Way::kTemplate, ScoreExportType::kExcel,
       "import sys, openpyxl\n"
       "for r in openpyxl.load_workbook(sys.argv[1])['TP'].iter_rows(min_row=2, values_only=True): print(r[0])\n"},
  };
  int n = 0;
  for (const auto& w : ways) {
    for (const std::string letter : {"a", "\xC3\xAB"}) {
      SCOPED_TRACE(std::string(w.what) + (letter.size() > 1 ? ", letters of two bytes" : ""));
      const std::filesystem::path folder = dir_.Path() / ("way" + std::to_string(n++));
      std::filesystem::create_directory(folder);
      const std::string extension = ExportExtension(w.type, false);
      const std::string name = stem(letter, extension) + extension;
      ASSERT_EQ(name.size(), 255u);
      ASSERT_TRUE(IsValidUtf8(name));
      const std::string path = (folder / name).string();
      PromptRecorder prompts;
      const auto write = [&](bool again) {
        if (w.way == Way::kTemplate) return ExportScoreTemplate(path, *document_, {}, &templates, 1);
        ScoreExportOptions options;
        options.append = options.dataOnly = again && w.way == Way::kText;
        return ExportAs(w.type, path, options);
      };
      ASSERT_TRUE(write(false)) << ::testing::PrintToString(prompts.ShownTexts());
      // Over the file (a template fills the workbook that is there).
      ASSERT_TRUE(write(true)) << ::testing::PrintToString(prompts.ShownTexts());
      EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{});
      const std::map<Way, std::string> rows = {{Way::kText, "T01\nT01\n"},
                                               {Way::kTableText, "Nlu_tp\n"},
                                               {Way::kExcel, "T01\n"},
                                               {Way::kDbase, "T01\n"},
                                               {Way::kTemplate, "T01\nnorm\n"}};
      EXPECT_EQ(Python(w.read, path), rows.at(w.way));
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
      EXPECT_EQ(names, std::vector<std::string>{name}) << "nothing beside the file";
    }
  }
}

// An append into a file the program holds in use (the project that is
// open, the norms file, the workstation users list) is refused, the file
// left as it was, in words that say which file it is, as a new table over
// it is. Before, the append said only that the file could not be written.
TEST_F(ScoreExportTest, AnAppendIntoAFileInUseSaysWhichFileItIs) {
  const std::string norms = dir_.File("Qel.qen"), users = dir_.File("Qel.qeu");
  std::ofstream(norms) << "the norms";
  std::ofstream(users) << "the users";
  CFileInUseHold normsHeld, usersHeld;
  normsHeld.Hold(norms, FileInUse::kNorms);
  usersHeld.Hold(users, FileInUse::kUsersList);
  const struct {
    std::string path;
    const char* held;
  } files[] = {{path_, "the project that is open"}, {norms, "the norms file"}, {users, "the workstation users list"}};
  ScoreExportOptions append;
  append.append = append.dataOnly = true;
  for (const auto& f : files) {
    SCOPED_TRACE(f.held);
    const std::string before = Slurp(f.path);
    const std::string is = "File \"" + f.path + "\" is " + f.held;
    PromptRecorder prompts;
    EXPECT_FALSE(ExportScoreTable(ScoreExportType::kText, f.path, One(), append));
    EXPECT_FALSE(ExportScoreTable(ScoreExportType::kText, f.path, One(), {}));
    EXPECT_EQ(prompts.ShownTexts(),
              (std::vector<std::string>{is + ": nothing is added to it.", is + ": no other file takes its place."}));
    EXPECT_EQ(Slurp(f.path), before);
  }
}

// A testee whose surname an older program stored in Windows-1252 (bytes
// 4D FC 6C 6C 65 72), beside a first name stored in UTF-8: every export
// writes the names as the lists show them, and the files are read by other
// programs' readers.
TEST_F(ScoreExportTest, ANameStoredInWindows1252ReadsInEveryFileAsInTheList) {
  const std::string stored = "M\xFCller";
  const std::string shown = "M\xC3\xBCller";
  ASSERT_EQ(TextAsUtf8(stored), shown);  // as the lists show it
  CTesteeInfo testee;
  testee.m_testee = kTestee;
  testee.m_firstName = "Zo\xC3\xAB";
  testee.m_surname = stored;
  testee.m_sex = 1;
  testee.m_preference = 1;
  testee.m_dateBirth = QelDateTime::FromDate(1990, 1, 1);
  ASSERT_TRUE(project_->project.WriteTestee(testee, project_->writer, nullptr, true, false));
  CTesteeInfo read;
  ASSERT_TRUE(store_->ReadTestee(kTestee, &read));
  ASSERT_EQ(read.m_surname, stored);
  Save(kTestee, 1, 10.0);
  document_ = Computed(task_);
  ASSERT_EQ(document_->m_surname, stored);

  // Text: one score and the list of scores.
  for (const bool many : {false, true}) {
    const std::string path = dir_.File(many ? "T_TP.txt" : "S_TP.txt");
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, path, many ? Many() : One(), {}));
    EXPECT_NE(Slurp(path).find("|Zo\xC3\xAB|" + shown + "|"), std::string::npos) << Slurp(path);
  }

  // Excel: a new workbook of one score, then the list written into it; each
  // part read by xmllint, the cells by openpyxl.
  const std::string book = dir_.File("S_TP.xlsx");
  const char kReadNames[] =
      "import sys, zipfile, subprocess, tempfile, os, openpyxl\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "with tempfile.TemporaryDirectory() as d:\n"
      "  for n in z.namelist():\n"
      "    if not n.endswith(('.xml', '.rels')): continue\n"
      "    p = z.extract(n, d)\n"
      "    r = subprocess.run(['xmllint', '--noout', p], capture_output=True, text=True)\n"
      "    if r.returncode: print('xmllint refuses', n, r.stderr)\n"
      "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
      "  for row in ws.iter_rows(min_row=2, values_only=True): print(ws.title, row[2], row[3])\n";
  const bool readers = Have("openpyxl") && HaveProgram("xmllint");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, book, One(), {}));
  if (readers) EXPECT_EQ(Python(kReadNames, book), "S_TP Zo\xC3\xAB " + shown + "\n");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, book, Many(), {}));
  if (readers) EXPECT_EQ(Python(kReadNames, book), "S_TP Zo\xC3\xAB " + shown + "\n");

  // dBase: the letter as the code page holds it.
  const std::string table = dir_.File("S_TP.dbf");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kDbase, table, One(), {}));
  EXPECT_NE(Slurp(table).find("Zo\xEB"), std::string::npos);
  EXPECT_NE(Slurp(table).find(stored), std::string::npos);
  if (Have("dbfread")) {
    EXPECT_NE(Python(kReadDbf, table).find("['T01', '', 'Zo\xC3\xAB', '" + shown + "', 'Female'"), std::string::npos)
        << Python(kReadDbf, table);
  }
}

TEST(ScoreExportTypes, EachTypeTakesTheTablesThatFitItsFile) {
  struct Case {
    int variables;
    bool tester;
    bool excel, dbase;
  } const cases[] = {
      {240, true, true, false}, {239, true, true, true}, {240, false, true, true}, {241, false, false, false}};
  for (const Case& c : cases) {
    const int columns = ScoreTableColumns(c.variables, c.tester);
    EXPECT_EQ(columns, c.variables + (c.tester ? 16 : 13));
    EXPECT_TRUE(ScoreTableFits(ScoreExportType::kText, c.variables, columns));
    EXPECT_EQ(ScoreTableFits(ScoreExportType::kExcel, c.variables, columns), c.excel) << c.variables;
    EXPECT_EQ(ScoreTableFits(ScoreExportType::kDbase, c.variables, columns), c.dbase) << c.variables;
  }
}

TEST(ScoreExportNames, TitlesExtensionsAndLimits) {
  EXPECT_EQ(ExportDefaultName(ScoreExportType::kText, false, false, false, 1, "TP"), "S_TP");
  EXPECT_EQ(ExportDefaultName(ScoreExportType::kDbase, false, false, false, 3, "TP"), "T_TP");
  EXPECT_EQ(ExportDefaultName(ScoreExportType::kTableBitmap, true, true, false, 1, "TP"), "Line_TP");
  EXPECT_EQ(ExportDefaultName(ScoreExportType::kTableBitmap, true, false, false, 1, "TP"), "Z_TP");
  EXPECT_EQ(ExportDefaultName(ScoreExportType::kTableText, false, false, true, 1, "TP"), "Table_TP_series");
  EXPECT_EQ(ExportExtension(ScoreExportType::kExcel, false), ".xlsx");
  EXPECT_EQ(ExportExtension(ScoreExportType::kDbase, true), "");
  EXPECT_EQ(CheckExportTitle("/tmp/ABCDEFGHI.dbf", ScoreExportType::kDbase, false),
            "Too long file name! MaxLen=8 chars!");
  EXPECT_EQ(CheckExportTitle("/tmp/ABCDEFGH.dbf", ScoreExportType::kDbase, false), "");
  EXPECT_EQ(CheckExportTitle("/tmp/" + std::string(32, 'x') + ".txt", ScoreExportType::kText, false),
            "Too long file name! MaxLen=31 chars!");
  // The limits count characters, not the bytes of their UTF-8.
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += "\xC3\xAB";
  EXPECT_EQ(CheckExportTitle("/tmp/" + eight + ".dbf", ScoreExportType::kDbase, false), "");
  EXPECT_EQ(CheckExportTitle("/tmp/" + eight + "x.dbf", ScoreExportType::kDbase, false),
            "Too long file name! MaxLen=8 chars!");
  // An Excel workbook may have any name (its sheet takes what a sheet holds).
  EXPECT_EQ(MaxExportTitleLength(ScoreExportType::kExcel, false), 256);
  EXPECT_EQ(CheckExportTitle("/tmp/Patient_scores_for_study_2024_final.xlsx", ScoreExportType::kExcel, false), "");
}

// The names in the target's folder, the target's bytes (empty when missing).
std::string FolderAndTarget(const std::string& folder, const std::string& target) {
  std::string out;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) out += name + "\n";
  return out + "--\n" + (std::filesystem::exists(target) ? Slurp(target) : std::string("(missing)"));
}

TEST_F(ScoreExportTest, AnExportStoppedHalfwayLeavesTheTargetAsItWasAndNothingBesideIt) {
  AddTestee("T02", "Bo", QelDateTime::FromDate(1980, 1, 1));
  Save(kTestee, 1, 10.0);
  Save(kTestee, 2, 20.0);
  Save("T02", 1, 30.0);
  const struct {
    ScoreExportType type;
    const char* name;
  } kTypes[] = {{ScoreExportType::kText, "t_tp.txt"},
                {ScoreExportType::kExcel, "T_TP.xlsx"},
                {ScoreExportType::kDbase, "T_TP.dbf"}};
  for (const auto& c : kTypes) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? " over an existing file" : " where no file is"));
      const std::filesystem::path folder = dir_.Path() / (std::string("out_") + (existing ? "1" : "0") + c.name);
      std::filesystem::create_directory(folder);
      const std::string path = (folder / c.name).string();
      // An existing file: the table of one score.
      if (existing) ASSERT_TRUE(ExportScoreTable(c.type, path, One(), {}));
      const std::string before = FolderAndTarget(folder.string(), path);
      // Stops at the second row written: reading and a row are done.
      std::vector<std::string> steps;
      const ProgressReport stopAtSecondRow = [&](const std::string& what, size_t done, size_t total) {
        steps.push_back(what + " " + std::to_string(done) + "/" + std::to_string(total));
        return !(what == "Writing the rows" && done == 1);
      };
      EXPECT_FALSE(ExportScoreTable(c.type, path, Many(), {}, stopAtSecondRow));
      EXPECT_EQ(FolderAndTarget(folder.string(), path), before);
      EXPECT_EQ(steps,
                (std::vector<std::string>{"Reading the scores 0/3", "Reading the scores 1/3", "Reading the scores 2/3",
                                          "Writing the rows 0/3", "Writing the rows 1/3"}));
      // Not stopped: the file is written whole.
      ASSERT_TRUE(ExportScoreTable(c.type, path, Many(), {}, [](const std::string&, size_t, size_t) { return true; }));
      EXPECT_NE(FolderAndTarget(folder.string(), path), before);
    }
  }
}

// Exports of many scores (text, dBase, a new workbook and one written into)
// onto a disk that fills up halfway through the rows (a file system of its
// own, filled but for two pages; or a file-size limit where none can be
// mounted). Each says that the disk is full, naming the file, and leaves the
// target as it was: no new file, an existing one with exactly its bytes
// (appended to or replaced), nothing beside it; nothing is printed.
TEST_F(ScoreExportTest, AnExportThatFillsTheDiskIsToldAndLeavesTheTargetAsItWas) {
  // 400 testees with one score each: about 40 KB of text, 200 KB of dBase.
  const std::vector<std::string> testees = AddStoredScores(400, "M");
  ScoreExportSource many;
  many.store = store_.get();
  many.testees = testees;
  many.model = kModel;
  many.task = kCode;

  FullDisk disk;
  if (disk.GetKind() == FullDisk::Kind::kFileSizeLimit) {
    std::cout << "No file system of its own (" << disk.WhyNotMounted() << "): a file-size limit stands in\n";
  }
  const std::string reason =
      disk.FullError() == ENOSPC ? "the disk is full" : "the file would be larger than the system allows";
  const struct {
    ScoreExportType type;
    const char* name;
    bool existing;
    bool append;
  } kCases[] = {
      {ScoreExportType::kText, "T_TP.txt", false, false},  {ScoreExportType::kText, "T_TP.txt", true, false},
      {ScoreExportType::kText, "T_TP.txt", true, true},    {ScoreExportType::kDbase, "T_TP.dbf", false, false},
      {ScoreExportType::kDbase, "T_TP.dbf", true, false},  {ScoreExportType::kExcel, "T_TP.xlsx", false, false},
      {ScoreExportType::kExcel, "T_TP.xlsx", true, false},
  };
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.existing ? " over an existing file" : " where no file is") +
                 (c.append ? ", appended to" : ""));
    const std::filesystem::path folder = disk.Folder() / ("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    const std::string path = (folder / c.name).string();
    if (c.existing) {
      ASSERT_TRUE(ExportScoreTable(c.type, path, One(), {}));
    }
    const std::string before = FolderAndTarget(folder.string(), path);
    ScoreExportOptions options;
    options.append = options.dataOnly = c.append;
    const std::string seen = disk.RunWithRoom(8192, [&] {
      PromptRecorder prompts;
      // What a library of the program prints is no message to the operator.
      testing::internal::CaptureStderr();
      const bool written = ExportScoreTable(c.type, path, many, options);
      const std::string printed = testing::internal::GetCapturedStderr();
      std::string out = written ? "written" : "not written";
      for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
      if (!printed.empty()) out += "\nprinted: " + printed;
      return out;
    });
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "not written") << seen;
    EXPECT_NE(seen.find(reason), std::string::npos) << seen;
    EXPECT_NE(seen.find(path), std::string::npos) << seen;
    EXPECT_EQ(seen.find("State:"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("printed:"), std::string::npos) << seen;
    const std::string after = FolderAndTarget(folder.string(), path);
    EXPECT_TRUE(after == before) << "the folder and the target changed; they now begin\n" << after.substr(0, 300);
    // With room, the same export is written whole.
    ASSERT_TRUE(ExportScoreTable(c.type, path, many, options));
  }
  const std::string text = Slurp((disk.Folder() / "case0" / "T_TP.txt").string());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(testees.size()) + 1);
}

// The project's scores, the task bound to a plug-in whose second score
// variable has no name.
class NamelessVariablePlugIn final : public CProjectScoreStore {
 public:
  explicit NamelessVariablePlugIn(CQelProject& project) : CProjectScoreStore(project) {
    m_library.scoreVariables = m_variables;
    m_library.scoreVariableCount = 3;
  }
  bool ReadTask(const std::string& model, const std::string& task, CExpModelTask* out) override {
    if (!CProjectScoreStore::ReadTask(model, task, out)) return false;
    out->library = &m_library;
    return true;
  }

 private:
  const TaskVariableDef m_variables[3] = {{"Nlu_tp", nullptr, "%.0f", "Number of taps", 0x10001u, 1},
                                          {"", nullptr, "%.1f", "Mean tap time", 0x20002u, 1},
                                          {"Slu_tp", nullptr, "%.2f", "SD of tap time", 0x30003u, 1}};
  CTaskLibrary m_library;
};

// Exports that fail after their target was opened, for each cause met in
// use: the model's task gone from the project (another workstation removed
// the model after the list was shown), a variable without a name (of the
// task's plug-in, or of the score shown), a disk that fills up halfway
// through the rows, a template without the task's sheet. In every format,
// over an existing file, where no file is, and appended to: the export says
// it failed, telling the operator in words naming the file what became of
// it; the target keeps exactly its bytes, no file is made and nothing is
// left beside it.
TEST_F(ScoreExportTest, AFailedExportLeavesTheTargetAsItWasWhateverTheCauseFormatAndTarget) {
  enum class Cause { kTaskGone, kPlugInNameless, kShownNameless, kDiskFull, kTemplateWithoutSheet };
  enum class Format { kText, kExcel, kDbase, kTemplate };
  enum class Target { kNone, kExisting, kAppended };
  const char* const kCauseNames[] = {"the model's task gone", "a plug-in's variable without a name",
                                     "a shown variable without a name", "a full disk", "no sheet in the template"};
  const char* const kFormatNames[] = {"text", "Excel", "dBase", "Excel from a template"};
  const char* const kTargetNames[] = {"where no file is", "over an existing file", "appended to a file"};

  // 400 testees with one score each: more than a nearly full disk takes.
  const std::vector<std::string> many = AddStoredScores(400, "M");
  NamelessVariablePlugIn namelessPlugIn(project_->project);
  std::unique_ptr<CScoreDocument> shownNameless = Computed(task_);
  {
    std::vector<ScoreVariable> variables(3);
    variables[0].name = "Nlu_tp";
    variables[1].name = "";
    variables[2].name = "Slu_tp";
    shownNameless->Sheet().SetVariables(variables, {1.0, 2.0, 3.0});
    shownNameless->Sheet().Fill(ScoreView::kBasic);
    ASSERT_EQ(shownNameless->Sheet().ListedNames().size(), 3u);
  }
  // A template whose only sheet is not the task's.
  OneTemplate templates;
  const std::string other = dir_.File("Other.xlsx");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, other, One(), {}));
  templates.bytes = Slurp(other);

  FullDisk disk;
  const std::string reason =
      disk.FullError() == ENOSPC ? "the disk is full" : "the file would be larger than the system allows";
  int n = 0;
  for (const Cause cause : {Cause::kTaskGone, Cause::kPlugInNameless, Cause::kShownNameless, Cause::kDiskFull,
                            Cause::kTemplateWithoutSheet}) {
    for (const Format format : {Format::kText, Format::kExcel, Format::kDbase, Format::kTemplate}) {
      if ((format == Format::kTemplate) != (cause == Cause::kTemplateWithoutSheet)) continue;
      for (const Target target : {Target::kNone, Target::kExisting, Target::kAppended}) {
        if (target == Target::kAppended && format != Format::kText) continue;  // only text is appended to
        SCOPED_TRACE(std::string(kCauseNames[static_cast<int>(cause)]) + ", " + kFormatNames[static_cast<int>(format)] +
                     ", " + kTargetNames[static_cast<int>(target)]);
        const ScoreExportType type = format == Format::kText    ? ScoreExportType::kText
                                     : format == Format::kDbase ? ScoreExportType::kDbase
                                                                : ScoreExportType::kExcel;
        const std::filesystem::path folder = disk.Folder() / ("case" + std::to_string(n++));
        std::filesystem::create_directory(folder);
        const std::string path =
            (folder / (format == Format::kTemplate ? "S_TP" : "T_TP")).string() + ExportExtension(type, false);
        const bool existed = target != Target::kNone;
        // The operator's file: the table of one score.
        if (existed) ASSERT_TRUE(ExportScoreTable(type, path, One(), {}));
        const std::string before = FolderAndTarget(folder.string(), path);

        ScoreExportSource source;
        source.store = store_.get();
        source.model = kModel;
        source.task = kCode;
        source.testees = many;
        if (cause == Cause::kPlugInNameless) source.store = &namelessPlugIn;
        if (cause == Cause::kTaskGone) source.model = "Gone";
        if (cause == Cause::kShownNameless) source = ScoreExportSource{shownNameless.get()};
        ScoreExportOptions options;
        options.append = options.dataOnly = target == Target::kAppended;
        const auto exportIt = [&] {
          PromptRecorder prompts;
          const bool written = format == Format::kTemplate
                                   ? ExportScoreTemplate(path, *document_, options, &templates, 1)
                                   : ExportScoreTable(type, path, source, options);
          std::string out = written ? "written" : "not written";
          for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
          return out;
        };
        const std::string seen = cause == Cause::kDiskFull ? disk.RunWithRoom(8192, exportIt) : exportIt();

        const std::string told = FileNotWrittenText(path, 0, existed);
        switch (cause) {
          case Cause::kTaskGone: {
            // The project names what is missing, once; the export, the file.
            const std::string missing =
                "Task \"" + std::string(kCode) + "\" (model \"Gone\")\nmissing in project \"" + path_ + "\"!\n";
            EXPECT_EQ(seen, "not written\n" + missing + told);
            break;
          }
          case Cause::kPlugInNameless:
          case Cause::kShownNameless:
            EXPECT_EQ(seen, "not written\n" + told);
            break;
          case Cause::kDiskFull:
            EXPECT_EQ(seen, "not written\nThe file could not be written: " + reason + ".\n" + path + "\n" +
                                (existed ? "It is left as it was." : "No file was made."));
            break;
          case Cause::kTemplateWithoutSheet:
            EXPECT_EQ(seen, "not written\n" +
                                std::string(existed ? "The file holds no sheet \"TP\" of a score "
                                                      "template; it is left as it was:\n"
                                                    : "The template holds no sheet \"TP\"; no file "
                                                      "was made:\n") +
                                path);
            break;
        }
        const std::string after = FolderAndTarget(folder.string(), path);
        EXPECT_TRUE(after == before) << "the folder and the target changed: before\n"
                                     << before.substr(0, 300) << "\nafter\n"
                                     << after.substr(0, 300);
      }
    }
  }
  EXPECT_EQ(n, 30);
}

// A project whose task's plug-in is missing and whose lists say the score has
// five variables, though another workstation has since stored one of three.
class StaleListsStore final : public EmptyScoreStore {
 public:
  std::string GetPath() const override { return "/studies/Stale.qep"; }
  std::string GetName() const override { return "Stale"; }
  bool ReadTestee(const std::string& id, CTesteeInfo* out) override {
    out->m_testee = id;
    return true;
  }
  bool ReadScore(const ScoreKey&, const QelDateTime*, StoredScore* out) override {
    out->variables.assign(3, ScoreVariable{});
    out->variables[0].name = "A_tp";
    out->variables[1].name = "B_tp";
    out->variables[2].name = "C_tp";
    for (ScoreVariable& v : out->variables) v.format = "%.1f";
    out->values = {1.3, 2.5, 3.7};
    out->assessmentDate = QelDateTime::FromDate(2020, 7, 1, 10, 30, 0);
    return true;
  }
  std::vector<uint32_t> GetAssessments(const std::string&, const std::string&, const std::string&) override {
    return {1};
  }
  std::vector<uint32_t> GetVariableCounts(const std::string&, const std::string&, const std::string&) override {
    return {5};
  }
};

TEST(ScoreExportStaleLists, WithoutThePlugInTheStoredScoreNamesTheColumnsThoughTheListsClaimMore) {
  TempFolder dir;
  StaleListsStore store;
  ScoreExportSource source;
  source.store = &store;
  source.testees = {"T01"};
  source.model = "Model A";
  source.task = "TP";
  const std::string path = dir.File("T_TP.txt");
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, path, source, {}));
  const std::string text = Slurp(path);
  EXPECT_NE(text.find("|AssNo|A_tp|B_tp|C_tp\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("|Model A|TP|1|1.3|2.5|3.7\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace test
}  // namespace qel
