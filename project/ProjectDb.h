// The common base of the two project-file formats (the plain format and the
// CFR format): the project file's path and password on the project's one
// shared connection, the header texts of the open project, the binding to
// the run data whose responses and variables are written, the variable set
// read last, and the connect/disconnect discipline. It holds the work the
// formats share: making a new file, the write transaction and the read,
// the one-row reads and writes, Load, the read of a stored part, of a task
// and of a score set, and the frame of a run's write. A format gives what
// differs through the protected hooks: its tables, columns and history rows.
//
// Every data operation of a format connects by itself (read-only for
// reads), works and disconnects before it returns; no connection stays open
// between operations. Load is the exception: its caller has connected.
// Connection failures are reported to the operator with the project path
// (common/Prompt.h) and kept as the connect result: 2 the file is missing,
// 5 the password is wrong or missing, 6 no permission, 1 anything else.
// A write that does not store keeps why: the project busy (another
// connection held its lock past the lock wait), the file replaced under the
// connection (another workstation compacted it in place), or anything else.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "db/DbValue.h"
#include "include/qel/DateTime.h"
#include "include/qel/ModelTask.h"

namespace qel {

class CDbOdbcAccess;
class CExpModelTask;
class CProjectData;
class CRsOdbcAccess;
class DaoDatabase;
class DbException;
class ITaskLibrary;
class ITaskRunData;
struct TaskVariableDef;

// One variable of a stored score set.
struct VariableRow {
  uint32_t attributes = 0;
  std::string name;
  std::string format;
  std::string label;
  double value = 0.0;
};

// A stored score set as read: its variables and the columns of its row (a
// plain file keeps no user, birth date, preference or sex: they stay empty,
// null and 0).
struct StoredScoreSet {
  std::vector<VariableRow> variables;
  QelDateTime assessmentDate;
  QelDateTime savedDate;
  std::string user;
  QelDateTime birthDate;
  int32_t preference = 0;
  int32_t sex = 0;
};

// The descriptor column of the score variables that PackVariableArray packs.
enum class VariableColumn : int { kAttributes = 0, kNames = 1, kFormats = 2, kLabels = 3 };

class CProjectDb {
 public:
  // Why the last write did not store.
  enum class WriteFailure { kNone, kBusy, kReplaced, kOther };

  // The value of a variable that has none.
  static constexpr double kNoVariableValue = 9999.0;
  // Each packed descriptor column holds at least this many bytes per variable.
  static constexpr size_t kPackedBytesPerVariable = 20;
  // The connect result before and while connecting.
  static constexpr int kNotConnected = 1;

  explicit CProjectDb(CDbOdbcAccess* connection);
  virtual ~CProjectDb();
  CProjectDb(const CProjectDb&) = delete;
  CProjectDb& operator=(const CProjectDb&) = delete;

  // Clears the owning project's cache (when there is one), the header texts
  // and numbers, the four dates and who saved the variable set read last.
  virtual void Close();
  // Connects to the path with the password (read-only when asked). False
  // without a connection or a path, or when the connection fails (reported
  // with the path when showMessages is set; the connect result keeps its code).
  virtual bool Open(bool readOnly, bool showMessages);
  // Closes the bound connection when it is open; true when one is bound.
  // While reads are held, a read-only connection stays open.
  virtual bool Disconnect();
  // While held, the read-only connection that a read opens stays open for
  // the reads after it (an export reads thousands of score sets one by
  // one); a write closes it before it connects, and so does the end of the
  // hold.
  void HoldReads(bool hold);
  // Reads the connected project into the cache (with headerOnly only its
  // header): Close, then the format's rows (LoadRows) and header
  // (LoadHeader). 0 when loaded, else the code of the reported database
  // error, and the cache and header are left empty. The base format reads
  // nothing.
  virtual int Load(CDbOdbcAccess* connection, bool showMessages, int headerOnly);
  // Close, the path replaced when one is given, connect read-only, Load;
  // true when Load gave 0. Disconnects after a connect.
  virtual bool Reload(const char* path, bool showMessages);
  // Reads the stored responses of parts firstPart..lastPart (1-based; 0 or
  // out of range: all 16) of one assessment into the run data (when
  // readArrays is set) and sets the task's per-part trial counts and dates.
  // users, when given, is emptied first and receives the user of each row
  // read where the format keeps one; fromHistory reads a format's history
  // rows. False on a failed connect or read.
  virtual bool ReadResponses(const std::string& testee, const std::string& model, CExpModelTask* task,
                             uint32_t assessment, int firstPart, int lastPart, std::vector<std::string>* users,
                             bool readArrays, bool fromHistory);
  // Reads one stored part into the run data from trial trialsSoFar on; the
  // number of responses taken, 0 when there is no such row, -1 on a failed
  // read (reported). users, when given, receives the part's user where the
  // format keeps one and the part has responses. The caller holds the
  // connection. The base format has no rows.
  int ReadResponseRow(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      int part, uint32_t serial, int trialsSoFar, std::vector<std::string>* users, bool readArrays,
                      bool fromHistory);
  // The stored score set of an assessment into set (emptied first): the
  // current row, or with a valid asOf the kept version saved at that date
  // (the one kept last when several were saved within that second, or the
  // one kept as version when it is not 0) where the format keeps versions
  // (the plain one keeps none: 0, nothing read). The number of variables,
  // 0 when no row matched, -1 on rejected keys or a failed read (reported;
  // the set stays empty).
  int ReadVariables(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                    const QelDateTime* asOf, StoredScoreSet& set, int64_t version = 0);
  // ReadVariables into the variable set read last, its two dates and its
  // user; the birth date, preference and sex of the row to the pointers
  // given.
  int ReadVariablesAsOf(const std::string& testee, const std::string& model, const std::string& code,
                        uint32_t assessment, const QelDateTime* asOf = nullptr, QelDateTime* dateBirth = nullptr,
                        int32_t* preference = nullptr, int32_t* sex = nullptr, int64_t version = 0);
  // The task of the model with the code into the slot (cleared first, bound
  // to its plug-in when read); the operator is told when it is missing.
  bool ReadTask(CExpModelTask* slot, const std::string& model, const std::string& code);

