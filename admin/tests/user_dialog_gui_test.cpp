// The user dialog under the X server: logging in against stored hashes,
// registering through the caller's writer, picking users, and the texts of
// its checks as a table of cases.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "admin/ui/DlgUser.h"
#include "admin/ui/DlgUsers.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace test {
namespace {

// SetPassword stores a hash, as the tests compare m_password with the plain text; with an empty
// password the login cases show the user cannot log in.
CUserRecord Listed(const char* id, const char* password, int type) {
  CUserRecord user;
  user.m_id = id;
  user.SetPassword(password);
  user.m_type = type;
  user.m_firstName = "Ann";
  user.m_surname = "Smith";
  return user;
}

// SetValue replaces the text in one step, without key events, so only the field's content is
// simulated; ASSERT_NE returns from this helper only.
void Type(wxWindow* dialog, int id, const char* text) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

// This Press pumps after the event, so prompts, closes and modal lists started by the handler have
// run before the test checks them.
void Press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  SendControlEvent(button, wxEVT_BUTTON, 0);
  Pump(20);
}

// The users list as it shows a taken Id: looked for in the caption, its row
// marked and selected, the duplicate notice shown, nothing to choose.
void ExpectShowsTakenId(CDlgUsers* list, const std::string& source, const std::string& id, int row) {
  // The caption is built from the source name and the Id as listed, which is why a test that typed
  // KIOSK expects kiosk here.
  EXPECT_EQ(list->GetTitle().utf8_string(), source + ": Search for user " + id);
  EXPECT_EQ(list->GetFoundRow(), row);
  EXPECT_EQ(list->List().GetSelectedRow(), row);
  wxWindow* notice = list->FindWindow(CDlgUsers::kIdNotice);
  EXPECT_TRUE(notice->IsShown());
  EXPECT_EQ(notice->GetLabel(), "! Duplicate User Id, try another one !");
  // OK is hidden because the list only shows the taken Id and offers nothing to choose.
  EXPECT_FALSE(list->FindWindow(wxID_OK)->IsShown());
}

class UserDialogTest : public testing::Test {
 protected:
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
  }
  CDlgUser* Open(UserDlgMode mode) {
    // Each call makes a new dialog and overwrites m_dialog, so loop tests destroy the previous one
    // first.
    m_dialog = new CDlgUser(nullptr, m_users, nullptr, mode, false);
    // The writer records every user with its add flag and returns m_writeSucceeds, which lets a
    // test make a save fail or succeed.
    m_dialog->SetWriter([this](const CUserRecord& user, bool add) {
      m_written.push_back(user);
      m_added.push_back(add);
      return m_writeSucceeds;
    });
    m_dialog->Show();
    Pump(30);
    return m_dialog;
  }
  // Both conditions are needed: a hidden dialog alone could also have been cancelled.
  bool Ended() const { return !m_dialog->IsShown() && m_dialog->GetReturnCode() == wxID_OK; }

  // Rows used below: ann 0 (ordinary), kiosk 1 (fixed type), nopwd 2 (empty password); pickers and
  // ExpectShowsTakenId rely on these positions.
  std::vector<CUserRecord> m_users{Listed("ann", "secret", 0), Listed("kiosk", "k1", kUserTypeFixed),
                                   Listed("nopwd", "", 0)};
  std::vector<CUserRecord> m_written;
  std::vector<bool> m_added;
  bool m_writeSucceeds = true;
  CDlgUser* m_dialog = nullptr;
  PromptRecorder m_messages;
};

struct LoginCase {
  const char* id;
  const char* password;
  const char* message;  // empty: logged in
};

