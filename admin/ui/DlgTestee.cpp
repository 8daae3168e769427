/*
 * The testee record dialog: it shows one testee's fields, lets the operator edit what the record's
 * mode allows, and saves through a writer. The form object m_form holds the record and decides
 * access, completeness, captions and checks. Values go into the controls through ShowFields and
 * ShowTexts, and come back through TakeFields and the event handlers; each edit marks the form
 * modified and reruns UpdateControls. The counter m_showing keeps the dialog's own writes from
 * being taken as edits. Save and close both pass SaveOrCloseGoesOn with m_save, so a save that is
 * running or already done stops a second one.
 */
#include "admin/ui/DlgTestee.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

#include "admin/HistoryProject.h"
#include "admin/ui/AdminIcons.h"
#include "admin/ui/DlgHistory.h"
#include "common/Prompt.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "core/text/DateTimeText.h"
#include "project/ProjectData.h"
#include "project/TesteeTexts.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

// Tooltips keyed by control id, put on the controls by SetToolTips in the constructor.
const CControlTip kTips[] = {
    {CDlgTestee::kIdTestee, "Unique identifier of testee in the project"},
    {CDlgTestee::kIdFirstName, "Testee's first name"},
    {CDlgTestee::kIdSurname, "Testee's surname"},
    {CDlgTestee::kIdSex, "Testee's sex"},
    {CDlgTestee::kIdPreference, "Testee's handness"},
    {CDlgTestee::kIdBirthDate, "Testee's date of birth"},
    {CDlgTestee::kIdCodes, "List of testees codes available"},
    {CDlgTestee::kIdComment, "Comment for this testee"},
    {CDlgTestee::kIdPutComment, "Comment field will be saved into text file"},
    {CDlgTestee::kIdGetComment, "Comment field will be read from text file"},
    {wxID_OK, "Save changes into project and close this window"},
    {wxID_CANCEL, "Close this window"},
};

// A date that does not split gives wxInvalidDateTime, which the picker (made with wxDP_ALLOWNONE)
// shows empty. wxDateTime months start at zero, so a stored month 3 becomes wxDateTime::Mar, which
// is 2.
wxDateTime ToWxDate(const QelDateTime& date) {
  int y = 0, m = 0, d = 0;
  if (!date.Split(&y, &m, &d)) return wxInvalidDateTime;
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y);
}

