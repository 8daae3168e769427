/*
 * Turns project data into list-control contents. Each Build function returns a CListRows holding
 * the list's fixed columns, its rows and a result count. The functions read parallel vectors from
 * CProjectData, or rows from IProjectHistory, and pair them up by index through At. NumberedRow
 * makes each row, whose first cell is the row number and whose key names the item; the other cells
 * follow the column order of the matching Columns function. A null source gives the columns with
 * no rows, and the change-history lists pair consecutive versions of one item through VersionRows.
 */
#include "ui/ProjectDataRows.h"

#include <algorithm>
#include <cstdio>

#include "core/model/ExpModelTask.h"
#include "include/qel/ModelTask.h"
#include "project/ProjectData.h"
#include "project/ProjectHistory.h"
#include "project/ProjectRows.h"
#include "project/TesteeFilter.h"
#include "project/TesteeTexts.h"
#include "ui/IconIndex.h"

namespace qel {

namespace {

// Cell texts for rows whose testee changed after they were made; the dash fills the Part and
// completed cells of the assessment list.
constexpr const char* kTesteeModified = "Testee modified";
constexpr const char* kRebuildScores = "Maybe some scores must be rebuilt";
constexpr const char* kDash = "-";
// Upper bound on the parts of one task that BuildAssessmentRows lists, and the size it gives the
// completed vector.
constexpr int kMostParts = 16;

// Reads index i of a parallel vector, or a shared default-constructed value when the vector is
// shorter. A source that fills one vector with fewer entries than its count therefore yields blank
// cells instead of a read past the end.
template <class T>
const T& At(const std::vector<T>& values, size_t i) {
  static const T kEmpty{};
  return i < values.size() ? values[i] : kEmpty;
}

// Every row starts with its number cell; callers append the remaining cells after it in column
// order.
CListRow NumberedRow(int row, std::string key, int image) {
  CListRow out;
  out.key = std::move(key);
  out.image = image;
  out.cells.push_back(RowNumberText(row));
  return out;
}

CListRows WithColumns(const std::vector<CListColumn>& columns) {
  CListRows rows;
  rows.columns = columns;
  return rows;
}

}  // namespace

// ---- testees --------------------------------------------------------------------------

const std::vector<CListColumn>& TesteeListColumns() {
  static const std::vector<CListColumn> kColumns = {
      {"No.", -40},    {"Id", 100},  {"Code", 100}, {"Birth date", -60}, {"First name", 50},
      {"Surname", 50}, {"Pref", 50}, {"User", 50},  {"Date", 50},        {"Comment", 100}};
  return kColumns;
}

namespace {

// Shared by the live and history testee lists. A negative n marks a failed read and gives result
// -1 with no rows; otherwise the result is the number of rows built.
CListRows TesteeRowsFrom(const std::vector<TesteeRow>& rows, int n, bool historyMode) {
  CListRows out = WithColumns(TesteeListColumns());
  if (n < 0) {
    out.result = -1;
    return out;
  }
  out.rows.reserve(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const TesteeRow& t = rows[k];
    // An outdated testee takes the outdated icon even in history mode; otherwise history rows get
    // their own icon.
    const int image = t.outdatedCount >= 1 ? kIconTesteeOutdated : historyMode ? kIconTesteeHistory : kIconTestee;
    CListRow row = NumberedRow(static_cast<int>(k), t.testee, image);
    // The key is repeated as the Id cell. The Comment cell reads "Testee modified, Maybe some
    // scores must be rebuilt" for an outdated testee and is empty otherwise.
    row.cells.insert(row.cells.end(),
                     {row.key, t.code, ListDateText(t.birthDate), t.firstName, t.surname, t.handednessSex, t.user,
                      ListDateText(t.date),
                      t.outdatedCount > 0 ? std::string(kTesteeModified) + ", " + kRebuildScores : std::string()});
    out.rows.push_back(std::move(row));
  }
  out.result = static_cast<int>(rows.size());
  return out;
}

}  // namespace

CListRows BuildTesteeRows(const CProjectData* project, const CTesteeFilter* filter, bool historyMode) {
  if (!project) return WithColumns(TesteeListColumns());
  std::vector<std::string> names, codes, firstNames, surnames, preferences, users;
  std::vector<QelDateTime> birthDates, dates;
  std::vector<uint32_t> outdatedCounts;
  // The source returns its row count and fills the vectors; the filter is passed on as given, null
  // included.
  const int n = project->GetTesteeRows(names, filter, &codes, &firstNames, &surnames, &birthDates, &preferences, &users,
                                       &dates, &outdatedCounts);
  std::vector<TesteeRow> rows;
  // A negative count builds no rows but still reaches TesteeRowsFrom, which turns it into result
  // -1.
  for (size_t k = 0; k < static_cast<size_t>(std::max(n, 0)); ++k) {
    rows.push_back({At(names, k), At(codes, k), At(firstNames, k), At(surnames, k), At(birthDates, k),
                    At(preferences, k), At(users, k), At(dates, k), At(outdatedCounts, k)});
  }
  return TesteeRowsFrom(rows, n, historyMode);
}

CListRows BuildTesteeHistoryRows(IProjectHistory* history, const std::string& testee) {
  if (!history) return WithColumns(TesteeListColumns());
  CTesteeFilter filter;
  filter.m_testee = testee;
  // An identifier names one testee: "Ann" is not the start of "Anna"'s history.
  filter.m_wholeMatch = 1;
  std::vector<TesteeRow> rows;
  // An empty identifier passes no filter at all, rather than a filter on an empty id.
  const int n = history->ReadTesteeHistory(testee.empty() ? nullptr : &filter, rows);
  return TesteeRowsFrom(rows, n, true);
}

// ---- testee codes -----------------------------------------------------------------------

const std::vector<CListColumn>& TesteeCodeListColumns() {
  static const std::vector<CListColumn> kColumns = {
      {"No.", -40}, {"Code", 50}, {"Label", 100}, {"User", 50}, {"Date", 100}};
  return kColumns;
}

CListRows BuildTesteeCodeRows(const CProjectData* project) {
  CListRows out = WithColumns(TesteeCodeListColumns());
  if (!project) return out;
  // The label is the code's Comment column, the dialog's "Label" (its
  // Description column holds the long comment); the user is the Id of the
  // one who wrote the code.
  std::vector<std::string> codes, labels, users;
  std::vector<QelDateTime> dates;
  // The description output is null because the list has no column for it.
  const int n = project->GetTesteeCodes(&codes, &labels, nullptr, &dates, &users);
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    CListRow row = NumberedRow(i, At(codes, k), kIconTesteeCode);
    row.cells.insert(row.cells.end(), {row.key, At(labels, k), At(users, k), ListDateText(At(dates, k))});
    out.rows.push_back(std::move(row));
  }
  // Because n is clamped here, a failed read gives result 0 rather than -1.
  out.result = std::max(n, 0);
  return out;
}

