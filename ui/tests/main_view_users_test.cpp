// The main view's commands for the users of the working project: logging in
// as a project user (with the offer to join the workstation's list) and
// adding the logged-in user to the project, on a project and user dialog of
// the test's own.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/AdminProject.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "project/TaskAvailability.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {

using test::PromptRecorder;
using test::Pump;

// The project's users as the administration dialogs read them.
struct UsersCache final : IAdminProject {
  // Answers no for every task library name; it exists because the project data below is built with
  // a task-availability object.
  struct NoTasks final : ITaskAvailability {
    bool IsTaskLibraryLoaded(const std::string&) const override { return false; }
  };
  std::string GetPath() const override { return "/data/Study.qep"; }
  std::string GetName() const override { return "Study"; }
  // Returns the project data that SetUp fills with user "ann", so a list of the project's users
  // holds one record.
  const CProjectData& GetData() const override { return data; }
  // Reading a model fails for every name; no test here reads one.
  bool ReadModel(const std::string&, CExpModel*) override { return false; }
  // Declared before data on purpose: members are built in declaration order, and data takes tasks
  // at construction, so swapping the two lines would hand data an object not yet constructed.
  NoTasks tasks;
  CProjectData data{tasks};
};

// Project that is open and in 21 CFR mode, with "ann" as its only user at the start; it records
// every attempt to add a user.
struct UsersProject final : IDocProject {
  void SetPath(const std::string& p) override { path = p; }
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return path; }
  std::string GetName() const override { return "Study"; }
  bool IsOpen() const override { return true; }
  bool IsOpenCfr() const override { return true; }
  int GetVersionNumber() const override { return 1; }
  int GetLastOpenResult() const override { return 0; }
  // The administration side is the cache member, so the users a list shows come from cache.data,
  // while IsProjectUser checks the users vector below.
  IAdminProject* GetAdminProject() override { return &cache; }
  // Exact match on the Id; since "ann" is listed from the start, ann counts as a project user
  // already.
  bool IsProjectUser(const std::string& id) const override {
    for (const std::string& user : users) {
      if (user == id) return true;
    }
    return false;
  }
  // The attempt is logged as "<id> by <writer>" before writable is checked, so a refused write
  // still appears in writes, while only an accepted one makes the Id a project user; for example,
  // logged user "cy" adding itself logs "cy by cy".
  bool AddProjectUser(const CUserRecord& user, const std::string& writerId) override {
    writes.push_back(user.m_id + " by " + writerId);
    if (!writable) return false;
    users.push_back(user.m_id);
    return true;
  }
  std::string path = "/data/Study.qep";
  std::vector<std::string> users{"ann"};
  std::vector<std::string> writes;
  // Setting writable to false makes AddProjectUser refuse, though it still logs the attempt.
  bool writable = true;
  UsersCache cache;
};

// The users lists the view opens: what each was asked to show.
struct UsersLists final : IUserDialogs {
  // Both of these refuse; the tests log in through the SetProjectUserLogin hook set in the
  // fixture.
  bool Login(const std::vector<CUserRecord>&, CUserRecord*) override { return false; }
  bool RegisterUser(CUserRecord*) override { return false; }
  // Each call appends one line such as "project Study of 1 looking for ann", where the count is
  // the size of the list passed, so tests can compare the whole sequence of lists opened.
  void ShowProjectUsers(const std::vector<CUserRecord>& users, const std::string& projectName,
                        const std::string& idToFind) override {
    shown.push_back("project " + projectName + " of " + std::to_string(users.size()) + " looking for " + idToFind);
  }
  // Appends "workstation looking for <id>"; the join test expects exactly one such line when the
  // Id is in the workstation's list already.
  void ShowWorkstationUsers(const std::string& idToFind) override {
    shown.push_back("workstation looking for " + idToFind);
  }
  std::vector<std::string> shown;
};

