#include "tests/support/gui/WxXWindow.h"

#include <wx/app.h>
#include <wx/toplevel.h>

// Last: the X headers define macros (None, Status) that clash with the others.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace qel {

namespace test {

unsigned long XWindowOf(wxWindow* window) {
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  GtkWidget* widget = top ? top->GetHandle() : nullptr;
  GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!shown || !GDK_IS_X11_WINDOW(shown)) return 0;
  return gdk_x11_window_get_xid(shown);
}

bool EventsPending() { return gdk_events_pending() || (wxTheApp && wxTheApp->HasPendingEvents()); }

}  // namespace test

}  // namespace qel
