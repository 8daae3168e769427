// The steps of the road that concern what the operator reaches and reads
// around the pages: the Testee menu, the login by Return, the testee-code
// list's columns, the tree of a project just opened and a test refused on
// a workstation without a sound device.
#include <wx/docview.h>
#include <wx/menu.h>

#include <cstdlib>
#include <memory>

#include "app/tests/road/RoadRuns.h"
#include "app/tests/road/RoadSteps.h"
#include "common/Prompt.h"
#include "engine/rundlg/RunSession.h"
#include "engine/rundlg/RunSound.h"
#include "tests/support/gui/ToolkitDialogs.h"
#include "ui/ui/DlgTabAssessment.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/QelViewTab.h"

namespace qel::road {

namespace {

// The Testee menu's item at the position (0 "New...", 1 "New code..."),
// chosen with the keyboard: Alt+T opens the menu on its first item.
void TesteeMenuItem(Operator& op, int position) {
  op.WaitWindow(kFrameTitle);
  op.PressWith("Alt_L", "t");
  for (int i = 0; i < position; ++i) op.PressKey("Down");
  op.PressKey("Return");
  op.WaitMenusClosed();
}

// The label of the project tree's group whose text begins with the name
// ("Testees [2]"); on the program's thread.
std::string TreeGroupText(const std::string& name) {
  CLeftView* tree = GetTreeWindow();
  if (!tree || !tree->GetRootItem().IsOk()) return std::string();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
       item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
    const std::string text = tree->GetItemText(item).utf8_string();
    if (text == name || text.rfind(name + " ", 0) == 0) return text;
  }
  return std::string();
}

// A message the program shows, and whether the testee's screen was up then.
struct SeenMessage {
  std::string text;
  bool testeeScreenUp = false;
};

}  // namespace

// Step 3: the Testee menu offers what the Testees page offers: "New..."
// opens the new testee's dialog and "New code..." the new code's; the
// operator closes both.
void UseTesteeMenu(Operator& op) {
  op.SetStep("3 the Testee menu's New... and New code...");
  TesteeMenuItem(op, 0);
  XTopWindow dialog = op.WaitWindow(kNewTesteeTitle);
  op.Click(wxID_CANCEL, "Close");
  op.WaitGone(dialog);
  TesteeMenuItem(op, 1);
  dialog = op.WaitWindow(kNewCodeTitle);
  op.Click(wxID_CANCEL, "Close");
  op.WaitGone(dialog);
  op.WaitWindow(kFrameTitle);
}

// Step 3: the testee-code list shows the code the operator typed with its
// label (what the code dialog calls "Label") and the user who wrote it.
void SeeTesteeCodeColumns(Operator& op) {
  op.SetStep("3 the testee-code list's columns");
  op.WaitWindow(kFrameTitle);
  // "No.", "Code", "Label", "User", "Date".
  constexpr size_t kColumns = 5;
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        const std::vector<std::string> cells = ListRows(OnPage(kTesteesPage, CDlgTabTestee::kIdCodes)(top));
        for (size_t row = 0; row + kColumns <= cells.size(); row += kColumns) {
          if (cells[row + 1] == kCode) return cells[row + 2] == kCodeLabel && cells[row + 3] == kUserId;
        }
        return false;
      },
      "the code's row to show its label and its user");
}

// Step 6: after the restart the operator logs in by typing the password
// and pressing Return, as in every dialog.
void LogInAgainByReturn(Operator& op) {
  op.SetStep("6 start again and log in with Return");
  op.SetWindow("norms warning");
  op.AcknowledgeMessage("missing norms file");
  const XTopWindow dialog = op.WaitWindow(kLoginTitle);
  op.TypeInto(CDlgUser::kIdUserId, "User Id", kUserId);
  op.TypeInto(CDlgUser::kIdPassword, "User password", kUserPassword);
  op.PressKey("Return");
  op.WaitGone(dialog);
  op.WaitWindow(kFrameTitle);
  const std::string shown = op.ControlText(kFrameTitle, ById(kIdLoggedUser));
  if (shown != kUserId) op.Fail("the main window shows the user \"" + shown + "\", not \"" + kUserId + "\"");
}

