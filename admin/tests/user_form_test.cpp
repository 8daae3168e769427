// The user dialog's rules without a window: the controls of each mode, the
// validation texts, logins against stored hashes and the saved record.
#include <gtest/gtest.h>

#include <vector>

#include "admin/UserForm.h"

namespace qel {

namespace test {
namespace {

// SetPassword stores a hash; an empty password leaves a user who cannot log in.
CUserRecord Listed(const char* id, const char* password, int type) {
  CUserRecord user;
  user.m_id = id;
  user.SetPassword(password);
  user.m_type = type;
  user.m_firstName = "Ann";
  user.m_surname = "Smith";
  return user;
}

// Positions used below: 0 ann, 1 boss (type 1), 2 kiosk (fixed type), 3 nopwd (empty password).
std::vector<CUserRecord> Users() {
  return {Listed("ann", "secret", 0), Listed("boss", "chief", 1), Listed("kiosk", "k1", kUserTypeFixed),
          Listed("nopwd", "", 0)};
}

TEST(UserForm, CaptionsNameTheSourceAndMode) {
  EXPECT_EQ(UserSourceName("Study", true), "Project Study");
  EXPECT_EQ(UserSourceName("Study", false), "Qel workstation");
  EXPECT_EQ(UserDlgCaption(UserDlgMode::kLogin, "Qel workstation"), "Qel workstation: Login existing user");
  EXPECT_EQ(UserDlgCaption(UserDlgMode::kRegister, "Project P"), "Project P: Register new user");
  EXPECT_EQ(UserDlgCaption(UserDlgMode::kEdit, "Project P"), "Project P: Edit existing user");
  EXPECT_EQ(UserDlgCaption(UserDlgMode::kView, "Project P"), "Project P: View currently logged user");
}

// The layout is a set of flags, one per control or control state, read again after every mode
// change.
TEST(UserForm, LayoutFollowsModeAndRequestedMode) {
  CUserForm login(UserDlgMode::kLogin, false, true);
  CUserFormLayout l = login.Layout();
  EXPECT_FALSE(l.details);
  EXPECT_TRUE(l.password && l.ok && l.loginRadio && l.registerRadio && l.addCheck);
  EXPECT_FALSE(l.newPassword || l.save || l.editRadio);
  // SelectMode changes the layout in place: registration shows details, new password and Save, and
  // hides password and OK.
  login.SelectMode(UserDlgMode::kRegister);
  l = login.Layout();
  EXPECT_TRUE(l.details && l.newPassword && l.save && l.loginRadio && l.addCheck);
  EXPECT_FALSE(l.password || l.ok);

  CUserForm project(UserDlgMode::kLogin, true, false);
  EXPECT_FALSE(project.Layout().registerRadio);
  EXPECT_FALSE(project.Layout().addCheck);

  CUserForm view(UserDlgMode::kView, false, false);
  l = view.Layout();
  EXPECT_TRUE(l.details && l.registered);
  // View mode shows details and the registration date but allows no input, picking or confirming.
  EXPECT_FALSE(l.password || l.pickButton || l.idEnabled || l.namesEnabled || l.save || l.ok);
}

TEST(UserForm, PickingAFixedUserLocksEverything) {
  CUserForm form(UserDlgMode::kRegister, false, false);
  // Users()[2] is the fixed kiosk user: the mode stays registration but every input and Save are
  // locked.
  form.PickUser(Users()[2]);
  const CUserFormLayout l = form.Layout();
  EXPECT_EQ(form.Mode(), UserDlgMode::kRegister);
  EXPECT_FALSE(l.idEnabled || l.passwordEnabled || l.namesEnabled || l.save || l.newPassword);
  EXPECT_TRUE(form.Fields().password.empty());  // the stored hash never reaches the form
}

TEST(UserForm, PickingAnOrdinaryUserWhileRegisteringTurnsToEditing) {
  CUserForm form(UserDlgMode::kRegister, false, false);
  EXPECT_FALSE(form.Layout().editRadio);
  // Users()[0] is the ordinary ann: the pick switches the mode to editing, with the names locked.
  form.PickUser(Users()[0]);
  EXPECT_EQ(form.Mode(), UserDlgMode::kEdit);
  EXPECT_TRUE(form.Layout().editRadio);
  EXPECT_FALSE(form.Layout().namesEnabled);
  EXPECT_TRUE(form.Fields().password.empty());
  // Going back to registration clears the picked user's fields.
  form.SelectMode(UserDlgMode::kRegister);
  EXPECT_TRUE(form.Fields().id.empty());
  EXPECT_TRUE(form.Fields().firstName.empty());
}

struct ValidationCase {
  const char* name;
  UserDlgMode mode;
  const char* id;
  const char* password;
  const char* newPassword;
  const char* confirmation;
  const char* firstName;
  const char* surname;
  // Passed to Validate apart from mode; the login cases pass true.
  bool login;
  const char* expected;
};

TEST(UserForm, ValidationTexts) {
  const ValidationCase cases[] = {
      {"empty login", UserDlgMode::kLogin, "", "", "", "", "", "", true, "Enter 'User Id'!\n"},
      {"no password", UserDlgMode::kLogin, "ann", "", "", "", "", "", true, "Enter 'User password'!\n"},
      {"wrong password", UserDlgMode::kLogin, "ann", "Secret", "", "", "", "", true, "Wrong 'User password!'\n"},
      {"right password", UserDlgMode::kLogin, "ann", "secret", "", "", "", "", true, ""},
      {"unknown id", UserDlgMode::kLogin, "eve", "x", "", "", "", "", true, "User \"eve\" is not registered!\n"},
      {"id is exact", UserDlgMode::kLogin, "Ann", "secret", "", "", "", "", true, "User \"Ann\" is not registered!\n"},
      {"no stored password", UserDlgMode::kLogin, "nopwd", "", "", "", "", "", true,
       "User \"nopwd\" has no password and cannot log in!\n"},
      {"empty register", UserDlgMode::kRegister, "", "", "", "", "", "", false,
       "Enter 'User Id'!\nEnter 'New Password'!\nEnter 'User First Name'!\nEnter 'User Surname'!\n"},
      {"mismatched confirmation", UserDlgMode::kRegister, "new", "", "a", "b", "N", "S", false,
       "Wrong confirmation of 'New password'!\n"},
      {"register complete", UserDlgMode::kRegister, "new", "", "a", "a", "N", "S", false, ""},
      {"register over a listed id passes", UserDlgMode::kRegister, "ann", "", "a", "a", "N", "S", false, ""},
      {"edit wrong old password", UserDlgMode::kEdit, "ann", "bad", "n", "n", "Ann", "Smith", false,
       "Wrong 'User password!'\n"},
      {"edit", UserDlgMode::kEdit, "ann", "secret", "n", "n", "Ann", "Smith", false, ""},
  };
  const std::vector<CUserRecord> users = Users();
  // A fresh form per case, so no field or pick carries over.
  for (const ValidationCase& c : cases) {
    CUserForm form(c.mode, false, false);
    CUserFormFields& f = form.Fields();
    f.id = c.id;
    f.password = c.password;
    f.newPassword = c.newPassword;
    f.confirmation = c.confirmation;
    f.firstName = c.firstName;
    f.surname = c.surname;
    EXPECT_EQ(form.Validate(users, c.login), c.expected) << c.name;
  }
}

// A user of blanks only is no user: OK and Save trim the Id, the names, the
// institute and the comment, and then find them empty.
TEST(UserForm, BlanksAreTrimmedAndAUserOfBlanksIsRefused) {
  CUserForm form(UserDlgMode::kRegister, false, false);
  CUserFormFields& f = form.Fields();
  f.id = "   ";
  // The passwords keep their blanks; only the texts listed in the comment above are trimmed.
  f.newPassword = f.confirmation = " pw ";
  f.firstName = " \t ";
  f.surname = "  ";
  f.institute = " Lab ";
  f.comment = "\r\n note \n";
  // TrimTexts is called before Validate here, so the blank Id and names count as empty.
  form.TrimTexts();
  EXPECT_EQ(form.Validate(Users(), false), "Enter 'User Id'!\nEnter 'User First Name'!\nEnter 'User Surname'!\n");
  EXPECT_EQ(f.institute, "Lab");
  EXPECT_EQ(f.comment, "note");
  EXPECT_EQ(f.newPassword, " pw ");  // a password is taken as typed
  f.id = " new ";
  f.firstName = " N";
  f.surname = "S ";
  form.TrimTexts();
  EXPECT_EQ(form.Validate(Users(), false), "");
  // SaveRecord takes the users list and the time used when no registration date is set.
  const CUserRecord saved = form.SaveRecord(Users(), QelDateTime::FromDate(2026, 1, 2));
  EXPECT_EQ(saved.m_id, "new");
  EXPECT_EQ(saved.m_firstName, "N");
  EXPECT_EQ(saved.m_surname, "S");
  // The hash is made from the untrimmed " pw ".
  EXPECT_TRUE(saved.CheckPassword(" pw "));
}

// Save refuses what the users table would: each text within its column.
TEST(UserForm, SaveRefusesTextsLongerThanTheUsersTableHolds) {
  struct Case {
    const char* name;
    // Captureless lambdas convert to this function pointer; each one changes a valid form so that
    // only its own field can fail.
    void (*change)(CUserFormFields&);
    const char* expected;
  };
  const Case cases[] = {
      {"fits",
       [](CUserFormFields& f) {
         // Exactly 64 and 255 characters are accepted; the other cases go one or more over.
         f.id = std::string(64, 'i');
         f.firstName = std::string(64, 'f');
         f.institute = std::string(64, 'n');
         f.comment = std::string(255, 'c');
       },
       ""},
      {"Id of 200", [](CUserFormFields& f) { f.id = std::string(200, 'i'); },
       "'User Id' holds at most 64 characters!\n"},
      {"names",
       [](CUserFormFields& f) {
         f.firstName = std::string(65, 'f');
         f.surname = std::string(65, 's');
       },
       "'User First Name' holds at most 64 characters!\n'User Surname' holds at most 64 characters!\n"},
      {"institute", [](CUserFormFields& f) { f.institute = std::string(65, 'n'); },
       "'Institute' holds at most 64 characters!\n"},
      {"comment of 256", [](CUserFormFields& f) { f.comment = std::string(256, 'c'); },
       "'Comment' holds at most 255 characters!\n"},
  };
  // Each case starts from a form that validates, so every message comes from the case's change.
  for (const Case& c : cases) {
    CUserForm form(UserDlgMode::kRegister, false, false);
    CUserFormFields& f = form.Fields();
    f.id = "new";
    f.newPassword = f.confirmation = "pw";
    f.firstName = "N";
    f.surname = "S";
    c.change(f);
    EXPECT_EQ(form.Validate(Users(), false), c.expected) << c.name;
  }
}

TEST(UserForm, AnIdInAnotherLetterCaseIsTheSameUserToTheTable) {
  const std::vector<CUserRecord> users = Users();
  // FindListedUser matches exactly, while FindSameUser ignores the letter case of the Id.
  EXPECT_EQ(FindListedUser(users, "ANN"), nullptr);  // a login compares exactly
  ASSERT_NE(FindSameUser(users, "ANN"), nullptr);
  EXPECT_EQ(FindSameUser(users, "ANN")->m_id, "ann");
  EXPECT_EQ(FindSameUser(users, "\xc3\x81nn"), nullptr);
  // FindSameUser matches whole Ids, not prefixes.
  EXPECT_EQ(FindSameUser(users, "an"), nullptr);
}

TEST(UserForm, AFixedUserLogsInWithoutTypingAndGetsTheStoredRecord) {
  const std::vector<CUserRecord> users = Users();
  CUserForm form(UserDlgMode::kLogin, false, false);
  form.Fields().id = "kiosk";
  // Typing a fixed user's Id is not picking it, so the password is still asked for.
  EXPECT_EQ(form.Validate(users, true), "Enter 'User password'!\n");  // typed, not picked
  form.PickUser(users[2]);
  EXPECT_EQ(form.Validate(users, true), "");
  const CUserRecord record = form.LoginRecord(users);
  EXPECT_EQ(record.m_id, "kiosk");
  // The login record carries the stored hash, not a value from the form.
  EXPECT_EQ(record.m_password, users[2].m_password);
  EXPECT_TRUE(record.CheckPassword("k1"));
  // A mode round trip drops the pick, so the typed Id again needs a password.
  form.SelectMode(UserDlgMode::kRegister);
  form.SelectMode(UserDlgMode::kLogin);
  form.Fields().id = "kiosk";
  EXPECT_EQ(form.Validate(users, true), "Enter 'User password'!\n");
}

TEST(UserForm, SavedRecordHashesTheNewPasswordAndDatesAnUnsetRegistration) {
  const std::vector<CUserRecord> users = Users();
  const QelDateTime now = QelDateTime::FromDate(2026, 12, 11, 9, 30);
  CUserForm form(UserDlgMode::kRegister, false, false);
  CUserFormFields& f = form.Fields();
  f.id = "new";
  f.newPassword = f.confirmation = "pw";
  f.firstName = "N";
  f.surname = "S";
  f.institute = "Lab";
  CUserRecord saved = form.SaveRecord(users, now);
  EXPECT_NE(saved.m_password, "pw");
  EXPECT_TRUE(saved.CheckPassword("pw"));
  // An unset registration date takes the time given to SaveRecord.
  EXPECT_EQ(saved.m_registered.value, now.value);
  EXPECT_EQ(saved.m_institute, "Lab");

  const QelDateTime earlier = QelDateTime::FromDate(2020, 1, 2);
  // A date already set is kept on a later save.
  f.registered = earlier;
  saved = form.SaveRecord(users, now);
  EXPECT_EQ(saved.m_registered.value, earlier.value);
}

}  // namespace
}  // namespace test

}  // namespace qel