// The inverse of ToWxDate: no date gives the null date, and wxDateTime::Mar (2) gives month 3.
QelDateTime FromWxDate(const wxDateTime& date) {
  if (!date.IsValid()) return QelDateTime::Null();
  return QelDateTime::FromDate(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

// The control's text as UTF-8, the encoding the record's strings are stored in.
std::string Text(const wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

}  // namespace

CDlgTestee::CDlgTestee(wxWindow* parent, IHistoryProject* project, RecordMode mode, const CTesteeInfo& record)
    : wxDialog(parent, wxID_ANY, "Testee data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_projectRef(project),
      m_form(mode, record) {
  m_testeeCtrl = new wxTextCtrl(this, kIdTestee);
  m_firstNameCtrl = new wxTextCtrl(this, kIdFirstName);
  m_surnameCtrl = new wxTextCtrl(this, kIdSurname);
  m_birth = new wxDatePickerCtrl(this, kIdBirthDate, wxInvalidDateTime, wxDefaultPosition, wxDefaultSize,
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
  m_preferenceCtrl =
      new wxComboBox(this, kIdPreference, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0, nullptr, wxCB_READONLY);
  m_sexCtrl =
      new wxComboBox(this, kIdSex, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0, nullptr, wxCB_READONLY);
  m_codesCtrl = new CListCtrlTesteeCodes;
  m_codesCtrl->Create(this, kIdCodes, wxDefaultPosition, wxSize(380, 120));
  m_codesCtrl->m_keyList.m_ownerWindow = this;
  m_commentCtrl = new wxTextCtrl(this, kIdComment, wxEmptyString, wxDefaultPosition, wxSize(600, 80), wxTE_MULTILINE);

  // Two columns, caption then control; column 1 grows, so the controls widen when the dialog is
  // resized.
  auto* fields = new wxFlexGridSizer(2, 5, 8);
  fields->AddGrowableCol(1);
  auto addRow = [&](const char* caption, wxWindow* control) {
    fields->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(control, 1, wxEXPAND);
  };
  addRow("Testee Id", m_testeeCtrl);
  addRow("First name", m_firstNameCtrl);
  addRow("Surname", m_surnameCtrl);
  addRow("Birth date", m_birth);
  addRow("Preference", m_preferenceCtrl);
  addRow("Sex", m_sexCtrl);

  // The codes list beside the fields, the comment below them: the dialog
  // stands whole on a 1024x768 screen.
  auto* codes = new wxBoxSizer(wxVERTICAL);
  codes->Add(new wxStaticText(this, wxID_ANY, "Testee code"), 0, wxBOTTOM, 4);
  codes->Add(m_codesCtrl, 1, wxEXPAND);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(fields, 0, wxEXPAND | wxRIGHT, 16);
  upper->Add(codes, 1, wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(upper, 1, wxEXPAND | wxALL, 8);
  top->Add(new wxStaticText(this, wxID_ANY, "Comment"), 0, wxLEFT | wxRIGHT, 8);
  top->Add(m_commentCtrl, 1, wxEXPAND | wxALL, 8);
  auto* files = new wxBoxSizer(wxHORIZONTAL);
  files->Add(new wxButton(this, kIdGetComment, "Get comment from file..."), 0, wxRIGHT, 8);
  files->Add(new wxButton(this, kIdPutComment, "Put comment into file..."), 0);
  top->Add(files, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
  auto* notice = new wxBoxSizer(wxHORIZONTAL);
  notice->Add(new wxStaticBitmap(this, kIdNoticeIcon, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  notice->Add(new wxStaticText(this, kIdNotice,
                               "After saving Testee information, only Birth date and Preference can be edited!"),
              1, wxALIGN_CENTER_VERTICAL);
  top->Add(notice, 0, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kIdChanges, "Changes"), 0);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "Save"), 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);

  // The picker shows a null birth date empty and offers no date after today.
  m_birth->SetRange(wxInvalidDateTime, wxDateTime::Now());
  FillCodes();

  // The mode's access decides which controls can change; ids, names, code and sex, birth date and
  // preference each change together.
  const CTesteeFormAccess access = m_form.Access(m_codesReady);
  m_testeeCtrl->SetEditable(access.id);
  m_firstNameCtrl->SetEditable(access.id);
  m_surnameCtrl->SetEditable(access.id);
  m_codesCtrl->Enable(access.code);
  m_sexCtrl->Enable(access.code);
  m_birth->Enable(access.date);
  m_preferenceCtrl->Enable(access.date);
  m_commentCtrl->SetEditable(access.comment);
  FindWindow(kIdGetComment)->Show(access.commentFiles);
  FindWindow(kIdPutComment)->Show(access.commentFiles);
  FindWindow(kIdNotice)->Show(access.notice);
  FindWindow(kIdNoticeIcon)->Show(access.notice);
  FindWindow(kIdChanges)->Show(access.changes);
  // The Changes button is enabled only when the project holds change records for this testee id;
  // with no project it stays disabled.
  const bool hasChanges = m_projectRef && m_projectRef->GetData().GetTesteeChangeCount(record.m_testee.c_str()) > 0;
  FindWindow(kIdChanges)->Enable(access.changes && hasChanges);
  // With no codes to choose from, every field is disabled, whatever the mode allows.
  if (!m_codesReady) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_testeeCtrl, m_firstNameCtrl, m_surnameCtrl, m_codesCtrl,
                                                        m_birth, m_preferenceCtrl, m_sexCtrl, m_commentCtrl})
      w->Enable(false);
  }

  // The combos are filled before ShowFields, so that its selections find their rows; row i stands
  // for stored value i, which OnCombo relies on too.
  for (int i = 0; i < kOfferedHandednessCount; ++i) m_preferenceCtrl->Append(GetHandednessCode(i));
  for (int i = 0; i < kSexCount; ++i) m_sexCtrl->Append(GetSexName(i));
  ShowFields();
  UpdateControls();
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kTestee));
  // Fit sizes the dialog to its contents before it is centred and kept on the screen.
  Fit();
  // Over the window it is opened from, whole on the screen with its title bar.
  CentreOnParent();
  KeepWholeOnScreen(this);

  // The handlers are bound only after the first ShowFields, and m_showing still screens later
  // programmatic changes.
  Bind(wxEVT_TEXT, &CDlgTestee::OnText, this, kIdTestee);
  Bind(wxEVT_TEXT, &CDlgTestee::OnText, this, kIdFirstName);
  Bind(wxEVT_TEXT, &CDlgTestee::OnText, this, kIdSurname);
  Bind(wxEVT_TEXT, &CDlgTestee::OnText, this, kIdComment);
  Bind(wxEVT_COMBOBOX, &CDlgTestee::OnCombo, this, kIdPreference);
  Bind(wxEVT_COMBOBOX, &CDlgTestee::OnCombo, this, kIdSex);
  // The picker hands on its field's text changes under its own id.
  Bind(wxEVT_TEXT, &CDlgTestee::OnBirthText, this, kIdBirthDate);
  Bind(wxEVT_DATE_CHANGED, &CDlgTestee::OnDate, this, kIdBirthDate);
  Bind(QEL_EVT_NOTIFY, &CDlgTestee::OnNotify, this);
  Bind(wxEVT_BUTTON, &CDlgTestee::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgTestee::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CDlgTestee::OnGetComment, this, kIdGetComment);
  Bind(wxEVT_BUTTON, &CDlgTestee::OnPutComment, this, kIdPutComment);
  Bind(wxEVT_BUTTON, &CDlgTestee::OnChanges, this, kIdChanges);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgTestee::OnClose, this);
}

