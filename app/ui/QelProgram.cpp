#include "app/ui/QelProgram.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <vector>

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/imaglist.h>
#include <wx/sysopt.h>

#include "admin/ui/UserDialogs.h"
#include "common/ProgramFolder.h"
#include "common/Prompt.h"
#include "common/ScratchRecord.h"
#include "common/ui/MainWindows.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "core/ui/AppImageLists.h"
#include "editors/ui/EditorRunner.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/library/TaskLibraries.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "include/qel/Resources.h"
#include "project/DocProject.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DocReport.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/MainPages.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"
#include "ui/ui/RecentFiles.h"

namespace qel {

namespace {

CQelProgram* g_program = nullptr;
constexpr const char* kHelpFolder = "help/";
constexpr const char* kModelExtension = ".qem";
constexpr const char* kRecentFileSection = "/Recent File List";
// The command line's print verb (the desktop's "Print" of a model file).
constexpr const char* kPrintOption = "--print";

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The help books are zip archives, read through the toolkit's file system.
void AddArchiveHandler() {
  static const bool kAdded = (wxFileSystem::AddHandler(new wxArchiveFSHandler), true);
  (void)kAdded;
}

// The document manager whose recent files are the program's four. (Its
// list is made once the manager is whole: the base's constructor would
// make its own.)
class CQelDocManager : public wxDocManager {
 public:
  CQelDocManager() : wxDocManager(0, false) { Initialize(); }
  wxFileHistory* OnCreateFileHistory() override { return new CRecentFiles(CQelProgram::kRecentFiles); }

  // File > Open Model... asks with the program's own chooser of a model
  // file (the one the Models page opens), kept on the screen.
  wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long, bool) override {
    if (count < 1) return nullptr;
    path = wxString::FromUTF8(ChooseModelFileToOpen(wxTheApp ? wxTheApp->GetTopWindow() : nullptr));
    return path.empty() ? nullptr : templates[0];
  }

  // A model file that cannot be read (File > Open Model..., a recent file,
  // a dropped file, the Models page) is reported by the document and
  // leaves an empty model in its place, which can be edited and saved: the
  // document it replaced is gone by then. The open still fails.
  wxDocument* CreateDocument(const wxString& path, long flags) override {
    wxDocument* doc = wxDocManager::CreateDocument(path, flags);
    if (!doc && m_keepADocument && !(flags & wxDOC_NEW) && GetDocuments().empty()) CreateNewDocument();
    return doc;
  }
  // Once the program has started: a model file on the command line that
  // cannot be read ends the start instead.
  void KeepADocument(bool keep) { m_keepADocument = keep; }

 private:
  bool m_keepADocument = false;
};

}  // namespace

CQelProgram* GetProgram() { return g_program; }

CQelProgram::CQelProgram(std::string folder, std::string settingsPath)
    : m_folder(folder.empty() ? ProgramFolder() : std::move(folder)),
      m_settings(std::make_unique<CQelSettings>(settingsPath.empty() ? CQelSettings::DefaultPath() : settingsPath)) {
  if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
}

CQelProgram::~CQelProgram() {
  if (m_programStarted) ExitInstance();
  if (g_program == this) g_program = nullptr;
}

