// What the tests of the running program share: a program folder of the
// built plug-ins, acting on a dialog the program opens modally, the
// program's start-up with the workstation's one registered user logging in
// when it asks, the operator's keys and clicks on the main window, and the
// pointer's clicks on the screen and into a combo box's list.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admin/ui/DlgUser.h"
#include "app/services/ProgramServices.h"
#include "app/ui/QelProgram.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "core/users/LoggedUser.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/ComboBoxQel.h"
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

// A test of the program in a program folder of its own with the built
// plug-ins: the system settings reset and no user logged in before the test
// and after it.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSystemSettings();
    LogoutCurrentUser();
    LinkProgramPlugins(m_folder.Path());
  }
  void TearDown() override {
    ResetSystemSettings();
    LogoutCurrentUser();
    Pump(20);
  }

  std::string Folder() const { return m_folder.Path().string() + "/"; }

  TempFolder m_folder;
};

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

// Acts once on the first shown top-level window of type T that opens while
// the object lives: the dialog that input through the X server opens
// modally, which may take long on a loaded machine. It is looked for on a
// timer of the event loop (the test's own steps wait below the dialog's
// modal loop meanwhile); Acted() tells whether it came.
template <typename T>
class ActWhenShown {
 public:
  explicit ActWhenShown(std::function<void(T*)> act) : m_act(std::move(act)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(kLookMs);
  }
  ~ActWhenShown() { m_timer.Stop(); }
  ActWhenShown(const ActWhenShown&) = delete;
  ActWhenShown& operator=(const ActWhenShown&) = delete;
  bool Acted() const { return m_acted; }

 private:
  static constexpr int kLookMs = 20;
  void Look() {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShown()) {
        m_timer.Stop();
        m_acted = true;
        m_act(dialog);
        return;
      }
    }
  }
  std::function<void(T*)> m_act;
  wxTimer m_timer;
  bool m_acted = false;
};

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

// The middle of the rectangle.
inline wxPoint Centre(const wxRect& rect) { return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2); }

// A click of the pointer's first button at the screen point; the program
// has handled what it gave before this returns.
inline void ClickOn(const wxPoint& point) {
  XTestInput input;
  input.MoveTo(point.x, point.y);
  input.Click(1);
  input.Sync();
  PumpUntil([] { return !EventsPending(); });
}

// Opens item `index` of the combo with the pointer: a click opens its
// list, a click on the item chooses it. (The toolkit takes no click for a
// moment after its list closed, as a person's next click comes later: the
// click is made again until the list shows.)
inline void ChooseWithPointer(CComboBoxQel* combo, int index) {
  ASSERT_TRUE(PumpUntil([&] {
    if (!combo->IsPopupShown()) ClickOn(Centre(combo->GetScreenRect()));
    return combo->IsPopupShown();
  }));
  auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
  ASSERT_NE(list, nullptr);
  // The list's pop-up window as the X server shows it.
  ASSERT_TRUE(PumpUntil([&] {
    const wxRect popup = wxGetTopLevelParent(list)->GetScreenRect();
    XWindows windows;
    const std::vector<XTopWindow> shown = windows.Viewable();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const XTopWindow& w) { return wxRect(w.x, w.y, w.width, w.height) == popup; });
  }));
  ClickOn(list->ClientToScreen(Centre(list->GetItemRect(static_cast<size_t>(index)))));
  ASSERT_TRUE(PumpUntil([&] { return !combo->IsPopupShown(); }));
}

}  // namespace test
}  // namespace qel
