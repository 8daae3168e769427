/*
 * Hosts the project tree in a wxTreeCtrl. A private adapter lets the tree nodes create, update,
 * delete, expand and select control items through opaque item pointers. The view routes expand and
 * collapse events, double clicks, notify codes and tooltip requests to the project tree. Notify
 * codes refresh parts of the tree under the current testee filter, replace or clear the filter,
 * relabel, or select a named item. The first view built registers itself as the program's tree
 * window until it is destroyed.
 */
#include "ui/ui/LeftView.h"

#include <wx/imaglist.h>
#include <wx/utils.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/ui/AppImageLists.h"

namespace qel {

namespace {

// Holds the first CLeftView constructed; its destructor clears it.
CLeftView* g_treeWindow = nullptr;

constexpr const char* kToolTipNoProject =
    "After opening a project it's content will be shown as a tree in this window.";
// GetToolTipText replaces the %s with the project path.
constexpr const char* kToolTipProject =
    "Here is a view of content of project: \"%s\".\r\nThis tree view can be filtered not for all testees in the "
    "project but only for selected testee by clicking \r\n'<- Filter tree' button in the 'Assessments' or 'Testees' "
    "Tabs \r\nor \r\n'<- Filter tree (by marked)' \r\nor \r\n'<- Filter tree (selected)' buttons in the 'Find "
    "testee' dialog.";
// Added to the project tip only while the tree is not the full tree.
constexpr const char* kToolTipRefresh =
    "\r\nFull content of project can be refreshed by clicking \r\n'<- Refresh full project tree' button in the right "
    "view window.";

// Turns an item pointer handed out by TreeItems back into a control item id.
wxTreeItemId Id(void* item) { return wxTreeItemId(item); }

}  // namespace

// ---- the control as the nodes use it ----------------------------------------------------------------

class CLeftView::TreeItems final : public IProjectTreeItems {
 public:
  // The adapter holds the control by reference, so the view's destructor clears the nodes' pointer
  // to it first.
  explicit TreeItems(wxTreeCtrl& tree) : m_tree(tree) {}

  void* InsertItem(void* parent, bool first, const std::string& text, int image, bool hasChildren) override {
    // An item made with its text is measured when it is first drawn, not now.
    const int shown = Shown(image);
    wxTreeItemId item;
    // A null parent means the root: an existing root is reused, so a second root insert returns
    // the same item and ignores the new text and image.
    if (!parent) item = m_tree.GetRootItem().IsOk() ? m_tree.GetRootItem() : m_tree.AddRoot(ToWx(text), shown, shown);
    else if (first) item = m_tree.PrependItem(Id(parent), ToWx(text), shown, shown);
    else item = m_tree.AppendItem(Id(parent), ToWx(text), shown, shown);
    // Marking children lets the control show an expand button before any child exists.
    if (hasChildren) m_tree.SetItemHasChildren(item, true);
    return item.GetID();
  }
  void SetItem(void* item, const std::string& text, int image, bool hasChildren) override {
    // The control measures an item at each change: only changes are made.
    const wxTreeItemId id = Id(item);
    const wxString wxText = ToWx(text);
    if (m_tree.GetItemText(id) != wxText) m_tree.SetItemText(id, wxText);
    const int shown = Shown(image);
    // Only the normal icon is compared, but the normal and selected icons are set together, so the
    // item keeps its icon when selected.
    if (m_tree.GetItemImage(id, wxTreeItemIcon_Normal) != shown) {
      m_tree.SetItemImage(id, shown, wxTreeItemIcon_Normal);
      m_tree.SetItemImage(id, shown, wxTreeItemIcon_Selected);
    }
    if (m_tree.ItemHasChildren(id) != hasChildren) m_tree.SetItemHasChildren(id, hasChildren);
  }
  void DeleteItem(void* item) override { m_tree.Delete(Id(item)); }
  void DeleteChildren(void* item) override { m_tree.DeleteChildren(Id(item)); }
  void DeleteAllItems() override { m_tree.DeleteAllItems(); }
  // With no image list, or an index the list lacks, the result is -1 and the item shows no icon;
  // for example, image 40 with a 30-image list shows none.
  int Shown(int image) const {
    wxImageList* icons = m_tree.GetImageList();
    return icons && image >= 0 && image < icons->GetImageCount() ? image : -1;
  }
  void Expand(void* item, bool expand) override {
    if (expand) m_tree.Expand(Id(item));
    else m_tree.Collapse(Id(item));
  }
  bool IsExpanded(void* item) const override { return m_tree.IsExpanded(Id(item)); }
  void SelectItem(void* item) override {
    // Scrolling and expanding the ancestors first makes the selected item visible.
    m_tree.EnsureVisible(Id(item));
    m_tree.SelectItem(Id(item));
  }

