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

bool ShownWherePlaced(wxWindow* control) {
  GtkWidget* widget = control ? control->GetHandle() : nullptr;
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  GdkWindow* shown = top ? gtk_widget_get_window(top) : nullptr;
  if (!shown || !gtk_widget_get_mapped(widget)) return false;
  int x = 0, y = 0, originX = 0, originY = 0;
  if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) return false;
  gdk_window_get_origin(shown, &originX, &originY);
  GtkAllocation laid{};
  gtk_widget_get_allocation(widget, &laid);
  return wxRect(originX + x, originY + y, laid.width, laid.height) == control->GetScreenRect();
}

void FlushProgramRequests() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

bool EventsPending() { return gdk_events_pending() || (wxTheApp && wxTheApp->HasPendingEvents()); }

}  // namespace test

}  // namespace qel
