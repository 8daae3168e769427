// The score export dialog under the X server, as the operator works it from
// the score dialog: "Template with graph" filled from the norms file's
// template of the task in the Language setting's language (one stored, none
// stored, one damaged), the dialog's help in three languages, the testees a
// list export will hold, and the picture of a table as wide as the table.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <wx/dcmemory.h>

#include "common/ui/WxText.h"
#include "core/settings/SystemSettings.h"
#include "core/ui/ListCtrlQel.h"
#include "db/norms/NormDatabase.h"
#include "db/tests/support/DbTestTools.h"
#include "scores/ScoreTemplates.h"
#include "scores/tests/ScoreTestProject.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/DlgScoreExport.h"
#include "scores/ui/DlgScoreList.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "tests/support/gui/WxControls.h"
#include "ui/ui/DlgHelp.h"

namespace qel {
namespace test {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string("(missing)");
}

std::string Python(const std::string& script, const std::string& path) {
  const ProgramResult r = RunPython(script, {path});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

bool HaveOpenpyxl() { return HavePythonModule("openpyxl"); }

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

// A file stored in the norms file for a task and a language.
struct StoredFile {
  std::string task;
  int language = 1;
  std::string bytes;
};

// A norms file as the program reads it: its Z-functions (none needed here)
// and its table of data files holding the files given; without that table
// when `dataFiles` is false.
void MakeNormsFile(const std::string& path, const std::vector<StoredFile>& files, bool dataFiles = true) {
  std::string sql =
      "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, "
      "AgeMinIndex INTEGER, AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB);\n";
  if (dataFiles) {
    sql +=
        "CREATE TABLE DataFiles (Task VARCHAR(255), Language INTEGER, DataType INTEGER, FileType INTEGER, "
        "FileAttr INTEGER, FileCode INTEGER, FileName VARCHAR(255), FileTime DATETIME, FileLen INTEGER, "
        "FileData BLOB);\n";
  }
  for (const StoredFile& f : files) {
    sql += "INSERT INTO DataFiles VALUES ('" + f.task + "', " + std::to_string(f.language) + ", 1, 1, 0, 0, '" +
           f.task + ".xlsx', '2025.01.02 03:04:05', " + std::to_string(f.bytes.size()) + ", X'" + Hex(f.bytes) +
           "');\n";
  }
  const ProgramResult r = RunSqlShell("sqlite3", path, sql);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

// The loaded plug-ins as the norms file sees them: none take norms here.
class NoNormRecords final : public ITaskNormRecords {
 public:
  void ResetAll() override {}
  int AddFunction(const char*, const char*, int, double, double, const double*, int) override { return 0; }
};

// The export dialog the score dialog shows now; null when none is open.
CDlgScoreExport* ShownExporter() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* dialog = dynamic_cast<CDlgScoreExport*>(window); dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

wxButton* ButtonLabelled(wxWindow* parent, const char* label) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == label) return button;
  }
  return nullptr;
}

// The operator at the score dialog's export, on each tick of the modal
// loops: once the export dialog shows, chooses Excel, ticks "Template with
// graph" (unless told not to) and clicks Save; at the file chooser notes
// the filter it lists the files by, picks the file and clicks Save; once
// the chooser has gone, an export dialog still open (nothing was written)
// is closed. Gives up after a minute.
class TemplateExportOperator : public wxTimer {
 public:
  explicit TemplateExportOperator(std::string path, bool withTemplate = true)
      : m_path(std::move(path)), m_withTemplate(withTemplate) {
    Start(kTickMs);
  }
  const std::string& Filter() const { return m_filter; }
  bool Saved() const { return m_clicked; }
  bool ClosedUnwritten() const { return m_closed; }
  bool GaveUp() const { return m_gaveUp; }

