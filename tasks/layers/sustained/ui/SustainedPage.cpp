/*
 * Builds and refreshes the controls that sustained-attention settings pages share: a checkbox that
 * stores the show-series parameter word, and two optional read-only edits showing the series and
 * task lengths. AddSeriesControls records the edit IDs that RefreshSeriesControls later looks up,
 * so it must run first. SetLengths only stores the lengths until the page has a window.
 */
#include "tasks/layers/sustained/ui/SustainedPage.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace qel {

namespace {

constexpr int kEditWidth = 60;

// Each call adds a label and a fixed-width read-only edit as one row of the two-column grid.
void AddReadOnlyEdit(wxWindow* panel, wxFlexGridSizer* grid, int id, const char* label) {
  grid->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(panel, id, "", wxDefaultPosition, wxSize(kEditWidth, -1), wxTE_READONLY), 0,
            wxALIGN_CENTER_VERTICAL);
}

}  // namespace

void CSustainedPage::SetLengths(unsigned seriesLength, unsigned taskLength) {
  m_seriesLength = seriesLength;
  m_taskLength = taskLength;
  if (GetWindow()) RefreshControls();
}

void CSustainedPage::AddSeriesControls(wxWindow* panel, wxSizer* sizer, int seriesLengthId, int taskLengthId) {
  auto* show = new wxCheckBox(panel, kIdShowSeries, "Show current series No.");
  sizer->Add(show, 0, wxALL, 6);
  show->Bind(wxEVT_CHECKBOX, &CSustainedPage::OnShowSeries, this);
  m_seriesLengthId = seriesLengthId;
  m_taskLengthId = taskLengthId;
  // The IDs are stored before this check, so a zero ID also makes RefreshSeriesControls skip the
  // edits.
  if (seriesLengthId == 0 || taskLengthId == 0) return;
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  AddReadOnlyEdit(panel, grid, seriesLengthId, "Series length (trials)");
  AddReadOnlyEdit(panel, grid, taskLengthId, "Task length (series)");
  sizer->Add(grid, 0, wxALL, 6);
}

void CSustainedPage::RefreshSeriesControls() {
  if (auto* show = FindControl<wxCheckBox>(kIdShowSeries)) {
    // The checkbox can change only on an editable page with a model task; without a model task it
    // also shows unchecked.
    show->Enable(IsEditable() && GetModelTask());
    show->SetValue(GetModelTask() && ParamWord(kWordShowSeries) != 0);
  }
  if (m_seriesLengthId == 0 || m_taskLengthId == 0) return;
  if (auto* series = FindControl<wxTextCtrl>(m_seriesLengthId))
    series->ChangeValue(wxString::Format("%u", m_seriesLength));
  if (auto* task = FindControl<wxTextCtrl>(m_taskLengthId)) task->ChangeValue(wxString::Format("%u", m_taskLength));
}

// A check stores 1 and an uncheck stores 0 at once, with no separate apply step.
void CSustainedPage::OnShowSeries(wxCommandEvent& event) { StoreParamWord(kWordShowSeries, event.IsChecked() ? 1 : 0); }

}  // namespace qel
