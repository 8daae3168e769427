// The program under the X server: start-up in a program folder of its own
// with the built plug-ins, the main window's toolbar, menus, splitter and
// pages, shut-down with settings and geometry kept for the next start, a
// model file named on the command line, the missing-file messages, the
// document's commands, print settings, printing to a PDF file, the help
// dialog and the About box; what a killed run left behind removed at the
// next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/generic/prntdlgg.h>
#include <wx/html/helpfrm.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/radiobox.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tipwin.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/PromptBox.h"
#include "app/ui/QelProgram.h"
#include "common/AtomicFile.h"
#include "common/NotifyCodes.h"
#include "common/RtfHtml.h"
#include "common/WholeOnScreen.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/modelfile/ModelFile.h"
#include "core/settings/QelSettings.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "core/ui/AppImageLists.h"
#include "engine/input/InputDevices.h"
#include "engine/library/ModelTaskBinding.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "engine/sound/SoundDevices.h"
#include "include/qel/Resources.h"
#include "scores/ScoreHelp.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/MainWindowRules.h"
#include "ui/ui/DlgAbout.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"
#include "ui/ui/ReportPrintout.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::PromptRecorder;
using test::Pump;
using test::PumpUntil;
using test::TempFolder;
using test::XTestInput;
using test::XTopWindow;
using test::XWindowManager;
using test::XWindows;

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder with links to the built plug-ins (and the display
// library and a norms file when asked), and a settings file of its own.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSystemSettings();
    LogoutCurrentUser();
  }
  void TearDown() override {
    ResetSystemSettings();
    Pump(20);
  }

  std::string Folder() const { return m_folder.Path().string() + "/"; }
  std::string SettingsPath() const { return m_config.File("Qel.conf"); }

  int LinkProgramFiles(bool display, bool norms) {
    int plugins = 0;
    for (const auto& entry : fs::directory_iterator(QEL_OUTPUT_DIR)) {
      const std::string name = entry.path().filename().string();
      const bool plugin = name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet";
      if (plugin || (display && name == kDisplayLibraryName) || name == "help") {
        fs::create_symlink(entry.path(), m_folder.Path() / name);
        plugins += plugin ? 1 : 0;
      }
    }
    if (norms) std::ofstream(NormsFilePath(Folder())) << "norms";
    return plugins;
  }

  // Closes the frame as the operator does and runs the shut-down.
  static void CloseAndExit(CQelProgram& program) {
    if (CMainFrame* frame = program.GetMainFrame()) frame->Close(true);
    Pump(50);
    program.ExitInstance();
  }

  static CQelDoc* CurrentDoc(CQelProgram& program) {
    return wxDynamicCast(program.GetDocManager()->GetCurrentDocument(), CQelDoc);
  }

  // A model file of tasks of the Tapping plug-in, each named taskName.
  std::string WriteModel(const char* name, int tasks, const char* taskName = "Tapping") {
    CExpModel model;
    model.Reset();
    for (int i = 0; i < tasks; ++i) {
      CExpModelTask task;
      task.TaskId = 35;
      task.TaskIdStr = "tp";
      task.TaskName = taskName;
      task.w.TaskVersion = 1;
      model.AddTask(task);
    }
    const std::string path = m_models.File(name);
    std::string error;
    EXPECT_TRUE(WriteModelFile(path, &model, &error)) << error;
    return path;
  }

  TempFolder m_folder;
  TempFolder m_config;
  TempFolder m_models;
};

// The operator's hands in steps, one each tick of a timer, which also runs
// in the program's own loops (the click-for-help mode, a modal dialog):
// each step waits for its condition (none: at once), then acts.
class OperatorSteps : public wxTimer {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  explicit OperatorSteps(std::vector<Step> steps) : m_steps(std::move(steps)) { Start(kTickMs); }
  void Notify() override {
    if (m_next >= m_steps.size()) {
      Stop();
      return;
    }
    const Step& step = m_steps[m_next];
    if (step.ready && !step.ready()) return;
    ++m_next;
    step.act();
  }
  bool Done() const { return m_next >= m_steps.size(); }

 private:
  static constexpr int kTickMs = 20;
  std::vector<Step> m_steps;
  size_t m_next = 0;
};

void PressKey(const char* name, bool shift = false) {
  XTestInput input;
  if (shift) input.KeyNamed("Shift_L", true);
  input.KeyNamed(name, true);
  input.KeyNamed(name, false);
  if (shift) input.KeyNamed("Shift_L", false);
  input.Sync();
}

void ClickAt(const wxPoint& at) {
  XTestInput input;
  input.MoveTo(at.x, at.y);
  input.Click(1);
  input.Sync();
}

// The dialogs the program shows modally, answered with Cancel before they
// show; each one's title, folder and file name.
class FileDialogsSeen : public wxModalDialogHook {
 public:
  FileDialogsSeen() { Register(); }
  ~FileDialogsSeen() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    auto* chooser = wxDynamicCast(dialog, wxFileDialog);
    if (!chooser) return wxID_NONE;
    seen.push_back(chooser->GetMessage().utf8_string() + "|" + chooser->GetDirectory().utf8_string() + "|" +
                   chooser->GetFilename().utf8_string());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
  std::vector<std::string> seen;
};

TEST_F(ProgramTest, StartsWithTheMainWindowAndEndsCleanly) {
  const int plugins = LinkProgramFiles(true, true);
  ASSERT_GT(plugins, 0);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{}) << "nothing to tell the operator";
  EXPECT_TRUE(program.HasDisplayLibrary());
  EXPECT_EQ(program.GetPluginCount(), plugins);

  CMainFrame* frame = program.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  Pump(100);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Qel Task Battery") << "a new model has no name yet";
  EXPECT_GE(frame->GetSize().x, 960) << "the first start's small default grows to show every control";
  ASSERT_NE(frame->GetToolBar(), nullptr);
  EXPECT_EQ(frame->GetToolBar()->GetToolsCount(), static_cast<size_t>(kCfrMode ? 18 : 11));
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const char* menus[] = {"&File", "&View", "&Testee", "&Project", "&System", "&Help"};
  ASSERT_EQ(bar->GetMenuCount(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);
  EXPECT_EQ(bar->FindItem(MenuId(kCmdProjectCompact)), nullptr);
  EXPECT_EQ(bar->FindItem(MenuId(kCmdProjectUsers)), nullptr);
  EXPECT_NE(bar->FindItem(MenuId(kCmdProjectProperties)), nullptr);
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), frame->GetStatusBar()->GetStatusText(1).empty() ? "" : "CAP");

  wxSplitterWindow* splitter = frame->GetSplitter();
  ASSERT_TRUE(splitter->IsSplit());
  EXPECT_EQ(splitter->GetWindow1(), frame->GetTreePane());
  CQelViewTab* view = frame->GetMainView();
  EXPECT_EQ(splitter->GetWindow2(), view);
  EXPECT_EQ(GetMainView(), view);
  ASSERT_EQ(view->GetTabs()->GetPageCount(), 6u);
  const char* tabs[] = {"Assessments", "Testees", "Models", "Data", "Export", "Projects"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(view->GetTabs()->GetPageText(i), tabs[i]);
  for (int i = 0; i < kMainPageCount; ++i) ASSERT_NE(view->GetPage(i), nullptr) << i;
  EXPECT_EQ(view->GetPage(kPageImport)->GetParent(), view) << "the Import page has no tab";
  EXPECT_FALSE(view->GetPage(kPageImport)->IsShown());
  EXPECT_EQ(view->GetCurrentPage(), kPageAssessments);
  // On the first start every button of every tab's page shows whole within
  // the frame, the Models page's model file buttons too.
  const wxRect inside = frame->GetScreenRect();
  std::function<void(wxWindow*, int)> whole = [&](wxWindow* window, int page) {
    if (auto* button = wxDynamicCast(window, wxButton); button && button->IsShownOnScreen()) {
      const wxRect rect = button->GetScreenRect();
      EXPECT_TRUE(!rect.IsEmpty() && inside.Contains(rect))
          << "page " << page << ", \"" << button->GetLabel() << "\" at " << rect.x << "," << rect.y << " sized "
          << rect.width << "x" << rect.height;
    }
    for (wxWindow* child : window->GetChildren()) whole(child, page);
  };
  for (int page : {kPageAssessments, kPageTestees, kPageModels, kPageData, kPageExport, kPageProjects}) {
    view->ShowPage(page);
    Pump(50);
    whole(view->GetPage(page), page);
  }
  view->ShowPage(kPageAssessments);

  EXPECT_EQ(program.GetRunDialog(), nullptr) << "a run dialog comes with a run";
  EXPECT_FALSE(IsAnyRunInProgress());
  EXPECT_FALSE(program.RunTaskPractice(nullptr, nullptr, nullptr, "model", view)) << "no task, no run";
  EXPECT_FALSE(program.RunTaskSignals(nullptr, nullptr, nullptr, "model", view));
  program.AbortTaskRun();

  EXPECT_EQ(program.GetHelpFilePath(), Folder() + "help/Qel.htb");
  EXPECT_TRUE(program.IsHelpPending());
  EXPECT_FALSE(program.ShowHelpTopic(0)) << "topic 0 shows nothing";
  EXPECT_TRUE(program.IsHelpPending());
  EXPECT_TRUE(program.ShowHelpTopic(2));
  EXPECT_FALSE(program.IsHelpPending());
  EXPECT_EQ(view->GetDocument(), CurrentDoc(program));

  ASSERT_NE(GetAppSmallImageList(), nullptr);
  EXPECT_EQ(GetAppSmallImageList()->GetImageCount(), kNodeIconCount);
  EXPECT_EQ(GetAppSmallImageList()->GetSize(), wxSize(16, 16));
  ASSERT_NE(GetAppLargeImageList(), nullptr);
  EXPECT_EQ(GetAppLargeImageList()->GetImageCount(), kNodeIconCount);

  view->ShowPage(kPageImport);
  EXPECT_TRUE(view->GetPage(kPageImport)->IsShown());
  view->ShowPage(kPageData);
  EXPECT_FALSE(view->GetPage(kPageImport)->IsShown());
  EXPECT_EQ(view->GetTabs()->GetSelection(), kPageData);

  CloseAndExit(program);
  EXPECT_EQ(GetMainView(), nullptr);
  EXPECT_EQ(GetAppSmallImageList(), nullptr);
  const std::string settings = ReadFile(SettingsPath());
  EXPECT_NE(settings.find("Rect="), std::string::npos) << settings;
  EXPECT_NE(settings.find("ButtonType="), std::string::npos) << settings;
}

