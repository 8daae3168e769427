/*
 * One dialog serves every project operation, chosen by its mode: properties, users list, open by
 * browsing or by a stored path, create, compact, change password, and convert to CFR. m_form holds
 * the field values and decides the layout, validation, caption and info text. The dialog copies
 * values into the controls with ShowFields, reads them back with TakeFields, and shows or hides
 * controls as m_form.Layout() asks. Start runs first and may finish a stored path without showing
 * anything; Run shows the dialog modally only when Start left 0. The program windows behind the
 * detail buttons come from a registry filled by SetProjectWindow.
 */
#include "admin/ui/DlgProject.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>

#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "common/AtomicFile.h"
#include "common/FileTitle.h"
#include "common/FilesInUse.h"
#include "common/Prompt.h"
#include "common/ui/WxProgress.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "core/text/DateTimeText.h"
#include "project/DocProject.h"
#include "project/QelProject.h"
#include "ui/ui/ChooserFit.h"

namespace qel {

namespace {

constexpr int kFieldWidth = 320;
constexpr int kCommentHeight = 60;
constexpr int kGap = 8;
constexpr int kInfoWrap = 640;  // the texts break their own lines; only longer ones wrap

const CControlTip kTips[] = {
    {CDlgProject::kIdPath, "Path of the existing Qel project file"},
    {CDlgProject::kIdBrowse, "Select existing Qel project file"},
    {CDlgProject::kIdPassword, "Password of the existing project (empty when it has none)"},
    {CDlgProject::kIdNewPath, "Path of the new Qel project file"},
    {CDlgProject::kIdBrowseNew, "Select path of the new Qel project file"},
    {CDlgProject::kIdNewPassword, "New password (empty: the project has none)"},
    {CDlgProject::kIdConfirmation, "Type the new password again"},
    {CDlgProject::kIdInstitute, "Department or institute owning the project"},
    {CDlgProject::kIdComment, "Comment of the project"},
    {CDlgProject::kIdDetails, "Details of the project file and of what it holds"},
    {CDlgProject::kIdModels, "Models stored in the project"},
    {CDlgProject::kIdTestees, "Testees of the project"},
    {CDlgProject::kIdAssessments, "Assessments of the project"},
    {CDlgProject::kIdScores, "Scores of the project"},
    {CDlgProject::kIdUsers, "Users of the project"},
    {CDlgProject::kIdTesteesHistory, "Change history of the testees"},
    {CDlgProject::kIdScoresHistory, "Change history of the scores"},
    {wxID_OK, "Carry out and close this window"},
    {wxID_CANCEL, "Close this window"},
};

// Ties a button id and label to the program window it opens. kWindowButtons is walked when the
// buttons are built, bound, shown and handled, so an entry added there takes part in all four.
struct WindowButton {
  int id;
  const char* label;
  ProjectWindow window;
};
const WindowButton kWindowButtons[] = {
    {CDlgProject::kIdModels, "Models", ProjectWindow::kModels},
    {CDlgProject::kIdTestees, "Testees", ProjectWindow::kTestees},
    {CDlgProject::kIdAssessments, "Assessments", ProjectWindow::kAssessments},
    {CDlgProject::kIdScores, "Scores", ProjectWindow::kScores},
    {CDlgProject::kIdUsers, "Users", ProjectWindow::kUsers},
    {CDlgProject::kIdTesteesHistory, "Testees history", ProjectWindow::kTesteesHistory},
    {CDlgProject::kIdScoresHistory, "Scores history", ProjectWindow::kScoresHistory},
};

// The registry is a function-local static, so it exists at its first use from any caller. Setting
// an opener for a window replaces the earlier one.
std::map<ProjectWindow, ProjectWindowOpener>& Windows() {
  static std::map<ProjectWindow, ProjectWindowOpener> windows;
  return windows;
}

// The users list without an installed one: the project's users by Id and name.
void ListProjectUsers(wxWindow* parent, CQelProject& project) {
  wxArrayString rows;
  for (const CUserRecord& user : project.GetUsers()) {
    // Each row reads "Id  (First Surname)". For example, Id "u1" with names "A" and "B" gives "u1
    // (A B)".
    rows.Add(ToWx(user.m_id + "  (" + user.m_firstName + " " + user.m_surname + ")"));
  }
  wxSingleChoiceDialog dialog(parent, ToWx("Users of project " + project.GetName()), "Users", rows);
  // The list is only shown; the choice made in it is not read.
  dialog.ShowModal();
}

std::string FromWx(const wxTextCtrl* text) { return text->GetValue().utf8_string(); }

// A file that a new project would replace (a folder is no such file: the
// operation itself refuses it).
bool FileStands(const std::string& path) {
  struct stat st {};
  // A failed stat, such as no file at the path, counts as no file.
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void ShowWithLabel(wxWindow* parent, int labelId, wxWindow* control, bool shown) {
  // A label not found by its id is skipped; the control is shown or hidden regardless.
  if (wxWindow* label = parent->FindWindow(labelId)) label->Show(shown);
  control->Show(shown);
}

}  // namespace

// An empty opener removes the entry, so HasProjectWindow answers false and UpdateControls hides
// that window's button.
void SetProjectWindow(ProjectWindow which, ProjectWindowOpener opener) {
  if (opener) {
    Windows()[which] = std::move(opener);
  } else {
    Windows().erase(which);
  }
}

bool HasProjectWindow(ProjectWindow which) { return Windows().count(which) > 0; }

std::string ChooseProjectFile(wxWindow* parent, bool save, const std::string& current) {
  const wxString filter = wxString::Format("%s (%s)|%s||", kProjectFileKind, "*.qep", "*.qep");
  // Saving asks before overwriting an existing file; opening accepts only a file that exists.
  const long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog dialog(parent, save ? "New project file" : "Existing project file", wxEmptyString, ToWx(current), filter,
                      style);
  KeepOnScreen(dialog);
  // A cancelled chooser returns an empty path, which the callers treat as nothing chosen.
  if (dialog.ShowModal() != wxID_OK) return std::string();
  std::string path = dialog.GetPath().utf8_string();
  const std::string extension = std::string(".") + kProjectFileExtension;
  // When a saved name does not end in the project extension, the extension is added; for example,
  // "study" becomes "study" followed by it. The size check comes first so compare never starts
  // before the beginning of a short name.
  if (save && (path.size() < extension.size() ||
               path.compare(path.size() - extension.size(), extension.size(), extension) != 0)) {
    path += extension;
    // The chooser asked about the name without the extension.
    if (FileStands(path) && ShowPrompt(ReplaceFileQuestion(path), "Qel",
                                       kPromptYesNo | kPromptIconWarning | kPromptDefault2) != kAnswerYes) {
      return std::string();
    }
  }
  return path;
}

CDlgProject::CDlgProject(wxWindow* parent, CQelProject* project, ProjectDlgMode mode, const ITaskAvailability& tasks)
    : wxDialog(parent, wxID_ANY, "Project", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_form(mode, CQelProject::IsUserLoggedIn(), kCfrMode),
      m_ownProject(std::make_unique<CQelProject>(tasks)),
      m_projectRef(project),
      m_chooser(ChooseProjectFile) {
  // The controls exist before the form's values are set; they are copied into the controls in
  // Start.
  BuildControls();
  if (project) {
    CProjectFormFields& f = m_form.Fields();
    f.path = project->GetPath();
    f.password = project->GetPassword();
    m_form.SetProjectName(project->GetName());
    // The caller's project passes its kind to the form: whether it is open as CFR, and whether
    // testee changes or score changes are kept.
    m_form.SetProjectKind(project->IsOpenCfr(), project->GetTesteeChangeCount(nullptr) > 0,
                          project->GetScoreChangeTotal() > 0);
  }
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kProject));
  // Escape closes the dialog with wxID_CANCEL.
  SetEscapeId(wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CDlgProject::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgProject::OnBrowse, this, kIdBrowse);
  Bind(wxEVT_BUTTON, &CDlgProject::OnBrowseNew, this, kIdBrowseNew);
  for (const WindowButton& button : kWindowButtons) {
    Bind(wxEVT_BUTTON, &CDlgProject::OnWindowButton, this, button.id);
  }
  Bind(wxEVT_BUTTON, &CDlgProject::OnDetails, this, kIdDetails);
}

CDlgProject::~CDlgProject() {
  // The typed passwords do not outlive the dialog in its fields.
  for (wxTextCtrl* field : {m_passwordCtrl, m_newPassword, m_confirmation}) {
    if (field) field->ChangeValue(wxEmptyString);
  }
}

void CDlgProject::BuildControls() {
  auto edit = [this](int id, long style = 0) {
    return new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(kFieldWidth, -1), style);
  };
  m_info = new wxStaticText(this, kIdInfo, wxEmptyString);
  m_pathCtrl = edit(kIdPath);
  m_passwordCtrl = edit(kIdPassword, wxTE_PASSWORD);
  m_newPath = edit(kIdNewPath);
  m_newPassword = edit(kIdNewPassword, wxTE_PASSWORD);
  m_confirmation = edit(kIdConfirmation, wxTE_PASSWORD);
  m_instituteCtrl = edit(kIdInstitute);
  m_commentCtrl = new wxTextCtrl(this, kIdComment, wxEmptyString, wxDefaultPosition,
                                 wxSize(kFieldWidth, kCommentHeight), wxTE_MULTILINE);