  void Notify() override {
    CDlgScoreExport* exporter = ShownExporter();
    if (!exporter) return;
    if (++m_ticks > kGiveUpTicks) {
      m_gaveUp = true;
      FileChooserCancel(exporter->GetTitle().utf8_string());
      exporter->EndModal(wxID_CANCEL);
      return;
    }
    const std::string title = exporter->GetTitle().utf8_string();
    if (!m_started) {
      m_started = true;
      Choose(FindControl<wxRadioButton>(exporter, CDlgScoreExport::kIdExcel));
      Tick(FindControl<wxCheckBox>(exporter, CDlgScoreExport::kIdTemplate), m_withTemplate);
      wxButton* save = ButtonLabelled(exporter, "Save");
      exporter->CallAfter([save] { SendControlEvent(save, wxEVT_BUTTON, 0); });
      return;
    }
    const std::optional<std::string> typed = FileChooserTypedName(title);
    if (!m_picked) {
      if (typed) m_filter = FileChooserFilterName(title).value_or("");
      m_picked = FileChooserPick(title, m_path);
    } else if (!m_clicked) {
      if (typed == m_path.substr(m_path.find_last_of('/') + 1) && FileChooserCanAccept(title)) {
        m_clicked = FileChooserClickAccept(title);
      }
    } else if (!typed) {
      m_closed = true;
      exporter->EndModal(wxID_CANCEL);
    }
  }

 private:
  static constexpr int kTickMs = 50;
  static constexpr int kGiveUpTicks = 60000 / kTickMs;
  std::string m_path;
  bool m_withTemplate = true;
  std::string m_filter;
  int m_ticks = 0;
  bool m_started = false;
  bool m_picked = false;
  bool m_clicked = false;
  bool m_closed = false;
  bool m_gaveUp = false;
};

class ScoreExportDialogTest : public ScoreProjectTest {
 protected:
  void SetUp() override {
    ScoreProjectTest::SetUp();
    m_language = g_Language;
    SetScoreTemplates(&m_templates);
  }
  void TearDown() override {
    SetScoreTemplates(nullptr);
    g_Language = m_language;
    m_norms.Close();
    wxTheApp->ProcessIdle();
    ScoreProjectTest::TearDown();
  }
  // The program's template of the task: a graph sheet with a chart of the
  // task's sheet, whose columns are the score table's.
  std::string TemplateWorkbook() {
    const std::string made = dir_.File("made.xlsx");
    Python(
        "import sys, openpyxl\n"
        "from openpyxl.chart import BarChart, Reference\n"
        "wb = openpyxl.Workbook()\n"
        "g = wb.active\n"
        "g.title = 'Graph'\n"
        "g['A1'] = 'Tapping profile'\n"
        "t = wb.create_sheet('TP')\n"
        "t.append(['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp'])\n"
        "c = BarChart()\n"
        "c.add_data(Reference(t, min_col=4, min_row=1, max_row=3), titles_from_data=True)\n"
        "g.add_chart(c, 'A3')\n"
        "wb.save(sys.argv[1])\n",
        made);
    const std::string bytes = FileBytes(made);
    std::filesystem::remove(made);
    return bytes;
  }
  NoNormRecords m_records;
  CNormDatabase m_norms{m_records};
  CNormScoreTemplates m_templates{m_norms};
  int m_language = 0;
};

