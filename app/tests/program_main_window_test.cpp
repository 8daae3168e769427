// The main window of the program as it is wired, under the X server, worked
// with keys and clicks through the X test extension on a real plain project
// with the program's plug-ins: the model's print commands (the File menu's,
// the toolbar's and Ctrl+P) as soon as a model is read, made or extracted,
// and the print preview they open; the model's report and a picture handed
// over for printing, printed through the print dialog into a PDF file, on
// the paper within the margins, upright and across (read back with
// pdftotext and pdftoppm); the project tree's tip of a label its pane cuts;
// the title after the Models page's "Clear"; the name of a model made from
// plug-ins; Font Setup accepted as it opened.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/ProgramServices.h"
#include "app/tests/ProgramTestSupport.h"
#include "app/ui/ProgramWiring.h"
#include "app/ui/QelProgram.h"
#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/modelfile/ModelFile.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/QelSettings.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "editors/ui/DlgModel.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "tests/support/common/ChildProcess.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/DlgTabModel.h"
#include "ui/ui/DlgTabProject.h"
#include "ui/ui/FileLists.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace {

using test::Centre;
using test::ClickOn;
using test::PromptRecorder;
using test::Pump;
using test::PumpUntil;
using test::TempFolder;
using test::WhenShown;
using test::XTestInput;

constexpr char kProjectModel[] = "Screening";
constexpr char kTestee[] = "P01";
constexpr char kOpenModelTitle[] = "Open Qel model";
// How long the operator's click on a chooser's button may wait for the
// chooser to take the file picked, on a loaded machine.
constexpr int kChooserTickMs = 50;
constexpr int kChooserGiveUpTicks = test::kPumpLimitMs / kChooserTickMs;
// The toolkit's print dialog and its printer to a file.
constexpr char kPrinterTitle[] = "Print";
constexpr char kFilePrinter[] = "Print to File";
// The toolkit's font chooser the program's Font Setup opens.
constexpr char kFontDialogTitle[] = "Choose font";
// The operator presses a dialog's button again when a press was not taken
// (the dialog was still settling): every second.
constexpr int kPrintPressTicks = 1000 / kChooserTickMs;
constexpr double kPointsPerMm = 72.0 / 25.4;
// How long a menu may take to move its highlight to the next item.
constexpr int kMenuStepMs = 5000;
// Where printed text may lie off the margin it keeps: a glyph's own side
// bearing and the reader's rounding, well below the shift of a page that
// ignores its printable area (about 8 mm).
constexpr double kMarginToleranceMm = 1.0;
// How long the pointer rests before it stirs again when no tip showed.
constexpr auto kTipWait = std::chrono::seconds(1);

class ProgramMainWindowTest : public test::ProgramFolderTest {
 protected:
  std::string SettingsPath() const { return m_config.File("Qel.conf"); }

  // The program as the operator starts it: its wiring installed, the
  // workstation's one user logged in when the start-up asks (a test checks
  // HasFatalFailure() after making it).
  struct StartedProgram {
    explicit StartedProgram(ProgramMainWindowTest& test)
        : users((wiring.Install(), test.m_config.File("Users.qeu"))), program(test.Folder(), test.SettingsPath()) {
      test::StartLoggedIn(program, users, test.m_config.File("Users.qeu"));
    }
    ~StartedProgram() {
      if (CMainFrame* frame = program.GetMainFrame()) frame->Close(true);
      Pump(50);
      program.ExitInstance();
    }
    CProgramWiring wiring;
    CWorkstationUsersService users;
    CQelProgram program;
  };

  // A model of the default tasks of the first `tasks` loaded plug-ins.
  static CExpModel DefaultModel(int tasks) {
    CExpModel model;
    model.Reset();
    for (int i = 0; i < tasks && i < GetTaskLibraryCount(); ++i) {
      CExpModelTask task;
      task.SetFromModelTask(GetTaskLibrary(i)->modelDefault);
      model.AddTask(task);
    }
    return model;
  }
  std::string WriteModelFile(const std::string& name, int tasks) {
    const std::string path = m_data.File(name);
    CExpModel model = DefaultModel(tasks);
    std::string error;
    EXPECT_TRUE(qel::WriteModelFile(path, &model, &error)) << error;
    return path;
  }

