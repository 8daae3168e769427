// The score dialog under the X server: a computed score shown, saved or
// not as the operator answers, printed to a PDF whose text holds the
// variables, its bar chart exported as a bitmap with its bars; and the
// response-sequence dialog of a tapping run.
#include <grp.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "common/ByteOrder.h"
#include "common/NotifyCodes.h"
#include "common/WholeOnScreen.h"
#include "common/ui/MainWindows.h"
#include "common/ui/QelNotify.h"
#include "core/settings/SystemSettings.h"
#include "core/ui/AppImageLists.h"
#include "db/RsOdbc.h"
#include "db/tests/support/DbTestTools.h"
#include "engine/library/TaskLibrary.h"
#include "scores/ValueFormat.h"
#include "scores/tests/EmptyScoreStore.h"
#include "scores/tests/PrintToPdf.h"
#include "scores/tests/ScoreTestProject.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/DlgScoreExport.h"
#include "scores/ui/DlgScoreList.h"
#include "scores/ui/DlgTaskParSpecTpGr.h"
#include "scores/ui/ListCtrlScore.h"
#include "scores/ui/ScoreGraphPicture.h"
#include "scores/ui/ScoreGraphsDraw.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TextColumns.h"
#include "tests/support/fakes/FakeTaskHost.h"
#include "tests/support/fakes/FakeTaskLibrary.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ReportPrintout.h"

namespace qel {
namespace test {
namespace {

// A task with norms: a raw variable and its Z-score, and a second Z-score.
const TaskVariableDef kNormVariables[] = {
    {"RT_tp", nullptr, "%.1f", "Mean tap time", VariableFlags(kVarTypeCount, 1), 0},
    {"ZRT_tp", nullptr, "%.2f", "Z of tap time", VariableFlags(kVarTypeZScore, 1), 0},
    {"ZN_tp", nullptr, "%.2f", "Z of taps", VariableFlags(kVarTypeZScore, 1), 0},
};
const TaskNormVariable kNormEntries[] = {{1, "ms", "RT", nullptr, 0, 0}, {2, "N", "N", nullptr, 0, 0}};

// A file's bytes; "(missing)" when there is no file.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string("(missing)");
}

// The template of every task: the workbook's bytes given.
struct FoundTemplate final : IScoreTemplates {
  Result ReadTemplate(const std::string&, int, std::string* out, std::string*) override {
    *out = bytes;
    return Result::kFound;
  }
  std::string bytes;
};

class ScoreDialogTest : public ScoreProjectTest {
 protected:
  void TearDown() override {
    wxTheApp->ProcessIdle();
    ScoreProjectTest::TearDown();
  }
  // The print-score-table window of a table of 60 rows (as high as the
  // screen lets it be) and the Quality check, each handed to `seen` in turn.
  void ShowTheTableAndTheQualityCheck(wxWindow& owner, const std::function<void(wxDialog&)>& seen) {
    std::vector<ScoreVariable> vars(60);
    std::vector<double> values(60, 1.0);
    for (size_t i = 0; i < vars.size(); ++i) vars[i].name = "V" + std::to_string(i);
    CExpModelTask task = FinishedRun();
    CDlgScore score(&owner, ManyRows(task, 60));
    CDlgScoreList table(&owner, score, "Testee:T01", "Model:Model A", "", true);
    seen(table);
    CExpModelTask tapping = RunTask(kCode, 1, 1, 0);
    CDlgTaskParSpecTpGr quality(&owner, &tapping, project_->runData.get());
    seen(quality);
  }
  // A computed score of the task whose sheet lists `rows` variables V0, V1, ...
  std::unique_ptr<CScoreDocument> ManyRows(CExpModelTask& task, int rows) {
    std::vector<ScoreVariable> vars(static_cast<size_t>(rows));
    for (size_t i = 0; i < vars.size(); ++i) vars[i].name = "V" + std::to_string(i);
    std::unique_ptr<CScoreDocument> doc = Computed(task);
    doc->Sheet().SetVariables(vars, std::vector<double>(vars.size(), 1.0));
    doc->Sheet().Fill(ScoreView::kBasic);
    return doc;
  }
  // A computed score of the task with norms, Z-scores 2.5 and -1.5; its
  // variables those of kNormVariables or others (the first three named as
  // there, the others valued 10 and up).
  template <size_t N = 3>
  std::unique_ptr<CScoreDocument> NormedScore(const TaskVariableDef (&variables)[N] = kNormVariables,
                                              double lastZ = -1.5, const ScoreUser& user = {}) {
    library_.scoreVariables = variables;
    library_.scoreVariableCount = std::size(variables);
    library_.normVariables = kNormEntries;
    library_.normVariableCount = std::size(kNormEntries);
    library_.loaded = 1;
    library_.m_answerAll = 100.0;
    normTask_ = RunTask(kCode, 1, 1, 20);
    normTask_.library = &library_;
    project_->runData->scoreVariables = variables;
    project_->runData->scoreVariableCount = static_cast<int32_t>(N);
    project_->runData->variableCount = static_cast<int32_t>(N);
    for (size_t i = 3; i < N; ++i) project_->runData->values[i] = 10.0 + static_cast<double>(i);
    project_->runData->values[0] = 350.0;
    project_->runData->values[1] = 2.5;
    project_->runData->values[2] = lastZ;
    project_->runData->testDate = QelDateTime::FromDate(2020, 7, 1, 10, 30, 15);
    CScoreDocument::Computed computed;
    computed.runData = project_->runData.get();
    computed.store = store_.get();
    computed.testee = kTestee;
    computed.model = kModel;
    computed.task = &normTask_;
    computed.maySave = true;
    return std::make_unique<CScoreDocument>(computed, user);
  }
  // The score's table written as a table text, as the file holds it.
  std::string TableText(CDlgScore& dialog) {
    CDlgScoreExport exporter(&dialog, dialog, false);
    exporter.SetType(ScoreExportType::kTableText);
    const std::string path = dir_.File("Table_TP.txt");
    EXPECT_TRUE(exporter.ExportTo(path));
    return FileText(path);
  }
  FakeTaskLibrary library_;
  CExpModelTask normTask_;
};

TEST_F(ScoreDialogTest, TheOperatorsAnswerDecidesWhetherTheRunIsSaved) {
  struct Case {
    int answer;
    int result;
  };
  for (const Case c : {Case{kAnswerYes, wxID_OK}, Case{kAnswerNo, wxID_CANCEL}}) {
    CExpModelTask task = FinishedRun();
    PromptRecorder prompts(c.answer);
    CDlgScore dialog(nullptr, Computed(task));
    EXPECT_EQ(dialog.GetTitle(), "Test Scores");
    EXPECT_EQ(dialog.List()->GetItemCount(), 3);
    EXPECT_EQ(dialog.List()->GetItemText(1, 2), "3.5");
    EXPECT_EQ(dialog.List()->GetItemText(2, 2), "-");
    EXPECT_TRUE(dialog.SaveButton()->IsShown());
    EXPECT_EQ(dialog.ToolTipOf(dialog.SaveButton()), "Save data into the Qel database (Qel project)");
    EXPECT_EQ(dialog.ToolTipOf(dialog.ExportButton()), "Export this data to file for use in other programs");
    dialog.CallAfter([&dialog] { dialog.CloseAsked(); });
    EXPECT_EQ(dialog.ShowModal(), c.result);
    ASSERT_EQ(prompts.ShownTexts().size(), 1u);
    EXPECT_EQ(prompts.ShownTexts()[0], "Save this score into database?");
  }
}

TEST_F(ScoreDialogTest, TheFactoryAnswersForTheRunDialog) {
  CExpModelTask task = FinishedRun();
  PromptRecorder prompts(kAnswerCancel);
  CScoreDialogFactory factory;
  factory.SetStore(store_.get());
  ScoreDialogRequest request;
  request.runData = project_->runData.get();
  request.testeeCode = kTestee;
  request.modelName = kModel;
  request.task = &task;
  request.savable = true;
  // Cancel keeps the dialog open; then Save ends it with the answer to store the run.
  wxTheApp->CallAfter([] {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<CDlgScore*>(w)) {
        d->CloseAsked();
        EXPECT_TRUE(d->IsModal());
        wxCommandEvent click(wxEVT_BUTTON, d->SaveButton()->GetId());
        click.SetEventObject(d->SaveButton());
        d->SaveButton()->GetEventHandler()->ProcessEvent(click);
      }
    }
  });
  EXPECT_EQ(factory.RunScoreDialog(request), kScoreDialogOk);
}

// "Help" shows the program's texts on the parts of the dialog on offer, in
// the Language setting's language, as one text titled "Score Help".
TEST_F(ScoreDialogTest, HelpExplainsThePartsOnOfferInTheLanguageSet) {
  const int language = g_Language;
  CDlgScore dialog(nullptr, NormedScore());
  EXPECT_EQ(dialog.ToolTipOf(dialog.HelpButton()), "Some explanations for this dialog");
  g_Language = 1;
  // View B of a score with Z-scores: the three views, the marking, export and print.
  EXPECT_EQ(dialog.HelpTextIds(), (std::vector<uint32_t>{234, 233, 240, 239, 235}));
  g_Language = 3;
  EXPECT_EQ(dialog.HelpTextIds(), (std::vector<uint32_t>{338, 339, 340, 344, 346}));
  dialog.ShowView(ScoreView::kZ);
  EXPECT_EQ(dialog.HelpTextIds(), (std::vector<uint32_t>{338, 339, 346})) << "view Z: no marking, no Z-Norm";
  dialog.ShowView(ScoreView::kBasic);
  g_Language = 2;
  std::string title, shown;
  wxTheApp->CallAfter([&] {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* help = dynamic_cast<CDlgHelp*>(w);
      if (!help || !help->IsModal()) continue;
      title = help->GetTitle().utf8_string();
      shown = help->GetView()->GetShownText();
      help->EndModal(wxID_CANCEL);
    }
  });
  wxCommandEvent click(wxEVT_BUTTON, dialog.HelpButton()->GetId());
  click.SetEventObject(dialog.HelpButton());
  dialog.HelpButton()->GetEventHandler()->ProcessEvent(click);
  g_Language = language;
  EXPECT_EQ(title, "Score Help");
  // The Dutch texts of the parts on offer, in their order, and no others.
  const size_t basic = shown.find("De lijst met basisscores");
  const size_t bars = shown.find("als balken op een schaal van -3 tot +3");
  const size_t curve = shown.find("De normcurve van de gekozen Z-scorevariabele");
  const size_t marks = shown.find("vinkt alle Z-scores aan");
  const size_t output = shown.find("schrijft de getoonde lijst of grafiek");
  for (size_t at : {basic, bars, curve, marks, output}) ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_TRUE(basic < bars && bars < curve && curve < marks && marks < output) << shown;
  EXPECT_NE(shown.find("<NVAL>"), std::string::npos) << "the row name stands as it is";
  EXPECT_EQ(shown.find("Long list"), std::string::npos) << "no text on options not on offer";
  EXPECT_EQ(shown.find("The list of basic scores"), std::string::npos) << "no English";
}

// The program's main window as the table dialog hands it a picture to
// print: it keeps what each request names (the main view prints it then).
class MainWindowPrinting : public wxFrame {
 public:
  MainWindowPrinting() : wxFrame(nullptr, wxID_ANY, "Main window") {
    Bind(QEL_EVT_NOTIFY, [this](CQelNotifyEvent& event) {
      if (event.GetCode() != kNotifyPrint) return;
      const auto* request = reinterpret_cast<const QelPrintRequest*>(event.GetPayload());
      ASSERT_TRUE(request && request->picture && request->picture->IsOk());
      pictures.push_back(request->picture->ConvertToImage());
      areas.push_back(request->area);
    });
    SetMainFrameWindow(this);
  }
  ~MainWindowPrinting() override { SetMainFrameWindow(nullptr); }
  std::vector<wxImage> pictures;
  std::vector<wxRect> areas;
};

// The images a PDF holds: their width and height in pixels.
struct PdfImage {
  int width = 0, height = 0;
};
std::vector<PdfImage> PdfImages(const std::string& pdf) {
  const ProgramResult list = RunProgram({"pdfimages", "-list", pdf});
  EXPECT_EQ(list.exitCode, 0) << list.errors;
  std::vector<PdfImage> images;
  std::istringstream lines(list.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() < 14 || w[2] != "image") continue;
    images.push_back({std::stoi(w[3]), std::stoi(w[4])});
  }
  return images;
}

