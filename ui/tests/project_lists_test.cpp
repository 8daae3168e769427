// The project data lists under the X server, filled from a project cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "project/TesteeFilter.h"
#include "project/tests/CacheTestSupport.h"
#include "ui/IconIndex.h"
#include "ui/tests/NotifyRecorder.h"
#include "ui/ui/FileLists.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

using test::Day;

// Fixture built on test::AttentionProjectTest: it adds two testees' scores and one assessment to
// the cache, then gives every list a visible NotifyRecorder as parent so the notify codes a list
// posts can be read back with Codes().
class ProjectListsTest : public test::AttentionProjectTest {
 protected:
  void SetUp() override {
    test::AttentionProjectTest::SetUp();
    data.AddScore("Ann", "Attention", "TP", 1, Day(2024, 2, 1), true, {}, 0, 0, 12, "nurse", Day(2024, 2, 2));
    // Ben's score carries a 1960 birth date, no second date and a false flag where Ann's is true;
    // the tests expect Ben's rows, not Ann's, to show as outdated.
    data.AddScore("Ben", "Attention", "FL", 1, Day(2024, 2, 3), false, Day(1960, 1, 1), 0, 0, 30, "doctor", {});
    data.AddAssessment("Ann", "Attention", "TP", 1, 1, Day(2024, 2, 1), 40, "nurse");
    // Both passes run after the last Add so the counts and outdated marks are in place before any
    // list is filled.
    data.CountScores();
    data.FindOutdatedScores();
    // The recorder is a top-level window; destroying it in TearDown also takes the lists made by
    // Make, which are its children.
    m_owner = new NotifyRecorder;
    m_owner->SetSize(700, 300);
    m_owner->Show();
  }
  void TearDown() override { m_owner->Destroy(); }

  // Every list is made the same way: a child of the recorder, sized to fit inside it (680x280 in
  // 700x300), with its key list pointed at the recorder so its notifications are recorded.
  template <class List>
  List* Make() {
    auto* list = new List;
    list->Create(m_owner, wxID_ANY, wxDefaultPosition, wxSize(680, 280));
    list->m_keyList.m_ownerWindow = m_owner;
    return list;
  }

  NotifyRecorder* m_owner = nullptr;
};

}  // namespace

TEST_F(ProjectListsTest, TheTesteeListShowsItsRowsVirtuallyAndPostsTesteeCodes) {
  auto* list = Make<CListCtrlTestees>();
  EXPECT_TRUE(list->HasVirtualRows());
  list->SetColumns(true);
  // Fill returns the number of rows it listed: both testees.
  ASSERT_EQ(list->Fill(&data, nullptr, -1), 2);
  EXPECT_EQ(list->GetColumnCount(), 10);
  EXPECT_EQ(list->GetItemText(1, 1), "Ben");
  EXPECT_EQ(list->GetItemText(1, 9), "Testee modified, Maybe some scores must be rebuilt");
  EXPECT_EQ(list->GetRowImage(1), kIconTesteeOutdated);
  // Filling also records the cache as the key list's data source.
  EXPECT_EQ(list->m_keyList.m_dataSource, &data);

  // Only testees with a score may be checked or selected (as the export
  // page asks): the refusal guards the box and the selection.
  m_owner->m_reply = [](int code) { return intptr_t{code == 350 ? 1 : 0}; };
  // With the third argument true, the refusal is asked twice (two 350 queries) and row 0 ends
  // neither checked nor selected.
  list->SetRowCheck(0, true, true);
  NotifyRecorder::Drain();
  EXPECT_FALSE(list->IsRowChecked(0));
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(m_owner->Codes(), (std::vector<int>{350, 350}));
  m_owner->m_reply = [](int) { return intptr_t{0}; };
  // Clearing the entries leaves Codes() with only what row 1's check posts next.
  m_owner->m_entries.clear();
  // With every query answered 0, the check on row 1 goes through: the 350 query is followed by 360
  // and 343.
  list->SetRowCheck(1, true, false);
  NotifyRecorder::Drain();
  EXPECT_EQ(m_owner->Codes(), (std::vector<int>{350, 360, 343}));

  CTesteeFilter filter;
  filter.m_testee = "A";
  // The filter on "A" keeps Ann and drops Ben, so one row is left.
  EXPECT_EQ(list->Refill(&data, &filter, 0), 1);
  EXPECT_EQ(list->GetKey(0), "Ann");
  EXPECT_EQ(list->GetCheckState(0), 0);  // a refill is without check boxes
}

