// The Models and Projects pages in the running program under the X server,
// with the program's own page services over a real plain project: a model
// file opened through the document, edited in the model editor, saved,
// added to the project and listed; a project model viewed; a project chosen
// on the Projects page by a double click; a model made from checked
// plug-ins; the working folder kept for the next start; under a window
// manager, every file and folder chooser of the program whole on the screen.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/DlgProject.h"
#include "app/services/ProgramServices.h"
#include "app/tests/ProgramTestSupport.h"
#include "app/ui/AssessmentsServices.h"
#include "app/ui/ProgramDataPages.h"
#include "app/ui/ProgramPages.h"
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
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParTab.h"
#include "editors/ui/DlgTaskParVar.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "project/AdminProject.h"
#include "project/LoadedTaskLibraries.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "scores/ui/DlgScoreExport.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/MainWindowRules.h"
#include "ui/ProjectTree.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DlgTabAssessment.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/DlgTabExport.h"
#include "ui/ui/DlgTabModel.h"
#include "ui/ui/DlgTabProject.h"
#include "ui/ui/DlgTabTestee.h"
#include "ui/ui/FileLists.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/PageServices.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::Centre;
using test::ChooseWithPointer;
using test::ClickOn;
using test::FocusMainWindow;
using test::PromptRecorder;
using test::Pump;
using test::PumpUntil;
using test::ShownAtItsPlace;
using test::TempFolder;
using test::WhenShown;

class ProgramPagesTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    std::ofstream(NormsFilePath(Folder())) << "norms";
    SetDocProjectFactory([]() -> std::unique_ptr<IDocProject> {
      CQelProgram* program = GetProgram();
      return std::make_unique<CProgramProject>(program ? &program->RunData() : nullptr);
    });
    // The project dialog's part the pages need: an open by path opens the
    // file; every other mode is recorded and confirmed.
    SetProjectDialogRunner([this](IDocProject* project, int mode, const std::string& path) {
      m_dialogs.push_back(std::to_string(mode) + " " + (path.empty() ? project->GetPath() : path));
      auto* own = dynamic_cast<CProgramProject*>(project);
      if (mode == kProjectOpenPath)
        return own && own->Project().Open(path.empty() ? own->GetPath() : path, true, false);
      return true;
    });
    SetModelsPageServices(&m_modelsPage);
    SetProjectsPageServices(&m_projectsPage);
    // A plain project (nobody logged in while it is made) holding no model yet.
    m_projectPath = m_data.File("Study.qep");
    ASSERT_TRUE(CQelProject::CreateProject(m_projectPath, "admin", "Memory clinic", nullptr, false, false));
  }
  void TearDown() override {
    SetDataPageServices(nullptr);
    SetModelsPageServices(nullptr);
    SetProjectsPageServices(nullptr);
    SetProjectDialogRunner(nullptr);
    ResetProgramProject();
    SetDocProjectFactory(nullptr);
    ProgramFolderTest::TearDown();
  }

  std::string SettingsPath() const { return m_config.File("Qel.conf"); }

  static void LogIn() {
    g_LoggedUser.m_id = "anna";
    g_LoggedUser.m_type = 2;
  }
  static CQelDoc* CurrentDoc(CQelProgram& program) {
    return wxDynamicCast(program.GetDocManager()->GetCurrentDocument(), CQelDoc);
  }
  static void CloseAndExit(CQelProgram& program) {
    if (CMainFrame* frame = program.GetMainFrame()) frame->Close(true);
    Pump(50);
    program.ExitInstance();
  }
  // A model file of the first two loaded plug-ins' default tasks.
  std::string WriteTwoTaskModel(const char* name) {
    CExpModel model;
    model.Reset();
    for (int i = 0; i < 2; ++i) {
      CExpModelTask task;
      task.SetFromModelTask(GetTaskLibrary(i)->modelDefault);
      model.AddTask(task);
    }
    const std::string path = m_models.File(name);
    std::string error;
    EXPECT_TRUE(WriteModelFile(path, &model, &error)) << error;
    return path;
  }

  // The program started, the working project open, the Models page shown
  // with a two-task model file opened through the document: the page and
  // the file's path.
  void ShowModelOnTheModelsPage(CQelProgram& program, CDlgTabModel** page, std::string* path) {
    ASSERT_TRUE(program.InitInstance({"Qel"}));
    ASSERT_GE(GetTaskLibraryCount(), 2);
    CQelViewTab* view = program.GetMainFrame()->GetMainView();
    *page = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
    ASSERT_NE(*page, nullptr);
    LogIn();
    IDocProject* project = GetProgramProject();
    project->SetPath(m_projectPath);
    project->SetPassword("");
    ASSERT_TRUE(view->OpenWorkingProject(false));
    view->ShowPage(kPageModels);
    *path = WriteTwoTaskModel("Screening.qem");
    ASSERT_TRUE(program.OpenModelFile(*path));
    ASSERT_TRUE(PumpUntil([&] { return (*page)->GetModelFilePath() == *path; }));
  }

  // A model of Tapping in the project file and a score of it for the
  // testee P01, stored as a run stores it: a few taps of the first part.
  void StoreTappingScore(CQelProgram& program) {
    CTaskLibrary* tapping = FindTaskLibrary("TP");
    ASSERT_NE(tapping, nullptr);
    auto project = std::make_unique<CProgramProject>(&program.RunData());
    project->SetPath(m_projectPath);
    ASSERT_TRUE(project->Project().Open(m_projectPath, false, false));
    CTesteeInfo testee;
    testee.m_testee = "P01";
    testee.m_firstName = "Pat";
    testee.m_surname = "Lane";
    testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 5);
    ASSERT_TRUE(project->Project().WriteTestee(testee, g_LoggedUser, nullptr, false, false));
    CExpModelTask task;
    task.SetFromModelTask(tapping->modelDefault);
    task.library = tapping;
    CExpModel model;
    model.Reset();
    model.m_name = "Screening";
    model.AddTask(task);
    ASSERT_TRUE(project->Project().WriteModel(&model, g_LoggedUser, nullptr));
    CTaskRunData& run = program.RunData();
    run.SetTask(&task);
    for (int i = 0; i < 10; ++i) {
      run.category[0][i] = i % 2 ? 0x4 : 0x5;
      run.reactionTime[0][i] = 100 + i;
    }
    task.trialCounts[0] = 10;
    run.testDate = QelDateTime::FromDate(2026, 3, 4, 9, 15, 0);
    bool added = false, newRow = false;
    ASSERT_TRUE(project->WriteResponses("P01", "Screening", task, run, 0, run.testDate, &added, &newRow));
    run.SetTask(nullptr);
  }

  TempFolder m_config;
  TempFolder m_models;
  TempFolder m_data;
  std::string m_projectPath;
  CProgramModelsPage m_modelsPage;
  CProgramProjectsPage m_projectsPage;
  std::vector<std::string> m_dialogs;
  CLoadedTaskLibraries m_tasks;
};

// A new model file has a made-up name until it is saved: Save asks where it
// goes (the file dialog), and cancelled it writes nothing, not even under
// the made-up name in the working folder.
TEST_F(ProgramPagesTest, SavingANewModelFileAsksWhereItGoes) {
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  ASSERT_GE(GetTaskLibraryCount(), 1);
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->GetDocumentSaved());
  CExpModelTask task;
  task.SetFromModelTask(GetTaskLibrary(0)->modelDefault);
  doc->GetModel().AddTask(task);
  doc->Modify(true);
  const std::string madeUp = doc->GetFilename().utf8_string();
  // The operator cancels every dialog the program opens.
  struct Cancelling : wxModalDialogHook {
    int Enter(wxDialog* dialog) override {
      auto* file = wxDynamicCast(dialog, wxFileDialog);
      asked.push_back(file ? file->GetMessage().utf8_string() : "not a file dialog");
      return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> asked;
  } cancelling;
  cancelling.Register();
  EXPECT_FALSE(doc->SaveModelFile());
  cancelling.Unregister();
  EXPECT_EQ(cancelling.asked, std::vector<std::string>{"Save Qel model"});
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(madeUp.empty() || !fs::exists(madeUp)) << madeUp << " written unasked";
  doc->Modify(false);
  CloseAndExit(program);
}

