/*
 * Runs the testee search dialog. The three pattern fields and the case box feed m_search through
 * TakePatterns, and m_search then decides which controls are enabled and what the counts and the
 * selected Id read. A search fills the list from the project's data with the filter m_search
 * builds, and the list's notifications (selection, check changes, double click) come back through
 * OnNotify to update m_search. OK checks the marked testees in the caller's list, when one was
 * given, and ends the dialog; the filter buttons send m_search's filter to the parent while the
 * dialog stays open.
 */
#include "admin/ui/DlgTesteeSearch.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/ui/ListCtrlQel.h"
#include "project/AdminProject.h"
#include "project/ProjectData.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

constexpr int kListMargin = 60;  // the check boxes and a scroll bar beside the columns

const CControlTip kTips[] = {
    {CDlgTesteeSearch::kIdPath, "Qel project's file path"},
    {CDlgTesteeSearch::kIdIdPattern, "Left part of Id of testee looking for"},
    {CDlgTesteeSearch::kIdCode, "Left part of Code of testee looking for"},
    {CDlgTesteeSearch::kIdSurname, "Left part of Surname of testee looking for"},
    {CDlgTesteeSearch::kIdSelected, "Id of testee selected"},
    {CDlgTesteeSearch::kIdIgnoreCase, "Ignore case in testee's Id, Code, Surname"},
    {CDlgTesteeSearch::kIdSearch, "Start search of testee using Id, Code, Surname"},
    {CDlgTesteeSearch::kIdList, "List of testees found"},
    {CDlgTesteeSearch::kIdFilterMarked, "Filter project tree for testees marked in the list"},
    {CDlgTesteeSearch::kIdFilterSelected, "Filter project tree for testee selected"},
    {wxID_OK, "Confirm selection"},
    {wxID_CANCEL, "Close this window"},
};

}  // namespace

CDlgTesteeSearch::CDlgTesteeSearch(wxWindow* parent, IAdminProject* project, const std::string& startId,
                                   CListCtrlQel* markList, const CTesteeSearchOptions& options)
    : wxDialog(parent, wxID_ANY, "Find testee", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_parent(parent),
      m_projectRef(project),
      m_markList(markList),
      m_search(options, startId) {
  // Without a project the path box is empty; an empty path also counts as no project in
  // HasProject.
  auto* path = new wxTextCtrl(this, kIdPath, ToWx(project ? project->GetPath() : std::string()), wxDefaultPosition,
                              wxDefaultSize, wxTE_READONLY);
  m_idPattern = new wxTextCtrl(this, kIdIdPattern, ToWx(startId));
  m_codeCtrl = new wxTextCtrl(this, kIdCode);
  m_surnameCtrl = new wxTextCtrl(this, kIdSurname);
  m_ignoreCaseCtrl = new wxCheckBox(this, kIdIgnoreCase, "Ignore case");
  // The list is created in two steps, and SetColumns gets options.marking, so its columns depend
  // on whether marking is on.
  m_list = new CListCtrlTestees;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(600, 220));
  m_list->m_keyList.m_ownerWindow = this;
  m_list->SetColumns(options.marking);
  m_selectedCtrl = new wxTextCtrl(this, kIdSelected, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);

  auto* fields = new wxFlexGridSizer(2, 5, 8);
  fields->AddGrowableCol(1);
  auto addRow = [&](const char* caption, wxWindow* control) {
    fields->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(control, 1, wxEXPAND);
  };
  addRow("Project", path);
  addRow("Testee Id", m_idPattern);
  addRow("Code", m_codeCtrl);
  addRow("Surname", m_surnameCtrl);
  auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
  searchRow->Add(m_ignoreCaseCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  searchRow->Add(new wxButton(this, kIdSearch, "Start search"), 0);

  auto* counts = new wxBoxSizer(wxHORIZONTAL);
  counts->Add(new wxStaticText(this, kIdFound, "Found 0", wxDefaultPosition, wxSize(100, -1), wxST_NO_AUTORESIZE), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  counts->Add(new wxStaticText(this, kIdMarked, "Marked 0", wxDefaultPosition, wxSize(100, -1), wxST_NO_AUTORESIZE), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  counts->AddStretchSpacer();
  counts->Add(new wxButton(this, kIdMarkAll, "Mark all"), 0, wxRIGHT, 8);
  counts->Add(new wxButton(this, kIdUnmarkAll, "Unmark all"), 0);

  auto* selected = new wxBoxSizer(wxHORIZONTAL);
  selected->Add(new wxStaticText(this, kIdSelectedLabel, "Testee Id selected"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                8);
  selected->Add(m_selectedCtrl, 1);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kIdFilterMarked, "<- Filter tree (by marked)"), 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, kIdFilterSelected, "<- Filter tree (selected)"), 0);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(fields, 0, wxEXPAND | wxALL, 8);
  top->Add(searchRow, 0, wxLEFT | wxRIGHT, 8);
  top->Add(m_list, 1, wxEXPAND | wxALL, 8);
  top->Add(counts, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  top->Add(selected, 0, wxEXPAND | wxALL, 8);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);

  // Controls the options do not call for are hidden but still exist, because UpdateControls
  // enables each of them by id on every call.
  FindWindow(kIdFilterMarked)->Show(options.treeFilter);
  FindWindow(kIdFilterSelected)->Show(options.treeFilter);
  FindWindow(kIdMarkAll)->Show(options.marking);
  FindWindow(kIdUnmarkAll)->Show(options.marking);
  FindWindow(kIdMarked)->Show(options.marking);
  FindWindow(kIdSelectedLabel)->Show(options.selectOne);
  m_selectedCtrl->Show(options.selectOne);
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kTestees));
  // Fit gives the natural size first; WidenToColumns then grows the dialog if the list's columns
  // need more room, and UpdateControls(true) sets the first enables and focuses the Id pattern.
  Fit();
  WidenToColumns();
  UpdateControls(true);

  // Every pattern edit and the case box re-take the patterns so the enables follow the typing; a
  // search starts only from the button or from a double click when nothing has been found.
  for (int id : {kIdIdPattern, kIdCode, kIdSurname}) Bind(wxEVT_TEXT, &CDlgTesteeSearch::OnPattern, this, id);
  Bind(wxEVT_CHECKBOX, &CDlgTesteeSearch::OnPattern, this, kIdIgnoreCase);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnSearch, this, kIdSearch);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnMark, this, kIdMarkAll);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnMark, this, kIdUnmarkAll);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnFilter, this, kIdFilterMarked);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnFilter, this, kIdFilterSelected);
  Bind(wxEVT_BUTTON, &CDlgTesteeSearch::OnOk, this, wxID_OK);
  Bind(QEL_EVT_NOTIFY, &CDlgTesteeSearch::OnNotify, this);
}