TEST_F(ProgramTest, SettingsAndGeometryPersistAcrossTwoRuns) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  QelWindowState saved;
  wxSize chosen;
  {
    CQelProgram program(Folder(), SettingsPath());
    ASSERT_TRUE(program.InitInstance({"Qel"}));
    EXPECT_EQ(program.WindowState().rect.left, 10) << "no stored Rect gives the default rectangle";
    EXPECT_EQ(program.WindowState().rect.right, 500);
    CMainFrame* frame = program.GetMainFrame();
    // A size of the operator's within the screen, no smaller than the frame allows.
    chosen = wxSize(1000, frame->GetMinSize().y);
    frame->SetSize(10, 0, chosen.x, chosen.y);
    Pump(100);
    frame->GetSplitter()->SetSashPosition(180);
    Pump(50);
    g_Language = 2;
    g_ButtonType = 3;
    CloseAndExit(program);
    saved = program.WindowState();
  }
  EXPECT_EQ(saved.rect.pane1, 180);
  EXPECT_EQ(saved.rect.right - saved.rect.left, 1000);
  ResetSystemSettings();
  {
    CQelProgram program(Folder(), SettingsPath());
    ASSERT_TRUE(program.InitInstance({"Qel"}));
    const QelWindowRect& rect = program.WindowState().rect;
    EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom, rect.pane1, rect.pane2),
              std::tie(saved.rect.left, saved.rect.top, saved.rect.right, saved.rect.bottom, saved.rect.pane1,
                       saved.rect.pane2));
    EXPECT_EQ(g_Language, 2);
    EXPECT_EQ(g_ButtonType, 3);
    Pump(100);
    EXPECT_EQ(program.GetMainFrame()->GetSize(), chosen);
    EXPECT_EQ(program.GetMainFrame()->GetSplitter()->GetSashPosition(), 180);
    EXPECT_EQ(program.GetHelpFilePath(), Folder() + "help/QelDU.htb") << "the help book follows the language";
    CloseAndExit(program);
  }
}

// A run killed while it wrote a file (an export, say) left a temporary file
// beside it, in a folder that no save goes to again: the next start of the
// program removes it and leaves the file as it was.
TEST_F(ProgramTest, TheStartRemovesWhatAKilledRunLeftBesideTheFileItWrote) {
  LinkProgramFiles(true, true);
  TempFolder exports;
  const std::string target = exports.File("S_TP.xlsx");
  std::ofstream(target) << "old";
  int begun[2];
  ASSERT_EQ(::pipe(begun), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    CFileReplacement file;
    if (!file.Begin(target, CFileReplacement::Temp::kNamed, nullptr) || ::write(begun[1], "x", 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(begun[0], &c, 1), 1);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(begun[0]);
  ::close(begun[1]);
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(exports.Path())) found.push_back(e.path().filename());
    return found;
  };
  ASSERT_EQ(names().size(), 2u);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_EQ(names(), std::vector<std::string>{"S_TP.xlsx"});
  EXPECT_EQ(ReadFile(target), "old");
  CloseAndExit(program);
}

// At the first start, with no window state stored, the project tree pane
// opens wide enough for the groups a project shows under its root, with
// counts of up to three digits (100 pixels cut "Testees" and "Models"); the
// next start keeps the width the operator left it at
// (SettingsAndGeometryPersistAcrossTwoRuns).
TEST_F(ProgramTest, TheTreePaneOpensWideEnoughForItsGroupsAtTheFirstStart) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  SetTreePaneFactory([](wxWindow* parent) -> wxWindow* { return new CLeftView(parent, wxID_ANY); });
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_FALSE(program.WindowState().placed);
  Pump(100);
  CMainFrame* frame = program.GetMainFrame();
  auto* tree = dynamic_cast<CLeftView*>(frame->GetTreePane());
  ASSERT_NE(tree, nullptr);
  const wxTreeItemId root = tree->GetRootItem();
  ASSERT_TRUE(root.IsOk());
  std::vector<wxTreeItemId> groups;
  for (const char* text : {"Users [4]", "TesteeCodes [120]", "Testees [350]", "Models [12]", "Scores"}) {
    groups.push_back(tree->AppendItem(root, text, 0, 0));
  }
  tree->Expand(root);
  Pump(100);
  for (const wxTreeItemId& item : groups) {
    wxRect text;
    ASSERT_TRUE(tree->GetBoundingRect(item, text, true));
    EXPECT_LE(text.GetRight(), tree->GetClientSize().x)
        << "\"" << tree->GetItemText(item) << "\" ends at " << text.GetRight() << ", the pane at "
        << frame->GetSplitter()->GetSashPosition();
  }
  EXPECT_LE(frame->GetSplitter()->GetSashPosition(), wxGetDisplaySize().x / 4) << "at most a quarter of the screen";
  CloseAndExit(program);
  SetTreePaneFactory(nullptr);
}

// At the first start the main window, its minimum size included, opens
// whole on a 1024x768 screen with a window manager's title bar above it.
TEST_F(ProgramTest, TheMainWindowOpensWholeWithItsTitleBarAtTheFirstStart) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_FALSE(program.WindowState().placed);
  Pump(100);
  CMainFrame* frame = program.GetMainFrame();
  const wxRect work = wxDisplay(0u).GetClientArea();
  const wxRect rect = frame->GetRect();
  EXPECT_LE(frame->GetMinSize().y, work.height - kTitleBarRoom) << "the minimum leaves room for the title bar";
  EXPECT_GE(rect.y - kTitleBarRoom, work.y) << "the title bar is on the screen";
  EXPECT_LE(rect.GetBottom(), work.GetBottom()) << "the status bar is on the screen";
  EXPECT_LE(rect.GetRight(), work.GetRight());
  CloseAndExit(program);
}

// Under a window manager the main window at the first start lies whole on
// the 1024x768 screen with the frame and title bar the manager puts around
// it: its status bar is on the screen.
TEST_F(ProgramTest, UnderAWindowManagerTheMainWindowAndItsTitleBarLieWholeOnTheScreenAtTheFirstStart) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_FALSE(program.WindowState().placed);
  const std::string title = program.GetMainFrame()->GetTitle().utf8_string();
  XWindows server;
  std::optional<XTopWindow> seen;
  auto whole = [&] {
    return seen->frameX >= 0 && seen->frameY >= 0 && seen->frameX + seen->frameWidth <= 1024 &&
           seen->frameY + seen->frameHeight <= 768;
  };
  // Framed (the title bar above the window) and whole, once the manager has placed it.
  PumpUntil([&] { return (seen = server.Find(title)) && seen->frameY < seen->y && whole(); }, 20000);
  ASSERT_TRUE(seen.has_value()) << title;
  EXPECT_LT(seen->frameY, seen->y) << "the window manager's title bar is above the window";
  EXPECT_TRUE(whole()) << "frame " << seen->frameWidth << "x" << seen->frameHeight << " at " << seen->frameX << ","
                       << seen->frameY;
  CloseAndExit(program);
}