// The ink on a button's face: the pixels of its inside (its border left out)
// far from the face's own colour, as the X server shows them; -1 when the
// screen could not be read.
int InkOn(wxWindow* button) {
  constexpr int kInset = 6;
  const wxRect face = button->GetScreenRect().Deflate(kInset);
  test::XScreenShot shot(face.x, face.y, face.width, face.height);
  if (!shot.IsOk()) return -1;
  std::map<uint32_t, int> colours;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) ++colours[shot.At(x, y)];
  }
  uint32_t background = 0;
  int most = 0;
  for (const auto& [colour, count] : colours) {
    if (count > most) std::tie(background, most) = std::tie(colour, count);
  }
  auto distance = [](uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16})
      sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
  };
  int ink = 0;
  for (const auto& [colour, count] : colours) {
    if (distance(colour, background) > 192) ink += count;
  }
  return ink;
}

// Under a window manager, a loaded model file edited on the Models page:
// while it is unsaved its "Save" button blinks on the real timer, its face
// empty on one tick and showing "Save" on the next, as much ink as the same
// button shows captioned "Save" before the blinking. Each tick is let
// through only once the face of the last one has been judged.
TEST_F(ProgramPagesTest, UnderAWindowManagerTheSaveButtonOfAnEditedModelShowsItsCaptionOnEveryOtherTick) {
  test::XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  CQelProgram program(Folder(), SettingsPath());
  CDlgTabModel* page = nullptr;
  std::string path;
  ASSERT_NO_FATAL_FAILURE(ShowModelOnTheModelsPage(program, &page, &path));
  auto* save = wxDynamicCast(page->FindWindow(CDlgTabModel::kIdSave), wxButton);
  ASSERT_NE(save, nullptr);

  // The blink timer's ticks wait for the test.
  struct HeldTicks : wxEventFilter {
    explicit HeldTicks(wxWindow* owner) : owner(owner) { wxEvtHandler::AddFilter(this); }
    ~HeldTicks() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
      if (event.GetEventType() != wxEVT_TIMER || event.GetId() != CDlgTabModel::kBlinkTimerId) return Event_Skip;
      if (static_cast<wxTimerEvent&>(event).GetTimer().GetOwner() != owner) return Event_Skip;
      if (allowed == 0) return Event_Ignore;
      --allowed;
      return Event_Skip;
    }
    wxWindow* owner;
    int allowed = 0;
  } ticks(page);

  // Edited in the model editor: the document is modified and "Save" blinks.
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    dialog->StepPart(-1);
    dialog->OnOk();
  });
  page->EditModel(-1);
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(page->IsBlinking());
  ASSERT_TRUE(save->IsEnabled());
  ASSERT_EQ(save->GetLabel(), "Save");

  // Before the first tick: the enabled button captioned "Save", once its
  // face stays the same on two readings.
  int referenceInk = -1;
  ASSERT_TRUE(PumpUntil(
      [&] {
        const int last = referenceInk;
        referenceInk = InkOn(save);
        return referenceInk > 20 && referenceInk == last;
      },
      20000))
      << referenceInk;

  // Six ticks of the real timer: each face shows what the caption says.
  std::vector<std::string> faces;
  for (int tick = 0; tick < 6; ++tick) {
    const wxString before = save->GetLabel();
    ticks.allowed = 1;
    ASSERT_TRUE(PumpUntil([&] { return save->GetLabel() != before; }, 20000)) << "the caption blinks";
    const bool saveShown = save->GetLabel() == "Save";
    int ink = -1;
    int reads = 0;
    const bool seen = PumpUntil(
        [&] {
          ++reads;
          ink = InkOn(save);
          return saveShown ? ink >= referenceInk / 2 : ink >= 0 && ink < referenceInk / 4;
        },
        10000);
    faces.push_back("\"" + save->GetLabel().utf8_string() + "\": " + (seen ? "shown" : "not shown") + " (ink " +
                    std::to_string(ink) + " of " + std::to_string(referenceInk) + ", " + std::to_string(reads) +
                    " reads)");
    EXPECT_TRUE(seen) << faces.back();
  }
  for (const std::string& face : faces) std::cout << face << "\n";
  doc->Modify(false);
  CloseAndExit(program);
}

// The toolkit's file chooser of the title answered as the operator does, on
// each tick of its modal loop: once the X server shows it, the whole path is
// typed into its name field (the focus is there), and once the chooser holds
// it and takes it, Return saves.
class ChooserAnswer : public wxTimer {
 public:
  ChooserAnswer(std::string title, std::string path) : m_title(std::move(title)), m_path(std::move(path)) {
    Start(kTickMs);
  }

  void Notify() override {
    test::XWindows windows;
    const std::optional<test::XTopWindow> shown = windows.Find(m_title);
    if (!shown || shown->frameY >= shown->y || windows.MenusShown() > 0) return;
    windows.Focus(shown->id);
    test::XTestInput input;
    if (!m_typed) {
      input.KeyNamed("Control_L", true);
      input.Type("a");
      input.KeyNamed("Control_L", false);
      input.Type(m_path);
      input.Sync();
      m_typed = true;
      return;
    }
    if (m_answered || test::FileChooserTypedName(m_title) != m_path || !test::FileChooserCanAccept(m_title)) return;
    input.KeyNamed("Return", true);
    input.KeyNamed("Return", false);
    input.Sync();
    m_answered = true;
  }

 private:
  static constexpr int kTickMs = 50;
  std::string m_title;
  std::string m_path;
  bool m_typed = false;
  bool m_answered = false;
};

// The operator's click on a control at the very moment the file chooser of
// the title has gone from the screen: when its modal loop has ended and
// before the program does anything else, the X server has hidden it and
// holds the click for the program.
class ClickWhenChooserGoes : public wxModalDialogHook {
 public:
  explicit ClickWhenChooserGoes(std::string title) : m_title(std::move(title)) { Register(); }
  ~ClickWhenChooserGoes() override { Unregister(); }

  void Aim(wxWindow* control) {
    const wxRect rect = control->GetScreenRect();
    m_at = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    m_clicked = false;
  }
  bool Clicked() const { return m_clicked; }
  const std::string& Failure() const { return m_failure; }

  int Enter(wxDialog*) override { return wxID_NONE; }
  void Exit(wxDialog* dialog) override {
    auto* chooser = wxDynamicCast(dialog, wxFileDialog);
    if (!chooser || chooser->GetMessage().utf8_string() != m_title || m_clicked) return;
    test::FlushProgramRequests();
    test::XWindows windows;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (windows.Find(m_title)) {
      if (std::chrono::steady_clock::now() > end) {
        m_failure = "the chooser stays on the screen";
        return;
      }
    }
    test::XTestInput input;
    input.MoveTo(m_at.x, m_at.y);
    input.Click(1);
    input.Sync();
    m_clicked = true;
  }

 private:
  std::string m_title;
  wxPoint m_at;
  bool m_clicked = false;
  std::string m_failure;
};

