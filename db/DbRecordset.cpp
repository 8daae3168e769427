/*
 * Implements the record-set base: it finds the table a query text names, opens a driver cursor on
 * it, and moves rows between the cursor and the derived class's members. DoFieldExchange runs in
 * four modes: names lists the columns, load fills the members from the row, clear empties them for
 * a new row, and store turns them into values. Every cursor use goes through Cursor(), which
 * compares the database's generation with the one taken at open, so a reconnected or closed
 * connection throws instead of reaching a stale cursor. The edit mode decides whether Update
 * appends or rewrites the current row.
 */
#include "db/DbRecordset.h"

#include <cctype>

#include "db/DbException.h"

namespace qel {

namespace {

// Strips leading whitespace, and trailing whitespace and semicolons: "  Tab ; " gives "Tab".
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == ';')) --e;
  return s.substr(b, e - b);
}

// The prefix must be upper case, because only the text is upper-cased. Spacing must match exactly,
// so two spaces after SELECT do not match.
bool StartsWithWordsIgnoringCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// A bare, bracketed or quoted name; empty when it is anything else.
std::string Identifier(const std::string& s) {
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    // "[My Tab]" gives "My Tab". A second ']' inside makes it no name.
    const std::string inner = s.substr(1, s.size() - 2);
    return inner.find(']') == std::string::npos ? inner : std::string();
  }
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    std::string out;
    // A doubled quote inside stands for one quote, so "a""b" in quotes gives a"b. A lone quote, or
    // a pair that ends at the closing quote, gives empty.
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      out += s[i];
      if (s[i] == '"') {
        if (s[i + 1] != '"' || i + 2 >= s.size()) return std::string();
        ++i;
      }
    }
    return out;
  }
  // Whitespace, brackets, quotes or commas mean more than one name, so "A, B" or "A WHERE x" gives
  // empty.
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '"' || c == ',')
      return std::string();
  }
  return s;
}

}  // namespace

std::string TableOfQuery(const std::string& sql) {
  const std::string s = Trim(sql);
  static const std::string kSelect = "SELECT * FROM ";
  // "select * from [T];" is trimmed to "select * from [T]", matches the prefix, and gives "T". Any
  // clause after the name makes it empty.
  if (StartsWithWordsIgnoringCase(s, kSelect)) return Identifier(Trim(s.substr(kSelect.size())));
  return Identifier(s);
}

DbRecordset::DbRecordset(DbDatabase* database) : m_openDb(database) {}

DbRecordset::~DbRecordset() = default;

std::vector<std::string> DbRecordset::ExchangedNames() {
  std::vector<std::string> names;
  // Names mode needs no cursor; it only collects the column names the derived class binds.
  DbFieldExchange fx(DbFieldExchange::Operation::kNames, nullptr, &names, nullptr);
  DoFieldExchange(fx);
  return names;
}

bool DbRecordset::Open(int openType, const std::string& sql, unsigned options) {
  // The default is the derived class's own table name, taken as it stands.
  const std::string table = sql.empty() ? GetDefaultSQL() : TableOfQuery(sql);
  // Also throws when GetDefaultSQL is empty, so no record set opens without a table.
  if (table.empty()) throw DbException::Logic("Not a query of one table: " + sql);
  return OpenTable(table, openType, options);
}

bool DbRecordset::OpenTable(const std::string& table, int openType, unsigned options) {
  // Closes first, so a throw below leaves the record set closed and any pending edit dropped.
  Close();
  if (!m_openDb || !m_openDb->IsOpen()) throw DbException::Logic("The database is not open.");
  std::vector<std::string> names = ExchangedNames();
  // m_fieldCount 0 turns the check off. With 5 expected and 4 exchanged names the open throws.
  if (m_fieldCount > 0 && names.size() != static_cast<size_t>(m_fieldCount)) {
    throw DbException::Logic("The record set of " + table + " binds " + std::to_string(names.size()) +
                             " columns instead of " + std::to_string(m_fieldCount) + ".");
  }
  DbQuery query;
  query.table = table;
  query.columns = names;
  query.filter = m_filter;
  query.sort = m_sort;
  // Only kDefaultType (-1) is replaced, by a snapshot. Every other type is kept as given, but only
  // forward-only changes the access.
  m_openType = openType == kDefaultType ? kSnapshot : openType;
  m_options = options;
  // The append-only option wins over the open type.
  if (options & kAppendOnly) {
    query.access = DbQuery::Access::kAppendOnly;
  } else if (m_openType == kForwardOnly) {
    query.access = DbQuery::Access::kForwardOnly;
  } else {
    query.access = DbQuery::Access::kScrollable;
  }
  query.readOnly = (options & kReadOnly) != 0 || m_openDb->IsReadOnly();
  m_cursor = m_openDb->Driver()->OpenCursor(query);
  // Generation taken now, so Cursor() can later detect a reopened or closed connection.
  m_generation = m_openDb->Generation();
  m_table = table;
  // With no bound names, Load never runs the exchange, and the cursor's columns are read only
  // through the field-info calls.
  m_boundColumns = !names.empty();
  Load();
  return true;
}

void DbRecordset::OpenOnCursor(std::unique_ptr<DbCursor> cursor) {
  Close();
  m_cursor = std::move(cursor);
  // Without a database the generation check in Cursor() never applies.
  m_generation = m_openDb ? m_openDb->Generation() : 0;
  m_boundColumns = true;
  // Marked forward-only, so MoveFirst refuses to rewind it.
  m_openType = kForwardOnly;
  Load();
}