// A message shown while the testee's screen is up (a full-screen frame that
// stays above the others) under a window manager: the box is stacked above
// that screen and takes the keys, so the operator answers it with Return
// (its default button) or with a click on its button.
TEST(PromptBoxTest, UnderAWindowManagerAMessageOverTheTesteesScreenIsStackedAboveItAndAnswered) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  auto* main = new wxFrame(nullptr, wxID_ANY, "Main window", wxPoint(0, 0), wxSize(800, 600));
  main->Show();
  wxTheApp->SetTopWindow(main);
  // As the display makes the testee's screen: borderless, the whole screen, above the others.
  auto* screen = new wxFrame(nullptr, wxID_ANY, "Testee screen", wxPoint(0, 0), wxSize(1024, 768),
                             wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
  screen->Show();
  screen->Raise();
  XWindows server;
  std::string screenSeen = "not shown";
  const bool screenUp = PumpUntil(
      [&] {
        const std::optional<XTopWindow> seen = server.Find("Testee screen");
        if (seen) {
          screenSeen = std::to_string(seen->frameX) + "," + std::to_string(seen->frameY) + " " +
                       std::to_string(seen->frameWidth) + "x" + std::to_string(seen->frameHeight) + " around " +
                       std::to_string(seen->width) + "x" + std::to_string(seen->height);
        }
        return seen && seen->frameWidth == 1024 && seen->frameHeight == 768;
      },
      20000);
  ASSERT_TRUE(screenUp) << "the testee's screen, as the X server shows it: " << screenSeen;
  const PromptHandler handler = SetPromptHandler(nullptr);
  const PromptPoster poster = SetPromptPoster(nullptr);
  InstallPromptBoxes();

  enum class Answer { kReturn, kClick };
  for (const Answer how : {Answer::kReturn, Answer::kClick}) {
    const char* name = how == Answer::kReturn ? "Return" : "a click";
    // The operator's last action was on the testee's screen (as when a run starts by a key).
    {
      XTestInput pointer;
      pointer.MoveTo(512, 384);
      pointer.Click(1);
      pointer.Sync();
    }
    // What the X server shows when the screen did not take the click: the
    // windows bottom to top, the one with the keyboard marked.
    auto shownWindows = [&] {
      std::string shown;
      for (const XTopWindow& window : server.Viewable()) {
        shown += " \"" + window.title + "\"" + (server.HasFocus(window.id) ? " (focused)" : "");
      }
      return shown;
    };
    ASSERT_TRUE(PumpUntil([&] { return screen->IsActive(); }, 20000)) << name << ":" << shownWindows();

    // The operator's side, on connections of its own while the box is modal.
    bool shown = false, above = false, focused = false, answered = false;
    std::atomic<bool> operatorDone{false};
    auto operatorActs = [&] {
      XWindows x;
      XTestInput input;
      using Clock = std::chrono::steady_clock;
      auto waitFor = [](const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
      };
      std::optional<XTopWindow> box;
      shown = waitFor([&] { return (box = x.Find("Qel")).has_value(); }, std::chrono::seconds(20));
      if (!shown) return;
      above = waitFor(
          [&] {
            int boxAt = -1, screenAt = -1, at = 0;
            for (const XTopWindow& window : x.Viewable()) {
              if (window.title == "Qel") boxAt = at;
              if (window.title == "Testee screen") screenAt = at;
              ++at;
            }
            return boxAt > screenAt && screenAt >= 0;
          },
          std::chrono::seconds(20));
      auto gone = [&] { return !x.Find("Qel").has_value(); };
      if (how == Answer::kReturn) {
        // The keys go to the box without the operator having to pick it.
        focused = waitFor([&] { return x.HasFocus(box->id); }, std::chrono::seconds(10));
        input.KeyNamed("Return", true);
        input.KeyNamed("Return", false);
      } else {
        // The box's one button lies across the bottom of the box.
        box = x.Find("Qel");
        input.MoveTo(box->x + box->width / 2, box->y + box->height - 12);
        input.Click(1);
      }
      input.Sync();
      answered = waitFor(gone, std::chrono::seconds(20));
      if (answered) return;
      // Not answered: closed from here, so the test ends.
      x.Focus(box->id);
      input.KeyNamed("Escape", true);
      input.KeyNamed("Escape", false);
      input.Sync();
      waitFor(gone, std::chrono::seconds(20));
    };
    std::thread operatorSide([&] {
      operatorActs();
      operatorDone = true;
    });
    const int answer =
        ShowPrompt("No sound device is available: the task cannot be run.", "Qel", kPromptOk | kPromptIconStop);
    // The box closes on the screen once this side is back in its event loop:
    // it runs until the operator's side has seen it go.
    PumpUntil([&] { return operatorDone.load(); });
    operatorSide.join();
    EXPECT_TRUE(shown) << name << ": the box opened";
    EXPECT_TRUE(above) << name << ": the box is stacked above the testee's screen";
    if (how == Answer::kReturn) EXPECT_TRUE(focused) << "the keys go to the box";
    EXPECT_TRUE(answered) << "the box is answered by " << name;
    EXPECT_EQ(answer, kAnswerOk) << name << " (Escape, the fallback, gives Cancel)";
    // The keyboard goes back to the testee's screen, never to a window under it.
    EXPECT_TRUE(PumpUntil([&] { return screen->IsActive(); }, 20000))
        << name << ": the testee's screen has the keyboard again:" << shownWindows();
  }
  SetPromptHandler(handler);
  SetPromptPoster(poster);
  wxTheApp->SetTopWindow(nullptr);
  screen->Destroy();
  main->Destroy();
  Pump(50);
}

// The help window is titled by the page it shows, in the book of the
// language: "Help: " and the page's own title.
TEST_F(ProgramTest, TheHelpWindowIsTitledByItsPage) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  const struct {
    int language;
    int topic;
    const char* title;
  } cases[] = {
      {0, 1, "Help: The main window"},
      {0, 2, "Help: Assessments"},
      {0, 3, "Help: Testees"},
      {1, 7, "Help: Projects"},
      {2, 1, "Help: Het hoofdvenster"},
      {2, 5, "Help: Data"},
      {3, 1, "Help: La finestra principale"},
      {3, 6, "Help: Export"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.topic));
    g_Language = c.language;
    program.SetHelpFilePath();
    Pump(30);
    ASSERT_TRUE(program.ShowHelpTopic(c.topic));
    Pump(100);
    wxHtmlHelpFrame* help = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame); frame && frame->IsShown()) help = frame;
    }
    ASSERT_NE(help, nullptr) << "no help window";
    EXPECT_EQ(help->GetTitle().utf8_string(), c.title);
  }
  CloseAndExit(program);
}

// Every page the score dialog's F1 opens is in the book of every language,
// and opens titled by its own title; a page the book does not hold opens
// nothing. Over a modal dialog the help takes the input until it is closed.
TEST_F(ProgramTest, EveryPageOfTheScoreDialogsContextHelpIsInEveryBook) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  auto shownHelp = [] {
    wxHtmlHelpFrame* help = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame); frame && frame->IsShown()) help = frame;
    }
    return help;
  };
  EXPECT_FALSE(program.ShowHelpTopic("NoSuchPage.htm", nullptr));
  EXPECT_FALSE(ShowProgramHelpTopic("", program.GetMainFrame()));
  Pump(50);
  EXPECT_EQ(shownHelp(), nullptr) << "a page the book does not hold opened the help";
  std::set<std::string> pages;
  for (int control = static_cast<int>(ScoreHelpControl::kList); control <= static_cast<int>(ScoreHelpControl::kExport);
       ++control) {
    for (int view = 0; view < 5; ++view) {
      const std::string page = ScoreHelpTopic(static_cast<ScoreHelpControl>(control), view);
      if (!page.empty()) pages.insert(page);
    }
  }
  ASSERT_EQ(pages.size(), 13u);
  const struct {
    int language;
    const char* book;
  } books[] = {{1, "EN"}, {2, "DU"}, {3, "IT"}};
  for (const auto& b : books) {
    g_Language = b.language;
    program.SetHelpFilePath();
    Pump(30);
    std::set<std::string> titles;
    for (const std::string& page : pages) {
      SCOPED_TRACE(std::string(b.book) + " " + page);
      std::ifstream in(std::string(QEL_SOURCE_DIR) + "/app/resources/help/" + b.book + "/" + page);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      const size_t open = text.find("<title>"), close = text.find("</title>");
      ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << "no page, or one without a title";
      const std::string title = text.substr(open + 7, close - open - 7);
      titles.insert(title);
      ASSERT_TRUE(ShowProgramHelpTopic(page, program.GetMainFrame()));
      Pump(50);
      wxHtmlHelpFrame* help = shownHelp();
      ASSERT_NE(help, nullptr) << "no help window";
      EXPECT_EQ(help->GetTitle().utf8_string(), "Help: " + title);
    }
    EXPECT_EQ(titles.size(), pages.size()) << "a page stands in for another";
  }
  g_Language = 1;
  program.SetHelpFilePath();
  Pump(30);
  // Over a modal dialog (the score dialog asking) the help is modal too:
  // it takes the input until it is closed, then the dialog has it again.
  bool shownOverTheDialog = false, grabbedOverTheDialog = false;
  {
    wxDialog dialog(program.GetMainFrame(), wxID_ANY, "Score");
    dialog.CallAfter([&] {
      wxTheApp->CallAfter([&] {
        wxHtmlHelpFrame* help = shownHelp();
        grabbedOverTheDialog = help && help->IsGrabbed();
        if (help) help->Close(true);
      });
      shownOverTheDialog = program.ShowHelpTopic("DialogsScoreB.htm", &dialog);
      dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
  }
  EXPECT_TRUE(shownOverTheDialog);
  EXPECT_TRUE(grabbedOverTheDialog) << "the help over a modal dialog would take no input";
  CloseAndExit(program);
}

TEST_F(ProgramTest, AShortRectGivesTheDefaultGeometry) {
  LinkProgramFiles(true, true);
  {
    CQelSettings settings(SettingsPath());
    settings.WriteSettingString("Window size", "Rect", std::string(34, '1'));
  }
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  const QelWindowRect& rect = program.WindowState().rect;
  EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom, rect.pane1, rect.pane2),
            std::make_tuple(10, 10, 500, 400, 100, 100));
  CloseAndExit(program);
}

TEST_F(ProgramTest, AModelFileOnTheCommandLineOpens) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Battery.qem", 2);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel", path}));
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFilename().utf8_string(), path);
  EXPECT_EQ(doc->GetModel().GetTaskCount(), 2);
  EXPECT_EQ(doc->GetModel().m_name, "Battery");
  EXPECT_EQ(doc->GetTitleFromPath(), "Battery");
  EXPECT_EQ(program.GetMainFrame()->GetTitle(), "Battery - Qel Task Battery");
  EXPECT_TRUE(doc->GetModel().m_loaded);
  CloseAndExit(program);
  const std::string settings = ReadFile(SettingsPath());
  EXPECT_NE(settings.find("Battery.qem"), std::string::npos) << "the model joins the recent files";
}

// The File menu from its last command on, separators as "-".
std::vector<std::string> FileMenuTail(CMainFrame* frame) {
  std::vector<std::string> texts;
  bool after = false;
  for (const wxMenuItem* item : frame->GetMenuBar()->GetMenu(0)->GetMenuItems()) {
    const std::string text = item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string();
    if (after) texts.push_back(text);
    after = after || text == "Font Setup...";
  }
  return texts;
}

