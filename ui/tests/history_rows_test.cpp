// The history rows of the testee, response and score lists: the kept
// versions an audited project's history gives, shown with the history icons,
// the filter texts where the filter names the testee, model or task, and no
// rows when the file cannot be read. The history source is scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lists/ListRows.h"
#include "project/ProjectHistory.h"
#include "project/TesteeFilter.h"
#include "ui/IconIndex.h"
#include "ui/ProjectDataRows.h"

namespace qel {

namespace {

QelDateTime Day(int y, int m, int d) { return QelDateTime::FromDate(y, m, d); }

std::vector<std::string> Column(const CListRows& rows, size_t column) {
  std::vector<std::string> cells;
  for (const CListRow& row : rows.rows) cells.push_back(column < row.cells.size() ? row.cells[column] : "<none>");
  return cells;
}

// Icon index of each row in row order, so a test can check that every row got the same history
// icon.
std::vector<int> Images(const CListRows& rows) {
  std::vector<int> images;
  for (const CListRow& row : rows.rows) images.push_back(row.image);
  return images;
}

// Two kept rows of each kind; failing makes every read fail as an
// unreadable file does. It records what each read was asked for.
class ScriptedHistory final : public IProjectHistory {
 public:
  // Records whether a filter was passed and copies it, so the test can inspect it after the build
  // returns; rows are cleared before the failure check, so a failed read hands back an empty
  // vector with -1.
  int ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& rows) override {
    hadFilter = filter != nullptr;
    if (filter) askedFilter = *filter;
    rows.clear();
    if (failing) return -1;
    // Two kept versions of the same testee that differ in birth date, side and sex text, user and
    // saved day, so each column shows both versions apart.
    rows = {{"Ann", "Clinic", "Ann", "Smith", Day(1950, 1, 1), "R, Female", "anna", Day(2024, 1, 1)},
            {"Ann", "Clinic", "Ann", "Smith", Day(1951, 1, 1), "L, Female", "bert", Day(2024, 2, 1)}};
    return 2;
  }
  int ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<AssessmentRow>& rows) override {
    // Overwritten by every response or score read, in testee, model, task order; only the last
    // read's arguments are kept.
    asked = {testee, model, task};
    rows.clear();
    if (failing) return -1;
    // The second row names Ben and Memory, so the test can tell a filter text shown in a column
    // from the row's own name.
    rows = {{"Ann", "Attention", "TP", 1, 1, Day(2024, 3, 1), 40, "anna"},
            {"Ben", "Memory", "FL", 2, 2, Day(2024, 3, 2), 41, "bert"}};
    return 2;
  }
  int ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<ScoreSetRow>& rows) override {
    asked = {testee, model, task};
    rows.clear();
    if (failing) return -1;
    // The two score rows are equal except for user, saved day and last field, as two kept versions
    // of one score set would be.
    rows = {{"Ann", "Attention", "TP", 3, Day(2024, 4, 1), false, 12, "anna", Day(2024, 4, 2), 1},
            {"Ann", "Attention", "TP", 3, Day(2024, 4, 1), false, 12, "bert", Day(2024, 4, 9), 2}};
    return 2;
  }

  bool failing = false;
  bool hadFilter = false;
  CTesteeFilter askedFilter;
  std::vector<std::string> asked;
};