std::string OpenModelFromFileMenu(Operator& op, const std::string& path) {
  static constexpr char kOpenModelTitle[] = "Open Qel model";
  op.SetStep("open the model file " + path + " with File > Open Model");
  op.WaitWindow(kFrameTitle);
  op.PressWith("Alt_L", "f");
  op.PressKey("o");
  op.WaitMenusClosed();
  const XTopWindow open = op.WaitWindow(kOpenModelTitle, true);
  const std::string folder = op.OnMain([] { return test::FileChooserFolder(kOpenModelTitle); }).value_or(std::string());
  // The dialog's location field takes a whole path.
  op.PressWith("Control_L", "l");
  op.TypeText(path);
  op.WaitUntil([&] { return op.OnMain([] { return test::FileChooserTypedName(kOpenModelTitle); }) == path; },
               "the file dialog to hold \"" + path + "\"");
  op.WaitMenusClosed();
  op.WaitUntil([&] { return op.OnMain([] { return test::FileChooserCanAccept(kOpenModelTitle); }); },
               "the file dialog's Open button to be enabled");
  op.PressWith("Alt_L", "o");
  op.WaitFileDialogClosedBy(open, "Open");
  op.WaitWindow(kFrameTitle);
  op.WaitUntil(
      [&] {
        return op.OnMain([path] {
          wxDocManager* manager = GetProgram() ? GetProgram()->GetDocManager() : nullptr;
          wxDocument* doc = manager ? manager->GetCurrentDocument() : nullptr;
          return doc && doc->GetFilename().utf8_string() == path;
        });
      },
      "the program's model to be " + path);
  return folder;
}

FileMenu ReadFileMenu(Operator& op) {
  op.SetStep("the File menu's items");
  op.WaitWindow(kFrameTitle);
  op.PressWith("Alt_L", "f");
  op.WaitMenuShown();
  // The menu's window as the X server shows it, once it keeps its size.
  FileMenu menu;
  int last = -1;
  op.WaitUntil(
      [&] {
        XWindows screen;
        const std::vector<XTopWindow> shown = screen.ViewableMenus();
        const int height = shown.size() == 1 ? shown[0].height : -1;
        const bool steady = height > 0 && height == last;
        last = height;
        return steady;
      },
      "the File menu to show at one size");
  menu.shownHeight = last;
  menu.items = op.OnMain([] {
    std::vector<std::string> texts;
    auto* frame = wxDynamicCast(Operator::ShownTopLevel(kFrameTitle), wxFrame);
    wxMenu* file = frame && frame->GetMenuBar() ? frame->GetMenuBar()->GetMenu(0) : nullptr;
    if (!file) return texts;
    for (const wxMenuItem* item : file->GetMenuItems())
      texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    return texts;
  });
  op.PressKey("Escape");
  op.WaitMenusClosed();
  return menu;
}

