// A progress dialog for long work: shows what the work reports it is doing
// and how far it is (a moving bar when it does not know how far), and a
// Cancel button that makes the report answer "stop". Header-only, for
// targets that link wx.
#pragma once

#include <wx/progdlg.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/Progress.h"
#include "common/ui/WxText.h"

namespace qel {

class CWxProgress {
 public:
  // The dialog appears when the work takes longer than a moment.
  CWxProgress(wxWindow* parent, const std::string& title)
      : m_dialog(std::make_unique<wxProgressDialog>(
            ToWx(title), wxString(' ', 60), kRange, parent,
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME)) {}

  // The report to give the work; valid while this object lives.
  ProgressReport Report() {
    return [this](const std::string& what, size_t done, size_t total) {
      bool goOn = true;
      if (total > 0) {
        const int at =
            static_cast<int>(static_cast<double>(std::min(done, total)) * kRange / static_cast<double>(total));
        // The last step is left for the end of the work: Update at the range closes the dialog.
        goOn = m_dialog->Update(std::min(at, kRange - 1), ToWx(what));
      } else {
        goOn = m_dialog->Pulse(ToWx(what));
      }
      if (!goOn) m_cancelled = true;
      return goOn;
    };
  }
  // Whether the operator cancelled the work.
  bool Cancelled() const { return m_cancelled; }

 private:
  static constexpr int kRange = 1000;
  std::unique_ptr<wxProgressDialog> m_dialog;
  bool m_cancelled = false;
};

}  // namespace qel
