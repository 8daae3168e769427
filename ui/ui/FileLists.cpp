/*
 * Fills the Projects page's two file lists: the project files of a folder, whose rows are built
 * through the probe, and the loaded task plug-in records. Each list keeps a vector that runs
 * parallel to its shown rows (paths or library pointers), so a row index maps back to its item.
 * Each list clears that vector on reset.
 */
#include "ui/ui/FileLists.h"

#include "ui/ui/ProjectLists.h"

namespace qel {

CListCtrlProjects::CListCtrlProjects(IProjectFileProbe* probe) : m_probe(probe) { SetListKind(kListKindProjects); }

void CListCtrlProjects::ResetRows() {
  m_selectedPath.clear();
  m_paths.clear();
  CListCtrlQel::ResetRows();
}

int CListCtrlProjects::Fill(const std::string& folder, int rowToSelect) {
  std::vector<std::string> paths;
  // Without a probe, an empty row set with the current column table is shown and the path list
  // stays empty.
  CListRows rows = m_probe ? BuildProjectRows(folder, m_projectColumns, *m_probe, &paths)
                           : CListRows{ProjectListColumns(m_projectColumns), {}, 0, -1};
  const int shown = ShowRows(std::move(rows), nullptr, -1);
  // The paths are in place before the selection asks for its path.
  m_paths = std::move(paths);
  // A row index outside the shown rows selects nothing.
  if (rowToSelect >= 0 && rowToSelect < shown) SelectRow(rowToSelect);
  return shown;
}

int CListCtrlProjects::Refill(const std::string& folder, int rowToSelect) {
  // The column table is applied again, without check boxes, before filling, so a changed project
  // mode takes effect.
  SetColumns(false);
  return Fill(folder, rowToSelect);
}

std::string CListCtrlProjects::GetPath(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_paths.size() ? m_paths[static_cast<size_t>(i)] : std::string();
}

void CListCtrlProjects::OnRowSelected(int row) {
  // An out-of-range row leaves the last selected path unchanged.
  if (row >= 0 && static_cast<size_t>(row) < m_paths.size()) m_selectedPath = m_paths[static_cast<size_t>(row)];
}

CListCtrlDlls::CListCtrlDlls() { SetListKind(kListKindPlugIns); }

void CListCtrlDlls::ResetRows() {
  m_libraries.clear();
  CListCtrlQel::ResetRows();
}

int CListCtrlDlls::Fill(const std::vector<const CTaskLibrary*>& libraries, int rowToSelect) {
  std::vector<const CTaskLibrary*> records;
  for (const CTaskLibrary* library : libraries)
    if (library) records.push_back(library);
  const int shown = ShowRows(BuildPlugInRows(records), nullptr, -1);
  m_libraries = std::move(records);
  // The key list reads this list's own vector, which lives as long as the control.
  m_keyList.m_dataSource = &m_libraries;
  if (rowToSelect >= 0) SelectRow(rowToSelect);
  return shown;
}

const CTaskLibrary* CListCtrlDlls::GetLibrary(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_libraries.size() ? m_libraries[static_cast<size_t>(i)] : nullptr;
}

}  // namespace qel
