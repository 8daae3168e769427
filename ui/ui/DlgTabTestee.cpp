/*
 * Builds and runs the Testees page: the testee codes of the working project with a grid of buttons
 * beside them, and the testees over the group's whole width with two button rows below. The
 * current code and testee are kept as keys (m_code, m_testeeId), not rows, and HasCodeRow and
 * HasTesteeRow check them against the lists' key lists before use. The lists are filled from the
 * page services' project data, and only while there is a project reference. New and Edit run the
 * page services' dialogs, guarded by MayChangeProject and RecordOpen. After a successful write,
 * TellWritten notifies the tree and the view. Refresh notices from the view refill the lists that
 * their flags name.
 */
#include "ui/ui/DlgTabTestee.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "ui/MainWindowRules.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/PageControls.h"
#include "ui/ui/PageServices.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
// The page fits the room the main window gives it on a 1024 x 768 screen
// with each list showing five rows; the testee list takes the rest of the
// height. The code list's buttons stand beside it, two by two.
constexpr int kListMinWidth = 300;
constexpr int kListRows = 5;
constexpr int kCodeButtonColumns = 2;

// The lists' notify codes: double click 300 and selection 320, plus the list's kind.
constexpr int kListDblClk = 300;
constexpr int kListSelected = 320;
constexpr int kNotifyDblClkTestee = kListDblClk + kListKindTestees;
constexpr int kNotifyDblClkCode = kListDblClk + kListKindTesteeCodes;
constexpr int kNotifySelectedTestee = kListSelected + kListKindTestees;
constexpr int kNotifySelectedCode = kListSelected + kListKindTesteeCodes;

const PageButtonDef kCodeButtons[] = {
    {CDlgTabTestee::kIdCodeNew, "New", "Add new testee code into working project"},
    {CDlgTabTestee::kIdCodeEdit, "Edit", "Edit existing testee code's data in working project"},
    {CDlgTabTestee::kIdCodeDelete, "Delete", "Remove selected testee code from working project"},
    {CDlgTabTestee::kIdCodesHelp, "Help", ""},
};

// In two rows below the testee list, which keeps the page's whole width for
// its columns.
const PageButtonDef kTesteeButtons[] = {
    {CDlgTabTestee::kIdTesteeNew, "New", "Add new testee into working project"},
    {CDlgTabTestee::kIdTesteeEdit, "Edit", "Edit some existing testee's data in working project"},
    {CDlgTabTestee::kIdTesteeDelete, "Delete", "Remove selected testee from working project"},
    {CDlgTabTestee::kIdSearch, "Search", "Find existing testee in working project"},
};
// The second row of testee buttons, placed under the first.
const PageButtonDef kTesteeMoreButtons[] = {
    {CDlgTabTestee::kIdFilterTree, "<- Filter tree", "Filter working project tree for selected testee"},
    {CDlgTabTestee::kIdHistory, "Testees history",
     "View list of old data of testees (history of changes) in working project"},
    {CDlgTabTestee::kIdChanges, "Testee changes", "View list of changes of selected testee in working project"},
    {CDlgTabTestee::kIdTesteesHelp, "Help", ""},
};

// Returns null when there are no services. Callers ask again each time and do not keep the
// pointer.
const CProjectData* ProjectData() {
  IPageServices* services = GetPageServices();
  return services ? services->GetProjectData() : nullptr;
}

}  // namespace

// No controls exist until CreatePage runs, so the refill and update methods do nothing before
// then.
CDlgTabTestee::CDlgTabTestee() : CDlgTab(kTemplateId) {}

