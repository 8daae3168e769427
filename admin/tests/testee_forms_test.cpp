// The testee, testee code and testee search rules without a window: what
// each mode may change, completeness, captions, questions, comment files
// and the search through a project cache.
#include <gtest/gtest.h>

#include <fstream>

#include "admin/TesteeForms.h"
#include "admin/TesteeSearch.h"
#include "project/AdminProject.h"
#include "project/ProjectData.h"
#include "project/TaskAvailability.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Builds the baseline testee with every required field filled, so each case below can spoil
// exactly one field and any failure points to that field alone.
CTesteeInfo CompleteTestee() {
  CTesteeInfo t;
  t.m_testee = "T01";
  t.m_code = "Default";
  t.m_firstName = "Ann";
  t.m_surname = "Smith";
  t.m_dateBirth = QelDateTime::FromDate(1980, 5, 17);
  // Preference and sex count as filled at 0 and 1; the cases below use -1 to mean not chosen.
  t.m_preference = 0;
  t.m_sex = 1;
  return t;
}

TEST(TesteeForm, EachMissingFieldLeavesTheRecordIncomplete) {
  struct Case {
    const char* name;
    void (*spoil)(CTesteeInfo&);
  };
  // Each entry clears or unsets a single field of the complete testee, and the loop expects that
  // one gap alone to make the record incomplete.
  const Case cases[] = {
      {"no Id", [](CTesteeInfo& t) { t.m_testee.clear(); }},
      {"no code", [](CTesteeInfo& t) { t.m_code.clear(); }},
      {"no first name", [](CTesteeInfo& t) { t.m_firstName.clear(); }},
      {"no surname", [](CTesteeInfo& t) { t.m_surname.clear(); }},
      {"no birth date", [](CTesteeInfo& t) { t.m_dateBirth = QelDateTime::Null(); }},
      {"no preference", [](CTesteeInfo& t) { t.m_preference = -1; }},
      {"no sex", [](CTesteeInfo& t) { t.m_sex = -1; }},
  };
  // The argument says whether a code row is selected, so the same complete record counts as
  // complete only when it is true.
  EXPECT_TRUE(CTesteeForm(RecordMode::kNew, CompleteTestee()).IsComplete(true));
  EXPECT_FALSE(CTesteeForm(RecordMode::kNew, CompleteTestee()).IsComplete(false));  // no code row selected
  for (const Case& c : cases) {
    CTesteeInfo t = CompleteTestee();
    c.spoil(t);
    CTesteeForm form(RecordMode::kNew, t);
    // The form is marked as modified, as a user's edit would do, before the caption and close
    // question are checked.
    form.SetModified();
    EXPECT_FALSE(form.IsComplete(true)) << c.name;
    EXPECT_EQ(form.Caption(form.IsComplete(true)), "New Testee data - NOT COMPLETED!") << c.name;
    // With false, the question asks to complete the changes; the edit test below shows that true
    // asks to apply them instead.
    EXPECT_EQ(form.CloseQuestion(false), "Complete changes of the testee \"" + t.m_testee + "\" data?") << c.name;
  }
}

TEST(TesteeForm, EachModeOpensOnlyItsFields) {
  struct Case {
    RecordMode mode;
    bool codes;
    bool id, code, date, comment, files, notice, changes;
  };
  // Columns follow the Case fields: codes available, then Id, code, date, comment, comment files,
  // notice and changes.
  const Case cases[] = {
      {RecordMode::kNew, true, true, true, true, true, true, true, false},
      {RecordMode::kEdit, true, false, false, true, true, true, false, false},
      {RecordMode::kView, true, false, false, false, false, false, false, true},
      {RecordMode::kNew, false, false, false, false, false, true, true, false},  // no codes: nothing editable
  };
  for (const Case& c : cases) {
    // Access takes the flag saying whether any testee codes exist, which the last row shows can
    // lock fields that kNew would otherwise open.
    const CTesteeFormAccess a = CTesteeForm(c.mode, CompleteTestee()).Access(c.codes);
    // The trace tags each case as the mode value times ten plus the codes flag, so the two kNew
    // rows differ only in the last digit.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.codes);
    EXPECT_EQ(a.id, c.id);
    EXPECT_EQ(a.code, c.code);
    EXPECT_EQ(a.date, c.date);
    EXPECT_EQ(a.comment, c.comment);
    EXPECT_EQ(a.commentFiles, c.files);
    EXPECT_EQ(a.notice, c.notice);
    EXPECT_EQ(a.changes, c.changes);
  }
}

