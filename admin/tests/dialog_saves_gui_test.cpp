// The dialogs that write a record on Save (testee code, testee, user), run
// modally as the program runs them: a record is written at most once and a
// written record ends the dialog. Two Saves queued back to back (a
// double-click), a Save and a close handled while the first Save is in
// flight (while its write asks the operator something), and a close queued
// behind a Save that stored: one write, the dialog ends as saved, and no
// message but the write's own.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/tests/AdminTestProject.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgUser.h"
#include "core/ui/ListCtrlQel.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {
namespace test {
namespace {

void Type(wxWindow* dialog, int id, const char* text) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));  // as typed: the change event follows
}

void SetDate(wxWindow* dialog, const wxDateTime& date) {
  auto* picker = FindControl<wxDatePickerCtrl>(dialog, CDlgTestee::kIdBirthDate);
  picker->SetValue(date);
  wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
  picker->GetEventHandler()->ProcessEvent(event);
}

// A click of the button as the window system hands it over: queued, handled
// when the dialog's loop comes to it.
void QueueClick(wxDialog* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  auto* event = new wxCommandEvent(wxEVT_BUTTON, id);
  event->SetEventObject(button);
  wxQueueEvent(button, event);
}

// The result of a dialog that never ended.
constexpr int kNeverEnded = -77;

// Runs the dialog modally; steps run once its loop runs. A dialog that
// never ends is ended after a limit far beyond any run, as kNeverEnded.
int RunModal(wxDialog* dialog, const std::function<void()>& steps) {
  wxTheApp->CallAfter(steps);
  wxTimer limit;
  limit.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
    if (dialog->IsModal()) dialog->EndModal(kNeverEnded);
  });
  limit.StartOnce(60000);
  return dialog->ShowModal();
}

CUserRecord Listed(const char* id) {
  CUserRecord user;
  user.m_id = id;
  user.SetPassword("secret");
  user.m_firstName = "Ann";
  user.m_surname = "Smith";
  return user;
}

// One of the dialogs, filled in as the operator types, whose writer stores
// into the test's project (its cache, as a write of the project object
// updates it) through write.
struct SavingDialog {
  const char* what;
  int save;  // the id of its Save button
  // The dialog over parent, its writer calling write then store.
  std::function<wxDialog*(wxWindow* parent, AdminTestProject& project, const std::function<bool()>& write)> make;
  // Types the record (the dialog is shown).
  std::function<void(wxDialog* dialog)> fill;
  // What a stored save tells besides (empty: nothing).
  std::vector<std::string> toldWhenStored;
};

std::vector<SavingDialog> SavingDialogs() {
  CTesteeInfo stored = NewTesteeRecord();
  stored.m_testee = "T01";
  stored.m_code = "Clinic";
  stored.m_firstName = "Ann";
  stored.m_surname = "Lee";
  stored.m_dateBirth = QelDateTime::FromDate(1980, 5, 17);
  stored.m_preference = 0;
  stored.m_sex = 1;
  return {
      {"new testee code",
       wxID_OK,
       [](wxWindow* parent, AdminTestProject& project, const std::function<bool()>& write) {
         auto* dialog = new CDlgTesteeCode(parent, RecordMode::kNew, CTesteeCodeInfo(), &project);
         dialog->SetWriter([&project, write](const CTesteeCodeInfo& info) {
           if (!write()) return false;
           project.m_data.AddTesteeCode(info.m_code, info.m_comment.c_str(), info.m_description.c_str(), {});
           return true;
         });
         return dialog;
       },
       [](wxDialog* dialog) {
         Type(dialog, CDlgTesteeCode::kIdCode, "CTRL");
         Type(dialog, CDlgTesteeCode::kIdLabel, "Control group");
       },
       {}},
      {"new testee",
       wxID_OK,
       [](wxWindow* parent, AdminTestProject& project, const std::function<bool()>& write) {
         auto* dialog = new CDlgTestee(parent, &project, RecordMode::kNew, NewTesteeRecord());
         dialog->SetWriter([&project, write](const CTesteeInfo& t) {
           if (!write()) return false;
           project.m_data.SetTestee(t.m_testee, t.m_code, t.m_firstName, t.m_surname, t.m_dateBirth, t.m_preference,
                                    t.m_sex, t.m_comment.c_str(), {});
           return true;
         });
         return dialog;
       },
       [](wxDialog* dialog) {
         Type(dialog, CDlgTestee::kIdTestee, "T02");
         Type(dialog, CDlgTestee::kIdFirstName, "Ann");
         Type(dialog, CDlgTestee::kIdSurname, "Lee");
         SetDate(dialog, wxDateTime(17, wxDateTime::May, 1980));
         Select(FindControl<wxComboBox>(dialog, CDlgTestee::kIdPreference), 0);
         Select(FindControl<wxComboBox>(dialog, CDlgTestee::kIdSex), 1);
         FindControl<CListCtrlQel>(dialog, CDlgTestee::kIdCodes)->SelectRowByKey("Clinic");
         auto* testee = static_cast<CDlgTestee*>(dialog);
         EXPECT_TRUE(PumpUntil([testee] { return testee->IsComplete(); }));
       },
       {}},
      {"edited testee",
       wxID_OK,
       [stored](wxWindow* parent, AdminTestProject& project, const std::function<bool()>& write) {
         auto* dialog = new CDlgTestee(parent, &project, RecordMode::kEdit, stored);
         dialog->SetWriter([write](const CTesteeInfo&) { return write(); });
         return dialog;
       },
       [](wxDialog* dialog) {
         SetDate(dialog, wxDateTime(18, wxDateTime::May, 1980));
         auto* testee = static_cast<CDlgTestee*>(dialog);
         EXPECT_TRUE(PumpUntil([testee] { return testee->Form().IsModified() && testee->IsComplete(); }));
       },
       {}},
      {"registered user",
       CDlgUser::kIdSave,
       [](wxWindow* parent, AdminTestProject&, const std::function<bool()>& write) {
         const std::vector<CUserRecord> users{Listed("ann")};
         auto* dialog = new CDlgUser(parent, users, nullptr, UserDlgMode::kRegister, false);
         dialog->SetWriter([dialog, users, write](const CUserRecord& user, bool) {
           if (!write()) return false;
           std::vector<CUserRecord> now = users;
           now.push_back(user);
           dialog->SetUsers(now);
           return true;
         });
         return dialog;
       },
       [](wxDialog* dialog) {
         Type(dialog, CDlgUser::kIdUserId, "bo");
         Type(dialog, CDlgUser::kIdNewPassword, "pw");
         Type(dialog, CDlgUser::kIdConfirmation, "pw");
         Type(dialog, CDlgUser::kIdFirstName, "Bo");
         Type(dialog, CDlgUser::kIdSurname, "Lee");
       },
       {"User \"bo\"\nsuccessfully registered in\nQel workstation!"}},
  };
}