// A recent model file deleted since is chosen from the File menu: the
// operator is told, and it leaves the list. The list, each file by its
// whole path, stays between the menu's commands and Exit, a separator on
// either side; once empty, one separator is left before Exit.
TEST_F(ProgramTest, ARecentFileDeletedSinceLeavesTheListWhichStaysBeforeExit) {
  LinkProgramFiles(true, true);
  const std::string first = WriteModel("First.qem", 1);
  const std::string second = WriteModel("Second.qem", 1);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  ASSERT_TRUE(program.OpenModelFile(first));
  ASSERT_TRUE(program.OpenModelFile(second));
  ASSERT_NE(program.GetDocManager()->CreateNewDocument(), nullptr);
  CMainFrame* frame = program.GetMainFrame();
  auto tail = [frame] { return FileMenuTail(frame); };
  EXPECT_EQ(tail(), (std::vector<std::string>{"-", "1 " + second, "2 " + first, "-", "Exit"}));
  fs::remove(first);
  fs::remove(second);

  // What the program's log tells the operator.
  struct Told : wxLog {
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { texts.push_back(text.utf8_string()); }
    std::vector<std::string> texts;
  };
  auto* told = new Told;
  wxLog* before = wxLog::SetActiveTarget(told);
  auto chooseFirst = [frame] {
    wxCommandEvent chosen(wxEVT_MENU, wxID_FILE1);
    chosen.SetEventObject(frame);
    frame->ProcessWindowEvent(chosen);
    wxLog::FlushActive();
  };
  chooseFirst();
  ASSERT_EQ(told->texts.size(), 1u);
  EXPECT_NE(told->texts[0].find(second), std::string::npos) << told->texts[0];
  EXPECT_EQ(tail(), (std::vector<std::string>{"-", "1 " + first, "-", "Exit"}));
  chooseFirst();
  EXPECT_EQ(told->texts.size(), 2u);
  EXPECT_EQ(tail(), (std::vector<std::string>{"-", "Exit"}));
  delete wxLog::SetActiveTarget(before);
  CloseAndExit(program);
}

// A recent model file deleted or moved while the program was closed is not
// on the File menu at the next start, nor kept for the one after; the
// others stay in their order.
TEST_F(ProgramTest, ARecentFileGoneWhileTheProgramWasClosedIsNotListedAtTheNextStart) {
  LinkProgramFiles(true, true);
  const std::string first = WriteModel("First.qem", 1);
  const std::string second = WriteModel("Second.qem", 1);
  const std::string third = WriteModel("Third.qem", 1);
  PromptRecorder prompts;
  {
    CQelProgram program(Folder(), SettingsPath());
    ASSERT_TRUE(program.InitInstance({"Qel"}));
    for (const std::string& path : {first, second, third}) ASSERT_TRUE(program.OpenModelFile(path));
    ASSERT_NE(program.GetDocManager()->CreateNewDocument(), nullptr);
    EXPECT_EQ(FileMenuTail(program.GetMainFrame()),
              (std::vector<std::string>{"-", "1 " + third, "2 " + second, "3 " + first, "-", "Exit"}));
    CloseAndExit(program);
  }
  fs::remove(second);
  fs::rename(third, m_models.File("Moved.qem"));
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "the start after" : "the next start");
    CQelProgram program(Folder(), SettingsPath());
    ASSERT_TRUE(program.InitInstance({"Qel"}));
    EXPECT_EQ(FileMenuTail(program.GetMainFrame()), (std::vector<std::string>{"-", "1 " + first, "-", "Exit"}));
    CloseAndExit(program);
    const std::string settings = ReadFile(SettingsPath());
    EXPECT_EQ(settings.find(second), std::string::npos) << settings;
    EXPECT_EQ(settings.find(third), std::string::npos) << settings;
    EXPECT_NE(settings.find("file1=" + first), std::string::npos) << settings;
  }
  EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{}) << "nothing to tell the operator";
}

// Each signals or practice run of the program has a run dialog of its own,
// which goes with the run: a second run never reaches the first one's.
TEST_F(ProgramTest, TheProgramRunsATasksSignalsAgainAfterTheFirstRunEnded) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Signals.qem", 1);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel", path}));
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_NE(doc, nullptr);
  CExpModelTask* task = doc->GetModel().GetTask(0);
  ASSERT_NE(task, nullptr);
  task->TaskIdStr = "TP";
  BindModelTask(task);
  ASSERT_NE(task->library, nullptr) << "the program's Tapping plug-in";
  // The device lists, as the program's wiring fills them at start, and the keyboard to respond.
  ASSERT_EQ(EnumInputDevices(), 0);
  ASSERT_TRUE(EnumSoundDevices());
  g_ButtonType = 0;
  wxWindow* view = program.GetMainFrame()->GetMainView();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(program.RunTaskSignals(task, nullptr, nullptr, "Signals", view))
        << ::testing::PrintToString(prompts.ShownTexts());
    EXPECT_TRUE(IsAnyRunInProgress());
    EXPECT_FALSE(program.RunTaskPractice(task, nullptr, nullptr, "Signals", view)) << "one run at a time";
    program.AbortTaskRun();
    ASSERT_TRUE(PumpUntil([&] { return !IsAnyRunInProgress() && program.GetRunDialog() == nullptr; }, 30000))
        << "the run ends and its dialog goes";
  }
  CloseAndExit(program);
}

TEST_F(ProgramTest, AModelFileThatCannotBeReadEndsTheStart) {
  LinkProgramFiles(true, true);
  const std::string path = m_models.File("broken.qem");
  std::ofstream(path) << "not a model";
  {
    CQelSettings settings(SettingsPath());
    settings.WriteSettingString("Window size", "Rect", "00020 00020 00620 00420 00150 00300");
  }
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  EXPECT_FALSE(program.InitInstance({"Qel", path}));
  ASSERT_FALSE(prompts.ShownTexts().empty());
  EXPECT_NE(prompts.ShownTexts()[0].find("broken.qem"), std::string::npos);
  program.ExitInstance();
  Pump(50);
  EXPECT_NE(ReadFile(SettingsPath()).find("00020 00020 00620 00420 00150 00300"), std::string::npos)
      << "a failed start keeps the stored geometry";
}

TEST_F(ProgramTest, MissingNormFileAndResourceLibraryAreReportedAndStartGoesOn) {
  LinkProgramFiles(false, false);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  const auto texts = prompts.ShownTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "No resource library");
  EXPECT_EQ(texts[1], "Missing Norm file :" + Folder() + "Qel.qen!");
  EXPECT_FALSE(program.HasDisplayLibrary());
  EXPECT_GT(program.GetPluginCount(), 0) << "plug-ins load without norms";
  CloseAndExit(program);
}

TEST_F(ProgramTest, DocumentCommands) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetModel().GetTaskCount(), 0);
  EXPECT_TRUE(doc->GetModel().m_loaded) << "a new model is editable";
  EXPECT_EQ(doc->GetModel().m_name, "");

  auto enabled = [&](wxEvtHandler* handler, int id) {
    wxUpdateUIEvent event(id);
    handler->ProcessEvent(event);
    return event.GetEnabled();
  };
  wxDocManager* manager = program.GetDocManager();
  EXPECT_FALSE(enabled(doc, wxID_SAVEAS)) << "a model without tasks cannot be saved as";
  EXPECT_FALSE(enabled(doc, wxID_PRINT));
  EXPECT_FALSE(doc->IsModified());
  // "Save Model" as the menu and the toolbar ask the frame: a fresh model has nothing to save.
  wxFrame* frame = program.GetMainFrame();
  EXPECT_TRUE(enabled(frame, wxID_CONTEXT_HELP)) << "the toolbar's \"Help\" (click for help)";
  EXPECT_FALSE(enabled(frame, wxID_SAVE)) << "a fresh, unchanged document";
  EXPECT_FALSE(enabled(manager, wxID_SAVE));
  CExpModelTask task;
  task.TaskIdStr = "tp";
  task.TaskName = "Tapping";
  doc->GetModel().AddTask(task);
  EXPECT_TRUE(doc->IsModified()) << "adding a task marks the model modified";
  EXPECT_TRUE(enabled(manager, wxID_SAVE));
  EXPECT_TRUE(enabled(frame, wxID_SAVE));
  EXPECT_TRUE(enabled(doc, wxID_SAVEAS));
  program.GetMainFrame()->GetMainView()->RefreshAll();
  EXPECT_TRUE(enabled(doc, wxID_PRINT)) << "a model with tasks can be printed";

  // Saving writes the model file; a new document empties the model.
  const std::string path = m_models.File("Saved.qem");
  ASSERT_TRUE(doc->OnSaveDocument(path));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(enabled(frame, wxID_SAVE)) << "a saved model until it changes again";
  CExpModel reread;
  uint32_t format = 0;
  std::string error;
  ASSERT_TRUE(ReadModelFile(path, &reread, &format, &error)) << error;
  EXPECT_EQ(reread.GetTaskCount(), 1);
  EXPECT_EQ(format, CQelDoc::kDocumentFormat);
  doc->Modify(false);
  ASSERT_NE(manager->CreateNewDocument(), nullptr);
  CQelDoc* fresh = CurrentDoc(program);
  EXPECT_EQ(fresh->GetModel().GetTaskCount(), 0);
  EXPECT_EQ(program.GetMainFrame()->GetMainView()->GetDocument(), fresh);
  EXPECT_EQ(program.GetMainFrame()->GetMainView()->GetPage(kPageModels)->GetDocument(), fresh);

  // Frame notifications: an unknown code does nothing.
  EXPECT_EQ(SendNotify(program.GetMainFrame(), 33), 0);
  CloseAndExit(program);
}