// ---- models --------------------------------------------------------------------------------

const std::vector<CListColumn>& ModelListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40}, {"Id", 60},   {"Version", 100}, {"Tasks", -100},
                                                    {"User", 50}, {"Date", 50}, {"Comment", 100}};
  return kColumns;
}

CListRows BuildModelRows(const CProjectData* project) {
  CListRows out = WithColumns(ModelListColumns());
  if (!project) return out;
  std::vector<std::string> names, versionTexts, users;
  std::vector<int32_t> taskCounts, versions;
  std::vector<uint32_t> unavailable;
  std::vector<QelDateTime> dates;
  const int n = project->GetModelRows(names, taskCounts, &unavailable, &versions, &versionTexts, &users, &dates);
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const uint32_t missing = At(unavailable, k);
    CListRow row = NumberedRow(i, At(names, k), kIconModel);
    // A model with unavailable tasks shows its id with a trailing "*" and gets "Tasks not
    // available: N" in the Comment cell. The row key stays the plain id.
    row.cells.insert(row.cells.end(), {missing > 0 ? row.key + "*" : row.key, SignedText(At(versions, k)),
                                       SignedText(At(taskCounts, k)), At(users, k), ListDateText(At(dates, k)),
                                       missing > 0 ? "Tasks not available: " + NumberText(missing) : std::string()});
    out.rows.push_back(std::move(row));
  }
  out.result = std::max(n, 0);
  return out;
}

