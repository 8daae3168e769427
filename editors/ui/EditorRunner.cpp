/*
 * Runs editor tasks on a CDlgRun that this object makes with no parent and keeps one at a time.
 * Every public run call goes through Prepare, which refuses when no task is given or a run is
 * active. Prepare then loads the task and testee into the shared run data and configures the
 * dialog before the requested kind of run starts. A destroy binding clears the pointer when the
 * dialog goes away on its own, and the destructor ends any dialog still held.
 */
#include "editors/ui/EditorRunner.h"

#include <wx/window.h>

#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "engine/rundlg/ui/DlgRun.h"

namespace qel {

CEditorRunner::CEditorRunner(CTaskHost& host, CTaskRunData& runData, IScoreDialogFactory* scores)
    : m_host(host), m_runData(runData), m_scores(scores) {}

CEditorRunner::~CEditorRunner() {
  if (!m_dialog) return;
  // Before destruction the run is aborted and the notify window is detached, so the abort reports
  // to no window.
  m_dialog->AbortRun();
  m_dialog->SetNotifyWindow(nullptr);
  m_dialog->Destroy();
}

bool CEditorRunner::IsRunActive() const { return m_dialog && m_dialog->IsRunActive(); }

bool CEditorRunner::Prepare(CExpModelTask* task, wxWindow* notify, const QelTesteeRecord* testee) {
  if (!task || IsRunActive()) return false;
  // The run data is shared program-wide, so it is set for every run before the dialog starts.
  m_runData.SetTask(task);
  m_runData.testee = testee;
  if (!m_dialog) {
    // A hidden run dialog goes with its run: a new one for each run.
    m_dialog = new CDlgRun(nullptr, m_host, m_runData);
    m_dialog->SetScoreDialogs(m_scores);
    // Capturing the dialog's own pointer means a late destroy event of an earlier dialog cannot
    // clear a newer one; Skip lets default handling go on.
    m_dialog->Bind(wxEVT_DESTROY, [this, dialog = m_dialog](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == dialog && m_dialog == dialog) m_dialog = nullptr;
      event.Skip();
    });
  }
  m_dialog->SetCaptureDevice(m_captureDevice);
  m_dialog->SetTask(task);
  m_dialog->SetNotifyWindow(notify);
  m_dialog->SetTitle(false);
  return true;
}

bool CEditorRunner::RunSignals(CExpModelTask* task, const std::string& modelName, wxWindow* notify) {
  // Thanks to the short-circuit, a failed Prepare starts nothing. A null project and testee run
  // the signals outside any project.
  return Prepare(task, notify) && m_dialog->RunSignals(nullptr, nullptr, modelName.c_str());
}

bool CEditorRunner::RunPractice(CExpModelTask* task, const std::string& modelName, wxWindow* notify) {
  return Prepare(task, notify) && m_dialog->RunPractice(nullptr, nullptr, modelName.c_str());
}

bool CEditorRunner::RunSignalsFor(CExpModelTask* task, IRunProject* project, const std::string& testee,
                                  const std::string& model, wxWindow* notify) {
  return Prepare(task, notify) && m_dialog->RunSignals(project, testee.c_str(), model.c_str());
}

bool CEditorRunner::RunPracticeFor(CExpModelTask* task, IRunProject* project, const std::string& testee,
                                   const std::string& model, wxWindow* notify) {
  return Prepare(task, notify) && m_dialog->RunPractice(project, testee.c_str(), model.c_str());
}

bool CEditorRunner::RunTestFor(CExpModelTask* task, IRunProject* project, const std::string& testee,
                               const QelTesteeRecord* record, const std::string& model, wxWindow* notify) {
  // A test run needs a project, a testee name and a model name before anything is prepared.
  if (!project || testee.empty() || model.empty()) return false;
  return Prepare(task, notify, record) && m_dialog->RunTest(project, testee.c_str(), model.c_str());
}

void CEditorRunner::AbortRun() {
  // With no dialog or no run in progress there is nothing to abort.
  if (m_dialog && m_dialog->IsRunInProgress()) m_dialog->AbortRun();
}

}  // namespace qel
