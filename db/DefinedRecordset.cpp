/*
 * Builds column lists from static table definitions and binds a derived record set's members to
 * them in order. Each Bind overload takes the next column through Next, which checks the column's
 * kind against the member's and throws through Mismatch. Bind then hands the member to the field
 * exchange under the column's name. Exchange shares one running index across all Bind calls of a
 * DoFieldExchange, so the order of members must match the order of columns.
 */
#include "db/DefinedRecordset.h"

#include <utility>

#include "db/DbException.h"

namespace qel {

DaoColumns AllColumns(const DaoTableDefinition& table) {
  DaoColumns columns;
  // The list holds pointers into table.fields, so the definition must outlive it.
  for (const DaoFieldInfo& field : table.fields) columns.push_back(&field);
  return columns;
}

DaoColumns IndexColumns(const DaoTableDefinition& table, const std::string& index) {
  DaoColumns columns;
  for (const DaoIndexInfo& info : table.indexes) {
    if (info.name != index) continue;
    // Each key adds the field of its name; a key with no such field adds nothing.
    for (const DaoIndexFieldInfo& key : info.fields) {
      for (const DaoFieldInfo& field : table.fields) {
        if (field.name == key.name) columns.push_back(&field);
      }
    }
  }
  return columns;
}

CDefinedRecordset::CDefinedRecordset(CDbOdbc* database, DaoColumns columns, size_t memoLength)
    : CRsOdbcAccess(database), m_columns(std::move(columns)), m_memoLength(memoLength) {}

void CDefinedRecordset::Mismatch(size_t at, const char* kind) const {
  // When at equals the column count (too many members) the message says "no column".
  const std::string column = at < m_columns.size() ? "column " + m_columns[at]->name : "no column";
  throw DbException::Logic("The record set of " + m_tableName + " binds " + kind + " to " + column + " of " +
                           std::to_string(m_columns.size()) + ".");
}

const DaoFieldInfo* CDefinedRecordset::Next(size_t& at, const char* kind, int type, int otherType) {
  // otherType defaults to -1, so only the first kind is accepted unless a second is passed.
  if (at >= m_columns.size() || (m_columns[at]->type != type && m_columns[at]->type != otherType)) {
    Mismatch(at, kind);
  }
  // at advances even when the column is skipped below, so the following members stay aligned.
  const DaoFieldInfo* column = m_columns[at++];
  // Only optional columns the table lacks are skipped; required ones are always bound.
  if (m_variableColumns && !column->required && !TableHasColumn(column->name)) return nullptr;
  return column;
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, std::string& member) {
  if (const DaoFieldInfo* c = Next(at, "a text", kDaoText, kDaoMemo)) {
    // A Memo column reads up to m_memoLength, a Text column up to the default length.
    fx.Text(c->name.c_str(), member, c->type == kDaoMemo ? m_memoLength : DbFieldExchange::kDefaultTextLength);
  }
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, int32_t& member) {
  if (const DaoFieldInfo* c = Next(at, "a number", kDaoLong)) fx.Long(c->name.c_str(), member);
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, uint32_t& member) {
  // Unsigned members bind to Long columns, as signed ones do.
  if (const DaoFieldInfo* c = Next(at, "a word", kDaoLong)) fx.Long(c->name.c_str(), member);
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, double& member) {
  if (const DaoFieldInfo* c = Next(at, "a real number", kDaoDouble)) fx.Double(c->name.c_str(), member);
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, QelDateTime& member) {
  if (const DaoFieldInfo* c = Next(at, "a date", kDaoDate)) fx.Date(c->name.c_str(), member);
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, DbBytes& member) {
  if (const DaoFieldInfo* c = Next(at, "bytes", kDaoLongBinary)) fx.Binary(c->name.c_str(), member);
}

void CDefinedRecordset::Bind(DbFieldExchange& fx, size_t& at, QelTaskWords& member) {
  uint32_t* words = member.data();
  // The task words take kCount consecutive Long columns through the unsigned overload.
  for (int i = 0; i < QelTaskWords::kCount; ++i) Bind(fx, at, words[i]);
}

}  // namespace qel