  // A plain project holding a model of three tasks, opened as the working
  // project as the operator's stored path opens it.
  void OpenProject(CQelProgram& program) {
    const std::string path = m_data.File("Study.qep");
    ASSERT_TRUE(CQelProject::CreateProject(path, "Owner", "", nullptr, false, false));
    {
      CProgramProject project(&program.RunData());
      project.SetPath(path);
      ASSERT_TRUE(project.Project().Open(path, false, false));
      CExpModel model = DefaultModel(3);
      model.m_name = kProjectModel;
      ASSERT_TRUE(project.Project().WriteModel(&model, g_LoggedUser, nullptr));
      CTesteeInfo testee;
      testee.m_testee = kTestee;
      testee.m_firstName = "Patricia";
      testee.m_surname = "Lane-Whitmore";
      testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 5);
      ASSERT_TRUE(project.Project().WriteTestee(testee, g_LoggedUser, nullptr, false, false));
    }
    IDocProject* project = GetProgramProject();
    ASSERT_NE(project, nullptr);
    project->SetPath(path);
    project->SetPassword("");
    ASSERT_TRUE(program.GetMainFrame()->GetMainView()->OpenWorkingProject(false));
  }

  static CQelDoc* CurrentDoc(CQelProgram& program) {
    return wxDynamicCast(program.GetDocManager()->GetCurrentDocument(), CQelDoc);
  }

  // On the Projects page the first two plug-ins checked with a double
  // click on their rows and "Make model" clicked; in the model editor that
  // opens `inEditor` acts (when given), then the editor's OK is clicked,
  // and the document holds the model made.
  static void MakeModelFromPlugins(CQelProgram& program, const std::function<void(CDlgModel*)>& inEditor) {
    CQelViewTab* view = program.GetMainFrame()->GetMainView();
    auto* projects = dynamic_cast<CDlgTabProject*>(view->GetPage(kPageProjects));
    ASSERT_NE(projects, nullptr);
    view->ShowPage(kPageProjects);
    CListCtrlDlls* plugins = projects->GetPluginList();
    for (int row = 0; row < 2; ++row) {
      wxRect rect;
      ASSERT_TRUE(PumpUntil([&] { return plugins->IsShownOnScreen() && plugins->GetItemRect(row, rect); }));
      const wxPoint at = plugins->ClientToScreen(Centre(rect));
      XTestInput input;
      input.MoveTo(at.x, at.y);
      input.Click(1);
      input.Click(1);
      input.Sync();
      ASSERT_TRUE(PumpUntil([&] { return plugins->IsRowChecked(row); })) << "row " << row;
    }
    wxWindow* make = projects->FindWindow(CDlgTabProject::kIdMakeModel);
    ASSERT_TRUE(PumpUntil([&] { return make->IsEnabled() && test::ShownWherePlaced(make); }));
    bool acted = false, clicked = false;
    std::function<void(CDlgModel*)> pressOk = [&](CDlgModel* editor) {
      wxWindow* ok = editor->FindWindow(wxID_OK);
      if (!ok || !ok->IsEnabled() || !test::ShownWherePlaced(ok)) {
        WhenShown<CDlgModel>(pressOk);
        return;
      }
      if (!acted && inEditor) inEditor(editor);
      acted = true;
      const wxPoint at = Centre(ok->GetScreenRect());
      XTestInput input;
      input.MoveTo(at.x, at.y);
      input.Click(1);
      input.Flush();
      clicked = true;
    };
    WhenShown<CDlgModel>(pressOk);
    ClickOn(Centre(make->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 2; }));
    EXPECT_TRUE(clicked);
  }

  TempFolder m_config;
  TempFolder m_data;
};

// The print dialogs the program opens, each closed with Cancel before it shows.
struct PrintDialogsSeen : wxModalDialogHook {
  PrintDialogsSeen() { Register(); }
  ~PrintDialogsSeen() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    if (!wxDynamicCast(dialog, wxPrintDialogBase)) return wxID_NONE;
    ++seen;
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
  int seen = 0;
};

// The operator in the toolkit's file chooser with the title: types the
// file's path into it and, once the chooser holds the path (its completions
// closed) and offers its Open, presses Return.
class ChooserOperator : public wxTimer {
 public:
  ChooserOperator(std::string title, std::string path) : m_title(std::move(title)), m_path(std::move(path)) {
    Start(kChooserTickMs);
  }
  bool Accepted() const { return m_accepted; }
  void Notify() override {
    if (m_accepted || ++m_ticks > kChooserGiveUpTicks || !test::FileChooserTypedName(m_title)) return;
    test::XWindows windows;
    const std::optional<test::XTopWindow> chooser = windows.Find(m_title);
    if (!chooser) return;
    windows.Focus(chooser->id);
    XTestInput input;
    if (!m_typed) {
      input.Type(m_path);
      input.Sync();
      m_typed = true;
    } else if (test::FileChooserTypedName(m_title) == m_path && windows.MenusShown() == 0 &&
               test::FileChooserCanAccept(m_title)) {
      input.KeyNamed("Return", true);
      input.KeyNamed("Return", false);
      input.Sync();
      m_accepted = true;
    }
  }

 private:
  std::string m_title;
  std::string m_path;
  int m_ticks = 0;
  bool m_typed = false;
  bool m_accepted = false;
};

// The print preview opened since `before`, once it shows.
wxPreviewFrame* NewPreview(const std::set<wxWindow*>& before) {
  wxPreviewFrame* shown = nullptr;
  PumpUntil([&] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (!before.count(window) && window->IsShown()) shown = wxDynamicCast(window, wxPreviewFrame);
    }
    return shown != nullptr;
  });
  return shown;
}

