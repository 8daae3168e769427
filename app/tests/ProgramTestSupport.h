// What the tests of the running program share: a program folder of the
// built plug-ins, acting on a dialog the program opens modally, the
// program's start-up with the workstation's one registered user logging in
// when it asks, and the operator's keys and clicks on the main window.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "admin/ui/DlgUser.h"
#include "app/services/ProgramServices.h"
#include "app/ui/QelProgram.h"
#include "core/startup/AppStartup.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace test {

// Links the built plug-ins and the display library into folder, which
// becomes a program folder of the test's own.
inline void LinkProgramPlugins(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(QEL_OUTPUT_DIR)) {
    const std::string name = entry.path().filename().string();
    if ((name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet") || name == kDisplayLibraryName) {
      std::filesystem::create_symlink(entry.path(), folder / name);
    }
  }
}

// Runs `act` on the first shown top-level window of type T once one is open
// (the dialog a later modal call opens); it looks again on each pass of the
// event loop, a limited number of times.
template <typename T>
void WhenShown(std::function<void(T*)> act, int passes = 5000) {
  wxTheApp->CallAfter([act, passes] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShown()) {
        act(dialog);
        return;
      }
    }
    if (passes > 0) {
      WhenShown<T>(act, passes - 1);
    } else {
      ADD_FAILURE() << "no dialog of the expected kind opened";
    }
  });
}

// The workstation's one registered user, in the users file at usersPath.
inline constexpr char kStartUser[] = "anna";
inline constexpr char kStartPassword[] = "a1";

// Starts the program with the users file at usersPath holding one
// registered user, who logs in when the start-up asks; its other messages
// (a program folder without a norms file) are answered OK. The title of
// the login dialog goes to loginTitle when given.
inline void StartLoggedIn(CQelProgram& program, CWorkstationUsersService& users, const std::string& usersPath,
                          std::string* loginTitle = nullptr) {
  ASSERT_TRUE(users.Create(usersPath));
  ASSERT_TRUE(users.Load(usersPath));
  CUserRecord anna;
  anna.m_id = kStartUser;
  anna.m_firstName = "Anna";
  anna.m_surname = "Berg";
  anna.m_type = 1;
  anna.SetPassword(kStartPassword);
  ASSERT_TRUE(users.SaveUser(anna, kStartUser, true));
  AppServices services = GetAppServices();
  services.users = &users;
  SetAppServices(services);
  WhenShown<CDlgUser>([loginTitle](CDlgUser* dialog) {
    if (loginTitle) *loginTitle = dialog->GetTitle().utf8_string();
    FindControl<wxTextCtrl>(dialog, CDlgUser::kIdUserId)->SetValue(kStartUser);
    FindControl<wxTextCtrl>(dialog, CDlgUser::kIdPassword)->SetValue(kStartPassword);
    SendControlEvent(dialog->FindWindow(wxID_OK), wxEVT_BUTTON, 0);
  });
  {
    PromptRecorder startup(kAnswerOk);
    ASSERT_TRUE(program.InitInstance({"Qel"}));
  }
  ASSERT_EQ(g_LoggedUser.m_id, kStartUser) << "logged in at the start";
  ASSERT_NE(program.GetMainFrame(), nullptr);
}

// The main window's title bar as the X server shows it, given the keys.
inline std::optional<XTopWindow> FocusMainWindow(wxFrame* frame, XWindows& windows) {
  const std::optional<XTopWindow> main = windows.Find(frame->GetTitle().utf8_string());
  if (main) windows.Focus(main->id);
  return main;
}

// Whether the X server shows the main window and its main view where the
// program placed it (a resize at the first start reaches it with the next
// painting; a window manager may have framed the window): where a click
// lands on what the program shows.
inline bool ShownAtItsPlace(wxFrame* frame) {
  XWindows windows;
  if (!windows.Find(frame->GetTitle().utf8_string())) return false;
  auto* main = dynamic_cast<CMainFrame*>(frame);
  return ShownWherePlaced(main ? static_cast<wxWindow*>(main->GetMainView()) : frame);
}

// A click with the left button, handled by the program when this returns
// (with all it caused but a modal loop's events).
inline void ClickOn(const wxPoint& point) {
  XTestInput input;
  input.MoveTo(point.x, point.y);
  input.Click(1);
  input.Sync();
  PumpUntil([] { return !EventsPending(); });
}

inline wxPoint Centre(const wxRect& rect) { return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2); }

}  // namespace test
}  // namespace qel