// Under a window manager the operator edits the model file on the Models
// page, saves it under a new name with "Save As..." (the page's button or
// File > Save Model As...) and clicks "Add to project" the moment the
// chooser has gone: the page shows the saved file at once, and that first
// click asks whether to add the model (each time, for every new name).
TEST_F(ProgramPagesTest, UnderAWindowManagerAddToProjectTakesTheFirstClickAtOnceAfterSaveAs) {
  test::XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  CQelProgram program(Folder(), SettingsPath());
  CDlgTabModel* page = nullptr;
  std::string path;
  ASSERT_NO_FATAL_FAILURE(ShowModelOnTheModelsPage(program, &page, &path));
  CMainFrame* frame = program.GetMainFrame();
  wxWindow* saveAs = page->FindWindow(CDlgTabModel::kIdSaveAs);
  wxWindow* add = page->FindWindow(CDlgTabModel::kIdAddToProject);
  ASSERT_TRUE(saveAs && add);

  constexpr char kSaveTitle[] = "Save Qel model";
  ClickWhenChooserGoes clickAdd(kSaveTitle);
  const struct {
    const char* name;
    bool fromMenu;
  } saves[] = {{"First.qem", false}, {"Second.qem", false}, {"Third.qem", true}};
  for (const auto& save : saves) {
    SCOPED_TRACE(std::string(save.name) + (save.fromMenu ? ", File > Save Model As..." : ", the page's Save As..."));
    // Edited: saved first, the model cannot be added.
    WhenShown<CDlgModel>([&](CDlgModel* dialog) {
      dialog->StepPart(-1);
      dialog->OnOk();
    });
    page->EditModel(-1);
    ASSERT_TRUE(CurrentDoc(program)->IsModified());
    ASSERT_FALSE(add->IsEnabled());
    ASSERT_TRUE(PumpUntil([&] { return saveAs->IsShownOnScreen() && test::ShownWherePlaced(saveAs); }));

    PromptRecorder prompts(kAnswerNo);
    const std::string target = m_models.File(save.name);
    clickAdd.Aim(add);
    ChooserAnswer answer(kSaveTitle, target);
    if (save.fromMenu) {
      wxCommandEvent chosen(wxEVT_MENU, wxID_SAVEAS);
      chosen.SetEventObject(frame);
      frame->ProcessWindowEvent(chosen);
    } else {
      test::XTestInput input;
      const wxRect button = saveAs->GetScreenRect();
      input.MoveTo(button.x + button.width / 2, button.y + button.height / 2);
      input.Click(1);
      input.Sync();
    }
    ASSERT_TRUE(PumpUntil([&] { return clickAdd.Clicked() || !clickAdd.Failure().empty(); }))
        << "the chooser did not save";
    answer.Stop();
    ASSERT_EQ(clickAdd.Failure(), "");
    EXPECT_TRUE(fs::exists(target));
    const bool asked = PumpUntil([&] { return !prompts.ShownTexts().empty(); }, 10000);
    EXPECT_TRUE(asked) << "the first click on \"Add to project\" did nothing; the button is "
                       << (add->IsEnabled() ? "enabled" : "disabled") << " now";
    if (asked) EXPECT_NE(prompts.ShownTexts()[0].find("ADD MODEL"), std::string::npos) << prompts.ShownTexts()[0];
    EXPECT_EQ(page->GetModelFilePath(), target);
  }
  CurrentDoc(program)->Modify(false);
  CloseAndExit(program);
}

// A chooser the program shows modally, watched on the X server on each tick
// of its modal loop: the window of its title that was not there before and
// is no dialog of the program's own (the score export's dialog bears the
// title of its chooser), framed by the window manager, until its frame has
// kept its place and size for a while (the toolkit sizes a chooser more
// than once). Then every
// window that opened meanwhile is cancelled with the operator's Escape key,
// again until it is gone (the toolkit's choosers are no windows of wx's).
class ChooserWatch : public wxTimer {
 public:
  explicit ChooserWatch(std::string title) : m_title(std::move(title)) {
    test::XWindows windows;
    for (const test::XTopWindow& top : windows.Viewable()) m_before.insert(top.id);
    Start(kTickMs);
  }

  void Notify() override {
    if (!m_settled && ++m_ticks <= kLimitTicks) {
      Look();
      return;
    }
    if (m_escapes++ % kSteadyTicks != 0) return;
    test::XWindows windows;
    for (const test::XTopWindow& top : windows.Viewable()) {
      if (m_before.count(top.id)) continue;
      windows.Focus(top.id);
      test::XTestInput input;
      input.KeyNamed("Escape", true);
      input.KeyNamed("Escape", false);
      input.Flush();
    }
  }

  // The chooser's frame once it settled; none when it never did.
  std::optional<test::XTopWindow> Settled() const { return m_settled ? m_seen : std::nullopt; }
  // The filter it listed its files by then.
  const std::string& Filter() const { return m_filter; }
  // The titles of the windows that opened meanwhile.
  std::string TitlesShown() const {
    std::string titles;
    for (const std::string& title : m_titles) titles += (titles.empty() ? "\"" : ", \"") + title + "\"";
    return titles;
  }

 private:
  static constexpr int kTickMs = 50;
  static constexpr int kSteadyTicks = 10;
  static constexpr int kLimitTicks = 400;

  void Look() {
    std::set<unsigned long> dialogs;
    for (wxWindow* top : wxTopLevelWindows) {
      if (!wxDynamicCast(top, wxFileDialog) && !wxDynamicCast(top, wxDirDialog)) dialogs.insert(test::XWindowOf(top));
    }
    test::XWindows windows;
    std::optional<test::XTopWindow> found;
    for (const test::XTopWindow& top : windows.Viewable()) {
      if (m_before.count(top.id)) continue;
      if (top.title == m_title && !dialogs.count(top.id)) found = top;  // the topmost
      m_titles.insert(top.title);
    }
    if (!found || found->frameY >= found->y) return;  // not yet framed
    const bool same = m_seen && m_seen->frameX == found->frameX && m_seen->frameY == found->frameY &&
                      m_seen->frameWidth == found->frameWidth && m_seen->frameHeight == found->frameHeight;
    m_steady = same ? m_steady + 1 : 0;
    m_seen = found;
    m_settled = m_steady >= kSteadyTicks;
    if (m_settled) m_filter = test::FileChooserFilterName(m_title).value_or("");
  }

  std::string m_title;
  std::set<unsigned long> m_before;
  std::set<std::string> m_titles;
  std::optional<test::XTopWindow> m_seen;
  std::string m_filter;
  int m_ticks = 0;
  int m_steady = 0;
  int m_escapes = 0;
  bool m_settled = false;
};