// A null project is passed through as no data; the list counts as ready only when it holds at
// least one row.
void CDlgTestee::FillCodes() {
  const int rows = m_codesCtrl->Refill(m_projectRef ? &m_projectRef->GetData() : nullptr, -1);
  m_codesReady = rows > 0;
}

// m_showing is a counter, not a flag, so nested showing keeps the guard up until the outermost
// call ends.
void CDlgTestee::ShowTexts() {
  ++m_showing;
  const CTesteeInfo& t = m_form.Info();
  m_testeeCtrl->ChangeValue(ToWx(t.m_testee));
  m_firstNameCtrl->ChangeValue(ToWx(t.m_firstName));
  m_surnameCtrl->ChangeValue(ToWx(t.m_surname));
  m_commentCtrl->ChangeValue(ToWx(t.m_comment));
  --m_showing;
}

void CDlgTestee::ShowFields() {
  ShowTexts();
  ++m_showing;
  const CTesteeInfo& t = m_form.Info();
  m_birth->SetValue(ToWxDate(t.m_dateBirth));
  // A stored value out of range, for example -1, shows as no selection (wxNOT_FOUND).
  m_preferenceCtrl->SetSelection(t.m_preference >= 0 && t.m_preference < kOfferedHandednessCount ? t.m_preference
                                                                                                 : wxNOT_FOUND);
  m_sexCtrl->SetSelection(t.m_sex >= 0 && t.m_sex < kSexCount ? t.m_sex : wxNOT_FOUND);
  --m_showing;
}

// Only the four text fields are taken here; the combos and the birth date reach the form through
// their own handlers.
void CDlgTestee::TakeFields() {
  CTesteeInfo& t = m_form.Edit();
  t.m_testee = Text(m_testeeCtrl);
  t.m_firstName = Text(m_firstNameCtrl);
  t.m_surname = Text(m_surnameCtrl);
  t.m_comment = Text(m_commentCtrl);
}

