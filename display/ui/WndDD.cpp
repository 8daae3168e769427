#include "display/ui/WndDD.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cairo.h>

#include "common/ui/WxText.h"
#include "display/DisplayGeometry.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DisplayCommandEvent.h"
#include "display/ui/DisplayMessage.h"
#include "display/ui/DlgDDWndProp.h"
#include "display/ui/XServerFlush.h"

namespace qel {

using namespace qel::display;

CWndDD::CWndDD(CDDDisplay* display) : m_displayObj(display) {
  Bind(wxEVT_PAINT, &CWndDD::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CWndDD::OnEraseBackground, this);
  Bind(wxEVT_KEY_DOWN, &CWndDD::OnKeyDown, this);
  Bind(wxEVT_SET_CURSOR, &CWndDD::OnSetCursor, this);
  Bind(wxEVT_MOTION, &CWndDD::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &CWndDD::OnLeave, this);
  Bind(wxEVT_LEFT_DOWN, &CWndDD::OnButtonDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CWndDD::OnButtonDown, this);
  Bind(wxEVT_MIDDLE_DOWN, &CWndDD::OnButtonDown, this);
  Bind(wxEVT_MOVE, &CWndDD::OnMove, this);
  Bind(wxEVT_CONTEXT_MENU, &CWndDD::OnContextMenu, this);
  Bind(wxEVT_MENU, &CWndDD::OnProperties, this, kIdProperties);
  Bind(wxEVT_DESTROY, &CWndDD::OnDestroy, this);
  Bind(QEL_EVT_DISPLAY_COMMAND, &CWndDD::OnDisplayCommand, this);
}

CWndDD::~CWndDD() {
  // The display frees its mode first; a window still held here is let go
  // without touching it when the window system is already gone.
  if (GetWindow() && wxTheApp) Release();
}

bool CWndDD::CreateOwn(const wxRect& rect, bool caption, bool topMost, const std::string& title) {
  // A captioned window keeps its size through fixed size hints: GTK shrinks
  // a frame marked not resizable to what its content asks for.
  long style = caption ? (wxCAPTION | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR) : (wxBORDER_NONE | wxFRAME_NO_TASKBAR);
  if (topMost) style |= wxSTAY_ON_TOP;
  wxFrame* frame = new wxFrame();
  frame->SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!frame->Create(nullptr, wxID_ANY, ToWx(title), rect.GetPosition(), rect.GetSize(), style)) {
    delete frame;
    return false;
  }
  if (caption) {
    frame->SetClientSize(rect.GetSize());
    frame->SetSizeHints(frame->GetSize(), frame->GetSize());
  }
  // The canvas takes the keys and is what the display draws into.
  wxWindow* canvas = new wxWindow();
  canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Sized at once: the frame's own layout of its child follows only later.
  if (!canvas->Create(frame, wxID_ANY, wxPoint(0, 0), rect.GetSize(), wxWANTS_CHARS | wxBORDER_NONE)) {
    delete canvas;
    frame->Destroy();
    return false;
  }
  m_frame = frame;
  frame->Bind(wxEVT_MOVE, &CWndDD::OnMove, this);
  frame->Bind(wxEVT_CLOSE_WINDOW, &CWndDD::OnFrameClose, this);
  if (!AttachTo(canvas)) {
    frame->Unbind(wxEVT_MOVE, &CWndDD::OnMove, this);
    frame->Unbind(wxEVT_CLOSE_WINDOW, &CWndDD::OnFrameClose, this);
    m_frame = nullptr;
    frame->Destroy();
    return false;
  }
  frame->Show();
  frame->Raise();
  canvas->SetFocus();
  frame->Update();
  return true;
}

bool CWndDD::AttachTo(wxWindow* window) {
  if (!window || GetWindow()) return false;
  window->PushEventHandler(this);
  m_displayWindow = window;
  return true;
}

void CWndDD::Detach() {
  wxWindow* window = m_displayWindow.exchange(nullptr);
  // Taken out wherever it stands: the caller may have pushed handlers of
  // its own on top since, and none may be left pointing at us.
  if (window) window->RemoveEventHandler(this);
}

void CWndDD::Release() {
  CloseProperties();
  m_dlgBreak.DestroyWindow();
  if (m_dlgBreak.GetWindow()) m_dlgBreak.GetWindow()->Destroy();
  Detach();
  if (m_frame) {
    wxFrame* frame = m_frame;
    m_frame = nullptr;
    frame->Unbind(wxEVT_MOVE, &CWndDD::OnMove, this);
    frame->Unbind(wxEVT_CLOSE_WINDOW, &CWndDD::OnFrameClose, this);
    frame->Destroy();  // hidden now, deleted when the event loop is idle
  }
}

