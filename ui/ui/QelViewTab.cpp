#include "ui/ui/QelViewTab.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tipwin.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/ui/MainWindows.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "project/AdminProject.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "project/QelProject.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/DlgTab.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/ReportPrintout.h"

namespace qel {

namespace {

CQelViewTab* g_mainView = nullptr;
HelpPopupSource g_popupSource;
// The widest line of a help pop-up, in pixels.
constexpr int kPopupWidth = 320;
constexpr const char* kFrameTitle = "Qel Task Battery";
constexpr int kMargin = 6;
constexpr int kTabIconSize = 16;
constexpr int kPathMinWidth = 120;
constexpr const char* kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\fi-1988\\li1988\\tx2160\\f0\\fs24 ";

struct TabDef {
  const char* caption;
  wxArtID icon;
};
const TabDef kTabs[kMainViewPages] = {
    {"Assessments", wxART_TICK_MARK}, {"Testees", wxART_HELP_BOOK},   {"Models", wxART_NORMAL_FILE},
    {"Data", wxART_REPORT_VIEW},      {"Export", wxART_FILE_SAVE_AS}, {"Projects", wxART_FOLDER},
};

// Whether a file may stand at the path: false only when the path leads
// nowhere (the file or a folder of it is gone); a path the account may not
// look into may still hold the file.
bool FileMayStandAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

CQelViewTab* GetMainView() { return g_mainView; }

void SetHelpPopupSource(HelpPopupSource source) { g_popupSource = std::move(source); }

CQelViewTab::CQelViewTab(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  CreateControls();
  Bind(QEL_EVT_NOTIFY, &CQelViewTab::OnNotify, this);
  Bind(wxEVT_SIZE, &CQelViewTab::OnSize, this);
}

CQelViewTab::~CQelViewTab() {
  // A pop-up still shown forgets its pointer here.
  if (m_popup) m_popup->SetTipWindowPtr(nullptr);
  if (g_mainView == this) {
    g_mainView = nullptr;
    SetMainViewWindow(nullptr);
  }
}

void CQelViewTab::CreateControls() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_captionBox = new wxStaticBox(this, kIdWorkingProject, "Working project");
  auto* box = new wxStaticBoxSizer(m_captionBox, wxVERTICAL);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  m_pathLabel = new wxStaticText(m_captionBox, kIdProjectPathLabel, "Project file path");
  pathRow->Add(m_pathLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
  m_pathCombo = new CComboBoxFilePath;
  m_pathCombo->Create(m_captionBox, kIdProjectPath);
  m_pathCombo->m_keyList.m_ownerWindow = this;
  // As wide as the row leaves it, however long the paths it lists.
  m_pathCombo->SetMinSize(wxSize(kPathMinWidth, -1));
  pathRow->Add(m_pathCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
  m_browse = new wxButton(m_captionBox, kIdBrowseProject, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  pathRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
  box->Add(pathRow, 0, wxEXPAND | wxALL, kMargin);

  // The refresh button, the logged user and the user buttons share one row,
  // so that the pages below keep the height for their lists on a 1024 x 768
  // screen; a long user Id is cut short with an ellipsis. The buttons are
  // as wide as their captions, so that the login prompt reads whole beside
  // them with the tree pane as wide as the first start makes it, or a
  // little wider.
  auto* userRow = new wxBoxSizer(wxHORIZONTAL);
  auto button = [this](int id, const char* caption) {
    auto* made = new wxButton(m_captionBox, id, caption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Room beside the caption and the height of the other buttons.
    made->SetMinSize(wxSize(made->GetBestSize().x + 2 * kMargin, wxButton::GetDefaultSize(this).y));
    return made;
  };
  m_refresh = button(kIdRefreshTree, "<- Refresh Project Tree");
  userRow->Add(m_refresh, 0, wxRIGHT, kMargin);
  m_userIcon = new wxStaticBitmap(m_captionBox, kIdUserIcon, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_BUTTON));
  userRow->Add(m_userIcon, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin / 2);
  m_loggedUserCtrl = new wxStaticText(m_captionBox, kIdLoggedUser, "", wxDefaultPosition, wxDefaultSize,
                                      wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
  m_loggedUserCtrl->SetMinSize(
      wxSize(m_loggedUserCtrl->GetTextExtent(ToWx(LoggedUserText(""))).x, m_loggedUserCtrl->GetBestSize().y));
  userRow->Add(m_loggedUserCtrl, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
  // As wide as its longer caption, which it shows after a login.
  m_login = button(kIdLogin, "User logout");
  m_login->SetLabel("User login");
  m_userView = button(kIdUserView, "User view");
  m_viewUsers = button(kIdViewUsers, "View users");
  m_help = button(kIdHelp, "Help");
  for (wxButton* button : {m_login, m_userView, m_viewUsers, m_help}) userRow->Add(button, 0, wxLEFT, kMargin / 2);
  box->Add(userRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  sizer->Add(box, 0, wxEXPAND | wxALL, kMargin);

  m_tabs = new wxNotebook(this, kIdTabs);
  sizer->Add(m_tabs, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  SetSizer(sizer);

  for (int id : {kIdBrowseProject, kIdRefreshTree, kIdLogin, kIdUserView, kIdViewUsers, kIdHelp}) {
    Bind(wxEVT_BUTTON, &CQelViewTab::OnButton, this, id);
  }
  m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CQelViewTab::OnPageChanging, this);
  m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CQelViewTab::OnPageChanged, this);
  m_tabs->Bind(wxEVT_KEY_DOWN, &CQelViewTab::OnTabsKey, this);
  Bind(wxEVT_MENU, &CQelViewTab::OnCommand, this, MenuId(kCmdSystemConfig), MenuId(kCmdFontSetup) - 1);
  Bind(wxEVT_UPDATE_UI, &CQelViewTab::OnUpdateCommand, this, MenuId(kCmdSystemConfig), MenuId(kCmdFontSetup) - 1);
  // File > New Model: the Models page's "New" (a new model, then its editor).
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        if (CDlgTab* models = m_pages[kPageModels]) models->DoCommand(kCmdFileNew);
      },
      wxID_NEW);
  for (wxWindow* control :
       std::initializer_list<wxWindow*>{m_pathCombo, m_browse, m_refresh, m_tabs, m_help, m_viewUsers, m_pathLabel}) {
    control->SetToolTip(wxString::FromUTF8(MainViewTooltip(control->GetId(), false)));
  }
  // Click-for-help ends on the control clicked.
  Bind(wxEVT_HELP, &CQelViewTab::OnHelpEvent, this);
}

void CQelViewTab::SetTreeWindow(wxWindow* tree) {
  m_treePane = tree;
  if (m_doc) m_doc->SetTreeWindow(tree);
}

void CQelViewTab::OnInitialUpdate(CQelDoc* doc) {
  m_doc = doc;
  if (doc) {
    // The one document of the program, renewed: its icons stay as chosen.
    doc->SetLargeIcons(m_largeIcons);
    doc->SetNotifyWindow(this);
    // The view prints the document; whether there is a model to print is
    // asked of the model whenever the commands are shown.
    doc->SetPrintEnabled(true);
    // The document's selections in the tree ("<- Find") go to the main window's tree.
    doc->SetTreeWindow(m_treePane);
  }
  for (CDlgTab* page : m_pages) {
    if (page) page->SetDocument(doc);
  }
  if (!m_firstUpdate) {
    // A model file renewed or opened (File New, File Open, a recent file): the Models page shows it.
    if (CDlgTab* models = m_pages[kPageModels]) PostNotify(models, kNotifyLoadModel);
    RefreshAll();
    return;
  }
  m_firstUpdate = false;
  g_mainView = this;
  SetMainViewWindow(this);

  auto* images = new wxImageList(kTabIconSize, kTabIconSize, true, kMainViewPages);
  for (const TabDef& tab : kTabs) {
    images->Add(wxArtProvider::GetBitmap(tab.icon, wxART_MENU, wxSize(kTabIconSize, kTabIconSize)));
  }
  m_tabs->AssignImageList(images);
  for (int i = 0; i < kMainPageCount; ++i) {
    CDlgTab* page = MakeTabPage(i);
    m_pages[static_cast<size_t>(i)] = page;
    PlacePage(page);
  }
  if (CDlgTab* models = m_pages[kPageModels]) PostNotify(models, kNotifyLoadModel);
  m_currentPage = kPageAssessments;
  m_tabs->SetSelection(kPageAssessments);
  RefreshAll();
}

void CQelViewTab::DetachDocument(CQelDoc* doc) {
  if (!doc || doc != m_doc) return;
  m_largeIcons = doc->GetLargeIcons();
  doc->SetPrintEnabled(false);
  m_doc = nullptr;
  for (CDlgTab* page : m_pages) {
    if (page && page->GetDocument() == doc) page->SetDocument(nullptr);
  }
}

void CQelViewTab::PlacePage(CDlgTab* page) {
  const int index = static_cast<int>(std::find(m_pages.begin(), m_pages.end(), page) - m_pages.begin());
  if (index < kMainViewPages) {
    page->Place(m_doc, this, m_tabs);
    m_tabs->AddPage(page, kTabs[index].caption, index == 0, index);
  } else {
    // The Import page has no tab: it lies over the tabs' page area when shown.
    page->Place(m_doc, this, this);
    page->Hide();
  }
}

void CQelViewTab::OnSize(wxSizeEvent& event) {
  event.Skip();
  CDlgTab* import = m_pages[kPageImport];
  if (import && m_tabs->GetPageCount() > 0) {
    wxWindow* first = m_tabs->GetPage(0);
    import->SetSize(wxRect(ScreenToClient(first->GetScreenPosition()), first->GetSize()));
  }
}

CDlgTab* CQelViewTab::GetPage(int index) const {
  return index >= 0 && index < kMainPageCount ? m_pages[static_cast<size_t>(index)] : nullptr;
}

MainViewState CQelViewTab::State() const {
  MainViewState state;
  state.running = IsAnyRunInProgress();
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  state.hasProject = project != nullptr;
  state.projectPath = project ? project->GetPath() : std::string();
  state.cfrProject = project && m_cfrProject;
  state.cfrMode = kCfrMode;
  state.logged = IsUserLoggedIn();
  if (const CDlgTab* testees = m_pages[kPageTestees]) {
    state.testeesPageNewTestee = testees->AllowsCommand(kCmdTesteeNew);
    state.testeesPageNewCode = testees->AllowsCommand(kCmdTesteeNewCode);
  }
  return state;
}

void CQelViewTab::RefreshAll() {
  UpdateControls();
  for (CDlgTab* page : m_pages) {
    if (page) page->UpdateControls();
  }
}

void CQelViewTab::UpdateControls() {
  const MainViewState state = State();
  m_caption = WorkingProjectCaption(state);
  const bool logged = state.logged;
  if (state.cfrMode) {
    m_userView->Enable(logged && !state.running);
    m_viewUsers->Enable(!state.running && !state.projectPath.empty() && state.cfrProject);
    m_login->Enable(!state.running);
    m_login->SetLabel(logged ? "User logout" : "User login");
  }
  for (wxWindow* control :
       std::initializer_list<wxWindow*>{m_userView, m_viewUsers, m_login, m_loggedUserCtrl, m_userIcon}) {
    control->Show(state.cfrMode);
  }
  m_browse->Enable(logged && !state.running);
  m_pathCombo->Enable(logged && !state.running);
  m_refresh->Enable(!state.running);
  m_userIcon->SetBitmap(wxArtProvider::GetBitmap(logged ? wxART_TICK_MARK : wxART_QUESTION, wxART_BUTTON));
  m_loggedUserCtrl->SetLabel(ToWx(LoggedUserText(m_loggedUser)));
  m_captionBox->SetLabel(wxString::FromUTF8(m_caption));
  for (wxWindow* control : std::initializer_list<wxWindow*>{m_login, m_userView, m_loggedUserCtrl}) {
    control->SetToolTip(wxString::FromUTF8(MainViewTooltip(control->GetId(), logged)));
  }
  Layout();
}

bool CQelViewTab::OpenWorkingProject(bool browse) {
  return OpenWorkingProject(browse ? kProjectOpenBrowse : kProjectOpenPath, std::string());
}

bool CQelViewTab::OpenWorkingProjectAt(const std::string& path) {
  return !path.empty() && OpenWorkingProject(kProjectOpenPath, path);
}

bool CQelViewTab::OpenWorkingProject(int mode, const std::string& path) {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  if (!project || !RunProjectDialog(project, mode, path)) return false;
  ShowWorkingProject();
  return true;
}

void CQelViewTab::ShowWorkingProject() {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  if (!project) return;
  m_workingPath = project->GetPath();
  m_cfrProject = project->IsOpenCfr();
  m_doc->SetTitle("Project " + ToWx(project->GetName()));
  // The tree shows the project just opened, from its root, read from the
  // project object that now holds it.
  if (auto* tree = dynamic_cast<CLeftView*>(m_treePane)) {
    if (CQelProject* opened = project->GetProjectObject()) {
      tree->SetProject(opened, m_workingPath);
    } else {
      tree->ShowProjectAt(m_workingPath);
    }
  }
  UpdateControls();
  for (CDlgTab* page : m_pages) {
    if (page) page->Refresh();
  }
}

void CQelViewTab::ShowProjectPathInCombo() {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  if (!project || project->GetPath().empty()) return;
  // The choice this makes comes back as the working project's own path: it opens nothing.
  m_pathCombo->AddToTop(project->GetPath().c_str(), false);
}

void CQelViewTab::ShowPage(int index) {
  if (index < 0 || index >= kMainPageCount) return;
  m_currentPage = index;
  if (index < kMainViewPages) {
    if (m_tabs->GetSelection() != index) m_tabs->ChangeSelection(static_cast<size_t>(index));
    if (m_pages[kPageImport]) m_pages[kPageImport]->Hide();
  } else if (CDlgTab* page = m_pages[static_cast<size_t>(index)]) {
    page->Show();
    page->Raise();
  }
}

void CQelViewTab::HidePage(int index) {
  if (index == kPageImport && m_pages[kPageImport]) m_pages[kPageImport]->Hide();
}

void CQelViewTab::FocusTabs() { m_tabs->SetFocus(); }

void CQelViewTab::OnPageChanging(wxBookCtrlEvent& event) {
  HidePage(m_currentPage);
  event.Skip();
}

void CQelViewTab::OnPageChanged(wxBookCtrlEvent& event) {
  if (event.GetEventObject() == m_tabs) m_currentPage = event.GetSelection();
  event.Skip();
}

void CQelViewTab::OnTabsKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DOWN) {
    if (CDlgTab* page = GetPage(m_currentPage)) {
      page->SetFocus();
      return;
    }
  }
  event.Skip();
}

void CQelViewTab::ShowHelp() {
  const int language = g_Language;
  // The texts are whole RTF documents: their bodies are joined under one header.
  std::string body;
  for (const std::string& part :
       {LoadProgramText(static_cast<unsigned>(MainViewGeneralHelpText(language))),
        LoadProgramText(static_cast<unsigned>(MainViewPageHelpText(m_currentPage, language)))}) {
    if (part.empty()) continue;
    if (!body.empty()) body += "\\par ";
    body += "{" + part + "}";
  }
  const std::string rtf = std::string(kRtfHeader) + body + "}";
  CDlgHelp dialog(rtf.c_str(), "Main view Help", wxTheApp->GetTopWindow(), 100);
  dialog.ShowModal();
}

void CQelViewTab::OnHelpEvent(wxHelpEvent& event) {
  auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!ShowHelpPopup(control)) event.Skip();
}

bool CQelViewTab::ShowHelpPopup(wxWindow* control) {
  // The view's own controls only: a page's control may share an id with one of them.
  const bool own = control == m_pathLabel || control == m_browse || control == m_pathCombo || control == m_refresh ||
                   control == m_help || control == m_tabs;
  const int topic = own ? MainViewHelpPopupTopic(control->GetId()) : 0;
  if (topic == 0 || !g_popupSource) return false;
  const std::string text = HelpPopupText(g_popupSource(kMainViewPopupFile), topic);
  if (text.empty()) return false;
  if (m_popup) m_popup->Close();
  m_popupText = text;
  // The pop-up closes itself at the next click or key; it forgets its
  // pointer here as it goes.
  m_popup = new wxTipWindow(control, wxString::FromUTF8(text), kPopupWidth, &m_popup);
  return true;
}

bool CQelViewTab::ChangeLogin() {
  if (IsUserLoggedIn()) {
    LogoutCurrentUser();
  } else {
    IUserDialogs* dialogs = GetAppServices().userDialogs;
    IWorkstationUsers* users = GetAppServices().users;
    if (!dialogs || !users) return false;
    CUserRecord user;
    if (!dialogs->Login(users->Users(), &user)) return IsUserLoggedIn();
    g_LoggedUser = user;
  }
  m_loggedUser = GetCurrentUserId();
  RefreshAll();
  return IsUserLoggedIn();
}

namespace {
const std::vector<CUserRecord>* ProjectUsers(IDocProject* project);
}  // namespace

bool CQelViewTab::LoginProjectUser(IDocProject* project) {
  CUserRecord user;
  bool addToWorkstation = false;
  if (!project || !RunProjectUserLogin(project, &user, &addToWorkstation)) return false;
  if (addToWorkstation) {
    // An Id of the workstation's list is never written twice: the list
    // shows it, and the login waits until the user is on the list.
    if (IsUserNameListed(user.m_id)) {
      if (IUserDialogs* dialogs = GetAppServices().userDialogs) dialogs->ShowWorkstationUsers(user.m_id);
      return false;
    }
    if (!SaveWorkstationUser(user, IsUserLoggedIn() ? g_LoggedUser.m_id : user.m_id, true)) return false;
  }
  g_LoggedUser = user;
  m_loggedUser = GetCurrentUserId();
  RefreshAll();
  return true;
}

bool CQelViewTab::AddLoggedUserToProject(IDocProject* project) {
  if (!project || !IsUserLoggedIn()) return false;
  if (project->IsProjectUser(g_LoggedUser.m_id)) {
    // The project's users show the one listed.
    IUserDialogs* dialogs = GetAppServices().userDialogs;
    const std::vector<CUserRecord>* users = ProjectUsers(project);
    if (dialogs && users) dialogs->ShowProjectUsers(*users, project->GetName(), g_LoggedUser.m_id);
    return false;
  }
  // The project is read anew (its password asked for when it changed): the
  // users it holds now decide.
  if (!RunProjectDialog(project, kProjectOpenPath)) return false;
  ShowWorkingProject();
  if (!project->AddProjectUser(g_LoggedUser, g_LoggedUser.m_id)) return false;
  if (m_treePane) SendNotify(m_treePane, kTreeRefreshUsers);
  return true;
}

namespace {

// The users of the document's project as its cache holds them; null without a project.
const std::vector<CUserRecord>* ProjectUsers(IDocProject* project) {
  IAdminProject* admin = project && project->IsOpen() ? project->GetAdminProject() : nullptr;
  return admin ? &admin->GetData().GetUsers() : nullptr;
}

}  // namespace

void CQelViewTab::ShowLoggedUser() {
  IUserDialogs* dialogs = GetAppServices().userDialogs;
  if (dialogs && IsUserLoggedIn()) dialogs->ShowUser(g_LoggedUser);
}

void CQelViewTab::ShowProjectUsers() {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  IUserDialogs* dialogs = GetAppServices().userDialogs;
  const std::vector<CUserRecord>* users = ProjectUsers(project);
  if (dialogs && users) dialogs->ShowProjectUsers(*users, project->GetName(), std::string());
}

void CQelViewTab::CompareUsers() {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  IUserDialogs* dialogs = GetAppServices().userDialogs;
  const std::vector<CUserRecord>* users = ProjectUsers(project);
  if (!dialogs || !users || !kCfrMode || !project->IsOpenCfr()) return;
  dialogs->CompareProjectUsers(*users, project->GetName(), project->GetPath());
}

void CQelViewTab::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdBrowseProject:
      if (OpenWorkingProject(true)) {
        RefreshAll();
        ShowProjectPathInCombo();
      }
      break;
    case kIdRefreshTree:
      if (m_treePane) PostNotify(m_treePane, kNotifyRebuildTree);
      RefreshAll();
      break;
    case kIdLogin:
      ChangeLogin();
      break;
    case kIdUserView:
      ShowLoggedUser();
      break;
    case kIdViewUsers:
      ShowProjectUsers();
      break;
    case kIdHelp:
      ShowHelp();
      break;
    default:
      break;
  }
}