// "Print" of the table dialog hands the main window the picture that Save
// writes: the whole table with the testee's header line above it and the
// task's below it, or the graph as large as the score dialog shows it (its
// header lines in it). The main view prints it on one page at a whole
// multiple of its pixels, on a printer of 300 or 600 dots per inch alike.
// Without a main window nothing is printed.
TEST_F(ScoreDialogTest, PrintHandsTheMainWindowThePictureItPrintsAtAWholeScale) {
  if (!HaveProgram("pdfimages")) GTEST_SKIP() << "pdfimages is missing";
  PromptRecorder prompts;
  CDlgScore dialog(nullptr, NormedScore());
  ASSERT_TRUE(dialog.CheckRow(2, true));
  dialog.SelectRow(2);
  {
    CDlgScoreList table(nullptr, dialog, "Testee:T01", "Model:Model A", "", true);
    table.PrintPicture();  // no main window: nothing
  }
  MainWindowPrinting main;
  for (const ScoreView view : {ScoreView::kBasic, ScoreView::kZ, ScoreView::kZNorm}) {
    SCOPED_TRACE(static_cast<int>(view));
    dialog.ShowView(view);
    const CScoreDocument::HeaderLines lines = dialog.Document().FormatHeaders(ScoreHeaderData::Mode::kPrinted, false);
    CDlgScoreList table(nullptr, dialog, lines.testee, lines.task, "", true);
    ASSERT_TRUE(table.OkButton()->IsEnabled());
    EXPECT_EQ(table.OkButton()->GetLabel(), "Print");
    main.pictures.clear();
    main.areas.clear();
    SendControlEvent(table.OkButton(), wxEVT_BUTTON, 0);
    ASSERT_EQ(main.pictures.size(), 1u) << "the dialog stays open and hands over one picture";
    const wxImage& picture = main.pictures[0];
    EXPECT_EQ(main.areas[0], wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    wxBitmap captured;
    wxRect area;
    ASSERT_TRUE(table.Capture(&captured, &area));
    EXPECT_EQ(area, main.areas[0]) << "what Save writes";
    if (view == ScoreView::kBasic) {
      // The table shows its header lines above and below it.
      std::vector<std::string> texts;
      for (wxWindow* child : table.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel().utf8_string());
      }
      EXPECT_EQ(texts, (std::vector<std::string>{lines.testee, lines.task}));
      const CListCtrlQel* list = table.List();
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->GetItemCount(), dialog.List()->GetItemCount());
      EXPECT_EQ(picture.GetWidth() % 2, 0);
      EXPECT_GE(picture.GetHeight(), list->PictureExtent().y + 2 * table.GetCharHeight());
    } else {
      EXPECT_EQ(picture.GetSize(), dialog.Graph()->GetClientSize());
    }
    for (const int dpi : {300, 600}) {
      CPicturePrintout printout(wxBitmap(picture), main.areas[0], 0, 0, 0, 0);
      const std::string pdf = dir_.File("printed.pdf");
      ASSERT_TRUE(PrintToPdfAtDpi(printout, pdf, dpi));
      const std::vector<PdfImage> images = PdfImages(pdf);
      ASSERT_EQ(images.size(), 1u) << dpi;
      const int scale = images[0].width / picture.GetWidth();
      EXPECT_GE(scale, 1) << dpi;
      EXPECT_EQ(images[0].width, scale * picture.GetWidth()) << dpi;
      EXPECT_EQ(images[0].height, scale * picture.GetHeight()) << dpi;
    }
  }
  dialog.ShowView(ScoreView::kBasic);
}

// The operator's click on a row's box: the box shows the sheet's mark,
// taken for a Z score, refused (the box stays empty) on a row without one,
// and the marks stay as the list is drawn anew.
TEST_F(ScoreDialogTest, ARowsBoxShowsTheMarkTheSheetTook) {
  PromptRecorder prompts;
  CDlgScore dialog(nullptr, NormedScore());
  wxListCtrl* list = dialog.List();
  ASSERT_EQ(list->GetItemCount(), 5);
  auto click = [&dialog](int row, bool on) { dialog.CheckRow(row, on); };
  click(0, true);  // no Z score
  click(2, true);
  click(4, true);
  click(4, false);
  EXPECT_FALSE(list->IsItemChecked(0));
  EXPECT_TRUE(list->IsItemChecked(2));
  EXPECT_FALSE(list->IsItemChecked(4));
  EXPECT_TRUE(dialog.Document().Sheet().AnyChecked());
  dialog.ShowView(ScoreView::kZ);
  dialog.ShowView(ScoreView::kBasic);
  EXPECT_TRUE(list->IsItemChecked(2));
}

TEST_F(ScoreDialogTest, BarChartBitmapShowsTheCheckedBars) {
  PromptRecorder prompts;
  CDlgScore dialog(nullptr, NormedScore());
  // Rows: RT_tp, its norm row, ZRT_tp, a norm row, ZN_tp. Refused without a Z score and
  // on a norm row, taken with one.
  ASSERT_EQ(dialog.List()->GetItemCount(), 5);
  EXPECT_EQ(dialog.List()->GetItemText(1, 1), "<NVAL>");
  EXPECT_EQ(dialog.List()->GetItemText(1, 2), "100.00");
  EXPECT_FALSE(dialog.CheckRow(0, true));
  EXPECT_FALSE(dialog.CheckRow(1, true));
  ASSERT_TRUE(dialog.CheckRow(2, true));
  ASSERT_TRUE(dialog.CheckRow(4, true));
  dialog.ShowView(ScoreView::kZ);
  EXPECT_TRUE(dialog.Graph()->IsShown());
  CDlgScoreExport exporter(&dialog, dialog, true);
  exporter.SaveBitmapsWithoutAsking(true);
  const std::string path = dir_.File("Z_TP.bmp");
  ASSERT_TRUE(exporter.ExportTo(path));
  wxImage image;
  ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
  int black = 0, lightGrey = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const unsigned char r = image.GetRed(x, y);
      if (r == 0 && image.GetGreen(x, y) == 0) ++black;
      if (r == 191 && image.GetGreen(x, y) == 191) ++lightGrey;
    }
  }
  EXPECT_GT(black, 5000);      // z = 2.5: a black bar
  EXPECT_GT(lightGrey, 5000);  // z = -1.5: a light grey bar
  dialog.ShowView(ScoreView::kBasic);
}

// A project whose task has many score variables, audited or plain.
class WideTaskStore final : public EmptyScoreStore {
 public:
  WideTaskStore(int variables, bool audited) : m_audited(audited) {
    for (int i = 0; i < variables; ++i) m_names.push_back("V" + std::to_string(i) + "_tp");
    for (const std::string& name : m_names) m_defs.push_back({name.c_str(), nullptr, "%.2f", "", 0x10001u, 1});
    m_library.scoreVariables = m_defs.data();
    m_library.scoreVariableCount = static_cast<uint32_t>(m_defs.size());
  }
  std::string GetPath() const override { return "/studies/Wide.qep"; }
  std::string GetName() const override { return "Wide"; }
  bool IsCfr() const override { return m_audited; }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask* out) override {
    out->library = &m_library;
    return true;
  }

 private:
  bool m_audited;
  std::vector<std::string> m_names;
  std::vector<TaskVariableDef> m_defs;
  CTaskLibrary m_library;
};

TEST(ScoreExportDialog, ExcelAndDbaseAreOfferedOnlyWhenTheScoreTableFitsThem) {
  struct Case {
    int variables;
    bool audited;  // three tester columns more
    bool excel, dbase;
  } const cases[] = {
      {240, true, true, false},  // 256 fields, one more than dBase holds
      {239, true, true, true},   // 255 fields
      {240, false, true, true},  // 253 fields
      {241, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.variables) + (c.audited ? " audited" : " plain"));
    WideTaskStore store(c.variables, c.audited);
    CDlgScoreExport dialog(nullptr, store, {"T01", "T02"}, "Model A", "TP");
    // The Export page hands over the dBase choice of an earlier export.
    dialog.SetTarget("/studies/T_TP.dbf", static_cast<int>(ScoreExportType::kDbase));
    wxWindow* excel = wxWindow::FindWindowByLabel("Excel  .xlsx  (<= 240 vars)", &dialog);
    wxWindow* dbase = wxWindow::FindWindowByLabel("Dbase  IV  (<= 240 vars)", &dialog);
    ASSERT_TRUE(excel && dbase);
    EXPECT_EQ(excel->IsEnabled(), c.excel);
    EXPECT_EQ(dbase->IsEnabled(), c.dbase);
    EXPECT_EQ(dialog.GetType(), static_cast<int>(c.dbase ? ScoreExportType::kDbase : ScoreExportType::kText));
    if (!c.dbase && c.excel) {
      EXPECT_EQ(dbase->GetToolTipText(), "A dBase table holds at most 255 fields; this score table has 256");
    }
  }
}

// A saved score of an audited project in three versions: two groups of a
// raw value and its Z-score (the grouped views' rows), values of several
// digits, the saving dates and users of each version.
const TaskVariableDef kGroupedVariables[] = {
    {"RTl_tp", "Left", "%.2f", "Mean tap time of the left hand", VariableFlags(kVarTypeCount, 1), 0},
    {"ZRTl_tp", "Left", "%.2f", "Z-score of the mean tap time of the left hand", VariableFlags(kVarTypeZScore, 3), 0},
    {"RTr_tp", "Right", "%.2f", "Mean tap time of the right hand", VariableFlags(kVarTypeCount, 1), 0},
    {"ZRTr_tp", "Right", "%.2f", "Z-score of the mean tap time of the right hand", VariableFlags(kVarTypeZScore, 3), 0},
};
const TaskNormVariable kGroupedNorms[] = {{1, "ms", "RT", nullptr, 0, 0}, {3, "ms", "RT", nullptr, 2, 0}};
const char* const kGroupedItems[] = {"RT", "Norm RT", "Z(RT)"};

class VersionedScoreStore final : public IScoreStore {
 public:
  VersionedScoreStore() {
    m_library.scoreVariables = kGroupedVariables;
    m_library.scoreVariableCount = std::size(kGroupedVariables);
    m_library.normVariables = kGroupedNorms;
    m_library.normVariableCount = std::size(kGroupedNorms);
    m_library.captions = kGroupedItems;
    m_library.captionCount = std::size(kGroupedItems);
    m_library.loaded = 1;
    m_library.m_answerAll = 250.0;
    for (int v = 0; v < 3; ++v) {
      StoredScore& s = m_scores[v];
      s.assessmentDate = QelDateTime::FromDate(2026, 3, 4, 9, 15, 0);
      s.savedDate = QelDateTime::FromDate(2026, 3, 4 + v, 10 + v, 5, 0);
      s.birthDate = QelDateTime::FromDate(1961, 6, 2);
      s.user = v == 1 ? "clin2" : "clin1";
      for (const TaskVariableDef& def : kGroupedVariables) {
        ScoreVariable var;
        var.name = def.code;
        s.variables.push_back(var);
      }
      s.values = {248.74 + v, -12.25 - v, 1234.56 + v, 10.75 + v};
    }
  }
  std::string GetPath() const override { return "/home/clinic/Studies/Audited.qep"; }
  std::string GetName() const override { return "Audited"; }
  bool IsCfr() const override { return true; }
  bool ReadTestee(const std::string&, CTesteeInfo* out) override {
    out->m_testee = kTestee;
    out->m_dateBirth = testeeBirthDate;
    return true;
  }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask* out) override {
    out->library = &m_library;
    return true;
  }
  bool ReadScore(const ScoreKey&, const QelDateTime*, StoredScore* out) override {
    *out = m_scores[2];
    return true;
  }
  std::vector<ScoreVersion> GetVersions(const ScoreKey&) override {
    std::vector<ScoreVersion> versions;
    for (int v = 2; v >= 3 - versionCount; --v) {
      const StoredScore& s = m_scores[v];
      versions.push_back({s.savedDate, s.assessmentDate, s.birthDate, s.user, v == 2 ? 0 : v + 1});
    }
    return versions;
  }
  bool ReadVersion(const ScoreKey&, const ScoreVersion& version, StoredScore* out) override {
    *out = m_scores[version.seq == 0 ? 2 : version.seq - 1];
    return true;
  }
  std::vector<uint32_t> GetAssessments(const std::string&, const std::string&, const std::string&) override {
    return {1};
  }
  std::vector<uint32_t> GetVariableCounts(const std::string&, const std::string&, const std::string&) override {
    return {static_cast<uint32_t>(m_scores[2].values.size())};
  }
  QelDateTime GetDuration(const ScoreKey&) override { return QelDateTime::Null(); }
  const ITaskRunData* ReadResponses(const ScoreKey&, CExpModelTask*) override { return nullptr; }
  std::string GetUserFirstName(const std::string&) override { return "Clara"; }
  std::string GetUserSurname(const std::string&) override { return "Jansen"; }

  // The testee's birth date as the project holds it now (each version
  // stored 1961-06-02), and how many versions the score has (1 to 3).
  QelDateTime testeeBirthDate = QelDateTime::FromDate(1961, 6, 2);
  int versionCount = 3;

 private:
  FakeTaskLibrary m_library;
  StoredScore m_scores[3];
};