// A project with an empty path counts as none: StartSearch does nothing, and the enables are
// computed as without a project.
bool CDlgTesteeSearch::HasProject() const { return m_projectRef && !m_projectRef->GetPath().empty(); }

// All enables come from m_search.Enables, and its patterns flag covers the list as well as the
// pattern fields; focus moves to the Id pattern only when asked and only when it is enabled.
void CDlgTesteeSearch::UpdateControls(bool focusPattern) {
  const CTesteeSearchEnables e = m_search.Enables(HasProject());
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_idPattern, m_codeCtrl, m_surnameCtrl, m_ignoreCaseCtrl, m_list})
    w->Enable(e.patterns);
  FindWindow(kIdSearch)->Enable(e.search);
  FindWindow(wxID_OK)->Enable(e.ok);
  FindWindow(kIdMarkAll)->Enable(e.markAll);
  FindWindow(kIdUnmarkAll)->Enable(e.unmarkAll);
  FindWindow(kIdFilterMarked)->Enable(e.filterMarked);
  FindWindow(kIdFilterSelected)->Enable(e.filterSelected);
  FindWindow(kIdFound)->SetLabel(m_search.FoundText());
  FindWindow(kIdMarked)->SetLabel(m_search.MarkedText());
  m_selectedCtrl->ChangeValue(ToWx(m_search.Selected()));
  if (focusPattern && e.patterns) m_idPattern->SetFocus();
}

void CDlgTesteeSearch::TakePatterns() {
  m_search.SetPatterns(m_idPattern->GetValue().utf8_string(), m_codeCtrl->GetValue().utf8_string(),
                       m_surnameCtrl->GetValue().utf8_string(), m_ignoreCaseCtrl->GetValue());
}

// m_filling is nonzero while StartSearch rewrites the Id pattern, so that write is not taken back
// as typed patterns.
void CDlgTesteeSearch::OnPattern(wxCommandEvent&) {
  if (m_filling) return;
  TakePatterns();
  UpdateControls(false);
}

