/*
 * Opens, reads and writes one project's database file and keeps the attached project cache in step
 * with what was stored. The read and write helpers each open the connection for one operation and
 * then disconnect; HoldReads lets a read-only connection stay open across reads until a write or
 * its release closes it. Writes run through InWriteTransaction, which commits only when its work
 * returns true and otherwise records why the write was not stored. Single rows go through
 * WriteOneRow/PutOneRow and ReadOneRow. Responses are unpacked into the buffers given by
 * AttachRunData, and the last score set read is kept for the GetVariable accessors.
 */
#include "project/ProjectDb.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/FileTitle.h"
#include "common/Prompt.h"
#include "core/model/ExpModelTask.h"
#include "db/Dao.h"
#include "db/DbException.h"
#include "db/DbOdbcAccess.h"
#include "engine/library/ModelTaskBinding.h"
#include "include/qel/TaskLibraryInterface.h"
#include "include/qel/TaskRunDataInterface.h"
#include "project/ProjectData.h"
#include "project/ProjectDbSupport.h"

namespace qel {

CProjectDb::CProjectDb(CDbOdbcAccess* connection) : m_connection(connection) {}

CProjectDb::~CProjectDb() = default;

// Empties the cache when one is attached and resets every header field and remembered date to
// empty, 0 or null, so no value from an earlier project survives into the next load.
void CProjectDb::Close() {
  if (m_project) m_project->Clear();
  m_owner.clear();
  m_comment.clear();
  m_versionText.clear();
  m_versionNumber = 0;
  m_minorVersion = 0;
  m_savedDate = QelDateTime::Null();
  m_assessmentDate = QelDateTime::Null();
  m_rowDate = QelDateTime::Null();
  m_latestResponseDate = QelDateTime::Null();
  m_savedByUser.clear();
}

bool CProjectDb::CreateFile(const std::string& path, const char* password, bool replace, bool showMessages,
                            const char* kind, const std::function<bool(DaoDatabase&)>& build) {
  // An empty path fails at once, with no prompt.
  if (path.empty()) return false;
  try {
    DaoDatabase db;
    db.Create(path, password ? password : "", replace);
    if (!build(db)) return false;  // reported; the new file is dropped
    db.Complete();
  } catch (const DaoException& e) {
    // An existing file with replace off gets its own warning; every other failure goes through the
    // common report.
    if (e.Code() == kDaoErrorFileExists) {
      if (showMessages) {
        ShowPrompt("Project\n" + projectdb::Quoted(path) + "\nalready exists!", projectdb::kCaption,
                   kPromptOk | kPromptIconWarning);
      }
    } else {
      ReportDaoException(&e, "Project creating", showMessages, path, false);
    }
    return false;
  }
  if (showMessages) {
    ShowPrompt(std::string(kind) + "\n" + projectdb::Quoted(path) + "\nsuccesfully created!", projectdb::kCaption,
               kPromptOk | kPromptIconInfo);
  }
  return true;
}

// Records why a write failed and returns whether to show it: other errors are always shown, while
// busy and replaced are shown only when m_callerTellsBusy is false, so a caller that tells the
// user itself avoids a second message.
bool CProjectDb::NoteWriteFailure(const DbException& e) {
  switch (e.Kind()) {
    case DbErrorKind::kBusy:
      m_writeFailure = WriteFailure::kBusy;
      break;
    case DbErrorKind::kReplaced:
      m_writeFailure = WriteFailure::kReplaced;
      break;
    default:
      m_writeFailure = WriteFailure::kOther;
      return true;
  }
  return !m_callerTellsBusy;
}

bool CProjectDb::Open(bool readOnly, bool showMessages) {
  // A held read-only connection serves further reads as it is. A write must reopen for writing, so
  // holding is switched off for the Disconnect to really close, then restored.
  if (m_holdReads && m_readOnlyOpen && m_connection && m_connection->IsOpen()) {
    if (readOnly) return true;  // the held connection reads on
    m_holdReads = false;
    Disconnect();
    m_holdReads = true;
  }
  m_connectResult = kNotConnected;
  // A write begins here.
  if (!readOnly) m_writeFailure = WriteFailure::kNone;
  // With no connection or no path a write still counts as not stored, so its caller can tell why.
  if (!m_connection || m_path.empty()) {
    if (!readOnly) NoteWriteNotStored();
    return false;
  }
  // The file's modification time is preferred; the current time stands in when stat fails.
  m_fileTime = std::time(nullptr);
  struct stat st {};
  if (::stat(m_path.c_str(), &st) == 0) m_fileTime = st.st_mtime;
  // The password is handed over on every open, so a SetPassword made while disconnected still
  // takes effect.
  m_connection->SetPassword(m_password);
  try {
    if (m_connection->Open(m_path, readOnly ? kDbOpenReadOnly : kDbOpenNone)) {
      m_connectResult = 0;
      m_readOnlyOpen = readOnly;
      return true;
    }
    // The connection reported why its tables could not be read.
    m_connection->Close();
  } catch (const DbException& e) {
    // Short-circuit: NoteWriteFailure runs only for writes, and a read error is always eligible
    // for display.
    const bool report = readOnly || NoteWriteFailure(e);
    m_connectResult = ReportDBException(&e, m_path, std::string(), showMessages && report);
  }
  if (!readOnly) NoteWriteNotStored();
  return false;
}

bool CProjectDb::Disconnect() {
  if (!m_connection) return false;
  // A held read-only connection stays open and still counts as a success.
  if (m_holdReads && m_readOnlyOpen && m_connection->IsOpen()) return true;
  m_readOnlyOpen = false;
  if (m_connection->IsOpen()) {
    try {
      m_connection->Close();
    } catch (const DbException& e) {
      // A failure while closing is always shown, whatever the caller's showMessages was.
      ReportDBException(&e, m_path, std::string(), true);
    }
  }
  return true;
}

void CProjectDb::HoldReads(bool hold) {
  m_holdReads = hold;
  // Releasing the hold closes a read connection that was being kept open.
  if (!hold && m_readOnlyOpen) Disconnect();
}

int CProjectDb::Load(CDbOdbcAccess* connection, bool showMessages, int headerOnly) {
  // Close first, so a failed or header-only load never leaves rows of the previous project in the
  // cache. A null connection yields 0 with an empty project.
  Close();
  if (!connection) return 0;
  std::string query;
  int code = 0;
  try {
    // Rows are read before the header; headerOnly skips the rows.
    if (!headerOnly) LoadRows(*connection, query);
    LoadHeader(*connection, query);
    return 0;
  } catch (const DbException& e) {
    // The message names the statement that was running, which the load steps keep in query.
    code = Report(e, projectdb::Doing("reading", query), showMessages);
  } catch (const projectdb::RecordSetNotOpened& failed) {
    // This failure carries its own result code, and no further message is shown here.
    code = failed.code;
  }
  // Half a project is not shown as the project.
  Close();
  return code;
}

void CProjectDb::LoadRows(CDbOdbcAccess&, std::string&) {}

void CProjectDb::LoadHeader(CDbOdbcAccess&, std::string&) {}

void CProjectDb::ReportLoad(int table, int tables, const char* name, size_t row) const {
  // Progress goes out at row 0 and at every kLoadReportRows-th row after it, and only when a
  // callback is set.
  if (!m_loadProgress || row % kLoadReportRows != 0) return;
  m_loadProgress(std::string("Reading the ") + name + ": " + std::to_string(row) + " rows", static_cast<size_t>(table),
                 static_cast<size_t>(tables));
}

bool CProjectDb::Reload(const char* path, bool showMessages) {
  Close();
  if (path) m_path = path;
  if (!Open(true, showMessages)) return false;
  // Read in full (headerOnly 0), and the connection is released whether or not the load succeeded.
  const int result = Load(m_connection, showMessages, 0);
  Disconnect();
  return result == 0;
}

bool CProjectDb::ReadResponses(const std::string& testee, const std::string& model, CExpModelTask* task,
                               uint32_t assessment, int firstPart, int lastPart, std::vector<std::string>* users,
                               bool readArrays, bool fromHistory) {
  if (users) users->clear();
  m_latestResponseDate = QelDateTime::Null();
  if (!task || !CheckKeys(testee, model, task->TaskIdStr)) return false;
  task->ClearPartCounts();
  // An out-of-range last part means all parts, not the nearest limit; a first part below 1 starts
  // at 1. If firstPart ends above lastPart, no part is read and the call returns true.
  if (lastPart > kMaxParts || lastPart < 1) lastPart = kMaxParts;
  if (firstPart < 1) firstPart = 1;
  if (!Open(true, true)) return false;
  bool ok = true;
  for (int part = firstPart; part <= lastPart; ++part) {
    // Each part is read from trial 0 with serial 0, so a part's responses start at the front of
    // its buffers.
    const int n =
        ReadResponseRow(testee, model, task->TaskIdStr, assessment, part, 0, 0, users, readArrays, fromHistory);
    // A negative count is a database error; the parts already read keep their counts.
    if (n < 0) {
      ok = false;
      break;
    }
    const size_t p = static_cast<size_t>(part - 1);
    // Only a part that returned responses with a valid date sets its part date and can advance the
    // latest response date.
    if (n > 0 && m_rowDate.IsValid()) {
      if (!m_latestResponseDate.IsValid() || projectdb::Earlier(m_latestResponseDate, m_rowDate))
        m_latestResponseDate = m_rowDate;
      task->partDates[p] = m_rowDate;
    }
    task->trialCounts[p] += static_cast<uint32_t>(n);
    task->partWordsA[p] = 1;  // rows read
    task->partWordsB[p] = static_cast<uint32_t>(n);
  }
  Disconnect();
  return ok;
}

int CProjectDb::ReadResponseRow(const std::string& testee, const std::string& model, const std::string& code,
                                uint32_t assessment, int part, uint32_t serial, int trialsSoFar,
                                std::vector<std::string>* users, bool readArrays, bool fromHistory) {
  // The row date is cleared first, so a row that is not found leaves it null for ReadResponses to
  // skip.
  m_rowDate = QelDateTime::Null();
  if (!CheckKeys(testee, model, code) || !m_connection) return 0;
  // Bad arguments give 0 (no responses) rather than -1, which is reserved for database errors.
  if (trialsSoFar < 0 || trialsSoFar >= kMaxResponses || part < 1 || part > kMaxParts) return 0;
  if (readArrays && !HasRunData()) return 0;
  std::string query;
  try {
    StoredPart row;
    if (!ReadStoredPart(testee, model, code, assessment, static_cast<uint32_t>(part), serial, fromHistory, query,
                        &row)) {
      return 0;
    }
    m_rowDate = row.date;
    // The part's arrays hold 6000 responses: a row never fills more.
    const int n = std::clamp(row.responses, 0, kMaxResponses - trialsSoFar);
    // One user entry per row that contributed responses.
    if (users && row.user && n != 0) users->push_back(*row.user);
    if (readArrays) {
      const size_t p = static_cast<size_t>(part - 1);
      // Each column is unpacked into the part's attached buffer starting at trialsSoFar, so
      // successive rows append.
      projectdb::UnpackResponses(row.respType, m_respTypeParts[p], trialsSoFar, n);
      projectdb::UnpackResponses(row.respTime, m_respTimeParts[p], trialsSoFar, n);
      projectdb::UnpackResponses(row.respCode, m_respCodeParts[p], trialsSoFar, n);
      projectdb::UnpackResponses(row.procType, m_procTypeParts[p], trialsSoFar, n);
    }
    return n;
  } catch (const DbException& e) {
    Report(e, projectdb::Doing("reading", query), true);
  } catch (const projectdb::RecordSetNotOpened&) {
  }
  return -1;
}

bool CProjectDb::ReadStoredPart(const std::string&, const std::string&, const std::string&, uint32_t, uint32_t,
                                uint32_t, bool, std::string&, StoredPart*) {
  return false;
}

bool CProjectDb::GetPartRun(const std::string& testee, const std::string& model, const CExpModelTask* task,
                            int variableCount, PartRun* run) const {
  if (!task || !CheckKeys(testee, model, task->TaskIdStr) || !HasRunData()) return false;
  // currentPart is zero-based; the run's part number is one-based, so part index 0 is part 1.
  if (task->currentPart < 0 || task->currentPart >= kMaxParts) return false;
  run->code = task->TaskIdStr;
  run->assessment = task->currentAssessment;
  run->index = static_cast<size_t>(task->currentPart);
  run->part = static_cast<uint32_t>(task->currentPart) + 1;
  run->serial = task->reserved1;
  // The counts are capped to what the arrays and the variable table hold.
  run->responses = static_cast<int>(std::min<uint32_t>(task->trialCounts[run->index], kMaxResponses));
  run->variables = std::clamp(variableCount, 0, kMaxVariables);
  return true;
}

void CProjectDb::CacheStoredRun(const std::string& testee, const std::string& model, const PartRun& run,
                                const QelDateTime& runDate, const char* user, bool useTesteeData,
                                const QelDateTime& birthDate, int32_t preference, int32_t sex) {
  // The dates are kept even when no cache is attached.
  m_assessmentDate = runDate;
  m_savedDate = runDate;
  if (!m_project) return;
  // The assessment entry for this part is replaced or added before the score set is overwritten in
  // place; both take effect only for a cached testee.
  m_project->UpdateAssessment(testee.c_str(), model.c_str(), run.code.c_str(), run.assessment,
                              static_cast<int32_t>(run.part), runDate, static_cast<uint32_t>(run.responses), user);
  m_project->UpdateScore(testee.c_str(), model.c_str(), run.code.c_str(), run.assessment, runDate, useTesteeData,
                         birthDate, preference, sex, static_cast<uint32_t>(run.variables), user, runDate);
}

int CProjectDb::ReadVariables(const std::string& testee, const std::string& model, const std::string& code,
                              uint32_t assessment, const QelDateTime* asOf, StoredScoreSet& set, int64_t version) {
  // Reset first, so a read that finds nothing returns empty fields and not those of the previous
  // call.
  set = StoredScoreSet{};
  const int n = ReadScoreSet(testee, model, code, assessment, asOf, version, set);
  // Nothing half read stands as the stored variables.
  if (n < 0) set = StoredScoreSet{};
  return n;
}

int CProjectDb::ReadScoreSet(const std::string&, const std::string&, const std::string&, uint32_t, const QelDateTime*,
                             int64_t, StoredScoreSet&) {
  return 0;
}

int CProjectDb::ReadVariablesAsOf(const std::string& testee, const std::string& model, const std::string& code,
                                  uint32_t assessment, const QelDateTime* asOf, QelDateTime* dateBirth,
                                  int32_t* preference, int32_t* sex, int64_t version) {
  StoredScoreSet set;
  const int n = ReadVariables(testee, model, code, assessment, asOf, set, version);
  // On a failed read these members receive the reset, empty values. The optional outputs are
  // written only when given.
  m_variables = std::move(set.variables);
  m_assessmentDate = set.assessmentDate;
  m_savedDate = set.savedDate;
  m_savedByUser = std::move(set.user);
  if (dateBirth) *dateBirth = set.birthDate;
  if (preference) *preference = set.preference;
  if (sex) *sex = set.sex;
  return n;
}

bool CProjectDb::ReadTask(CExpModelTask* slot, const std::string& model, const std::string& code) {
  if (!slot) return false;
  // The slot is cleared before the key check, so empty keys also leave an empty slot behind.
  slot->Clear();
  if (model.empty() || code.empty()) return false;
  const bool found = ReadTaskRow(model, code, slot);
  // Only a slot that was actually read is bound.
  if (found) BindModelTask(slot);
  return found;
}

bool CProjectDb::ReadTaskRow(const std::string&, const std::string&, CExpModelTask*) { return false; }

// ---- the work of every operation ------------------------------------------------

int CProjectDb::Report(const DbException& e, const std::string& query, bool show) const {
  return ReportDBException(&e, m_path, query, show);
}

// Gives, for example, what "Testee", the quoted key, then "exists" or "missing", followed by "in
// project" and the quoted path on the next line.
std::string CProjectDb::RowText(const char* what, const std::string& key, const char* state) const {
  return std::string(what) + " " + projectdb::Quoted(key) + " " + state + " in project\n" + projectdb::Quoted(m_path) +
         "!";
}

std::string CProjectDb::TaskMissingText(const std::string& model, const std::string& code) const {
  return "Task " + projectdb::Quoted(code) + " (model " + projectdb::Quoted(model) + ")\nmissing in project " +
         projectdb::Quoted(m_path) + "!";
}

bool CProjectDb::InWriteTransaction(const std::function<bool(std::string& query)>& work) {
  // A failed open is already reported and noted as not stored by Open.
  if (!Open(false, true)) return false;
  bool committed = false;
  std::string query;
  try {
    DbTransaction transaction(*m_connection);
    // Work that returns false, or throws, is never committed.
    if (work(query)) {
      transaction.Commit();
      committed = true;
    }
  } catch (const DbException& e) {
    // query holds the statement the work last set, so the message names the step that failed.
    if (NoteWriteFailure(e)) Report(e, projectdb::Doing("writing", query), true);
  } catch (const projectdb::RecordSetNotOpened&) {
  }
  // Every uncommitted outcome marks the write as not stored, and the connection is released on
  // every path.
  if (!committed) NoteWriteNotStored();
  Disconnect();
  return committed;
}

bool CProjectDb::Reading(const std::function<void(std::string& query)>& work) {
  if (!Open(true, true)) return false;
  bool read = false;
  std::string query;
  try {
    // read is true only when the work ran without throwing; a row the work found missing still
    // counts as read.
    work(query);
    read = true;
  } catch (const DbException& e) {
    Report(e, projectdb::Doing("reading", query), true);
  } catch (const projectdb::RecordSetNotOpened&) {
  }
  Disconnect();
  return read;
}

bool CProjectDb::PutOneRow(CRsOdbcAccess& rs, std::string& query, const char* what, const std::string& key, bool modify,
                           const std::function<void()>& setColumns) {
  // The query text is taken before opening, so a failure while opening reports this statement.
  query = rs.GetQueryText();
  projectdb::OpenForWriting(rs);
  const bool found = !rs.IsEOF();
  // Modify requires the row to exist and add requires it to be absent. A mismatch stops with a
  // message and returns false, which leaves the surrounding transaction uncommitted.
  if (found != modify) {
    projectdb::ShowStop(RowText(what, key, found ? "exists" : "missing"));
    return false;
  }
  if (found) {
    rs.Edit();
  } else {
    rs.AddNew();
  }
  setColumns();
  rs.Update();
  rs.Close();
  return true;
}

bool CProjectDb::WriteOneRow(CRsOdbcAccess& rs, const char* what, const std::string& key, bool modify,
                             const std::function<void()>& setColumns) {
  return InWriteTransaction([&](std::string& query) { return PutOneRow(rs, query, what, key, modify, setColumns); });
}

bool CProjectDb::ReadOneRow(CRsOdbcAccess& rs, const std::string& missing, const std::function<void()>& opened,
                            const std::function<void()>& getColumns) {
  bool found = false;
  Reading([&](std::string& query) {
    query = rs.GetQueryText();
    projectdb::OpenForReading(rs);
    // opened runs right after opening, before the check for a row, and so also on an empty table.
    if (opened) opened();
    if (!getColumns) return;  // only what the table is was asked
    // A missing row shows the caller's message. found stays false both here and on a database
    // error, since the result of Reading is not used.
    if (rs.IsEOF()) {
      projectdb::ShowStop(missing);
      return;
    }
    getColumns();
    found = true;
  });
  return found;
}

void CProjectDb::SetPassword(const char* password) {
  // A null password is stored as empty.
  m_password = password ? password : "";
  if (m_connection) m_connection->SetPassword(m_password);
}

std::string CProjectDb::GetName() const { return FileTitle(m_path); }

void CProjectDb::AttachRunData(ITaskRunData* runData) {
  if (!runData) return;
  for (int p = 0; p < kMaxParts; ++p) {
    // Only pointers into runData are kept, so it must outlive their use.
    m_respTypeParts[p] = runData->category[p];
    m_respTimeParts[p] = runData->reactionTime[p];
    m_respCodeParts[p] = runData->responseCode[p];
    m_procTypeParts[p] = runData->taskCategory[p];
  }
  m_scoreVariableCount = &runData->scoreVariableCount;
  m_variableValues = runData->values;
  m_attributeWords = runData->attributes;
  // Attaching forgets the variable table, so SetVariableTable must follow AttachRunData.
  m_scoreVariables = nullptr;
  m_scoreVariableRows = 0;
}

void CProjectDb::SetVariableTable(const ITaskLibrary* record) {
  if (!record) return;
  m_scoreVariables = record->scoreVariables;
  m_scoreVariableRows = record->scoreVariables ? record->scoreVariableCount : 0;
}

const TaskVariableDef* CProjectDb::ScoreVariableRow(int i) const {
  if (!m_scoreVariables || !m_scoreVariableCount || i < 0) return nullptr;
  // A row exists only below both the live count in the run data and the table's own row count.
  if (i >= *m_scoreVariableCount || static_cast<uint32_t>(i) >= m_scoreVariableRows) return nullptr;
  return &m_scoreVariables[i];
}

uint32_t CProjectDb::GetVariableAttr(int i) const {
  // The accessors read the score set of the last ReadVariablesAsOf; out of range gives 0, empty
  // text or kNoVariableValue.
  return i >= 0 && static_cast<size_t>(i) < m_variables.size() ? m_variables[static_cast<size_t>(i)].attributes : 0;
}

std::string CProjectDb::GetVariableName(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_variables.size() ? m_variables[static_cast<size_t>(i)].name
                                                               : std::string();
}

std::string CProjectDb::GetVariableFormat(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_variables.size() ? m_variables[static_cast<size_t>(i)].format
                                                               : std::string();
}

std::string CProjectDb::GetVariableLabel(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_variables.size() ? m_variables[static_cast<size_t>(i)].label
                                                               : std::string();
}

double CProjectDb::GetVariableValue(int i) const {
  return i >= 0 && static_cast<size_t>(i) < m_variables.size() ? m_variables[static_cast<size_t>(i)].value
                                                               : kNoVariableValue;
}

bool CProjectDb::CheckKeys(const std::string& testee, const std::string& model, const std::string& code) const {
  // The project path and all three keys must be non-empty.
  return !m_path.empty() && !testee.empty() && !model.empty() && !code.empty();
}

void CProjectDb::PackVariableArray(DbBytes& out, int count, VariableColumn column) const {
  // Starts zero-filled at count times kPackedBytesPerVariable bytes; put grows it only when the
  // entries overrun that size, and the unused tail stays zero.
  out.assign(count > 0 ? static_cast<size_t>(count) * kPackedBytesPerVariable : 0, uint8_t{0});
  size_t at = 0;
  const auto put = [&](const void* bytes, size_t n) {
    if (at + n > out.size()) out.resize(at + n);
    std::memcpy(out.data() + at, bytes, n);
    at += n;
  };
  const auto putText = [&](const char* text) {
    const char* t = text ? text : "";
    // Text is stored with its terminating zero; null is stored as a lone zero byte.
    put(t, std::strlen(t) + 1);
  };
  // For example, with count 3 and the names column, where rows 0 and 1 have codes A and BC and row
  // 2 is missing, the buffer starts A, 0, B, C, 0, 0.
  const int n = std::min(count, kMaxVariables);
  for (int i = 0; i < n; ++i) {
    const TaskVariableDef* row = ScoreVariableRow(i);
    if (!row) {
      putText("");
      continue;
    }
    switch (column) {
      case VariableColumn::kAttributes: {
        uint8_t word[4];
        // Attributes take four bytes per variable, laid out by WriteLE32.
        WriteLE32(word, row->flags);
        put(word, sizeof word);
        break;
      }
      case VariableColumn::kNames:
        putText(row->code);
        break;
      case VariableColumn::kFormats:
        putText(row->format);
        break;
      case VariableColumn::kLabels:
        putText(row->description);
        break;
    }
  }
}

void CProjectDb::SetVersionText(const std::string& versionText) {
  m_versionText = versionText;
  // atoi reads the leading integer of each side of the first point: "3.12" gives 3 and 12, "7"
  // gives 7 and 0, and "2.x" gives 2 and 0.
  m_versionNumber = static_cast<int32_t>(std::atoi(versionText.c_str()));
  const size_t point = versionText.find('.');
  m_minorVersion = point == std::string::npos ? 0 : static_cast<int32_t>(std::atoi(versionText.c_str() + point + 1));
}

}  // namespace qel