bool CQelProgram::InitInstance(const std::vector<std::string>& args) {
  g_program = this;
  m_programStarted = true;
  // What an earlier run cut short left behind: temporary files beside the
  // files it was writing.
  RemoveScratchLeftByEndedRuns();
  SetTaskFolder((m_folder + "Qel").c_str());

  // The node and list icons, 16 and 32 pixels.
  m_smallImages.reset(CreateNodeImageList(kSmallIconSize));
  m_largeImages.reset(CreateNodeImageList(kLargeIconSize));
  SetAppSmallImageList(m_smallImages.get());
  SetAppLargeImageList(m_largeImages.get());

  // The display library from the program folder.
  m_displayModule = ::dlopen((m_folder + kDisplayLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_displayModule) ShowPrompt("No resource library", "Qel", kPromptIconStop);

  // Norms and plug-ins.
  m_host = std::make_unique<CTaskHost>();
  m_host->SetProgramResources(&QelModuleResources());
  m_runData = std::make_unique<CTaskRunData>();
  LoadNormsAndPlugins(m_folder, GetAppServices().norms,
                      [this] { return m_pluginCount = FindTaskLibraries(m_host.get()); });

  m_runner = std::make_unique<CEditorRunner>(*m_host, *m_runData, &m_scoreDialogs);
  SetRunInProgressQuery([this] { return IsRunInProgress(); });
  SetTabPageFactory(MakeMainPage);

  // The document manager with the model template and the recent files.
  CDocReport::SetSettingsStore(m_settings.get());
  m_docManager = new CQelDocManager;
  m_docManager->SetMaxDocsOpen(1);
  // The page set-up makes its printer the one that printing and the print preview use.
  CDocReport::SetProgramPrinter(&m_docManager->GetPageSetupDialogData().GetPrintData());
  m_settings->Config()->SetPath(kRecentFileSection);
  m_docManager->FileHistoryLoad(*m_settings->Config());
  m_settings->Config()->SetPath("/");
  new wxDocTemplate(m_docManager, "Qel Experiment Model Files (*.qem)", "*.qem", "", "qem", "Qel Model",
                    "Qel Experiment Model Document", CLASSINFO(CQelDoc), CLASSINFO(CQelView));

  // Nobody works without a login.
  InstallUserDialogs();
  const StartupLogin login = LoginAtStartup(GetAppServices().users, GetAppServices().userDialogs);
  if (login == StartupLogin::kCancelled || login == StartupLogin::kUsersUnavailable) return false;

  m_settings->LoadSystemSettings();
  m_windowState = m_settings->LoadWindowState();
  m_settingsLoaded = true;
  SetHelpFilePath();
  // The windows' context help (F1 on a control) opens its page of the book.
  SetHelpTopicViewer([this](const std::string& page, wxWindow* owner) { return ShowHelpTopic(page, owner); });
  SetHelpPopupSource([this](const std::string& file) { return ReadHelpBookFile(file); });

  m_frame = new CMainFrame(m_docManager, &m_windowState);
  if (wxTheApp) wxTheApp->SetTopWindow(m_frame);
  const bool printOnly = args.size() > 2 && args[1] == kPrintOption;
  const std::string model = printOnly ? args[2] : args.size() > 1 ? args[1] : std::string();
  if (printOnly) {
    // The file manager's "Print": the model printed through the print
    // dialog, the program's window never shown.
    PrintModelFile(model);
    m_frame->Destroy();
    m_frame = nullptr;
    return false;
  }
  const bool opened = model.empty() ? m_docManager->CreateNewDocument() != nullptr : OpenModelFile(model);
  if (!opened) {
    m_frame->Destroy();
    m_frame = nullptr;
    return false;
  }
  m_frame->ActivateFrame();
  static_cast<CQelDocManager*>(m_docManager)->KeepADocument(true);
  m_frame->Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ShowHelpContents(); }, wxID_HELP_CONTENTS);
  m_frame->DragAcceptFiles(true);
  m_frame->Bind(wxEVT_DROP_FILES, &CQelProgram::OnDropFiles, this);
  return true;
}

bool CQelProgram::OpenModelFile(const std::string& path) {
  if (!m_docManager) return false;
  return m_docManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

bool CQelProgram::PrintModelFile(const std::string& path) {
  if (!OpenModelFile(path)) return false;
  auto* doc = m_docManager ? wxDynamicCast(m_docManager->GetCurrentDocument(), CQelDoc) : nullptr;
  return doc && doc->PrintModel();
}

void CQelProgram::OnDropFiles(wxDropFilesEvent& event) {
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
    const std::string path = event.GetFiles()[i].utf8_string();
    if (path.size() > 4 && wxFileName(path).GetExt().Lower() == wxString(kModelExtension + 1)) {
      OpenModelFile(path);
      return;
    }
  }
}

int CQelProgram::ExitInstance() {
  if (!m_programStarted) return 0;
  m_programStarted = false;
  // A start that ended before the settings were read leaves them as stored.
  if (m_settingsLoaded) {
    m_settings->SaveWindowState(m_windowState);
    m_settings->SaveSystemSettings();
  }
  if (m_docManager && m_settingsLoaded) {
    // The list as it stands, the latest first ("file1"), without empty
    // entries; what an earlier list held beyond it goes.
    wxConfigBase* config = m_settings->Config();
    config->DeleteGroup(kRecentFileSection);
    const wxFileHistory* history = m_docManager->GetFileHistory();
    for (size_t i = 0; history && i < history->GetCount(); ++i) {
      config->Write(wxString(kRecentFileSection) + "/file" + std::to_string(i + 1), history->GetHistoryFile(i));
    }
    m_settings->Flush();
  }
  if (m_runner) {
    AbortTaskRun();
    // Its dialog now, not at the next idle time: it uses the host and the run data, which go below.
    delete m_runner->Dialog();
    m_runner.reset();
  }
  // The pages' runs go on run dialogs of their own, which the program's
  // end would outlive: they go now too, as the program's own one did, a run
  // still going ended unscored before the plug-ins it calls are unloaded
  // (its beat would call into unloaded code), and before the host and the
  // run data they use go below. The page that started a run may be gone
  // with the main frame: it is not told.
  std::vector<CDlgRun*> pageRuns;
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* dialog = dynamic_cast<CDlgRun*>(window)) pageRuns.push_back(dialog);
  }
  for (CDlgRun* dialog : pageRuns) {
    dialog->SetNotifyWindow(nullptr);
    delete dialog;
  }
  SetRunInProgressQuery(nullptr);
  UnloadTaskLibraries();
  if (m_displayModule) {
    ::dlclose(m_displayModule);
    m_displayModule = nullptr;
  }
  SetHelpTopicViewer(nullptr);
  m_help.reset();
  SetHelpPopupSource(nullptr);
  CDocReport::SetProgramPrinter(nullptr);
  // A frame still waiting to be destroyed (a start that ended early) outlives the manager.
  if (auto* frame = dynamic_cast<CMainFrame*>(GetMainFrameWindow())) frame->ForgetDocumentManager();
  delete m_docManager;
  m_docManager = nullptr;
  m_frame = nullptr;
  CDocReport::SetSettingsStore(nullptr);
  ResetProgramProject();
  m_runData.reset();
  m_host.reset();
  SetAppSmallImageList(nullptr);
  SetAppLargeImageList(nullptr);
  m_smallImages.reset();
  m_largeImages.reset();
  if (g_program == this) g_program = nullptr;
  return 0;
}