// Workstation user list whose file operations all succeed; only SaveUser can fail, through
// saveSucceeds.
struct Workstation final : IWorkstationUsers {
  std::string GetFilePath() const override { return "/users.qeu"; }
  bool Create(const std::string&) override { return true; }
  bool SetFileAccessForUsers(const std::string&) override { return true; }
  bool Load(const std::string&) override { return true; }
  const std::vector<CUserRecord>& Users() const override { return list; }
  // The save is logged as "<id> by <acting> added" or "changed" whatever the outcome, and the user
  // joins list only on success, so a failed save leaves list unchanged.
  bool SaveUser(const CUserRecord& user, const std::string& acting, bool add) override {
    saves.push_back(user.m_id + " by " + acting + (add ? " added" : " changed"));
    if (saveSucceeds) list.push_back(user);
    return saveSucceeds;
  }
  std::vector<CUserRecord> list;
  std::vector<std::string> saves;
  bool saveSucceeds = true;
};

// Builds a user record with the given Id and a fixed password.
CUserRecord User(const char* id) {
  CUserRecord user;
  user.m_id = id;
  user.SetPassword("pw");
  return user;
}

// The tree window: records the codes it is sent.
class TreeRecorder : public wxWindow {
 public:
  // Every notify event sent to this window appends its code, so a test can check the last code the
  // view sent to the tree.
  explicit TreeRecorder(wxWindow* parent) : wxWindow(parent, wxID_ANY) {
    Bind(QEL_EVT_NOTIFY, [this](CQelNotifyEvent& event) { codes.push_back(event.GetCode()); });
  }
  std::vector<int> codes;
};

class MainViewUsersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears any user an earlier test left logged in, so each test starts with nobody in
    // g_LoggedUser.
    LogoutCurrentUser();
    // Keeps the services as they were so TearDown can put them back; only the workstation users
    // and the user dialogs are replaced.
    m_saved = GetAppServices();
    AppServices services = m_saved;
    services.users = &m_workstation;
    services.userDialogs = &m_lists;
    SetAppServices(services);
    CUserRecord ann = User("ann");
    // With ann in the cache's data, a list of the project's users has one record, which is the "of
    // 1" in the expected list text.
    m_project.cache.data.AddUser(&ann);
    // The view and the tree are children of this frame, so destroying the frame in TearDown
    // removes all three.
    m_frame = new wxFrame(nullptr, wxID_ANY, "view");
    m_view = new CQelViewTab(m_frame);
    m_tree = new TreeRecorder(m_frame);
    m_view->SetTreeWindow(m_tree);
    // Login hook: with m_loginAnswer false it reports a cancelled login; otherwise it returns user
    // "bo" and reports m_addAsked as the operator's wish to join the workstation's list.
    SetProjectUserLogin([this](IDocProject*, CUserRecord* user, bool* add) {
      if (!m_loginAnswer) return false;
      *user = User("bo");
      *add = m_addAsked;
      return true;
    });
    // Project dialog hook: records each mode it is asked to open in and answers m_dialogAnswer,
    // false meaning the project was not opened.
    SetProjectDialogRunner([this](IDocProject*, int mode, const std::string&) {
      m_modes.push_back(mode);
      return m_dialogAnswer;
    });
  }
  void TearDown() override {
    // Both hooks capture this fixture, so they are cleared before it goes away; otherwise a later
    // test could call into a destroyed object.
    SetProjectUserLogin(nullptr);
    SetProjectDialogRunner(nullptr);
    SetAppServices(m_saved);
    LogoutCurrentUser();
    // Destroy on a top-level window defers the deletion, which is why the Pump call follows it.
    m_frame->Destroy();
    Pump(10);
  }

  AppServices m_saved;
  Workstation m_workstation;
  UsersLists m_lists;
  UsersProject m_project;
  // Records the prompts shown while the fixture lives; tests use it to check that no message
  // appeared.
  PromptRecorder m_messages;
  wxFrame* m_frame = nullptr;
  CQelViewTab* m_view = nullptr;
  TreeRecorder* m_tree = nullptr;
  // Answers for the two hooks, reset for each test: a login that succeeds without joining the
  // workstation's list, and a project dialog that opens.
  bool m_loginAnswer = true;
  bool m_addAsked = false;
  bool m_dialogAnswer = true;
  // Modes the project dialog hook was asked for, in call order.
  std::vector<int> m_modes;
};

}  // namespace

