/*
 * Binds the tables of a plain project file to record sets of two kinds. The ODBC kind passes a
 * table definition's columns to CDefinedRecordset, either all of them or only those of the table's
 * keys index, and its DoFieldExchange binds the members in that column order. Each "S" class binds
 * the key columns only, and its full subclass reuses the protected constructor with all columns
 * and adds byte buffers sized by the header's constants. The DAO kind, for Owner and TesteeCode,
 * reads and writes fields by name against the definition's expected fields. GetLatestDate sets a
 * filter, then opens or requeries before it scans.
 */
#include "db/plain/PlainRecordsets.h"

#include <utility>

#include "db/plain/PlainTables.h"

namespace qel {

CQelRsOwner::CQelRsOwner(CDbOdbc* database) : CDefinedRecordset(database, AllColumns(PlainOwnerDefinition())) {
  m_tableName = kPlainTableOwner;
}

// Members go in the definition's column order: Code, then Text.
void CQelRsOwner::DoFieldExchange(DbFieldExchange& fx) { Exchange(fx, m_code, m_text); }

CQelRsTesteeCode::CQelRsTesteeCode(CDbOdbc* database)
    : CDefinedRecordset(database, AllColumns(PlainTesteeCodeDefinition()), kTesteeCodeDescriptionLength) {
  m_tableName = kPlainTableTesteeCode;
  // Lets the record set bind only the columns the table really has; the test's TesteeCode table
  // with Code alone opens with one field, and m_comment stays empty.
  m_variableColumns = true;
}

void CQelRsTesteeCode::DoFieldExchange(DbFieldExchange& fx) { Exchange(fx, m_code, m_comment, m_description); }

CQelRsTestee::CQelRsTestee(CDbOdbc* database)
    : CDefinedRecordset(database, AllColumns(PlainTesteeDefinition()), kTesteeCommentLength) {
  m_tableName = kPlainTableTestee;
}

void CQelRsTestee::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_code, m_firstName, m_surname, m_dateBirth, m_preference, m_sex, m_comment);
}

// The two task buffers start at their largest written sizes, 64 and 128 bytes.
CQelRsModel::CQelRsModel(CDbOdbc* database)
    : CDefinedRecordset(database, AllColumns(PlainModelDefinition())),
      m_taskPartTrials(kTaskPartTrialsBytes),
      m_taskParam(kTaskParamBytes) {
  m_tableName = kPlainTableModel;
}

void CQelRsModel::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_model, m_taskNo, m_taskId, m_taskIdStr, m_taskName, m_taskWords, m_taskPartTrials, m_taskParam);
}

// ResponseKeysIndex holds eight columns, Testee through RespNum, which are the eight members
// exchanged below.
CQelRsResponseS::CQelRsResponseS(CDbOdbc* database)
    : CQelRsResponseS(database, IndexColumns(PlainResponseDefinition(), "ResponseKeysIndex")) {}

// Protected so that CQelRsResponse can pass all twelve columns while keeping this table name.
CQelRsResponseS::CQelRsResponseS(CDbOdbc* database, DaoColumns columns)
    : CDefinedRecordset(database, std::move(columns)) {
  m_tableName = kPlainTableResponse;
}

void CQelRsResponseS::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assessment, m_partNo, m_serNo, m_date, m_respNum);
}

QelDateTime CQelRsResponseS::GetLatestDate(const std::string& testee, const std::string& model, const std::string& task,
                                           uint32_t assessment) {
  // Clearing first stops an earlier call's conditions from adding up; the test's second call, for
  // assessment 2, finds no row only because of this.
  m_filter.Clear();
  m_filter.Equal("Testee", DbValue(testee))
      .Equal("Model", DbValue(model))
      .Equal("Task", DbValue(task))
      .Equal("Assessment", DbValue(assessment))
      .Equal("SerNo", DbValue(0));
  // An already open set is requeried so that the new filter takes effect; a failed open or requery
  // returns the null date.
  const bool opened = IsOpen() ? Requery() : Open(kForwardOnly, std::string(), kReadOnly);
  QelDateTime latest = QelDateTime::Null();
  if (!opened) return latest;
  while (!IsEOF()) {
    // A row whose Date is not valid is skipped, and the first valid one is taken because latest
    // starts null. For example, rows of 2024-03-05 10:00 and 2024-03-06 09:00 give 2024-03-06
    // 09:00, while a SerNo 1 row of 2025 never reaches the loop.
    if (m_date.IsValid() &&
        (!latest.IsValid() || QelDateTime::Continuous(m_date.value) > QelDateTime::Continuous(latest.value))) {
      latest = m_date;
    }
    MoveNext();
  }
  return latest;
}