void CDlgTestee::UpdateControls() {
  // A code counts as selected only when its row is found and the list then reports a selected row;
  // completeness and the title depend on it.
  m_codeRowSelected = m_codesCtrl->SelectRowByKey(m_form.Info().m_code.c_str()) && m_codesCtrl->GetSelectedRow() >= 0;
  m_complete = m_form.IsComplete(m_codeRowSelected);
  SetTitle(m_form.Caption(m_complete));
  wxWindow* save = FindWindow(wxID_OK);
  // The Save button is shown as the form says but enabled only for a complete record; Layout
  // reflows after buttons are shown or hidden.
  save->Show(m_form.SaveShown());
  save->Enable(m_complete);
  FindWindow(kIdPutComment)->Enable(m_form.PutCommentEnabled());
  Layout();
}

void CDlgTestee::Edited() {
  m_form.SetModified();
  UpdateControls();
}

// Any text change takes all four texts at once, not just the edited one.
void CDlgTestee::OnText(wxCommandEvent&) {
  if (m_showing) return;
  TakeFields();
  Edited();
}

// The combo's row index is stored as the value itself (wxNOT_FOUND, -1, when nothing is chosen);
// an unchanged choice marks nothing modified.
void CDlgTestee::OnCombo(wxCommandEvent& event) {
  CTesteeInfo& t = m_form.Edit();
  int32_t& stored = event.GetId() == kIdSex ? t.m_sex : t.m_preference;
  const int chosen = event.GetId() == kIdSex ? m_sexCtrl->GetSelection() : m_preferenceCtrl->GetSelection();
  if (chosen == stored) return;
  stored = chosen;
  Edited();
}

// Keeps the picker's latest field text, so OnDate can put a refused typed date back.
void CDlgTestee::OnBirthText(wxCommandEvent& event) { m_birthText = event.GetString(); }

// Depth-first search of the picker and its children for the first text control; null when there is
// none, and then the typed text is not restored.
wxTextCtrl* CDlgTestee::BirthText() const {
  std::function<wxTextCtrl*(wxWindow*)> find = [&find](wxWindow* w) -> wxTextCtrl* {
    if (auto* text = wxDynamicCast(w, wxTextCtrl)) return text;
    for (wxWindow* child : w->GetChildren()) {
      if (wxTextCtrl* text = find(child)) return text;
    }
    return nullptr;
  };
  return find(m_birth);
}

// Ignored while the dialog is showing values itself.
void CDlgTestee::OnDate(wxDateEvent& event) {
  if (m_showing) return;
  // Only the date part counts; no date leaves the birth date null, and so
  // does a date after today (typed: the picker offers none), which "Save"
  // then refuses with the reason.
  if (!m_form.SetBirthDate(FromWxDate(event.GetDate()), CurrentLocalDateTime())) {
    // Leaving the field, the picker puts the last date its calendar took
    // (one within its range) into it: the field keeps the date as typed.
    CallAfter([this, typed = m_birthText] {
      wxTextCtrl* text = BirthText();
      if (text && m_form.BirthDateRefused() && text->GetValue() != typed) text->ChangeValue(typed);
    });
  }
  // Marked modified even when the date was refused, so the close question and Save still see the
  // edit.
  Edited();
}

// Only the codes list's selection notices count; other notify codes are ignored.
void CDlgTestee::OnNotify(CQelNotifyEvent& event) {
  if (event.GetCode() != m_codesCtrl->m_eventCodes[CListCtrlQel::kEventSelected]) return;
  // An existing testee's own code is selected once as the dialog opens.
  ++m_codeNotices;
  // In other modes the first notice is the opening selection of the testee's own code: the count 1
  // returns here, and the count 2 and later ones go on. In the new mode every notice counts.
  if (m_form.Mode() != RecordMode::kNew && m_codeNotices < 2) return;
  const int row = static_cast<int>(event.GetPayload());
  const std::string key = m_codesCtrl->GetKey(row);
  // An empty key or the code already held changes nothing.
  if (key.empty() || key == m_form.Info().m_code) return;
  m_form.Edit().m_code = key;
  Edited();
}

