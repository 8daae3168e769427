/*
 * Builds and runs the Data page: three choosers (testee, model, task), each with an "All" box,
 * above a list of the project's stored scores filtered by them, with a column of action buttons
 * beside it. Refresh fills the choosers in dependency order (testees, models, then the tasks of
 * the chosen model) before the scores list. UpdateControls then feeds a GetState snapshot to
 * DataPageRules to show, enable and caption the controls. Chooser and list changes arrive through
 * OnNotify as row indexes, which update the chosen Ids and refill the scores. Filter turns those
 * Ids and the All flags into the filter shared by the list fill and the assessment and history
 * dialogs, and a selected score row is kept in m_selected for ExportRawData.
 */
#include "ui/ui/DlgTabData.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxProgress.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "ui/ui/ChooserFit.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
constexpr int kComboWidth = 160;
constexpr int kScoreListHeight = 240;

// The scores list's double-click and selection codes.
constexpr int kNotifyDblClkScore = 300 + kListKindScores;
constexpr int kNotifySelectedScore = 320 + kListKindScores;

// MakeButtonColumn builds the column from this table; OnButton dispatches on these Ids, and
// UpdateControls finds all but Help by Id to apply the page rules.
const PageButtonDef kScoreButtons[] = {
    {CDlgTabData::kIdExportRaw, "Export raw data", "Export raw data for selected score into external file"},
    {CDlgTabData::kIdAssessments, "Assessments", "View list of assessments for selected score"},
    {CDlgTabData::kIdScoresHistory, "Scores history", "View list of old scores (history of changes)"},
    {CDlgTabData::kIdResponsesHistory, "Responses history", "View list of old assessments (history of assessments)"},
    {CDlgTabData::kIdDelete, "Delete", "Remove selected score from working project"},
    {CDlgTabData::kIdDeleteAll, "Delete all", "Remove the whole list of scores selected from working project"},
    {CDlgTabData::kIdHelp, "Help", ""},
};

constexpr const char* kTesteeTip = "Currently selected testee in working project";
constexpr const char* kModelTip = "Currently selected model in working project";
constexpr const char* kTaskTip = "Currently selected task in selected model";

// Null when no page services are registered; callers also skip it while the page has no project
// reference, so "no data" covers both cases.
const CProjectData* ProjectData() {
  IDataPageServices* services = GetDataPageServices();
  return services ? services->GetProjectData() : nullptr;
}

// Selects the item of the key without telling the owner; false when absent.
bool SelectQuietly(CComboBoxQel* combo, const std::string& key) {
  // FindKey gives a negative index for a missing key; the upper bound also rejects an index past
  // the items actually in the combo.
  const int i = combo->FindKey(key.c_str());
  if (i < 0 || i >= static_cast<int>(combo->GetCount())) return false;
  combo->SetSelection(i);
  // A SetSelection made in code raises no wx selection event, so the key list's current key is set
  // by hand to match the shown item before OnSelected runs.
  combo->m_keyList.m_currentKey = key;
  combo->OnSelected();
  return true;
}

// The score of a row of the scores list (its key is the assessment number).
DataPageScore RowScore(const CListCtrlVariables& list, int row) {
  DataPageScore score;
  score.testee = list.GetRowTestee(row);
  score.model = list.GetRowModel(row);
  score.task = list.GetRowTask(row);
  // The key is read as a decimal number, e.g. "17" gives 17; a key that does not start with digits
  // gives 0, which ExportRawData treats as no assessment.
  score.assessment = static_cast<uint32_t>(std::strtoul(list.GetKey(row).c_str(), nullptr, 10));
  return score;
}

