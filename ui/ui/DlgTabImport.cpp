/*
 * Builds and drives the Import page: three check-box lists of a source project (testees, models,
 * scores), a read-only path box and the testees' selection buttons. The Refill methods fill each
 * list from m_sourceProject and record its row count and current key. The scores list depends on
 * the chosen testee and model, so it is filled after them. Each handled change ends in
 * UpdateControls, which turns GetState into ImportPageRules' enable flags and captions. List
 * events reach OnNotify as a code plus the list's kind, with the row as the payload.
 */
#include "ui/ui/DlgTabImport.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "project/AdminProject.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

// Spacing in pixels around every control and sizer on the page.
constexpr int kBorder = 5;
// Fixed heights of the three lists; the testee list is the tallest.
constexpr int kTesteeListHeight = 150;
constexpr int kModelListHeight = 90;
constexpr int kScoreListHeight = 90;

// The lists' codes: double click 300, selected 320, unchecked 330, checked 340 plus the kind.
constexpr int kDblClk = 300;
// Each of these is added to a list kind, so one switch in OnNotify can tell both the event and the
// list apart.
constexpr int kSelected = 320;
constexpr int kUnchecked = 330;
constexpr int kChecked = 340;

// The testee selection buttons, in column order; MakeButtonColumn builds them into the testee
// group.
const PageButtonDef kTesteeButtons[] = {
    {CDlgTabImport::kIdSelectAll, "Select all", ""},         {CDlgTabImport::kIdSelectGroup, "Select group", ""},
    {CDlgTabImport::kIdSelectFound, "Select found", ""},     {CDlgTabImport::kIdUnselectAll, "Unselect all", ""},
    {CDlgTabImport::kIdImportTestees, "Import checked", ""},
};

}  // namespace

// kTemplateId is the page's own template id, handed to the base page.
CDlgTabImport::CDlgTabImport() : CDlgTab(kTemplateId) {}