bool CQelProgram::IsRunInProgress() const {
  // The pages' runs go on run dialogs of their own.
  IAssessmentsPageServices* pages = GetAssessmentsPageServices();
  const CDlgRun* dialog = GetRunDialog();
  return (dialog && dialog->IsRunInProgress()) || (pages && pages->IsRunInProgress());
}

void CQelProgram::SetTaskHostRunFlag(uint8_t flag) {
  if (m_host) m_host->SetRunFlags(flag);
}

IRunProject* CQelProgram::RunProjectOr(IRunProject* project) {
  if (project) return project;
  IDocProject* own = GetProgramProject();
  return own ? own->GetRunProject() : nullptr;
}

CDlgRun* CQelProgram::GetRunDialog() const { return m_runner ? m_runner->Dialog() : nullptr; }

bool CQelProgram::RunTaskSignals(CExpModelTask* task, IRunProject* project, const char* testee, const char* model,
                                 wxWindow* caller) {
  return m_runner && !IsRunInProgress() &&
         m_runner->RunSignalsFor(task, RunProjectOr(project), testee ? testee : "", model ? model : "", caller);
}

bool CQelProgram::RunTaskPractice(CExpModelTask* task, IRunProject* project, const char* testee, const char* model,
                                  wxWindow* caller) {
  return m_runner && !IsRunInProgress() &&
         m_runner->RunPracticeFor(task, RunProjectOr(project), testee ? testee : "", model ? model : "", caller);
}

void CQelProgram::AbortTaskRun() {
  if (m_runner) m_runner->AbortRun();
}

void CQelProgram::SetHelpFilePath() {
  if (g_Language < 0) return;
  m_helpPath = m_folder + kHelpFolder + GetHelpFileName(g_Language);
  m_help.reset();
}

bool CQelProgram::OpenHelpBook() {
  if (m_help) return true;
  if (m_helpPath.empty() || !FileExists(m_helpPath)) return false;
  AddArchiveHandler();
  // The system's MIME database may call .htm pages application/xhtml+xml
  // (shared-mime-info does), which the help viewer shows as plain text;
  // wx's own table calls them text/html.
  wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
  m_help = std::make_unique<wxHtmlHelpController>();
  if (!m_help->AddBook(wxFileName(wxString::FromUTF8(m_helpPath)))) {
    m_help.reset();
    return false;
  }
  return true;
}

bool CQelProgram::ShowHelpTopic(int topic) {
  if (topic == 0 || !OpenHelpBook()) return false;
  const bool shown = m_help->Display(topic);
  if (shown) m_helpPending = false;
  return shown;
}

bool CQelProgram::ShowHelpTopic(const std::string& page, wxWindow* /*owner*/) {
  if (page.empty() || !OpenHelpBook()) return false;
  const wxString name = wxString::FromUTF8(page);
  if (m_help->GetHelpData()->FindPageByName(name).empty()) return false;
  // Over a modal dialog the help window is modal itself: this returns when
  // it is closed (the toolkit gives no input to a window beside a modal one).
  if (!m_help->Display(name)) return false;
  m_helpPending = false;
  return true;
}

std::string CQelProgram::ReadHelpBookFile(const std::string& name) const {
  if (m_helpPath.empty() || !FileExists(m_helpPath)) return std::string();
  AddArchiveHandler();
  wxFileSystem files;
  const wxString url =
      wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(m_helpPath))) + "#zip:" + wxString::FromUTF8(name);
  std::unique_ptr<wxFSFile> file(files.OpenFile(url));
  wxInputStream* stream = file ? file->GetStream() : nullptr;
  if (!stream) return std::string();
  std::string text;
  char buffer[4096];
  while (stream->Read(buffer, sizeof buffer).LastRead() > 0) text.append(buffer, stream->LastRead());
  return text;
}

void CQelProgram::ShowHelpContents() {
  if (!OpenHelpBook()) {
    ShowPrompt("No help book \"" + m_helpPath + "\"!", "Qel", kPromptIconWarning);
    return;
  }
  m_help->DisplayContents();
}

}  // namespace qel
