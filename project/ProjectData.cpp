/*
 * Holds the project's data in memory: users and testee codes in lists kept sorted ignoring case,
 * testees in arrival order with a name index, and models in arrival order, each testee carrying
 * its score sets and assessments per model and task. Add methods insert or append; Set methods
 * replace the first exact match in place, or else add. The row getters empty every passed output
 * list first and empty them again on memory failure, so callers get either all rows or none.
 * Allocation failures caught here show up as null, 0, false or an unchanged count.
 */
#include "project/ProjectData.h"

#include <algorithm>
#include <new>

#include "core/model/ExpModel.h"
#include "include/qel/ModelTask.h"
#include "project/CacheDetail.h"
#include "project/ComboSink.h"
#include "project/TaskAvailability.h"
#include "project/TesteeFilter.h"
#include "project/TextCase.h"

namespace qel {

using cache_detail::Empty;
using cache_detail::Put;
using cache_detail::SameText;

namespace {

// Where a new key goes in a list kept ascending ignoring case: after every
// key that does not sort after it, so equal keys keep their order of arrival.
template <class T, class KeyOf>
size_t SortedPosition(const std::vector<T>& list, const std::string& key, KeyOf keyOf) {
  // The key is uppercased once, and each compared key is uppercased per step. The scan runs back
  // from the end, so keys fed in ascending order cost one comparison each. Example: keys A, b, C
  // and new key B: B sorts before C, so it steps back; B is not before b, so it stops at position
  // 2, after b.
  const std::string upper = ToUpperCase(key);
  size_t position = list.size();
  while (position >= 1 && upper < ToUpperCase(keyOf(list[position - 1]))) --position;
  return position;
}

// One pattern against its field: equal (whole match) or a prefix of it, in
// upper case when case is ignored. An empty pattern matches every field.
bool FieldMatches(const std::string& field, const std::string& pattern, bool ignoreCase, bool wholeMatch) {
  if (pattern.empty()) return true;
  const std::string f = ignoreCase ? ToUpperCase(field) : field;
  const std::string p = ignoreCase ? ToUpperCase(pattern) : pattern;
  // The prefix test compares the field's first p.size() characters. Field AB with pattern ABC
  // fails; field ABCD with pattern ABC passes.
  return wholeMatch ? f == p : f.compare(0, p.size(), p) == 0;
}

// The rules of the testee search: by exact name when the filter lists
// names, else by every non-empty pattern. A null filter passes every testee.
bool PassesFilter(const CTesteeData& testee, const CTesteeFilter* filter) {
  if (!filter) return true;
  // A name list replaces the patterns entirely, and names are compared exactly and
  // case-sensitively even when m_ignoreCase is set.
  if (!filter->m_names.empty()) {
    return std::find(filter->m_names.begin(), filter->m_names.end(), testee.GetTestee()) != filter->m_names.end();
  }
  const bool ignoreCase = filter->m_ignoreCase != 0;
  const bool wholeMatch = filter->m_wholeMatch != 0;
  // All three patterns must match, but empty ones pass. A filter with only m_code set therefore
  // selects by code alone.
  return FieldMatches(testee.GetTestee(), filter->m_testee, ignoreCase, wholeMatch) &&
         FieldMatches(testee.GetTesteeCode(), filter->m_code, ignoreCase, wholeMatch) &&
         FieldMatches(testee.GetSurname(), filter->m_surname, ignoreCase, wholeMatch);
}

template <class T>
const T* At(const std::vector<std::unique_ptr<T>>& list, int i) {
  // Any index out of range, negative ones included, answers null.
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

}  // namespace

// Every model made later (AddModel, SetModel) is handed m_tasks.
CProjectData::CProjectData(const ITaskAvailability& tasks) : m_tasks(tasks) {}

// Destruction goes through Clear, so the testees' entries are dropped before the models they point
// into.
CProjectData::~CProjectData() { Clear(); }

void CProjectData::Clear() {
  // The testees first: their entries point into the models.
  for (auto& testee : m_testees) testee->Clear();
  // The index holds pointers to the testees in m_testees, so it is emptied no later than they are.
  m_testeeIndex.clear();
  m_testees.clear();
  for (auto& model : m_models) model->Clear();
  m_models.clear();
  m_users.clear();
  m_codes.clear();
  // Also zeroes the totals that CountScores, FindOutdatedScores and CountAssessments stored.
  m_cfrContent = 0;
  m_scoreTotal = 0;
  m_outdatedTotal = 0;
  m_assessmentTotal = 0;
}

// ---- Users

int CProjectData::AddUser(const CUserRecord* user) {
  // A null user adds nothing. The count is always returned, so a caller can detect success only by
  // comparing it with the count before, as SetUser does.
  if (!user) return GetUserCount();
  try {
    // Copied before the insert, so a failed copy leaves m_users untouched; bad_alloc is swallowed
    // here and shows only as an unchanged count.
    CUserRecord copy = *user;
    // Keeps m_users ascending by Id ignoring case. Duplicate Ids are not checked, and a second
    // equal Id lands after the first.
    const size_t position =
        SortedPosition(m_users, copy.m_id, [](const CUserRecord& u) -> const std::string& { return u.m_id; });
    m_users.insert(m_users.begin() + static_cast<std::ptrdiff_t>(position), std::move(copy));
  } catch (const std::bad_alloc&) {
  }
  return GetUserCount();
}

bool CProjectData::SetUser(const CUserRecord& user) {
  for (CUserRecord& cached : m_users) {
    // Ids are compared exactly; only the first record with that Id is replaced.
    if (cached.m_id != user.m_id) continue;
    try {
      // The copy is made before assigning, so a failed copy leaves the cached record as it was.
      CUserRecord copy = user;
      cached = std::move(copy);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // Without a match the user is inserted in sorted place; true only when the count grew.
  const int before = GetUserCount();
  return AddUser(&user) > before;
}

const CUserRecord* CProjectData::FindUser(const char* id) const {
  for (const CUserRecord& user : m_users) {
    // A linear, case-sensitive scan: Ids differing only in case are different users here, even
    // though they sort next to each other. A null id finds nothing.
    if (SameText(id, user.m_id)) return &user;
  }
  return nullptr;
}

bool CProjectData::IsUser(const char* id) const { return FindUser(id) != nullptr; }

QelDateTime CProjectData::GetUserRegistered(const char* id) const {
  const CUserRecord* user = FindUser(id);
  // Unknown Ids answer the null date; the name getters below answer empty texts.
  return user ? user->m_registered : QelDateTime::Null();
}

std::string CProjectData::GetUserFirstName(const char* id) const {
  const CUserRecord* user = FindUser(id);
  return user ? user->m_firstName : std::string();
}

std::string CProjectData::GetUserSurname(const char* id) const {
  const CUserRecord* user = FindUser(id);
  return user ? user->m_surname : std::string();
}

std::string CProjectData::GetUserId(int i) const {
  // i counts in the sorted order, not in order of arrival; empty for an index out of range.
  if (i < 0 || i >= GetUserCount()) return std::string();
  return m_users[static_cast<size_t>(i)].m_id;
}

// ---- Testee codes

int CProjectData::AddTesteeCode(const std::string& code, const char* comment, const char* description,
                                const QelDateTime& date, const std::string& user) {
  try {
    // A null comment or description is stored empty, and an invalid date as null.
    TesteeCode entry{code, cache_detail::TextOrEmpty(comment), cache_detail::TextOrEmpty(description),
                     cache_detail::ValidOrNull(date), user};
    // Codes are kept ascending ignoring case; an equal code goes after the ones already there.
    const size_t position =
        SortedPosition(m_codes, entry.code, [](const TesteeCode& c) -> const std::string& { return c.code; });
    m_codes.insert(m_codes.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
  } catch (const std::bad_alloc&) {
  }
  // The count is returned whether or not the insert succeeded.
  return GetTesteeCodeCount();
}

int CProjectData::SetTesteeCode(const std::string& code, const char* comment, const char* description,
                                const QelDateTime& date, const std::string& user) {
  for (TesteeCode& cached : m_codes) {
    // Codes are matched exactly. On a match the entry is rebuilt whole, and the count, unchanged
    // either way, is returned.
    if (cached.code != code) continue;
    try {
      TesteeCode entry{code, cache_detail::TextOrEmpty(comment), cache_detail::TextOrEmpty(description),
                       cache_detail::ValidOrNull(date), user};
      cached = std::move(entry);
    } catch (const std::bad_alloc&) {
    }
    return GetTesteeCodeCount();
  }
  return AddTesteeCode(code, comment, description, date, user);
}

std::string CProjectData::GetTesteeCode(int i) const {
  if (i < 0 || i >= GetTesteeCodeCount()) return std::string();
  return m_codes[static_cast<size_t>(i)].code;
}

int CProjectData::GetTesteeCodes(std::vector<std::string>* codes, std::vector<std::string>* comments,
                                 std::vector<std::string>* descriptions, std::vector<QelDateTime>* dates,
                                 std::vector<std::string>* users) const {
  // Each passed list is emptied before anything else, and null lists are skipped.
  Empty(codes);
  Empty(comments);
  Empty(descriptions);
  Empty(dates);
  Empty(users);
  try {
    // One pass fills every list, so index k of each describes the same code.
    for (const TesteeCode& entry : m_codes) {
      Put(codes, entry.code);
      Put(comments, entry.comment);
      Put(descriptions, entry.description);
      Put(dates, entry.date);
      Put(users, entry.user);
    }
  } catch (const std::bad_alloc&) {
    // After a memory failure all lists go back to empty and 0 is returned, never partial rows.
    Empty(codes);
    Empty(comments);
    Empty(descriptions);
    Empty(dates);
    Empty(users);
    return 0;
  }
  // The count is returned even when every list pointer was null.
  return GetTesteeCodeCount();
}

// ---- Testees

CTesteeData* CProjectData::AddTestee(const std::string& testee, const std::string& code, const std::string& firstName,
                                     const std::string& surname, const QelDateTime& dateBirth, int32_t preference,
                                     int32_t sex, const char* description, const QelDateTime& date) {
  try {
    // The testee is built fully before it joins m_testees.
    auto item = std::make_unique<CTesteeData>();
    item->Set(testee, code, firstName, surname, dateBirth, preference, sex, description, date);
    // AppendOwned reserves before pushing, so a failed growth deletes the new testee and leaves
    // the list as it was.
    CTesteeData* added = cache_detail::AppendOwned(m_testees, std::move(item));
    try {
      // A duplicate name is still appended to m_testees, so it shows in indexed access and rows,
      // while lookups by name never reach it.
      m_testeeIndex.emplace(added->GetTestee(), added);  // a name already there keeps its first testee
    } catch (const std::bad_alloc&) {
      // Undoes the append so list and index stay consistent, then rethrows to the outer handler,
      // which answers null.
      m_testees.pop_back();
      throw;
    }
    return added;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool CProjectData::SetTestee(const std::string& testee, const std::string& code, const std::string& firstName,
                             const std::string& surname, const QelDateTime& dateBirth, int32_t preference, int32_t sex,
                             const char* description, const QelDateTime& date) {
  // The first testee with that exact name is overwritten in place; otherwise a new testee is
  // appended.
  if (CTesteeData* cached = FindTestee(testee.c_str())) {
    try {
      cached->Set(testee, code, firstName, surname, dateBirth, preference, sex, description, date);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  return AddTestee(testee, code, firstName, surname, dateBirth, preference, sex, description, date) != nullptr;
}

CTesteeData* CProjectData::FindTestee(const char* testee) {
  if (!testee) return nullptr;
  // Looks up the exact name through m_testeeIndex rather than scanning the list.
  const auto found = m_testeeIndex.find(std::string_view(testee));
  return found == m_testeeIndex.end() ? nullptr : found->second;
}

const CTesteeData* CProjectData::FindTestee(const char* testee) const {
  // The const overload reuses the non-const lookup, which changes nothing.
  return const_cast<CProjectData*>(this)->FindTestee(testee);
}

const CTesteeData* CProjectData::GetTestee(int i) const { return At(m_testees, i); }

const char* CProjectData::GetTesteeName(int i) const {
  const CTesteeData* testee = GetTestee(i);
  // Null for an index out of range.
  return testee ? testee->GetTestee().c_str() : nullptr;
}

bool CProjectData::IsTesteeSelected(int i) const {
  const CTesteeData* testee = GetTestee(i);
  // False for an index out of range.
  return testee && testee->IsSelected();
}

std::string CProjectData::GetTesteeDescription(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetDescription() : std::string();
}

std::string CProjectData::GetTesteeCodeOf(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetTesteeCode() : std::string();
}

std::string CProjectData::GetTesteeFirstName(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetFirstName() : std::string();
}

std::string CProjectData::GetTesteeSurname(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetSurname() : std::string();
}

QelDateTime CProjectData::GetTesteeDateBirth(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetDateBirth() : QelDateTime::Null();
}

int32_t CProjectData::GetTesteePreference(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetPreference() : 0;
}

int32_t CProjectData::GetTesteeSex(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetSex() : 0;
}

QelDateTime CProjectData::GetTesteeDate(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetDate() : QelDateTime::Null();
}

CTesteeData* CProjectData::AddTesteeChange(const char* testee, const QelDateTime& birthDate, int32_t preference,
                                           const char* user, const QelDateTime& changeDate) {
  // Answers the testee on success, and null when the name is unknown or memory ran out.
  CTesteeData* t = FindTestee(testee);
  if (!t) return nullptr;
  try {
    t->AddChange(birthDate, preference, user, changeDate);
    return t;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CProjectData::GetTesteeChangeCount(const char* testee) const {
  // A null name totals the changes of every testee; an unknown name gives 0.
  if (testee) {
    const CTesteeData* t = FindTestee(testee);
    return t ? t->GetChangeCount() : 0;
  }
  int total = 0;
  for (const auto& t : m_testees) total += t->GetChangeCount();
  return total;
}

int CProjectData::GetTesteeChanges(const char* testee, std::vector<QelDateTime>* changeDates,
                                   std::vector<std::string>* users, std::vector<QelDateTime>* birthDates,
                                   std::vector<int32_t>* preferences) const {
  // The four lists are bundled so that the testee's GetChanges fills the same ones.
  const CTesteeChangeLists lists{changeDates, users, birthDates, preferences};
  // Emptied before the lookup, so an unknown testee leaves all four empty.
  lists.EmptyAll();
  const CTesteeData* t = FindTestee(testee);
  if (!t) return 0;
  try {
    // The testee's current state goes first as row 0: its date, its description in the users list,
    // its birth date and its preference. The recorded changes follow, hence the +1. Example: two
    // changes give 3 rows.
    Put(changeDates, t->GetDate());
    Put(users, t->GetDescription());
    Put(birthDates, t->GetDateBirth());
    Put(preferences, t->GetPreference());
    return t->GetChanges(lists) + 1;
  } catch (const std::bad_alloc&) {
    lists.EmptyAll();
    return 0;
  }
}

QelDateTime CProjectData::GetTesteeChangeDate(const char* testee, const char* changeText) const {
  const CTesteeData* t = FindTestee(testee);
  // Null date, or 0 below, for an unknown testee.
  return t ? t->GetChangeBirthDate(changeText) : QelDateTime::Null();
}

int32_t CProjectData::GetTesteeChangeNumber(const char* testee, const char* changeText) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetChangePreference(changeText) : 0;
}

int CProjectData::SearchTestees(const CTesteeFilter* filter, bool* found) {
  if (found) *found = false;
  // Every selection is cleared first, so a search replaces the previous one rather than adding to
  // it.
  for (auto& t : m_testees) t->SetSelected(false);
  int marked = 0;
  for (auto& t : m_testees) {
    if (!PassesFilter(*t, filter)) continue;
    t->SetSelected(true);
    ++marked;
  }
  // Returns the number marked; a null filter marks every testee.
  return marked;
}

int CProjectData::CountSelectedTesteesWithAssessments(uint32_t* total) const {
  int count = 0;
  uint32_t scores = 0;
  for (const auto& t : m_testees) {
    // Only selected testees with at least one score set count. total receives the sum of their
    // score counts as a uint32_t.
    if (!t->IsSelected() || t->GetScoreCount() == 0) continue;
    ++count;
    scores += t->GetScoreCount();
  }
  if (total) *total = scores;
  return count;
}

int CProjectData::GetTesteeRows(std::vector<std::string>& names, const CTesteeFilter* filter,
                                std::vector<std::string>* codes, std::vector<std::string>* firstNames,
                                std::vector<std::string>* surnames, std::vector<QelDateTime>* birthDates,
                                std::vector<std::string>* handednessSex, std::vector<std::string>* descriptions,
                                std::vector<QelDateTime>* dates, std::vector<uint32_t>* outdatedCounts) const {
  // One lambda empties every list. It runs before filling and again after a memory failure, so
  // callers never see partial rows.
  auto emptyAll = [&] {
    names.clear();
    Empty(codes);
    Empty(firstNames);
    Empty(surnames);
    Empty(birthDates);
    Empty(handednessSex);
    Empty(descriptions);
    Empty(dates);
    Empty(outdatedCounts);
  };
  emptyAll();
  try {
    for (const auto& t : m_testees) {
      if (!PassesFilter(*t, filter)) continue;
      // names is required; each optional list lines up with it index by index.
      names.push_back(t->GetTestee());
      Put(codes, t->GetTesteeCode());
      Put(firstNames, t->GetFirstName());
      Put(surnames, t->GetSurname());
      Put(birthDates, t->GetDateBirth());
      Put(handednessSex, t->GetHandednessSex());
      Put(descriptions, t->GetDescription());
      Put(dates, t->GetDate());
      Put(outdatedCounts, t->GetOutdatedCount());
    }
  } catch (const std::bad_alloc&) {
    emptyAll();
    return 0;
  }
  // The number of testees that passed the filter, not of all testees.
  return static_cast<int>(names.size());
}

int CProjectData::FillTesteeCombo(IComboSink& combo, std::vector<std::string>* names) const {
  Empty(names);
  // The combo is reset and left without a selection before names go in, in cache order.
  combo.ResetContent();
  combo.SetNoSelection();
  for (const auto& t : m_testees) {
    combo.AddString(t->GetTestee());
    Put(names, t->GetTestee());
  }
  // Every testee goes into the combo, and the count of all testees is returned.
  return GetTesteeCount();
}

// ---- Models

CModelData* CProjectData::AddModel(const std::string& model, int32_t version, const std::string& versionText,
                                   const char* user, const QelDateTime& date) {
  try {
    // Each model gets the task availability. It is appended in order of arrival, with no check for
    // a name already cached.
    auto item = std::make_unique<CModelData>(m_tasks);
    item->Set(model, version, versionText, user, date);
    return cache_detail::AppendOwned(m_models, std::move(item));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CProjectData::SetModel(const CExpModel* model, const char* user, const QelDateTime& date) {
  // A null model adds nothing and answers 0.
  if (!model) return 0;
  try {
    // The whole model is made before it joins the cache.
    auto item = std::make_unique<CModelData>(m_tasks);
    const CModelHeader* header = model->GetHeader();
    // Name, version number and release text come from the model and its header.
    item->Set(model->m_name, static_cast<int32_t>(header->m_version), header->m_release, user, date);
    int made = 0;
    for (int i = 0; i < model->GetTaskCount(); ++i) {
      const CExpModelTask* task = model->GetTask(i);
      // Null tasks are skipped and not counted.
      if (!task) continue;
      // A task the model data refuses abandons the whole model: the item is deleted without being
      // cached, and 0 is returned.
      if (!item->AddTask(task->TaskId, task->TaskIdStr, task->TaskName)) return 0;
      ++made;
    }
    cache_detail::AppendOwned(m_models, std::move(item));
    // Returns the number of tasks copied, so a cached model without tasks also answers 0, the same
    // as a failure.
    return made;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

CModelData* CProjectData::FindModel(const char* model) {
  // The first model whose name matches exactly, case-sensitive, found by a linear scan.
  return cache_detail::FindFirst(m_models, model,
                                 [](const CModelData& m) -> const std::string& { return m.GetName(); });
}

const CModelData* CProjectData::FindModel(const char* model) const {
  return const_cast<CProjectData*>(this)->FindModel(model);
}

// Null for an index out of range.
const CModelData* CProjectData::GetModel(int i) const { return At(m_models, i); }

const char* CProjectData::GetModelName(int i) const {
  const CModelData* model = GetModel(i);
  return model ? model->GetName().c_str() : nullptr;
}

int CProjectData::GetModelTaskCount(int i) const {
  // For an unknown model index these answer 0, 0 and null.
  const CModelData* model = GetModel(i);
  return model ? model->GetTaskCount() : 0;
}

uint32_t CProjectData::GetModelTaskId(int i, int j) const {
  const CModelData* model = GetModel(i);
  return model ? model->GetTaskId(j) : 0;
}

const char* CProjectData::GetModelTaskIdStr(int i, int j) const {
  const CModelData* model = GetModel(i);
  return model ? model->GetTaskIdStr(j) : nullptr;
}

std::string CProjectData::GetModelUser(const char* model) const {
  const CModelData* m = FindModel(model);
  return m ? m->GetUser() : std::string();
}

int32_t CProjectData::GetModelVersion(const char* model) const {
  const CModelData* m = FindModel(model);
  return m ? m->GetVersion() : 0;
}

uint32_t CProjectData::GetUnavailableTaskCount(const char* model) const {
  const CModelData* m = FindModel(model);
  return m ? m->GetUnavailableTaskCount() : 0;
}

bool CProjectData::HasModelTask(const char* model, const char* code) const {
  // False for an unknown model as well as for an unknown code.
  const CModelData* m = FindModel(model);
  return m && m->FindTask(code);
}

bool CProjectData::IsModelTaskAvailable(const char* model, const char* code) const {
  const CModelData* m = FindModel(model);
  return m && m->IsTaskAvailable(code);
}

std::string CProjectData::GetModelTaskName(const char* model, const char* code) const {
  const CModelData* m = FindModel(model);
  const CModelTaskData* task = m ? m->FindTask(code) : nullptr;
  return task ? task->GetTaskName() : std::string();
}

int CProjectData::GetModelTaskTotal() const {
  int total = 0;
  // Sums over every cached model, including models that repeat a name.
  for (const auto& model : m_models) total += model->GetTaskCount();
  return total;
}

int CProjectData::GetModelRows(std::vector<std::string>& names, std::vector<int32_t>& taskCounts,
                               std::vector<uint32_t>* unavailableCounts, std::vector<int32_t>* versions,
                               std::vector<std::string>* versionTexts, std::vector<std::string>* users,
                               std::vector<QelDateTime>* dates) const {
  // Same pattern as GetTesteeRows: empty before filling and after a failure. names and taskCounts
  // are required, and the rest line up with them.
  auto emptyAll = [&] {
    names.clear();
    taskCounts.clear();
    Empty(unavailableCounts);
    Empty(versions);
    Empty(versionTexts);
    Empty(users);
    Empty(dates);
  };
  emptyAll();
  try {
    for (const auto& model : m_models) {
      names.push_back(model->GetName());
      taskCounts.push_back(model->GetTaskCount());
      Put(unavailableCounts, model->GetUnavailableTaskCount());
      Put(versions, model->GetVersion());
      Put(versionTexts, model->GetVersionStr());
      Put(users, model->GetUser());
      Put(dates, model->GetDate());
    }
  } catch (const std::bad_alloc&) {
    emptyAll();
    return 0;
  }
  return GetModelCount();
}

int CProjectData::FillModelCombo(IComboSink& combo, std::vector<std::string>* names) const {
  Empty(names);
  combo.ResetContent();
  combo.SetNoSelection();
  for (const auto& model : m_models) {
    combo.AddString(model->GetName());
    Put(names, model->GetName());
  }
  return GetModelCount();
}

int CProjectData::FillTaskCombo(IComboSink& combo, std::vector<std::string>* codes, std::vector<std::string>* names,
                                const char* model) const {
  // A known model fills the combo itself. For a null or unknown model the lists and combo are
  // emptied all the same, so old tasks do not stay listed.
  if (const CModelData* m = FindModel(model)) return m->FillTaskCombo(combo, codes, names);
  Empty(codes);
  Empty(names);
  combo.ResetContent();
  combo.SetNoSelection();
  return 0;
}

// ---- Score sets and assessments

CScoreData* CProjectData::RecordScore(bool update, const char* testee, const char* model, const char* code,
                                      uint32_t number, const QelDateTime& assessmentDate, bool useTesteeData,
                                      const QelDateTime& birthDate, uint32_t variableCount, const char* user,
                                      const QelDateTime& savedDate) {
  CTesteeData* t = FindTestee(testee);
  // An unknown testee, or more than kMaxVariables variables, records nothing and answers null.
  if (!t || variableCount > static_cast<uint32_t>(kMaxVariables)) return nullptr;
  // With useTesteeData the testee's stored birth date replaces the one passed.
  const QelDateTime birth = useTesteeData ? t->GetDateBirth() : birthDate;
  // The testee's entry for the model. When it is missing, the entry is made bound to the cached
  // model of that name, or to none when that model is not cached.
  CModelScores* entry = t->FindModelScores(model);
  bool newEntry = false;
  bool newTask = false;
  // newEntry and newTask mark what this call made, so the handler removes exactly those, task
  // before entry.
  try {
    if (!entry) {
      entry = t->AddModelScores(FindModel(model));
      newEntry = true;
    }
    CTaskScores* task = entry->FindTask(code);
    if (!task) {
      // A null code makes a task entry with an empty code.
      task = entry->AddTask(code ? code : "");
      newTask = true;
    }
    // Only a task that already existed gets its score set rewritten. For a task made by this call,
    // update falls back to adding, so a task's first score set is always appended.
    if (update && !newTask) return task->UpdateScore(number, assessmentDate, birth, variableCount, user, savedDate);
    return task->AddScore(number, assessmentDate, birth, variableCount, user, savedDate);
  } catch (const std::bad_alloc&) {
    // The entries made on the way go again: nothing was recorded.
    if (newTask) entry->RemoveLastTask();
    if (newEntry) t->RemoveLastModelScores();
    return nullptr;
  }
}

CScoreData* CProjectData::AddScore(const char* testee, const char* model, const char* code, uint32_t number,
                                   const QelDateTime& assessmentDate, bool useTesteeData, const QelDateTime& birthDate,
                                   int32_t /*preference*/, int32_t /*sex*/, uint32_t variableCount, const char* user,
                                   const QelDateTime& savedDate) {
  // Always adds a new score set through RecordScore; preference and sex are not passed on.
  return RecordScore(false, testee, model, code, number, assessmentDate, useTesteeData, birthDate, variableCount, user,
                     savedDate);
}

void CProjectData::UpdateScore(const char* testee, const char* model, const char* code, uint32_t number,
                               const QelDateTime& assessmentDate, bool useTesteeData, const QelDateTime& birthDate,
                               int32_t /*preference*/, int32_t /*sex*/, uint32_t variableCount, const char* user,
                               const QelDateTime& savedDate) {
  // Goes through RecordScore with update set, so a task not yet present gets its score set
  // appended instead; the result is not returned.
  RecordScore(true, testee, model, code, number, assessmentDate, useTesteeData, birthDate, variableCount, user,
              savedDate);
}

int CProjectData::AddScoreChange(const char* testee, const char* model, const char* code, uint32_t number,
                                 const QelDateTime& birthDate, const QelDateTime& assessmentDate, const char* user,
                                 const QelDateTime& savedDate) {
  CTesteeData* t = FindTestee(testee);
  // 0 for an unknown testee or a memory failure; otherwise the testee's own answer.
  if (!t) return 0;
  try {
    return t->AddScoreChange(model, code, number, birthDate, assessmentDate, user, savedDate);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CProjectData::GetScoreChanges(const char* testee, const char* model, const char* code, uint32_t number,
                                  std::vector<QelDateTime>* birthDates, std::vector<QelDateTime>* assessmentDates,
                                  std::vector<std::string>* users, std::vector<QelDateTime>* savedDates) const {
  const CScoreChangeLists lists{birthDates, assessmentDates, users, savedDates};
  // Emptied before the lookup, so an unknown testee leaves empty lists.
  lists.EmptyAll();
  const CTesteeData* t = FindTestee(testee);
  if (!t) return 0;
  try {
    return t->GetScoreChanges(model, code, number, lists);
  } catch (const std::bad_alloc&) {
    lists.EmptyAll();
    return 0;
  }
}

int CProjectData::GetScoreChangeCount(const char* testee, const char* model, const char* code, uint32_t number) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetScoreChangeCount(model, code, number) : 0;
}

int CProjectData::GetScoreChangeTotal() const {
  int total = 0;
  // Sums over every testee.
  for (const auto& t : m_testees) total += t->GetScoreChangeTotal();
  return total;
}

std::string CProjectData::GetScoreUser(const char* testee, const char* model, const char* code, uint32_t number) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetScoreUser(model, code, number) : std::string();
}

int CProjectData::RecordAssessment(bool update, const char* testee, const char* model, const char* code,
                                   uint32_t number, int32_t part, const QelDateTime& date, uint32_t responseCount,
                                   const char* user) {
  CTesteeData* t = FindTestee(testee);
  // part must lie in 1..kMaxParts and responseCount must not exceed kMaxResponses; otherwise
  // nothing is recorded and 0 is returned. Example: part 0 is refused.
  if (!t || part < 1 || part > kMaxParts || responseCount > static_cast<uint32_t>(kMaxResponses)) return 0;
  CModelAssessments* entry = t->FindModelAssessments(model);
  bool newEntry = false;
  bool newTask = false;
  try {
    if (!entry) {
      entry = t->AddModelAssessments(FindModel(model));
      newEntry = true;
    }
    CTaskAssessments* task = entry->FindTask(code);
    if (!task) {
      task = entry->AddTask(code ? code : "");
      newTask = true;
    }
    // As in RecordScore, an update on a task made by this call appends instead.
    if (update && !newTask) return task->Update(number, part, date, responseCount, user);
    return task->Append(number, part, date, responseCount, user);
  } catch (const std::bad_alloc&) {
    // Removes what this call made, task entry first, so a failed first assessment leaves no empty
    // entries behind.
    if (newTask) entry->RemoveLastTask();
    if (newEntry) t->RemoveLastModelAssessments();
    return 0;
  }
}

int CProjectData::AddAssessment(const char* testee, const char* model, const char* code, uint32_t number, int32_t part,
                                const QelDateTime& date, uint32_t responseCount, const char* user) {
  return RecordAssessment(false, testee, model, code, number, part, date, responseCount, user);
}

int CProjectData::UpdateAssessment(const char* testee, const char* model, const char* code, uint32_t number,
                                   int32_t part, const QelDateTime& date, uint32_t responseCount, const char* user) {
  return RecordAssessment(true, testee, model, code, number, part, date, responseCount, user);
}

uint32_t CProjectData::CountScores() {
  uint32_t total = 0;
  for (auto& t : m_testees) total += t->CountScores();
  // The total is stored in m_scoreTotal too; Clear zeroes it.
  m_scoreTotal = total;
  return total;
}

uint32_t CProjectData::CountAssessments() {
  uint32_t total = 0;
  for (auto& t : m_testees) total += t->CountAssessments();
  // Stored in m_assessmentTotal too; Clear zeroes it.
  m_assessmentTotal = total;
  return total;
}

CTimeSpan CProjectData::GetAssessmentDateOf(const char* testee, const char* model, const char* code,
                                            uint32_t number) const {
  const CTesteeData* t = FindTestee(testee);
  // The testee's assessment duration, or an empty CTimeSpan for an unknown testee.
  return t ? t->GetAssessmentDuration(model, code, number) : CTimeSpan{};
}

QelDateTime CProjectData::GetAssessmentDate2Of(const char* testee, const char* model, const char* code,
                                               uint32_t number) const {
  const CTesteeData* t = FindTestee(testee);
  // The testee's latest assessment date, or null for an unknown testee.
  return t ? t->GetLatestAssessmentDate(model, code, number) : QelDateTime::Null();
}

int CProjectData::GetScoreRows(const char* testee, const char* model, const char* code, std::vector<uint32_t>* numbers,
                               std::vector<QelDateTime>* assessmentDates, std::vector<uint8_t>* outdated,
                               std::vector<uint32_t>* variableCounts, std::vector<std::string>* users,
                               std::vector<QelDateTime>* savedDates, std::vector<std::string>* testees,
                               std::vector<std::string>* models, std::vector<std::string>* codes) const {
  const CScoreRowLists lists{numbers,    assessmentDates, outdated, variableCounts, users,
                             savedDates, testees,         models,   codes};
  // Emptied before any lookup, so an unknown testee leaves every list empty.
  lists.EmptyAll();
  try {
    // With a testee name only that testee's rows are added, and none when the name is unknown;
    // with null, every testee's rows are added in cache order.
    return cache_detail::RowsOfEntries(
        m_testees, testee, [&](const char* key) { return FindTestee(key); },
        [&](const CTesteeData& t) {
          // The testee fills every list but the testee column and answers how many rows it added.
          const int added = t.GetScoreRows(model, code, lists);
          // PutRepeated then appends the testee column that many times, so all lists stay aligned.
          // Example: a testee with 3 matching rows adds its name 3 times. A passed name is used as
          // given, otherwise each testee's own name.
          cache_detail::PutRepeated(lists.testees, testee ? std::string(testee) : t.GetTestee(), added);
          return added;
        });
  } catch (const std::bad_alloc&) {
    lists.EmptyAll();
    return 0;
  }
}

int CProjectData::GetAssessmentRows(const char* testee, const char* model, const char* code,
                                    std::vector<uint32_t>* numbers, std::vector<int32_t>* parts,
                                    std::vector<QelDateTime>* dates, std::vector<uint32_t>* responseCounts,
                                    std::vector<std::string>* users, std::vector<std::string>* testees,
                                    std::vector<std::string>* models, std::vector<std::string>* codes) const {
  const CAssessmentRowLists lists{numbers, parts, dates, responseCounts, users, testees, models, codes};
  lists.EmptyAll();
  try {
    return cache_detail::RowsOfEntries(
        m_testees, testee, [&](const char* key) { return FindTestee(key); },
        [&](const CTesteeData& t) {
          // Same as GetScoreRows: the testee fills the rows, then its name is repeated once per
          // row added.
          const int added = t.GetAssessmentRows(model, code, lists);
          cache_detail::PutRepeated(lists.testees, testee ? std::string(testee) : t.GetTestee(), added);
          return added;
        });
  } catch (const std::bad_alloc&) {
    lists.EmptyAll();
    return 0;
  }
}

// ---- Outdated score sets

bool CProjectData::IsScoreOutdated(const char* testee, const char* model, const char* code, uint32_t number) const {
  const CTesteeData* t = FindTestee(testee);
  // False for an unknown testee.
  return t && t->IsScoreOutdated(model, code, number);
}

uint32_t CProjectData::GetOutdatedScoreCount(const char* testee) const {
  const CTesteeData* t = FindTestee(testee);
  return t ? t->GetOutdatedCount() : 0;
}

bool CProjectData::FindOutdatedScores() {
  uint32_t total = 0;
  // Each testee recomputes its outdated score sets. The sum goes to m_outdatedTotal, and true
  // means at least one was found.
  for (auto& t : m_testees) total += t->UpdateOutdated();
  m_outdatedTotal = total;
  return total > 0;
}

bool CProjectData::AnySelectedTesteeOutdated() const {
  for (const auto& t : m_testees) {
    // Only selected testees are checked, and the scan stops at the first one whose outdated state
    // changed.
    if (t->IsSelected() && t->HasOutdatedChanged()) return true;
  }
  return false;
}

}  // namespace qel
