/*
 * Base of the task-parameter pages: it holds the task and the two owner dialogs from SetTask and
 * routes every edit through Edited. Edited marks the task modified and runs UpdatePage, which asks
 * both owners to update their controls. It also tracks text fields the operator has typed into.
 * Typing marks a field pending, leaving it judges the value with JudgeTypedField, and a refusal is
 * kept until TellRefusal shows it after the focus has moved. Owners can take or drop all pending
 * values at once. Id-based helpers show, enable and set text on controls, and save and restore the
 * owners' edit state.
 */
#include "editors/ui/DlgTaskParPage.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>

#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "core/settings/SystemSettings.h"
#include "editors/ui/EditorServices.h"

namespace qel {

int EditorLanguage() { return g_Language; }

CDlgTaskParPage::CDlgTaskParPage(wxWindow* parent, const EditorServices& services)
    : wxPanel(parent, wxID_ANY), m_services(services) {
  // Every page answers kNotifyUpdatePage; OnPageNotify skips other codes on to the next handler.
  Bind(QEL_EVT_NOTIFY, [this](CQelNotifyEvent& event) { OnPageNotify(event); });
}

void CDlgTaskParPage::OnPageNotify(CQelNotifyEvent& event) {
  if (event.GetCode() != kNotifyUpdatePage) {
    event.Skip();
    return;
  }
  UpdatePage();
  wxBell();
  event.SetResult(0);
}

void CDlgTaskParPage::SetTask(CExpModelTask* task, ITaskParOwner* taskDialog, ITaskParOwner* modelDialog) {
  m_task = task;
  m_taskDialog = taskDialog;
  m_modelDialog = modelDialog;
  // A null task, or one not loaded, leaves the page not editable.
  m_editable = task ? task->loaded : 0;
  m_library = task ? task->library : nullptr;
  const uint32_t taskId = task ? task->TaskId : 0;
  // Owners and editability are refreshed on every call. OnTaskChanged runs only when the task
  // pointer or its TaskId differs, so the same object with a new TaskId counts as a new task.
  if (task == m_shownTask && taskId == m_shownTaskId) return;
  m_shownTask = task;
  m_shownTaskId = taskId;
  OnTaskChanged();
}

void CDlgTaskParPage::UpdatePage() { UpdateOwners(); }

void CDlgTaskParPage::UpdateOwners() {
  if (m_taskDialog) m_taskDialog->UpdateControls();
  if (m_modelDialog) m_modelDialog->UpdateControls();
}

void CDlgTaskParPage::AddTypedField(wxTextCtrl* field) {
  const int id = field->GetId();
  m_typedFields.push_back(id);
  // (A value the page shows comes without this event.)
  field->Bind(wxEVT_TEXT, [this, id](wxCommandEvent&) {
    // started is true on the first keystroke into this field since it was last taken. The owners
    // are told only when the first field of the page becomes pending.
    const bool first = m_typed.empty();
    const bool started = m_typed.insert(id).second;
    TypedIntoField(id, started);
    if (first) UpdateOwners();
  });
  field->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& event) {
    event.Skip();
    // The message follows the focus to where it went: a message box
    // shown while the focus moves would lose it. OK, if that is where
    // the focus went, tells it at once and stays.
    if (!TakeTypedField(id)) CallAfter([this] { TellRefusal(); });
  });
}

void CDlgTaskParPage::TypedIntoField(int, bool) {}

std::string CDlgTaskParPage::JudgeTypedField(int) { return std::string(); }

void CDlgTaskParPage::UpdatePageTypingInto(int id) {
  // The outer id is restored afterwards, so nested calls keep protecting the field being typed
  // into from SetText.
  const int outer = m_typingInto;
  m_typingInto = id;
  UpdatePage();
  m_typingInto = outer;
}

bool CDlgTaskParPage::TakeTypedField(int id) {
  // The id is erased before judging, so a refused value is not judged again until typed again.
  // Fields without pending input pass.
  if (!m_typed.erase(id)) return true;
  std::string refusal = JudgeTypedField(id);
  if (m_typed.empty()) UpdateOwners();
  if (refusal.empty()) return true;
  m_refusedField = id;
  m_refusal = std::move(refusal);
  return false;
}

int CDlgTaskParPage::TakeTypedValues() {
  // A refusal not yet shown is returned first. Otherwise fields are taken in the order they were
  // added, and the first refused one stops the walk.
  if (m_refusedField) return m_refusedField;
  for (int id : m_typedFields) {
    if (!TakeTypedField(id)) return id;
  }
  return 0;
}

