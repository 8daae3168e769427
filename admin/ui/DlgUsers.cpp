/*
 * Builds the users list dialog, the comparison dialog and PickUserFromList, which shows the list
 * and copies out the chosen user. Both dialogs copy their user vectors, fill CListCtrlUsers
 * controls from those copies and widen the lists to their columns. Each shows a red notice when
 * there is something to point out. The list dialog takes a choice on OK or on a double click,
 * which reaches it as a notify event. The comparison marks rows from CompareUsers and closes with
 * OK on a double click in either list.
 */
#include "admin/ui/DlgUsers.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "admin/UserForm.h"
#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "ui/IconIndex.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

constexpr int kBorder = 8;
constexpr int kGap = 4;
// Default and minimum list size; FitToColumns can only widen from it.
constexpr int kListWidth = 520;
constexpr int kListHeight = 200;

// Creates the list on parent at the default size and stores owner in the list's m_keyList.
CListCtrlUsers* MakeUsersList(wxWindow* parent, int id, wxWindow* owner) {
  auto* list = new CListCtrlUsers;
  list->Create(parent, id, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  list->m_keyList.m_ownerWindow = owner;
  list->SetColumns(false);
  return list;
}

// A list as wide as its columns (at least the default width).
void FitToColumns(wxListCtrl& list) {
  int width = 0;
  for (int c = 0; c < list.GetColumnCount(); ++c) width += list.GetColumnWidth(c);
  // Room for a vertical scroll bar. For example, columns totalling 600 give a minimum width of
  // 630, while columns totalling 300 give the default 520.
  constexpr int kScrollBarRoom = 30;
  list.SetMinSize(wxSize(std::max(width + kScrollBarRoom, kListWidth), kListHeight));
}

wxStaticText* MakeNotice(wxWindow* parent, int id, const std::string& text) {
  auto* notice = new wxStaticText(parent, id, ToWx(text));
  notice->SetForegroundColour(*wxRED);
  return notice;
}

// Marks the rows of the list by the comparison; marked rows are selected.
void ShowMarks(CListCtrlUsers& list, const CUsersComparison& comparison) {
  // Marks are indexed like rows, so the list must have been filled from the same vector that was
  // passed first to CompareUsers.
  for (size_t i = 0; i < comparison.marks.size(); ++i) {
    const int row = static_cast<int>(i);
    switch (comparison.marks[i]) {
      case UserMark::kDiffers:
        list.SetRowImage(row, kIconUserDiffers);
        list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        break;
      case UserMark::kMissing:
        list.SetRowImage(row, kIconUserMissing);
        list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        break;
      // Unmarked rows keep their image and their selection state.
      case UserMark::kNone:
        break;
    }
  }
}

}  // namespace

// ---- the users list ---------------------------------------------------------------------------

