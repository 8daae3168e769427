/*
 * Builds and runs the Projects page: a read-only working-folder field with a browse button, the
 * project files of that folder with a grid of buttons, and a checkable list of task libraries with
 * a "Make model" button. The working folder comes from the page services when the page is
 * constructed and goes back to them when it is destroyed. TakeRow and RefillProjects keep the
 * selection in members (row, path, key, CFR mark). GetState packs these with the run, login and
 * CFR-mode flags, and ProjectsPageRules turns that state into what UpdateControls applies. Button
 * clicks arrive in OnButton and list notices in OnNotify.
 */
#include "ui/ui/DlgTabProject.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModel.h"
#include "core/startup/AppStartup.h"
#include "engine/library/ModelTaskBinding.h"
#include "engine/library/TaskLibrary.h"
#include "project/DocProject.h"
#include "ui/ProjectFileRows.h"
#include "ui/ui/DlgTabModel.h"
#include "ui/ui/FileLists.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/ProjectsPageServices.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
// The page fits the room the main window gives it on a 1024 x 768 screen
// with each list showing five rows: the project buttons stand two by two.
constexpr int kListRows = 5;
constexpr int kProjectButtonColumns = 2;
// Title of the folder dialog that Browse opens through the page services.
constexpr const char* kBrowseTitle = "Select working folder";

// The lists' notify codes: double click 300, selection 320, unchecked 330
// and checked 340, plus the list's kind.
constexpr int kNotifyDblClkProject = 300 + kListKindProjects;
constexpr int kNotifyDblClkPlugin = 300 + kListKindPlugIns;
constexpr int kNotifySelectedProject = 320 + kListKindProjects;
constexpr int kNotifyUncheckedPlugin = 330 + kListKindPlugIns;
constexpr int kNotifyCheckedPlugin = 340 + kListKindPlugIns;

// "Compact" and "Users" are never shown: they come last, so that the grid
// keeps no hole for them.
const PageButtonDef kProjectButtons[] = {
    {CDlgTabProject::kIdRefresh, "Refresh", ""},
    {CDlgTabProject::kIdSelect, "Select", "Make selected project as working project"},
    {CDlgTabProject::kIdNew, "New", ""},
    {CDlgTabProject::kIdPassword, "Password", "Set/change password of selected project"},
    {CDlgTabProject::kIdProperties, "Properties", "View some properties of selected project"},
    {CDlgTabProject::kIdConvert, "Convert to CFR",
     "Convert selected Qel project into CFR compliant version (21CFR part11)"},
    {CDlgTabProject::kIdProjectsHelp, "Help", ""},
    {CDlgTabProject::kIdCompact, "Compact", "Compact selected project - make a copy of possible smaller size"},
    {CDlgTabProject::kIdUsers, "Users", "View list of users of selected project"},
};

// The task box's buttons, stacked in one column beside the task list.
const PageButtonDef kPluginButtons[] = {
    {CDlgTabProject::kIdMakeModel, "Make model", "Create new Qel model using marked tasks from the list"},
    {CDlgTabProject::kIdPluginsHelp, "Help", ""},
};

// This can return null, and every caller in this file checks the result before using it.
IProjectsPageServices* Services() { return GetProjectsPageServices(); }

}  // namespace

// The start folder comes from the stored folder, with the shared documents folder as the second
// choice given to StartWorkingFolder. Without services m_folder stays empty, so no projects are
// listed and hasFolder is false.
CDlgTabProject::CDlgTabProject() : CDlgTab(kTemplateId) {
  IProjectsPageServices* services = Services();
  if (services) m_folder = StartWorkingFolder(services->ReadWorkingFolder(), services->SharedDocumentsFolder());
}

// Writes back whatever m_folder holds at this point, including a folder chosen later through
// Browse.
CDlgTabProject::~CDlgTabProject() {
  if (IProjectsPageServices* services = Services()) services->WriteWorkingFolder(m_folder);
}

