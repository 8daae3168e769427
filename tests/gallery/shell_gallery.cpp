// The program's shell: the main window as the program starts it (in a
// program folder of its own with the built plug-ins), with each of its
// pages, the help viewer with the main view's help, and the About box.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/tipwin.h>
#include <wx/tooltip.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/services/ProgramServices.h"
#include "app/ui/AssessmentsServices.h"
#include "app/ui/ProgramDataPages.h"
#include "app/ui/QelProgram.h"
#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "core/ui/AppImageLists.h"
#include "core/users/LoggedUser.h"
#include "include/qel/Resources.h"
#include "project/DocProject.h"
#include "project/LoadedTaskLibraries.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XTestInput.h"
#include "ui/MainWindowRules.h"
#include "ui/ProjectTree.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgAbout.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/DlgTabExport.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

using namespace test;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder of its own with the built plug-ins and the display
// library, and a settings file with nothing stored: the program's first start.
class ProgramFolder {
 public:
  ProgramFolder() : m_folder(fs::temp_directory_path() / ("qel-shell-gallery-" + std::to_string(::getpid()))) {
    fs::create_directories(m_folder);
    for (const auto& entry : fs::directory_iterator(QEL_OUTPUT_DIR)) {
      const std::string name = entry.path().filename().string();
      if ((name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet") || name == kDisplayLibraryName) {
        fs::create_symlink(entry.path(), m_folder / name);
      }
    }
    std::ofstream(m_folder / "Qel.qen") << "norms";
  }
  ~ProgramFolder() { fs::remove_all(m_folder); }
  // The built help books too (the main view's help pop-ups are in them).
  void LinkHelpBooks() { fs::create_symlink(fs::path(QEL_OUTPUT_DIR) / "help", m_folder / "help"); }
  std::string Path() const { return m_folder.string() + "/"; }
  std::string Settings() const { return (m_folder / "Qel.conf").string(); }

 private:
  fs::path m_folder;
};

// A new project at path with these testees (code, first name, surname),
// each born on 17 May 1980.
struct TesteeName {
  const char* code;
  const char* firstName;
  const char* surname;
};
void MakeProject(const std::string& path, std::initializer_list<TesteeName> testees) {
  ASSERT_TRUE(CQelProject::CreateProject(path, "admin", "Memory clinic", nullptr, false, false));
  CLoadedTaskLibraries tasks;
  CQelProject file(tasks);
  ASSERT_TRUE(file.Open(path, false, false));
  CUserRecord author;
  author.m_id = "admin";
  for (const TesteeName& name : testees) {
    CTesteeInfo testee;
    testee.m_testee = name.code;
    testee.m_firstName = name.firstName;
    testee.m_surname = name.surname;
    testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 17);
    ASSERT_TRUE(file.WriteTestee(testee, author, nullptr, false, false)) << name.code;
  }
}

// The program's own project object, opened straight from its path without the
// dialog, and the tree over it.
void UseProgramProjectAndTree() {
  SetDocProjectFactory([]() -> std::unique_ptr<IDocProject> {
    CQelProgram* program = GetProgram();
    return std::make_unique<CProgramProject>(program ? &program->RunData() : nullptr);
  });
  SetProjectDialogRunner([](IDocProject* project, int mode, const std::string& path) {
    auto* own = dynamic_cast<CProgramProject*>(project);
    return mode == kProjectOpenPath && own && own->Project().Open(path.empty() ? own->GetPath() : path, true, false);
  });
  SetTreePaneFactory([](wxWindow* parent) -> wxWindow* {
    auto* tree = new CLeftView(parent, wxID_ANY);
    if (auto* project = dynamic_cast<CProgramProject*>(GetProgramProject()))
      tree->SetProject(&project->Project(), project->GetPath());
    return tree;
  });
}

// The columns of a report list are in view: within the list's width, or
// reached by its horizontal scroll bar. (The toolkit's list scrolls its rows
// in a window of its own.)
void ExpectColumnsInReach(wxListCtrl* list, const std::string& name) {
  int columns = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) columns += list->GetColumnWidth(c);
  if (columns <= list->GetClientSize().x) return;
  EXPECT_TRUE(list->IsScrollbarShown(wxHORIZONTAL)) << name << ": columns " << columns << " wide, no scroll bar";
  EXPECT_GE(list->GetTargetWindow()->GetVirtualSize().x, columns) << name;
}

