/*
 * Builds the history dialogs on one shared frame. Each constructor first creates its data list and
 * sets the dialog as the list's owner window, so the list's selection and double-click notices
 * come here. It then calls Lay for the bottom row and fills the list from the project: kept
 * versions come through History(), stored rows through GetData(). Last it widens the list to its
 * columns and calls Finish. Lay must come before Finish, because Finish finds the count text, the
 * empty notice and OK by their ids. Each OnNotify tells events apart by comparing them with the
 * list's own event codes.
 */
#include "admin/ui/DlgHistory.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>

#include "admin/HistoryProject.h"
#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "project/ProjectData.h"
#include "project/TesteeFilter.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

constexpr int kBorder = 8;
constexpr int kGap = 4;
constexpr int kListWidth = 640;
constexpr int kListHeight = 240;
constexpr int kCountWidth = 40;

// An event belongs to an event kind only when its code equals this list's code for that index.
// Comparing against the list's own code table, not a fixed code, keeps lists whose codes were
// shifted apart.
bool IsEvent(const CListCtrlQel& list, const CQelNotifyEvent& event, CListCtrlQel::EventIndex index) {
  return event.GetCode() == list.m_eventCodes[index];
}

// Every row carried by an event is checked before a key is read. Rows below 0, or equal to or
// above the item count, are refused.
bool ValidRow(const CListCtrlQel& list, int row) { return row >= 0 && row < list.GetItemCount(); }

// A list at least as wide as its columns.
void FitListToColumns(wxListCtrl* list) {
  int columns = 0;
  for (int c = 0; c < list->GetColumnCount(); ++c) columns += list->GetColumnWidth(c);
  // Adds 30 pixels to the sum of the column widths and never goes below kListWidth. For example,
  // columns of 200, 150 and 100 sum to 450, giving 480, so the width stays 640; columns summing to
  // 700 give 730. The height is always kListHeight.
  list->SetMinSize(wxSize(std::max(columns + 30, kListWidth), kListHeight));
}

}  // namespace

// ---- the common frame ------------------------------------------------------------------------

CDlgHistoryBase::CDlgHistoryBase(wxWindow* parent, const char* caption, IHistoryProject* project, std::string mode,
                                 AdminIcon icon)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_project(project),
      m_mode(std::move(mode)) {
  SetIcons(AdminWindowIcons(icon));
}