TEST_F(UserDialogTest, LoginChecksTheStoredHash) {
  const LoginCase cases[] = {
      {"", "", "Enter 'User Id'!\n"},
      {"ann", "", "Enter 'User password'!\n"},
      {"ann", "SECRET", "Wrong 'User password!'\n"},
      {"eve", "x", "User \"eve\" is not registered!\n"},
      {"nopwd", "", "User \"nopwd\" has no password and cannot log in!\n"},
      {"ann", "secret", ""},
  };
  // Each case gets a fresh dialog and its own recorder, so the message count of one case is not
  // mixed with another's.
  for (const LoginCase& c : cases) {
    PromptRecorder messages;
    Open(UserDlgMode::kLogin);
    Type(m_dialog, CDlgUser::kIdUserId, c.id);
    Type(m_dialog, CDlgUser::kIdPassword, c.password);
    Press(m_dialog, wxID_OK);
    // An empty expected message means the case must log in instead.
    if (*c.message) {
      ASSERT_EQ(messages.Shown().size(), 1u) << c.id;
      EXPECT_EQ(messages.Shown()[0].text, c.message);
      // The mask keeps only the stop icon bit, so other style flags of the prompt do not affect
      // the check.
      EXPECT_EQ(messages.Shown()[0].style & kPromptIconStop, kPromptIconStop);
      EXPECT_TRUE(m_dialog->IsShown()) << c.id;
    } else {
      EXPECT_TRUE(messages.Shown().empty());
      EXPECT_TRUE(Ended());
      EXPECT_EQ(m_dialog->Record().m_id, "ann");
      EXPECT_EQ(m_dialog->Record().m_password, m_users[0].m_password);  // the stored hash, not the typed text
    }
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(10);
  }
}

// Return in the password field logs in, as the default button of every
// dialog takes it: typed through the X server into the focused field.
TEST_F(UserDialogTest, ReturnInThePasswordFieldLogsIn) {
  constexpr int kLongWaitMs = 30000;  // a loaded machine's X server
  // Real key events go through the X server here, and top-level windows are found there by title;
  // both helpers must be usable or the test stops.
  XTestInput keys;
  XWindows screen;
  ASSERT_TRUE(keys.Ok() && screen.Ok());
  Open(UserDlgMode::kLogin);
  Type(m_dialog, CDlgUser::kIdUserId, "ann");
  auto* password = FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdPassword);
  ASSERT_NE(password, nullptr);
  // SetFocus alone may not give keyboard focus until the X server focuses the top-level window, so
  // the test finds that window by title, focuses it and waits until wx reports the field focused.
  password->SetFocus();
  const std::string title = m_dialog->GetTitle().utf8_string();
  std::optional<XTopWindow> shown;
  // The window is assigned inside the predicate so the one found can be focused afterwards;
  // PumpUntil keeps the event loop running while it waits.
  ASSERT_TRUE(PumpUntil([&] { return (shown = screen.Find(title)).has_value(); }, kLongWaitMs)) << title;
  screen.Focus(shown->id);
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == password; }, kLongWaitMs))
      << "the password field takes the keys";
  keys.Type("secret");
  keys.Sync();
  // Return is sent only once every typed character has reached the field, so login does not run on
  // a partial password.
  ASSERT_TRUE(PumpUntil([&] { return password->GetValue() == "secret"; }, kLongWaitMs));
  // Press and release go out as two events, as a real key stroke does.
  keys.KeyNamed("Return", true);
  keys.KeyNamed("Return", false);
  keys.Sync();
  EXPECT_TRUE(PumpUntil([&] { return Ended(); }, kLongWaitMs)) << "Return logs in";
  EXPECT_EQ(m_dialog->Record().m_id, "ann");
  EXPECT_TRUE(m_messages.ShownTexts().empty());
}

TEST_F(UserDialogTest, TheLoginWindowIsShorterThanTheRegistration) {
  Open(UserDlgMode::kLogin);
  EXPECT_EQ(m_dialog->GetTitle(), "Qel workstation: Login existing user");
  EXPECT_FALSE(m_dialog->FindWindow(CDlgUser::kIdFirstName)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgUser::kIdSave)->IsShown());
  // The height is taken before the switch, so the registration layout can be compared with it.
  const int loginHeight = m_dialog->GetSize().GetHeight();
  Type(m_dialog, CDlgUser::kIdUserId, "typed");
  Choose(FindControl<wxRadioButton>(m_dialog, CDlgUser::kIdRegisterRadio));
  Pump(20);
  EXPECT_EQ(m_dialog->GetTitle(), "Qel workstation: Register new user");
  EXPECT_TRUE(m_dialog->FindWindow(CDlgUser::kIdFirstName)->IsShown());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgUser::kIdSave)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());
  // Switching to registration clears the Id typed for login.
  EXPECT_TRUE(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdUserId)->GetValue().empty());
  EXPECT_GT(m_dialog->GetSize().GetHeight(), loginHeight);
}