// Step 6: the project just opened shows in the tree the Assessments page's
// current testee alone; "<- Refresh Project Tree" shows every testee that
// the Testees page lists.
void SeeTreeTesteesAsThePage(Operator& op) {
  op.SetStep("6 the tree shows the current testee, then the Testees page's testees");
  op.WaitWindow(kFrameTitle);
  op.WaitUntil(
      [&] {
        return op.OnMain([] {
          CQelViewTab* view = GetMainView();
          auto* page = view ? dynamic_cast<CDlgTabAssessment*>(view->GetPage(kPageAssessments)) : nullptr;
          CLeftView* tree = GetTreeWindow();
          CProjectTreeNode* group = tree ? tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup) : nullptr;
          return TreeGroupText("Testees") == "Testees [1]" && page && group && group->GetChildCount() == 1 &&
                 group->GetChild(0)->m_name == page->GetCurrentTestee();
        });
      },
      "the tree's \"Testees [1]\", the Assessments page's current testee");
  op.Click(Labelled("<- Refresh Project Tree"), "<- Refresh Project Tree");
  const std::string wanted = "Testees [" + std::to_string(std::size(kTestees)) + "]";
  op.WaitUntil(
      [&] {
        return op.OnMain([wanted] {
          wxTopLevelWindow* top = Operator::ShownTopLevel(kFrameTitle);
          const std::vector<std::string> testees =
              top ? ListRows(OnPage(kTesteesPage, CDlgTabTestee::kIdTestees)(top)) : std::vector<std::string>();
          return TreeGroupText("Testees") == wanted && std::all_of(std::begin(kTestees), std::end(kTestees),
                                                                   [&](const char* id) { return Holds(testees, id); });
        });
      },
      "the tree's \"" + wanted + "\" with the page's testees");
}

// Step 4: on a workstation whose sound device cannot be opened the
// operator presses Test for Tapping, whose beeps the testee must hear: the
// program refuses it in a message the operator sees (no testee's screen
// over it; the topmost window) and answers with Return; no run goes on.
void RefuseTestWithoutSound(Operator& op) {
  op.SetStep("4 no sound device: the Tapping test is refused");
  SelectTesteeModelTaskPart(op, kTestees[0], std::string(), kRoadTasks[0], 1);
  test::XWindows screen;
  if (!screen.Ok()) op.Fail("no X server to look at");
  // The sound device is gone (the disk driver's file lies in a folder that
  // does not exist); what the program shows is noted as it shows it.
  auto seen = std::make_shared<std::vector<SeenMessage>>();
  auto shown = std::make_shared<PromptHandler>();
  const std::string kept = op.OnMain([seen, shown] {
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    std::string before = file ? file : "";
    ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/qel/out.raw", 1);
    *shown = SetPromptHandler(nullptr);
    PromptHandler boxes = *shown;
    SetPromptHandler([seen, boxes](const std::string& text, const std::string& caption, unsigned style) {
      CQelProgram* program = GetProgram();
      const bool up = program && program->Host().Display().GetWndDD()->GetWindow() != nullptr;
      seen->push_back({text, up});
      return boxes(text, caption, style);
    });
    return before;
  });
  auto restore = [&] {
    op.OnMain([kept, shown] {
      ::setenv("SDL_DISKAUDIOFILE", kept.c_str(), 1);
      SetPromptHandler(*shown);
      return true;
    });
  };
  const std::string refusal = NoSoundDeviceText(kRoadTasks[0].name);
  try {
    op.WaitWindow(kFrameTitle);
    op.Click(OnPage(kPageAssessments, CDlgTabAssessment::kIdTest), "Test");
    // A machine without real-time timing says so first.
    for (;;) {
      const XTopWindow box = op.WaitWindow(kMessageBoxTitle, true);
      const SeenMessage last = op.OnMain([seen] { return seen->empty() ? SeenMessage() : seen->back(); });
      if (last.text == kNoRealTimeWarning) {
        op.AcknowledgeMessage("no real-time timing");
        continue;
      }
      if (last.text != refusal) op.Fail("the message shown is \"" + last.text + "\"");
      if (last.testeeScreenUp || TesteeScreenUp(op)) op.Fail("the testee's screen is up with the refusal");
      const std::vector<test::XTopWindow> viewable = screen.Viewable();
      if (viewable.empty() || viewable.back().id != box.id) op.Fail("the refusal is not the topmost window");
      op.SetWindow(std::string(kMessageBoxTitle) + "\" message box (no sound device)");
      op.PressKey("Return");
      op.WaitGone(box);
      break;
    }
    op.WaitWindow(kFrameTitle);
    if (RunInProgress(op) || TesteeScreenUp(op)) op.Fail("a run goes on after the refusal");
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace qel::road
