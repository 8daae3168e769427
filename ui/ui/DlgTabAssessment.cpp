/*
 * Builds and drives the page where the operator picks the current testee, model and task, steps
 * the task's part and assessment number, starts and stops runs, and opens views of testees,
 * models, tasks and scores. CreatePage lays out four boxed groups above the assessments list,
 * binds the buttons and spins, then calls Refresh. Refresh fills the choosers in order (testees,
 * models, then tasks), loads the model, then the testee and list, then resets the task. Choices
 * arrive as codes in OnNotify and go through the Choose methods, which reload in that same order.
 * Most changes end in UpdateControls, which stores an AssessmentsPageState in m_state and applies
 * AssessmentsPageRules to it, while runs, dialogs and tree moves go to the services object, the
 * view's tree window or the document.
 */
#include "ui/ui/DlgTabAssessment.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "include/qel/TaskHostInterface.h"
#include "project/DocProject.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgHelp.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/PageServices.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

// The margin, in pixels, used by the page's sizer borders and spacers.
constexpr int kBorder = 5;
// The page fits the room the main window gives it on a 1024 x 768 screen
// with the list of assessments showing five rows (it takes what height is
// left): the testee chooser, which shows a short Id, leaves the room
// beside it to the testee's five buttons; the task's name and version
// stand beside its chooser, the page's Help beside the assessment's lists.
constexpr int kComboWidth = 260;
constexpr int kTesteeComboWidth = 150;
// Width of the read-only part and assessment number fields.
constexpr int kNumberWidth = 50;
// The list's minimum size is this width by the height HeightForRows gives for kListRows rows.
constexpr int kListMinWidth = 300;
constexpr int kListRows = 5;
// The spins keep no position of their own (the page steps the part and the
// assessment); a range around 0 keeps both of their arrows usable.
constexpr int kSpinRange = 1000;
// The preference (hand) with which tasks that allow it start at their second part.
constexpr int kSecondPartPreference = 1;
// The list's selection code: 320 plus the list's kind.
constexpr int kNotifyListSelected = 320 + kListKindAssessments;

// Each entry holds the button's id, label and tooltip. AddButtons places them left to right in
// this order, and OnButton dispatches on the id.
const PageButtonDef kTesteeButtons[] = {
    {CDlgTabAssessment::kIdFindTestee, "<- Find", "Find current testee in the project tree"},
    {CDlgTabAssessment::kIdFilterTree, "<- Filter tree", "Filter project tree for current testee only"},
    {CDlgTabAssessment::kIdViewTestee, "View", "View currently selected testee data"},
    {CDlgTabAssessment::kIdNewTestee, "Create new current testee", ""},
    {CDlgTabAssessment::kIdSearch, "Search", "Find testee in the project"},
};

const PageButtonDef kModelButtons[] = {
    {CDlgTabAssessment::kIdFindModel, "<- Find", "Find current model in the project tree"},
    {CDlgTabAssessment::kIdViewModel, "View", "View currently selected model"},
};

const PageButtonDef kTaskButtons[] = {
    {CDlgTabAssessment::kIdFindTask, "<- Find", "Find current task in the project tree"},
    {CDlgTabAssessment::kIdViewTask, "View", "View currently selected task in current model"},
};

// The runs beside the assessment number; the assessment's score and the
// task's lists in the row below.
const PageButtonDef kRunButtons[] = {
    {CDlgTabAssessment::kIdFindAssessment, "<- Find", "Find Ano selected in the project tree"},
    {CDlgTabAssessment::kIdInstruct, "Instruct", "View task signals"},
    {CDlgTabAssessment::kIdPractice, "Practice", "Run PRACTICE assessment"},
    {CDlgTabAssessment::kIdTest, "Test", "Run TEST assessment"},
    {CDlgTabAssessment::kIdStop, "Stop", ""},
};

// These go at the left of the assessment group's second row; a stretch spacer then pushes Help to
// the right end.
const PageButtonDef kListButtons[] = {
    {CDlgTabAssessment::kIdViewScore, "View", "View score of currently selected assessment of current task"},
    {CDlgTabAssessment::kIdBuildScore, "Build score",
     "Recalculate score of currently selected assessment of current task"},
    {CDlgTabAssessment::kIdTaskAssessments, "View task assessments list", ""},
    {CDlgTabAssessment::kIdTaskScores, "View task scores list", ""},
};

