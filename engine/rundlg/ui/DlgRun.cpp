/*
 * Builds the operator's run monitor and connects it to a CRunSession, which drives the run. The
 * dialog serves as the session's monitor, notifier and score-dialog factory, and updates its
 * labels when the session calls back. While a run goes, a 10 ms wxTimer refreshes the run time,
 * counters and status through OnTimer. OnRunGoing starts that timer and disables OK and Close;
 * OnRunStopped stops it and enables them again. Closing or Cancel only hides the dialog, and a
 * hidden dialog destroys itself when its run is over.
 */
#include "engine/rundlg/ui/DlgRun.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/MainWindows.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "engine/rundlg/ui/HostRunDevices.h"
#include "engine/timer/ui/TimerStatusButton.h"

namespace qel {

// RunScoreDialog returns the owner's dialog result unchanged and returns wxID_CANCEL itself when
// there is no owner's dialog. The two ids must therefore agree for "store the run" to mean the OK
// button.
static_assert(kScoreDialogOk == wxID_OK, "the score dialog's result that stores the run is wxID_OK");

// Members are built in their declared order, so the timer, port, event poster and host all exist
// before the session that receives pointers to them. wxSTAY_ON_TOP matches m_alwaysOnTop's default
// of true.
CDlgRun::CDlgRun(wxWindow* parent, CTaskHost& host, CTaskRunData& runData, IRunDevices* devices,
                 ITickSource* tickSource)
    : wxDialog(parent, wxID_ANY, "Run", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP),
      m_timer(tickSource),
      m_runDevices(devices),
      m_events(this),
      m_runHost(host),
      m_counterTimer(this, kCounterTimerId) {
  // Without devices from the caller, the dialog builds and owns a set over the host; m_runDevices
  // then points at whichever set is in use.
  if (!m_runDevices) {
    m_ownDevices = std::make_unique<CHostRunDevices>(host);
    m_runDevices = m_ownDevices.get();
  }
  RunSessionCollaborators collaborators;
  collaborators.runData = &runData;
  collaborators.host = &m_runHost;
  collaborators.devices = m_runDevices;
  collaborators.timer = &m_timer;
  collaborators.port = &m_port;
  collaborators.events = &m_events;
  // The dialog passes itself three times, through its private bases: it shows scores, notifies,
  // and monitors for the session.
  collaborators.scores = this;
  collaborators.notifier = this;
  collaborators.monitor = this;
  collaborators.settings = &ProgramRunSettings;
  m_session = std::make_unique<CRunSession>(collaborators);

  CreateControls();
  Bind(QEL_EVT_NOTIFY, &CDlgRun::OnNotify, this);
  Bind(wxEVT_TIMER, &CDlgRun::OnCounterTimer, this, kCounterTimerId);
  Bind(wxEVT_BUTTON, &CDlgRun::OnStopGoButton, this, kIdStopGo);
  Bind(wxEVT_LISTBOX, &CDlgRun::OnBreakReplySelect, this, kIdBreakReply);
  Bind(wxEVT_CHECKBOX, &CDlgRun::OnAlwaysOnTop, this, kIdAlwaysOnTop);
  Bind(wxEVT_BUTTON, &CDlgRun::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgRun::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgRun::OnClose, this);

  // As the dialog comes up: the reply list, topmost, counters, caption.
  ApplyAlwaysOnTop();
  // The monitor callbacks write to the controls, which exist only after CreateControls, so the
  // counters are cleared after it runs.
  ClearCounters();
  SetCaption();
}

CDlgRun::~CDlgRun() {
  // The window goes: a run still going is aborted without a score dialog,
  // and nothing may run on after this object.
  m_windowClosing = true;
  // m_windowClosing is set first, so an OnRunOver raised while the session closes does not destroy
  // this window a second time.
  m_session->Close();
  m_counterTimer.Stop();
}

// ---- controls --------------------------------------------------------------------------

void CDlgRun::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);

  m_instructionCtrl =
      new wxTextCtrl(this, kIdInstruction, "", wxDefaultPosition, wxSize(360, 90), wxTE_MULTILINE | wxTE_READONLY);
  top->Add(m_instructionCtrl, 1, wxEXPAND | wxALL, 5);

  auto* grid = new wxFlexGridSizer(2, wxSize(8, 2));
  // Each row pairs a caption with an empty value label under the given id. The label is 120 px
  // wide so that values can grow without a relayout.
  auto row = [&](const char* label, int id) {
    grid->Add(new wxStaticText(this, wxID_ANY, label));
    grid->Add(new wxStaticText(this, id, "", wxDefaultPosition, wxSize(120, -1)));
  };
  row("Run time (s):", kIdRunTime);
  row("Status:", kIdStatus);
  row("Trial:", kIdTrialIndex);
  row("Trials:", kIdTrialCount);
  static const char* const kIndicatorNames[4] = {"Warning:", "Signal:", "Response:", "Feedback:"};
  for (int i = 0; i < 4; ++i) row(kIndicatorNames[i], kIdIndicatorFirst + i);
  static const char* const kCountNames[6] = {"HI:", "CR:", "FA:", "MI:", "AC:", "OM:"};
  for (int i = 0; i < 6; ++i) row(kCountNames[i], kIdCountFirst + i);
  row("Mean RT (ms):", kIdMeanRt);
  top->Add(grid, 0, wxALL, 5);

  auto* breakRow = new wxBoxSizer(wxHORIZONTAL);
  breakRow->Add(new wxStaticText(this, kIdBreakReplyLabel, "Break reply:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  m_breakReplyCtrl = new wxListBox(this, kIdBreakReply, wxDefaultPosition, wxSize(100, 50));
  // The list index of each entry is the number GetBreakReplyName was asked for, and that index is
  // what OnBreakReplySelect hands to the session.
  for (int i = 0; i < kBreakReplyCount; ++i) m_breakReplyCtrl->Append(GetBreakReplyName(i));
  breakRow->Add(m_breakReplyCtrl, 0, wxRIGHT, 5);
  m_stopGo = new wxButton(this, kIdStopGo, "Stop");
  breakRow->Add(m_stopGo, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(breakRow, 0, wxALL, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  m_alwaysOnTopCtrl = new wxCheckBox(this, kIdAlwaysOnTop, "Always on top");
  m_alwaysOnTopCtrl->SetValue(m_alwaysOnTop);
  bottom->Add(m_alwaysOnTopCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  bottom->Add(new qel::CTimerStatusButton(this, m_timer, "Timer", kIdTimer), 0, wxRIGHT, 5);
  bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 5);
  bottom->Add(new wxButton(this, wxID_CANCEL, "Close"));
  top->Add(bottom, 0, wxALL, 5);

  SetSizerAndFit(top);
  // The dialog starts in the Stop state, with the reply list and its caption disabled.
  ShowBreakControls(false);
}

void CDlgRun::SetLabel(int id, const wxString& text) {
  if (wxWindow* w = FindWindow(id)) {
    // A label changes only when its text differs, which avoids redrawing on every 10 ms tick; an
    // id with no window is skipped.
    if (w->GetLabel() != text) w->SetLabel(text);
  }
}

void CDlgRun::SetCaption() {
  const CExpModelTask* task = GetTask();
  if (!task) return;
  // For example, task "Circle", version 2, currentPart 0 gives "Circle, Ver.2, Part 1". The base
  // class is named because SetTitle(bool) hides its overload.
  wxDialog::SetTitle(ToWx(task->TaskName) + wxString::Format(", Ver.%d, Part %d", static_cast<int>(task->w.TaskVersion),
                                                             task->currentPart + 1));
}

bool CDlgRun::SetTitle(bool show) {
  SetCaption();
  Show(show);
  ClearCounters();
  return true;
}

void CDlgRun::ApplyAlwaysOnTop() {
  // The rect is taken before the style change and put back after it, so toggling keeps the dialog
  // in place and at its size.
  const wxRect rect = GetRect();
  long style = GetWindowStyleFlag();
  style = m_alwaysOnTop ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP);
  SetWindowStyleFlag(style);
  SetSize(rect);
}

void CDlgRun::EnableCloseButtons(bool enable) {
  for (const int id : {static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)}) {
    if (wxWindow* w = FindWindow(id)) w->Enable(enable);
  }
}

void CDlgRun::ShowBreakControls(bool go) {
  m_stopGo->SetLabel(go ? "Go" : "Stop");
  m_breakReplyCtrl->Enable(go);
  if (wxWindow* w = FindWindow(kIdBreakReplyLabel)) w->Enable(go);
}

void CDlgRun::OnTimer() {
  // Whole seconds, truncated: 2999 ms shows "2".
  SetLabel(kIdRunTime, wxString::Format("%u", m_timer.GetElapsedMs() / 1000));
  const std::string& status = m_session->GetStatusText();
  RunCounters counters;
  if (m_session->GetCounters(&counters)) {
    SetLabel(kIdTrialIndex, wxString::Format("%d", static_cast<int>(counters.trialIndex)));
    SetLabel(kIdMeanRt, wxString::Format("%d", counters.meanRt));
    for (int i = 0; i < 6; ++i) SetLabel(kIdCountFirst + i, wxString::Format("%d", counters.categoryCounts[i]));
    for (int i = 0; i < 4; ++i) SetLabel(kIdIndicatorFirst + i, ToWx(counters.indicators[i]));
    if (status.empty()) SetLabel(kIdStatus, ToWx(counters.machineStatus));
  }
  if (!status.empty()) SetLabel(kIdStatus, ToWx(status));
}

// ---- starting ---------------------------------------------------------------------------------

bool CDlgRun::RunTest(IRunProject* project, const char* testeeCode, const char* modelName) {
  // The three Run methods differ only in the RunKind they pass.
  return m_session->Start(RunKind::kTest, project, testeeCode, modelName);
}

bool CDlgRun::RunPractice(IRunProject* project, const char* testeeCode, const char* modelName) {
  return m_session->Start(RunKind::kPractice, project, testeeCode, modelName);
}

bool CDlgRun::RunSignals(IRunProject* project, const char* testeeCode, const char* modelName) {
  return m_session->Start(RunKind::kSignals, project, testeeCode, modelName);
}

// ---- what the session tells ------------------------------------------------------------------

void CDlgRun::OnCountersCleared() {
  // Each cleared run starts with the "continue" reply selected.
  m_breakReplyCtrl->SetSelection(static_cast<int>(RunBreakReply::kContinue));
  if (wxWindow* w = FindWindow(kIdInstruction)) w->Enable();
  SetLabel(kIdTrialCount, wxString::Format("%d", static_cast<int>(m_session->GetTrialCount())));
  for (const int id : {static_cast<int>(kIdRunTime), static_cast<int>(kIdTrialIndex), static_cast<int>(kIdMeanRt)}) {
    SetLabel(id, "");
  }
  for (int i = 0; i < 4; ++i) SetLabel(kIdIndicatorFirst + i, "");
  for (int i = 0; i < 6; ++i) SetLabel(kIdCountFirst + i, "");
  SetLabel(kIdStatus, "");
  ShowBreakControls(false);
}

// ChangeValue sets the text without raising a text-changed event.
void CDlgRun::OnInstructionChanged() { m_instructionCtrl->ChangeValue(ToWx(m_session->GetInstructionText())); }

void CDlgRun::OnRunGoing() {
  SetLabel(kIdTrialCount, wxString::Format("%d", static_cast<int>(m_session->GetTrialCount())));
  EnableCloseButtons(false);
  m_counterTimer.Start(kCounterIntervalMs);
}

void CDlgRun::OnRunProgress() { OnTimer(); }

void CDlgRun::OnRunStopped() {
  // The timer stops before one last OnTimer, so the final counters stay on screen.
  m_counterTimer.Stop();
  OnTimer();
  EnableCloseButtons(true);
}

void CDlgRun::OnGoChanged(bool go) { ShowBreakControls(go); }

void CDlgRun::OnRunOver() {
  // A hidden dialog goes with its run.
  if (!m_windowClosing && !IsShown() && !IsBeingDeleted()) Destroy();
}

void CDlgRun::NotifyCaller(QelNotifyCode code) { SendNotify(m_wndNotify, code, 0); }

void CDlgRun::ForgetCaller() { m_wndNotify = nullptr; }

void CDlgRun::NotifyMainView(QelNotifyCode code, const QelAssessmentNotice* notice) {
  SendNotify(GetMainViewWindow(), code, reinterpret_cast<intptr_t>(notice));
}

void CDlgRun::PostMainFrame(QelNotifyCode code, intptr_t payload) { PostNotify(GetMainFrameWindow(), code, payload); }

int CDlgRun::RunScoreDialog(const ScoreDialogRequest& request) {
  // The one the owner handed in; without one no dialog comes up and nothing
  // is stored.
  if (!m_scoreDialogs) return wxID_CANCEL;
  ScoreDialogRequest over = request;
  // The copy is set to make this dialog the parent, so the score dialog comes up over the run
  // monitor.
  over.parent = this;
  return m_scoreDialogs->RunScoreDialog(over);
}

// ---- events ------------------------------------------------------------------------------------

void CDlgRun::OnNotify(CQelNotifyEvent& event) { m_session->OnRunEvent(event.GetCode(), event.GetPayload()); }

void CDlgRun::OnCounterTimer(wxTimerEvent&) { OnTimer(); }

void CDlgRun::OnStopGoButton(wxCommandEvent&) { OnStopGo(); }

// The selected index is the reply number, as the list was filled in index order.
void CDlgRun::OnBreakReplySelect(wxCommandEvent&) { m_session->SelectBreakReply(m_breakReplyCtrl->GetSelection()); }

void CDlgRun::OnAlwaysOnTop(wxCommandEvent&) {
  m_alwaysOnTop = m_alwaysOnTopCtrl->GetValue();
  ApplyAlwaysOnTop();
}

void CDlgRun::OnOk(wxCommandEvent&) {
  m_session->StopRun();
  // OK asks the session to stop the run. The dialog hides only if no run is active afterwards.
  if (!IsRunActive() && !IsBeingDeleted()) Hide();
}

void CDlgRun::OnCancel(wxCommandEvent&) {
  // While a run is in progress, Close does nothing.
  if (!IsRunInProgress()) Hide();
}

void CDlgRun::OnClose(wxCloseEvent& event) {
  // Closed like Cancel: hidden, and not while a run goes on.
  if (IsRunInProgress() && event.CanVeto()) {
    event.Veto();
    return;
  }
  if (event.CanVeto()) {
    Hide();
  } else {
    // A close that cannot be vetoed destroys the dialog even during a run; the destructor then
    // closes the session.
    Destroy();
  }
}

}  // namespace qel
