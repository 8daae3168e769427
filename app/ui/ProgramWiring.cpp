#include "app/ui/ProgramWiring.h"

#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgUser.h"
#include "admin/ui/MySysCfg.h"
#include "app/ui/QelProgram.h"
#include "common/AtomicFile.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "db/norms/NormDatabase.h"
#include "engine/input/InputDevices.h"
#include "engine/sound/SoundDevices.h"
#include "project/TesteeInfo.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"

#include <wx/app.h>

namespace qel {

namespace {

// The installed wiring's tree actions (null: none installed).
CProgramTreeActions* g_treeActions = nullptr;

wxWindow* MakeTreePane(wxWindow* parent) {
  auto* tree = new CLeftView(parent, wxID_ANY);
  // The program's mode decides the users group: known before the first build.
  if (g_treeActions) {
    tree->SetOperatorState(g_treeActions);
    tree->SetActions(g_treeActions);
  }
  auto* project = dynamic_cast<CProgramProject*>(GetProgramProject());
  if (project) tree->SetProject(&project->Project(), project->GetPath());
  return tree;
}

// The view's mode numbers are the dialog's.
static_assert(static_cast<int>(ProjectDlgMode::kProperties) == kProjectProperties &&
              static_cast<int>(ProjectDlgMode::kUsersList) == kProjectUsersList &&
              static_cast<int>(ProjectDlgMode::kOpenBrowse) == kProjectOpenBrowse &&
              static_cast<int>(ProjectDlgMode::kOpenPath) == kProjectOpenPath &&
              static_cast<int>(ProjectDlgMode::kCreate) == kProjectCreate &&
              static_cast<int>(ProjectDlgMode::kCompact) == kProjectCompact &&
              static_cast<int>(ProjectDlgMode::kPassword) == kProjectPassword &&
              static_cast<int>(ProjectDlgMode::kConvert) == kProjectConvert &&
              kProjectDlgModeCount == kProjectConvert + 1);

// A project object beside the program's working one, naming the file at
// path (with no password), or the working project's own file and password
// when path is empty.
std::unique_ptr<CQelProject> ProjectAside(CProgramProject& program, const std::string& path) {
  std::unique_ptr<CQelProject> aside = program.NewProjectObject();
  const CQelProject& working = program.Project();
  aside->SetPath(path.empty() ? working.GetPath().c_str() : path.c_str());
  aside->SetPassword(path.empty() ? working.GetPassword().c_str() : "");
  return aside;
}

// The project dialog on the program's project object. A project the open
// modes open goes into a project object aside, which takes the working
// one's place only once it opened: a failed or cancelled open leaves the
// working project (and what the window shows of it) as it was.
bool RunProgramProjectDialog(IDocProject* project, int mode, const std::string& path) {
  auto* program = dynamic_cast<CProgramProject*>(project);
  if (!program || mode < 0 || mode >= kProjectDlgModeCount) return false;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (mode != kProjectOpenBrowse && mode != kProjectOpenPath) {
    return DoProjectDialogEx(&program->Project(), static_cast<ProjectDlgMode>(mode), parent, program->Tasks());
  }
  std::unique_ptr<CQelProject> opened = ProjectAside(*program, path);
  if (!DoProjectDialogEx(opened.get(), static_cast<ProjectDlgMode>(mode), parent, program->Tasks())) return false;
  program->TakePlace(std::move(opened));
  return true;
}

// The user dialog's project form logging in a user of the program's
// project. The project's users are read anew from its file into a project
// object aside; the working project stays as it is whatever the read gives.
bool RunProgramProjectUserLogin(IDocProject* project, CUserRecord* user, bool* addToWorkstation) {
  auto* program = dynamic_cast<CProgramProject*>(project);
  if (!program) return false;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  std::unique_ptr<CQelProject> reread = ProjectAside(*program, std::string());
  CDlgUser dialog(parent, reread.get(), nullptr, UserDlgMode::kLogin, true, program->Tasks());
  // A project that was not opened (its password not given) has no users to log in.
  if (!dialog.UsersLoaded() || dialog.ShowModal() != wxID_OK) return false;
  *user = dialog.Record();
  if (addToWorkstation) *addToWorkstation = dialog.AddChecked();
  return true;
}

// The score history's "View" on a score of project, with the version it chose.
CProgramPageServices::ScoreViewer ScoreViewerOn(CQelProject& project) {
  return [&project](wxWindow* parent, const CScoreChoice& score, const QelDateTime* asOf) {
    CProgramDataPages::ViewStoredScore(parent, project, {score.testee, score.model, score.task, score.assessment},
                                       asOf);
  };
}

// The program's project object when a project is open; else null.
CProgramProject* OpenProgramProject() {
  auto* program = dynamic_cast<CProgramProject*>(GetProgramProject());
  return program && program->IsOpen() ? program : nullptr;
}

// The window of the project dialog's detail buttons for which (null: none),
// on the project that dialog read.
ProjectWindowOpener MakeProjectWindow(ProjectWindow which) {
  switch (which) {
    case ProjectWindow::kUsers:
      return [](wxWindow*, CQelProject& project) {
        if (IUserDialogs* dialogs = GetAppServices().userDialogs) {
          dialogs->ShowProjectUsers(project.GetUsers(), project.GetName(), std::string());
        }
      };
    case ProjectWindow::kTestees:
    case ProjectWindow::kTesteesHistory:
      return [history = which == ProjectWindow::kTesteesHistory](wxWindow* parent, CQelProject& project) {
        CHistoryProjectView view(project);
        CProgramPageServices::ShowTesteesOf(parent, view, history);
      };
    case ProjectWindow::kAssessments:
      return [](wxWindow* parent, CQelProject& project) {
        CHistoryProjectView view(project);
        CProgramPageServices::ShowAssessmentsOf(parent, view, false, std::string(), std::string(), std::string());
      };
    case ProjectWindow::kScores:
    case ProjectWindow::kScoresHistory:
      return [history = which == ProjectWindow::kScoresHistory](wxWindow* parent, CQelProject& project) {
        CHistoryProjectView view(project);
        CProgramPageServices::ShowScoresOf(parent, view, history, std::string(), std::string(), std::string(),
                                           ScoreViewerOn(project));
      };
    case ProjectWindow::kModels:
      // The editor runs its tasks' Instruct and Practice as the Models page's does.
      return [runs = CProgramEditorRuns()](wxWindow* parent, CQelProject& project) mutable {
        CHistoryProjectView view(project);
        CDlgModelsAvailable dialog(
            parent, &view, [&runs](wxWindow* owner, CExpModel& model) { RunProgramModelEditor(owner, &model, &runs); });
        dialog.ShowModal();
      };
  }
  return nullptr;
}

constexpr ProjectWindow kProjectWindows[] = {
    ProjectWindow::kModels, ProjectWindow::kTestees,        ProjectWindow::kAssessments,  ProjectWindow::kScores,
    ProjectWindow::kUsers,  ProjectWindow::kTesteesHistory, ProjectWindow::kScoresHistory};

}  // namespace

int CProgramScoreVersions::ChooseVersion(const ScoreVersionsRequest& request) {
  CProgramProject* project = OpenProgramProject();
  // Another project's score has no history here to choose from.
  if (!project || !IsSameFile(project->GetPath(), request.projectPath)) return -1;
  CDlgAssessmentScoreHistory dialog(request.parent, project, request.testee, request.model, request.task,
                                    request.assessment, request.selected);
  if (dialog.ShowModal() != wxID_OK) return -1;
  return dialog.GetSelectedRow();
}

bool CProgramTreeActions::IsLoggedIn() const { return IsUserLoggedIn(); }

bool CProgramTreeActions::IsCfrMode() const { return kCfrMode; }

bool CProgramTreeActions::IsRunInProgress() const { return IsAnyRunInProgress(); }

namespace {

wxWindow* TreeDialogParent() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

void CProgramTreeActions::ViewUser(const std::string& user) {
  CProgramProject* project = OpenProgramProject();
  IUserDialogs* dialogs = GetAppServices().userDialogs;
  const CUserRecord* record = project ? project->Project().FindUser(user.c_str()) : nullptr;
  if (record && dialogs) dialogs->ShowUser(*record);
}

void CProgramTreeActions::ViewTesteeCode(const std::string& code) {
  CProgramProject* project = OpenProgramProject();
  CTesteeCodeInfo record;
  // A failed read is reported by the project object.
  if (!project || !project->Project().ReadTesteeCode(code, &record)) return;
  CDlgTesteeCode dialog(TreeDialogParent(), RecordMode::kView, record);
  dialog.ShowModal();
}

void CProgramTreeActions::ViewTestee(const std::string& testee) {
  CProgramProject* project = OpenProgramProject();
  CTesteeInfo record;
  if (!project || !project->Project().ReadTestee(testee, &record)) return;
  CDlgTestee dialog(TreeDialogParent(), project, RecordMode::kView, record);
  dialog.ShowModal();
}

void CProgramTreeActions::ViewTask(const std::string& model, const std::string& task) {
  CProgramProject* project = OpenProgramProject();
  // A copy read from the project, which the dialog may run; it is not stored again.
  CExpModelTask copy;
  if (!project || !project->Project().ReadTask(&copy, model, task)) return;
  RunProgramTaskDialog(TreeDialogParent(), &copy, model, &m_runs);
}

void CProgramTreeActions::ViewScore(const std::string& testee, const std::string& model, const std::string& task,
                                    uint32_t number) {
  CProgramProject* project = OpenProgramProject();
  if (!project || number == 0) return;
  CProgramDataPages::ViewStoredScore(TreeDialogParent(), project->Project(), {testee, model, task, number}, nullptr);
}

bool CProgramSystemConfig::Run(SystemConfigValues* values) {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!RunSystemConfig(parent)) return false;
  // The sheet has stored its values in the settings: hand them back as they are.
  *values = CurrentSystemConfig();
  if (CQelProgram* program = GetProgram()) program->SetHelpFilePath();
  return true;
}

CProgramWiring::CProgramWiring() : m_norms(GetNormDatabase()), m_scoreTemplates(GetNormDatabase()) {}

CProgramWiring::~CProgramWiring() { Uninstall(); }

void CProgramWiring::Install() {
  AppServices services = GetAppServices();
  services.norms = &m_norms;
  services.users = &m_users;
  services.systemConfig = &m_systemConfig;
  SetAppServices(services);
  SetDocProjectFactory([]() -> std::unique_ptr<IDocProject> {
    CQelProgram* program = GetProgram();
    return std::make_unique<CProgramProject>(program ? &program->RunData() : nullptr);
  });
  g_treeActions = &m_tree;
  SetTreePaneFactory(&MakeTreePane);
  SetDataPageServices(&m_dataPages);
  SetAssessmentsPageServices(&m_assessments);
  SetProjectDialogRunner(&RunProgramProjectDialog);
  SetProjectUserLogin(&RunProgramProjectUserLogin);
  SetPageServices(&m_pageServices);
  SetModelsPageServices(&m_modelsPage);
  SetProjectsPageServices(&m_projectsPage);
  SetScoreVersionsDialog(&m_scoreVersions);
  SetScoreTemplates(&m_scoreTemplates);
  // The history lists of the Data page and of the pages are the page services' ones.
  m_dataPages.SetAssessmentsDialog([this](wxWindow* parent, const DataPageScore& filter) {
    m_pageServices.ShowAssessments(parent, false, filter.testee, filter.model, filter.task);
  });
  m_dataPages.SetScoreHistoryDialog([this](wxWindow* parent, const DataPageScore& filter) {
    m_pageServices.ShowScores(parent, true, filter.testee, filter.model, filter.task);
  });
  m_pageServices.SetScoreViewer([](wxWindow* parent, const CScoreChoice& score, const QelDateTime* asOf) {
    if (CProgramProject* project = OpenProgramProject()) ScoreViewerOn(project->Project())(parent, score, asOf);
  });
  for (ProjectWindow which : kProjectWindows) {
    SetProjectWindow(which, MakeProjectWindow(which));
  }
  m_installed = true;
}

void CProgramWiring::Uninstall() {
  if (!m_installed) return;
  m_installed = false;
  ResetProgramProject();
  AppServices services = GetAppServices();
  services.norms = nullptr;
  services.users = nullptr;
  services.systemConfig = nullptr;
  SetAppServices(services);
  SetDocProjectFactory(nullptr);
  SetTreePaneFactory(nullptr);
  if (g_treeActions == &m_tree) g_treeActions = nullptr;
  SetDataPageServices(nullptr);
  SetAssessmentsPageServices(nullptr);
  SetProjectDialogRunner(nullptr);
  SetProjectUserLogin(nullptr);
  if (GetPageServices() == &m_pageServices) SetPageServices(nullptr);
  SetModelsPageServices(nullptr);
  SetProjectsPageServices(nullptr);
  if (GetScoreVersionsDialog() == &m_scoreVersions) SetScoreVersionsDialog(nullptr);
  if (GetScoreTemplates() == &m_scoreTemplates) SetScoreTemplates(nullptr);
  m_dataPages.SetAssessmentsDialog(nullptr);
  m_dataPages.SetScoreHistoryDialog(nullptr);
  m_pageServices.SetScoreViewer(nullptr);
  for (ProjectWindow which : kProjectWindows) SetProjectWindow(which, nullptr);
}

void CProgramWiring::EnumDevices() {
  EnumInputDevices();
  EnumSoundDevices();
}

IRunProject* GetProgramRunProject() {
  IDocProject* project = GetProgramProject();
  return project ? project->GetRunProject() : nullptr;
}

IAdminProject* GetProgramAdminProject() {
  IDocProject* project = GetProgramProject();
  return project ? project->GetAdminProject() : nullptr;
}

}  // namespace qel
