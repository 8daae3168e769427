/*
 * Reads and writes an audited project file, in which the rows written here carry the date and the
 * user that wrote them, and a row about to be overwritten can first be copied to its table's
 * history twin (the table named with kCfrHistorySuffix). Writers run inside InWriteTransaction.
 * They make sure the acting user is in the Users table, call KeepInHistory on a row before editing
 * it, and stamp the new row. Only after the transaction succeeds do they mirror the change into
 * the in-memory project cache m_project. LoadRows fills that cache from each table in key order,
 * and LoadHeader reads the creation header that BuildNewFile writes. Each step sets the shared
 * query text to the statement it is about to run, so a failure is reported against that statement.
 */
#include "project/ProjectDbCfr.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/Prompt.h"
#include "core/model/ExpModel.h"
#include "core/text/DateTimeText.h"
#include "db/Dao.h"
#include "db/DbException.h"
#include "db/DbOdbcAccess.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/cfr/CfrDaoRecordsets.h"
#include "db/cfr/CfrRecordsets.h"
#include "db/cfr/CfrTables.h"
#include "engine/library/ModelTaskBinding.h"
#include "project/ProjectData.h"
#include "project/ProjectDbSupport.h"
#include "project/TesteeFilter.h"
#include "project/TesteeInfo.h"
#include "project/TesteeTexts.h"

