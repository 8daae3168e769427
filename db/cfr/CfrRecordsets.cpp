/*
 * ODBC record sets for the tables of a CFR project and users database, and the copying of a plain
 * project's rows into them. Each class names its table, some through a suffix, and binds its
 * members in DoFieldExchange. CopyFromPlain reads a plain record set read-only, filters its rows,
 * and appends one target row per accepted row through AppendPlainRows, stamping each with the
 * given date and user. Responses and variables first read the plain testees, so each row carries
 * its testee's birth date, preference and sex. SaveUserToDatabase opens a users database with its
 * key and adds or changes one user inside a transaction.
 */
#include "db/cfr/CfrRecordsets.h"

#include <map>
#include <utility>

#include "common/Prompt.h"
#include "core/text/DateTimeText.h"
#include "db/cfr/CfrTables.h"
#include "db/plain/PlainRecordsets.h"

namespace qel {

namespace {

// The caption of the prompts that AddOrModifyUser shows.
constexpr char kCaption[] = "Qel";

// The key of a testee as the files compare it: ASCII letters without case.
std::string FoldedKey(const std::string& text) {
  // Only A to Z change; every other byte, non-ASCII ones included, stays as it is. Example:
  // "Smith_A1" becomes "smith_a1".
  std::string folded = text;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

struct PlainTesteeFacts {
  QelDateTime dateBirth;
  int32_t preference = 0;
  int32_t sex = 0;
};

// The birth date, preference and sex of every testee of a plain project,
// for the response and variable rows that name them.
// False when the table cannot be opened (reported).
bool ReadPlainTestees(CDbOdbc* plain, std::map<std::string, PlainTesteeFacts>& facts) {
  CQelRsTestee testees(plain);
  if (!testees.Open(DbRecordset::kForwardOnly, std::string(), DbRecordset::kReadOnly)) return false;
  for (; !testees.IsEOF(); testees.MoveNext()) {
    // emplace keeps the first row for a key: of "Anna" and "ANNA", read in that order, the facts
    // of "Anna" stay.
    facts.emplace(FoldedKey(testees.m_testee),
                  PlainTesteeFacts{testees.m_dateBirth, testees.m_preference, testees.m_sex});
  }
  return true;
}

// Target tables are opened as dynasets that only accept new rows.
bool OpenAppending(CRsOdbcAccess& rs) {
  return rs.Open(DbRecordset::kDynaset, std::string(), DbRecordset::kAppendOnly);
}
// Source tables are read once, front to back, without changes.
bool OpenPlain(CRsOdbcAccess& rs) { return rs.Open(DbRecordset::kForwardOnly, std::string(), DbRecordset::kReadOnly); }

// The audit columns of a row written new: dated and signed as given, no attributes.
template <class Row>
void StampNew(Row& row, const QelDateTime& date, const std::string& user) {
  row.m_date = date;
  row.m_user = user;
  row.m_attributes = 0;
}

// Appends to the target a row for every row of a plain table that `wanted`
// accepts; `write` fills the new row and writes it. False when either table
// cannot be opened, or when progress (told the rows copied so far, every
// kRowsPerReport rows) says to stop.
constexpr size_t kRowsPerReport = 64;

template <class Target, class Rows, class Wanted, class Write>
bool AppendPlainRows(Target& target, Rows& rows, Wanted wanted, Write write, const ProgressReport& progress) {
  // Both tables are opened before any row is read.
  if (!OpenAppending(target) || !OpenPlain(rows)) return false;
  size_t copied = 0;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    if (!wanted(rows)) continue;
    // Progress is asked before each row whose copied count is a multiple of kRowsPerReport. With
    // 130 accepted rows, that happens at 0, 64 and 128. Rows that wanted rejects are not counted,
    // and the total passed to ReportProgress is 0.
    if (copied % kRowsPerReport == 0 && !ReportProgress(progress, std::string(), copied, 0)) return false;
    // Each accepted row gets its own AddNew, and write must fill the members and call Update.
    target.AddNew();
    write(rows);
    ++copied;
  }
  target.Close();
  return true;
}

// The response or variable rows of a plain project, each carrying its
// testee's birth date, preference and sex where the project has the testee.
template <class Target, class Rows>
bool CopyScoreRowsFromPlain(Target& target, CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                            const ProgressReport& progress) {
  // With no signer, the method returns false before either table is opened.
  if (user.empty()) return false;
  std::map<std::string, PlainTesteeFacts> testees;
  // The testees are read completely before the rows, so each row's testee is found in memory by
  // its folded key.
  if (!ReadPlainTestees(plain, testees)) return false;
  Rows rows(plain);
  // Rows that lack a testee, a model or a task are skipped.
  const auto keyed = [](const Rows& row) {
    return !row.m_testee.empty() && !row.m_model.empty() && !row.m_task.empty();
  };
  return AppendPlainRows(
      target, rows, keyed,
      [&](const Rows& row) {
        const auto found = testees.find(FoldedKey(row.m_testee));
        const bool known = found != testees.end();
        // An unknown testee passes default facts, and known set to false tells UpdateFromPlainRow
        // to leave the three members untouched.
        const PlainTesteeFacts facts = known ? found->second : PlainTesteeFacts{};
        target.UpdateFromPlainRow(row, known, facts.dateBirth, facts.preference, facts.sex, date, user);
      },
      progress);
}

// The filter used for both models and tasks: a row without a model name is not copied.
bool HasModel(const CQelRsModel& row) { return !row.m_model.empty(); }

}  // namespace

// ---- TesteeCodes ---------------------------------------------------------------

CQelRs4OdbcTesteeCode::CQelRs4OdbcTesteeCode(CDbOdbc* database)
    : CDefinedRecordset(database, AllColumns(CfrTesteeCodesDefinition()), kCfrMemoLength) {
  m_tableName = kCfrTableTesteeCodes;
}

void CQelRs4OdbcTesteeCode::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testeeCode, m_comment, m_description, m_date, m_user, m_attributes);
}

