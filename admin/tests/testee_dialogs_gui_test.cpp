// The testee and testee code dialogs under the X server, driven through
// their modes with the validation texts as tables of cases.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/tests/AdminOperator.h"
#include "admin/tests/AdminTestProject.h"
#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "core/lists/ListRows.h"
#include "core/ui/ListCtrlQel.h"
#include "db/tests/support/DbTestTools.h"
#include "project/AdminProject.h"
#include "project/QelProject.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"
#include "ui/ProjectDataRows.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace test {
namespace {

// SetValue, unlike ChangeValue, sends the text event, so the dialog's change handling runs as it
// does for typing.
void Type(wxWindow* dialog, int id, const char* text) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));  // as typed: the change event follows
}

// wxDatePickerCtrl::SetValue sends no date event, so one is built and handled by the picker's own
// handler, which lets the dialog see the new date.
void SetDate(wxWindow* dialog, const wxDateTime& date) {
  auto* picker = FindControl<wxDatePickerCtrl>(dialog, CDlgTestee::kIdBirthDate);
  picker->SetValue(date);
  wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
  picker->GetEventHandler()->ProcessEvent(event);
}

// Sends the button event even to a hidden or disabled button. The tests use this to show the
// dialog checks the record itself, as when the Enter key reaches "Save".
void Press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  SendControlEvent(button, wxEVT_BUTTON, 0);
}

// A field counts as editable only if it is enabled and also not read-only; a field can be
// read-only in either way.
bool Editable(wxWindow* dialog, int id) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  return edit->IsEnabled() && edit->IsEditable();
}

// Each test gets a project with two testee codes and at most one open dialog, which TearDown
// destroys.
class TesteeDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without testee codes the dialog offers no editable field (see the empty-project test), so
    // these two are needed for every new testee.
    m_project.m_data.AddTesteeCode("Default", "Everyone", nullptr, {});
    m_project.m_data.AddTesteeCode("Clinic", "Outpatients", nullptr, {});
  }
  void TearDown() override {
    // Destroy defers deletion to the event loop, and the pump lets it happen before the next test.
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
  }

  // Shown without a modal loop, so the test keeps control and drives the dialog by events; the
  // pointer is also kept for TearDown.
  CDlgTestee* Open(RecordMode mode, const CTesteeInfo& record) {
    m_dialog = new CDlgTestee(nullptr, &m_project, mode, record);
    m_dialog->Show();
    Pump(30);
    return m_dialog;
  }

  // A new testee with every field but those the case leaves out.
  void FillNew(bool id, bool first, bool surname, bool date, bool preference, bool sex) {
    // The Id has blanks on both sides; the dialog stores it trimmed as "T01".
    if (id) Type(m_dialog, CDlgTestee::kIdTestee, " T01 ");
    if (first) Type(m_dialog, CDlgTestee::kIdFirstName, "Ann");
    if (surname) Type(m_dialog, CDlgTestee::kIdSurname, "O'Neil");
    if (date) SetDate(m_dialog, wxDateTime(17, wxDateTime::May, 1980));
    // Entry 1 of each combo; the record then holds 1 for preference and sex, as the
    // complete-testee test checks.
    if (preference) Select(FindControl<wxComboBox>(m_dialog, CDlgTestee::kIdPreference), 1);
    if (sex) Select(FindControl<wxComboBox>(m_dialog, CDlgTestee::kIdSex), 1);
    Pump(20);
  }

  // Answers Cancel to every question; TearDown's dialog therefore never closes on a Yes.
  PromptRecorder m_messages{kAnswerCancel};
  AdminTestProject m_project;
  CDlgTestee* m_dialog = nullptr;
};

