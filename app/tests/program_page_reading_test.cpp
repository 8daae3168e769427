// The program as it is wired, under a real window manager (openbox) on the
// 1024x768 screen, its main window maximised as the operator leaves it:
// every page's lists show at least five rows on the screen the X server
// shows, the Assessments page for a task with parts too; and every Help
// button of the main window's pages and of the dialogs opened from them
// shows a help window with a text.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/ProgramServices.h"
#include "app/tests/ProgramTestSupport.h"
#include "app/ui/ProgramWiring.h"
#include "app/ui/QelProgram.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/modelfile/ModelFile.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/QelSettings.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/PlainProjectRows.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "scores/ui/DlgScore.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/DlgTabAssessment.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/DlgTabModel.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::Pump;
using test::PumpUntil;
using test::SendControlEvent;
using test::TempFolder;
using test::WhenShown;
using test::XScreenShot;
using test::XTopWindow;
using test::XWindowManager;
using test::XWindows;

// The model the Assessments page shows first: the Flanker task, which has
// two parts (the page shows its part controls), then a task of eight.
constexpr char kPartsModel[] = "Attention";
constexpr char kPartsTask[] = "FL";
constexpr char kManyPartsTask[] = "IFE";
constexpr char kTappingTask[] = "TP";
// More rows than the five each list must show.
constexpr int kRows = 7;
constexpr int kRowsShown = 5;

std::string Name(int i, const char* stem) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", stem, i);
  return text;
}

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16})
    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return sum;
}

// The most frequent of the colours counted.
std::map<uint32_t, int>::const_iterator MostFrequent(const std::map<uint32_t, int>& colours) {
  return std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; });
}

// What the X server shows of a report list's first rows. The page around a
// list shows the same colour as the list's own background, so a row is told
// by what the list draws of it: its text (ink far from the row's colour)
// and the rule below it across the list (a line of one colour over most of
// the list's width; the list rules its rows). A row cut off by the page,
// or covered, lacks its rule. The count stops at the first row not seen.
struct RowsSeen {
  int rows = 0;  // rows seen, at most `wanted`
  std::string why;
};

RowsSeen ReadRows(wxListCtrl* list, int wanted) {
  RowsSeen seen;
  if (list->GetItemCount() < wanted) {
    seen.why = "the list holds " + std::to_string(list->GetItemCount()) + " rows";
    return seen;
  }
  if (list->GetTopItem() != 0) {
    seen.why = "the list is scrolled";
    return seen;
  }
  const wxSize screen = wxGetDisplaySize();
  for (int row = 0; row < wanted; ++row) {
    wxRect rect;
    if (!list->GetItemRect(row, rect)) {
      seen.why = "row " + std::to_string(row + 1) + " has no place";
      return seen;
    }
    const wxPoint at = list->ClientToScreen(rect.GetTopLeft());
    const wxRect band(at.x, at.y, std::min(rect.width, list->GetClientSize().x - rect.x), rect.height);
    const std::string where = "row " + std::to_string(row + 1) + " (\"" + list->GetItemText(row).utf8_string() +
                              "\") at " + std::to_string(band.x) + "," + std::to_string(band.y) + " sized " +
                              std::to_string(band.width) + "x" + std::to_string(band.height);
    if (band.x < 0 || band.y < 0 || band.GetRight() >= screen.x || band.GetBottom() >= screen.y) {
      seen.why = where + " lies off the screen";
      return seen;
    }
    XScreenShot shot(band.x, band.y, band.width, band.height);
    if (!shot.IsOk()) {
      seen.why = "the screen could not be read";
      return seen;
    }
    // The row's own colour: the most frequent one above its rule.
    std::map<uint32_t, int> colours;
    for (int y = 0; y + 1 < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) ++colours[shot.At(x, y)];
    const uint32_t own = MostFrequent(colours)->first;
    int ink = 0;
    for (int y = 0; y + 1 < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) ink += Distance(shot.At(x, y), own) > 192 ? 1 : 0;
    std::map<uint32_t, int> rule;
    for (int x = 0; x < shot.Width(); ++x) ++rule[shot.At(x, shot.Height() - 1)];
    const auto line = MostFrequent(rule);
    if (line->second * 10 < shot.Width() * 9 || Distance(line->first, own) < 48) {
      seen.why = where + ": no rule below it across the list";
      return seen;
    }
    if (ink < 10) {
      seen.why = where + ": no text";
      return seen;
    }
    seen.rows = row + 1;
  }
  return seen;
}