// ---- parts and assessments of one model task -------------------------------------------------

const std::vector<CListColumn>& AssessmentListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},          {"Testee", 100}, {"Model", 100},
                                                    {"Task", 100},         {"Part", -40},   {"AnoMax", -40},
                                                    {"Ano completed", 200}};
  return kColumns;
}

CListRows BuildAssessmentRows(const CProjectData* project, const std::string& testee, const std::string& model,
                              const CExpModelTask* task, std::vector<std::vector<uint32_t>>* completed) {
  CListRows out = WithColumns(AssessmentListColumns());
  // completed is reset to kMostParts empty lists before any early return, so a caller can index
  // parts 0 to 15 on every path.
  if (completed) completed->assign(kMostParts, {});
  // Needs a project, a task, a testee, a model and a task id; if any is missing, the list has
  // columns only.
  if (!project || !task || testee.empty() || model.empty() || task->TaskIdStr.empty()) return out;
  // Parts beyond kMostParts are not listed, which keeps p - 1 inside completed.
  const int parts = std::min(task->GetPartCount(), kMostParts);
  if (parts <= 0) return out;
  std::vector<uint32_t> numbers;
  std::vector<int32_t> partNumbers;
  const int n = project->GetAssessmentRows(testee.c_str(), model.c_str(), task->TaskIdStr.c_str(), &numbers,
                                           &partNumbers, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // One row per part. done collects the assessment numbers recorded for part p, in the order the
  // source returned them. Example: numbers {1, 2, 1} with parts {1, 1, 2} give part 1 "1, 2" and
  // part 2 "1".
  for (int p = 1; p <= parts; ++p) {
    std::vector<uint32_t> done;
    for (int k = 0; k < n; ++k)
      if (At(partNumbers, static_cast<size_t>(k)) == p) done.push_back(At(numbers, static_cast<size_t>(k)));
    std::string doneText;
    for (uint32_t number : done) doneText += (doneText.empty() ? "" : ", ") + std::to_string(number);
    // The key is the assessment count the task gives for this part, shown again in the AnoMax
    // cell.
    CListRow row = NumberedRow(p - 1, NumberText(task->GetPartAssessmentCount(p)), kIconAssessment);
    // With a single part the Part cell is a dash instead of a row number.
    row.cells.insert(row.cells.end(), {testee, model, task->TaskIdStr, parts >= 2 ? RowNumberText(p - 1) : kDash,
                                       row.key, doneText.empty() ? kDash : doneText});
    out.rows.push_back(std::move(row));
    if (completed) (*completed)[static_cast<size_t>(p - 1)] = std::move(done);
  }
  // The result counts parts, not assessments.
  out.result = parts;
  return out;
}

// ---- responses and scores ---------------------------------------------------------------------

const std::vector<CListColumn>& ResponseListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},      {"Testee", 100}, {"Model", 100},
                                                    {"Task", 100},     {"Ano", -40},    {"Part", -40},
                                                    {"TestDate", -60}, {"Resps", -60},  {"User", 60}};
  return kColumns;
}

