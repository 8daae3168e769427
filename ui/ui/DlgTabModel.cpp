/*
 * Drives the Models page: a list of the working project's models, and a panel for the current
 * model file with its recent-paths combo and its task list. The page works through m_doc, the
 * document holding the file's model, and through IModelsPageServices, which reads, writes and
 * edits models and opens files. Actions that replace the document's model first ask about unsaved
 * changes through SaveModifiedModel, then renew the document and refill the task list. They end in
 * UpdateControls, which maps GetState through ModelsPageRules. While the document is modified, a
 * timer makes the Save button's caption blink.
 */
#include "ui/ui/DlgTabModel.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModel.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "ui/MainWindowRules.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/ModelsPageServices.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
// The page fits the room the main window gives it on a 1024 x 768 screen
// with each list showing five rows: the model file's seven buttons stand
// in two columns.
constexpr int kListRows = 5;
// With seven file buttons in two columns, the grid has four rows and the last one holds a single
// button.
constexpr int kFileButtonColumns = 2;

// The lists' notify codes: double click 300 and selection 320, plus the list's kind.
constexpr int kListDblClk = 300;
constexpr int kListSelected = 320;
// For example, a double click on a model row arrives as 300 plus kListKindModels, and the payload
// is the row.
constexpr int kNotifyDblClkModel = kListDblClk + kListKindModels;
constexpr int kNotifyDblClkTask = kListDblClk + kListKindTasks;
constexpr int kNotifySelectedModel = kListSelected + kListKindModels;
// The Models page's own codes: edit a model (row, or -1 for the model file),
// the model file (re)loaded (nonzero: then edit it), the model file cleared.
constexpr int kNotifyEditModel = 101;
// The row value that EditModel treats as the model file's own model, since no project row is
// negative.
constexpr int kEditModelFile = -1;

// Named because the blink restores this caption and CreatePage sets it again.
constexpr const char* kSaveCaption = "Save";

const PageButtonDef kModelButtons[] = {
    {CDlgTabModel::kIdExtract, "Extract to file", "Extract model from working project and save it in the modeel file"},
    {CDlgTabModel::kIdDelete, "Delete", "Remove model from working project"},
    {CDlgTabModel::kIdModelsHelp, "Help", ""},
};

const PageButtonDef kFileButtons[] = {
    {CDlgTabModel::kIdNew, "New", "Create new model file"},
    {CDlgTabModel::kIdEdit, "Edit", "Edit currently selected model file"},
    {CDlgTabModel::kIdSave, kSaveCaption, "Save changes in the current model file"},
    {CDlgTabModel::kIdSaveAs, "Save As...", "Save changes in another model file"},
    {CDlgTabModel::kIdClear, "Clear", "Clear fields"},
    {CDlgTabModel::kIdAddToProject, "Add to project", "Add model from current model file to working project"},
    {CDlgTabModel::kIdFileHelp, "Help", ""},
};

// FindWindow can return null, so each button is enabled through this check.
void EnableControl(wxWindow* window, bool enabled) {
  if (window) window->Enable(enabled);
}

IModelsPageServices* Services() { return GetModelsPageServices(); }

// Returns null when no services are registered, and callers treat that as no project.
const CProjectData* ProjectData() {
  IModelsPageServices* services = Services();
  return services ? services->GetProjectData() : nullptr;
}

}  // namespace

// Returns whether the caller may go on. It returns true if nothing is unsaved or the operator
// answers No. A Yes returns the result of saving, and any other answer returns false, so callers
// stop and keep the document.
bool SaveModifiedModel(CQelDoc* doc) {
  if (!doc || !doc->IsModified()) return true;
  // A model with no name is shown in the question under kUnnamedModelName.
  const std::string name = doc->GetModel().m_name.empty() ? std::string(kUnnamedModelName) : doc->GetModel().m_name;
  switch (ShowPrompt("Save changes to the model \"" + name + "\"?", "Qel",
                     kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3)) {
    case kAnswerYes:
      return doc->SaveModelFile();
    case kAnswerNo:
      return true;
    default:
      return false;
  }
}

// The blink timer sends its events to this page under kBlinkTimerId, which OnTimer is bound to.
CDlgTabModel::CDlgTabModel() : CDlgTab(kTemplateId), m_blinkTimer(this, kBlinkTimerId) {}

// The timer is stopped so it fires no more events at a page being destroyed.
CDlgTabModel::~CDlgTabModel() { m_blinkTimer.Stop(); }

