// The steps of the road in the project tree, the left pane of the main
// window: the audited project's users under "Users", and a double click on
// the user, on a testee and on a score set opening the item's dialog. A
// branch that is closed is opened with a double click on it, as the
// operator opens it.
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <cstdlib>

#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgUser.h"
#include "app/tests/road/RoadSteps.h"
#include "scores/ui/DlgScore.h"
#include "ui/ui/MainFrame.h"

namespace qel::road {
namespace {

constexpr char kViewUserTitle[] = ": View currently logged user";
constexpr char kViewTesteeTitle[] = "View Testee data";
constexpr char kSavedScoresTitle[] = "Saved Scores";

// The tree of the main window.
wxTreeCtrl* TreeOf(wxTopLevelWindow* top) {
  auto* frame = dynamic_cast<CMainFrame*>(top);
  return frame ? dynamic_cast<wxTreeCtrl*>(frame->GetTreePane()) : nullptr;
}

Locator TreePane() {
  return [](wxTopLevelWindow* top) -> wxWindow* { return TreeOf(top); };
}

// An item's name: its text up to the first blank (the label follows it).
std::string NameOf(const wxTreeCtrl& tree, const wxTreeItemId& item) {
  const std::string text = tree.GetItemText(item).utf8_string();
  return text.substr(0, text.find(' '));
}

// The item reached from the root through the children of these names; not
// ok when one of them has no item (its branch closed or not there).
wxTreeItemId ItemAt(const wxTreeCtrl* tree, const std::vector<std::string>& path) {
  if (!tree) return wxTreeItemId();
  wxTreeItemId item = tree->GetRootItem();
  for (const std::string& name : path) {
    if (!item.IsOk()) return item;
    wxTreeItemIdValue cookie;
    wxTreeItemId child = tree->GetFirstChild(item, cookie);
    while (child.IsOk() && NameOf(*tree, child) != name) child = tree->GetNextChild(item, cookie);
    item = child;
  }
  return item;
}

std::string PathText(const std::vector<std::string>& path) {
  std::string text;
  for (const std::string& name : path) text += (text.empty() ? "" : " > ") + name;
  return "\"" + text + "\" in the project tree";
}

// Where the operator double-clicks an item: on the start of its text,
// which must be within the pane.
PointIn ItemPoint(const std::vector<std::string>& path) {
  return [path](wxWindow* control) -> std::optional<wxPoint> {
    auto* tree = dynamic_cast<wxTreeCtrl*>(control);
    const wxTreeItemId item = ItemAt(tree, path);
    wxRect rect;
    if (!item.IsOk() || !tree->GetBoundingRect(item, rect, true)) return std::nullopt;
    constexpr int kIntoText = 8;
    const wxPoint point(rect.x + std::min(kIntoText, rect.width / 2), rect.y + rect.height / 2);
    if (!wxRect(tree->GetClientSize()).Contains(point)) return std::nullopt;
    return point;
  };
}

// The texts of an item's children, as the tree shows them.
std::vector<std::string> ChildTexts(Operator& op, const std::vector<std::string>& path) {
  return op.OnMain([path] {
    std::vector<std::string> texts;
    wxTreeCtrl* tree = TreeOf(Operator::ShownTopLevel(kFrameTitle));
    const wxTreeItemId item = ItemAt(tree, path);
    if (!item.IsOk()) return texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
      texts.push_back(tree->GetItemText(child).utf8_string());
    }
    return texts;
  });
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "\"" : ", \"") + text + "\"";
  return joined;
}

// The branch opened by a double click when it is closed.
void OpenBranch(Operator& op, const std::vector<std::string>& path) {
  op.WaitWindow(kFrameTitle);
  auto open = [&op, path] {
    return op.OnMain([path] {
      wxTreeCtrl* tree = TreeOf(Operator::ShownTopLevel(kFrameTitle));
      const wxTreeItemId item = ItemAt(tree, path);
      return item.IsOk() && tree->IsExpanded(item);
    });
  };
  if (open()) return;
  op.DoubleClick(TreePane(), PathText(path), ItemPoint(path));
  op.WaitUntil(open, PathText(path) + " to open");
}

// The branches down to the item opened, then the item double-clicked.
void DoubleClickItem(Operator& op, const std::vector<std::string>& path) {
  for (size_t depth = 1; depth < path.size(); ++depth) {
    OpenBranch(op, std::vector<std::string>(path.begin(), path.begin() + static_cast<long>(depth)));
  }
  op.WaitWindow(kFrameTitle);
  op.DoubleClick(TreePane(), PathText(path), ItemPoint(path));
}

