// The users list and users comparison dialogs under the X server: counts,
// notices, the Id looked for, the marks of differing and missing users, and
// the choice OK hands back.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>
#include <vector>

#include "admin/ui/DlgUsers.h"
#include "admin/ui/UserDialogs.h"
#include "core/startup/AppStartup.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "ui/IconIndex.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace test {
namespace {

// Sets a fixed registration date and leaves type and comment at their defaults.
CUserRecord User(const std::string& id, const std::string& surname) {
  CUserRecord user;
  user.m_id = id;
  user.m_password = "stored-" + id;
  user.m_firstName = "First " + id;
  user.m_surname = surname;
  user.m_institute = "Clinic";
  user.m_registered = QelDateTime::FromDate(2024, 1, 2);
  return user;
}

// Reads a control's label as UTF-8 so it can be compared with std::string literals.
std::string Label(wxWindow* dialog, int id) { return dialog->FindWindow(id)->GetLabel().utf8_string(); }
bool Shown(wxWindow* dialog, int id) { return dialog->FindWindow(id)->IsShown(); }

// Shared by every test here: bert is row 1 and carl is row 2.
const std::vector<CUserRecord> kWorkstation = {User("anna", "Smith"), User("bert", "Brown"), User("carl", "Cole")};
const std::string kStudy = "Study";

TEST(UsersDialogTest, AnEmptyProjectListSaysSoAndOffersNoChoice) {
  // Arguments as used here: parent, users, a pointer to the project name (null for the workstation
  // list), the view-only flag and the Id looked for. An empty list still gets the project caption
  // and a count of 0, and OK is hidden.
  CDlgUsers dialog(nullptr, {}, &kStudy, true, "");
  EXPECT_EQ(dialog.GetTitle(), "Project Study: Registered Users");
  EXPECT_EQ(Label(&dialog, CDlgUsers::kIdCount), "0");
  EXPECT_TRUE(Shown(&dialog, CDlgUsers::kIdNotice));
  EXPECT_EQ(Label(&dialog, CDlgUsers::kIdNotice), "NO USERS IN THIS PROJECT!");
  EXPECT_FALSE(Shown(&dialog, wxID_OK));
}

TEST(UsersDialogTest, TheIdLookedForIsMarkedAndSelectedAndTheNoticeShownOnlyWhenViewing) {
  struct Case {
    bool viewOnly;
    bool noticeShown;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.viewOnly);
    // A null project name gives the workstation caption instead of a project one.
    CDlgUsers dialog(nullptr, kWorkstation, nullptr, c.viewOnly, "bert");
    // The dialog is shown and events are pumped before the selection and the row images are read.
    dialog.Show();
    Pump(30);
    EXPECT_EQ(dialog.GetTitle(), "Qel workstation: Search for user bert");
    EXPECT_EQ(Label(&dialog, CDlgUsers::kIdCount), "3");
    EXPECT_EQ(dialog.GetFoundRow(), 1);
    // The found row carries kIconUserDiffers while the other rows keep kIconUser, and that row is
    // also the selected one.
    EXPECT_EQ(dialog.List().GetRowImage(1), kIconUserDiffers);
    EXPECT_EQ(dialog.List().GetRowImage(0), kIconUser);
    EXPECT_EQ(dialog.List().GetSelectedRow(), 1);
    EXPECT_EQ(Shown(&dialog, CDlgUsers::kIdNotice), c.noticeShown);
    // The notice label holds the duplicate text in both modes; only its visibility depends on
    // viewOnly.
    EXPECT_EQ(Label(&dialog, CDlgUsers::kIdNotice), "! Duplicate User Id, try another one !");
    // OK is offered only when a user is being chosen.
    EXPECT_EQ(Shown(&dialog, wxID_OK), !c.viewOnly);
    dialog.Hide();
  }
  // An Id nobody has: nothing marked, no notice.
  CDlgUsers absent(nullptr, kWorkstation, nullptr, true, "zoe");
  EXPECT_EQ(absent.GetFoundRow(), -1);
  EXPECT_FALSE(Shown(&absent, CDlgUsers::kIdNotice));
}

TEST(UsersDialogTest, OkHandsBackTheSelectedUser) {
  CDlgUsers dialog(nullptr, kWorkstation, &kStudy, false, "");
  dialog.Show();
  Pump(30);
  // With no row selected, OK is disabled and there is no chosen user.
  EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
  EXPECT_EQ(dialog.GetChosenUser(), nullptr);
  dialog.List().SelectRow(2);
  // OK becomes enabled only after the selection event is handled, so the test pumps until it is
  // instead of checking at once.
  ASSERT_TRUE(PumpUntil([&] { return dialog.FindWindow(wxID_OK)->IsEnabled(); }));
  // The button event records the chosen row and user and sets the return code to wxID_OK, even
  // though the dialog was shown modelessly.
  SendControlEvent(dialog.FindWindow(wxID_OK), wxEVT_BUTTON, 0);
  EXPECT_EQ(dialog.GetChosenRow(), 2);
  ASSERT_NE(dialog.GetChosenUser(), nullptr);
  EXPECT_EQ(dialog.GetChosenUser()->m_id, "carl");
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
}

