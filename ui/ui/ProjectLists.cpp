/*
 * Fills each project list from its row builder and keeps, beside the rows, the side data the
 * builder returns for later lookups. Every Fill hands the built rows and their data source to
 * ShowRows of the base list and returns what ShowRows returns. Refill and every FillHistory first
 * rebuild the columns with SetColumns(false); plain Fill leaves the columns as they stand, except
 * in the testee-updates and score-updates lists, which set them on each fill. Side data is
 * replaced only after ShowRows returns: completed assessment numbers per part, the filter keys,
 * saving dates and score versions. Each ResetRows override clears that data before the base resets
 * its rows.
 */
#include "ui/ui/ProjectLists.h"

#include <algorithm>

namespace qel {

// ---- testees, testee codes, models ------------------------------------------------------

int CListCtrlTestees::Fill(const CProjectData* project, const CTesteeFilter* filter, int rowToSelect) {
  // Columns are left untouched here, so a first fill or a changed column set goes through Refill.
  return ShowRows(BuildTesteeRows(project, filter, false), project, rowToSelect);
}

int CListCtrlTestees::Refill(const CProjectData* project, const CTesteeFilter* filter, int rowToSelect) {
  // Columns are rebuilt without check boxes before any rows are shown into them.
  SetColumns(false);
  return Fill(project, filter, rowToSelect);
}

int CListCtrlTestees::FillHistory(IProjectHistory* history, const std::string& testee, int rowToSelect) {
  SetColumns(false);
  // The history object, not a project, is passed as the rows' data source.
  return ShowRows(BuildTesteeHistoryRows(history, testee), history, rowToSelect);
}

int CListCtrlTesteeCodes::Fill(const CProjectData* project, int rowToSelect) {
  return ShowRows(BuildTesteeCodeRows(project), project, rowToSelect);
}

int CListCtrlTesteeCodes::Refill(const CProjectData* project, int rowToSelect) {
  SetColumns(false);
  return Fill(project, rowToSelect);
}

int CListCtrlModels::Fill(const CProjectData* project, int rowToSelect) {
  return ShowRows(BuildModelRows(project), project, rowToSelect);
}

int CListCtrlModels::Refill(const CProjectData* project, int rowToSelect) {
  SetColumns(false);
  return Fill(project, rowToSelect);
}

// ---- parts and assessments of one task ----------------------------------------------------------

void CListCtrlAssessments::ResetRows() {
  // Cleared first, so after a reset GetCompletedCount gives 0 and FindCompleted gives -1 for every
  // part.
  m_completed.clear();
  CListCtrlQel::ResetRows();
}

int CListCtrlAssessments::Fill(const CProjectData* project, const std::string& testee, const std::string& model,
                               const CExpModelTask* task, int rowToSelect) {
  // Built into a local and moved into m_completed only after ShowRows returns, so anything reached
  // during ShowRows still reads the previous fill's numbers.
  std::vector<std::vector<uint32_t>> completed;
  const int shown = ShowRows(BuildAssessmentRows(project, testee, model, task, &completed), project, rowToSelect);
  m_completed = std::move(completed);
  return shown;
}

int CListCtrlAssessments::Refill(const CProjectData* project, const std::string& testee, const std::string& model,
                                 const CExpModelTask* task, int rowToSelect) {
  SetColumns(false);
  return Fill(project, testee, model, task, rowToSelect);
}

int CListCtrlAssessments::GetCompletedCount(int part) const {
  // Parts count from 1: part 1 reads index 0, and part 0, a negative part or one past the built
  // lists gives 0; with 3 part lists built, part 4 gives 0.
  if (part < 1 || static_cast<size_t>(part) > m_completed.size()) return 0;
  return static_cast<int>(m_completed[static_cast<size_t>(part - 1)].size());
}

// Returns the assessment's position within its part's list, or -1 when the part is out of range or
// the number is not there; with numbers {5, 9, 12}, assessment 9 gives 1, and a number listed
// twice gives its first position.
int CListCtrlAssessments::FindCompleted(int part, uint32_t assessment) const {
  if (part < 1 || static_cast<size_t>(part) > m_completed.size()) return -1;
  const std::vector<uint32_t>& numbers = m_completed[static_cast<size_t>(part - 1)];
  const auto it = std::find(numbers.begin(), numbers.end(), assessment);
  return it == numbers.end() ? -1 : static_cast<int>(it - numbers.begin());
}

// ---- responses and scores ------------------------------------------------------------------------

void CListCtrlResponses::ResetRows() {
  // The keys are the fallback RowText returns for rows out of range, so after a reset those
  // getters give "".
  m_testee.clear();
  m_model.clear();
  m_task.clear();
  CListCtrlQel::ResetRows();
}

int CListCtrlResponses::Fill(const CProjectData* project, const std::string& testee, const std::string& model,
                             const std::string& task, int rowToSelect) {
  const int shown = ShowRows(BuildResponseRows(project, testee, model, task), project, rowToSelect);
  // Stored only after the rows are shown; they become the fallback for rows out of range.
  m_testee = testee;
  m_model = model;
  m_task = task;
  return shown;
}

int CListCtrlResponses::Refill(const CProjectData* project, const std::string& testee, const std::string& model,
                               const std::string& task, int rowToSelect) {
  SetColumns(false);
  return Fill(project, testee, model, task, rowToSelect);
}

int CListCtrlResponses::FillHistory(IProjectHistory* history, const std::string& testee, const std::string& model,
                                    const std::string& task, int rowToSelect) {
  SetColumns(false);
  const int shown = ShowRows(BuildResponseHistoryRows(history, testee, model, task), history, rowToSelect);
  // History rows keep the same keys as a plain fill, so the row getters behave alike in both
  // modes.
  m_testee = testee;
  m_model = model;
  m_task = task;
  return shown;
}

int CListCtrlResponses::RefillHistory(IProjectHistory* history, const std::string& testee, const std::string& model,
                                      const std::string& task, int rowToSelect) {
  SetColumns(false);
  return FillHistory(history, testee, model, task, rowToSelect);
}

std::string CListCtrlResponses::RowText(int row, int column, const std::string& filter) const {
  // Any row outside the shown rows returns the filter key: with 3 rows shown, GetRowTestee(5)
  // returns m_testee.
  if (row < 0 || static_cast<size_t>(row) >= GetShownRows().rows.size()) return filter;
  return GetCellText(row, column);
}

void CListCtrlVariables::ResetRows() {
  // Clears the dates and history mode; the response base then clears the filter keys and the rows.
  m_savedDates.clear();
  m_historyMode = false;
  CListCtrlResponses::ResetRows();
}

void CListCtrlVariables::Remember(std::vector<QelDateTime> saved, const std::string& testee, const std::string& model,
                                  const std::string& task, bool historyMode) {
  // The keys go into the members inherited from the response list, so the row getters fall back to
  // them as they do there.
  m_savedDates = std::move(saved);
  m_testee = testee;
  m_model = model;
  m_task = task;
  m_historyMode = historyMode;
}

int CListCtrlVariables::Fill(const CProjectData* project, const std::string& testee, const std::string& model,
                             const std::string& task, int rowToSelect) {
  std::vector<QelDateTime> saved;
  // GetRowDate reads the saved vector by row index; the last argument to Remember marks this fill
  // as not in history mode.
  const int shown = ShowRows(BuildScoreRows(project, testee, model, task, false, &saved), project, rowToSelect);
  Remember(std::move(saved), testee, model, task, false);
  return shown;
}

int CListCtrlVariables::FillHistory(IProjectHistory* history, const std::string& testee, const std::string& model,
                                    const std::string& task, int rowToSelect) {
  SetColumns(false);
  std::vector<QelDateTime> saved;
  const int shown = ShowRows(BuildScoreHistoryRows(history, testee, model, task, &saved), history, rowToSelect);
  Remember(std::move(saved), testee, model, task, true);
  return shown;
}

int CListCtrlVariables::RefillHistory(IProjectHistory* history, const std::string& testee, const std::string& model,
                                      const std::string& task, int rowToSelect) {
  SetColumns(false);
  return FillHistory(history, testee, model, task, rowToSelect);
}

int CListCtrlVariables::Refill(const CProjectData* project, const std::string& testee, const std::string& model,
                               const std::string& task, int rowToSelect) {
  SetColumns(false);
  return Fill(project, testee, model, task, rowToSelect);
}

QelDateTime CListCtrlVariables::GetRowDate(int i) const {
  // Any index outside the saved dates, such as -1, yields QelDateTime::Null().
  return i >= 0 && static_cast<size_t>(i) < m_savedDates.size() ? m_savedDates[static_cast<size_t>(i)]
                                                                : QelDateTime::Null();
}

// ---- users and change histories ----------------------------------------------------------------------

int CListCtrlUsers::Fill(const std::vector<CUserRecord>* users, int rowToSelect) {
  return ShowRows(BuildUserRows(users), users, rowToSelect);
}

int CListCtrlUsers::Refill(const std::vector<CUserRecord>* users, int rowToSelect) {
  SetColumns(false);
  return Fill(users, rowToSelect);
}

int CListCtrlTesteeUpdates::Fill(const CProjectData* project, const std::string& testee, int rowToSelect) {
  // This list has no Refill: each fill rebuilds its columns itself.
  SetColumns(false);
  return ShowRows(BuildTesteeUpdateRows(project, testee), project, rowToSelect);
}

void CListCtrlVariablesUpdates::ResetRows() {
  // A default-constructed version set replaces the old one, so the date and user getters no longer
  // read the previous fill.
  m_versions = CScoreVersions();
  CListCtrlQel::ResetRows();
}

int CListCtrlVariablesUpdates::Fill(const CProjectData* project, const std::string& testee, const std::string& model,
                                    const std::string& task, uint32_t assessment, int rowToSelect) {
  // Columns are rebuilt on every fill, as in the testee-updates list.
  SetColumns(false);
  CScoreVersions versions;
  const int shown =
      ShowRows(BuildScoreUpdateRows(project, testee, model, task, assessment, &versions), project, rowToSelect);
  // Moved in only after ShowRows returns, as with the completed numbers of the assessment list.
  m_versions = std::move(versions);
  return shown;
}

}  // namespace qel