namespace qel {

using namespace projectdb;

namespace {

constexpr int kLoadTables = 8;  // the tables Load reads, for its progress
// Assessment number column, handed to PartFilter and AssessmentFilter so they select the rows of
// one assessment.
constexpr char kAssessmentColumn[] = "AssNo";
// Code numbers of the header rows in the project Strings table; LoadHeader dispatches on them, and
// the version row also carries two numbers.
constexpr int kHeaderUser = 1;
constexpr int kHeaderInstitute = 2;
constexpr int kHeaderComment = 3;
constexpr int kHeaderVersion = 4;
constexpr int kHeaderDate = 5;

// An audited project keeps who made each change: without a logged-in user
// the operator's save is refused, and told so.
bool HasActingUser(const std::string& id, const std::string& path) {
  // Only emptiness is checked here; whether the id is a registered user is settled later by
  // EnsureCurrentUser inside the transaction.
  if (!id.empty()) return true;
  ShowStop("Nobody is logged in: the audited project\n" + Quoted(path) +
           "\nstores changes only from a logged-in user!");
  return false;
}

// Appends a copy of the row a record set stands on to its table's history
// twin, dated and signed as the row was.
template <class Rs>
void KeepInHistory(CDbOdbc* connection, const Rs& current, std::string& query) {
  // The history twin is opened through the same record-set type, so its columns line up with the
  // current row. This must run before the caller's Edit, while current still holds the stored
  // values. query is left naming the history table, so a failure here is reported against it.
  // Passing current's own m_date and m_user keeps the replaced row's signature instead of the one
  // of the change being made.
  Rs kept(connection, kCfrHistorySuffix);
  query = kept.GetQueryText();
  OpenForAppending(kept);
  kept.AddNew();
  kept.UpdateFromRecord(current, current.m_date, current.m_user);
  kept.Close();
}

// The filter of a history list: each given key, compared as the file does.
DbFilter HistoryFilter(const std::string& testee, const std::string& model, const std::string& task) {
  // An empty key adds no condition, so three empty keys list the whole history table;
  // KeysMatchExactly then filters the listed rows again in code.
  DbFilter filter;
  if (!testee.empty()) filter.Equal("Testee", DbValue(testee));
  if (!model.empty()) filter.Equal("Model", DbValue(model));
  if (!task.empty()) filter.Equal("Task", DbValue(task));
  return filter;
}

// A listed history row matches each given key exactly, letter case included.
bool KeysMatchExactly(const std::string& testee, const std::string& model, const std::string& task,
                      const std::string& rowTestee, const std::string& rowModel, const std::string& rowTask) {
  // Example: asked for testee "Ann", a file that compares without case may also return a row of
  // "ANN"; "Ann" == "ANN" fails here and the row is dropped. An empty key accepts any row value.
  return (testee.empty() || testee == rowTestee) && (model.empty() || model == rowModel) &&
         (task.empty() || task == rowTask);
}

// A key as the file's text columns order it (ASCII letters in lower case).
std::string Lower(std::string text) {
  // Only A to Z change; other bytes, including those of multibyte letters, stay as they are, so
  // keys that differ only in non-ASCII letters are not folded.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Case folding for PatternMatches when the filter ignores case; like Lower, it changes only ASCII
// letters.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Whether a column matches a search pattern (empty: any).
bool PatternMatches(const std::string& pattern, const std::string& column, const CTesteeFilter& filter) {
  if (pattern.empty()) return true;
  const std::string p = filter.m_ignoreCase ? Upper(pattern) : pattern;
  const std::string c = filter.m_ignoreCase ? Upper(column) : column;
  // A whole match compares the full strings; otherwise the pattern must be a prefix. Pattern "Sm"
  // matches "Smith" but not "Asmith", and a column shorter than the pattern never matches because
  // compare then reports a difference.
  return filter.m_wholeMatch ? c == p : c.compare(0, p.size(), p) == 0;
}

// Maps the caller's testee info onto the record layout that UpdateFromItem writes; the info's
// comment goes to the description column, and ReadTestee maps it back the same way.
void TesteeItem(const CTesteeInfo& info, CTesteesRecord& item) {
  item.m_testee = info.m_testee;
  item.m_testeeCode = info.m_code;
  item.m_firstName = info.m_firstName;
  item.m_surname = info.m_surname;
  item.m_dateBirth = info.m_dateBirth;
  item.m_preference = info.m_preference;
  item.m_sex = info.m_sex;
  item.m_description = info.m_comment;
}

// Unpacks one task row (id, code, name, words, part trials, parameters) into a model slot through
// the projectdb helper; ReadModel and ReadTaskRow both use it.
void FillTaskSlot(const CTasksRecord& rs, CExpModelTask* slot) {
  projectdb::FillTaskSlot(slot, rs.m_taskId, rs.m_task, rs.m_taskName, rs.m_taskWords, rs.m_taskPartTrials,
                          rs.m_taskParam);
}

// The key columns of VariablesHistory with each kept version's number.
class KeptVariableKeys : public CQelRs4OdbcVariableS {
 public:
  // Built on the score-set record set bound to the history table, but with its column list cut
  // down to the key index's columns plus the history sequence, so listing versions does not fetch
  // the packed score arrays.
  explicit KeptVariableKeys(CDbOdbc* database)
      : CQelRs4OdbcVariableS(database, kCfrHistorySuffix, Columns(CfrVariablesDefinition())) {}
  // Binds exactly the fields ReadVariableHistory reads; m_seq, bound last, is the column that
  // Columns appends after the index columns.
  void DoFieldExchange(DbFieldExchange& fx) override {
    Exchange(fx, m_testee, m_model, m_task, m_assNo, m_dateAss, m_varNum, m_dateBirth, m_preference, m_sex, m_date,
             m_user, m_seq);
  }
  // History sequence number of the kept row; ReadVariableHistory returns it as the version that
  // ReadScoreSet accepts.
  int32_t m_seq = 0;

 private:
  // Takes the columns of VariablesKeysIndex from the variables table definition and appends the
  // history sequence field.
  static DaoColumns Columns(const DaoTableDefinition& variables) {
    DaoColumns columns = IndexColumns(variables, "VariablesKeysIndex");
    columns.push_back(&CfrHistorySequenceField());
    return columns;
  }
};

}  // namespace

CProjectDbCfr::CProjectDbCfr(CDbOdbcAccess* connection) : CProjectDb(connection) {}

CProjectDbCfr::~CProjectDbCfr() = default;

// Returns the name of the Strings table with the CFR project suffix, the table that BuildNewFile
// creates last and fills with the header.
std::string CProjectDbCfr::GetMarkerTableName() { return GetStringsTableName(kCfrProjectSuffix); }

void CProjectDbCfr::Close() {
  CProjectDb::Close();
  // The creation fields come from LoadHeader; clearing them keeps a file opened later from showing
  // this file's values.
  m_creationDate.clear();
  m_creationTime.clear();
  m_creationUser.clear();
}

// ---- creation and conversion -------------------------------------------------------

bool CProjectDbCfr::BuildNewFile(DaoDatabase& db, const CUserRecord& creator, const std::string& institute,
                                 const std::string& comment, bool withDefaultCode) {
  // In this order: every relation's primary table before its foreign table.
  const bool created = CreateTableTesteeCodes(&db) && CreateTableTestees(&db, std::string()) &&
                       CreateTableTestees(&db, kCfrHistorySuffix) && CreateTableModels(&db) && CreateTableTasks(&db) &&
                       CreateTableResponses(&db, std::string()) && CreateTableResponses(&db, kCfrHistorySuffix) &&
                       CreateTableVariables(&db, std::string()) && CreateTableVariables(&db, kCfrHistorySuffix) &&
                       CreateTableUsers(&db) && CreateTableStrings(&db, kCfrProjectSuffix);
  if (!created) return false;  // reported
  // Only a new file may get the default testee code; ConvertFromPlain passes false because its
  // codes come from the plain project.
  if (withDefaultCode) {
    CQelRs4DaoTesteeCode codes(&db);
    codes.AddDefaultCode(QelDateTime(), creator.m_id);
  }
  // The creator becomes the first user, signed as added by itself, so rows written later can name
  // a user that exists.
  CQelRs4DaoUsers users(&db);
  users.AddUser(creator, creator.m_id);
  // The header goes into the suffixed Strings table, one row per code number, which LoadHeader
  // reads back.
  CQelRs4DaoStrings header(&db);
  header.SetSuffix(kCfrProjectSuffix);
  header.WriteHeader(creator, institute, comment);
  return true;
}

bool CProjectDbCfr::CreateProjectFile(const std::string& path, const CUserRecord& creator, const std::string& institute,
                                      const std::string& comment, const char* password, bool withDefaultCode,
                                      bool showMessages, bool replace) {
  // CreateFile gets the builder as a callback; its captures refer to this call's arguments, which
  // live until CreateFile returns.
  return CreateFile(path, password, replace, showMessages, "Project (CFR compliant)",
                    [&](DaoDatabase& db) { return BuildNewFile(db, creator, institute, comment, withDefaultCode); });
}

bool CProjectDbCfr::ConvertFromPlain(CDbOdbcAccess* plain, const std::string& cfrPath, const CUserRecord& user,
                                     const std::string& institute, const std::string& comment, const char* password,
                                     const QelDateTime& testeeDate, const ProgressReport& progress) {
  // Without a source, a target path or a signing user, nothing is attempted and no message is
  // shown.
  if (!plain || cfrPath.empty() || user.m_id.empty()) return false;
  // A null password becomes an empty key string.
  const std::string key = password ? password : "";
  // Alive while errors are reported: they name the new file by its path.
  DaoDatabase db;
  try {
    db.Create(cfrPath, key, true);
    if (!BuildNewFile(db, user, institute, comment, false)) return false;  // reported; nothing stays
    // The copy works on the new file under its temporary name; it gets the
    // final name only after the copy and the check of its relations.
    db.Connection().Close();
    CDbOdbcAccess connection;
    connection.SetPassword(key);
    // A second project object on the new file does the copy, so the rows go through the audited
    // record sets with their date and user columns.
    CProjectDbCfr target(&connection);
    target.SetPath(db.GetWorkingPath());
    target.SetPassword(key.c_str());
    // Stopped (progress said so) or failed: the new file is dropped.
    if (!target.CopyFromPlain(plain, testeeDate, user.m_id, progress)) return false;
    {
      // Every row names rows that exist: the engine checks each write, and
      // this is the last word before the file is put in place.
      SqliteConnection check;
      // Opened on the working path again after the ODBC copy has finished, so the check sees each
      // copied row.
      check.Open(db.GetWorkingPath(), key, true);
      // SQLite returns one row per broken reference, with column 0 naming the table that holds it
      // and column 2 the table it points to; no row means no reference is broken.
      SqliteStatement orphans(check, "PRAGMA foreign_key_check");
      if (orphans.Step()) {
        ShowStop("Project\n" + Quoted(cfrPath) + "\nnot converted: a row of table " + orphans.ColumnText(0) +
                 " names a missing row of table " + orphans.ColumnText(2) + "!");
        return false;
      }
    }
    db.Complete();
  } catch (const DaoException& e) {
    // Either kind of failure is reported here and turns into false before Complete is reached.
    ReportDaoException(&e, "Project converting", true, cfrPath, false);
    return false;
  } catch (const DbException& e) {
    ReportDBException(&e, cfrPath, std::string(), true);
    return false;
  }
  return true;
}

bool CProjectDbCfr::CopyFromPlain(CDbOdbcAccess* plain, const QelDateTime& testeeDate, const std::string& user,
                                  const ProgressReport& progress) {
  if (!plain || user.empty()) return false;
  // One timestamp for the copied rows of this run, so the rows of one conversion share their date.
  const QelDateTime now = CurrentLocalDateTime();
  // Testees may be given their own date; an invalid date falls back to now.
  const QelDateTime testees = testeeDate.IsValid() ? testeeDate : now;
  // Table step of the six, with the rows copied of it so far.
  constexpr size_t kTables = 6;
  // Builds the per-table progress callback. Without a caller callback it returns an empty one;
  // otherwise it turns a row count into a message such as "Copying the testees: 120 rows" at step
  // 1 of 6. progress is captured by reference, which holds because each callback is used inside
  // this call.
  const auto step = [&](size_t table, const char* what) -> ProgressReport {
    if (!progress) return {};
    return [&progress, table, what](const std::string&, size_t rows, size_t) {
      return progress(std::string("Copying the ") + what + ": " + std::to_string(rows) + " rows", table, kTables);
    };
  };
  // All six tables are copied in one write transaction. Codes precede testees and models precede
  // tasks, so the primary table comes before the one that names it; each step first sets query so
  // a failure is reported against that table.
  return InWriteTransaction([&](std::string& query) {
    CQelRs4OdbcTesteeCode codes(m_connection);
    query = codes.GetQueryText();
    if (!codes.CopyFromPlain(plain, now, user, step(0, "testee codes"))) return false;
    CQelRs4OdbcTestee testeeRows(m_connection);
    query = testeeRows.GetQueryText();
    if (!testeeRows.CopyFromPlain(plain, testees, user, step(1, "testees"))) return false;
    CQelRs4OdbcModel models(m_connection);
    query = models.GetQueryText();
    if (!models.CopyFromPlain(plain, now, user, step(2, "models"))) return false;
    CQelRs4OdbcTask tasks(m_connection);
    query = tasks.GetQueryText();
    if (!tasks.CopyFromPlain(plain, now, user, step(3, "tasks"))) return false;
    CQelRs4OdbcResponse responses(m_connection);
    query = responses.GetQueryText();
    if (!responses.CopyFromPlain(plain, now, user, step(4, "responses"))) return false;
    CQelRs4OdbcVariable variables(m_connection);
    query = variables.GetQueryText();
    if (!variables.CopyFromPlain(plain, now, user, step(5, "score sets"))) return false;
    // The last report shows step 6 of 6, and its result is the lambda's result, so a stop
    // requested here fails the copy like one requested during a table.
    return ReportProgress(progress, "Checking the copy", kTables, kTables);
  });
}

// ---- load ------------------------------------------------------------------------

void CProjectDbCfr::LoadRows(CDbOdbcAccess& connection, std::string& query) {
  // Without a project cache there is nothing to fill and no table is read.
  CProjectData* cache = m_project;
  if (!cache) return;
  // Marks the cache as holding audited content before any row is added to it.
  cache->SetCfrContent(true);
  CQelRs4OdbcTesteeCode codes(&connection);
  // Each ReadEveryRow reads its table in the order of the given columns and calls the row function
  // per row, and Counted reports progress as step n of kLoadTables (0 to 7). Rows with an empty
  // key are skipped.
  ReadEveryRow(codes, {"TesteeCode"}, query,
               Counted(0, kLoadTables, "testee codes", [&](const CQelRs4OdbcTesteeCode& c) {
                 if (c.m_testeeCode.empty()) return;
                 cache->AddTesteeCode(c.m_testeeCode, c.m_comment.c_str(), c.m_description.c_str(), c.m_date, c.m_user);
               }));

  CQelRs4OdbcTestee testees(&connection);
  ReadEveryRow(testees, {"Testee"}, query, Counted(1, kLoadTables, "testees", [&](const CQelRs4OdbcTestee& t) {
                 if (t.m_testee.empty()) return;
                 // An audited project's cache keeps who wrote the row where a plain one keeps its comment: the
                 // lists, the tree and the change histories show it as the row's user.
                 cache->AddTestee(t.m_testee, t.m_testeeCode, t.m_firstName, t.m_surname, t.m_dateBirth, t.m_preference,
                                  t.m_sex, t.m_user.c_str(), t.m_date);
               }));
  // Each testee's kept rows, oldest first: the cache puts each in front.
  CQelRs4OdbcTestee history(&connection, kCfrHistorySuffix);
  // Sorted by testee, then date, then history sequence; the sequence orders two versions saved
  // with the same date.
  ReadEveryRow(history, {"Testee", "Date", kCfrHistorySequence}, query,
               Counted(2, kLoadTables, "testees' kept rows", [&](const CQelRs4OdbcTestee& h) {
                 cache->AddTesteeChange(h.m_testee.c_str(), h.m_dateBirth, h.m_preference, h.m_user.c_str(), h.m_date);
               }));

  CQelRs4OdbcModel models(&connection);
  // Models and tasks are opened by hand rather than through ReadEveryRow, because the two record
  // sets are walked side by side.
  models.m_sort = {"Model"};
  query = models.GetQueryText();
  OpenForReading(models);
  CQelRs4OdbcTask tasks(&connection);
  tasks.m_sort = {"Model", "Task"};
  query = tasks.GetQueryText();
  OpenForReading(tasks);
  // Both sorted by model: the tasks are walked beside the models.
  for (size_t row = 0; !models.IsEOF(); models.MoveNext()) {
    // Step 3 reports the running count of model rows, skipped rows included.
    ReportLoad(3, kLoadTables, "models", row++);
    if (models.m_model.empty()) continue;
    CModelData* model =
        cache->AddModel(models.m_model, models.m_version, models.m_versionStr, models.m_user.c_str(), models.m_date);
    // The merge compares lower-cased names, the order of the file's text columns, so model "Alpha"
    // takes the tasks of rows named "alpha" as well.
    const std::string key = Lower(models.m_model);
    while (!tasks.IsEOF() && Lower(tasks.m_model) < key) tasks.MoveNext();
    for (; !tasks.IsEOF() && Lower(tasks.m_model) == key; tasks.MoveNext()) {
      // When AddModel gives no model, the matching tasks are still consumed, so they are not taken
      // for the next model.
      if (model) model->AddTask(static_cast<uint32_t>(tasks.m_taskId), tasks.m_task, tasks.m_taskName);
    }
  }
  models.Close();
  tasks.Close();

  CQelRs4OdbcResponseS responses(&connection);
  ReadEveryRow(responses, {"Testee", "Model", "Task", "AssNo", "PartNo"}, query,
               Counted(4, kLoadTables, "responses", [&](const CResponsesKeyRecord& r) {
                 // Rows with an empty key or an assessment number below 1 are skipped; a negative
                 // response count is passed as 0.
                 if (r.m_testee.empty() || r.m_model.empty() || r.m_task.empty() || r.m_assNo <= 0) return;
                 cache->AddAssessment(r.m_testee.c_str(), r.m_model.c_str(), r.m_task.c_str(),
                                      static_cast<uint32_t>(r.m_assNo), r.m_partNo, r.m_datePart,
                                      static_cast<uint32_t>(std::max(r.m_respNum, 0)), r.m_user.c_str());
               }));
  // Counted only once all responses are in the cache.
  cache->CountAssessments();

  CQelRs4OdbcVariableS variables(&connection);
  ReadEveryRow(variables, {"Testee", "Model", "Task", "AssNo"}, query,
               Counted(5, kLoadTables, "score sets", [&](const CVariablesKeyRecord& v) {
                 if (v.m_testee.empty() || v.m_model.empty() || v.m_task.empty() || v.m_assNo <= 0) return;
                 // The score count is clamped to 0..kMaxVariables before it reaches the cache.
                 cache->AddScore(v.m_testee.c_str(), v.m_model.c_str(), v.m_task.c_str(),
                                 static_cast<uint32_t>(v.m_assNo), v.m_dateAss, false, v.m_dateBirth, v.m_preference,
                                 v.m_sex, static_cast<uint32_t>(std::clamp(v.m_varNum, 0, kMaxVariables)),
                                 v.m_user.c_str(), v.m_date);
               }));
  CQelRs4OdbcVariableS kept(&connection, kCfrHistorySuffix);
  // Kept score sets are read after the current ones, sorted so that the versions of an assessment
  // come oldest first.
  ReadEveryRow(kept, {"Testee", "Model", "Task", "AssNo", "Date", kCfrHistorySequence}, query,
               Counted(6, kLoadTables, "kept score sets", [&](const CVariablesKeyRecord& v) {
                 if (v.m_testee.empty() || v.m_model.empty() || v.m_task.empty() || v.m_assNo <= 0) return;
                 cache->AddScoreChange(v.m_testee.c_str(), v.m_model.c_str(), v.m_task.c_str(),
                                       static_cast<uint32_t>(v.m_assNo), v.m_dateBirth, v.m_dateAss, v.m_user.c_str(),
                                       v.m_date);
               }));
  // Counting and the search for outdated scores need both the current and the kept score sets
  // loaded, so they run after both reads.
  cache->CountScores();
  cache->FindOutdatedScores();

  CQelRs4OdbcUsers users(&connection);
  // Users are read unsorted; each row with an id is copied field by field into a CUserRecord and
  // handed to SetUser.
  ReadEveryRow(users, {}, query, Counted(7, kLoadTables, "users", [&](const CQelRs4OdbcUsers& u) {
                 if (u.m_id.empty()) return;
                 CUserRecord user;
                 user.m_id = u.m_id;
                 user.m_password = u.m_pwd;
                 user.m_type = u.m_type;
                 user.m_firstName = u.m_fname;
                 user.m_surname = u.m_sname;
                 user.m_registered = u.m_registered;
                 user.m_institute = u.m_institute;
                 user.m_comment = u.m_comment;
                 cache->SetUser(user);
               }));
}

void CProjectDbCfr::LoadHeader(CDbOdbcAccess& connection, std::string& query) {
  CQelRs4OdbcStrings header(&connection, kCfrProjectSuffix);
  // Each header row is read, and its code number picks the field it sets; unknown codes are
  // ignored, and a later row with the same code overwrites an earlier one.
  ReadEveryRow(header, {}, query, [&](const CQelRs4OdbcStrings& row) {
    switch (row.m_codeNumber) {
      case kHeaderUser:
        m_creationUser = row.m_string1;
        break;
      case kHeaderInstitute:
        SetOwner(row.m_string1);
        break;
      case kHeaderComment:
        SetOwnerComment(row.m_string1);
        break;
      case kHeaderVersion:
        SetVersionText(row.m_string1);
        // The version row also carries the major and minor version numbers in its number columns.
        m_versionNumber = row.m_number1;
        m_minorVersion = row.m_number2;
        break;
      case kHeaderDate:
        // Date and time come as two text columns and are kept as text.
        m_creationDate = row.m_string1;
        m_creationTime = row.m_string2;
        break;
      default:
        break;
    }
  });
}

// ---- responses and scores ---------------------------------------------------------

bool CProjectDbCfr::EnsureCurrentUser(const CUserRecord& user, bool* userAdded) {
  // Fails without an open connection or a user id.
  if (!m_connection || !m_connection->IsOpen() || user.m_id.empty()) return false;
  // A user that the cache already knows needs no database read.
  if (m_project && m_project->IsUser(user.m_id.c_str())) return true;
  // A user that another program added meanwhile is there already.
  CQelRs4OdbcUsers users(m_connection);
  users.m_filter.Equal("Id", DbValue(user.m_id));
  // The table is read rather than trusting the cache, so a user added by another program is not
  // added twice.
  OpenForReading(users);
  const bool there = !users.IsEOF();
  users.Close();
  if (there) return true;
  // The id filter is cleared before the same record set adds the row.
  users.m_filter.Clear();
  if (!users.AddUser(user, user.m_id)) return false;
  // userAdded is only ever set to true here; callers reset it themselves before the transaction.
  if (userAdded) *userAdded = true;
  return true;
}

bool CProjectDbCfr::WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task,
                                   const CUserRecord& user, bool* userAdded, int variableCount,
                                   const QelDateTime& dateBirth, int32_t preference, int32_t sex,
                                   const QelDateTime& runDate, bool* newAssessment) {
  // Both outputs start false, so a failure leaves them false.
  if (userAdded) *userAdded = false;
  if (newAssessment) *newAssessment = false;
  PartRun run;
  // GetPartRun gathers the run data used below (task code, assessment, part, serial, responses,
  // variables). Without it or without a user id nothing is written, and unlike the testee and
  // model writers, a missing user gives no message.
  if (!GetPartRun(testee, model, task, variableCount, &run) || user.m_id.empty()) return false;
  bool added = false;
  bool newRow = false;
  // The score set a part stored again replaces: kept in the history.
  bool scoresKept = false;
  // Date and signature of the replaced score set, used for the cache's change list after the
  // transaction.
  CVariablesKeyRecord old;
  const bool ok = InWriteTransaction([&](std::string& query) {
    // query names the users table first, so a failure in EnsureCurrentUser is reported against it.
    query = kCfrTableUsers;
    if (!EnsureCurrentUser(user, &added)) return false;

    CQelRs4OdbcResponse responses(m_connection);
    // Selects this part's response row by testee, model, task code, assessment, part and serial.
    responses.m_filter = PartFilter(kAssessmentColumn, testee, model, run.code, run.assessment, run.part, run.serial);
    query = responses.GetQueryText();
    OpenForWriting(responses);
    const bool partStoredBefore = !responses.IsEOF();
    // A part stored again is copied to history before Edit changes the record set.
    if (partStoredBefore) {
      KeepInHistory(m_connection, responses, query);
      responses.Edit();
    } else {
      responses.AddNew();
    }
    // query is set back to the responses table after KeepInHistory left it naming the history
    // table.
    query = responses.GetQueryText();
    responses.m_testee = testee;
    responses.m_model = model;
    responses.m_task = run.code;
    responses.m_assNo = static_cast<int32_t>(run.assessment);
    responses.m_partNo = static_cast<int32_t>(run.part);
    responses.m_serNo = static_cast<int32_t>(run.serial);
    // The run date stamps both the part and the row's saved date, unlike WriteVariables, which
    // uses the current time.
    responses.m_datePart = runDate;
    responses.m_respNum = run.responses;
    responses.m_dateBirth = dateBirth;
    responses.m_preference = preference;
    responses.m_sex = sex;
    // Fills the packed response columns from the run data, given its index and its response count.
    PackResponseColumns(responses, run.index, run.responses);
    responses.m_date = runDate;
    responses.m_user = user.m_id;
    responses.m_attributes = 0;
    responses.Update();
    responses.Close();

    CQelRs4OdbcVariable rows(m_connection);
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, run.code, run.assessment);
    query = rows.GetQueryText();
    OpenForWriting(rows);
    // No score row yet means this part opens a new assessment; newRow becomes the newAssessment
    // output.
    newRow = rows.IsEOF();
    if (newRow) {
      rows.AddNew();
    } else {
      // Scores of a part stored again are kept; a further part of an
      // assessment being built up only completes them.
      if (partStoredBefore) {
        // Example: part 1 of assessment 3, stored the first time, adds both rows. Part 2 adds its
        // response row and edits the score row without history. Storing part 1 again keeps both
        // old rows in history and sets scoresKept.
        KeepInHistory(m_connection, rows, query);
        scoresKept = true;
        old.m_dateAss = rows.m_dateAss;
        old.m_dateBirth = rows.m_dateBirth;
        old.m_date = rows.m_date;
        old.m_user = rows.m_user;
      }
      rows.Edit();
    }
    query = rows.GetQueryText();
    rows.m_testee = testee;
    rows.m_model = model;
    rows.m_task = run.code;
    rows.m_assNo = static_cast<int32_t>(run.assessment);
    // The assessment date becomes this run's date on each part stored, so it follows the latest
    // part.
    rows.m_dateAss = runDate;
    rows.m_dateBirth = dateBirth;
    rows.m_preference = preference;
    rows.m_sex = sex;
    PackScoreColumns(rows, run.variables);
    rows.m_date = runDate;
    rows.m_user = user.m_id;
    rows.m_attributes = 0;
    rows.Update();
    return true;
  });
  if (!ok) return false;
  // Outputs and cache change only after the transaction has succeeded.
  if (userAdded) *userAdded = added;
  if (newAssessment) *newAssessment = newRow;
  // The replaced set is listed in the cache under its old dates and user, matching the history row
  // written above.
  if (scoresKept && m_project) {
    m_project->AddScoreChange(testee.c_str(), model.c_str(), run.code.c_str(), run.assessment, old.m_dateBirth,
                              old.m_dateAss, old.m_user.c_str(), old.m_date);
  }
  // Updates the cache's assessment and scores for this run.
  CacheStoredRun(testee, model, run, runDate, user.m_id.c_str(), false, dateBirth, preference, sex);
  if (added && m_project) m_project->AddUser(&user);
  return true;
}