TEST_F(ProjectListsTest, ScoreAndResponseListsAnswerTheirRowAccessors) {
  auto* scores = Make<CListCtrlVariables>();
  scores->SetColumns(false);
  ASSERT_EQ(scores->Fill(&data, "", "Attention", "", -1), 2);
  EXPECT_EQ(scores->GetRowTestee(1), "Ben");
  EXPECT_EQ(scores->GetRowTask(0), "TP");
  // Row 7 is past the two rows, so the accessor falls back to the model text that Fill was given.
  EXPECT_EQ(scores->GetRowModel(7), "Attention");  // out of range: the filter text
  // Ann's row takes her score's second date; Ben's was passed as {} and reads back null.
  EXPECT_EQ(scores->GetRowDate(0).value, Day(2024, 2, 2).value);
  EXPECT_TRUE(scores->GetRowDate(1).IsNull());
  EXPECT_EQ(scores->GetRowImage(1), kIconScoreOutdated);
  // Selecting a row posts exactly one code, 328.
  scores->SelectRow(1);
  NotifyRecorder::Drain();
  EXPECT_EQ(m_owner->Codes(), (std::vector<int>{328}));

  auto* responses = Make<CListCtrlResponses>();
  responses->SetColumns(false);
  // Filtered on Ann, only her single assessment is listed; column 7 holds the 40 it was added
  // with.
  ASSERT_EQ(responses->Fill(&data, "Ann", "", "", -1), 1);
  EXPECT_EQ(responses->GetItemText(0, 7), "40");
  EXPECT_EQ(responses->GetRowTestee(0), "Ann");
}

TEST_F(ProjectListsTest, TheTesteeHistoryListAccountsForEveryVersion) {
  data.AddTesteeChange("Ann", Day(1969, 1, 1), 2, "oldest", Day(2023, 1, 1));
  data.AddTesteeChange("Ann", Day(1969, 6, 1), 1, "older", Day(2023, 6, 1));
  auto* list = Make<CListCtrlTesteeUpdates>();
  // Fill returns the two change records while the key list counts three rows.
  ASSERT_EQ(list->Fill(&data, "Ann", 0), 2);
  EXPECT_EQ(list->m_keyList.m_rowCount, 3u);
  EXPECT_EQ(list->GetItemText(0, 0), "  2");
  EXPECT_EQ(list->GetItemText(1, 2), "older");
  // Row 1 holds "older" in column 2 and "oldest" in column 6.
  EXPECT_EQ(list->GetItemText(1, 6), "oldest");
  EXPECT_EQ(list->GetSelectedRow(), 0);
  // Ben has no change records: the list is emptied, not left with Ann's rows.
  EXPECT_EQ(list->Fill(&data, "Ben", 0), 0);
  EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ProjectListsTest, ModelAndCodeListsPostTheirKindsCodes) {
  auto* models = Make<CListCtrlModels>();
  models->SetColumns(false);
  // Filling the model list posts 325 once.
  ASSERT_EQ(models->Fill(&data, 0), 1);
  NotifyRecorder::Drain();
  EXPECT_EQ(m_owner->Codes(), (std::vector<int>{325}));
  EXPECT_EQ(models->GetItemText(0, 3), "2");
  data.AddTesteeCode("Ward", "Ward 3", "seen weekly", Day(2024, 1, 1), "admin");
  auto* codes = Make<CListCtrlTesteeCodes>();
  codes->SetColumns(false);
  ASSERT_EQ(codes->Fill(&data, -1), 1);
  EXPECT_EQ(codes->GetItemText(0, 2), "Ward 3");
  // A double click in the code list posts 304.
  EXPECT_EQ(codes->m_eventCodes[CListCtrlQel::kEventDblClk], 304);
}

}  // namespace qel

namespace qel {

namespace {

// Probe whose Check marks every file CFR and succeeds, while Open always fails; the test below
// sees both paths.
class OneProjectProbe final : public IProjectFileProbe {
 public:
  bool Check(const std::string&, CProjectFileFacts* facts) override {
    facts->cfr = true;
    return true;
  }
  bool Open(const std::string&, CProjectFileFacts*) override { return false; }
};

}  // namespace

TEST(FileListsTest, SelectingAProjectRowGivesItsPath) {
  // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array.
  char name[] = "/tmp/qel-projlist-XXXXXX";
  // The trailing slash lets the file names be appended directly.
  const std::string folder = std::string(mkdtemp(name)) + "/";
  for (const char* file : {"one.qep", "two.qep"}) std::ofstream(folder + file) << "x";
  auto* owner = new NotifyRecorder;
  owner->Show();
  OneProjectProbe probe;
  auto* list = new CListCtrlProjects(&probe);
  list->Create(owner, wxID_ANY);
  list->m_keyList.m_ownerWindow = owner;
  list->SetColumns(false);
  // The second argument selects row 1; with both files listed, two.qep is that row, and its
  // selection posts 321.
  ASSERT_EQ(list->Fill(folder, 1), 2);
  EXPECT_EQ(list->GetSelectedPath(), folder + "two.qep");
  // Column 4 reads "CFR Compliant" because the probe set cfr.
  EXPECT_EQ(list->GetItemText(0, 4), "CFR Compliant");
  NotifyRecorder::Drain();
  EXPECT_EQ(owner->Codes(), (std::vector<int>{321}));
  // With project columns the files do not open: none is listed.
  list->SetProjectMode(true);
  // In project mode each file must open; the probe's Open fails, so nothing is listed, nothing is
  // selected and the list shows 11 columns.
  EXPECT_EQ(list->Refill(folder, 0), 0);
  EXPECT_EQ(list->GetSelectedPath(), "");
  EXPECT_EQ(list->GetColumnCount(), 11);
  owner->Destroy();
  // The owner is destroyed before the temporary folder is removed.
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace qel