// The shown report lists inside a window.
void CollectLists(wxWindow* window, std::vector<wxListCtrl*>* lists) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown()) continue;
    if (auto* list = wxDynamicCast(child, wxListCtrl)) {
      lists->push_back(list);
      continue;
    }
    CollectLists(child, lists);
  }
}

// Every shown control of the page lies whole within it, on the screen: the
// operator reaches each.
void ExpectControlsOnThePage(wxWindow* page, const std::string& name) {
  const wxRect inside = page->GetScreenRect();
  const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
  std::function<void(wxWindow*)> look = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (!child->IsShown()) continue;
      // A group box frames its controls, which are looked at (the toolkit
      // gives the box a rectangle beyond the frame it draws).
      if (wxDynamicCast(child, wxStaticBox)) {
        look(child);
        continue;
      }
      const wxRect rect = child->GetScreenRect();
      EXPECT_TRUE(!rect.IsEmpty() && inside.Contains(rect) && screen.Contains(rect))
          << name << ": \"" << child->GetLabel() << "\" (" << child->GetId() << ") at " << rect.x << "," << rect.y
          << " sized " << rect.width << "x" << rect.height << ", the page at " << inside.x << "," << inside.y
          << " sized " << inside.width << "x" << inside.height;
      if (!wxDynamicCast(child, wxListCtrl) && !wxDynamicCast(child, wxControlWithItems)) look(child);
    }
  };
  look(page);
}

// The caption of the group box a list lies in, else its tool tip.
std::string ListName(wxListCtrl* list) {
  for (wxWindow* up = list->GetParent(); up; up = up->GetParent()) {
    if (auto* box = wxDynamicCast(up, wxStaticBox)) return box->GetLabel().utf8_string();
    if (up->IsTopLevel()) break;
  }
  return list->GetToolTipText().utf8_string();
}

// The shown buttons captioned "Help" inside a window.
void CollectHelpButtons(wxWindow* window, std::vector<wxButton*>* buttons) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown()) continue;
    if (auto* button = wxDynamicCast(child, wxButton); button && button->GetLabelText() == "Help") {
      buttons->push_back(button);
    }
    CollectHelpButtons(child, buttons);
  }
}

// The text a help window shows (its rich-text views), without markup.
std::string ShownText(wxWindow* window) {
  std::string text;
  if (auto* html = wxDynamicCast(window, wxHtmlWindow)) text += html->ToText().utf8_string();
  for (wxWindow* child : window->GetChildren()) text += ShownText(child);
  return text;
}

std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// What a press on a Help button opened: the modal window that showed (its
// title, whether the X server showed it, and the text it showed), closed
// again as the operator's Close does.
struct HelpSeen {
  bool opened = false;
  bool shownByServer = false;
  std::string title;
  std::string text;
};

// A press on a Help button watched: the top-level windows open before it,
// until when the window it opens is waited for, what was seen of it.
struct HelpWatch {
  std::set<wxWindow*> before;
  XWindows server;
  std::chrono::steady_clock::time_point deadline;
  HelpSeen seen;
  bool done = false;
};

// Looks on each pass of the event loop (the help window's modal loop once
// it is open) for the modal window the press opened; once the X server
// shows it, its text is read and it is closed.
void LookForHelp(const std::shared_ptr<HelpWatch>& watch) {
  const bool late = std::chrono::steady_clock::now() > watch->deadline;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (!dialog || watch->before.count(window) || !dialog->IsModal() || !dialog->IsShown()) continue;
    watch->seen.opened = true;
    watch->seen.title = dialog->GetTitle().utf8_string();
    watch->seen.shownByServer = watch->server.Find(watch->seen.title).has_value();
    if (!watch->seen.shownByServer && !late) break;
    watch->seen.text = Trimmed(ShownText(dialog));
    dialog->EndModal(wxID_CANCEL);
    watch->done = true;
    return;
  }
  if (late) {
    watch->done = true;
    return;
  }
  wxTheApp->CallAfter([watch] { LookForHelp(watch); });
}

