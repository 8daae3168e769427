/*
 * Builds the program's main window: menus, a toolbar, a status bar whose lock-key panes follow the
 * keyboard, and a splitter with the tree pane on the left and the tabbed main view on the right.
 * Many commands are offered to the view's handler before the frame's own, and the login, print and
 * refresh notifications are relayed to the view. The shared QelWindowState is read twice: by the
 * constructor for the sash width, and by the first ActivateFrame for the frame's rectangle and its
 * maximized or minimized state. It is written by SavePlacement when the frame closes.
 */
#include "ui/ui/MainFrame.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <gdk/gdk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/NotifyCodes.h"
#include "common/ui/MainWindows.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WholeOnScreen.h"
#include "core/startup/AppStartup.h"
#include "ui/MainWindowRules.h"
#include "ui/ProjectTree.h"
#include "ui/ui/DlgAbout.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

// Only the constructor reads this, so SetTreePaneFactory must be called before a CMainFrame is
// built; while it is null the tree pane is an empty wxPanel.
TreePaneFactory g_treeFactory = nullptr;
constexpr const char* kFrameTitle = "Qel Task Battery";
constexpr int kStatusPanes = kStatusPaneCount;
// The smallest frame that shows the toolbar, the view's controls and every
// tab; smaller screens give their whole work area.
constexpr int kMinFrameWidth = 960;
constexpr int kMinFrameHeight = 640;

// The framework's commands under wx's own ids.
int WxCommandId(int command) {
  // Stock ids let wx and the document manager's own handlers receive these commands, and a menu
  // item and a toolbar button with the same command share one id; every other command gets the
  // program's MenuId.
  switch (command) {
    case kCmdFileNew:
      return wxID_NEW;
    case kCmdFileOpen:
      return wxID_OPEN;
    case kCmdFileSave:
      return wxID_SAVE;
    case kCmdFilePrint:
      return wxID_PRINT;
    case kCmdFilePrintPreview:
      return wxID_PREVIEW;
    case kCmdAppAbout:
      return wxID_ABOUT;
    case kCmdContextHelp:
      return wxID_CONTEXT_HELP;
    default:
      return MenuId(command);
  }
}

wxArtID ToolIcon(int command) {
  // A command not listed here gets the list-view icon.
  switch (command) {
    case kCmdFileNew:
      return wxART_NEW;
    case kCmdFileOpen:
      return wxART_FILE_OPEN;
    case kCmdFileSave:
      return wxART_FILE_SAVE;
    case kCmdFilePrint:
      return wxART_PRINT;
    case kCmdFilePrintPreview:
      return wxART_FIND;
    case kCmdAppAbout:
      return wxART_INFORMATION;
    case kCmdContextHelp:
      return wxART_HELP;
    case kCmdProjectNew:
      return wxART_NEW_DIR;
    case kCmdProjectConvert:
      return wxART_REDO;
    case kCmdSystemUsers:
      return wxART_HELP_SETTINGS;
    case kCmdAddLoggedUser:
      return wxART_PLUS;
    case kCmdLoginProjectUser:
      return wxART_GO_FORWARD;
    default:
      return wxART_LIST_VIEW;
  }
}

}  // namespace

void SetTreePaneFactory(TreePaneFactory factory) { g_treeFactory = factory; }

CPersistentFrame::CPersistentFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title) {}