bool CDlgTabModel::CreatePage(wxWindow* parent) {
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);

  m_modelsGroup = new wxStaticBox(this, kIdModelsGroup, "Models in project");
  auto* models = new wxStaticBoxSizer(m_modelsGroup, wxHORIZONTAL);
  m_modelsCtrl = new CListCtrlModels;
  m_modelsCtrl->Create(m_modelsGroup, kIdModels);
  m_modelsCtrl->SetToolTip("Full list of models available in working project");
  m_modelsCtrl->m_keyList.m_ownerWindow = this;
  m_modelsCtrl->SetColumns(false);
  // Each list's minimum height fits kListRows rows.
  m_modelsCtrl->SetMinSize(wxSize(-1, m_modelsCtrl->HeightForRows(kListRows)));
  models->Add(m_modelsCtrl, 1, wxEXPAND | wxALL, kBorder);
  models->Add(MakeButtonColumn(m_modelsGroup, kModelButtons, std::size(kModelButtons)), 0, wxALL, kBorder);
  page->Add(models, 1, wxEXPAND | wxALL, kBorder);

  m_fileGroup = new wxStaticBox(this, kIdFileGroup, "Current model file");
  auto* file = new wxStaticBoxSizer(m_fileGroup, wxVERTICAL);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  m_files = new CComboBoxFilePath;
  m_files->Create(m_fileGroup, kIdFilePath);
  m_files->SetToolTip("Currently selected model file (list of most recently used model files)");
  m_files->m_keyList.m_ownerWindow = this;
  pathRow->Add(m_files, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  auto* browse = new wxButton(m_fileGroup, kIdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  browse->SetBitmap(wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON));
  browse->SetToolTip("Open existing model file");
  pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
  file->Add(pathRow, 0, wxEXPAND | wxALL, kBorder);
  auto* taskRow = new wxBoxSizer(wxHORIZONTAL);
  m_tasksCtrl = new CListCtrlTasks;
  m_tasksCtrl->Create(m_fileGroup, kIdTasks);
  m_tasksCtrl->SetToolTip("List of tasks available in model file");
  m_tasksCtrl->m_keyList.m_ownerWindow = this;
  m_tasksCtrl->SetColumns(false);
  m_tasksCtrl->SetMinSize(wxSize(-1, m_tasksCtrl->HeightForRows(kListRows)));
  taskRow->Add(m_tasksCtrl, 1, wxEXPAND | wxALL, kBorder);
  taskRow->Add(MakeButtonGrid(m_fileGroup, kFileButtons, std::size(kFileButtons), kFileButtonColumns), 0, wxALL,
               kBorder);
  file->Add(taskRow, 1, wxEXPAND);
  page->Add(file, 1, wxEXPAND | wxALL, kBorder);
  // Save is looked up after the grid is built, because its caption blinks and it is enabled apart
  // from the rest.
  m_save = wxDynamicCast(FindWindow(kIdSave), wxButton);

  SetSizer(page);
  Bind(wxEVT_BUTTON, &CDlgTabModel::OnButton, this);
  Bind(wxEVT_TIMER, &CDlgTabModel::OnTimer, this, kBlinkTimerId);
  // Both lists are filled before the first UpdateControls, so the rules see real counts.
  RefillModels();
  RefillTasks();
  if (m_save) m_save->SetLabel(kSaveCaption);
  UpdateControls();
  return true;
}

void CDlgTabModel::RefillModels() {
  // The count and selection are cleared first, so a closed project leaves an empty list with
  // nothing selected.
  m_modelCount = 0;
  m_modelId.clear();
  if (!m_modelsCtrl) return;
  // Project data is read only while the referenced project is open.
  const CProjectData* data = m_projectRef && m_projectRef->IsOpen() ? ProjectData() : nullptr;
  if (!data) {
    m_modelsCtrl->DeleteAllRows();
    return;
  }
  const int rows = m_modelsCtrl->Fill(data, -1);
  if (rows > 0) {
    m_modelCount = rows;
    m_modelId = m_modelsCtrl->m_keyList.m_currentKey;
  }
}

void CDlgTabModel::RefillTasks() {
  if (!m_tasksCtrl) return;
  // With no document the task list is filled from null.
  m_tasksCtrl->Fill(m_doc ? &m_doc->GetModel() : nullptr, -1);
}

void CDlgTabModel::Refresh() {
  RefillModels();
  RefillTasks();
  UpdateControls();
}

