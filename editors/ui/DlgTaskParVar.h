// The Variables page: the score variables of the task's plug-in with their
// descriptions, and for a variable with a Z-score the score dialog's norm
// curve over age (EditorServices' norm graph, 0 to 80 years in 8 divisions)
// in place of the list.
#pragma once

#include "editors/ui/DlgTaskParPage.h"

class wxCheckBox;

namespace qel {

class CListCtrlQel;
class CQelNotifyEvent;

class CDlgTaskParVar : public CDlgTaskParPage {
 public:
  enum ControlId : int {
    kIdList = 1150,
    kIdGraph = 1151,
    kIdZnorm = 1225,
    kIdCount = 1283,
    kIdSelectedFormulae = 1372,
    kIdAllFormulae = 1373,
    kIdAllFunctions = 1374,
  };
  // The list's row-selected code (its double-click code stays the family's).
  static constexpr int kCodeRowSelected = 4;
  // The norm graph's divisions of the age axis.
  static constexpr int kAgeDivisions = 8;

  CDlgTaskParVar(wxWindow* parent, const EditorServices& services);

  void UpdatePage() override;
  void Fill(bool refill);
  bool IsGraphShown() const { return m_graphShown; }
  const CExpModelTask* FilledTask() const { return m_filledTask; }

  // The operator's actions (also driven by tests).
  void SelectRow(int row);
  void OpenGraph(int row);  // a double-click
  void SetGraph(bool on);   // the "Znorm" check
  CListCtrlQel& List() const { return *m_list; }
  int SelectedRow() const { return m_selected; }
  // The norm curves drawn into the graph window so far.
  int GraphPaints() const { return m_graphPaints; }

 private:
  void UpdateButtons();
  void FitListToColumns();
  void OnPageNotify(CQelNotifyEvent& event) override;
  // The selected row is selected again in the list.
  void OnPageShown() override;
  // Another task: its own list, the graph of the task before gone.
  void OnTaskChanged() override;
  void OnPaintGraph(wxPaintEvent& event);
  bool SelectedHasZScore() const;

  CListCtrlQel* m_list = nullptr;
  wxWindow* m_graph = nullptr;
  wxCheckBox* m_znorm = nullptr;
  bool m_graphShown = false;
  int m_selected = -1;
  const CExpModelTask* m_filledTask = nullptr;  // the task the list holds
  int m_graphPaints = 0;
};

}  // namespace qel