// As the dialog opens, and in each table view it then shows, every column
// holds its longest text whole (measured in the list's font, beside the
// list's own margins and, in the first column, a row's box), and the
// columns before the labels stand within the list.
TEST(ScoreDialogColumns, EveryColumnHoldsItsLongestText) {
  VersionedScoreStore store;
  CScoreDocument::Saved saved;
  saved.store = &store;
  saved.key = {kTestee, kModel, kCode, 1};
  CDlgScore dialog(nullptr, std::make_unique<CScoreDocument>(saved, ScoreUser{"clin1", "Clara", "Jansen", true}));
  wxListCtrl* list = dialog.List();
  auto check = [list](const char* view) {
    SCOPED_TRACE(view);
    ASSERT_GT(list->GetColumnCount(), 3);
    ASSERT_GT(list->GetItemCount(), 0);
    ExpectColumnsHoldTheirTexts(list, view);
  };
  ASSERT_EQ(dialog.GetView(), ScoreView::kBasic);
  // The boxes of the Z-score rows stand in the first column beside their numbers.
  bool boxes = false;
  for (long r = 0; r < list->GetItemCount(); ++r) {
    wxListItem item;
    item.SetId(r);
    item.SetMask(wxLIST_MASK_IMAGE);
    boxes = boxes || (list->GetItem(item) && item.GetImage() >= 0);
  }
  ASSERT_TRUE(boxes);
  EXPECT_NE(list->FindItem(-1, "  1"), wxNOT_FOUND);
  bool value = false;
  for (long r = 0; r < list->GetItemCount(); ++r) value = value || list->GetItemText(r, 2) == "1236.56";
  EXPECT_TRUE(value) << "the right hand's mean tap time";
  check("B");
  dialog.ShowView(ScoreView::kChanges);
  ASSERT_EQ(dialog.GetView(), ScoreView::kChanges);
  check("C");
  dialog.SetListOption(true, false, false);
  wxListItem side;
  side.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(2, side);
  ASSERT_EQ(side.GetText(), "<OLD>  ->  ");
  check("grouped C");
}

// The score dialog lets its table views be exported unless it offers
// "Group list" unticked: the export dialog then hides "Table view (bitmap)"
// and "Table view (text)", and a table view chosen before becomes text with
// "|" between values. A graph is exported as a bitmap only.
TEST(ScoreExportDialogViews, TableViewsAreOfferedOnlyWhereTheScoreDialogAllowsThem) {
  VersionedScoreStore store;
  CScoreDocument::Saved saved;
  saved.store = &store;
  saved.key = {kTestee, kModel, kCode, 1};
  CDlgScore dialog(nullptr, std::make_unique<CScoreDocument>(saved, ScoreUser{"clin1", "Clara", "Jansen", true}));
  ASSERT_TRUE(dialog.GroupListBox()->IsShown());
  const struct {
    bool grouped;  // "Group list" ticked
    bool offered;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grouped ? "grouped" : "not grouped");
    dialog.SetListOption(c.grouped, false, false);
    ASSERT_EQ(dialog.GroupListBox()->GetValue(), c.grouped);
    for (const ScoreExportType chosen : {ScoreExportType::kTableBitmap, ScoreExportType::kTableText}) {
      CDlgScoreExport exporter(&dialog, dialog, false);
      EXPECT_EQ(exporter.TableViewsAllowed(), c.offered);
      EXPECT_EQ(exporter.FindWindow(CDlgScoreExport::kIdTableBitmap)->IsShown(), c.offered);
      EXPECT_EQ(exporter.FindWindow(CDlgScoreExport::kIdTableText)->IsShown(), c.offered);
      // The score dialog hands over the type of its last export.
      exporter.SetTarget("/studies/Table_TP.bmp", static_cast<int>(chosen));
      EXPECT_EQ(exporter.GetType(), static_cast<int>(c.offered ? chosen : ScoreExportType::kText));
      EXPECT_EQ(exporter.GetPath(), c.offered ? "/studies/Table_TP" + ExportExtension(chosen, false)
                                              : std::string("/studies/Table_TP.txt"));
    }
  }
  dialog.SetListOption(false, false, false);
  // A graph: its bitmap only, whatever the list options.
  dialog.ShowView(ScoreView::kZ);
  CDlgScoreExport graph(&dialog, dialog, true);
  EXPECT_FALSE(graph.TableViewsAllowed());
  EXPECT_TRUE(graph.FindWindow(CDlgScoreExport::kIdTableBitmap)->IsShown());
  EXPECT_EQ(static_cast<wxWindow*>(graph.FindWindow(CDlgScoreExport::kIdTableBitmap))->GetLabel(),
            "Bitmap image (.bmp)");
  for (int id : {CDlgScoreExport::kIdTableText, CDlgScoreExport::kIdText, CDlgScoreExport::kIdExcel,
                 CDlgScoreExport::kIdDbase}) {
    EXPECT_FALSE(graph.FindWindow(id)->IsShown()) << id;
  }
  dialog.ShowView(ScoreView::kBasic);
}

TEST_F(ScoreDialogTest, TableToSaveCaptionsAndALongTableShrunkToTheScreen) {
  EXPECT_EQ(ScoreListCaption("", false, ScoreView::kBasic), "Save to: <<NOT DEFINED>>");
  EXPECT_EQ(ScoreListCaption("/a/T.bmp", false, ScoreView::kBasic), "Save to: /a/T.bmp");
  EXPECT_EQ(ScoreListCaption("", true, ScoreView::kZNorm), "Print norm curve");
  EXPECT_EQ(ScoreListCaption("", true, ScoreView::kZ), "Print Z-scores");
  EXPECT_EQ(ScoreListCaption("", true, ScoreView::kBasic), "Print score table");
  // 200 rows do not fit a 768-pixel screen.
  CExpModelTask task = FinishedRun();
  CDlgScore score(nullptr, ManyRows(task, 200));
  const std::string path = dir_.File("Table_TP.bmp");
  CDlgScoreList table(nullptr, score, "Testee:T01", "Model:Model A", path, false);
  EXPECT_FALSE(table.WholeVisible());
  EXPECT_TRUE(table.OkButton()->IsEnabled());
  ASSERT_TRUE(table.SavePicture());
  wxImage image;
  ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
  EXPECT_GT(image.GetHeight(), 2000);
}

// A picture of the table and the aligned text of a table view written onto a
// disk with no room left (a file system of its own, or a file-size limit
// where none can be mounted): the operator is told in words that the disk is
// full, naming the file; an old file stays as it was, a new one is not made.
TEST_F(ScoreDialogTest, APictureOrATableTextOnAFullDiskIsToldAndLeavesTheTargetAsItWas) {
  CDlgScore dialog(nullptr, NormedScore());
  CDlgScoreExport exporter(&dialog, dialog, false);
  exporter.SetType(ScoreExportType::kTableText);
  FullDisk disk;
  const std::string reason =
      disk.FullError() == ENOSPC ? "the disk is full" : "the file would be larger than the system allows";
  for (const bool picture : {true, false}) {
    for (const bool existing : {false, true}) {
      const std::string path = disk.File(std::string(existing ? "old" : "new") + (picture ? ".bmp" : ".txt"));
      SCOPED_TRACE(path);
      if (existing) std::ofstream(path) << "old contents";
      CDlgScoreList table(nullptr, dialog, "Testee:T01", "Model:Model A", path, false);
      const std::string seen = disk.RunWithRoom(0, [&] {
        wxLogNull quiet;
        PromptRecorder prompts;
        const bool written = picture ? table.SavePicture() : exporter.ExportTo(path);
        std::string out = written ? "written" : "not written";
        for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
        return out;
      });
      EXPECT_EQ(seen, "not written\nThe file could not be written: " + reason + ".\n" + path + "\n" +
                          (existing ? "It is left as it was." : "No file was made."));
      EXPECT_EQ(FileText(path), existing ? "old contents" : "(missing)");
    }
  }
  // Nothing was left beside the targets.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Folder()), {}), 2);
}

// A picture of the table saved by another account over a colleague's
// picture in the group's folder (a file the account may write but does not
// own): refused in one message that says whose file it is and what to do;
// the picture stays as it was, and nothing is left beside it.
TEST_F(ScoreDialogTest, APictureOverAColleaguesFileIsRefusedInWords) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second account needs root";
  CDlgScore dialog(nullptr, NormedScore());
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const std::string folder = dir_.File("group");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string path = folder + "/Table_TP.bmp";
  std::ofstream(path) << "a colleague's picture";
  ASSERT_EQ(::chown(path.c_str(), 0, kNobodyGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  const std::string told = dir_.File("told");
  std::ofstream(told).close();
  ASSERT_EQ(::chmod(told.c_str(), 0666), 0);
  CDlgScoreList table(nullptr, dialog, "Testee:T01", "Model:Model A", path, false);
  RunAsAccount(kNobodyUser, {kNobodyGroup}, [&] {
    PromptRecorder prompts;
    std::string out = table.SavePicture() ? "written" : "not written";
    for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
    std::ofstream(told) << out;
    return 0;
  });
  EXPECT_EQ(FileText(told), "not written\nThe file could not be written: it belongs to user \"root\" (group \"" +
                                std::string(::getgrgid(kNobodyGroup)->gr_name) +
                                "\"), and a new file in its place would belong to you.\n" + path +
                                "\nIt is left as it was. Save under another name, or ask its owner, \"root\", to "
                                "remove the file first.");
  EXPECT_EQ(FileText(path), "a colleague's picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A surname an older program stored in Windows-1252 (bytes 4D FC 6C 6C 65
// 72) beside a first name in UTF-8: the aligned text of the table view
// names the testee as the lists show the name, in UTF-8.
TEST_F(ScoreDialogTest, TheTableTextNamesATesteeStoredInWindows1252AsTheListShowsIt) {
  CTesteeInfo testee;
  ASSERT_TRUE(store_->ReadTestee(kTestee, &testee));
  testee.m_firstName = "Zo\xC3\xAB";
  testee.m_surname = "M\xFCller";
  ASSERT_TRUE(project_->project.WriteTestee(testee, project_->writer, nullptr, true, false));
  CDlgScore dialog(nullptr, NormedScore());
  const std::string text = TableText(dialog);
  EXPECT_EQ(text.substr(0, text.find(", Age:")), "Testee:T01, Zo\xC3\xAB M\xC3\xBCller");
}

// Variables named and described in ASCII, with two-byte letters (e acute),
// in Windows-1252 bytes as an older plug-in holds them (u umlaut, sharp s
// and the euro sign, one byte each there and three for the euro in UTF-8),
// with the euro sign in UTF-8, in Greek and in Chinese: in the table text
// every column stands at the same character positions on every line, the
// last left-aligned and the others right-aligned, each name as the lists
// show it.
TEST_F(ScoreDialogTest, TheTableTextsColumnsStandAlikeOnEveryLineWhateverLettersTheyHold) {
  static const TaskVariableDef kNames[] = {
      {"RT_tp", nullptr, "%.1f", "Mean tap time", 0x10001u, 1},
      {"Ren\xC3\xA9_tp", nullptr, "%.1f", "Caf\xC3\xA9 cr\xC3\xA8me", 0x10001u, 1},
      {"M\xFCller_tp", nullptr, "%.1f", "Fu\xDF in \x80", 0x10001u, 1},
      {"\xE2\x82\xAC_tp", nullptr, "%.1f", "Kosten in \xE2\x82\xAC", 0x10001u, 1},
      {"\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7_tp", nullptr, "%.1f", "\xCE\xA7\xCF\x81\xCF\x8C\xCE\xBD\xCE\xBF\xCF\x82",
       0x10001u, 1},
      {"\xE7\x8E\x8B_tp", nullptr, "%.1f", "\xE5\x8F\x8D\xE5\xBA\x94\xE6\x97\xB6\xE9\x97\xB4", 0x10001u, 1},
  };
  const double values[] = {350.0, 2.5, 12345.5, 7.0, 1.5, 42.0};
  CExpModelTask task = FinishedRun();
  CTaskRunData& run = *project_->runData;
  run.scoreVariables = kNames;
  run.scoreVariableCount = static_cast<int32_t>(std::size(kNames));
  run.variableCount = static_cast<int32_t>(std::size(kNames));
  for (size_t i = 0; i < std::size(values); ++i) {
    run.values[i] = values[i];
    run.attributes[i] = kVarValid | static_cast<uint32_t>(i);
  }
  CDlgScore dialog(nullptr, Computed(task));
  const std::string text = TableText(dialog);
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 1 + 1 + std::size(kNames) + 1u) << text;
  // The testee's and the task's header lines stand around the table.
  const std::vector<std::string> table(lines.begin() + 1, lines.end() - 1);
  const std::vector<std::vector<std::string>> expected = {
      {"No.", "Variable", "Value", "Label"},
      {"1", "RT_tp", "350.0", "Mean tap time"},
      {"2", "Ren\xC3\xA9_tp", "2.5", "Caf\xC3\xA9 cr\xC3\xA8me"},
      {"3", "M\xC3\xBCller_tp", "12345.5", "Fu\xC3\x9F in \xE2\x82\xAC"},
      {"4", "\xE2\x82\xAC_tp", "7.0", "Kosten in \xE2\x82\xAC"},
      {"5", "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7_tp", "1.5", "\xCE\xA7\xCF\x81\xCF\x8C\xCE\xBD\xCE\xBF\xCF\x82"},
      {"6", "\xE7\x8E\x8B_tp", "42.0", "\xE5\x8F\x8D\xE5\xBA\x94\xE6\x97\xB6\xE9\x97\xB4"},
  };
  ExpectColumnsStandAlike(table, expected);
}

// A surname an older program stored in Windows-1252 (bytes 4D FC 6C 6C 65
// 72) and a Z-score an older plug-in names and describes in it read the
// same in the score window and in its table to print: "Müller", as the
// lists show them.
TEST_F(ScoreDialogTest, NamesInWindows1252ReadTheSameInTheWindowAndTheTableToPrint) {
  static const TaskVariableDef kNames[] = {
      {"RT_tp", nullptr, "%.1f", "Mean tap time", VariableFlags(kVarTypeCount, 1), 0},
      {"ZM\xFCller_tp", nullptr, "%.2f", "Z of M\xFCller", VariableFlags(kVarTypeZScore, 1), 0},
      {"ZN_tp", nullptr, "%.2f", "Z of taps", VariableFlags(kVarTypeZScore, 1), 0},
  };
  CTesteeInfo testee;
  ASSERT_TRUE(store_->ReadTestee(kTestee, &testee));
  testee.m_surname = "M\xFCller";
  ASSERT_TRUE(project_->project.WriteTestee(testee, project_->writer, nullptr, true, false));
  PromptRecorder prompts;
  CDlgScore dialog(nullptr, NormedScore(kNames));

  // The window: the testee's names beside their captions, the variable's row.
  std::vector<std::string> labels;
  for (wxWindow* child : dialog.GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabel().utf8_string());
  }
  for (const char* name : {"Ann", "M\xC3\xBCller"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << ::testing::PrintToString(labels);
  }
  // The sheet's row of the variable, its cells as the plug-in names it.
  const std::vector<ScoreRow>& rows = dialog.Document().Sheet().Rows();
  const auto named = std::find_if(rows.begin(), rows.end(), [](const ScoreRow& r) {
    return std::find(r.cells.begin(), r.cells.end(), "ZM\xFCller_tp") != r.cells.end();
  });
  ASSERT_NE(named, rows.end());
  const int row = static_cast<int>(named - rows.begin());
  std::vector<std::string> shown;
  for (int c = 0; c < dialog.List()->GetColumnCount(); ++c)
    shown.push_back(dialog.List()->GetItemText(row, c).utf8_string());
  for (const char* want : {"ZM\xC3\xBCller_tp", "Z of M\xC3\xBCller"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end())
        << want << " " << ::testing::PrintToString(shown);
  }

  // The table to print: its copy of the row and the testee's header line above it.
  const CScoreDocument::HeaderLines lines = dialog.Document().FormatHeaders(ScoreHeaderData::Mode::kPrinted, false);
  EXPECT_NE(lines.testee.find("Ann M\xC3\xBCller"), std::string::npos) << lines.testee;
  CDlgScoreList table(nullptr, dialog, lines.testee, lines.task, "", true);
  std::vector<std::string> copied;
  for (int c = 0; c < table.List()->GetColumnCount(); ++c)
    copied.push_back(table.List()->GetItemText(row, c).utf8_string());
  EXPECT_EQ(copied, shown);
  std::vector<std::string> texts;
  for (wxWindow* child : table.GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel().utf8_string());
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), lines.testee), texts.end()) << ::testing::PrintToString(texts);
}

