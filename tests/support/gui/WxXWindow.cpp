#include "tests/support/gui/WxXWindow.h"

#include <wx/app.h>
#include <wx/radiobox.h>
#include <wx/spinbutt.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <optional>
#include <vector>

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

void FlushProgramRequests() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

namespace {

// The widget's screen rectangle; none while it is not shown.
std::optional<wxRect> WidgetScreenRect(GtkWidget* widget) {
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  GdkWindow* shown = top ? gtk_widget_get_window(top) : nullptr;
  if (!shown || !gtk_widget_get_mapped(widget)) return std::nullopt;
  int x = 0, y = 0, originX = 0, originY = 0;
  if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) return std::nullopt;
  gdk_window_get_origin(shown, &originX, &originY);
  GtkAllocation laid{};
  gtk_widget_get_allocation(widget, &laid);
  return wxRect(originX + x, originY + y, laid.width, laid.height);
}

// The radio buttons within the widget.
void CollectRadioButtons(GtkWidget* widget, std::vector<GtkWidget*>* found) {
  if (GTK_IS_RADIO_BUTTON(widget)) {
    found->push_back(widget);
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child; child = child->next) CollectRadioButtons(GTK_WIDGET(child->data), found);
  g_list_free(children);
}

GtkToolbar* FindToolbar(GtkWidget* widget) {
  if (!widget) return nullptr;
  if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkToolbar* found = nullptr;
  for (GList* child = children; child && !found; child = child->next) found = FindToolbar(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

}  // namespace

bool ShownWherePlaced(wxWindow* control) {
  const std::optional<wxRect> shown = WidgetScreenRect(control ? control->GetHandle() : nullptr);
  return shown && *shown == control->GetScreenRect();
}

wxRect ToolScreenRect(wxToolBar* bar, int toolId) {
  GtkToolbar* toolbar = bar ? FindToolbar(bar->GetHandle()) : nullptr;
  const int position = bar ? bar->GetToolPos(toolId) : wxNOT_FOUND;
  if (!toolbar || position == wxNOT_FOUND) return wxRect();
  // The toolkit's items are the toolbar's tools in order, separators among them.
  GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, position);
  return item ? WidgetScreenRect(GTK_WIDGET(item)).value_or(wxRect()) : wxRect();
}

wxRect RadioItemScreenRect(wxRadioBox* box, int item) {
  if (!box || item < 0 || static_cast<unsigned>(item) >= box->GetCount() || !box->GetHandle()) return wxRect();
  // The toolkit keeps its buttons in an order of its own: the item's is found by its label.
  std::vector<GtkWidget*> buttons;
  CollectRadioButtons(box->GetHandle(), &buttons);
  const wxString label = box->GetString(static_cast<unsigned>(item));
  for (GtkWidget* button : buttons) {
    const char* text = gtk_button_get_label(GTK_BUTTON(button));
    if (text && wxString::FromUTF8(text) == label) return WidgetScreenRect(button).value_or(wxRect());
  }
  return wxRect();
}

wxPoint SpinArrowPoint(wxSpinButton* spin, bool up) {
  const wxSize size = spin->GetClientSize();
  return wxPoint(up ? size.x * 3 / 4 : size.x / 4, size.y / 2);
}

bool EventsPending() { return gdk_events_pending() || (wxTheApp && wxTheApp->HasPendingEvents()); }

bool DrawnOnScreen(wxWindow* window) {
  GdkDisplay* display = gdk_display_get_default();
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  if (!display || !top || !window->IsShownOnScreen()) return false;
  // A round trip: every event the X server sent before it has reached the program.
  gdk_display_sync(display);
  if (EventsPending()) return false;
  wxTheApp->ProcessIdle();
  // A top-level window is placed by the window manager, a control by the program.
  if (EventsPending() || (window != top && !ShownWherePlaced(window))) return false;
  // What was left to draw is drawn now, and the X server has done the drawing
  // once the round trip after it returns.
  top->Update();
  gdk_display_sync(display);
  return true;
}

}  // namespace test

}  // namespace qel