TEST_F(UserDialogTest, RegisteringWritesTheHashedPassword) {
  Open(UserDlgMode::kRegister);
  // With every field empty, one message lists the four missing fields in field order, and nothing
  // is said of the confirmation.
  Press(m_dialog, CDlgUser::kIdSave);
  ASSERT_EQ(m_messages.Shown().size(), 1u);
  EXPECT_EQ(m_messages.Shown()[0].text,
            "Enter 'User Id'!\nEnter 'New Password'!\nEnter 'User First Name'!\nEnter 'User Surname'!\n");
  Type(m_dialog, CDlgUser::kIdUserId, "ann");
  Type(m_dialog, CDlgUser::kIdNewPassword, "pw");
  Type(m_dialog, CDlgUser::kIdConfirmation, "pv");
  Type(m_dialog, CDlgUser::kIdFirstName, "Bo");
  Type(m_dialog, CDlgUser::kIdSurname, "Lee");
  Press(m_dialog, CDlgUser::kIdSave);
  // Only the confirmation mismatch is reported once the other fields are filled.
  EXPECT_EQ(m_messages.Shown().back().text, "Wrong confirmation of 'New password'!\n");
  Type(m_dialog, CDlgUser::kIdConfirmation, "pw");
  // A listed Id is never written: the users list shows it.
  wxTEST_DIALOG(Press(m_dialog, CDlgUser::kIdSave), ModalDrive<CDlgUsers>([](CDlgUsers* list) {
                  ExpectShowsTakenId(list, "Qel workstation", "ann", 0);
                  return wxID_CANCEL;
                }));
  // The taken Id stops the save before the writer is called.
  EXPECT_TRUE(m_written.empty());
  Type(m_dialog, CDlgUser::kIdUserId, "bo");
  // The writer now reports failure, so the save reaches it but the dialog must stay with its
  // values.
  m_writeSucceeds = false;
  Press(m_dialog, CDlgUser::kIdSave);  // a failed write keeps the dialog and its values
  ASSERT_EQ(m_written.size(), 1u);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdUserId)->GetValue(), "bo");
  m_writeSucceeds = true;
  Press(m_dialog, CDlgUser::kIdSave);
  ASSERT_EQ(m_written.size(), 2u);
  EXPECT_TRUE(m_added.back());
  // The written record holds a hash that checks against "pw" and differs from it.
  EXPECT_TRUE(m_written.back().CheckPassword("pw"));
  EXPECT_NE(m_written.back().m_password, "pw");
  EXPECT_TRUE(m_written.back().m_registered.IsValid());
  EXPECT_EQ(m_messages.Shown().back().text, "User \"bo\"\nsuccessfully registered in\nQel workstation!");
  EXPECT_TRUE(Ended());
}

