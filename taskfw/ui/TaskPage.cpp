#include "taskfw/ui/TaskPage.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <optional>

#include "include/qel/Resources.h"

namespace qel {

CTaskPage::CTaskPage(int templateId, wxWindow* parent) : CTaskDialog(templateId, parent) {}

void CTaskPage::SetModelTask(IExpModelTask* task, bool editable) {
  m_modelTask = task;
  m_editable = editable ? 1 : 0;
  if (GetWindow()) RefreshControls();
  ShowEditable();
}

void* CTaskPage::CreateInModule(void* parentWindow) {
  if (!m_modelTask) return nullptr;
  // Pictures and texts the controls load come from the plug-in's own table.
  std::optional<QelScopedResourceModule> scope;
  if (m_modelTask->library && m_modelTask->library->resources) scope.emplace(m_modelTask->library->resources);
  if (!CreateWindow(static_cast<wxWindow*>(parentWindow), m_templateId)) return nullptr;
  WatchFieldsLeft(GetWindow());
  ShowEditable();
  return GetWindow();
}

void CTaskPage::ShowEditable() {
  // The window's state goes over each control's own: a control the page
  // enables by its own rules still takes no input in a read-only view.
  if (wxWindow* window = GetWindow()) window->Enable(IsEditable() && m_modelTask);
}

void CTaskPage::WatchFieldsLeft(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && field->IsEditable()) {
      field->Bind(wxEVT_KILL_FOCUS, &CTaskPage::OnFieldLeft, this);
    }
    WatchFieldsLeft(child);
  }
}

void CTaskPage::OnFieldLeft(wxFocusEvent& event) {
  event.Skip();
  auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
  wxWindow* window = GetWindow();
  if (!field || !window || window->IsBeingDeleted() || field->IsBeingDeleted() || !m_modelTask) return;
  // What the field holds now is no longer what the operator is typing: the
  // page writes the task's value into it again (a page writes the value
  // into every field that does not read as it).
  field->ChangeValue(wxEmptyString);
  RefreshControls();
}

void CTaskPage::Refresh() {
  if (GetWindow()) RefreshControls();
}

intptr_t CTaskPage::OnUserUpdate(intptr_t code) {
  if (code == kUpdateRefresh && GetWindow()) RefreshControls();
  return 0;
}

bool CTaskPage::StoreParamWord(int index, uint32_t value) {
  if (!m_modelTask || index < 0 || index >= 32) return false;
  m_modelTask->TaskParam[index] = value;
  SetModelModified(true);
  Refresh();
  if (m_owner) m_owner->PageEdited();
  return true;
}

uint32_t CTaskPage::ParamWord(int index) const {
  if (!m_modelTask || index < 0 || index >= 32) return 0;
  return m_modelTask->TaskParam[index];
}

}  // namespace qel