 private:
  wxTreeCtrl& m_tree;
};

CLeftView* GetTreeWindow() { return g_treeWindow; }

CLeftView::CLeftView(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE | wxBORDER_SUNKEN) {
  // Set before any item exists, so Shown has a list to check image indices against.
  if (wxImageList* icons = GetAppSmallImageList()) SetImageList(icons);
  m_items = std::make_unique<TreeItems>(*this);
  // The nodes reach the control only through this pointer, which the destructor nulls.
  m_tree.m_context.items = m_items.get();
  // Only the first view registers; a later view leaves the global as it is.
  if (!g_treeWindow) g_treeWindow = this;
  Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) {
    wxBusyCursor wait;
    // The project tree is told before the control expands, so it can fill the children first; Skip
    // lets the control go on.
    m_tree.OnExpanding(event.GetItem().GetID(), true);
    event.Skip();
  });
  Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) {
    m_tree.OnExpanding(event.GetItem().GetID(), false);
    event.Skip();
  });
  Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
    OpenItem(event.GetItem());
    event.Skip();  // the control expands or collapses as usual
  });
  // The reply of OnNotifyCode becomes the event's result, so senders get the relabel answer.
  Bind(QEL_EVT_NOTIFY,
       [this](CQelNotifyEvent& event) { event.SetResult(OnNotifyCode(event.GetCode(), event.GetPayload())); });
  // A label the pane cuts reads whole in the tip while the pointer rests
  // on it: the control asks for the tip of the item under the pointer, and
  // off the items the tip tells of the project again.
  Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) { event.SetToolTip(ToWx(TipOf(event.GetItem()))); });
  // The tip is set only when its text changes, not on every mouse move.
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    const wxString tip = ToWx(TipAt(event.GetPosition()));
    if (wxWindow::GetToolTipText() != tip) SetToolTip(tip);
    event.Skip();
  });
  // The path is still empty here, so a new view shows the no-project state until SetProject.
  BuildRoot();
}

CLeftView::~CLeftView() {
  // The nodes forget their items before the control goes.
  m_tree.m_context.items = nullptr;
  if (g_treeWindow == this) g_treeWindow = nullptr;
}

void CLeftView::SetProject(CProjectData* cache, const std::string& path) {
  m_tree.m_context.cache = cache;
  // Without a cache the path is dropped, so the tip and the next rebuild treat the view as having
  // no project.
  m_path = cache ? path : std::string();
  m_filter = CTesteeFilter();
  BuildRoot();
  Refresh(kTreeAll, &m_filter);
}

// Keeps the cache pointer and changes only the path; SetProject also clears the filter.
void CLeftView::ShowProjectAt(const std::string& path) { SetProject(m_tree.m_context.cache, path); }

void CLeftView::BuildRoot() {
  wxBusyCursor wait;
  // The 32-pixel icons while the document asks for large ones, else the 16-pixel ones.
  wxImageList* icons = m_largeIcons && m_largeIcons() ? GetAppLargeImageList() : GetAppSmallImageList();
  // The list is set only when it differs from the current one.
  if (icons && icons != GetImageList()) SetImageList(icons);
  // The CFR mode is read again at each rebuild and refresh, so a change of mode shows at the next
  // one.
  m_tree.m_context.cfrMode = CfrMode();
  m_tree.BuildRoot(m_path);
  UpdateToolTip();
}

bool CLeftView::Refresh(uint32_t mask, const CTesteeFilter* filter) {
  wxBusyCursor wait;
  m_tree.m_context.cfrMode = CfrMode();
  const bool outdated = m_tree.Refresh(mask, filter, m_path);
  UpdateToolTip();
  return outdated;
}

bool CLeftView::RefreshLabels(uint32_t mask) { return m_tree.RefreshLabels(mask); }