CMainFrame::CMainFrame(wxDocManager* manager, QelWindowState* state)
    : CPersistentFrame(manager, kFrameTitle), m_state(state) {
  // The destructor clears this registration only while it still names this frame.
  SetMainFrameWindow(this);
  CreateMenus();
  CreateToolbar();
  CreateStatusBar(kStatusPanes);
  // The initializer needs kStatusPaneCount to be at least four. The first pane's -1 gives it
  // whatever width the fixed 50, 50 and 80 pixel panes leave.
  const int widths[kStatusPanes] = {-1, 50, 50, 80};
  SetStatusWidths(kStatusPanes, widths);
  // The lock keys' panes follow the keyboard, whichever window has the focus.
  if (GdkDisplay* display = gdk_display_get_default()) {
    m_keymap = gdk_keymap_get_for_display(display);
    // The swapped connect passes the frame as the callback's first argument, and the unary plus
    // turns the capture-less lambda into a plain function pointer that G_CALLBACK can cast. The
    // handler id is kept for the destructor.
    m_keymapHandler =
        g_signal_connect_swapped(m_keymap, "state-changed",
                                 G_CALLBACK(+[](CMainFrame* frame, GdkKeymap*) { frame->UpdateLockKeyPanes(); }), this);
  }
  // This sets the panes once before any change signal arrives; without a display the keymap stays
  // null and all three panes read as off.
  UpdateLockKeyPanes();

  m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
  m_splitter->SetMinimumPaneSize(kMinPaneSize);
  m_treePane = g_treeFactory ? g_treeFactory(m_splitter) : nullptr;
  if (!m_treePane) m_treePane = new wxPanel(m_splitter, wxID_ANY);
  // Only a CLeftView pane asks the frame which icon size to use; with no current document the
  // answer is false.
  if (auto* tree = dynamic_cast<CLeftView*>(m_treePane)) {
    tree->SetLargeIconsQuery([this] {
      const CQelDoc* doc = CurrentDocument();
      return doc && doc->GetLargeIcons();
    });
  }
  m_view = new CQelViewTab(m_splitter);
  SetMainViewWindow(m_view);
  m_view->SetTreeWindow(m_treePane);
  m_view->SetLoggedUserText(GetCurrentUserId());
  // The width an earlier session left the tree pane at; the first start's
  // fits the tree's texts.
  const int pane = m_state && m_state->placed ? m_state->rect.pane1 : OpeningTreeWidth();
  // The sash is never placed below the minimum pane size: for example, a stored width of 4 opens
  // at 10.
  m_splitter->SplitVertically(m_treePane, m_view, pane > kMinPaneSize ? pane : kMinPaneSize);
  SetTitle(kFrameTitle);

  Bind(QEL_EVT_NOTIFY, &CMainFrame::OnNotify, this);
  Bind(wxEVT_MENU, &CMainFrame::OnLargeIcons, this, MenuId(kCmdLargeIcons));
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  // Click-for-help: the toolbar's "Help" or Shift+F1; the control clicked
  // next shows its pop-up, and help mode ends with that click.
  Bind(wxEVT_MENU, &CMainFrame::OnContextHelp, this, wxID_CONTEXT_HELP);
  // Keeps the context-help tool and its accelerator enabled at all times.
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, wxID_CONTEXT_HELP);
  // Shift+F1 sends the same id as the toolbar's Help button, so both reach OnContextHelp.
  wxAcceleratorEntry contextHelp(wxACCEL_SHIFT, WXK_F1, wxID_CONTEXT_HELP);
  SetAcceleratorTable(wxAcceleratorTable(1, &contextHelp));
  Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        CDlgAbout about(this);
        about.ShowModal();
      },
      wxID_ABOUT);
  // Commands the view rules reach it whichever window has the focus.
  for (int command = kCmdSystemConfig; command <= kCmdFontSetup; ++command) {
    if (command == kCmdLargeIcons || command == kCmdFontSetup) continue;
    const int id = MenuId(command);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
          if (!m_view->GetEventHandler()->ProcessEventLocally(event)) event.Skip();
        },
        id);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
          if (!m_view->GetEventHandler()->ProcessEventLocally(event)) event.Skip();
        },
        id);
  }
}

CMainFrame::~CMainFrame() {
  // The signal is disconnected first, so the keymap can never call back into a destroyed frame.
  if (m_keymap && m_keymapHandler) g_signal_handler_disconnect(m_keymap, m_keymapHandler);
  if (GetMainFrameWindow() == this) SetMainFrameWindow(nullptr);
  if (GetMainViewWindow() == m_view) SetMainViewWindow(nullptr);
}

bool CMainFrame::TryBefore(wxEvent& event) {
  // When the view does not handle New, the usual order applies and the document manager gets it.
  if (event.GetEventType() == wxEVT_MENU && event.GetId() == wxID_NEW && m_view &&
      m_view->GetEventHandler()->ProcessEventLocally(event)) {
    return true;
  }
  return CPersistentFrame::TryBefore(event);
}

