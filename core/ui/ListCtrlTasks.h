// The list of the tasks of one experiment model (the Models page's and the
// model editor's): the rows of core/lists/TaskListRows.h, key the short
// code, the task's icon, a task whose plug-in is missing marked "*". It
// posts the codes of its kind: 306 double-click, 316 deselected, 326 selected.
#pragma once

#include "core/lists/TaskListRows.h"
#include "core/ui/ListCtrlQel.h"

namespace qel {

class CExpModel;

class CListCtrlTasks : public CListCtrlQel {
 public:
  // The kind's number in the list's event codes.
  static constexpr int kListKind = 6;

  CListCtrlTasks() { SetListKind(kListKind); }
  bool SetColumns(bool checkBoxes) { return SetColumnTable(TaskListColumns(), checkBoxes); }
  // One row per task of the model (none without a model); rowToSelect (0 or
  // above) is selected. The number of rows.
  int Fill(const CExpModel* model, int rowToSelect);
  int Refill(const CExpModel* model, int rowToSelect);
  void ResetRows() override;
  const CExpModel* GetModel() const { return m_expModel; }

 private:
  const CExpModel* m_expModel = nullptr;
};

}  // namespace qel