// Under a window manager every file and folder chooser of the program opens
// whole on the 1024x768 screen, the frame and title bar the manager puts
// around it included, whether the main window lies where the first start
// put it or is maximised: its buttons, its files and its title bar (to move
// it by) are within reach. File > Open Model... is the chooser of the Models
// page's "...", listing the model files.
TEST_F(ProgramPagesTest, UnderAWindowManagerEveryChooserOpensWholeOnTheScreen) {
  test::XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  const wxSize screen = wxGetDisplaySize();
  ASSERT_EQ(screen, wxSize(1024, 768));
  CProgramDataPages dataPages;
  SetDataPageServices(&dataPages);
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  LogIn();
  StoreTappingScore(program);
  IDocProject* project = GetProgramProject();
  project->SetPath(m_projectPath);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  view->RefreshAll();
  const std::string modelPath = WriteTwoTaskModel("Screening.qem");
  ASSERT_TRUE(program.OpenModelFile(modelPath));
  // The Models page shows the model file (its Save As... offered) once it has
  // handled the notice of the load, later on a loaded machine.
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(models, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    return models->GetModelFilePath() == modelPath && models->FindWindow(CDlgTabModel::kIdSaveAs)->IsEnabled();
  }));

  auto menu = [frame](int id) {
    wxCommandEvent chosen(wxEVT_MENU, id);
    chosen.SetEventObject(frame);
    frame->ProcessWindowEvent(chosen);
  };
  auto click = [](wxWindow* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  };
  auto button = [&](int pageIndex, int id) {
    view->ShowPage(pageIndex);
    click(view->GetPage(pageIndex)->FindWindow(id));
  };
  // The Data page's score selected, and the Export page's testee checked.
  auto* data = dynamic_cast<CDlgTabData*>(view->GetPage(kPageData));
  ASSERT_NE(data, nullptr);
  view->ShowPage(kPageData);
  ASSERT_TRUE(PumpUntil([&] { return data->GetScoreList()->GetItemCount() == 1; }));
  // (As a click on the row does.)
  data->GetScoreList()->SelectRow(0);
  SendNotify(data, data->GetScoreList()->m_eventCodes[CListCtrlQel::kEventSelected], 0);
  ASSERT_TRUE(PumpUntil([&] { return data->FindWindow(CDlgTabData::kIdExportRaw)->IsEnabled(); }));
  auto* exporting = dynamic_cast<CDlgTabExport*>(view->GetPage(kPageExport));
  ASSERT_NE(exporting, nullptr);
  view->ShowPage(kPageExport);
  ASSERT_TRUE(PumpUntil([&] { return exporting->GetTesteeList()->GetItemCount() == 1; }));
  exporting->GetTesteeList()->SetRowCheck(0, true, true);
  // The score export's Save, once its dialog shows.
  auto exportSave = [&] {
    WhenShown<CDlgScoreExport>([&](CDlgScoreExport* dialog) {
      for (wxWindow* child : dialog->GetChildren()) {
        auto* save = wxDynamicCast(child, wxButton);
        if (save && save->GetLabel() == "Save") click(save);
      }
    });
    button(kPageExport, CDlgTabExport::kIdExportScore);
  };

  constexpr char kModelFiles[] = "Qel Experiment Model files (*.qem)";
  struct Case {
    const char* opened;
    const char* title;
    const char* filter;  // null: not looked at
    std::function<void()> open;
  };
  const Case cases[] = {
      {"File > Open Model...", "Open Qel model", kModelFiles, [&] { menu(wxID_OPEN); }},
      {"File > Save Model As...", "Save Qel model", kModelFiles, [&] { menu(wxID_SAVEAS); }},
      {"Models page: \"...\"", "Open Qel model", kModelFiles, [&] { button(kPageModels, CDlgTabModel::kIdBrowse); }},
      {"Models page: \"Save As...\"", "Save Qel model", kModelFiles,
       [&] { button(kPageModels, CDlgTabModel::kIdSaveAs); }},
      {"Projects page: the working folder's \"...\"", "Select working folder", nullptr,
       [&] { button(kPageProjects, CDlgTabProject::kIdBrowse); }},
      {"project dialog: a new project's file", "New project file", nullptr,
       [&] { ChooseProjectFile(frame, true, m_projectPath); }},
      {"project dialog: an existing project's file", "Existing project file", nullptr,
       [&] { ChooseProjectFile(frame, false, m_projectPath); }},
      {"testee dialog: the comment from a file", "Get comment from file", nullptr,
       [&] { ChooseCommentFile(frame, false, "P01"); }},
      {"testee dialog: the comment into a file", "Put comment into file", nullptr,
       [&] { ChooseCommentFile(frame, true, "P01"); }},
      {"Data page: \"Export raw data\"", "Export raw data", nullptr,
       [&] { button(kPageData, CDlgTabData::kIdExportRaw); }},
      {"Export page: the score export's \"Save\"", "Export to external file", nullptr, exportSave},
  };
  for (const bool maximised : {false, true}) {
    frame->Maximize(maximised);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsMaximized() == maximised; }));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.opened) + (maximised ? ", the main window maximised" : ""));
      ChooserWatch watch(c.title);
      c.open();
      watch.Stop();
      // Whatever else opened is gone before the next.
      ASSERT_TRUE(PumpUntil([] {
        return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                            [](wxWindow* top) { return wxDynamicCast(top, wxDialog) && top->IsShown(); });
      }));
      const std::optional<test::XTopWindow> seen = watch.Settled();
      if (!seen) {
        ADD_FAILURE() << "no chooser \"" << c.title << "\" showed; shown: " << watch.TitlesShown();
        continue;
      }
      EXPECT_TRUE(seen->frameX >= 0 && seen->frameY >= 0 && seen->frameX + seen->frameWidth <= screen.x &&
                  seen->frameY + seen->frameHeight <= screen.y)
          << "frame " << seen->frameWidth << "x" << seen->frameHeight << " at " << seen->frameX << "," << seen->frameY;
      if (c.filter) EXPECT_EQ(watch.Filter(), c.filter);
    }
  }
  CurrentDoc(program)->Modify(false);
  CloseAndExit(program);
}

TEST_F(ProgramPagesTest, AModelFileIsEditedSavedAddedToTheProjectAndListed) {
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  ASSERT_GE(GetTaskLibraryCount(), 2);
  CQelViewTab* view = program.GetMainFrame()->GetMainView();
  auto* page = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(page, nullptr);
  LogIn();
  IDocProject* project = GetProgramProject();
  project->SetPath(m_projectPath);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 0);

  // The model file opened through the document shows on the page.
  const std::string path = WriteTwoTaskModel("Screening.qem");
  ASSERT_TRUE(program.OpenModelFile(path));
  ASSERT_TRUE(PumpUntil([&] { return page->GetModelFilePath() == path; }));
  CQelDoc* doc = CurrentDoc(program);
  EXPECT_EQ(page->GetDocument(), doc);
  EXPECT_EQ(page->GetTaskList()->GetItemCount(), 2);
  EXPECT_EQ(doc->GetModel().m_name, "Screening");

  // The model editor on the model file: its tasks, bound to their plug-ins; OK hands them back.
  int editorTasks = -1;
  bool editable = false;
  bool bound = false;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    editorTasks = dialog->TaskList().GetItemCount();
    editable = dialog->GetCanEdit() != 0;
    bound = dialog->Editing().Model()->GetTask(0)->IsLibraryLoaded();
    dialog->StepPart(-1);
    dialog->OnOk();
  });
  page->EditModel(-1);
  EXPECT_EQ(editorTasks, 2);
  EXPECT_TRUE(editable);
  EXPECT_TRUE(bound);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(page->IsBlinking());

  // The task dialog on the second task; OK writes its copy back.
  std::string taskCaption;
  WhenShown<CDlgTaskPar>([&](CDlgTaskPar* dialog) {
    taskCaption = dialog->GetTitle().utf8_string();
    dialog->OnOk();
  });
  SendNotify(page, 300 + kListKindTasks, 1);
  EXPECT_NE(taskCaption.find(doc->GetModel().GetTask(1)->TaskName), std::string::npos) << taskCaption;

  // Saved: the file holds the model, the blinking stops.
  page->SaveModelFile();
  EXPECT_FALSE(doc->IsModified());
  CExpModel reread;
  uint32_t format = 0;
  std::string error;
  ASSERT_TRUE(ReadModelFile(path, &reread, &format, &error)) << error;
  ASSERT_EQ(reread.GetTaskCount(), 2);
  EXPECT_EQ(reread.GetTask(1)->TaskIdStr, doc->GetModel().GetTask(1)->TaskIdStr);
  page->Blink();
  EXPECT_FALSE(page->IsBlinking());

  // Added to the project after the warning: the page lists it.
  {
    PromptRecorder prompts(kAnswerYes);
    page->AddModelToProject();
    ASSERT_EQ(prompts.ShownTexts().size(), 1u);
    EXPECT_NE(prompts.ShownTexts()[0].find("ADD MODEL \"Screening\""), std::string::npos);
  }
  EXPECT_EQ(page->GetModelList()->GetItemCount(), 1);
  EXPECT_EQ(page->GetModelList()->GetKey(0), "Screening");
  // A second time the project refuses the name and writes nothing.
  {
    PromptRecorder prompts(kAnswerYes);
    page->AddModelToProject();
    ASSERT_EQ(prompts.ShownTexts().size(), 1u);
    EXPECT_NE(prompts.ShownTexts()[0].find("already contains"), std::string::npos);
  }
  CQelProject other(m_tasks);
  ASSERT_TRUE(other.Open(m_projectPath, false, false));
  EXPECT_EQ(other.GetModelCount(), 1);
  EXPECT_EQ(other.GetModelTaskCount(0), 2);

  // The project's model opens in the editor for viewing only; the document stays.
  editorTasks = -1;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    editorTasks = dialog->TaskList().GetItemCount();
    editable = dialog->GetCanEdit() != 0 && dialog->Editing().Model() && dialog->Editing().Model()->m_loaded;
    dialog->OnCancel();
  });
  SendNotify(page, 300 + kListKindModels, 0);
  EXPECT_EQ(editorTasks, 2);
  EXPECT_FALSE(editable);
  EXPECT_FALSE(doc->IsModified());

  // "New": a new, empty model document, which the page shows and opens the editor on.
  bool newEditorShown = false;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    newEditorShown = dialog->TaskList().GetItemCount() == 0;
    dialog->OnCancel();
  });
  page->NewModelFile();
  ASSERT_TRUE(PumpUntil([&] { return newEditorShown; }));
  CQelDoc* fresh = CurrentDoc(program);
  EXPECT_EQ(page->GetDocument(), fresh);
  EXPECT_EQ(fresh->GetModel().GetTaskCount(), 0);
  EXPECT_EQ(page->GetModelFilePath(), "");
  EXPECT_EQ(page->GetTaskList()->GetItemCount(), 0);

  // The editors' texts are the program's own resources, apart from the About box's.
  EXPECT_NE(LoadProgramText(205).find("Visual feedback"), std::string::npos);
  EXPECT_NE(LoadProgramText(static_cast<unsigned>(AboutPageText(0, 1))).find("Copyright"), std::string::npos);
  CloseAndExit(program);
}