ModelsPageState CDlgTabModel::GetState() const {
  ModelsPageState s;
  s.running = IsAnyRunInProgress();
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  s.ready = IsProjectReady();
  s.mayDelete = IsCurrentUserType1();
  s.modified = m_doc && m_doc->IsModified();
  s.hasProject = m_projectRef && !m_projectRef->GetPath().empty();
  s.hasFile = !m_modelFilePath.empty();
  // The selected model counts only while its key is still found among the first m_modelCount keys
  // of the list.
  s.hasSelection = !m_modelId.empty() && m_modelsCtrl && m_modelsCtrl->m_keyList.m_keys.Find(m_modelId.c_str()) >= 0 &&
                   m_modelsCtrl->m_keyList.m_keys.Find(m_modelId.c_str()) < m_modelCount;
  s.taskCount = m_doc ? m_doc->GetModel().GetTaskCount() : 0;
  s.modelCount = m_modelCount;
  s.comboCount = m_files ? static_cast<int>(m_files->GetCount()) : 0;
  return s;
}

void CDlgTabModel::UpdateControls() {
  // Before CreatePage there are no controls to update.
  if (!m_modelsCtrl) return;
  const ModelsPageControls c = ModelsPageRules(GetState());
  m_files->Enable(c.combo);
  m_modelsCtrl->Enable(c.projectList);
  EnableControl(FindWindow(kIdNew), c.newFile);
  EnableControl(FindWindow(kIdExtract), c.extract);
  // Delete is shown or hidden as the rules say, not only enabled or disabled.
  if (wxWindow* remove = FindWindow(kIdDelete)) {
    remove->Show(c.remove.shown);
    remove->Enable(c.remove.enabled);
  }
  m_tasksCtrl->Enable(c.taskList);
  EnableControl(FindWindow(kIdEdit), c.edit);
  EnableControl(FindWindow(kIdSaveAs), c.saveAs);
  EnableControl(m_save, c.save);
  EnableControl(FindWindow(kIdClear), c.clear);
  EnableControl(FindWindow(kIdAddToProject), c.addToProject);
  m_modelsGroup->SetLabel(wxString::FromUTF8(c.projectCaption));
  m_fileGroup->SetLabel(wxString::FromUTF8(c.fileCaption));
  // Always laid out, since Delete may have been shown or hidden and the captions may have changed.
  Layout();
}

intptr_t CDlgTabModel::SendToTree(int code, intptr_t payload) {
  wxWindow* tree = m_view ? m_view->GetTreeWindow() : nullptr;
  // Returns 0 when there is no view or no tree window.
  return tree ? SendNotify(tree, code, payload) : 0;
}

void CDlgTabModel::StartBlinking() {
  // The counter restarts on each call, but a running timer keeps its period and is not restarted.
  m_blinkCounter = 0;
  if (!m_blinkTimer.IsRunning()) m_blinkTimer.Start(kBlinkMilliseconds);
}

void CDlgTabModel::Blink() {
  if (m_doc && m_doc->IsModified()) {
    // Each tick sets the caption for the current counter and counts on, for as long as the
    // document stays modified.
    if (m_save) m_save->SetLabel(wxString::FromUTF8(BlinkSaveCaption(m_blinkCounter)));
    ++m_blinkCounter;
    return;
  }
  // Once the document is no longer modified, the plain caption comes back and the timer stops
  // until StartBlinking runs again.
  if (m_save) m_save->SetLabel(kSaveCaption);
  m_blinkTimer.Stop();
  m_blinkCounter = 0;
}

void CDlgTabModel::OnTimer(wxTimerEvent&) { Blink(); }

bool CDlgTabModel::RenewDocument() {
  IModelsPageServices* services = Services();
  if (!m_doc || !services) return false;
  // The modified flag is cleared before renewing; SaveModifiedModel has already dealt with the
  // unsaved changes.
  m_doc->Modify(false);
  // The document may be made anew: the view hands the page the new one.
  return services->NewModelFile();
}

// Of the File menu commands, only File New is handled by this page.
bool CDlgTabModel::AllowsCommand(int command) const { return command == kCmdFileNew; }

void CDlgTabModel::DoCommand(int command) {
  if (command == kCmdFileNew) NewModelFile();
}

void CDlgTabModel::NewModelFile() {
  if (!SaveModifiedModel(m_doc) || !RenewDocument()) return;
  // Posted with payload 1, so ModelFileLoaded(true) runs after this handler returns and then opens
  // the new model for editing.
  PostNotify(this, kNotifyLoadModel, 1);
}

// The page shows the saved or opened file before the handler returns: the
// operator's next click, which may already wait behind the chooser that
// just closed, finds the buttons as they now are ("Add to project" enabled
// for the saved file). A posted update would come only after that click,
// which would hit a button still disabled and do nothing. (A saved document
// tells the main view as well, for saves from the File menu.)
void CDlgTabModel::SaveModelFile() {
  if (!m_doc || !m_doc->SaveModelFile()) return;
  // false: after a save the model is shown again but not opened for editing.
  ModelFileLoaded(false);
}