bool CQelRs4OdbcTesteeCode::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                          const ProgressReport& progress) {
  CQelRsTesteeCode codes(plain);
  // Codes with an empty name are skipped, and the plain code's comment and description carry over.
  const auto named = [](const CQelRsTesteeCode& row) { return !row.m_code.empty(); };
  return AppendPlainRows(
      *this, codes, named,
      [&](const CQelRsTesteeCode& row) {
        m_testeeCode = row.m_code;
        m_comment = row.m_comment;
        m_description = row.m_description;
        StampNew(*this, date, user);
        Update();
      },
      progress);
}

// ---- Testees -------------------------------------------------------------------

CQelRs4OdbcTestee::CQelRs4OdbcTestee(CDbOdbc* database, const std::string& suffix)
    : CDefinedRecordset(database, AllColumns(CfrTesteesDefinition()), kCfrMemoLength) {
  SetSuffix(suffix);
}

void CQelRs4OdbcTestee::SetSuffix(const std::string& suffix) { m_tableName = GetTesteesTableName(suffix); }

void CQelRs4OdbcTestee::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_testeeCode, m_firstName, m_surname, m_dateBirth, m_preference, m_sex, m_description, m_date,
           m_user, m_attributes);
}

bool CQelRs4OdbcTestee::DiffersFrom(const CTesteesRecord& item) const {
  // Birth dates count only when both are valid, so an invalid date on either side is no
  // difference. Example: a valid stored date against an invalid one, with equal preference and
  // sex, gives false.
  if (m_dateBirth.IsValid() && item.m_dateBirth.IsValid() && m_dateBirth.value != item.m_dateBirth.value) return true;
  return m_preference != item.m_preference || m_sex != item.m_sex;
}

