/*
 * Builds and drives the user dialog over a CUserForm, which holds the field values, the mode and
 * the flags for which controls each mode shows. Each handler copies the controls into the form
 * with TakeFields, lets the form change or check the values, writes them back with ShowFields and
 * reshows rows with UpdateControls. The two constructors differ in where users come from: a given
 * list with an optional project name, or a project object whose users are read through the project
 * dialog. OK builds a login record. Save either calls the caller's writer or registers the user in
 * the project, with m_save tracking the save across OK, Save, Cancel and close.
 */
#include "admin/ui/DlgUser.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgUsers.h"
#include "common/Prompt.h"
#include "common/ui/WxText.h"
#include "core/startup/AppStartup.h"
#include "core/text/DateTimeText.h"
#include "project/QelProject.h"

namespace qel {

namespace {

// Width of every single-line field and of the comment box; the grid's second column may grow past
// it.
constexpr int kFieldWidth = 220;
constexpr int kCommentHeight = 60;
constexpr int kGap = 8;

// Tooltips by control id, handed to SetToolTips at the end of BuildControls, once every control
// with these ids exists.
const CControlTip kTips[] = {
    {CDlgUser::kIdPick, "Pick a user from the list of users"},
    {CDlgUser::kIdUserId, "Unique user identifier"},
    {CDlgUser::kIdPassword, "User password"},
    {CDlgUser::kIdNewPassword, "New user password"},
    {CDlgUser::kIdConfirmation, "Type the new password again"},
    {CDlgUser::kIdSave, "Save the user and close this window"},
    {wxID_OK, "Log in and close this window"},
    {wxID_CANCEL, "Close this window"},
};

// Converts a field's text to UTF-8 for the form's std::string fields.
std::string FromWx(const wxTextCtrl* text) { return text->GetValue().utf8_string(); }

}  // namespace

// List form: the users are taken as given and are not reloaded here. The project name, when
// passed, only names the caption and the picker. m_projectRef stays null, so Save goes to
// m_writer.
CDlgUser::CDlgUser(wxWindow* parent, const std::vector<CUserRecord>& users, const CUserRecord* record, UserDlgMode mode,
                   bool offerAdd, const std::string* projectName)
    : wxDialog(parent, wxID_ANY, "User", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_users(users),
      m_form(mode, projectName != nullptr, offerAdd),
      m_sourceName(UserSourceName(projectName ? *projectName : std::string(), projectName != nullptr)),
      m_projectName(projectName ? std::optional<std::string>(*projectName) : std::nullopt),
      m_picker([project = projectName ? std::optional<std::string>(*projectName) : std::nullopt](
                   wxWindow* parent, const std::vector<CUserRecord>& users, CUserRecord* chosen) {
        // The lambda holds its own copy of the project name, so the picker does not depend on the
        // caller's string outliving the dialog.
        return PickUserFromList(parent, users, project ? &*project : nullptr, chosen);
      }) {
  // The record is loaded before BuildControls so that ShowFields and the first focus choice see
  // its Id.
  if (record) m_form.LoadRecord(*record);
  BuildControls(mode);
}

// Project form: m_projectRef being set makes Save register through the project. The picker reads
// the project's name at each pick, not at construction.
CDlgUser::CDlgUser(wxWindow* parent, CQelProject* project, const CUserRecord* record, UserDlgMode mode, bool offerAdd,
                   const ITaskAvailability& tasks)
    : wxDialog(parent, wxID_ANY, "User", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_projectRef(project),
      m_taskAvailability(&tasks),
      m_form(mode, project != nullptr, offerAdd),
      m_sourceName(UserSourceName(project ? project->GetName() : std::string(), project != nullptr)),
      m_projectName(project ? std::optional<std::string>(project->GetName()) : std::nullopt),
      m_picker([project](wxWindow* parent, const std::vector<CUserRecord>& users, CUserRecord* chosen) {
        const std::string name = project ? project->GetName() : std::string();
        return PickUserFromList(parent, users, project ? &name : nullptr, chosen);
      }) {
  if (record) m_form.LoadRecord(*record);
  // View mode skips opening the project, so no password is asked; m_users then stays empty and
  // UsersLoaded reports true. In any other mode a failed or cancelled open sets m_loadFailed, and
  // the dialog is built anyway.
  if (mode != UserDlgMode::kView) m_loadFailed = !LoadProjectUsers();
  BuildControls(mode);
}

// Fails without a project or a task table. Otherwise it opens the project through the project
// dialog (kOpenPath) and replaces m_users with the project's users only when that succeeds.
bool CDlgUser::LoadProjectUsers() {
  if (!m_projectRef || !m_taskAvailability) return false;
  if (!DoProjectDialogEx(m_projectRef, ProjectDlgMode::kOpenPath, GetParent(), *m_taskAvailability)) return false;
  m_users = m_projectRef->GetUsers();
  return true;
}

void CDlgUser::BuildControls(UserDlgMode mode) {
  // Every single-line field shares one width; a height of -1 leaves the height to the platform.
  auto text = [this](int id, long style = 0) {
    return new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(kFieldWidth, -1), style);
  };
  // wxRB_GROUP starts the group, so the three radio buttons exclude one another.
  m_login = new wxRadioButton(this, kIdLoginRadio, "Log in", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_register = new wxRadioButton(this, kIdRegisterRadio, "Register");
  m_edit = new wxRadioButton(this, kIdEditRadio, "Edit user");
  m_idCtrl = text(kIdUserId);
  m_passwordCtrl = text(kIdPassword, wxTE_PASSWORD);
  m_newPassword = text(kIdNewPassword, wxTE_PASSWORD);
  m_confirmation = text(kIdConfirmation, wxTE_PASSWORD);
  m_firstNameCtrl = text(kIdFirstName);
  m_surnameCtrl = text(kIdSurname);
  m_registeredCtrl = new wxStaticText(this, kIdRegistered, wxEmptyString);
  m_instituteCtrl = text(kIdInstitute);
  m_commentCtrl = new wxTextCtrl(this, kIdComment, wxEmptyString, wxDefaultPosition,
                                 wxSize(kFieldWidth, kCommentHeight), wxTE_MULTILINE);
  // Shown only when the layout offers it; AddChecked ignores it while hidden.
  m_add = new wxCheckBox(this, kIdAddCheck, "Add to workstation users list");

  auto* radios = new wxBoxSizer(wxHORIZONTAL);
  radios->Add(m_login, 0, wxRIGHT, kGap);
  radios->Add(m_register, 0, wxRIGHT, kGap);
  radios->Add(m_edit, 0);

  // Two columns, label then control; column 1 grows so the fields stretch with the dialog.
  auto* fields = new wxFlexGridSizer(2, kGap / 2, kGap);
  fields->AddGrowableCol(1);
  // Each row stores its field and label in m_labels so that UpdateControls can hide both together.
  auto row = [this, fields](const char* label, wxWindow* control) {
    auto* text = new wxStaticText(this, wxID_ANY, label);
    m_labels.emplace_back(control, text);
    fields->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(control, 1, wxEXPAND);
  };
  auto* idRow = new wxBoxSizer(wxHORIZONTAL);
  idRow->Add(m_idCtrl, 1, wxRIGHT, kGap / 2);
  idRow->Add(NewIconButton(this, kIdPick, AdminIcon::kPickUser, "..."), 0);
  // The Id row is added by hand, not with row, so its label is not in m_labels and is never
  // hidden; the pick button sits beside the Id field.
  fields->Add(new wxStaticText(this, wxID_ANY, "User Id"), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(idRow, 1, wxEXPAND);
  row("User password", m_passwordCtrl);
  row("New Password", m_newPassword);
  row("Confirm new password", m_confirmation);
  row("User First Name", m_firstNameCtrl);
  row("User Surname", m_surnameCtrl);
  row("Registered", m_registeredCtrl);
  row("Institute*", m_instituteCtrl);
  row("Comment*", m_commentCtrl);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Found by id in UpdateControls and shown only with the detail rows, which are the ones carrying
  // the asterisks.
  buttons->Add(new wxStaticText(this, kIdOptional, "*optional"), 0, wxALIGN_CENTER_VERTICAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, kIdSave, "Save"), 0, wxRIGHT, kGap);
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, kGap);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(radios, 0, wxALL, kGap);
  top->Add(fields, 1, wxEXPAND | wxLEFT | wxRIGHT, kGap);
  top->Add(m_add, 0, wxALL, kGap);
  top->Add(buttons, 0, wxEXPAND | wxALL, kGap);
  SetSizer(top);

  // Checks the radio for the starting mode; every other mode, kView included, checks Edit user.
  switch (mode) {
    case UserDlgMode::kLogin:
      m_login->SetValue(true);
      break;
    case UserDlgMode::kRegister:
      m_register->SetValue(true);
      break;
    default:
      m_edit->SetValue(true);
      break;
  }
  // Fields go into the controls before UpdateControls, which hides rows and then fits the dialog
  // to the rows that are left.
  ShowFields();
  UpdateControls();
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kUser));
  // Escape acts as Cancel, so it passes through OnCancel. Focus then goes to the Id field when the
  // form has no Id, and to the password field otherwise.
  SetEscapeId(wxID_CANCEL);
  (m_form.Fields().id.empty() ? m_idCtrl : m_passwordCtrl)->SetFocus();

