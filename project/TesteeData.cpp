/*
 * Holds one testee's record in the cache. It keeps the identity texts, the birth date, the
 * preference and sex, and per-model score and assessment entries that the testee owns, plus a list
 * of recorded changes with the newest added first. Queries that take a model name look up the
 * matching entry with FindModelScores or FindModelAssessments, then hand the work to it, passing
 * the testee's current birth date where the entry needs one. The score, assessment and outdated
 * counts are stored only when CountScores, CountAssessments or UpdateOutdated runs. Until then
 * they keep their last value, which is zero after Clear.
 */
#include "project/TesteeData.h"

#include "core/text/DateTimeText.h"
#include "project/CacheDetail.h"
#include "project/ModelData.h"
#include "project/TesteeTexts.h"

namespace qel {

using cache_detail::Empty;
using cache_detail::Put;

// Empties all four lists that GetChanges appends to, so a caller can refill them from nothing.
void CTesteeChangeLists::EmptyAll() const {
  Empty(changeDates);
  Empty(users);
  Empty(birthDates);
  Empty(preferences);
}

// Clearing here makes each owned entry run its own Clear before the vectors destroy it.
CTesteeData::~CTesteeData() { Clear(); }

void CTesteeData::Set(const std::string& testee, const std::string& code, const std::string& firstName,
                      const std::string& surname, const QelDateTime& dateBirth, int32_t preference, int32_t sex,
                      const char* description, const QelDateTime& date) {
  // Every text is made before the first field changes.
  std::string newTestee = testee;
  std::string newCode = code;
  std::string newFirstName = firstName;
  std::string newSurname = surname;
  // The combined handedness-and-sex text is derived from the same preference and sex that are
  // stored below, so the three fields stay consistent.
  std::string newHandednessSex = FormatHandednessSex(preference, sex);
  // The description may be null, so it goes through cache_detail::TextOrEmpty rather than straight
  // into a string.
  std::string newDescription = cache_detail::TextOrEmpty(description);
  m_testee = std::move(newTestee);
  m_testeeCode = std::move(newCode);
  m_firstName = std::move(newFirstName);
  m_surname = std::move(newSurname);
  m_dateBirth = dateBirth;
  m_preference = preference;
  m_sex = sex;
  m_handednessSex = std::move(newHandednessSex);
  m_description = std::move(newDescription);
  // The date is filtered through cache_detail::ValidOrNull before it is stored, unlike the birth
  // date.
  m_date = cache_detail::ValidOrNull(date);
}

void CTesteeData::Clear() {
  m_testee.clear();
  m_testeeCode.clear();
  m_firstName.clear();
  m_surname.clear();
  m_handednessSex.clear();
  m_description.clear();
  m_dateBirth = QelDateTime::Null();
  m_date = QelDateTime::Null();
  m_preference = 0;
  m_sex = 0;
  m_selected = 0;
  m_scoreCount = 0;
  m_outdatedCount = 0;
  m_assessmentCount = 0;
  // Each entry is cleared before the vector releases it, as the destructor relies on.
  for (auto& entry : m_scores) entry->Clear();
  m_scores.clear();
  for (auto& entry : m_assessments) entry->Clear();
  m_assessments.clear();
  m_changes.clear();
}

// The new entry goes to the end of m_scores, which keeps ownership, and the returned pointer lets
// the caller fill it.
CModelScores* CTesteeData::AddModelScores(const CModelData* model) {
  return cache_detail::AppendOwned(m_scores, std::make_unique<CModelScores>(model));
}

CModelAssessments* CTesteeData::AddModelAssessments(const CModelData* model) {
  return cache_detail::AppendOwned(m_assessments, std::make_unique<CModelAssessments>(model));
}

// Does nothing when there are no entries.
void CTesteeData::RemoveLastModelScores() {
  if (!m_scores.empty()) m_scores.pop_back();
}

void CTesteeData::RemoveLastModelAssessments() {
  if (!m_assessments.empty()) m_assessments.pop_back();
}

// Any index outside 0 to count-1, negative ones included, gives nullptr instead of reading out of
// range.
const CModelScores* CTesteeData::GetModelScores(int i) const {
  if (i < 0 || i >= GetModelScoresCount()) return nullptr;
  return m_scores[static_cast<size_t>(i)].get();
}

const CModelAssessments* CTesteeData::GetModelAssessments(int i) const {
  if (i < 0 || i >= GetModelAssessmentsCount()) return nullptr;
  return m_assessments[static_cast<size_t>(i)].get();
}

// Every lookup overload, const or not, uses the same FindByBoundModel search over its vector.
CModelScores* CTesteeData::FindModelScores(const char* model) {
  return cache_detail::FindByBoundModel(m_scores, model);
}

const CModelScores* CTesteeData::FindModelScores(const char* model) const {
  return cache_detail::FindByBoundModel(m_scores, model);
}

CModelAssessments* CTesteeData::FindModelAssessments(const char* model) {
  return cache_detail::FindByBoundModel(m_assessments, model);
}

const CModelAssessments* CTesteeData::FindModelAssessments(const char* model) const {
  return cache_detail::FindByBoundModel(m_assessments, model);
}

// The change is inserted at the front, so index 0 always holds the most recently added one. After
// two calls the count returned is 2, and the second call's change sits at index 0.
int CTesteeData::AddChange(const QelDateTime& birthDate, int32_t preference, const char* user,
                           const QelDateTime& changeDate) {
  Change change{birthDate, preference, cache_detail::TextOrEmpty(user), changeDate};
  m_changes.insert(m_changes.begin(), std::move(change));
  return GetChangeCount();
}

// Compares text with each change date formatted in the locale's form, and skips invalid dates.
// Null text gives -1. When two changes format the same, the first match wins, which is the one
// added more recently.
int CTesteeData::FindChange(const char* text) const {
  if (!text) return -1;
  for (size_t i = 0; i < m_changes.size(); ++i) {
    const QelDateTime& date = m_changes[i].changeDate;
    if (date.IsValid() && FormatDateTimeLocale(date) == text) return static_cast<int>(i);
  }
  return -1;
}

QelDateTime CTesteeData::GetChangeBirthDate(const char* text) const {
  const int i = FindChange(text);
  // An unknown text gives a null date, and GetChangePreference below gives 0.
  return i < 0 ? QelDateTime::Null() : m_changes[static_cast<size_t>(i)].birthDate;
}

int32_t CTesteeData::GetChangePreference(const char* text) const {
  const int i = FindChange(text);
  return i < 0 ? 0 : m_changes[static_cast<size_t>(i)].preference;
}

// Appends to the caller's lists without emptying them, in stored order with the newest added
// first, then returns the change count.
int CTesteeData::GetChanges(const CTesteeChangeLists& lists) const {
  for (const Change& c : m_changes) {
    Put(lists.changeDates, c.changeDate);
    Put(lists.users, c.user);
    Put(lists.birthDates, c.birthDate);
    Put(lists.preferences, c.preference);
  }
  return GetChangeCount();
}

uint32_t CTesteeData::CountScores() {
  uint32_t count = 0;
  for (auto& entry : m_scores) count += entry->CountScores();
  // The sum is stored so the cached score count matches this call.
  m_scoreCount = count;
  return count;
}

uint32_t CTesteeData::CountAssessments() {
  uint32_t count = 0;
  for (auto& entry : m_assessments) count += entry->CountAssessments();
  m_assessmentCount = count;
  return count;
}

bool CTesteeData::IsScoreOutdated(const char* model, const char* code, uint32_t number) const {
  const CModelScores* entry = FindModelScores(model);
  // False when the testee has no entry for the model.
  return entry && entry->IsScoreOutdated(code, number, m_dateBirth);
}

// Each entry is recomputed against the current birth date before its total is added, and the sum
// is stored in m_outdatedCount.
uint32_t CTesteeData::UpdateOutdated() {
  uint32_t count = 0;
  for (auto& entry : m_scores) {
    entry->UpdateOutdated(m_dateBirth);
    count += entry->GetOutdatedTotal();
  }
  m_outdatedCount = count;
  return count;
}

bool CTesteeData::HasOutdatedChanged() const {
  for (const auto& entry : m_scores) {
    // Stops at the first entry that reports a change and updates no count.
    if (entry->HasOutdatedChanged(m_dateBirth)) return true;
  }
  return false;
}

bool CTesteeData::GetScoreInfo(const char* model, const char* code, uint32_t number, QelDateTime* assessmentDate,
                               std::string* user, QelDateTime* savedDate) const {
  *assessmentDate = QelDateTime::Null();
  user->clear();
  *savedDate = QelDateTime::Null();
  const CModelScores* entry = FindModelScores(model);
  return entry && entry->GetScoreInfo(code, number, assessmentDate, user, savedDate);
}

std::string CTesteeData::GetScoreUser(const char* model, const char* code, uint32_t number) const {
  const CModelScores* entry = FindModelScores(model);
  return entry ? entry->GetScoreUser(code, number) : std::string();
}

int CTesteeData::GetScoreChanges(const char* model, const char* code, uint32_t number,
                                 const CScoreChangeLists& lists) const {
  // The lists are emptied first, so a missing model returns 0 with empty lists.
  lists.EmptyAll();
  const CModelScores* entry = FindModelScores(model);
  if (!entry) return 0;
  // Row 0: the present version, against the testee's current birth date.
  QelDateTime assessmentDate;
  std::string user;
  QelDateTime savedDate;
  entry->GetScoreInfo(code, number, &assessmentDate, &user, &savedDate);
  Put(lists.birthDates, m_dateBirth);
  Put(lists.assessmentDates, assessmentDate);
  Put(lists.users, user);
  Put(lists.savedDates, savedDate);
  // Row 0 was added above. If the entry adds 3 history rows, the method returns 4.
  return entry->GetScoreChanges(code, number, lists) + 1;
}

int CTesteeData::AddScoreChange(const char* model, const char* code, uint32_t number, const QelDateTime& birthDate,
                                const QelDateTime& assessmentDate, const char* user, const QelDateTime& savedDate) {
  CModelScores* entry = FindModelScores(model);
  // Returns 0 and stores nothing when the model has no entry.
  return entry ? entry->AddScoreChange(code, number, birthDate, assessmentDate, user, savedDate) : 0;
}

int CTesteeData::GetScoreChangeCount(const char* model, const char* code, uint32_t number) const {
  const CModelScores* entry = FindModelScores(model);
  return entry ? entry->GetScoreChangeCount(code, number) : 0;
}

QelDateTime CTesteeData::GetLatestAssessmentDate(const char* model, const char* code, uint32_t number) const {
  const CModelAssessments* entry = FindModelAssessments(model);
  return entry ? entry->GetLatestDate(code, number) : QelDateTime::Null();
}

CTimeSpan CTesteeData::GetAssessmentDuration(const char* model, const char* code, uint32_t number) const {
  const CModelAssessments* entry = FindModelAssessments(model);
  return entry ? entry->GetDuration(code, number) : CTimeSpan{};
}

// Adds up the change totals of every model's scores.
int CTesteeData::GetScoreChangeTotal() const {
  int total = 0;
  for (const auto& entry : m_scores) total += entry->GetChangeTotal();
  return total;
}

int CTesteeData::GetScoreRows(const char* model, const char* code, const CScoreRowLists& lists) const {
  return cache_detail::RowsOfEntries(
      m_scores, model, [&](const char* key) { return FindModelScores(key); },
      [&](const CModelScores& entry) {
        const int added = entry.GetScoreRows(code, lists);
        // After each entry adds its rows, the same number of model-name cells is put in
        // lists.models, so that column stays aligned row for row with the others.
        cache_detail::PutRepeated(lists.models, cache_detail::NameColumn(model, entry.GetBoundModel()), added);
        return added;
      });
}

int CTesteeData::GetAssessmentRows(const char* model, const char* code, const CAssessmentRowLists& lists) const {
  return cache_detail::RowsOfEntries(
      m_assessments, model, [&](const char* key) { return FindModelAssessments(key); },
      [&](const CModelAssessments& entry) {
        const int added = entry.GetRows(code, lists);
        // As for scores, lists.models gets one cell for every row this entry added.
        cache_detail::PutRepeated(lists.models, cache_detail::NameColumn(model, entry.GetBoundModel()), added);
        return added;
      });
}

}  // namespace qel