// The pages a shown preview holds of the model (0 without a preview).
int PreviewedPages(wxPreviewFrame* frame) {
  for (wxWindow* child : frame ? frame->GetChildren() : wxWindowList()) {
    if (auto* bar = wxDynamicCast(child, wxPreviewControlBar)) {
      wxPrintPreviewBase* preview = bar->GetPrintPreview();
      return preview && preview->IsOk() ? preview->GetMaxPage() : 0;
    }
  }
  return 0;
}

void ClosePreview(wxPreviewFrame* frame) {
  frame->Close(true);
  PumpUntil([frame] {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) == wxTopLevelWindows.end();
  });
}

std::set<wxWindow*> TopLevels() { return std::set<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()); }

// The print commands as the operator finds them on the main window, which
// shows a model of `tasks` tasks: with tasks, the toolbar's print and
// preview tools are enabled and the preview tool opens the preview of the
// model's page; Alt+F shows the File menu with "Print Model..." and
// "Print Model Preview" enabled, and its "v" opens the preview; Ctrl+P and
// the print tool open the print dialog. Without tasks all of them are
// grey and do nothing.
void ExpectPrintCommands(CMainFrame* frame, bool offered) {
  wxToolBar* bar = frame->GetToolBar();
  ASSERT_NE(bar, nullptr);
  PumpUntil([] { return !test::EventsPending(); });
  // The tools as the window's idle time leaves them.
  EXPECT_TRUE(PumpUntil([&] {
    return bar->GetToolEnabled(wxID_PRINT) == offered && bar->GetToolEnabled(wxID_PREVIEW) == offered;
  })) << "the print and preview tools "
      << (offered ? "enabled" : "grey");
  ASSERT_TRUE(PumpUntil([&] {
    return !test::ToolScreenRect(bar, wxID_PREVIEW).IsEmpty() && !test::ToolScreenRect(bar, wxID_PRINT).IsEmpty();
  }));
  test::XWindows windows;
  PrintDialogsSeen dialogs;

  // The preview tool.
  std::set<wxWindow*> before = TopLevels();
  ClickOn(Centre(test::ToolScreenRect(bar, wxID_PREVIEW)));
  if (offered) {
    wxPreviewFrame* preview = NewPreview(before);
    ASSERT_NE(preview, nullptr) << "the preview tool opens the print preview";
    EXPECT_EQ(PreviewedPages(preview), 1) << "the model's page";
    ClosePreview(preview);
  }

  // The File menu with the keys: Alt+F, then "v" for "Print Model Pre&view".
  ASSERT_TRUE(test::FocusMainWindow(frame, windows));
  XTestInput input;
  input.KeyNamed("Alt_L", true);
  input.Type("f");
  input.KeyNamed("Alt_L", false);
  input.Sync();
  ASSERT_TRUE(PumpUntil([&] { return windows.MenusShown() > 0; })) << "the File menu opens";
  EXPECT_EQ(frame->GetMenuBar()->IsEnabled(wxID_PRINT), offered) << "File > Print Model...";
  EXPECT_EQ(frame->GetMenuBar()->IsEnabled(wxID_PREVIEW), offered) << "File > Print Model Preview";
  before = TopLevels();
  input.Type("v");
  input.Sync();
  if (offered) {
    wxPreviewFrame* preview = NewPreview(before);
    ASSERT_NE(preview, nullptr) << "File > Print Model Preview opens the print preview";
    EXPECT_EQ(PreviewedPages(preview), 1);
    ClosePreview(preview);
  } else {
    // A grey item takes no key: the menu stays open until Escape.
    input.KeyNamed("Escape", true);
    input.KeyNamed("Escape", false);
    input.Sync();
  }
  ASSERT_TRUE(PumpUntil([&] { return windows.MenusShown() == 0; }));

  // Ctrl+P, then the print tool.
  ASSERT_TRUE(test::FocusMainWindow(frame, windows));
  input.KeyNamed("Control_L", true);
  input.Type("p");
  input.KeyNamed("Control_L", false);
  input.Sync();
  PumpUntil([&] { return dialogs.seen > 0; }, offered ? test::kPumpLimitMs : 0);
  PumpUntil([] { return !test::EventsPending(); });
  EXPECT_EQ(dialogs.seen, offered ? 1 : 0) << "Ctrl+P opens the print dialog";
  ClickOn(Centre(test::ToolScreenRect(bar, wxID_PRINT)));
  PumpUntil([&] { return dialogs.seen > 1; }, offered ? test::kPumpLimitMs : 0);
  EXPECT_EQ(dialogs.seen, offered ? 2 : 0) << "the print tool opens the print dialog";
}