// Copies the descriptive members one by one and resets attributes to 0. UpdateFromRecord, by
// contrast, keeps the record's attributes.
bool CQelRs4OdbcTestee::UpdateFromItem(const CTesteesRecord& item, const QelDateTime& date, const std::string& user) {
  m_testee = item.m_testee;
  m_testeeCode = item.m_testeeCode;
  m_firstName = item.m_firstName;
  m_surname = item.m_surname;
  m_dateBirth = item.m_dateBirth;
  m_preference = item.m_preference;
  m_sex = item.m_sex;
  m_description = item.m_description;
  StampNew(*this, date, user);
  return Update();
}

bool CQelRs4OdbcTestee::UpdateFromPlainRow(const CQelRsTestee& row, const QelDateTime& date, const std::string& user) {
  m_testee = row.m_testee;
  // The plain project's code and comment columns become TesteeCode and Description.
  m_testeeCode = row.m_code;
  m_firstName = row.m_firstName;
  m_surname = row.m_surname;
  m_dateBirth = row.m_dateBirth;
  m_preference = row.m_preference;
  m_sex = row.m_sex;
  m_description = row.m_comment;
  StampNew(*this, date, user);
  return Update();
}

bool CQelRs4OdbcTestee::UpdateFromRecord(const CTesteesRecord& record, const QelDateTime& date,
                                         const std::string& user) {
  // Assigns every member of the record base, attributes included; only the date and the user are
  // then replaced.
  static_cast<CTesteesRecord&>(*this) = record;
  m_date = date;
  m_user = user;
  return Update();
}

bool CQelRs4OdbcTestee::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                      const ProgressReport& progress) {
  CQelRsTestee testees(plain);
  // Testees without a name are skipped.
  const auto named = [](const CQelRsTestee& row) { return !row.m_testee.empty(); };
  return AppendPlainRows(
      *this, testees, named, [&](const CQelRsTestee& row) { UpdateFromPlainRow(row, date, user); }, progress);
}

// ---- Models and Tasks -----------------------------------------------------------

CQelRs4OdbcModel::CQelRs4OdbcModel(CDbOdbc* database) : CDefinedRecordset(database, AllColumns(CfrModelsDefinition())) {
  m_tableName = kCfrTableModels;
}

void CQelRs4OdbcModel::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_model, m_version, m_versionStr, m_taskNum, m_date, m_user, m_attributes);
}

bool CQelRs4OdbcModel::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                     const ProgressReport& progress) {
  CQelRsModel rows(plain);
  // Plain rows with TaskNo 0 become Models rows, and the Tasks copy takes those above 0, so each
  // plain row lands in at most one of the two tables.
  rows.m_filter.Equal("TaskNo", DbValue(0));
  return AppendPlainRows(
      *this, rows, HasModel,
      [&](const CQelRsModel& row) {
        m_model = row.m_model;
        // The plain task id and its text become the model's version number and version text.
        m_version = row.m_taskId;
        m_versionStr = row.m_taskIdStr;
        // TaskNum stores the TaskType of the row's task words as a number.
        m_taskNum = static_cast<int32_t>(row.m_taskWords.TaskType);
        StampNew(*this, date, user);
        Update();
      },
      progress);
}

CQelRs4OdbcTask::CQelRs4OdbcTask(CDbOdbc* database) : CDefinedRecordset(database, AllColumns(CfrTasksDefinition())) {
  m_tableName = kCfrTableTasks;
}

void CQelRs4OdbcTask::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_model, m_task, m_taskId, m_taskName, m_taskWords, m_taskPartTrials, m_taskParam, m_date, m_user,
           m_attributes);
}

