/*
 * Builds and runs the Export page: a checkable list of the project's testees above a model and
 * task chooser, whose checked testees' scores go to an external file through the page services.
 * Refresh fills the testees, the models and the chosen model's tasks, then marks each testee that
 * has scores for the chosen model and task. UpdateControls then enables the controls from
 * ExportPageRules over a GetState snapshot. Check changes come back as notify codes;
 * kNotifyCheckChanging is answered by RefuseExportCheck from m_checkGuard and the per-row m_scored
 * flags that MarkScoredTestees sets. m_settings keeps the last successful export's settings, and
 * its path is cleared whenever the checks, model or task may have changed.
 */
#include "ui/ui/DlgTabExport.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
constexpr int kComboWidth = 150;
// Narrower than its columns when the page is: a scroll bar reaches them.
constexpr int kListMinWidth = 300;
constexpr int kListRows = 5;

// The testee list's codes: double click, selected, unchecked, checked, check changing.
constexpr int kNotifyDblClkTestee = 300 + kListKindTestees;
constexpr int kNotifySelectedTestee = 320 + kListKindTestees;
constexpr int kNotifyUncheckedTestee = 330 + kListKindTestees;
constexpr int kNotifyCheckedTestee = 340 + kListKindTestees;
constexpr int kNotifyCheckChanging = 350;

// Check images: none, an empty box.
constexpr int kNoCheckBox = 0;
constexpr int kEmptyCheckBox = 1;

// MakeButtonRow builds the row under the list from this table; OnButton dispatches on the same
// Ids.
const PageButtonDef kSelectButtons[] = {
    {CDlgTabExport::kIdSelectAll, "Select all", "Select all testees available in working project"},
    {CDlgTabExport::kIdSelectGroup, "Select group", "Select group of testees available in working project"},
    {CDlgTabExport::kIdSelectOne, "Select one", "Select testee in working project"},
    {CDlgTabExport::kIdUnselectAll, "Unselect all", "Unselect all testees"},
};

constexpr const char* kModelTip = "Currently selected model in working project";
constexpr const char* kTaskTip = "Currently selected task in selected model";

// Null when no page services are registered; callers also skip it without a project reference.
const CProjectData* ProjectData() {
  IDataPageServices* services = GetDataPageServices();
  return services ? services->GetProjectData() : nullptr;
}

}  // namespace

CDlgTabExport::CDlgTabExport() : CDlgTab(kTemplateId) {}