TEST(HistoryRowsTest, TesteeHistoryRowsShowEveryKeptVersionWithTheHistoryIcon) {
  ScriptedHistory history;
  const CListRows rows = BuildTesteeHistoryRows(&history, "Ann");
  // The result is the count the source returned.
  ASSERT_EQ(rows.result, 2);
  // One testee's history: the identifier as a whole, not the start of other names.
  ASSERT_TRUE(history.hadFilter);
  EXPECT_EQ(history.askedFilter.m_testee, "Ann");
  // A whole match of 1 keeps "Ann" from also matching names that merely start with it.
  EXPECT_EQ(history.askedFilter.m_wholeMatch, 1);
  EXPECT_EQ(Images(rows), (std::vector<int>{kIconTesteeHistory, kIconTesteeHistory}));
  EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"Ann", "Ann"}));
  EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{ListDateText(Day(1950, 1, 1)), ListDateText(Day(1951, 1, 1))}));
  EXPECT_EQ(Column(rows, 6), (std::vector<std::string>{"R, Female", "L, Female"}));
  EXPECT_EQ(Column(rows, 7), (std::vector<std::string>{"anna", "bert"}));
  EXPECT_EQ(Column(rows, 8), (std::vector<std::string>{ListDateText(Day(2024, 1, 1)), ListDateText(Day(2024, 2, 1))}));
  // Both rows leave column 9 empty even though the source rows carry data.
  EXPECT_EQ(Column(rows, 9), (std::vector<std::string>{"", ""}));

  // An empty identifier asks for every testee, so no filter is passed at all.
  BuildTesteeHistoryRows(&history, "");
  EXPECT_FALSE(history.hadFilter) << "every testee's history is read without a filter";
}

TEST(HistoryRowsTest, ResponseAndScoreHistoryRowsShowTheFilterOrTheRowsOwnNames) {
  ScriptedHistory history;
  CListRows rows = BuildResponseHistoryRows(&history, "Ann", "", "");
  ASSERT_EQ(rows.result, 2);
  EXPECT_EQ(history.asked, (std::vector<std::string>{"Ann", "", ""}));
  // The testee filter "Ann" replaces Ben's own name, while the empty model filter lets column 2
  // show each row's own model.
  EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"Ann", "Ann"}));
  EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"Attention", "Memory"}));
  EXPECT_EQ(Column(rows, 4), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(rows, 7), (std::vector<std::string>{"40", "41"}));
  EXPECT_EQ(Images(rows), (std::vector<int>{kIconAssessment, kIconAssessment}));

  std::vector<QelDateTime> saved;
  // Here testee is empty but model and task are given, so column 3 shows the task filter "TP".
  rows = BuildScoreHistoryRows(&history, "", "Attention", "TP", &saved);
  ASSERT_EQ(rows.result, 2);
  EXPECT_EQ(Images(rows), (std::vector<int>{kIconScoreHistory, kIconScoreHistory}));
  EXPECT_EQ(Column(rows, 3), (std::vector<std::string>{"TP", "TP"}));
  EXPECT_EQ(Column(rows, 7), (std::vector<std::string>{"anna", "bert"}));
  EXPECT_EQ(Column(rows, 8), (std::vector<std::string>{ListDateText(Day(2024, 4, 2)), ListDateText(Day(2024, 4, 9))}));
  EXPECT_EQ(Column(rows, 9), (std::vector<std::string>{"", ""}));
  // One saved date per row, in row order; saved[1] is the second row's 2024-04-09, matching its
  // column 8 text.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].value, Day(2024, 4, 9).value);
}

TEST(HistoryRowsTest, AnUnreadableHistoryGivesNoRowsAndMinusOneAndNoSourceGivesNothing) {
  ScriptedHistory history;
  history.failing = true;
  // Pre-filled with one date so the test can show a failed read empties it rather than leaving old
  // dates behind.
  std::vector<QelDateTime> saved{Day(2000, 1, 1)};
  for (const CListRows& rows : {BuildTesteeHistoryRows(&history, "Ann"), BuildResponseHistoryRows(&history, "", "", ""),
                                BuildScoreHistoryRows(&history, "", "", "", &saved)}) {
    EXPECT_EQ(rows.result, -1);
    EXPECT_TRUE(rows.rows.empty());
    // Columns are still set up even when the read fails, so the list keeps its headers.
    EXPECT_FALSE(rows.columns.empty());
  }
  EXPECT_TRUE(saved.empty());
  // A null source gives result 0 and no rows, not -1; a null saved-dates pointer is accepted.
  for (const CListRows& rows : {BuildTesteeHistoryRows(nullptr, "Ann"), BuildResponseHistoryRows(nullptr, "", "", ""),
                                BuildScoreHistoryRows(nullptr, "", "", "", nullptr)}) {
    EXPECT_EQ(rows.result, 0);
    EXPECT_TRUE(rows.rows.empty());
  }
}

}  // namespace

}  // namespace qel
