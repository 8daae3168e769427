#include "ui/ui/RecentFiles.h"

#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <vector>

namespace qel {

// (A file's name alone would read differently once another file left the
// list.)
CRecentFiles::CRecentFiles(size_t count) : wxFileHistory(count) { SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS); }

void CRecentFiles::Load(const wxConfigBase& config) {
  wxFileHistory::Load(config);
  for (size_t i = GetCount(); i-- > 0;) {
    if (!wxFileName::FileExists(GetHistoryFile(i))) RemoveFileFromHistory(i);
  }
}

void CRecentFiles::AddFileToHistory(const wxString& file) {
  wxFileHistory::AddFileToHistory(file);
  ArrangeAll();
}

void CRecentFiles::RemoveFileFromHistory(size_t i) {
  wxFileHistory::RemoveFileFromHistory(i);
  ArrangeAll();
}

void CRecentFiles::AddFilesToMenu() {
  wxFileHistory::AddFilesToMenu();
  ArrangeAll();
}

void CRecentFiles::AddFilesToMenu(wxMenu* menu) {
  wxFileHistory::AddFilesToMenu(menu);
  if (menu) Arrange(menu);
}

void CRecentFiles::ArrangeAll() const {
  for (wxList::compatibility_iterator node = GetMenus().GetFirst(); node; node = node->GetNext()) {
    Arrange(static_cast<wxMenu*>(node->GetData()));
  }
}

void CRecentFiles::Arrange(wxMenu* menu) const {
  const int first = GetBaseId();
  const int last = first + GetMaxFiles() - 1;
  auto isEntry = [&](const wxMenuItem* item) { return item->GetId() >= first && item->GetId() <= last; };
  auto isExit = [](const wxMenuItem* item) { return item->GetId() == wxID_EXIT; };
  // The menu's own commands end with the last item that is none of these.
  size_t own = 0;
  const wxMenuItemList& items = menu->GetMenuItems();
  size_t position = 0;
  for (const wxMenuItem* item : items) {
    ++position;
    if (!item->IsSeparator() && !isEntry(item) && !isExit(item)) own = position;
  }
  // What follows them is taken off and put back in order; the separators
  // are made anew.
  std::vector<wxMenuItem*> entries;
  wxMenuItem* exit = nullptr;
  while (menu->GetMenuItemCount() > own) {
    wxMenuItem* item = menu->FindItemByPosition(own);
    if (isEntry(item)) {
      entries.push_back(menu->Remove(item));
    } else if (isExit(item)) {
      exit = menu->Remove(item);
    } else {
      menu->Destroy(item);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const wxMenuItem* a, const wxMenuItem* b) { return a->GetId() < b->GetId(); });
  if (!entries.empty()) {
    if (own > 0) menu->AppendSeparator();
    for (wxMenuItem* entry : entries) menu->Append(entry);
  }
  if (exit) {
    if (menu->GetMenuItemCount() > 0) menu->AppendSeparator();
    menu->Append(exit);
  }
  // GTK places a menu at the size its window had when it last showed: a
  // menu grown since would show cut, scrolling. Its window is made anew,
  // at the menu's size, when it shows next.
  GtkWidget* window = menu->m_menu ? gtk_widget_get_toplevel(menu->m_menu) : nullptr;
  if (window && GTK_IS_WINDOW(window) && !gtk_widget_get_visible(window) && gtk_widget_get_realized(window)) {
    gtk_widget_unrealize(window);
  }
}

}  // namespace qel