  // One handler serves all three radio buttons; OnRadio tells them apart by id.
  Bind(wxEVT_RADIOBUTTON, &CDlgUser::OnRadio, this);
  Bind(wxEVT_BUTTON, &CDlgUser::OnPick, this, kIdPick);
  Bind(wxEVT_BUTTON, &CDlgUser::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgUser::OnSave, this, kIdSave);
  // Closing waits on a Save in flight, and ends a dialog whose user was
  // stored as saved.
  Bind(wxEVT_BUTTON, &CDlgUser::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgUser::OnClose, this);
}

// Skipping lets the default Cancel handling close the dialog; it is skipped only when
// SaveOrCloseGoesOn agrees.
void CDlgUser::OnCancel(wxCommandEvent& event) {
  if (SaveOrCloseGoesOn(m_save, this)) event.Skip();
}

void CDlgUser::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed always goes ahead. Any other close is vetoed unless
  // SaveOrCloseGoesOn agrees.
  if (!event.CanVeto() || SaveOrCloseGoesOn(m_save, this)) {
    event.Skip();
    return;
  }
  event.Veto();
}

// A hidden check box counts as unticked whatever its value, so a mode that hides it never adds the
// user.
bool CDlgUser::AddChecked() const { return m_add->IsShown() && m_add->GetValue(); }