void CDlgTabModel::SaveModelFileAs() {
  if (!m_doc || !m_doc->SaveModelFileAs()) return;
  ModelFileLoaded(false);
}

void CDlgTabModel::ClearModelFile() {
  // File New asks about unsaved changes before it drops them.
  if (!SaveModifiedModel(m_doc) || !RenewDocument() || !m_doc) return;
  // Marks the renewed model as unmodified, so the page starts clean without blinking.
  m_doc->GetModel().SetModified(false, true);
  RefillTasks();
  UpdateControls();
}

void CDlgTabModel::ModelFileLoaded(bool thenEdit) {
  if (!m_doc) return;
  CExpModel& model = m_doc->GetModel();
  // A model just loaded or saved starts out unmodified.
  model.SetModified(false, true);
  // A model without a file keeps its name (an extracted model is named after its project model).
  const std::string title = m_doc->GetTitleFromPath();
  if (!title.empty()) model.m_name = title;
  RefillTasks();
  // The path is kept only for a document saved to a file; otherwise the file counts as absent in
  // GetState.
  m_modelFilePath = m_doc->GetDocumentSaved() ? m_doc->GetFilename().utf8_string() : std::string();
  // While set, combo changes made here are not taken as the operator choosing a file in OnNotify.
  m_selectingPath = true;
  if (m_modelFilePath.empty()) {
    m_files->SelectKey(nullptr);
  } else if (!m_files->SelectKey(m_modelFilePath.c_str())) {
    // A path not yet in the combo is added at the top.
    m_files->AddToTop(m_modelFilePath.c_str(), false);
  }
  m_selectingPath = false;
  UpdateControls();
  // For example, File New posts payload 1, so this edits the new file's model as row -1.
  if (thenEdit) EditModel(kEditModelFile);
}

void CDlgTabModel::ModelFileCleared() {
  m_modelFilePath.clear();
  m_files->SelectKey(nullptr);
  RefillTasks();
  StartBlinking();
  UpdateControls();
}

void CDlgTabModel::EditModel(int row) {
  IModelsPageServices* services = Services();
  if (!m_doc || !m_projectRef || !services) return;
  CExpModel model;
  // Rows 0 to m_modelCount-1 are project models; -1 or any other row means the model file.
  const bool projectModel = row >= 0 && row < m_modelCount;
  if (projectModel) {
    if (!services->ReadModel(m_modelsCtrl->GetKey(row), &model)) return;
    // A project model is shown, never changed.
    model.SetLoaded(false, true);
  } else {
    // The editor works on a copy, so a cancelled edit leaves the document's model unchanged.
    model = m_doc->GetModel();
    model.SetLoaded(true, true);
  }
  model.SetModified(false, true);
  const bool ok = services->EditModel(this, &model);
  // Project models and cancelled edits end here. m_doc is checked again after the dialog returns.
  if (projectModel || !ok || !m_doc) return;
  m_doc->GetModel() = model;
  m_doc->Modify(true);
  RefillTasks();
  // The document now holds unsaved changes, so Save starts blinking.
  StartBlinking();
  UpdateControls();
}

void CDlgTabModel::EditTask(int row) {
  IModelsPageServices* services = Services();
  if (!m_doc || !services) return;
  CExpModel& model = m_doc->GetModel();
  // A row outside the file's tasks gives no slot and nothing is edited.
  CExpModelTask* slot = row >= 0 && row < model.GetTaskCount() ? model.GetTask(row) : nullptr;
  if (!slot) return;
  CExpModelTask task(*slot);
  // The task is edited as a copy and written back into its slot only when the editor returns true.
  if (!services->EditTask(this, &task, model.m_name)) return;
  *slot = task;
  model.SetModified(false, true);
  m_doc->Modify(true);
  StartBlinking();
  UpdateControls();
}

void CDlgTabModel::AddModelToProject() {
  IModelsPageServices* services = Services();
  if (!m_doc || !m_projectRef || !services) return;
  // The name comes from the file's title, so a model never saved to a file has an empty name and
  // cannot be added.
  const std::string model = m_doc->GetTitleFromPath();
  const std::string project = m_projectRef->GetPath();
  if (model.empty() || project.empty()) return;
  const CProjectData* data = services->GetProjectData();
  // The add is refused when the project already has a model of that name.
  if (data && data->FindModel(model.c_str())) {
    ShowPrompt(ModelAlreadyInProjectText(project, model), "Qel", kPromptOk | kPromptIconStop);
    return;
  }
  if (ShowPrompt(AddModelQuestion(model, project), "Qel", kPromptYesNo | kPromptIconWarning) != kAnswerYes) return;
  // The project stores the model under the model file's name.
  m_doc->GetModel().m_name = model;
  bool usersAdded = false;
  // The write reports whether it also added users to the project.
  if (!services->WriteModel(m_doc->GetModel(), &usersAdded)) return;
  const PageWriteNotice notice = ModelWrittenNotice(usersAdded);
  // The tree reloads its users only if users were added. Its model list is reloaded after every
  // successful write.
  if (notice.treeUsers) SendToTree(kTreeRefreshUsers, 0);
  NotifyView(notice.viewFlags);
  SendToTree(kTreeRefreshModels, 0);
}

