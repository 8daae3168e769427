// The base of every page of the task-parameter dialog: a panel inside the
// dialog's notebook that shows and edits one model task. It keeps the task,
// the two owner dialogs (the task dialog and the model editor, either may be
// missing), the plug-in record and whether the operator may change values.
// Every edit writes the task at once, marks it modified and refreshes the
// page, whose base refresh lets the owners' OK buttons follow.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

class wxStaticBoxSizer;
class wxTextCtrl;

namespace qel {

class CExpModelTask;
class CQelNotifyEvent;
class ITaskLibrary;
struct EditorServices;

// A dialog that holds the pages: its buttons follow the task, and a page
// may hold its run buttons during a device test.
class ITaskParOwner {
 public:
  virtual void UpdateControls() = 0;
  virtual uint8_t GetCanEdit() const = 0;
  virtual void SetCanEdit(uint8_t canEdit) = 0;

 protected:
  ~ITaskParOwner() = default;
};

class CDlgTaskParPage : public wxPanel {
 public:
  // The notification that asks a page to refill itself from its task.
  static constexpr int kNotifyUpdatePage = 50;

  CDlgTaskParPage(wxWindow* parent, const EditorServices& services);

  // The task and owners; the editable flag and the plug-in follow the task.
  void SetTask(CExpModelTask* task, ITaskParOwner* taskDialog, ITaskParOwner* modelDialog);
  CExpModelTask* GetTask() const { return m_task; }
  bool IsEditable() const { return m_editable != 0; }

  // What depends on the run state (the Trials page's preview).
  virtual void UpdateControls() {}
  // Refills the page from its task; the base refreshes the owners' buttons.
  virtual void UpdatePage();
  // The page is no longer shown (another tab, or the dialog ends).
  virtual void OnPageHidden() {}
  // The page is shown again (its tab was chosen).
  virtual void OnPageShown() {}
  // The page is given another task than the one it showed (the model
  // editor's current task changed); called by SetTask before the page is
  // refilled for it.
  virtual void OnTaskChanged() {}

  // What the operator types into a value field is taken key by key (the
  // page's TypedIntoField: a value is stored as it is typed) and judged when
  // the field is left and when the dialog's OK is pressed; until then the
  // field keeps the text as typed, and the text counts as a change (the
  // owners' OK is offered for it).
  bool HasTypedValues() const { return !m_typed.empty(); }
  // Judges what is typed in the page's fields; a field refused when it was
  // left, its message not told yet, comes first. The id of the refused
  // field (its message still to be told by TellRefusal), or 0.
  int TakeTypedValues();
  // Tells the refusal of a field in the same message as when it is left;
  // the field takes the focus again while its page shows.
  void TellRefusal();
  // The dialog ends without its changes: what is typed is let go untold.
  void DropTypedValues();

  // Marks the task modified (only while it is loaded).
  void SetModified(bool flag);
  void SaveOwnerEnable();
  void SetOwnerEnable(bool enable);
  void RestoreOwnerEnable();

 protected:
  // The page's notifications: the update request refills the page with a
  // beep (answer 0); a page with notifications of its own takes this over.
  virtual void OnPageNotify(CQelNotifyEvent& event);
  // Every edit: the task modified, then the page refreshed.
  void Edited();
  // A value field judged by JudgeTypedField (see HasTypedValues).
  void AddTypedField(wxTextCtrl* field);
  // A key typed into the field (started: the first since it was judged).
  virtual void TypedIntoField(int id, bool started);
  // The page's rule for what is typed in the field: the value is stored (or
  // the field shows the stored value again) and "" is answered, or it is
  // refused: the field shows the stored value and the message is answered.
  virtual std::string JudgeTypedField(int id);
  // Refreshes the page while the field is typed into: its text is kept as typed.
  void UpdatePageTypingInto(int id);
  std::string LoadText(uint32_t id) const;
  // Shows or hides and enables a control of the page by id.
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);
  // (A value field refilled shows the task again: its typed text is gone.)
  void SetText(int id, const std::string& text);
  // The tool tip of each group box of the page shows over its caption too
  // (the toolkit shows a box's own tip only over the box's empty space).
  void ShowGroupToolTipsOnCaptions();
  // The group box as wide as the longest of the captions it shows (the
  // toolkit sizes a box by its controls and cuts a longer caption).
  void FitGroupToCaptions(wxStaticBoxSizer* group, std::initializer_list<const char*> captions);
  // The room between a group box's frame and the controls in it.
  static constexpr int kGroupInset = 4;

  const EditorServices& m_services;
  CExpModelTask* m_task = nullptr;
  uint8_t m_savedTaskDialogCanEdit = 0;
  uint8_t m_savedModelDialogCanEdit = 0;
  ITaskParOwner* m_taskDialog = nullptr;
  ITaskParOwner* m_modelDialog = nullptr;
  ITaskLibrary* m_library = nullptr;
  uint8_t m_editable = 0;

 private:
  // The owners' buttons follow the task and what is typed.
  void UpdateOwners();
  // Judges the typed field; false when it was refused (kept to be told).
  bool TakeTypedField(int id);

  // The task the page showed last, by its slot and its number: a slot of the
  // model editor holds another task after a task is deleted, inserted or moved.
  const CExpModelTask* m_shownTask = nullptr;
  uint32_t m_shownTaskId = 0;
  std::vector<int> m_typedFields;  // the value fields, in their order
  std::set<int> m_typed;           // those holding text typed since they were judged
  int m_typingInto = 0;            // the field whose text a refresh keeps
  int m_refusedField = 0;          // a field refused, its message not told yet
  std::string m_refusal;
};

// Language of the program's texts (the Language setting).
int EditorLanguage();

}  // namespace qel
