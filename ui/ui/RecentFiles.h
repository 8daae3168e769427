// The File menu's recent model files: the last ones opened or saved under a
// name, the latest first, each by its whole path. They stand between the
// menu's own commands and Exit, a separator on either side, however the
// list changes, and the menu shows them all the next time it opens. A file
// gone since the list was stored (deleted, moved while the program was
// closed) is not listed when the list is read.
#pragma once

#include <wx/filehistory.h>

class wxConfigBase;
class wxMenu;

namespace qel {

class CRecentFiles : public wxFileHistory {
 public:
  explicit CRecentFiles(size_t count);

  void Load(const wxConfigBase& config) override;
  void AddFileToHistory(const wxString& file) override;
  void RemoveFileFromHistory(size_t i) override;
  void AddFilesToMenu() override;
  void AddFilesToMenu(wxMenu* menu) override;

 private:
  // (The toolkit's list adds its entries at the menu's end.)
  void Arrange(wxMenu* menu) const;
  void ArrangeAll() const;
};

}  // namespace qel