// What the users table would refuse keeps the dialog open with what was
// typed, and nothing is written: a user of blanks only, an Id or a comment
// longer than the table holds, an Id listed in another letter case.
TEST_F(UserDialogTest, ARegistrationTheUsersTableWouldRefuseStaysInTheDialog) {
  // shownId is the Id field after the refused save: trimmed to empty for blanks, left as typed for
  // the long Id.
  struct Case {
    const char* name;
    std::string id, first, surname, comment;
    std::string message;
    std::string shownId;  // the Id field afterwards
  };
  const Case cases[] = {
      {"blanks only", "   ", "  ", " ", "", "Enter 'User Id'!\nEnter 'User First Name'!\nEnter 'User Surname'!\n", ""},
      {"Id of 200", std::string(200, 'u'), "Bo", "Lee", "", "'User Id' holds at most 64 characters!\n",
       std::string(200, 'u')},
      {"comment of 300", "bo", "Bo", "Lee", std::string(300, 'c'), "'Comment' holds at most 255 characters!\n", "bo"},
  };
  // m_written is shared by all cases, so its staying empty shows that no case reached the writer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRecorder messages;
    Open(UserDlgMode::kRegister);
    Type(m_dialog, CDlgUser::kIdUserId, c.id.c_str());
    Type(m_dialog, CDlgUser::kIdNewPassword, "pw");
    Type(m_dialog, CDlgUser::kIdConfirmation, "pw");
    Type(m_dialog, CDlgUser::kIdFirstName, c.first.c_str());
    Type(m_dialog, CDlgUser::kIdSurname, c.surname.c_str());
    Type(m_dialog, CDlgUser::kIdComment, c.comment.c_str());
    Press(m_dialog, CDlgUser::kIdSave);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, c.message);
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_TRUE(m_written.empty());
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdUserId)->GetValue().utf8_string(), c.shownId);
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdComment)->GetValue().utf8_string(), c.comment);
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(10);
  }
  // Blanks around a good Id are cut; the user is written as it shows.
  Open(UserDlgMode::kRegister);
  // The Id and names carry blanks on either side; the record written must hold them trimmed.
  Type(m_dialog, CDlgUser::kIdUserId, "  bo ");
  Type(m_dialog, CDlgUser::kIdNewPassword, "pw");
  Type(m_dialog, CDlgUser::kIdConfirmation, "pw");
  Type(m_dialog, CDlgUser::kIdFirstName, " Bo");
  Type(m_dialog, CDlgUser::kIdSurname, "Lee ");
  Press(m_dialog, CDlgUser::kIdSave);
  ASSERT_EQ(m_written.size(), 1u);
  EXPECT_EQ(m_written[0].m_id, "bo");
  EXPECT_EQ(m_written[0].m_firstName, "Bo");
  EXPECT_EQ(m_written[0].m_surname, "Lee");
  EXPECT_EQ(m_messages.Shown().back().text, "User \"bo\"\nsuccessfully registered in\nQel workstation!");
  EXPECT_TRUE(Ended());
}

// An Id listed in another letter case is taken too: the list looks for the
// Id as it is listed, and nothing is written.
TEST_F(UserDialogTest, AnIdListedInAnotherLetterCaseOpensTheListAtThatUser) {
  Open(UserDlgMode::kRegister);
  // Typed in capitals, while the list holds "kiosk" at row 1; the list opens at that row with the
  // Id as listed.
  Type(m_dialog, CDlgUser::kIdUserId, "KIOSK");
  Type(m_dialog, CDlgUser::kIdNewPassword, "pw");
  Type(m_dialog, CDlgUser::kIdConfirmation, "pw");
  Type(m_dialog, CDlgUser::kIdFirstName, "Bo");
  Type(m_dialog, CDlgUser::kIdSurname, "Lee");
  wxTEST_DIALOG(Press(m_dialog, CDlgUser::kIdSave), ModalDrive<CDlgUsers>([](CDlgUsers* list) {
                  ExpectShowsTakenId(list, "Qel workstation", "kiosk", 1);
                  return wxID_CANCEL;
                }));
  EXPECT_TRUE(m_written.empty());
  // No prompt is shown: the users list is the only notice of the taken Id.
  EXPECT_TRUE(m_messages.Shown().empty());
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdUserId)->GetValue(), "KIOSK");
}