// Export > Excel > "Template with graph" > Save, to a new file, from the
// score dialog of a finished run: the norms file's template of the task in
// the Language setting's language becomes the file, its task's sheet
// filled and its chart kept. A template missing for that language names the
// language as it is set; a template the program cannot open (damaged, or an
// Excel 97-2000 file) is told so; a norms file whose templates cannot be
// read (no table of them, one larger than the program reads) is told in one
// message with the reason; each leaves no file and nothing beside it. The chooser lists the
// workbooks by their own file type.
TEST_F(ScoreExportDialogTest, TheTemplateComesFromTheNormsFileInTheLanguageSet) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  const std::string workbook = TemplateWorkbook();
  const std::string oldExcel = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
  struct Case {
    const char* what;
    std::vector<StoredFile> files;
    int language;
    bool norms;        // a norms file is there
    bool dataFiles;    // it has its table of data files
    std::string told;  // "%s": the file chosen, "%n" the norms file; empty: written, nothing told
  } const cases[] = {
      {"a template for the task and language", {{"TP", 1, workbook}, {"XX", 1, "other"}}, 1, true, true, ""},
      {"the Dutch template, Dutch set", {{"TP", 1, "english"}, {"TP", 2, workbook}}, 2, true, true, ""},
      {"none for the language set",
       {{"TP", 1, workbook}},
       2,
       true,
       true,
       "Missing template:\r\nlanguage \"Dutch\"\r\ntask \"TP\"!"},
      {"none for the default language",
       {{"TP", 1, workbook}},
       0,
       true,
       true,
       "Missing template:\r\nlanguage \"Default\"\r\ntask \"TP\"!"},
      {"none for the task",
       {{"XX", 3, workbook}},
       3,
       true,
       true,
       "Missing template:\r\nlanguage \"Italian\"\r\ntask \"TP\"!"},
      {"a damaged template",
       {{"TP", 1, workbook.substr(0, workbook.size() / 2)}},
       1,
       true,
       true,
       "The stored template of task \"TP\" (language \"English\") cannot be opened as an Excel workbook (.xlsx): it "
       "is damaged.\n%s\nNo file was made."},
      {"an Excel 97-2000 template",
       {{"TP", 1, oldExcel}},
       1,
       true,
       true,
       "The stored template of task \"TP\" (language \"English\") is an Excel 97-2000 workbook (.xls); the program "
       "fills Excel workbooks (.xlsx) only.\n%s\nNo file was made."},
      {"a norms file without stored files",
       {},
       1,
       true,
       false,
       "The norms file \"%n\" holds no table of stored files (\"DataFiles\").\r\nError while reading templates!"},
      {"a template larger than the program reads",
       {{"TP", 1, workbook + std::string(kMaxNormDataFileBytes, ' ')}},
       1,
       true,
       true,
       "The norms file \"%n\": the file \"TP.xlsx\" stored for task \"TP\" holds " +
           std::to_string(workbook.size() + kMaxNormDataFileBytes) + " bytes, more than the " +
           std::to_string(kMaxNormDataFileBytes) + " the program reads.\r\nError while reading templates!"},
      {"no norms file", {}, 1, false, false, "Missing template:\r\nlanguage \"English\"\r\ntask \"TP\"!"},
  };
  CExpModelTask task = FinishedRun();
  CDlgScore score(nullptr, Computed(task));
  ASSERT_TRUE(score.ExportButton()->IsShown());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = dir_.Path() / ("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    const std::string normsPath = (folder / "norms" / "Qel.qen").string();
    std::filesystem::create_directory(folder / "norms");
    if (c.norms) MakeNormsFile(normsPath, c.files, c.dataFiles);
    m_norms.SetPath(c.norms ? normsPath.c_str() : "", "");
    g_Language = c.language;
    const std::string path = (folder / "S_TP.xlsx").string();
    PromptRecorder prompts;
    TemplateExportOperator at(path);
    wxCommandEvent click(wxEVT_BUTTON, score.ExportButton()->GetId());
    click.SetEventObject(score.ExportButton());
    score.ExportButton()->GetEventHandler()->ProcessEvent(click);
    at.Stop();
    ASSERT_FALSE(at.GaveUp());
    EXPECT_TRUE(at.Saved());
    EXPECT_EQ(at.Filter(), "Excel workbooks (*.xlsx)");
    // The norms file is closed again.
    EXPECT_FALSE(m_norms.IsOpen());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    if (c.told.empty()) {
      EXPECT_FALSE(at.ClosedUnwritten());
      EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{});
      EXPECT_EQ(names, (std::vector<std::string>{"S_TP.xlsx", "norms"}));
      EXPECT_EQ(Python("import sys, openpyxl, zipfile\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "print(wb.sheetnames, wb['Graph']['A1'].value)\n"
                       "for row in wb['TP'].iter_rows(values_only=True): print(list(row))\n"
                       "print([n for n in zipfile.ZipFile(sys.argv[1]).namelist() if '/charts/' in n])\n",
                       path),
                "['Graph', 'TP'] Tapping profile\n"
                "['TesteeId', 'Age', 'Tlu_tp', 'Nlu_tp']\n"
                "['T01', 30.5, 3.5, 3]\n"
                "['norm', None, None, None]\n"
                "['xl/charts/chart1.xml']\n");
    } else {
      std::string told = c.told;
      if (const size_t mark = told.find("%s"); mark != std::string::npos) told.replace(mark, 2, path);
      if (const size_t mark = told.find("%n"); mark != std::string::npos) told.replace(mark, 2, normsPath);
      EXPECT_TRUE(at.ClosedUnwritten());
      EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{told});
      EXPECT_EQ(names, std::vector<std::string>{"norms"});
    }
  }
}