namespace {

// The filter's text where it names the testee, model or task, else the row's own.
const std::string& OwnOrFilter(const std::string& own, const std::string& filter) {
  // Returns a reference to one of the two arguments, so it is valid only while the caller's
  // strings are.
  return filter.empty() ? own : filter;
}

CListRows ResponseRowsFrom(const std::vector<AssessmentRow>& rows, int n, const std::string& testee,
                           const std::string& model, const std::string& task) {
  CListRows out = WithColumns(ResponseListColumns());
  // A negative n marks a failed read and gives result -1 with no rows.
  if (n < 0) {
    out.result = -1;
    return out;
  }
  out.rows.reserve(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const AssessmentRow& a = rows[k];
    // The key is the assessment number, repeated in the Ano cell. Testee, model and task come from
    // the caller's filter when one was given, else from the row.
    CListRow row = NumberedRow(static_cast<int>(k), NumberText(a.assessment), kIconAssessment);
    row.cells.insert(row.cells.end(), {OwnOrFilter(a.testee, testee), OwnOrFilter(a.model, model),
                                       OwnOrFilter(a.task, task), row.key, NumberText(static_cast<uint32_t>(a.part)),
                                       ListDateText(a.date), NumberText(a.responseCount), a.user});
    out.rows.push_back(std::move(row));
  }
  out.result = static_cast<int>(rows.size());
  return out;
}

}  // namespace

CListRows BuildResponseRows(const CProjectData* project, const std::string& testee, const std::string& model,
                            const std::string& task) {
  if (!project) return WithColumns(ResponseListColumns());
  std::vector<uint32_t> numbers, counts;
  std::vector<int32_t> parts;
  std::vector<QelDateTime> dates;
  std::vector<std::string> users, testees, models, tasks;
  // Each filter goes through FilterOrNull. All the row outputs are requested because the list
  // shows every column.
  const int n = project->GetAssessmentRows(FilterOrNull(testee), FilterOrNull(model), FilterOrNull(task), &numbers,
                                           &parts, &dates, &counts, &users, &testees, &models, &tasks);
  std::vector<AssessmentRow> rows;
  for (size_t k = 0; k < static_cast<size_t>(std::max(n, 0)); ++k) {
    rows.push_back({At(testees, k), At(models, k), At(tasks, k), At(numbers, k), At(parts, k), At(dates, k),
                    At(counts, k), At(users, k)});
  }
  return ResponseRowsFrom(rows, n, testee, model, task);
}

CListRows BuildResponseHistoryRows(IProjectHistory* history, const std::string& testee, const std::string& model,
                                   const std::string& task) {
  if (!history) return WithColumns(ResponseListColumns());
  std::vector<AssessmentRow> rows;
  // History rows arrive already built as AssessmentRow, so no vectors are paired here.
  const int n = history->ReadResponseHistory(testee, model, task, rows);
  return ResponseRowsFrom(rows, n, testee, model, task);
}

const std::vector<CListColumn>& ScoreListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40}, {"Testee", 100},   {"Model", 100}, {"Task", 100},
                                                    {"Ano", -40}, {"TestDate", -60}, {"Vars", -60},  {"User", 60},
                                                    {"Date", 60}, {"Comment", 100}};
  return kColumns;
}

namespace {

CListRows ScoreRowsFrom(std::vector<ScoreSetRow>& rows, int n, const std::string& testee, const std::string& model,
                        const std::string& task, bool historyMode, std::vector<QelDateTime>* savedDates) {
  CListRows out = WithColumns(ScoreListColumns());
  // savedDates is emptied first and then gets one date per row, so savedDates[k] belongs to row k;
  // after a failed read it stays empty.
  if (savedDates) savedDates->clear();
  if (n < 0) {
    out.result = -1;
    return out;
  }
  out.rows.reserve(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const ScoreSetRow& score = rows[k];
    // Icon priority: outdated first, then history, then the plain score icon.
    CListRow row = NumberedRow(static_cast<int>(k), NumberText(score.assessment),
                               score.outdated ? kIconScoreOutdated
                               : historyMode  ? kIconScoreHistory
                                              : kIconScore);
    row.cells.insert(row.cells.end(),
                     {OwnOrFilter(score.testee, testee), OwnOrFilter(score.model, model), OwnOrFilter(score.task, task),
                      row.key, ListDateText(score.assessmentDate), NumberText(score.variableCount), score.user,
                      ListDateText(score.savedDate), score.outdated ? kTesteeModified : ""});
    out.rows.push_back(std::move(row));
    if (savedDates) savedDates->push_back(score.savedDate);
  }
  out.result = static_cast<int>(rows.size());
  return out;
}

}  // namespace