// Click for help: Shift+F1 or the toolbar's "Help" turns the pointer into
// a question, and the next click on one of the main view's controls shows
// that control's pop-up from the help book instead of acting; help mode
// ends with that click, also on a control without a pop-up (the tabs, and
// "Help", whose click opens no help dialog either).
TEST_F(ProgramTest, ClickForHelpShowsThePopUpOfTheControlClicked) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  Pump(100);
  frame->GetToolBar()->UpdateWindowUI();
  EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(wxID_CONTEXT_HELP)) << "the toolbar's \"Help\"";
  const std::string popups = program.ReadHelpBookFile(kMainViewPopupFile);
  ASSERT_FALSE(popups.empty()) << "the help book holds the main view's pop-ups";
  XWindows windows;
  const std::optional<XTopWindow> shown = windows.Find("Qel Task Battery");
  ASSERT_TRUE(shown);
  windows.Focus(shown->id);

  enum class How { kKeys, kToolbar };
  const struct {
    int control;
    How how;
    int topic;  // 0: no pop-up
  } cases[] = {{kIdBrowseProject, How::kToolbar, 2},
               {kIdProjectPathLabel, How::kKeys, 1},
               {kIdHelp, How::kKeys, 0},
               {kIdProjectPath, How::kKeys, 3},
               // (Not straight after the click on "Help": two clicks on one spot are a double click.)
               {kIdHelp, How::kToolbar, 0},
               {kIdRefreshTree, How::kToolbar, 4},
               {kIdTabs, How::kKeys, 0}};
  // A dialog the program opens (the main view's help, were a click to act)
  // is closed before it shows.
  struct DialogsShown : wxModalDialogHook {
    DialogsShown() { Register(); }
    ~DialogsShown() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
      titles.push_back(dialog->GetTitle().utf8_string());
      return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> titles;
  } dialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    wxWindow* control = view->FindWindow(c.control);
    ASSERT_NE(control, nullptr);
    const wxRect rect = control->GetScreenRect();
    // On the tab strip, not on the page below it.
    const wxPoint at = c.control == kIdTabs ? wxPoint(rect.x + rect.width / 2, rect.y + 8)
                                            : wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    OperatorSteps hands({{nullptr,
                          [&] {
                            if (c.how == How::kKeys) {
                              PressKey("F1", true);
                            } else {
                              wxCommandEvent help(wxEVT_MENU, wxID_CONTEXT_HELP);
                              frame->GetEventHandler()->AddPendingEvent(help);
                            }
                          }},
                         {[&] { return wxWindow::GetCapture() == frame; }, [&] { ClickAt(at); }}});
    // Help mode holds the pointer while it lasts (a pop-up then holds it until it closes).
    ASSERT_TRUE(PumpUntil([&] { return hands.Done() && wxWindow::GetCapture() != frame; }, 20000))
        << "help mode came and went";
    if (c.topic == 0) {
      Pump(100);
      EXPECT_EQ(view->GetHelpPopup(), nullptr) << "no pop-up";
      EXPECT_EQ(wxWindow::GetCapture(), nullptr);
      EXPECT_TRUE(dialogs.titles.empty()) << "the click did not act";
      continue;
    }
    ASSERT_TRUE(PumpUntil([&] { return view->GetHelpPopup() != nullptr; }, 20000)) << "the pop-up shows";
    EXPECT_EQ(view->GetHelpPopupText(), HelpPopupText(popups, c.topic));
    EXPECT_FALSE(view->GetHelpPopupText().empty());
    view->GetHelpPopup()->Close();
    ASSERT_TRUE(PumpUntil([&] { return view->GetHelpPopup() == nullptr; }));
  }
  EXPECT_TRUE(prompts.ShownTexts().empty()) << "no click acted on its control";
  CloseAndExit(program);
}

// The status bar's "CAP", "NUM" and "SCRL" show while their lock keys are
// on, whichever window has the keyboard. (The X server's own keyboard map
// gives Scroll Lock no state; here it gets one, as on a desktop whose map
// binds it to a modifier.)
TEST_F(ProgramTest, TheStatusBarsLockKeyPanesFollowTheKeys) {
  LinkProgramFiles(true, true);
  XTestInput keyboard;
  keyboard.BindLockingModifier("Scroll_Lock");
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  wxStatusBar* bar = program.GetMainFrame()->GetStatusBar();
  Pump(100);
  const struct {
    const char* key;
    int pane;
    const char* text;
  } cases[] = {{"Caps_Lock", 1, "CAP"}, {"Num_Lock", 2, "NUM"}, {"Scroll_Lock", 3, "SCRL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const bool on = bar->GetStatusText(c.pane) == c.text;
    EXPECT_TRUE(on || bar->GetStatusText(c.pane).empty());
    for (const bool after : {!on, on}) {
      PressKey(c.key);
      EXPECT_TRUE(PumpUntil([&] { return bar->GetStatusText(c.pane) == (after ? c.text : ""); }, 10000))
          << "the pane reads \"" << bar->GetStatusText(c.pane) << "\"";
    }
  }
  CloseAndExit(program);
}

// View > Large icons: the project tree shows its icons from the 32-pixel
// list while the document's flag is set, rebuilt from its root at once, and
// from the 16-pixel list again when it is turned off; a new model file
// keeps the choice, as the menu's check mark shows.
TEST_F(ProgramTest, LargeIconsShowTheTreeWithTheLargeIcons) {
  LinkProgramFiles(true, true);
  PromptRecorder prompts;
  SetTreePaneFactory([](wxWindow* parent) -> wxWindow* { return new CLeftView(parent, wxID_ANY); });
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  auto* tree = dynamic_cast<CLeftView*>(frame->GetTreePane());
  ASSERT_NE(tree, nullptr);
  Pump(100);
  EXPECT_EQ(tree->GetImageList(), GetAppSmallImageList());
  wxMenuBar* bar = frame->GetMenuBar();
  auto choose = [&](bool large) {
    bar->Check(MenuId(kCmdLargeIcons), large);
    wxCommandEvent command(wxEVT_MENU, MenuId(kCmdLargeIcons));
    command.SetInt(large ? 1 : 0);
    frame->GetEventHandler()->ProcessEvent(command);
  };
  choose(true);
  EXPECT_TRUE(CurrentDoc(program)->GetLargeIcons());
  ASSERT_TRUE(PumpUntil([&] { return tree->GetImageList() == GetAppLargeImageList(); }));
  int width = 0, height = 0;
  tree->GetImageList()->GetSize(0, width, height);
  EXPECT_EQ(width, kLargeIconSize);
  EXPECT_EQ(tree->GetItemImage(tree->GetRootItem()), 4);
  wxRect row;
  ASSERT_TRUE(tree->GetBoundingRect(tree->GetRootItem(), row));
  EXPECT_GE(row.height, kLargeIconSize) << "the rows make room for the large icons";

  // A new model file keeps the choice, and its rebuild takes the same icons.
  CurrentDoc(program)->Modify(false);
  ASSERT_NE(program.GetDocManager()->CreateNewDocument(), nullptr);
  EXPECT_TRUE(CurrentDoc(program)->GetLargeIcons());
  frame->ActivateFrame();
  EXPECT_TRUE(bar->IsChecked(MenuId(kCmdLargeIcons)));
  SendNotify(tree, kTreeRebuild);
  EXPECT_EQ(tree->GetImageList(), GetAppLargeImageList());

  choose(false);
  ASSERT_TRUE(PumpUntil([&] { return tree->GetImageList() == GetAppSmallImageList(); }));
  EXPECT_FALSE(CurrentDoc(program)->GetLargeIcons());
  CloseAndExit(program);
  SetTreePaneFactory(nullptr);
}

// A model file that cannot be read, opened as a dropped file, a recent file
// or from the Models page, is reported and leaves an empty model in place
// of the one before, which can be edited and saved.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(ProgramTest, AModelFileThatCannotBeReadLeavesAnEmptyModel) {
  LinkProgramFiles(true, true);
  const std::string good = WriteModel("Good.qem", 2);
  const std::string broken = m_models.File("Broken.qem");
  std::ofstream(broken) << "not a model";
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CQelViewTab* view = program.GetMainFrame()->GetMainView();
  wxDocManager* manager = program.GetDocManager();
  enum class Way { kDropped, kRecent, kModelsPage };
  for (const Way way : {Way::kDropped, Way::kRecent, Way::kModelsPage}) {
    SCOPED_TRACE(static_cast<int>(way));
    ASSERT_TRUE(program.OpenModelFile(good));
    ASSERT_EQ(CurrentDoc(program)->GetModel().GetTaskCount(), 2);
    const size_t told = prompts.ShownTexts().size();
    switch (way) {
      case Way::kDropped: {
        // The event owns its list of files.
        auto* files = new wxString[1]{wxString::FromUTF8(broken)};
        wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
        program.GetMainFrame()->GetEventHandler()->ProcessEvent(drop);
        break;
      }
      case Way::kRecent: {
        manager->AddFileToHistory(wxString::FromUTF8(broken));
        wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
        manager->ProcessEvent(recent);
        break;
      }
      case Way::kModelsPage:
        EXPECT_FALSE(program.OpenModelFile(broken)) << "the open itself fails";
        break;
    }
    ASSERT_EQ(prompts.ShownTexts().size(), told + 1);
    // The message names the file once, with what is wrong with it.
    const std::string message = prompts.ShownTexts().back();
    EXPECT_EQ(CountOf(message, broken), 1u) << message;
    EXPECT_NE(message.find("is not a valid model file"), std::string::npos) << message;
    CQelDoc* doc = CurrentDoc(program);
    ASSERT_NE(doc, nullptr) << "a document stays";
    EXPECT_EQ(doc->GetModel().GetTaskCount(), 0);
    EXPECT_TRUE(doc->GetModel().m_loaded) << "the empty model can be edited";
    EXPECT_EQ(doc->GetTitleFromPath(), "");
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->GetPage(kPageModels)->GetDocument(), doc);
  }
  // The empty model takes a task and is saved.
  CQelDoc* doc = CurrentDoc(program);
  CExpModelTask task;
  task.TaskIdStr = "tp";
  task.TaskName = "Tapping";
  ASSERT_EQ(doc->GetModel().AddTask(task), 0);
  EXPECT_TRUE(doc->GetModel().GetTask(0)->loaded);
  const std::string saved = m_models.File("Saved.qem");
  ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(saved)));
  CExpModel reread;
  uint32_t format = 0;
  std::string error;
  ASSERT_TRUE(ReadModelFile(saved, &reread, &format, &error)) << error;
  EXPECT_EQ(reread.GetTaskCount(), 1);
  doc->Modify(false);
  CloseAndExit(program);
}

