/*
 * Adapters that connect the model and task editors, the Models page and the Projects page to the
 * program object and its working project. Each method looks the program or project up at the time
 * of the call and returns false, null or an empty string when it is absent. The editor runs
 * forward Instruct and Practice to the program's task runs. ProgramEditorServices gathers the task
 * libraries, run data, host and norm graph that both editor dialogs receive. The project probe
 * opens a project object of its own on a file to report facts about it, leaving the working
 * project untouched.
 */
#include "app/ui/ProgramPages.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/stdpaths.h>

#include "app/services/ProgramServices.h"
#include "app/ui/QelProgram.h"
#include "common/Prompt.h"
#include "core/startup/AppStartup.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/EditorServices.h"
#include "engine/library/ModelTaskBinding.h"
#include "engine/library/TaskLibraries.h"
#include "engine/library/TaskLibrary.h"
#include "project/QelProject.h"
#include "scores/ui/ScoreNormGraph.h"
#include "ui/ui/ChooserFit.h"

namespace qel {

namespace {

// The program's project object (null before one is made).
CQelProject* WorkingProject() {
  // Unlike OpenProject elsewhere, this does not check IsOpen, so callers that need an open project
  // check it themselves.
  auto* project = dynamic_cast<CProgramProject*>(GetProgramProject());
  return project ? &project->Project() : nullptr;
}

// False when there is no program or document manager, or when CreateNewDocument returns null.
bool NewDocument() {
  CQelProgram* program = GetProgram();
  wxDocManager* manager = program ? program->GetDocManager() : nullptr;
  return manager && manager->CreateNewDocument() != nullptr;
}

}  // namespace

// ---- the editors --------------------------------------------------------------------------

bool CProgramEditorRuns::IsRunActive() const { return IsAnyRunInProgress(); }

// False without a program; otherwise the program's result. The C string of modelName is only valid
// for the call.
bool CProgramEditorRuns::RunSignals(CExpModelTask* task, const std::string& modelName, wxWindow* notify) {
  CQelProgram* program = GetProgram();
  return program && program->RunTaskSignals(task, nullptr, nullptr, modelName.c_str(), notify);
}

bool CProgramEditorRuns::RunPractice(CExpModelTask* task, const std::string& modelName, wxWindow* notify) {
  CQelProgram* program = GetProgram();
  return program && program->RunTaskPractice(task, nullptr, nullptr, modelName.c_str(), notify);
}

void CProgramEditorRuns::AbortRun() {
  if (CQelProgram* program = GetProgram()) program->AbortTaskRun();
}

// Null libraries are skipped, and without a program runData and host stay as EditorServices
// defaults. runs is stored as given.
EditorServices ProgramEditorServices(IEditorRuns* runs) {
  EditorServices services;
  for (int i = 0; i < GetTaskLibraryCount(); ++i) {
    if (CTaskLibrary* library = GetTaskLibrary(i)) services.libraries.push_back(library);
  }
  if (CQelProgram* program = GetProgram()) {
    services.runData = &program->RunData();
    services.host = &program->Host();
  }
  services.runs = runs;
  services.normGraph = &ScoreNormGraph();
  return services;
}

// Binds the model's tasks before the dialog sees it, as ReadModel does for a model read from the
// project. True only on OK.
bool RunProgramModelEditor(wxWindow* parent, CExpModel* model, IEditorRuns* runs) {
  if (!model) return false;
  BindModelTasks(model);
  const EditorServices services = ProgramEditorServices(runs);
  CDlgModel dialog(parent, model, true, services);
  return dialog.ShowModal() == wxID_OK;
}

bool RunProgramTaskDialog(wxWindow* parent, CExpModelTask* task, const std::string& modelName, IEditorRuns* runs) {
  if (!task) return false;
  const EditorServices services = ProgramEditorServices(runs);
  CDlgTaskPar dialog(parent, task, modelName, true, services);
  return dialog.ShowModal() == wxID_OK;
}

// ---- the Models page ----------------------------------------------------------------------

const CProjectData* CProgramModelsPage::GetProjectData() {
  // Needs the IsOpen check because WorkingProject returns a project object even when it is closed.
  CQelProject* project = WorkingProject();
  return project && project->IsOpen() ? &project->GetData() : nullptr;
}

// Tasks are bound only after a successful read.
bool CProgramModelsPage::ReadModel(const std::string& name, CExpModel* model) {
  CQelProject* project = WorkingProject();
  if (!project || !model || !project->ReadModel(name, model)) return false;
  BindModelTasks(model);
  return true;
}

// usersAdded is handed straight to the project's WriteModel.
bool CProgramModelsPage::WriteModel(const CExpModel& model, bool* usersAdded) {
  CQelProject* project = WorkingProject();
  return project && project->WriteModel(&model, g_LoggedUser, usersAdded);
}

bool CProgramModelsPage::EditModel(wxWindow* parent, CExpModel* model) {
  return RunProgramModelEditor(parent, model, &m_runs);
}

bool CProgramModelsPage::EditTask(wxWindow* parent, CExpModelTask* task, const std::string& modelName) {
  return RunProgramTaskDialog(parent, task, modelName, &m_runs);
}

bool CProgramModelsPage::NewModelFile() { return NewDocument(); }

bool CProgramModelsPage::OpenModelFile(const std::string& path) {
  CQelProgram* program = GetProgram();
  return program && program->OpenModelFile(path);
}

// ---- the Projects page --------------------------------------------------------------------

bool CProgramProjectProbe::Check(const std::string& path, CProjectFileFacts* facts) {
  // A project object on m_tasks is created for each call, so checking a file never touches the
  // working project. The password and CFR facts are filled even when the check fails, so the
  // caller can tell why. facts must not be null.
  CQelProject project(m_tasks);
  project.SetPath(path.c_str());
  const bool ok = project.Check(path, false);
  facts->passwordRequired = project.IsPasswordRequired();
  facts->cfr = project.IsCfr();
  return ok;
}

// passwordRequired and cfr are set before the result is tested; the counts, version, user, date
// and comment are set only after a successful open.
bool CProgramProjectProbe::Open(const std::string& path, CProjectFileFacts* facts) {
  CQelProject project(m_tasks);
  project.SetPath(path.c_str());
  const bool ok = project.Open(path, false, false);
  facts->passwordRequired = project.IsPasswordRequired();
  facts->cfr = project.IsCfr();
  if (!ok) return false;
  facts->versionText = project.GetVersionText();
  facts->testees = static_cast<uint32_t>(project.GetTesteeCount());
  facts->models = static_cast<uint32_t>(project.GetModelCount());
  facts->tasks = static_cast<uint32_t>(project.GetModelTaskTotal());
  facts->scores = project.GetScoreTotal();
  // A CFR project reports the user who created it, and any other project reports its owner.
  facts->user = project.IsCfr() ? project.GetCreationUser() : project.GetOwner();
  facts->date = project.GetCreationDate();
  facts->comment = project.GetOwnerComment();
  return true;
}

std::string CProgramProjectsPage::ReadWorkingFolder() {
  CQelProgram* program = GetProgram();
  return program ? program->Settings().GetWorkingFolder() : std::string();
}

void CProgramProjectsPage::WriteWorkingFolder(const std::string& folder) {
  if (CQelProgram* program = GetProgram()) program->Settings().SetWorkingFolder(folder);
}

std::string CProgramProjectsPage::SharedDocumentsFolder() {
  return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

bool CProgramProjectsPage::BrowseFolder(wxWindow* parent, const std::string& title, std::string* folder) {
  // With no parent this uses the app's top window. An empty title gets the default text, and
  // *folder is the starting folder. Only an existing folder can be chosen.
  wxDirDialog dialog(parent ? parent : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr),
                     wxString::FromUTF8(title.empty() ? "Select folder" : title), wxString::FromUTF8(*folder),
                     wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  KeepOnScreen(dialog);
  if (dialog.ShowModal() != wxID_OK) return false;
  const std::string chosen = dialog.GetPath().utf8_string();
  // An OK with an empty path is refused with a prompt and leaves *folder unchanged.
  if (chosen.empty()) {
    ShowPrompt("Invalid folder selected!", "Qel", kPromptOk | kPromptIconStop);
    return false;
  }
  *folder = chosen;
  return true;
}

bool CProgramProjectsPage::RunProjectDialog(const std::string& path, int mode) {
  // The dialog works on a project object of its own for the chosen file (or,
  // without a path, for the new project): the working project stays as it is.
  CProgramProject file(nullptr);
  if (!path.empty()) file.SetPath(path);
  return qel::RunProjectDialog(&file, mode);
}

// Null libraries are skipped, so the vector can be shorter than GetTaskLibraryCount.
std::vector<const CTaskLibrary*> CProgramProjectsPage::GetTaskLibraries() {
  std::vector<const CTaskLibrary*> libraries;
  for (int i = 0; i < GetTaskLibraryCount(); ++i) {
    if (const CTaskLibrary* library = GetTaskLibrary(i)) libraries.push_back(library);
  }
  return libraries;
}

bool CProgramProjectsPage::EditModel(wxWindow* parent, CExpModel* model) {
  return RunProgramModelEditor(parent, model, &m_runs);
}

bool CProgramProjectsPage::NewModelFile() { return NewDocument(); }

}  // namespace qel