// A table view without rows leaves nothing to write: the operator is told,
// and an old file stays as it was.
TEST_F(ScoreDialogTest, ATableTextWithoutRowsIsToldAndWritesNothing) {
  CExpModelTask task = FinishedRun();
  CDlgScore dialog(nullptr, ManyRows(task, 0));
  ASSERT_EQ(dialog.List()->GetItemCount(), 0);
  CDlgScoreExport exporter(&dialog, dialog, false);
  exporter.SetType(ScoreExportType::kTableText);
  for (const bool existing : {false, true}) {
    const std::string path = dir_.File(existing ? "old.txt" : "new.txt");
    SCOPED_TRACE(path);
    if (existing) std::ofstream(path) << "old contents";
    PromptRecorder prompts;
    EXPECT_FALSE(exporter.ExportTo(path));
    EXPECT_EQ(prompts.ShownTexts(),
              std::vector<std::string>{"The table shows no rows: there is nothing to write.\n" + path + "\n" +
                                       (existing ? "It is left as it was." : "No file was made.")});
    EXPECT_EQ(FileText(path), existing ? "old contents" : "(missing)");
  }
}

// The control of the window with the label, as T; nullptr without one.
template <typename T>
T* Labelled(wxWindow* parent, const std::string& label) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* control = dynamic_cast<T*>(child); control && control->GetLabel().utf8_string() == label) return control;
    if (T* inner = Labelled<T>(child, label)) return inner;
  }
  return nullptr;
}

// The operator at the file chooser of the export dialog, on each tick of a
// modal loop: once the chooser shows, picks the file and clicks Save. A
// question the toolkit asks then is noted and answered Cancel, the chooser
// is cancelled and the export dialog closed unwritten; an export dialog
// left open once the chooser has gone (the export failed) is closed too.
// Gives up after a minute the same way.
class ExportChooserAnswer : public wxTimer {
 public:
  ExportChooserAnswer(wxDialog& exporter, std::string path) : m_exporter(exporter), m_path(std::move(path)) {
    Start(kTickMs);
  }
  const std::string& Asked() const { return m_asked; }
  bool GaveUp() const { return m_gaveUp; }

  void Notify() override {
    const std::string title = m_exporter.GetTitle().utf8_string();
    if (const std::optional<std::string> question = ToolkitQuestion()) {
      m_asked = *question;
      ToolkitQuestionCancel();
      m_leave = true;
      return;
    }
    if (!m_leave && ++m_ticks > kGiveUpTicks) m_leave = m_gaveUp = true;
    if (m_leave) {
      if (!FileChooserCancel(title) && m_exporter.IsModal()) m_exporter.EndModal(wxID_CANCEL);
      return;
    }
    if (m_clicked && !FileChooserTypedName(title) && m_exporter.IsModal()) {
      m_exporter.EndModal(wxID_CANCEL);
    } else if (!m_picked) {
      m_picked = FileChooserPick(title, m_path);
    } else if (!m_clicked && FileChooserTypedName(title) == m_path.substr(m_path.find_last_of('/') + 1) &&
               FileChooserCanAccept(title)) {
      m_clicked = FileChooserClickAccept(title);
    }
  }

 private:
  static constexpr int kTickMs = 50;
  static constexpr int kGiveUpTicks = 60000 / kTickMs;
  wxDialog& m_exporter;
  std::string m_path;
  std::string m_asked;
  int m_ticks = 0;
  bool m_picked = false;
  bool m_clicked = false;
  bool m_leave = false;
  bool m_gaveUp = false;
};

// With "Append data to file" ticked the chosen file is added to, so the file
// chooser asks nothing about replacing it: the toolkit's "A file named ...
// already exists. Do you want to replace it?" would have the operator cancel
// or think the earlier rows gone. The rows come after the file's own; a
// file that is not there is told and none is made. Without the tick the
// chooser asks before a file is replaced, and cancelled, leaves it as it was.
TEST_F(ScoreDialogTest, AppendingToAFileAsksNothingAboutReplacingItAndAddsTheRows) {
  CDlgScore shown(nullptr, NormedScore());
  const std::string path = dir_.File("S_TP.txt");
  const std::string rowOnly = dir_.File("Row_TP.txt");
  {
    CDlgScoreExport first(&shown, shown, false);
    first.SetType(ScoreExportType::kText);
    ASSERT_TRUE(first.ExportTo(path));
    ScoreExportOptions dataOnly;
    dataOnly.dataOnly = true;
    first.SetOptions(dataOnly);
    ASSERT_TRUE(first.ExportTo(rowOnly));
  }
  const std::string row = FileText(rowOnly);
  const std::string missing = dir_.File("None_TP.txt");
  const struct {
    const char* what;
    std::string path;
    bool append;
    int result;
    bool asked;
    std::vector<std::string> told;
  } cases[] = {{"appended to", path, true, wxID_OK, false, {}},
               {"appended to a file not there",
                missing,
                true,
                wxID_CANCEL,
                false,
                {"Cannot append to the file (it must exist):\n" + missing}},
               {"replaced", path, false, wxID_CANCEL, true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = FileText(c.path);
    CDlgScoreExport exporter(&shown, shown, false);
    exporter.SetType(ScoreExportType::kText);
    ASSERT_EQ(exporter.GetType(), static_cast<int>(ScoreExportType::kText));
    auto* append = Labelled<wxCheckBox>(&exporter, "Append data to file");
    auto* save = Labelled<wxButton>(&exporter, "Save");
    ASSERT_NE(append, nullptr);
    ASSERT_NE(save, nullptr);
    Tick(append, c.append);
    EXPECT_EQ(exporter.GetOptions().dataOnly, c.append);
    PromptRecorder prompts;
    ExportChooserAnswer operatorAtChooser(exporter, c.path);
    exporter.CallAfter([save] { SendControlEvent(save, wxEVT_BUTTON, 0); });
    EXPECT_EQ(exporter.ShowModal(), c.result);
    EXPECT_FALSE(operatorAtChooser.GaveUp());
    EXPECT_EQ(prompts.ShownTexts(), c.told);
    if (c.asked) {
      EXPECT_NE(operatorAtChooser.Asked().find("already exists"), std::string::npos) << operatorAtChooser.Asked();
    } else {
      EXPECT_EQ(operatorAtChooser.Asked(), "");
    }
    EXPECT_EQ(FileText(c.path), c.append && c.told.empty() ? before + row : before);
  }
}

// A score with a variable without a name (as an older program may have
// stored it) makes no score table: exported from the score dialog as text
// (where no file is, over a file, appended to one), Excel or dBase, the
// export says it failed, naming the file and what became of it, and the
// file keeps exactly its bytes; no file is made and nothing is left beside.
TEST_F(ScoreDialogTest, AScoreTableWithAVariableWithoutANameIsToldAndLeavesTheTargetAsItWas) {
  CDlgScore shown(nullptr, NormedScore());
  CDlgScore nameless(nullptr, NormedScore());
  std::vector<ScoreVariable> variables(3);
  variables[0].name = "RT_tp";
  variables[1].name = "";
  variables[2].name = "ZN_tp";
  nameless.Document().Sheet().SetVariables(variables, {350.0, 2.5, -1.5});
  nameless.Document().Sheet().Fill(ScoreView::kBasic);
  // The folder's names and the file's bytes.
  const auto folderAndFile = [](const std::filesystem::path& folder, const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += name + "\n";
    return out + "--\n" + FileText(path);
  };
  const struct {
    ScoreExportType type;
    bool existing, append;
  } cases[] = {{ScoreExportType::kText, false, false}, {ScoreExportType::kText, true, false},
               {ScoreExportType::kText, true, true},   {ScoreExportType::kExcel, false, false},
               {ScoreExportType::kExcel, true, false}, {ScoreExportType::kDbase, false, false},
               {ScoreExportType::kDbase, true, false}};
  int n = 0;
  for (const auto& c : cases) {
    const std::filesystem::path folder = dir_.Path() / ("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "S_TP").string() + ExportExtension(c.type, false);
    SCOPED_TRACE(path + (c.append ? ", appended to" : ""));
    if (c.existing) {
      CDlgScoreExport first(&shown, shown, false);
      first.SetType(c.type);
      ASSERT_EQ(first.GetType(), static_cast<int>(c.type));
      ASSERT_TRUE(first.ExportTo(path));
    }
    const std::string before = folderAndFile(folder, path);
    CDlgScoreExport exporter(&nameless, nameless, false);
    exporter.SetType(c.type);
    ASSERT_EQ(exporter.GetType(), static_cast<int>(c.type));
    ScoreExportOptions options;
    options.append = options.dataOnly = c.append;
    exporter.SetOptions(options);
    PromptRecorder prompts;
    EXPECT_FALSE(exporter.ExportTo(path));
    EXPECT_EQ(prompts.ShownTexts(),
              std::vector<std::string>{"The file could not be written.\n" + path + "\n" +
                                       (c.existing ? "It is left as it was." : "No file was made.")});
    EXPECT_EQ(folderAndFile(folder, path), before);
  }
}

TEST_F(ScoreDialogTest, ResponseSequenceCountsTheTapsPerHandAndPart) {
  auto& rd = *project_->runData;
  CExpModelTask task = RunTask(kCode, 1, 1, 0);
  const int32_t words[] = {0x5, 0x4, 0x5, 0x4, 0x5, 0x4};
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < 6; ++i) {
      rd.category[p][i] = p == 1 ? (words[i] << 1) : words[i];  // part 2: the right key
      rd.reactionTime[p][i] = 150;
    }
    task.trialCounts[p] = 6;
  }
  CDlgTaskParSpecTpGr dialog(nullptr, &task, &rd);
  dialog.Show();
  Pump(50);
  EXPECT_EQ(dialog.Sequence().ValidTaps(0), 2);
  EXPECT_EQ(dialog.Sequence().ValidTaps(1), 2);
  EXPECT_EQ(dialog.GetTitle(), "Total length = 900ms, First tap = 150ms");
  dialog.Destroy();
}

