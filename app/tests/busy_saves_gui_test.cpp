// The operator's saves through the program's own dialogs, run modally as
// the program runs them, while another workstation (a process of its own)
// keeps the shared file busy past the lock wait or compacts it in place: a
// testee code and a testee entered or edited on the Testees page, and a
// user registered in the workstation's users list. The operator is asked
// "Retry or Discard?" in plain words; Retry stores the record once the file
// is free (in the new file when it was replaced) and ends the dialog;
// Discard stores nothing and the dialog keeps what was typed, so Save stores
// it later. The files are read back with the sqlite3 shell.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgUser.h"
#include "admin/ui/UserDialogs.h"
#include "app/services/ProgramServices.h"
#include "app/ui/ProgramPageServices.h"
#include "core/ui/ListCtrlQel.h"
#include "core/users/LoggedUser.h"
#include "project/RunStoreRetry.h"
#include "project/tests/BusyProjectSupport.h"
#include "project/users/WorkstationUsers.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {
namespace test {
namespace {

using Replace = OtherWorkstation::Replace;

void Type(wxWindow* dialog, int id, const char* text) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));  // as typed: the change event follows
}

std::string Text(wxWindow* dialog, int id) { return FindControl<wxTextCtrl>(dialog, id)->GetValue().utf8_string(); }

void SetDate(wxWindow* dialog, const wxDateTime& date) {
  auto* picker = FindControl<wxDatePickerCtrl>(dialog, CDlgTestee::kIdBirthDate);
  picker->SetValue(date);
  wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
  picker->GetEventHandler()->ProcessEvent(event);
}

void Click(wxWindow* dialog, int id) { SendControlEvent(dialog->FindWindow(id), wxEVT_BUTTON, 0); }

// The dialog the program shows modally now.
wxDialog* ModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Runs the program's call, which shows a dialog modally; steps run on that
// dialog once its loop runs. A dialog still open after a limit far beyond
// any run is ended, as not saved. A call that shows no dialog fails the
// test, and its steps never run (on no later dialog either).
bool WithModalDialog(const std::function<bool()>& call, const std::function<void(wxDialog*)>& steps) {
  struct Steps {
    bool callEnded = false;
    bool ran = false;
  };
  const auto state = std::make_shared<Steps>();
  wxTheApp->CallAfter([steps, state] {
    if (state->callEnded) return;
    state->ran = true;
    wxDialog* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    steps(dialog);
  });
  wxTimer limit;
  limit.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (wxDialog* dialog = ModalDialog()) dialog->EndModal(wxID_CANCEL);
  });
  limit.StartOnce(120000);
  const bool result = call();
  state->callEnded = true;
  EXPECT_TRUE(state->ran) << "the call showed no dialog";
  return result;
}

// What the other workstation does and what the operator answers.
struct Situation {
  const char* what;
  StoreOutcome told;
  Replace replace;
  bool discardFirst;  // Discard, then Save again once the file is free
};
const Situation kSituations[] = {
    {"busy, Retry", StoreOutcome::kBusy, Replace::kNo, false},
    {"compacted in place, Retry", StoreOutcome::kReplaced, Replace::kOnceOpenedHere, false},
    {"busy, Discard, then Save", StoreOutcome::kBusy, Replace::kNo, true},
};