void CWndDD::PaintNow(bool wait) {
  wxWindow* window = GetWindow();
  if (!window) return;
  // In one request from shared memory, back when the server has drawn it;
  // otherwise through the toolkit's paint.
  if (m_displayObj && m_displayObj->PutFrontFrame()) return;
  window->Refresh(false);
  window->Update();
  FlushToXServer(wait);
}

void CWndDD::OnPaint(wxPaintEvent& event) {
  wxWindow* window = GetWindow();
  if (!window || event.GetEventObject() != window) {
    event.Skip();
    return;
  }
  wxPaintDC dc(window);
  SurfacePtr frame = m_displayObj ? m_displayObj->GetFrontFrame() : nullptr;
  cairo_t* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (frame) {
      cairo_surface_flush(frame->Cairo());
      cairo_set_source_surface(cr, frame->Cairo(), 0, 0);
      cairo_paint(cr);
    }
    cairo_restore(cr);
  } else {
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }
  // Nothing more: the front frame is never lost, so it is already the whole
  // picture. Redrawing here (RestoreDisplay) would write into the back
  // buffer a worker thread may be drawing and show it half done. A frame
  // put from another thread while this one was painted goes over it again
  // once the repaint has reached the server.
  if (m_displayObj && m_displayObj->PresentsFromAnyThread()) {
    CallAfter([this] {
      if (m_displayObj && GetWindow()) m_displayObj->PutFrontFrameAfterRepaint();
    });
  }
}

void CWndDD::OnEraseBackground(wxEraseEvent& event) {
  if (event.GetEventObject() != GetWindow()) event.Skip();
}

bool CWndDD::RestoreDisplay() { return m_displayObj && m_displayObj->RestoreDisplay(); }

void CWndDD::OnKeyDown(wxKeyEvent& event) {
  if (event.GetEventObject() != GetWindow()) {
    event.Skip();
    return;
  }
  Beep();
  if (event.GetKeyCode() == WXK_SPACE && m_spaceBreaks && m_displayObj && m_instResource && OpenBreak()) {
    Beep();
    return;  // consumed
  }
  event.Skip();
}

bool CWndDD::OpenBreak() {
  if (!m_displayObj || !m_instResource || !m_breakEnabled || !GetWindow()) return false;
  QelScopedResourceModule module(m_instResource);
  m_dlgBreak.SetText(m_displayObj->m_breakText);
  return m_displayObj->BreakCreate(this);
}

void CWndDD::ApplyCursor() {
  wxWindow* window = GetWindow();
  if (!window) return;
  if (!m_fullScreen) return;  // a window keeps the cursor it has
  const bool show = m_cursorShow || m_dlgBreak.GetState() == kBreakOnScreen;
  window->SetCursor(wxCursor(show ? wxCURSOR_ARROW : wxCURSOR_BLANK));
}

void CWndDD::OnSetCursor(wxSetCursorEvent& event) {
  if (!m_fullScreen || event.GetEventObject() != GetWindow()) {
    event.Skip();
    return;
  }
  const bool show = m_cursorShow || m_dlgBreak.GetState() == kBreakOnScreen;
  event.SetCursor(wxCursor(show ? wxCURSOR_ARROW : wxCURSOR_BLANK));
}

void CWndDD::OnMotion(wxMouseEvent& event) {
  m_mouseTracking = true;  // the window system reports the leave by itself
  event.Skip();
}

void CWndDD::OnLeave(wxMouseEvent& event) {
  m_mouseTracking = false;
  event.Skip();
}

void CWndDD::OnButtonDown(wxMouseEvent& event) {
  // A click that would activate the display is swallowed when activation
  // by a click is not allowed (full screen).
  wxWindow* window = GetWindow();
  wxTopLevelWindow* top = window ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
  if (!m_clickActivate && top && !top->IsActive()) return;
  event.Skip();
}

void CWndDD::OnMove(wxMoveEvent& event) {
  event.Skip();
  if (m_displayObj && GetWindow()) m_displayObj->UpdateBounds();
}