// "Save Model As..." opens on the model file's own folder and name; a model
// not saved yet is offered under its name in the folder last chosen.
TEST_F(ProgramTest, SaveModelAsOpensOnTheCurrentPath) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Attention.qem", 1);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  ASSERT_TRUE(program.OpenModelFile(path));
  FileDialogsSeen dialogs;
  EXPECT_FALSE(CurrentDoc(program)->SaveModelFileAs());
  const std::string folder = m_models.Path().string();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0], "Save Qel model|" + folder + "|Attention.qem");

  CurrentDoc(program)->Modify(false);
  ASSERT_NE(program.GetDocManager()->CreateNewDocument(), nullptr);
  program.GetDocManager()->SetLastDirectory(wxString::FromUTF8(Folder()));
  CurrentDoc(program)->GetModel().m_name = "Memory";
  EXPECT_FALSE(CurrentDoc(program)->SaveModelFileAs());
  ASSERT_EQ(dialogs.seen.size(), 2u);
  EXPECT_EQ(dialogs.seen[1], "Save Qel model|" + Folder() + "|Memory");
  CloseAndExit(program);
}

// Page Setup reaches the printer: the paper, the orientation and the
// printer chosen are the ones the print dialog and the print preview get,
// the preview lays the page out so, and the next start keeps the stored
// orientation and margins.
// File > Print Model Preview: the preview frame that opens and the preview
// it shows (both null when none opened).
struct ShownPreview {
  wxPreviewFrame* frame = nullptr;
  wxPrintPreviewBase* preview = nullptr;
};
ShownPreview OpenPrintPreview(CQelProgram& program) {
  ShownPreview shown;
  const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  wxCommandEvent preview(wxEVT_MENU, wxID_PREVIEW);
  program.GetMainFrame()->GetEventHandler()->ProcessEvent(preview);
  PumpUntil([&] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (!before.count(window)) shown.frame = wxDynamicCast(window, wxPreviewFrame);
    }
    return shown.frame != nullptr;
  });
  if (!shown.frame) return shown;
  for (wxWindow* child : shown.frame->GetChildren()) {
    if (auto* bar = wxDynamicCast(child, wxPreviewControlBar)) shown.preview = bar->GetPrintPreview();
  }
  return shown;
}

TEST_F(ProgramTest, PageSetupReachesThePrinterAndThePreview) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Attention.qem", 3);
  {
    PromptRecorder prompts;
    CQelProgram program(Folder(), SettingsPath());
    ASSERT_TRUE(program.InitInstance({"Qel", path}));
    const wxPrintData& printer = program.GetDocManager()->GetPageSetupDialogData().GetPrintData();
    EXPECT_EQ(printer.GetOrientation(), wxPORTRAIT);
    CQelDoc* doc = CurrentDoc(program);
    // What the page set-up dialog gives on OK.
    wxPageSetupDialogData chosen;
    chosen.GetPrintData().SetPaperId(wxPAPER_A5);
    chosen.GetPrintData().SetOrientation(wxLANDSCAPE);
    chosen.GetPrintData().SetPrinterName("Ward printer");
    chosen.SetMarginTopLeft(wxPoint(12, 14));
    chosen.SetMarginBottomRight(wxPoint(16, 18));
    doc->PrintSettings().ApplyPageSetup(chosen);
    EXPECT_EQ(doc->PrintSettings().PaperWidth(), 1480);
    EXPECT_EQ(doc->PrintSettings().PaperLength(), 2100);
    EXPECT_EQ(printer.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(printer.GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(printer.GetPrinterName(), "Ward printer");

    // The print preview prints on that paper, across it.
    program.GetMainFrame()->GetMainView()->RefreshAll();
    const ShownPreview shownPreview = OpenPrintPreview(program);
    ASSERT_NE(shownPreview.frame, nullptr) << "the print preview opens";
    wxPreviewFrame* shown = shownPreview.frame;
    wxPrintPreviewBase* previewed = shownPreview.preview;
    ASSERT_NE(previewed, nullptr);
    const wxPrintData& used = previewed->GetPrintDialogData().GetPrintData();
    EXPECT_EQ(used.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(used.GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(used.GetPrinterName(), "Ward printer");
    int widthMm = 0, heightMm = 0;
    previewed->GetPrintout()->GetPageSizeMM(&widthMm, &heightMm);
    EXPECT_NEAR(widthMm, 210, 2) << "A5 across";
    EXPECT_NEAR(heightMm, 148, 2);
    shown->Close(true);
    Pump(50);
    CloseAndExit(program);
  }
  // The next start prints across the page, in the stored margins.
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  EXPECT_EQ(program.GetDocManager()->GetPageSetupDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
  const QelPageMargins& margins = CurrentDoc(program)->PrintSettings().Margins();
  EXPECT_EQ(margins.left, 1200);
  EXPECT_EQ(margins.top, 1400);
  EXPECT_EQ(margins.right, 1600);
  EXPECT_EQ(margins.bottom, 1800);
  EXPECT_EQ(margins.orientation, 2);
  CloseAndExit(program);
}

// The page set-up the program shows, while it shows (null otherwise).
wxGenericPageSetupDialog* ShownPageSetup() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxGenericPageSetupDialog);
    if (dialog && dialog->IsShown()) return dialog;
  }
  return nullptr;
}

// File > Page Setup..., chosen with the keys, shows the stored margins in
// millimetres with the paper and its orientation, and takes the margins the
// operator types: each a whole number from 0 up, together leaving room on
// the paper as it lies; otherwise OK tells why and the dialog stays. The
// paper, the orientation and the printer chosen reach the print dialog and
// the print preview, the margins the printed page and the next start.
TEST_F(ProgramTest, PageSetupShowsAndTakesTheMarginsTheOperatorTypes) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Attention.qem", 3);
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel", path}));
  CMainFrame* frame = program.GetMainFrame();
  CQelDoc* doc = CurrentDoc(program);
  // An earlier set-up chose A5 (148 x 210 mm) on the ward's printer.
  wxPageSetupDialogData earlier;
  earlier.GetPrintData().SetPaperId(wxPAPER_A5);
  earlier.GetPrintData().SetPrinterName("Ward printer");
  earlier.SetMarginTopLeft(wxPoint(10, 10));
  earlier.SetMarginBottomRight(wxPoint(10, 10));
  doc->PrintSettings().ApplyPageSetup(earlier);
  frame->GetMainView()->RefreshAll();
  Pump(100);
  XWindows windows;
  const std::optional<XTopWindow> main = windows.Find(frame->GetTitle().utf8_string());
  ASSERT_TRUE(main);

  struct Entry {
    std::array<const char*, 4> margins;  // left, top, right, bottom as typed
    bool landscape;
    const char* refusal;  // the start of the message; null: taken
  };
  constexpr const char* kNotWhole = "Each margin is a whole number of millimetres, 0 or more.";
  constexpr const char* kNoRoom = "The margins leave no room to print on the paper.";
  const struct Session {
    std::array<const char*, 4> shown;
    std::vector<Entry> entries;
  } sessions[] = {
      {{"10", "10", "10", "10"},
       {{{"", "10", "10", "10"}, false, kNotWhole},
        {{"abc", "10", "10", "10"}, false, kNotWhole},
        {{"10", "-5", "10", "10"}, false, kNotWhole},
        {{"10", "10", "12.5", "10"}, false, kNotWhole},
        {{"74", "10", "74", "10"}, false, kNoRoom},  // 148 mm across
        {{"0", "0", "0", "0"}, false, nullptr}}},
      // 209 mm beside each other fill the paper upright, not across (210 x 148).
      {{"0", "0", "0", "0"},
       {{{"100", "104", "109", "43"}, false, kNoRoom}, {{"100", "104", "109", "43"}, true, nullptr}}},
  };
  auto fields = [](wxGenericPageSetupDialog* dialog) {
    return std::array<wxTextCtrl*, 4>{dialog->m_marginLeftText, dialog->m_marginTopText, dialog->m_marginRightText,
                                      dialog->m_marginBottomText};
  };
  auto centre = [](const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.shown[0]);
    std::array<std::string, 4> shown;
    bool landscapeShown = true;
    std::vector<OperatorSteps::Step> steps;
    // Alt+F opens the File menu, "g" its "Pa&ge Setup...".
    steps.push_back({nullptr, [&] {
                       windows.Focus(main->id);
                       XTestInput keys;
                       keys.KeyNamed("Alt_L", true);
                       keys.KeyNamed("f", true);
                       keys.KeyNamed("f", false);
                       keys.KeyNamed("Alt_L", false);
                       keys.Sync();
                     }});
    steps.push_back({[&] { return windows.MenusShown() > 0; }, [] { PressKey("g"); }});
    steps.push_back({[&] {
                       wxGenericPageSetupDialog* dialog = ShownPageSetup();
                       return dialog && test::ShownWherePlaced(dialog->FindWindow(wxID_OK));
                     },
                     [&] {
                       wxGenericPageSetupDialog* dialog = ShownPageSetup();
                       for (size_t i = 0; i < 4; ++i) shown[i] = fields(dialog)[i]->GetValue().utf8_string();
                       landscapeShown = dialog->m_orientationRadioBox->GetSelection() == 1;
                     }});
    const size_t toldBefore = prompts.ShownTexts().size();
    size_t told = toldBefore;
    for (const Entry& each : session.entries) {
      const Entry* entry = &each;
      const bool first = entry == &session.entries.front();
      for (size_t i = 0; i < 4; ++i) {
        // Each field clicked, emptied and typed into once the one before holds
        // its text (the first once the refusal of the entry before was told).
        steps.push_back({[&, entry, first, i] {
                           if (!ShownPageSetup()) return false;
                           if (i > 0) return fields(ShownPageSetup())[i - 1]->GetValue() == entry->margins[i - 1];
                           return first || prompts.ShownTexts().size() > told;
                         },
                         [&, entry, i] {
                           ClickAt(centre(fields(ShownPageSetup())[i]->GetScreenRect()));
                           XTestInput keys;
                           keys.KeyNamed("Control_L", true);
                           keys.Type("a");
                           keys.KeyNamed("Control_L", false);
                           keys.KeyNamed("BackSpace", true);
                           keys.KeyNamed("BackSpace", false);
                           if (*entry->margins[i]) keys.Type(entry->margins[i]);
                           keys.Sync();
                         }});
      }
      // The orientation by a click on its button, then OK.
      steps.push_back(
          {[&, entry] { return ShownPageSetup() && fields(ShownPageSetup())[3]->GetValue() == entry->margins[3]; },
           [&, entry] {
             ClickAt(
                 centre(test::RadioItemScreenRect(ShownPageSetup()->m_orientationRadioBox, entry->landscape ? 1 : 0)));
           }});
      steps.push_back({[&, entry] {
                         return ShownPageSetup() &&
                                ShownPageSetup()->m_orientationRadioBox->GetSelection() == (entry->landscape ? 1 : 0);
                       },
                       [&] {
                         told = prompts.ShownTexts().size();
                         ClickAt(centre(ShownPageSetup()->FindWindow(wxID_OK)->GetScreenRect()));
                       }});
    }
    OperatorSteps hands(std::move(steps));
    ASSERT_TRUE(PumpUntil([&] { return hands.Done() && !ShownPageSetup(); }, 60000)) << "the page set-up came and went";
    EXPECT_EQ(shown,
              (std::array<std::string, 4>{session.shown[0], session.shown[1], session.shown[2], session.shown[3]}));
    EXPECT_FALSE(landscapeShown) << "upright as chosen before";
    std::vector<std::string> refusals;
    for (const Entry& entry : session.entries) {
      if (entry.refusal) refusals.push_back(entry.refusal);
    }
    const std::vector<std::string> all = prompts.ShownTexts();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(toldBefore), all.end()), refusals);
  }

  // Taken: the margins in hundredths of a millimetre, across the page, on
  // the A5 of the ward's printer.
  const QelPageMargins& margins = doc->PrintSettings().Margins();
  EXPECT_EQ(margins.left, 10000);
  EXPECT_EQ(margins.top, 10400);
  EXPECT_EQ(margins.right, 10900);
  EXPECT_EQ(margins.bottom, 4300);
  EXPECT_EQ(margins.orientation, 2);
  const QelPageMargins stored = CQelSettings(SettingsPath()).LoadReportSettings().margins;
  EXPECT_EQ(stored.left, 10000);
  EXPECT_EQ(stored.bottom, 4300);
  EXPECT_EQ(stored.orientation, 2);
  const ShownPreview preview = OpenPrintPreview(program);
  ASSERT_NE(preview.preview, nullptr) << "the print preview opens";
  const wxPrintData& previewed = preview.preview->GetPrintDialogData().GetPrintData();
  EXPECT_EQ(previewed.GetPaperId(), wxPAPER_A5);
  EXPECT_EQ(previewed.GetOrientation(), wxLANDSCAPE);
  EXPECT_EQ(previewed.GetPrinterName(), "Ward printer");
  preview.frame->Close(true);
  Pump(50);
  struct PrintDialogSeen : wxModalDialogHook {
    PrintDialogSeen() { Register(); }
    ~PrintDialogSeen() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
      auto* print = wxDynamicCast(dialog, wxPrintDialogBase);
      if (!print) return wxID_NONE;
      data = print->GetPrintDialogData().GetPrintData();
      seen = true;
      return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    wxPrintData data;
    bool seen = false;
  } printDialog;
  wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
  frame->GetEventHandler()->ProcessEvent(print);
  ASSERT_TRUE(printDialog.seen) << "File > Print Model... opens the print dialog";
  EXPECT_EQ(printDialog.data.GetPaperId(), wxPAPER_A5);
  EXPECT_EQ(printDialog.data.GetOrientation(), wxLANDSCAPE);
  EXPECT_EQ(printDialog.data.GetPrinterName(), "Ward printer");
  CloseAndExit(program);
}