  // Three columns per row: label, field and extra. Column 1 grows, so the fields widen with the
  // dialog.
  auto* grid = new wxFlexGridSizer(3, kGap / 2, kGap);
  grid->AddGrowableCol(1);
  auto row = [this, grid](int labelId, const char* label, wxWindow* control, wxWindow* extra) {
    auto* text = new wxStaticText(this, labelId, label);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 1, wxEXPAND);
    if (extra) {
      grid->Add(extra, 0, wxALIGN_CENTER_VERTICAL);
    } else {
      // An empty spacer fills the third cell, so every row keeps three cells and the grid stays
      // aligned.
      grid->AddSpacer(0);
    }
    // The label is returned so the new-path and new-password labels can be renamed later by
    // UpdateControls.
    return text;
  };
  auto browse = [this](int id) { return NewIconButton(this, id, AdminIcon::kBrowse, "..."); };
  row(kIdPathLabel, "File path", m_pathCtrl, browse(kIdBrowse));
  row(kIdPasswordLabel, "Password", m_passwordCtrl, new wxStaticText(this, kIdPasswordNote, "*if protected"));
  m_newPathLabel = row(kIdNewPathLabel, "New file path", m_newPath, browse(kIdBrowseNew));
  m_newPasswordLabel =
      row(kIdNewPasswordLabel, "New password", m_newPassword, new wxStaticText(this, kIdNewPasswordNote, "*optional"));
  row(kIdConfirmationLabel, "Confirm new password", m_confirmation, nullptr);
  row(kIdInstituteLabel, "Department/Institute", m_instituteCtrl, nullptr);
  row(kIdCommentLabel, "Comment", m_commentCtrl, nullptr);

  auto* windows = new wxWrapSizer(wxHORIZONTAL);
  windows->Add(new wxButton(this, kIdDetails, "Details"), 0, wxRIGHT | wxBOTTOM, kGap / 2);
  for (const WindowButton& button : kWindowButtons) {
    windows->Add(new wxButton(this, button.id, button.label), 0, wxRIGHT | wxBOTTOM, kGap / 2);
  }
  auto* responses = new wxButton(this, kIdResponsesHistory, "Responses history");
  responses->Hide();  // response histories are not offered from here

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, kGap);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_info, 0, wxEXPAND | wxALL, kGap);
  top->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, kGap);
  top->Add(windows, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
  top->Add(buttons, 0, wxEXPAND | wxALL, kGap);
  SetSizer(top);
}

