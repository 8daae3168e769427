// The display object: break states, the break dialog, task dialogs and the command channel.
#include <wx/thread.h>
#include <wx/window.h>

#include "display/ui/DDDisplay.h"
#include "display/ui/DisplayCommandEvent.h"

namespace qel {

// The state lives in the break dialog.
int CDDDisplay::BreakGetState() { return m_wnd.GetBreakDialog().GetState(); }

void CDDDisplay::BreakSetState(int state) {
  // The state is set at once; only the cursor update waits for the user-interface thread.
  m_wnd.GetBreakDialog().SetState(state);
  // The cursor follows the state; windows are touched on their own thread only.
  if (!m_wnd.GetWindow()) return;
  if (wxIsMainThread()) {
    m_wnd.ApplyCursor();
  } else {
    // CallAfter queues the update and does not wait for it.
    m_wnd.CallAfter([this] { m_wnd.ApplyCursor(); });
  }
}

void CDDDisplay::BreakSetTitle(const char* title) { m_wnd.GetBreakDialog().SetTitle(title); }

const char* CDDDisplay::BreakGetTitle() const { return m_wnd.GetBreakDialog().GetTitle(); }

bool CDDDisplay::BreakCreate() {
  // From a worker thread the open goes through the command channel, which gives false when no
  // window exists.
  if (!wxIsMainThread()) return SendMessageA(kDispCmdOpenBreak, 0) != 0;
  return m_wnd.OpenBreak();
}

bool CDDDisplay::BreakCreate(CWndDD* owner) {
  CDlgDDBreak& dialog = m_wnd.GetBreakDialog();
  // Fails when the mode disallows breaks (DDWindowInit sets that flag only for full screen), the
  // dialog is already open or there is no owner.
  if (!(m_attr & kDispAttrBreaks) || dialog.IsOpen() || !owner) return false;
  return dialog.Create(owner);
}

void CDDDisplay::BreakCancel() {
  if (!wxIsMainThread()) {
    // The worker waits until the dialog has continued on the user-interface thread.
    RunOnUiThread(
        [this] {
          m_wnd.GetBreakDialog().Continue();
          return 0;
        },
        0);
    return;
  }
  m_wnd.GetBreakDialog().Continue();
}

bool CDDDisplay::IsStopped(bool acknowledge) {
  // The state is read before the acknowledgement, so the call that marks the stop seen still
  // reports it.
  const int state = BreakGetState();
  if (acknowledge) BreakSetState(kBreakStopSeen);
  return state > kBreakContinue;
}

void CDDDisplay::SetCursor(bool show) {
  // Stored even without a window, so the next ApplyCursor uses it.
  m_wnd.m_cursorShow = show;
  if (!m_wnd.GetWindow()) return;
  if (wxIsMainThread()) {
    m_wnd.ApplyCursor();
  } else {
    m_wnd.CallAfter([this] { m_wnd.ApplyCursor(); });
  }
}

long CDDDisplay::TaskDlgCreate(IQelDialog* dialog, QelResModule module, int templateId, bool cursor) {
  if (!m_wnd.GetWindow()) return 0;
  // The handler on the user-interface thread reads these fields, so they are set before the
  // command is sent.
  m_wnd.m_instTaskDlg = module;
  m_wnd.m_taskDlgId = templateId;
  if (ValidIndex(m_selected)) m_wnd.m_rcMonitor = m_displays[m_selected].monitorRect;
  m_wnd.m_cursorShow = cursor;
  return static_cast<long>(SendMessageA(kDispCmdCreateTaskDialog, reinterpret_cast<intptr_t>(dialog)));
}

long CDDDisplay::TaskDlgDestroy(IQelDialog* dialog, QelResModule module, int templateId) {
  m_wnd.m_instTaskDlg = module;
  m_wnd.m_taskDlgId = templateId;
  return static_cast<long>(SendMessageA(kDispCmdDestroyTaskDialog, reinterpret_cast<intptr_t>(dialog)));
}

intptr_t CDDDisplay::SendMessageA(int command, intptr_t payload) {
  if (!m_wnd.GetWindow()) return 0;
  if (wxIsMainThread()) return m_wnd.Command(command, payload);
  // A worker checks the window again on the user-interface thread, since the mode may have been
  // freed meanwhile.
  return RunOnUiThread([this, command, payload] { return m_wnd.GetWindow() ? m_wnd.Command(command, payload) : 0; }, 0);
}

intptr_t CDDDisplay::PostMessageA(int command, intptr_t payload) {
  if (!m_wnd.GetWindow()) return 0;
  // Asynchronous: the event is queued and 1 returned at once; wxQueueEvent takes ownership of the
  // event.
  wxQueueEvent(&m_wnd, new CDisplayCommandEvent(command, payload));
  return 1;
}

int CDDDisplay::DlgCreate(CDialogInst* dialog) {
  // Creation is posted, so a nonzero result means only that it was queued.
  return static_cast<int>(PostMessageA(kDispCmdCreateDialog, reinterpret_cast<intptr_t>(dialog)));
}

// Runs modally on the calling thread under the dialog's own owner window; 0 for no dialog.
int CDDDisplay::DlgDoModal(CDialogInst* dialog) { return dialog ? dialog->RunModal(dialog->m_ownerWindow) : 0; }

}  // namespace qel