TEST_F(TesteeDialogTest, ANewTesteeIsSavedOnlyWhenEveryFieldIsFilled) {
  struct Case {
    const char* missing;
    bool id, first, surname, date, preference, sex;
  };
  const Case cases[] = {
      {"Id", false, true, true, true, true, true},         {"first name", true, false, true, true, true, true},
      {"surname", true, true, false, true, true, true},    {"birth date", true, true, true, false, true, true},
      {"preference", true, true, true, true, false, true}, {"sex", true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // A recorder of its own for each case, shadowing the member, so Shown() counts only this
    // case's prompts.
    PromptRecorder m_messages(kAnswerCancel);
    Open(RecordMode::kNew, NewTesteeRecord());
    FillNew(c.id, c.first, c.surname, c.date, c.preference, c.sex);
    EXPECT_EQ(m_dialog->GetTitle(), "New Testee data - NOT COMPLETED!");
    EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsShown());
    EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
    // "Save" is disabled, but the event is sent anyway; the dialog must refuse with one stop
    // message and stay open.
    Press(m_dialog, wxID_OK);  // the Enter key reaches it all the same
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(m_messages.Shown()[0].text, "Empty fields must be filled!");
    // Only the bits masked by 0xF0 are compared, those that must equal kPromptIconStop.
    EXPECT_EQ(m_messages.Shown()[0].style & 0xF0, static_cast<unsigned>(kPromptIconStop));
    EXPECT_TRUE(m_dialog->IsShown());
    // Each case needs a fresh dialog, so this one is destroyed and the pointer cleared before
    // TearDown could touch it.
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
}

TEST_F(TesteeDialogTest, ACompleteNewTesteeIsCollectedTrimmed) {
  Open(RecordMode::kNew, NewTesteeRecord());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgTestee::kIdNotice)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdChanges)->IsShown());
  // "Save" stays hidden until something is changed; a dialog opened and left untouched offers no
  // save.
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());                                   // nothing changed yet
  // Two preferences are offered; the stored value 2 ("A" in Stored) can be shown but not chosen
  // here.
  EXPECT_EQ(FindControl<wxComboBox>(m_dialog, CDlgTestee::kIdPreference)->GetCount(), 2u);  // "A" is not offered
  FillNew(true, true, true, true, true, true);
  auto* codes = FindControl<CListCtrlQel>(m_dialog, CDlgTestee::kIdCodes);
  // The code chosen in the list is the one the record takes.
  codes->SelectRowByKey("Clinic");
  Pump(30);
  EXPECT_EQ(m_dialog->GetTitle(), "New Testee data");
  ASSERT_TRUE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
  Press(m_dialog, wxID_OK);
  // No writer is set, so "Save" ends the dialog with wxID_OK as soon as the record passes its
  // checks.
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  const CTesteeInfo& t = m_dialog->Record();
  EXPECT_EQ(t.m_testee, "T01");
  EXPECT_EQ(t.m_code, "Clinic");
  EXPECT_EQ(t.m_surname, "O'Neil");
  EXPECT_EQ(t.m_preference, 1);
  EXPECT_EQ(t.m_sex, 1);
  int y = 0, m = 0, d = 0;
  ASSERT_TRUE(t.m_dateBirth.Split(&y, &m, &d));
  // Split returns the month counting from 1, so 17 May 1980 gives 1980 * 10000 + 5 * 100 + 17 =
  // 19800517, the whole date checked in one number.
  EXPECT_EQ(y * 10000 + m * 100 + d, 19800517);
  EXPECT_TRUE(m_messages.Shown().empty());
}

// A new testee the project's tables would refuse keeps the dialog open with
// what was typed: an Id longer than the column, an Id the project has (in
// any letter case), a comment too long. Nothing is written.
TEST_F(TesteeDialogTest, ATesteeTheTablesWouldRefuseStaysInTheDialog) {
  // An existing testee, so the duplicate cases have something to clash with.
  m_project.m_data.AddTestee("T01", "Default", "Pat", "Doe", QelDateTime::FromDate(1970, 1, 2), 0, 0, nullptr, {});
  struct Case {
    std::string id;
    std::string comment;
    std::string message;
  };
  // The Id of 200 characters is over the 64 allowed. "t01" clashes with the stored "T01", and the
  // message quotes the stored form. The comment is one character over its 163830.
  const Case cases[] = {
      {std::string(200, 'x'), "", "'Testee Id' holds at most 64 characters!\n"},
      {"T01", "", "Testee Id \"T01\" is in the project already!\n"},
      {"t01", "", "Testee Id \"T01\" is in the project already!\n"},
      {"T02", std::string(163831, 'c'), "'Comment' holds at most 163830 characters!\n"},
  };
  for (const Case& c : cases) {
    // Only the first 8 characters, so the 200-character Id does not flood the failure output.
    SCOPED_TRACE(c.id.substr(0, 8));
    PromptRecorder messages(kAnswerCancel);
    Open(RecordMode::kNew, NewTesteeRecord());
    int writes = 0;
    // The writer only counts; the checks refuse before any write, so the count must stay 0. The
    // comma operator yields true after counting.
    m_dialog->SetWriter([&](const CTesteeInfo&) { return ++writes, true; });
    // Cleared so that a return code other than wxID_OK afterwards shows the dialog did not end.
    m_dialog->SetReturnCode(0);
    FillNew(false, true, true, true, true, true);
    Type(m_dialog, CDlgTestee::kIdTestee, c.id.c_str());
    Type(m_dialog, CDlgTestee::kIdComment, c.comment.c_str());
    Pump(20);
    ASSERT_TRUE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
    Press(m_dialog, wxID_OK);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, c.message);
    EXPECT_EQ(messages.Shown()[0].style & 0xF0, static_cast<unsigned>(kPromptIconStop));
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(writes, 0);
    // The field keeps what was typed, character for character, so the operator can correct it.
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTestee::kIdTestee)->GetValue().utf8_string(), c.id);
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTestee::kIdComment)->GetValue().size(), c.comment.size());
    EXPECT_EQ(m_dialog->Record().m_firstName, "Ann");
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
}

// With a writer, "Save" ends the dialog only once the record is written: a
// write the project refuses keeps the record in the dialog.
TEST_F(TesteeDialogTest, AWriteThatFailsKeepsTheTesteeInTheDialog) {
  // A writer whose result the test switches: the dialog must end only when it returns true.
  Open(RecordMode::kNew, NewTesteeRecord());
  std::vector<std::string> written;
  bool succeeds = false;
  m_dialog->SetWriter([&](const CTesteeInfo& record) {
    written.push_back(record.m_testee);
    return succeeds;
  });
  m_dialog->SetReturnCode(0);
  FillNew(true, true, true, true, true, true);
  Press(m_dialog, wxID_OK);
  // The record reached the writer once, with the Id trimmed.
  EXPECT_EQ(written, std::vector<std::string>{"T01"});
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
  // After the refused write, the Id field holds the trimmed Id and the dialog is still open.
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTestee::kIdTestee)->GetValue(), "T01");
  succeeds = true;
  // A second press writes again, so the record is offered twice in all, and the dialog now ends.
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
}