// Runs before the dialog shows. With a stored path, properties, the users list and open-path try
// their work at once, while open-browse clears the path so the operator picks a file. A failure
// not caused by a password sets wxID_CANCEL. A password failure leaves 0, so the dialog shows and
// asks for the password.
int CDlgProject::Start() {
  CProjectFormFields& f = m_form.Fields();
  m_startResult = 0;
  if (!f.path.empty()) {
    switch (m_form.Mode()) {
      case ProjectDlgMode::kProperties:
        if (!ReadProperties() && !m_form.PasswordRequired()) m_startResult = wxID_CANCEL;
        break;
      case ProjectDlgMode::kUsersList:
        if (ShowUsers()) {
          // Users already shown: the dialog reports OK without ever showing.
          m_startResult = wxID_OK;
        } else if (!m_form.PasswordRequired()) {
          m_startResult = wxID_CANCEL;
        }
        break;
      case ProjectDlgMode::kOpenBrowse:
        f.path.clear();
        f.password.clear();
        m_form.SetProjectName(std::string());
        break;
      case ProjectDlgMode::kOpenPath:
        if (OpenWithPassword()) {
          m_startResult = wxID_OK;
        } else if (!m_form.PasswordRequired()) {
          m_startResult = wxID_CANCEL;
        }
        break;
      default:
        break;
    }
  }
  // A stored path that does not open for another reason than its password
  // closes the dialog; the operator is told why.
  if (m_startResult == wxID_CANCEL && m_projectRef) m_projectRef->Check(f.path, true);
  // The browse buttons are offered for whichever path is still empty.
  m_form.SetBrowseOffered(f.path.empty(), f.newPath.empty());
  ShowFields();
  UpdateControls();
  // A nonzero result is also stored as the dialog's return code, as if it had closed with it.
  if (m_startResult != 0) SetReturnCode(m_startResult);
  return m_startResult;
}