bool CDlgTabImport::CreatePage(wxWindow* parent) {
  // The base page must exist first, because every control below uses this page or one of its group
  // boxes as its parent.
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);

  auto* source = new wxBoxSizer(wxHORIZONTAL);
  source->Add(new wxStaticText(this, wxID_ANY, "From project"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  m_sourceText = new wxTextCtrl(this, kIdSource, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  source->Add(m_sourceText, 1, wxRIGHT, kBorder);
  source->Add(new wxBitmapButton(this, kIdBrowse, wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON)), 0);
  page->Add(source, 0, wxEXPAND | wxALL, kBorder);

  m_testeeGroup = new wxStaticBox(this, kIdTesteeGroup, "Testees");
  auto* testees = new wxStaticBoxSizer(m_testeeGroup, wxHORIZONTAL);
  m_testeesCtrl = new CListCtrlTestees;
  m_testeesCtrl->Create(m_testeeGroup, kIdTestees, wxDefaultPosition, wxSize(-1, kTesteeListHeight));
  // Makes this page the list's owner window, the one whose OnNotify handles the list's codes.
  m_testeesCtrl->m_keyList.m_ownerWindow = this;
  // SetColumns(true) is used for all three lists on this page, while the Models page passes false.
  m_testeesCtrl->SetColumns(true);
  testees->Add(m_testeesCtrl, 1, wxEXPAND | wxALL, kBorder);
  testees->Add(MakeButtonColumn(m_testeeGroup, kTesteeButtons, std::size(kTesteeButtons)), 0, wxALL, kBorder);
  page->Add(testees, 1, wxEXPAND | wxALL, kBorder);

  m_modelGroup = new wxStaticBox(this, kIdModelGroup, "Models");
  auto* models = new wxStaticBoxSizer(m_modelGroup, wxHORIZONTAL);
  m_modelsCtrl = new CListCtrlModels;
  m_modelsCtrl->Create(m_modelGroup, kIdModels, wxDefaultPosition, wxSize(-1, kModelListHeight));
  m_modelsCtrl->m_keyList.m_ownerWindow = this;
  m_modelsCtrl->SetColumns(true);
  models->Add(m_modelsCtrl, 1, wxEXPAND | wxALL, kBorder);
  models->Add(new wxButton(m_modelGroup, kIdImportModels, "Import checked"), 0, wxALL, kBorder);
  page->Add(models, 1, wxEXPAND | wxALL, kBorder);

  m_scoreGroup = new wxStaticBox(this, kIdScoreGroup, "Score");
  auto* scores = new wxStaticBoxSizer(m_scoreGroup, wxVERTICAL);
  auto* scoreRow = new wxBoxSizer(wxHORIZONTAL);
  m_scoresCtrl = new CListCtrlVariables;
  m_scoresCtrl->Create(m_scoreGroup, kIdScores, wxDefaultPosition, wxSize(-1, kScoreListHeight));
  m_scoresCtrl->m_keyList.m_ownerWindow = this;
  m_scoresCtrl->SetColumns(true);
  scoreRow->Add(m_scoresCtrl, 1, wxEXPAND | wxALL, kBorder);
  scoreRow->Add(new wxButton(m_scoreGroup, kIdImportScores, "Import checked"), 0, wxALL, kBorder);
  // These two labels show whose scores the score list holds. RefillScores sets them.
  m_scoresTestee = new wxStaticText(m_scoreGroup, kIdScoresTestee, wxEmptyString);
  m_scoresModel = new wxStaticText(m_scoreGroup, kIdScoresModel, wxEmptyString);
  auto* whose = new wxBoxSizer(wxHORIZONTAL);
  whose->Add(m_scoresTestee, 1, wxRIGHT, kBorder);
  whose->Add(m_scoresModel, 1);
  scores->Add(scoreRow, 1, wxEXPAND);
  scores->Add(whose, 0, wxEXPAND | wxALL, kBorder);
  page->Add(scores, 1, wxEXPAND | wxALL, kBorder);

  SetSizer(page);
  Bind(wxEVT_BUTTON, &CDlgTabImport::OnButton, this);
  // Sets the initial enable state and captions; with no source project the rules see zero counts.
  UpdateControls();
  return true;
}

// A source counts only when it is set and has a non-empty path.
bool CDlgTabImport::HasSource() const { return m_sourceProject && !m_sourceProject->GetPath().empty(); }

// The testee id and count are cleared first, so an empty or absent source leaves no stale
// selection for RefillScores to use.
void CDlgTabImport::RefillTestees() {
  m_testeeId.clear();
  m_testeeCount = 0;
  if (!m_sourceProject) {
    m_testeesCtrl->ResetRows();
    return;
  }
  // Fill returns the number of rows. The list's current key becomes the testee whose scores are
  // shown.
  const int rows = m_testeesCtrl->Fill(&m_sourceProject->GetData(), nullptr, -1);
  if (rows > 0) {
    m_testeeCount = rows;
    m_testeeId = m_testeesCtrl->m_keyList.m_currentKey;
  }
}

void CDlgTabImport::RefillModels() {
  m_modelId.clear();
  m_modelCount = 0;
  if (!m_sourceProject) {
    m_modelsCtrl->ResetRows();
    return;
  }
  // Same pattern as RefillTestees: the count and current key are kept only when rows came back.
  const int rows = m_modelsCtrl->Fill(&m_sourceProject->GetData(), -1);
  if (rows > 0) {
    m_modelCount = rows;
    m_modelId = m_modelsCtrl->m_keyList.m_currentKey;
  }
}

void CDlgTabImport::RefillScores() {
  m_scoreCount = 0;
  if (!m_sourceProject) {
    m_scoresCtrl->ResetRows();
    return;
  }
  // The scores shown are those of m_testeeId under m_modelId, so both must already be current.
  const int rows = m_scoresCtrl->Fill(&m_sourceProject->GetData(), m_testeeId, m_modelId, std::string(), -1);
  if (rows > 0) {
    m_scoreCount = rows;
    // A plain | rather than || runs both SetWindowText calls, so both labels are updated. The page
    // is laid out again if either text changed.
    if (SetWindowText(m_scoresTestee, m_testeeId) | SetWindowText(m_scoresModel, m_modelId)) Layout();
  }
}

void CDlgTabImport::Refresh() {
  // The order is needed: RefillScores reads the testee and model ids that the first two calls have
  // just set.
  RefillTestees();
  RefillModels();
  RefillScores();
  UpdateControls();
}

ImportPageState CDlgTabImport::GetState() const {
  ImportPageState s;
  s.running = IsAnyRunInProgress();
  s.hasSource = HasSource();
  s.testeeCount = m_testeeCount;
  s.modelCount = m_modelCount;
  s.scoreCount = m_scoreCount;
  // Each list is checked for null, so GetState works before CreatePage has built the lists.
  s.checkedTestees = m_testeesCtrl ? m_testeesCtrl->CountCheckedRows() : 0;
  s.checkedModels = m_modelsCtrl ? m_modelsCtrl->CountCheckedRows() : 0;
  s.checkedScores = m_scoresCtrl ? m_scoresCtrl->CountCheckedRows() : 0;
  return s;
}

void CDlgTabImport::UpdateControls() {
  // Before CreatePage the controls do not exist, so there is nothing to update.
  if (!m_testeesCtrl) return;
  const ImportPageControls c = ImportPageRules(GetState());
  bool relayout = false;
  m_testeesCtrl->Enable(c.testeeList);
  // The four selection buttons follow the testee list's enable state.
  for (int id : {kIdSelectAll, kIdSelectGroup, kIdSelectFound, kIdUnselectAll}) FindWindow(id)->Enable(c.testeeList);
  m_modelsCtrl->Enable(c.modelList);
  m_scoresCtrl->Enable(c.scoreList);
  FindWindow(kIdImportTestees)->Enable(c.importTestees);
  FindWindow(kIdImportModels)->Enable(c.importModels);
  FindWindow(kIdImportScores)->Enable(c.importScores);
  relayout |= SetWindowText(m_testeeGroup, c.testeeCaption);
  relayout |= SetWindowText(m_modelGroup, c.modelCaption);
  relayout |= SetWindowText(m_scoreGroup, c.scoreCaption);
  const wxString source = ToWx(m_sourceProject ? m_sourceProject->GetPath() : std::string());
  // The text is set only when it differs. ChangeValue does not raise a text-changed event.
  if (m_sourceText->GetValue() != source) m_sourceText->ChangeValue(source);
  // Layout runs only when a group caption changed, because captions can change width.
  if (relayout) Layout();
}

void CDlgTabImport::SelectAll() {
  // Checks every row, then updates the controls so the checked counts in GetState enable the
  // import buttons.
  for (int i = 0; i < m_testeesCtrl->GetItemCount(); ++i) m_testeesCtrl->SetRowCheck(i, true, false);
  UpdateControls();
}

void CDlgTabImport::UnselectAll() {
  for (int i = 0; i < m_testeesCtrl->GetItemCount(); ++i) m_testeesCtrl->SetRowCheck(i, false, false);
  UpdateControls();
}

void CDlgTabImport::SelectGroup() {
  IDataPageServices* services = GetDataPageServices();
  // Without services or a source project the search has nothing to search, so nothing changes.
  if (!services || !m_sourceProject) return;
  std::string selected;
  // The testee list is handed to the search. SelectFound passes none and checks the found row
  // itself.
  if (!services->SearchTestee(this, m_sourceProject, m_testeesCtrl, CTesteeSearchOptions{}, &selected)) return;
  m_testeeId = selected;
  UpdateControls();
}

void CDlgTabImport::SelectFound() {
  IDataPageServices* services = GetDataPageServices();
  if (!services || !m_sourceProject) return;
  std::string selected;
  if (!services->SearchTestee(this, m_sourceProject, nullptr, CTesteeSearchOptions{}, &selected)) return;
  m_testeeId = selected;
  // The found testee is checked and scrolled into view by its key, not by its row.
  m_testeesCtrl->SetRowCheckByKey(m_testeeId.c_str(), true, false);
  m_testeesCtrl->EnsureRowVisibleByKey(m_testeeId.c_str(), false);
  UpdateControls();
}

void CDlgTabImport::OnButton(wxCommandEvent& event) {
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
    case kIdSelectFound:
      SelectFound();
      break;
    default:
      // "..." and the three "Import checked" buttons have no action.
      event.Skip();
      break;
  }
}