bool CQelRs4OdbcTask::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                    const ProgressReport& progress) {
  CQelRsModel rows(plain);
  rows.m_filter.Greater("TaskNo", DbValue(0));
  return AppendPlainRows(
      *this, rows, HasModel,
      [&](const CQelRsModel& row) {
        m_model = row.m_model;
        // The text form of the task id becomes Task, and the numeric id goes to TaskId.
        m_task = row.m_taskIdStr;
        m_taskId = row.m_taskId;
        m_taskName = row.m_taskName;
        m_taskWords = row.m_taskWords;
        m_taskPartTrials = row.m_taskPartTrials;
        m_taskParam = row.m_taskParam;
        StampNew(*this, date, user);
        Update();
      },
      progress);
}

// ---- Responses -------------------------------------------------------------------

CQelRs4OdbcResponse::CQelRs4OdbcResponse(CDbOdbc* database, const std::string& suffix)
    : CDefinedRecordset(database, AllColumns(CfrResponsesDefinition())) {
  SetSuffix(suffix);
}

void CQelRs4OdbcResponse::SetSuffix(const std::string& suffix) { m_tableName = GetResponsesTableName(suffix); }

void CQelRs4OdbcResponse::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assNo, m_partNo, m_serNo, m_datePart, m_respNum, m_dateBirth, m_preference,
           m_sex, m_respType, m_respTime, m_respCode, m_procType, m_date, m_user, m_attributes);
}

bool CQelRs4OdbcResponse::UpdateFromRecord(const CResponsesRecord& record, const QelDateTime& date,
                                           const std::string& user) {
  static_cast<CResponsesRecord&>(*this) = record;
  m_date = date;
  m_user = user;
  return Update();
}

bool CQelRs4OdbcResponse::UpdateFromPlainRow(const CQelRsResponse& row, bool testeeFound, const QelDateTime& dateBirth,
                                             int32_t preference, int32_t sex, const QelDateTime& date,
                                             const std::string& user) {
  m_testee = row.m_testee;
  m_model = row.m_model;
  m_task = row.m_task;
  m_assNo = row.m_assessment;
  m_partNo = row.m_partNo;
  m_serNo = row.m_serNo;
  // The plain row's date becomes DatePart; the signing date goes to Date through StampNew.
  m_datePart = row.m_date;
  m_respNum = row.m_respNum;
  // Without a found testee, the birth date, preference and sex keep whatever values the members
  // already hold.
  if (testeeFound) {
    m_dateBirth = dateBirth;
    m_preference = preference;
    m_sex = sex;
  }
  m_respType = row.m_respType;
  m_respTime = row.m_respTime;
  m_respCode = row.m_respCode;
  m_procType = row.m_procType;
  StampNew(*this, date, user);
  return Update();
}

bool CQelRs4OdbcResponse::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                        const ProgressReport& progress) {
  return CopyScoreRowsFromPlain<CQelRs4OdbcResponse, CQelRsResponse>(*this, plain, date, user, progress);
}

CQelRs4OdbcResponseS::CQelRs4OdbcResponseS(CDbOdbc* database, const std::string& suffix)
    : CDefinedRecordset(database, IndexColumns(CfrResponsesDefinition(), "ResponsesKeysIndex")) {
  m_tableName = GetResponsesTableName(suffix);
}

void CQelRs4OdbcResponseS::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assNo, m_partNo, m_serNo, m_datePart, m_respNum, m_date, m_user);
}

// ---- Variables -------------------------------------------------------------------

CQelRs4OdbcVariable::CQelRs4OdbcVariable(CDbOdbc* database, const std::string& suffix)
    : CDefinedRecordset(database, AllColumns(CfrVariablesDefinition())) {
  SetSuffix(suffix);
}

void CQelRs4OdbcVariable::SetSuffix(const std::string& suffix) { m_tableName = GetVariablesTableName(suffix); }

void CQelRs4OdbcVariable::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assNo, m_dateAss, m_varNum, m_dateBirth, m_preference, m_sex, m_varAttrs,
           m_varNames, m_varFrmts, m_varLabels, m_varValues, m_date, m_user, m_attributes);
}