// Export > Excel > Save from the score dialog, the file chooser given a
// clinician's long name of 35 characters: the chooser takes it, the
// workbook is written and nothing is told; its sheet holds the title's
// first 31 characters. Before, the export failed with "Not a sheet name"
// and left no file.
TEST_F(ScoreExportDialogTest, AWorkbookOfALongNameIsWrittenWithTheSheetNamedAfterIt) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is missing";
  CExpModelTask task = FinishedRun();
  CDlgScore score(nullptr, Computed(task));
  const std::string path = dir_.File("Patient_scores_for_study_2024_final.xlsx");
  PromptRecorder prompts;
  TemplateExportOperator at(path, false);
  wxCommandEvent click(wxEVT_BUTTON, score.ExportButton()->GetId());
  click.SetEventObject(score.ExportButton());
  score.ExportButton()->GetEventHandler()->ProcessEvent(click);
  at.Stop();
  ASSERT_FALSE(at.GaveUp());
  EXPECT_TRUE(at.Saved());
  EXPECT_FALSE(at.ClosedUnwritten());
  EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{});
  EXPECT_EQ(Python("import sys, openpyxl\n"
                   "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                   "  print(ws.title, [r[0] for r in ws.iter_rows(values_only=True)])\n",
                   path),
            "Patient_scores_for_study_2024_f ['TesteeId', 'T01']\n");
}

// "Help" (1335) opens "Score export Help" with the table export's or the
// graph export's text in the Language setting's language, at full size.
TEST_F(ScoreExportDialogTest, HelpExplainsTheTableOrTheGraphExportInTheLanguageSet) {
  CExpModelTask task = FinishedRun();
  CDlgScore score(nullptr, Computed(task));
  const struct {
    bool graph;
    int language;
    uint32_t text;
    const char* words;  // a phrase of the text
  } cases[] = {
      {false, 1, 256, "Append data to file"},
      {false, 0, 256, "at most 256 characters for the table views"},
      {false, 2, 354, "Meerdere proefpersonen"},
      {false, 3, 355, "Esportare i punteggi"},
      {true, 1, 257, "Graph export"},
      {true, 2, 356, "Grafiek exporteren"},
      {true, 3, 357, "Esportare il grafico"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.text));
    g_Language = c.language;
    if (c.graph) score.ShowView(ScoreView::kZ);
    CDlgScoreExport exporter(&score, score, c.graph);
    wxButton* help = FindControl<wxButton>(&exporter, CDlgScoreExport::kIdHelp);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsShown());
    EXPECT_EQ(help->GetToolTipText(), "Some explanations for this dialog");
    EXPECT_EQ(exporter.HelpTextId(), c.text);
    std::string title, text, shown;
    int percent = 0;
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<CDlgHelp*>(w);
        if (!dialog || !dialog->IsModal()) continue;
        title = dialog->GetTitle().utf8_string();
        text = dialog->GetText();
        shown = dialog->GetView()->GetShownText();
        percent = dialog->GetPercent();
        dialog->EndModal(wxID_CANCEL);
      }
    });
    SendControlEvent(help, wxEVT_BUTTON, 0);
    EXPECT_EQ(title, "Score export Help");
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(text, LoadProgramText(c.text));
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
    score.ShowView(ScoreView::kBasic);
  }
}

// A list export of several testees shows their ids in list 1189 beside the
// testee field (arrow 1237), in list order; of one testee, or of a single
// score, neither shows.
TEST_F(ScoreExportDialogTest, AListExportShowsTheTesteesTheFileWillHold) {
  const std::vector<std::string> testees = {"T01", "Zoe O'Neil", "T02"};
  CDlgScoreExport many(nullptr, *store_, testees, kModel, kCode);
  auto* list = FindControl<wxListBox>(&many, CDlgScoreExport::kIdTestees);
  auto* arrow = FindControl<wxStaticText>(&many, CDlgScoreExport::kIdTesteesArrow);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(list->IsShown());
  EXPECT_TRUE(arrow->IsShown());
  ASSERT_EQ(list->GetCount(), 3u);
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(list->GetString(i).utf8_string(), testees[i]);
  EXPECT_EQ(many.DefaultName(), "T_TP");
  EXPECT_GT(many.GetIcons().GetIconCount(), 0u);
  EXPECT_NE(wxWindow::FindWindowByLabel("<<3 in list>>", &many), nullptr);
  // The list lies within the dialog, beside the identification.
  const wxRect inside(wxPoint(0, 0), many.GetClientSize());
  EXPECT_TRUE(inside.Contains(list->GetRect())) << "list " << list->GetRect().x << "," << list->GetRect().width;

  CDlgScoreExport one(nullptr, *store_, {"T01"}, kModel, kCode);
  EXPECT_FALSE(FindControl<wxListBox>(&one, CDlgScoreExport::kIdTestees)->IsShown());
  EXPECT_FALSE(FindControl<wxStaticText>(&one, CDlgScoreExport::kIdTesteesArrow)->IsShown());
  EXPECT_EQ(one.DefaultName(), "S_TP");
  CExpModelTask task = FinishedRun();
  CDlgScore score(nullptr, Computed(task));
  CDlgScoreExport single(&score, score, false);
  EXPECT_FALSE(FindControl<wxListBox>(&single, CDlgScoreExport::kIdTestees)->IsShown());
  // A score without groups offers no "Group list": its table views are offered.
  ASSERT_FALSE(score.GroupListBox()->IsShown());
  EXPECT_TRUE(single.TableViewsAllowed());
  EXPECT_TRUE(single.FindWindow(CDlgScoreExport::kIdTableBitmap)->IsShown());
}