// The text field of the birth date picker.
wxTextCtrl* PickerText(wxWindow* dialog) {
  // Depth first, parent before children: the first wxTextCtrl found is kept, and later ones are
  // ignored although the search goes on. wxDynamicCast gives null for windows of other kinds.
  wxTextCtrl* typed = nullptr;
  std::function<void(wxWindow*)> find = [&](wxWindow* w) {
    if (!typed) typed = wxDynamicCast(w, wxTextCtrl);
    for (wxWindow* child : w->GetChildren()) find(child);
  };
  find(dialog->FindWindow(CDlgTestee::kIdBirthDate));
  return typed;
}

// Walks up from the focused window, so focus on any inner control of the picker counts as focus in
// the picker.
bool HasFocusIn(wxWindow* window) {
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
    if (w == window) return true;
  }
  return false;
}

// A birth date typed into the picker's field after today fills the field,
// so a record complete but for it offers "Save"; pressed, "Save" tells the
// operator why the date is refused, and the dialog stays open with what was
// typed. Typed and pressed as the operator does it; a date of the past then
// saves.
TEST_F(TesteeDialogTest, ABirthDateTypedAfterTodayIsToldAtSaveAndStaysInTheDialog) {
  // Input through the X server, with real clicks, keys and focus changes, unlike the events the
  // other tests send.
  Operator op;
  ASSERT_TRUE(op.Ok());
  Open(RecordMode::kNew, NewTesteeRecord());
  std::vector<int> writtenBirthDates;
  m_dialog->SetWriter([&](const CTesteeInfo& record) {
    int y = 0, m = 0, d = 0;
    // Each write records its birth date as a yyyymmdd number, or 0 when the date cannot be split.
    writtenBirthDates.push_back(record.m_dateBirth.Split(&y, &m, &d) ? y * 10000 + m * 100 + d : 0);
    return true;
  });
  m_dialog->SetReturnCode(0);
  // Everything but the birth date, which is then typed into the picker's field instead of set.
  FillNew(true, true, true, false, true, true);
  wxTextCtrl* typed = PickerText(m_dialog);
  ASSERT_NE(typed, nullptr) << "the picker's text";
  wxWindow* save = m_dialog->FindWindow(wxID_OK);
  // Four years after today, in month/day/year, the order the field is typed in, as "05/17/1980"
  // for 17 May.
  const std::string future = (wxDateTime::Today() + wxDateSpan::Years(4)).Format("%m/%d/%Y").utf8_string();
  // Clicks into the date field, types the date over its text and leaves it with Tab.
  auto typeDate = [&](const std::string& date) {
    op.Focus(m_dialog);
    op.Click(typed);
    ASSERT_TRUE(PumpUntil([&] { return HasFocusIn(m_dialog->FindWindow(CDlgTestee::kIdBirthDate)); }))
        << "the date field did not take the focus";
    // Selects what the field holds, so the typed date replaces it instead of being added to it.
    op.PressWith("Control_L", "a");  // what the field holds is typed over
    op.Type(date);
    // Waits until the field shows exactly the typed text, so Tab does not leave it half typed.
    ASSERT_TRUE(PumpUntil([&] { return typed->GetValue().utf8_string() == date; })) << typed->GetValue();
    op.Press("Tab");
    // The date counts as entered only once the focus has left the picker altogether.
    ASSERT_TRUE(PumpUntil([&] { return !HasFocusIn(m_dialog->FindWindow(CDlgTestee::kIdBirthDate)); }));
    Pump(30);
  };
  typeDate(future);
  // The future date is neither corrected nor cleared in the field, yet the record's birth date
  // stays invalid.
  EXPECT_EQ(typed->GetValue().utf8_string(), future) << "the field left keeps the date as typed";
  EXPECT_FALSE(m_dialog->Record().m_dateBirth.IsValid());
  // No "NOT COMPLETED!" in the title: the field is filled, so the record counts as complete until
  // Save checks the date.
  EXPECT_EQ(m_dialog->GetTitle().utf8_string(), "New Testee data");
  ASSERT_TRUE(save->IsEnabled()) << "Save is not offered for the complete record";
  op.Click(save);
  // Save's answer is a prompt; the pump waits for it before counting.
  ASSERT_TRUE(PumpUntil([&] { return !m_messages.Shown().empty(); })) << "Save told nothing";
  ASSERT_EQ(m_messages.Shown().size(), 1u);
  EXPECT_EQ(m_messages.Shown()[0].text, kFutureBirthDateMessage);
  EXPECT_EQ(m_messages.Shown()[0].style & 0xF0, static_cast<unsigned>(kPromptIconStop));
  Pump(30);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
  // The refused date never reached the writer.
  EXPECT_TRUE(writtenBirthDates.empty());
  EXPECT_EQ(typed->GetValue().utf8_string(), future) << "what was typed stays";
  EXPECT_EQ(m_dialog->Record().m_firstName, "Ann");

  // The same steps with a past date, typed over the future one.
  typeDate("05/17/1980");
  op.Click(save);
  ASSERT_TRUE(PumpUntil([&] { return !writtenBirthDates.empty(); })) << "Save wrote nothing";
  EXPECT_EQ(writtenBirthDates, std::vector<int>{19800517});
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  // Still the one message from the future date: the past date saved without another.
  EXPECT_EQ(m_messages.Shown().size(), 1u);
}