TEST_F(MainViewUsersTest, AProjectUserLogsIn) {
  // A cancelled login returns false and leaves nobody logged in; once accepted, the user is "bo",
  // and nothing is saved because m_addAsked is false.
  m_loginAnswer = false;
  EXPECT_FALSE(m_view->LoginProjectUser(&m_project));
  EXPECT_FALSE(IsUserLoggedIn());
  m_loginAnswer = true;
  EXPECT_TRUE(m_view->LoginProjectUser(&m_project));
  EXPECT_EQ(g_LoggedUser.m_id, "bo");
  EXPECT_TRUE(m_workstation.saves.empty());  // not asked to join the workstation's list
}

TEST_F(MainViewUsersTest, JoiningTheWorkstationListComesBeforeTheLogin) {
  // From here the login hook reports that the operator wants to join the workstation's list.
  m_addAsked = true;
  // An Id the list holds already is not written twice: the list shows it,
  // and nobody logs in.
  m_workstation.list.push_back(User("bo"));
  // "bo" is in the list already: the login fails, the workstation list opens once looking for bo,
  // no message is shown, and nothing is saved.
  EXPECT_FALSE(m_view->LoginProjectUser(&m_project));
  EXPECT_EQ(m_lists.shown, std::vector<std::string>{"workstation looking for bo"});
  EXPECT_TRUE(m_messages.ShownTexts().empty());
  EXPECT_TRUE(m_workstation.saves.empty());
  EXPECT_FALSE(IsUserLoggedIn());
  m_workstation.list.clear();
  // A write that fails keeps the user out.
  m_workstation.saveSucceeds = false;
  EXPECT_FALSE(m_view->LoginProjectUser(&m_project));
  EXPECT_FALSE(IsUserLoggedIn());
  m_workstation.saveSucceeds = true;
  EXPECT_TRUE(m_view->LoginProjectUser(&m_project));
  // bo is saved on its own behalf as a new entry, then logged in.
  EXPECT_EQ(m_workstation.saves.back(), "bo by bo added");
  EXPECT_EQ(g_LoggedUser.m_id, "bo");
}

TEST_F(MainViewUsersTest, TheLoggedUserJoinsTheProject) {
  // SetUp logged everybody out, so there is no user to add.
  EXPECT_FALSE(m_view->AddLoggedUserToProject(&m_project));  // nobody logged in
  g_LoggedUser = User("ann");
  // ann is a project user already: the project's list opens looking for her, with no message, no
  // project dialog and no write.
  EXPECT_FALSE(m_view->AddLoggedUserToProject(&m_project));  // already a project user: the list shows it
  EXPECT_EQ(m_lists.shown, std::vector<std::string>{"project Study of 1 looking for ann"});
  EXPECT_TRUE(m_messages.ShownTexts().empty());
  EXPECT_TRUE(m_modes.empty());
  EXPECT_TRUE(m_project.writes.empty());
  g_LoggedUser = User("cy");
  // With the project dialog refused, nothing is written for cy.
  m_dialogAnswer = false;  // the project was not opened (its password not given)
  EXPECT_FALSE(m_view->AddLoggedUserToProject(&m_project));
  EXPECT_TRUE(m_project.writes.empty());
  m_dialogAnswer = true;
  // Adding succeeds after the dialog opens in kProjectOpenPath mode; cy writes itself into the
  // project and the tree is notified.
  EXPECT_TRUE(m_view->AddLoggedUserToProject(&m_project));
  EXPECT_EQ(m_modes.back(), kProjectOpenPath);
  EXPECT_EQ(m_project.writes.back(), "cy by cy");
  EXPECT_TRUE(m_project.IsProjectUser("cy"));
  // ASSERT rather than EXPECT, so back() below is never called on an empty vector.
  ASSERT_FALSE(m_tree->codes.empty());
  EXPECT_EQ(m_tree->codes.back(), 4);  // the tree refreshes its users
}

}  // namespace qel