bool CDlgTabTestee::CreatePage(wxWindow* parent) {
  if (!CDlgTab::CreatePage(parent)) return false;
  auto* page = new wxBoxSizer(wxVERTICAL);

  // The code list, of a few short columns, with its buttons beside it; the
  // testee list over the group's whole width, its buttons in rows below it.
  m_codesGroup = new wxStaticBox(this, kIdCodesGroup, "Testee codes in project");
  auto* codes = new wxStaticBoxSizer(m_codesGroup, wxHORIZONTAL);
  m_codesCtrl = new CListCtrlTesteeCodes;
  m_codesCtrl->Create(m_codesGroup, kIdCodes);
  m_codesCtrl->SetToolTip("Full list of testee codes available in working project");
  m_codesCtrl->m_keyList.m_ownerWindow = this;
  m_codesCtrl->SetColumns(false);
  m_codesCtrl->SetMinSize(wxSize(kListMinWidth, m_codesCtrl->HeightForRows(kListRows)));
  codes->Add(m_codesCtrl, 1, wxEXPAND | wxALL, kBorder);
  codes->Add(MakeButtonGrid(m_codesGroup, kCodeButtons, std::size(kCodeButtons), kCodeButtonColumns), 0,
             wxTOP | wxRIGHT | wxBOTTOM, kBorder);
  // Proportion 0 keeps the code group at its minimum height, so only the testee group grows with
  // the page.
  page->Add(codes, 0, wxEXPAND | wxALL, kBorder);

  m_testeesGroup = new wxStaticBox(this, kIdTesteesGroup, "Testees in project");
  auto* testees = new wxStaticBoxSizer(m_testeesGroup, wxVERTICAL);
  m_testeesCtrl = new CListCtrlTestees;
  m_testeesCtrl->Create(m_testeesGroup, kIdTestees);
  m_testeesCtrl->SetToolTip("Full list of testees available in working project");
  m_testeesCtrl->m_keyList.m_ownerWindow = this;
  m_testeesCtrl->SetColumns(false);
  m_testeesCtrl->SetMinSize(wxSize(kListMinWidth, m_testeesCtrl->HeightForRows(kListRows)));
  testees->Add(m_testeesCtrl, 1, wxEXPAND | wxALL, kBorder);
  testees->Add(MakeButtonRow(m_testeesGroup, kTesteeButtons, std::size(kTesteeButtons)), 0, wxLEFT | wxRIGHT | wxBOTTOM,
               kBorder);
  testees->Add(MakeButtonRow(m_testeesGroup, kTesteeMoreButtons, std::size(kTesteeMoreButtons)), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
  page->Add(testees, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);

  SetSizer(page);
  Bind(wxEVT_BUTTON, &CDlgTabTestee::OnButton, this);
  // Codes are filled before testees, so UpdateControls sees both keys and both counts already set.
  RefillCodes();
  RefillTestees();
  UpdateControls();
  return true;
}

// The key and count are cleared first, so with no list, no project reference, or no data the page
// shows no testee and a count of 0. A Fill result of 0 or less leaves the count 0 and the key
// empty; otherwise the key is the list's current key after filling.
void CDlgTabTestee::RefillTestees() {
  m_testeeId.clear();
  m_testeeCount = 0;
  if (!m_testeesCtrl) return;
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  if (!data) {
    m_testeesCtrl->ResetRows();
    return;
  }
  const int rows = m_testeesCtrl->Fill(data, nullptr, -1);
  if (rows > 0) {
    m_testeeCount = rows;
    m_testeeId = m_testeesCtrl->m_keyList.m_currentKey;
  }
}

// Works like RefillTestees, but on the code list.
void CDlgTabTestee::RefillCodes() {
  m_code.clear();
  m_codeCount = 0;
  if (!m_codesCtrl) return;
  const CProjectData* data = m_projectRef ? ProjectData() : nullptr;
  if (!data) {
    m_codesCtrl->ResetRows();
    return;
  }
  const int rows = m_codesCtrl->Fill(data, -1);
  if (rows > 0) {
    m_codeCount = rows;
    m_code = m_codesCtrl->m_keyList.m_currentKey;
  }
}

void CDlgTabTestee::Refresh() {
  RefillCodes();
  RefillTestees();
  UpdateControls();
}

// A key counts only while it is still among the list's keys. After a refill that drops the testee,
// the stale m_testeeId makes this false.
bool CDlgTabTestee::HasTesteeRow() const {
  return !m_testeeId.empty() && m_testeesCtrl && m_testeesCtrl->m_keyList.m_keys.Find(m_testeeId.c_str()) >= 0;
}

bool CDlgTabTestee::HasCodeRow() const {
  return !m_code.empty() && m_codesCtrl && m_codesCtrl->m_keyList.m_keys.Find(m_code.c_str()) >= 0;
}

// anyChanges asks for the change count without a testee id. testeeChanges asks with the current
// id, and only when hasTestee is true. Both stay at their defaults while no project is open.
TesteesPageState CDlgTabTestee::GetState() const {
  TesteesPageState s;
  s.running = IsAnyRunInProgress();
  s.ready = IsProjectReady();
  s.loggedIn = IsUserLoggedIn();
  s.cfrMode = kCfrMode;
  s.mayDelete = IsCurrentUserType1();
  s.open = m_projectRef && m_projectRef->IsOpen();
  s.cfrProject = m_projectRef && m_projectRef->IsOpenCfr();
  s.hasTestee = HasTesteeRow();
  s.hasCode = HasCodeRow();
  if (const CProjectData* data = s.open ? ProjectData() : nullptr) {
    s.anyChanges = data->GetTesteeChangeCount(nullptr) > 0;
    s.testeeChanges = s.hasTestee && data->GetTesteeChangeCount(m_testeeId.c_str()) > 0;
  }
  s.testeeCount = m_testeeCount;
  s.codeCount = m_codeCount;
  return s;
}

// Does nothing before CreatePage. The Help buttons do not go through the rules.
void CDlgTabTestee::UpdateControls() {
  if (!m_codesCtrl) return;
  const TesteesPageControls c = TesteesPageRules(GetState());
  ApplyPageButton(FindWindow(kIdCodeNew), c.codeNew);
  ApplyPageButton(FindWindow(kIdCodeEdit), c.codeEdit);
  ApplyPageButton(FindWindow(kIdCodeDelete), c.codeDelete);
  ApplyPageButton(FindWindow(kIdHistory), c.history);
  ApplyPageButton(FindWindow(kIdChanges), c.changes);
  ApplyPageButton(FindWindow(kIdTesteeNew), c.testeeNew);
  ApplyPageButton(FindWindow(kIdTesteeEdit), c.testeeEdit);
  ApplyPageButton(FindWindow(kIdFilterTree), c.filterTree);
  ApplyPageButton(FindWindow(kIdSearch), c.search);
  ApplyPageButton(FindWindow(kIdTesteeDelete), c.testeeDelete);
  m_codesCtrl->Enable(c.codeListEnabled);
  m_testeesCtrl->Enable(c.testeeListEnabled);
  m_codesGroup->SetLabel(wxString::FromUTF8(c.codeCaption));
  m_testeesGroup->SetLabel(wxString::FromUTF8(c.testeeCaption));
  Layout();
}

// A menu command is allowed only when the button it stands for is both shown and enabled. Every
// other command, and any command before the page is built, is refused.
bool CDlgTabTestee::AllowsCommand(int command) const {
  if (!m_codesCtrl) return false;
  const TesteesPageControls c = TesteesPageRules(GetState());
  switch (command) {
    case kCmdTesteeNew:
      return c.testeeNew.shown && c.testeeNew.enabled;
    case kCmdTesteeNewCode:
      return c.codeNew.shown && c.codeNew.enabled;
    default:
      return false;
  }
}

// Checks again here, so that the menu route follows the same rules as the buttons.
void CDlgTabTestee::DoCommand(int command) {
  if (!AllowsCommand(command)) return;
  if (command == kCmdTesteeNew) NewTestee();
  if (command == kCmdTesteeNewCode) NewTesteeCode();
}

// m_recordOpen refuses a second record dialog while one is open. Services, an open and ready
// project, and no running run are also required.
bool CDlgTabTestee::MayChangeProject() const {
  return !m_recordOpen && !IsAnyRunInProgress() && m_projectRef && m_projectRef->IsOpen() && IsProjectReady() &&
         GetPageServices();
}

namespace {

// Marks a record dialog of the page open while it lives.
class RecordOpen {
 public:
  // The flag is set on construction and cleared by the destructor on every return path, including
  // the early return after a cancelled dialog.
  explicit RecordOpen(bool& open) : m_open(open) { m_open = true; }
  ~RecordOpen() { m_open = false; }
  RecordOpen(const RecordOpen&) = delete;
  RecordOpen& operator=(const RecordOpen&) = delete;

 private:
  bool& m_open;
};

}  // namespace

// Returns 0 when there is no view or tree window. TellWritten treats a 0 reply to the relabel
// request as no score refresh.
intptr_t CDlgTabTestee::SendToTree(int code, intptr_t payload) {
  wxWindow* tree = m_view ? m_view->GetTreeWindow() : nullptr;
  return tree ? SendNotify(tree, code, payload) : 0;
}

// The order matters: users are refreshed first, then the relabel runs (a nonzero reply adds
// kRefreshScores to the view flags), then the view is notified, and the given tree list is
// refreshed last. A treeCode of 0 skips that last step.
void CDlgTabTestee::TellWritten(const PageWriteNotice& notice, int treeCode, bool relabel) {
  int flags = notice.viewFlags;
  if (notice.treeUsers) SendToTree(kTreeRefreshUsers, 0);
  if (relabel && SendToTree(kTreeRelabelTestees, 0) != 0) flags |= kRefreshScores;
  NotifyView(flags);
  if (treeCode) SendToTree(treeCode, 0);
}

// The key starts empty and the dialog fills it in. On success it becomes the current code and the
// tree's code list is refreshed; a cancel changes nothing.
void CDlgTabTestee::NewTesteeCode() {
  if (!MayChangeProject()) return;
  const RecordOpen open(m_recordOpen);
  std::string code;
  bool usersAdded = false;
  if (!GetPageServices()->EditTesteeCode(this, &code, &usersAdded)) return;
  m_code = code;
  TellWritten(TesteeCodeWrittenNotice(usersAdded), kTreeRefreshCodes, false);
}

// The current key is handed to the dialog and m_code is left as it was. The tree gets no list
// refresh here, because treeCode is 0.
void CDlgTabTestee::EditTesteeCode() {
  if (!MayChangeProject() || !HasCodeRow()) return;
  const RecordOpen open(m_recordOpen);
  std::string code = m_code;
  bool usersAdded = false;
  if (!GetPageServices()->EditTesteeCode(this, &code, &usersAdded)) return;
  TellWritten(TesteeCodeWrittenNotice(usersAdded), 0, false);
}

void CDlgTabTestee::NewTestee() {
  if (!MayChangeProject()) return;
  const RecordOpen open(m_recordOpen);
  std::string testee;
  bool usersAdded = false;
  bool datesChanged = false;
  if (!GetPageServices()->EditTestee(this, &testee, &usersAdded, &datesChanged)) return;
  m_testeeId = testee;
  TellWritten(TesteeWrittenNotice(usersAdded), kTreeRefreshTestees, false);
}

// Passes relabel true, so the tree relabels testees and may add a score refresh to the view flags.
void CDlgTabTestee::EditTestee() {
  if (!MayChangeProject() || !HasTesteeRow()) return;
  const RecordOpen open(m_recordOpen);
  std::string testee = m_testeeId;
  bool usersAdded = false;
  bool datesChanged = false;
  if (!GetPageServices()->EditTestee(this, &testee, &usersAdded, &datesChanged)) return;
  TellWritten(TesteeWrittenNotice(usersAdded), 0, true);
}

// Needs only a project reference and services, not MayChangeProject. The found testee becomes
// current and is scrolled into view.
void CDlgTabTestee::SearchTestee() {
  IPageServices* services = GetPageServices();
  if (!m_projectRef || !services) return;
  std::string selected;
  if (!services->SearchTestee(this, m_testeesCtrl, &selected)) return;
  m_testeeId = selected;
  m_testeesCtrl->EnsureRowVisibleByKey(m_testeeId.c_str(), true);
  UpdateControls();
}

// The filter lives in a member because only its address travels with the posted notice, so it must
// outlive this call. An empty m_testeeId is sent as it is.
void CDlgTabTestee::FilterTree() {
  m_filter = CTesteeFilter();
  m_filter.m_testee = m_testeeId;
  m_filter.m_wholeMatch = 0;
  PostNotify(this, kNotifyFilterTestees, reinterpret_cast<intptr_t>(&m_filter));
}

void CDlgTabTestee::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdCodeNew:
      NewTesteeCode();
      break;
    case kIdCodeEdit:
      EditTesteeCode();
      break;
    case kIdTesteeNew:
      NewTestee();
      break;
    case kIdTesteeEdit:
      EditTestee();
      break;
    case kIdSearch:
      SearchTestee();
      break;
    case kIdFilterTree:
      FilterTree();
      break;
    case kIdHistory:
      // The history needs only a project reference; the changes below also need a current testee
      // that is still in the list.
      if (GetPageServices() && m_projectRef) GetPageServices()->ShowTesteeHistory(this);
      break;
    case kIdChanges:
      if (GetPageServices() && m_projectRef && HasTesteeRow()) GetPageServices()->ShowTesteeChanges(this, m_testeeId);
      break;
    case kIdTesteesHelp:
      ShowPageHelp(this, kHelpText, "Testees help");
      break;
    case kIdCodesHelp:
      ShowPageHelp(this, kCodesHelpText, "Testee codes help");
      break;
    default:
      // Both Delete buttons have no action.
      event.Skip();
      break;
  }
}

