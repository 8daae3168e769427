/*
 * Turns the record set's column definitions into statement descriptions for the connection to
 * execute. DropTable, CreateTable, InsertRow and UpdateRows each choose which columns take part,
 * and StatementValue converts each column's text into the value that is bound. CTables builds the
 * connection's table catalog in memory, filters it, and hands it to the record set through a
 * cursor; DoFieldExchange reads the same five field names back. The date helpers and the locale
 * separator functions produce text for exported values, and the separator is cached per thread
 * until the locale environment changes.
 */
#include "db/RsOdbc.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "core/text/DateTimeText.h"
#include "db/DbDateText.h"
#include "db/MemoryCursor.h"

namespace qel {

namespace {

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool IsNullWord(const std::string& s) {
  // Compares letters case-insensitively, so "null", "Null" and "NULL" all count, but " NULL" does
  // not. Callers trim first.
  return s.size() == 4 && std::toupper(static_cast<unsigned char>(s[0])) == 'N' &&
         std::toupper(static_cast<unsigned char>(s[1])) == 'U' &&
         std::toupper(static_cast<unsigned char>(s[2])) == 'L' && std::toupper(static_cast<unsigned char>(s[3])) == 'L';
}

// Whether the type makes a value in statements (and which kind).
bool IsStatementType(int type) { return IsSqlTextType(type) || IsSqlNumberType(type) || IsSqlDateType(type); }

std::vector<std::string> SplitTypes(const std::string& list) {
  std::vector<std::string> types;
  std::string current;
  // The appended comma flushes the last piece. For example, "'TABLE', VIEW" gives TABLE and VIEW,
  // and empty pieces such as those in "A,,B" are dropped.
  for (char c : list + ",") {
    if (c == ',') {
      std::string t = Trimmed(current);
      // One pair of enclosing single quotes is removed, so 'VIEW' and VIEW filter alike.
      if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
      if (!t.empty()) types.push_back(t);
      current.clear();
    } else {
      current += c;
    }
  }
  return types;
}

}  // namespace

CRsOdbc::CRsOdbc(CDbOdbc* database, const std::string& tableName) : DbRecordset(database), m_database(database) {
  if (database) m_path = database->GetPath();
  // An empty table name falls back to the connection's title. With no connection it stays empty.
  m_tableName = !tableName.empty() ? tableName : (database ? database->GetTitle() : std::string());
}

CRsOdbc::~CRsOdbc() = default;

void CRsOdbc::ClearColumns() {
  m_columns.clear();
  m_tableColumns.clear();
}

void CRsOdbc::AppendColumn(const std::string& name, int type, int size) {
  Column column;
  column.name = name;
  column.type = type;
  column.size = size;
  m_columns.push_back(column);
}

int CRsOdbc::FindColumn(const std::string& name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    // The first match wins, so a duplicated name always resolves to its earlier column.
    if (m_columns[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool CRsOdbc::TableHasColumn(const std::string& name) const {
  if (name.empty()) return false;
  for (const std::string& column : m_tableColumns) {
    if (column == name) return true;
  }
  return false;
}

bool CRsOdbc::TableExists() const { return m_database && m_database->TableExists(m_tableName); }

int CRsOdbc::ReportException(const DbException* e, bool show) {
  return ReportDBException(e, m_path, m_tableName, show);
}

DbValue CRsOdbc::StatementValue(const Column& column) const {
  // Text columns bind their text unchanged, so the word NULL in a text column is stored as that
  // text, not as NULL.
  if (IsSqlTextType(column.type)) return DbValue(column.value);
  if (IsSqlDateType(column.type)) {
    // A date set through the date setters takes precedence over the value text.
    if (column.date) return DbValue(*column.date);
    const std::string text = Trimmed(column.value);
    if (text.empty() || IsNullWord(text)) return DbValue();
    const QelDateTime date = ParseStoredDate(text);
    // Text that is not empty, not NULL and not a parsable date is bound as the text itself rather
    // than rejected.
    return date.IsValid() ? DbValue(date) : DbValue(column.value);
  }
  const std::string text = Trimmed(column.value);
  if (text.empty() || IsNullWord(text)) return DbValue();
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // A leading plus is skipped because std::from_chars does not accept it. For example, "+42" binds
  // the integer 42.
  if (*begin == '+') ++begin;
  int64_t whole = 0;
  auto [wp, we] = std::from_chars(begin, end, whole);
  // The integer is tried first and must consume the whole text. "12" becomes an integer, while
  // "1e3" stops at the e and falls through to the real parse, giving 1000.0.
  if (we == std::errc() && wp == end) return DbValue(whole);
  double real = 0.0;
  // A whole number too large for int64_t fails the integer parse with out-of-range and is parsed
  // again here as a real.
  auto [rp, re] = std::from_chars(begin, end, real);
  if (re == std::errc() && rp == end) return DbValue(real);
  // Text such as "12abc" matches neither form and aborts the whole statement before anything is
  // executed.
  throw DbException(DbErrorKind::kOther, "State:22018,Native:0,Origin:[Qel]",
                    "Not a number for column " + column.name + ": " + column.value);
}

bool CRsOdbc::DropTable(const std::string& table) {
  if (!m_database) return false;
  DbStatement statement;
  statement.kind = DbStatement::Kind::kDropTable;
  statement.table = TargetTable(table);
  try {
    // A failed drop is reported without showing it and yields false. A missing table is therefore
    // not an error for callers.
    m_database->ExecuteStatement(statement);
  } catch (const DbException& e) {
    ReportException(&e, false);
    return false;
  }
  return true;
}

bool CRsOdbc::CreateTable(bool, bool, const std::string& table) {
  if (!m_database) return false;
  // The call is qualified, so a derived DropTable override is not used here, and any failure of
  // the drop is ignored.
  CRsOdbc::DropTable(table);
  DbStatement statement;
  statement.kind = DbStatement::Kind::kCreateTable;
  statement.table = TargetTable(table);
  for (const Column& column : m_columns) {
    if (column.name.empty()) continue;
    // Columns of a type outside text, number and date are skipped, and so are unnamed columns.
    if (!IsStatementType(column.type)) continue;
    statement.columns.push_back(DbColumnDef{column.name, column.type, column.size});
  }
  if (statement.columns.empty()) return false;
  // Errors from the create itself are not caught here; the DbException reaches the caller.
  m_database->ExecuteStatement(statement);
  return true;
}

bool CRsOdbc::InsertRow(const std::string& table) {
  if (!m_database) return false;
  DbStatement statement;
  statement.kind = DbStatement::Kind::kInsert;
  statement.table = TargetTable(table);
  for (const Column& column : m_columns) {
    // Only columns with the kValueSet flag are inserted, so unset columns take the table's own
    // defaults.
    if (column.name.empty() || !(column.flags & kValueSet) || !IsStatementType(column.type)) continue;
    statement.columns.push_back(DbColumnDef{column.name, column.type, column.size});
    statement.values.push_back(StatementValue(column));
  }
  if (statement.columns.empty()) return false;
  m_database->ExecuteStatement(statement);
  return true;
}

bool CRsOdbc::UpdateRows(const DbFilter& condition, const std::string& table) {
  if (!m_database) return false;
  DbStatement statement;
  statement.kind = DbStatement::Kind::kUpdate;
  statement.table = TargetTable(table);
  statement.where = condition;
  for (const Column& column : m_columns) {
    if (column.name.empty()) continue;
    if (column.flags & kValueSet) {
      if (!IsStatementType(column.type)) continue;
      statement.values.push_back(StatementValue(column));
    } else {
      // A column with no value set is written as NULL (a default DbValue), which clears it in the
      // matching rows.
      statement.values.emplace_back();
    }
    statement.columns.push_back(DbColumnDef{column.name, column.type, column.size});
  }
  if (statement.columns.empty()) return false;
  // The column check comes first, so a definition with no usable columns returns false even when
  // the condition is empty.
  if (condition.IsEmpty()) throw DbException::Logic("An update needs a condition: " + statement.table);
  m_database->ExecuteStatement(statement);
  return true;
}

std::string CRsOdbc::FormatDate(const QelDateTime& date, bool emptyWhenInvalid) {
  int y, m, d;
  // A date that does not split into year, month and day is treated like an invalid one.
  if (!IsDateValid(date) || !date.Split(&y, &m, &d)) return emptyWhenInvalid ? std::string() : "__.__.____";
  // Rebuilding the value from year, month and day drops any time of day before locale formatting.
  const std::string text = FormatDateTimeLocale(QelDateTime::FromDate(y, m, d));
  if (text.empty()) return emptyWhenInvalid ? std::string() : "__.__.____";
  return text;
}

std::string CRsOdbc::FormatTime(const QelDateTime& time) {
  if (!IsTimeValid(time)) return std::string();
  return FormatTimeColons(time, false);
}

std::string CRsOdbc::SqlDateLiteral(const QelDateTime& date, bool nullWhenInvalid) {
  if (IsDateValid(date)) {
    const std::string text = FormatDate(date, true);
    // The quotes are added only around a non-empty formatted date. Otherwise the code falls
    // through to NULL or an empty text.
    if (!text.empty()) return "'" + text + "'";
  }
  return nullWhenInvalid ? "NULL" : std::string();
}

CTables::CTables(DbDatabase* database) : DbRecordset(database) {}

bool CTables::Open(int, const std::string&, unsigned) {
  // The open type, SQL text and options are ignored. The catalog always comes from the driver's
  // table list.
  Close();
  if (!m_openDb || !m_openDb->IsOpen()) throw DbException::Logic("The database is not open.");
  try {
    const std::vector<std::string> types = SplitTypes(m_tableTypeFilter);
    std::vector<std::vector<DbValue>> rows;
    for (const DbCatalogTable& t : m_openDb->Driver()->Tables()) {
      if (!m_qualifierFilter.empty() && t.qualifier != m_qualifierFilter) continue;
      if (!m_ownerFilter.empty() && t.owner != m_ownerFilter) continue;
      // Each filter that is not empty must match exactly, with no patterns. The type filter
      // accepts any listed type.
      if (!m_tableNameFilter.empty() && t.name != m_tableNameFilter) continue;
      if (!types.empty() && std::find(types.begin(), types.end(), t.type) == types.end()) continue;
      rows.push_back({DbValue(t.qualifier), DbValue(t.owner), DbValue(t.name), DbValue(t.type), DbValue(t.remarks)});
    }
    std::vector<DbFieldInfo> fields;
    for (const char* name : {"table_qualifier", "table_owner", "table_name", "table_type", "remarks"}) {
      DbFieldInfo info;
      info.name = name;
      // Each of the five fields is declared as text with precision 255.
      info.precision = 255;
      fields.push_back(info);
    }
    // The rows are held in memory, so later changes to the catalog do not show until the next
    // Open.
    OpenOnCursor(std::make_unique<MemoryCursor>(std::move(fields), std::move(rows)));
  } catch (...) {
    // Close runs before rethrowing, so a failed Open never leaves a half-opened record set.
    Close();
    throw;
  }
  return true;
}

void CTables::DoFieldExchange(DbFieldExchange& fx) {
  // These names must match those given to the cursor in Open, or the members would not be filled.
  fx.Text("table_qualifier", m_tableQualifier);
  fx.Text("table_owner", m_tableOwner);
  fx.Text("table_name", m_tableName);
  fx.Text("table_type", m_tableType);
  fx.Text("remarks", m_remarks);
}

std::string GetLocaleDecimalSeparator() {
  // Read again only when the environment's locale settings change: loading
  // the locale for every value made an export of many rows slow.
  thread_local std::string key;
  thread_local std::string separator;
  std::string now;
  // The key joins these variables with newline separators. A change to any of them, including one
  // that is set or unset, makes the separator be read again.
  for (const char* name : {"LOCPATH", "LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    now += value ? value : "";
    now += '\n';
  }
  if (separator.empty() || now != key) {
    key = now;
    separator = ".";
    // A locale that cannot be loaded keeps "." as the separator, and so does an empty radix
    // character.
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
      const char* radix = nl_langinfo_l(RADIXCHAR, locale);
      if (radix && *radix) separator = radix;
      freelocale(locale);
    }
  }
  return separator;
}

void UseLocaleDecimalSeparator(std::string& text) {
  const std::string separator = GetLocaleDecimalSeparator();
  // The common case returns early and leaves the text unchanged.
  if (separator == ".") return;
  std::string out;
  for (char c : text) {
    // A separator of several bytes is inserted whole. For example, with "," the text "1234.5"
    // becomes "1234,5".
    if (c == '.') {
      out += separator;
    } else {
      out += c;
    }
  }
  text = out;
}

}  // namespace qel