void CQelViewTab::OnUpdateCommand(wxUpdateUIEvent& event) {
  event.Enable(IsMainViewCommandEnabled(State(), event.GetId() + kMenuIdOffset));
}

void CQelViewTab::OnCommand(wxCommandEvent& event) {
  IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
  const int command = event.GetId() + kMenuIdOffset;
  // A command reaches its action only while it is offered (an accelerator
  // does not ask the menu).
  if (!IsMainViewCommandEnabled(State(), command)) return;
  switch (command) {
    case kCmdProjectNew:
      RunProjectDialog(project, kProjectCreate);
      break;
    case kCmdProjectCompact:
      RunProjectDialog(project, kProjectCompact);
      break;
    case kCmdProjectPassword:
      RunProjectDialog(project, kProjectPassword);
      break;
    case kCmdProjectProperties:
      RunProjectDialog(project, kProjectProperties);
      break;
    case kCmdProjectUsers:
      RunProjectDialog(project, kProjectUsersList);
      break;
    case kCmdProjectConvert:
      if (!m_cfrProject) RunProjectDialog(project, kProjectConvert);
      break;
    case kCmdLoginProjectUser:
      if (m_cfrProject) LoginProjectUser(project);
      break;
    case kCmdAddLoggedUser:
      if (m_cfrProject) AddLoggedUserToProject(project);
      break;
    case kCmdSystemUsers:
      if (m_doc) m_doc->ShowUserDialog();
      break;
    case kCmdCompareUsers:
      CompareUsers();
      break;
    case kCmdSystemConfig:
      if (m_doc) m_doc->OnSystemConfig();
      break;
    case kCmdTesteeNew:
    case kCmdTesteeNewCode:
      if (CDlgTab* testees = m_pages[kPageTestees]) testees->DoCommand(command);
      break;
    default:
      event.Skip();
      break;
  }
}