int CDlgProject::Run() {
  const int started = Start();
  // For example, a stored path that opens gives wxID_OK from Start, and Run returns it without
  // ShowModal.
  return started != 0 ? started : ShowModal();
}

void CDlgProject::ShowFields() {
  const CProjectFormFields& f = m_form.Fields();
  m_pathCtrl->ChangeValue(ToWx(f.path));
  // ChangeValue sets the text without sending a text-change event, unlike SetValue.
  m_passwordCtrl->ChangeValue(ToWx(f.password));
  m_newPath->ChangeValue(ToWx(f.newPath));
  m_newPassword->ChangeValue(ToWx(f.newPassword));
  m_confirmation->ChangeValue(ToWx(f.confirmation));
  m_instituteCtrl->ChangeValue(ToWx(f.institute));
  m_commentCtrl->ChangeValue(ToWx(f.comment));
}

void CDlgProject::TakeFields() {
  CProjectFormFields& f = m_form.Fields();
  f.path = FromWx(m_pathCtrl);
  f.password = FromWx(m_passwordCtrl);
  f.newPath = FromWx(m_newPath);
  f.newPassword = FromWx(m_newPassword);
  f.confirmation = FromWx(m_confirmation);
  f.institute = FromWx(m_instituteCtrl);
  f.comment = FromWx(m_commentCtrl);
}

// Every control's visibility, labels and focus follow m_form.Layout(). The fields are copied in
// again and the dialog is resized, since shown rows and labels change its size.
void CDlgProject::UpdateControls() {
  const CProjectFormLayout l = m_form.Layout();
  ShowWithLabel(this, kIdPathLabel, m_pathCtrl, l.path);
  wxWindow* browse = FindWindow(kIdBrowse);
  browse->Show(l.browsePath);
  browse->Enable(l.browsePathEnabled);
  ShowWithLabel(this, kIdPasswordLabel, m_passwordCtrl, l.password);
  FindWindow(kIdPasswordNote)->Show(l.password);
  ShowWithLabel(this, kIdNewPathLabel, m_newPath, l.newPath);
  wxWindow* browseNew = FindWindow(kIdBrowseNew);
  // The new-path browse button follows the new-path field's visibility, but its enabling has its
  // own flag.
  browseNew->Show(l.newPath);
  browseNew->Enable(l.browseNewEnabled);
  m_newPathLabel->SetLabel(l.newPathLabelIsPath ? "File path" : "New file path");
  ShowWithLabel(this, kIdNewPasswordLabel, m_newPassword, l.newPassword);
  FindWindow(kIdNewPasswordNote)->Show(l.newPassword);
  ShowWithLabel(this, kIdConfirmationLabel, m_confirmation, l.newPassword);
  m_newPasswordLabel->SetLabel(l.newPasswordLabelIsPassword ? "Password" : "New password");
  ShowWithLabel(this, kIdInstituteLabel, m_instituteCtrl, l.details);
  ShowWithLabel(this, kIdCommentLabel, m_commentCtrl, l.details);
  m_instituteCtrl->SetEditable(!l.detailsReadOnly);
  m_commentCtrl->SetEditable(!l.detailsReadOnly);
  FindWindow(kIdDetails)->Show(l.detailButtons);
  for (const WindowButton& button : kWindowButtons) {
    // Detail buttons follow l.detailButtons, except the users button and the two history buttons,
    // which have their own flags.
    bool shown = l.detailButtons;
    if (button.window == ProjectWindow::kUsers) shown = l.usersButton;
    if (button.window == ProjectWindow::kTesteesHistory) shown = l.testeesHistory;
    if (button.window == ProjectWindow::kScoresHistory) shown = l.scoresHistory;
    // The users list has a plain list of its own; the others need the
    // program's windows.
    if (button.window != ProjectWindow::kUsers) shown = shown && HasProjectWindow(button.window);
    FindWindow(button.id)->Show(shown);
  }
  FindWindow(wxID_OK)->Show(l.ok);
  // Return in a field presses OK (a typed password and Return opens the
  // project), as in the user dialog; in the comment it starts a new line.
  if (l.ok) static_cast<wxButton*>(FindWindow(wxID_OK))->SetDefault();
  SetTitle(ToWx(m_form.Caption()));
  m_info->SetLabel(ToWx(m_form.InfoText()));
  m_info->Wrap(kInfoWrap);
  ShowFields();
  // Size hints come before Fit, so the dialog can grow or shrink to the rows now shown.
  GetSizer()->SetSizeHints(this);
  Fit();
  Layout();
  // Focus moves only to a control that can take it; a hidden or disabled target is left alone.
  switch (l.focus) {
    case CProjectFormLayout::Focus::kBrowsePath:
      if (browse->IsShown() && browse->IsEnabled()) browse->SetFocus();
      break;
    case CProjectFormLayout::Focus::kBrowseNew:
      if (browseNew->IsEnabled()) browseNew->SetFocus();
      break;
    case CProjectFormLayout::Focus::kPassword:
      if (m_passwordCtrl->IsShown()) m_passwordCtrl->SetFocus();
      break;
  }
}