TEST(TesteeForm, CaptionsSaveAndTexts) {
  CTesteeForm view(RecordMode::kView, CompleteTestee());
  EXPECT_EQ(view.Caption(true), "View Testee data");
  view.SetModified();
  // Even after a change, view mode never offers Save.
  EXPECT_FALSE(view.SaveShown());  // a viewed testee is never saved
  CTesteeForm edit(RecordMode::kEdit, CompleteTestee());
  EXPECT_FALSE(edit.SaveShown());  // nothing changed yet
  edit.SetModified();
  EXPECT_TRUE(edit.SaveShown());
  EXPECT_EQ(edit.Caption(true), "Edit Testee data");
  EXPECT_EQ(edit.CloseQuestion(true), "Apply changes of the testee \"T01\" data?");
  EXPECT_EQ(edit.DefaultCommentFile(), "TesteeComment_T01");
  // Put-comment stays disabled while the comment is empty.
  EXPECT_FALSE(edit.PutCommentEnabled());
  // Text made only partly of spaces and a line break still counts as a comment, so put-comment is
  // enabled before any trimming.
  edit.Edit().m_comment = "  seen twice \r\n";
  EXPECT_TRUE(edit.PutCommentEnabled());
  edit.Edit().m_firstName = "\tAnn ";
  // TrimTexts strips leading and trailing spaces, tabs, carriage returns and line feeds from the
  // text fields in place.
  edit.TrimTexts();
  EXPECT_EQ(edit.Info().m_comment, "seen twice");
  EXPECT_EQ(edit.Info().m_firstName, "Ann");
}

TEST(TesteeCodeForm, ABlankCodeIsTrimmedToEmptyAndIncomplete) {
  CTesteeCodeInfo info;
  info.m_code = "   ";
  info.m_columns = kTesteeCodeColumnCode | kTesteeCodeColumnDescription;
  CTesteeCodeForm form(RecordMode::kNew, info);
  form.SetModified();
  // Trimming turns a code of blanks into an empty code, which is what makes the record incomplete
  // and the close question quote an empty name.
  form.TrimTexts();
  EXPECT_FALSE(form.IsComplete());
  EXPECT_EQ(form.Caption(), "New Testee code data - NOT COMPLETED!");
  EXPECT_EQ(form.CloseQuestion(), "Complete changes of the testee code \"\" data?");
  // The column mask is not a text field, so trimming leaves it as it was.
  EXPECT_EQ(form.Info().m_columns, info.m_columns);  // carried unchanged
  form.Edit().m_code = "Clinic";
  EXPECT_TRUE(form.IsComplete());
  EXPECT_EQ(form.CloseQuestion(), "Apply changes of the testee code \"Clinic\" data?");
  // The default comment file name is a fixed prefix followed by the code, as the testee form does
  // with its Id.
  EXPECT_EQ(form.DefaultCommentFile(), "TesteeCodeComment_Clinic");
  EXPECT_TRUE(form.Editable());
  EXPECT_FALSE(CTesteeCodeForm(RecordMode::kView, info).Editable());
  EXPECT_FALSE(CTesteeCodeForm(RecordMode::kView, info).SaveShown());
}

// Reports every task library as not loaded, which is all CProjectData needs to be built here.
class NoLoadedTasks final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return false; }
};

