/*
 * Implements the project drop-down lists as a read-only owner-drawn combo box whose items run
 * alongside m_keyList, a key list with its own row count. A fill goes through FillFrom: it empties
 * the control, lets the project cache append items through a sink over the control, keeps the
 * keys, then reselects the remembered text without notifying. A program selection sends the owner
 * its notify and an operator pick posts it. Both set the current key and call the OnSelected hook
 * first, which the task list uses to move the experiment model's current task.
 */
#include "ui/ui/ComboBoxQel.h"

#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModel.h"
#include "project/ComboSink.h"
#include "project/ProjectData.h"
#include "ui/ComboKeys.h"

namespace qel {

namespace {

// The project cache puts its items into the control through this.
class ChoiceSink final : public IComboSink {
 public:
  // Holds the control by reference; FillFrom uses one only for the length of a single fill.
  explicit ChoiceSink(wxItemContainer& choice) : m_choice(choice) {}
  void ResetContent() override { m_choice.Clear(); }
  void SetNoSelection() override { m_choice.SetSelection(wxNOT_FOUND); }
  void AddString(const std::string& text) override { m_choice.Append(ToWx(text)); }

 private:
  wxItemContainer& m_choice;
};

}  // namespace

CComboBoxQel::CComboBoxQel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) : CComboBoxQel() {
  Create(parent, id, pos, size);
}

bool CComboBoxQel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  // The list starts with no choices and no text; the handler is bound only once the native control
  // exists.
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY)) return false;
  Bind(wxEVT_COMBOBOX, &CComboBoxQel::OnSelChange, this);
  return true;
}

// Clears only the key list, not the control's items; RemoveAllItems does both.
void CComboBoxQel::ResetItems() {
  m_keyList.m_dataSource = nullptr;
  m_keyList.m_keys.clear();
  m_keyList.m_rowCount = 0;
  m_keyList.m_currentKey.clear();
}

void CComboBoxQel::RemoveAllItems() {
  ResetItems();
  Clear();
  SetSelection(wxNOT_FOUND);
}

bool CComboBoxQel::SelectIndex(int i) {
  // The index must be valid for both the key list's row count and the control's item count;
  // otherwise the selection is cleared with no event and still counts as success.
  if (i < 0 || static_cast<uint32_t>(i) >= m_keyList.m_rowCount || i >= static_cast<int>(GetCount())) {
    SetSelection(wxNOT_FOUND);
    return true;
  }
  SetSelection(i);
  // If the control did not take the selection, the current key stays and no notify is sent.
  if (GetSelection() != i) return false;
  m_keyList.m_currentKey = GetKey(i);
  OnSelected();
  // Sent, so the owner has handled the selection before SelectIndex returns.
  SendNotify(m_keyList.m_ownerWindow, m_eventCode, i);
  return true;
}

bool CComboBoxQel::SelectKey(const char* key) {
  if (!key) {
    SetSelection(wxNOT_FOUND);
    return true;
  }
  const int i = FindKey(key);
  return i >= 0 && SelectIndex(i);
}

bool CComboBoxQel::InsertItem(int index, const char* text, bool select) {
  // An index equal to the row count appends; a null or empty text is refused.
  if (!text || !*text || index < 0 || static_cast<uint32_t>(index) > m_keyList.m_rowCount) return false;
  if (Insert(ToWx(text), static_cast<unsigned>(index)) < 0) return false;
  // The key position is clamped to the key vector's size, so with 3 rows but 2 keys an insert at 3
  // puts the key at 2.
  m_keyList.m_keys.insert(m_keyList.m_keys.begin() + std::min<size_t>(index, m_keyList.m_keys.size()), text);
  ++m_keyList.m_rowCount;
  return !select || SelectIndex(index);
}

bool CComboBoxQel::DeleteIndex(int i, bool clear) {
  if (i < 0 || static_cast<uint32_t>(i) >= m_keyList.m_rowCount || i >= static_cast<int>(GetCount())) return false;
  Delete(static_cast<unsigned>(i));
  if (static_cast<size_t>(i) < m_keyList.m_keys.size()) m_keyList.m_keys.erase(m_keyList.m_keys.begin() + i);
  --m_keyList.m_rowCount;
  // Without clear the selection is left to the control.
  if (clear) SetSelection(wxNOT_FOUND);
  return true;
}