void CDlgUser::ShowFields() {
  const CUserFormFields& f = m_form.Fields();
  // ChangeValue rather than SetValue, so filling the fields sends no text-change events.
  m_idCtrl->ChangeValue(ToWx(f.id));
  m_passwordCtrl->ChangeValue(ToWx(f.password));
  m_newPassword->ChangeValue(ToWx(f.newPassword));
  m_confirmation->ChangeValue(ToWx(f.confirmation));
  m_firstNameCtrl->ChangeValue(ToWx(f.firstName));
  m_surnameCtrl->ChangeValue(ToWx(f.surname));
  // Registered is a label filled from the formatted date; TakeFields never reads it back.
  m_registeredCtrl->SetLabel(ToWx(FormatDateTimeLocale(f.registered)));
  m_instituteCtrl->ChangeValue(ToWx(f.institute));
  m_commentCtrl->ChangeValue(ToWx(f.comment));
}

// Registered is left as the form holds it, since its control is a label.
void CDlgUser::TakeFields() {
  CUserFormFields& f = m_form.Fields();
  f.id = FromWx(m_idCtrl);
  f.password = FromWx(m_passwordCtrl);
  f.newPassword = FromWx(m_newPassword);
  f.confirmation = FromWx(m_confirmation);
  f.firstName = FromWx(m_firstNameCtrl);
  f.surname = FromWx(m_surnameCtrl);
  f.institute = FromWx(m_instituteCtrl);
  f.comment = FromWx(m_commentCtrl);
}

