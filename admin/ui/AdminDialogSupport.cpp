/*
 * Shared dialog helpers: tool tips are set from a table of ids and texts, the comment-file chooser
 * wraps a wxFileDialog, and FinishDialog ends a dialog whether it is modal or not.
 * SaveOrCloseGoesOn uses FinishDialog once a stored record ends the dialog.
 */
#include "admin/ui/AdminDialogSupport.h"

#include <wx/filedlg.h>

#include "common/Prompt.h"
#include "common/ui/WxText.h"
#include "ui/ui/ChooserFit.h"

namespace qel {

void SetToolTips(wxWindow* parent, const CControlTip* tips, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (wxWindow* control = parent->FindWindow(tips[i].id)) control->SetToolTip(tips[i].text);
}

std::string ChooseCommentFile(wxWindow* parent, bool save, const std::string& defaultName) {
  // Saving asks before overwriting, and opening accepts only a file that exists.
  const long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog dialog(parent, save ? "Put comment into file" : "Get comment from file", wxEmptyString,
                      ToWx(defaultName + ".txt"), "Text files (*.txt)|*.txt", style);
  KeepOnScreen(dialog);
  // Cancelling returns an empty string.
  if (dialog.ShowModal() != wxID_OK) return std::string();
  return dialog.GetPath().utf8_string();
}

void FinishDialog(wxDialog* dialog, int code) {
  if (dialog->IsModal()) {
    dialog->EndModal(code);
  } else {
    // A modeless dialog cannot be ended with EndModal, so the code is kept for GetReturnCode and
    // the dialog is hidden.
    dialog->SetReturnCode(code);
    dialog->Hide();
  }
}

bool SaveOrCloseGoesOn(const CDialogSave& save, wxDialog* dialog) {
  // kWait and kEnd both tell the caller to stop; only kGo lets it go on.
  switch (save.Now()) {
    case CDialogSave::Step::kWait:
      return false;
    case CDialogSave::Step::kEnd:
      FinishDialog(dialog, wxID_OK);
      return false;
    case CDialogSave::Step::kGo:
      break;
  }
  return true;
}

void ShowStopMessage(const std::string& text) { ShowPrompt(text, "Qel", kPromptOk | kPromptIconStop); }

}  // namespace qel
