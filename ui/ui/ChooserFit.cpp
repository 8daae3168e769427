#include "ui/ui/ChooserFit.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace qel {

namespace {

wxRect WorkAreaAt(int x, int y) {
  const int display = wxDisplay::GetFromPoint(wxPoint(x, y));
  return wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetClientArea();
}

// Gives the chooser the chooser's size when it has more than the work area:
// the size it has on the screen, or the size it is being given.
void Fit(GtkWindow* window, int givenWidth, int givenHeight) {
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  width = std::max(width, givenWidth);
  height = std::max(height, givenHeight);
  const wxRect area = WorkAreaAt(x + width / 2, y + height / 2);
  if (area.Contains(wxRect(x, y, width, height))) return;
  const wxRect rect = ChooserRect(area);
  gtk_window_resize(window, rect.width, rect.height);
  gtk_window_move(window, rect.x, rect.y);
  // GTK asks the window manager for a size only when it differs from the
  // one it asked for last: a size the manager applied since (GTK's own,
  // asked for earlier and applied late) would stay. The window is asked
  // for the size itself.
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
  if (shown && gtk_widget_get_mapped(GTK_WIDGET(window))) gdk_window_resize(shown, rect.width, rect.height);
}

// GTK sizes its chooser when it maps it and again when its settings are
// read: the size it allocates is looked at, and so is the size the window
// manager gives the window, which GTK does not always allocate (a size the
// manager applies after one GTK asked for since).
void OnAllocate(GtkWidget* widget, GdkRectangle* given, gpointer) {
  if (GTK_IS_WINDOW(widget) && given) Fit(GTK_WINDOW(widget), given->width, given->height);
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* given, gpointer) {
  if (GTK_IS_WINDOW(widget) && given) Fit(GTK_WINDOW(widget), given->width, given->height);
  return FALSE;  // GTK handles the event as ever
}

}  // namespace

wxRect ChooserRect(const wxRect& area) {
  const int width = std::min(kChooserWidth, area.width);
  const int height = std::min(kChooserHeight, area.height);
  return wxRect(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height);
}

void KeepOnScreen(wxTopLevelWindow& chooser) {
  // wx's file and folder dialogs ignore SetSize and do not learn their
  // window's size: the GTK window is watched and sized itself.
  GtkWidget* widget = chooser.GetHandle();
  if (!widget || !GTK_IS_WINDOW(widget)) return;
  g_signal_connect(widget, "size-allocate", G_CALLBACK(OnAllocate), nullptr);
  g_signal_connect(widget, "configure-event", G_CALLBACK(OnConfigure), nullptr);
}

}  // namespace qel