void CDlgUser::UpdateControls() {
  // A snapshot of the form's flags for the current mode. It is recomputed after every mode change,
  // pick or failed check.
  const CUserFormLayout l = m_form.Layout();
  SetTitle(ToWx(UserDlgCaption(m_form.Mode(), m_sourceName)));
  auto showRow = [this](wxWindow* control, bool shown) {
    control->Show(shown);
    for (const auto& [field, label] : m_labels) {
      if (field == control) label->Show(shown);
    }
  };
  showRow(m_passwordCtrl, l.password);
  showRow(m_newPassword, l.newPassword);
  // The confirmation row follows the newPassword flag, so the two rows always show together.
  showRow(m_confirmation, l.newPassword);
  showRow(m_firstNameCtrl, l.details);
  showRow(m_surnameCtrl, l.details);
  // The Registered row needs both the details flag and the registered flag.
  showRow(m_registeredCtrl, l.details && l.registered);
  showRow(m_instituteCtrl, l.details);
  showRow(m_commentCtrl, l.details);
  FindWindow(kIdOptional)->Show(l.details);
  FindWindow(kIdPick)->Show(l.pickButton);
  // The Id is made read-only rather than disabled, so its text stays readable; the password field
  // is disabled instead.
  m_idCtrl->SetEditable(l.idEnabled);
  m_passwordCtrl->Enable(l.passwordEnabled);
  for (wxTextCtrl* names : {m_firstNameCtrl, m_surnameCtrl, m_instituteCtrl, m_commentCtrl})
    names->SetEditable(l.namesEnabled);
  FindWindow(kIdSave)->Show(l.save);
  FindWindow(wxID_OK)->Show(l.ok);
  // Return in a field presses the dialog's action: OK where it logs in,
  // else Save.
  if (l.ok) {
    static_cast<wxButton*>(FindWindow(wxID_OK))->SetDefault();
  } else if (l.save) {
    static_cast<wxButton*>(FindWindow(kIdSave))->SetDefault();
  }
  m_login->Show(l.loginRadio);
  m_register->Show(l.registerRadio);
  m_edit->Show(l.editRadio);
  m_add->Show(l.addCheck);
  // Hidden controls take no room, so the size hints and Fit resize the dialog to the rows now
  // shown.
  GetSizer()->SetSizeHints(this);
  Fit();
  Layout();
}

// Fields are taken first so that text typed before the switch survives SelectMode. An unknown id
// returns before the controls are touched.
void CDlgUser::OnRadio(wxCommandEvent& event) {
  TakeFields();
  switch (event.GetId()) {
    case kIdLoginRadio:
      m_form.SelectMode(UserDlgMode::kLogin);
      break;
    case kIdRegisterRadio:
      m_form.SelectMode(UserDlgMode::kRegister);
      break;
    case kIdEditRadio:
      m_form.SelectMode(UserDlgMode::kEdit);
      break;
    default:
      return;
  }
  ShowFields();
  UpdateControls();
}

// The typed fields are taken first so that PickUser starts from them. No picker, or no choice,
// leaves the dialog unchanged.
void CDlgUser::OnPick(wxCommandEvent&) {
  TakeFields();
  CUserRecord chosen;
  if (!m_picker || !m_picker(this, m_users, &chosen)) return;
  m_form.PickUser(chosen);
  // PickUser may move the form to kEdit, and the radio is checked to match it. SetValue sends no
  // radio event, so OnRadio does not run again.
  if (m_form.Mode() == UserDlgMode::kEdit) m_edit->SetValue(true);
  ShowFields();
  UpdateControls();
}

// Order: trim, show the trimmed text, then validate. A failed check shows the message and keeps
// the dialog open.
void CDlgUser::OnOk(wxCommandEvent&) {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  TakeFields();
  m_form.TrimTexts();
  ShowFields();
  // The true argument here, against false in SaveOnce, selects the login checks.
  const std::string text = m_form.Validate(m_users, true);
  if (!text.empty()) {
    ShowStopMessage(text);
    UpdateControls();
    return;
  }
  // The check box adds the user to the workstation's list: an Id listed
  // there already is not added twice, and the list shows it.
  const std::string& id = m_form.Fields().id;
  if (AddChecked()) {
    // Taken from the supplied workstation list first, then the dialog's own list, then the
    // application's users service.
    const std::vector<CUserRecord> workstation = WorkstationUsers();
    if (FindSameUser(workstation, id)) {
      ShowTakenId(workstation, false, id);
      return;
    }
  }
  // LoginRecord is given m_users to build the record that Record() returns.
  m_record = m_form.LoginRecord(m_users);
  FinishDialog(this, wxID_OK);
}

void CDlgUser::OnSave(wxCommandEvent&) {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  // saving lives until this handler returns, covering the whole save for SaveOrCloseGoesOn.
  // FinishDialog runs only after SaveOnce succeeds.
  CDialogSave::Saving saving(m_save);
  if (!SaveOnce(saving)) return;
  FinishDialog(this, wxID_OK);
}