// The model file type's "Print" (the program started with --print and the
// file): the model is read and handed to the print dialog, as File > Print
// Model... does, on the program's printer in the stored orientation; the
// program's window is never shown and the program ends.
TEST_F(ProgramTest, ThePrintVerbPrintsTheModelThroughThePrintDialog) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Print me.qem", 3);
  {
    CQelSettings settings(SettingsPath());
    QelPageMargins across;
    across.orientation = 2;
    ASSERT_TRUE(settings.SaveReportMargins(across));
  }
  struct PrintDialogs : wxModalDialogHook {
    PrintDialogs() { Register(); }
    ~PrintDialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
      auto* print = wxDynamicCast(dialog, wxPrintDialogBase);
      if (!print) return wxID_NONE;
      const wxPrintData& data = print->GetPrintDialogData().GetPrintData();
      seen.push_back(data.GetOrientation() == wxLANDSCAPE ? "landscape" : "portrait");
      // The model to print is the document's by then.
      CQelDoc* doc =
          GetProgram() ? wxDynamicCast(GetProgram()->GetDocManager()->GetCurrentDocument(), CQelDoc) : nullptr;
      models.push_back(doc ? doc->GetModel().m_name + " " + std::to_string(doc->GetModel().GetTaskCount()) : "");
      shownFrame = GetProgram() && GetProgram()->GetMainFrame() && GetProgram()->GetMainFrame()->IsShown();
      return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> seen;
    std::vector<std::string> models;
    bool shownFrame = true;
  } dialogs;
  {
    PromptRecorder prompts;
    CQelProgram program(Folder(), SettingsPath());
    EXPECT_FALSE(program.InitInstance({"Qel", "--print", path})) << "the program ends once printed";
    EXPECT_TRUE(prompts.ShownTexts().empty());
    EXPECT_EQ(program.GetMainFrame(), nullptr);
    program.ExitInstance();
    Pump(50);
  }
  EXPECT_EQ(dialogs.seen, std::vector<std::string>{"landscape"});
  EXPECT_EQ(dialogs.models, std::vector<std::string>{"Print me 3"});
  EXPECT_FALSE(dialogs.shownFrame) << "the program's window stays hidden";

  // A file that cannot be read is told, and nothing is printed.
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  EXPECT_FALSE(program.InitInstance({"Qel", "--print", m_models.File("missing.qem")}));
  ASSERT_EQ(prompts.ShownTexts().size(), 1u);
  EXPECT_NE(prompts.ShownTexts()[0].find("missing.qem"), std::string::npos);
  EXPECT_EQ(dialogs.seen.size(), 1u);
  program.ExitInstance();
  Pump(50);
}

TEST_F(ProgramTest, PrintSettingsPersist) {
  CQelSettings store(SettingsPath());
  {
    CPrintSettings settings(&store);
    EXPECT_EQ(settings.FontFace(), "Arial");
    EXPECT_EQ(settings.FontHeight(), -40);
    EXPECT_EQ(settings.Margins().left, 1000);
    EXPECT_EQ(settings.Margins().bottom, 1000);
    EXPECT_EQ(settings.Margins().orientation, 1);
    EXPECT_EQ(settings.BoldFont().GetNumericWeight(), 700);
    EXPECT_EQ(settings.PaperWidth(), 2100);

    wxPageSetupDialogData data;
    data.GetPrintData().SetOrientation(wxLANDSCAPE);
    data.SetPaperSize(wxSize(297, 210));
    data.SetMarginTopLeft(wxPoint(15, 20));
    data.SetMarginBottomRight(wxPoint(25, 30));
    settings.ApplyPageSetup(data);
    settings.ApplyFont(wxFont(wxFontInfo(14).FaceName("DejaVu Sans")));
  }
  CQelSettings reread(SettingsPath());
  CPrintSettings next(&reread);
  EXPECT_EQ(next.Margins().left, 1500);
  EXPECT_EQ(next.Margins().top, 2000);
  EXPECT_EQ(next.Margins().right, 2500);
  EXPECT_EQ(next.Margins().bottom, 3000);
  EXPECT_EQ(next.Margins().orientation, 2);
  EXPECT_EQ(next.FontFace(), "DejaVu Sans");
  EXPECT_EQ(next.FontHeight(), CPrintSettings::HeightFromPoints(14));
  EXPECT_NEAR(CPrintSettings::PointsFromHeight(next.FontHeight()), 14.0, 0.2);
}

// The font dialog gives a size back in whole points though it shows it to
// the hundredth: the size of the stored height, as shown or as given back,
// keeps that height (4 mm is 11.34 points, given back as 11); any other
// size is a change, at both ends of the sizes.
TEST(PrintSettings, FontDialogSizesGivenBackKeepTheStoredHeight) {
  const struct {
    double points;
    int height;
    bool kept;
  } cases[] = {{11.0, -40, true},  {11.34, -40, true}, {11.3386, -40, true}, {12.0, -40, false},
               {11.5, -40, false}, {10.0, -40, false}, {14.0, -49, true},    {13.89, -49, true},
               {1.0, -4, true},    {2.0, -4, false},   {72.0, -254, true},   {71.0, -254, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CPrintSettings::IsSizeOfHeight(c.points, c.height), c.kept) << c.points << " points, height " << c.height;
  }
}