HelpSeen PressHelp(wxButton* button) {
  auto watch = std::make_shared<HelpWatch>();
  watch->before.insert(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  watch->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kPumpLimitMs);
  wxTheApp->CallAfter([watch] { LookForHelp(watch); });
  SendControlEvent(button, wxEVT_BUTTON, 0);
  PumpUntil([&] { return watch->done; });
  return watch->seen;
}

// Presses every shown Help button inside `root` not pressed yet: each opens
// a window that shows a text.
void PressEveryHelp(wxWindow* root, const std::string& where, std::set<wxButton*>* pressed) {
  std::vector<wxButton*> buttons;
  CollectHelpButtons(root, &buttons);
  for (wxButton* button : buttons) {
    if (!pressed->insert(button).second) continue;
    std::string box;
    for (wxWindow* up = button->GetParent(); up && up != root; up = up->GetParent()) {
      if (auto* group = wxDynamicCast(up, wxStaticBox)) box = " in \"" + group->GetLabel().utf8_string() + "\"";
    }
    const std::string name = where + ": Help (" + std::to_string(button->GetId()) + ")" + box;
    if (!button->IsEnabled()) {
      ADD_FAILURE() << name << " is grey";
      continue;
    }
    const HelpSeen seen = PressHelp(button);
    EXPECT_TRUE(seen.opened) << name << " opens nothing";
    EXPECT_TRUE(seen.shownByServer) << name << ": the X server shows no window \"" << seen.title << "\"";
    EXPECT_GE(seen.text.size(), 40u) << name << " opens a window \"" << seen.title << "\" showing \"" << seen.text
                                     << "\"";
  }
}