void CQelViewTab::OnNotify(CQelNotifyEvent& event) {
  intptr_t result = 0;
  switch (event.GetCode()) {
    case kNotifyViewRefresh:
      RefreshAll();
      break;
    case kNotifyLoginChanged:
      result = ChangeLogin() ? 1 : 0;
      break;
    case kNotifyPrint:
    case kNotifyPrintDirect:
    case kNotifyPrintPreview: {
      wxCommandEvent command(wxEVT_MENU, event.GetCode() == kNotifyPrintPreview ? wxID_PREVIEW : wxID_PRINT);
      if (wxDocManager* manager = m_doc ? m_doc->GetDocumentManager() : nullptr) manager->ProcessEvent(command);
      break;
    }
    case kNotifyLoadModel:
      // The document saved its model file: the Models page shows it now.
      if (CDlgTab* models = m_pages[kPageModels]) SendNotify(models, kNotifyLoadModel);
      break;
    case kNotifyShowModelsPage:
      if (CDlgTab* models = m_pages[kPageModels]) PostNotify(models, kNotifyShowModelsPage, event.GetPayload());
      HidePage(m_currentPage);
      ShowPage(kPageModels);
      break;
    // A stored run: the tree shows its user, reads its score sets anew and
    // selects the assessment (the notice lives for this call only).
    case kNotifyUserAdded:
      if (m_treePane) SendNotify(m_treePane, kTreeRefreshUsers);
      break;
    case kNotifyNewAssessment:
    case kNotifyAssessmentChanged:
      if (m_treePane) SendNotify(m_treePane, kTreeRefreshScores);
      break;
    case kNotifySelectAssessment:
      if (m_treePane && event.GetPayload()) SendNotify(m_treePane, kTreeSelectScore, event.GetPayload());
      break;
    case kNotifyRefreshViews:
      for (CDlgTab* page : m_pages) {
        if (page) SendNotify(page, kNotifyRefreshViews, event.GetPayload());
      }
      break;
    case kNotifyPathChosen: {
      IDocProject* project = m_doc ? m_doc->GetProject() : nullptr;
      const int item = static_cast<int>(event.GetPayload());
      if (!project) break;
      const std::string path = m_pathCombo->GetKey(item);
      if (path.empty() || path == project->GetPath()) break;
      if (OpenWorkingProjectAt(path)) {
        // The path opened last goes on top, though chosen where it stood.
        m_pathCombo->SelectIndex(-1);
        ShowProjectPathInCombo();
        break;
      }
      // The working project stays open, and the list shows its path again;
      // a path whose file has gone leaves the list.
      if (!FileMayStandAt(path)) m_pathCombo->DeleteIndex(item, false);
      m_pathCombo->SelectIndex(-1);
      ShowProjectPathInCombo();
      break;
    }
    default:
      break;
  }
  event.SetResult(result);
}