CDlgUsers::CDlgUsers(wxWindow* parent, const std::vector<CUserRecord>& users, const std::string* projectName,
                     bool viewOnly, const std::string& idToFind)
    : wxDialog(parent, wxID_ANY, "Qel Users Available", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_users(users),
      m_viewOnly(viewOnly) {
  // The dialog itself is the owner, so the list's notify events reach OnNotify.
  m_list = MakeUsersList(this, kIdList, this);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(new wxStaticText(this, wxID_ANY, "Total users:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
  bottom->Add(new wxStaticText(this, kIdCount, ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  bottom->Add(MakeNotice(this, kIdNotice, UsersListNotice(viewOnly, idToFind)), 0, wxALIGN_CENTER_VERTICAL);
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, kBorder);
  bottom->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_list, 1, wxEXPAND | wxALL, kBorder);
  top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  SetSizer(top);

  // Fill's result is clamped at 0, so a negative result shows as 0 users.
  const int count = std::max(m_list->Fill(&m_users, -1), 0);
  FitToColumns(*m_list);
  FindWindow(kIdCount)->SetLabel(wxString::Format("%d", count));
  const std::string source = UserSourceName(projectName ? *projectName : std::string(), projectName != nullptr);
  SetTitle(ToWx(UsersListCaption(source, idToFind)));
  // The search runs over m_users, the copy the list was filled from, so the index matches the list
  // row.
  m_foundRow = FindUserRow(m_users, idToFind);
  if (m_foundRow >= 0) {
    m_list->SetRowImage(m_foundRow, kIconUserDiffers);
    m_list->SelectRow(m_foundRow);
  }
  // Whether the notice shows depends on view-only, the count and whether the Id was found.
  FindWindow(kIdNotice)->Show(UsersListNoticeShown(viewOnly, count, m_foundRow >= 0));
  // OK is hidden in view-only lists. It starts disabled until a selection notice enables it.
  FindWindow(wxID_OK)->Show(!viewOnly);
  FindWindow(wxID_OK)->Enable(false);
  SetIcons(AdminWindowIcons(AdminIcon::kUsers));
  // Layout and then Fit, so the dialog takes the size of the widened lists.
  Layout();
  Fit();

  Bind(QEL_EVT_NOTIFY, &CDlgUsers::OnNotify, this);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(); }, wxID_OK);
}

// A row out of range, including -1 before any choice, gives null.
const CUserRecord* CDlgUsers::GetChosenUser() const {
  return m_chosenRow >= 0 && static_cast<size_t>(m_chosenRow) < m_users.size()
             ? &m_users[static_cast<size_t>(m_chosenRow)]
             : nullptr;
}

// Both OK and a double click come here. A view-only list, or no selected row, leaves the dialog
// open.
void CDlgUsers::Choose() {
  if (m_viewOnly) return;
  const int row = m_list->GetSelectedRow();
  if (row < 0) return;
  m_chosenRow = row;
  FinishDialog(this, wxID_OK);
}

void CDlgUsers::OnNotify(CQelNotifyEvent& event) {
  // Event codes belong to each list, so they are compared against this list's table.
  if (event.GetCode() == m_list->m_eventCodes[CListCtrlQel::kEventSelected]) {
    FindWindow(wxID_OK)->Enable(m_list->GetSelectedRow() >= 0);
  } else if (event.GetCode() == m_list->m_eventCodes[CListCtrlQel::kEventDblClk]) {
    Choose();
  }
}

// Shows a list that is not view-only and looks for no Id. Cancel, or no chosen user, returns false
// and leaves chosen untouched.
bool PickUserFromList(wxWindow* parent, const std::vector<CUserRecord>& users, const std::string* projectName,
                      CUserRecord* chosen) {
  CDlgUsers dialog(parent, users, projectName, false, std::string());
  if (dialog.ShowModal() != wxID_OK || !dialog.GetChosenUser()) return false;
  *chosen = *dialog.GetChosenUser();
  return true;
}

// ---- the comparison -----------------------------------------------------------------------------

CDlgUsersCompare::CDlgUsersCompare(wxWindow* parent, const std::vector<CUserRecord>& first,
                                   const std::vector<CUserRecord>& second, bool projectAgainstWorkstation,
                                   const std::string& captionName, const std::string& labelName)
    : wxDialog(parent, wxID_ANY, "Compare users", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_first(first),
      m_second(second) {
  // Both lists are owned by the dialog, so their double clicks reach OnNotify.
  m_firstList = MakeUsersList(this, kIdFirstList, this);
  m_secondList = MakeUsersList(this, kIdSecondList, this);
  auto* lists = new wxBoxSizer(wxVERTICAL);
  lists->Add(new wxStaticText(this, kIdFirstLabel, "Qel workstation users"), 0, wxBOTTOM, kGap);
  lists->Add(m_firstList, 1, wxEXPAND | wxBOTTOM, kBorder);
  // An empty labelName leaves the second label blank.
  lists->Add(
      new wxStaticText(this, kIdSecondLabel, labelName.empty() ? wxString() : ToWx("Project " + labelName + " users")),
      0, wxBOTTOM, kGap);
  lists->Add(m_secondList, 1, wxEXPAND);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(new wxStaticText(this, wxID_ANY, "Users:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
  bottom->Add(new wxStaticText(this, kIdCount, ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
  bottom->Add(MakeNotice(this, kIdNotice, projectAgainstWorkstation ? kUsersDifferNotice : kDuplicateUserNotice), 0,
              wxALIGN_CENTER_VERTICAL);
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, kBorder);
  bottom->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(lists, 1, wxEXPAND | wxALL, kBorder);
  top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  SetSizer(top);

  m_firstList->Fill(&m_first, -1);
  m_secondList->Fill(&m_second, -1);
  FitToColumns(*m_firstList);
  FitToColumns(*m_secondList);
  SetTitle(ToWx(UsersCompareCaption(captionName, projectAgainstWorkstation)));
  // The flag flips the order of the comparison, and the marks go on the list filled from the
  // vector passed first. For example, project against workstation marks m_secondList.
  const CUsersComparison comparison =
      projectAgainstWorkstation ? CompareUsers(m_second, m_first) : CompareUsers(m_first, m_second);
  ShowMarks(projectAgainstWorkstation ? *m_secondList : *m_firstList, comparison);
  m_differences = comparison.differences;
  // Shows workstation count over project count, for example 12/9.
  FindWindow(kIdCount)->SetLabel(
      wxString::Format("%d/%d", static_cast<int>(m_first.size()), static_cast<int>(m_second.size())));
  // The notice shows only when the comparison found at least one difference.
  FindWindow(kIdNotice)->Show(m_differences > 0);
  // OK never shows here; only a double click in either list ends the dialog with wxID_OK.
  FindWindow(wxID_OK)->Hide();
  FindWindow(wxID_OK)->Enable(false);
  SetIcons(AdminWindowIcons(AdminIcon::kUsers));
  Layout();
  Fit();
  Bind(QEL_EVT_NOTIFY, &CDlgUsersCompare::OnNotify, this);
}

void CDlgUsersCompare::OnNotify(CQelNotifyEvent& event) {
  // A double click in either list closes the dialog; other notices are ignored.
  const bool first = event.GetCode() == m_firstList->m_eventCodes[CListCtrlQel::kEventDblClk];
  const bool second = event.GetCode() == m_secondList->m_eventCodes[CListCtrlQel::kEventDblClk];
  if (first || second) FinishDialog(this, wxID_OK);
}

}  // namespace qel