void CMainFrame::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(wxID_NEW, "&New Model\tCtrl+N", "Create a new Qel model");
  file->Append(wxID_OPEN, "&Open Model...\tCtrl+O", "Open an existing Qel model");
  file->Append(wxID_SAVE, "&Save Model\tCtrl+S", "Save the active Qel model");
  file->Append(wxID_SAVEAS, "Save Model &As...", "Save the active Qel model with a new name");
  file->AppendSeparator();
  file->Append(wxID_PRINT, "&Print Model...\tCtrl+P", "Print the active Qel model");
  file->Append(wxID_PREVIEW, "Print Model Pre&view", "Display full pages");
  file->Append(wxID_PAGE_SETUP, "Pa&ge Setup...", "Change the printing margins and paper");
  file->Append(MenuId(kCmdFontSetup), "Font Setup...", "Change the printing font");
  file->AppendSeparator();
  file->Append(wxID_EXIT, "E&xit", "Quit the program");
  // The manager can be null; the file history is then not attached to the menu.
  if (wxDocManager* manager = GetDocumentManager()) {
    manager->FileHistoryUseMenu(file);
    manager->FileHistoryAddFilesToMenu(file);
  }

  auto* view = new wxMenu;
  view->AppendCheckItem(MenuId(kCmdLargeIcons), "&Large icons", "Show the project tree with large icons");

  auto* testee = new wxMenu;
  testee->Append(MenuId(kCmdTesteeNew), "New...", "Enter a new testee");
  testee->Append(MenuId(kCmdTesteeNewCode), "New code...", "Enter a new testee code");

  auto* project = new wxMenu;
  for (const QelCommandEntry& entry : ProjectMenuEntries(kCfrMode)) {
    // An entry whose command is 0 is a separator, and a null prompt becomes an empty help string.
    if (entry.command == 0) {
      project->AppendSeparator();
    } else {
      project->Append(MenuId(entry.command), entry.menuText, entry.prompt ? entry.prompt : "");
    }
  }

  auto* system = new wxMenu;
  system->Append(MenuId(kCmdSystemConfig), "&Config...", "Configure the response device, sound, display and options");
  // The Users item exists only in kCfrMode.
  if (kCfrMode) system->Append(MenuId(kCmdSystemUsers), "Users...", "Update Qel Users");

  auto* help = new wxMenu;
  help->Append(wxID_HELP_CONTENTS, "&Help Topics", "List the help topics");
  help->Append(wxID_ABOUT, "&About Qel...", "Display program information, version number and copyright");

  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(view, "&View");
  bar->Append(testee, "&Testee");
  bar->Append(project, "&Project");
  bar->Append(system, "&System");
  bar->Append(help, "&Help");
  SetMenuBar(bar);
}

void CMainFrame::CreateToolbar() {
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  for (const QelCommandEntry& entry : ToolbarEntries(kCfrMode)) {
    if (entry.command == 0) {
      bar->AddSeparator();
      continue;
    }
    // The tooltip serves both as the tool's label and as its short help; the prompt becomes the
    // long help shown in the status bar.
    bar->AddTool(WxCommandId(entry.command), entry.tooltip,
                 wxArtProvider::GetBitmapBundle(ToolIcon(entry.command), wxART_TOOLBAR), entry.tooltip, wxITEM_NORMAL);
    bar->SetToolLongHelp(WxCommandId(entry.command), entry.prompt);
  }
  // The tools do not appear until Realize is called.
  bar->Realize();
}

void CMainFrame::ActivateFrame() {
  // This block runs once; every later call only resyncs the Large icons check.
  if (m_firstActivation) {
    m_firstActivation = false;
    const int display = wxDisplay::GetFromWindow(this);
    // When the frame is on no display, the work area of display 0 is used.
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Large enough for every page's controls (the view's best size and the
    // frame's bars), at most the work area less the window manager's title
    // bar.
    const wxSize content = m_splitter->GetBestSize() + (GetSize() - GetClientSize());
    // Example: a content width of 800 is raised to 960, which fits a 1024-wide work area; on an
    // 800-wide area the result is capped at 800, the whole width.
    SetMinSize(wxSize(std::min(std::max(kMinFrameWidth, content.x), work.width),
                      std::min(std::max(kMinFrameHeight, content.y), work.height - kTitleBarRoom)));
    if (m_state) {
      const QelWindowRect& r = m_state->rect;
      // The stored rectangle holds edges, so it is turned into a width and height. It is applied
      // before Maximize, so the frame returns there when un-maximized.
      SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
      if (m_state->max) Maximize(true);
    }
    // The grown frame stays whole on the screen, its title bar included.
    if (!IsMaximized()) KeepWholeOnScreen(this);
    Show(true);
    // Iconizing comes after Show, so the frame is first shown and then minimized.
    if (m_state && m_state->icon) Iconize(true);
  }
  const CQelDoc* doc = CurrentDocument();
  // The check follows the current document, and is cleared when there is none.
  if (wxMenuBar* bar = GetMenuBar()) bar->Check(MenuId(kCmdLargeIcons), doc && doc->GetLargeIcons());
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
  // Once the first-time block has run, later activations only refresh the check. Before that, this
  // handler does not show the frame.
  if (event.GetActive() && !m_firstActivation) ActivateFrame();
  event.Skip();
}

int CMainFrame::OpeningTreeWidth() const {
  std::vector<TreePaneText> texts;
  TreePaneIndents indents;
  // Indents are read only from a wxTreeCtrl pane; other panes keep the TreePaneIndents defaults.
  // The icon width comes from image 0, or is 0 when the tree has no image list.
  if (auto* tree = wxDynamicCast(m_treePane, wxTreeCtrl)) {
    indents.spacing = static_cast<int>(tree->GetSpacing());
    indents.indent = static_cast<int>(tree->GetIndent());
    int height = 0;
    if (wxImageList* icons = tree->GetImageList()) icons->GetSize(0, indents.icon, height);
    else indents.icon = 0;
  }
  // The groups under the root, counts of up to three digits.
  constexpr int kCountDigits = 3;
  constexpr int kGroupLevel = 1;
  for (const std::string& group : CProjectTree::CountedGroupTexts(kCountDigits)) {
    // Each group text is measured in the pane's own font.
    texts.push_back({kGroupLevel, m_treePane->GetTextExtent(wxString::FromUTF8(group)).x});
  }
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  // The work area's width is passed so the opening width can be bounded by the screen.
  return OpeningTreePaneWidth(texts, indents, work.width);
}

