/*
 * Builds and drives the Model dialog: a task list above the task-parameter notebook, with the part
 * row and the run, help, OK and close buttons from CTaskParControls. List edits go through
 * m_editing; FillList then rebuilds the list, and SelectCurrentTask makes the selected row the
 * model's current task and hands it to the tabs and captions. UpdateControls works out every
 * button's state from an EditorState through ModelEditorButtons, and is called again after
 * selections, runs and notices. Runs go to m_services.runs with this dialog as notify window;
 * OnNotify records their start and end, and also handles the list's row codes. OK and Cancel both
 * end through EndWith.
 */
#include "editors/ui/DlgModel.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "core/lists/TaskListRows.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/ui/ListCtrlTasks.h"
#include "editors/EditorRuns.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/EditorIcons.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/TaskParControls.h"
#include "editors/ui/UpDown.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/rundlg/ui/DlgTasksAvailable.h"

namespace qel {

namespace {
// The task list's row codes: its kind on the family's deselected and selected codes.
constexpr int kCodeRowDeselected = 310 + CListCtrlTasks::kListKind;
// OnNotify matches these codes against what the list sends, so the pair must stay equal to the
// list's codes.
constexpr int kCodeRowSelected = 320 + CListCtrlTasks::kListKind;
// The task list's smallest size: a few rows of its columns.
constexpr int kListMinWidth = 420;
constexpr int kListMinHeight = 150;
// These margins are taken from the screen's work width when the list's width is capped in the
// constructor.
constexpr int kDialogMargins = 16;
// Passed to ApplyKeysMapping before each run.
constexpr int kHandAny = -1;
}  // namespace

CDlgModel::CDlgModel(wxWindow* parent, CExpModel* model, bool canRun, const EditorServices& services)
    : wxDialog(parent, wxID_ANY, "Model", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model),
      m_services(services),
      m_editing(model, services.libraries),
      m_tabs(services),
      m_canRun(canRun) {
  // The tasks list runs the dialog's width above the task's pages, so that
  // every column of it reads beside the pages' full width.
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, "Tasks list"), 0, wxLEFT | wxRIGHT | wxTOP, 4);
  m_list = new CListCtrlTasks;
  m_list->Create(this, kIdTaskList, wxDefaultPosition, wxSize(kListMinWidth, kListMinHeight));
  m_list->SetColumns(false);
  m_list->SetSingleStyle(wxLC_SINGLE_SEL);
  m_list->m_keyList.m_ownerWindow = this;
  top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
  auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
  m_moveUp = new wxBitmapButton(this, kIdMoveUp, DrawEditorIcon(EditorIcon::kMoveUp, kEditorButtonIconSize));
  m_add = new wxButton(this, kIdAdd, "Add");
  m_insert = new wxButton(this, kIdInsert, "Insert");
  m_delete = new wxButton(this, kIdDelete, "Delete");
  m_moveDown = new wxBitmapButton(this, kIdMoveDown, DrawEditorIcon(EditorIcon::kMoveDown, kEditorButtonIconSize));
  // The four buttons get a 2-pixel gap on their right; move-down is added last, with none.
  wxButton* const listButtonRow[] = {m_moveUp, m_add, m_insert, m_delete};
  for (wxButton* button : listButtonRow) listButtons->Add(button, 0, wxRIGHT, 2);
  listButtons->Add(m_moveDown, 0);
  top->Add(listButtons, 0, wxALL, 4);

  // The shared controls call back into this dialog for part steps, both runs, help, OK and Cancel.
  m_controls = std::make_unique<CTaskParControls>(
      this, TaskParActions{[this](int delta) { StepPart(delta); }, [this] { RunSignals(); }, [this] { RunPractice(); },
                           [this] { m_tabs.ShowHelp(this); }, [this] { OnOk(); }, [this] { OnCancel(); }});
  const CTaskParControls& c = *m_controls;
  auto* taskRow = new wxBoxSizer(wxHORIZONTAL);
  m_currentTask = new wxStaticText(this, kIdCurrentTask, "Current Task", wxDefaultPosition, wxSize(130, -1));
  taskRow->Add(m_currentTask, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  taskRow->Add(c.part, 0, wxRIGHT, 2);
  taskRow->Add(c.partName, 0, wxRIGHT, 2);
  taskRow->Add(c.partSpin, 0);
  top->Add(taskRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
  auto* notebook = new wxNotebook(this, kIdTabs);
  top->Add(notebook, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(c.signals, 0, wxRIGHT, 2);
  buttons->Add(c.practice, 0, wxRIGHT, 2);
  buttons->Add(c.help, 0, wxRIGHT, 8);
  buttons->AddStretchSpacer();
  buttons->Add(c.ok, 0, wxRIGHT, 2);
  buttons->Add(c.close, 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);

  const std::pair<wxWindow*, const char*> tips[] = {
      {m_list, "List of tasks in the model"},
      {m_add, "Add new task to the end of tasks list"},
      {m_insert, "Insert new task in curently selected position of the list"},
      {m_delete, "Delete curently selected tasks from the model"},
      {m_moveUp, "Move selected task up"},
      {m_moveDown, "Move selected task down"}};
  for (const auto& [control, text] : tips) control->SetToolTip(text);

  m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenTasksAvailable(IModelTaskEditor::kAddAppend); });
  m_insert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenTasksAvailable(IModelTaskEditor::kAddInsert); });
  m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (m_model && m_model->GetCurrentTaskIndex() >= 0) DeleteTaskAsk(m_model->GetCurrentTaskIndex());
  });
  m_moveUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveTask(-1); });
  m_moveDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveTask(1); });
  Bind(QEL_EVT_NOTIFY, &CDlgModel::OnNotify, this);
  // e.Skip() lets the change go on. A nested page's notebook event can reach this handler too, so
  // only this notebook's events count. CallAfter runs SelectCurrentTask once the change has been
  // handled.
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, notebook](wxBookCtrlEvent& e) {
    e.Skip();
    if (e.GetEventObject() == notebook) CallAfter([this] { SelectCurrentTask(); });
  });

  // The model's tasks are bound to the plug-ins the editor was given.
  m_editing.BindAll();
  FillList(0);
  // The tabs start with no task and this dialog as model owner. SelectCurrentTask then gives them
  // the selected row's task, which is row 0 after FillList(0) when the model has tasks.
  m_tabs.Init(notebook, nullptr, nullptr, this);
  if (m_model) SetTitle(ToWx(m_model->m_name.empty() ? "Model" : m_model->m_name));
  SelectCurrentTask();
  m_initialised = true;
  SetIcon(EditorWindowIcon(EditorIcon::kModel));
  // The list as wide as its columns, as far as the screen has room.
  int columns = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
  for (int c = 0; c < m_list->GetColumnCount(); ++c) columns += m_list->GetColumnWidth(c);
  const int room = std::max(kListMinWidth, WorkAreaOf(this).width - kDialogMargins);
  m_list->SetMinSize(wxSize(std::clamp(columns, kListMinWidth, room), kListMinHeight));
  FitWithinScreen(this);
}

