// The testee dialog: a new testee entered, an existing one edited (birth
// date, preference and comment only) or one shown read-only. It validates
// and collects: "Save" takes a record only when the project's tables hold
// it (the limits of their columns, an Id the project has not yet) and a
// birth date no later than today; otherwise the dialog stays open with what
// was typed and the operator is told why. The record is written by the
// writer the caller gives (the dialog then ends only once it is written)
// or by the caller after OK. A record is written at most once: a Save or a
// close that comes while a Save is in flight waits on its outcome, and one
// that comes after the record was written ends the dialog
// (admin/DialogSave.h). Viewing, "Changes" opens the updates of the testee
// kept by the project (the testee updates dialog), from every opener.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>
#include <string>

#include "admin/TesteeForms.h"
#include "admin/ui/AdminDialogSupport.h"

class wxButton;
class wxComboBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

namespace qel {

class CListCtrlTesteeCodes;
class CQelNotifyEvent;
class IHistoryProject;

class CDlgTestee : public wxDialog {
 public:
  enum ControlId : int {
    kIdTestee = 1114,
    kIdFirstName = 1109,
    kIdSurname = 1110,
    kIdSex = 1113,
    kIdPreference = 1115,
    kIdComment = 1155,
    kIdCodes = 1176,
    kIdBirthDate = 1198,
    kIdNotice = 1361,
    kIdPutComment = 1364,
    kIdGetComment = 1365,
    kIdNoticeIcon = 1424,
    kIdChanges = 1428,
  };
  // Writes the saved record; false when the write failed (the writer
  // reports its own errors), and the dialog stays open with the record.
  using TesteeWriter = std::function<bool(const CTesteeInfo& record)>;

  // A new testee (mode kNew, record from NewTesteeRecord()), an edited one
  // (kEdit) or a viewed one (kView) of the project; the project's kept
  // updates of the testee are what "Changes" shows.
  CDlgTestee(wxWindow* parent, IHistoryProject* project, RecordMode mode, const CTesteeInfo& record);

  const CTesteeInfo& Record() const { return m_form.Info(); }
  const CTesteeForm& Form() const { return m_form; }
  bool IsComplete() const { return m_complete; }

  CListCtrlTesteeCodes& CodesList() { return *m_codesCtrl; }
  // "Changes": the testee updates dialog for this testee on the project.
  void ShowChanges();
  void SetFileChooser(CommentFileChooser chooser) { m_chooser = std::move(chooser); }
  // With a writer, "Save" ends the dialog only once the record is written.
  void SetWriter(TesteeWriter writer) { m_writer = std::move(writer); }

 private:
  void FillCodes();
  void ShowFields();
  // The texts only (the date and the choices stay as the operator left them).
  void ShowTexts();
  void TakeFields();
  void UpdateControls();
  void Edited();
  void Save();
  // Save's checks and write; true when the record was taken (and written).
  bool SaveOnce();
  void OnText(wxCommandEvent& event);
  void OnCombo(wxCommandEvent& event);
  void OnBirthText(wxCommandEvent& event);
  void OnDate(wxDateEvent& event);
  // The birth date picker's text field.
  wxTextCtrl* BirthText() const;
  void OnNotify(CQelNotifyEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnGetComment(wxCommandEvent& event);
  void OnPutComment(wxCommandEvent& event);
  void OnChanges(wxCommandEvent& event);
  void AskAndClose();

  IHistoryProject* m_projectRef;
  CTesteeForm m_form;
  bool m_codesReady = false;
  bool m_complete = false;
  bool m_codeRowSelected = false;
  int m_codeNotices = 0;  // row-selected notices of the codes list so far
  int m_showing = 0;      // fields being shown: their change events are ours
  wxString m_birthText;   // the birth date field's text as last typed
  TesteeWriter m_writer;
  CDialogSave m_save;
  CommentFileChooser m_chooser = ChooseCommentFile;

  wxTextCtrl* m_testeeCtrl = nullptr;
  wxTextCtrl* m_firstNameCtrl = nullptr;
  wxTextCtrl* m_surnameCtrl = nullptr;
  wxDatePickerCtrl* m_birth = nullptr;
  wxComboBox* m_preferenceCtrl = nullptr;
  wxComboBox* m_sexCtrl = nullptr;
  CListCtrlTesteeCodes* m_codesCtrl = nullptr;
  wxTextCtrl* m_commentCtrl = nullptr;
};

}  // namespace qel