void CWndDD::OnContextMenu(wxContextMenuEvent& event) {
  wxWindow* window = GetWindow();
  // While a task runs on the display it offers no menu: the mouse's right
  // button may be the run's right response button.
  const bool taskRuns = !m_spaceBreaks;
  if (!window || m_dlgProp || !m_contextMenu || taskRuns) {
    event.Skip();
    return;
  }
  wxPoint point = event.GetPosition();
  if (point == wxDefaultPosition) point = wxGetMousePosition();
  m_ptContext = point;
  wxMenu menu;
  menu.Append(kIdProperties, "Properties");
  window->PopupMenu(&menu, window->ScreenToClient(point));
}

void CWndDD::OnProperties(wxCommandEvent&) { OpenProperties(); }

void CWndDD::OpenProperties() {
  if (!m_instResource || !GetWindow()) return;
  QelScopedResourceModule module(m_instResource);
  if (!m_dlgProp) {
    CDlgDDWndProp* dialog = new CDlgDDWndProp(this, &m_ptContext);
    if (!dialog->Create()) {
      delete dialog;
      return;
    }
    m_dlgProp = dialog;
  }
  m_dlgProp->Show();
}

void CWndDD::CloseProperties() {
  if (!m_dlgProp) return;
  CDlgDDWndProp* dialog = m_dlgProp;
  m_dlgProp = nullptr;
  dialog->Destroy();
}

void CWndDD::OnDestroy(wxWindowDestroyEvent& event) {
  event.Skip();
  if (event.GetEventObject() != GetWindow()) return;
  // The window goes away under us (its parent was closed, the program
  // ends): forget it and every dialog on it, and let it go.
  m_dlgProp = nullptr;
  m_dlgBreak.DestroyWindow();
  Detach();
  if (m_frame) {
    m_frame->Unbind(wxEVT_MOVE, &CWndDD::OnMove, this);
    m_frame->Unbind(wxEVT_CLOSE_WINDOW, &CWndDD::OnFrameClose, this);
    m_frame = nullptr;
  }
}

void CWndDD::OnFrameClose(wxCloseEvent& event) {
  // The display window has no close box: only Free closes it.
  if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

void CWndDD::OnDisplayCommand(CDisplayCommandEvent& event) {
  event.SetResult(GetWindow() ? Command(event.GetCommand(), event.GetPayload()) : 0);
}

intptr_t CWndDD::Command(int command, intptr_t payload) {
  wxWindow* window = GetWindow();
  if (!window) return 0;
  switch (command) {
    case kDispCmdOpenBreak:
      return OpenBreak() ? 1 : 0;
    case kDispCmdContinue:
      m_dlgBreak.Continue();
      return 0;
    case kDispCmdRestore:
      RestoreDisplay();
      return 0;
    case kDispCmdCreateDialog: {
      CDialogInst* dialog = reinterpret_cast<CDialogInst*>(payload);
      if (!dialog || !dialog->m_instResource) return 0;
      QelScopedResourceModule module(dialog->m_instResource);
      dialog->m_ownerWindow = window;
      if (!dialog->CreateModeless(window)) return 0;
      if (wxWindow* w = static_cast<wxWindow*>(dialog->GetWindow())) w->Show();
      return 1;
    }
    case kDispCmdModalDialog: {
      IQelDialog* dialog = reinterpret_cast<IQelDialog*>(payload);
      return dialog ? dialog->RunModal(window) : 0;
    }
    case kDispCmdCreateTaskDialog:
      return CreateTaskDialog(reinterpret_cast<IQelDialog*>(payload));
    case kDispCmdDestroyTaskDialog: {
      IQelDialog* dialog = reinterpret_cast<IQelDialog*>(payload);
      if (!dialog) return 0;
      QelScopedResourceModule module(m_instTaskDlg);
      return dialog->DestroyWindow() ? 1 : 0;
    }
    default:
      return 0;
  }
}

long CWndDD::CreateTaskDialog(IQelDialog* dialog) {
  wxWindow* window = GetWindow();
  if (!dialog || !m_instTaskDlg || !window) return 0;
  QelScopedResourceModule module(m_instTaskDlg);
  if (!dialog->CreateModeless(window)) return 0;
  wxWindow* w = static_cast<wxWindow*>(dialog->GetWindow());
  if (!w) return 0;
  const wxSize size = w->GetSize();
  const QelPoint origin = TaskDialogOrigin(m_rcClient, QelPoint{m_rcMonitor.left, m_rcMonitor.top}, size.x, size.y);
  w->Move(origin.x, origin.y);
  w->Show();
  const QelPoint cursor = TaskDialogCursor(origin, size.x, size.y);
  window->WarpPointer(cursor.x - window->GetScreenPosition().x, cursor.y - window->GetScreenPosition().y);
  ApplyCursor();
  return 1;
}

}  // namespace qel