bool CComboBoxQel::DeleteKey(const char* key, bool clear) {
  if (m_keyList.m_rowCount == 0) return false;
  const int i = FindKey(key);
  return i >= 0 && DeleteIndex(i, clear);
}

bool CComboBoxQel::AddToTop(const char* text, bool ignoreCase) {
  // The plan is worked out from the keys, the item count and the current selection; the switch
  // only carries it out.
  const CAddToTopPlan plan =
      PlanAddToTop(m_keyList.m_keys, static_cast<int>(GetCount()), GetSelection(), text, ignoreCase);
  switch (plan.action) {
    case CAddToTopPlan::kRefuse:
      return false;
    case CAddToTopPlan::kKeep:
      return true;
    case CAddToTopPlan::kSelectTop:
      return SelectIndex(0);
    case CAddToTopPlan::kMoveToTop:
      // The old row goes first, so after the insert the text appears once, at the top and
      // selected.
      DeleteIndex(plan.found, true);
      [[fallthrough]];
    case CAddToTopPlan::kInsertTop:
      return InsertItem(0, text, true);
  }
  // Reached only for an action outside the listed ones.
  return false;
}

std::string CComboBoxQel::SelectedText() const {
  const int selected = GetSelection();
  return selected == wxNOT_FOUND ? std::string() : std::string(GetString(static_cast<unsigned>(selected)).utf8_str());
}

// An operator pick: the notify is posted, so the owner handles it after this handler has returned.
void CComboBoxQel::OnSelChange(wxCommandEvent&) {
  const int selected = GetSelection();
  if (selected == wxNOT_FOUND) return;
  m_keyList.m_currentKey = GetKey(selected);
  OnSelected();
  PostNotify(m_keyList.m_ownerWindow, m_eventCode, selected);
}

template <class FillFn>
int CComboBoxQel::FillFrom(const void* source, const char* keep, FillFn fill) {
  // The text to keep is read before RemoveAllItems empties the control, which would otherwise lose
  // it.
  const std::string kept = keep ? std::string(keep) : SelectedText();
  RemoveAllItems();
  m_keyList.m_dataSource = source;
  if (!source) return 0;
  ChoiceSink sink(*this);
  const int n = fill(sink, &m_keyList.m_keys);
  // On failure the row count stays 0 and -1 is returned.
  if (n < 0) return -1;
  if (n == 0) return 0;
  m_keyList.m_rowCount = static_cast<uint32_t>(n);
  // SetSelection raises no selection event, so this choice neither notifies the owner nor calls
  // OnSelected.
  const int chosen = ChooseKeptItem(m_keyList.m_keys, kept);
  m_keyList.m_currentKey = GetKey(chosen);
  SetSelection(chosen);
  return n;
}

int CComboBoxTestees::Fill(const CProjectData* project, const char* textToSelect) {
  // FillFrom calls the lambda only for a non-null source, so project is never null here.
  return FillFrom(project, textToSelect, [&](IComboSink& sink, std::vector<std::string>* keys) {
    return project->FillTesteeCombo(sink, keys);
  });
}

int CComboBoxModels::Fill(const CProjectData* project) {
  return FillFrom(project, nullptr, [&](IComboSink& sink, std::vector<std::string>* keys) {
    return project->FillModelCombo(sink, keys);
  });
}

// A reset also drops the experiment model and the task names.
void CComboBoxTasks::ResetItems() {
  CComboBoxQel::ResetItems();
  m_expModel = nullptr;
  m_names.clear();
}

int CComboBoxTasks::Fill(const CProjectData* project, const char* model, CExpModel* expModel) {
  const int n = FillFrom(project, nullptr, [&](IComboSink& sink, std::vector<std::string>* keys) {
    return project->FillTaskCombo(sink, keys, &m_names, model);
  });
  // Set only after the fill, because FillFrom's RemoveAllItems calls the overridden ResetItems,
  // which clears m_expModel.
  m_expModel = expModel;
  // The model's current task follows the item FillFrom chose, since that choice did not call
  // OnSelected.
  if (n > 0 && m_expModel) m_expModel->FindTaskByCode(GetCurrentKey().c_str());
  return n;
}

void CComboBoxTasks::OnSelected() {
  if (m_expModel) m_expModel->FindTaskByCode(GetCurrentKey().c_str());
}

}  // namespace qel