DbCursor& DbRecordset::Cursor() {
  if (!m_cursor) throw DbException::Logic("The record set is not open.");
  if (m_openDb && m_openDb->Generation() != m_generation) {
    // The stale cursor is dropped, so IsOpen is false after this throw.
    m_cursor.reset();
    throw DbException::Logic("The connection of the record set of " + m_table + " was closed.");
  }
  return *m_cursor;
}

void DbRecordset::Close() {
  m_cursor.reset();
  m_editMode = EditMode::kNone;
}

void DbRecordset::Load() {
  // Nothing loads at EOF, so the members keep the last row's values.
  if (!m_cursor || !m_boundColumns || m_cursor->IsEOF()) return;
  DbFieldExchange fx(DbFieldExchange::Operation::kLoad, m_cursor.get(), nullptr, nullptr);
  DoFieldExchange(fx);
}

// A closed record set reports both BOF and EOF.
bool DbRecordset::IsBOF() const { return !m_cursor || m_cursor->IsBOF(); }
bool DbRecordset::IsEOF() const { return !m_cursor || m_cursor->IsEOF(); }

void DbRecordset::MoveNext() {
  DbCursor& cursor = Cursor();
  // Moving drops a pending AddNew or Edit without writing it.
  m_editMode = EditMode::kNone;
  cursor.MoveNext();
  Load();
}

void DbRecordset::MoveFirst() {
  DbCursor& cursor = Cursor();
  if (m_openType == kForwardOnly) throw DbException::Logic("A forward-only record set cannot go back.");
  m_editMode = EditMode::kNone;
  cursor.MoveFirst();
  Load();
}

bool DbRecordset::Requery() {
  // Checks that the record set is open on a live connection, then reopens the same table, type and
  // options, so filter and sort changes made since apply.
  Cursor();
  const std::string table = m_table;
  return OpenTable(table, m_openType, m_options);
}

bool DbRecordset::CanUpdate() const { return m_cursor && m_cursor->CanUpdate(); }
bool DbRecordset::CanAppend() const { return m_cursor && m_cursor->CanAppend(); }

void DbRecordset::AddNew() {
  Cursor();
  if (!CanAppend()) throw DbException::Logic("The record set of " + m_table + " takes no new rows.");
  // Clear mode resets the members for the new row.
  DbFieldExchange fx(DbFieldExchange::Operation::kClear, m_cursor.get(), nullptr, nullptr);
  DoFieldExchange(fx);
  m_editMode = EditMode::kAdd;
}

void DbRecordset::Edit() {
  Cursor();
  if (!CanUpdate()) throw DbException::Logic("The record set of " + m_table + " cannot be changed.");
  // Edit needs a current row; past the end there is nothing to rewrite.
  if (m_cursor->IsEOF()) throw DbException::Logic("No current row in " + m_table + ".");
  m_editMode = EditMode::kEdit;
}

bool DbRecordset::Update() {
  if (m_editMode == EditMode::kNone) throw DbException::Logic("Update without AddNew or Edit on " + m_table + ".");
  Cursor();
  const EditMode mode = m_editMode;
  // The mode is reset before writing, so a write that throws does not leave the record set in edit
  // mode.
  m_editMode = EditMode::kNone;
  std::vector<std::string> names;
  std::vector<DbValue> values;
  {
    DbFieldExchange namesFx(DbFieldExchange::Operation::kNames, nullptr, &names, nullptr);
    DoFieldExchange(namesFx);
    // Names and values come from the same exchange order, so they pair by index.
    DbFieldExchange store(DbFieldExchange::Operation::kStore, m_cursor.get(), nullptr, &values);
    DoFieldExchange(store);
  }
  if (mode == EditMode::kAdd) {
    // No reload after an append; the members keep the values just written.
    m_cursor->Append(names, values);
  } else {
    m_cursor->UpdateCurrent(names, values);
    // Re-reads the row, so the members show what was stored.
    Load();
  }
  // Always true; failures throw from the cursor.
  return true;
}

void DbRecordset::CancelUpdate() {
  const bool wasEdit = m_editMode != EditMode::kNone;
  m_editMode = EditMode::kNone;
  // Reloads the current row, restoring the members an AddNew cleared or an Edit changed. At EOF
  // nothing is restored.
  if (wasEdit) Load();
}

void DbRecordset::Delete() {
  Cursor();
  if (!CanUpdate()) throw DbException::Logic("The record set of " + m_table + " cannot be changed.");
  m_editMode = EditMode::kNone;
  // No reload; the members still hold the deleted row's values.
  m_cursor->DeleteCurrent();
}

int DbRecordset::GetODBCFieldCount() const { return m_cursor ? static_cast<int>(m_cursor->Fields().size()) : 0; }

bool DbRecordset::GetODBCFieldInfo(int index, DbFieldInfo* info) const {
  if (!m_cursor || index < 0 || static_cast<size_t>(index) >= m_cursor->Fields().size()) return false;
  *info = m_cursor->Fields()[static_cast<size_t>(index)];
  return true;
}

bool DbRecordset::GetODBCFieldInfo(const std::string& name, DbFieldInfo* info) const {
  if (!m_cursor) return false;
  // Exact, case-sensitive match; the first field of that name wins.
  for (const DbFieldInfo& field : m_cursor->Fields()) {
    if (field.name == name) {
      *info = field;
      return true;
    }
  }
  return false;
}

std::string DbRecordset::GetQueryText() {
  // Before it opens, a record set names its table only through its default.
  const std::string table = m_table.empty() ? TableOfQuery(GetDefaultSQL()) : m_table;
  // For example "table Tasks, rows where …", or "a table" when no name is known.
  std::string text = table.empty() ? std::string("a table") : "table " + table;
  if (!m_filter.IsEmpty()) text += ", rows where " + m_filter.ToText();
  return text;
}

}  // namespace qel