// A page services fake that records the Testees page's dialogs.
struct RecordingPageServices final : IPageServices {
  const CProjectData* GetProjectData() override {
    IDocProject* project = GetProgramProject();
    IAdminProject* admin = project && project->IsOpen() ? project->GetAdminProject() : nullptr;
    return admin ? &admin->GetData() : nullptr;
  }
  bool EditTesteeCode(wxWindow*, std::string*, bool*) override {
    calls.push_back("new code");
    return false;
  }
  bool EditTestee(wxWindow*, std::string*, bool*, bool*) override {
    calls.push_back("new testee");
    return false;
  }
  bool SearchTestee(wxWindow*, CListCtrlQel*, std::string*) override { return false; }
  void ShowTesteeHistory(wxWindow*) override {}
  void ShowTesteeChanges(wxWindow*, const std::string&) override {}
  std::vector<std::string> calls;
};

// The model editor of the program, as the Models and Projects pages open
// it and as the Assessments page and the model picker open it, draws the
// norm curve of a variable on its Variables page with the score dialog's
// drawing.
TEST_F(ProgramPagesTest, TheModelEditorsVariablesPageDrawsTheScoreDialogsNormCurve) {
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CExpModel model;
  model.Reset();
  model.m_name = "Norms";
  int zRow = -1;
  for (int i = 0; i < GetTaskLibraryCount() && zRow < 0; ++i) {
    CExpModelTask task;
    task.SetFromModelTask(GetTaskLibrary(i)->modelDefault);
    task.library = GetTaskLibrary(i);
    for (int row = 0; row < task.GetScoreVariableCount() && zRow < 0; ++row) {
      if (task.HasZScore(row)) zRow = row;
    }
    task.library = nullptr;
    if (zRow >= 0) model.AddTask(task);
  }
  ASSERT_GE(zRow, 0) << "a plug-in with a Z variable";
  model.SetModified(false, true);
  PromptRecorder prompts(kAnswerNo);  // nothing is asked of an unchanged model
  int painted = -1;
  auto drawGraph = [&](CDlgModel* dialog) {
    dialog->Tabs().SelectTab(kTabVariables);
    Pump(20);
    CDlgTaskParVar& page = dialog->Tabs().Variables();
    page.OpenGraph(zRow);
    PumpUntil([&] { return page.GraphPaints() > 0; }, 10000);
    painted = page.GraphPaints();
    dialog->OnCancel();
  };
  WhenShown<CDlgModel>(drawGraph);
  RunProgramModelEditor(program.GetMainFrame(), &model, nullptr);
  EXPECT_GT(painted, 0) << "the Models and Projects pages' editor";
  painted = -1;
  CProgramAssessments assessments(CProgramAssessments::ProgramSources());
  WhenShown<CDlgModel>(drawGraph);
  assessments.RunModelEditor(program.GetMainFrame(), model, false);
  EXPECT_GT(painted, 0) << "the Assessments page's and the model picker's editor";
  EXPECT_TRUE(prompts.ShownTexts().empty());
  CloseAndExit(program);
}