bool CProjectDbCfr::WriteVariables(const std::string& testee, const std::string& model, const std::string& code,
                                   uint32_t assessment, const CUserRecord& user, bool* userAdded, int variableCount,
                                   const QelDateTime& dateBirth, int32_t preference, int32_t sex) {
  if (userAdded) *userAdded = false;
  // Besides valid keys, run data must be present; a missing user id fails here without a message.
  if (!CheckKeys(testee, model, code) || !HasRunData() || user.m_id.empty()) return false;
  // Out-of-range counts are clamped; for example, -2 becomes 0.
  const int variables = std::clamp(variableCount, 0, kMaxVariables);
  // The save date is the current time, not a run date.
  const QelDateTime now = CurrentLocalDateTime();
  bool added = false;
  CVariablesKeyRecord old;
  const bool ok = InWriteTransaction([&](std::string& query) {
    query = kCfrTableUsers;
    if (!EnsureCurrentUser(user, &added)) return false;
    CQelRs4OdbcVariable rows(m_connection);
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, code, assessment);
    query = rows.GetQueryText();
    OpenForWriting(rows);
    // Only the scores of an assessment that has stored scores are rewritten.
    if (rows.IsEOF()) return false;
    // The existing row is copied to history before it is rewritten, and its dates and signature
    // are remembered for the cache.
    KeepInHistory(m_connection, rows, query);
    old.m_dateAss = rows.m_dateAss;
    old.m_dateBirth = rows.m_dateBirth;
    old.m_date = rows.m_date;
    old.m_user = rows.m_user;
    query = rows.GetQueryText();
    // Keys and assessment date stay; only the testee details, scores, save date and signature
    // change.
    rows.Edit();
    rows.m_dateBirth = dateBirth;
    rows.m_preference = preference;
    rows.m_sex = sex;
    PackScoreColumns(rows, variables);
    rows.m_date = now;
    rows.m_user = user.m_id;
    rows.m_attributes = 0;
    rows.Update();
    return true;
  });
  if (!ok) return false;
  if (userAdded) *userAdded = added;
  // m_savedDate and m_assessmentDate report the new save time and the assessment date, which is
  // left unchanged.
  m_savedDate = now;
  m_assessmentDate = old.m_dateAss;
  if (m_project) {
    m_project->AddScoreChange(testee.c_str(), model.c_str(), code.c_str(), assessment, old.m_dateBirth, old.m_dateAss,
                              old.m_user.c_str(), old.m_date);
    // The cache gets the old assessment date, which is the one the rewritten row still holds.
    m_project->UpdateScore(testee.c_str(), model.c_str(), code.c_str(), assessment, old.m_dateAss, false, dateBirth,
                           preference, sex, static_cast<uint32_t>(variables), user.m_id.c_str(), now);
    if (added) m_project->AddUser(&user);
  }
  return true;
}