CListRows BuildScoreRows(const CProjectData* project, const std::string& testee, const std::string& model,
                         const std::string& task, bool historyMode, std::vector<QelDateTime>* savedDates) {
  if (!project) {
    // The output dates are cleared on this path too, just as ScoreRowsFrom does on the others.
    if (savedDates) savedDates->clear();
    return WithColumns(ScoreListColumns());
  }
  std::vector<uint32_t> numbers, counts;
  std::vector<uint8_t> outdated;
  std::vector<QelDateTime> dates, saved;
  std::vector<std::string> users, testees, models, tasks;
  const int n = project->GetScoreRows(FilterOrNull(testee), FilterOrNull(model), FilterOrNull(task), &numbers, &dates,
                                      &outdated, &counts, &users, &saved, &testees, &models, &tasks);
  std::vector<ScoreSetRow> rows;
  for (size_t k = 0; k < static_cast<size_t>(std::max(n, 0)); ++k) {
    // The outdated flag comes as one byte per row; any nonzero value counts as outdated.
    rows.push_back({At(testees, k), At(models, k), At(tasks, k), At(numbers, k), At(dates, k), At(outdated, k) != 0,
                    At(counts, k), At(users, k), At(saved, k)});
  }
  return ScoreRowsFrom(rows, n, testee, model, task, historyMode, savedDates);
}

CListRows BuildScoreHistoryRows(IProjectHistory* history, const std::string& testee, const std::string& model,
                                const std::string& task, std::vector<QelDateTime>* savedDates) {
  if (!history) {
    if (savedDates) savedDates->clear();
    return WithColumns(ScoreListColumns());
  }
  std::vector<ScoreSetRow> rows;
  const int n = history->ReadVariableHistory(testee, model, task, rows);
  // History rows always take the history icon unless a row is outdated.
  return ScoreRowsFrom(rows, n, testee, model, task, true, savedDates);
}

// ---- users ------------------------------------------------------------------------------------

const std::vector<CListColumn>& UserListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},      {"Registered", 60}, {"UserId", 60},
                                                    {"FirstName", 60}, {"Surname", 60},    {"Institute", 60},
                                                    {"Comment", 60}};
  return kColumns;
}

CListRows BuildUserRows(const std::vector<CUserRecord>* users) {
  CListRows out = WithColumns(UserListColumns());
  if (!users) return out;
  for (size_t k = 0; k < users->size(); ++k) {
    const CUserRecord& user = (*users)[k];
    CListRow row = NumberedRow(static_cast<int>(k), user.m_id, kIconUser);
    row.cells.insert(row.cells.end(), {ListDateText(user.m_registered), user.m_id, user.m_firstName, user.m_surname,
                                       user.m_institute, user.m_comment});
    out.rows.push_back(std::move(row));
  }
  // The result is the number of users; unlike the project lists, it is never -1.
  out.result = static_cast<int>(out.rows.size());
  return out;
}

// ---- change histories ---------------------------------------------------------------------------

const std::vector<CListColumn>& TesteeUpdateListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},         {"DateNew", 60},      {"UserNew", 60},
                                                    {"BirthDateNew", 60}, {"PrefNew", 40},      {"DateOld", 60},
                                                    {"UserOld", 60},      {"BirthDateOld", 60}, {"PrefOld", 40}};
  return kColumns;
}