TEST(ShellWindows, MainWindow) {
  ResetSystemSettings();
  ProgramFolder folder;
  CQelProgram program(folder.Path(), folder.Settings());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  frame->SetSize(1000, 720);
  frame->GetSplitter()->SetSashPosition(220);
  Pump(100);
  // The login prompt reads whole beside the user buttons, the tree pane a
  // little wider than the first start makes it.
  auto* login = dynamic_cast<wxStaticText*>(frame->GetMainView()->FindWindow(kIdLoggedUser));
  ASSERT_NE(login, nullptr);
  EXPECT_GE(login->GetSize().x, login->GetTextExtent(login->GetLabel()).x) << "the login prompt is cut";
  ExpectWhole(frame->GetMainView()->FindWindow(kIdWorkingProject), "working project");
  ExpectDrawn(Snap(frame, "main_window"), "main window");
  frame->Close(true);
  Pump(50);
  program.ExitInstance();
}

// The main window as the first start opens it on the test screen of 1024 x
// 768, with the project tree in its pane, each page shown in turn.
TEST(ShellWindows, MainWindowPagesAtTheFirstStart) {
  ResetSystemSettings();
  ProgramFolder folder;
  SetTreePaneFactory([](wxWindow* parent) -> wxWindow* { return new CLeftView(parent, wxID_ANY); });
  CQelProgram program(folder.Path(), folder.Settings());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  // No tooltip of a control under the pointer over the pictures (the
  // toolkit shows one already made): the pointer goes aside.
  wxToolTip::Enable(false);
  {
    XTestInput pointer;
    pointer.MoveTo(pointer.ScreenWidth() - 2, pointer.ScreenHeight() - 2);
    pointer.Sync();
  }
  Pump(100);
  // Every page is pictured; the Assessments and Testees pages are held to
  // showing whole in the page area they get here.
  const struct {
    int page;
    const char* picture;
    bool whole;
  } pages[] = {{kPageAssessments, "main_window_assessments", true}, {kPageTestees, "main_window_testees", true},
               {kPageModels, "main_window_models", false},          {kPageData, "main_window_data", false},
               {kPageExport, "main_window_export", true},           {kPageProjects, "main_window_projects", false},
               {kPageImport, "main_window_import", false}};
  // The login prompt reads whole beside the user buttons, with a long
  // project path in the list above them too.
  auto* login = dynamic_cast<wxStaticText*>(frame->GetMainView()->FindWindow(kIdLoggedUser));
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->GetLabel(), "<- Login (21CFR part11)");
  const std::string longPath = "/srv/clinic/" + std::string(180, 'p') + "/Memory clinic.qep";
  for (bool withPath : {false, true}) {
    SCOPED_TRACE(withPath ? "a long path listed" : "no path listed");
    if (withPath) {
      frame->GetMainView()->GetPathCombo()->AddToTop(longPath.c_str(), false);
      frame->GetMainView()->Layout();
      Pump(50);
    }
    EXPECT_GE(login->GetSize().x, login->GetTextExtent(login->GetLabel()).x) << "the login prompt is cut";
    ExpectWhole(frame->GetMainView()->FindWindow(kIdWorkingProject), "working project");
  }
  for (const auto& p : pages) {
    frame->GetMainView()->ShowPage(p.page);
    Pump(50);
    EXPECT_EQ(frame->GetMainView()->GetPage(p.page)->GetSize(), wxSize(kFirstStartPageWidth, kFirstStartPageHeight))
        << p.picture;
    ExpectDrawn(Snap(frame, p.picture), p.picture);
    if (p.whole) ExpectWhole(frame->GetMainView()->GetPage(p.page), p.picture);
  }
  frame->Close(true);
  Pump(50);
  program.ExitInstance();
  SetTreePaneFactory(nullptr);
  wxToolTip::Enable(true);
}