// The program as it is wired, under openbox, started by SetUp (see Start)
// and ended by TearDown.
class ProgramPageReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_manager.Running()) << m_manager.Error();
    ResetSystemSettings();
    LogoutCurrentUser();
    test::LinkProgramPlugins(m_folder.Path());
    {
      // The Projects page lists the folder of the project.
      CQelSettings settings(SettingsPath());
      ASSERT_TRUE(settings.SetWorkingFolder(m_data.Path().string()));
    }
    m_wiring.Install();
    m_program = std::make_unique<CQelProgram>(Folder(), SettingsPath());
    Start();
  }
  void TearDown() override {
    if (m_program) {
      if (CMainFrame* frame = m_program->GetMainFrame()) frame->Close(true);
      Pump(50);
      m_program->ExitInstance();
      m_program.reset();
    }
    ResetSystemSettings();
    LogoutCurrentUser();
    Pump(20);
  }

  std::string Folder() const { return m_folder.Path().string() + "/"; }
  std::string SettingsPath() const { return m_config.File("Qel.conf"); }

  // A plain project with more testee codes, testees and models than a list
  // shows at once; the first model holds the Flanker task (two parts) and
  // one of eight parts, the others Tapping; the first testee has score sets
  // of the Flanker task. Closed again before the program opens it.
  std::string MakeProject() {
    const std::string path = m_data.File("Study.qep");
    CTaskLibrary* flanker = FindTaskLibrary(kPartsTask);
    CTaskLibrary* manyParts = FindTaskLibrary(kManyPartsTask);
    CTaskLibrary* tapping = FindTaskLibrary(kTappingTask);
    EXPECT_TRUE(flanker && manyParts && tapping);
    if (!flanker || !manyParts || !tapping) return path;
    {
      CProgramProject project(&m_program->RunData());
      project.SetPath(path);
      EXPECT_TRUE(project.Project().Open(path, false, false));
      for (int i = 1; i <= kRows; ++i) {
        CTesteeCodeInfo code;
        code.m_code = Name(i, "Group");
        code.m_comment = "Group " + std::to_string(i);
        EXPECT_TRUE(project.Project().WriteTesteeCode(code, g_LoggedUser, nullptr, false));
        CTesteeInfo testee;
        testee.m_testee = Name(i, "P");
        testee.m_code = code.m_code;
        testee.m_firstName = "Pat";
        testee.m_surname = "Lane " + std::to_string(i);
        testee.m_dateBirth = QelDateTime::FromDate(1970 + i, 5, 5);
        EXPECT_TRUE(project.Project().WriteTestee(testee, g_LoggedUser, nullptr, false, false));
        CExpModel model;
        model.Reset();
        model.m_name = i == 1 ? kPartsModel : Name(i, "Model");
        for (CTaskLibrary* library : i == 1 ? std::vector{flanker, manyParts} : std::vector{tapping}) {
          CExpModelTask task;
          task.SetFromModelTask(library->modelDefault);
          model.AddTask(task);
        }
        EXPECT_TRUE(project.Project().WriteModel(&model, g_LoggedUser, nullptr));
      }
    }
    // Score sets of the first testee's Flanker task, written with SQL.
    SqliteConnection db;
    db.Open(path, "", false);
    db.Execute("BEGIN IMMEDIATE");
    test::PlainProjectRows rows(db);
    test::PlainScoreSetRow set;
    set.testee = Name(1, "P");
    set.model = kPartsModel;
    set.task = kPartsTask;
    set.responses = 4;
    set.respTypes = set.respTimes = set.respCodes = set.procTypes = test::PackedDWords({1, 1, 1, 1});
    set.variables = 1;
    set.attributes = test::PackedDWords({static_cast<int32_t>(kVarValid)});
    set.names = test::PackedTexts({"Hits_fl"});
    set.formats = test::PackedTexts({"%.0f"});
    set.labels = test::PackedTexts({"Hits"});
    for (int a = 1; a <= kRows; ++a) {
      set.assessment = a;
      set.date = QelDateTime::FromDate(2024, 3, a, 10, 0, 0);
      set.values = test::PackedDoubles({static_cast<double>(a)});
      rows.AddScoreSet(set);
    }
    db.Execute("COMMIT");
    db.Close();
    return path;
  }

  // The program started under the window manager with the operator logged
  // in, its main window maximised and seen so by the X server, the project,
  // a model file of every task and a working folder of seven projects open.
  void Start() {
    // A plain project: made while nobody is logged in.
    ASSERT_TRUE(CQelProject::CreateProject(m_data.File("Study.qep"), "Owner", "", nullptr, false, false));
    test::StartLoggedIn(*m_program, m_users, m_config.File("Users.qeu"));
    if (HasFatalFailure()) return;
    CMainFrame* frame = m_program->GetMainFrame();
    const std::string path = MakeProject();
    for (int i = 2; i <= kRows; ++i) fs::copy_file(path, m_data.File(Name(i, "Study") + ".qep"));
    IDocProject* project = GetProgramProject();
    ASSERT_NE(project, nullptr);
    project->SetPath(path);
    project->SetPassword("");
    ASSERT_TRUE(frame->GetMainView()->OpenWorkingProject(false));

    // A model file of every task of the program.
    CExpModel model;
    model.Reset();
    for (int i = 0; i < GetTaskLibraryCount(); ++i) {
      CExpModelTask task;
      task.SetFromModelTask(GetTaskLibrary(i)->modelDefault);
      model.AddTask(task);
    }
    const std::string modelPath = m_models.File("Battery.qem");
    std::string error;
    ASSERT_TRUE(WriteModelFile(modelPath, &model, &error)) << error;
    ASSERT_TRUE(m_program->OpenModelFile(modelPath));

    frame->Maximize(true);
    XWindows server;
    ASSERT_TRUE(server.Ok());
    const std::string title = frame->GetTitle().utf8_string();
    std::optional<XTopWindow> seen;
    // Maximised by the manager: its frame fills the screen, the title bar
    // above the window, and the program has laid itself out at that size.
    const bool maximised = PumpUntil([&] {
      seen = server.Find(title);
      return seen && seen->frameX == 0 && seen->frameY == 0 && seen->frameWidth == 1024 && seen->frameHeight == 768 &&
             seen->frameY < seen->y && frame->GetSize() == wxSize(seen->frameWidth, seen->frameHeight);
    });
    ASSERT_TRUE(maximised) << (seen ? "frame " + std::to_string(seen->frameWidth) + "x" +
                                          std::to_string(seen->frameHeight) + " at " + std::to_string(seen->frameX) +
                                          "," + std::to_string(seen->frameY) + ", window " +
                                          std::to_string(seen->width) + "x" + std::to_string(seen->height) +
                                          ", the program's " + std::to_string(frame->GetSize().x) + "x" +
                                          std::to_string(frame->GetSize().y)
                                    : "the main window is not seen");
    Pump(100);
  }

  TempFolder m_folder;
  TempFolder m_config;
  TempFolder m_data;
  TempFolder m_models;
  XWindowManager m_manager;
  CProgramWiring m_wiring;
  CWorkstationUsersService m_users{m_config.File("Users.qeu")};
  std::unique_ptr<CQelProgram> m_program;
};