intptr_t CLeftView::OnNotifyCode(int code, intptr_t payload) {
  // Only the select codes read the payload as an assessment notice; the filter codes read it as a
  // filter instead.
  const auto* notice = reinterpret_cast<const QelAssessmentNotice*>(payload);
  switch (code) {
    case kTreeRefreshUsers:
    case kTreeRefreshUsers2:
      Refresh(kTreeUsers, &m_filter);
      break;
    case kTreeRefreshCodes:
    case kTreeRefreshCodes2:
      Refresh(kTreeCodes, &m_filter);
      break;
    case kTreeRefreshModels:
    case kTreeRefreshModels2:
      Refresh(kTreeModels, &m_filter);
      break;
    case kTreeRefreshTestees:
      Refresh(kTreeTestees, &m_filter);
      break;
    case kTreeRefreshScores:
      Refresh(kTreeScores, &m_filter);
      break;
    // Clears the filter and marks the tree full, so the tip drops the refresh hint.
    case kTreeFullTree:
      m_filter = CTesteeFilter();
      m_tree.m_fullTree = true;
      Refresh(kTreeAll, &m_filter);
      break;
    case kTreeRebuild:
      BuildRoot();
      Refresh(kTreeAll, &m_filter);
      break;
    case kTreeFilter:
    case kTreeFilterTestees:
      // A null filter payload leaves the filter and the tree untouched.
      if (!payload) break;
      m_filter = *reinterpret_cast<const CTesteeFilter*>(payload);
      m_tree.m_fullTree = false;
      // kTreeFilter refreshes every part; kTreeFilterTestees refreshes only testees and score
      // sets.
      Refresh(code == kTreeFilter ? kTreeAll : (kTreeTestees | kTreeScores), &m_filter);
      break;
    case kTreeRelabelTestees:
      // The relabel codes reply 1 or 0 from RefreshLabels; every other code replies 0.
      return RefreshLabels(kTreeTestees) ? 1 : 0;
    case kTreeRelabelScores:
      return RefreshLabels(kTreeScores) ? 1 : 0;
    case kTreeSelectTestee:
      if (notice) m_tree.SelectTestee(notice->testeeCode);
      break;
    case kTreeSelectModel:
      if (notice) m_tree.SelectModel(notice->modelName);
      break;
    case kTreeSelectTask:
      if (notice) m_tree.SelectTask(notice->modelName, notice->taskCode);
      break;
    case kTreeSelectScore:
      if (notice) m_tree.SelectScoreSet(notice->testeeCode, notice->modelName, notice->taskCode, notice->assessment);
      break;
    default:
      break;
  }
  return 0;
}

void CLeftView::OpenItem(const wxTreeItemId& item) {
  // Plain mode has no login: there the operator may act without one.
  const bool may =
      m_state ? OperatorMayAct(m_state->IsLoggedIn(), m_state->IsCfrMode(), m_state->IsRunInProgress()) : true;
  if (!may || !m_actions || !m_tree.m_context.cache || !item.IsOk()) return;
  CProjectTreeNode::ItemInfo info;
  // Only the kinds below open anything; any other kind is ignored.
  switch (m_tree.m_root.GetItemInfo(item.GetID(), true, &info)) {
    case CProjectTreeNode::kUser:
      m_actions->ViewUser(info.user);
      break;
    case CProjectTreeNode::kCode:
      m_actions->ViewTesteeCode(info.testee);
      break;
    case CProjectTreeNode::kTestee:
      m_actions->ViewTestee(info.testee);
      break;
    case CProjectTreeNode::kTask:
      m_actions->ViewTask(info.model, info.task);
      break;
    case CProjectTreeNode::kScoreSet:
      // A score set numbered 0 opens nothing.
      if (info.number != 0) m_actions->ViewScore(info.testee, info.model, info.task, info.number);
      break;
    default:
      break;
  }
}

std::string CLeftView::GetToolTipText() const {
  if (!m_tree.m_context.cache) return kToolTipNoProject;
  std::string text(kToolTipProject);
  // Only the first %s is replaced, so a %s inside the path itself stays as it is.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, m_path);
  if (!m_tree.m_fullTree) text += kToolTipRefresh;
  return text;
}

std::string CLeftView::TipOf(const wxTreeItemId& item) const {
  wxRect label;
  // The text-only rectangle counts as cut when it starts left of the client area or reaches its
  // right edge; for example, with a client width of 200, a label whose right is 200 is cut.
  if (item.IsOk() && GetBoundingRect(item, label, true) && (label.x < 0 || label.GetRight() >= GetClientSize().x)) {
    return GetItemText(item).utf8_string();
  }
  return GetToolTipText();
}

std::string CLeftView::TipAt(const wxPoint& point) const {
  int flags = 0;
  const wxTreeItemId item = HitTest(point, flags);
  // Only a hit on the label or the icon counts as on an item; a hit on the indent or right of the
  // label gives the project tip.
  return TipOf(item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)) ? item
                                                                                                 : wxTreeItemId());
}

// The pointer is read in screen coordinates and converted, since this runs outside mouse events,
// after builds and refreshes.
void CLeftView::UpdateToolTip() { SetToolTip(ToWx(TipAt(ScreenToClient(wxGetMousePosition())))); }

}  // namespace qel
