/*
 * Lists the task's variables in a single-selection list and, for a selected variable with a
 * Z-score, swaps that list for a window where the services' norm graph draws the variable's curve.
 * The page state is the selected row, whether the graph is shown, and the task the list was filled
 * from. A list selection reaches SelectRow through OnPageNotify, and UpdateButtons then enables
 * "Znorm" only for a Z-score row. The check box or a double-click goes through SetGraph, which
 * calls Fill(false) to switch windows without rebuilding the rows. Fill(true) rebuilds the rows
 * and widens the list and graph to fit the columns.
 */
#include "editors/ui/DlgTaskParVar.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "common/ui/QelNotify.h"
#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "core/ui/ListCtrlQel.h"
#include "editors/VariablesRows.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/NormGraph.h"

namespace qel {

namespace {
const char* const kColumns[] = {"No.", "Group", "Name", "Fmt", "Col", "Attr", "Label"};
const int kWidths[] = {-40, 60, 60, -60, -60, 60, 160};
// Must equal the entries of kColumns and kWidths and the cells Fill writes for each row, since
// SetColumns and the cell loop read exactly this many.
constexpr int kColumnCount = 7;
constexpr int kListMinWidth = 560;
constexpr int kListMinHeight = 260;
}  // namespace

CDlgTaskParVar::CDlgTaskParVar(wxWindow* parent, const EditorServices& services) : CDlgTaskParPage(parent, services) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_list = new CListCtrlQel(this, kIdList, wxDefaultPosition, wxSize(kListMinWidth, kListMinHeight));
  m_list->SetColumns(kColumns, kWidths, kColumnCount, false);
  m_list->SetSingleStyle(wxLC_SINGLE_SEL);
  m_list->m_keyList.m_ownerWindow = this;
  // OnPageNotify turns this code into SelectRow; a double-click keeps the list's own code and
  // becomes OpenGraph.
  m_list->m_eventCodes[CListCtrlQel::kEventSelected] = kCodeRowSelected;
  top->Add(m_list, 1, wxEXPAND | wxALL, 4);
  m_graph = new wxWindow(this, kIdGraph, wxDefaultPosition, wxSize(kListMinWidth, kListMinHeight), wxBORDER_SUNKEN);
  // With paint-style background the paint handler must cover the whole window, which is why
  // OnPaintGraph clears to white when it draws no curve.
  m_graph->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_graph->Bind(wxEVT_PAINT, &CDlgTaskParVar::OnPaintGraph, this);
  m_graph->Hide();
  top->Add(m_graph, 1, wxEXPAND | wxALL, 4);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_znorm = new wxCheckBox(this, kIdZnorm, "Znorm");
  row->Add(m_znorm, 0, wxRIGHT, 12);
  row->Add(new wxStaticText(this, kIdCount, "Variables: 0", wxDefaultPosition, wxSize(120, -1)), 0,
           wxALIGN_CENTER_VERTICAL);
  top->Add(row, 0, wxALL, 4);
  SetSizer(top);
  // SetGraph may refuse to show the graph; UpdateButtons then sets the check back to the real
  // state.
  m_znorm->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetGraph(e.IsChecked()); });
  m_list->SetToolTip("List of descriptions of all variables available");
  m_graph->SetToolTip("Graph of norm value for selected Z-variable");
  m_znorm->SetToolTip("Show norm values for selected Z-variable");
  // The count label is kept in no member, so it is found by its id here and in Fill.
  FindWindow(kIdCount)->SetToolTip("Total number of variables available");
}

void CDlgTaskParVar::UpdatePage() {
  CDlgTaskParPage::UpdatePage();
  UpdateButtons();
}

void CDlgTaskParVar::Fill(bool refill) {
  // Without a task the list is emptied and the count reads 0, whatever the graph flag says.
  if (!m_task) {
    m_filledTask = nullptr;
    m_list->DeleteAllRows();
    SetText(kIdCount, VariableCountText(0));
    return;
  }
  // Only one of list and graph is visible at a time; the hidden one takes no room in the sizer.
  m_list->Enable(!m_graphShown);
  m_list->Show(!m_graphShown);
  m_graph->Show(m_graphShown);
  if (m_graphShown) {
    // The age axis starts again at 0 to 80 years in 8 divisions.
    if (m_services.normGraph) m_services.normGraph->ResetAgeRange();
    m_graph->Refresh();
  } else if (refill) {
    m_filledTask = m_task;
    m_list->DeleteAllRows();
    const std::vector<VariableRow> rows = BuildVariableRows(*m_task);
    for (size_t i = 0; i < rows.size(); ++i) {
      const VariableRow& r = rows[i];
      const int at = static_cast<int>(i);
      if (!m_list->InsertRowWithImage(at, r.name.c_str(), r.code, false)) continue;
      // Cell order follows kColumns, from "No." to "Label".
      const std::string cells[kColumnCount] = {r.number, r.group, r.name, r.format, r.column, r.attributes, r.label};
      for (int c = 0; c < kColumnCount; ++c) m_list->SetItem(at, c, ToWx(cells[c]));
    }
    m_list->AutoSizeColumns();
    FitListToColumns();
    // A selection past the new rows is dropped; for example, row 12 selected with 10 rows leaves
    // -1.
    if (m_selected >= m_list->GetItemCount()) m_selected = -1;
    if (m_selected >= 0) m_list->EnsureRowVisible(m_selected, true);
  }
  // Counts the rows the list actually holds, not the rows built.
  SetText(kIdCount, VariableCountText(m_list->GetItemCount()));
  Layout();
}