// Trims and validates like OnOk, but with the save checks.
bool CDlgUser::SaveOnce(CDialogSave::Saving& saving) {
  TakeFields();
  m_form.TrimTexts();
  ShowFields();
  const std::string text = m_form.Validate(m_users, false);
  if (!text.empty()) {
    ShowStopMessage(text);
    UpdateControls();
    return false;
  }
  // An Id the users table holds already, in any letter case, is not added.
  const bool add = m_form.Mode() == UserDlgMode::kRegister;
  if (add && FindSameUser(m_users, m_form.Fields().id)) {
    ShowTakenId(m_users, m_projectName.has_value(), m_form.Fields().id);
    return false;
  }
  // SaveRecord is given the users and the current local time.
  const CUserRecord record = m_form.SaveRecord(m_users, CurrentLocalDateTime());
  if (m_projectRef) {
    if (!RegisterInProject(record, saving)) return false;
  } else {
    // Without a writer the list form cannot store, and Save leaves the dialog open without a
    // message.
    if (!m_writer) return false;
    // The writer tells why it did not write.
    if (!m_writer(record, add)) return false;
    // Marked stored only after the writer succeeds; m_record then becomes what Record() returns.
    saving.Stored();
    m_record = record;
    const wxString done =
        wxString::Format("User \"%s\"\nsuccessfully registered in\n%s!", ToWx(record.m_id), ToWx(m_sourceName));
    ShowPrompt(done.utf8_string(), "Qel", kPromptOk | kPromptIconWarning);
  }
  return true;
}

// Workstation users to check the add box against.
std::vector<CUserRecord> CDlgUser::WorkstationUsers() const {
  // A list given with SetWorkstationUsers takes precedence over every other source.
  if (m_hasWorkstationUsers) return m_workstationUsers;
  // The workstation form's users are the workstation's.
  if (!m_projectName) return m_users;
  // With no users service the list is empty, so no Id counts as taken there.
  IWorkstationUsers* service = GetAppServices().users;
  return service ? service->Users() : std::vector<CUserRecord>();
}

void CDlgUser::ShowTakenId(const std::vector<CUserRecord>& users, bool projectUsers, const std::string& id) {
  // The list looks for the Id as it is listed (it may differ in letter case).
  const CUserRecord* listed = FindSameUser(users, id);
  const std::string name = m_projectName.value_or(std::string());
  // viewOnly is true, so the list offers no choice and only shows where the Id sits.
  CDlgUsers list(this, users, projectUsers ? &name : nullptr, true, listed ? listed->m_id : id);
  list.ShowModal();
}

// Writes the user through the project object and refreshes the users from it.
bool CDlgUser::RegisterInProject(const CUserRecord& record, CDialogSave::Saving& saving) {
  // The project is opened first (its password asked for when needed), so
  // that the Id is checked against the users it holds now.
  if (!m_taskAvailability || !DoProjectDialogEx(m_projectRef, ProjectDlgMode::kOpenPath, this, *m_taskAvailability))
    return false;
  // Refreshed from the opened project before the check, and again after the write, so that later
  // checks and Users() include the new user.
  m_users = m_projectRef->GetUsers();
  // Both the project's own lookup and the list search must miss before the Id counts as free.
  if (m_projectRef->IsUser(record.m_id.c_str()) || FindSameUser(m_users, record.m_id)) {
    ShowTakenId(m_users, true, record.m_id);
    return false;
  }
  const CUserRecord* acting = CQelProject::GetLoggedUser();
  // The write is made as the logged-in user. With nobody logged in, or a logged-in user with an
  // empty Id, it is made as the user being registered.
  const std::string actingId = acting && !acting->m_id.empty() ? acting->m_id : record.m_id;
  if (!m_projectRef->WriteProjectUser(record, actingId, false)) return false;
  saving.Stored();
  m_users = m_projectRef->GetUsers();
  m_record = record;
  // Layout is redone after the write, since the form's flags may depend on the refreshed users.
  UpdateControls();
  const wxString done = wxString::Format("User \"%s\"\nsuccessfully registered in\nproject \"%s\"!", ToWx(record.m_id),
                                         ToWx(m_projectRef->GetPath()));
  ShowPrompt(done.utf8_string(), "Qel", kPromptOk | kPromptIconWarning);
  return true;
}

}  // namespace qel
