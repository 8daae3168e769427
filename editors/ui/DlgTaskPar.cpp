/*
 * Builds and drives the Task dialog for one task: the task-parameter notebook above one row of
 * part controls and run, help, OK and close buttons from CTaskParControls. UpdateTaskTexts
 * refreshes the part caption, icon, tabs and buttons at construction and after each part step.
 * Runs go to m_services.runs with this dialog as notify window, and OnNotify refreshes the buttons
 * on their start and end. OK and Cancel end through EndWith, as in the model dialog. With a null
 * task the controls are only updated.
 */
#include "editors/ui/DlgTaskPar.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/ui/AppImageLists.h"
#include "editors/EditorRuns.h"
#include "editors/ModelEditing.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/TaskParControls.h"
#include "editors/ui/UpDown.h"
#include "engine/host/ui/TaskHost.h"

namespace qel {

namespace {
// Passed to ApplyKeysMapping before each run.
constexpr int kHandAny = -1;
}  // namespace

CDlgTaskPar::CDlgTaskPar(wxWindow* parent, CExpModelTask* task, const std::string& modelName, bool canRun,
                         const EditorServices& services)
    : wxDialog(parent, wxID_ANY, "Task", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_task(task),
      m_modelName(modelName),
      m_services(services),
      m_tabs(services),
      m_canRun(canRun) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* notebook = new wxNotebook(this, kIdTabs);
  top->Add(notebook, 1, wxEXPAND | wxALL, 4);
  m_controls = std::make_unique<CTaskParControls>(
      this, TaskParActions{[this](int delta) { StepPart(delta); }, [this] { RunSignals(); }, [this] { RunPractice(); },
                           [this] { m_tabs.ShowHelp(this); }, [this] { OnOk(); }, [this] { OnCancel(); }});
  const CTaskParControls& c = *m_controls;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(c.part, 0, wxRIGHT, 2);
  row->Add(c.partName, 0, wxRIGHT, 2);
  row->Add(c.partSpin, 0, wxRIGHT, 8);
  row->AddStretchSpacer();
  row->Add(c.signals, 0, wxRIGHT, 2);
  row->Add(c.practice, 0, wxRIGHT, 2);
  row->Add(c.help, 0, wxRIGHT, 8);
  row->Add(c.ok, 0, wxRIGHT, 2);
  row->Add(c.close, 0);
  top->Add(row, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);
  Bind(QEL_EVT_NOTIFY, &CDlgTaskPar::OnNotify, this);

  // The tabs get the task directly, with this dialog as its task owner and no model owner.
  m_tabs.Init(notebook, task, this, nullptr);
  if (task) {
    if (m_services.host) m_services.host->SetRunFlags(0);
    UpdateTaskTexts();
    SetTitle(ToWx(task->TaskName));
  } else {
    UpdateControls();
  }
  FitWithinScreen(this);
}

CDlgTaskPar::~CDlgTaskPar() { m_tabs.HideAllPages(); }

void CDlgTaskPar::UpdateTaskTexts() {
  m_partCaption.clear();
  std::string partName;
  int n = 0;
  if (m_task) {
    n = m_task->GetPartCount();
    partName = m_task->GetCurrentPartName();
    // The part caption is set only when there is no run data or PrepareRun succeeds; otherwise it
    // stays empty.
    if (!m_services.runData || m_task->PrepareRun(m_services.runData)) {
      m_partCaption = qel::PartCaption(m_task->currentPart + 1, n);
    }
    if (m_services.host) m_services.host->SetRunFlags(0);
    // The window's large icon is the task's kind icon.
    SetIcon(LoadKindIcon(static_cast<int>(m_task->TaskId)));
  }
  m_controls->ShowPart(m_partCaption, partName, m_task ? m_task->currentPart : 0, n);
  m_tabs.UpdateControls(false);
  UpdateControls();
  Layout();
}

void CDlgTaskPar::UpdateControls() {
  const bool runActive = m_services.runs && m_services.runs->IsRunActive();
  // Editing needs no active run and m_canEdit set; with a task, its library must also be loaded.
  bool editable = !runActive && m_canEdit;
  if (m_task) editable = editable && m_task->IsLibraryLoaded();
  const bool loaded = m_task && m_task->loaded;
  const bool modified = m_task && m_task->modified;
  // What is typed into a field is a change before the field is left.
  m_controls->ShowButtons(m_canRun, m_canRun && editable && m_task, loaded,
                          modified || (loaded && m_tabs.HasTypedValues()));
}

bool CDlgTaskPar::StepPart(int delta) {
  if (!m_task || !m_task->StepPart(delta, false)) return false;
  UpdateTaskTexts();
  return true;
}

void CDlgTaskPar::RunSignals() {
  if (!m_task || !m_services.runs) return;
  m_task->ApplyKeysMapping(kHandAny);
  m_focusAfterRun = kIdSignals;
  m_services.runs->RunSignals(m_task, m_modelName, this);
  UpdateControls();
}

void CDlgTaskPar::RunPractice() {
  if (!m_task || !m_services.runs) return;
  m_task->ApplyKeysMapping(kHandAny);
  m_focusAfterRun = kIdPractice;
  m_services.runs->RunPractice(m_task, m_modelName, this);
  UpdateControls();
}

// No notices are recorded here. Other codes are skipped, so they go on to the parent windows.
void CDlgTaskPar::OnNotify(CQelNotifyEvent& event) {
  switch (event.GetCode()) {
    case kNotifyRunStarted:
      UpdateControls();
      break;
    case kNotifyRunEnded:
      UpdateControls();
      m_tabs.Trials().UpdateControls();
      if (m_focusAfterRun) {
        m_controls->FocusRunButton(m_focusAfterRun);
        m_focusAfterRun = 0;
      }
      break;
    default:
      event.Skip();
  }
}

void CDlgTaskPar::EndWith(int code) {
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

// If a typed value is not taken, the dialog stays open. A timing error asks first, defaulting to
// No.
void CDlgTaskPar::OnOk() {
  // What is still typed in a field counts as the operator left it.
  if (!m_tabs.TakeTypedValues()) return;
  if (m_task && m_task->HasTimingError()) {
    const int answer =
        ShowPrompt(TaskErrorsQuestion(m_task->TaskName), "Qel", kPromptYesNo | kPromptIconQuestion | kPromptDefault2);
    if (answer != kAnswerYes) return;
  }
  EndWith(wxID_OK);
}

// Typed values count as changes only for a loaded task. Yes goes through OnOk, Cancel stays, and
// No ends with wxID_CANCEL.
void CDlgTaskPar::OnCancel() {
  if (m_task && (m_task->modified || (m_task->loaded && m_tabs.HasTypedValues()))) {
    const int answer = ShowPrompt(ApplyTaskQuestion(m_task->TaskName), "Qel",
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