// A testee as stored, with the code "Clinic" the fixture adds, for the edit, view and closing
// tests.
CTesteeInfo Stored() {
  CTesteeInfo t;
  t.m_testee = "T07";
  t.m_code = "Clinic";
  t.m_firstName = "Ben";
  t.m_surname = "Jones";
  t.m_dateBirth = QelDateTime::FromDate(1975, 3, 2);
  t.m_preference = 2;  // "A": shown by the lists, not offered here
  t.m_sex = 0;
  t.m_comment = "first visit";
  return t;
}

TEST_F(TesteeDialogTest, AnEditedTesteeChangesOnlyBirthDatePreferenceAndComment) {
  Open(RecordMode::kEdit, Stored());
  EXPECT_EQ(m_dialog->GetTitle(), "Edit Testee data");
  // Id, names, code and sex are fixed once a testee is stored; only birth date, preference and
  // comment can change.
  EXPECT_FALSE(Editable(m_dialog, CDlgTestee::kIdTestee));
  EXPECT_FALSE(Editable(m_dialog, CDlgTestee::kIdFirstName));
  EXPECT_FALSE(Editable(m_dialog, CDlgTestee::kIdSurname));
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdCodes)->IsEnabled());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdSex)->IsEnabled());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgTestee::kIdBirthDate)->IsEnabled());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgTestee::kIdPreference)->IsEnabled());
  EXPECT_TRUE(Editable(m_dialog, CDlgTestee::kIdComment));
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdNotice)->IsShown());
  Select(FindControl<wxComboBox>(m_dialog, CDlgTestee::kIdPreference), 0);
  // The trailing blank is dropped when the record is collected, as the expected "second visit"
  // shows.
  Type(m_dialog, CDlgTestee::kIdComment, "second visit ");
  Pump(20);
  ASSERT_TRUE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  EXPECT_EQ(m_dialog->Record().m_preference, 0);
  EXPECT_EQ(m_dialog->Record().m_comment, "second visit");
  // The code is kept, as it cannot be changed in edit mode.
  EXPECT_EQ(m_dialog->Record().m_code, "Clinic");
}

TEST_F(TesteeDialogTest, AViewedTesteeIsReadOnlyAndItsChangesOpenTheTesteeUpdates) {
  // The testee and one kept change, so "Changes" is enabled for it.
  m_project.m_data.AddTestee("T07", "Clinic", "Ben", "Jones", QelDateTime::FromDate(1975, 3, 2), 2, 0, nullptr, {});
  m_project.m_data.AddTesteeChange("T07", QelDateTime::FromDate(1975, 3, 1), 0, "admin",
                                   QelDateTime::FromDate(2024, 1, 1));
  Open(RecordMode::kView, Stored());
  EXPECT_EQ(m_dialog->GetTitle(), "View Testee data");
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());
  EXPECT_FALSE(Editable(m_dialog, CDlgTestee::kIdComment));
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdBirthDate)->IsEnabled());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTestee::kIdGetComment)->IsShown());
  ASSERT_TRUE(m_dialog->FindWindow(CDlgTestee::kIdChanges)->IsShown());
  ASSERT_TRUE(m_dialog->FindWindow(CDlgTestee::kIdChanges)->IsEnabled());
  // "Changes": the testee's kept updates, from the project the dialog was given.
  wxTEST_DIALOG(Press(m_dialog, CDlgTestee::kIdChanges), ModalDrive<CDlgTesteeUpdates>([](CDlgTesteeUpdates* updates) {
                  EXPECT_EQ(updates->GetTitle(), "Project Study, testee T07: History of updates of testees data");
                  EXPECT_EQ(updates->GetRowCount(), 1);
                  EXPECT_EQ(updates->List().GetItemCount(), 1);
                  // Column 6 shows the user kept with the change.
                  EXPECT_EQ(updates->List().GetCellText(0, 6), "admin");  // the version kept
                  return wxID_CANCEL;
                }));
  EXPECT_TRUE(m_dialog->IsShown());
}

// "Changes" shows only when viewing, and is offered only for a testee whose
// changes the project keeps.
TEST_F(TesteeDialogTest, ChangesAreOfferedOnlyForAViewedTesteeWithKeptChanges) {
  m_project.m_data.AddTestee("T07", "Clinic", "Ben", "Jones", QelDateTime::FromDate(1975, 3, 2), 2, 0, nullptr, {});
  struct Case {
    RecordMode mode;
    bool changed;
    bool shown, enabled;
  };
  const Case cases[] = {{RecordMode::kView, false, true, false},
                        {RecordMode::kView, true, true, true},
                        {RecordMode::kEdit, true, false, false},
                        {RecordMode::kNew, true, false, false}};
  for (const Case& c : cases) {
    // Mode times 10 plus the change flag, so each case's failures can be told apart.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.changed);
    // The change is added once, at the first case that wants it. The cases share the project, so
    // the one without changes must come first.
    if (c.changed && m_project.m_data.GetTesteeChangeCount("T07") == 0) {
      m_project.m_data.AddTesteeChange("T07", QelDateTime::FromDate(1975, 3, 1), 0, "admin",
                                       QelDateTime::FromDate(2024, 1, 1));
    }
    Open(c.mode, c.mode == RecordMode::kNew ? NewTesteeRecord() : Stored());
    wxWindow* changes = m_dialog->FindWindow(CDlgTestee::kIdChanges);
    EXPECT_EQ(changes->IsShown(), c.shown);
    EXPECT_EQ(changes->IsEnabled(), c.enabled);
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(10);
  }
}