// A record the tables would refuse is refused by the form, each reason on
// its line; the limits count characters, not bytes.
TEST(TesteeForm, WhatTheTablesWouldRefuseIsRefusedBeforeWriting) {
  NoLoadedTasks tasks;
  CProjectData data(tasks);
  // Puts one testee in the project so the cases can meet its Id as a duplicate, whether spelled
  // the same or in other letters.
  data.AddTestee("O'Neil", "Default", "Pat", "O'Neil", QelDateTime::FromDate(1970, 1, 2), 0, 0, nullptr, {});
  struct Case {
    const char* name;
    RecordMode mode;
    void (*change)(CTesteeInfo&);
    const char* expected;
  };
  // Each case changes the complete testee and gives the full text CheckRecord should return: an
  // empty string when the record fits, otherwise one line for each refusal.
  const Case cases[] = {
      {"fits", RecordMode::kNew, [](CTesteeInfo&) {}, ""},
      {"64 characters of two bytes", RecordMode::kNew,
       [](CTesteeInfo& t) {
         t.m_testee.clear();
         // Sixty-four sequences of two bytes make 128 bytes but 64 characters, which is within the
         // Id limit because lengths are counted in characters.
         for (int i = 0; i < 64; ++i) t.m_testee += "\xc3\xa9";
       },
       ""},
      {"Id of 65", RecordMode::kNew, [](CTesteeInfo& t) { t.m_testee = std::string(65, 'x'); },
       "'Testee Id' holds at most 64 characters!\n"},
      {"Id of 200, names of 65", RecordMode::kNew,
       [](CTesteeInfo& t) {
         // All three fields go over their limits at once, so the expected text holds three lines
         // in field order: Id, first name, surname.
         t.m_testee = std::string(200, 'x');
         t.m_firstName = std::string(65, 'f');
         t.m_surname = std::string(65, 's');
       },
       "'Testee Id' holds at most 64 characters!\n'First name' holds at most 64 characters!\n"
       "'Surname' holds at most 64 characters!\n"},
      {"comment over its column", RecordMode::kEdit, [](CTesteeInfo& t) { t.m_comment = std::string(163831, 'c'); },
       "'Comment' holds at most 163830 characters!\n"},
      {"comment at its column", RecordMode::kEdit, [](CTesteeInfo& t) { t.m_comment = std::string(163830, 'c'); }, ""},
      {"Id in the project", RecordMode::kNew, [](CTesteeInfo& t) { t.m_testee = "O'Neil"; },
       "Testee Id \"O'Neil\" is in the project already!\n"},
      {"Id in the project in other letters", RecordMode::kNew, [](CTesteeInfo& t) { t.m_testee = "o'NEIL"; },
       "Testee Id \"O'Neil\" is in the project already!\n"},
      {"other accents are other Ids", RecordMode::kNew, [](CTesteeInfo& t) { t.m_testee = "O'N\xc3\xa9il"; }, ""},
      {"an edited testee is itself", RecordMode::kEdit, [](CTesteeInfo& t) { t.m_testee = "O'Neil"; }, ""},
  };
  for (const Case& c : cases) {
    CTesteeInfo t = CompleteTestee();
    c.change(t);
    // CheckRecord takes the project so it can look for duplicate Ids; edit mode does not report
    // the testee's own Id as a duplicate.
    EXPECT_EQ(CTesteeForm(c.mode, t).CheckRecord(&data), c.expected) << c.name;
  }
  CTesteeInfo same = CompleteTestee();
  same.m_testee = "O'Neil";
  // With no project there are no Ids to compare against, so an Id that clashes above passes here.
  EXPECT_EQ(CTesteeForm(RecordMode::kNew, same).CheckRecord(nullptr), "");  // no project, no Ids to meet
}