namespace {

// Rows i = 0 .. n - 2, numbered n - i - 1, each made by cellsOf(i).
template <class CellsOf>
void VersionRows(CListRows& out, int n, const std::string& key, int image, CellsOf cellsOf) {
  // n is the number of stored versions of one item. n versions give n - 1 rows, each placing
  // version i in the New columns beside version i + 1 in the Old columns. A negative n gives
  // result -1.
  if (n < 0) {
    out.result = -1;
    return;
  }
  // With one version or none there is nothing to compare, so no rows are built and result and
  // accountedRows keep the values the caller gave them.
  if (n <= 1) return;
  out.accountedRows = n;
  for (int i = 0; i + 1 < n; ++i) {
    CListRow row;
    row.key = key;
    row.image = image;
    // Example with n = 4: rows i = 0, 1 and 2 get RowNumberText(2), (1) and (0), so the first pair
    // listed carries the highest number.
    row.cells.push_back(RowNumberText(n - i - 2));
    cellsOf(static_cast<size_t>(i), row.cells);
    out.rows.push_back(std::move(row));
  }
  out.result = n - 1;
}

}  // namespace

CListRows BuildTesteeUpdateRows(const CProjectData* project, const std::string& testee) {
  CListRows out = WithColumns(TesteeUpdateListColumns());
  if (!project) return out;
  std::vector<QelDateTime> dates, births;
  std::vector<std::string> users;
  std::vector<int32_t> preferences;
  const int n = project->GetTesteeChanges(testee.c_str(), &dates, &users, &births, &preferences);
  // Each row gets the date, user, birth date and handedness code of the newer version, then the
  // same four of the older one.
  VersionRows(out, n, testee, kIconTesteeChanged, [&](size_t i, std::vector<std::string>& cells) {
    for (size_t v : {i, i + 1})
      cells.insert(cells.end(), {ListDateText(At(dates, v)), At(users, v), ListDateText(At(births, v)),
                                 GetHandednessCode(At(preferences, v))});
  });
  return out;
}

QelDateTime CScoreVersions::GetNewDate(int i) const {
  // Out-of-range indexes, negative ones included, give QelDateTime::Null() instead of a read
  // outside savedDates.
  return i >= 0 && static_cast<size_t>(i) < savedDates.size() ? savedDates[static_cast<size_t>(i)]
                                                              : QelDateTime::Null();
}

std::string CScoreVersions::GetNewUser(int i) const {
  // Out-of-range indexes give an empty user Id.
  return i >= 0 && static_cast<size_t>(i) < users.size() ? users[static_cast<size_t>(i)] : std::string();
}

const std::vector<CListColumn>& ScoreUpdateListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40},         {"DateNew", 60}, {"UserNew", 60},
                                                    {"BirthDateNew", 60}, {"DateOld", 60}, {"UserOld", 60},
                                                    {"BirthDateOld", 60}, {"TestDate", 60}};
  return kColumns;
}

CListRows BuildScoreUpdateRows(const CProjectData* project, const std::string& testee, const std::string& model,
                               const std::string& task, uint32_t assessment, CScoreVersions* versions) {
  CListRows out = WithColumns(ScoreUpdateListColumns());
  // GetScoreChanges fills found directly, so the users and saved dates shown in the rows are the
  // same ones handed back in versions.
  CScoreVersions found;
  if (project) {
    std::vector<QelDateTime> births, testDates;
    const int n = project->GetScoreChanges(testee.c_str(), model.c_str(), task.c_str(), assessment, &births, &testDates,
                                           &found.users, &found.savedDates);
    VersionRows(out, n, testee, kIconScoreChanged, [&](size_t i, std::vector<std::string>& cells) {
      for (size_t v : {i, i + 1})
        cells.insert(cells.end(),
                     {ListDateText(At(found.savedDates, v)), At(found.users, v), ListDateText(At(births, v))});
      // The test date is taken only from the newer version of each pair.
      cells.push_back(ListDateText(At(testDates, i)));
    });
  }
  // versions is overwritten even without a project, then with empty lists, so nothing stays from
  // an earlier item. The move comes after VersionRows, whose lambda still reads found.
  if (versions) *versions = std::move(found);
  return out;
}

}  // namespace qel