// Appends count buttons made by MakePageButton, each with a left margin and centred vertically.
// The parent is the group's static box, so the buttons are its children.
void AddButtons(wxWindow* parent, wxSizer* row, const PageButtonDef* defs, size_t count) {
  for (size_t i = 0; i < count; ++i)
    row->Add(MakePageButton(parent, defs[i]), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
}

// Sets a tooltip only when the tooltip's first character is not nul, so an empty string gives
// none; the pointer itself must not be null. A proportion of 1 lets the label take the row's spare
// width, as the part name does. The label is returned so the caller can keep it for SetText.
wxStaticText* AddText(wxWindow* parent, wxSizer* row, int id, const char* text, const char* tooltip,
                      int proportion = 0) {
  auto* label = new wxStaticText(parent, id, wxString::FromUTF8(text));
  if (*tooltip) label->SetToolTip(wxString::FromUTF8(tooltip));
  row->Add(label, proportion, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
  return label;
}

// May return null; each caller in this file checks for that before use.
IAssessmentsPageServices* Services() { return GetAssessmentsPageServices(); }

// Null when there is no services object; callers also pass null when no project is referenced,
// which empties the choosers and the list.
const CProjectData* ProjectData() {
  IAssessmentsPageServices* services = Services();
  return services ? services->GetProjectData() : nullptr;
}

// Guards notification payloads before they are narrowed to int. With a count of 3, the values 0, 1
// and 2 pass, while -1 and 3 fail; a count of 0 rejects every value.
bool InRange(intptr_t index, int count) { return index >= 0 && index < count; }

}  // namespace

CDlgTabAssessment::CDlgTabAssessment() : CDlgTab(kTemplateId) {}

// ---- controls ----------------------------------------------------------------------------

bool CDlgTabAssessment::CreatePage(wxWindow* parent) {
  // When the base page fails, no controls are built and m_list stays null, so Refresh and
  // UpdateControls return at once.
  if (!CDlgTab::CreatePage(parent)) return false;
  // Groups stack top to bottom: testee, model, task, assessment, then the list.
  auto* page = new wxBoxSizer(wxVERTICAL);
  MakeTesteeGroup(page);
  MakeModelGroup(page);
  MakeTaskGroup(page);
  MakeAssessmentGroup(page);

  // The list is added with proportion 1, so it takes whatever height the groups leave.
  m_list = new CListCtrlAssessments;
  m_list->Create(this, kIdList);
  m_list->SetToolTip("List of assessments performed");
  // Like each chooser, the list gets this page as its owner window; the page handles their
  // selection codes in OnNotify.
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(false);
  m_list->SetMinSize(wxSize(kListMinWidth, m_list->HeightForRows(kListRows)));
  page->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  SetSizer(page);

  // Command events from the child buttons and spins travel up to the page, so one handler per
  // event type serves all of them; spin up and spin down share OnSpin.
  Bind(wxEVT_BUTTON, &CDlgTabAssessment::OnButton, this);
  Bind(wxEVT_SPIN_UP, &CDlgTabAssessment::OnSpin, this);
  Bind(wxEVT_SPIN_DOWN, &CDlgTabAssessment::OnSpin, this);
  m_model.SelectNewAssessments();
  // m_list is set by now, so Refresh does not return early.
  Refresh();
  return true;
}

// The combo has proportion 1, so it takes the width the five buttons leave. The trailing spacer
// keeps the last button off the box edge.
void CDlgTabAssessment::MakeTesteeGroup(wxSizer* page) {
  m_testeeGroup = new wxStaticBox(this, kIdTesteeGroup, "Current testee");
  auto* group = new wxStaticBoxSizer(m_testeeGroup, wxHORIZONTAL);
  m_testeesCtrl = new CComboBoxTestees;
  m_testeesCtrl->Create(m_testeeGroup, kIdTestees, wxDefaultPosition, wxSize(kTesteeComboWidth, -1));
  m_testeesCtrl->SetToolTip("Currently selected (working) testee in working project");
  m_testeesCtrl->m_keyList.m_ownerWindow = this;
  group->Add(m_testeesCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  AddButtons(m_testeeGroup, group, kTesteeButtons, std::size(kTesteeButtons));
  group->AddSpacer(kBorder);
  // Only this first group has a top border; the groups below omit it, because the group above
  // already gives its bottom border.
  page->Add(group, 0, wxEXPAND | wxALL, kBorder);
}

void CDlgTabAssessment::MakeModelGroup(wxSizer* page) {
  m_modelGroup = new wxStaticBox(this, kIdModelGroup, "Current model");
  auto* group = new wxStaticBoxSizer(m_modelGroup, wxHORIZONTAL);
  m_modelsCtrl = new CComboBoxModels;
  m_modelsCtrl->Create(m_modelGroup, kIdModels, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_modelsCtrl->SetToolTip("Currently selected (working) model in working project");
  m_modelsCtrl->m_keyList.m_ownerWindow = this;
  group->Add(m_modelsCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  AddButtons(m_modelGroup, group, kModelButtons, std::size(kModelButtons));
  group->AddSpacer(kBorder);
  page->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
}

void CDlgTabAssessment::MakeTaskGroup(wxSizer* page) {
  m_taskGroup = new wxStaticBox(this, kIdTaskGroup, "Current task");
  auto* group = new wxStaticBoxSizer(m_taskGroup, wxVERTICAL);
  auto* chooser = new wxBoxSizer(wxHORIZONTAL);
  m_tasksCtrl = new CComboBoxTasks;
  m_tasksCtrl->Create(m_taskGroup, kIdTasks, wxDefaultPosition, wxSize(kComboWidth, -1));
  m_tasksCtrl->SetToolTip("Currently selected (working) task in selected (working) model");
  m_tasksCtrl->m_keyList.m_ownerWindow = this;
  // Unlike the testee and model combos, this one keeps a fixed width, and the task name beside it
  // takes the spare room.
  chooser->Add(m_tasksCtrl, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  AddButtons(m_taskGroup, chooser, kTaskButtons, std::size(kTaskButtons));
  chooser->AddSpacer(kBorder);
  // A long task name is cut short with an ellipsis rather than pushing the
  // version off the row.
  m_taskNameCtrl = new wxStaticText(m_taskGroup, kIdTaskName, "", wxDefaultPosition, wxDefaultSize,
                                    wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
  m_taskNameCtrl->SetToolTip("Currently selected (working) task in selected (working) model");
  chooser->Add(m_taskNameCtrl, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
  AddText(m_taskGroup, chooser, wxID_ANY, "Version:", "");
  // Kept so UpdateControls can set the version text.
  m_versionName = AddText(m_taskGroup, chooser, kIdVersionName, "", "Version of working task");
  group->Add(chooser, 0, wxEXPAND | wxRIGHT, kBorder);

  auto* part = new wxBoxSizer(wxHORIZONTAL);
  AddText(m_taskGroup, part, kIdPartLabel, "Part", "Currently selected (working) part of working task");
  // Read-only: the part changes only through the spin, and UpdateControls writes the number.
  m_part = new wxTextCtrl(m_taskGroup, kIdPart, "", wxDefaultPosition, wxSize(kNumberWidth, -1), wxTE_READONLY);
  m_part->SetToolTip("Currently selected (working) part of working task");
  part->Add(m_part, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
  auto* spin = new wxSpinButton(m_taskGroup, kIdPartSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  spin->SetRange(-kSpinRange, kSpinRange);
  spin->SetValue(0);
  spin->SetToolTip("Select part of task");
  part->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  // The part name stretches and pushes the keys mapping text to the row's right end.
  m_partName = AddText(m_taskGroup, part, kIdPartName, "", "Currently selected (working) part of working task", 1);
  m_keysMapping = AddText(m_taskGroup, part, kIdKeysMapping, "", "Button keys mapping");
  group->Add(part, 0, wxEXPAND | wxRIGHT | wxBOTTOM, kBorder);
  page->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
}

void CDlgTabAssessment::MakeAssessmentGroup(wxSizer* page) {
  m_assessmentGroup = new wxStaticBox(this, kIdAssessmentGroup, "Current assessment");
  auto* group = new wxStaticBoxSizer(m_assessmentGroup, wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  AddText(m_assessmentGroup, row, kIdAssessmentLabel, "Ano", "Currently selected No. of assessment");
  m_assessmentCtrl =
      new wxTextCtrl(m_assessmentGroup, kIdAssessment, "", wxDefaultPosition, wxSize(kNumberWidth, -1), wxTE_READONLY);
  m_assessmentCtrl->SetToolTip("Currently selected No. of assessment");
  row->Add(m_assessmentCtrl, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
  auto* spin = new wxSpinButton(m_assessmentGroup, kIdAssessmentSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  spin->SetRange(-kSpinRange, kSpinRange);
  spin->SetValue(0);
  spin->SetToolTip("Select No. of assessment");
  row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  AddButtons(m_assessmentGroup, row, kRunButtons, std::size(kRunButtons));
  group->Add(row, 0, wxEXPAND | wxRIGHT, kBorder);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  AddButtons(m_assessmentGroup, lists, kListButtons, std::size(kListButtons));
  // The stretch spacer pushes Help to the right edge of the row.
  lists->AddStretchSpacer();
  lists->Add(new wxButton(m_assessmentGroup, kIdHelp, "Help"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, kBorder);
  group->Add(lists, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, kBorder);
  page->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
}

// Skips null labels; the text is converted with ToWx.
void CDlgTabAssessment::SetText(wxStaticText* text, const std::string& value) {
  if (text) text->SetLabel(ToWx(value));
}

// ---- loading -----------------------------------------------------------------------------

void CDlgTabAssessment::FillTestees() {
  // Count and Id are cleared first, so an empty or failed fill leaves no former testee behind. A
  // fill returning 0 or a negative count leaves both cleared.
  m_testeeCount = 0;
  m_testeeId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int n = m_testeesCtrl->Fill(data);
  if (n > 0) {
    m_testeeCount = n;
    m_testeeId = m_testeesCtrl->GetCurrentKey();
  }
}

// Tasks depend on m_modelId, so FillTasks runs after it is set. It runs even when there is no
// model, so the task chooser is cleared too.
void CDlgTabAssessment::FillModels() {
  m_modelCount = 0;
  m_modelId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int n = m_modelsCtrl->Fill(data);
  if (n > 0) {
    m_modelCount = n;
    m_modelId = m_modelsCtrl->GetCurrentKey();
  }
  FillTasks();
}

// Without project data or a model, the chooser is emptied and the count stays 0. Otherwise the
// first task becomes current: with 3 tasks, m_taskCount is 3 and m_taskId is the key at index 0.
// That key is also written into the combo's key list and row 0 is selected, so the combo and
// m_taskId agree.
void CDlgTabAssessment::FillTasks() {
  m_taskCount = 0;
  m_taskId.clear();
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  const int n = (data && !m_modelId.empty()) ? m_tasksCtrl->Fill(data, m_modelId.c_str(), nullptr) : 0;
  if (n <= 0) {
    m_tasksCtrl->RemoveAllItems();
    return;
  }
  m_taskCount = n;
  m_taskId = m_tasksCtrl->GetKey(0);
  m_tasksCtrl->m_keyList.m_currentKey = m_taskId;
  m_tasksCtrl->SetSelection(0);
}

void CDlgTabAssessment::LoadModel() {
  // The task of a run in progress lives in the page's model: it stays as
  // it is until the run ends.
  IAssessmentsPageServices* services = Services();
  if (services && services->IsRunInProgress()) return;
  // A model that cannot be read leaves no task of another model behind:
  // its runs would be stored under the wrong model's name.
  m_model.Reset();
  if (services && m_projectRef && !m_modelId.empty() && !services->ReadModel(m_modelId, &m_model)) m_model.Reset();
  // Makes the task with m_taskId current in the freshly loaded model.
  m_model.FindTaskByCode(m_taskId.c_str());
}

void CDlgTabAssessment::LoadTestee() {
  // The record never keeps a former testee's birth date and preference:
  // a run would take the wrong age.
  m_testee = CTesteeInfo();
  IAssessmentsPageServices* services = Services();
  // Assessments are checked only when the testee's record was read.
  if (services && !m_testeeId.empty() && services->ReadTestee(m_testeeId, &m_testee)) {
    services->CheckModelAssessments(m_testeeId, m_modelId, &m_model);
  }
  // The list is refilled even when no testee was read, so it never shows a former testee's rows.
  FillList();
}

// Without project data, the list's rows are reset instead.
void CDlgTabAssessment::FillList() {
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  if (!data) {
    m_list->ResetRows();
    return;
  }
  m_list->Fill(data, m_testeeId, m_modelId, m_model.GetCurrentTask(), -1);
}

// Always clears the current task's part counts. With reset, the task returns to its starting part,
// which is the second part only for a testee whose preference is kSecondPartPreference. Stepping
// the assessment passes false, so the part is kept.
void CDlgTabAssessment::SyncTask(bool reset) {
  if (CExpModelTask* task = m_model.GetCurrentTask()) {
    task->ClearPartCounts();
    if (reset) task->ResetPart(m_testee.m_preference == kSecondPartPreference);
  }
  UpdateControls();
}

// The displayed numbers are zeroed first, and the order of the steps below matters. LoadModel
// needs the model and task Ids from the fills. LoadTestee checks assessments against the loaded
// model, and its list needs the model's current task. SyncTask needs the testee's preference.
void CDlgTabAssessment::Refresh() {
  if (!m_list) return;
  m_version = 0;
  m_partNumber = 0;
  m_assessment = 0;
  m_filed = 0;
  FillTestees();
  FillModels();
  LoadModel();
  LoadTestee();
  SyncTask(true);
  // The tree shows the current testee alone (its whole Id), as it does
  // after "<- Filter tree"; "<- Refresh Project Tree" shows all again.
  m_filter = CTesteeFilter();
  m_filter.m_testee = m_testeeId;
  m_filter.m_wholeMatch = 1;
  // The payload is the address of the member m_filter, so the tree reads the page's own copy; a
  // later FilterTree or Refresh overwrites it.
  SendToTree(kTreeFilter, reinterpret_cast<intptr_t>(&m_filter));
}

// ---- controls' state ---------------------------------------------------------------------

AssessmentsPageState CDlgTabAssessment::GetState() const { return m_state; }

// Gathers the page's state, copies the task's numbers into the members, stores the state, then
// applies the rules' results to every control and caption.
void CDlgTabAssessment::UpdateControls() {
  if (!m_list) return;
  AssessmentsPageState s;
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  IAssessmentsPageServices* services = Services();
  // A run counts as in progress whether it belongs to any page or to the services object.
  s.running = IsAnyRunInProgress() || (services && services->IsRunInProgress());
  s.ready = IsProjectReady();
  s.open = m_projectRef && m_projectRef->IsOpen();
  s.hasTestee = !m_testeeId.empty();
  s.hasModel = !m_modelId.empty();
  // A task counts only while a task Id is chosen, even when the model still has a current task.
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  s.hasTask = task != nullptr;
  s.testeeCount = m_testeeCount;
  s.modelCount = m_modelCount;
  s.taskCount = m_taskCount;

  std::string taskName, versionName, partName;
  if (task) {
    taskName = task->TaskName;
    m_version = static_cast<int>(task->w.TaskVersion);
    // currentPart is zero-based, while the shown part is one-based: currentPart 0 shows part 1.
    m_partNumber = task->currentPart + 1;
    partName = task->GetPartName(m_partNumber);
    s.partCount = task->GetPartCount();
    m_assessment = task->currentAssessment;
    // The filed count and the done flag come from the list's completed rows for the shown part;
    // done is set when the current assessment number has such a row.
    m_filed = m_list->GetCompletedCount(m_partNumber);
    s.done = m_list->FindCompleted(m_partNumber, m_assessment) >= 0;
    s.available = task->IsLibraryLoaded();
    versionName = TaskVersionText(s.available, task->GetVersionName(m_version));
  } else {
    // With no task, all numbers are zero, and the part and assessment fields show empty.
    m_version = 0;
    m_partNumber = 0;
    m_assessment = 0;
    m_filed = 0;
  }
  s.filedCount = m_filed;

  // The mapping is applied for the testee's preference on each update, before the host's left and
  // right codes are copied into the state.
  m_model.ApplyKeysMapping(m_testee.m_preference);
  if (task && task->library && task->library->host) {
    s.leftCode = task->library->host->leftCode;
    s.rightCode = task->library->host->rightCode;
  }
  // Stored before the rules are applied, so RunTest and BuildScore check the same state the
  // buttons were set from.
  m_state = s;

  // The rules take only the state, so every enable flag and caption below follows from s.
  const AssessmentsPageControls c = AssessmentsPageRules(s);
  m_testeesCtrl->Enable(c.testeeCombo.enabled);
  m_modelsCtrl->Enable(c.modelCombo.enabled);
  m_tasksCtrl->Enable(c.taskCombo.enabled);
  m_list->Enable(c.list.enabled);
  ApplyPageButton(FindWindow(kIdFindTestee), c.findTestee);
  ApplyPageButton(FindWindow(kIdFindModel), c.findModel);
  ApplyPageButton(FindWindow(kIdFindTask), c.findTask);
  ApplyPageButton(FindWindow(kIdFindAssessment), c.findAssessment);
  ApplyPageButton(FindWindow(kIdFilterTree), c.filterTree);
  ApplyPageButton(FindWindow(kIdNewTestee), c.newTestee);
  ApplyPageButton(FindWindow(kIdSearch), c.search);
  ApplyPageButton(FindWindow(kIdViewTestee), c.viewTestee);
  ApplyPageButton(FindWindow(kIdViewModel), c.viewModel);
  ApplyPageButton(FindWindow(kIdViewTask), c.viewTask);
  // The part's label, name, field and spin share one rule, as the assessment's controls do below.
  for (int id : {kIdPartLabel, kIdPartName, kIdPart, kIdPartSpin}) ApplyPageButton(FindWindow(id), c.part);
  ApplyPageButton(FindWindow(kIdInstruct), c.instruct);
  ApplyPageButton(FindWindow(kIdPractice), c.practice);
  ApplyPageButton(FindWindow(kIdTest), c.test);
  ApplyPageButton(FindWindow(kIdStop), c.stop);
  ApplyPageButton(FindWindow(kIdViewScore), c.viewScore);
  ApplyPageButton(FindWindow(kIdBuildScore), c.buildScore);
  ApplyPageButton(FindWindow(kIdTaskAssessments), c.taskAssessments);
  ApplyPageButton(FindWindow(kIdTaskScores), c.taskScores);
  for (int id : {kIdAssessment, kIdAssessmentSpin, kIdAssessmentLabel}) ApplyPageButton(FindWindow(id), c.assessment);

  m_testeeGroup->SetLabel(wxString::FromUTF8(c.testeeCaption));
  m_modelGroup->SetLabel(wxString::FromUTF8(c.modelCaption));
  m_taskGroup->SetLabel(wxString::FromUTF8(c.taskCaption));
  m_assessmentGroup->SetLabel(wxString::FromUTF8(c.assessmentCaption));
  SetText(m_taskNameCtrl, taskName);
  SetText(m_versionName, versionName);
  SetText(m_partName, partName);
  SetText(m_keysMapping, c.keysMapping);
  // Zero shows as an empty field rather than "0".
  m_part->ChangeValue(m_partNumber ? std::to_string(m_partNumber) : std::string());
  m_assessmentCtrl->ChangeValue(m_assessment ? std::to_string(m_assessment) : std::string());
  // Label and caption widths may have changed, so the sizers are laid out again.
  Layout();
}

// ---- choosers ----------------------------------------------------------------------------

void CDlgTabAssessment::ChooseTestee(int index) {
  // Only the testee changes: the model, task choosers and model stay as they are. The tree filter
  // is posted first, then the record and list are reloaded, and the task starts at its first part
  // for this testee.
  m_testeeId = m_testeesCtrl->GetKey(index);
  FilterTree();
  LoadTestee();
  SyncTask(true);
}

void CDlgTabAssessment::ChooseModel(int index) {
  m_modelId = m_modelsCtrl->GetKey(index);
  // The task chooser always follows the model: without a testee it would
  // otherwise keep the former model's tasks.
  FillTasks();
  LoadModel();
  LoadTestee();
  SyncTask(true);
}

void CDlgTabAssessment::ChooseTask(int index) {
  // The task must be made current in the model before FillList, which lists the model's current
  // task.
  m_taskId = m_tasksCtrl->GetKey(index);
  m_model.FindTaskByCode(m_taskId.c_str());
  FillList();
  SyncTask(true);
}

// Row n of the list selects part n + 1, so row 0 is part 1. The controls are updated only when the
// part and a new assessment of it are both selected.
void CDlgTabAssessment::ChooseListRow(int row) {
  CExpModelTask* task = m_model.GetCurrentTask();
  if (!task || m_taskId.empty()) return;
  if (task->SelectPart(row + 1) && task->SelectNewAssessmentOfCurrentPart()) UpdateControls();
}

void CDlgTabAssessment::StepPart(int delta) {
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  // When there is no task or the step is refused, the list and controls stay as they are.
  if (!task || !task->StepPart(delta, false)) return;
  // The list's row follows the task's zero-based current part.
  m_list->SelectRow(task->currentPart);
  UpdateControls();
}

// Returns false when there is no chosen task or the task refuses the step. Otherwise the part
// counts are cleared, the part is kept, and the controls are updated.
bool CDlgTabAssessment::StepAssessment(int delta) {
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (!task || !task->StepAssessment(delta)) return false;
  SyncTask(false);
  return true;
}

void CDlgTabAssessment::OnSpin(wxSpinEvent& event) {
  // Up is the next part or assessment, down the previous one; the page
  // steps itself, so the spin keeps no position of its own.
  const int delta = event.GetEventType() == wxEVT_SPIN_UP ? -1 : 1;
  if (event.GetId() == kIdPartSpin) {
    StepPart(delta);
  } else if (event.GetId() == kIdAssessmentSpin) {
    StepAssessment(delta);
  }
  // Vetoing keeps the spin button's value at 0, so its arrows never reach the ends of the range.
  event.Veto();
}

// ---- runs --------------------------------------------------------------------------------

void CDlgTabAssessment::RunSignals() {
  IAssessmentsPageServices* services = Services();
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (!services || !m_projectRef || !task) return;
  // Recorded so RunEnded can give focus back to the button that started the run; the practice and
  // test runs do the same.
  m_refocusId = kIdInstruct;
  services->RunSignals(task, m_testeeId, m_modelId, this);
}

void CDlgTabAssessment::RunPractice() {
  IAssessmentsPageServices* services = Services();
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (!services || !m_projectRef || !task) return;
  m_refocusId = kIdPractice;
  services->RunPractice(task, m_testeeId, m_modelId, this);
}

void CDlgTabAssessment::RunTest() {
  IAssessmentsPageServices* services = Services();
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (!services || !m_projectRef || !task || services->IsRunInProgress()) return;
  // The button's own rules hold when the action is called: a test run needs
  // a testee in an open project the operator may use.
  if (!AssessmentsPageRules(m_state).test.enabled) return;
  m_refocusId = kIdTest;
  // The test gets the whole testee record rather than only its Id.
  services->RunTest(task, m_testee, m_modelId, this);
}

void CDlgTabAssessment::StopRun() {
  IAssessmentsPageServices* services = Services();
  // Asks for an abort only while a run is in progress.
  if (services && services->IsRunInProgress()) services->AbortRun();
}

void CDlgTabAssessment::RunEnded() {
  // With a view, the view refreshes everything; without one, the page updates its own controls.
  if (m_view) {
    m_view->RefreshAll();
  } else {
    UpdateControls();
  }
  if (m_refocusId) {
    if (wxWindow* control = FindWindow(m_refocusId)) control->SetFocus();
    // Cleared so focus is restored once per run.
    m_refocusId = 0;
  }
}

// ---- testees, models and the tree --------------------------------------------------------

void CDlgTabAssessment::NewTestee() {
  IAssessmentsPageServices* services = Services();
  // Refused during any run and unless the project is open and ready.
  if (!services || IsAnyRunInProgress() || !m_projectRef || !m_projectRef->IsOpen() || !IsProjectReady()) return;
  std::string testee;
  bool usersAdded = false;
  if (!services->NewTestee(this, &testee, &usersAdded)) return;
  int flags = kRefreshTestees;
  // When new users were added, both the tree and the view are told to refresh them.
  if (usersAdded) {
    flags |= kRefreshUsers;
    SendToTree(kTreeRefreshUsers, 0);
  }
  NotifyView(flags);
  // Without a view to pass the refresh back, the chooser is refilled here.
  if (!m_view) {
    FillTestees();
  }
  SendToTree(kTreeRefreshTestees, 0);
  const int index = m_testeesCtrl->FindKey(testee.c_str());
  // FindKey gives -1 when the new testee is not in the chooser, and then nothing is selected.
  if (index >= 0) m_testeesCtrl->SelectIndex(index);
}

void CDlgTabAssessment::SearchTestee() {
  IAssessmentsPageServices* services = Services();
  if (!services || !m_projectRef) return;
  std::string selected;
  if (!services->SearchTestee(this, &selected)) return;
  // The Id is set directly, so the tree filter is left unchanged, unlike ChooseTestee; the chooser
  // is moved to the testee afterwards.
  m_testeeId = selected;
  LoadTestee();
  SyncTask(true);
  m_testeesCtrl->SelectKey(m_testeeId.c_str());
}

void CDlgTabAssessment::ViewTestee() {
  IAssessmentsPageServices* services = Services();
  if (!services || !m_projectRef || !m_projectRef->IsOpen()) return;
  // With no current testee, View falls back to Search.
  if (m_testeeId.empty()) {
    SearchTestee();
    return;
  }
  services->ViewTestee(this, m_testee);
}

void CDlgTabAssessment::ViewModel() {
  IAssessmentsPageServices* services = Services();
  if (services && m_projectRef && !m_modelId.empty()) services->ViewModel(this, m_modelId);
}

void CDlgTabAssessment::ViewTask() {
  IAssessmentsPageServices* services = Services();
  const CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (services && m_projectRef && task && !m_modelId.empty()) services->ViewTask(this, m_modelId, m_taskId);
}

void CDlgTabAssessment::ViewScore() {
  IAssessmentsPageServices* services = Services();
  if (!services || !m_projectRef || m_testeeId.empty() || m_modelId.empty() || m_taskId.empty()) return;
  // The assessment and part numbers are the ones the last UpdateControls took from the task.
  services->ShowScore(this, m_testeeId, m_modelId, m_taskId, m_assessment, m_partNumber, std::string());
}

void CDlgTabAssessment::BuildScore() {
  IAssessmentsPageServices* services = Services();
  CExpModelTask* task = m_taskId.empty() ? nullptr : m_model.GetCurrentTask();
  if (!services || !m_projectRef || !task || m_testeeId.empty() || m_modelId.empty()) return;
  if (!AssessmentsPageRules(m_state).buildScore.enabled) return;
  // Captured before the rebuild, so the tree selection and the score shown use the number that was
  // rebuilt, whatever the call does to the task.
  const uint32_t assessment = task->currentAssessment;
  IAssessmentsPageServices::RebuiltScore written;
  if (!services->RebuildScore(this, m_testee, m_modelId, task, &written)) return;
  if (written.usersAdded) SendToTree(kTreeRefreshUsers, 0);
  // Reads as not relabelled when there is no tree window, because SendToTree then returns 0.
  const bool relabelled = SendToTree(kTreeRelabelScores, 0) != 0;
  NotifyView(RebuiltScoreFlags(written.usersAdded, relabelled, written.outdatedBefore, written.outdatedAfter));
  if (m_doc) m_doc->SelectAssessmentInTree(m_testeeId, m_modelId, m_taskId, static_cast<int>(assessment));
  // Part 0 is passed here, with a note for the score window.
  services->ShowScore(this, m_testeeId, m_modelId, m_taskId, assessment, 0, "after recalculation!");
}

void CDlgTabAssessment::ShowTaskList(bool scores) {
  IPageServices* services = GetPageServices();
  if (!services || !m_projectRef) return;
  // The current testee's assessments or scores of the current model and task.
  if (scores) {
    services->ShowScores(this, false, m_testeeId, m_modelId, m_taskId);
  } else {
    services->ShowAssessments(this, false, m_testeeId, m_modelId, m_taskId);
  }
}

// Posted rather than sent, so the tree reads m_filter later. A whole match keeps only the testee
// with exactly this Id.
void CDlgTabAssessment::FilterTree() {
  m_filter = CTesteeFilter();
  m_filter.m_testee = m_testeeId;
  m_filter.m_wholeMatch = 1;
  PostNotify(this, kNotifyFilterTestees, reinterpret_cast<intptr_t>(&m_filter));
}

void CDlgTabAssessment::FindInTree(int id) {
  // Does nothing without a document, and each case acts only when the Ids it needs are set.
  if (!m_doc) return;
  switch (id) {
    case kIdFindTestee:
      if (!m_testeeId.empty()) m_doc->SelectTesteeInTree(m_testeeId);
      break;
    case kIdFindModel:
      if (!m_modelId.empty()) m_doc->SelectModelInTree(m_modelId);
      break;
    case kIdFindTask:
      if (!m_modelId.empty() && !m_taskId.empty()) m_doc->SelectModelTaskInTree(m_modelId, m_taskId);
      break;
    case kIdFindAssessment:
      if (!m_testeeId.empty() && !m_modelId.empty() && !m_taskId.empty())
        m_doc->SelectAssessmentInTree(m_testeeId, m_modelId, m_taskId, static_cast<int>(m_assessment));
      break;
    default:
      break;
  }
}

// Returns 0 when there is no view or tree window, so the caller sees no result.
intptr_t CDlgTabAssessment::SendToTree(int code, intptr_t payload) {
  wxWindow* tree = m_view ? m_view->GetTreeWindow() : nullptr;
  return tree ? SendNotify(tree, code, payload) : 0;
}

// ---- events ------------------------------------------------------------------------------

void CDlgTabAssessment::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdInstruct:
      RunSignals();
      break;
    case kIdPractice:
      RunPractice();
      break;
    case kIdTest:
      RunTest();
      break;
    case kIdStop:
      StopRun();
      break;
    case kIdFindTestee:
    case kIdFindModel:
    case kIdFindTask:
    case kIdFindAssessment:
      FindInTree(event.GetId());
      break;
    case kIdFilterTree:
      FilterTree();
      break;
    case kIdNewTestee:
      NewTestee();
      break;
    case kIdSearch:
      SearchTestee();
      break;
    case kIdViewTestee:
      ViewTestee();
      break;
    case kIdViewModel:
      ViewModel();
      break;
    case kIdViewTask:
      ViewTask();
      break;
    case kIdViewScore:
      ViewScore();
      break;
    case kIdBuildScore:
      BuildScore();
      break;
    case kIdTaskAssessments:
    case kIdTaskScores:
      ShowTaskList(event.GetId() == kIdTaskScores);
      break;
    case kIdHelp:
      ShowPageHelp(this, kHelpText, "Assessments help");
      break;
    default:
      event.Skip();
      break;
  }
}

// Chooser and list payloads are indexes, checked against the counts from the last fill before use.
void CDlgTabAssessment::OnNotify(CQelNotifyEvent& event) {
  const intptr_t payload = event.GetPayload();
  switch (event.GetCode()) {
    case CComboBoxQel::kTesteesCode:
      if (InRange(payload, m_testeeCount)) ChooseTestee(static_cast<int>(payload));
      break;
    case CComboBoxQel::kModelsCode:
      if (InRange(payload, m_modelCount)) ChooseModel(static_cast<int>(payload));
      break;
    case CComboBoxQel::kTasksCode:
      if (InRange(payload, m_taskCount)) ChooseTask(static_cast<int>(payload));
      break;
    case kNotifyListSelected:
      if (InRange(payload, m_list->GetItemCount())) ChooseListRow(static_cast<int>(payload));
      break;
    // The payload holds refresh flags. The testee chooser is refilled keeping the current Id where
    // possible. A models refresh refills the tasks, which resets the task to the first one, and
    // then reloads the model. With only the scores flag set, just the list is refilled.
    case kNotifyRefreshViews: {
      const bool testees = (payload & kRefreshTestees) != 0;
      const bool models = (payload & kRefreshModels) != 0;
      const bool scores = (payload & kRefreshScores) != 0;
      if (testees) {
        const std::string kept = m_testeeId;
        m_testeeCount = 0;
        const int n = m_testeesCtrl->Fill(m_projectRef ? ProjectData() : nullptr, kept.c_str());
        m_testeeCount = n > 0 ? n : 0;
        m_testeeId = n > 0 ? m_testeesCtrl->GetCurrentKey() : std::string();
      }
      if (models) {
        FillModels();
        LoadModel();
      }
      if (testees || models) LoadTestee();
      // When testees or models changed, LoadTestee has already refilled the list.
      if (scores && !testees && !models) FillList();
      // Any refresh returns the task to its starting part.
      if (testees || models || scores) SyncTask(true);
      break;
    }
    case kNotifyRunStarted:
      if (m_view) {
        m_view->RefreshAll();
      } else {
        UpdateControls();
      }
      break;
    case kNotifyRunEnded:
      RunEnded();
      break;
    default:
      // Unknown codes go to the base page, which sets their result, so this return skips
      // SetResult.
      CDlgTab::OnNotify(event);
      return;
  }
  // Codes handled here report 0.
  event.SetResult(0);
}

}  // namespace qel