// The main window over a project with View > Large icons chosen: the tree's
// 32-pixel icons; and a click for help on the project path's label, its
// pop-up from the help book over the main view.
TEST(ShellWindows, MainWindowWithLargeIconsAndAHelpPopup) {
  ResetSystemSettings();
  ProgramFolder folder;
  folder.LinkHelpBooks();
  const std::string path = folder.Path() + "Memory clinic.qep";
  MakeProject(path, {{"P01", "Pat", "Lane P01"}, {"P02", "Pat", "Lane P02"}, {"P03", "Pat", "Lane P03"}});
  if (HasFatalFailure()) return;
  // The program's project object, its tree over it and the Assessments page's services.
  UseProgramProjectAndTree();
  CProgramAssessments assessments(CProgramAssessments::ProgramSources());
  SetAssessmentsPageServices(&assessments);
  CProgramDataPages dataPages;
  SetDataPageServices(&dataPages);
  CQelProgram program(folder.Path(), folder.Settings());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  g_LoggedUser.m_id = "anna";
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  view->SetLoggedUserText("anna");
  wxToolTip::Enable(false);
  frame->SetSize(1000, 720);
  frame->GetSplitter()->SetSashPosition(300);
  IDocProject* project = GetProgramProject();
  ASSERT_NE(project, nullptr);
  project->SetPath(path);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  view->ShowProjectPathInCombo();
  // All testees (the opening shows the current one alone), with large icons.
  SendNotify(frame->GetTreePane(), kNotifyRebuildTree);
  frame->GetMenuBar()->Check(MenuId(kCmdLargeIcons), true);
  wxCommandEvent large(wxEVT_MENU, MenuId(kCmdLargeIcons));
  large.SetInt(1);
  frame->GetEventHandler()->ProcessEvent(large);
  Pump(100);
  auto* tree = dynamic_cast<CLeftView*>(frame->GetTreePane());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetImageList(), GetAppLargeImageList());
  if (CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup)) {
    if (testees->m_item) tree->wxTreeCtrl::Expand(wxTreeItemId(testees->m_item));
  }
  {
    // The pointer away from the controls: no tool tip over the picture.
    XTestInput pointer;
    pointer.MoveTo(pointer.ScreenWidth() - 2, pointer.ScreenHeight() - 2);
    pointer.Sync();
  }
  Pump(100);
  ExpectDrawn(Snap(frame, "main_window_large_icons"), "main window with large icons");

  // The Export page lists the project's testees with every column in reach.
  view->ShowPage(kPageExport);
  Pump(50);
  auto* exportPage = dynamic_cast<CDlgTabExport*>(view->GetPage(kPageExport));
  ASSERT_NE(exportPage, nullptr);
  ASSERT_EQ(exportPage->GetTesteeList()->GetItemCount(), 3);
  ExpectColumnsInReach(exportPage->GetTesteeList(), "Export page's testees");
  ExpectDrawn(Snap(frame, "main_window_export_testees"), "Export page with testees");
  view->ShowPage(kPageAssessments);
  Pump(50);

  // Click for help on the label of the project's path: its pop-up under the pointer.
  wxWindow* label = view->FindWindow(kIdProjectPathLabel);
  ASSERT_NE(label, nullptr);
  const wxRect at = label->GetScreenRect();
  {
    XTestInput pointer;
    pointer.MoveTo(at.x + at.width / 2, at.y + at.height / 2);
    pointer.Sync();
  }
  ASSERT_TRUE(view->ShowHelpPopup(label));
  Pump(100);
  ASSERT_NE(view->GetHelpPopup(), nullptr);
  ExpectDrawn(Snap(view, "main_window_help_popup"), "help pop-up");
  if (wxTipWindow* popup = view->GetHelpPopup()) popup->Close();
  Pump(50);

  LogoutCurrentUser();
  frame->Close(true);
  Pump(50);
  program.ExitInstance();
  SetAssessmentsPageServices(nullptr);
  SetDataPageServices(nullptr);
  SetTreePaneFactory(nullptr);
  SetProjectDialogRunner(nullptr);
  ResetProgramProject();
  SetDocProjectFactory(nullptr);
  wxToolTip::Enable(true);
}

