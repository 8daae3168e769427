/*
 * Reads and drives the toolkit's own dialogs and tool tips by finding them among GTK's top-level
 * windows instead of through wx. Every lookup goes through LastShown, so each call looks for its
 * window again and reports none, false or 0 when it is not shown. File choosers are matched by
 * title and by being both a file chooser and a dialog, questions as any message dialog, and tool
 * tips by their window type hint. FirstList and FirstLabel search a window's widget tree depth
 * first for the part they read. PrintIntoPdfFile works on wx print data instead, writing into the
 * GTK print settings behind it.
 */
#include "tests/support/gui/ToolkitDialogs.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>

namespace qel {

namespace test {

namespace {

// The last shown top-level window of the toolkit that `wanted` takes.
template <typename Wanted>
GtkWindow* LastShown(Wanted wanted) {
  // Each match overwrites found, so among several matches the one latest in the toolkit's list
  // wins; with no match the result is nullptr.
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at; at = at->next) {
    GtkWindow* window = GTK_WINDOW(at->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && wanted(window)) found = window;
  }
  // The list's windows are not referenced by it, so only the list itself is freed.
  g_list_free(windows);
  return found;
}

bool Titled(GtkWindow* window, const std::string& title) {
  const char* name = gtk_window_get_title(window);
  // A window without a title never matches, not even an empty `title`.
  return name && title == name;
}

// The shown top-level window of the toolkit with the title.
GtkWindow* ShownWindow(const std::string& title) {
  return LastShown([&](GtkWindow* window) { return Titled(window, title); });
}

// The shown file chooser with the title (a program's own dialog of the
// same title passed over).
GtkWindow* ShownChooser(const std::string& title) {
  return LastShown(
      [&](GtkWindow* window) { return Titled(window, title) && GTK_IS_FILE_CHOOSER(window) && GTK_IS_DIALOG(window); });
}

// The shown question of the toolkit's own (a message dialog).
GtkMessageDialog* ShownQuestion() {
  GtkWindow* question = LastShown([](GtkWindow* window) { return GTK_IS_MESSAGE_DIALOG(window); });
  return question ? GTK_MESSAGE_DIALOG(question) : nullptr;
}

// The first list (tree view) inside the widget.
GtkTreeView* FirstList(GtkWidget* widget) {
  if (GTK_IS_TREE_VIEW(widget)) return GTK_TREE_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkTreeView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  // The loop stops at the first hit, so the result is the first tree view in child order, searched
  // depth first.
  for (GList* at = children; at && !found; at = at->next) found = FirstList(GTK_WIDGET(at->data));
  g_list_free(children);
  return found;
}

// The first label inside the widget.
GtkLabel* FirstLabel(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) return GTK_LABEL(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkLabel* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* at = children; at && !found; at = at->next) found = FirstLabel(GTK_WIDGET(at->data));
  g_list_free(children);
  return found;
}

}  // namespace

std::optional<std::string> FileChooserTypedName(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return std::nullopt;
  // An open dialog has no name field: a path is typed into its location
  // field, which holds the focus while it is typed.
  if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(window)) != GTK_FILE_CHOOSER_ACTION_SAVE) {
    GtkWidget* focus = gtk_window_get_focus(window);
    // A focus that is not an entry gives "" rather than none, since the dialog does show.
    return std::string(focus && GTK_IS_ENTRY(focus) ? gtk_entry_get_text(GTK_ENTRY(focus)) : "");
  }
  // The current name comes back as a newly allocated string, freed below; a null one reads as "".
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(window));
  std::string typed = name ? name : "";
  g_free(name);
  return typed;
}

bool FileChooserCanAccept(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return false;
  GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  // The button must be both sensitive and visible for the chooser to count as accepting.
  return accept && gtk_widget_is_sensitive(accept) && gtk_widget_get_visible(accept);
}

std::optional<std::string> FileChooserFilterName(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return std::nullopt;
  GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(window));
  const char* name = filter ? gtk_file_filter_get_name(filter) : nullptr;
  // A filter without a name and no filter at all both give "".
  return std::string(name ? name : "");
}

