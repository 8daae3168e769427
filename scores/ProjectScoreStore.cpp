/*
 * Adapts the open project object to the score store interface. Most methods forward to the
 * project. Read builds a StoredScore from the rows ReadVariables returns, then fills from the
 * project's cache what a plain file does not store. GetVersions merges the project's change list
 * (newest first, with birth dates) and the kept history rows (oldest first, with sequence numbers)
 * into one list led by the standing version. ReadVersion reads a listed version back through Read.
 * Only a reference to the project is held, so the project must outlive the store.
 */
#include "scores/ProjectScoreStore.h"

#include <utility>

#include "core/model/ExpModelTask.h"
#include "project/QelProject.h"
#include "project/ScoreData.h"
#include "project/TesteeData.h"
#include "project/TesteeInfo.h"
#include "scores/ValueFormat.h"

namespace qel {

namespace {

// The birth date a score was computed with, as the project's cache holds it.
QelDateTime CachedBirthDate(const CProjectData& cache, const ScoreKey& key) {
  const CTesteeData* testee = cache.FindTestee(key.testee.c_str());
  if (!testee) return QelDateTime::Null();
  // Score sets without a bound model, or bound to another model, are skipped. The first set that
  // holds the task and assessment gives the birth date.
  for (int m = 0; m < testee->GetModelScoresCount(); ++m) {
    const CModelScores* scores = testee->GetModelScores(m);
    if (!scores || !scores->GetBoundModel() || scores->GetBoundModel()->GetName() != key.model) continue;
    if (const CScoreData* score = scores->FindScore(key.task.c_str(), key.assessment)) return score->GetBirthDate();
  }
  return QelDateTime::Null();
}

}  // namespace

std::string CProjectScoreStore::GetPath() const { return m_project.GetPath(); }
std::string CProjectScoreStore::GetName() const { return m_project.GetName(); }
bool CProjectScoreStore::IsCfr() const { return m_project.IsOpenCfr(); }

bool CProjectScoreStore::ReadTestee(const std::string& testee, CTesteeInfo* out) {
  return m_project.ReadTestee(testee, out);
}

bool CProjectScoreStore::ReadTask(const std::string& model, const std::string& task, CExpModelTask* out) {
  return m_project.ReadTask(out, model, task);
}

bool CProjectScoreStore::Read(const ScoreKey& key, const QelDateTime* asOf, int64_t seq, StoredScore* out) {
  // out is reset first, so a failed read never leaves an earlier score behind.
  if (!out) return false;
  *out = StoredScore{};
  if (asOf && asOf->IsValid() && seq == 0) {
    // The score as saved at that date: the version that stands when it was
    // saved then (it came after any version kept within the same second).
    StoredScore standing;
    // This inner call passes a null asOf, so it cannot enter this branch again. A match needs the
    // standing saved date to equal asOf exactly; otherwise the dated read below searches the kept
    // rows.
    if (Read(key, nullptr, 0, &standing) && standing.savedDate.IsValid() && standing.savedDate.value == asOf->value) {
      *out = std::move(standing);
      return true;
    }
  }
  StoredScoreSet set;
  // The result is the number of rows found. Zero or a negative value means there is no score, and
  // out stays empty.
  const int n = m_project.ReadVariables(key.testee, key.model, key.task, key.assessment, asOf, set, seq);
  if (n <= 0) return false;
  for (VariableRow& stored : set.variables) {
    ScoreVariable v;
    // An empty name becomes "-" and an empty format the default format, so callers never see
    // either one empty.
    v.name = !stored.name.empty() ? std::move(stored.name) : "-";
    v.format = !stored.format.empty() ? std::move(stored.format) : kDefaultValueFormat;
    v.label = std::move(stored.label);
    v.attr = stored.attributes;
    out->variables.push_back(v);
    // Variables and values are pushed together, so their indices always match.
    out->values.push_back(stored.value);
  }
  out->assessmentDate = set.assessmentDate;
  out->savedDate = set.savedDate;
  out->user = set.user;
  out->birthDate = set.birthDate;
  // The testee as the score was computed: stored beside a birth date only.
  if (set.birthDate.IsValid()) {
    out->sex = set.sex;
    out->preference = set.preference;
  }
  // Only the standing score, with no valid asOf and seq 0, gets the cache fill-in. An older
  // version keeps only what its row stored.
  const bool standing = !(asOf && asOf->IsValid()) && seq == 0;
  if (standing) {
    // A plain file stores neither: the project's cache has them.
    if (out->user.empty()) {
      out->user = m_project.GetScoreUser(key.testee.c_str(), key.model.c_str(), key.task.c_str(), key.assessment);
    }
    if (!out->birthDate.IsValid()) out->birthDate = CachedBirthDate(m_project, key);
  }
  return true;
}

bool CProjectScoreStore::ReadScore(const ScoreKey& key, const QelDateTime* asOf, StoredScore* out) {
  return Read(key, asOf, 0, out);
}

bool CProjectScoreStore::ReadVersion(const ScoreKey& key, const ScoreVersion& version, StoredScore* out) {
  // seq 0 marks the standing version, which is read without a date. Any other version is read by
  // its saved date together with its sequence number.
  if (version.seq == 0) return Read(key, nullptr, 0, out);
  return Read(key, &version.savedDate, version.seq, out);
}

std::vector<ScoreVersion> CProjectScoreStore::GetVersions(const ScoreKey& key) {
  std::vector<QelDateTime> birthDates, assessmentDates, savedDates;
  std::vector<std::string> users;
  // The four vectors are filled in parallel. Index 0 is taken as the standing version, and cached
  // is their length.
  const int cached = m_project.GetScoreChanges(key.testee.c_str(), key.model.c_str(), key.task.c_str(), key.assessment,
                                               &birthDates, &assessmentDates, &users, &savedDates);
  std::vector<ScoreVersion> versions;
  if (cached <= 0) return versions;
  // The version that stands, with the birth date it was computed with.
  ScoreVersion standing;
  standing.savedDate = savedDates[0];
  standing.assessmentDate = assessmentDates[0];
  standing.birthDate = CachedBirthDate(m_project, key);
  standing.user = users[0];
  versions.push_back(standing);
  // A plain project has no history, so its list holds only the standing version.
  if (!m_project.IsOpenCfr()) return versions;

  // The kept versions from the file (oldest first there), with their
  // sequence numbers.
  std::vector<ScoreSetRow> kept;
  // History rows come for every assessment of the task, so rows of other assessments are skipped
  // below.
  m_project.ReadVariableHistory(key.testee, key.model, key.task, kept);
  std::vector<ScoreVersion> older;
  for (const ScoreSetRow& row : kept) {
    if (row.assessment != key.assessment) continue;
    ScoreVersion v;
    v.savedDate = row.savedDate;
    v.assessmentDate = row.assessmentDate;
    v.user = row.user;
    v.seq = row.version;
    older.push_back(v);
  }
  // The cache lists the same kept versions newest first with their birth dates.
  const bool sameCount = static_cast<size_t>(cached) == older.size() + 1;
  for (size_t j = 0; j < older.size(); ++j) {
    // The kept rows are walked in reverse, so the list runs newest first after the standing
    // version.
    ScoreVersion v = older[older.size() - 1 - j];
    if (sameCount) v.birthDate = birthDates[j + 1];
    versions.push_back(v);
  }
  return versions;
}

std::vector<uint32_t> CProjectScoreStore::GetAssessments(const std::string& testee, const std::string& model,
                                                         const std::string& task) {
  std::vector<uint32_t> numbers;
  // Asks GetScoreRows for the assessment numbers only and passes null for every other output.
  m_project.GetScoreRows(testee.c_str(), model.c_str(), task.c_str(), &numbers, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr);
  return numbers;
}

std::vector<uint32_t> CProjectScoreStore::GetVariableCounts(const std::string& testee, const std::string& model,
                                                            const std::string& task) {
  std::vector<uint32_t> counts;
  // Same call as GetAssessments, but only the variable counts are requested.
  m_project.GetScoreRows(testee.c_str(), model.c_str(), task.c_str(), nullptr, nullptr, nullptr, &counts, nullptr,
                         nullptr, nullptr, nullptr, nullptr);
  return counts;
}

QelDateTime CProjectScoreStore::GetDuration(const ScoreKey& key) {
  const CTesteeData* testee = m_project.FindTestee(key.testee.c_str());
  if (!testee) return QelDateTime::Null();
  // The duration arrives as a time span and is carried in a QelDateTime: its days go into value,
  // and its status is copied across.
  const CTimeSpan span = testee->GetAssessmentDuration(key.model.c_str(), key.task.c_str(), key.assessment);
  QelDateTime d;
  d.value = span.m_days;
  d.status = span.m_status;
  return d;
}

const ITaskRunData* CProjectScoreStore::ReadResponses(const ScoreKey& key, CExpModelTask* task) {
  ITaskRunData* runData = m_project.GetRunData();
  // Both a task and bound run data are needed. Parts 1 to the task's part count are read into that
  // run data, and the project's own run data object is returned, not a copy.
  if (!task || !runData) return nullptr;
  if (!m_project.ReadResponses(key.testee, key.model, task, key.assessment, 1, task->GetPartCount(), nullptr, true)) {
    return nullptr;
  }
  return runData;
}

void CProjectScoreStore::HoldReads(bool hold) { m_project.HoldReads(hold); }

std::string CProjectScoreStore::GetUserFirstName(const std::string& user) {
  // Both name lookups pass the user id straight to the project.
  return m_project.GetUserFirstName(user.c_str());
}

std::string CProjectScoreStore::GetUserSurname(const std::string& user) {
  return m_project.GetUserSurname(user.c_str());
}

}  // namespace qel