// The order matters: the typed patterns are taken before BeginSearch builds the filter, the Id
// field is then shown as m_search holds it, and Fill's result goes to SearchFound before the list
// width and the controls are updated.
void CDlgTesteeSearch::StartSearch() {
  if (!HasProject()) return;
  TakePatterns();
  const CTesteeFilter& filter = m_search.BeginSearch();
  ++m_filling;
  m_idPattern->ChangeValue(ToWx(m_search.IdPattern()));
  m_search.SearchFound(m_list->Fill(&m_projectRef->GetData(), &filter, -1));
  --m_filling;
  WidenToColumns();
  UpdateControls(true);
}

// Example: columns of 120, 200 and 180 give 500, so wanted is 560; a list 600 wide is left alone,
// but at 540 its minimum width becomes 560 and the dialog grows to its best size, never shrinking
// in either direction.
void CDlgTesteeSearch::WidenToColumns() {
  int columns = 0;
  for (int c = 0; c < m_list->GetColumnCount(); ++c) columns += m_list->GetColumnWidth(c);
  // Room for the check boxes and a scroll bar.
  const int wanted = columns + kListMargin;
  if (wanted <= m_list->GetSize().GetWidth()) return;
  m_list->SetMinSize(wxSize(wanted, m_list->GetMinSize().GetHeight()));
  const wxSize best = GetBestSize();
  const wxSize now = GetSize();
  SetSize(wxSize(std::max(now.GetWidth(), best.GetWidth()), std::max(now.GetHeight(), best.GetHeight())));
  Layout();
}

void CDlgTesteeSearch::OnSearch(wxCommandEvent&) { StartSearch(); }

// The payload is the row, and codes are matched against the list's own event codes. Selection sets
// the selected key, and a check change recounts every checked row. A double click on a found row
// with a key selects it and ends with OK; with nothing found it starts a search instead. Other
// codes return without refreshing the controls.
void CDlgTesteeSearch::OnNotify(CQelNotifyEvent& event) {
  const int code = event.GetCode();
  const int row = static_cast<int>(event.GetPayload());
  const int32_t* codes = m_list->m_eventCodes;
  if (code == codes[CListCtrlQel::kEventSelected]) {
    m_search.Select(m_list->GetKey(row));
  } else if (code == codes[CListCtrlQel::kEventChecked] || code == codes[CListCtrlQel::kEventUnchecked]) {
    m_search.SetMarkedCount(m_list->CountCheckedRows());
  } else if (code == codes[CListCtrlQel::kEventDblClk]) {
    if (m_search.FoundCount() > 0) {
      const std::string key = m_list->GetKey(row);
      if (key.empty()) return;
      m_search.Select(key);
      UpdateControls(false);
      FinishDialog(this, wxID_OK);
      return;
    }
    StartSearch();
    return;
  } else {
    return;
  }
  UpdateControls(false);
}

// Checks or unchecks every row, then takes the marked count from the list itself rather than
// assuming all or none.
void CDlgTesteeSearch::OnMark(wxCommandEvent& event) {
  const bool mark = event.GetId() == kIdMarkAll;
  for (int r = 0; r < m_list->GetItemCount(); ++r) m_list->SetRowCheck(r, mark, false);
  m_search.SetMarkedCount(m_list->CountCheckedRows());
  UpdateControls(false);
}

void CDlgTesteeSearch::OnFilter(wxCommandEvent& event) {
  const CTesteeFilter* filter = nullptr;
  // The marked filter is built from the keys of the checked rows, and the selected filter from
  // m_search's selection; both live in m_search.
  if (event.GetId() == kIdFilterMarked) {
    std::vector<std::string> marked;
    for (int r = 0; r < m_list->GetItemCount(); ++r)
      if (m_list->IsRowChecked(r)) marked.push_back(m_list->GetKey(r));
    filter = &m_search.FilterByMarked(marked);
  } else {
    filter = &m_search.FilterBySelected();
  }
  // Sent, not queued: handled while the filter lives (the dialog stays open).
  SendNotify(m_parent, kNotifyFilterTree, reinterpret_cast<intptr_t>(filter));
}

// For each checked row, every row of the caller's list with the same key is checked; rows there
// are only ever checked, never unchecked. Without a mark list, OK just ends the dialog.
void CDlgTesteeSearch::OnOk(wxCommandEvent&) {
  if (m_markList) {
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
      if (!m_list->IsRowChecked(r)) continue;
      const std::string key = m_list->GetKey(r);
      for (int c = 0; c < m_markList->GetItemCount(); ++c)
        if (m_markList->GetKey(c) == key) m_markList->SetRowCheck(c, true, false);
    }
  }
  FinishDialog(this, wxID_OK);
}

}  // namespace qel