void CDlgTaskParPage::DropTypedValues() {
  m_typed.clear();
  m_refusedField = 0;
  m_refusal.clear();
}

void CDlgTaskParPage::TellRefusal() {
  if (!m_refusedField) return;
  const int id = m_refusedField;
  const std::string message = m_refusal;
  // Cleared before the prompt, so each refusal is shown at most once.
  m_refusedField = 0;
  m_refusal.clear();
  // A dialog that ended meanwhile (closed without its changes) has nothing to tell.
  const wxWindow* top = wxGetTopLevelParent(this);
  if (!top || !top->IsShown()) return;
  ShowPrompt(message, "Qel", kPromptOk | kPromptIconStop);
  auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent());
  // Focus returns to the field only when this page is still the current page of its book, or its
  // parent is not a book.
  if (book && book->GetCurrentPage() != this) return;
  if (auto* field = dynamic_cast<wxTextCtrl*>(FindWindow(id)); field && field->IsShown()) {
    field->SetFocus();
    field->SelectAll();
  }
}

void CDlgTaskParPage::SetModified(bool flag) {
  // Unloaded tasks are never marked modified.
  if (m_task && m_task->loaded) m_task->modified = flag ? 1 : 0;
}

void CDlgTaskParPage::SaveOwnerEnable() {
  if (m_taskDialog) m_savedTaskDialogCanEdit = m_taskDialog->GetCanEdit();
  if (m_modelDialog) m_savedModelDialogCanEdit = m_modelDialog->GetCanEdit();
}

void CDlgTaskParPage::SetOwnerEnable(bool enable) {
  if (m_taskDialog) m_taskDialog->SetCanEdit(enable ? 1 : 0);
  if (m_modelDialog) m_modelDialog->SetCanEdit(enable ? 1 : 0);
}

void CDlgTaskParPage::RestoreOwnerEnable() {
  if (m_taskDialog) m_taskDialog->SetCanEdit(m_savedTaskDialogCanEdit);
  if (m_modelDialog) m_modelDialog->SetCanEdit(m_savedModelDialogCanEdit);
}

void CDlgTaskParPage::Edited() {
  SetModified(true);
  UpdatePage();
}

std::string CDlgTaskParPage::LoadText(uint32_t id) const { return m_services.LoadText(id); }

void CDlgTaskParPage::ShowControl(int id, bool shown) {
  if (wxWindow* w = FindWindow(id)) w->Show(shown);
}

void CDlgTaskParPage::EnableControl(int id, bool enabled) {
  if (wxWindow* w = FindWindow(id)) w->Enable(enabled);
}

void CDlgTaskParPage::ShowGroupToolTipsOnCaptions() {
  // Walks every descendant, not just direct children. It sets each titled static box's tip on its
  // GTK frame label widget.
  std::function<void(wxWindow*)> walk = [&walk](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      auto* box = dynamic_cast<wxStaticBox*>(child);
      const wxString tip = box ? box->GetToolTipText() : wxString();
      if (!tip.empty()) {
        if (GtkWidget* caption = gtk_frame_get_label_widget(GTK_FRAME(box->GetHandle()))) {
          gtk_widget_set_tooltip_text(caption, tip.utf8_str());
        }
      }
      walk(child);
    }
  };
  walk(this);
}

// The group's minimum width is the widest caption plus 24; captions 80 and 120 pixels wide give
// 144.
void CDlgTaskParPage::FitGroupToCaptions(wxStaticBoxSizer* group, std::initializer_list<const char*> captions) {
  // The caption starts a little in from the frame's corner and ends clear of it.
  constexpr int kCaptionMargins = 24;
  wxStaticBox* box = group->GetStaticBox();
  int widest = 0;
  for (const char* caption : captions) widest = std::max(widest, box->GetTextExtent(caption).x);
  group->SetMinSize(wxSize(widest + kCaptionMargins, -1));
}

void CDlgTaskParPage::SetText(int id, const std::string& text) {
  wxWindow* w = FindWindow(id);
  if (!w) return;
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
    // The field being typed into is left alone, so a refresh does not overwrite the operator's
    // input.
    if (id == m_typingInto) return;
    // Setting a field drops its pending input, and the owners are told when none remains.
    // ChangeValue sends no text event, so no new pending entry appears.
    if (m_typed.erase(id) && m_typed.empty()) UpdateOwners();
    if (edit->GetValue() != ToWx(text)) edit->ChangeValue(ToWx(text));
  } else if (w->GetLabel() != ToWx(text)) {
    w->SetLabel(ToWx(text));
  }
}

}  // namespace qel
