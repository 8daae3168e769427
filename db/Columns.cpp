/*
 * Presents the column catalog of one table as a record set. Open asks the database driver for that
 * table's columns, keeps every column or only the one named by m_columnNameParam, and builds an
 * in-memory cursor from them. The cursor's field names are the same names that DoFieldExchange
 * binds to the member fields, so each row of the catalog fills those members.
 */
#include "db/Columns.h"

#include "db/DbException.h"
#include "db/MemoryCursor.h"

namespace qel {

CColumns::CColumns(DbDatabase* database, const std::string& tableName)
    : DbRecordset(database), m_tableNameParam(tableName) {}

// The open type, source text and options take no part; the table name given at construction
// decides the rows.
bool CColumns::Open(int, const std::string&, unsigned) {
  Close();
  if (!m_openDb || !m_openDb->IsOpen()) throw DbException::Logic("The database is not open.");
  std::vector<std::vector<DbValue>> rows;
  for (const DbCatalogColumn& c : m_openDb->Driver()->Columns(m_tableNameParam)) {
    // An empty column name keeps every column; otherwise only an exact, case-sensitive match is
    // kept.
    if (!m_columnNameParam.empty() && c.name != m_columnNameParam) continue;
    // The value order here must match the field names below: position 4 is data_type, position 10
    // is nullable.
    rows.push_back({DbValue(c.qualifier), DbValue(c.owner), DbValue(c.table), DbValue(c.name),
                    DbValue(static_cast<int32_t>(c.dataType)), DbValue(c.typeName),
                    DbValue(static_cast<int32_t>(c.precision)), DbValue(static_cast<int32_t>(c.length)),
                    DbValue(static_cast<int32_t>(c.scale)), DbValue(static_cast<int32_t>(c.radix)),
                    DbValue(static_cast<int32_t>(c.nullable))});
  }
  std::vector<DbFieldInfo> fields;
  for (const char* name : {"table_qualifier", "table_owner", "table_name", "column_name", "data_type", "type_name",
                           "precision", "length", "scale", "radix", "nullable"}) {
    DbFieldInfo info;
    info.name = name;
    fields.push_back(info);
  }
  // The rows and field infos are moved into the cursor, so the record set reads its own copy of
  // the catalog and later catalog changes do not reach it.
  OpenOnCursor(std::make_unique<MemoryCursor>(std::move(fields), std::move(rows)));
  return true;
}

// Each name matches one field made in Open, and text and integer kinds follow the DbValue types
// stored there.
void CColumns::DoFieldExchange(DbFieldExchange& fx) {
  fx.Text("table_qualifier", m_tableQualifier);
  fx.Text("table_owner", m_tableOwner);
  fx.Text("table_name", m_tableName);
  fx.Text("column_name", m_columnName);
  fx.Long("data_type", m_dataType);
  fx.Text("type_name", m_typeName);
  fx.Long("precision", m_precision);
  fx.Long("length", m_length);
  fx.Long("scale", m_scale);
  fx.Long("radix", m_radix);
  fx.Long("nullable", m_nullable);
}

}  // namespace qel