// A project's user logging in with the offer to join the workstation's
// list: an Id the workstation lists already opens that list at it, and the
// dialog stays open; with the box not ticked the user logs in.
TEST_F(UserDialogTest, JoiningTheWorkstationListWithATakenIdShowsThatListAndStaysOpen) {
  const std::string project = "Study";
  // In the workstation list ann is at row 1, not at its row in the project's list, so the list
  // opens at the workstation row.
  std::vector<CUserRecord> workstation{Listed("bo", "x", 0), Listed("ann", "other", 0)};
  m_dialog = new CDlgUser(nullptr, m_users, nullptr, UserDlgMode::kLogin, true, &project);
  m_dialog->SetWorkstationUsers(workstation);
  m_dialog->Show();
  Pump(30);
  ASSERT_TRUE(m_dialog->FindWindow(CDlgUser::kIdAddCheck)->IsShown());
  Type(m_dialog, CDlgUser::kIdUserId, "ann");
  Type(m_dialog, CDlgUser::kIdPassword, "secret");
  // With the box ticked, login also offers the user to the workstation list, where ann is already
  // listed.
  Tick(FindControl<wxCheckBox>(m_dialog, CDlgUser::kIdAddCheck), true);
  wxTEST_DIALOG(Press(m_dialog, wxID_OK), ModalDrive<CDlgUsers>([](CDlgUsers* list) {
                  ExpectShowsTakenId(list, "Qel workstation", "ann", 1);
                  return wxID_CANCEL;
                }));
  EXPECT_TRUE(m_dialog->IsShown());
  // The return code stays other than OK, so the dialog has not ended.
  EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
  EXPECT_TRUE(m_messages.Shown().empty());
  // Unticked, the same Id and password log in without looking at the workstation list.
  Tick(FindControl<wxCheckBox>(m_dialog, CDlgUser::kIdAddCheck), false);
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(m_dialog->Record().m_id, "ann");
}

TEST_F(UserDialogTest, PickingAFixedUserLogsInWithoutTyping) {
  Open(UserDlgMode::kLogin);
  // The stub picks users[1], the fixed-type kiosk, without any window.
  m_dialog->SetPicker([](wxWindow*, const std::vector<CUserRecord>& users, CUserRecord* chosen) {
    *chosen = users[1];
    return true;
  });
  Press(m_dialog, CDlgUser::kIdPick);
  auto* password = FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdPassword);
  EXPECT_TRUE(password->GetValue().empty());  // the stored hash is never put into a field
  // Picking a fixed user locks the password and Id fields, so OK logs in with the stored record.
  EXPECT_FALSE(password->IsEnabled());
  EXPECT_FALSE(FindControl<wxTextCtrl>(m_dialog, CDlgUser::kIdUserId)->IsEditable());
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(m_messages.Shown().empty());
  EXPECT_TRUE(Ended());
  EXPECT_EQ(m_dialog->Record().m_id, "kiosk");
}

TEST_F(UserDialogTest, PickingWhileRegisteringTurnsToEditing) {
  Open(UserDlgMode::kRegister);
  // users[0] is the ordinary ann, so the pick turns registration into editing.
  m_dialog->SetPicker([](wxWindow*, const std::vector<CUserRecord>& users, CUserRecord* chosen) {
    *chosen = users[0];
    return true;
  });
  Press(m_dialog, CDlgUser::kIdPick);
  EXPECT_EQ(m_dialog->GetTitle(), "Qel workstation: Edit existing user");
  EXPECT_TRUE(m_dialog->FindWindow(CDlgUser::kIdEditRadio)->IsShown());
  EXPECT_TRUE(FindControl<wxRadioButton>(m_dialog, CDlgUser::kIdEditRadio)->GetValue());
  // Editing needs the current password; the new one is checked against its confirmation and then
  // replaces it.
  Type(m_dialog, CDlgUser::kIdPassword, "secret");
  Type(m_dialog, CDlgUser::kIdNewPassword, "fresh");
  Type(m_dialog, CDlgUser::kIdConfirmation, "fresh");
  Press(m_dialog, CDlgUser::kIdSave);
  ASSERT_EQ(m_written.size(), 1u);
  // The add flag is false: an edit rewrites the listed user instead of adding one.
  EXPECT_FALSE(m_added.back());
  EXPECT_TRUE(m_written.back().CheckPassword("fresh"));
}

}  // namespace
}  // namespace test

}  // namespace qel