// The splitter between the tree and the main view, and where its sash is.
Locator Splitter() {
  return [](wxTopLevelWindow* top) -> wxWindow* {
    auto* frame = dynamic_cast<CMainFrame*>(top);
    return frame ? frame->GetSplitter() : nullptr;
  };
}
PointIn SashPoint() {
  return [](wxWindow* control) -> std::optional<wxPoint> {
    auto* splitter = wxDynamicCast(control, wxSplitterWindow);
    if (!splitter) return std::nullopt;
    return wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2);
  };
}
int SashPosition(Operator& op) {
  return op.OnMain([] {
    auto* frame = dynamic_cast<CMainFrame*>(Operator::ShownTopLevel(kFrameTitle));
    return frame ? frame->GetSplitter()->GetSashPosition() : -1;
  });
}

// The operator drags the sash between the tree and the main view to the
// position (within a few pixels).
void MoveSash(Operator& op, int position) {
  op.WaitWindow(kFrameTitle);
  const int from = SashPosition(op);
  constexpr int kSlack = 4;
  if (std::abs(from - position) <= kSlack) return;
  op.Drag(Splitter(), "the sash beside the project tree", SashPoint(), position - from, 0);
  op.WaitUntil([&] { return std::abs(SashPosition(op) - position) <= kSlack; },
               "the sash to stand at " + std::to_string(position));
}

}  // namespace

// Step 2: the audited project shows its users first, under "Users": the
// operator who made it. A double click on the user shows the user's record.
void SeeUsersInTree(Operator& op) {
  op.SetStep("2 the project tree shows the audited project's users");
  op.WaitWindow(kFrameTitle);
  const std::vector<std::string> groups = ChildTexts(op, {});
  if (groups.empty() || groups.front() != "Users [1]") {
    op.Fail("the project tree's groups are " + Joined(groups) + ", not \"Users [1]\" first");
  }
  OpenBranch(op, {"Users"});
  const std::vector<std::string> users = ChildTexts(op, {"Users"});
  const std::string registered = std::string(kUserId) + " [REGISTERED:";
  const std::string names = std::string(", ") + kFirstName + ", " + kSurname + "]";
  if (users.size() != 1 || users[0].rfind(registered, 0) != 0 || users[0].size() < names.size() ||
      users[0].compare(users[0].size() - names.size(), names.size(), names) != 0) {
    op.Fail("the users group lists " + Joined(users));
  }
  DoubleClickItem(op, {"Users", kUserId});
  const XTopWindow dialog = op.WaitWindow(kViewUserTitle);
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        auto* id = wxDynamicCast(top->FindWindow(CDlgUser::kIdUserId), wxTextCtrl);
        return id && id->GetValue().utf8_string() == kUserId;
      },
      "the user's record to show the user's Id");
  op.Click(wxID_CANCEL, "Cancel");
  op.WaitGone(dialog);
}

// Step 3: a double click on the first testee under "Testees" shows the
// testee's record.
void OpenTesteeFromTree(Operator& op) {
  op.SetStep("3 the project tree opens a testee");
  DoubleClickItem(op, {"Testees", kTestees[0]});
  const XTopWindow dialog = op.WaitWindow(kViewTesteeTitle);
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        auto* shown = dynamic_cast<CDlgTestee*>(top);
        return shown && shown->Record().m_testee == kTestees[0] && shown->Record().m_code == kCode;
      },
      "the testee's record of " + std::string(kTestees[0]));
  op.Click(wxID_CANCEL, "Close");
  op.WaitGone(dialog);
}

// Step 5: under "Scores", the first testee's Tapping score set of the road's
// model: a double click shows the saved score.
void OpenScoreFromTree(Operator& op) {
  op.SetStep("5 the project tree opens a score set");
  // The score sets stand deep in the tree: the operator widens its pane to
  // reach them, and gives the main view its width back afterwards.
  constexpr int kWideTree = 360;
  const int narrow = SashPosition(op);
  if (narrow < kWideTree) MoveSash(op, kWideTree);
  DoubleClickItem(op, {"Scores", kTestees[0], kRoadModelName, "TP", "1"});
  const XTopWindow dialog = op.WaitWindow(kSavedScoresTitle);
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        auto* shown = dynamic_cast<CDlgScore*>(top);
        if (!shown) return false;
        const CScoreDocument& doc = shown->Document();
        return doc.m_testee == kTestees[0] && doc.m_model == kRoadModelName && doc.m_taskId == "TP" &&
               doc.m_assessment == 1 && doc.Sheet().VariableCount() > 0;
      },
      "the saved Tapping score of " + std::string(kTestees[0]));
  op.Click(Labelled("Close"), "Close");
  op.WaitGone(dialog);
  if (narrow < kWideTree) MoveSash(op, narrow);
}

}  // namespace qel::road
