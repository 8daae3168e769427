/*
 * Fills the task list from an experiment model through the base list's ShowRows and remembers that
 * model only after its rows are shown, while a reset forgets the model before the rows are
 * cleared.
 */
#include "core/ui/ListCtrlTasks.h"

namespace qel {

void CListCtrlTasks::ResetRows() {
  m_expModel = nullptr;
  CListCtrlQel::ResetRows();
}

int CListCtrlTasks::Fill(const CExpModel* model, int rowToSelect) {
  const int shown = ShowRows(BuildTaskRows(model), nullptr, rowToSelect);
  m_expModel = model;
  return shown;
}

int CListCtrlTasks::Refill(const CExpModel* model, int rowToSelect) {
  SetColumns(false);
  return Fill(model, rowToSelect);
}

}  // namespace qel
