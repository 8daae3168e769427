// A progress dialog for long work: shows what the work reports it is doing
// and how far it is (a moving bar when it does not know how far), and, for
// work that may stop, a Cancel button that makes the report answer "stop".
// Header-only, for targets that link wx.
#pragma once

#include <wx/progdlg.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "common/Progress.h"
#include "common/ui/WxText.h"

namespace qel {

class CWxProgress {
 public:
  enum class Stop { kMay, kNever };

  // The dialog appears when the work takes longer than a moment; work that
  // must not stop halfway (Stop::kNever) shows it without a Cancel button.
  CWxProgress(wxWindow* parent, const std::string& title, Stop stop = Stop::kMay)
      : m_parent(parent), m_title(title), m_stop(stop), m_start(Clock::now()) {}

  // The report to give the work; valid while this object lives.
  ProgressReport Report() {
    return [this](const std::string& what, size_t done, size_t total) { return Show(what, done, total); };
  }
  // Whether the operator cancelled the work.
  bool Cancelled() const { return m_cancelled; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRange = 1000;
  static constexpr auto kShowAfter = std::chrono::milliseconds(400);
  static constexpr auto kUpdateEvery = std::chrono::milliseconds(50);

  bool Show(const std::string& what, size_t done, size_t total) {
    if (m_cancelled) return false;
    const Clock::time_point now = Clock::now();
    if (!m_dialog) {
      if (now - m_start < kShowAfter) return true;
      const int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                        (m_stop == Stop::kMay ? wxPD_CAN_ABORT : 0) | (total > 0 ? wxPD_REMAINING_TIME : 0);
      m_dialog = std::make_unique<wxProgressDialog>(ToWx(m_title), wxString(' ', 60), kRange, m_parent, style);
    } else if (now - m_updated < kUpdateEvery) {
      return true;
    }
    m_updated = now;
    bool goOn = true;
    if (total > 0) {
      const int at = static_cast<int>(static_cast<double>(std::min(done, total)) * kRange / static_cast<double>(total));
      // The last step is left for the end of the work: Update at the range closes the dialog.
      goOn = m_dialog->Update(std::min(at, kRange - 1), ToWx(what));
    } else {
      goOn = m_dialog->Pulse(ToWx(what));
    }
    if (!goOn && m_stop == Stop::kMay) m_cancelled = true;
    return !m_cancelled;
  }

  wxWindow* m_parent;
  std::string m_title;
  Stop m_stop;
  Clock::time_point m_start, m_updated;
  std::unique_ptr<wxProgressDialog> m_dialog;
  bool m_cancelled = false;
};

}  // namespace qel