// The print-score-table window and the Quality check opened over a window at
// the top of a 1024x768 screen, each taller than it: the X server shows each
// whole on the screen with a window manager's title bar's room above it (the
// toolkit alone centres them over the window and keeps them on the screen, a
// title bar not counted).
TEST_F(ScoreDialogTest, TheTableAndTheQualityCheckOpenWholeOnTheScreenWithATitleBarsRoom) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  ASSERT_EQ(screen.GetSize(), wxSize(1024, 768));
  XWindows server;
  ASSERT_TRUE(server.Ok());
  wxFrame owner(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(1024, 568));
  owner.Show();
  auto seenWhole = [&](wxDialog& window) {
    const std::string title = window.GetTitle().utf8_string();
    SCOPED_TRACE(title);
    window.Show();
    std::optional<XTopWindow> seen;
    ASSERT_TRUE(PumpUntil([&] { return (seen = server.Find(title)).has_value(); }, 20000));
    EXPECT_GE(seen->x, 0);
    EXPECT_GE(seen->y, kTitleBarRoom);
    EXPECT_LE(seen->x + seen->width, screen.width);
    EXPECT_LE(seen->y + seen->height, screen.height);
    EXPECT_GT(seen->height, 568);
    window.Hide();
  };
  ShowTheTableAndTheQualityCheck(owner, seenWhole);
}

// The same under a window manager: each window, with the frame and title bar
// the manager puts around it, lies whole on the 1024x768 screen.
TEST_F(ScoreDialogTest, UnderAWindowManagerTheTableAndTheQualityCheckLieWholeOnTheScreenWithTheirTitleBars) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  XWindows server;
  ASSERT_TRUE(server.Ok());
  wxFrame owner(nullptr, wxID_ANY, "Owner", wxPoint(0, 0), wxSize(1024, 568));
  owner.Show();
  auto seenWhole = [&](wxDialog& window) {
    const std::string title = window.GetTitle().utf8_string();
    SCOPED_TRACE(title);
    window.Show();
    std::optional<XTopWindow> seen;
    auto whole = [&] {
      return seen->frameX >= 0 && seen->frameY >= 0 && seen->frameX + seen->frameWidth <= 1024 &&
             seen->frameY + seen->frameHeight <= 768;
    };
    // Framed (a title bar above it) and whole, once the manager has placed it.
    PumpUntil([&] { return (seen = server.Find(title)) && seen->frameY < seen->y && whole(); }, 20000);
    ASSERT_TRUE(seen.has_value());
    EXPECT_LT(seen->frameY, seen->y) << "the window manager's title bar is above the window";
    EXPECT_TRUE(whole()) << "frame " << seen->frameWidth << "x" << seen->frameHeight << " at " << seen->frameX << ","
                         << seen->frameY;
    EXPECT_GT(seen->height, 568);
    window.Hide();
  };
  ShowTheTableAndTheQualityCheck(owner, seenWhole);
}

}  // namespace
}  // namespace test
}  // namespace qel

namespace qel {
namespace test {
namespace {

// The operator at the X server: keys go to the dialog, the pointer clicks
// where a control stands on the screen.
class ScoreOperator {
 public:
  bool Ok() const { return m_keys.Ok() && m_screen.Ok(); }
  bool Focus(wxTopLevelWindow* window) {
    const std::optional<XTopWindow> shown = m_screen.Find(window->GetTitle().utf8_string());
    if (!shown) return false;
    m_screen.Focus(shown->id);
    return true;
  }
  void ClickAt(const wxPoint& screen) {
    m_keys.MoveTo(screen.x, screen.y);
    m_keys.Click(1);
    m_keys.Sync();
  }
  void Click(wxWindow* control) { ClickAt(control->GetScreenRect().GetPosition() + control->GetSize() / 2); }
  // A click on a control that takes (true when `took` comes true); a
  // view's radio button is clicked again when the first click missed it
  // (the toolkit may still be placing the controls of the view just
  // shown): a second click is no other choice.
  bool ClickTaking(wxWindow* control, const std::function<bool()>& took) {
    const bool radio = dynamic_cast<wxRadioButton*>(control) != nullptr;
    for (int attempt = 0; attempt < (radio ? 3 : 1); ++attempt) {
      Pump(20);
      Click(control);
      if (PumpUntil(took, 5000)) return true;
    }
    return false;
  }
  void Press(const char* keysym) {
    m_keys.KeyNamed(keysym, true);
    m_keys.KeyNamed(keysym, false);
    m_keys.Sync();
  }

 private:
  XTestInput m_keys;
  XWindows m_screen;
};

// The box a row of the list shows in its first column (0 unchecked, 1
// checked, 2 no value) or none (-1), beside a picture the list shows.
int RowImage(CListCtrlScore* list, long row) {
  wxListItem item;
  item.SetId(row);
  item.SetMask(wxLIST_MASK_IMAGE);
  if (!list->GetItem(item)) return -2;
  EXPECT_EQ(item.GetImage() >= 0, list->ShownBox(row) >= 0) << "row " << row;
  return list->ShownBox(row);
}

// Where a row's box stands on the screen: first in its picture.
wxPoint BoxOnScreen(wxListCtrl* list, long row) {
  wxRect bounds;
  EXPECT_TRUE(list->GetItemRect(row, bounds, wxLIST_RECT_BOUNDS));
  const int box = wxRendererNative::Get().GetCheckBoxSize(list).x;
  return list->ClientToScreen(wxPoint(bounds.x + 2 + box / 2, bounds.y + bounds.height / 2));
}

}  // namespace

// Only a row that can be checked has a box: a Z score with a value an
// empty or a checked one, a Z score without a value a greyed one that a
// click leaves as it is, a norm row or another variable none. The operator
// clicks a box, or presses Space on the row, to turn it over; a click
// beside the boxes only selects the row. Before, every row had a box alike.
TEST_F(ScoreDialogTest, OnlyRowsThatCanBeCheckedHaveABoxThatTheOperatorTurnsOver) {
  ScoreOperator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts;
  auto* dialog = new CDlgScore(nullptr, NormedScore(kNormVariables, kNoValue));
  CListCtrlScore* list = dialog->List();
  ASSERT_EQ(list->GetItemCount(), 5);  // RT_tp, <NVAL>, ZRT_tp, <NVAL>, ZN_tp
  const std::vector<int> boxes = {-1, -1, 0, -1, 2};
  for (long row = 0; row < 5; ++row) EXPECT_EQ(RowImage(list, row), boxes[row]) << "row " << row;
  EXPECT_FALSE(list->HasCheckBoxes()) << "the toolkit's boxes would stand on every row";

  dialog->Show();
  ASSERT_TRUE(PumpUntil([&] { return op.Focus(dialog); })) << "the dialog is not on the screen";
  Pump(50);
  op.ClickAt(BoxOnScreen(list, 2));
  ASSERT_TRUE(PumpUntil([&] { return list->IsItemChecked(2); })) << "the click left the box empty";
  EXPECT_EQ(RowImage(list, 2), 1);
  EXPECT_TRUE(dialog->Document().Sheet().AnyChecked());
  op.ClickAt(BoxOnScreen(list, 4));  // no value
  Pump(100);
  EXPECT_FALSE(list->IsItemChecked(4));
  EXPECT_EQ(RowImage(list, 4), 2);
  // Beside the boxes: the row is selected, nothing is checked.
  op.ClickAt(BoxOnScreen(list, 0));
  ASSERT_TRUE(PumpUntil([&] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == 0; }));
  EXPECT_EQ(RowImage(list, 0), -1);
  EXPECT_FALSE(list->IsItemChecked(0));
  // Space on the row with the focus.
  list->SetItemState(2, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
  list->SetFocus();
  Pump(50);
  op.Press("space");
  ASSERT_TRUE(PumpUntil([&] { return !list->IsItemChecked(2); })) << "Space left the box checked";
  EXPECT_EQ(RowImage(list, 2), 0);
  EXPECT_FALSE(dialog->Document().Sheet().AnyChecked());
  dialog->Destroy();
}

// A task of every kind of row: a raw value with its two Z-scores (test
// only, as the program's plug-ins mark theirs), a long-list, a full-list
// and a grouped variable, and a series one.
const TaskVariableDef kEveryKind[] = {
    {"RT_tp", nullptr, "%.1f", "Mean tap time", VariableFlags(kVarTypeCount, 1), 0},
    {"ZRT_tp", nullptr, "%.2f", "Z of tap time", VariableFlags(kVarTypeZScore, 1, kVarZRow), 0},
    {"ZN_tp", nullptr, "%.2f", "Z of taps", VariableFlags(kVarTypeZScore, 1, kVarZRow), 0},
    {"Med_tp", nullptr, "%.1f", "Median tap time", VariableFlags(kVarTypeCount, 1, kVarExtended), 0},
    {"All_tp", nullptr, "%.1f", "Every tap", VariableFlags(kVarTypeCount, 1, 0x10), 0},
    {"Gl_tp", "<LEFT>", "%.1f", "Left taps", VariableFlags(kVarTypeCount, 1), 0},
    {"S1_tp", nullptr, "%.1f", "Taps in second 1", VariableFlags(kVarTypeNone, 0, kVarDetail, 1), 0},
};

// What a Python script prints about a file (python3-openpyxl and dbfread
// read the files of other programs).
std::string Python(const std::string& script, const std::string& path) {
  const ProgramResult run = RunPython(script, {path});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return run.output;
}

// The row of a variable in the list; -1 where it is not listed.
long RowOf(wxListCtrl* list, const std::string& name) {
  for (long r = 0; r < list->GetItemCount(); ++r) {
    if (list->GetItemText(r, 1).utf8_string() == name) return r;
  }
  return -1;
}

// A Z-score ticked by hand keeps its tick while the list options change the
// list and while the graphs are shown; the basic view marks its rows anew
// (from "Detailed" and "Summary") only when it comes back from the series
// view. The operator clicks every box, option and view.
TEST_F(ScoreDialogTest, AHandsTickStaysThroughTheListOptionsAndTheGraphs) {
  ScoreOperator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts;
  auto* dialog = new CDlgScore(nullptr, NormedScore(kEveryKind));
  CListCtrlScore* list = dialog->List();
  dialog->Show();
  ASSERT_TRUE(PumpUntil([&] { return op.Focus(dialog); })) << "the dialog is not on the screen";
  Pump(50);
  auto ticked = [&] {
    const long row = RowOf(list, "ZRT_tp");
    return row >= 0 && list->IsItemChecked(row);
  };
  op.ClickAt(BoxOnScreen(list, RowOf(list, "ZRT_tp")));
  ASSERT_TRUE(PumpUntil(ticked)) << "the click left the box empty";
  enum Tick { kTicked, kNotTicked, kNoBox };
  struct Step {
    const char* what;
    wxWindow* control;
    Tick tick;  // the Z-score's row after the click
  } const steps[] = {
      {"Long list on", dialog->LongListBox(), kTicked},
      {"Full list on", dialog->FullListBox(), kTicked},
      {"Long list off", dialog->LongListBox(), kTicked},
      {"Group list on", dialog->GroupListBox(), kNoBox},  // rows of groups have none
      {"Group list off", dialog->GroupListBox(), kTicked},
      {"Z-Score", dialog->ViewButton(ScoreView::kZ), kNoBox},
      {"B-Score from the bars", dialog->ViewButton(ScoreView::kBasic), kTicked},
      {"D-Score", dialog->ViewButton(ScoreView::kSeries), kNoBox},
      {"B-Score from the series", dialog->ViewButton(ScoreView::kBasic), kNotTicked},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.control->IsShown() && step.control->IsEnabled());
    const ScoreView before = dialog->GetView();
    const bool box = dynamic_cast<wxCheckBox*>(step.control) != nullptr;
    const bool value = box && static_cast<wxCheckBox*>(step.control)->GetValue();
    ASSERT_TRUE(op.ClickTaking(step.control, [&] {
      return box ? static_cast<wxCheckBox*>(step.control)->GetValue() != value : dialog->GetView() != before;
    })) << "the click changed nothing";
    if (step.tick != kNoBox) {
      EXPECT_EQ(ticked(), step.tick == kTicked);
    }
  }
  // Z-Norm of the Z-score the operator chose and back: the tick stays.
  op.ClickAt(BoxOnScreen(list, RowOf(list, "ZRT_tp")));
  ASSERT_TRUE(PumpUntil(ticked));
  op.ClickAt(BoxOnScreen(list, RowOf(list, "ZRT_tp")) + wxPoint(list->GetColumnWidth(0), 0));
  ASSERT_TRUE(PumpUntil([&] { return dialog->ViewButton(ScoreView::kZNorm)->IsEnabled(); }));
  ASSERT_TRUE(
      op.ClickTaking(dialog->ViewButton(ScoreView::kZNorm), [&] { return dialog->GetView() == ScoreView::kZNorm; }));
  ASSERT_TRUE(
      op.ClickTaking(dialog->ViewButton(ScoreView::kBasic), [&] { return dialog->GetView() == ScoreView::kBasic; }));
  EXPECT_TRUE(ticked());
  dialog->Destroy();
}

// A computed score of a plug-in of the program folder: its variables as
// it publishes them, each valued apart (1000, 1001, ...).
struct PluginScore {
  explicit PluginScore(const char* file) {
    library.host = &host;
    loaded = library.Load((std::string(QEL_OUTPUT_DIR) + "/" + file).c_str(), false);
    if (!loaded) return;
    task.SetFromModelTask(library.modelDefault);
    task.library = &library;
    const int count = static_cast<int>(library.scoreVariableCount);
    run->scoreVariables = library.scoreVariables;
    run->scoreVariableCount = count;
    run->variableCount = count;
    for (int i = 0; i < count; ++i) run->values[i] = 1000.0 + i;
    run->testDate = QelDateTime::FromDate(2026, 3, 4, 9, 15, 0);
  }
  ~PluginScore() {
    if (library.module) library.Unload();
  }
  std::unique_ptr<CScoreDocument> Document() {
    CScoreDocument::Computed computed;
    computed.runData = run.get();
    computed.testee = kTestee;
    computed.model = kModel;
    computed.task = &task;
    return std::make_unique<CScoreDocument>(computed);
  }
  std::string Value(int i) const { return FormatValue(run->values[i], library.scoreVariables[i].format); }
  bool IsSeries(int i) const { return (library.scoreVariables[i].flags & (kVarDetail | kVarSeriesToo)) != 0; }