// All controls are built before RefillProjects and RefillPlugins run, because those methods and
// UpdateControls skip their work while the lists are still null. Each list and its check box are
// parented to their static box.
bool CDlgTabProject::CreatePage(wxWindow* parent) {
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);

  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  m_folderCtrl = new wxTextCtrl(this, kIdFolder, ToWx(m_folder), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  m_folderCtrl->SetToolTip("Working folder of Qel projects");
  folderRow->Add(m_folderCtrl, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  auto* browse = new wxButton(this, kIdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  browse->SetBitmap(wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_BUTTON));
  browse->SetToolTip("Select working folder of Qel projects");
  folderRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
  page->Add(folderRow, 0, wxEXPAND | wxALL, kBorder);

  m_projectsGroup = new wxStaticBox(this, kIdProjectsGroup, "Projects in working folder");
  auto* projects = new wxStaticBoxSizer(m_projectsGroup, wxHORIZONTAL);
  auto* listColumn = new wxBoxSizer(wxVERTICAL);
  IProjectsPageServices* services = Services();
  // The list gets the project probe, or null when there are no services.
  m_projects = new CListCtrlProjects(services ? services->GetProjectProbe() : nullptr);
  m_projects->Create(m_projectsGroup, kIdProjects);
  m_projects->SetToolTip("Full list of projects available in working folder");
  m_projects->m_keyList.m_ownerWindow = this;
  m_projects->SetColumns(false);
  // The minimum height is computed from a row count, so the list keeps room for kListRows rows.
  m_projects->SetMinSize(wxSize(-1, m_projects->HeightForRows(kListRows)));
  listColumn->Add(m_projects, 1, wxEXPAND);
  // UpdateControls hides this check box every time it runs, as it does the Compact and Users
  // buttons.
  m_longList = new wxCheckBox(m_projectsGroup, kIdLongList, "Long list");
  listColumn->Add(m_longList, 0, wxTOP, kBorder);
  projects->Add(listColumn, 1, wxEXPAND | wxALL, kBorder);
  projects->Add(MakeButtonGrid(m_projectsGroup, kProjectButtons, std::size(kProjectButtons), kProjectButtonColumns), 0,
                wxALL, kBorder);
  page->Add(projects, 1, wxEXPAND | wxALL, kBorder);

  m_pluginsGroup = new wxStaticBox(this, kIdPluginsGroup, "Tasks available");
  auto* plugins = new wxStaticBoxSizer(m_pluginsGroup, wxHORIZONTAL);
  m_plugins = new CListCtrlDlls;
  m_plugins->Create(m_pluginsGroup, kIdPlugins);
  m_plugins->SetToolTip("Full list of tasks available in your Qel installation");
  m_plugins->m_keyList.m_ownerWindow = this;
  m_plugins->SetColumns(true);
  m_plugins->SetMinSize(wxSize(-1, m_plugins->HeightForRows(kListRows)));
  plugins->Add(m_plugins, 1, wxEXPAND | wxALL, kBorder);
  plugins->Add(MakeButtonColumn(m_pluginsGroup, kPluginButtons, std::size(kPluginButtons)), 0, wxALL, kBorder);
  page->Add(plugins, 1, wxEXPAND | wxALL, kBorder);

  // The New button's tooltip depends on CFR mode. It is set here, after the button grid has
  // created the button, by finding the button through its id.
  if (wxWindow* create = FindWindow(kIdNew)) create->SetToolTip(NewProjectTooltip(kCfrMode));
  SetSizer(page);
  Bind(wxEVT_BUTTON, &CDlgTabProject::OnButton, this);
  m_longList->Bind(wxEVT_CHECKBOX, &CDlgTabProject::OnLongList, this);
  RefillProjects();
  RefillPlugins();
  return true;
}

// A row outside 0..m_projectCount-1 clears the selection: path and key become empty and the CFR
// mark false. For example, row 5 with 5 projects gives -1.
void CDlgTabProject::TakeRow(int row) {
  m_selectedRow = row >= 0 && row < m_projectCount ? row : -1;
  m_selectedPath = m_selectedRow >= 0 ? m_projects->GetPath(row) : std::string();
  m_selectedKey = m_selectedRow >= 0 ? m_projects->GetKey(row) : std::string();
  TakeCfrMark();
}

// Calls the probe's Check on every call. The mark stays false when no path is selected, there is
// no probe, or the facts do not report cfr.
void CDlgTabProject::TakeCfrMark() {
  m_selectedCfr = false;
  IProjectsPageServices* services = Services();
  IProjectFileProbe* probe = services ? services->GetProjectProbe() : nullptr;
  if (m_selectedPath.empty() || !probe) return;
  CProjectFileFacts facts;
  probe->Check(m_selectedPath, &facts);
  m_selectedCfr = facts.cfr;
}

// All selection state is reset before the list is filled. The path and key are then read back from
// the list's own selection, but m_selectedRow stays -1, so hasSelection is false until a selection
// notice or Refresh calls TakeRow.
void CDlgTabProject::RefillProjects() {
  m_projectCount = 0;
  m_selectedRow = -1;
  m_selectedPath.clear();
  m_selectedKey.clear();
  m_selectedCfr = false;
  if (m_projects) {
    m_projects->DeleteAllRows();
    // A negative count from Fill is clamped to 0. With no folder the list stays empty and the
    // count stays 0.
    if (!m_folder.empty()) m_projectCount = std::max(0, m_projects->Fill(m_folder, -1));
    m_selectedPath = m_projects->GetSelectedPath();
    m_selectedKey = m_projects->m_keyList.m_currentKey;
  }
  TakeCfrMark();
  UpdateControls();
}

void CDlgTabProject::RefillPlugins() {
  m_pluginCount = 0;
  if (m_plugins) {
    IProjectsPageServices* services = Services();
    m_pluginCount = services ? std::max(0, m_plugins->Fill(services->GetTaskLibraries(), -1)) : 0;
  }
  UpdateControls();
}

// The earlier selection is found again by comparing paths. If no row matches, the selection stays
// as RefillProjects left it.
void CDlgTabProject::Refresh() {
  // The folder may hold new projects; the selected one stays selected.
  const std::string selected = m_selectedPath;
  RefillProjects();
  for (int row = 0; !selected.empty() && row < m_projectCount; ++row) {
    if (m_projects->GetPath(row) != selected) continue;
    m_projects->SelectRow(row);
    TakeRow(row);
    break;
  }
  // RefillProjects has already updated the controls; this second call reflects the row that
  // TakeRow just took.
  UpdateControls();
}

ProjectsPageState CDlgTabProject::GetState() const {
  ProjectsPageState s;
  s.running = IsAnyRunInProgress();
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  s.hasFolder = !m_folder.empty();
  s.hasSelection = m_selectedRow >= 0;
  s.hasSelectedPath = !m_selectedPath.empty();
  s.selectedCfr = m_selectedCfr;
  s.projectCount = m_projectCount;
  s.pluginCount = m_pluginCount;
  // The checked count is read live from the list, not kept in a member.
  s.checkedPlugins = m_plugins ? m_plugins->CountCheckedRows() : 0;
  return s;
}

// Returns early until CreatePage has built both lists. Compact, Users and Long list are hidden on
// every call. Refresh, Browse and the Help buttons do not go through the rules.
void CDlgTabProject::UpdateControls() {
  if (!m_projects || !m_plugins) return;
  const ProjectsPageControls c = ProjectsPageRules(GetState());
  for (int id : {kIdLongList, kIdCompact, kIdUsers}) {
    if (wxWindow* hidden = FindWindow(id)) hidden->Hide();
  }
  ApplyPageButton(FindWindow(kIdConvert), c.convert);
  ApplyPageButton(FindWindow(kIdNew), c.newProject);
  ApplyPageButton(FindWindow(kIdPassword), c.password);
  ApplyPageButton(FindWindow(kIdProperties), c.properties);
  ApplyPageButton(FindWindow(kIdSelect), c.select);
  ApplyPageButton(FindWindow(kIdMakeModel), c.makeModel);
  m_projects->Enable(c.projectList);
  m_plugins->Enable(c.pluginList);
  m_projectsGroup->SetLabel(wxString::FromUTF8(c.projectsCaption));
  m_pluginsGroup->SetLabel(wxString::FromUTF8(c.pluginsCaption));
  m_folderCtrl->ChangeValue(ToWx(m_folder));
  Layout();
}

void CDlgTabProject::SetWorkingFolder(const std::string& folder) {
  // Unlike the constructor, no fallback folder is given here.
  m_folder = StartWorkingFolder(folder, std::string());
  RefillProjects();
}

// The dialog starts at the current folder. A cancelled dialog, or missing services, leaves both
// the folder and the list unchanged.
void CDlgTabProject::Browse() {
  IProjectsPageServices* services = Services();
  std::string folder = m_folder;
  if (!services || !services->BrowseFolder(this, kBrowseTitle, &folder)) return;
  SetWorkingFolder(folder);
}

void CDlgTabProject::SelectProject() {
  // Does nothing without a project reference, a view, or a selected path.
  if (!m_projectRef || !m_view || m_selectedPath.empty()) return;
  // The working project stays as it is unless the chosen one opens.
  if (m_view->OpenWorkingProjectAt(m_selectedPath)) {
    m_view->ShowProjectPathInCombo();
    m_view->RefreshAll();
  }
}

// Only kProjectCreate runs without a selected file, and it passes an empty path. Every other mode
// returns at once when no path is selected.
void CDlgTabProject::ProjectDialog(int mode) {
  IProjectsPageServices* services = Services();
  if (!services) return;
  const bool forFile = mode != kProjectCreate;
  if (forFile && m_selectedPath.empty()) return;
  const bool ok = services->RunProjectDialog(forFile ? m_selectedPath : std::string(), mode);
  // Only create, compact and convert refill the list on success. Password, properties and users
  // keep the list and its selection.
  if (ok && (mode == kProjectCreate || mode == kProjectCompact || mode == kProjectConvert)) RefillProjects();
  UpdateControls();
}

// Builds an unnamed model in memory from the checked libraries and opens the editor on it. If the
// editor accepts and SaveModifiedModel agrees, a new model file is made and the model is copied
// into the document as modified. Whatever the outcome, including no document or no services, every
// check mark is cleared afterwards.
void CDlgTabProject::MakeModel() {
  IProjectsPageServices* services = Services();
  if (m_doc && services) {
    CExpModel model;
    model.Reset();
    // It has no file yet: the editor's messages and the questions about it
    // name it as the program names such a model.
    model.m_name = kUnnamedModelName;
    model.SetLoaded(true, true);
    model.SetModified(false, true);
    for (int row = 0; row < m_plugins->GetItemCount(); ++row) {
      const CTaskLibrary* library = m_plugins->GetLibrary(row);
      // A row is skipped when it is unchecked, has no library, or has a library without a default
      // model task.
      if (!m_plugins->IsRowChecked(row) || !library || !library->modelDefault) continue;
      CExpModelTask task;
      task.SetFromModelTask(library->modelDefault);
      const int at = model.AddTask(task);
      // A negative index means the task was not added, so only added tasks are bound.
      if (at >= 0) BindModelTaskAt(&model, at);
    }
    // The added tasks leave the model modified: the editor offers OK for them.
    if (services->EditModel(this, &model) && m_doc) {
      if (SaveModifiedModel(m_doc)) {
        // The operator has already answered about the old changes, so the modified flag is cleared
        // before NewModelFile renews the document.
        m_doc->Modify(false);
        if (services->NewModelFile() && m_doc) {
          // m_doc is checked again after each dialog. The model is assigned only after the
          // renewal, so the new document is the one that holds it.
          m_doc->GetModel() = model;
          m_doc->Modify(true);
          if (m_view) PostNotify(m_view, kNotifyShowModelsPage);
        }
      }
    }
  }
  for (int row = 0; row < m_plugins->GetItemCount(); ++row) m_plugins->SetRowCheck(row, false, false);
  UpdateControls();
}

// Changing the mode rebuilds the columns and refills the list, so the selection is lost.
void CDlgTabProject::OnLongList(wxCommandEvent&) {
  m_projects->SetProjectMode(m_longList->IsChecked());
  m_projects->SetColumns(false);
  RefillProjects();
}

void CDlgTabProject::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdBrowse:
      Browse();
      break;
    case kIdRefresh:
      RefillProjects();
      break;
    case kIdSelect:
      SelectProject();
      break;
    case kIdNew:
      ProjectDialog(kProjectCreate);
      break;
    case kIdCompact:
      ProjectDialog(kProjectCompact);
      break;
    case kIdPassword:
      ProjectDialog(kProjectPassword);
      break;
    case kIdConvert:
      ProjectDialog(kProjectConvert);
      break;
    case kIdProperties:
      ProjectDialog(kProjectProperties);
      break;
    case kIdUsers:
      ProjectDialog(kProjectUsersList);
      break;
    case kIdMakeModel:
      MakeModel();
      break;
    case kIdProjectsHelp:
      ShowPageHelp(this, kHelpText, "Projects help");
      break;
    case kIdPluginsHelp:
      ShowPageHelp(this, kPluginsHelpText, "Tasks help");
      break;
    default:
      // Unknown ids are skipped so that other handlers can see the event.
      event.Skip();
      break;
  }
}

