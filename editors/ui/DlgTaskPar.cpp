#include "editors/ui/DlgTaskPar.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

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
#include "editors/ui/UpDown.h"
#include "engine/host/ui/TaskHost.h"

namespace qel {

namespace {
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
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_partButton = new wxButton(this, kIdPart, "Part");
  row->Add(m_partButton, 0, wxRIGHT, 2);
  m_partName = new wxTextCtrl(this, kIdPartName, "", wxDefaultPosition, wxSize(180, -1), wxTE_READONLY);
  row->Add(m_partName, 0, wxRIGHT, 2);
  // The up arrow goes to the next part: a part step of -1.
  m_partSpin = new CUpDown(this, kIdPartSpin, [this](int step) { StepPart(-step); });
  row->Add(m_partSpin, 0, wxRIGHT, 8);
  row->AddStretchSpacer();
  m_signals = new wxButton(this, kIdSignals, "Instruct");
  row->Add(m_signals, 0, wxRIGHT, 2);
  m_practice = new wxButton(this, kIdPractice, "Practice");
  row->Add(m_practice, 0, wxRIGHT, 2);
  auto* help = new wxButton(this, kIdHelp, "Help");
  row->Add(help, 0, wxRIGHT, 8);
  m_ok = new wxButton(this, wxID_OK, "OK");
  row->Add(m_ok, 0, wxRIGHT, 2);
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  row->Add(close, 0);
  top->Add(row, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);

  const std::pair<wxWindow*, const char*> tips[] = {{m_ok, "Close dialog with subsequent saving of changes"},
                                                    {close, "Cancel changes and close dialog"},
                                                    {m_partSpin, "Select part of task"},
                                                    {m_signals, "View task signals"},
                                                    {m_practice, "Run PRACTICE assessment"},
                                                    {m_partName, "Current part of task"},
                                                    {help, "Click me!"}};
  for (const auto& [control, text] : tips) control->SetToolTip(text);

  m_signals->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunSignals(); });
  m_practice->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunPractice(); });
  help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_tabs.ShowHelp(this); });
  m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    if (e.CanVeto()) {
      e.Veto();
      OnCancel();
    } else {
      e.Skip();
    }
  });
  Bind(QEL_EVT_NOTIFY, &CDlgTaskPar::OnNotify, this);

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
    if (!m_services.runData || m_task->PrepareRun(m_services.runData)) {
      m_partCaption = qel::PartCaption(m_task->currentPart + 1, n);
    }
    if (m_services.host) m_services.host->SetRunFlags(0);
    // The window's large icon is the task's kind icon.
    SetIcon(LoadKindIcon(static_cast<int>(m_task->TaskId)));
  }
  m_partButton->SetLabel(ToWx(m_partCaption));
  m_partName->ChangeValue(ToWx(partName));
  if (m_task) m_partSpin->ShowPosition(m_task->currentPart + 1, n);
  m_partSpin->Show(n > 1);
  m_tabs.UpdateControls(false);
  UpdateControls();
  Layout();
}

void CDlgTaskPar::UpdateControls() {
  const bool runActive = m_services.runs && m_services.runs->IsRunActive();
  bool editable = !runActive && m_canEdit;
  if (m_task) editable = editable && m_task->IsLibraryLoaded();
  const bool loaded = m_task && m_task->loaded;
  const bool modified = m_task && m_task->modified;
  for (wxButton* run : {m_signals, m_practice}) {
    run->Show(m_canRun);
    run->Enable(m_canRun && editable && m_task);
  }
  m_ok->Show(loaded);
  // What is typed into a field is a change before the field is left.
  m_ok->Enable(modified || (loaded && m_tabs.HasTypedValues()));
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

void CDlgTaskPar::OnNotify(CQelNotifyEvent& event) {
  switch (event.GetCode()) {
    case kNotifyRunStarted:
      UpdateControls();
      break;
    case kNotifyRunEnded:
      UpdateControls();
      m_tabs.Trials().UpdateControls();
      if (m_focusAfterRun) {
        (m_focusAfterRun == kIdSignals ? m_signals : m_practice)->SetFocus();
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