bool CProjectDbCfr::ReadStoredPart(const std::string& testee, const std::string& model, const std::string& code,
                                   uint32_t assessment, uint32_t part, uint32_t serial, bool fromHistory,
                                   std::string& query, StoredPart* row) {
  // The same record-set type reads the current table or, with fromHistory, its history twin.
  CQelRs4OdbcResponse rs(m_connection, fromHistory ? kCfrHistorySuffix : "");
  rs.m_filter = PartFilter(kAssessmentColumn, testee, model, code, assessment, part, serial);
  query = rs.GetQueryText();
  // row must not be null; it is written only when a row is found, and of several kept versions of
  // a part, the first row the file returns is taken.
  OpenForReading(rs);
  if (rs.IsEOF()) return false;
  row->date = rs.m_datePart;
  row->responses = rs.m_respNum;
  row->user = rs.m_user;
  // The arrays are moved out of the record set, which is not read again.
  row->respType = std::move(rs.m_respType);
  row->respTime = std::move(rs.m_respTime);
  row->respCode = std::move(rs.m_respCode);
  row->procType = std::move(rs.m_procType);
  return true;
}

int CProjectDbCfr::ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                                       std::vector<AssessmentRow>& kept) {
  // kept is emptied first; the result is its size, or -1 when Reading reports a failure.
  kept.clear();
  const bool read = Reading([&](std::string& query) {
    CQelRs4OdbcResponseS rows(m_connection, kCfrHistorySuffix);
    rows.m_filter = HistoryFilter(testee, model, task);
    // Sorted by key, part, date and history sequence, so each part's versions come oldest first.
    rows.m_sort = {"Testee", "Model", "Task", "AssNo", "PartNo", "Date", kCfrHistorySequence};
    query = rows.GetQueryText();
    OpenForReading(rows);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      if (!KeysMatchExactly(testee, model, task, rows.m_testee, rows.m_model, rows.m_task)) continue;
      kept.push_back({.testee = rows.m_testee,
                      .model = rows.m_model,
                      .task = rows.m_task,
                      .assessment = static_cast<uint32_t>(rows.m_assNo),
                      .part = rows.m_partNo,
                      .date = rows.m_datePart,
                      .responseCount = static_cast<uint32_t>(rows.m_respNum),
                      .user = rows.m_user});
    }
  });
  return read ? static_cast<int>(kept.size()) : -1;
}