// The operator in the toolkit's print dialog, which opens on the printer to
// a file: presses its Print (Alt+P) once the dialog shows that printer,
// and again while the dialog stays.
class PrintDialogOperator : public wxTimer {
 public:
  PrintDialogOperator() { Start(kChooserTickMs); }
  int Presses() const { return m_presses; }
  void Notify() override {
    if (test::PrintDialogPrinter(kPrinterTitle) != std::optional<std::string>(kFilePrinter)) return;
    if (m_ticks++ % kPrintPressTicks != 0) return;
    test::XWindows windows;
    const std::optional<test::XTopWindow> dialog = windows.Find(kPrinterTitle);
    if (!dialog) return;
    windows.Focus(dialog->id);
    XTestInput input;
    input.KeyNamed("Alt_L", true);
    input.Type("p");
    input.KeyNamed("Alt_L", false);
    input.Sync();
    ++m_presses;
  }

 private:
  int m_ticks = 0;
  int m_presses = 0;
};

// The operator in the program's font dialog (the toolkit's own font
// chooser, which the toolkit runs in a loop of its own): once the X server
// shows it, gives it the keys and presses its Select (Alt+S), again each
// second while it stays; after a minute it presses Escape instead, which
// cancels it.
class FontDialogOperator : public wxTimer {
 public:
  FontDialogOperator() { Start(kChooserTickMs); }
  int Presses() const { return m_presses; }
  bool GaveUp() const { return m_gaveUp; }
  void Notify() override {
    test::XWindows windows;
    const std::optional<test::XTopWindow> shown = windows.Find(kFontDialogTitle);
    if (!shown || m_ticks++ % kPrintPressTicks != 0) return;
    windows.Focus(shown->id);
    XTestInput input;
    m_gaveUp = m_ticks > kChooserGiveUpTicks;
    if (m_gaveUp) {
      input.KeyNamed("Escape", true);
      input.KeyNamed("Escape", false);
    } else {
      input.KeyNamed("Alt_L", true);
      input.Type("s");
      input.KeyNamed("Alt_L", false);
    }
    input.Sync();
    ++m_presses;
  }

 private:
  int m_ticks = 0;
  int m_presses = 0;
  bool m_gaveUp = false;
};

// A word of a printed page as the PDF reader finds it, in points from the
// page's top-left corner.
struct PrintedWord {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct PrintedPage {
  double width = 0, height = 0;
  std::vector<PrintedWord> words;
};

// The value of the attribute `name` in the tag starting at `tag`.
double Attribute(const std::string& text, size_t tag, const std::string& name) {
  const size_t at = text.find(name + "=\"", tag);
  return at == std::string::npos ? 0.0 : std::stod(text.substr(at + name.size() + 2));
}

// The pages of the PDF file with their words, as pdftotext reads them.
std::vector<PrintedPage> ReadPrintedPages(const std::string& pdf) {
  const std::string html = test::Shell("pdftotext -bbox '" + pdf + "' -");
  std::vector<PrintedPage> pages;
  for (size_t at = html.find("<page "); at != std::string::npos; at = html.find("<page ", at + 1)) {
    PrintedPage page;
    page.width = Attribute(html, at, "width");
    page.height = Attribute(html, at, "height");
    const size_t end = html.find("</page>", at);
    for (size_t word = html.find("<word ", at); word != std::string::npos && word < end;
         word = html.find("<word ", word + 1)) {
      PrintedWord printed;
      printed.left = Attribute(html, word, "xMin");
      printed.top = Attribute(html, word, "yMin");
      printed.right = Attribute(html, word, "xMax");
      printed.bottom = Attribute(html, word, "yMax");
      const size_t open = html.find('>', word) + 1;
      printed.text = html.substr(open, html.find("</word>", open) - open);
      page.words.push_back(printed);
    }
    pages.push_back(page);
  }
  return pages;
}

// Where the ink of the PDF file's first page lies, in points from the
// page's top-left corner, and the page's size, as pdftoppm draws it.
struct PrintedInk {
  double width = 0, height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
};
PrintedInk ReadPrintedInk(const std::string& pdf, const std::string& picture) {
  constexpr int kDotsPerInch = 144;
  constexpr double kPointsPerDot = 72.0 / kDotsPerInch;
  test::Shell("pdftoppm -r " + std::to_string(kDotsPerInch) + " -gray -singlefile '" + pdf + "' '" + picture + "'");
  std::ifstream in(picture + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, most = 0;
  in >> magic >> width >> height >> most;
  in.get();
  PrintedInk ink;
  if (magic != "P5" || width <= 0 || height <= 0) return ink;
  ink.width = width * kPointsPerDot;
  ink.height = height * kPointsPerDot;
  std::vector<unsigned char> dots(static_cast<size_t>(width) * static_cast<size_t>(height));
  in.read(reinterpret_cast<char*>(dots.data()), static_cast<std::streamsize>(dots.size()));
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] >= most / 2) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  ink.any = right > left;
  ink.left = left * kPointsPerDot;
  ink.top = top * kPointsPerDot;
  ink.right = right * kPointsPerDot;
  ink.bottom = bottom * kPointsPerDot;
  return ink;
}