class BusySaves : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    m_frame = new wxFrame(nullptr, wxID_ANY, "Testees", wxDefaultPosition, wxSize(800, 560));
    m_frame->Show();
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    Pump(20);
    m_project.reset();
    LogoutCurrentUser();
    CQelProject::SetLoggedUser(nullptr);
  }

  // A project of the format at a file of its own, opened by the program's
  // project object; an audited one is made and written by a logged-in user.
  void OpenProject(const std::string& name, bool cfr) {
    m_project.reset();
    LogoutCurrentUser();
    if (cfr) {
      g_LoggedUser = TestUser("anna");
      g_LoggedUser.m_type = 0;
    }
    CQelProject::SetLoggedUser(cfr ? &g_LoggedUser : nullptr);
    m_path = m_folder.File(name);
    ASSERT_TRUE(CQelProject::CreateProject(m_path, "Clinic", "", nullptr, true, false));
    m_project = std::make_unique<CProgramProject>(m_runData.get());
    m_project->SetPath(m_path);
    ASSERT_TRUE(m_project->Project().Open(m_path, false, false));
    ASSERT_EQ(m_project->IsOpenCfr(), cfr);
  }

  // Saves through the dialog (the call shows it, fill types the record)
  // while the other workstation works on file as the situation says; the
  // operator answers the question; count is what the sqlite3 shell counts
  // of the record in the file. Checks what was told, the dialog and the file.
  void SaveWhileOtherWorks(const Situation& s, const std::string& file, StoredWork work,
                           const std::function<bool()>& call, const std::function<void(wxDialog*)>& fill, int saveId,
                           int typedId, const std::string& count, const std::vector<std::string>& toldWhenStored = {}) {
    SCOPED_TRACE(s.what);
    // The other workstation starts once the dialog shows the typed record
    // (the program reads what the dialog shows before).
    std::unique_ptr<OtherWorkstation> other;
    std::vector<std::string> told;
    bool freeAtRetry = false;
    ScriptedOperator op([&](const ScriptedOperator::Seen& seen, int) {
      told.push_back(seen.text);
      if (seen.style != (kPromptRetryDiscard | kPromptIconWarning) || !other) return static_cast<int>(kAnswerOk);
      if (s.discardFirst) return static_cast<int>(kAnswerCancel);
      other->LetGo();
      freeAtRetry = other->WaitUntilLetGo();
      return static_cast<int>(kAnswerRetry);
    });
    std::string keptAfterDiscard;
    std::string storedAfterDiscard;
    bool shownAfterDiscard = false;
    const bool saved = WithModalDialog(call, [&](wxDialog* dialog) {
      fill(dialog);
      const std::string typed = Text(dialog, typedId);
      other = std::make_unique<OtherWorkstation>(file, OtherWorkstation::Lock::kImmediate, s.replace);
      Click(dialog, saveId);
      if (!s.discardFirst) return;
      // Discarded: the dialog is open with what was typed, nothing is stored;
      // once the file is free, Save stores it.
      shownAfterDiscard = dialog->IsModal() && dialog->IsShown();
      keptAfterDiscard = Text(dialog, typedId) == typed ? "kept" : "lost";
      storedAfterDiscard = RunSqlShell("sqlite3", file, count).output;
      other->LetGo();
      freeAtRetry = other->WaitUntilLetGo();
      Click(dialog, saveId);
    });
    EXPECT_TRUE(saved);
    ASSERT_NE(other, nullptr);
    other->LetGo();  // told at the question; a save that asked nothing must not leave it holding
    EXPECT_TRUE(other->WaitUntilLetGo());
    EXPECT_TRUE(freeAtRetry);
    std::vector<std::string> expected{RunStoreQuestion(s.told, file, work)};
    expected.insert(expected.end(), toldWhenStored.begin(), toldWhenStored.end());
    EXPECT_EQ(told, expected) << "the question alone, in plain words";
    if (s.discardFirst) {
      EXPECT_TRUE(shownAfterDiscard);
      EXPECT_EQ(keptAfterDiscard, "kept");
      EXPECT_EQ(storedAfterDiscard, "0\n");
    }
    EXPECT_EQ(RunSqlShell("sqlite3", file, count).output, "1\n");
  }

  TempFolder m_folder;
  std::string m_path;
  std::unique_ptr<CTaskRunData> m_runData = std::make_unique<CTaskRunData>();
  std::unique_ptr<CProgramProject> m_project;
  CProgramPageServices m_services{[this] { return m_project.get(); }};
  wxFrame* m_frame = nullptr;
};

TEST_F(BusySaves, ANewTesteeCodeIsAskedAboutAndStoredOnceTheProjectIsFree) {
  for (const bool cfr : {false, true}) {
    for (const Situation& s : kSituations) {
      SCOPED_TRACE(cfr ? "audited" : "plain");
      OpenProject(std::string("Codes") + (cfr ? "A" : "P") + std::to_string(&s - kSituations) + ".qep", cfr);
      std::string code;
      bool added = false;
      SaveWhileOtherWorks(
          s, m_path, StoredWork::kTesteeCode, [&] { return m_services.EditTesteeCode(m_frame, &code, &added); },
          [](wxDialog* dialog) {
            Type(dialog, CDlgTesteeCode::kIdCode, "CTRL");
            Type(dialog, CDlgTesteeCode::kIdLabel, "Control group");
          },
          wxID_OK, CDlgTesteeCode::kIdLabel,
          cfr ? "SELECT count(*) FROM TesteeCodes WHERE TesteeCode = 'CTRL' AND Comment = 'Control group';"
              : "SELECT count(*) FROM TesteeCode WHERE Code = 'CTRL' AND Comment = 'Control group';");
      EXPECT_EQ(code, "CTRL");
      std::vector<std::string> codes;
      m_project->GetData().GetTesteeCodes(&codes, nullptr, nullptr, nullptr);
      EXPECT_NE(std::find(codes.begin(), codes.end(), "CTRL"), codes.end()) << "the cache holds the code";
    }
  }
}

