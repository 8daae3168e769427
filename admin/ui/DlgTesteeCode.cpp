/*
 * Runs the testee code dialog. Each keystroke in the three text fields is copied into the form
 * (m_form), and the form then sets the title, whether Save is shown and enabled, and whether the
 * comment can be put into a file. Save and every close request first pass through
 * SaveOrCloseGoesOn with the shared m_save state, so a request made while a save is running, or
 * after the code was stored, is settled there instead of being repeated. SaveOnce trims the texts,
 * shows them back, and refuses an incomplete code or one that CheckRecord rejects before the
 * writer runs.
 */
#include "admin/ui/DlgTesteeCode.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "admin/ui/AdminIcons.h"
#include "common/Prompt.h"
#include "common/ui/WxText.h"
#include "project/AdminProject.h"

namespace qel {

namespace {

// Tool tips keyed by control id; wxID_OK and wxID_CANCEL are the Save and Close buttons built
// below.
const CControlTip kTips[] = {
    {CDlgTesteeCode::kIdCode, "Unique testee code in the project"},
    {CDlgTesteeCode::kIdLabel, "Label for this testee code"},
    {CDlgTesteeCode::kIdComment, "Comment of this testee code"},
    {CDlgTesteeCode::kIdPutComment, "Comment field will be saved into text file"},
    {CDlgTesteeCode::kIdGetComment, "Comment field will be read from text file"},
    {wxID_OK, "Save changes into project and close this window"},
    {wxID_CANCEL, "Close this window"},
};

}  // namespace

CDlgTesteeCode::CDlgTesteeCode(wxWindow* parent, RecordMode mode, const CTesteeCodeInfo& record,
                               const IAdminProject* project)
    : wxDialog(parent, wxID_ANY, "Testee Code data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_projectRef(project),
      m_form(mode, record) {
  m_codeCtrl = new wxTextCtrl(this, kIdCode, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
  m_label = new wxTextCtrl(this, kIdLabel, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
  m_commentCtrl = new wxTextCtrl(this, kIdComment, wxEmptyString, wxDefaultPosition, wxSize(360, 140), wxTE_MULTILINE);
  // Two columns of caption and field: growable column 1 widens the fields with the dialog, and
  // growable row 2, the comment row, lets the multiline comment grow in height.
  auto* fields = new wxFlexGridSizer(2, 5, 8);
  fields->AddGrowableCol(1);
  fields->AddGrowableRow(2);
  fields->Add(new wxStaticText(this, wxID_ANY, "Code"), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(m_codeCtrl, 1, wxEXPAND);
  fields->Add(new wxStaticText(this, wxID_ANY, "Label*"), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(m_label, 1, wxEXPAND);
  fields->Add(new wxStaticText(this, wxID_ANY, "Comment*"), 0);
  fields->Add(m_commentCtrl, 1, wxEXPAND);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(fields, 1, wxEXPAND | wxALL, 8);
  auto* files = new wxBoxSizer(wxHORIZONTAL);
  files->Add(new wxButton(this, kIdGetComment, "Get comment from file..."), 0, wxRIGHT, 8);
  files->Add(new wxButton(this, kIdPutComment, "Put comment into file..."), 0);
  top->Add(files, 0, wxLEFT | wxRIGHT, 8);
  auto* notice = new wxBoxSizer(wxHORIZONTAL);
  notice->Add(new wxStaticBitmap(this, kIdNoticeIcon, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  notice->Add(new wxStaticText(this, kIdNotice, "After saving Testee Code information, it can not be edited later!"), 1,
              wxALIGN_CENTER_VERTICAL);
  top->Add(notice, 0, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "Save"), 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);

  // In view mode the texts are read-only, and the comment file buttons and the one-time-save
  // notice are hidden; whether Save is shown is left to UpdateControls.
  const bool editable = m_form.Editable();
  m_codeCtrl->SetEditable(editable);
  m_label->SetEditable(editable);
  m_commentCtrl->SetEditable(editable);
  FindWindow(kIdGetComment)->Show(editable);
  FindWindow(kIdPutComment)->Show(editable);
  FindWindow(kIdNotice)->Show(editable);
  FindWindow(kIdNoticeIcon)->Show(editable);
  ShowFields();
  UpdateControls();
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kTesteeCode));
  Fit();

  Bind(wxEVT_TEXT, &CDlgTesteeCode::OnText, this, kIdCode);
  Bind(wxEVT_TEXT, &CDlgTesteeCode::OnText, this, kIdLabel);
  Bind(wxEVT_TEXT, &CDlgTesteeCode::OnText, this, kIdComment);
  Bind(wxEVT_BUTTON, &CDlgTesteeCode::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgTesteeCode::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CDlgTesteeCode::OnGetComment, this, kIdGetComment);
  Bind(wxEVT_BUTTON, &CDlgTesteeCode::OnPutComment, this, kIdPutComment);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgTesteeCode::OnClose, this);
}

void CDlgTesteeCode::ShowFields() {
  // While m_showing is nonzero the fields are being filled by the dialog, so OnText ignores their
  // change events instead of recording them as an edit.
  ++m_showing;
  m_codeCtrl->ChangeValue(ToWx(m_form.Info().m_code));
  // The Label field shows the record's m_comment and the Comment field its m_description; OnText
  // copies them back the same way.
  m_label->ChangeValue(ToWx(m_form.Info().m_comment));
  m_commentCtrl->ChangeValue(ToWx(m_form.Info().m_description));
  --m_showing;
}

// Called after every change to the form: Save is shown only when the form allows saving and
// enabled only when the record is complete, and Layout re-arranges after Save is shown or hidden.
void CDlgTesteeCode::UpdateControls() {
  SetTitle(m_form.Caption());
  wxWindow* save = FindWindow(wxID_OK);
  save->Show(m_form.SaveShown());
  save->Enable(m_form.IsComplete());
  FindWindow(kIdPutComment)->Enable(m_form.PutCommentEnabled());
  Layout();
}

// Each edit re-reads all three fields into the editable record, not just the field that changed,
// and marks the form modified.
void CDlgTesteeCode::OnText(wxCommandEvent&) {
  if (m_showing) return;
  CTesteeCodeInfo& info = m_form.Edit();
  info.m_code = m_codeCtrl->GetValue().utf8_string();
  info.m_comment = m_label->GetValue().utf8_string();
  info.m_description = m_commentCtrl->GetValue().utf8_string();
  m_form.SetModified();
  UpdateControls();
}

// When SaveOrCloseGoesOn lets it continue, the Saving object spans the checks and the write; only
// after Stored() does the dialog end with wxID_OK, so a refused check or a failed write leaves it
// open with the typed code.
void CDlgTesteeCode::Save() {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  CDialogSave::Saving saving(m_save);
  if (!SaveOnce()) return;
  saving.Stored();
  FinishDialog(this, wxID_OK);
}

bool CDlgTesteeCode::SaveOnce() {
  // Trimmed texts are shown back before the check, so a field holding only spaces shows empty and
  // is judged as empty.
  m_form.TrimTexts();
  ShowFields();
  UpdateControls();
  if (!m_form.IsComplete()) {
    ShowStopMessage(kEmptyFieldsMessage);
    return false;
  }
  // What the tables would refuse is refused here, while the typed code is
  // still in the dialog.
  const std::string refused = m_form.CheckRecord(m_projectRef ? &m_projectRef->GetData() : nullptr);
  if (!refused.empty()) {
    ShowStopMessage(refused);
    return false;
  }
  // The writer tells why it did not write.
  return !m_writer || m_writer(m_form.Info());
}

void CDlgTesteeCode::OnOk(wxCommandEvent&) { Save(); }

// An unmodified form closes at once. Otherwise Yes/No/Cancel is asked with the third button as
// default: No discards, Yes saves only a complete record (an incomplete one stays open without a
// message), and any other answer keeps the dialog.
void CDlgTesteeCode::AskAndClose() {
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  if (!m_form.IsModified()) {
    FinishDialog(this, wxID_CANCEL);
    return;
  }
  const int answer =
      ShowPrompt(m_form.CloseQuestion(), "Qel", kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3);
  // A Save handled while the question was shown may be in flight or have
  // stored the record.
  if (!SaveOrCloseGoesOn(m_save, this)) return;
  if (answer == kAnswerNo) {
    FinishDialog(this, wxID_CANCEL);
  } else if (answer == kAnswerYes && m_form.IsComplete()) {
    Save();
  }
}

void CDlgTesteeCode::OnCancel(wxCommandEvent&) { AskAndClose(); }

// A close that cannot be vetoed goes through unasked; any other is vetoed and handled like the
// Close button, so unsaved changes are asked about.
void CDlgTesteeCode::OnClose(wxCloseEvent& event) {
  if (!event.CanVeto()) {
    event.Skip();
    return;
  }
  event.Veto();
  AskAndClose();
}

// An empty path means no file was chosen. The file is read straight into the editable record's
// m_description, then shown and the form marked modified.
void CDlgTesteeCode::OnGetComment(wxCommandEvent&) {
  const std::string path = m_chooser(this, false, m_form.DefaultCommentFile());
  if (path.empty()) return;
  std::string error;
  if (!ReadCommentFile(path, &m_form.Edit().m_description, &error)) {
    ShowStopMessage(error);
    return;
  }
  ShowFields();
  m_form.SetModified();
  UpdateControls();
}

// Writes the comment as last copied in from the field; the form is not marked modified.
void CDlgTesteeCode::OnPutComment(wxCommandEvent&) {
  const std::string path = m_chooser(this, true, m_form.DefaultCommentFile());
  if (path.empty()) return;
  std::string error;
  if (!WriteCommentFile(path, m_form.Info().m_description, &error)) ShowStopMessage(error);
}

}  // namespace qel