// The Testee menu's "New..." and "New code..." follow the Testees page's
// New buttons and carry out their actions; a project just opened shows in
// the tree the Assessments page's current testee alone, and "<- Refresh
// Project Tree" all the testees the Testees page lists.
TEST_F(ProgramPagesTest, TheTesteeMenuAndTheTreeFollowTheTesteesPage) {
  {
    CQelProject file(m_tasks);
    ASSERT_TRUE(file.Open(m_projectPath, false, false));
    CUserRecord author;
    author.m_id = "admin";
    CTesteeCodeInfo code;
    code.m_code = "Default";
    ASSERT_TRUE(file.WriteTesteeCode(code, author, nullptr, false));
    for (const char* id : {"P01", "P02", "P03"}) {
      CTesteeInfo testee;
      testee.m_testee = id;
      testee.m_code = "Default";
      testee.m_firstName = "Pat";
      testee.m_surname = "Road";
      testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 17);
      ASSERT_TRUE(file.WriteTestee(testee, author, nullptr, false, false)) << id;
    }
  }
  RecordingPageServices services;
  SetPageServices(&services);
  // The Assessments page over the program's project: its testee list
  // chooses a current testee, to which the tree is filtered.
  CProgramAssessments assessments(CProgramAssessments::ProgramSources());
  SetAssessmentsPageServices(&assessments);
  // The program's tree pane: the tree over the program's project.
  SetTreePaneFactory([](wxWindow* parent) -> wxWindow* {
    auto* tree = new CLeftView(parent, wxID_ANY);
    if (auto* project = dynamic_cast<CProgramProject*>(GetProgramProject()))
      tree->SetProject(&project->Project(), project->GetPath());
    return tree;
  });
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  auto enabled = [&](int command) {
    wxUpdateUIEvent event(MenuId(command));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return event.GetSetEnabled() && event.GetEnabled();
  };
  EXPECT_FALSE(enabled(kCmdTesteeNew)) << "no project: the page offers nothing";
  EXPECT_FALSE(enabled(kCmdTesteeNewCode));

  LogIn();
  IDocProject* project = GetProgramProject();
  project->SetPath(m_projectPath);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  Pump(50);
  view->RefreshAll();
  auto* page = dynamic_cast<CDlgTabTestee*>(view->GetPage(kPageTestees));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FindWindow(CDlgTabTestee::kIdTesteeNew)->IsEnabled());
  EXPECT_TRUE(enabled(kCmdTesteeNew)) << "as the page's New (testee)";
  EXPECT_TRUE(enabled(kCmdTesteeNewCode)) << "as the page's New (testee code)";
  for (int command : {kCmdTesteeNew, kCmdTesteeNewCode}) {
    wxCommandEvent chosen(wxEVT_MENU, MenuId(command));
    chosen.SetEventObject(frame);
    frame->ProcessWindowEvent(chosen);
  }
  EXPECT_EQ(services.calls, (std::vector<std::string>{"new testee", "new code"}));

  // The project opened, the tree shows the Assessments page's current
  // testee alone (by its whole Id); the refresh button shows
  // all the testees the Testees page lists.
  ASSERT_EQ(page->GetTesteeList()->GetItemCount(), 3);
  CLeftView* tree = GetTreeWindow();
  ASSERT_NE(tree, nullptr);
  auto testeesGroup = [&] {
    CProjectTreeNode* group = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
    return group && group->m_item ? tree->GetItemText(wxTreeItemId(group->m_item)).utf8_string() : std::string();
  };
  auto testeesShown = [&] {
    std::vector<std::string> names;
    CProjectTreeNode* group = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
    for (int i = 0; group && i < group->GetChildCount(); ++i) names.push_back(group->GetChild(i)->m_name);
    return names;
  };
  auto* assessmentsPage = dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments));
  ASSERT_NE(assessmentsPage, nullptr);
  ASSERT_EQ(assessmentsPage->GetCurrentTestee(), "P01");
  EXPECT_EQ(testeesGroup(), "Testees [1]");
  EXPECT_EQ(testeesShown(), std::vector<std::string>{"P01"});
  EXPECT_FALSE(tree->IsFullTree());
  wxCommandEvent refresh(wxEVT_BUTTON, kIdRefreshTree);
  refresh.SetEventObject(view->FindWindow(kIdRefreshTree));
  view->FindWindow(kIdRefreshTree)->ProcessWindowEvent(refresh);
  EXPECT_TRUE(PumpUntil([&] { return testeesGroup() == "Testees [3]"; }, 30000)) << "the tree shows " << testeesGroup();
  EXPECT_TRUE(tree->IsFullTree());

  LogoutCurrentUser();
  view->RefreshAll();
  CloseAndExit(program);
  SetTreePaneFactory(nullptr);
  SetAssessmentsPageServices(nullptr);
  SetPageServices(nullptr);
}

// What the operator can change on each page of the model editor's current
// task: every control of every tab, in order, by kind, text and whether it
// takes input (a text field also whether it can be typed into).
std::vector<std::string> TaskPageInputs(CDlgModel* dialog) {
  std::vector<std::string> inputs;
  CDlgTaskParTab& tabs = dialog->Tabs();
  std::function<void(wxWindow*, std::string&)> walk = [&](wxWindow* window, std::string& line) {
    for (wxWindow* child : window->GetChildren()) {
      line += wxString(child->GetClassInfo()->GetClassName()).utf8_string() + "[" + child->GetLabel().utf8_string() +
              "]" + (child->IsEnabled() ? "+" : "-");
      if (auto* text = dynamic_cast<wxTextCtrl*>(child)) line += text->IsEditable() ? "e" : "r";
      line += " ";
      walk(child, line);
    }
  };
  for (int tab = 0; tab < tabs.GetTabCount(); ++tab) {
    tabs.SelectTab(tab);
    Pump(5);
    std::string line = tabs.Notebook()->GetPageText(static_cast<size_t>(tab)).utf8_string() + ": ";
    walk(tabs.Notebook()->GetPage(static_cast<size_t>(tab)), line);
    inputs.push_back(line);
  }
  tabs.SelectTab(0);
  return inputs;
}

// A model made from a checked plug-in on the Projects page is edited as the
// same task of a model file is on the Models page: every control of every
// page takes input as there (its sounds, its timing, its trial size), and
// the editor's OK gives the document what was changed.
TEST_F(ProgramPagesTest, AModelMadeFromAPlugInIsEditableOnEveryPageAsAModelFileIs) {
  {
    CQelSettings settings(SettingsPath());
    ASSERT_TRUE(settings.SetWorkingFolder(m_data.Path().string()));
  }
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CTaskLibrary* flanker = FindTaskLibrary("FL");
  ASSERT_NE(flanker, nullptr);
  CQelViewTab* view = program.GetMainFrame()->GetMainView();
  auto* projects = dynamic_cast<CDlgTabProject*>(view->GetPage(kPageProjects));
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_TRUE(projects && models);
  LogIn();
  IDocProject* project = GetProgramProject();
  project->SetPath(m_projectPath);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));

  // The task as a model file holds it, in the Models page's editor.
  CExpModel file;
  file.Reset();
  CExpModelTask task;
  task.SetFromModelTask(flanker->modelDefault);
  file.AddTask(task);
  const std::string path = m_models.File("Flanker.qem");
  std::string error;
  ASSERT_TRUE(WriteModelFile(path, &file, &error)) << error;
  ASSERT_TRUE(program.OpenModelFile(path));
  ASSERT_TRUE(PumpUntil([&] { return models->GetModelFilePath() == path; }));
  std::vector<std::string> edited;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    dialog->SelectRow(0);
    edited = TaskPageInputs(dialog);
    dialog->OnCancel();
  });
  models->EditModel(-1);
  ASSERT_FALSE(edited.empty());

  // The same task made from its plug-in on the Projects page.
  int row = -1;
  for (int i = 0; i < projects->GetPluginList()->GetItemCount(); ++i) {
    if (projects->GetPluginList()->GetLibrary(i) == flanker) row = i;
  }
  ASSERT_GE(row, 0);
  projects->GetPluginList()->SetRowCheck(row, true, false);
  std::vector<std::string> made;
  bool loaded = false;
  std::optional<CExpModelTask> changed;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    dialog->SelectRow(0);
    loaded = dialog->Editing().Model()->GetTask(0)->loaded != 0;
    made = TaskPageInputs(dialog);
    // Another trial size, as the operator slides it on the Trials page.
    dialog->Tabs().SelectTab(kTabTrials);
    Pump(5);
    wxSlider* slider = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
      for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<wxSlider*>(child); found && found->IsEnabled() && !slider) slider = found;
        find(child);
      }
    };
    find(dialog->Tabs().Notebook()->GetPage(kTabTrials));
    if (slider) {
      // Dragged to its other end and let go.
      const int to = slider->GetValue() == slider->GetMin() ? slider->GetMax() : slider->GetMin();
      slider->SetValue(to);
      wxScrollEvent let(wxEVT_SCROLL_CHANGED, slider->GetId(), to, wxHORIZONTAL);
      let.SetEventObject(slider);
      slider->ProcessWindowEvent(let);
      changed = *dialog->Editing().Model()->GetTask(0);
    }
    dialog->OnOk();
  });
  projects->MakeModel();
  EXPECT_TRUE(loaded) << "the made model's task is loaded, as the model is";
  ASSERT_EQ(made.size(), edited.size());
  for (size_t tab = 0; tab < made.size(); ++tab) EXPECT_EQ(made[tab], edited[tab]);
  ASSERT_TRUE(changed) << "the trial size can be slid";
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_EQ(doc->GetModel().GetTaskCount(), 1);
  const CExpModelTask& taken = *doc->GetModel().GetTask(0);
  const bool asDefault =
      std::memcmp(taken.TaskParam, flanker->modelDefault->TaskParam, sizeof taken.TaskParam) == 0 &&
      std::memcmp(&taken.w, &flanker->modelDefault->w, sizeof taken.w) == 0 &&
      std::memcmp(taken.TaskPartTrials, flanker->modelDefault->TaskPartTrials, sizeof taken.TaskPartTrials) == 0;
  EXPECT_FALSE(asDefault) << "the slid trial size is a change";
  EXPECT_EQ(std::memcmp(taken.TaskParam, changed->TaskParam, sizeof taken.TaskParam), 0)
      << "OK gives the document the change";
  EXPECT_EQ(std::memcmp(&taken.w, &changed->w, sizeof taken.w), 0);
  EXPECT_EQ(std::memcmp(taken.TaskPartTrials, changed->TaskPartTrials, sizeof taken.TaskPartTrials), 0);
  EXPECT_TRUE(doc->GetModel().GetTask(0)->loaded);
  doc->Modify(false);
  CloseAndExit(program);
}