// A model is printed as soon as it is there: after Ctrl+O on a model file
// with tasks, after "Make model" on the Projects page and after "Extract to
// file" on the Models page, File > Print Model... and Print Model Preview,
// their tools and Ctrl+P are offered at once (no "<- Refresh Project Tree"
// first), and the preview opens. Each way starts from an empty model
// ("Clear" on the Models page), which has nothing to print.
TEST_F(ProgramMainWindowTest, AModelJustOpenedMadeOrExtractedIsPrintedAtOnce) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  ASSERT_NO_FATAL_FAILURE(OpenProject(program));
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(models, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return test::ShownAtItsPlace(frame); }));
  const std::string file = WriteModelFile("Attention.qem", 2);

  // The Models page's "Clear", answered No when it asks about changes.
  auto clear = [&] {
    view->ShowPage(kPageModels);
    wxWindow* button = models->FindWindow(CDlgTabModel::kIdClear);
    ASSERT_TRUE(PumpUntil([&] { return button->IsShownOnScreen() && test::ShownWherePlaced(button); }));
    PromptRecorder prompts(kAnswerNo);
    ClickOn(Centre(button->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 0; }));
  };
  // Ctrl+O and the file picked in the chooser.
  auto openWithCtrlO = [&] {
    test::XWindows windows;
    ASSERT_TRUE(test::FocusMainWindow(frame, windows));
    ChooserOperator chooser(kOpenModelTitle, file);
    XTestInput input;
    input.KeyNamed("Control_L", true);
    input.Type("o");
    input.KeyNamed("Control_L", false);
    input.Sync();
    ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 2; }));
    EXPECT_TRUE(chooser.Accepted());
  };
  // Two plug-ins checked with a double click on their rows, "Make model",
  // and the editor's OK clicked.
  auto makeModel = [&] { ASSERT_NO_FATAL_FAILURE(MakeModelFromPlugins(program, nullptr)); };
  // The project's model chosen with a click on its row, then "Extract to file".
  auto extract = [&] {
    view->ShowPage(kPageModels);
    CListCtrlModels* list = models->GetModelList();
    wxRect rect;
    ASSERT_TRUE(PumpUntil([&] { return list->IsShownOnScreen() && list->GetItemRect(0, rect); }));
    ClickOn(list->ClientToScreen(Centre(rect)));
    ASSERT_TRUE(PumpUntil([&] { return models->GetCurrentModel() == kProjectModel; }));
    wxWindow* button = models->FindWindow(CDlgTabModel::kIdExtract);
    ASSERT_TRUE(PumpUntil([&] { return button->IsEnabled() && test::ShownWherePlaced(button); }));
    PromptRecorder prompts(kAnswerNo);
    ClickOn(Centre(button->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 3; }));
  };

  const struct {
    const char* name;
    std::function<void()> way;
  } ways[] = {{"Ctrl+O", openWithCtrlO}, {"Make model", makeModel}, {"Extract to file", extract}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(clear());
    ASSERT_NO_FATAL_FAILURE(ExpectPrintCommands(frame, false));
    ASSERT_NO_FATAL_FAILURE(way.way());
    ASSERT_NO_FATAL_FAILURE(ExpectPrintCommands(frame, true));
  }
  CurrentDoc(program)->Modify(false);
}