void CDlgTaskParVar::FitListToColumns() {
  // Every column reads whole, the "Label" last: the list (and the graph in
  // its place) as wide as its columns, as far as the screen has room.
  constexpr int kListFrame = 8;
  constexpr int kPageRoom = 40;
  // The width is the scrollbar plus the frame plus all column widths, clamped between 560 and the
  // work area less 40, but never below 560. With columns of 700 and a 17-px scrollbar this gives
  // 725 on a 1280-px work area. On a 500-px work area the upper bound is max(560, 460), so the
  // width is 560.
  int columns = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) + kListFrame;
  for (int c = 0; c < m_list->GetColumnCount(); ++c) columns += m_list->GetColumnWidth(c);
  const int width = std::clamp(columns, kListMinWidth, std::max(kListMinWidth, WorkAreaOf(this).width - kPageRoom));
  // The graph gets the same minimum so that switching between the two windows does not resize the
  // page.
  for (wxWindow* w : {static_cast<wxWindow*>(m_list), m_graph}) w->SetMinSize(wxSize(width, kListMinHeight));
}

bool CDlgTaskParVar::SelectedHasZScore() const {
  // Range checks come first; the list row number is used as the task's variable index.
  return m_task && m_selected >= 0 && m_selected < m_list->GetItemCount() && m_task->HasZScore(m_selected);
}

void CDlgTaskParVar::UpdateButtons() {
  EnableControl(kIdZnorm, SelectedHasZScore());
  // Mirrors the flag, so a refused check comes back unchecked.
  m_znorm->SetValue(m_graphShown);
}

void CDlgTaskParVar::SelectRow(int row) {
  // An out-of-range row keeps the previous selection.
  if (row < 0 || row >= m_list->GetItemCount()) return;
  m_selected = row;
  UpdateButtons();
}

void CDlgTaskParVar::OpenGraph(int row) {
  // Double-clicking a variable without a Z-score does nothing.
  if (!m_task || row < 0 || row >= m_list->GetItemCount() || !m_task->HasZScore(row)) return;
  m_selected = row;
  SetGraph(true);
}

void CDlgTaskParVar::SetGraph(bool on) {
  // The graph is turned on only when the selected row has a Z-score.
  m_graphShown = on && SelectedHasZScore();
  Fill(false);
  UpdateButtons();
}

void CDlgTaskParVar::OnPageNotify(CQelNotifyEvent& event) {
  // The payload is the row index for both list codes.
  const int row = static_cast<int>(event.GetPayload());
  if (event.GetCode() == kCodeRowSelected) {
    SelectRow(row);
  } else if (event.GetCode() == m_list->m_eventCodes[CListCtrlQel::kEventDblClk]) {
    OpenGraph(row);
  } else {
    CDlgTaskParPage::OnPageNotify(event);
  }
}

void CDlgTaskParVar::OnPageShown() {
  if (m_selected >= 0 && m_selected < m_list->GetItemCount()) m_list->SelectRow(m_selected);
}

void CDlgTaskParVar::OnTaskChanged() {
  // The graph showed a variable of the task before: the new task's list
  // shows instead, filled at the page's next fill, and "Znorm" follows the
  // row selected in it.
  m_graphShown = false;
  m_filledTask = nullptr;
}

void CDlgTaskParVar::OnPaintGraph(wxPaintEvent&) {
  // The score dialog's norm curve of the selected variable, without a testee.
  if (m_services.normGraph && SelectedHasZScore()) {
    // Each curve drawn is counted, and GraphPaints reports the count.
    m_services.normGraph->DrawInWindow(*m_task, m_selected, kAgeDivisions, m_graph);
    ++m_graphPaints;
    return;
  }
  // A paint DC must still be made in the handler, and the background is cleared white.
  wxPaintDC dc(m_graph);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
}

}  // namespace qel