// Each tab chosen in turn, as the operator clicks it: every list of its page
// shows five rows on the screen, whole (the rows the project holds with
// their texts, the Assessments page's two parts of the Flanker task and
// room below them), and every control of the page shows whole within it.
TEST_F(ProgramPageReadingTest, UnderAWindowManagerEveryListOfEveryPageShowsFiveRowsInTheMaximisedWindow) {
  CMainFrame* frame = m_program->GetMainFrame();
  // The pointer rests on the tree's empty room, where no tool tip opens
  // over the rows.
  test::XTestInput input;
  ASSERT_TRUE(input.Ok());
  const wxRect tree = frame->GetTreePane()->GetScreenRect();
  input.MoveTo(tree.x + tree.width / 2, tree.GetBottom() - 10);
  input.Sync();
  CQelViewTab* view = frame->GetMainView();
  auto* assessments = dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments));
  ASSERT_NE(assessments, nullptr);
  ASSERT_EQ(assessments->GetCurrentModel(), kPartsModel);
  ASSERT_EQ(assessments->GetCurrentTask(), kPartsTask);
  ASSERT_EQ(assessments->GetList()->GetItemCount(), 2) << "a row for each part";
  auto* data = dynamic_cast<CDlgTabData*>(view->GetPage(kPageData));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetScoreList()->GetItemCount(), kRows) << "the first testee's score sets";

  // The list's first rows read on the screen once the program has drawn
  // what it shows (a list just filled or laid out draws itself anew after
  // its page shows, later on a loaded machine), again until they show.
  auto rowsShown = [](wxListCtrl* list, int wanted) {
    RowsSeen seen;
    seen.why = "the list is not drawn on the screen";
    PumpUntil([&] {
      if (!test::DrawnOnScreen(list)) return false;
      seen = ReadRows(list, wanted);
      return seen.rows == wanted;
    });
    return seen;
  };

  const struct {
    int page;
    int lists;  // the page's lists
  } pages[] = {{kPageAssessments, 1}, {kPageTestees, 2}, {kPageModels, 2},
               {kPageData, 1},        {kPageExport, 1},  {kPageProjects, 2}};
  for (const auto& p : pages) {
    const std::string tab = view->GetTabs()->GetPageText(static_cast<size_t>(p.page)).utf8_string();
    SCOPED_TRACE(tab);
    view->GetTabs()->SetSelection(static_cast<size_t>(p.page));
    CDlgTab* page = view->GetPage(p.page);
    ASSERT_TRUE(PumpUntil([&] { return page->IsShownOnScreen(); }));
    std::vector<wxListCtrl*> lists;
    CollectLists(page, &lists);
    EXPECT_EQ(static_cast<int>(lists.size()), p.lists);
    for (wxListCtrl* list : lists) {
      const std::string name = ListName(list);
      if (p.page == kPageAssessments) {
        // Flanker's two parts, then the eight of the next task.
        const RowsSeen parts = rowsShown(list, 2);
        EXPECT_EQ(parts.rows, 2) << name << ", " << kPartsTask << ": " << parts.why;
        assessments->GetTaskCombo()->SetSelection(1);
        SendControlEvent(assessments->GetTaskCombo(), wxEVT_COMBOBOX, 1);
        ASSERT_TRUE(PumpUntil([&] { return assessments->GetCurrentTask() == kManyPartsTask; }));
        ASSERT_EQ(list->GetItemCount(), 8);
      }
      const RowsSeen seen = rowsShown(list, kRowsShown);
      EXPECT_EQ(seen.rows, kRowsShown) << name << ": " << seen.why;
    }
    ExpectControlsOnThePage(page, tab);
  }
}

