#include "display/ui/DlgDDBreak.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "common/RtfHtml.h"
#include "common/TextOrEmpty.h"
#include "common/ui/WxText.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DisplayMessage.h"
#include "display/ui/WndDD.h"

namespace qel {

using namespace qel::display;

CDlgDDBreak::CDlgDDBreak() = default;

CDlgDDBreak::~CDlgDDBreak() {
  if (m_dlg) {
    m_dlg->Unbind(wxEVT_DESTROY, &CDlgDDBreak::OnDestroy, this);
    m_dlg->Unbind(wxEVT_BUTTON, &CDlgDDBreak::OnButton, this);
    m_dlg->Unbind(wxEVT_CLOSE_WINDOW, &CDlgDDBreak::OnClose, this);
  }
}

bool CDlgDDBreak::Create(CWndDD* owner) {
  wxWindow* parent = owner ? owner->GetWindow() : nullptr;
  if (!parent || m_dlg) return false;
  m_expanded = false;
  SetState(kBreakRequested);
  m_ownerWindow = owner;

  wxDialog* dlg = new wxDialog();
  // Not resizable: the toolkit keeps the bar at the client size Layout asks
  // for, whatever frame a window manager puts around it.
  if (!dlg->Create(parent, wxID_ANY, "Break!", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP)) {
    delete dlg;
    m_ownerWindow = nullptr;
    return false;
  }
  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(dlg, wxID_CANCEL, "Continue"), 0, wxALL, 6);
  buttons->Add(new wxButton(dlg, wxID_OK, "Stop"), 0, wxALL, 6);
  buttons->Add(new wxButton(dlg, kIdHelp, "Help"), 0, wxALL, 6);
  buttons->Add(new wxButton(dlg, kIdShow, "Show"), 0, wxALL, 6);
  m_richEdit = new wxHtmlWindow(dlg, kIdText, wxDefaultPosition, wxSize(480, 180), wxHW_SCROLLBAR_AUTO);
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
  column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
  column->Add(m_richEdit, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
  dlg->SetSizer(column);
  // Escape is the testee's key that asks for a break: pressed again, or
  // held so that it repeats, while the bar has the focus, it must not
  // answer the break it opened ("Continue" is the bar's cancel button).
  dlg->SetEscapeId(wxID_NONE);
  dlg->Bind(wxEVT_BUTTON, &CDlgDDBreak::OnButton, this);
  dlg->Bind(wxEVT_CLOSE_WINDOW, &CDlgDDBreak::OnClose, this);
  dlg->Bind(wxEVT_DESTROY, &CDlgDDBreak::OnDestroy, this);
  m_dlg = dlg;
  // Collapsed: the buttons; expanded: the text below them too. Both are
  // heights of the bar's inside, known before any window manager frames it.
  const wxSize full = column->GetMinSize();
  m_width = full.x;
  m_heightCollapsed = buttons->GetMinSize().y;
  m_heightExpanded = full.y;
  Init();

  // At the top of the display, centred over it: over the monitor in full
  // screen (the display window itself may not be placed yet).
  wxRect area = parent->GetScreenRect();
  CDDDisplay* display = owner->GetDisplay();
  QelRect monitor;
  if (display && !display->IsWindowed()) display->GetRect(monitor, 0);
  if (!monitor.IsEmpty()) area = wxRect(monitor.left, monitor.top, monitor.Width(), monitor.Height());
  dlg->Move(area.x + (area.width - dlg->GetSize().x) / 2, area.y);
  // Shown at once: the toolkit holds back the first show of a window sized
  // from outside until the window manager tells the frame's size, and the
  // place asked for was lost on that way.
  dlg->Show();
  // The mouse goes to the middle of the top edge, ready for the buttons.
  dlg->WarpPointer(m_width / 2, 0);
  return true;
}

void CDlgDDBreak::Init() {
  m_richEdit->SetPage(ToWx(RtfToHtml(m_text)));
  Layout();
  CDDDisplay* display = m_ownerWindow ? m_ownerWindow->GetDisplay() : nullptr;
  if (wxWindow* show = m_dlg->FindWindow(kIdShow)) show->Enable(display && display->m_showButton);
  m_dlg->SetTitle(ToWx(TextOrEmpty(m_pszTitle)));
  SetState(kBreakOnScreen);
  if (m_ownerWindow) m_ownerWindow->ApplyCursor();
}

void CDlgDDBreak::Layout() {
  if (!m_dlg) return;
  // The text is hidden while collapsed. The inside is asked for, never the
  // outer size: that one holds a frame whose size only the window manager
  // knows, and only once it has framed the bar.
  m_richEdit->Show(m_expanded);
  m_dlg->SetClientSize(m_width, m_expanded ? m_heightExpanded : m_heightCollapsed);
  m_dlg->Layout();
  if (m_ownerWindow) m_ownerWindow->RestoreDisplay();
}

void CDlgDDBreak::ToggleText() {
  m_expanded = !m_expanded;
  Layout();
}

void CDlgDDBreak::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case wxID_CANCEL:
      Continue();
      break;
    case wxID_OK:
      Stop();
      break;
    case kIdHelp:
      ToggleText();
      break;
    case kIdShow:
      break;  // enabled on request; it has no action of its own
    default:
      event.Skip();
      break;
  }
}

void CDlgDDBreak::OnClose(wxCloseEvent&) { Continue(); }

void CDlgDDBreak::OnDestroy(wxWindowDestroyEvent& event) {
  event.Skip();
  if (event.GetEventObject() == m_dlg) {
    m_dlg = nullptr;
    m_richEdit = nullptr;
    m_ownerWindow = nullptr;
  }
}

void CDlgDDBreak::DestroyWindow() {
  if (!m_ownerWindow) return;
  CWndDD* owner = m_ownerWindow;
  if (wxWindow* w = owner->GetWindow()) w->SetFocus();
  m_ownerWindow = nullptr;
  SetState(kBreakRequested);
  owner->ApplyCursor();
  if (m_dlg) {
    wxDialog* dlg = m_dlg;
    m_dlg = nullptr;
    m_richEdit = nullptr;
    dlg->Unbind(wxEVT_DESTROY, &CDlgDDBreak::OnDestroy, this);
    dlg->Unbind(wxEVT_BUTTON, &CDlgDDBreak::OnButton, this);
    dlg->Unbind(wxEVT_CLOSE_WINDOW, &CDlgDDBreak::OnClose, this);
    dlg->Destroy();
  }
}

void CDlgDDBreak::Continue() {
  CWndDD* owner = m_ownerWindow;
  DestroyWindow();
  SetState(kBreakContinue);
  if (owner) owner->ApplyCursor();
}

void CDlgDDBreak::Stop() {
  CWndDD* owner = m_ownerWindow;
  CDDDisplay* display = owner ? owner->GetDisplay() : nullptr;
  if (owner && display && !display->m_noStopConfirm) {
    // The testee's cursor is hidden in full screen; the question needs it.
    const bool fullScreen = !display->IsWindowed();
    const bool cursor = owner->m_cursorShow;
    if (fullScreen) {
      owner->m_cursorShow = true;
      owner->ApplyCursor();
    }
    const int answer = ShowMessage(display->m_stopQuestion, display->m_stopCaption,
                                   kMsgYesNo | kMsgIconQuestion | kMsgDefault2, m_dlg);
    if (fullScreen) {
      owner->m_cursorShow = cursor;
      owner->ApplyCursor();
    }
    if (answer != kMsgAnswerYes) return;
  }
  DestroyWindow();
  SetState(kBreakStop);
  if (owner) owner->ApplyCursor();
}

}  // namespace qel