bool CDlgTabExport::CreatePage(wxWindow* parent) {
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);

  // The testee list over the page's whole width, its columns in view on a
  // 1024 x 768 screen (a scroll bar reaches them where the page is
  // narrower), the selection buttons in a row below it; the model, the
  // task and the export below that.
  m_testeeGroup = new wxStaticBox(this, kIdTesteeGroup, "Testees in project");
  auto* testees = new wxStaticBoxSizer(m_testeeGroup, wxVERTICAL);
  m_testeesCtrl = new CListCtrlTestees;
  m_testeesCtrl->Create(m_testeeGroup, kIdTestees);
  m_testeesCtrl->SetToolTip("Full list of testees available in working project");
  m_testeesCtrl->m_keyList.m_ownerWindow = this;
  m_testeesCtrl->SetColumns(true);
  // The minimum height is what HeightForRows gives for kListRows rows.
  m_testeesCtrl->SetMinSize(wxSize(kListMinWidth, m_testeesCtrl->HeightForRows(kListRows)));
  testees->Add(m_testeesCtrl, 1, wxEXPAND | wxALL, kBorder);
  testees->Add(MakeButtonRow(m_testeeGroup, kSelectButtons, std::size(kSelectButtons)), 0, wxLEFT | wxRIGHT | wxBOTTOM,
               kBorder);
  page->Add(testees, 1, wxEXPAND | wxALL, kBorder);

  auto* below = new wxBoxSizer(wxHORIZONTAL);
  m_modelGroup = new wxStaticBox(this, kIdModelGroup, "Model selected");
  auto* model = new wxStaticBoxSizer(m_modelGroup, wxHORIZONTAL);
  auto* modelLabel = new wxStaticText(m_modelGroup, kIdModelLabel, "Id");
  modelLabel->SetToolTip(kModelTip);
  m_modelCombo = new CComboBoxModels;
  m_modelCombo->Create(m_modelGroup, kIdModelCombo, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_modelCombo->SetToolTip(kModelTip);
  m_modelCombo->m_keyList.m_ownerWindow = this;
  model->Add(modelLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  model->Add(m_modelCombo, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  below->Add(model, 1, wxEXPAND | wxRIGHT, kBorder);

  m_taskGroup = new wxStaticBox(this, kIdTaskGroup, "Task selected");
  auto* task = new wxStaticBoxSizer(m_taskGroup, wxHORIZONTAL);
  auto* taskLabel = new wxStaticText(m_taskGroup, kIdTaskLabel, "Id");
  taskLabel->SetToolTip(kTaskTip);
  m_taskCombo = new CComboBoxTasks;
  m_taskCombo->Create(m_taskGroup, kIdTaskCombo, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_taskCombo->SetToolTip(kTaskTip);
  m_taskCombo->m_keyList.m_ownerWindow = this;
  m_taskNameCtrl = new wxStaticText(m_taskGroup, kIdTaskName, wxEmptyString);
  m_taskNameCtrl->SetToolTip(kTaskTip);
  task->Add(taskLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  // The task combo keeps its fixed width while the name beside it takes the spare space. The model
  // box gets a third of the row and the task box two thirds.
  task->Add(m_taskCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  task->Add(m_taskNameCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  below->Add(task, 2, wxEXPAND | wxRIGHT, kBorder);

  auto* actions = new wxBoxSizer(wxVERTICAL);
  auto* exportScore = new wxButton(this, kIdExportScore, "Export score");
  exportScore->SetToolTip("Export scores for current selection into external file");
  actions->Add(exportScore, 0, wxEXPAND | wxBOTTOM, kBorder);
  actions->Add(new wxButton(this, kIdHelp, "Help"), 0, wxEXPAND);
  // The buttons sit at the bottom of the row and take no spare width.
  below->Add(actions, 0, wxALIGN_BOTTOM);
  page->Add(below, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);

  SetSizer(page);
  // Only buttons are bound; checks and row clicks arrive through OnNotify.
  Bind(wxEVT_BUTTON, &CDlgTabExport::OnButton, this);
  Refresh();
  return true;
}

// ---- filling ---------------------------------------------------------------------------

void CDlgTabExport::FillTestees() {
  m_testeeCount = 0;
  m_testeeId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  if (!data) {
    // Without data the list is emptied and the count stays 0.
    m_testeesCtrl->ResetRows();
  } else {
    const int rows = m_testeesCtrl->Fill(data, nullptr, -1);
    if (rows > 0) {
      m_testeeCount = rows;
      // m_testeeId starts as the list's current key after the fill.
      m_testeeId = m_testeesCtrl->m_keyList.m_currentKey;
    }
  }
  // m_scored is resized to the new count with every row unscored, so IsRowScored stays false until
  // MarkScoredTestees runs.
  m_scored.assign(static_cast<size_t>(m_testeeCount), false);
}

void CDlgTabExport::FillModels() {
  m_modelCount = 0;
  m_modelId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int models = m_modelCombo->Fill(data);
  if (models > 0) {
    m_modelCount = models;
    m_modelId = m_modelCombo->GetCurrentKey();
  }
  FillTasks();
}

void CDlgTabExport::FillTasks() {
  m_taskCount = 0;
  m_taskIndex = -1;
  m_taskId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int tasks = m_taskCombo->Fill(data, m_modelId.c_str(), nullptr);
  if (tasks > 0) {
    m_taskCount = tasks;
    m_taskIndex = 0;
    m_taskId = m_taskCombo->GetKey(0);
    // The first task is selected directly, setting the combo's selection and current key to the
    // same Id.
    m_taskCombo->SetSelection(0);
    m_taskCombo->m_keyList.m_currentKey = m_taskId;
  }
}

// Recomputes which rows have scores for the chosen model and task and gives those the check image.
// Example: with three testees where the first and third have stored scores, m_scored becomes true,
// false, true and m_scoredCount 2. Without data every row is unscored.
void CDlgTabExport::MarkScoredTestees() {
  m_scoredCount = 0;
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  // Only rows present both in the list and in the count are visited; m_scored entries past them
  // stay false.
  const int rows = std::min(m_testeeCount, m_testeesCtrl->GetItemCount());
  m_scored.assign(static_cast<size_t>(m_testeeCount), false);
  for (int i = 0; i < rows; ++i) {
    const std::string testee = m_testeesCtrl->GetKey(i);
    const bool scored =
        data && data->GetScoreRows(testee.c_str(), m_modelId.c_str(), m_taskId.c_str(), nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) > 0;
    if (scored) ++m_scoredCount;
    // m_checkGuard is false only while the image is set and true afterwards; OnNotify passes it to
    // RefuseExportCheck when the list asks about a check change.
    m_checkGuard = false;
    m_testeesCtrl->SetCheckState(i, scored ? kEmptyCheckBox : kNoCheckBox);
    m_scored[static_cast<size_t>(i)] = scored;
    m_checkGuard = true;
  }
  // One redraw covers every row visited.
  if (rows > 0) m_testeesCtrl->RefreshItems(0, rows - 1);
}

bool CDlgTabExport::IsRowScored(int row) const {
  // Any row outside m_scored, including -1, counts as unscored.
  return row >= 0 && static_cast<size_t>(row) < m_scored.size() && m_scored[static_cast<size_t>(row)];
}

void CDlgTabExport::Refresh() {
  // Marking needs the filled testee list and the model and task Ids, so it follows both fills.
  FillTestees();
  FillModels();
  MarkScoredTestees();
  UpdateControls();
}

// ---- controls --------------------------------------------------------------------------

ExportPageState CDlgTabExport::GetState() const {
  ExportPageState s;
  s.running = IsAnyRunInProgress();
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  s.hasPath = m_projectRef && !m_projectRef->GetPath().empty();
  s.testeeCount = m_testeeCount;
  s.modelCount = m_modelCount;
  s.taskCount = m_taskCount;
  s.scoredCount = m_scoredCount;
  // Checked rows are counted live from the list rather than kept in a field.
  s.checkedCount = m_testeesCtrl ? m_testeesCtrl->CountCheckedRows() : 0;
  return s;
}

void CDlgTabExport::UpdateControls() {
  // Nothing to update before CreatePage has built the controls.
  if (!m_testeesCtrl) return;
  const ExportPageControls c = ExportPageRules(GetState());
  bool relayout = false;
  m_testeesCtrl->Enable(c.testeeList);
  // Buttons are only enabled or disabled here, so only a caption or task name change can lead to
  // Layout.
  FindWindow(kIdSelectAll)->Enable(c.selectAll);
  FindWindow(kIdSelectGroup)->Enable(c.selectGroup);
  FindWindow(kIdSelectOne)->Enable(c.selectOne);
  FindWindow(kIdUnselectAll)->Enable(c.unselectAll);
  m_modelCombo->Enable(c.modelCombo);
  m_taskCombo->Enable(c.taskCombo);
  FindWindow(kIdExportScore)->Enable(c.exportScore);
  relayout |= SetWindowText(m_testeeGroup, c.testeeCaption);
  relayout |= SetWindowText(m_modelGroup, c.modelCaption);
  relayout |= SetWindowText(m_taskGroup, c.taskCaption);
  const bool named = m_taskIndex >= 0 && m_taskIndex < static_cast<int>(m_taskCombo->GetCount());
  relayout |= SetWindowText(
      m_taskNameCtrl, named ? m_taskCombo->GetString(static_cast<unsigned>(m_taskIndex)).utf8_string() : std::string());
  if (relayout) Layout();
}

// ---- actions ---------------------------------------------------------------------------

void CDlgTabExport::SelectAll() {
  // Any change of the checked rows clears the stored export path.
  m_settings.path.clear();
  for (int i = 0; i < m_testeeCount; ++i) m_testeesCtrl->SetRowCheck(i, true, false);  // the veto keeps the unscored
  UpdateControls();
}

void CDlgTabExport::UnselectAll() {
  m_settings.path.clear();
  // Every list row is visited and only checked ones are cleared.
  for (int i = 0; i < m_testeesCtrl->GetItemCount(); ++i) {
    if (m_testeesCtrl->IsRowChecked(i)) m_testeesCtrl->SetRowCheck(i, false, false);
  }
  UpdateControls();
}

void CDlgTabExport::SelectGroup() {
  IDataPageServices* services = GetDataPageServices();
  if (!services || !m_projectRef) return;
  CTesteeSearchOptions options;
  options.marking = true;
  std::string selected;
  // The search gets the testee list to mark rows in; on success m_testeeId takes the returned Id.
  if (!services->SearchTestee(this, services->GetProject(), m_testeesCtrl, options, &selected)) return;
  m_settings.path.clear();
  m_testeeId = selected;
  UpdateControls();
}

void CDlgTabExport::SelectOne() {
  IDataPageServices* services = GetDataPageServices();
  if (!services || !m_projectRef) return;
  CTesteeSearchOptions options;
  options.selectOne = true;
  std::string selected;
  if (!services->SearchTestee(this, services->GetProject(), nullptr, options, &selected)) return;
  m_settings.path.clear();
  m_testeeId = selected;
  // The found testee's row is checked and scrolled into view by its key.
  m_testeesCtrl->SetRowCheckByKey(m_testeeId.c_str(), true, true);
  m_testeesCtrl->EnsureRowVisibleByKey(m_testeeId.c_str(), false);
  UpdateControls();
}

void CDlgTabExport::ExportScore() {
  // The Ids are re-read from the controls so the export uses their current keys.
  m_testeeId = m_testeesCtrl->m_keyList.m_currentKey;
  m_modelId = m_modelCombo->GetCurrentKey();
  m_taskId = m_taskCombo->GetCurrentKey();
  std::vector<std::string> testees;
  // Checked testees are gathered in list order.
  for (int i = 0; i < m_testeesCtrl->GetItemCount(); ++i) {
    if (m_testeesCtrl->IsRowChecked(i)) testees.push_back(m_testeesCtrl->GetKey(i));
  }
  // An empty selection is reported before services or project are checked.
  if (testees.empty()) {
    ShowPrompt("No selected testees!", "Qel", kPromptOk);
    return;
  }
  IDataPageServices* services = GetDataPageServices();
  if (!services || !m_projectRef) return;
  // The export works on a copy, and m_settings takes it back only on success, so a cancelled or
  // failed export keeps the previous settings.
  ScoreExportSettings settings = m_settings;
  if (services->ExportScores(this, testees, m_modelId, m_taskId, &settings)) m_settings = settings;
}

void CDlgTabExport::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdSelectAll:
      SelectAll();
      break;
    case kIdUnselectAll:
      UnselectAll();
      break;
    case kIdSelectGroup:
      SelectGroup();
      break;
    case kIdSelectOne:
      SelectOne();
      break;
    case kIdExportScore:
      ExportScore();
      break;
    case kIdHelp:
      ShowPageHelp(this, kHelpText, "Export help");
      break;
    default:
      event.Skip();
      break;
  }
}

void CDlgTabExport::OnNotify(CQelNotifyEvent& event) {
  const int code = event.GetCode();
  const intptr_t payload = event.GetPayload();
  const int row = static_cast<int>(payload);
  // Check-changing requests are answered first: result 1 refuses the change, and no controls
  // update for them.
  if (code == kNotifyCheckChanging) {
    event.SetResult(RefuseExportCheck(m_checkGuard, row, m_testeeCount, IsRowScored(row)) ? 1 : 0);
    return;
  }
  switch (code) {
    case kNotifyRefreshViews:
      // The path is cleared on every refresh notification, even when no flag is set.
      m_settings.path.clear();
      if (payload & kRefreshTestees) FillTestees();
      if (payload & kRefreshModels) FillModels();
      if (payload & (kRefreshTestees | kRefreshModels | kRefreshScores)) MarkScoredTestees();
      break;
    case kNotifyDblClkTestee:
      // A row outside the last fill's count is ignored, but the shared UpdateControls still runs
      // after the break.
      if (row < 0 || row >= m_testeeCount) break;
      m_settings.path.clear();
      m_testeeId = m_testeesCtrl->GetKey(row);
      // A double click flips the row's check.
      m_testeesCtrl->SetRowCheck(row, !m_testeesCtrl->IsRowChecked(row), false);
      break;
    case kNotifySelectedTestee:
      if (row < 0 || row >= m_testeeCount) break;
      m_settings.path.clear();
      m_testeeId = m_testeesCtrl->GetKey(row);
      break;
    case kNotifyUncheckedTestee:
    case kNotifyCheckedTestee:
      if (row < 0 || row >= m_testeeCount) break;
      m_settings.path.clear();
      break;
    case CComboBoxQel::kModelsCode:
      if (row < 0 || row >= m_modelCount) break;
      m_settings.path.clear();
      m_modelId = m_modelCombo->GetKey(row);
      // Tasks are refilled for the new model before marking, since marking reads both Ids.
      FillTasks();
      MarkScoredTestees();
      break;
    case CComboBoxQel::kTasksCode:
      if (row < 0 || row >= m_taskCount) break;
      m_settings.path.clear();
      m_taskIndex = row;
      m_taskId = m_taskCombo->GetKey(row);
      MarkScoredTestees();
      break;
    default:
      // Unhandled codes go to the base and return without UpdateControls or a result.
      CDlgTab::OnNotify(event);
      return;
  }
  // Every handled code, even one with a rejected row, updates the controls and reports 0.
  UpdateControls();
  event.SetResult(0);
}

}  // namespace qel