// The count text and the empty notice get fixed ids so Finish can find them later. The notice is
// made only when emptyText is given, and m_hasEmpty records this so Finish never looks for a
// window that was not made. The stretch spacer pushes extra, OK and Close to the right.
void CDlgHistoryBase::Lay(wxWindow* list, const char* countLabel, const char* emptyText, wxWindow* extra) {
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(new wxStaticText(this, wxID_ANY, countLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
  bottom->Add(new wxStaticText(this, kIdCount, "", wxDefaultPosition, wxSize(kCountWidth, -1)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  if (emptyText) {
    m_hasEmpty = true;
    auto* empty = new wxStaticText(this, kIdEmpty, emptyText);
    empty->SetForegroundColour(*wxRED);
    bottom->Add(empty, 0, wxALIGN_CENTER_VERTICAL);
  }
  bottom->AddStretchSpacer();
  if (extra) bottom->Add(extra, 0, wxRIGHT, kBorder);
  bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, kBorder);
  bottom->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(list, 1, wxEXPAND | wxALL, kBorder);
  top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  SetSizer(top);
}

void CDlgHistoryBase::Finish(int count, const std::string& caption) {
  // A negative count from a fill is shown as 0. For example, -1 is written as "0", and the empty
  // notice, where there is one, is shown.
  m_count = std::max(count, 0);
  FindWindow(kIdCount)->SetLabel(wxString::Format("%d", m_count));
  if (m_hasEmpty) FindWindow(kIdEmpty)->Show(m_count < 1);
  SetTitle(ToWx(caption));
  // OK starts disabled; each dialog enables it only from a selection event.
  FindWindow(wxID_OK)->Enable(false);
  Layout();
  // Fit after Layout lets the dialog take the minimum size FitListToColumns gave the list.
  Fit();
}

// ---- testees ---------------------------------------------------------------------------------

CDlgTesteeHistory::CDlgTesteeHistory(wxWindow* parent, IHistoryProject* project, const std::string& testee,
                                     bool history)
    : CDlgHistoryBase(parent, "History of testees updating", project, history ? kHistoryMode : kListMode,
                      history ? AdminIcon::kTesteesHistory : AdminIcon::kTestees),
      m_history(history) {
  m_list = new CListCtrlTestees;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  // Without an owner window, the list's notices would not reach OnNotify, which is bound below.
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(false);
  // "Changes" only where changes are kept: a list of an audited project in 21 CFR mode.
  m_changesAllowed = !history && project && !project->GetPath().empty() && kCfrMode && project->IsOpenCfr();
  auto* changes = new wxButton(this, kIdChanges, "Changes");
  // The button is shown only where changes are allowed, and it stays disabled until a row is
  // selected.
  changes->Show(m_changesAllowed);
  changes->Enable(false);
  Lay(m_list, "Total Testees:", "NO TESTEES AVAILABLE!", changes);

  int count = 0;
  if (project) {
    if (history) {
      // History mode lists the kept versions of the testee's rows from History(); the plain list
      // reads the stored testees through GetData().
      count = m_list->FillHistory(&project->History(), testee, -1);
    } else {
      CTesteeFilter filter;
      filter.m_testee = testee;
      filter.m_wholeMatch = 1;
      // With an empty testee no filter is passed, so every stored testee is listed. Otherwise the
      // filter names the testee with m_wholeMatch set.
      count = m_list->Fill(&project->GetData(), testee.empty() ? nullptr : &filter, -1);
    }
  }
  FitListToColumns(m_list);
  Finish(count, ProjectCaption(project, m_mode));

  Bind(QEL_EVT_NOTIFY, &CDlgTesteeHistory::OnNotify, this);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { ShowChanges(); }, kIdChanges);
}

void CDlgTesteeHistory::OnNotify(CQelNotifyEvent& event) {
  // The notice's payload carries the row as an integer.
  const int row = static_cast<int>(event.GetPayload());
  if (IsEvent(*m_list, event, CListCtrlQel::kEventSelected)) {
    // The chosen key is taken only from a valid row. Changes, however, follows the list's current
    // selection, and in history mode it always stays disabled.
    if (ValidRow(*m_list, row)) m_chosen = m_list->GetKey(row);
    FindWindow(kIdChanges)->Enable(m_list->GetSelectedRow() >= 0 && !m_history);
  } else if (IsEvent(*m_list, event, CListCtrlQel::kEventDblClk)) {
    // A double click chooses the row and opens its changes at once. ShowChanges still refuses when
    // changes are not allowed.
    if (!ValidRow(*m_list, row)) return;
    m_chosen = m_list->GetKey(row);
    ShowChanges();
  }
}

void CDlgTesteeHistory::ShowChanges() {
  // Nothing opens in history mode, for a project without kept changes, or before a row has been
  // chosen.
  if (!m_changesAllowed || m_chosen.empty()) return;
  CDlgTesteeUpdates updates(this, m_project, m_chosen);
  updates.ShowModal();
}

CDlgTesteeUpdates::CDlgTesteeUpdates(wxWindow* parent, IHistoryProject* project, const std::string& testee)
    : CDlgHistoryBase(parent, "Testee updates", project, kMode, AdminIcon::kTesteeUpdates) {
  m_list = new CListCtrlTesteeUpdates;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(false);
  Lay(m_list, "Total Updates:", "NO UPDATES!", nullptr);
  // A null project leaves the list empty with a count of 0, so "NO UPDATES!" shows.
  const int count = project ? m_list->Fill(&project->GetData(), testee, -1) : 0;
  FitListToColumns(m_list);
  Finish(count, TesteeUpdatesCaption(project, testee, m_mode));
}

// ---- assessments -------------------------------------------------------------------------------

CDlgAssessmentHistory::CDlgAssessmentHistory(wxWindow* parent, IHistoryProject* project, bool history,
                                             const std::string& testee, const std::string& model,
                                             const std::string& task)
    : CDlgHistoryBase(parent, "Assessments", project, history ? kHistoryMode : kListMode,
                      history ? AdminIcon::kHistory : AdminIcon::kAssessments),
      m_history(history) {
  m_list = new CListCtrlResponses;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(false);
  // No empty notice is made here, so Finish never shows one for assessments.
  Lay(m_list, "Total assessments:", nullptr, nullptr);
  int count = 0;
  if (project) {
    count = history ? m_list->FillHistory(&project->History(), testee, model, task, -1)
                    : m_list->Fill(&project->GetData(), testee, model, task, -1);
  }
  FitListToColumns(m_list);
  Finish(count, ProjectCaption(project, m_mode));
  Bind(QEL_EVT_NOTIFY, &CDlgAssessmentHistory::OnNotify, this);
  // OK goes to OnOk, so the dialog closes only with a row chosen.
  Bind(wxEVT_BUTTON, &CDlgAssessmentHistory::OnOk, this, wxID_OK);
}

void CDlgAssessmentHistory::OnNotify(CQelNotifyEvent& event) {
  if (!IsEvent(*m_list, event, CListCtrlQel::kEventSelected)) return;
  // The kept versions are only shown: nothing is chosen from them.
  FindWindow(wxID_OK)->Enable(m_list->GetSelectedRow() >= 0 && !m_history);
}

void CDlgAssessmentHistory::OnOk(wxCommandEvent&) {
  const int row = m_list->GetSelectedRow();
  // With no selection, or in history mode, OK leaves the dialog open and m_chosenRow stays -1.
  if (row < 0 || m_history) return;
  m_chosenRow = row;
  FinishDialog(this, wxID_OK);
}

// ---- scores ------------------------------------------------------------------------------------

CDlgScoreHistory::CDlgScoreHistory(wxWindow* parent, IHistoryProject* project, bool history, const std::string& testee,
                                   const std::string& model, const std::string& task, ScoreViewer viewer)
    : CDlgHistoryBase(parent, "Scores", project, history ? kHistoryMode : kListMode,
                      history ? AdminIcon::kHistory : AdminIcon::kScores),
      m_history(history),
      m_viewer(std::move(viewer)) {
  m_list = new CListCtrlVariables;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(false);
  Lay(m_list, "Total scores:", nullptr, nullptr);
  // The relabelled button keeps wxID_OK, so Finish disables it like every other OK.
  FindWindow(wxID_OK)->SetLabel("View");
  int count = 0;
  if (project) {
    count = history ? m_list->FillHistory(&project->History(), testee, model, task, -1)
                    : m_list->Fill(&project->GetData(), testee, model, task, -1);
  }
  FitListToColumns(m_list);
  Finish(count, ProjectCaption(project, m_mode));
  Bind(QEL_EVT_NOTIFY, &CDlgScoreHistory::OnNotify, this);
  // "View" leaves the history open.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { ViewChosen(); }, wxID_OK);
}

void CDlgScoreHistory::Choose(int row) {
  if (!ValidRow(*m_list, row)) return;
  m_chosen.testee = m_list->GetRowTestee(row);
  m_chosen.model = m_list->GetRowModel(row);
  m_chosen.task = m_list->GetRowTask(row);
  // The list key is the assessment number as decimal text. For example, key "42" gives 42. A key
  // with no leading digits gives 0, and ViewChosen refuses 0.
  m_chosen.assessment = static_cast<uint32_t>(std::strtoul(m_list->GetKey(row).c_str(), nullptr, 10));
  m_chosen.savedDate = m_list->GetRowDate(row);
}

void CDlgScoreHistory::OnNotify(CQelNotifyEvent& event) {
  const int row = static_cast<int>(event.GetPayload());
  if (IsEvent(*m_list, event, CListCtrlQel::kEventSelected)) {
    // Choose ignores an invalid row, so m_chosen keeps the last valid one. View is enabled from
    // the list's selection.
    Choose(row);
    FindWindow(wxID_OK)->Enable(m_list->GetSelectedRow() >= 0);
  } else if (IsEvent(*m_list, event, CListCtrlQel::kEventDblClk) && m_project && ValidRow(*m_list, row)) {
    Choose(row);
    ViewChosen();
  }
}

bool CDlgScoreHistory::ViewChosen() {
  // Returns false and opens nothing without a project, a viewer, a testee, or with assessment 0.
  if (!m_project || !m_viewer || m_chosen.testee.empty() || m_chosen.assessment == 0) return false;
  // A kept version is the one saved at its date; in the list the score as it stands.
  m_viewer(this, m_chosen, m_history ? &m_chosen.savedDate : nullptr);
  return true;
}

CDlgAssessmentScoreHistory::CDlgAssessmentScoreHistory(wxWindow* parent, IHistoryProject* project,
                                                       const std::string& testee, const std::string& model,
                                                       const std::string& task, uint32_t assessment, int rowToSelect)
    : CDlgHistoryBase(parent, "Score updates", project, kMode, AdminIcon::kScoreUpdates) {
  m_list = new CListCtrlVariablesUpdates;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  m_list->SetColumns(false);
  Lay(m_list, "Total updates:", nullptr, nullptr);
  // The list is filled only when every key part is given and the assessment is above 0; otherwise
  // it stays empty with a count of 0.
  const bool filled = project && !testee.empty() && !model.empty() && !task.empty() && assessment > 0;
  int count = 0;
  if (filled) {
    count = m_list->Fill(&project->GetData(), testee, model, task, assessment, rowToSelect);
    m_selectedRow = rowToSelect;
  }
  // The row of the version shown stands selected; OK waits for the
  // operator's choice (the selection made here is not one: the list tells
  // its owner only from now on).
  m_list->m_keyList.m_ownerWindow = this;
  FitListToColumns(m_list);
  // Without a fill, the caption stays the one the dialog was made with, read back through
  // GetTitle.
  Finish(count, filled ? AssessmentUpdatesCaption(project, testee, model, task, assessment, m_mode)
                       : GetTitle().utf8_string());
  // An empty list has no count to show.
  if (!filled) FindWindow(kIdCount)->SetLabel("");
  // Reads the asked row's dates and users so the getters answer before the operator selects
  // anything. A row out of range leaves them null and empty.
  if (filled) Choose(rowToSelect);
  Bind(QEL_EVT_NOTIFY, &CDlgAssessmentScoreHistory::OnNotify, this);
}

bool CDlgAssessmentScoreHistory::Choose(int row) {
  // Returns false for an invalid row, so OnNotify neither enables OK nor closes the dialog.
  if (!ValidRow(*m_list, row)) return false;
  m_selectedRow = row;
  m_newDate = m_list->GetNewDate(row);
  m_newUser = m_list->GetNewUser(row);
  m_oldDate = m_list->GetOldDate(row);
  m_oldUser = m_list->GetOldUser(row);
  return true;
}

void CDlgAssessmentScoreHistory::OnNotify(CQelNotifyEvent& event) {
  const int row = static_cast<int>(event.GetPayload());
  if (IsEvent(*m_list, event, CListCtrlQel::kEventSelected)) {
    if (Choose(row)) FindWindow(wxID_OK)->Enable(m_list->GetSelectedRow() >= 0);
  } else if (IsEvent(*m_list, event, CListCtrlQel::kEventDblClk)) {
    // After a double click on a valid row, the dialog closes with wxID_OK and the getters hold
    // that row's versions.
    if (Choose(row)) FinishDialog(this, wxID_OK);
  }
}

}  // namespace qel