int CProjectDbCfr::ReadScoreSet(const std::string& testee, const std::string& model, const std::string& code,
                                uint32_t assessment, const QelDateTime* asOf, int64_t version, StoredScoreSet& set) {
  // Invalid keys give -1, as a failed read does; an assessment with no matching row gives 0 and
  // leaves set untouched.
  if (!CheckKeys(testee, model, code)) return -1;
  // A valid asOf or a positive version reads from the history; otherwise the current row is read.
  const bool fromHistory = (asOf && asOf->IsValid()) || version > 0;
  int count = 0;
  const bool read = Reading([&](std::string& query) {
    CQelRs4OdbcVariable rows(m_connection, fromHistory ? kCfrHistorySuffix : "");
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, code, assessment);
    if (fromHistory) {
      // The version kept last at that moment (Date, then Seq), or the one asked for.
      if (version > 0) {
        rows.m_filter.Equal(kCfrHistorySequence, DbValue(version));
      } else {
        rows.m_filter.Equal("Date", DbValue(*asOf));
      }
      // Sorting by sequence lets the loop below end on the highest sequence among the matches.
      rows.m_sort = {kCfrHistorySequence};
    }
    query = rows.GetQueryText();
    OpenForReading(rows);
    if (rows.IsEOF()) return;
    // The last row read wins: for the history that is the highest sequence with that date, while
    // the current table is read unsorted.
    CVariablesRecord found = rows;
    for (rows.MoveNext(); !rows.IsEOF(); rows.MoveNext()) found = rows;
    // The stored count is clamped before unpacking, so an out-of-range count of, say, 5000 is cut
    // to kMaxVariables and a negative one to 0.
    const int n = std::clamp(found.m_varNum, 0, kMaxVariables);
    set.variables = UnpackScoreColumns(found, n);
    set.assessmentDate = found.m_dateAss;
    set.savedDate = found.m_date;
    set.user = found.m_user;
    set.birthDate = found.m_dateBirth;
    set.preference = found.m_preference;
    set.sex = found.m_sex;
    count = n;
  });
  return read ? count : -1;
}

