// A plug-in's parameter page: the IQelTaskPage the host's task-parameter
// dialog embeds. Task pages derive from it, build their controls in
// BuildControls and read and write the model task's TaskParam words.
//
// What every page gets from this base: a page bound to a task that may not
// be edited (a read-only view of a stored task) takes no input at all, its
// whole window greyed whatever each control's own state; and a value field
// of the page that the operator leaves shows the value the task holds,
// whatever the page refused or took only in part of what was typed.
#pragma once

#include "include/qel/TaskLibraryInterface.h"
#include "taskfw/ui/TaskDialog.h"

class wxFocusEvent;

namespace qel {

class CTaskPage : public CTaskDialog, public IQelTaskPage {
 public:
  explicit CTaskPage(int templateId = kDefaultTemplate, wxWindow* parent = nullptr);

  // IQelTaskPage.
  void SetModelTask(IExpModelTask* task, bool editable) override;
  // Creates the window inside parentWindow (a wxWindow*) with the plug-in's
  // resources current, restored on every path; null without a bound model
  // task or a parent, while a window is alive, or when building fails.
  void* CreateInModule(void* parentWindow) override;
  void Refresh() override;
  void SetOwner(IQelTaskPageOwner* owner) override { m_owner = owner; }

  // Refresh code only (no beep).
  intptr_t OnUserUpdate(intptr_t code) override;

 protected:
  // Stores a TaskParam word of the bound model task, marks it modified,
  // refreshes the page and tells the owner; false without a model task or
  // for a bad index. (A control's handler may call it while the toolkit is
  // still busy with the control: the refresh sets each control's value with
  // the toolkit's events held, and a handler never vetoes the toolkit's
  // change, whose undo the toolkit would report as a change of its own.)
  bool StoreParamWord(int index, uint32_t value);
  uint32_t ParamWord(int index) const;

 private:
  // The window takes input only while the bound task may be edited.
  void ShowEditable();
  // Every value field of the window shows the task's value once it is left.
  void WatchFieldsLeft(wxWindow* window);
  void OnFieldLeft(wxFocusEvent& event);

  IQelTaskPageOwner* m_owner = nullptr;
};

}  // namespace qel