bool CDlgProject::OpenWithPassword() {
  // Without a caller project the dialog's own project is opened, and m_projectRef stays on it
  // afterwards.
  if (!m_projectRef) m_projectRef = m_ownProject.get();
  const CProjectFormFields& f = m_form.Fields();
  m_projectRef->SetPassword(f.password.c_str());
  // The first try is silent about the password: a project that needs one
  // (or another than the one given) asks for it in the dialog; once the
  // operator is asked, a wrong one is told. Any other failure is told once
  // the dialog shows (a stored path that fails at the start is told as the
  // dialog closes).
  using OpenMessages = CQelProject::OpenMessages;
  // For example, a stored path tried in Start, with no password asked for yet and the dialog not
  // shown, opens with kNone.
  const OpenMessages messages = m_form.PasswordRequired() ? OpenMessages::kAll
                                : IsShown()               ? OpenMessages::kAllButPassword
                                                          : OpenMessages::kNone;
  // The working project, made by an older version, gets the indexes that
  // make its loading quick.
  const ProjectDlgMode mode = m_form.Mode();
  if (mode == ProjectDlgMode::kOpenBrowse || mode == ProjectDlgMode::kOpenPath)
    m_projectRef->AddMissingKeyIndexes(f.path);
  // A large project takes a while: its loading is shown (it cannot be
  // stopped, the project would be half loaded).
  CWxProgress progress(IsShown() ? this : GetParent(), "Opening the project", CWxProgress::Stop::kNever);
  const bool opened = m_projectRef->Open(f.path, messages, false, progress.Report());
  const int result = m_projectRef->GetOpenResult();
  // Success needs both a true return and the kOpened result.
  if (opened && result == CQelProject::kOpened) {
    m_form.SetPasswordRequired(false);
    m_form.SetProjectName(m_projectRef->GetName());
    return true;
  }
  // Only a password result makes the form ask for a password. Start then leaves its result at 0,
  // so the dialog shows.
  if (result == CQelProject::kPasswordResult) m_form.SetPasswordRequired(true);
  return false;
}

