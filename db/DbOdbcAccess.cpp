/*
 * Builds the connect string for the program's own database files, and opens record sets that learn
 * a table's real columns before reading its rows. The connect string carries the driver text, the
 * path, its folder and the opener function. CDbOdbcAccess adds a key when it holds a password. The
 * record set's Open lists the table's columns through a catalog query, then opens the rows through
 * CRsOdbc and records each result column. A DbException during this is reported and turned into
 * false.
 */
#include "db/DbOdbcAccess.h"

#include "db/Columns.h"
#include "db/SqliteDriver.h"

namespace qel {

DbConnectString BuildAccessConnectString(const std::string& path) {
  DbConnectString connect;
  // An empty path gives an empty connect string with no opener. For "/data/p.db" the text names
  // "/data/p.db" and the folder "/data/".
  if (path.empty()) return connect;
  connect.text = "Driver=SQLCipher;DBQ=" + path + ";DefaultDir=" + GetDirectoryOfPath(path) + ";";
  connect.path = path;
  connect.opener = &OpenSqliteDriver;
  return connect;
}

CDbOdbcAccess::CDbOdbcAccess(const std::string& path) : CDbOdbc(path) {}

CDbOdbcAccess::~CDbOdbcAccess() = default;

DbConnectString CDbOdbcAccess::GetConnectString(const std::string& path) {
  DbConnectString connect = BuildAccessConnectString(path);
  // The key is set only on a non-empty connect string and only when a password is stored.
  if (!connect.IsEmpty() && !m_password.empty()) connect.key = m_password;
  return connect;
}

CRsOdbcAccess::CRsOdbcAccess(CDbOdbc* database) : CRsOdbc(database, std::string()) {
  // The derived class names its table.
  m_tableName.clear();
}

CRsOdbcAccess::~CRsOdbcAccess() = default;

std::string CRsOdbcAccess::GetDefaultConnect() { return BuildAccessConnectString(m_path).text; }

bool CRsOdbcAccess::Open(int openType, const std::string& sql, unsigned options) {
  ClearColumns();
  m_openResult = 0;
  try {
    // Catalog query for m_tableName on the same connection, read forward-only and read-only.
    CColumns columns(m_openDb, m_tableName);
    if (columns.Open(kForwardOnly, std::string(), kReadOnly)) {
      int count = 0;
      while (!columns.IsEOF()) {
        m_tableColumns.push_back(columns.m_columnName);
        ++count;
        columns.MoveNext();
      }
      columns.Close();
      // With variable columns, the expected field count becomes the table's real width, which
      // OpenTable checks against the exchanged names. A table with 5 columns gives m_fieldCount 5.
      if (m_variableColumns) m_fieldCount = count;
    }
    // When the catalog query does not open, the column list stays empty and the rows are still
    // opened.
    if (!CRsOdbc::Open(openType, sql, options)) return false;
    for (int i = 0; i < GetODBCFieldCount(); ++i) {
      DbFieldInfo info;
      GetODBCFieldInfo(i, &info);
      AppendColumn(info.name, info.sqlType, info.precision);
    }
  } catch (const DbException& e) {
    // The exception goes to ReportException, and its result is kept in m_openResult for callers.
    m_openResult = ReportException(&e, true);
    return false;
  }
  return true;
}

bool CRsOdbcAccess::SetTextField(const std::string& column, std::string& destination, const std::string& value) {
  // An empty value for a named column that the result reports as not nullable is stored as one
  // space, and the call gives false. A column not found in the result takes the empty value.
  if (value.empty() && !column.empty()) {
    DbFieldInfo info;
    if (GetODBCFieldInfo(column, &info) && !info.nullable) {
      destination = " ";
      return false;
    }
  }
  destination = value;
  return true;
}

}  // namespace qel