void CMainFrame::SavePlacement() {
  if (!m_state) return;
  // Setting placed makes the next constructor use pane1 instead of measuring the tree texts.
  m_state->placed = true;
  m_state->rect.pane1 = m_splitter->GetSashPosition();
  // pane2 holds the splitter's height.
  m_state->rect.pane2 = m_splitter->GetSize().y;
  const bool minimized = IsIconized();
  const bool maximized = IsMaximized();
  m_state->icon = minimized ? 1 : 0;
  m_state->max = maximized ? 1 : 0;
  // When minimized or maximized, the rectangle is left alone, so the normal one stored earlier is
  // what the next ActivateFrame restores.
  if (!minimized && !maximized) {
    const wxRect rect = GetRect();
    m_state->rect.left = rect.x;
    m_state->rect.top = rect.y;
    m_state->rect.right = rect.x + rect.width;
    m_state->rect.bottom = rect.y + rect.height;
  }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  SavePlacement();
  // Skip lets the base frame's close handling run after the placement is stored.
  event.Skip();
}

void CMainFrame::UpdateLockKeyPanes() {
  // With no keymap every pane is shown as off.
  auto* keymap = static_cast<GdkKeymap*>(m_keymap);
  const struct {
    LockKey key;
    bool on;
  } panes[] = {{LockKey::kCaps, keymap && gdk_keymap_get_caps_lock_state(keymap)},
               {LockKey::kNum, keymap && gdk_keymap_get_num_lock_state(keymap)},
               {LockKey::kScroll, keymap && gdk_keymap_get_scroll_lock_state(keymap)}};
  wxStatusBar* bar = GetStatusBar();
  for (const auto& pane : panes) {
    const wxString text = LockKeyPaneText(pane.key, pane.on);
    // The text is written only when it differs, so repeated state signals do not redraw unchanged
    // panes.
    if (bar && bar->GetStatusText(LockKeyPane(pane.key)) != text) bar->SetStatusText(text, LockKeyPane(pane.key));
  }
}

CQelDoc* CMainFrame::CurrentDocument() const {
  wxDocManager* manager = GetDocumentManager();
  // Null when the manager is gone (see ForgetDocumentManager) or when the current document is not
  // a CQelDoc.
  return manager ? wxDynamicCast(manager->GetCurrentDocument(), CQelDoc) : nullptr;
}

void CMainFrame::OnLargeIcons(wxCommandEvent& event) {
  CQelDoc* doc = CurrentDocument();
  // With no document nothing is stored, and the next ActivateFrame puts the check back to
  // unchecked.
  if (!doc) return;
  doc->SetLargeIcons(event.IsChecked());
  if (m_treePane) PostNotify(m_treePane, kNotifyRebuildTreeIcons);
}

void CMainFrame::OnContextHelp(wxCommandEvent&) {
  // A second request while help mode's loop is running is ignored.
  if (m_inContextHelp) return;
  m_inContextHelp = true;
  {
    // Runs until the next click (or key), then hands the clicked control its help event.
    wxContextHelp help(this);
  }
  m_inContextHelp = false;
}

void CMainFrame::OnNotify(CQelNotifyEvent& event) {
  // Codes not handled here report 0 to the sender.
  intptr_t result = 0;
  switch (event.GetCode()) {
    case kNotifyLoginChanged:
      result = SendNotify(m_view, kNotifyLoginChanged, event.GetPayload());
      break;
    case kNotifyPrint:
    case kNotifyPrintDirect:
    case kNotifyPrintPreview: {
      CQelDoc* doc = CurrentDocument();
      const auto* request = reinterpret_cast<const QelPrintRequest*>(event.GetPayload());
      // The document holds the picture only while the synchronous send runs, and it is cleared
      // afterwards, because the request lives only for that call. A null payload still reaches the
      // view.
      if (doc && request) doc->SetPrintSource(request->picture, request->area);
      result = SendNotify(m_view, event.GetCode(), event.GetPayload());
      if (doc) doc->SetPrintSource(nullptr, wxRect());
      break;
    }
    case kNotifyRefreshViews:
      result = SendNotify(m_view, kNotifyRefreshViews, event.GetPayload());
      break;
    default:
      break;
  }
  // The view's answer, or 0, goes back to the sender.
  event.SetResult(result);
}

}  // namespace qel