int CProjectDbCfr::ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                                       std::vector<ScoreSetRow>& kept) {
  kept.clear();
  const bool read = Reading([&](std::string& query) {
    // The key columns and Seq, without the arrays.
    KeptVariableKeys rows(m_connection);
    rows.m_filter = HistoryFilter(testee, model, task);
    // Same ordering as the response history: per assessment, versions oldest first.
    rows.m_sort = {"Testee", "Model", "Task", "AssNo", "Date", kCfrHistorySequence};
    query = rows.GetQueryText();
    OpenForReading(rows);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      if (!KeysMatchExactly(testee, model, task, rows.m_testee, rows.m_model, rows.m_task)) continue;
      kept.push_back({.testee = rows.m_testee,
                      .model = rows.m_model,
                      .task = rows.m_task,
                      .assessment = static_cast<uint32_t>(rows.m_assNo),
                      .assessmentDate = rows.m_dateAss,
                      .variableCount = static_cast<uint32_t>(rows.m_varNum),
                      .user = rows.m_user,
                      .savedDate = rows.m_date,
                      .version = rows.m_seq});
    }
  });
  return read ? static_cast<int>(kept.size()) : -1;
}

// ---- testees and testee codes ------------------------------------------------------

bool CProjectDbCfr::WriteTestee(const CTesteeInfo& record, const CUserRecord& user, bool* userAdded, bool modify,
                                bool keepHistory) {
  if (userAdded) *userAdded = false;
  // A testee name is required, and a missing user stops with a message before any database work.
  if (record.m_testee.empty() || !HasActingUser(user.m_id, m_path)) return false;
  const QelDateTime now = CurrentLocalDateTime();
  bool added = false;
  bool kept = false;
  CTesteesRecord old;
  const bool ok = InWriteTransaction([&](std::string& query) {
    query = kCfrTableUsers;
    if (!EnsureCurrentUser(user, &added)) return false;
    CQelRs4OdbcTestee rows(m_connection);
    rows.m_filter.Equal("Testee", DbValue(record.m_testee));
    query = rows.GetQueryText();
    OpenForWriting(rows);
    // modify picks the case: adding an existing testee and changing a missing one both stop with a
    // message and write nothing.
    if (!rows.IsEOF()) {
      if (!modify) {
        ShowStop(RowText("Testee", record.m_testee, "exists"));
        return false;
      }
      // History is kept only when the caller asks for it; old then holds the replaced row for the
      // cache.
      if (keepHistory) {
        KeepInHistory(m_connection, rows, query);
        old = rows;
        kept = true;
      }
      rows.Edit();
    } else {
      if (modify) {
        ShowStop(RowText("Testee", record.m_testee, "missing"));
        return false;
      }
      rows.AddNew();
    }
    query = rows.GetQueryText();
    CTesteesRecord item;
    TesteeItem(record, item);
    // UpdateFromItem writes the fields and stamps the row with now and the user.
    rows.UpdateFromItem(item, now, user.m_id);
    return true;
  });
  if (!ok) return false;
  if (userAdded) *userAdded = added;
  if (m_project) {
    if (kept) {
      m_project->AddTesteeChange(old.m_testee.c_str(), old.m_dateBirth, old.m_preference, old.m_user.c_str(),
                                 old.m_date);
    }
    // As in LoadRows, the cache is given the user id where a plain project keeps the comment.
    m_project->SetTestee(record.m_testee, record.m_code, record.m_firstName, record.m_surname, record.m_dateBirth,
                         record.m_preference, record.m_sex, user.m_id.c_str(), now);
    if (added) m_project->AddUser(&user);
  }
  return true;
}