// The codes list is the project's testee codes list: who wrote each code and when.
TEST_F(TesteeDialogTest, TheCodesListShowsTheCodesWithTheirUserAndDate) {
  m_project.m_data.AddTesteeCode("Research", "Study group", nullptr, QelDateTime::FromDate(2024, 3, 4), "admin");
  Open(RecordMode::kNew, NewTesteeRecord());
  CListCtrlTesteeCodes& codes = m_dialog->CodesList();
  const std::vector<std::string> captions = {"No.", "Code", "Label", "User", "Date"};
  ASSERT_EQ(ColumnCaptions(codes), captions);
  // The two codes of the fixture and the one added here; "Research" is in row 2.
  ASSERT_EQ(codes.GetItemCount(), 3);
  EXPECT_EQ(codes.GetCellText(2, 1), "Research");
  EXPECT_EQ(codes.GetCellText(2, 2), "Study group");
  EXPECT_EQ(codes.GetCellText(2, 3), "admin");
  // The date column is formatted with ListDateText, as the project's lists show it.
  EXPECT_EQ(codes.GetCellText(2, 4), ListDateText(QelDateTime::FromDate(2024, 3, 4)));
  // A code chosen in the list is the new testee's code.
  codes.SelectRow(2);
  Pump(20);
  EXPECT_EQ(m_dialog->Record().m_code, "Research");
}

// A desktop's panel along the bottom of the screen, as a taskbar stands: the
// window manager keeps the windows out of the strip it reserves.
wxFrame* NewDesktopPanel(int height) {
  // The panel spans the full width of display 0 along its bottom edge. The dock hint tells the
  // window manager it is a panel and not a normal window.
  const wxRect screen = wxDisplay(0u).GetGeometry();
  auto* panel = new wxFrame(nullptr, wxID_ANY, "Panel", wxPoint(0, screen.height - height),
                            wxSize(screen.width, height), wxBORDER_NONE);
  gtk_window_set_type_hint(GTK_WINDOW(panel->GetHandle()), GDK_WINDOW_TYPE_HINT_DOCK);
  panel->Show();
  // _NET_WM_STRUT is four CARDINALs, and only the bottom one is set. It goes on the panel's
  // GdkWindow, which exists once the frame is shown, so Show comes first.
  const gulong strut[4] = {0, 0, 0, static_cast<gulong>(height)};  // left, right, top, bottom
  gdk_property_change(gtk_widget_get_window(panel->GetHandle()), gdk_atom_intern("_NET_WM_STRUT", FALSE),
                      gdk_atom_intern("CARDINAL", FALSE), 32, GDK_PROP_MODE_REPLACE,
                      reinterpret_cast<const guchar*>(strut), 4);
  return panel;
}

// The new testee dialog as the operator meets it on a 1024x768 screen with
// a taskbar: run modally over the maximised main window, placed by a window
// manager. With its title bar it stands whole in the room the screen has, at
// the size it asks for, and every caption, field and button in it shows
// whole.
TEST_F(TesteeDialogTest, ANewTesteeStandsWholeOnTheScreenWithItsTitleBar) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  constexpr int kPanelHeight = 40;
  wxFrame* panel = NewDesktopPanel(kPanelHeight);
  // The screen is 1024x768, so with the 40-pixel strut the room left is 1024x728 from the origin.
  // The wait lasts until the window manager has applied the strut.
  ASSERT_TRUE(PumpUntil([] { return wxDisplay(0u).GetClientArea() == wxRect(0, 0, 1024, 768 - kPanelHeight); }))
      << "the room the screen has: " << wxDisplay(0u).GetClientArea().height;
  const wxRect room = wxDisplay(0u).GetClientArea();
  auto* main = new wxFrame(nullptr, wxID_ANY, "Main window");
  main->Maximize();
  main->Show();
  XWindows server;
  // Maximised means the main window's frame, as the X server reports it, is as wide as the room.
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<XTopWindow> framed = server.Find("Main window");
    return framed && framed->frameWidth == room.width;
  })) << "the main window is not maximised";
  // The main window is its parent and deletes it with itself, so it is allocated and never deleted
  // here.
  auto& dialog = *new CDlgTestee(main, &m_project, RecordMode::kNew, NewTesteeRecord());
  // The client size the dialog has before it is shown, which the window manager must not shrink.
  const wxSize asked = dialog.GetClientSize();
  std::optional<XTopWindow> seen;
  // Looked at once the manager has framed it (the title bar above the
  // window) and the dialog has taken the size it shows with.
  dialog.CallAfter([&] {
    PumpUntil(
        [&] {
          seen = server.Find("New Testee data");
          return seen && seen->frameY < seen->y && dialog.GetClientSize() == wxSize(seen->width, seen->height);
        },
        20000);
    dialog.EndModal(wxID_CANCEL);
  });
  // Blocks until the lambda above calls EndModal; seen then holds the last geometry found.
  dialog.ShowModal();
  ASSERT_TRUE(seen.has_value());
  EXPECT_LT(seen->frameY, seen->y) << "the window manager's title bar is above the window";
  // The whole frame, title bar included, lies within the room the panel leaves.
  EXPECT_TRUE(room.Contains(wxRect(seen->frameX, seen->frameY, seen->frameWidth, seen->frameHeight)))
      << "frame " << seen->frameWidth << "x" << seen->frameHeight << " at " << seen->frameX << "," << seen->frameY;
  EXPECT_EQ(dialog.GetClientSize(), asked) << "the window manager made it smaller to fit";
  ExpectWhole(&dialog, "new testee");
  main->Destroy();  // and the dialog with it
  panel->Destroy();
  Pump(20);
}