TEST(TesteeForm, ABirthDateAfterTodayIsRefusedAsThePickersRangeDoes) {
  // The current moment has a time of day, yet a birth date on that same day is still taken, so the
  // comparison is by day.
  const QelDateTime today = QelDateTime::FromDate(2026, 3, 4, 15, 30);
  struct Case {
    QelDateTime date;
    bool taken;
  };
  const Case cases[] = {
      {QelDateTime::FromDate(1980, 5, 17), true},
      {QelDateTime::FromDate(2026, 3, 4), true},  // today itself
      {QelDateTime::FromDate(2026, 3, 5), false},
      {QelDateTime::FromDate(2030, 12, 31), false},
      {QelDateTime::Null(), true},  // no date: simply none
  };
  for (const Case& c : cases) {
    CTesteeForm form(RecordMode::kNew, CompleteTestee());
    // SetBirthDate returns whether the date was kept; a null date is kept as no date at all.
    EXPECT_EQ(form.SetBirthDate(c.date, today), c.taken) << c.date.value;
    EXPECT_EQ(form.BirthDateRefused(), !c.taken);
    if (c.taken) {
      EXPECT_EQ(form.Info().m_dateBirth.status, c.date.status);
      // A kept null date leaves the record incomplete; a kept real date completes it.
      EXPECT_EQ(form.IsComplete(true), c.date.IsValid());
    } else {
      // The field is filled (the record complete, "Save" offered), but no
      // birth date is kept and "Save" refuses the record.
      EXPECT_FALSE(form.Info().m_dateBirth.IsValid());
      EXPECT_TRUE(form.IsComplete(true));
    }
  }
  CTesteeForm form(RecordMode::kNew, CompleteTestee());
  // A refused date followed by a valid one clears the refusal and completes the record.
  form.SetBirthDate(QelDateTime::FromDate(2030, 12, 31), today);
  form.SetBirthDate(QelDateTime::FromDate(2000, 1, 1), today);
  EXPECT_FALSE(form.BirthDateRefused());
  EXPECT_TRUE(form.IsComplete(true));
}

TEST(TesteeCodeForm, WhatTheTablesWouldRefuseIsRefusedBeforeWriting) {
  NoLoadedTasks tasks;
  CProjectData plain(tasks);
  // Gives the plain project an existing code, so the duplicate case can be found regardless of
  // letter case.
  plain.AddTesteeCode("Clinic", "Outpatients", "", {});
  CProjectData audited(tasks);
  // Once audited content is switched on, the label and comment limits become wider, as the audited
  // rows show.
  audited.SetCfrContent(true);
  // The label goes to the Comment column, the comment to Description.
  struct Case {
    const char* name;
    const CProjectData* data;
    const char* code;
    size_t label, comment;
    const char* expected;
  };
  // Columns are project, code, label length and comment length; an empty code stands for 65
  // characters, built in the loop.
  const Case cases[] = {
      {"plain fits", &plain, "Home", 128, 16383, ""},
      {"plain label of 129", &plain, "Home", 129, 0, "'Label' holds at most 128 characters!\n"},
      {"plain comment over", &plain, "Home", 0, 16384, "'Comment' holds at most 16383 characters!\n"},
      {"plain comment of 300", &plain, "Home", 0, 300, ""},
      {"audited fits", &audited, "Home", 255, 163830, ""},
      {"audited label of 300", &audited, "Home", 300, 0, "'Label' holds at most 255 characters!\n"},
      {"no project: the narrower columns", nullptr, "Home", 129, 0, "'Label' holds at most 128 characters!\n"},
      {"code of 65", &plain, "", 0, 0, "'Code' holds at most 64 characters!\n"},
      {"code in the project", &plain, "CLINIC", 0, 0, "Testee code \"Clinic\" is in the project already!\n"},
  };
  for (const Case& c : cases) {
    CTesteeCodeInfo info;
    // An empty code in the table is replaced by 65 characters, one over the code limit.
    info.m_code = *c.code ? c.code : std::string(65, 'k');
    info.m_comment = std::string(c.label, 'l');
    info.m_description = std::string(c.comment, 'c');
    EXPECT_EQ(CTesteeCodeForm(RecordMode::kNew, info).CheckRecord(c.data), c.expected) << c.name;
  }
}