  FakeTaskHost host;
  CTaskLibrary library;
  bool loaded = false;
  CExpModelTask task;
  std::unique_ptr<CTaskRunData> run = std::make_unique<CTaskRunData>();
};

// The cells of a row of the list.
std::vector<std::string> RowCells(wxListCtrl* list, long row) {
  std::vector<std::string> cells;
  for (int c = 0; c < list->GetColumnCount(); ++c) cells.push_back(list->GetItemText(row, c).utf8_string());
  return cells;
}

// The series view ("D-Score") shows every series row's value in a column,
// grouped ("Group list") and not: the mouse tasks' mean deviations of each
// sector (Tracking) and second (Pursuit), whose rows name their column in
// the score column, as the sustained tasks' series rows (Sustained
// Attention Dots), whose rows name one of the series view's own. The
// operator clicks "D-Score" and "Group list" on and off.
TEST_F(ScoreDialogTest, TheSeriesViewShowsTheValueOfEverySeriesRowGroupedAndNot) {
  ScoreOperator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts;
  struct Case {
    const char* file;
    const char* count;             // "displayed/total" in the series view: every series row
    const char* firstGroup;        // the first grouped row's label
    std::vector<std::string> row;  // that row's codes, in its columns
  } const cases[] = {
      {"QelTR.qet",
       "120/168",
       "<MD_L_SECT_01-10>",
       {"Dl01_tr", "Dl02_tr", "Dl03_tr", "Dl04_tr", "Dl05_tr", "Dl06_tr", "Dl07_tr", "Dl08_tr", "Dl09_tr", "Dl10_tr"}},
      {"QelPU.qet",
       "1200/1232",
       "<MD_L_SEC_001-010>",
       {"Dl001_pu", "Dl002_pu", "Dl003_pu", "Dl004_pu", "Dl005_pu", "Dl006_pu", "Dl007_pu", "Dl008_pu", "Dl009_pu",
        "Dl010_pu"}},
      {"QelSAD.qet", "704/748", "<SERIES_MEAN>", {"Tser_sd", "Sser_sd", "-", "ZTser_sd", "-", "ZSser_sd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PluginScore score(c.file);
    ASSERT_TRUE(score.loaded);
    auto* dialog = new CDlgScore(nullptr, score.Document());
    CListCtrlScore* list = dialog->List();
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return op.Focus(dialog); })) << "the dialog is not on the screen";
    ASSERT_TRUE(op.ClickTaking(dialog->ViewButton(ScoreView::kSeries),
                               [&] { return dialog->GetView() == ScoreView::kSeries; }));
    const int count = static_cast<int>(score.library.scoreVariableCount);
    int series = 0;
    for (int i = 0; i < count; ++i) series += score.IsSeries(i) ? 1 : 0;
    const std::string displayed = std::to_string(series) + "/" + std::to_string(count);
    EXPECT_EQ(displayed, c.count);
    // Not grouped: a row of its own for every series row, its value in "Value".
    EXPECT_EQ(dialog->CountText()->GetLabel().utf8_string(), displayed) << "every series row is displayed";
    for (long row = 0, i = 0; row < list->GetItemCount(); ++row) {
      const std::vector<std::string> cells = RowCells(list, row);
      if (cells[1] == "<NVAL>") continue;
      while (i < count && !score.IsSeries(static_cast<int>(i))) ++i;
      ASSERT_LT(i, count);
      EXPECT_EQ(cells[1], score.library.scoreVariables[i].code);
      EXPECT_EQ(cells[2], score.Value(static_cast<int>(i))) << cells[1];
      ++i;
    }
    // Grouped: every series row's value in a cell of its own.
    ASSERT_TRUE(op.ClickTaking(dialog->GroupListBox(), [&] { return dialog->GroupListBox()->GetValue(); }));
    EXPECT_EQ(dialog->CountText()->GetLabel().utf8_string(), displayed);
    const int label = list->GetColumnCount() - 1;
    ASSERT_GT(label, 2) << "the grouped list has value columns";
    std::map<std::string, int> shown;
    for (long row = 0; row < list->GetItemCount(); ++row) {
      const std::vector<std::string> cells = RowCells(list, row);
      for (int col = 2; col < label; ++col) ++shown[cells[static_cast<size_t>(col)]];
    }
    for (int i = 0; i < count; ++i) {
      if (score.IsSeries(i)) EXPECT_EQ(shown[score.Value(i)], 1) << score.library.scoreVariables[i].code;
    }
    std::vector<std::string> first = RowCells(list, 0);
    EXPECT_EQ(first[static_cast<size_t>(label)], c.firstGroup);
    std::vector<std::string> expected;
    for (const std::string& code : c.row) {
      int i = 0;
      while (i < count && code != score.library.scoreVariables[i].code) ++i;
      expected.push_back(i < count ? score.Value(i) : code);
    }
    first.erase(first.begin() + label, first.end());
    first.erase(first.begin(), first.begin() + 2);
    first.resize(std::min(first.size(), expected.size()));
    EXPECT_EQ(first, expected) << "the first grouped row, column by column";
    // And back: the list not grouped again, the window answering.
    ASSERT_TRUE(op.ClickTaking(dialog->GroupListBox(), [&] { return !dialog->GroupListBox()->GetValue(); }));
    EXPECT_EQ(list->GetColumnCount(), 4);
    ASSERT_TRUE(
        op.ClickTaking(dialog->ViewButton(ScoreView::kBasic), [&] { return dialog->GetView() == ScoreView::kBasic; }));
    dialog->Destroy();
    Pump(20);
  }
}

// Z-Score is offered from a list of scores (B or D) when a test-only
// variable has a Z score and a row is ticked; Z-Norm there for a current
// Z variable in a list not grouped. From the graphs and the changes none of
// the three is offered: Help in Z-Norm then leaves the Z-Score text out.
TEST_F(ScoreDialogTest, TheGraphsAreOfferedFromAListOfScoresOnly) {
  PromptRecorder prompts;
  const int language = g_Language;
  g_Language = 1;
  struct Case {
    const char* what;
    bool testOnly;  // the Z variables are test only
    bool tick;
    ScoreView view;
    bool z, zNorm;
    bool zHelp, zNormHelp;  // Help explains the Z-Score, the Z-Norm
  } const cases[] = {
      {"Z-scores not test only", false, true, ScoreView::kBasic, false, true, true, true},
      {"nothing ticked", true, false, ScoreView::kBasic, false, true, true, true},
      {"a test-only Z-score ticked", true, true, ScoreView::kBasic, true, true, true, true},
      {"in the series view (no test-only Z-score)", true, true, ScoreView::kSeries, false, false, false, false},
      {"in the bars", true, true, ScoreView::kZ, false, false, true, false},
      {"in the norm curve", true, true, ScoreView::kZNorm, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgScore dialog(nullptr, c.testOnly ? NormedScore(kEveryKind) : NormedScore(kNormVariables));
    if (c.tick) ASSERT_TRUE(dialog.CheckRow(static_cast<int>(RowOf(dialog.List(), "ZRT_tp")), true));
    dialog.SelectRow(static_cast<int>(RowOf(dialog.List(), "ZRT_tp")));
    dialog.ShowView(c.view);
    ASSERT_EQ(dialog.GetView(), c.view);
    EXPECT_EQ(dialog.ViewButton(ScoreView::kZ)->IsEnabled(), c.z);
    EXPECT_EQ(dialog.ViewButton(ScoreView::kZNorm)->IsEnabled(), c.zNorm);
    EXPECT_TRUE(dialog.ViewButton(ScoreView::kBasic)->IsEnabled());
    const std::vector<uint32_t> help = dialog.HelpTextIds();
    EXPECT_EQ(std::count(help.begin(), help.end(), 233u), c.zHelp ? 1 : 0);
    EXPECT_EQ(std::count(help.begin(), help.end(), 240u), c.zNormHelp ? 1 : 0);
    dialog.ShowView(ScoreView::kBasic);
  }
  g_Language = language;
}

// Every row carries its variable's icon from the program's small image
// list (a count's, a Z-score's, the norm row's) in the score dialog, in
// the table to save or print, and in the table's picture; the table keeps
// the list's grid lines.
TEST_F(ScoreDialogTest, EveryRowCarriesItsIconIntoTheTableAndItsPicture) {
  PromptRecorder prompts;
  const std::unique_ptr<wxImageList> icons(CreateNodeImageList(kSmallIconSize));
  SetAppSmallImageList(icons.get());
  CDlgScore dialog(nullptr, NormedScore());
  CListCtrlScore* list = dialog.List();
  const int count = static_cast<int>(kVarTypeCount) * 3 + 17;
  const int z = static_cast<int>(kVarTypeZScore) * 3 + 17;
  const std::vector<int> expected = {count, kNormRowImage, z, kNormRowImage, z};  // RT_tp, <NVAL>, ZRT_tp, ...
  ASSERT_EQ(list->GetItemCount(), 5);
  for (long r = 0; r < 5; ++r) EXPECT_EQ(list->RowIcon(r), expected[static_cast<size_t>(r)]) << r;
  const std::string path = dir_.File("Table_TP.bmp");
  CDlgScoreList table(nullptr, dialog, "Testee:T01", "Model:Model A", path, false);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(table.List()->GetRowImage(r), expected[static_cast<size_t>(r)]) << r;
  EXPECT_TRUE(table.List()->HasFlag(wxLC_HRULES) && table.List()->HasFlag(wxLC_VRULES));
  ASSERT_TRUE(table.SavePicture());
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_BMP));
  // Each icon's tile colour stands in the picture's first column.
  const int firstColumn = table.List()->GetColumnWidth(0);
  for (const int icon : {count, kNormRowImage, z}) {
    const wxImage tile = icons->GetBitmap(icon).ConvertToImage();
    const wxColour colour(tile.GetRed(4, 8), tile.GetGreen(4, 8), tile.GetBlue(4, 8));
    int found = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
      for (int x = 0; x < firstColumn; ++x) {
        found += wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) == colour;
      }
    }
    EXPECT_GT(found, 20) << "icon " << icon;
  }
  // A grid line runs down between the first two columns, through every row.
  int grid = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) grid += picture.GetRed(firstColumn, y) == 200;
  EXPECT_GT(grid, picture.GetHeight() / 3);
  SetAppSmallImageList(nullptr);
}