// Printed pages keep their margins on paper, upright and across: the
// model's report (Ctrl+P) and a picture handed over for printing as the
// score table hands its own (the main window's print request), printed
// through the print dialog into a PDF file with the paper, orientation and
// margins Page Setup took. The report's text starts at the left margin and
// ends at the right one (the page number and the time, right-aligned, are
// whole on the paper), its title line at the top margin; the picture's
// corner lies at the left and top margins and the picture within them all.
TEST_F(ProgramMainWindowTest, PrintedPagesKeepTheirMarginsUprightAndAcross) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_TRUE(program.OpenModelFile(WriteModelFile("Attention.qem", 3)));
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_EQ(doc->GetModel().GetTaskCount(), 3);
  ASSERT_TRUE(PumpUntil([&] { return test::ShownAtItsPlace(frame); }));
  wxPrintData& printer = program.GetDocManager()->GetPageSetupDialogData().GetPrintData();
  wxBitmap picture(300, 150);
  {
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }

  const struct {
    const char* name;
    wxPrintOrientation orientation;
    int left, top, right, bottom;  // millimetres
  } cases[] = {{"upright, 10 mm", wxPORTRAIT, 10, 10, 10, 10},
               {"across, 10 mm", wxLANDSCAPE, 10, 10, 10, 10},
               {"upright, 25 left, 2 right", wxPORTRAIT, 25, 15, 2, 5},
               {"across, 25 left, 2 right", wxLANDSCAPE, 25, 15, 2, 5}};
  int printed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Page Setup's OK on A4 with the orientation and the margins.
    wxPageSetupDialogData setup(printer);
    setup.GetPrintData().SetPaperId(wxPAPER_A4);
    setup.GetPrintData().SetOrientation(c.orientation);
    setup.SetMarginTopLeft(wxPoint(c.left, c.top));
    setup.SetMarginBottomRight(wxPoint(c.right, c.bottom));
    doc->PrintSettings().ApplyPageSetup(setup);
    const double paperWidth = (c.orientation == wxLANDSCAPE ? 297 : 210) * kPointsPerMm;
    const double paperHeight = (c.orientation == wxLANDSCAPE ? 210 : 297) * kPointsPerMm;
    const double tolerance = kMarginToleranceMm * kPointsPerMm;

    // The report, with Ctrl+P.
    const std::string report = m_data.File("report" + std::to_string(++printed) + ".pdf");
    test::PrintIntoPdfFile(printer, report);
    {
      PrintDialogOperator dialog;
      test::XWindows windows;
      ASSERT_TRUE(test::FocusMainWindow(frame, windows));
      XTestInput input;
      input.KeyNamed("Control_L", true);
      input.Type("p");
      input.KeyNamed("Control_L", false);
      input.Sync();
      ASSERT_TRUE(PumpUntil([&] { return dialog.Presses() > 0 && !windows.Find(kPrinterTitle); }))
          << "the print dialog prints";
    }
    std::vector<PrintedPage> pages;
    ASSERT_TRUE(PumpUntil([&] { return !(pages = ReadPrintedPages(report)).empty(); })) << report;
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& page = pages[0];
    EXPECT_NEAR(page.width, paperWidth, 1.0);
    EXPECT_NEAR(page.height, paperHeight, 1.0);
    ASSERT_FALSE(page.words.empty());
    double left = page.width, top = page.height, right = 0;
    bool pageNumber = false;
    for (const PrintedWord& word : page.words) {
      left = std::min(left, word.left);
      top = std::min(top, word.top);
      right = std::max(right, word.right);
      pageNumber = pageNumber || word.text == "1/1";
    }
    EXPECT_TRUE(pageNumber) << "the page number is on the paper";
    EXPECT_NEAR(left / kPointsPerMm, c.left, kMarginToleranceMm) << "the text starts at the left margin";
    EXPECT_NEAR((page.width - right) / kPointsPerMm, c.right, kMarginToleranceMm)
        << "the right-aligned page number and time end at the right margin";
    EXPECT_GE(top + tolerance, c.top * kPointsPerMm) << "the title line within the top margin";
    EXPECT_NEAR(top / kPointsPerMm, c.top, 2 * kMarginToleranceMm) << "the title line at the top margin";

    // The picture, as the score table hands it over.
    const std::string sheet = m_data.File("picture" + std::to_string(printed) + ".pdf");
    test::PrintIntoPdfFile(printer, sheet);
    {
      PrintDialogOperator dialog;
      QelPrintRequest request{&picture, wxRect(0, 0, picture.GetWidth(), picture.GetHeight())};
      SendNotify(frame, kNotifyPrint, reinterpret_cast<intptr_t>(&request));
      EXPECT_GT(dialog.Presses(), 0);
    }
    PrintedInk ink;
    ASSERT_TRUE(PumpUntil([&] { return (ink = ReadPrintedInk(sheet, m_data.File("sheet"))).any; })) << sheet;
    EXPECT_NEAR(ink.width, paperWidth, 1.0);
    EXPECT_NEAR(ink.left / kPointsPerMm, c.left, kMarginToleranceMm) << "the picture at the left margin";
    EXPECT_NEAR(ink.top / kPointsPerMm, c.top, kMarginToleranceMm) << "the picture at the top margin";
    EXPECT_LE(ink.right, ink.width - c.right * kPointsPerMm + tolerance) << "within the right margin";
    EXPECT_LE(ink.bottom, ink.height - c.bottom * kPointsPerMm + tolerance) << "within the bottom margin";
  }
}

