#include "engine/rundlg/ui/ToolkitMotionMute.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace qel {

namespace {

// The motion a window may select in the core protocol (the toolkit selects
// it there when it does not use XInput 2).
constexpr long kCoreMotion = PointerMotionMask | ButtonMotionMask | Button1MotionMask | Button2MotionMask |
                             Button3MotionMask | Button4MotionMask | Button5MotionMask;

bool HasMotion(const XIEventMask& mask) { return mask.mask_len * 8 > XI_Motion && XIMaskIsSet(mask.mask, XI_Motion); }

bool HasXInput(Display* display) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(display, "XInputExtension", &opcode, &event, &error) != 0;
}

}  // namespace

bool CToolkitMotionMute::Begin(wxWindow* window) {
  End();
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  GtkWidget* widget = top ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
  GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
  // Only a native window has an X window of its own; asking for the id of
  // another would make it native, which stops its drawing.
  if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) || !gdk_window_has_native(gdkWindow)) return false;
  GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const Window xid = gdk_x11_window_get_xid(gdkWindow);
  std::vector<int> devices;
  long coreMotion = 0;
  gdk_x11_display_error_trap_push(gdkDisplay);
  // The toolkit's own selections of XInput 2 events, without the motion.
  if (HasXInput(display)) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, xid, &count);
    for (int i = 0; masks && i < count; ++i) {
      if (!HasMotion(masks[i])) continue;
      XIClearMask(masks[i].mask, XI_Motion);
      devices.push_back(masks[i].deviceid);
    }
    if (!devices.empty()) XISelectEvents(display, xid, masks, count);
    if (masks) XFree(masks);
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xid, &attributes)) {
    coreMotion = attributes.your_event_mask & kCoreMotion;
    if (coreMotion != 0) XSelectInput(display, xid, attributes.your_event_mask & ~kCoreMotion);
  }
  const bool failed = gdk_x11_display_error_trap_pop(gdkDisplay) != 0;
  if (failed || (devices.empty() && coreMotion == 0)) return false;
  m_display = gdkDisplay;
  m_window = xid;
  m_devices = std::move(devices);
  m_coreMotion = coreMotion;
  return true;
}

void CToolkitMotionMute::End() {
  if (m_window == 0) return;
  auto* gdkDisplay = static_cast<GdkDisplay*>(m_display);
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const Window xid = m_window;
  m_window = 0;
  // The window may be gone already: its errors are caught and dropped.
  gdk_x11_display_error_trap_push(gdkDisplay);
  if (!m_devices.empty()) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, xid, &count);
    bool changed = false;
    for (int i = 0; masks && i < count; ++i) {
      for (const int device : m_devices) {
        if (masks[i].deviceid != device || masks[i].mask_len * 8 <= XI_Motion) continue;
        XISetMask(masks[i].mask, XI_Motion);
        changed = true;
      }
    }
    if (changed) XISelectEvents(display, xid, masks, count);
    if (masks) XFree(masks);
  }
  if (m_coreMotion != 0) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xid, &attributes)) {
      XSelectInput(display, xid, attributes.your_event_mask | m_coreMotion);
    }
  }
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  m_devices.clear();
  m_coreMotion = 0;
  m_display = nullptr;
}

}  // namespace qel