// Every Help button of the main window (the main view's and each page's),
// of the model editor, of the task dialog on each of its tabs for every
// task of the program, and of the score dialog opens a window that the X
// server shows and that shows a text.
TEST_F(ProgramPageReadingTest, UnderAWindowManagerEveryHelpButtonShowsAText) {
  CMainFrame* frame = m_program->GetMainFrame();
  CQelViewTab* view = frame->GetMainView();

  // The main window, each tab chosen in turn.
  std::set<wxButton*> pressed;
  for (int page = kPageAssessments; page <= kPageProjects; ++page) {
    const std::string tab = view->GetTabs()->GetPageText(static_cast<size_t>(page)).utf8_string();
    view->GetTabs()->SetSelection(static_cast<size_t>(page));
    ASSERT_TRUE(PumpUntil([&] { return view->GetPage(page)->IsShownOnScreen(); }));
    PressEveryHelp(frame, "Main window, " + tab, &pressed);
  }
  EXPECT_EQ(pressed.size(), 10u) << "the main view's Help and the pages' nine";

  // The model editor on the model file.
  auto* models = dynamic_cast<CDlgTabModel*>(view->GetPage(kPageModels));
  ASSERT_NE(models, nullptr);
  int editorHelps = 0;
  WhenShown<CDlgModel>([&](CDlgModel* dialog) {
    std::set<wxButton*> inEditor;
    PressEveryHelp(dialog, "Model editor", &inEditor);
    editorHelps = static_cast<int>(inEditor.size());
    dialog->EndModal(wxID_CANCEL);
  });
  models->EditModel(-1);
  EXPECT_EQ(editorHelps, 1);

  // The task dialog of each task of the model file (a double click on it),
  // each of its tabs.
  const int tasks = models->GetTaskList()->GetItemCount();
  EXPECT_EQ(tasks, GetTaskLibraryCount());
  for (int row = 0; row < tasks; ++row) {
    const std::string task = models->GetTaskList()->GetCellText(row, 1);
    int tabs = 0;
    WhenShown<CDlgTaskPar>([&](CDlgTaskPar* dialog) {
      wxNotebook* notebook = dialog->Tabs().Notebook();
      tabs = static_cast<int>(notebook->GetPageCount());
      for (int t = 0; t < tabs; ++t) {
        notebook->SetSelection(static_cast<size_t>(t));
        Pump(20);
        std::set<wxButton*> onTab;
        PressEveryHelp(dialog, "Task dialog of " + task + ", tab " + notebook->GetPageText(t).utf8_string(), &onTab);
        EXPECT_EQ(onTab.size(), 1u) << task << " tab " << t;
      }
      dialog->EndModal(wxID_CANCEL);
    });
    SendNotify(models, 300 + kListKindTasks, row);
    EXPECT_GT(tabs, 0) << task;
  }

  // The score dialog of a stored score (a double click on the Data page's row).
  auto* data = dynamic_cast<CDlgTabData*>(view->GetPage(kPageData));
  ASSERT_NE(data, nullptr);
  ASSERT_GT(data->GetScoreList()->GetItemCount(), 0);
  int scoreHelps = 0;
  WhenShown<CDlgScore>([&](CDlgScore* dialog) {
    std::set<wxButton*> inScore;
    PressEveryHelp(dialog, "Score dialog", &inScore);
    scoreHelps = static_cast<int>(inScore.size());
    dialog->EndModal(wxID_CANCEL);
  });
  SendNotify(data, 300 + kListKindScores, 0);
  EXPECT_EQ(scoreHelps, 1);
}

}  // namespace
}  // namespace qel