bool CProjectDbCfr::ReadTestee(const std::string& name, CTesteeInfo* record) {
  if (!record) return false;
  // Cleared first, so a missing testee leaves an empty record.
  record->Clear();
  if (name.empty()) return false;
  CQelRs4OdbcTestee rows(m_connection);
  rows.m_filter.Equal("Testee", DbValue(name));
  // The "missing" text is handed to ReadOneRow for the case where no row matches; the lambda
  // copies the row into the record.
  return ReadOneRow(rows, RowText("Testee", name, "missing"), nullptr, [&] {
    record->m_testee = rows.m_testee;
    record->m_code = rows.m_testeeCode;
    record->m_firstName = rows.m_firstName;
    record->m_surname = rows.m_surname;
    record->m_dateBirth = rows.m_dateBirth;
    record->m_preference = rows.m_preference;
    record->m_sex = rows.m_sex;
    record->m_comment = rows.m_description;
  });
}

int CProjectDbCfr::ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& kept) {
  // Reads the whole history table, sorted, and applies the filter in code.
  kept.clear();
  const bool read = Reading([&](std::string& query) {
    CQelRs4OdbcTestee rows(m_connection, kCfrHistorySuffix);
    rows.m_sort = {"Testee", "Date", kCfrHistorySequence};
    query = rows.GetQueryText();
    OpenForReading(rows);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      if (filter) {
        // A names list takes precedence: a row is kept only when its testee name is in the list,
        // compared exactly. Without names, the testee, code and surname patterns must all match,
        // and an empty pattern accepts any value.
        if (!filter->m_names.empty()) {
          if (std::find(filter->m_names.begin(), filter->m_names.end(), rows.m_testee) == filter->m_names.end()) {
            continue;
          }
        } else if (!PatternMatches(filter->m_testee, rows.m_testee, *filter) ||
                   !PatternMatches(filter->m_code, rows.m_testeeCode, *filter) ||
                   !PatternMatches(filter->m_surname, rows.m_surname, *filter)) {
          continue;
        }
      }
      kept.push_back({.testee = rows.m_testee,
                      .code = rows.m_testeeCode,
                      .firstName = rows.m_firstName,
                      .surname = rows.m_surname,
                      .birthDate = rows.m_dateBirth,
                      .handednessSex = FormatHandednessSex(rows.m_preference, rows.m_sex),
                      .user = rows.m_user,
                      .date = rows.m_date});
    }
  });
  return read ? static_cast<int>(kept.size()) : -1;
}

bool CProjectDbCfr::WriteTesteeCode(const CTesteeCodeInfo& record, const CUserRecord& user, bool* userAdded,
                                    bool modify) {
  if (userAdded) *userAdded = false;
  if (record.m_code.empty() || !HasActingUser(user.m_id, m_path)) return false;
  const QelDateTime now = CurrentLocalDateTime();
  bool added = false;
  const bool ok = InWriteTransaction([&](std::string& query) {
    query = kCfrTableUsers;
    if (!EnsureCurrentUser(user, &added)) return false;
    CQelRs4OdbcTesteeCode rows(m_connection);
    rows.m_filter.Equal("TesteeCode", DbValue(record.m_code));
    // PutOneRow gets the modify flag and the label for its messages; the lambda fills the row,
    // stamped with now and the user. No history row is written here for testee codes.
    return PutOneRow(rows, query, "Testee Code", record.m_code, modify, [&] {
      rows.m_testeeCode = record.m_code;
      rows.m_comment = record.m_comment;
      rows.m_description = record.m_description;
      rows.m_date = now;
      rows.m_user = user.m_id;
      rows.m_attributes = 0;
    });
  });
  if (!ok) return false;
  if (userAdded) *userAdded = added;
  if (m_project) {
    // A changed code keeps its one entry.
    m_project->SetTesteeCode(record.m_code, record.m_comment.c_str(), record.m_description.c_str(), now, user.m_id);
    if (added) m_project->AddUser(&user);
  }
  return true;
}

bool CProjectDbCfr::ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record) {
  if (!record) return false;
  record->Clear();
  if (code.empty()) return false;
  CQelRs4OdbcTesteeCode rows(m_connection);
  rows.m_filter.Equal("TesteeCode", DbValue(code));
  // Marks code, comment and description as the columns the record holds; handed to ReadOneRow
  // along with the row copy.
  const auto columns = [&] {
    record->m_columns = kTesteeCodeColumnCode | kTesteeCodeColumnComment | kTesteeCodeColumnDescription;
  };
  return ReadOneRow(rows, RowText("Testee Code", code, "missing"), columns, [&] {
    record->m_code = rows.m_testeeCode;
    record->m_comment = rows.m_comment;
    record->m_description = rows.m_description;
  });
}