// For list notices the payload is a row; for a refresh notice it is a set of flags. Only the
// refresh notice sets a result.
void CDlgTabTestee::OnNotify(CQelNotifyEvent& event) {
  const int row = static_cast<int>(event.GetPayload());
  switch (event.GetCode()) {
    case kNotifyRefreshViews: {
      const intptr_t flags = event.GetPayload();
      if (flags & kRefreshTesteeCodes) RefillCodes();
      if (flags & kRefreshTestees) RefillTestees();
      // Controls are updated once, and only when either flag was set.
      if (flags & (kRefreshTestees | kRefreshTesteeCodes)) UpdateControls();
      event.SetResult(0);
      return;
    }
    case kNotifyDblClkTestee:
      // A double click makes the clicked row current, even when EditTestee then refuses because a
      // dialog is open or the project may not be changed.
      if (row >= 0 && row < m_testeesCtrl->GetItemCount()) {
        m_testeeId = m_testeesCtrl->GetKey(row);
        EditTestee();
      }
      return;
    case kNotifyDblClkCode:
      if (row >= 0 && row < m_codesCtrl->GetItemCount()) {
        m_code = m_codesCtrl->GetKey(row);
        EditTesteeCode();
      }
      return;
    case kNotifySelectedTestee:
      m_testeeId = m_testeesCtrl->GetKey(row);
      UpdateControls();
      return;
    // The selection only moves the key; the controls then follow the new state.
    case kNotifySelectedCode:
      m_code = m_codesCtrl->GetKey(row);
      UpdateControls();
      return;
    default:
      CDlgTab::OnNotify(event);
  }
}

}  // namespace qel