// The default chooser: it offers the proposed name plus ".txt", and wxFD_OVERWRITE_PROMPT makes
// the dialog ask before an existing file is picked.
std::string ChooseRawFile(wxWindow* parent, const std::string& proposed) {
  wxFileDialog dialog(parent, "Export raw data", wxEmptyString, ToWx(proposed + ".txt"), "Text files (*.txt)|*.txt",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  KeepOnScreen(dialog);
  if (dialog.ShowModal() != wxID_OK) return std::string();
  std::string path = dialog.GetPath().utf8_string();
  // Adds ".txt" only when the file-name part after the last '/' has no dot: "/out/run" becomes
  // "/out/run.txt" and "/out/run.csv" is kept. "/a.b/run" still gains the extension because the
  // search starts after the slash.
  const size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".txt";
  return path;
}

}  // namespace

// ChooseRawFile is the default chooser; SetFileChooser can swap it, and an empty chooser makes
// ExportRawData stop as if cancelled.
CDlgTabData::CDlgTabData() : CDlgTab(kTemplateId), m_chooser(&ChooseRawFile) {}

bool CDlgTabData::CreatePage(wxWindow* parent) {
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);
  auto* choosers = new wxBoxSizer(wxHORIZONTAL);

  // Each chooser's "Id" caption gets its own Id so UpdateControls can find it and show it together
  // with its combo.
  auto addLabel = [](wxWindow* box, int id, const char* tip) {
    auto* label = new wxStaticText(box, id, "Id");
    label->SetToolTip(tip);
    return label;
  };

  m_testeeGroup = new wxStaticBox(this, kIdTesteeGroup, "Testee selected");
  auto* testee = new wxStaticBoxSizer(m_testeeGroup, wxVERTICAL);
  m_allTesteesBox = new wxCheckBox(m_testeeGroup, kIdAllTestees, "All");
  m_allTesteesBox->SetToolTip("Select all testees from working project");
  m_testeeCombo = new CComboBoxTestees;
  m_testeeCombo->Create(m_testeeGroup, kIdTesteeCombo, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_testeeCombo->SetToolTip(kTesteeTip);
  m_testeeCombo->m_keyList.m_ownerWindow = this;
  auto* testeeRow = new wxBoxSizer(wxHORIZONTAL);
  testeeRow->Add(addLabel(m_testeeGroup, kIdTesteeLabel, kTesteeTip), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  testeeRow->Add(m_testeeCombo, 1, wxRIGHT, kBorder);
  auto* search = new wxButton(m_testeeGroup, kIdSearch, "Search");
  search->SetToolTip("Find testee in working project");
  testeeRow->Add(search, 0);
  testee->Add(m_allTesteesBox, 0, wxALL, kBorder);
  testee->Add(testeeRow, 0, wxEXPAND | wxALL, kBorder);
  choosers->Add(testee, 1, wxEXPAND | wxRIGHT, kBorder);

  m_modelGroup = new wxStaticBox(this, kIdModelGroup, "Model selected");
  auto* model = new wxStaticBoxSizer(m_modelGroup, wxVERTICAL);
  m_allModelsBox = new wxCheckBox(m_modelGroup, kIdAllModels, "All");
  m_allModelsBox->SetToolTip("Select all models from working project");
  m_modelCombo = new CComboBoxModels;
  m_modelCombo->Create(m_modelGroup, kIdModelCombo, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_modelCombo->SetToolTip(kModelTip);
  m_modelCombo->m_keyList.m_ownerWindow = this;
  auto* modelRow = new wxBoxSizer(wxHORIZONTAL);
  modelRow->Add(addLabel(m_modelGroup, kIdModelLabel, kModelTip), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  modelRow->Add(m_modelCombo, 1);
  model->Add(m_allModelsBox, 0, wxALL, kBorder);
  model->Add(modelRow, 0, wxEXPAND | wxALL, kBorder);
  choosers->Add(model, 1, wxEXPAND | wxRIGHT, kBorder);

  m_taskGroup = new wxStaticBox(this, kIdTaskGroup, "Task selected");
  auto* task = new wxStaticBoxSizer(m_taskGroup, wxVERTICAL);
  m_allTasksBox = new wxCheckBox(m_taskGroup, kIdAllTasks, "All");
  m_allTasksBox->SetToolTip("Select all tasks from selected model");
  m_taskCombo = new CComboBoxTasks;
  m_taskCombo->Create(m_taskGroup, kIdTaskCombo, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_taskCombo->SetToolTip(kTaskTip);
  m_taskCombo->m_keyList.m_ownerWindow = this;
  // Starts empty; UpdateControls writes the chosen task's combo text into it.
  m_taskNameCtrl = new wxStaticText(m_taskGroup, kIdTaskName, wxEmptyString);
  m_taskNameCtrl->SetToolTip(kTaskTip);
  auto* taskRow = new wxBoxSizer(wxHORIZONTAL);
  taskRow->Add(addLabel(m_taskGroup, kIdTaskLabel, kTaskTip), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  taskRow->Add(m_taskCombo, 1);
  task->Add(m_allTasksBox, 0, wxALL, kBorder);
  task->Add(taskRow, 0, wxEXPAND | wxALL, kBorder);
  task->Add(m_taskNameCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  choosers->Add(task, 1, wxEXPAND);
  page->Add(choosers, 0, wxEXPAND | wxALL, kBorder);

  m_scoreGroup = new wxStaticBox(this, kIdScoreGroup, "Scores available");
  auto* scores = new wxStaticBoxSizer(m_scoreGroup, wxHORIZONTAL);
  m_scoresCtrl = new CListCtrlVariables;
  m_scoresCtrl->Create(m_scoreGroup, kIdScores, wxDefaultPosition, wxSize(-1, kScoreListHeight));
  m_scoresCtrl->SetToolTip("List of scores available in working project for current selection");
  m_scoresCtrl->m_keyList.m_ownerWindow = this;
  m_scoresCtrl->SetColumns(false);
  scores->Add(m_scoresCtrl, 1, wxEXPAND | wxALL, kBorder);
  scores->Add(MakeButtonColumn(m_scoreGroup, kScoreButtons, std::size(kScoreButtons)), 0, wxALL, kBorder);
  // Proportion 1 gives the scores box all spare height, while the choosers row, added with 0,
  // keeps its natural height.
  page->Add(scores, 1, wxEXPAND | wxALL, kBorder);

  SetSizer(page);
  Bind(wxEVT_BUTTON, &CDlgTabData::OnButton, this);
  Bind(wxEVT_CHECKBOX, &CDlgTabData::OnCheckBox, this);
  // Refresh runs last, once every control pointer is set; UpdateControls does nothing while
  // m_scoresCtrl is still null.
  Refresh();
  return true;
}

// ---- filling ---------------------------------------------------------------------------

void CDlgTabData::FillTestees() {
  // Count and Id are reset first so that no project, no data or an empty combo leaves 0 and an
  // empty Id; the combo is filled even with null data.
  m_testeeCount = 0;
  m_testeeId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int testees = m_testeeCombo->Fill(data);
  if (testees > 0) {
    m_testeeCount = testees;
    m_testeeId = m_testeeCombo->GetCurrentKey();
  }
}

void CDlgTabData::FillModels() {
  m_modelCount = 0;
  m_modelId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int models = m_modelCombo->Fill(data);
  if (models > 0) {
    m_modelCount = models;
    m_modelId = m_modelCombo->GetCurrentKey();
  }
  // Tasks are refilled after every model fill because the task list belongs to m_modelId; with no
  // model they are filled for an empty Id.
  FillTasks();
}

void CDlgTabData::FillTasks() {
  m_taskCount = 0;
  m_taskIndex = -1;
  m_taskId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int tasks = m_taskCombo->Fill(data, m_modelId.c_str(), nullptr);
  if (tasks > 0) {
    m_taskCount = tasks;
    // The first task becomes the chosen one, both in m_taskId and in the combo's selection.
    m_taskIndex = 0;
    m_taskId = m_taskCombo->GetKey(0);
    SelectQuietly(m_taskCombo, m_taskId);
  }
}

DataPageScore CDlgTabData::Filter() const {
  // Example: All testees set, model "M1" and task "T2" chosen give a filter of testee "", model
  // "M1", task "T2".
  DataPageScore filter;
  if (!m_allTestees) filter.testee = m_testeeId;
  if (!m_allModels) filter.model = m_modelId;
  if (!m_allTasks) filter.task = m_taskId;
  return filter;
}

void CDlgTabData::FillScores() {
  m_scoreCount = 0;
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  // Without project data the list is only emptied and m_scoreCount stays 0.
  if (!data) {
    m_scoresCtrl->ResetRows();
    return;
  }
  const DataPageScore filter = Filter();
  const int rows = m_scoresCtrl->Fill(data, filter.testee, filter.model, filter.task, -1);
  // A fill result below 1 leaves the count at 0, so the row checks in OnNotify reject every index.
  if (rows >= 1) m_scoreCount = rows;
}

void CDlgTabData::Refresh() {
  // The raw name comes from the last selected score, which Refresh keeps; the fills then run in
  // the order each needs, since tasks depend on the model Id and the scores on all three Ids.
  m_rawName = RawResponseFileName(m_selected);
  FillTestees();
  FillModels();
  FillScores();
  UpdateControls();
}

// ---- controls --------------------------------------------------------------------------

DataPageState CDlgTabData::GetState() const {
  // A snapshot for DataPageRules: the global run and login state plus this page's counts and
  // flags.
  DataPageState s;
  s.running = IsAnyRunInProgress();
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  s.userType1 = IsCurrentUserType1();
  s.open = m_projectRef && m_projectRef->IsOpen();
  s.cfrOpen = m_projectRef && m_projectRef->IsOpenCfr();
  // Score changes are queried only for an open project with data; otherwise the field keeps its
  // default.
  if (const CProjectData* data = s.open ? ProjectData() : nullptr) s.scoreChanges = data->GetScoreChangeTotal() > 0;
  s.allTestees = m_allTestees;
  s.allModels = m_allModels;
  s.allTasks = m_allTasks;
  s.testeeCount = m_testeeCount;
  s.modelCount = m_modelCount;
  s.taskCount = m_taskCount;
  s.scoreCount = m_scoreCount;
  // -1 before CreatePage has built the list.
  s.selectedRow = m_scoresCtrl ? m_scoresCtrl->GetSelectedRow() : -1;
  return s;
}

void CDlgTabData::UpdateControls() {
  // Nothing to update before CreatePage has built the controls.
  if (!m_scoresCtrl) return;
  const DataPageControls c = DataPageRules(GetState());
  // Each helper's result is OR-ed into relayout, so Layout runs at most once, at the end.
  bool relayout = ApplyPageButton(FindWindow(kIdSearch), c.search);
  // The caption follows its combo's shown flag with the second field fixed to true, whatever the
  // combo's own second field is.
  relayout |= ApplyPageButton(FindWindow(kIdTesteeLabel), {c.testeeCombo.shown, true});
  relayout |= ApplyPageButton(m_testeeCombo, c.testeeCombo);
  relayout |= ApplyPageButton(FindWindow(kIdModelLabel), {c.modelCombo.shown, true});
  relayout |= ApplyPageButton(m_modelCombo, c.modelCombo);
  relayout |= ApplyPageButton(FindWindow(kIdTaskLabel), {c.taskCombo.shown, true});
  relayout |= ApplyPageButton(m_taskNameCtrl, {c.taskCombo.shown, true});
  relayout |= ApplyPageButton(m_taskCombo, c.taskCombo);
  relayout |= ApplyPageButton(m_allTesteesBox, c.allTestees);
  relayout |= ApplyPageButton(m_allModelsBox, c.allModels);
  relayout |= ApplyPageButton(m_allTasksBox, c.allTasks);
  relayout |= ApplyPageButton(m_scoresCtrl, c.scoreList);
  relayout |= ApplyPageButton(FindWindow(kIdDeleteAll), c.deleteAll);
  relayout |= ApplyPageButton(FindWindow(kIdDelete), c.deleteOne);
  relayout |= ApplyPageButton(FindWindow(kIdExportRaw), c.exportRaw);
  relayout |= ApplyPageButton(FindWindow(kIdAssessments), c.assessments);
  relayout |= ApplyPageButton(FindWindow(kIdResponsesHistory), c.responsesHistory);
  relayout |= ApplyPageButton(FindWindow(kIdScoresHistory), c.scoresHistory);
  relayout |= SetWindowText(m_testeeGroup, c.testeeCaption);
  relayout |= SetWindowText(m_modelGroup, c.modelCaption);
  relayout |= SetWindowText(m_taskGroup, c.taskCaption);
  relayout |= SetWindowText(m_scoreGroup, c.scoreCaption);
  // m_taskIndex is -1 after an empty task fill and can exceed a refilled combo's count; in either
  // case the task name is cleared.
  const bool named = m_taskIndex >= 0 && m_taskIndex < static_cast<int>(m_taskCombo->GetCount());
  relayout |= SetWindowText(
      m_taskNameCtrl, named ? m_taskCombo->GetString(static_cast<unsigned>(m_taskIndex)).utf8_string() : std::string());
  if (relayout) Layout();
}

// ---- actions ---------------------------------------------------------------------------

void CDlgTabData::SetAllTestees(bool on) {
  // The box is set too, so a call from outside matches the control. Only the scores are refilled;
  // the combos keep their Ids, so clearing All brings back the previous filter.
  m_allTestees = on;
  m_allTesteesBox->SetValue(on);
  FillScores();
  UpdateControls();
}

void CDlgTabData::SetAllModels(bool on) {
  m_allModels = on;
  m_allTasks = on;  // every model: every task
  m_allModelsBox->SetValue(on);
  // Clearing All models clears All tasks as well, so here both boxes always change together.
  m_allTasksBox->SetValue(on);
  FillScores();
  UpdateControls();
}

void CDlgTabData::SetAllTasks(bool on) {
  m_allTasks = on;
  m_allTasksBox->SetValue(on);
  FillScores();
  UpdateControls();
}

void CDlgTabData::SearchTestee() {
  IDataPageServices* services = GetDataPageServices();
  // Needs services, a project reference and a saved project path; otherwise the call does nothing.
  if (!services || !m_projectRef || m_projectRef->GetPath().empty()) return;
  CTesteeSearchOptions options;
  options.selectOne = true;
  std::string selected;
  if (!services->SearchTestee(this, services->GetProject(), nullptr, options, &selected)) return;
  // m_testeeId takes the found Id whether or not the combo holds that key, and the scores are
  // refilled with it.
  m_testeeId = selected;
  SelectQuietly(m_testeeCombo, selected);
  FillScores();
  UpdateControls();
}

void CDlgTabData::ExportRawData() {
  IDataPageServices* services = GetDataPageServices();
  if (!services || !m_projectRef) return;
  // A complete selection is needed: testee, model, task and a non-zero assessment; 0 is what
  // RowScore yields for a non-numeric key.
  if (m_selected.testee.empty() || m_selected.model.empty() || m_selected.task.empty() || m_selected.assessment == 0) {
    return;
  }
  const std::string path = m_chooser ? m_chooser(this, m_rawName) : std::string();
  // An empty result, from a missing chooser or a cancelled dialog, ends the export.
  if (path.empty()) return;
  // Cancelled, what stood at the path stays and nothing is left beside it.
  CWxProgress progress(this, "Exporting raw responses");
  // m_rawPath changes only on success, so after a failure GetRawFilePath still gives the last
  // exported file.
  if (services->ExportRawResponses(path, m_selected, progress.Report())) m_rawPath = path;
}

void CDlgTabData::ShowAssessments() {
  if (IDataPageServices* services = GetDataPageServices(); services && m_projectRef) {
    // Both list dialogs take the chooser filter, not the selected row.
    services->ShowAssessments(this, Filter());
  }
}

void CDlgTabData::ShowScoreHistory() {
  if (IDataPageServices* services = GetDataPageServices(); services && m_projectRef) {
    services->ShowScoreHistory(this, Filter());
  }
}

void CDlgTabData::OnCheckBox(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdAllTestees:
      // The box already holds its new value when the event arrives; the setter re-applies it and
      // refills the scores.
      SetAllTestees(m_allTesteesBox->GetValue());
      break;
    case kIdAllModels:
      SetAllModels(m_allModelsBox->GetValue());
      break;
    case kIdAllTasks:
      SetAllTasks(m_allTasksBox->GetValue());
      break;
    default:
      event.Skip();
  }
}

void CDlgTabData::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdSearch:
      SearchTestee();
      break;
    case kIdExportRaw:
      ExportRawData();
      break;
    case kIdAssessments:
      ShowAssessments();
      break;
    case kIdScoresHistory:
      ShowScoreHistory();
      break;
    case kIdHelp:
      ShowPageHelp(this, kHelpText, "Data help");
      break;
    default:
      // "Delete" and "Delete all" have no action.
      event.Skip();
      break;
  }
}

void CDlgTabData::OnNotify(CQelNotifyEvent& event) {
  // The payload is a row index for the list and combo codes and a set of flags for
  // kNotifyRefreshViews.
  const int item = static_cast<int>(event.GetPayload());
  switch (event.GetCode()) {
    case CComboBoxQel::kTesteesCode:
      // Indexes are checked against the counts of the last fill, so an index from a stale list is
      // ignored.
      if (item >= 0 && item < m_testeeCount) {
        m_testeeId = m_testeeCombo->GetKey(item);
        FillScores();
        UpdateControls();
      }
      break;
    case CComboBoxQel::kModelsCode:
      if (item >= 0 && item < m_modelCount) {
        m_modelId = m_modelCombo->GetKey(item);
        // Tasks are refilled before the scores, since the new model resets m_taskId to its first
        // task and the filter reads it.
        FillTasks();
        FillScores();
        UpdateControls();
      }
      break;
    case CComboBoxQel::kTasksCode:
      if (item >= 0 && item < m_taskCount) {
        m_taskIndex = item;
        m_taskId = m_taskCombo->GetKey(item);
        FillScores();
        UpdateControls();
      }
      break;
    case kNotifyRefreshViews: {
      // Example: kRefreshScores alone refills only the scores; kRefreshTestees refills the testee
      // combo and then the scores.
      const intptr_t flags = event.GetPayload();
      if (flags & kRefreshTestees) FillTestees();
      if (flags & kRefreshModels) FillModels();
      if (flags & (kRefreshTestees | kRefreshModels | kRefreshScores)) {
        FillScores();
        UpdateControls();
      }
      break;
    }
    case kNotifyDblClkScore:
      if (item >= 0 && item < m_scoreCount && m_projectRef) {
        // The score dialog gets the double-clicked row's score, which need not be m_selected.
        UpdateControls();
        if (IDataPageServices* services = GetDataPageServices()) {
          services->ShowSavedScore(this, RowScore(*m_scoresCtrl, item));
        }
      }
      break;
    case kNotifySelectedScore:
      if (item >= 0 && item < m_scoreCount) {
        m_selected = RowScore(*m_scoresCtrl, item);
        // The proposed raw file name follows the selection, ready for ExportRawData.
        m_rawName = RawResponseFileName(m_selected);
        UpdateControls();
      }
      break;
    default:
      // Unhandled codes go to the base and return without setting a result here.
      CDlgTab::OnNotify(event);
      return;
  }
  // Every handled code, even one whose index was rejected, reports 0.
  event.SetResult(0);
}

}  // namespace qel