TEST_F(TesteeDialogTest, AProjectWithoutTesteeCodesOffersNoEditableField) {
  // A project without testee codes, in place of the fixture's.
  AdminTestProject empty;
  m_dialog = new CDlgTestee(nullptr, &empty, RecordMode::kNew, NewTesteeRecord());
  m_dialog->Show();
  Pump(20);
  // With no code to choose, none of the text fields can be typed into.
  for (int id : {CDlgTestee::kIdTestee, CDlgTestee::kIdFirstName, CDlgTestee::kIdSurname, CDlgTestee::kIdComment})
    EXPECT_FALSE(Editable(m_dialog, id)) << id;
  for (int id : {CDlgTestee::kIdCodes, CDlgTestee::kIdBirthDate, CDlgTestee::kIdPreference, CDlgTestee::kIdSex})
    EXPECT_FALSE(m_dialog->FindWindow(id)->IsEnabled()) << id;
}

TEST_F(TesteeDialogTest, ClosingAModifiedTesteeAsksAndEachAnswerDoesItsPart) {
  struct Case {
    int answer;
    bool complete;
    bool stillOpen;
    int code;
  };
  // Cancel keeps the dialog open with no return code. No closes it with wxID_CANCEL. Yes closes a
  // complete record with wxID_OK but keeps an incomplete one open.
  const Case cases[] = {
      {kAnswerCancel, true, true, 0},
      {kAnswerNo, true, false, wxID_CANCEL},
      {kAnswerYes, true, false, wxID_OK},
      {kAnswerYes, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer * 10 + c.complete);
    // Gives this case's answer to the question the close asks.
    PromptRecorder answers(c.answer);
    Open(RecordMode::kEdit, Stored());
    m_dialog->SetReturnCode(0);
    if (c.complete) {
      Select(FindControl<wxComboBox>(m_dialog, CDlgTestee::kIdPreference), 1);
    } else {
      // Clearing the birth date leaves the record incomplete, which changes the question to
      // "Complete changes".
      SetDate(m_dialog, wxInvalidDateTime);
    }
    Pump(20);
    Press(m_dialog, wxID_CANCEL);
    ASSERT_GE(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, c.complete ? "Apply changes of the testee \"T07\" data?"
                                                  : "Complete changes of the testee \"T07\" data?");
    EXPECT_EQ(answers.Shown()[0].style, kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3);
    EXPECT_EQ(m_dialog->IsShown(), c.stillOpen);
    EXPECT_EQ(m_dialog->GetReturnCode(), c.code);
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
  // Unchanged: closes at once without asking.
  PromptRecorder none;
  Open(RecordMode::kEdit, Stored());
  Press(m_dialog, wxID_CANCEL);
  EXPECT_TRUE(none.Shown().empty());
  EXPECT_FALSE(m_dialog->IsShown());
}

TEST_F(TesteeDialogTest, CommentFilesOfTheLimitAreReadLargerOnesRefused) {
  TempFolder folder;
  const std::string fits = folder.File("fits.txt");
  const std::string over = folder.File("over.txt");
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before the dialog reads them. 16383 bytes is the limit, and 16384 is one over it.
  std::ofstream(fits, std::ios::binary) << std::string(16383, 'c');
  std::ofstream(over, std::ios::binary) << std::string(16384, 'd');
  Open(RecordMode::kEdit, Stored());
  std::string answer = over;
  std::string offered;
  // Stands in for the file dialog: it notes the name offered and returns the path the test sets in
  // answer.
  m_dialog->SetFileChooser([&](wxWindow*, bool, const std::string& name) {
    offered = name;
    return answer;
  });
  Press(m_dialog, CDlgTestee::kIdGetComment);
  // The name offered is made from the testee Id.
  EXPECT_EQ(offered, "TesteeComment_T07");
  ASSERT_EQ(m_messages.Shown().size(), 1u);
  EXPECT_EQ(m_messages.Shown()[0].text, "File \"" + over + "\" too large (max=16383 bytes)!");
  // The refused file leaves the comment as it was.
  EXPECT_EQ(m_dialog->Record().m_comment, "first visit");
  answer = fits;
  Press(m_dialog, CDlgTestee::kIdGetComment);
  EXPECT_EQ(m_dialog->Record().m_comment, std::string(16383, 'c'));
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTestee::kIdComment)->GetValue().size(), 16383u);
  // Reading a comment changes the record, so "Save" is offered.
  EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsShown());

  answer = folder.File("out.txt");
  // "Put" writes the comment to the file the chooser returns, byte for byte.
  Press(m_dialog, CDlgTestee::kIdPutComment);
  std::ifstream in(answer, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, std::string(16383, 'c'));
}

