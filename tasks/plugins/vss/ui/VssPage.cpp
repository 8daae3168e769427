/*
 * Builds the VisuoSpatial Sequencing parameter controls once, and the page then refreshes them
 * from the stored parameter words. The radio buttons and edits write user changes back through
 * StoreParamWord, and each shared handler tells its controls apart by their event id. m_refreshing
 * is raised while RefreshControls writes into the controls, so OnNumber ignores any text event
 * those writes raise. The stop-criterion group appears only while StopCriterion finds a model task
 * with a chosen part.
 */
#include "tasks/plugins/vss/ui/VssPage.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tasks/plugins/vss/VssTask.h"

namespace qel {

namespace {

using Task = CTaskVisuoSpatialSequencing;

}  // namespace

int CTaskPageVisuoSpatialSequencing::StopCriterion() const {
  // None without a part: no model task, or no part of it chosen (the
  // current part is an index from 0).
  const IExpModelTask* task = GetModelTask();
  if (!task || task->currentPart < 0 || task->currentPart >= kMaxParts) return -1;
  // Any stored word other than 1 reads as user-based, so a stored 7 shows as 0.
  return ParamWord(Task::kWordStopCriterion) == 1 ? 1 : 0;
}

bool CTaskPageVisuoSpatialSequencing::BuildControls(wxWindow* panel, int templateId) {
  // A page asked for another template builds nothing and reports false.
  if (templateId != kTemplate) return false;
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(BuildMouseControls(panel), 0, wxEXPAND);

  auto* line = new wxBoxSizer(wxHORIZONTAL);
  auto* pointer = new wxStaticBoxSizer(wxVERTICAL, panel, "Pointer type");
  auto* hand =
      new wxRadioButton(pointer->GetStaticBox(), kIdHand, "Hand", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  auto* popUp = new wxRadioButton(pointer->GetStaticBox(), kIdPopUp, "Pop Up");
  pointer->Add(hand, 0, wxALL, 3);
  pointer->Add(popUp, 0, wxALL, 3);
  // The box as wide as its caption (the toolkit sizes it by its buttons and cuts a longer caption).
  constexpr int kCaptionMargins = 24;
  pointer->SetMinSize(wxSize(pointer->GetStaticBox()->GetTextExtent("Pointer type").x + kCaptionMargins, -1));
  line->Add(pointer, 0, wxALL, 6);

  // Two columns, a label then its edit on each row, with gaps of 8 across and 6 down.
  auto* times = new wxFlexGridSizer(2, wxSize(8, 6));
  times->Add(new wxStaticText(panel, wxID_ANY, "Show duration, ms"), 0, wxALIGN_CENTER_VERTICAL);
  auto* duration = new wxTextCtrl(panel, kIdShowDuration, "", wxDefaultPosition, wxSize(70, -1));
  times->Add(duration, 0);
  times->Add(new wxStaticText(panel, wxID_ANY, "Show interval, ms"), 0, wxALIGN_CENTER_VERTICAL);
  auto* interval = new wxTextCtrl(panel, kIdShowInterval, "", wxDefaultPosition, wxSize(70, -1));
  times->Add(interval, 0);
  line->Add(times, 0, wxALL, 6);

  // The box gets an id of its own so RefreshControls can find it and hide it along with its two
  // buttons.
  auto* stop = new wxStaticBox(panel, kIdStopGroup, "Stop criterium");
  auto* stopSizer = new wxStaticBoxSizer(stop, wxVERTICAL);
  auto* user = new wxRadioButton(stop, kIdUserBased, "User-based", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  auto* rule = new wxRadioButton(stop, kIdRuleBased, "Rule-based");
  stopSizer->Add(user, 0, wxALL, 3);
  stopSizer->Add(rule, 0, wxALL, 3);
  line->Add(stopSizer, 0, wxALL, 6);
  top->Add(line, 0, wxEXPAND);
  panel->SetSizer(top);

  hand->Bind(wxEVT_RADIOBUTTON, &CTaskPageVisuoSpatialSequencing::OnPointerType, this);
  popUp->Bind(wxEVT_RADIOBUTTON, &CTaskPageVisuoSpatialSequencing::OnPointerType, this);
  duration->Bind(wxEVT_TEXT, &CTaskPageVisuoSpatialSequencing::OnNumber, this);
  interval->Bind(wxEVT_TEXT, &CTaskPageVisuoSpatialSequencing::OnNumber, this);
  user->Bind(wxEVT_RADIOBUTTON, &CTaskPageVisuoSpatialSequencing::OnStopCriterion, this);
  rule->Bind(wxEVT_RADIOBUTTON, &CTaskPageVisuoSpatialSequencing::OnStopCriterion, this);
  return true;
}

void CTaskPageVisuoSpatialSequencing::RefreshControls() {
  RefreshMouseControls();
  auto* hand = FindControl<wxRadioButton>(kIdHand);
  auto* popUp = FindControl<wxRadioButton>(kIdPopUp);
  auto* duration = FindControl<wxTextCtrl>(kIdShowDuration);
  auto* interval = FindControl<wxTextCtrl>(kIdShowInterval);
  auto* stop = FindControl<wxStaticBox>(kIdStopGroup);
  auto* user = FindControl<wxRadioButton>(kIdUserBased);
  auto* rule = FindControl<wxRadioButton>(kIdRuleBased);
  // Without every control, as on a page built for another template, nothing is refreshed and the
  // base refresh is skipped too.
  if (!hand || !popUp || !duration || !interval || !stop || !user || !rule) return;
  m_refreshing = true;
  // Only the radio buttons follow this flag.
  const bool editable = IsEditable() && GetModelTask();
  hand->Enable(editable);
  popUp->Enable(editable);
  user->Enable(editable);
  rule->Enable(editable);
  const bool isHand = ParamWord(Task::kWordPointerType) == 0;
  hand->SetValue(isHand);
  popUp->SetValue(!isHand);
  // The edits keep what is being typed when it already says the stored number.
  for (auto [edit, word] :
       {std::pair{duration, Task::kWordShowDuration}, std::pair{interval, Task::kWordShowInterval}}) {
    unsigned long typed = 0;
    const bool same = edit->GetValue().ToULong(&typed) && typed == ParamWord(word);
    // A typed "0200" parses to 200 and is kept when 200 is stored, while "abc" is replaced.
    // ChangeValue sets the text without sending a text event.
    if (!same) edit->ChangeValue(wxString::Format("%u", ParamWord(word)));
  }
  const int criterion = StopCriterion();
  // With -1 the group and its buttons are hidden, and both buttons are unchecked.
  const bool shown = criterion >= 0;
  stop->Show(shown);
  user->Show(shown);
  rule->Show(shown);
  user->SetValue(criterion == 0);
  rule->SetValue(criterion == 1);
  // Lowered before the base refresh, so edits made after this point are stored again.
  m_refreshing = false;
  CTaskPage::RefreshControls();
}

void CTaskPageVisuoSpatialSequencing::OnPointerType(wxCommandEvent& event) {
  // Pop Up stores 1, and any other id stores 0, which is Hand.
  StoreParamWord(Task::kWordPointerType, event.GetId() == kIdPopUp ? 1 : 0);
}

void CTaskPageVisuoSpatialSequencing::OnNumber(wxCommandEvent& event) {
  if (m_refreshing) return;
  auto* edit = FindControl<wxTextCtrl>(event.GetId());
  unsigned long value = 0;
  // Text that does not parse, or a number beyond 32 bits, leaves the stored word at its last
  // value.
  if (!edit || !edit->GetValue().ToULong(&value) || value > 0xFFFFFFFFul) return;
  StoreParamWord(event.GetId() == kIdShowDuration ? Task::kWordShowDuration : Task::kWordShowInterval,
                 static_cast<uint32_t>(value));
}

void CTaskPageVisuoSpatialSequencing::OnStopCriterion(wxCommandEvent& event) {
  // Rule-based stores 1, User-based 0, the same values StopCriterion reads back.
  StoreParamWord(Task::kWordStopCriterion, event.GetId() == kIdRuleBased ? 1 : 0);
}

}  // namespace qel