// The main window as the first start opens it on the 1024 x 768 screen,
// over a project: the tree's pane cuts the testee's label, which shows
// whole in the tip while the pointer rests on it.
TEST(ShellWindows, MainWindowTreeTipOfACutLabel) {
  ResetSystemSettings();
  ProgramFolder folder;
  const std::string path = folder.Path() + "Memory clinic.qep";
  MakeProject(path, {{"P01", "Patricia", "Lane-Whitmore"}});
  if (HasFatalFailure()) return;
  UseProgramProjectAndTree();
  CQelProgram program(folder.Path(), folder.Settings());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  g_LoggedUser.m_id = "anna";
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  view->SetLoggedUserText("anna");
  IDocProject* project = GetProgramProject();
  ASSERT_NE(project, nullptr);
  project->SetPath(path);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  view->ShowProjectPathInCombo();
  auto* tree = dynamic_cast<CLeftView*>(frame->GetTreePane());
  ASSERT_NE(tree, nullptr);
  CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  ASSERT_TRUE(testees && testees->m_item);
  tree->wxTreeCtrl::Expand(wxTreeItemId(testees->m_item));
  CProjectTreeNode* testee = testees->FindChildByName("P01", true);
  ASSERT_TRUE(testee && testee->m_item);
  // Where the picture is taken, before the pointer comes: a window raised
  // later takes the tip away.
  frame->Move(0, 0);
  frame->Raise();
  Pump(100);
  wxRect label;
  ASSERT_TRUE(tree->GetBoundingRect(wxTreeItemId(testee->m_item), label, true));
  const wxPoint at = tree->ClientToScreen(wxPoint(tree->GetClientSize().x - 30, label.y + label.height / 2));
  // The pointer rests on the label, stirring a little each second while no tip shows.
  XTestInput pointer;
  int stirs = 0;
  const std::string whole = tree->GetItemText(wxTreeItemId(testee->m_item)).utf8_string();
  EXPECT_TRUE(PumpUntil([&] {
    const std::optional<std::string> tip = ShownToolTip();
    if (!tip) {
      pointer.MoveTo(at.x - 3 + stirs % 2, at.y);
      pointer.MoveTo(at.x - stirs++ % 2, at.y);
      pointer.Sync();
      Pump(1000);
    }
    return ShownToolTip() == whole;
  })) << "the tip of the cut label";
  // The panes with the tip over them (the frame as it stands).
  ExpectDrawn(Snap(frame->GetSplitter(), "main_window_tree_tip"), "the tree's tip of a cut label");
  pointer.MoveTo(pointer.ScreenWidth() - 2, pointer.ScreenHeight() - 2);
  pointer.Sync();
  LogoutCurrentUser();
  frame->Close(true);
  Pump(50);
  program.ExitInstance();
  SetTreePaneFactory(nullptr);
  SetProjectDialogRunner(nullptr);
  ResetProgramProject();
  SetDocProjectFactory(nullptr);
}

// The help viewer with the main view's help, and with the help of a page's
// box (the Models page's model file).
TEST(ShellWindows, HelpViewer) {
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(1000, 720));
  const struct {
    const char* file;
    const char* caption;
    const char* picture;
  } helps[] = {{"246.rtf", "Main view Help", "help_viewer"}, {"392.rtf", "Model file help", "help_model_file"}};
  for (const auto& h : helps) {
    const std::string text = ReadText(std::string(QEL_SOURCE_DIR "/app/resources/texts/") + h.file);
    auto* help = new CDlgHelp(text.c_str(), h.caption, owner, 100);
    ExpectDrawn(Snap(help, h.picture), h.picture);
    help->Destroy();
  }
  owner->Destroy();
  Pump(30);
}

// The program's help and About texts, read from their source files into a
// resource table of this test program and made the current one.
class ProgramTexts {
 public:
  ProgramTexts() {
    for (const auto& entry : fs::directory_iterator(QEL_SOURCE_DIR "/app/resources/texts")) {
      m_texts.push_back(ReadText(entry.path().string()));
      m_ids.push_back(static_cast<uint32_t>(std::stoul(entry.path().stem().string())));
    }
    for (size_t i = 0; i < m_texts.size(); ++i) {
      m_entries.push_back({"TEXT", m_ids[i], reinterpret_cast<const unsigned char*>(m_texts[i].data()),
                           static_cast<uint32_t>(m_texts[i].size())});
    }
    m_table = {m_entries.data(), static_cast<uint32_t>(m_entries.size())};
  }
  QelResModule Module() const { return &m_table; }

 private:
  std::vector<std::string> m_texts;
  std::vector<uint32_t> m_ids;
  std::vector<QelResource> m_entries;
  QelResourceTable m_table{};
};

TEST(ShellWindows, AboutBox) {
  ResetSystemSettings();
  ProgramTexts texts;
  QelScopedResourceModule current(texts.Module());
  auto* about = new CDlgAbout(nullptr);
  about->GetTabs()->SetSelection(6);
  ExpectDrawn(Snap(about, "about_box"), "About box");
  about->Destroy();
  Pump(30);
}

}  // namespace

}  // namespace qel