  // Told how far Load is: the table it reads (done of total tables) and,
  // in words, how many of its rows it has read. Loading goes on whatever
  // the report answers: a project is never half loaded. Empty: none told.
  void SetLoadProgress(const ProgressReport& report) { m_loadProgress = report; }

  // The project whose cache Load fills and Close clears; null for none.
  void SetProject(CProjectData* project) { m_project = project; }
  CProjectData* GetProject() const { return m_project; }
  CDbOdbcAccess* GetConnection() const { return m_connection; }

  void SetPath(const std::string& path) { m_path = path; }
  const std::string& GetPath() const { return m_path; }
  // A null password is empty; the password goes to the bound connection too.
  void SetPassword(const char* password);
  const std::string& GetPassword() const { return m_password; }
  // The file title of the path (no folder, no extension); empty without a path.
  std::string GetName() const;

  const std::string& GetOwner() const { return m_owner; }
  const std::string& GetOwnerComment() const { return m_comment; }
  const std::string& GetVersionText() const { return m_versionText; }
  int32_t GetVersionNumber() const { return m_versionNumber; }
  int32_t GetMinorVersion() const { return m_minorVersion; }
  int GetConnectResult() const { return m_connectResult; }
  // kNone after a write that stored (and before any write).
  WriteFailure GetWriteFailure() const { return m_writeFailure; }
  void ClearWriteFailure() { m_writeFailure = WriteFailure::kNone; }
  // While set, a write that finds the project busy or replaced does not
  // report it: its caller tells the operator and may try again.
  void SetCallerTellsBusy(bool on) { m_callerTellsBusy = on; }
  // The file's last-modification time at the last connect (now when it
  // could not be read).
  std::time_t GetFileTime() const { return m_fileTime; }

  // Binds the run data's four response arrays (16 parts each), its
  // score-variable count, variable values and attribute words; the
  // score-variable table is unbound. Null changes nothing.
  void AttachRunData(ITaskRunData* runData);
  // Binds the plug-in's score-variable table (what descriptors are packed
  // from). Null changes nothing.
  void SetVariableTable(const ITaskLibrary* record);
  int32_t* const* GetRespTypeParts() { return m_respTypeParts; }
  int32_t* const* GetRespTimeParts() { return m_respTimeParts; }
  int32_t* const* GetRespCodeParts() { return m_respCodeParts; }
  int32_t* const* GetProcTypeParts() { return m_procTypeParts; }

  // The variable set read last: neutral values (0, empty text, 9999.0)
  // outside it. Its size is that of its values.
  uint32_t GetVariableAttr(int i) const;
  std::string GetVariableName(int i) const;
  std::string GetVariableFormat(int i) const;
  std::string GetVariableLabel(int i) const;
  double GetVariableValue(int i) const;
  int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
  // Who saved the variable set read last (empty where the format keeps no user).
  const std::string& GetSavedByUser() const { return m_savedByUser; }
  const QelDateTime& GetAssessmentDate() const { return m_assessmentDate; }
  const QelDateTime& GetSavedDate() const { return m_savedDate; }
  const QelDateTime& GetRowDate() const { return m_rowDate; }
  const QelDateTime& GetLatestResponseDate() const { return m_latestResponseDate; }