TEST_F(BusySaves, ANewAndAnEditedTesteeAreAskedAboutAndStoredOnceTheProjectIsFree) {
  for (const Situation& s : kSituations) {
    OpenProject("Testees" + std::to_string(&s - kSituations) + ".qep", true);
    std::string testee;
    bool added = false;
    bool datesChanged = false;
    SaveWhileOtherWorks(
        s, m_path, StoredWork::kTestee, [&] { return m_services.EditTestee(m_frame, &testee, &added, &datesChanged); },
        [](wxDialog* dialog) {
          Type(dialog, CDlgTestee::kIdTestee, "T01");
          Type(dialog, CDlgTestee::kIdFirstName, "Pat");
          Type(dialog, CDlgTestee::kIdSurname, "O'Neil");
          SetDate(dialog, wxDateTime(17, wxDateTime::May, 1980));
          Select(FindControl<wxComboBox>(dialog, CDlgTestee::kIdPreference), 0);
          Select(FindControl<wxComboBox>(dialog, CDlgTestee::kIdSex), 1);
          FindControl<CListCtrlQel>(dialog, CDlgTestee::kIdCodes)->SelectRowByKey("Default");
          auto* shown = static_cast<CDlgTestee*>(dialog);
          EXPECT_TRUE(PumpUntil([shown] { return shown->IsComplete(); }));
        },
        wxID_OK, CDlgTestee::kIdSurname, "SELECT count(*) FROM Testees WHERE Testee = 'T01' AND Surname = 'O''Neil';");
    EXPECT_EQ(testee, "T01");

    // The testee edited: a new birth date.
    SaveWhileOtherWorks(
        s, m_path, StoredWork::kTestee, [&] { return m_services.EditTestee(m_frame, &testee, &added, &datesChanged); },
        [](wxDialog* dialog) {
          Type(dialog, CDlgTestee::kIdComment, "moved");
          auto* shown = static_cast<CDlgTestee*>(dialog);
          EXPECT_TRUE(PumpUntil([shown] { return shown->Form().IsModified(); }));
        },
        wxID_OK, CDlgTestee::kIdComment,
        "SELECT count(*) FROM Testees WHERE Testee = 'T01' AND Description = 'moved';");
    EXPECT_EQ(RunSqlShell("sqlite3", m_path, "SELECT count(*) FROM TesteesHistory WHERE Testee = 'T01';").output, "1\n")
        << "the row as it stood before the edit is kept once";
  }
}

TEST_F(BusySaves, AUserRegisteredInTheUsersListIsAskedAboutAndStoredOnceTheListIsFree) {
  for (const Situation& s : kSituations) {
    const std::string path = m_folder.File("Qel" + std::to_string(&s - kSituations) + ".qeu");
    ASSERT_TRUE(CreateUsers(path, nullptr, false));
    CWorkstationUsersService users(path);
    ASSERT_TRUE(users.Load(path));
    AppServices services = GetAppServices();
    const AppServices before = services;
    services.users = &users;
    SetAppServices(services);
    CUserDialogs dialogs;
    CUserRecord user;
    SaveWhileOtherWorks(
        s, path, StoredWork::kListedUser, [&] { return dialogs.RegisterUser(&user); },
        [](wxDialog* dialog) {
          Type(dialog, CDlgUser::kIdUserId, "bo");
          Type(dialog, CDlgUser::kIdNewPassword, "pw");
          Type(dialog, CDlgUser::kIdConfirmation, "pw");
          Type(dialog, CDlgUser::kIdFirstName, "Bo");
          Type(dialog, CDlgUser::kIdSurname, "Lee");
        },
        CDlgUser::kIdSave, CDlgUser::kIdSurname, "SELECT count(*) FROM Users WHERE Id = 'bo' AND SName = 'Lee';",
        {"User \"bo\"\nsuccessfully registered in\nQel workstation!"});
    EXPECT_EQ(user.m_id, "bo");
    SetAppServices(before);
  }
}

}  // namespace
}  // namespace test
}  // namespace qel