// Stored is called only after SaveOnce succeeds, and the dialog finishes with OK only then.
void CDlgTestee::Save() {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  CDialogSave::Saving saving(m_save);
  if (!SaveOnce()) return;
  saving.Stored();
  FinishDialog(this, wxID_OK);
}

bool CDlgTestee::SaveOnce() {
  // The texts are trimmed first; UpdateControls then judges completeness on the trimmed texts, and
  // ShowTexts shows them.
  m_form.TrimTexts();
  UpdateControls();
  ShowTexts();
  if (!m_complete) {
    ShowStopMessage(kEmptyFieldsMessage);
    return false;
  }
  // A birth date typed after today fills its field, so "Save" is offered
  // and tells the operator; the typed date stays in the picker.
  if (m_form.BirthDateRefused()) {
    ShowStopMessage(kFutureBirthDateMessage);
    return false;
  }
  // What the tables would refuse is refused here, while the typed record
  // is still in the dialog.
  const std::string refused = m_form.CheckRecord(m_projectRef ? &m_projectRef->GetData() : nullptr);
  if (!refused.empty()) {
    ShowStopMessage(refused);
    return false;
  }
  // The writer tells why it did not write.
  return !m_writer || m_writer(m_form.Info());
}

void CDlgTestee::OnOk(wxCommandEvent&) { Save(); }

void CDlgTestee::AskAndClose() {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  // An unmodified record closes at once with Cancel, without a question.
  if (!m_form.IsModified()) {
    FinishDialog(this, wxID_CANCEL);
    return;
  }
  const int answer =
      ShowPrompt(m_form.CloseQuestion(m_complete), "Qel", kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3);
  // A Save handled while the question was shown may be in flight or have
  // stored the record.
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  // Yes on an incomplete record does nothing, and so does Cancel: in both cases the dialog stays
  // open.
  if (answer == kAnswerNo) {
    FinishDialog(this, wxID_CANCEL);
  } else if (answer == kAnswerYes && m_complete) {
    Save();
  }
}

void CDlgTestee::OnCancel(wxCommandEvent&) { AskAndClose(); }

// A close that cannot be vetoed is let through; any other close is vetoed and goes through the
// same question as the Close button.
void CDlgTestee::OnClose(wxCloseEvent& event) {
  if (!event.CanVeto()) {
    event.Skip();
    return;
  }
  event.Veto();
  AskAndClose();
}

// On success the comment read replaces the form's comment and is shown and marked as an edit; on
// failure only the error is shown.
void CDlgTestee::OnGetComment(wxCommandEvent&) {
  const std::string path = m_chooser(this, false, m_form.DefaultCommentFile());
  if (path.empty()) return;
  std::string error;
  if (!ReadCommentFile(path, &m_form.Edit().m_comment, &error)) {
    ShowStopMessage(error);
    return;
  }
  ShowFields();
  Edited();
}

// Writes the form's comment, which OnText keeps in step with the comment field.
void CDlgTestee::OnPutComment(wxCommandEvent&) {
  const std::string path = m_chooser(this, true, m_form.DefaultCommentFile());
  if (path.empty()) return;
  std::string error;
  if (!WriteCommentFile(path, m_form.Info().m_comment, &error)) ShowStopMessage(error);
}

void CDlgTestee::OnChanges(wxCommandEvent&) { ShowChanges(); }

// Needs a project and a testee id; the changes window is modal over this dialog.
void CDlgTestee::ShowChanges() {
  if (!m_projectRef || m_form.Info().m_testee.empty()) return;
  CDlgTesteeUpdates updates(this, m_projectRef, m_form.Info().m_testee);
  updates.ShowModal();
}

}  // namespace qel