// ---- the document's view ----

wxIMPLEMENT_DYNAMIC_CLASS(CQelView, wxView);

bool CQelView::OnCreate(wxDocument* doc, long flags) {
  if (!wxView::OnCreate(doc, flags)) return false;
  auto* qelDoc = wxDynamicCast(doc, CQelDoc);
  if (auto* window = dynamic_cast<CQelViewTab*>(GetMainViewWindow())) {
    window->OnInitialUpdate(qelDoc);
    SetFrame(wxGetTopLevelParent(window));
  } else if (wxWindow* frame = GetMainFrameWindow()) {
    SetFrame(frame);
  }
  Activate(true);
  return true;
}

bool CQelView::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  // The main view and its pages outlive the document.
  if (auto* window = dynamic_cast<CQelViewTab*>(GetMainViewWindow())) {
    window->DetachDocument(wxDynamicCast(GetDocument(), CQelDoc));
  }
  Activate(false);
  return true;
}

void CQelView::OnChangeFilename() {
  wxWindow* frame = GetFrame();
  auto* doc = wxDynamicCast(GetDocument(), CQelDoc);
  if (!frame || !doc) return;
  const std::string name = doc->GetTitleFromPath();
  frame->SetLabel(name.empty() ? wxString(kFrameTitle) : ToWx(name) + " - " + kFrameTitle);
}

wxPrintout* CQelView::OnCreatePrintout() {
  auto* doc = wxDynamicCast(GetDocument(), CQelDoc);
  if (!doc) return nullptr;
  const QelPageMargins& margins = doc->PrintSettings().Margins();
  if (const wxBitmap* picture = doc->GetPrintSource()) {
    return new CPicturePrintout(*picture, doc->GetPrintArea(), margins.left, margins.top, margins.right,
                                margins.bottom);
  }
  doc->ResetPrintState();
  doc->m_title = doc->GetModel().m_name.empty() ? std::string(kUnnamedModelName) : doc->GetModel().m_name;
  doc->m_subtitle = "Experiment model";
  doc->m_totalLabel = "Tasks total";
  return new CReportPrintout(*doc, doc->ModelReportLines());
}

}  // namespace qel