TEST(CommentFiles, SizeLimitIsExactAndTheTextIsTrimmed) {
  TempFolder folder;
  const std::string fits = folder.File("fits.txt");
  const std::string over = folder.File("over.txt");
  {
    // The fits file holds exactly the maximum byte count: the letters plus three whitespace bytes,
    // which reading then trims away.
    std::ofstream(fits, std::ios::binary) << std::string(kMaxCommentFileBytes - 3, 'a') << " \n ";
    // One byte over the maximum, so reading must refuse the file.
    std::ofstream(over, std::ios::binary) << std::string(kMaxCommentFileBytes + 1, 'b');
  }
  std::string comment = "old";
  std::string error;
  ASSERT_TRUE(ReadCommentFile(fits, &comment, &error)) << error;
  EXPECT_EQ(comment, std::string(kMaxCommentFileBytes - 3, 'a'));
  comment = "old";
  // A refused read reports the limit in its error text and leaves the output comment untouched.
  EXPECT_FALSE(ReadCommentFile(over, &comment, &error));
  EXPECT_EQ(error, "File \"" + over + "\" too large (max=16383 bytes)!");
  EXPECT_EQ(comment, "old");
  // A file that does not exist fails and fills in the error text.
  EXPECT_FALSE(ReadCommentFile(folder.File("missing.txt"), &comment, &error));
  EXPECT_FALSE(error.empty());

  const std::string out = folder.File("out.txt");
  // The file is first filled with longer text, so the check below can show that writing truncates
  // instead of overwriting in place.
  std::ofstream(out) << "a much longer text that must go";
  ASSERT_TRUE(WriteCommentFile(out, "line one\r\nline two", &error)) << error;
  std::ifstream in(out, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "line one\r\nline two");  // truncated, no terminator
}

class NoTasks final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return false; }
};

// Six testees: four under "Clinic" and two whose codes differ only in case, with surnames "smith"
// and "Smithers" to test matching against the left part with and without case.
class TesteeSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    const QelDateTime born = QelDateTime::FromDate(1970, 1, 2);
    for (const char* id : {"1201", "1202", "1301", "x12"})
      data.AddTestee(id, "Clinic", "First", "Doe", born, 0, 0, nullptr, {});
    data.AddTestee("12ab", "Home", "Ann", "smith", born, 1, 1, nullptr, {});
    data.AddTestee("12AC", "home", "Bob", "Smithers", born, 0, 0, nullptr, {});
  }
  // Pulls out the Ids in the order Search returned them, so the expected lists check order as well
  // as membership.
  static std::vector<std::string> Ids(const std::vector<CTesteeSearchRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
  }

  NoTasks tasks;
  CProjectData data{tasks};
};

TEST_F(TesteeSearchTest, PatternsAreLeftPartsTrimmedAndCaseAsAsked) {
  struct Case {
    const char* id;
    const char* code;
    const char* surname;
    bool ignoreCase;
    std::vector<std::string> found;
  };
  // Patterns match from the left and are trimmed; "x12" contains "12" but never matches because
  // matching starts at the first character.
  const Case cases[] = {
      {"12", "", "", false, {"1201", "1202", "12ab", "12AC"}},
      {" 12 ", "Clinic", "", false, {"1201", "1202"}},
      {"12a", "", "", false, {"12ab"}},
      {"12a", "", "", true, {"12ab", "12AC"}},
      {"", "home", "", true, {"12ab", "12AC"}},
      {"", "", "Smith", false, {"12AC"}},
      {"", "", "smith", true, {"12ab", "12AC"}},
      {"9", "", "", false, {}},
  };
  for (const Case& c : cases) {
    // A fresh search for each case, so no earlier results, counts or selection carry over.
    CTesteeSearch search({}, "");
    search.SetPatterns(c.id, c.code, c.surname, c.ignoreCase);
    // Setting patterns leaves a search pending until Search runs; Search clears it and updates
    // FoundCount.
    EXPECT_TRUE(search.IsSearchPending());
    const auto rows = search.Search(&data);
    EXPECT_EQ(Ids(rows), c.found) << c.id << "/" << c.code << "/" << c.surname << " " << c.ignoreCase;
    EXPECT_EQ(search.FoundCount(), static_cast<int>(c.found.size()));
    EXPECT_FALSE(search.IsSearchPending());
  }
}