// For list notices the payload is the row. A handled code sets result 0; any other code goes to
// the base class.
void CDlgTabProject::OnNotify(CQelNotifyEvent& event) {
  const int row = static_cast<int>(event.GetPayload());
  switch (event.GetCode()) {
    case kNotifyDblClkProject:
      // A double click opens the project only when MayOpenProjectOnDoubleClick allows it and the
      // row lies within the project count.
      if (MayOpenProjectOnDoubleClick(IsUserLoggedIn(), kCfrMode, IsAnyRunInProgress()) && row >= 0 &&
          row < m_projectCount) {
        TakeRow(row);
        SelectProject();
      }
      break;
    case kNotifyDblClkPlugin:
      // A double click on a task row toggles its check mark, which changes the checked count that
      // "Make model" depends on.
      if (row >= 0 && row < m_pluginCount) m_plugins->SetRowCheck(row, !m_plugins->IsRowChecked(row), false);
      UpdateControls();
      break;
    case kNotifySelectedProject:
      TakeRow(row);
      UpdateControls();
      break;
    case kNotifyUncheckedPlugin:
    case kNotifyCheckedPlugin:
      UpdateControls();
      break;
    default:
      CDlgTab::OnNotify(event);
      return;
  }
  event.SetResult(0);
}

}  // namespace qel