void CDlgTabImport::OnNotify(CQelNotifyEvent& event) {
  const int code = event.GetCode();
  // For kNotifyRefreshViews the payload is a bit mask of lists to refill; for list codes it is the
  // row.
  const intptr_t payload = event.GetPayload();
  const int row = static_cast<int>(payload);
  switch (code) {
    case kNotifyRefreshViews:
      if (payload & kRefreshTestees) RefillTestees();
      if (payload & kRefreshModels) RefillModels();
      if (payload & kRefreshScores) RefillScores();
      break;
    case kDblClk + kListKindTestees:
      // Rows out of range are ignored but still fall through to UpdateControls.
      if (row < 0 || row >= m_testeesCtrl->GetItemCount()) break;
      m_testeeId = m_testeesCtrl->GetKey(row);
      // A double click toggles the row's check box. For testees and models it also makes that row
      // current.
      m_testeesCtrl->SetRowCheck(row, !m_testeesCtrl->IsRowChecked(row), false);
      break;
    case kDblClk + kListKindModels:
      if (row < 0 || row >= m_modelsCtrl->GetItemCount()) break;
      m_modelId = m_modelsCtrl->GetKey(row);
      m_modelsCtrl->SetRowCheck(row, !m_modelsCtrl->IsRowChecked(row), false);
      break;
    case kDblClk + kListKindScores:
      if (row < 0 || row >= m_scoresCtrl->GetItemCount()) break;
      m_scoresCtrl->SetRowCheck(row, !m_scoresCtrl->IsRowChecked(row), false);
      break;
    case kSelected + kListKindTestees:
      if (row < 0 || row >= m_testeesCtrl->GetItemCount()) break;
      m_testeeId = m_testeesCtrl->GetKey(row);
      // A new testee or model changes whose scores are shown, so the score list is filled again.
      RefillScores();
      break;
    case kSelected + kListKindModels:
      if (row < 0 || row >= m_modelsCtrl->GetItemCount()) break;
      m_modelId = m_modelsCtrl->GetKey(row);
      RefillScores();
      break;
    case kSelected + kListKindScores:
    case kUnchecked + kListKindTestees:
    case kChecked + kListKindTestees:
    case kUnchecked + kListKindModels:
    case kChecked + kListKindModels:
    case kUnchecked + kListKindScores:
    case kChecked + kListKindScores:
      // Check changes need no action of their own. They only reach UpdateControls below, where the
      // checked counts are read again.
      break;
    default:
      // Codes this page does not handle go to the base page, which returns without this page's
      // update or result.
      CDlgTab::OnNotify(event);
      return;
  }
  UpdateControls();
  event.SetResult(0);
}

}  // namespace qel
