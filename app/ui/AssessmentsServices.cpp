/*
 * Implements the Assessments page's services over the program's project, a shared editor runner
 * and the testee, model, task and score dialogs. Record reads and most dialogs start from
 * OpenProject, so they fail or return quietly when no open project is found. All runs go through
 * one CEditorRunner. It is made the first time both the host and the run data exist, and new runs
 * are refused while its dialog reports a run in progress. RunTest and RebuildScore share
 * m_testeeRecord: each copies the testee's birth date into it before handing its address on.
 * RebuildScore reads a stored score, has the task's plug-in recompute it and writes it back only
 * if the score dialog is confirmed.
 */
#include "app/ui/AssessmentsServices.h"

#include <wx/dialog.h>

#include "admin/TesteeForms.h"
#include "admin/TesteeSearch.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeSearch.h"
#include "app/services/ProgramServices.h"
#include "app/ui/QelProgram.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/startup/AppStartup.h"
#include "core/text/DateTimeText.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/EditorRunner.h"
#include "editors/ui/EditorServices.h"
#include "engine/library/TaskLibraries.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "include/qel/TaskEntry.h"
#include "scores/ProjectScoreStore.h"
#include "scores/ScoreDocument.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/ScoreNormGraph.h"

namespace qel {

namespace {

// The user stamped on score documents: the logged-in user's id and names, plus the program's
// kCfrMode flag.
ScoreUser LoggedScoreUser() {
  ScoreUser user;
  user.id = GetCurrentUserId();
  user.firstName = GetCurrentUserFirstName();
  user.surname = GetCurrentUserSurname();
  user.cfrMode = kCfrMode;
  return user;
}

// What the editors the page opens are given, whichever opens them: the
// plug-ins, the program's run data and host, and the score dialog's norm curve.
EditorServices PageEditorServices(CTaskRunData* runData, CTaskHost* host) {
  EditorServices services;
  for (int i = 0; i < GetTaskLibraryCount(); ++i) services.libraries.push_back(GetTaskLibrary(i));
  services.runData = runData;
  services.host = host;
  services.normGraph = &ScoreNormGraph();
  return services;
}

}  // namespace

// Each source looks the program up again on every call, so a program made after these services
// still gets found. Run data, host and score dialogs come back null while GetProgram() is null. A
// project object of another type comes back null through the dynamic_cast.
CProgramAssessments::Sources CProgramAssessments::ProgramSources() {
  Sources sources;
  sources.project = [] { return dynamic_cast<CProgramProject*>(GetProgramProject()); };
  sources.runData = []() -> CTaskRunData* {
    CQelProgram* program = GetProgram();
    return program ? &program->RunData() : nullptr;
  };
  sources.host = []() -> CTaskHost* {
    CQelProgram* program = GetProgram();
    return program ? &program->Host() : nullptr;
  };
  sources.scores = []() -> IScoreDialogFactory* {
    CQelProgram* program = GetProgram();
    return program ? &program->ScoreDialogs() : nullptr;
  };
  return sources;
}

// Empty functions in sources are allowed, because every caller tests a function before calling it.
CProgramAssessments::CProgramAssessments(Sources sources) : m_sources(std::move(sources)) {}

CProgramAssessments::~CProgramAssessments() = default;

// An empty project source and a project that exists but is not open both give null.
CProgramProject* CProgramAssessments::OpenProject() {
  CProgramProject* project = m_sources.project ? m_sources.project() : nullptr;
  return project && project->IsOpen() ? project : nullptr;
}

// ---- records -----------------------------------------------------------------------------

const CProjectData* CProgramAssessments::GetProjectData() {
  CProgramProject* project = OpenProject();
  return project ? &project->GetData() : nullptr;
}

bool CProgramAssessments::ReadModel(const std::string& model, CExpModel* out) {
  CProgramProject* project = OpenProject();
  // A null out returns false without asking the project to read.
  return project && out && project->Project().ReadModel(model, out);
}

bool CProgramAssessments::ReadTestee(const std::string& testee, CTesteeInfo* out) {
  CProgramProject* project = OpenProject();
  return project && out && project->Project().ReadTestee(testee, out);
}

bool CProgramAssessments::CheckModelAssessments(const std::string& testee, const std::string& model,
                                                CExpModel* expModel) {
  CProgramProject* project = OpenProject();
  return project && project->Project().CheckModelAssessments(testee, model, expModel);
}

// ---- runs --------------------------------------------------------------------------------

CEditorRunner* CProgramAssessments::Runner() {
  // Once it is made, the runner is kept for this object's lifetime, even if the sources later
  // return other objects.
  if (m_runner) return m_runner.get();
  CTaskHost* host = m_sources.host ? m_sources.host() : nullptr;
  CTaskRunData* runData = m_sources.runData ? m_sources.runData() : nullptr;
  IScoreDialogFactory* scores = m_sources.scores ? m_sources.scores() : nullptr;
  // If the host or run data is still missing, nothing is stored and null is returned, so a later
  // call tries again. A null scores pointer is passed through as is.
  if (host && runData) m_runner = std::make_unique<CEditorRunner>(*host, *runData, scores);
  return m_runner.get();
}

bool CProgramAssessments::IsRunInProgress() {
  // Before the first run there is no runner, and this check reads false without creating one.
  CDlgRun* dialog = m_runner ? m_runner->Dialog() : nullptr;
  return dialog && dialog->IsRunInProgress();
}

bool CProgramAssessments::RunSignals(CExpModelTask* task, const std::string& testee, const std::string& model,
                                     wxWindow* notify) {
  // While a run is in progress the runner is taken as null, so the call returns false instead of
  // starting a second run. Unlike RunTest, a closed project is not refused here: a null project is
  // passed to the runner.
  CEditorRunner* runner = IsRunInProgress() ? nullptr : Runner();
  return runner && runner->RunSignalsFor(task, OpenProject(), testee, model, notify);
}

bool CProgramAssessments::RunPractice(CExpModelTask* task, const std::string& testee, const std::string& model,
                                      wxWindow* notify) {
  CEditorRunner* runner = IsRunInProgress() ? nullptr : Runner();
  return runner && runner->RunPracticeFor(task, OpenProject(), testee, model, notify);
}

bool CProgramAssessments::RunTest(CExpModelTask* task, const CTesteeInfo& testee, const std::string& model,
                                  wxWindow* notify) {
  // A test run is stored: it needs the open project and a testee.
  CEditorRunner* runner = IsRunInProgress() ? nullptr : Runner();
  CProgramProject* project = OpenProject();
  if (!runner || !project) return false;
  // The runner gets the address of the member record, not a local, so the birth date stays valid
  // after this call returns and while the run goes on.
  m_testeeRecord.birthDate = testee.m_dateBirth;
  return runner->RunTestFor(task, project, testee.m_testee, &m_testeeRecord, model, notify);
}

void CProgramAssessments::AbortRun() {
  // A run in progress also guarantees that m_runner and its dialog are non-null.
  if (IsRunInProgress()) m_runner->Dialog()->AbortRun();
}

// ---- dialogs -----------------------------------------------------------------------------

bool CProgramAssessments::NewTestee(wxWindow* parent, std::string* testee, bool* usersAdded) {
  CProgramProject* project = OpenProject();
  if (!project || !testee || !usersAdded) return false;
  CDlgTestee dialog(parent, project, RecordMode::kNew, NewTesteeRecord());
  // Written while the dialog is open: a testee the project refuses stays in it.
  bool added = false;
  // The writer captures project and added by reference, and both outlive the dialog. added takes
  // WriteTestee's report of added users.
  dialog.SetWriter([&](const CTesteeInfo& record) {
    return project->Project().WriteTestee(record, g_LoggedUser, &added, false, false);
  });
  // On cancel, *testee and *usersAdded are left untouched, even if the writer already stored a
  // testee.
  if (dialog.ShowModal() != wxID_OK) return false;
  const CTesteeInfo record = dialog.Record();
  *testee = record.m_testee;
  *usersAdded = added;
  return true;
}

bool CProgramAssessments::SearchTestee(wxWindow* parent, std::string* selected) {
  // Unlike the other dialogs, this one only needs the source to yield a project; the project does
  // not have to be open.
  CProgramProject* project = m_sources.project ? m_sources.project() : nullptr;
  if (!project || !selected) return false;
  CTesteeSearchOptions options;
  options.treeFilter = true;
  options.marking = true;
  options.selectOne = true;
  CDlgTesteeSearch dialog(parent, project, std::string(), nullptr, options);
  // An OK with no selection counts as a cancel, so *selected is only ever written with a non-empty
  // id.
  if (dialog.ShowModal() != wxID_OK || dialog.GetSelectedId().empty()) return false;
  *selected = dialog.GetSelectedId();
  return true;
}

void CProgramAssessments::ViewTestee(wxWindow* parent, const CTesteeInfo& testee) {
  CProgramProject* project = OpenProject();
  if (!project) return;
  CDlgTestee dialog(parent, project, RecordMode::kView, testee);
  dialog.ShowModal();
}

void CProgramAssessments::ViewModel(wxWindow* parent, const std::string& model) {
  CProgramProject* project = OpenProject();
  if (!project) return;
  // A copy read from the project, discarded afterwards.
  CExpModel copy;
  // A model the project cannot read opens no editor. With canRun false, the copy's editor offers
  // no runs.
  if (!project->Project().ReadModel(model, &copy)) return;
  RunModelEditor(parent, copy, false);
}

void CProgramAssessments::ViewTask(wxWindow* parent, const std::string& model, const std::string& task) {
  CProgramProject* project = OpenProject();
  if (!project) return;
  // A copy read from the project, shown and discarded: not loaded, its pages
  // take no input.
  CExpModelTask copy;
  if (!project->Project().ReadTask(&copy, model, task)) return;
  copy.loaded = 0;
  // A missing run data or host is handed to the dialog as null.
  const EditorServices services = PageEditorServices(m_sources.runData ? m_sources.runData() : nullptr,
                                                     m_sources.host ? m_sources.host() : nullptr);
  CDlgTaskPar dialog(parent, &copy, model, false, services);
  dialog.ShowModal();
}

// Unlike the view methods, this needs no open project, and it edits the caller's model in place.
void CProgramAssessments::RunModelEditor(wxWindow* parent, CExpModel& model, bool canRun) {
  const EditorServices services = PageEditorServices(m_sources.runData ? m_sources.runData() : nullptr,
                                                     m_sources.host ? m_sources.host() : nullptr);
  CDlgModel dialog(parent, &model, canRun, services);
  dialog.ShowModal();
}

void CProgramAssessments::ShowScore(wxWindow* parent, const std::string& testee, const std::string& model,
                                    const std::string& task, uint32_t assessment, int part,
                                    const std::string& addition) {
  CProgramProject* project = OpenProject();
  if (!project) return;
  // The store lives on this stack frame and the document keeps only its address, which is why the
  // dialog is shown modally here, before the store goes out of scope.
  CProjectScoreStore store(project->Project());
  CScoreDocument::Saved saved;
  saved.store = &store;
  // The saved score is found by testee, model, task and assessment number. part restricts the
  // document to one part, and addition becomes the caption note.
  saved.key = {testee, model, task, assessment};
  saved.partFilter = part;
  auto document = std::make_unique<CScoreDocument>(saved, LoggedScoreUser());
  document->m_captionNote = addition;
  CDlgScore dialog(parent, std::move(document));
  dialog.ShowModal();
}

bool CProgramAssessments::RebuildScore(wxWindow* parent, const CTesteeInfo& testee, const std::string& model,
                                       CExpModelTask* task, RebuiltScore* out) {
  CProgramProject* program = OpenProject();
  CTaskRunData* runData = m_sources.runData ? m_sources.runData() : nullptr;
  // A rebuild is refused during a run, since both the runner and the rebuild are built on the
  // program's run data.
  if (!program || !runData || !task || !task->library || !out || IsRunInProgress()) return false;
  CQelProject& project = program->Project();
  const std::string& name = testee.m_testee;
  const std::string& code = task->TaskIdStr;
  const uint32_t assessment = task->currentAssessment;

  // The score as it stands, and when it was saved.
  QelDateTime birthDate = QelDateTime::Null();
  int32_t preference = 0;
  int32_t sex = 0;
  // A count of zero or less means no stored variables for this assessment, so there is nothing to
  // rebuild.
  if (project.ReadVariablesAsOf(name, model, code, assessment, nullptr, &birthDate, &preference, &sex) <= 0) {
    return false;
  }
  // Taken right after the stored read, before any responses are attached; it only feeds the
  // caption.
  const QelDateTime savedDate = project.GetSavedDate();

  // Its responses, every part, into the run data; the current part must have trials.
  project.AttachRunData(runData);
  // The rows of the stored variables (names, formats, labels) are the task's own plug-in's.
  project.SetScoreVariableTable(task->library);
  // Parts 1 through GetPartCount() are all read in one call, for example parts 1 to 3 for a task
  // with three parts.
  if (!project.ReadResponses(name, model, task, assessment, 1, task->GetPartCount(), nullptr, true)) return false;
  // A current part without trials gives the plug-in nothing to compute from.
  if (task->GetCurrentPartTrialCount() == 0) return false;

  // The plug-in computes the variables as after a test run of this testee.
  task->PrepareRun(runData);
  runData->SetTask(task);
  m_testeeRecord.birthDate = testee.m_dateBirth;
  runData->testee = &m_testeeRecord;
  runData->normTableSwitch = 0;
  runData->testDate = project.GetAssessmentDate();
  runData->resultWord = 0;
  runData->variableCount = 0;
  runData->ClearValues();
  int32_t result = -1;
  ITaskRunData* computed = runData;
  // The run data travels to the plug-in as an integer, cast from the ITaskRunData interface
  // pointer. A failed call forces result to -1 so it is refused like a negative count. Otherwise
  // result is the number of variables: 12 sets variableCount to 12, and WriteRebuiltScore later
  // receives it.
  if (!task->library->CallTaskEntry(kCmdComputeVariables, reinterpret_cast<intptr_t>(computed), 0, 0, &result)) {
    result = -1;
  }
  if (result < 0) return false;
  runData->variableCount = result;

  CProjectScoreStore store(project);
  CScoreDocument::Computed shown;
  shown.runData = runData;
  shown.store = &store;
  shown.testee = name;
  shown.model = model;
  shown.task = task;
  shown.partFilter = 0;
  // maySave true and practice false present the recomputed values as a test score the dialog may
  // save.
  shown.maySave = true;
  shown.practice = false;
  auto document = std::make_unique<CScoreDocument>(shown, LoggedScoreUser());
  document->m_captionNote =
      "was saved " + FormatDateTimeLocale(savedDate) + ", recalculated and destined for new saving!";
  CDlgScore dialog(parent, std::move(document));
  // Anything but OK discards the rebuilt values: nothing is written and out is left untouched.
  if (dialog.ShowModal() != wxID_OK) return false;

  // The outdated counts before and after the write let the caller see what the rebuild changed,
  // for example 3 before and 2 after.
  out->outdatedBefore = static_cast<int>(project.GetOutdatedScoreCount(name.c_str()));
  bool usersAdded = false;
  // A busy or replaced project keeps the rebuilt score until it is stored or
  // the operator discards it.
  if (!project.WriteRebuiltScore(name, model, code, assessment, g_LoggedUser, &usersAdded, result)) return false;
  out->usersAdded = usersAdded;
  out->outdatedAfter = static_cast<int>(project.GetOutdatedScoreCount(name.c_str()));
  return true;
}

}  // namespace qel
