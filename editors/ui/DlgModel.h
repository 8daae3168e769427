// The "Model" dialog: composes one experiment model in place, the ordered
// list of its tasks (at most 40, no task number twice) and, through the
// task-parameter pages, every parameter of the selected task; it starts
// the signal and practice runs of the selected task. It keeps no copy: the
// caller decides from the result and the model's modified flag whether the
// model is saved or read again.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/ModelEditing.h"
#include "editors/ui/DlgTaskParPage.h"
#include "editors/ui/DlgTaskParTab.h"
#include "editors/ui/TaskParControls.h"
#include "engine/rundlg/ModelTaskEditor.h"

class wxBitmapButton;
class wxButton;
class wxStaticText;

namespace qel {

class CExpModel;
class CListCtrlQel;
class CListCtrlTasks;
class CQelNotifyEvent;

class CDlgModel : public wxDialog, public ITaskParOwner, public IModelTaskEditor {
 public:
  enum ControlId : int {
    kIdTaskList = 1004,
    kIdAdd = 1005,
    kIdInsert = 1006,
    kIdDelete = 1007,
    kIdCurrentTask = 1016,
    kIdPartSpin = CTaskParControls::kIdPartSpin,
    kIdPart = CTaskParControls::kIdPart,
    kIdTabs = 1086,
    kIdSignals = CTaskParControls::kIdSignals,
    kIdPractice = CTaskParControls::kIdPractice,
    kIdPartName = CTaskParControls::kIdPartName,
    kIdMoveUp = 1120,
    kIdMoveDown = 1121,
    kIdHelp = CTaskParControls::kIdHelp,
  };

  // The model may be null (the dialog then shows empty controls).
  CDlgModel(wxWindow* parent, CExpModel* model, bool canRun, const EditorServices& services);
  ~CDlgModel() override;

  // ITaskParOwner
  void UpdateControls() override;
  uint8_t GetCanEdit() const override { return m_canEdit; }
  void SetCanEdit(uint8_t canEdit) override { m_canEdit = canEdit; }
  // IModelTaskEditor (the tasks-available dialog)
  bool AddTask(int mode, const CExpModelTask& task) override;
  void RefreshModelList() override;
  wxWindow* GetEditorWindow() override { return this; }
  wxWindow* GetModelListWindow() override;

  void SelectCurrentTask();
  bool InsertTask(int index, const CExpModelTask& task);
  void DeleteTaskAsk(int index);
  bool MoveTask(int direction);
  // A part step of -1 is the next part, +1 the previous (the part up-down's
  // up arrow is the next).
  bool StepPart(int delta);
  void SelectRow(int row);
  void RunSignals();
  void RunPractice();
  // Opens the tasks-available dialog (append or insert) when there is room.
  void OpenTasksAvailable(int mode);
  void OnOk();
  void OnCancel();

  CDlgTaskParTab& Tabs() { return m_tabs; }
  CListCtrlQel& TaskList() const;
  CModelEditing& Editing() { return m_editing; }
  std::string PartCaption() const { return m_partCaption; }
  std::string CurrentTaskCaption() const { return m_currentCaption; }
  // The run notifications received (started, ended), in order.
  const std::vector<int>& RunNotices() const { return m_runNotices; }

 private:
  void FillList(int select);
  // The selected task's row is built again from the task when it shows
  // another text than the task gives now.
  void ShowSelectedTaskAsItIs();
  void OnNotify(CQelNotifyEvent& event);
  void EndWith(int code);

  CExpModel* m_model;
  const EditorServices& m_services;
  CModelEditing m_editing;
  CDlgTaskParTab m_tabs;
  // The dialog's own controls (a page may use the same ids for its own).
  CListCtrlTasks* m_list = nullptr;
  wxBitmapButton* m_moveUp = nullptr;
  wxButton* m_add = nullptr;
  wxButton* m_insert = nullptr;
  wxButton* m_delete = nullptr;
  wxBitmapButton* m_moveDown = nullptr;
  wxStaticText* m_currentTask = nullptr;
  std::unique_ptr<CTaskParControls> m_controls;
  std::string m_currentCaption;
  std::string m_partCaption;
  uint8_t m_canEdit = 1;
  bool m_canRun;
  bool m_initialised = false;
  int m_focusAfterRun = 0;
  std::vector<int> m_runNotices;
};

}  // namespace qel
