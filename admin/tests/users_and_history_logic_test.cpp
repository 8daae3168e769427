// The window-free rules of the users list, the users comparison and the
// history dialogs, and what a testee edit changed (no X server).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/HistoryProject.h"
#include "admin/TesteeForms.h"
#include "admin/UsersCompare.h"
#include "admin/tests/AdminTestProject.h"

namespace qel {

namespace {

// Builds a user whose password and first name come from the Id, so two calls with the same Id and
// surname give records that agree in every compared field; type and comment are set so that copies
// match.
CUserRecord User(const std::string& id, const std::string& surname) {
  CUserRecord user;
  user.m_id = id;
  user.m_password = "stored-" + id;
  user.m_firstName = "First " + id;
  user.m_surname = surname;
  user.m_institute = "Clinic";
  user.m_comment = "";
  user.m_type = 0;
  return user;
}

// Each case compares a project list with the same three workstation users: marks has one entry per
// project user in project order, and differences counts the kDiffers outcomes. A missing user is
// marked but adds nothing to the count.
TEST(UsersCompareTest, NamesakesThatAreNotTheSameUserAreMarkedAndCounted) {
  const std::vector<CUserRecord> workstation = {User("anna", "Smith"), User("bert", "Brown"), User("carl", "Cole")};
  struct Case {
    const char* name;
    std::vector<CUserRecord> project;
    std::vector<UserMark> marks;
    int differences;
  };
  // Only type and registration date change here, and the expected kNone shows that neither field
  // takes part in the comparison.
  CUserRecord otherType = User("anna", "Smith");
  otherType.m_type = 2;
  otherType.m_registered = QelDateTime::FromDate(2020, 1, 1);
  // One field changed per record: a changed password and a changed institute each give kDiffers
  // and add one to the count.
  CUserRecord otherPassword = User("bert", "Brown");
  otherPassword.m_password = "stored-elsewhere";
  CUserRecord otherInstitute = User("carl", "Cole");
  otherInstitute.m_institute = "Hospital";
  const Case cases[] = {
      {"the same users", {User("anna", "Smith"), User("bert", "Brown")}, {UserMark::kNone, UserMark::kNone}, 0},
      {"one surname differs", {User("anna", "Smith"), User("bert", "Black")}, {UserMark::kNone, UserMark::kDiffers}, 1},
      {"a user the workstation lacks", {User("dora", "Day")}, {UserMark::kMissing}, 0},
      {"type and registration are not compared", {otherType}, {UserMark::kNone}, 0},
      {"password and institute are", {otherPassword, otherInstitute}, {UserMark::kDiffers, UserMark::kDiffers}, 2},
      {"Ids compare exactly", {User("Anna", "Smith")}, {UserMark::kMissing}, 0},
  };
  // SCOPED_TRACE puts the case name into every failure reported inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Argument order is project list first, workstation list second; the marks describe the first
    // list.
    const CUsersComparison result = CompareUsers(c.project, workstation);
    EXPECT_EQ(result.marks, c.marks);
    EXPECT_EQ(result.differences, c.differences);
  }
  // Two differing namesakes count twice.
  const std::vector<CUserRecord> twice = {User("anna", "A"), User("anna", "B")};
  // One project row against two workstation "anna"s whose surnames both differ from C gives 2, so
  // the count follows differing workstation records, not project rows.
  EXPECT_EQ(CompareUsers({User("anna", "C")}, twice).differences, 2);
  // An empty project list gives no marks whatever the workstation holds.
  EXPECT_EQ(CompareUsers({}, workstation).marks.size(), 0u);
}

TEST(UsersCompareTest, TheUsersListsNoticeCaptionAndLookUp) {
  // Only view-only with no Id looked for gives the no-users text; the three other combinations
  // give the duplicate-Id text.
  EXPECT_EQ(UsersListNotice(true, ""), kNoUsersNotice);
  EXPECT_EQ(UsersListNotice(false, ""), kDuplicateUserNotice);
  EXPECT_EQ(UsersListNotice(true, "anna"), kDuplicateUserNotice);
  EXPECT_EQ(UsersListNotice(false, "anna"), kDuplicateUserNotice);
  struct Shown {
    bool viewOnly;
    int count;
    bool found;
    bool shown;
  };
  // Read row by row: viewing shows the notice for an empty list or a found Id and hides it for an
  // Id not found, while choosing hides it in every row listed.
  for (const Shown& c : {Shown{true, 0, false, true}, Shown{true, 3, true, true}, Shown{true, 3, false, false},
                         Shown{false, 0, false, false}, Shown{false, 3, true, false}}) {
    EXPECT_EQ(UsersListNoticeShown(c.viewOnly, c.count, c.found), c.shown) << c.viewOnly << c.count << c.found;
  }
  // The first argument is used verbatim as the prefix: a project caller passes "Project Study",
  // the workstation passes its own name, and an empty Id picks the registered-users form.
  EXPECT_EQ(UsersListCaption("Project Study", ""), "Project Study: Registered Users");
  EXPECT_EQ(UsersListCaption("Qel workstation", "anna"), "Qel workstation: Search for user anna");
  const std::vector<CUserRecord> users = {User("anna", "Smith"), User("bert", "Brown"), User("bert", "Other")};
  // The first of two "bert" rows is returned, matching is case-sensitive, and an empty Id finds
  // nothing (-1).
  EXPECT_EQ(FindUserRow(users, "bert"), 1);
  EXPECT_EQ(FindUserRow(users, "Bert"), -1);
  EXPECT_EQ(FindUserRow(users, ""), -1);
  // Here the project name is passed bare and the caption adds "Project "; the bool chooses which
  // side is named first.
  EXPECT_EQ(UsersCompareCaption("Study", true), "Project Study: Compare Project Users with Workstation Users");
  EXPECT_EQ(UsersCompareCaption("Study", false), "Project Study: Compare Workstation Users with Project Users");
}

TEST(HistoryCaptionsTest, TheUpdatesCaptionsNameTheProjectAndTheItem) {
  test::AdminTestProject project;
  EXPECT_EQ(TesteeUpdatesCaption(&project, "T01", "History of updates of testees data"),
            "Project Study, testee T01: History of updates of testees data");
  // Without a project the caption is only the mode text, with no testee prefix.
  EXPECT_EQ(TesteeUpdatesCaption(nullptr, "T01", "Mode"), "Mode");
  // The assessment caption adds model, task and assessment number, in that order, before the colon
  // and the mode text.
  EXPECT_EQ(AssessmentUpdatesCaption(&project, "T01", "Attention", "TP", 3, "Mode"),
            "Project Study, testee T01, model Attention, task TP, assno 3: Mode");
  EXPECT_EQ(AssessmentUpdatesCaption(nullptr, "T01", "Attention", "TP", 3, "Mode"), "Mode");
  // A testee an older program keyed in Windows-1252 beside a model named in
  // UTF-8: each reads as the lists show it.
  EXPECT_EQ(TesteeUpdatesCaption(&project, "M\xFCller", "Mode"), "Project Study, testee M\xC3\xBCller: Mode");
  // The testee Id and the model name arrive in different encodings, and the expected caption shows
  // both in the same form.
  EXPECT_EQ(AssessmentUpdatesCaption(&project, "M\xFCller", "Zo\xC3\xAB", "TP", 3, "Mode"),
            "Project Study, testee M\xC3\xBCller, model Zo\xC3\xAB, task TP, assno 3: Mode");
}

// Each case copies the baseline, applies a single edit through a captureless lambda (which
// converts to the function-pointer field) and checks both flags of the result.
TEST(TesteeEditTest, AnyChangedFieldIsAChangeAndOnlyBirthDateOrPreferenceChangeTheDates) {
  CTesteeInfo before;
  before.m_testee = "T01";
  before.m_code = "Clinic";
  before.m_firstName = "Ann";
  before.m_surname = "Smith";
  before.m_dateBirth = QelDateTime::FromDate(1950, 1, 1);
  before.m_preference = 0;
  before.m_sex = 1;
  before.m_comment = "";
  struct Case {
    const char* name;
    void (*edit)(CTesteeInfo&);
    bool changed, dates;
  };
  // Only the birth-date and preference edits set datesChanged; the edits to comment, surname, sex
  // and code set changed alone.
  const Case cases[] = {
      {"nothing", [](CTesteeInfo&) {}, false, false},
      {"birth date", [](CTesteeInfo& t) { t.m_dateBirth = QelDateTime::FromDate(1950, 1, 2); }, true, true},
      {"birth date cleared", [](CTesteeInfo& t) { t.m_dateBirth = QelDateTime::Null(); }, true, true},
      {"preference", [](CTesteeInfo& t) { t.m_preference = 1; }, true, true},
      {"comment", [](CTesteeInfo& t) { t.m_comment = "Wears glasses"; }, true, false},
      {"surname", [](CTesteeInfo& t) { t.m_surname = "Brown"; }, true, false},
      {"sex", [](CTesteeInfo& t) { t.m_sex = 0; }, true, false},
      {"code", [](CTesteeInfo& t) { t.m_code = "Ward"; }, true, false},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so edits never build up across cases.
    CTesteeInfo after = before;
    c.edit(after);
    const CTesteeEdit edit = CompareTesteeEdit(before, after);
    EXPECT_EQ(edit.changed, c.changed) << c.name;
    EXPECT_EQ(edit.datesChanged, c.dates) << c.name;
  }
  // Two null dates are the same date whatever their stored day number.
  CTesteeInfo a = before, b = before;
  a.m_dateBirth = QelDateTime::Null();
  b.m_dateBirth = QelDateTime::Null();
  // value is the raw number behind the date; it is changed on b alone, so both dates stay null
  // while their numbers differ.
  b.m_dateBirth.value = 5.0;
  EXPECT_FALSE(CompareTesteeEdit(a, b).changed);
}

}  // namespace

}  // namespace qel