  // The key check of every row operation: a path, and testee, model and
  // task code all given.
  bool CheckKeys(const std::string& testee, const std::string& model, const std::string& code) const;

  // One descriptor column of the score variables as stored: count x 20
  // bytes, zero-filled, written from the start (and grown when longer):
  // per variable 4 little-endian bytes of its attribute word, or its name,
  // format or label with a closing zero byte; an empty text for a variable
  // without a table row. At most 1500 variables.
  void PackVariableArray(DbBytes& out, int count, VariableColumn column) const;

 protected:
  // Makes a new project file at the path, protected from its first byte by
  // the password (none when null or empty) and given its name only when
  // complete; build makes its tables and first rows (false: reported, and
  // the new file is dropped). An existing file is left alone ("already
  // exists") unless replace is set, when the complete new file takes its
  // place. Messages only with showMessages: why it failed, or "<kind>
  // \"<path>\" succesfully created!".
  static bool CreateFile(const std::string& path, const char* password, bool replace, bool showMessages,
                         const char* kind, const std::function<bool(DaoDatabase&)>& build);

  // One stored part as a format's row holds it.
  struct StoredPart {
    QelDateTime date;
    int32_t responses = 0;
    // Who stored it, where the format keeps it.
    std::optional<std::string> user;
    DbBytes respType;
    DbBytes respTime;
    DbBytes respCode;
    DbBytes procType;
  };
  // What WriteResponses stores of a task's current part.
  struct PartRun {
    std::string code;
    uint32_t assessment = 0;
    size_t index = 0;     // the part's place in the run data
    uint32_t part = 0;    // the part's number, from 1
    uint32_t serial = 0;  // the slot's serial number (0 after Clear)
    int responses = 0;
    int variables = 0;
  };

  // The rows of the connected file into the cache (Load's work; the cache
  // may be null). Database errors leave as exceptions, with query naming
  // what was read last. The base format has none.
  virtual void LoadRows(CDbOdbcAccess& connection, std::string& query);
  // The header rows of the connected file, as LoadRows.
  virtual void LoadHeader(CDbOdbcAccess& connection, std::string& query);
  // ReadVariables' work on the emptied set.
  virtual int ReadScoreSet(const std::string& testee, const std::string& model, const std::string& code,
                           uint32_t assessment, const QelDateTime* asOf, int64_t version, StoredScoreSet& set);
  // Reads the row of the part (1-based) and serial number of the
  // assessment, from the format's history rows with fromHistory; false when
  // there is none. The connection is open; errors leave as exceptions, with
  // query naming what was read. The base format has no rows.
  virtual bool ReadStoredPart(const std::string& testee, const std::string& model, const std::string& code,
                              uint32_t assessment, uint32_t part, uint32_t serial, bool fromHistory, std::string& query,
                              StoredPart* row);
  // The run of the task's current part and its first variableCount
  // variables (at most 1500); false when it cannot be stored: a key
  // missing, no run data bound, or no current part.
  bool GetPartRun(const std::string& testee, const std::string& model, const CExpModelTask* task, int variableCount,
                  PartRun* run) const;
  // After a run was committed: its date as the dates of the variable set,
  // and in the cache (when there is one) the part's assessment entry and
  // the assessment's score set, written by user (null: none kept), with
  // the birth date, preference and sex given or, with useTesteeData, the
  // testee's.
  void CacheStoredRun(const std::string& testee, const std::string& model, const PartRun& run,
                      const QelDateTime& runDate, const char* user, bool useTesteeData, const QelDateTime& birthDate,
                      int32_t preference, int32_t sex);

