// A plug-in's parameter page: the IQelTaskPage the host's task-parameter
// dialog embeds. Task pages derive from it, build their controls in
// BuildControls and read and write the model task's TaskParam words.
#pragma once

#include "include/qel/TaskLibraryInterface.h"
#include "taskfw/ui/TaskDialog.h"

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
  IQelTaskPageOwner* m_owner = nullptr;
};

}  // namespace qel