TEST_F(ProgramTest, PrintingTheModelGivesAPdfWithItsLines) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Print me.qem", 40);
  // The lines a page holds follow the font's line height: printed in a face
  // every machine of the program has, at the default height, the pages are
  // the same on each (the default face is whatever the machine gives for
  // Arial).
  ASSERT_TRUE(CQelSettings(SettingsPath()).SaveReportFont("DejaVu Sans", CPrintSettings::kDefaultFontHeight));
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel", path}));
  CQelDoc* doc = CurrentDoc(program);
  wxView* view = doc->GetFirstView();
  ASSERT_NE(view, nullptr);
  std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
  ASSERT_NE(printout, nullptr);
  const std::string pdf = m_models.File("model.pdf");
  ASSERT_TRUE(PrintToPdfFile(*printout, pdf, 2100, 2970));
  const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Print me"), std::string::npos) << text;
  EXPECT_NE(text.find("Experiment model"), std::string::npos);
  size_t rows = 0;
  for (size_t at = text.find("Tapping Ver.1"); at != std::string::npos; at = text.find("Tapping Ver.1", at + 1)) ++rows;
  EXPECT_EQ(rows, 40u) << text;
  EXPECT_NE(text.find("40 tp"), std::string::npos);
  EXPECT_NE(text.find("Tasks total: 40"), std::string::npos);
  const int pages = static_cast<CReportPrintout*>(printout.get())->PageCount();
  EXPECT_GE(pages, 2) << "40 lines need more than one page";
  EXPECT_NE(text.find("1/" + std::to_string(pages)), std::string::npos);
  EXPECT_NE(text.find(std::to_string(pages) + "/" + std::to_string(pages)), std::string::npos);
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\f')), pages);

  // A picture handed over for printing prints as a picture, then is forgotten.
  wxBitmap picture(400, 300);
  QelPrintRequest request{&picture, wxRect(0, 0, 400, 300)};
  doc->SetPrintSource(request.picture, request.area);
  std::unique_ptr<wxPrintout> picturePrintout(view->OnCreatePrintout());
  EXPECT_NE(dynamic_cast<CPicturePrintout*>(picturePrintout.get()), nullptr);
  const std::string picturePdf = m_models.File("picture.pdf");
  EXPECT_TRUE(PrintToPdfFile(*picturePrintout, picturePdf, 2100, 2970));
  EXPECT_GT(fs::file_size(picturePdf), 500u);
  doc->SetPrintSource(nullptr, wxRect());
  CloseAndExit(program);
}

// A model an older program wrote holds Windows-1252 texts (u umlaut as the
// one byte FC): its name and its task's name read "Müller" on the printed
// report, as the lists show them.
TEST_F(ProgramTest, PrintedModelReadsItsWindows1252NamesAsTheListsShowThem) {
  LinkProgramFiles(true, true);
  const std::string path = WriteModel("Old.qem", 1, "M\xFCller tapping");
  ASSERT_TRUE(CQelSettings(SettingsPath()).SaveReportFont("DejaVu Sans", CPrintSettings::kDefaultFontHeight));
  PromptRecorder prompts;
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel", path}));
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_NE(doc, nullptr);
  doc->GetModel().m_name = "M\xFCller";  // as a model of an older project is read
  std::unique_ptr<wxPrintout> printout(doc->GetFirstView()->OnCreatePrintout());
  ASSERT_NE(printout, nullptr);
  EXPECT_EQ(printout->GetTitle().utf8_string(), "M\xC3\xBCller");
  const std::string pdf = m_models.File("model.pdf");
  ASSERT_TRUE(PrintToPdfFile(*printout, pdf, 2100, 2970));
  const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
  std::istringstream lines(text);
  std::string title;
  std::getline(lines, title);
  EXPECT_NE(title.find("M\xC3\xBCller"), std::string::npos) << text;
  EXPECT_NE(text.find("M\xC3\xBCller tapping Ver.1"), std::string::npos) << text;
  CloseAndExit(program);
}

TEST_F(ProgramTest, HelpDialogShowsTheRichTexts) {
  PromptRecorder prompts;
  wxFrame owner(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(1000, 700));
  owner.Show();
  {
    CDlgHelp full(246u, "Main view Help", &owner, 150);
    EXPECT_EQ(full.GetPercent(), 100);
    EXPECT_EQ(full.GetSize(), wxSize(CDlgHelp::kFullWidth, CDlgHelp::kFullHeight));
    EXPECT_EQ(full.GetTitle(), "Main view Help");
    EXPECT_NE(full.GetView()->GetShownText().find("The main window"), std::string::npos);
    EXPECT_EQ(full.GetView()->GetId(), CDlgHelp::kIdText);
    EXPECT_NE(full.FindWindow(wxID_CANCEL), nullptr);
  }
  {
    CDlgHelp small(246u, nullptr, &owner, 10);
    EXPECT_EQ(small.GetPercent(), 20);
    EXPECT_EQ(small.GetSize(), wxSize(CDlgHelp::kFullWidth / 5, CDlgHelp::kFullHeight / 5));
    EXPECT_EQ(small.GetTitle(), "Help") << "without a caption the dialog keeps \"Help\"";
  }
  {
    CDlgHelp missing(9999u, "Nothing", &owner, 100);
    EXPECT_EQ(missing.GetText(), "");
    EXPECT_EQ(missing.GetView()->GetShownText(), "");
    CDlgHelp empty(&owner);
    EXPECT_EQ(empty.GetText(), "{\\rtf1}");
  }
  // Every help and About text of the program reads as text, accents included.
  const QelResourceTable& table = QelModuleResources();
  int texts = 0;
  for (uint32_t i = 0; i < table.count; ++i) {
    const QelResource& r = table.entries[i];
    if (std::string(r.type) != "TEXT") continue;
    const std::string rtf = QelLoadTextResource(&table, r.id);
    if (!IsRtf(rtf)) continue;
    ++texts;
    const std::string html = RtfToHtml(rtf);
    EXPECT_EQ(html.find("\\"), std::string::npos) << "control words leak into text " << r.id;
    EXPECT_GT(html.size(), 60u) << r.id;
  }
  EXPECT_GE(texts, 35);
  EXPECT_NE(RtfToHtml(LoadProgramText(26)).find("geïnstalleerd"), std::string::npos);
  EXPECT_NE(RtfToHtml(LoadProgramText(332)).find("lateralità"), std::string::npos);
}

TEST_F(ProgramTest, AboutBoxPagesFollowTheLanguage) {
  wxFrame owner(nullptr, wxID_ANY, "owner");
  for (int language : {1, 2, 3}) {
    g_Language = language;
    CDlgAbout about(&owner);
    EXPECT_EQ(about.GetTitle(), "About Qel Task Battery");
    EXPECT_EQ(about.GetVersionText(), "Version 4.0");
    EXPECT_EQ(about.GetCfrText(), kCfrMode ? " (21CFR part11)" : "");
    ASSERT_EQ(about.GetTabs()->GetPageCount(), 7u);
    EXPECT_EQ(about.GetTabs()->GetPageText(6), "FrameOfReference");
    const std::string users = about.GetPage(2)->GetShownText();
    if (language == 2) {
      EXPECT_NE(users.find("Gebruikers"), std::string::npos) << users;
    } else {
      EXPECT_NE(users.find("clinicians and researchers"), std::string::npos) << users;
    }
    about.Show();
    Pump(30);
    about.GetTabs()->SetSelection(4);
    Pump(30);
    int shown = 0;
    for (int i = 0; i < 7; ++i) shown += about.GetPage(i)->IsShownOnScreen() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one page at a time";
    EXPECT_TRUE(about.GetPage(4)->IsShownOnScreen());
  }
}

// The node icons after the task kinds' (users, outdated and changed testees
// and scores) show their mark at both sizes, never a number as a task
// kind's does: icons twelve apart share their mark (in other colours),
// e.g. the users group (106) and the changed score (118).
TEST(ProgramIcons, NodeIconsShowTheirMarkAtBothSizes) {
  // Where an icon is white: its mark, or a task kind's number.
  auto white = [](const wxIcon& icon) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    std::vector<bool> mask;
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const int least = std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
        mask.push_back(least > 230 && (!image.HasAlpha() || image.GetAlpha(x, y) > 128));
      }
    }
    return mask;
  };
  constexpr int kFirstNodeAfterTasks = 103;
  for (int size : {kSmallIconSize, kLargeIconSize}) {
    for (int i = kFirstNodeAfterTasks; i + 12 < kNodeIconCount; ++i) {
      SCOPED_TRACE(testing::Message() << "icon " << i << ", " << size << " pixels");
      const std::vector<bool> mark = white(DrawNodeIcon(i, size));
      EXPECT_EQ(mark, white(DrawNodeIcon(i + 12, size)));
      EXPECT_GT(std::count(mark.begin(), mark.end(), true), size / 2) << "a mark shows";
    }
  }
  // Task kinds show their numbers, which differ.
  EXPECT_NE(white(DrawNodeIcon(66, kLargeIconSize)), white(DrawNodeIcon(78, kLargeIconSize)));
}

TEST(ProgramIcons, KindIconsAndLanguages) {
  const wxIcon tapping = LoadKindIcon(35);
  ASSERT_TRUE(tapping.IsOk());
  EXPECT_EQ(tapping.GetWidth(), 32);
  auto pixels = [](const wxIcon& icon) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
  };
  EXPECT_NE(pixels(LoadKindIcon(35)), pixels(LoadKindIcon(36))) << "neighbouring kinds differ";
  EXPECT_EQ(pixels(LoadKindIcon(39)), pixels(LoadKindIcon(1000))) << "unknown kinds share the generic task icon";
  EXPECT_FALSE(DrawNodeIcon(kNodeIconCount, 16).IsOk());
  wxFrame frame(nullptr, wxID_ANY, "languages");
  auto* choice = new wxChoice(&frame, wxID_ANY);
  EXPECT_EQ(FillLanguageCombo(choice), 4);
  EXPECT_EQ(choice->GetString(0), "Default");
  EXPECT_EQ(choice->GetString(3), "Italian");
  EXPECT_EQ(FillLanguageCombo(nullptr), 0);
}

}  // namespace
}  // namespace qel