// At the main window's size, as the first start opens it on the 1024 x 768
// screen, the project tree's pane cuts the root's label (the project's
// path) and the testee's: with the pointer resting on such an item the tip
// shows its whole label; on an item the pane shows whole (a group) the tip
// tells of the project, as it does over the rest of the tree.
TEST_F(ProgramMainWindowTest, TheProjectTreeShowsALabelItCutsInItsTip) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NO_FATAL_FAILURE(OpenProject(program));
  auto* tree = dynamic_cast<CLeftView*>(frame->GetTreePane());
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return test::ShownAtItsPlace(frame); }));
  CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  CProjectTreeNode* models = tree->GetTree().m_root.FindKind(CProjectTreeNode::kModelsGroup);
  ASSERT_TRUE(testees && testees->m_item && models && models->m_item);
  tree->wxTreeCtrl::Expand(wxTreeItemId(testees->m_item));
  CProjectTreeNode* testee = testees->FindChildByName(kTestee, true);
  ASSERT_TRUE(testee && testee->m_item);
  const wxTreeItemId root = tree->GetRootItem();
  const wxTreeItemId testeeItem(testee->m_item);
  const wxTreeItemId modelsItem(models->m_item);
  EXPECT_NE(tree->GetItemText(testeeItem).Find("Patricia Lane-Whitmore"), wxNOT_FOUND);

  const struct {
    const char* name;
    wxTreeItemId item;
    bool cut;
  } items[] = {{"the root", root, true}, {"the testee", testeeItem, true}, {"the models group", modelsItem, false}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    wxRect label;
    ASSERT_TRUE(PumpUntil([&] { return tree->GetBoundingRect(item.item, label, true); }));
    const int shown = tree->GetClientSize().x;
    ASSERT_EQ(label.GetRight() >= shown, item.cut)
        << "the pane of " << shown << " pixels, the label ends at " << label.GetRight();
    // (The toolkit shows a line break of the project's tip without its carriage return.)
    std::string whole = item.cut ? tree->GetItemText(item.item).utf8_string() : tree->GetToolTipText();
    whole.erase(std::remove(whole.begin(), whole.end(), '\r'), whole.end());
    // The pointer comes from outside the tree and rests on the label's part in view.
    XTestInput pointer;
    pointer.MoveTo(pointer.ScreenWidth() - 2, pointer.ScreenHeight() - 2);
    pointer.Sync();
    ASSERT_TRUE(PumpUntil([] { return !test::ShownToolTip(); }));
    const wxPoint at =
        tree->ClientToScreen(wxPoint(std::min(label.x + label.width / 2, shown - 10), label.y + label.height / 2));
    // It comes to rest there, and stirs a little each second while no tip shows.
    auto stir = [&, nudge = 0]() mutable {
      pointer.MoveTo(at.x - 3 + nudge % 2, at.y);
      pointer.MoveTo(at.x - nudge++ % 2, at.y);
      pointer.Sync();
    };
    stir();
    auto rested = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil([&] {
      const std::optional<std::string> tip = test::ShownToolTip();
      if (!tip && std::chrono::steady_clock::now() - rested > kTipWait) {
        stir();
        rested = std::chrono::steady_clock::now();
      }
      return tip == whole;
    })) << "the tip shows \""
        << test::ShownToolTip().value_or("nothing") << "\", not \"" << whole << "\"";
  }
}

// After the Models page's "Clear" the main window's title no longer names
// the model cleared: it names the model file opened ("Attention - Qel Task
// Battery") with Ctrl+O or from the Models page's list of files, after
// "Clear" the program alone, as the X server shows it, a changed model
// cleared too.
TEST_F(ProgramMainWindowTest, ClearingTheModelClearsItsNameFromTheTitle) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(models, nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenProject(program));
  const std::string file = WriteModelFile("Attention.qem", 2);
  auto shownTitle = [](const std::string& title) {
    test::XWindows windows;
    const std::optional<test::XTopWindow> shown = windows.Find(title);
    return shown && shown->title == title;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "opened with Ctrl+O" : "opened again, changed");
    if (round == 0) {
      test::XWindows windows;
      ASSERT_TRUE(test::FocusMainWindow(frame, windows));
      ChooserOperator chooser(kOpenModelTitle, file);
      XTestInput input;
      input.KeyNamed("Control_L", true);
      input.Type("o");
      input.KeyNamed("Control_L", false);
      input.Sync();
      ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 2; }));
    } else {
      ASSERT_TRUE(program.OpenModelFile(file));
    }
    ASSERT_TRUE(PumpUntil([&] { return models->GetModelFilePath() == file; }));
    EXPECT_EQ(frame->GetTitle(), "Attention - Qel Task Battery");
    EXPECT_TRUE(PumpUntil([&] { return shownTitle("Attention - Qel Task Battery"); }));
    view->ShowPage(kPageModels);
    wxWindow* clear = models->FindWindow(CDlgTabModel::kIdClear);
    ASSERT_TRUE(PumpUntil([&] { return clear->IsEnabled() && test::ShownWherePlaced(clear); }));
    // The second model is changed first: "Clear" asks, and No drops the change.
    if (round == 1) CurrentDoc(program)->Modify(true);
    PromptRecorder prompts(kAnswerNo);
    ClickOn(Centre(clear->GetScreenRect()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 0; }));
    EXPECT_EQ(prompts.ShownTexts().size(), static_cast<size_t>(round));
    EXPECT_EQ(frame->GetTitle(), "Qel Task Battery");
    EXPECT_TRUE(PumpUntil([&] { return shownTitle("Qel Task Battery"); })) << "the title the X server shows";
  }
}

