/*
 * Opens the testee, testee-code, testee-search and history dialogs over the program's open project
 * for the pages. Each service first calls OpenProject, which asks the source function for the
 * project object and treats one that is not open as none. Without a project the bool services
 * return false and the others do nothing. The two edit services give the dialog a writer callback,
 * so records are written while the dialog is open. The static ShowXxxOf helpers take any
 * IHistoryProject, so the project dialog's windows can also open these lists on a project other
 * than the working one.
 */
#include "app/ui/ProgramPageServices.h"

#include "admin/TesteeForms.h"
#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgTesteeSearch.h"
#include "app/services/ProgramServices.h"
#include "core/startup/AppStartup.h"
#include "project/TesteeInfo.h"

namespace qel {

namespace {

// The dynamic_cast yields null both when there is no program project and when it is another
// IDocProject kind.
CProgramProject* ProgramProjectObject() { return dynamic_cast<CProgramProject*>(GetProgramProject()); }

}  // namespace

// An empty source falls back to ProgramProjectObject, so m_source is always callable.
CProgramPageServices::CProgramPageServices(ProjectSource source)
    : m_source(source ? std::move(source) : ProjectSource(ProgramProjectObject)) {}

// A project object that exists but is not open counts as none, and every service below depends on
// that.
CProgramProject* CProgramPageServices::OpenProject() const {
  CProgramProject* project = m_source();
  return project && project->IsOpen() ? project : nullptr;
}

const CProjectData* CProgramPageServices::GetProjectData() {
  CProgramProject* project = OpenProject();
  return project ? &project->GetData() : nullptr;
}

// An empty *code means a new code; otherwise the stored code is read and shown view-only. *code
// changes only on OK, and *usersAdded is cleared first, so a false return always leaves it false.
bool CProgramPageServices::EditTesteeCode(wxWindow* parent, std::string* code, bool* usersAdded) {
  if (usersAdded) *usersAdded = false;
  CProgramProject* project = OpenProject();
  if (!project || !code) return false;
  const bool isNew = code->empty();
  CTesteeCodeInfo record;
  // A failed read is reported by the project object.
  if (!isNew && !project->Project().ReadTesteeCode(*code, &record)) return false;
  // A stored code is only shown: it is never edited again.
  CDlgTesteeCode dialog(parent, isNew ? RecordMode::kNew : RecordMode::kView, record, project);
  // Written while the dialog is open: a code the project refuses stays in it.
  bool added = false;
  // The lambda captures locals by reference, which holds because it is only called during
  // ShowModal below. The last argument is true only when a stored code is written.
  dialog.SetWriter([&](const CTesteeCodeInfo& typed) {
    return project->Project().WriteTesteeCode(typed, g_LoggedUser, &added, !isNew);
  });
  if (dialog.ShowModal() != wxID_OK) return false;
  *code = dialog.Record().m_code;
  if (usersAdded) *usersAdded = added;
  return true;
}

// Like EditTesteeCode: an empty *testee starts from NewTesteeRecord, and otherwise the stored row
// is read into before. Both out flags are cleared first.
bool CProgramPageServices::EditTestee(wxWindow* parent, std::string* testee, bool* usersAdded, bool* datesChanged) {
  if (usersAdded) *usersAdded = false;
  if (datesChanged) *datesChanged = false;
  CProgramProject* project = OpenProject();
  if (!project || !testee) return false;
  const bool isNew = testee->empty();
  CTesteeInfo before = NewTesteeRecord();
  if (!isNew && !project->Project().ReadTestee(*testee, &before)) return false;
  CDlgTestee dialog(parent, project, isNew ? RecordMode::kNew : RecordMode::kEdit, before);
  // Written while the dialog is open: a testee the project refuses stays in it.
  bool added = false;
  // Stays false when nothing was written, for example when OK is pressed on an unchanged existing
  // testee. The method then returns false and the caller sees no edit.
  bool written = false;
  dialog.SetWriter([&](const CTesteeInfo& after) {
    // Saving an unchanged testee would only replace who wrote it last and when.
    if (!isNew && !CompareTesteeEdit(before, after).changed) return true;
    // An audited project keeps the row as it stood before every change, not
    // only before a change of the birth date or the preference: the comment
    // and the names are part of its record too.
    written = project->Project().WriteTestee(after, g_LoggedUser, &added, !isNew, !isNew);
    return written;
  });
  if (dialog.ShowModal() != wxID_OK || !written) return false;
  const CTesteeInfo& after = dialog.Record();
  // Compared again against the dialog's final record to report datesChanged. For example, a
  // changed birth date sets it, and a changed comment alone does not.
  const CTesteeEdit edit = CompareTesteeEdit(before, after);
  *testee = after.m_testee;
  if (usersAdded) *usersAdded = added;
  if (datesChanged) *datesChanged = edit.datesChanged;
  return true;
}

// Always opens with the tree filter, marking and single selection on, and with an empty starting
// text. *selected gets the chosen id only on OK.
bool CProgramPageServices::SearchTestee(wxWindow* parent, CListCtrlQel* markList, std::string* selected) {
  CProgramProject* project = OpenProject();
  if (!project || !selected) return false;
  CTesteeSearchOptions options;
  options.treeFilter = true;
  options.marking = true;
  options.selectOne = true;
  CDlgTesteeSearch dialog(parent, project, std::string(), markList, options);
  if (dialog.ShowModal() != wxID_OK) return false;
  *selected = dialog.GetSelectedId();
  return true;
}

void CProgramPageServices::ShowTesteeHistory(wxWindow* parent) {
  CProgramProject* project = OpenProject();
  if (project) ShowTesteesOf(parent, *project, true);
}

// The result of ShowModal is ignored, so the list is only shown.
void CProgramPageServices::ShowTesteesOf(wxWindow* parent, IHistoryProject& project, bool history) {
  CDlgTesteeHistory dialog(parent, &project, std::string(), history);
  dialog.ShowModal();
}

void CProgramPageServices::ShowTesteeChanges(wxWindow* parent, const std::string& testee) {
  CProgramProject* project = OpenProject();
  if (!project || testee.empty()) return;
  CDlgTesteeUpdates dialog(parent, project, testee);
  dialog.ShowModal();
}

// Does nothing without an open project; an empty testee, model or task shows every one.
void CProgramPageServices::ShowAssessments(wxWindow* parent, bool history, const std::string& testee,
                                           const std::string& model, const std::string& task) {
  CProgramProject* project = OpenProject();
  if (project) ShowAssessmentsOf(parent, *project, history, testee, model, task);
}

void CProgramPageServices::ShowAssessmentsOf(wxWindow* parent, IHistoryProject& project, bool history,
                                             const std::string& testee, const std::string& model,
                                             const std::string& task) {
  CDlgAssessmentHistory dialog(parent, &project, history, testee, model, task);
  dialog.ShowModal();
}

void CProgramPageServices::ShowScores(wxWindow* parent, bool history, const std::string& testee,
                                      const std::string& model, const std::string& task) {
  CProgramProject* project = OpenProject();
  // m_scoreViewer is what the score list's View uses on a chosen score and version.
  if (project) ShowScoresOf(parent, *project, history, testee, model, task, m_scoreViewer);
}

void CProgramPageServices::ShowScoresOf(wxWindow* parent, IHistoryProject& project, bool history,
                                        const std::string& testee, const std::string& model, const std::string& task,
                                        const ScoreViewer& viewer) {
  CDlgScoreHistory dialog(parent, &project, history, testee, model, task, viewer);
  dialog.ShowModal();
}

}  // namespace qel