class DialogSaves : public testing::Test {
 protected:
  void SetUp() override {
    m_project.m_data.AddTesteeCode("Default", "Everyone", nullptr, {});
    m_project.m_data.AddTesteeCode("Clinic", "Outpatients", nullptr, {});
    m_project.m_data.SetTestee("T01", "Clinic", "Ann", "Lee", QelDateTime::FromDate(1980, 5, 17), 0, 1, "", {});
    m_frame = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(700, 500));
    m_frame->Show();
  }
  void TearDown() override {
    m_frame->Destroy();
    Pump(20);
  }

  AdminTestProject m_project;
  wxFrame* m_frame = nullptr;
};

// A double-click on Save: the second Save comes once the first one has
// written the record and ended the dialog. The record is not written
// again, and nothing is refused ("... is in the project already!").
TEST_F(DialogSaves, TwoSavesBackToBackWriteOnceAndEndTheDialog) {
  for (const SavingDialog& kind : SavingDialogs()) {
    SCOPED_TRACE(kind.what);
    PromptRecorder messages(kAnswerCancel);
    int writes = 0;
    wxDialog* dialog = kind.make(m_frame, m_project, [&] { return ++writes, true; });
    const int result = RunModal(dialog, [&] {
      kind.fill(dialog);
      QueueClick(dialog, kind.save);
      QueueClick(dialog, kind.save);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(messages.ShownTexts(), kind.toldWhenStored);
    dialog->Destroy();
  }
}

// The write asks the operator something (a busy project's "Retry or
// Discard?") and, while its box is shown, the loop hands over a second
// Save and a close that were queued: they wait on the Save in flight,
// which writes once and ends the dialog.
TEST_F(DialogSaves, ASaveAndACloseWhileTheFirstSaveIsInFlightWaitOnIt) {
  for (const SavingDialog& kind : SavingDialogs()) {
    SCOPED_TRACE(kind.what);
    std::vector<std::string> shown;
    // A box runs the event loop while it waits for the answer.
    const PromptHandler previous = SetPromptHandler([&](const std::string& text, const std::string&, unsigned) {
      shown.push_back(text);
      wxTheApp->ProcessPendingEvents();
      return kAnswerRetry;
    });
    int writes = 0;
    wxDialog* dialog = nullptr;
    dialog = kind.make(m_frame, m_project, [&] {
      if (++writes == 1) {
        QueueClick(dialog, kind.save);
        QueueClick(dialog, wxID_CANCEL);
        ShowPrompt("Retry or Discard?", "Qel", kPromptRetryDiscard);
      }
      return true;
    });
    const int result = RunModal(dialog, [&] {
      kind.fill(dialog);
      QueueClick(dialog, kind.save);
    });
    SetPromptHandler(previous);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(writes, 1);
    std::vector<std::string> told{"Retry or Discard?"};
    told.insert(told.end(), kind.toldWhenStored.begin(), kind.toldWhenStored.end());
    EXPECT_EQ(shown, told);
    dialog->Destroy();
  }
}

// A record written ends the dialog as saved: a close queued behind the
// Save neither asks about the changes nor ends the dialog as not saved.
TEST_F(DialogSaves, ACloseAfterTheRecordWasWrittenEndsTheDialogAsSaved) {
  for (const SavingDialog& kind : SavingDialogs()) {
    SCOPED_TRACE(kind.what);
    PromptRecorder messages(kAnswerCancel);
    int writes = 0;
    wxDialog* dialog = kind.make(m_frame, m_project, [&] { return ++writes, true; });
    const int result = RunModal(dialog, [&] {
      kind.fill(dialog);
      QueueClick(dialog, kind.save);
      QueueClick(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(messages.ShownTexts(), kind.toldWhenStored);
    dialog->Destroy();
  }
}

}  // namespace
}  // namespace test
}  // namespace qel