// All twelve columns; each of the four response arrays starts at 24000 bytes.
CQelRsResponse::CQelRsResponse(CDbOdbc* database)
    : CQelRsResponseS(database, AllColumns(PlainResponseDefinition())),
      m_respType(kResponseArrayBytes),
      m_respTime(kResponseArrayBytes),
      m_respCode(kResponseArrayBytes),
      m_procType(kResponseArrayBytes) {}

void CQelRsResponse::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assessment, m_partNo, m_serNo, m_date, m_respNum, m_respType, m_respTime,
           m_respCode, m_procType);
}

// VariableKeysIndex has six columns, matching the six members exchanged by this class.
CQelRsVariableS::CQelRsVariableS(CDbOdbc* database)
    : CQelRsVariableS(database, IndexColumns(PlainVariableDefinition(), "VariableKeysIndex")) {}

CQelRsVariableS::CQelRsVariableS(CDbOdbc* database, DaoColumns columns)
    : CDefinedRecordset(database, std::move(columns)) {
  m_tableName = kPlainTableVariable;
}

void CQelRsVariableS::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assessment, m_date, m_varNum);
}

CQelRsVariable::CQelRsVariable(CDbOdbc* database)
    : CQelRsVariableS(database, AllColumns(PlainVariableDefinition())),
      m_varAttrs(kVarAttrsBytes),
      m_varNames(kVarNamesBytes),
      m_varFrmts(kVarFrmtsBytes),
      m_varLabels(kVarLabelsBytes),
      m_varValues(kVarValuesBytes) {}

// Order follows PlainVariableDefinition: the six key columns, then the five arrays.
void CQelRsVariable::DoFieldExchange(DbFieldExchange& fx) {
  Exchange(fx, m_testee, m_model, m_task, m_assessment, m_date, m_varNum, m_varAttrs, m_varNames, m_varFrmts,
           m_varLabels, m_varValues);
}

// Expected fields let the table report which definition columns it lacks, as GetMissingFields does
// in the test.
CQelDBTOwner::CQelDBTOwner(DaoDatabase* database) : CQelRsDao(database) {
  m_tableName = kPlainTableOwner;
  SetExpectedFields(PlainOwnerDefinition().fields);
}

void CQelDBTOwner::ReadRecord() {
  m_code = TextField("Code");
  m_text = TextField("Text");
}

void CQelDBTOwner::WriteRecord() {
  SetFieldValue("Code", DbValue(m_code));
  SetFieldIfPresent("Text", DbValue(m_text));
}

CQelDBTTesteeCode::CQelDBTTesteeCode(DaoDatabase* database) : CQelRsDao(database) {
  m_tableName = kPlainTableTesteeCode;
  SetExpectedFields(PlainTesteeCodeDefinition().fields);
}

void CQelDBTTesteeCode::ReadRecord() {
  m_code = TextField("Code");
  m_comment = TextField("Comment");
  m_description = TextField("Description");
}

// Code is written unconditionally; with a Code-only table, as in the test, a set m_comment is
// simply not stored.
void CQelDBTTesteeCode::WriteRecord() {
  SetFieldValue("Code", DbValue(m_code));
  SetFieldIfPresent("Comment", DbValue(m_comment));
  SetFieldIfPresent("Description", DbValue(m_description));
}

}  // namespace qel