CDlgModel::~CDlgModel() { m_tabs.HideAllPages(); }

wxWindow* CDlgModel::GetModelListWindow() { return m_list; }

CListCtrlQel& CDlgModel::TaskList() const { return *m_list; }

// A selection outside 0 to count - 1 becomes -1, so the list is filled with no row selected. With
// no model the count is 0, so every value does.
void CDlgModel::FillList(int select) {
  const int count = m_model ? m_model->GetTaskCount() : 0;
  // (The columns take the width of their texts: the tasks' names in full.)
  const int row = select >= 0 && select < count ? select : -1;
  m_list->Fill(m_model, row);
  // The task selected is in view: one just added at the end of a long list too.
  if (row >= 0) m_list->EnsureVisible(row);
}

// Cells are compared one by one, and the list is refilled at the first difference, keeping the
// same row selected. If there is no selection, no model, or the row is beyond the built rows,
// nothing happens.
void CDlgModel::ShowSelectedTaskAsItIs() {
  const int row = m_list->GetSelectedRow();
  if (!m_model || row < 0) return;
  const CListRows rows = BuildTaskRows(m_model);
  if (static_cast<size_t>(row) >= rows.rows.size()) return;
  const std::vector<std::string>& cells = rows.rows[static_cast<size_t>(row)].cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (m_list->GetCellText(row, static_cast<int>(c)) == cells[c]) continue;
    FillList(row);
    return;
  }
}

// The current selection is kept, and -1 (no selection) stays none.
void CDlgModel::RefreshModelList() { FillList(m_list->GetSelectedRow()); }

void CDlgModel::SelectRow(int row) {
  // Rows outside the list are ignored, leaving the selection and the tabs as they were.
  if (row < 0 || row >= m_list->GetItemCount()) return;
  m_list->SelectRow(row);
  SelectCurrentTask();
}

