/*
 * A settings page for Pursuit's parameter words. BuildControls lays out the shared mouse block,
 * then a grid holding a speed choice, a read-only smoothing box with a spin button, and a
 * threshold slider with a number beside it. RefreshControls copies the stored words into those
 * controls, and each event handler writes a single word back through StoreParamWord. Smoothing is
 * stored from 0 but shown from 1, so a stored 3 reads as 4. Controls are found again by id, so
 * RefreshControls does nothing until BuildControls has made them.
 */
#include "tasks/plugins/pu/ui/PursuitPage.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tasks/plugins/pu/PursuitTask.h"

namespace qel {

// Clamps the stored word to kSmoothingMax, so an out-of-range word is shown, and stepped from, as
// the maximum.
int CTaskPagePursuit::Smoothing() const {
  return static_cast<int>(std::min<uint32_t>(ParamWord(CTaskPursuit::kWordSmoothing), kSmoothingMax));
}

// Builds only for kTemplate. For any other template id it leaves the panel empty and returns
// false.
bool CTaskPagePursuit::BuildControls(wxWindow* panel, int templateId) {
  if (templateId != kTemplate) return false;
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(BuildMouseControls(panel), 0, wxEXPAND);

  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->Add(new wxStaticText(panel, wxID_ANY, "Moving speed"), 0, wxALIGN_CENTER_VERTICAL);
  const wxString speeds[3] = {"Low", "Medium", "High"};
  auto* speed = new wxChoice(panel, kIdSpeed, wxDefaultPosition, wxDefaultSize, 3, speeds);
  grid->Add(speed, 0);

  grid->Add(new wxStaticText(panel, wxID_ANY, "Track smoothing"), 0, wxALIGN_CENTER_VERTICAL);
  auto* smoothing = new wxBoxSizer(wxHORIZONTAL);
  // The "4" shown here is replaced by Smoothing() + 1 on each refresh. The box is read-only, so
  // only the spin button changes the value.
  auto* edit = new wxTextCtrl(panel, kIdSmoothingEdit, "4", wxDefaultPosition, wxSize(40, -1), wxTE_READONLY);
  auto* spin = new wxSpinButton(panel, kIdSmoothingSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  // The spin button covers the same 0..kSmoothingMax range as the stored word, so its position
  // equals the stored step.
  spin->SetRange(0, kSmoothingMax);
  smoothing->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
  smoothing->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(smoothing, 0);

  auto* caption = new wxBoxSizer(wxHORIZONTAL);
  caption->Add(new wxStaticText(panel, wxID_ANY, "Feedback threshold, mm"), 0, wxALIGN_CENTER_VERTICAL);
  caption->Add(new wxStaticText(panel, kIdThresholdLabel, "12"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
  grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
  auto* slider =
      new wxSlider(panel, kIdThresholdSlider, CTaskPursuit::kThresholdDefault, CTaskPursuit::kThresholdMin,
                   CTaskPursuit::kThresholdMax, wxDefaultPosition, wxSize(200, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
  slider->SetTickFreq(1);
  grid->Add(slider, 0, wxEXPAND);
  top->Add(grid, 0, wxALL, 6);
  panel->SetSizer(top);

  speed->Bind(wxEVT_CHOICE, &CTaskPagePursuit::OnSpeed, this);
  spin->Bind(wxEVT_SPIN_UP, &CTaskPagePursuit::OnSmoothingUp, this);
  spin->Bind(wxEVT_SPIN_DOWN, &CTaskPagePursuit::OnSmoothingDown, this);
  slider->Bind(wxEVT_SLIDER, &CTaskPagePursuit::OnThreshold, this);
  return true;
}

void CTaskPagePursuit::RefreshControls() {
  RefreshMouseControls();
  auto* speed = FindControl<wxChoice>(kIdSpeed);
  auto* edit = FindControl<wxTextCtrl>(kIdSmoothingEdit);
  auto* spin = FindControl<wxSpinButton>(kIdSmoothingSpin);
  auto* slider = FindControl<wxSlider>(kIdThresholdSlider);
  auto* label = FindControl<wxStaticText>(kIdThresholdLabel);
  // Returns before the base refresh if any control is missing, for example when another template
  // was built.
  if (!speed || !edit || !spin || !slider || !label) return;
  const bool editable = IsEditable() && GetModelTask();
  speed->Enable(editable);
  spin->Enable(editable);
  slider->Enable(editable);
  const uint32_t word = ParamWord(CTaskPursuit::kWordSpeed);
  // A stored speed above 2 leaves no entry selected rather than picking the nearest one.
  speed->SetSelection(word <= 2 ? static_cast<int>(word) : wxNOT_FOUND);
  edit->ChangeValue(wxString::Format("%d", Smoothing() + 1));
  spin->SetValue(Smoothing());
  // The slider and the label both show the same converted value, so they always agree after a
  // refresh.
  const int32_t threshold = CTaskPursuit::ThresholdOf(ParamWord(CTaskPursuit::kWordThreshold));
  slider->SetValue(threshold);
  label->SetLabel(wxString::Format("%d", threshold));
  CTaskPage::RefreshControls();
}

void CTaskPagePursuit::OnSpeed(wxCommandEvent& event) {
  const int selection = event.GetSelection();
  // Ignores a selection outside the three entries, so only 0, 1 or 2 is ever stored.
  if (selection >= 0 && selection <= 2) StoreParamWord(CTaskPursuit::kWordSpeed, static_cast<uint32_t>(selection));
}

// The up-down shows the stored smoothing over the same range, so the step
// stored is the toolkit's new value; it is never vetoed (the toolkit would
// report its undo as a step back).
void CTaskPagePursuit::OnSmoothingUp(wxSpinEvent&) {
  // Steps from the stored value rather than from the event, and stops at the maximum. For example,
  // stored 3 becomes 4, which is shown as 5.
  StoreParamWord(CTaskPursuit::kWordSmoothing, static_cast<uint32_t>(std::min(Smoothing() + 1, kSmoothingMax)));
}

void CTaskPagePursuit::OnSmoothingDown(wxSpinEvent&) {
  // Stops at 0, which is shown as 1.
  StoreParamWord(CTaskPursuit::kWordSmoothing, static_cast<uint32_t>(std::max(Smoothing() - 1, 0)));
}

void CTaskPagePursuit::OnThreshold(wxCommandEvent& event) {
  // Clamps again even though the slider has the same range, so a stored threshold never leaves
  // kThresholdMin..kThresholdMax.
  const int32_t value = std::clamp(event.GetInt(), CTaskPursuit::kThresholdMin, CTaskPursuit::kThresholdMax);
  StoreParamWord(CTaskPursuit::kWordThreshold, static_cast<uint32_t>(value));
}

}  // namespace qel