// The workstation's users as the program's user dialogs list them for a
// taken Id: the list of the workstation's users service, at that Id.
TEST(UsersDialogTest, TheProgramsWorkstationListShowsTheIdLookedFor) {
  // Stub service: Users returns the shared three users, the setup calls report success and
  // SaveUser reports failure.
  struct Workstation final : IWorkstationUsers {
    std::string GetFilePath() const override { return "/users.qeu"; }
    bool Create(const std::string&) override { return true; }
    bool SetFileAccessForUsers(const std::string&) override { return true; }
    bool Load(const std::string&) override { return true; }
    const std::vector<CUserRecord>& Users() const override { return kWorkstation; }
    bool SaveUser(const CUserRecord&, const std::string&, bool) override { return false; }
  } workstation;
  // The global services are saved first and restored at the end, so later tests get the originals
  // back.
  const AppServices saved = GetAppServices();
  AppServices services = saved;
  services.users = &workstation;
  SetAppServices(services);
  CUserDialogs dialogs;
  // wxTEST_DIALOG runs the call and lets the lambda handle the modal CDlgUsers it opens; the
  // lambda inspects the list and returns wxID_CANCEL.
  wxTEST_DIALOG(dialogs.ShowWorkstationUsers("carl"), ModalDrive<CDlgUsers>([](CDlgUsers* list) {
                  EXPECT_EQ(list->GetTitle(), "Qel workstation: Search for user carl");
                  EXPECT_EQ(Label(list, CDlgUsers::kIdCount), "3");
                  // carl sits at row 2, and that row is both found and selected.
                  EXPECT_EQ(list->GetFoundRow(), 2);
                  EXPECT_EQ(list->List().GetSelectedRow(), 2);
                  EXPECT_TRUE(Shown(list, CDlgUsers::kIdNotice));
                  // The notice is shown and OK is hidden, the same as the view-only case above.
                  EXPECT_FALSE(Shown(list, wxID_OK));
                  return wxID_CANCEL;
                }));
  SetAppServices(saved);
}

TEST(UsersCompareDialogTest, ADifferentSurnameIsMarkedAndToldAMissingUserOnlyMarked) {
  std::vector<CUserRecord> project = {User("anna", "Smith"), User("bert", "Black"), User("dora", "Day")};
  // true means the project users are compared with the workstation users, so the second (project)
  // list gets the marks.
  CDlgUsersCompare dialog(nullptr, kWorkstation, project, true, "Study", "/data/Study.qep");
  dialog.Show();
  Pump(30);
  EXPECT_EQ(dialog.GetTitle(), "Project Study: Compare Project Users with Workstation Users");
  EXPECT_EQ(Label(&dialog, CDlgUsersCompare::kIdFirstLabel), "Qel workstation users");
  EXPECT_EQ(Label(&dialog, CDlgUsersCompare::kIdSecondLabel), "Project /data/Study.qep users");
  // Both lists hold three users here, so the label reads 3/3.
  EXPECT_EQ(Label(&dialog, CDlgUsersCompare::kIdCount), "3/3");
  // bert's surname differs (Black against Brown) and dora is missing; only the difference counts,
  // which gives 1.
  EXPECT_EQ(dialog.GetDifferences(), 1);
  EXPECT_TRUE(Shown(&dialog, CDlgUsersCompare::kIdNotice));
  EXPECT_EQ(Label(&dialog, CDlgUsersCompare::kIdNotice), "SOME USERS DIFFER!");
  EXPECT_EQ(dialog.SecondList().GetRowImage(0), kIconUser);
  EXPECT_EQ(dialog.SecondList().GetRowImage(1), kIconUserDiffers);
  EXPECT_EQ(dialog.SecondList().GetRowImage(2), kIconUserMissing);
  // The missing user's row is the selected one.
  EXPECT_TRUE(dialog.SecondList().GetItemState(2, wxLIST_STATE_SELECTED) != 0);
  EXPECT_EQ(dialog.FirstList().GetRowImage(2), kIconUser) << "the workstation's list is not marked";
  EXPECT_FALSE(Shown(&dialog, wxID_OK));
  dialog.Hide();

  // Only a user missing: marked, but nothing differs.
  project = {User("anna", "Smith"), User("dora", "Day")};
  CDlgUsersCompare missing(nullptr, kWorkstation, project, true, "Study", "");
  EXPECT_EQ(missing.GetDifferences(), 0);
  EXPECT_FALSE(Shown(&missing, CDlgUsersCompare::kIdNotice));
  EXPECT_EQ(missing.SecondList().GetRowImage(1), kIconUserMissing);
  // An empty project path leaves the second label empty.
  EXPECT_EQ(Label(&missing, CDlgUsersCompare::kIdSecondLabel), "");

  // The other direction marks the workstation's list.
  CDlgUsersCompare reverse(nullptr, kWorkstation, project, false, "Study", "");
  EXPECT_EQ(reverse.GetTitle(), "Project Study: Compare Workstation Users with Project Users");
  EXPECT_EQ(reverse.FirstList().GetRowImage(1), kIconUserMissing);
  EXPECT_EQ(reverse.FirstList().GetRowImage(0), kIconUser);
  EXPECT_EQ(Label(&reverse, CDlgUsersCompare::kIdNotice), "! Duplicate User Id, try another one !");
}

}  // namespace
}  // namespace test

}  // namespace qel