// The captions are reset first, so a missing model or selection leaves the "no task" caption and
// an empty part caption. When SelectTask finds no task, the model's current index is set to -1.
void CDlgModel::SelectCurrentTask() {
  m_currentCaption = qel::CurrentTaskCaption(-1);
  m_partCaption.clear();
  std::string partName;
  CExpModelTask* task = nullptr;
  if (m_model) {
    const int row = m_list->GetSelectedRow();
    task = m_model->SelectTask(row);
    if (!task) m_model->m_currentIndex = -1;
  }
  int parts = 0;
  if (task) {
    m_currentCaption = qel::CurrentTaskCaption(m_model->GetCurrentTaskIndex());
    parts = task->GetPartCount();
    // currentPart is zero-based and the caption one-based: part 0 of 3 gives PartCaption(1, 3).
    m_partCaption = qel::PartCaption(task->currentPart + 1, parts);
    partName = task->GetCurrentPartName();
    // Each newly selected task is prepared with the run data and the run flags are cleared, before
    // the tabs receive it.
    if (m_services.runData) task->PrepareRun(m_services.runData);
    if (m_services.host) m_services.host->SetRunFlags(0);
  }
  m_tabs.SetTask(task);
  m_tabs.UpdateControls(true);
  m_currentTask->SetLabel(ToWx(m_currentCaption));
  // Without a task the part row reads "Part" with position 0 of 0 parts.
  m_controls->ShowPart(m_partCaption.empty() ? "Part" : m_partCaption, partName, task ? task->currentPart : 0, parts);
  UpdateControls();
  Layout();
}

void CDlgModel::UpdateControls() {
  // The task's row shows what its pages changed (its version on the General page).
  ShowSelectedTaskAsItIs();
  EditorState s;
  s.hasModel = m_model != nullptr;
  // A run in progress is part of the state, so ModelEditorButtons can hold the editing and run
  // buttons while it goes.
  s.runActive = m_services.runs && m_services.runs->IsRunActive();
  s.canEdit = m_canEdit != 0;
  s.canRun = m_canRun;
  s.taskCount = m_model ? m_model->GetTaskCount() : 0;
  s.selected = m_list->GetSelectedRow();
  if (m_model) {
    s.loaded = m_model->m_loaded != 0;
    // What is typed into a field is a change before the field is left.
    s.modified = m_model->IsModified() || m_tabs.HasTypedValues();
    const CExpModelTask* task = m_model->GetTask(s.selected);
    s.selectedLibraryLoaded = task && task->IsLibraryLoaded();
  }
  // Every enable state comes from ModelEditorButtons; this method only applies them.
  const EditorButtons b = ModelEditorButtons(s);
  m_add->Enable(b.add);
  m_insert->Enable(b.insert);
  m_delete->Enable(b.remove);
  m_moveUp->Enable(b.moveUp);
  m_moveDown->Enable(b.moveDown);
  m_controls->ShowButtons(b.runShown, b.runEnabled, b.okShown, b.okEnabled);
}

bool CDlgModel::InsertTask(int index, const CExpModelTask& task) {
  if (!m_editing.InsertTask(index, task)) return false;
  FillList(index);
  SelectCurrentTask();
  return true;
}

// Append goes after the last task (index 0 with no model). Insert goes at the selected row and
// fails when nothing is selected. Any other mode fails.
bool CDlgModel::AddTask(int mode, const CExpModelTask& task) {
  int index;
  if (mode == IModelTaskEditor::kAddAppend) {
    index = m_model ? m_model->GetTaskCount() : 0;
  } else if (mode == IModelTaskEditor::kAddInsert) {
    index = m_list->GetSelectedRow();
    if (index < 0) return false;
  } else {
    return false;
  }
  return InsertTask(index, task);
}

void CDlgModel::OpenTasksAvailable(int mode) {
  // No dialog opens without a model or when m_editing reports the model full; the tasks-available
  // dialog adds through AddTask.
  if (!m_model || m_editing.IsFull()) return;
  CDlgTasksAvailable dialog(this, mode);
  dialog.ShowModal();
}

// The pages are hidden before the task is removed. SelectCurrentTask runs on either answer, so the
// tabs and captions match the list afterwards.
void CDlgModel::DeleteTaskAsk(int index) {
  const CExpModelTask* task = m_model ? m_model->GetTask(index) : nullptr;
  if (!task) return;
  const int answer = ShowPrompt(DeleteTaskQuestion(task->TaskName, m_model->m_name), "Qel",
                                kPromptYesNo | kPromptIconQuestion | kPromptDefault2);
  if (answer == kAnswerYes) {
    m_tabs.HideAllPages();
    const int select = m_editing.DeleteTask(index);
    FillList(select);
  }
  SelectCurrentTask();
}