TEST_F(ProgramPagesTest, TheProjectsPageChoosesAProjectAndMakesAModel) {
  {
    CQelSettings settings(SettingsPath());
    ASSERT_TRUE(settings.SetWorkingFolder(m_data.Path().string()));
  }
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CQelViewTab* view = program.GetMainFrame()->GetMainView();
  auto* page = dynamic_cast<CDlgTabProject*>(view->GetPage(kPageProjects));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetWorkingFolder(), m_data.Path().string() + "/");
  ASSERT_EQ(page->GetProjectList()->GetItemCount(), 1);
  EXPECT_EQ(page->GetProjectList()->GetKey(0), "Study");
  EXPECT_EQ(page->GetPluginList()->GetItemCount(), GetTaskLibraryCount());

  // Nobody logged in: a double click does nothing in a CFR program.
  SendNotify(page, 300 + kListKindProjects, 0);
  EXPECT_EQ(GetProgramProject()->GetPath().empty(), kCfrMode);
  LogIn();
  SendNotify(page, 300 + kListKindProjects, 0);
  EXPECT_EQ(GetProgramProject()->GetPath(), m_projectPath);
  EXPECT_TRUE(GetProgramProject()->IsOpen());
  EXPECT_EQ(m_dialogs.back(), "3 " + m_projectPath);

  // The project dialog runs on the selected file.
  page->ProjectDialog(kProjectProperties);
  EXPECT_EQ(m_dialogs.back(), "0 " + m_projectPath);

  // Two checked plug-ins make a two-task model in list order, which the document takes.
  page->GetPluginList()->SetRowCheck(1, true, false);
  page->GetPluginList()->SetRowCheck(0, true, false);
  std::vector<std::string> codes;
  bool okOffered = false;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    for (int i = 0; i < dialog->Editing().Model()->GetTaskCount(); ++i)
      codes.push_back(dialog->Editing().Model()->GetTask(i)->TaskIdStr);
    // The added tasks are changes the operator may take with OK.
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    okOffered = ok && ok->IsShown() && ok->IsEnabled();
    dialog->OnOk();
  });
  page->MakeModel();
  EXPECT_TRUE(okOffered) << "the editor offers OK on the new model";
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], GetTaskLibrary(0)->GetShortCode());
  EXPECT_EQ(codes[1], GetTaskLibrary(1)->GetShortCode());
  EXPECT_EQ(page->GetPluginList()->CountCheckedRows(), 0);
  CQelDoc* doc = CurrentDoc(program);
  ASSERT_EQ(doc->GetModel().GetTaskCount(), 2);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(PumpUntil([&] { return view->GetCurrentPage() == kPageModels; }));
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  EXPECT_EQ(models->GetTaskList()->GetItemCount(), 2);

  // The working folder is kept for the next start.
  doc->Modify(false);
  CloseAndExit(program);
  CQelSettings settings(SettingsPath());
  EXPECT_EQ(settings.GetWorkingFolder(), m_data.Path().string() + "/");
}

// The model editors the program opens, closed with Cancel before they show:
// the number of tasks and whether the model was editable, of each.
struct ModelEditorsSeen : wxModalDialogHook {
  ModelEditorsSeen() { Register(); }
  ~ModelEditorsSeen() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    auto* editor = dynamic_cast<CDlgModel*>(dialog);
    if (!editor) return wxID_NONE;
    const CExpModel* model = editor->Editing().Model();
    seen.push_back(std::to_string(editor->TaskList().GetItemCount()) +
                   (model && model->m_loaded && editor->GetCanEdit() ? " editable" : " read-only"));
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
  std::vector<std::string> seen;
};