void CDlgTabModel::ExtractToFile() {
  IModelsPageServices* services = Services();
  if (!m_doc || !m_projectRef || !services || m_modelId.empty()) return;
  const std::string name = m_modelId;
  CExpModel model;
  // The project model is read before the question about unsaved changes, so a failed read leaves
  // the current document as it is.
  if (!services->ReadModel(name, &model)) return;
  model.SetLoaded(true, true);
  if (!SaveModifiedModel(m_doc) || !RenewDocument() || !m_doc) return;
  m_doc->GetModel() = model;
  m_doc->GetModel().m_name = name;
  // The extracted model is flagged modified so it must be saved. Its title is the project model's
  // name and no file path is kept.
  m_doc->GetModel().SetModified(true, true);
  m_doc->Modify(true);
  m_doc->SetTitle(ToWx(name));
  m_modelFilePath.clear();
  m_files->SelectKey(nullptr);
  RefillTasks();
  StartBlinking();
  UpdateControls();
}

void CDlgTabModel::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdBrowse:
      // Browse reloads the page only when the document actually opened a file.
      if (m_doc && m_doc->OpenModelFile()) ModelFileLoaded(false);
      break;
    case kIdNew:
      NewModelFile();
      break;
    case kIdEdit:
      // Posted with kEditModelFile, so EditModel(-1) edits the file's model after this handler
      // returns.
      PostNotify(this, kNotifyEditModel, kEditModelFile);
      break;
    case kIdSave:
      SaveModelFile();
      break;
    case kIdSaveAs:
      SaveModelFileAs();
      break;
    case kIdClear:
      ClearModelFile();
      break;
    case kIdAddToProject:
      AddModelToProject();
      break;
    case kIdExtract:
      ExtractToFile();
      break;
    case kIdModelsHelp:
      ShowPageHelp(this, kHelpText, "Models help");
      break;
    case kIdFileHelp:
      ShowPageHelp(this, kFileHelpText, "Model file help");
      break;
    default:
      // "Delete" has no action.
      event.Skip();
      break;
  }
}

void CDlgTabModel::OnNotify(CQelNotifyEvent& event) {
  const intptr_t payload = event.GetPayload();
  const int row = static_cast<int>(payload);
  switch (event.GetCode()) {
    case kNotifyEditModel:
      EditModel(row);
      break;
    case kNotifyLoadModel:
      // A nonzero payload opens the loaded model for editing.
      ModelFileLoaded(payload != 0);
      break;
    case kNotifyShowModelsPage:
      ModelFileCleared();
      break;
    case kNotifyRefreshViews:
      if (payload & kRefreshModels) {
        RefillModels();
        UpdateControls();
      }
      break;
    case kNotifyDblClkModel:
      // Only project rows are edited; the row also becomes the selected model.
      if (row >= 0 && row < m_modelCount) {
        m_modelId = m_modelsCtrl->GetKey(row);
        EditModel(row);
      }
      break;
    case kNotifyDblClkTask:
      EditTask(row);
      break;
    case kNotifySelectedModel:
      m_modelId = m_modelsCtrl->GetKey(row);
      UpdateControls();
      break;
    case CComboBoxQel::kFilePathCode: {
      // Selections that ModelFileLoaded makes itself are skipped here.
      if (m_selectingPath) break;
      IModelsPageServices* services = Services();
      const std::string path = m_files->GetCurrentKey();
      if (path.empty() || !services) break;
      // A path that fails to open is deselected. Otherwise the load is posted with payload 0, so
      // the model is shown but not edited.
      if (!services->OpenModelFile(path)) {
        m_files->SelectKey(nullptr);
      } else {
        PostNotify(this, kNotifyLoadModel, 0);
      }
      break;
    }
    default:
      // Codes this page does not handle go to the base page, and no result is set here.
      CDlgTab::OnNotify(event);
      return;
  }
  event.SetResult(0);
}

}  // namespace qel