// SwapTask refuses a move it cannot make, and nothing changes then. Otherwise the selection
// follows the task: row 2 moved by -1 is selected at row 1.
bool CDlgModel::MoveTask(int direction) {
  if (!m_model) return false;
  const int current = m_list->GetSelectedRow();
  if (!m_editing.SwapTask(current, direction)) return false;
  m_tabs.HideAllPages();
  FillList(current + direction);
  SelectCurrentTask();
  return true;
}

// The method fails with no current task or when the task refuses the step; after a step the
// captions and tabs are rebuilt.
bool CDlgModel::StepPart(int delta) {
  CExpModelTask* task = m_model ? m_model->GetCurrentTask() : nullptr;
  if (!task || !task->StepPart(delta, false)) return false;
  SelectCurrentTask();
  return true;
}

// The button to refocus is recorded before starting, so the run-ended notice can return focus to
// it. UpdateControls afterwards shows the run as active.
void CDlgModel::RunSignals() {
  CExpModelTask* task = m_model ? m_model->GetCurrentTask() : nullptr;
  if (!task || !m_services.runs) return;
  m_model->ApplyKeysMapping(kHandAny);
  m_focusAfterRun = kIdSignals;
  m_services.runs->RunSignals(task, m_model->m_name, this);
  UpdateControls();
}

void CDlgModel::RunPractice() {
  CExpModelTask* task = m_model ? m_model->GetCurrentTask() : nullptr;
  if (!task || !m_services.runs) return;
  m_model->ApplyKeysMapping(kHandAny);
  m_focusAfterRun = kIdPractice;
  m_services.runs->RunPractice(task, m_model->m_name, this);
  UpdateControls();
}

void CDlgModel::OnNotify(CQelNotifyEvent& event) {
  // The payload is a row only for the list's codes; the run codes ignore it.
  const int row = static_cast<int>(event.GetPayload());
  switch (event.GetCode()) {
    case kNotifyRunStarted:
      m_runNotices.push_back(kNotifyRunStarted);
      UpdateControls();
      break;
    case kNotifyRunEnded:
      m_runNotices.push_back(kNotifyRunEnded);
      UpdateControls();
      // The trials page is refreshed once a run ends, besides the dialog's own buttons.
      m_tabs.Trials().UpdateControls();
      if (m_focusAfterRun) {
        m_controls->FocusRunButton(m_focusAfterRun);
        m_focusAfterRun = 0;
      }
      break;
    case kCodeRowDeselected:
      // A deselected row that is valid hides the current page; SelectCurrentTask follows on the
      // selected code.
      if (m_model && row >= 0 && row < m_model->GetTaskCount()) m_tabs.HideCurrentPage();
      break;
    case kCodeRowSelected:
      if (m_model && row >= 0 && row < m_model->GetTaskCount()) SelectCurrentTask();
      break;
    default:
      break;
  }
}

// Any run is aborted first, then typed values are dropped without being taken and the pages
// hidden. The dialog then ends modally, or, when modeless, keeps the code as its return code and
// hides.
void CDlgModel::EndWith(int code) {
  if (m_services.runs) m_services.runs->AbortRun();
  m_tabs.DropTypedValues();
  m_tabs.HideAllPages();
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}

// If a typed value is not taken, the dialog stays open. When model errors remain, the question
// defaults to its second button, and only Yes closes with wxID_OK.
void CDlgModel::OnOk() {
  // What is still typed in a field counts as the operator left it.
  if (!m_tabs.TakeTypedValues()) return;
  if (m_editing.HasErrors()) {
    const int answer =
        ShowPrompt(ModelErrorsQuestion(m_model->m_name), "Qel", kPromptYesNo | kPromptIconQuestion | kPromptDefault2);
    if (answer != kAnswerYes) return;
  }
  EndWith(wxID_OK);
}

// Cancel in the question keeps the dialog open. Yes goes through OnOk, which may still refuse to
// close. No ends with wxID_CANCEL, dropping typed values.
void CDlgModel::OnCancel() {
  if (m_model && (m_model->IsModified() || m_tabs.HasTypedValues())) {
    const int answer = ShowPrompt(ApplyModelQuestion(m_model->m_name), "Qel",
                                  kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3);
    if (answer == kAnswerCancel) return;
    if (answer == kAnswerYes) {
      OnOk();
      return;
    }
  }
  EndWith(wxID_CANCEL);
}

}  // namespace qel