// ---- models and tasks ---------------------------------------------------------------

bool CProjectDbCfr::WriteModel(const CExpModel* model, const CUserRecord& user, bool* userAdded) {
  if (userAdded) *userAdded = false;
  // Needs a model with a name and a logged-in user; a missing user is announced.
  if (!model || model->m_name.empty() || !HasActingUser(user.m_id, m_path)) return false;
  const QelDateTime now = CurrentLocalDateTime();
  bool added = false;
  const bool ok = InWriteTransaction([&](std::string& query) {
    query = kCfrTableUsers;
    if (!EnsureCurrentUser(user, &added)) return false;
    const CModelHeader& header = *model->GetHeader();
    CQelRs4OdbcModel models(m_connection);
    query = models.GetQueryText();
    // Model and tasks are appended in the same transaction, with the model row first because the
    // task rows name it.
    OpenForAppending(models);
    models.AddNew();
    models.m_model = model->m_name;
    models.m_version = static_cast<int32_t>(header.m_version);
    models.m_versionStr = header.m_release;
    // The stated task count, which ReadModel compares with the task rows it finds.
    models.m_taskNum = model->GetTaskCount();
    models.m_date = now;
    models.m_user = user.m_id;
    models.m_attributes = 0;
    models.Update();
    CQelRs4OdbcTask tasks(m_connection);
    query = tasks.GetQueryText();
    OpenForAppending(tasks);
    for (int slot = 0; slot < model->GetTaskCount(); ++slot) {
      const CExpModelTask* task = model->GetTask(slot);
      tasks.AddNew();
      tasks.m_model = model->m_name;
      tasks.m_task = task->TaskIdStr;
      tasks.m_taskId = static_cast<int32_t>(task->TaskId);
      tasks.m_taskName = task->TaskName;
      tasks.m_taskWords = task->w;
      // The record set's fields are reused for each task, so both arrays are cleared before
      // packing kMaxParts part-trial words and kTaskParamWords parameter words.
      tasks.m_taskPartTrials.clear();
      ByteArrayFromDWords(tasks.m_taskPartTrials, task->TaskPartTrials, kMaxParts);
      tasks.m_taskParam.clear();
      ByteArrayFromDWords(tasks.m_taskParam, task->TaskParam, kTaskParamWords);
      tasks.m_date = now;
      tasks.m_user = user.m_id;
      tasks.m_attributes = 0;
      tasks.Update();
    }
    return true;
  });
  if (!ok) return false;
  if (userAdded) *userAdded = added;
  if (m_project) {
    // The cache gets the model signed with the user and the save time.
    m_project->SetModel(model, user.m_id.c_str(), now);
    if (added) m_project->AddUser(&user);
  }
  return true;
}

bool CProjectDbCfr::ReadModel(const std::string& name, CExpModel* model) {
  if (!model || name.empty()) return false;
  // Reset first, so a failed read leaves an empty model that carries only the name.
  model->Reset();
  model->m_name = name;
  bool found = false;
  uint32_t stated = 0;
  uint32_t rowsRead = 0;
  uint32_t kept = 0;
  const bool read = Reading([&](std::string& query) {
    CQelRs4OdbcModel models(m_connection);
    models.m_filter.Equal("Model", DbValue(name));
    query = models.GetQueryText();
    OpenForReading(models);
    // A missing or unnamed model row shows a message and leaves found false.
    if (models.IsEOF() || models.m_model.empty()) {
      ShowStop(RowText("Model", name, "missing"));
      return;
    }
    found = true;
    CModelHeader& header = *model->GetHeader();
    header.m_version = static_cast<uint32_t>(models.m_version);
    header.m_release = models.m_versionStr;
    header.m_creation = FormatDateTimeLocale(models.m_date);
    // A negative stated count is taken as 0.
    stated = static_cast<uint32_t>(std::max(models.m_taskNum, 0));
    CQelRs4OdbcTask tasks(m_connection);
    tasks.m_filter.Equal("Model", DbValue(name));
    query = tasks.GetQueryText();
    OpenForReading(tasks);
    // rowsRead counts each task row, including those beyond the model's capacity.
    for (; !tasks.IsEOF(); tasks.MoveNext(), ++rowsRead) {
      // A model holds 40 tasks: rows past them are counted, not kept.
      if (kept >= static_cast<uint32_t>(kMaxModelTasks)) continue;
      CExpModelTask* slot = &model->m_tasks[kept++];
      slot->Clear();
      FillTaskSlot(tasks, slot);
    }
  });
  if (!read || !found) return false;
  // The header's task count is the number of slots filled.
  model->m_header.m_taskCount = kept;
  // A mismatch is shown, but the model is still returned: a stated count of 12 with 11 rows shows
  // "ModelTaskNum=12, TaskNum=11", and ReadModel returns true.
  if (rowsRead != stated) {
    char text[160];
    std::snprintf(text, sizeof text, "Error while reading model \"%s\":\r\nModelTaskNum=%u, TaskNum=%u", name.c_str(),
                  stated, rowsRead);
    ShowPrompt(text, kCaption, kPromptOk);
  }
  // Binds the tasks after the task count has been set.
  BindModelTasks(model);
  return true;
}

bool CProjectDbCfr::ReadTaskRow(const std::string& model, const std::string& code, CExpModelTask* slot) {
  CQelRs4OdbcTask tasks(m_connection);
  // Task rows are keyed by model and task code; the missing-task text is handed to ReadOneRow for
  // the case where none matches.
  tasks.m_filter.Equal("Model", DbValue(model)).Equal("Task", DbValue(code));
  return ReadOneRow(tasks, TaskMissingText(model, code), nullptr, [&] { FillTaskSlot(tasks, slot); });
}

bool CProjectDbCfr::WriteProjectUser(const CUserRecord& record, const std::string& writer, bool modify) {
  // writer signs the change and must be non-empty; record's id names the user who is written.
  if (record.m_id.empty() || !HasActingUser(writer, m_path)) return false;
  const bool ok = InWriteTransaction([&](std::string& query) {
    CQelRs4OdbcUsers users(m_connection);
    query = users.GetQueryText();
    // The negated modify flag is passed to AddOrModifyUser, which chooses between adding and
    // changing the row.
    return users.AddOrModifyUser(record, writer, !modify);
  });
  // The cache is updated only when the transaction succeeds.
  if (ok && m_project) m_project->SetUser(record);
  return ok;
}

}  // namespace qel