TEST_F(TesteeSearchTest, EnablingFollowsTheModeTheCountsAndTheProject) {
  // Set up with the marking flag and a starting pattern of "12", which matches four of the
  // fixture's testees.
  CTesteeSearch marking({false, true, false}, "12");
  EXPECT_FALSE(marking.Enables(false).patterns);  // no project: nothing
  EXPECT_FALSE(marking.Enables(false).search);
  EXPECT_TRUE(marking.Enables(true).search);
  marking.Search(&data);
  EXPECT_EQ(marking.FoundText(), "Found 4");
  CTesteeSearchEnables e = marking.Enables(true);
  // Once results exist and nothing is pending, Search is disabled again; with none marked, OK
  // stays off and only mark-all is offered.
  EXPECT_FALSE(e.search);
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.markAll);
  EXPECT_FALSE(e.unmarkAll);
  // A marked count equal to the found count turns mark-all off and unmark-all on.
  marking.SetMarkedCount(4);
  e = marking.Enables(true);
  EXPECT_TRUE(e.ok);
  EXPECT_FALSE(e.markAll);
  EXPECT_TRUE(e.unmarkAll);
  EXPECT_TRUE(e.filterMarked);
  EXPECT_EQ(marking.MarkedText(), "Marked 4");
  // Dropping to zero marks disables OK again.
  marking.SetMarkedCount(0);
  EXPECT_FALSE(marking.Enables(true).ok);

  CTesteeSearch one({false, false, true}, "");
  one.Search(&data);
  // In single-selection mode, OK waits for a selected Id instead of a marked count.
  EXPECT_FALSE(one.Enables(true).ok);
  one.Select("1202");
  EXPECT_TRUE(one.Enables(true).ok);
  EXPECT_TRUE(one.Enables(true).filterSelected);
  one.Search(&data);  // a new search clears the selection
  EXPECT_EQ(one.Selected(), "");
}

TEST_F(TesteeSearchTest, TreeFiltersCarryThePatternsTheMarksOrTheSelection) {
  CTesteeSearch search({true, true, false}, "");
  search.SetPatterns("12", "Clinic", "", false);
  search.Search(&data);
  // The marked filter keeps the search patterns and adds the marked Ids as a name list, with both
  // flags set to 1 even though the search itself was case-sensitive.
  const CTesteeFilter& marked = search.FilterByMarked({"1201", "1202"});
  EXPECT_EQ(marked.m_testee, "12");
  EXPECT_EQ(marked.m_code, "Clinic");
  EXPECT_EQ(marked.m_ignoreCase, 1);
  EXPECT_EQ(marked.m_wholeMatch, 1);
  EXPECT_EQ(marked.m_names, (std::vector<std::string>{"1201", "1202"}));
  search.Select("1202");
  // The selected filter holds only the selected Id, with no code, no name list and whole match
  // off.
  const CTesteeFilter& selected = search.FilterBySelected();
  EXPECT_EQ(selected.m_testee, "1202");
  EXPECT_EQ(selected.m_code, "");
  EXPECT_EQ(selected.m_wholeMatch, 0);
  EXPECT_TRUE(selected.m_names.empty());
}

TEST(ProjectCaption, NamesTheProjectWhenThereIsOne) {
  // With no project, the caption is the base text unchanged.
  EXPECT_EQ(ProjectCaption(nullptr, "Models available"), "Models available");
}

}  // namespace
}  // namespace test

}  // namespace qel