// File > New Model (chosen with the keys), the toolbar's first button ("New
// Qel model") and Ctrl+N are the Models page's "New": a new, empty model
// document, and the model editor opened on it. With unsaved changes the
// operator is asked first: Cancel keeps the model and opens nothing, No
// drops the changes.
TEST_F(ProgramPagesTest, FileNewModelTheToolbarsFirstButtonAndCtrlNOpenTheEditorOnANewModel) {
  CQelProgram program(Folder(), SettingsPath());
  CDlgTabModel* page = nullptr;
  std::string path;
  ASSERT_NO_FATAL_FAILURE(ShowModelOnTheModelsPage(program, &page, &path));
  CMainFrame* frame = program.GetMainFrame();
  ASSERT_TRUE(PumpUntil([&] { return ShownAtItsPlace(frame); }));
  test::XWindows windows;
  enum class How { kMenu, kToolbar, kKeys };
  auto choose = [&](How how) {
    ASSERT_TRUE(FocusMainWindow(frame, windows));
    test::XTestInput input;
    switch (how) {
      case How::kMenu:
        // Alt+F opens the File menu, "n" its "&New Model".
        input.KeyNamed("Alt_L", true);
        input.Type("f");
        input.KeyNamed("Alt_L", false);
        input.Sync();
        ASSERT_TRUE(PumpUntil([&] { return windows.MenusShown() > 0; }));
        input.Type("n");
        break;
      case How::kToolbar: {
        const wxRect tool = test::ToolScreenRect(frame->GetToolBar(), wxID_NEW);
        ASSERT_FALSE(tool.IsEmpty());
        EXPECT_EQ(frame->GetToolBar()->GetToolPos(wxID_NEW), 0) << "the first button";
        input.MoveTo(Centre(tool).x, Centre(tool).y);
        input.Click(1);
        break;
      }
      case How::kKeys:
        input.KeyNamed("Control_L", true);
        input.Type("n");
        input.KeyNamed("Control_L", false);
        break;
    }
    input.Sync();
  };
  auto reopen = [&] {
    ASSERT_TRUE(program.OpenModelFile(path));
    ASSERT_TRUE(PumpUntil([&] { return page->GetModelFilePath() == path; }));
    ASSERT_EQ(CurrentDoc(program)->GetModel().GetTaskCount(), 2);
  };
  const struct {
    How how;
    const char* name;
  } ways[] = {{How::kMenu, "File > New Model"}, {How::kToolbar, "the toolbar's first button"}, {How::kKeys, "Ctrl+N"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(reopen());
    ModelEditorsSeen editors;
    ASSERT_NO_FATAL_FAILURE(choose(way.how));
    ASSERT_TRUE(PumpUntil([&] { return !editors.seen.empty(); })) << "the model editor opens";
    EXPECT_EQ(editors.seen, std::vector<std::string>{"0 editable"});
    CQelDoc* fresh = CurrentDoc(program);
    EXPECT_EQ(fresh->GetModel().GetTaskCount(), 0);
    EXPECT_EQ(page->GetDocument(), fresh);
    EXPECT_EQ(page->GetModelFilePath(), "");
  }

  // Unsaved changes: Cancel keeps them (the next Ctrl+N is handled, and asks
  // again); No drops them and the editor opens on the new model.
  ASSERT_NO_FATAL_FAILURE(reopen());
  CurrentDoc(program)->Modify(true);
  ModelEditorsSeen editors;
  {
    PromptRecorder prompts(kAnswerCancel);
    for (int i = 1; i <= 2; ++i) {
      ASSERT_NO_FATAL_FAILURE(choose(How::kKeys));
      ASSERT_TRUE(PumpUntil([&] { return prompts.ShownTexts().size() == static_cast<size_t>(i); }));
    }
    EXPECT_EQ(prompts.ShownTexts()[0], "Save changes to the model \"Screening\"?");
  }
  EXPECT_TRUE(editors.seen.empty());
  EXPECT_EQ(CurrentDoc(program)->GetModel().GetTaskCount(), 2);
  EXPECT_TRUE(CurrentDoc(program)->IsModified());
  {
    PromptRecorder prompts(kAnswerNo);
    ASSERT_NO_FATAL_FAILURE(choose(How::kToolbar));
    ASSERT_TRUE(PumpUntil([&] { return !editors.seen.empty(); }));
  }
  EXPECT_EQ(editors.seen, std::vector<std::string>{"0 editable"});
  EXPECT_EQ(CurrentDoc(program)->GetModel().GetTaskCount(), 0);
  CloseAndExit(program);
}

// In 21 CFR mode nobody makes a project without a login: Project > New...
// and the toolbar's "New Qel project" are offered only while a user is
// logged in. A click on the button before the login does nothing; after it
// the project dialog opens for a new project; after "User logout" (clicked)
// the button is offered no more.
TEST_F(ProgramPagesTest, ProjectNewAndTheToolbarsNewQelProjectWaitForALogin) {
  ASSERT_TRUE(kCfrMode);
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  wxToolBar* bar = frame->GetToolBar();
  const int id = MenuId(kCmdProjectNew);
  auto offered = [&] {
    frame->DoMenuUpdates();
    bar->UpdateWindowUI();
    return std::make_pair(frame->GetMenuBar()->IsEnabled(id), bar->GetToolEnabled(id));
  };
  auto newProjects = [&] {
    return std::count_if(m_dialogs.begin(), m_dialogs.end(),
                         [](const std::string& d) { return d.rfind(std::to_string(kProjectCreate) + " ", 0) == 0; });
  };
  ASSERT_TRUE(PumpUntil([&] { return ShownAtItsPlace(frame) && !test::ToolScreenRect(bar, id).IsEmpty(); }));
  const wxRect tool = test::ToolScreenRect(bar, id);
  EXPECT_EQ(offered(), std::make_pair(false, false)) << "nobody logged in";
  ClickOn(Centre(tool));

  LogIn();
  view->RefreshAll();
  EXPECT_EQ(offered(), std::make_pair(true, true));
  ClickOn(Centre(tool));
  ASSERT_TRUE(PumpUntil([&] { return newProjects() > 0; })) << "the project dialog for a new project";
  EXPECT_EQ(newProjects(), 1) << "the click before the login did nothing";

  wxWindow* logout = view->FindWindow(kIdLogin);
  ASSERT_NE(logout, nullptr);
  EXPECT_EQ(logout->GetLabel(), "User logout");
  ClickOn(Centre(logout->GetScreenRect()));
  ASSERT_TRUE(PumpUntil([] { return !IsUserLoggedIn(); }));
  EXPECT_EQ(offered(), std::make_pair(false, false));
  ClickOn(Centre(tool));
  // Logged in again the window answers the next click, and only that one.
  LogIn();
  view->RefreshAll();
  ASSERT_TRUE(offered().second);
  ClickOn(Centre(tool));
  ASSERT_TRUE(PumpUntil([&] { return newProjects() > 1; }));
  EXPECT_EQ(newProjects(), 2);
  CloseAndExit(program);
}

// The main view's project path list keeps the path opened last on top, each
// path once: a project opened anew moves up; one chosen in the list (the
// bottom one, with the pointer) opens and moves up; the top one, the working
// project, chosen again opens nothing. A project without models leaves the
// Assessments page's task chooser empty, the last project's task not shown.
TEST_F(ProgramPagesTest, ThePathListKeepsTheProjectOpenedLastOnTopAndTheTaskChooserFollowsIt) {
  CProgramAssessments assessments(CProgramAssessments::ProgramSources());
  SetAssessmentsPageServices(&assessments);
  // Plain projects, made while nobody is logged in.
  const std::string empty = m_data.File("Empty.qep");
  const std::string other = m_data.File("Other.qep");
  for (const std::string& file : {empty, other}) {
    ASSERT_TRUE(CQelProject::CreateProject(file, "admin", "Clinic", nullptr, false, false));
  }
  CQelProgram program(Folder(), SettingsPath());
  ASSERT_TRUE(program.InitInstance({"Qel"}));
  LogIn();
  StoreTappingScore(program);
  ASSERT_TRUE(PumpUntil([&] { return ShownAtItsPlace(program.GetMainFrame()); }));
  CQelViewTab* view = program.GetMainFrame()->GetMainView();
  CComboBoxFilePath* paths = view->GetPathCombo();
  auto* page = dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments));
  ASSERT_NE(page, nullptr);
  IDocProject* project = GetProgramProject();
  auto open = [&](const std::string& file) {
    project->SetPath(file);
    project->SetPassword("");
    ASSERT_TRUE(view->OpenWorkingProject(false));
    view->ShowProjectPathInCombo();
  };
  auto listed = [&] {
    std::vector<std::string> keys;
    for (unsigned i = 0; i < paths->GetCount(); ++i) {
      EXPECT_EQ(paths->GetString(i).utf8_string(), paths->GetKey(static_cast<int>(i)));
      keys.push_back(paths->GetKey(static_cast<int>(i)));
    }
    return keys;
  };
  ASSERT_NO_FATAL_FAILURE(open(m_projectPath));
  EXPECT_EQ(page->GetTaskCombo()->GetCount(), 1u);
  EXPECT_FALSE(page->GetTaskCombo()->GetValue().empty()) << "the model's task";
  ASSERT_NO_FATAL_FAILURE(open(other));
  ASSERT_NO_FATAL_FAILURE(open(empty));
  EXPECT_EQ(listed(), (std::vector<std::string>{empty, other, m_projectPath}));
  EXPECT_EQ(paths->GetSelection(), 0);
  EXPECT_EQ(page->GetTaskCombo()->GetCount(), 0u);
  EXPECT_EQ(page->GetTaskCombo()->GetValue(), "") << "no task of the project before";
  EXPECT_EQ(page->GetModelCombo()->GetValue(), "");
  ASSERT_NO_FATAL_FAILURE(open(other));
  EXPECT_EQ(listed(), (std::vector<std::string>{other, empty, m_projectPath}));

  // The bottom path chosen with the pointer opens its project, now on top.
  const size_t opened = m_dialogs.size();
  ASSERT_NO_FATAL_FAILURE(ChooseWithPointer(paths, 2));
  ASSERT_TRUE(PumpUntil([&] { return project->GetPath() == m_projectPath && paths->GetSelection() == 0; }));
  EXPECT_EQ(listed(), (std::vector<std::string>{m_projectPath, other, empty}));
  EXPECT_EQ(m_dialogs.size(), opened + 1);
  EXPECT_EQ(page->GetTaskCombo()->GetCount(), 1u);
  // The top one, the working project, opens nothing.
  ASSERT_NO_FATAL_FAILURE(ChooseWithPointer(paths, 0));
  ASSERT_TRUE(PumpUntil([] { return !test::EventsPending(); }));
  EXPECT_EQ(m_dialogs.size(), opened + 1);
  EXPECT_EQ(listed(), (std::vector<std::string>{m_projectPath, other, empty}));
  CloseAndExit(program);
  SetAssessmentsPageServices(nullptr);
}

}  // namespace
}  // namespace qel