bool CQelRs4OdbcVariable::UpdateFromRecord(const CVariablesRecord& record, const QelDateTime& date,
                                           const std::string& user) {
  static_cast<CVariablesRecord&>(*this) = record;
  m_date = date;
  m_user = user;
  return Update();
}

bool CQelRs4OdbcVariable::UpdateFromPlainRow(const CQelRsVariable& row, bool testeeFound, const QelDateTime& dateBirth,
                                             int32_t preference, int32_t sex, const QelDateTime& date,
                                             const std::string& user) {
  m_testee = row.m_testee;
  m_model = row.m_model;
  m_task = row.m_task;
  m_assNo = row.m_assessment;
  // The plain row's date becomes DateAss, the variable's assessment date.
  m_dateAss = row.m_date;
  m_varNum = row.m_varNum;
  if (testeeFound) {
    m_dateBirth = dateBirth;
    m_preference = preference;
    m_sex = sex;
  }
  m_varAttrs = row.m_varAttrs;
  m_varNames = row.m_varNames;
  m_varFrmts = row.m_varFrmts;
  m_varLabels = row.m_varLabels;
  m_varValues = row.m_varValues;
  StampNew(*this, date, user);
  return Update();
}

bool CQelRs4OdbcVariable::CopyFromPlain(CDbOdbc* plain, const QelDateTime& date, const std::string& user,
                                        const ProgressReport& progress) {
  return CopyScoreRowsFromPlain<CQelRs4OdbcVariable, CQelRsVariable>(*this, plain, date, user, progress);
}

CQelRs4OdbcVariableS::CQelRs4OdbcVariableS(CDbOdbc* database, const std::string& suffix)
    : CQelRs4OdbcVariableS(database, suffix, IndexColumns(CfrVariablesDefinition(), "VariablesKeysIndex")) {}

CQelRs4OdbcVariableS::CQelRs4OdbcVariableS(CDbOdbc* database, const std::string& suffix, DaoColumns columns)
    : CDefinedRecordset(database, std::move(columns)) {
  SetSuffix(suffix);
}

void CQelRs4OdbcVariableS::SetSuffix(const std::string& suffix) { m_tableName = GetVariablesTableName(suffix); }

void CQelRs4OdbcVariableS::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assNo, m_dateAss, m_varNum, m_dateBirth, m_preference, m_sex, m_date,
           m_user);
}

// ---- Users, Register, Strings ------------------------------------------------------

CQelRs4OdbcUsers::CQelRs4OdbcUsers(CDbOdbc* database) : CDefinedRecordset(database, AllColumns(CfrUsersDefinition())) {
  m_tableName = kCfrTableUsers;
}

void CQelRs4OdbcUsers::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_id, m_pwd, m_type, m_fname, m_sname, m_registered, m_institute, m_comment, m_date, m_user,
           m_attributes);
}

bool CQelRs4OdbcUsers::AddUser(const CUserRecord& record, const std::string& user) {
  if (!OpenAppending(*this)) return false;
  const QelDateTime now = CurrentLocalDateTime();
  AddNew();
  FillUsersRow(*this, record);
  // A user added here is always registered now, whatever the record holds. AddOrModifyUser, by
  // contrast, keeps a valid registration date.
  m_registered = now;
  StampNew(*this, now, user);
  Update();
  Close();
  return true;
}

