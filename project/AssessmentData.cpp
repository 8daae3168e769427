/*
 * Keeps one testee's stored assessments per task as a flat vector of entries, and answers lookups,
 * column lists, latest dates and spans over them. User names are interned through SharedText, so
 * each entry holds only a pointer into one process-wide set. CModelAssessments holds the task
 * entries of one model and forwards code-based queries to the matching CTaskAssessments.
 */
#include "project/AssessmentData.h"

#include <unordered_set>

#include "project/CacheDetail.h"
#include "project/ModelData.h"

namespace qel {

using cache_detail::Empty;
using cache_detail::Put;

const std::string* cache_detail::SharedText(const char* text) {
  // The set is node-based, so its element addresses stay valid when it rehashes, and nothing is
  // ever erased from it, so the returned pointers last as long as the program.
  static std::unordered_set<std::string> texts;  // its elements never move
  // Equal texts share one element; a null text is stored as the empty string.
  return &*texts.emplace(text ? text : "").first;
}

void CAssessmentRowLists::EmptyAll() const {
  Empty(numbers);
  Empty(parts);
  Empty(dates);
  Empty(responseCounts);
  Empty(users);
  Empty(testees);
  Empty(models);
  Empty(codes);
}

// ---- CTaskAssessments

CTaskAssessments::~CTaskAssessments() { Clear(); }

int CTaskAssessments::Append(uint32_t number, int32_t part, const QelDateTime& date, uint32_t responseCount,
                             const char* user) {
  // The user text is interned before the vector changes, so a throw there leaves the entries as
  // they were.
  Entry entry{number, part, date, responseCount, cache_detail::SharedText(user)};
  cache_detail::MakeRoomForOne(m_entries);
  m_entries.push_back(entry);
  return GetCount();
}

int CTaskAssessments::FindEntry(uint32_t number, int32_t part) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].number == number && m_entries[i].part == part) return static_cast<int>(i);
  }
  return -1;
}

int CTaskAssessments::Update(uint32_t number, int32_t part, const QelDateTime& date, uint32_t responseCount,
                             const char* user) {
  const int i = FindEntry(number, part);
  // The result is either the new count from Append or 1 from an in-place change, so it is never
  // zero.
  if (i < 0) return Append(number, part, date, responseCount, user);
  // The user text is interned before the entry is touched, so a throw cannot leave the entry with
  // a new date but its old user.
  const std::string* newUser = cache_detail::SharedText(user);
  Entry& entry = m_entries[static_cast<size_t>(i)];
  entry.date = date;
  entry.responseCount = responseCount;
  entry.user = newUser;
  return 1;
}

void CTaskAssessments::RemoveLastEntry() {
  if (!m_entries.empty()) m_entries.pop_back();
}

int CTaskAssessments::GetLists(const CAssessmentRowLists& lists) const {
  for (const Entry& entry : m_entries) {
    Put(lists.numbers, entry.number);
    Put(lists.parts, entry.part);
    Put(lists.dates, entry.date);
    Put(lists.responseCounts, entry.responseCount);
    Put(lists.users, *entry.user);
  }
  return GetCount();
}

QelDateTime CTaskAssessments::GetLatestDate(uint32_t number) const {
  QelDateTime latest;
  for (const Entry& entry : m_entries) {
    if (entry.number != number || !entry.date.IsValid()) continue;
    // Example: valid dates with values 5, 9 and 7 give 9.
    if (!latest.IsValid() || entry.date.value > latest.value) latest = entry.date;
  }
  return latest;
}

CTimeSpan CTaskAssessments::GetDuration(uint32_t number) const {
  QelDateTime earliest;
  QelDateTime latest;
  // Counts only the steps that widen the range, so when every date is equal it stays 0 and the
  // span stays null.
  int changes = 0;
  for (const Entry& entry : m_entries) {
    if (entry.number != number || !entry.date.IsValid()) continue;
    if (!earliest.IsValid()) {
      earliest = entry.date;
      latest = entry.date;
    } else if (entry.date.value < earliest.value) {
      earliest = entry.date;
      ++changes;
    } else if (entry.date.value > latest.value) {
      latest = entry.date;
      ++changes;
    }
  }
  CTimeSpan span;
  double days;
  // Example: values 3 then 5 give earliest 3, latest 5 and one change, so the span takes its day
  // count from QelDateDiffDays; a failed diff leaves the span null.
  if (changes > 0 && QelDateDiffDays(latest, earliest, &days)) {
    span.m_days = days;
    span.m_status = QelDateTime::kValid;
  }
  return span;
}

void CTaskAssessments::Clear() {
  m_task = nullptr;
  m_entries.clear();
}

// ---- CModelAssessments

CModelAssessments::~CModelAssessments() { Clear(); }

uint32_t CModelAssessments::CountAssessments() {
  uint32_t total = 0;
  for (const auto& task : m_taskList) total += static_cast<uint32_t>(task->GetCount());
  // Cached for GetAssessmentTotal, which otherwise reads the last computed count.
  m_assessmentTotal = total;
  return total;
}

QelDateTime CModelAssessments::GetLatestDate(const char* code, uint32_t number) const {
  const CTaskAssessments* task = FindTask(code);
  return task ? task->GetLatestDate(number) : QelDateTime::Null();
}

CTimeSpan CModelAssessments::GetDuration(const char* code, uint32_t number) const {
  const CTaskAssessments* task = FindTask(code);
  return task ? task->GetDuration(number) : CTimeSpan{};
}

int CModelAssessments::GetRows(const char* code, const CAssessmentRowLists& lists) const {
  return TaskRows(code, lists, [&](const CTaskAssessments& task) { return task.GetLists(lists); });
}

void CModelAssessments::Clear() {
  m_assessmentTotal = 0;
  ClearTasks();
}

}  // namespace qel