// The file chooser lists the files of each type by its description.
TEST(ScoreExportFilters, EachTypeNamesTheFileItWrites) {
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kTableBitmap, false), "Bitmap files (*.bmp)|*.bmp");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kTableText, false), "Text files (*.txt)|*.txt");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kText, false), "Text files (*.txt)|*.txt");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kExcel, false), "Excel workbooks (*.xlsx)|*.xlsx");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kDbase, false), "Files dBase IV (*.dbf)|*.dbf");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kTableBitmap, true), "Bitmap files (*.bmp)|*.bmp");
  EXPECT_EQ(ExportFileFilter(ScoreExportType::kText, true), "");
}

// A table wider than any fixed picture (a label of 200 characters) is
// saved whole: the picture is as wide as its widest line, its right-hand
// column drawn to its end, the testee's header line above the table and the
// task's header line below it, as the table dialog shows them; the table
// dialog carries the export icon.
TEST_F(ScoreExportDialogTest, ATablePictureIsAsWideAsItsTableWithTheHeadAboveAndTheFootBelow) {
  std::vector<ScoreVariable> vars(3);
  for (size_t i = 0; i < vars.size(); ++i) vars[i].name = "V" + std::to_string(i);
  vars[1].label = "A label of a variable as long as a plug-in may give it, " + std::string(140, 'W') + " END";
  CExpModelTask task = FinishedRun();
  std::unique_ptr<CScoreDocument> doc = Computed(task);
  doc->Sheet().SetVariables(vars, {1.0, 2.0, 3.0});
  doc->Sheet().Fill(ScoreView::kBasic);
  CDlgScore score(nullptr, std::move(doc));
  const std::string path = dir_.File("Table_TP.bmp");
  CDlgScoreList table(nullptr, score, "Testee:T01, Ann Lee", "Model:Model A, Task:TP", path, false);
  EXPECT_TRUE(table.GetIcons().GetIconCount() > 0);
  ASSERT_TRUE(table.SavePicture());
  wxImage image;
  ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
  const int label = table.List()->GetTextExtent(ToWx(vars[1].label)).x;
  const int line = table.GetCharHeight();
  EXPECT_GT(image.GetWidth(), 900);
  EXPECT_GT(image.GetWidth(), label);
  // Ink in a band of rows, within columns [x0, x1).
  auto ink = [&](int y0, int y1, int x0, int x1) {
    int dark = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(image.GetWidth(), x1); ++x) {
        if (image.GetRed(x, y) < 128) ++dark;
      }
    }
    return dark;
  };
  // The label's end stands in the picture's last tenth, the margin after it blank.
  const int w = image.GetWidth();
  const int h = image.GetHeight();
  EXPECT_GT(ink(0, h, w - w / 10, w - 3), 0) << "the right-hand column is cut";
  EXPECT_EQ(ink(0, h, w - 3, w), 0);
  // The testee's header line on top, the task's at the bottom, the table between.
  EXPECT_GT(ink(0, line + 2, 0, w), 0) << "the testee's header line above the table";
  EXPECT_GT(ink(h - line - 2, h, 0, w), 0) << "the task's header line below the table";
  EXPECT_GT(ink(2 * line, h - 2 * line, 0, w), 0) << "the table";
}

}  // namespace
}  // namespace test
}  // namespace qel