  // A database error of an operation, reported with the path and the query;
  // the report's code.
  int Report(const DbException& e, const std::string& query, bool show) const;
  // "<what> \"<key>\" <state> in project\n\"<path>\"!"
  std::string RowText(const char* what, const std::string& key, const char* state) const;
  // "Task \"<code>\" (model \"<model>\")\nmissing in project \"<path>\"!"
  std::string TaskMissingText(const std::string& model, const std::string& code) const;
  // Connects for writing and runs work in one transaction, committed when
  // work returns true (rolled back otherwise). A database error is reported
  // with the query that work named last (a busy or replaced project not
  // while the caller tells it) and kept as the write failure. Disconnects;
  // true when committed.
  bool InWriteTransaction(const std::function<bool(std::string& query)>& work);
  // Connects for reading and runs work; a database error is reported with
  // the query that work named last. Disconnects; false when the connect or
  // the read failed.
  bool Reading(const std::function<void(std::string& query)>& work);
  // Inside a write transaction: adds (modify false) or changes (modify
  // true) the one row the record set is narrowed to, its columns set by
  // setColumns; a row that is there to add or missing to change is refused
  // and the operator told (false).
  bool PutOneRow(CRsOdbcAccess& rs, std::string& query, const char* what, const std::string& key, bool modify,
                 const std::function<void()>& setColumns);
  // PutOneRow in a transaction of its own; true when committed.
  bool WriteOneRow(CRsOdbcAccess& rs, const char* what, const std::string& key, bool modify,
                   const std::function<void()>& setColumns);
  // Opens the record set for reading, calls opened, then getColumns on its
  // row (the operator is told missing when there is none); without
  // getColumns only opened. True when a row was read.
  bool ReadOneRow(CRsOdbcAccess& rs, const std::string& missing, const std::function<void()>& opened,
                  const std::function<void()>& getColumns);
  // Reads the task row of the model and code into the slot (ReadTask's
  // work, the connection not yet open); false when none was read. The base
  // format has no rows.
  virtual bool ReadTaskRow(const std::string& model, const std::string& code, CExpModelTask* slot);

  // For Load, at each row read of a table: reports the table's first row
  // and then every kLoadReportRows-th.
  void ReportLoad(int table, int tables, const char* name, size_t row) const;
  static constexpr size_t kLoadReportRows = 4096;
  // A row handler for one table of Load: calls each, with every row it is
  // handed reported to ReportLoad first.
  template <class Each>
  auto Counted(int table, int tables, const char* name, Each each) const {
    return [this, table, tables, name, each, row = size_t{0}](const auto& r) mutable {
      ReportLoad(table, tables, name, row++);
      each(r);
    };
  }

  // Notes why a write did not store; false when the caller tells the
  // operator instead of the report.
  bool NoteWriteFailure(const DbException& e);
  // A write that did not store and noted no reason failed otherwise.
  void NoteWriteNotStored() {
    if (m_writeFailure == WriteFailure::kNone) m_writeFailure = WriteFailure::kOther;
  }
  // Whether the run data is bound (the arrays that writes read and reads fill).
  bool HasRunData() const { return m_respTypeParts[0] != nullptr; }
  // Row i of the bound score-variable table; null past it.
  const TaskVariableDef* ScoreVariableRow(int i) const;
  // Header texts from the loaded file; the version numbers from the version text.
  void SetOwner(const std::string& owner) { m_owner = owner; }
  void SetOwnerComment(const std::string& comment) { m_comment = comment; }
  void SetVersionText(const std::string& versionText);
  // The four response arrays of a row from part `part` of the run data (n
  // values each, nothing for 0). Rows of either format.
  template <class Row>
  void PackResponseColumns(Row& row, size_t part, int n) const;
  // A score row's variable count and its five variable columns from the run data.
  template <class Row>
  void PackScoreColumns(Row& row, int variables) const;
  // The first n variables of a score row's five variable columns.
  template <class Row>
  static std::vector<VariableRow> UnpackScoreColumns(const Row& row, int n);

  CProjectData* m_project = nullptr;
  CDbOdbcAccess* m_connection;
  ProgressReport m_loadProgress;
  std::string m_path;
  std::string m_password;
  std::string m_owner;
  std::string m_comment;
  std::string m_versionText;
  int32_t m_minorVersion = 0;
  int32_t m_versionNumber = 0;
  int m_connectResult = 0;
  std::time_t m_fileTime = 0;
  WriteFailure m_writeFailure = WriteFailure::kNone;
  bool m_callerTellsBusy = false;
  bool m_holdReads = false;
  bool m_readOnlyOpen = false;  // the connection this object opened is open, read-only

  int32_t* m_respTypeParts[kMaxParts] = {};
  int32_t* m_respTimeParts[kMaxParts] = {};
  int32_t* m_respCodeParts[kMaxParts] = {};
  int32_t* m_procTypeParts[kMaxParts] = {};
  const int32_t* m_scoreVariableCount = nullptr;
  const TaskVariableDef* m_scoreVariables = nullptr;
  uint32_t m_scoreVariableRows = 0;  // rows of the bound table: never read past them
  const double* m_variableValues = nullptr;
  const uint32_t* m_attributeWords = nullptr;

  QelDateTime m_savedDate;
  QelDateTime m_assessmentDate;
  QelDateTime m_rowDate;
  QelDateTime m_latestResponseDate;
  std::vector<VariableRow> m_variables;
  std::string m_savedByUser;
};

}  // namespace qel