// "Export" and "Print" stand in their group "Export/Print", shown with them
// where a score may be put out (not for a practice run).
TEST_F(ScoreDialogTest, ExportAndPrintStandInTheirGroup) {
  PromptRecorder prompts;
  for (const bool practice : {false, true}) {
    SCOPED_TRACE(practice ? "practice" : "test");
    CExpModelTask task = FinishedRun();
    CDlgScore dialog(nullptr, Computed(task, practice));
    auto* group = dynamic_cast<wxStaticBox*>(dialog.OutputBox());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), "Export/Print");
    EXPECT_EQ(dialog.ExportButton()->GetParent(), group);
    EXPECT_EQ(dialog.PrintButton()->GetParent(), group);
    for (wxWindow* w : {static_cast<wxWindow*>(group), static_cast<wxWindow*>(dialog.ExportButton()),
                        static_cast<wxWindow*>(dialog.PrintButton())}) {
      EXPECT_EQ(w->IsShown(), !practice);
    }
    if (!practice) {
      const wxRect box = group->GetScreenRect();
      EXPECT_TRUE(box.Contains(dialog.ExportButton()->GetScreenRect()));
      EXPECT_TRUE(box.Contains(dialog.PrintButton()->GetScreenRect()));
    }
  }
}

// The graph export's preview is as wide as the graph's header lines: the
// task's line stands whole, its test date to the end.
TEST_F(ScoreDialogTest, TheGraphPreviewShowsItsHeaderLinesWhole) {
  PromptRecorder prompts;
  CDlgScore dialog(nullptr, NormedScore());
  ASSERT_TRUE(dialog.CheckRow(2, true));
  dialog.ShowView(ScoreView::kZ);
  CDlgScoreExport exporter(&dialog, dialog, true);
  wxWindow* preview = exporter.FindWindow(CDlgScoreExport::kIdPreview);
  ASSERT_TRUE(preview && preview->IsShown());
  const wxSize size = preview->GetClientSize();
  wxBitmap bitmap(size.x, size.y, 24);
  wxMemoryDC dc(bitmap);
  const CScoreDocument::HeaderLines lines = dialog.Document().FormatHeaders(ScoreHeaderData::Mode::kShown, false);
  const GraphHeaders headers{lines.testee, lines.task};
  EXPECT_LE(DrawScoreGraph(dc, wxRect(size), dialog.Document(), ScoreView::kZ, &headers, size.y), size.x);
  dialog.ShowView(ScoreView::kBasic);
}

// A score table written while the changes view is shown holds the score's
// variables, each in its column, read back by the text, Excel and dBase
// readers; the Excel and dBase choices count them.
TEST(ScoreTableFromTheChanges, HoldsTheScoresVariablesInEveryFormat) {
  PromptRecorder prompts;
  TempFolder dir;
  VersionedScoreStore store;
  CScoreDocument::Saved saved;
  saved.store = &store;
  saved.key = {kTestee, kModel, kCode, 1};
  CDlgScore dialog(nullptr, std::make_unique<CScoreDocument>(saved, ScoreUser{"clin1", "Clara", "Jansen", true}));
  dialog.ShowView(ScoreView::kChanges);
  ASSERT_EQ(dialog.GetView(), ScoreView::kChanges);
  struct Case {
    ScoreExportType type;
    const char* read;  // the reader's script: prints the columns and the values of the first row
  } const cases[] = {
      {ScoreExportType::kText,
       "import sys\nlines = open(sys.argv[1], encoding='utf-8', newline='').read().split('\\r\\n')\n"
       "head = lines[0].split('|')\nrow = lines[1].split('|')\n"
       "print([(n, row[head.index(n)]) for n in ('RTl_tp', 'ZRTl_tp', 'RTr_tp', 'ZRTr_tp')])\n"},
      {ScoreExportType::kExcel,
       "import sys, openpyxl\nrows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))\n"
       "print([(n, '%.2f' % rows[1][rows[0].index(n)]) for n in ('RTl_tp', 'ZRTl_tp', 'RTr_tp', 'ZRTr_tp')])\n"},
      {ScoreExportType::kDbase,
       "import sys, dbfread\nrow = {k.upper(): v for k, v in next(iter(dbfread.DBF(sys.argv[1]))).items()}\n"
       "print([(n, '%.2f' % row[n.upper()]) for n in ('RTl_tp', 'ZRTl_tp', 'RTr_tp', 'ZRTr_tp')])\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    CDlgScoreExport exporter(&dialog, dialog, false);
    exporter.SetType(c.type);
    EXPECT_EQ(exporter.GetType(), static_cast<int>(c.type)) << "the score's four variables fit every file";
    const std::string path = dir.File("S_TP" + ExportExtension(c.type, false));
    ASSERT_TRUE(exporter.ExportTo(path)) << ::testing::PrintToString(prompts.ShownTexts());
    EXPECT_EQ(Python(c.read, path),
              "[('RTl_tp', '250.74'), ('ZRTl_tp', '-14.25'), ('RTr_tp', '1236.56'), ('ZRTr_tp', '12.75')]\n");
  }
  dialog.ShowView(ScoreView::kBasic);
}

// A template's "norm" row holds the norm mean of each shown Z-score at the
// testee's age in the column of its raw variable, where the template has
// it (before, the mean went into the Z-score's own column).
TEST_F(ScoreDialogTest, TheTemplatesNormRowFillsTheRawVariablesColumn) {
  PromptRecorder prompts;
  const std::string made = dir_.File("made.xlsx");
  Python(
      "import sys, openpyxl\nwb = openpyxl.Workbook()\nt = wb.active\nt.title = 'TP'\n"
      "t.append(['TesteeId', 'RT_tp', 'ZRT_tp', 'ZN_tp'])\nwb.save(sys.argv[1])\n",
      made);
  FoundTemplate templates;
  templates.bytes = FileText(made);
  CDlgScore dialog(nullptr, NormedScore());
  const std::string path = dir_.File("S_TP.xlsx");
  ASSERT_TRUE(ExportScoreTemplate(path, dialog.Document(), {}, &templates, 1))
      << ::testing::PrintToString(prompts.ShownTexts());
  EXPECT_EQ(Python("import sys, openpyxl\n"
                   "for row in openpyxl.load_workbook(sys.argv[1])['TP'].iter_rows(values_only=True): print(row)\n",
                   path),
            "('TesteeId', 'RT_tp', 'ZRT_tp', 'ZN_tp')\n"
            "('T01', 350, 2.5, -1.5)\n"
            "('norm', 100, None, None)\n");
}

// Every column of a template's task sheet that holds a variable of the
// score takes numbers, whether "Long list" lists the variable or not: the
// norm row's norm under the raw variable that only the long list shows is
// a number cell, as the listed Z-scores are, and an unrelated column stays
// text. Read back by openpyxl cell by cell. Before, a variable not listed
// had a text column and its norm landed as the text '100.00'.
TEST_F(ScoreDialogTest, EveryVariableColumnOfATemplateTakesNumbersListedOrNot) {
  static const TaskVariableDef kRawOnTheLongList[] = {
      {"RT_tp", nullptr, "%.1f", "Mean tap time", VariableFlags(kVarTypeCount, 1, kVarExtended), 0},
      {"ZRT_tp", nullptr, "%.2f", "Z of tap time", VariableFlags(kVarTypeZScore, 1), 0},
      {"ZN_tp", nullptr, "%.2f", "Z of taps", VariableFlags(kVarTypeZScore, 1), 0},
  };
  PromptRecorder prompts;
  const std::string made = dir_.File("made.xlsx");
  Python(
      "import sys, openpyxl\nwb = openpyxl.Workbook()\nt = wb.active\nt.title = 'TP'\n"
      "t.append(['TesteeId', 'RT_tp', 'ZRT_tp', 'ZN_tp', 'Note'])\nwb.save(sys.argv[1])\n",
      made);
  FoundTemplate templates;
  templates.bytes = FileText(made);
  const struct {
    bool longList;
    const char* cells;  // each row's cells: value and type ('n' number, 's' text)
  } cases[] = {
      {false,
       "[('T01', 's'), (None, 'n'), (2.5, 'n'), (-1.5, 'n'), (None, 'n')]\n"
       "[('norm', 's'), (100, 'n'), (None, 'n'), (None, 'n'), (None, 'n')]\n"},
      {true,
       "[('T01', 's'), (350, 'n'), (2.5, 'n'), (-1.5, 'n'), (None, 'n')]\n"
       "[('norm', 's'), (100, 'n'), (None, 'n'), (None, 'n'), (None, 'n')]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.longList ? "Long list on" : "Long list off");
    CDlgScore dialog(nullptr, NormedScore(kRawOnTheLongList));
    ASSERT_TRUE(dialog.LongListBox()->IsShown());
    Tick(dialog.LongListBox(), c.longList);
    const std::vector<std::string>& listed = dialog.Document().Sheet().ListedNames();
    ASSERT_EQ(std::find(listed.begin(), listed.end(), "RT_tp") != listed.end(), c.longList);
    const std::string path = dir_.File(std::string("S_TP") + (c.longList ? "_long" : "") + ".xlsx");
    ASSERT_TRUE(ExportScoreTemplate(path, dialog.Document(), {}, &templates, 1))
        << ::testing::PrintToString(prompts.ShownTexts());
    EXPECT_EQ(Python("import sys, openpyxl\n"
                     "for row in openpyxl.load_workbook(sys.argv[1])['TP'].iter_rows(min_row=2):\n"
                     "  print([(c.value, c.data_type) for c in row])\n",
                     path),
              c.cells);
  }
}

// The identification's task name, sex and handedness stand in texts of
// their own with their own tips; "<- CFR compliant project" stands beside
// a known tester of a project; the mark beside the birth date shows only
// when the birth date stored with the score differs from the testee's.
TEST_F(ScoreDialogTest, TheIdentificationsOwnTextsAndMarks) {
  PromptRecorder prompts;
  {
    CDlgScore dialog(nullptr, NormedScore(kNormVariables, -1.5, ScoreUser{"clin1", "Clara", "Jansen", false}));
    const CScoreDocument& d = dialog.Document();
    ASSERT_FALSE(d.m_taskName.empty());
    EXPECT_EQ(dialog.TaskNameText()->GetLabel().utf8_string(), d.m_taskName);
    EXPECT_EQ(dialog.ToolTipOf(dialog.TaskNameText()), "Name of task for this score");
    EXPECT_EQ(dialog.SexText()->GetLabel(), "Female");
    EXPECT_EQ(dialog.ToolTipOf(dialog.SexText()), "Testee's sex");
    EXPECT_EQ(dialog.HandednessText()->GetLabel(), "L");
    EXPECT_EQ(dialog.ToolTipOf(dialog.HandednessText()), "Testee's handedness");
    EXPECT_TRUE(dialog.CfrNote()->IsShown());
    EXPECT_EQ(dialog.CfrNote()->GetLabel(), "<- CFR compliant project");
    EXPECT_FALSE(dialog.BirthDateMark()->IsShown()) << "a computed score";
    // The window's icon, in the sizes a window manager asks for.
    EXPECT_GE(dialog.GetIcons().GetIconCount(), 2u);
    EXPECT_TRUE(dialog.GetIcons().GetIcon(32).IsOk());
  }
  {
    CDlgScore dialog(nullptr, NormedScore());
    EXPECT_FALSE(dialog.CfrNote()->IsShown()) << "no tester known";
  }
  struct Case {
    QelDateTime current;
    bool shown;
  } const cases[] = {{QelDateTime::FromDate(1961, 6, 2), false},
                     {QelDateTime::FromDate(1961, 6, 3), true},
                     {QelDateTime::Null(), false}};
  for (const Case& c : cases) {
    VersionedScoreStore store;
    store.testeeBirthDate = c.current;
    CScoreDocument::Saved saved;
    saved.store = &store;
    saved.key = {kTestee, kModel, kCode, 1};
    CDlgScore dialog(nullptr, std::make_unique<CScoreDocument>(saved, ScoreUser{"clin1", "Clara", "Jansen", true}));
    EXPECT_EQ(dialog.BirthDateMark()->IsShown(), c.shown) << c.current.value;
  }
}

// The versions list's button names the newest ChangeNo where there are more
// than two versions to choose from.
TEST_F(ScoreDialogTest, TheVersionsButtonNamesTheNewestChangeNo) {
  PromptRecorder prompts;
  struct Case {
    int versions;
    const char* caption;
  } const cases[] = {{3, "<- Select ChangeNo (from 2)"}, {2, "<- ChangesList"}};
  for (const Case& c : cases) {
    VersionedScoreStore store;
    store.versionCount = c.versions;
    CScoreDocument::Saved saved;
    saved.store = &store;
    saved.key = {kTestee, kModel, kCode, 1};
    CDlgScore dialog(nullptr, std::make_unique<CScoreDocument>(saved, ScoreUser{"clin1", "Clara", "Jansen", true}));
    ASSERT_EQ(dialog.Document().Versions().size(), static_cast<size_t>(c.versions));
    EXPECT_EQ(dialog.ChangesButton()->GetLabel(), c.caption);
  }
}

// F1 on a control of the dialog opens the help book's page on it (the
// program installs the book); a control without a page opens nothing.
// Pressed at the keyboard, F1 asks for the control with the focus.
TEST_F(ScoreDialogTest, F1OnAControlOpensItsPageOfTheHelpBook) {
  ScoreOperator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts;
  std::vector<std::string> asked;
  SetHelpTopicViewer([&](const std::string& topic, wxWindow* owner) {
    EXPECT_NE(dynamic_cast<CDlgScore*>(owner), nullptr) << "the help goes over the score dialog";
    asked.push_back(topic);
    return true;
  });
  auto* dialog = new CDlgScore(nullptr, NormedScore());
  auto topicOf = [&](wxWindow* control) {
    asked.clear();
    dialog->RequestHelp(control);
    return asked.empty() ? std::string("(none)") : asked.back();
  };
  EXPECT_EQ(topicOf(dialog->List()), "DialogsScoreListB.htm");
  EXPECT_EQ(topicOf(dialog->ViewButton(ScoreView::kBasic)), "DialogsScoreB.htm");
  EXPECT_EQ(topicOf(dialog->ViewButton(ScoreView::kZ)), "DialogsScoreZ.htm");
  EXPECT_EQ(topicOf(dialog->ViewButton(ScoreView::kZNorm)), "DialogsScoreZn.htm");
  EXPECT_EQ(topicOf(dialog->GroupListBox()), "DialogsScoreGL.htm");
  EXPECT_EQ(topicOf(dialog->LongListBox()), "DialogsScoreLL.htm");
  EXPECT_EQ(topicOf(dialog->FullListBox()), "DialogsScoreFL.htm");
  for (wxWindow* mark : dialog->MarkBox()->GetChildren()) EXPECT_EQ(topicOf(mark), "DialogsScoreMarkZ.htm");
  EXPECT_EQ(topicOf(dialog->MarkBox()), "DialogsScoreMarkZ.htm");
  EXPECT_EQ(topicOf(dialog->ExportButton()), "DialogsScoreExport.htm");
  for (wxWindow* none : {static_cast<wxWindow*>(dialog->HelpButton()), static_cast<wxWindow*>(dialog->SaveButton()),
                         static_cast<wxWindow*>(dialog->TaskNameText()), static_cast<wxWindow*>(dialog)}) {
    EXPECT_EQ(topicOf(none), "(none)");
  }
  ASSERT_TRUE(dialog->CheckRow(2, true));
  dialog->SelectRow(2);
  dialog->ShowView(ScoreView::kZ);
  EXPECT_EQ(topicOf(dialog->Graph()), "DialogsScoreListZ.htm");
  dialog->ShowView(ScoreView::kZNorm);
  EXPECT_EQ(topicOf(dialog->Graph()), "DialogsScoreListZn.htm");
  ASSERT_FALSE(dialog->AgeBox()->GetChildren().empty());
  for (wxWindow* age : dialog->AgeBox()->GetChildren()) EXPECT_EQ(topicOf(age), "DialogsScoreAge.htm");
  dialog->ShowView(ScoreView::kBasic);

  // At the keyboard: F1 on the radio button the operator clicked.
  dialog->Show();
  ASSERT_TRUE(PumpUntil([&] { return op.Focus(dialog); })) << "the dialog is not on the screen";
  Pump(50);
  op.Click(dialog->ViewButton(ScoreView::kBasic));
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dialog->ViewButton(ScoreView::kBasic); }));
  asked.clear();
  op.Press("F1");
  ASSERT_TRUE(PumpUntil([&] { return !asked.empty(); })) << "F1 asked for no page";
  EXPECT_EQ(asked, std::vector<std::string>{"DialogsScoreB.htm"});
  SetHelpTopicViewer(nullptr);
  dialog->Destroy();
}