bool CQelRs4OdbcUsers::AddOrModifyUser(const CUserRecord& record, const std::string& user, bool add) {
  // Clearing first keeps a filter from an earlier call out of this query.
  m_filter.Clear();
  m_filter.Equal("Id", DbValue(record.m_id));
  if (!Open(DbRecordset::kDynaset)) return false;
  if (add) {
    // Adding an id that already exists is refused with a prompt and the table closed; nothing is
    // written.
    if (!IsEOF()) {
      ShowPrompt("User \"" + record.m_id + "\" already exists!", kCaption, kPromptOk);
      Close();
      return false;
    }
    AddNew();
    // FillUsersRow leaves m_registered alone, so it is set here for a new row, while an edited row
    // keeps its stored date.
    m_registered = record.m_registered.IsValid() ? record.m_registered : CurrentLocalDateTime();
  } else {
    if (IsEOF()) {
      ShowPrompt("Missing user \"" + record.m_id + "\"!", kCaption, kPromptOk);
      Close();
      return false;
    }
    Edit();
  }
  FillUsersRow(*this, record);
  // Edited rows are signed again too, and their attributes are reset to 0.
  StampNew(*this, CurrentLocalDateTime(), user);
  Update();
  Close();
  return true;
}

CQelRs4OdbcRegister::CQelRs4OdbcRegister(CDbOdbc* database) : CRsOdbcAccess(database) {
  // Nine, the number of fields that DoFieldExchange exchanges.
  m_fieldCount = 9;
  m_tableName = kCfrTableRegister;
}

void CQelRs4OdbcRegister::DoFieldExchange(DbFieldExchange& fx) {
  fx.Text("RegUser", m_regUser);
  fx.Text("RegKey", m_regKey);
  fx.Text("Section", m_section);
  fx.Text("Entry", m_entry);
  fx.Text("String", m_string);
  fx.Long("Int", m_int);
  fx.Date("Date", m_date);
  fx.Text("User", m_user);
  fx.Long("Attributes", m_attributes);
}

CQelRs4OdbcStrings::CQelRs4OdbcStrings(CDbOdbc* database, const std::string& suffix)
    : CDefinedRecordset(database, AllColumns(CfrStringsDefinition())) {
  SetSuffix(suffix);
}

void CQelRs4OdbcStrings::SetSuffix(const std::string& suffix) { m_tableName = GetStringsTableName(suffix); }

void CQelRs4OdbcStrings::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_codeNumber, m_codeString, m_number1, m_number2, m_string1, m_string2, m_attributes);
}

// The registration date, date, signer and attributes are left to the caller.
void FillUsersRow(CUsersRecord& row, const CUserRecord& record) {
  row.m_id = record.m_id;
  row.m_pwd = record.m_password;
  row.m_type = record.m_type;
  row.m_fname = record.m_firstName;
  row.m_sname = record.m_surname;
  row.m_institute = record.m_institute;
  row.m_comment = record.m_comment;
}

bool SaveUserToDatabase(const std::string& path, const CUserRecord& record, bool add, const std::string& user,
                        const std::string& key, DbErrorKind* busyOrReplaced) {
  // Starts as kOther, so a caller sees kBusy or kReplaced only when that exception ended the call.
  if (busyOrReplaced) *busyOrReplaced = DbErrorKind::kOther;
  CDbOdbcAccess database(path);
  database.SetPassword(key);
  bool saved = false;
  try {
    if (!database.Open(path, 0)) return false;
    // Commit is called only when the user was saved. A refused add or edit, or an exception,
    // leaves this block without committing.
    DbTransaction transaction(database);
    CQelRs4OdbcUsers users(&database);
    if (users.AddOrModifyUser(record, user, add)) {
      transaction.Commit();
      saved = true;
    }
  } catch (const DbException& e) {
    // Busy and replaced errors are handed back to a caller that asked for them and are not
    // reported. Any other DbException, or these two without the caller's pointer, is reported.
    const bool askedFor = e.Kind() == DbErrorKind::kBusy || e.Kind() == DbErrorKind::kReplaced;
    if (busyOrReplaced && askedFor) {
      *busyOrReplaced = e.Kind();
    } else {
      ReportDBException(&e, path, kCfrTableUsers, true);
    }
  }
  database.Close();
  // saved stays false when the add or edit was refused or an exception was caught.
  return saved;
}

}  // namespace qel
