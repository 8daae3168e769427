// What the tests of the running program share: a program folder of the
// built plug-ins, acting on a dialog the program opens modally, and the
// program's start-up with the workstation's one registered user logging in
// when it asks.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "admin/ui/DlgUser.h"
#include "app/services/ProgramServices.h"
#include "app/ui/QelProgram.h"
#include "core/startup/AppStartup.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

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
// event loop until `deadline`.
template <typename T>
void WhenShownBy(std::function<void(T*)> act, std::chrono::steady_clock::time_point deadline) {
  wxTheApp->CallAfter([act, deadline] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShown()) {
        act(dialog);
        return;
      }
    }
    if (std::chrono::steady_clock::now() < deadline) {
      WhenShownBy<T>(act, deadline);
    } else {
      ADD_FAILURE() << "no dialog of the expected kind opened";
    }
  });
}

// The same, looking for as long as the limit allows: a time, not a number of
// passes (the loop passes faster the less it has to do, and a loaded machine
// takes long to open a dialog).
template <typename T>
void WhenShown(std::function<void(T*)> act, int timeoutMs = kPumpLimitMs) {
  WhenShownBy<T>(std::move(act), std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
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

}  // namespace test
}  // namespace qel
