// The program's shell: the main window as the program starts it (in a
// program folder of its own with the built plug-ins), with each of its
// pages, the help viewer with the main view's help, and the About box.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/tooltip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/QelProgram.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "include/qel/Resources.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/DlgAbout.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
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
  std::string Path() const { return m_folder.string() + "/"; }
  std::string Settings() const { return (m_folder / "Qel.conf").string(); }

 private:
  fs::path m_folder;
};

TEST(ShellWindows, MainWindow) {
  ResetSystemSettings();
  ProgramFolder folder;
  CQelProgram program(folder.Path(), folder.Settings());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  frame->SetSize(1000, 720);
  frame->GetSplitter()->SetSashPosition(220);
  Pump(100);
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
  // No tooltip of a control under the pointer over the pictures.
  wxToolTip::Enable(false);
  Pump(100);
  // Every page is pictured; the Assessments and Testees pages are held to
  // showing whole in the page area they get here.
  const struct {
    int page;
    const char* picture;
    bool whole;
  } pages[] = {{kPageAssessments, "main_window_assessments", true}, {kPageTestees, "main_window_testees", true},
               {kPageModels, "main_window_models", false},          {kPageData, "main_window_data", false},
               {kPageExport, "main_window_export", false},          {kPageProjects, "main_window_projects", false},
               {kPageImport, "main_window_import", false}};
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
