// The operator of the administration dialogs' tests, at the keyboard and
// the mouse: clicks into a field or on a button, types, leaves a field with
// Tab, all through the X server.
#pragma once

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <optional>
#include <string>

#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"

namespace qel {

namespace test {

class Operator {
 public:
  bool Ok() const { return m_keys.Ok() && m_screen.Ok(); }
  // Keys go to the dialog, as a window manager gives them to the window clicked.
  void Focus(wxTopLevelWindow* window) {
    const std::string title = window->GetTitle().utf8_string();
    std::optional<XTopWindow> shown;
    ASSERT_TRUE(PumpUntil([&] { return (shown = m_screen.Find(title)).has_value(); }))
        << "the dialog is not on the screen: " << title;
    m_screen.Focus(shown->id);
  }
  // Clicks the middle of the control once it is shown where the dialog
  // placed it (a dialog laid out anew moves its controls).
  void Click(wxWindow* control) {
    ASSERT_TRUE(PumpUntil([control] { return ShownWherePlaced(control); })) << "the control is not where it shows";
    const wxRect rect = control->GetScreenRect();
    m_keys.MoveTo(rect.x + rect.width / 2, rect.y + rect.height / 2);
    m_keys.Click(1);
    m_keys.Sync();
  }
  void Type(const std::string& text) {
    m_keys.Type(text);
    m_keys.Sync();
  }
  void Press(const char* keysym) {
    m_keys.KeyNamed(keysym, true);
    m_keys.KeyNamed(keysym, false);
    m_keys.Sync();
  }
  void PressWith(const char* modifier, const char* keysym) {
    m_keys.KeyNamed(modifier, true);
    Press(keysym);
    m_keys.KeyNamed(modifier, false);
    m_keys.Sync();
  }

 private:
  XTestInput m_keys;
  XWindows m_screen;
};

}  // namespace test

}  // namespace qel