// Each test holds at most one code dialog, which TearDown destroys; prompts are answered Cancel.
class TesteeCodeDialogTest : public testing::Test {
 protected:
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
  }
  PromptRecorder m_messages{kAnswerCancel};
  CDlgTesteeCode* m_dialog = nullptr;
};

TEST_F(TesteeCodeDialogTest, ABlankCodeIsRefusedAndAFilledOneCollected) {
  // No project is given, so there are no stored codes to check against here.
  m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo());
  m_dialog->Show();
  Pump(20);
  EXPECT_EQ(m_dialog->GetTitle(), "New Testee code data");
  Type(m_dialog, CDlgTesteeCode::kIdCode, "   ");
  Type(m_dialog, CDlgTesteeCode::kIdLabel, " Outpatients ");
  Pump(20);
  // Blanks are text to the field, so "Save" is enabled; the check at save time trims them and
  // finds the code empty.
  EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsEnabled());  // blanks are text until saved
  Press(m_dialog, wxID_OK);
  ASSERT_EQ(m_messages.Shown().size(), 1u);
  EXPECT_EQ(m_messages.Shown()[0].text, "Empty fields must be filled!");
  EXPECT_EQ(m_dialog->GetTitle(), "New Testee code data - NOT COMPLETED!");
  EXPECT_TRUE(m_dialog->IsShown());

  Type(m_dialog, CDlgTesteeCode::kIdCode, "Clinic");
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
  EXPECT_EQ(m_dialog->Record().m_code, "Clinic");
  // The label ends up in the record's m_comment.
  EXPECT_EQ(m_dialog->Record().m_comment, "Outpatients");  // the label
}

// A code the project's tables would refuse keeps the dialog open with what
// was typed: a label longer than its column, a code the project has.
TEST_F(TesteeCodeDialogTest, ACodeTheTablesWouldRefuseStaysInTheDialog) {
  AdminTestProject project;
  project.m_data.AddTesteeCode("Clinic", "Outpatients", "", {});
  struct Case {
    const char* code;
    std::string label;
    const char* message;
  };
  // The label of 300 is over the 128 allowed. "clinic" clashes with the stored "Clinic", and the
  // message quotes the stored form.
  const Case cases[] = {
      {"Home", std::string(300, 'l'), "'Label' holds at most 128 characters!\n"},
      {"clinic", "", "Testee code \"Clinic\" is in the project already!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PromptRecorder messages(kAnswerCancel);
    // The project is given, so the dialog checks the new code against the project's codes.
    m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo(), &project);
    int writes = 0;
    m_dialog->SetWriter([&](const CTesteeCodeInfo&) { return ++writes, true; });
    m_dialog->SetReturnCode(0);
    m_dialog->Show();
    Pump(20);
    Type(m_dialog, CDlgTesteeCode::kIdCode, c.code);
    Type(m_dialog, CDlgTesteeCode::kIdLabel, c.label.c_str());
    Press(m_dialog, wxID_OK);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, c.message);
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(writes, 0);
    // The label field keeps what was typed.
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeCode::kIdLabel)->GetValue().utf8_string(), c.label);
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
  // A code the tables hold is written, and the dialog ends.
  m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo(), &project);
  std::vector<std::string> written;
  m_dialog->SetWriter([&](const CTesteeCodeInfo& info) {
    written.push_back(info.m_code);
    return true;
  });
  m_dialog->Show();
  Pump(20);
  Type(m_dialog, CDlgTesteeCode::kIdCode, "Home");
  // A label of exactly 128 characters is within the limit and is written.
  Type(m_dialog, CDlgTesteeCode::kIdLabel, std::string(128, 'l').c_str());
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(written, std::vector<std::string>{"Home"});
  EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
}

// The dialog's view of a real project, as the program gives it.
class OpenedProject final : public IAdminProject {
 public:
  explicit OpenedProject(CQelProject& project) : m_project(project) {}
  std::string GetPath() const override { return m_project.GetPath(); }
  std::string GetName() const override { return m_project.GetName(); }
  const CProjectData& GetData() const override { return m_project; }
  bool ReadModel(const std::string& model, CExpModel* out) override { return m_project.ReadModel(model, out); }

 private:
  CQelProject& m_project;
};