bool CDlgProject::ReadProperties() {
  // Properties are always read from the dialog's own project, never from the caller's.
  m_projectRef = m_ownProject.get();
  if (!OpenWithPassword()) return false;
  CQelProject& p = *m_projectRef;
  CProjectInfo info;
  info.versionText = p.GetVersionText();
  info.versionNumber = p.GetVersionNumber();
  info.creationUser = p.GetCreationUser();
  info.creationDate = p.GetCreationDate();
  info.creationTime = p.GetCreationTime();
  info.owner = p.GetOwner();
  info.comment = p.GetOwnerComment();
  info.isCfr = p.IsCfr();
  info.testees = static_cast<uint32_t>(p.GetTesteeCount());
  info.models = static_cast<uint32_t>(p.GetModelCount());
  uint32_t tasks = 0;
  // Tasks are summed over the models; for example, two models with 3 and 4 tasks give 7.
  for (int i = 0; i < p.GetModelCount(); ++i) tasks += static_cast<uint32_t>(p.GetModelTaskCount(i));
  info.tasks = tasks;
  // Called with every argument null; its result is stored as the score count.
  info.scores = static_cast<uint32_t>(p.GetScoreRows(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr));
  info.users = static_cast<uint32_t>(p.GetUserCount());
  info.path = p.GetPath();
  struct stat st {};
  // The file size and last-written time come from the file system; a failed stat leaves them
  // unset.
  if (::stat(info.path.c_str(), &st) == 0) {
    info.fileSize = static_cast<int64_t>(st.st_size);
    const QelDateTime written = LocalDateTime(st.st_mtime);
    // A null local time leaves lastWritten unset.
    if (!written.IsNull()) info.lastWritten = FormatDateDots(written) + " " + FormatTimeColons(written, true);
  }
  // Protection is judged by whether a password was typed.
  info.passwordProtected = !m_form.Fields().password.empty();
  info.testeeCodes = static_cast<uint32_t>(p.GetTesteeCodeCount());
  // Negative counts are clamped to 0 before the unsigned cast; for example, -1 gives 0 instead of
  // a huge number.
  info.testeeChanges = static_cast<uint32_t>(std::max(p.GetTesteeChangeCount(nullptr), 0));
  info.scoreChanges = static_cast<uint32_t>(std::max(p.GetScoreChangeTotal(), 0));
  m_form.SetProjectName(p.GetName());
  m_form.SetProjectKind(info.isCfr, info.testeeChanges > 0, info.scoreChanges > 0);
  m_form.SetProperties(info);
  return true;
}

bool CDlgProject::ShowUsers() {
  m_projectRef = m_ownProject.get();
  if (!OpenWithPassword()) return false;
  // A registered users window is used in place of the plain list.
  auto found = Windows().find(ProjectWindow::kUsers);
  if (found != Windows().end()) {
    found->second(this, *m_projectRef);
  } else {
    ListProjectUsers(this, *m_projectRef);
  }
  return true;
}

bool CDlgProject::Compact() {
  const CProjectFormFields& f = m_form.Fields();
  // Either path empty: nothing is compacted and OK keeps the dialog open.
  if (f.path.empty() || f.newPath.empty()) return false;
  // Cancelled, what stood at the new path stays and nothing is left beside it.
  CWxProgress progress(this, "Compacting the project");
  return CQelProject::CompactProject(f.path, f.newPath, f.password.c_str(), f.newPassword.c_str(), true,
                                     progress.Report());
}

bool CDlgProject::ChangePassword() {
  const CProjectFormFields& f = m_form.Fields();
  // The busy cursor lasts until the function returns; no progress is shown.
  wxBusyCursor wait;
  // Every project object of the file, the working project among them,
  // opens it with its new password from now on.
  return CQelProject::ChangeProjectPassword(f.path, f.password.c_str(), f.newPassword.c_str(), true);
}

bool CDlgProject::Execute() {
  const CProjectFormFields& f = m_form.Fields();
  switch (m_form.Mode()) {
    case ProjectDlgMode::kProperties:
      ReadProperties();
      return false;  // the dialog stays and shows what it read
    case ProjectDlgMode::kUsersList:
      return ShowUsers();
    case ProjectDlgMode::kOpenBrowse:
    case ProjectDlgMode::kOpenPath:
      return OpenWithPassword();
    case ProjectDlgMode::kCreate:
      // Creating uses only the new path, institute, comment and new password.
      return CQelProject::CreateProject(f.newPath, f.institute, f.comment, f.newPassword.c_str(), true, true);
    case ProjectDlgMode::kCompact:
      return Compact();
    case ProjectDlgMode::kPassword:
      return ChangePassword();
    case ProjectDlgMode::kConvert:
      if (!CQelProject::IsUserLoggedIn()) {
        // The converted project records who converted it.
        ShowStopMessage(std::string("To create CFR compliant project ") + kCfrSuffix + " you must login!");
        return false;
      }
      {
        // Cancelled, nothing is made and what stood at the new path stays.
        CWxProgress progress(this, "Converting to a CFR compliant project");
        return CQelProject::ConvertToCfr(f.path, f.newPath, f.password.c_str(), f.newPassword.c_str(),
                                         progress.Report());
      }
  }
  return false;
}