// The operator clicks the arrows of "From" and "To" of the norm curve's age
// range: "+" moves its end ten years older, "-" ten years younger, each to
// the end of the range and once more (which changes nothing); "To" at 10
// shows the range from 4 and back from 20 from 0. The curve's range is what
// the texts show, and the dialog answers after every click. Before, "+"
// lowered "To 80" to 70 and "-" raised it.
TEST_F(ScoreDialogTest, EachAgeArrowMovesItsEndOfTheRangeTheWayItsSignSays) {
  ScoreOperator op;
  ASSERT_TRUE(op.Ok());
  PromptRecorder prompts;
  auto* dialog = new CDlgScore(nullptr, NormedScore());
  dialog->SelectRow(RowOf(dialog->List(), "ZRT_tp"));
  dialog->ShowView(ScoreView::kZNorm);
  ASSERT_EQ(dialog->GetView(), ScoreView::kZNorm);
  dialog->Show();
  ASSERT_TRUE(PumpUntil([&] { return op.Focus(dialog); })) << "the dialog is not on the screen";
  ASSERT_TRUE(dialog->AgeLowSpin()->IsShown() && dialog->AgeHighSpin()->IsShown());
  // "low-high" as the texts show it; the curve's range must be the same.
  const auto shown = [&] {
    const NormAgeRange& range = NormGraphAgeRange();
    const int divisions = range.high <= 10 ? 1 : (range.high - range.low) / 10;
    EXPECT_EQ(range.divisions, divisions) << range.low << "-" << range.high;
    EXPECT_EQ(dialog->AgeLowText()->GetLabel().utf8_string(), std::to_string(range.low));
    EXPECT_EQ(dialog->AgeHighText()->GetLabel().utf8_string(), std::to_string(range.high));
    return std::to_string(range.low) + "-" + std::to_string(range.high);
  };
  const auto answers = [&] {
    if (!PumpUntil([] { return !EventsPending(); })) return false;
    bool answered = false;
    dialog->CallAfter([&answered] { answered = true; });
    return PumpUntil([&] { return answered; });
  };
  const auto click = [&](wxSpinButton* spin, bool plus, const std::string& expected) {
    ASSERT_TRUE(PumpUntil([&] { return !EventsPending() && ShownWherePlaced(spin); }));
    const std::string before = shown();
    op.ClickAt(spin->ClientToScreen(SpinArrowPoint(spin, plus)));
    if (expected != before) ASSERT_TRUE(PumpUntil([&] { return shown() != before; })) << "the click changed nothing";
    ASSERT_TRUE(answers()) << "the dialog answers";
    ASSERT_EQ(shown(), expected);
  };
  ASSERT_EQ(shown(), "0-80");
  struct Walk {
    const char* what;
    wxSpinButton* spin;
    bool plus;
    std::vector<std::string> ranges;  // after each click; the last the end, clicked once more
  } const walks[] = {
      {"To +, at the top", dialog->AgeHighSpin(), true, {"0-80"}},
      {"To -", dialog->AgeHighSpin(), false, {"0-70", "0-60", "0-50", "0-40", "0-30", "0-20", "4-10", "4-10"}},
      {"To +", dialog->AgeHighSpin(), true, {"0-20", "0-30", "0-40", "0-50", "0-60", "0-70", "0-80", "0-80"}},
      {"From -, at the bottom", dialog->AgeLowSpin(), false, {"0-80"}},
      {"From +", dialog->AgeLowSpin(), true, {"10-80", "20-80", "30-80", "40-80", "50-80", "60-80", "70-80", "70-80"}},
      {"From -", dialog->AgeLowSpin(), false, {"60-80", "50-80", "40-80", "30-80", "20-80", "10-80", "0-80", "0-80"}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.what);
    for (const std::string& range : walk.ranges) {
      click(walk.spin, walk.plus, range);
      if (HasFatalFailure()) break;
    }
    if (HasFatalFailure()) break;
  }
  dialog->Destroy();
}

// The birth date reads in the system's short date, as the test date beside
// it ("Tested:") and as the exports write both: the dialog's texts are the
// dates of the score's text table. Before, the birth date read "01.01.1990"
// beside "Tested: 10:30:15, 07/01/2020".
TEST_F(ScoreDialogTest, TheBirthDateReadsInTheSystemsShortDateAsTheTestDateAndTheExports) {
  PromptRecorder prompts;
  CExpModelTask task = FinishedRun();
  CDlgScore dialog(nullptr, Computed(task));
  // The text of an identification's value, by its tip (its caption has the tip too).
  const auto valueOf = [&](const char* tip, const char* caption) {
    for (wxWindow* child : dialog.GetChildren()) {
      auto* text = dynamic_cast<wxStaticText*>(child);
      if (text && text->GetToolTipText() == tip && text->GetLabel() != caption) return text->GetLabel().utf8_string();
    }
    return std::string("(none)");
  };
  const std::string birth = valueOf("Birthdate of testee", "Birthdate");
  const std::string tested = valueOf("Date of assessment", "Tested:");
  EXPECT_EQ(birth, CRsOdbc::FormatDate(QelDateTime::FromDate(1990, 1, 1), true));
  EXPECT_EQ(tested, "10:30:15, " + CRsOdbc::FormatDate(QelDateTime::FromDate(2020, 7, 1), true));
  CDlgScoreExport exporter(&dialog, dialog, false);
  exporter.SetType(ScoreExportType::kText);
  const std::string path = dir_.File("S_TP.txt");
  ASSERT_TRUE(exporter.ExportTo(path));
  EXPECT_EQ(Python("import sys\n"
                   "lines = open(sys.argv[1], encoding='utf-8', newline='').read().split('\\r\\n')\n"
                   "head, row = lines[0].split('|'), lines[1].split('|')\n"
                   "print(row[head.index('Bdate')])\nprint(row[head.index('Tdate')])\n",
                   path),
            birth + "\n" + tested.substr(tested.find(", ") + 2) + "\n");
}

// A graph saved as a picture is an even number of pixels wide, as a
// table's picture is, whatever width the window gives it: the picture of
// a graph one pixel narrower or wider is the graph's width rounded up to
// the next even number (a white column beside a graph of odd width), as
// high as the graph. Read from the bitmap file's header bytes and pixels.
// Before, the picture was as wide as the graph, odd or even.
TEST_F(ScoreDialogTest, AGraphSavedAsAPictureIsAnEvenNumberOfPixelsWide) {
  PromptRecorder prompts;
  CDlgScore score(nullptr, NormedScore());
  ASSERT_TRUE(score.CheckRow(2, true));
  for (const ScoreView view : {ScoreView::kZ, ScoreView::kZNorm}) {
    SCOPED_TRACE(view == ScoreView::kZ ? "Z-score bars" : "norm curve");
    if (view == ScoreView::kZNorm) score.SelectRow(2);
    score.ShowView(view);
    ASSERT_EQ(score.GetView(), view);
    const std::string path = dir_.File(view == ScoreView::kZ ? "Z_TP.bmp" : "Line_TP.bmp");
    CDlgScoreList table(nullptr, score, "Testee:T01", "Model:Model A", path, false);
    wxPanel* graph = nullptr;
    for (wxWindow* child : table.GetChildren()) {
      if (auto* panel = dynamic_cast<wxPanel*>(child)) graph = panel;
    }
    ASSERT_NE(graph, nullptr);
    const wxSize client = table.GetClientSize();
    for (int wider = 1; wider <= 2; ++wider) {
      table.SetClientSize(client + wxSize(wider, 0));
      table.Layout();
      const wxSize shown = graph->GetClientSize();
      ASSERT_TRUE(table.SavePicture());
      const std::string bytes = FileText(path);
      ASSERT_GE(bytes.size(), 26u);
      EXPECT_EQ(ReadLEInt32(bytes.data() + 18), shown.x + shown.x % 2) << "the graph " << shown.x << " wide";
      EXPECT_EQ(ReadLEInt32(bytes.data() + 22), shown.y);
      wxImage image;
      ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
      int white = 0, dark = 0;
      for (int y = 0; y < image.GetHeight(); ++y) {
        if (shown.x % 2 == 1) white += image.GetRed(shown.x, y) == 255 && image.GetBlue(shown.x, y) == 255;
        for (int x = 0; x < shown.x; ++x) dark += image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64;
      }
      if (shown.x % 2 == 1) EXPECT_EQ(white, shown.y) << "the column beside the graph is white";
      EXPECT_GT(dark, 100) << "the graph is drawn";
    }
  }
  score.ShowView(ScoreView::kBasic);
}

}  // namespace test
}  // namespace qel