// A new code as the operator enters it on a real project file: the code and
// the label typed, the comment read from a comment file of the largest size
// the dialog reads, Save clicked. The fields are stored in the order of the
// testee code record: the label in the Comment column, the comment in
// Description, in a plain and in an audited project; the codes list shows
// the label, and the stored code shows each field where it was typed.
TEST_F(TesteeCodeDialogTest, ANewCodeIsStoredInTheRecordsOrderWithACommentFileOfTheLimit) {
  Operator op;
  ASSERT_TRUE(op.Ok());
  TempFolder folder;
  const std::string commentFile = folder.File("ward.txt");
  std::string comment;
  // Its lines end as the dialog's own comment files end them.
  for (int line = 0; comment.size() < 16383; ++line) comment += "Line " + std::to_string(line) + " of the ward.\r\n";
  comment.resize(16383);
  comment.back() = '.';
  std::ofstream(commentFile, std::ios::binary) << comment;
  NoLoadedTasks tasks;
  CUserRecord nurse;
  nurse.m_id = "nurse";
  nurse.m_firstName = "Ann";
  nurse.m_surname = "Smith";
  nurse.SetPassword("pw");
  // The same steps for a plain project and then an audited one.
  for (const bool audited : {false, true}) {
    SCOPED_TRACE(audited ? "audited" : "plain");
    // A logged-in user makes an audited project.
    CQelProject::SetLoggedUser(audited ? &nurse : nullptr);
    // A file of its own for each pass, so the two projects never share tables.
    const std::string path = folder.File(audited ? "audited.qep" : "plain.qep");
    ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "", true, false));
    CQelProject project(tasks);
    ASSERT_TRUE(project.Open(path, false, false));
    ASSERT_EQ(project.IsOpenCfr(), audited);
    OpenedProject opened(project);
    m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo(), &opened);
    // Writes through the opened project as the nurse user, so the row is really stored.
    m_dialog->SetWriter(
        [&](const CTesteeCodeInfo& typed) { return project.WriteTesteeCode(typed, nurse, nullptr, false); });
    // Read requests get the comment file; a save request gets an empty path.
    m_dialog->SetFileChooser([&](wxWindow*, bool save, const std::string&) { return save ? "" : commentFile; });
    m_dialog->SetReturnCode(0);
    m_dialog->Show();
    // Real clicks need the dialog mapped on screen first.
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->IsShownOnScreen(); }));
    op.Focus(m_dialog);
    op.Click(m_dialog->FindWindow(CDlgTesteeCode::kIdCode));
    op.Type("Ward 3");
    op.Click(m_dialog->FindWindow(CDlgTesteeCode::kIdLabel));
    op.Type("Inpatients");
    // Waits until the typed label has reached the record's m_comment.
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->Record().m_comment == "Inpatients"; })) << "the label typed";
    op.Click(m_dialog->FindWindow(CDlgTesteeCode::kIdGetComment));
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->Record().m_description.size() == comment.size(); }))
        << "the comment file read";
    op.Click(m_dialog->FindWindow(wxID_OK));
    // Waits for either outcome, an ended dialog or a prompt, so a refusal is reported and not
    // waited out.
    ASSERT_TRUE(PumpUntil([&] { return m_dialog->GetReturnCode() == wxID_OK || !m_messages.Shown().empty(); }));
    EXPECT_TRUE(m_messages.Shown().empty()) << m_messages.Shown()[0].text;
    EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
    m_dialog->Destroy();
    m_dialog = nullptr;

    // The file, read by the database's own shell.
    const std::string sql = audited
                                ? "SELECT Comment, length(Description) FROM TesteeCodes WHERE TesteeCode = 'Ward 3';"
                                : "SELECT Comment, length(Description) FROM TesteeCode WHERE Code = 'Ward 3';";
    // The shell separates columns with '|': the label is in Comment, and the comment's full 16383
    // bytes are in Description.
    EXPECT_EQ(RunSqlShell("sqlite3", path, sql).output, "Inpatients|16383\n");
    // Read back by a project object of its own: the list's "Label" is the
    // label, and the stored code shows its fields where they were typed.
    CQelProject again(tasks);
    ASSERT_TRUE(again.Open(path, false, false));
    const CListRows rows = BuildTesteeCodeRows(&again);
    const auto ward =
        std::find_if(rows.rows.begin(), rows.rows.end(), [](const CListRow& r) { return r.key == "Ward 3"; });
    ASSERT_NE(ward, rows.rows.end());
    // Cell 2 is the list's "Label" column, after "No." and "Code".
    EXPECT_EQ(ward->cells[2], "Inpatients");
    CTesteeCodeInfo stored;
    ASSERT_TRUE(again.ReadTesteeCode("Ward 3", &stored));
    // A view dialog on the record read back shows the label and the comment in their own fields.
    m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kView, stored);
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeCode::kIdLabel)->GetValue(), "Inpatients");
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeCode::kIdComment)->GetValue().utf8_string(), comment);
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(20);
  }
  // Cleared, so later tests do not create audited projects.
  CQelProject::SetLoggedUser(nullptr);
}

TEST_F(TesteeCodeDialogTest, AViewedCodeIsReadOnlyWithoutSave) {
  CTesteeCodeInfo info;
  info.m_code = "Clinic";
  info.m_comment = "Outpatients";
  info.m_description = "since 2020";
  m_dialog = new CDlgTesteeCode(nullptr, RecordMode::kView, info);
  m_dialog->Show();
  Pump(20);
  EXPECT_EQ(m_dialog->GetTitle(), "View Testee code data");
  // In view mode none of the three text fields can be typed into.
  for (int id : {CDlgTesteeCode::kIdCode, CDlgTesteeCode::kIdLabel, CDlgTesteeCode::kIdComment})
    EXPECT_FALSE(Editable(m_dialog, id)) << id;
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTesteeCode::kIdGetComment)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTesteeCode::kIdNotice)->IsShown());
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeCode::kIdLabel)->GetValue(), "Outpatients");
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgTesteeCode::kIdComment)->GetValue(), "since 2020");
  // Nothing was changed, so Cancel closes without a question.
  Press(m_dialog, wxID_CANCEL);
  EXPECT_TRUE(m_messages.Shown().empty());
  EXPECT_FALSE(m_dialog->IsShown());
}

}  // namespace
}  // namespace test

}  // namespace qel