void CDlgProject::Finish(int code) { FinishDialog(this, code); }

// The order matters. Fields are read and the new path is completed, then written back so the
// control shows the path that will be used. Validation runs, and any message stops here. The
// operator is asked before a file is replaced. Execute runs last; on success the dialog closes
// with OK.
void CDlgProject::OnOk(wxCommandEvent&) {
  TakeFields();
  m_form.CompleteNewPath();
  m_newPath->ChangeValue(ToWx(m_form.Fields().newPath));
  const std::string text = m_form.Validate(IsSameFile, FindFileInUse);
  if (!text.empty()) {
    ShowStopMessage(text);
    return;
  }
  // A typed path is asked about as the file chooser asks about a chosen one.
  if (m_form.MustAskToReplace(FileStands) &&
      ShowPrompt(ReplaceFileQuestion(m_form.Fields().newPath), "Qel",
                 kPromptYesNo | kPromptIconWarning | kPromptDefault2) != kAnswerYes) {
    return;
  }
  if (Execute()) {
    Finish(wxID_OK);
    return;
  }
  // On failure the dialog stays. The layout is refreshed, since an open may just have marked a
  // password as required.
  UpdateControls();
}

void CDlgProject::OnBrowse(wxCommandEvent&) {
  TakeFields();
  CProjectFormFields& f = m_form.Fields();
  const std::string chosen = m_chooser ? m_chooser(this, false, f.path) : std::string();
  if (!chosen.empty()) {
    // A different file resets the password requirement, so its first open runs without the
    // password message.
    if (chosen != f.path) m_form.SetPasswordRequired(false);
    f.path = chosen;
    // The caption names the project chosen.
    m_form.SetProjectName(FileTitle(chosen));
    if (m_form.Mode() == ProjectDlgMode::kProperties) {
      // In properties mode the chosen file is read at once; in users mode its users are shown and,
      // if they are, the dialog closes with OK.
      ReadProperties();
    } else if (m_form.Mode() == ProjectDlgMode::kUsersList && ShowUsers()) {
      Finish(wxID_OK);
      return;
    }
  }
  UpdateControls();
}

void CDlgProject::OnBrowseNew(wxCommandEvent&) {
  TakeFields();
  CProjectFormFields& f = m_form.Fields();
  const std::string chosen = m_chooser ? m_chooser(this, true, f.newPath) : std::string();
  if (!chosen.empty()) {
    f.newPath = chosen;
    m_form.SetConfirmedNewPath(chosen);  // the chooser asked before a file is replaced
  }
  UpdateControls();
}

void CDlgProject::OnDetails(wxCommandEvent&) {
  // Details are shown only after the properties have been read.
  if (!m_form.PropertiesRead()) return;
  ShowPrompt(m_form.DetailsText(), ProjectDetailsCaption(m_form.ProjectName()), kPromptOk | kPromptIconInfo);
}

void CDlgProject::OnWindowButton(wxCommandEvent& event) {
  // Window buttons act only after the properties are read and a project is at hand.
  if (!m_projectRef || !m_form.PropertiesRead()) return;
  for (const WindowButton& button : kWindowButtons) {
    if (button.id != event.GetId()) continue;
    auto found = Windows().find(button.window);
    if (found != Windows().end()) {
      found->second(this, *m_projectRef);
    } else if (button.window == ProjectWindow::kUsers) {
      ListProjectUsers(this, *m_projectRef);
    }
  }
}

bool DoProjectDialogEx(CQelProject* project, ProjectDlgMode mode, wxWindow* parent, const ITaskAvailability& tasks) {
  CDlgProject dialog(parent, project, mode, tasks);
  // True only when Start or the shown dialog ended with wxID_OK.
  return dialog.Run() == wxID_OK;
}

bool DoProjectDialogForFile(const std::string& path, ProjectDlgMode mode, wxWindow* parent,
                            const ITaskAvailability& tasks) {
  // The project lives on the stack for the dialog's life with only its path set. That stored path
  // lets Start act at once in the modes that use it.
  CQelProject project(tasks);
  project.SetPath(path.c_str());
  return DoProjectDialogEx(&project, mode, parent, tasks);
}

}  // namespace qel
