// The testee code dialog: a new testee code entered, or one shown. It
// validates and collects: "Save" takes a code only when the project's
// tables hold it (the limits of their columns, a code the project has not
// yet); otherwise the dialog stays open with what was typed and the
// operator is told why. The code is written by the writer the caller gives
// (the dialog then ends only once it is written) or by the caller after OK.
// A code is written at most once: a Save or a close that comes while a
// Save is in flight waits on its outcome, and one that comes after the
// code was written ends the dialog (admin/DialogSave.h). A saved code is
// never edited again.
#pragma once

#include <wx/dialog.h>

#include <functional>

#include "admin/TesteeForms.h"
#include "admin/ui/AdminDialogSupport.h"

class wxTextCtrl;

namespace qel {

class IAdminProject;

class CDlgTesteeCode : public wxDialog {
 public:
  enum ControlId : int {
    kIdCode = 1158,
    kIdLabel = 1085,
    kIdComment = 1254,
    kIdNotice = 1361,
    kIdPutComment = 1364,
    kIdGetComment = 1365,
    kIdNoticeIcon = 1424,
  };

  // Writes the saved code; false when the write failed (the writer reports
  // its own errors), and the dialog stays open with the code.
  using CodeWriter = std::function<bool(const CTesteeCodeInfo& record)>;

  // mode kNew (an empty record) or kView; project: the project the code is
  // for (its codes and the width of its columns), or null.
  CDlgTesteeCode(wxWindow* parent, RecordMode mode, const CTesteeCodeInfo& record,
                 const IAdminProject* project = nullptr);

  const CTesteeCodeInfo& Record() const { return m_form.Info(); }
  const CTesteeCodeForm& Form() const { return m_form; }
  void SetFileChooser(CommentFileChooser chooser) { m_chooser = std::move(chooser); }
  // With a writer, "Save" ends the dialog only once the code is written.
  void SetWriter(CodeWriter writer) { m_writer = std::move(writer); }

 private:
  void ShowFields();
  void UpdateControls();
  void Save();
  // Save's checks and write; true when the code was taken (and written).
  bool SaveOnce();
  void AskAndClose();
  void OnText(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnGetComment(wxCommandEvent& event);
  void OnPutComment(wxCommandEvent& event);

  const IAdminProject* m_projectRef;
  CTesteeCodeForm m_form;
  CodeWriter m_writer;
  CDialogSave m_save;
  int m_showing = 0;
  CommentFileChooser m_chooser = ChooseCommentFile;
  wxTextCtrl* m_codeCtrl = nullptr;
  wxTextCtrl* m_label = nullptr;
  wxTextCtrl* m_commentCtrl = nullptr;
};

}  // namespace qel
