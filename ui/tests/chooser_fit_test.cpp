// A file chooser of the toolkit's own, kept on the 1024x768 screen under a
// real window manager (openbox): a size larger than the screen that the
// chooser is given after it got the chooser's size (as when the toolkit's
// own first size is applied late, on a loaded machine) is taken back, though
// the toolkit asked for the chooser's size already.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/ChooserFit.h"

namespace qel {

namespace test {
namespace {

constexpr char kTitle[] = "Fit this chooser";
// Larger than the screen, as GTK sizes its chooser with the default font.
constexpr int kLargeWidth = 1096;
constexpr int kLargeHeight = 822;

// The widest the chooser's window was told it is.
gboolean NoteSize(GtkWidget*, GdkEventConfigure* event, gpointer widest) {
  int* most = static_cast<int*>(widest);
  *most = std::max(*most, event->width);
  return FALSE;
}

// Drives the chooser on each tick of its modal loop: once it shows whole at
// the chooser's size, another client asks for the large size; then, once the
// chooser was given that size and shows whole again, or the limit has passed,
// the operator's Escape closes it.
class Driver : public wxTimer {
 public:
  Driver(wxDialog* chooser, const int* widest) : m_chooser(chooser), m_widest(widest) { Start(50); }

  void Notify() override {
    XWindows windows;
    const std::optional<XTopWindow> seen = windows.Find(kTitle);
    const bool late = std::chrono::steady_clock::now() > m_deadline;
    if (!seen) {
      if (late) m_chooser->EndModal(wxID_CANCEL);
      return;
    }
    m_last = seen;
    const bool whole = seen->frameY < seen->y && seen->frameX >= 0 && seen->frameY >= 0 &&
                       seen->frameX + seen->frameWidth <= 1024 && seen->frameY + seen->frameHeight <= 768;
    if (!m_asked) {
      if (!whole && !late) return;
      m_fitFirst = whole && seen->width == kChooserWidth && seen->height == kChooserHeight;
      windows.Resize(seen->id, kLargeWidth, kLargeHeight);
      m_asked = true;
      return;
    }
    if (!late && !(*m_widest >= kLargeWidth && whole)) return;
    m_wholeAgain = whole;
    windows.Focus(seen->id);
    XTestInput input;
    input.KeyNamed("Escape", true);
    input.KeyNamed("Escape", false);
    input.Flush();
  }

  bool m_asked = false;
  bool m_fitFirst = false;
  bool m_wholeAgain = false;
  std::optional<XTopWindow> m_last;

 private:
  wxDialog* m_chooser;
  const int* m_widest;
  const std::chrono::steady_clock::time_point m_deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
};

TEST(ChooserFit, ALargerSizeGivenAfterTheChoosersSizeIsTakenBack) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  auto* owner = new wxFrame(nullptr, wxID_ANY, "Chooser owner");
  owner->Show();
  {
    wxFileDialog files(owner, kTitle, "", "scores.txt", "Text files (*.txt)|*.txt", wxFD_SAVE);
    KeepOnScreen(files);
    int widest = 0;
    g_signal_connect(files.GetHandle(), "configure-event", G_CALLBACK(NoteSize), &widest);
    Driver driver(&files, &widest);
    files.ShowModal();
    driver.Stop();
    const std::string last =
        driver.m_last ? std::to_string(driver.m_last->frameWidth) + "x" + std::to_string(driver.m_last->frameHeight) +
                            " at " + std::to_string(driver.m_last->frameX) + "," + std::to_string(driver.m_last->frameY)
                      : "never seen";
    EXPECT_TRUE(driver.m_fitFirst) << "the chooser first shows whole at the chooser's size; last seen " << last;
    ASSERT_TRUE(driver.m_asked) << last;
    EXPECT_GE(widest, kLargeWidth) << "the window manager gave the chooser the large size";
    EXPECT_TRUE(driver.m_wholeAgain) << "the chooser shows whole again; last seen " << last;
  }
  owner->Destroy();
  Pump(50);
}

}  // namespace
}  // namespace test

}  // namespace qel