// File > Font Setup... accepted as it opened leaves the report's font as it
// was stored: its face and its size ("FontSize" -40, 4 mm, the default);
// the operator opens it from the File menu with the keys (Alt+F, the
// arrow keys down to "Font Setup...", whose help the status bar shows,
// and Return) and presses Return in the font dialog.
TEST_F(ProgramMainWindowTest, FontSetupAcceptedUnchangedKeepsTheStoredFont) {
  ASSERT_TRUE(CQelSettings(SettingsPath()).SaveReportFont("DejaVu Sans", CPrintSettings::kDefaultFontHeight));
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_EQ(doc->PrintSettings().FontHeight(), CPrintSettings::kDefaultFontHeight);
  ASSERT_TRUE(PumpUntil([&] { return test::ShownAtItsPlace(frame); }));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("Font Setup, time " + std::to_string(round + 1));
    test::XWindows windows;
    ASSERT_TRUE(test::FocusMainWindow(frame, windows));
    FontDialogOperator dialog;
    XTestInput input;
    input.KeyNamed("Alt_L", true);
    input.Type("f");
    input.KeyNamed("Alt_L", false);
    input.Sync();
    ASSERT_TRUE(PumpUntil([&] { return windows.MenusShown() > 0; })) << "the File menu opens";
    wxStatusBar* status = frame->GetStatusBar();
    for (int press = 0; press < 20 && status->GetStatusText(0) != "Change the printing font"; ++press) {
      const wxString before = status->GetStatusText(0);
      input.KeyNamed("Down", true);
      input.KeyNamed("Down", false);
      input.Sync();
      PumpUntil([&] { return status->GetStatusText(0) != before; }, 2000);
    }
    ASSERT_EQ(status->GetStatusText(0), "Change the printing font") << "\"Font Setup...\" chosen";
    input.KeyNamed("Return", true);
    input.KeyNamed("Return", false);
    input.Sync();
    ASSERT_TRUE(PumpUntil([&] { return dialog.Presses() > 0; })) << "the font dialog opens";
    ASSERT_TRUE(PumpUntil([&] { return !windows.Find(kFontDialogTitle); })) << "Select closes the font dialog";
    EXPECT_FALSE(dialog.GaveUp()) << "Select closes the font dialog";
    const QelReportSettings stored = CQelSettings(SettingsPath()).LoadReportSettings();
    EXPECT_EQ(stored.fontSize, CPrintSettings::kDefaultFontHeight) << "the stored size";
    EXPECT_EQ(stored.font, "DejaVu Sans");
    EXPECT_EQ(doc->PrintSettings().FontHeight(), CPrintSettings::kDefaultFontHeight);
  }
}

// A model made by "Make model" has a name while it has no file, the one
// the program gives such a model: the model editor is titled with it, its
// question before a task is deleted names it (not `model ""`), and so does
// the question about its changes when the Models page's "Clear" drops it.
TEST_F(ProgramMainWindowTest, AModelMadeFromPlugInsIsNamedInItsMessages) {
  StartedProgram started(*this);
  if (HasFatalFailure()) return;
  CQelProgram& program = started.program;
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NO_FATAL_FAILURE(OpenProject(program));
  ASSERT_TRUE(PumpUntil([&] { return test::ShownAtItsPlace(frame); }));
  std::string title;
  std::vector<std::string> asked;
  ASSERT_NO_FATAL_FAILURE(MakeModelFromPlugins(program, [&](CDlgModel* editor) {
    title = editor->GetTitle().utf8_string();
    // The first task selected and "Delete" clicked; No keeps the task.
    editor->SelectRow(0);
    wxWindow* remove = editor->FindWindow(CDlgModel::kIdDelete);
    if (!remove || !PumpUntil([&] { return remove->IsEnabled() && test::ShownWherePlaced(remove); })) return;
    PromptRecorder prompts(kAnswerNo);
    ClickOn(Centre(remove->GetScreenRect()));
    PumpUntil([&] { return !prompts.ShownTexts().empty(); });
    asked = prompts.ShownTexts();
  }));
  EXPECT_EQ(title, kUnnamedModelName) << "the editor's title";
  ASSERT_EQ(asked.size(), 1u) << "the question before the task is deleted";
  EXPECT_NE(asked[0].find(std::string("model \"") + kUnnamedModelName + "\""), std::string::npos) << asked[0];
  CQelDoc* doc = CurrentDoc(program);
  EXPECT_EQ(doc->GetModel().m_name, kUnnamedModelName);
  EXPECT_EQ(frame->GetTitle(), "Qel Task Battery") << "no file is named";

  // "Clear" asks about the changes by that name; No drops them.
  CQelViewTab* view = frame->GetMainView();
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(models, nullptr);
  view->ShowPage(kPageModels);
  wxWindow* clear = models->FindWindow(CDlgTabModel::kIdClear);
  ASSERT_TRUE(PumpUntil([&] { return clear->IsEnabled() && test::ShownWherePlaced(clear); }));
  PromptRecorder prompts(kAnswerNo);
  ClickOn(Centre(clear->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([&] { return CurrentDoc(program)->GetModel().GetTaskCount() == 0; }));
  EXPECT_EQ(prompts.ShownTexts(),
            std::vector<std::string>{std::string("Save changes to the model \"") + kUnnamedModelName + "\"?"});
}

}  // namespace
}  // namespace qel