std::optional<std::string> FileChooserFolder(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return std::nullopt;
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(window));
  std::string shown = folder ? folder : "";
  g_free(folder);
  return shown;
}

bool FileChooserPick(const std::string& title, const std::string& path) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return false;
  // For "/tmp/out.pdf" the slash is at 4: the folder becomes "/tmp/" and the name "out.pdf".
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(window), path.substr(0, slash + 1).c_str());
  }
  // Without a slash, npos + 1 wraps to 0, so the whole path becomes the name and the folder stays
  // as it was.
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(window), path.substr(slash + 1).c_str());
  return true;
}

bool FileChooserClickAccept(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return false;
  GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  if (!accept || !GTK_IS_BUTTON(accept)) return false;
  // Clicked from the main loop, not from the caller's handler: a question
  // the toolkit asks then runs a loop of its own, in which the caller's
  // timers go on.
  g_object_ref(accept);
  g_idle_add(
      [](gpointer button) -> gboolean {
        gtk_button_clicked(GTK_BUTTON(button));
        g_object_unref(button);
        // Removing the source makes the click happen once.
        return G_SOURCE_REMOVE;
      },
      accept);
  return true;
}

bool FileChooserCancel(const std::string& title) {
  GtkWindow* window = ShownChooser(title);
  if (!window) return false;
  // Cancel here works as the dialog's Cancel button does.
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
  return true;
}

std::optional<std::string> ToolkitQuestion() {
  GtkMessageDialog* question = ShownQuestion();
  if (!question) return std::nullopt;
  gchar* text = nullptr;
  gchar* secondary = nullptr;
  // Both strings come back as copies, freed once they are joined.
  g_object_get(question, "text", &text, "secondary-text", &secondary, nullptr);
  std::string words = text ? text : "";
  // The line break and secondary text are added only when a secondary text is set, so "Replace?"
  // alone stays one line.
  if (secondary) words += std::string("\n") + secondary;
  g_free(text);
  g_free(secondary);
  return words;
}

bool ToolkitQuestionCancel() {
  GtkMessageDialog* question = ShownQuestion();
  if (!question) return false;
  gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
  return true;
}

std::optional<std::string> ShownToolTip() {
  GtkWindow* tip =
      LastShown([](GtkWindow* window) { return gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP; });
  GtkLabel* label = tip ? FirstLabel(GTK_WIDGET(tip)) : nullptr;
  if (!label) return std::nullopt;
  // The first label inside the tip window is taken as its text.
  return std::string(gtk_label_get_text(label));
}

std::optional<std::string> PrintDialogPrinter(const std::string& title) {
  GtkWindow* window = ShownWindow(title);
  // A matching title alone is not enough: the window must be a GTK print dialog.
  if (!window || !GTK_IS_PRINT_UNIX_DIALOG(window)) return std::nullopt;
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(window));
  // A dialog with no printer selected gives "" rather than none.
  return std::string(printer ? gtk_printer_get_name(printer) : "");
}

int PrintDialogPrinterCount(const std::string& title) {
  GtkWindow* window = ShownWindow(title);
  if (!window || !GTK_IS_PRINT_UNIX_DIALOG(window)) return 0;
  // The first tree view found in the dialog is taken as its printer list.
  GtkTreeView* list = FirstList(GTK_WIDGET(window));
  GtkTreeModel* model = list ? gtk_tree_view_get_model(list) : nullptr;
  // A null iterator counts the model's top-level rows.
  return model ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
}

void PrintIntoPdfFile(wxPrintData& data, const std::string& path) {
  // The name is set before ConvertToNative so that the native settings carry it.
  data.SetPrinterName("Print to File");
  data.ConvertToNative();
  // The cast takes the native data to be GTK's print data.
  auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
  // Without native settings nothing changes.
  if (!settings) return;
  // The output setting takes a file URI, not a plain path.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
}

}  // namespace test

}  // namespace qel
