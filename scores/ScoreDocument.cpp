/*
 * Builds what the score dialog shows from one of two sources: a run that just ended, whose run
 * data is loaded into the sheet, or a score stored in a project, read through an IScoreStore with
 * its task, values, tester and saved versions. Both constructors read the project and testee
 * first, give the sheet its task and part filter, and end with FinishTexts. FinishTexts formats
 * the dates and age, fills the sheet's basic view and derives TaskAvailable from whether any row
 * was listed. Caption, LoadChange, ReadResponses and the header methods then read the fields set
 * there.
 */
#include "scores/ScoreDocument.h"

#include <cstdio>

#include "core/rundata/TaskRunData.h"
#include "core/text/DateTimeText.h"
#include "db/RsOdbc.h"
#include "include/qel/TaskRunDataInterface.h"
#include "project/TesteeInfo.h"
#include "project/TesteeTexts.h"
#include "scores/ValueFormat.h"

namespace qel {

namespace {

// Dates with the same status but no valid value count as equal whatever their values hold.
bool SameDate(const QelDateTime& a, const QelDateTime& b) {
  if (a.status != b.status) return false;
  return !a.IsValid() || a.value == b.value;
}

// The variables of a task's table with stored values; the stored
// descriptions where the task has no table.
std::vector<ScoreVariable> Describe(const CExpModelTask* task, const std::vector<ScoreVariable>& stored) {
  // With no task or no variable table, the stored descriptions are returned unchanged. Otherwise
  // each stored variable takes row i of the task's table, and a variable beyond the task's rows
  // keeps its stored description, so the result has as many entries as were stored.
  if (!task || task->GetScoreVariableCount() <= 0) return stored;
  std::vector<ScoreVariable> out;
  for (size_t i = 0; i < stored.size(); ++i) {
    const TaskVariableDef* row = task->GetScoreVariable(static_cast<int>(i));
    if (!row) {
      out.push_back(stored[i]);
      continue;
    }
    ScoreVariable v;
    v.name = row->code ? row->code : "-";
    v.group = row->group ? row->group : "";
    v.format = row->format && *row->format ? row->format : kDefaultValueFormat;
    v.label = row->description ? row->description : "";
    v.attr = row->flags;
    v.part = row->part;
    v.described = true;
    out.push_back(v);
  }
  return out;
}

std::vector<std::string> Items(const char* const* names, int count) {
  std::vector<std::string> out;
  // A null array gives an empty list; at most count and kMaxScoreItems names are taken; a null
  // name becomes an empty string.
  for (int k = 0; names && k < count && k < kMaxScoreItems; ++k) out.emplace_back(names[k] ? names[k] : "");
  return out;
}

}  // namespace

std::string FormatTestTime(const QelDateTime& date) {
  // An invalid date gives an empty text rather than a formatted null date.
  if (!IsDateValid(date)) return std::string();
  // The date as the exports write it: the system's short date.
  return FormatTimeColons(date, true) + ", " + CRsOdbc::FormatDate(date, true);
}

void CScoreDocument::ReadTesteeAndTask(IScoreStore* store) {
  // With no store, the project and testee fields keep their defaults.
  if (!store) return;
  m_projectPath = store->GetPath();
  m_projectName = store->GetName();
  m_cfr = store->IsCfr();
  CTesteeInfo info;
  // The current birth date is kept even when invalid, so the saved constructor can compare it; sex
  // and handedness texts are set only when the testee has a valid birth date.
  if (!m_testee.empty() && store->ReadTestee(m_testee, &info)) {
    m_testeeCode = info.m_code;
    m_firstName = info.m_firstName;
    m_surname = info.m_surname;
    m_currentBirthDate = info.m_dateBirth;
    if (info.m_dateBirth.IsValid()) {
      m_birthDate = info.m_dateBirth;
      m_sexText = GetSexName(info.m_sex);
      m_handednessText = GetHandednessCode(info.m_preference);
    }
  }
}

CScoreDocument::CScoreDocument(const Computed& c, const ScoreUser& user) : m_user(user) {
  ResetNormGraphAgeRange();
  m_computed = true;
  m_practice = c.practice;
  m_testee = c.testee;
  m_model = c.model;
  m_testerId = user.id;
  m_testerFirstName = user.firstName;
  m_testerSurname = user.surname;
  m_task = c.task;
  if (m_task) {
    m_taskId = m_task->TaskIdStr;
    m_assessment = m_task->currentAssessment;
    m_taskName = m_task->TaskName;
    m_taskVersion = static_cast<int>(m_task->w.TaskVersion);
  }
  m_store = c.store;
  ReadTesteeAndTask(c.store);
  // A task whose library is not loaded is treated as no task by the sheet.
  m_sheet.SetTask(m_task && m_task->IsLibraryLoaded() ? m_task : nullptr);
  m_sheet.SetPractice(c.practice);
  m_sheet.SetPartFilter(c.partFilter);
  m_runData = c.runData;
  if (c.runData) {
    LoadComputedScore(m_sheet, *c.runData);
    m_testDate = c.runData->testDate;
    if (m_task)
      m_sheet.SetItemNames(Items(m_task->GetScoreItemNames(), m_task->GetScoreItemCount()),
                           Items(m_task->GetScoreItemNames2(), m_task->GetScoreItemCount2()));
  }
  // Saving needs the caller's consent, a project path from the store, a test run rather than
  // practice, and at least one variable; a practice run is never offered for saving.
  m_maySave = c.maySave && !m_projectPath.empty() && !c.practice && m_sheet.VariableCount() > 0;
  FinishTexts();
}

CScoreDocument::CScoreDocument(const Saved& s, const ScoreUser& user) : m_user(user) {
  ResetNormGraphAgeRange();
  m_store = s.store;
  m_testee = s.key.testee;
  m_model = s.key.model;
  m_taskId = s.key.task;
  m_assessment = s.key.assessment;
  // Only the standing version (no asOf) lists its changes, as ChangesAvailable requires.
  m_asOfNull = s.asOf == nullptr;
  ReadTesteeAndTask(s.store);
  if (s.store && s.store->ReadTask(m_model, m_taskId, &m_ownTask)) {
    m_taskName = m_ownTask.TaskName;
    m_taskVersion = static_cast<int>(m_ownTask.w.TaskVersion);
    // The task's name and version are shown even when its library is not loaded, but m_task then
    // stays null.
    if (m_ownTask.IsLibraryLoaded()) m_task = &m_ownTask;
  }
  m_sheet.SetTask(m_task);
  m_sheet.SetPartFilter(s.partFilter);
  StoredScore stored;
  if (s.store && s.store->ReadScore(s.key, s.asOf, &stored)) {
    m_sheet.SetVariables(Describe(m_task, stored.variables), stored.values);
    m_testDate = stored.assessmentDate;
    m_savedDate = stored.savedDate;
    if (stored.birthDate.IsValid()) {
      // Flagged only when both dates are valid and differ.
      if (m_currentBirthDate.IsValid() && !SameDate(stored.birthDate, m_currentBirthDate)) m_birthDateDiffers = true;
      m_birthDate = stored.birthDate;
      // The testee as the score was computed, not as the testee stands now.
      if (stored.sex >= 0) m_sexText = GetSexName(stored.sex);
      // A negative stored sex or preference means none was stored, so the current testee's text
      // stays.
      if (stored.preference >= 0) m_handednessText = GetHandednessCode(stored.preference);
    }
    const QelDateTime duration = s.store->GetDuration(s.key);
    if (duration.IsValid()) m_durationText = FormatDuration(duration.value);
    m_testerId = stored.user;
    if (!m_testerId.empty()) {
      m_testerFirstName = s.store->GetUserFirstName(m_testerId);
      m_testerSurname = s.store->GetUserSurname(m_testerId);
    }
    // Versions are listed only for the standing score; the newest is selected when there are two
    // or more, otherwise the selection stays -1 and ChangeNoText is empty.
    if (!s.asOf) {
      m_versions = s.store->GetVersions(s.key);
      if (m_versions.size() > 1) m_selectedVersion = 0;
    }
  }
  if (m_task)
    m_sheet.SetItemNames(Items(m_task->GetScoreItemNames(), m_task->GetScoreItemCount()),
                         Items(m_task->GetScoreItemNames2(), m_task->GetScoreItemCount2()));
  FinishTexts();
}

void CScoreDocument::FinishTexts() {
  m_testTimeText = FormatTestTime(m_testDate);
  m_savedDateText = m_savedDate.IsValid() ? FormatDateTimeLocale(m_savedDate) : std::string();
  // The system's short date, as the test date beside it and the exports write dates.
  m_birthDateText = CRsOdbc::FormatDate(m_birthDate, true);
  double age = 0.0;
  // When the birth date is invalid or the age cannot be derived, m_age stays 0.0 and the age text
  // stays empty.
  if (m_birthDate.IsValid() && AgeInYears(m_birthDate, m_testDate, &age)) {
    m_age = age;
    m_ageText = FormatValue(age, kDefaultValueFormat);
  }
  m_sheet.SetAge(m_age);
  m_sheet.Fill(ScoreView::kBasic);
  m_sheet.MarkAll(true, true, false, false);
  // Filling must precede this test: an empty row list means the task is treated as not available.
  m_taskAvailable = !m_sheet.Rows().empty();
}

std::string CScoreDocument::Caption() const {
  if (m_sheet.Rows().empty()) return "<TASK NOT AVAILABLE>";
  std::string caption = m_computed ? std::string(m_practice ? "Practice" : "Test") + " Scores" : "Saved Scores";
  if (!m_captionNote.empty()) caption += ", " + m_captionNote;
  return caption;
}

std::string CScoreDocument::ChangeNoText() const {
  const int n = static_cast<int>(m_versions.size());
  if (m_selectedVersion < 0) return std::string();
  // The newest version has the highest ChangeNo: with 3 versions, selection 0 gives "ChangeNo: 2"
  // and selection 2 gives "ChangeNo: 0".
  return "ChangeNo: " + std::to_string(n - m_selectedVersion - 1);
}

std::string CScoreDocument::ChangesListCaption() const {
  const int n = static_cast<int>(m_versions.size());
  // Two versions or fewer hold at most one change to list.
  if (n <= 2) return "<- ChangesList";
  return "<- Select ChangeNo (from " + std::to_string(n - 1) + ")";
}

const ITaskRunData* CScoreDocument::ReadResponses() {
  if (m_computed) return m_runData;
  // A stored score's responses need both the store and a task to read them with.
  if (!m_store || !m_task) return nullptr;
  return m_store->ReadResponses({m_testee, m_model, m_taskId, m_assessment}, m_task);
}

bool CScoreDocument::LoadChange() {
  const int k = m_selectedVersion;
  // The selected version needs an older one after it in the newest-first list: with 3 versions,
  // selection 2 returns false.
  if (!m_store || k < 0 || k + 1 >= static_cast<int>(m_versions.size())) return false;
  const ScoreVersion& newer = m_versions[static_cast<size_t>(k)];
  const ScoreVersion& older = m_versions[static_cast<size_t>(k + 1)];
  const ScoreKey key{m_testee, m_model, m_taskId, m_assessment};
  ScoreChangeSides sides;
  // The shown score's dates serve as the newer side when the newest version is selected; an older
  // selection takes them from that version.
  QelDateTime newTest = m_testDate, newBirth = m_birthDate;
  if (k == 0) {
    // The newest version is the score shown.
    for (int i = 0; i < m_sheet.VariableCount(); ++i) sides.newValues.push_back(m_sheet.GetValue(i));
    sides.newUser = m_testerId;
  } else {
    StoredScore s;
    if (!m_store->ReadVersion(key, newer, &s)) return false;
    sides.newValues = s.values;
    sides.newUser = s.user;
    newTest = s.assessmentDate;
    newBirth = s.birthDate;
  }
  StoredScore old;
  // When either side has no values, FillChanges is not reached, so the changes view stays as it
  // was.
  if (!m_store->ReadVersion(key, older, &old) || old.values.empty() || sides.newValues.empty()) return false;
  sides.oldValues = old.values;
  sides.oldUser = old.user;
  // Each side's age comes from that version's own birth and assessment dates.
  AgeInYears(old.birthDate, old.assessmentDate, &sides.oldAge);
  AgeInYears(newBirth, newTest, &sides.newAge);
  sides.oldDate = FormatDateTimeLocale(older.savedDate);
  sides.newDate = FormatDateTimeLocale(newer.savedDate);
  m_sheet.FillChanges(sides);
  return true;
}

ScoreHeaderData CScoreDocument::Headers(ScoreHeaderData::Mode mode, bool noTesteeName) const {
  ScoreHeaderData d;
  d.testee = m_testee;
  d.firstName = m_firstName;
  d.surname = m_surname;
  d.ageText = m_ageText;
  d.noTesteeName = noTesteeName;
  // The user is whoever prints or exports; the tester fields below name who made the score.
  d.userId = m_user.id;
  d.userFirstName = m_user.firstName;
  d.userSurname = m_user.surname;
  d.mode = mode;
  // The current time is written only for printed or exported headers, not the shown one.
  if (mode != ScoreHeaderData::Mode::kShown) d.nowText = FormatDateTimeLocale(CurrentLocalDateTime());
  d.projectName = m_projectName;
  d.model = m_model;
  d.task = m_taskId;
  d.assessment = m_assessment;
  d.practice = m_practice;
  d.testedText = FormatDateTimeLocale(m_testDate);
  d.testerId = m_testerId;
  d.testerFirstName = m_testerFirstName;
  d.testerSurname = m_testerSurname;
  return d;
}

CScoreDocument::HeaderLines CScoreDocument::FormatHeaders(ScoreHeaderData::Mode mode, bool noTesteeName) const {
  const ScoreHeaderData d = Headers(mode, noTesteeName);
  return {FormatTesteeHeader(d), FormatTaskHeader(d)};
}

}  // namespace qel
