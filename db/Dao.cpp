/*
 * Provides a DAO-style database layer over SQLite and SQLCipher. Table definitions become CREATE
 * TABLE and CREATE INDEX statements. A database is created as a new file beside its target and
 * committed over it by Complete. Missing indexes can be added within a time bound, and a whole
 * database can be copied through sqlcipher_export with progress reports. DaoRecordset wraps a
 * SqliteCursor and holds pending field values between AddNew or Edit and Update. Throughout,
 * DbException from the lower layer leaves as the matching DaoException through AsDao.
 */
#include "db/Dao.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "db/DbDateText.h"
#include "db/DbFilter.h"
#include "db/SqliteDriver.h"

namespace qel {

namespace {

// Runs f; a DbException leaves as the equivalent DaoException.
template <typename F>
auto AsDao(F f) -> decltype(f()) {
  // The return type follows f(), void included, so callers can wrap a statement or an expression
  // alike.
  try {
    return f();
  } catch (const DbException& e) {
    throw DaoException::FromDbException(e);
  }
}

// Ends the transaction that a failed statement left open with the
// statements (a rollback), while one is open: after a failed write the
// engine may have rolled it back already. What the clean-up meets is not
// what failed: it is dropped, and the caller throws the failure it caught.
void EndUnfinished(SqliteConnection& connection, std::initializer_list<const char*> statements) noexcept {
  // With no transaction open there is nothing to undo, and a ROLLBACK would itself fail.
  if (!connection.InTransaction()) return;
  try {
    // The statements run in order; the first one that fails ends the run and the remaining ones
    // are skipped.
    for (const char* sql : statements) connection.Execute(sql);
  } catch (const DbException&) {
  }
}

bool SameName(const std::string& a, const std::string& b) {
  // Byte-wise ASCII comparison without case: "Name" and "NAME" are the same name, and names of
  // different lengths never are.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void InitDaoFieldInfos(std::span<DaoFieldInfo> infos) {
  // Each entry is reset, and ordinal positions count from 1: the entry at index 0 gets position 1.
  for (size_t i = 0; i < infos.size(); ++i) {
    infos[i] = DaoFieldInfo();
    infos[i].ordinalPosition = static_cast<int>(i) + 1;
  }
}

void SetDaoTextField(DaoFieldInfo& info, const char* name, int size, bool updatable, bool required, bool zeroLength) {
  info.name = name;
  info.type = kDaoText;
  info.size = size;
  // A text field is always variable-length and keeps the size given, unlike SetDaoField, which
  // derives the size from the type.
  info.attributes = kDaoVariableField | (updatable ? kDaoUpdatableField : 0);
  info.required = required;
  info.allowZeroLength = zeroLength;
}

void SetDaoField(DaoFieldInfo& info, const char* name, int type, bool updatable, bool required, bool zeroLength) {
  info.name = name;
  info.type = type;
  const bool variable = type == kDaoMemo || type == kDaoLongBinary || type == kDaoText;
  // A date gets size 8, memo, long binary and text get 0, and every other type gets 4.
  info.size = type == kDaoDate ? 8 : (variable ? 0 : 4);
  info.attributes = (variable ? kDaoVariableField : kDaoFixedField) | (updatable ? kDaoUpdatableField : 0);
  info.required = required;
  info.allowZeroLength = zeroLength;
}

DaoIndexInfo MakeDaoPrimaryIndex(const char* name, std::initializer_list<const char*> fields) {
  DaoIndexInfo index;
  index.name = name;
  for (const char* field : fields) index.fields.push_back(DaoIndexFieldInfo{field, false});
  return index;
}

DaoIndexInfo MakeDaoKeysIndex(const char* name, std::initializer_list<const char*> fields) {
  // The keys index is the same field list as a primary one, with the primary flag cleared
  // afterwards.
  DaoIndexInfo index = MakeDaoPrimaryIndex(name, fields);
  index.primary = false;
  return index;
}

DaoTableDefinition MakeDaoTableDefinition(const std::vector<DaoColumnEntry>& columns, DaoIndexInfo index) {
  DaoTableDefinition definition;
  definition.fields.resize(columns.size());
  // The entries are reset and numbered first, then filled: a text column goes through
  // SetDaoTextField so that its declared size is kept.
  InitDaoFieldInfos(definition.fields);
  for (size_t i = 0; i < columns.size(); ++i) {
    const DaoColumnEntry& c = columns[i];
    if (c.type == kDaoText) {
      SetDaoTextField(definition.fields[i], c.name, c.size, c.updatable, c.required, c.zeroLength);
    } else {
      SetDaoField(definition.fields[i], c.name, c.type, c.updatable, c.required, c.zeroLength);
    }
  }
  definition.indexes.push_back(std::move(index));
  return definition;
}

std::string DaoColumnDefinition(const DaoFieldInfo& field) {
  const std::string name = QuoteIdentifier(field.name);
  std::string sql = name;
  // An auto-increment long becomes SQLite's rowid alias; the early return means no NOT NULL or
  // CHECK clause is added to it.
  if (field.type == kDaoLong && (field.attributes & kDaoAutoIncrField)) {
    return sql + " INTEGER PRIMARY KEY AUTOINCREMENT";
  }
  switch (field.type) {
    case kDaoText:
      // SQLite does not enforce a declared VARCHAR length, so a size of 50 also gets the length
      // CHECK below, CHECK (length(name) <= 50).
      sql += " VARCHAR(" + std::to_string(field.size) + ") COLLATE NOCASE";
      break;
    case kDaoMemo:
      sql += " TEXT COLLATE NOCASE";
      break;
    case kDaoDate:
      sql += " DATETIME";
      break;
    case kDaoLongBinary:
      sql += " BLOB";
      break;
    case kDaoDouble:
      sql += " DOUBLE";
      break;
    default:
      sql += " INTEGER";
      break;
  }
  if (field.required) sql += " NOT NULL";
  if (field.type == kDaoText) sql += " CHECK (length(" + name + ") <= " + std::to_string(field.size) + ")";
  // An empty text is refused unless it is allowed. A NULL still passes this CHECK, because a CHECK
  // that evaluates to NULL is not a violation; only NOT NULL from required keeps NULL out.
  if ((field.type == kDaoText || field.type == kDaoMemo) && !field.allowZeroLength) {
    sql += " CHECK (" + name + " <> '')";
  }
  return sql;
}

// Closing abandons a new file that was never completed, so a destroyed object leaves the target as
// it was.
DaoDatabase::~DaoDatabase() { Close(); }

// The database is built in a new file beside the target. m_name is set only after both the file
// and the connection exist, and any failure undoes the connection, the new file and the name
// report before it is rethrown.
void DaoDatabase::Create(const std::string& path, const std::string& key, bool replace, bool ownCopy) {
  Close();
  AsDao([&] {
    m_newFile.SetOwnContent(ownCopy);
    // A name of its own for SQLite, which opens its files by name; a crash
    // leaves it to the next new file in the folder to remove.
    BeginNewFile(m_newFile, path, CFileReplacement::Temp::kNamed,
                 replace ? CFileReplacement::Mode::kReplace : CFileReplacement::Mode::kNewOnly);
    try {
      m_reportedName = std::make_unique<ReportedFileName>(m_newFile.WritePath(), path);
      m_connection.OpenNew(m_newFile.WritePath(), key);
    } catch (...) {
      m_connection.Close();
      m_newFile.Abandon();
      m_reportedName.reset();
      throw;
    }
  });
  m_name = path;
}

void DaoDatabase::Open(const std::string& path, bool readOnly, const std::string& key) {
  Close();
  // Opening works on the file itself; no new file is made, so Complete on such a database only
  // closes it.
  AsDao([&] { m_connection.Open(path, key, readOnly); });
  m_name = path;
}

// Without a pending new file, completing is just Close.
void DaoDatabase::Complete(DatabaseFileLock* heldLock) {
  if (!m_newFile.IsActive()) {
    Close();
    return;
  }
  // The connection is closed before the commit, so the file is no longer written through it when
  // it replaces the target.
  m_connection.Close();
  AsDao([&] {
    DatabaseFileLock ownLock;
    DatabaseFileLock* lock = heldLock;
    if (!lock) {
      // The key of the file replaced is not known: a protected one is
      // locked as a file.
      ownLock.Lock(m_name, std::string());
      lock = &ownLock;
    }
    // The new file is put over the target while the lock is held, whether the caller's or our own,
    // and the lock is told of the replacement.
    CommitNewFile(m_newFile);
    lock->Replaced();
  });
  m_reportedName.reset();
}

// The order matters: the connection lets go of the working file before that file is abandoned.
void DaoDatabase::Close() noexcept {
  m_connection.Close();
  m_newFile.Abandon();
  m_reportedName.reset();
}

namespace {

// The statement that makes the index of the table (in the schema: an
// attached database's name; empty: the main one).
std::string IndexStatement(const std::string& schema, const std::string& table, const DaoIndexInfo& index) {
  // The index columns are joined in their order with their directions. The statement is a UNIQUE
  // index when the index is unique or primary. The schema prefix goes on the index name, not the
  // table, as SQLite requires for an attached database.
  std::string list;
  for (const DaoIndexFieldInfo& f : index.fields) {
    if (!list.empty()) list += ", ";
    list += QuoteIdentifier(f.name) + (f.descending ? " DESC" : " ASC");
  }
  return std::string(index.unique || index.primary ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
         (schema.empty() ? std::string() : QuoteIdentifier(schema) + ".") + QuoteIdentifier(index.name) + " ON " +
         QuoteIdentifier(table) + " (" + list + ")";
}

// Gives up the work on its connection once its time is over.
class Deadline {
 public:
  // The end is fixed at construction: a bound of 500 ms ends 500 ms after the object is made,
  // however the work is split.
  explicit Deadline(int maxMs) : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs)) {}
  static int Handler(void* state) {
    auto* self = static_cast<Deadline*>(state);
    // As a SQLite progress handler: 0 lets the statement go on, and 1 interrupts it, noting that
    // time was the reason.
    if (std::chrono::steady_clock::now() < self->m_end) return 0;
    self->m_passed = true;
    return 1;
  }
  bool Passed() const { return m_passed; }
  // The whole milliseconds left, 0 once the end has come.
  int LeftMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    // A negative remainder becomes 0: with 250.7 ms left the result is 250, and once the end has
    // passed it is 0.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
  }

 private:
  std::chrono::steady_clock::time_point m_end;
  bool m_passed = false;
};

// Virtual machine steps between two calls of a progress handler.
constexpr int kHandlerSteps = 1000;

// Reports how far a copy is (the bytes its file holds of those the source
// uses) from SQLite's progress handler, at most every tenth of a second,
// and stops the copy when the report says so.
class CopyProgress {
 public:
  CopyProgress(const ProgressReport& report, std::string copyPath, size_t total)
      : m_report(report), m_copyPath(std::move(copyPath)), m_total(total) {}

  // A false Tick interrupts the running statement, which then fails with an interrupt error.
  static int Handler(void* state) { return static_cast<CopyProgress*>(state)->Tick() ? 0 : 1; }
  bool Stopped() const { return m_stopped; }

 private:
  bool Tick() {
    const auto now = std::chrono::steady_clock::now();
    // The first call always reports; later calls report only once 100 ms have gone by since the
    // last report.
    if (m_reported && now - m_last < std::chrono::milliseconds(100)) return true;
    m_reported = true;
    m_last = now;
    struct stat st {};
    // A file that cannot be stat'ed counts as 0 bytes. The figure is capped at the total, since
    // the copy can outgrow the estimate.
    const size_t done = ::stat(m_copyPath.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    if (!ReportProgress(m_report, kCopyStep, std::min(done, m_total), m_total)) m_stopped = true;
    return !m_stopped;
  }

  // Held by reference: the report must outlive the copy that uses this object.
  const ProgressReport& m_report;
  std::string m_copyPath;
  size_t m_total;
  bool m_reported = false, m_stopped = false;
  std::chrono::steady_clock::time_point m_last;
};

}  // namespace

// Returns how many indexes were made; 0 when none were missing, or when a bounded run gave up
// because of a lock or the time limit.
int AddMissingDaoIndexes(SqliteConnection& connection, std::span<const DaoTableIndex> indexes,
                         const std::string& schema, int maxMs) {
  const std::string master = (schema.empty() ? std::string() : QuoteIdentifier(schema) + ".") + "sqlite_master";
  auto has = [&](const char* type, const std::string& name) {
    // Names are compared without case, as SQLite treats them; a table that does not exist gets no
    // index.
    SqliteStatement statement(connection, "SELECT 1 FROM " + master + " WHERE type = ? AND lower(name) = lower(?)");
    statement.Bind(1, DbValue(type));
    statement.Bind(2, DbValue(name));
    return statement.Step();
  };
  std::vector<std::string> statements;
  for (const DaoTableIndex& wanted : indexes) {
    if (has("table", wanted.table) && !has("index", wanted.index.name)) {
      statements.push_back(IndexStatement(schema, wanted.table, wanted.index));
    }
  }
  if (statements.empty()) return 0;
  // A maxMs of 0 or less means no bound: the plain transaction further down is used instead.
  Deadline deadline(maxMs);
  if (maxMs > 0) {
    // No wait for the lock to start: the work is for another time when someone writes. Within
    // the work, a lock (a spill of the cache, the commit waiting for readers) is waited for no
    // longer than what is left of the bound, so that nobody waits longer than that for it.
    connection.SetLockWait(0);
    // The destructor restores the default lock wait on every way out, the early returns included.
    struct Restore {
      ~Restore() { connection.SetLockWait(SqliteConnection::kDefaultLockWaitMs); }
      SqliteConnection& connection;
    } restore{connection};
    try {
      // IMMEDIATE takes the write lock at once, so a busy database gives up here before anything
      // is built.
      connection.Execute("BEGIN IMMEDIATE");
    } catch (const DbException& e) {
      if (e.Kind() == DbErrorKind::kBusy) return 0;
      throw;
    }
    ::sqlite3_progress_handler(connection.Handle(), kHandlerSteps, &Deadline::Handler, &deadline);
    try {
      for (const std::string& statement : statements) {
        // The wait shrinks as time passes: with a 500 ms bound and 320 ms spent, the next
        // statement waits at most 180 ms for a lock.
        connection.SetLockWait(deadline.LeftMs());
        connection.Execute(statement);
      }
      ::sqlite3_progress_handler(connection.Handle(), 0, nullptr, nullptr);
      connection.SetLockWait(deadline.LeftMs());
      connection.Execute("COMMIT");
    } catch (const DbException& e) {
      ::sqlite3_progress_handler(connection.Handle(), 0, nullptr, nullptr);
      EndUnfinished(connection, {"ROLLBACK"});
      // A run stopped by time or by a lock ends with nothing made and returns 0; every other
      // failure is rethrown after the rollback.
      if (deadline.Passed() || e.Kind() == DbErrorKind::kBusy) return 0;
      throw;
    }
    return static_cast<int>(statements.size());
  }
  // The unbounded run is a plain transaction, so the indexes are made together or not at all.
  connection.Execute("BEGIN");
  try {
    for (const std::string& statement : statements) connection.Execute(statement);
    connection.Execute("COMMIT");
  } catch (const DbException&) {
    EndUnfinished(connection, {"ROLLBACK"});
    throw;
  }
  return static_cast<int>(statements.size());
}

bool CopyDaoDatabase(const std::string& source, const std::string& sourceKey, const std::string& target,
                     const std::string& targetKey, const ProgressReport& progress,
                     std::span<const DaoTableIndex> indexes) {
  constexpr char kCopyName[] = "copy";
  const std::string copyName = QuoteIdentifier(kCopyName);
  // The copy is attached to the source's connection, and an attached file
  // can be written only through a connection that may write: the source is
  // opened for writing where it may be (nothing is written to it).
  SqliteConnection from;
  // A source that is not writable is opened read-only; access returns nonzero when write access is
  // denied.
  AsDao([&] { from.Open(source, sourceKey, ::access(source.c_str(), W_OK) != 0); });
  // The bytes of the source's pages in use: about as many as the copy's.
  const size_t total = AsDao([&] {
    auto pragma = [&](const char* name) {
      SqliteStatement statement(from, std::string("PRAGMA ") + name);
      return statement.Step() ? statement.ColumnInteger(0) : 0;
    };
    const int64_t pages = pragma("page_count") - pragma("freelist_count");
    return static_cast<size_t>(std::max<int64_t>(pages, 0) * pragma("page_size"));
  });
  // A stop at the very first report returns before any file is made.
  if (!ReportProgress(progress, kCopyStep, 0, total)) return false;
  // In place, the target's lock is taken before the copy: it keeps other
  // connections from writing rows that the copy would not hold until the
  // copy is in place.
  DatabaseFileLock lock;
  const bool inPlace = IsSameFile(source, target);
  if (inPlace) AsDao([&] { lock.Lock(target, sourceKey); });
  // This object owns the new file: Complete puts it in place, and its destruction on an early
  // return abandons it.
  DaoDatabase copy;
  copy.Create(target, targetKey, true, inPlace);
  // The copy is written through the source's connection, which must not
  // check relations while the tables fill in any order.
  copy.Connection().Close();
  CopyProgress watch(progress, copy.GetWorkingPath(), total);
  bool stopped = false;
  AsDao([&] {
    from.Execute("PRAGMA foreign_keys=OFF");
    // The copy is attached under its working path with the target key, in SQLCipher's KEY form, so
    // the copy is encrypted with that key.
    from.Execute("ATTACH DATABASE ? AS " + copyName + " KEY ?", {DbValue(copy.GetWorkingPath()), DbValue(targetKey)});
    try {
      // The attached copy keeps its rollback journal in memory, so no journal file is written
      // beside it.
      from.Execute("PRAGMA " + copyName + ".journal_mode=MEMORY");
      if (progress) ::sqlite3_progress_handler(from.Handle(), kHandlerSteps, &CopyProgress::Handler, &watch);
      // sqlcipher_export writes the schema and rows of the main database into the attached one.
      from.Execute("SELECT sqlcipher_export(?)", {DbValue(std::string(kCopyName))});
      // Indexes still missing from the copy are made in its schema while it is attached.
      AddMissingDaoIndexes(from, indexes, kCopyName);
      ::sqlite3_progress_handler(from.Handle(), 0, nullptr, nullptr);
    } catch (...) {
      ::sqlite3_progress_handler(from.Handle(), 0, nullptr, nullptr);
      // The copy's connection goes with the source's: a failed detach
      // hides nothing of why the copy failed.
      try {
        // The detach runs before the stop check, so a stopped copy is detached as well.
        from.Execute("DETACH DATABASE " + copyName);
      } catch (const DbException&) {
      }
      // Stopped: the copy is dropped with its connection's work.
      if (watch.Stopped()) {
        // A stop by the progress report is not an error: the exception is swallowed and the result
        // becomes false.
        stopped = true;
        return;
      }
      throw;
    }
    // On success the copy is detached before the source connection closes, so that no connection
    // is still writing the working file when it is completed.
    from.Execute("DETACH DATABASE " + copyName);
  });
  from.Close();
  if (stopped) return false;  // the half-made copy goes with copy
  // In place, the lock taken before the copy is handed over; otherwise Complete takes its own lock
  // on the target.
  copy.Complete(inPlace ? &lock : nullptr);
  return true;
}

bool CreateDaoTable(DaoDatabase* database, const std::string& name, std::span<const DaoFieldInfo> fields,
                    std::span<const DaoIndexInfo> indexes, std::span<const DaoRelationInfo> relations) {
  // Missing input gives false without a report; only a database failure is reported.
  if (!database || !database->IsOpen() || name.empty() || fields.empty()) return false;
  SqliteConnection& connection = database->Connection();
  try {
    std::string columns;
    for (const DaoFieldInfo& field : fields) {
      if (!columns.empty()) columns += ", ";
      columns += DaoColumnDefinition(field);
    }
    for (const DaoRelationInfo& relation : relations) {
      // Only relations whose foreign table is this table become FOREIGN KEY clauses, each pair
      // giving a primary column and a foreign column.
      if (relation.foreignTable != name) continue;
      std::string primary, foreign;
      for (const auto& [p, f] : relation.fields) {
        primary += (primary.empty() ? "" : ", ") + QuoteIdentifier(p);
        foreign += (foreign.empty() ? "" : ", ") + QuoteIdentifier(f);
      }
      columns += ", CONSTRAINT " + QuoteIdentifier(relation.name) + " FOREIGN KEY (" + foreign + ") REFERENCES " +
                 QuoteIdentifier(relation.table) + " (" + primary + ")";
    }
    // A savepoint makes the table and its indexes appear together or not at all, and it also works
    // inside a transaction that is already open.
    connection.Execute("SAVEPOINT create_table");
    try {
      connection.Execute("CREATE TABLE " + QuoteIdentifier(name) + " (" + columns + ")");
      for (const DaoIndexInfo& index : indexes) connection.Execute(IndexStatement(std::string(), name, index));
      connection.Execute("RELEASE create_table");
    } catch (const DbException&) {
      // A full disk (or a failed write) makes the engine roll the whole
      // transaction back, the savepoint with it: what is told is the failure.
      EndUnfinished(connection, {"ROLLBACK TO create_table", "RELEASE create_table"});
      throw;
    }
  } catch (const DbException& e) {
    // The failure is reported under the database's name and then returned as false, not thrown.
    const DaoException dao = DaoException::FromDbException(e);
    ReportDaoException(&dao, "Creating table " + name, true, database->GetName(), true);
    return false;
  }
  return true;
}

bool CreateDaoTable(DaoDatabase* database, const std::string& name, const DaoTableDefinition& definition,
                    bool withIndexes, std::span<const DaoRelationInfo> relations) {
  // When indexes are not wanted, an empty span is passed, so only the table is made.
  return CreateDaoTable(
      database, name, definition.fields,
      withIndexes ? std::span<const DaoIndexInfo>(definition.indexes) : std::span<const DaoIndexInfo>(), relations);
}

bool DaoTableExists(DaoDatabase* database, const std::string& name) {
  if (!database || !database->IsOpen() || name.empty()) return false;
  try {
    // Any database error counts as no table.
    return database->Connection().TableExists(name);
  } catch (const DbException&) {
    return false;
  }
}

DaoRecordset::DaoRecordset(DaoDatabase* database) : m_openDb(database) {}

DaoRecordset::~DaoRecordset() = default;

void DaoRecordset::Open(int openType, const std::string& source, int options) {
  Close();
  if (!m_openDb || !m_openDb->IsOpen()) throw DaoException(kDaoErrorFileNotFound, "", "No database is open.");
  // An empty source takes the default SQL; the text is used as the table name of the query.
  m_table = source.empty() ? GetDefaultSQL() : source;
  m_openType = openType;
  m_options = options;
  // A fresh open forgets any index set by SetCurrentIndex, so rows come unsorted.
  m_indexColumns.clear();
  Reopen();
}

void DaoRecordset::Reopen() {
  AsDao([&] {
    DbQuery query;
    query.table = m_table;
    query.sort = m_indexColumns;
    // A snapshot is always read-only. For access, append-only wins over forward-only, and anything
    // else is scrollable.
    query.readOnly = (m_options & kReadOnly) != 0 || m_openType == kOpenSnapshot;
    if (m_options & kAppendOnly) {
      query.access = DbQuery::Access::kAppendOnly;
    } else if (m_openType == kOpenForwardOnly) {
      query.access = DbQuery::Access::kForwardOnly;
    } else {
      query.access = DbQuery::Access::kScrollable;
    }
    m_cursor = std::make_unique<SqliteCursor>(m_openDb->Connection(), query);
  });
  // A reopen drops pending edits without writing them.
  m_editMode = EditMode::kNone;
}

void DaoRecordset::Close() {
  m_cursor.reset();
  m_editMode = EditMode::kNone;
}

// A closed record set counts as both BOF and EOF, so a loop over it ends at once.
bool DaoRecordset::IsBOF() const { return !m_cursor || m_cursor->IsBOF(); }
bool DaoRecordset::IsEOF() const { return !m_cursor || m_cursor->IsEOF(); }

void DaoRecordset::MoveNext() {
  if (!m_cursor) throw DaoException(kDaoErrorItemNotFound, "", "The record set is not open.");
  // Moving drops pending edits without writing them.
  m_editMode = EditMode::kNone;
  AsDao([&] { m_cursor->MoveNext(); });
}

void DaoRecordset::MoveFirst() {
  if (!m_cursor) throw DaoException(kDaoErrorItemNotFound, "", "The record set is not open.");
  m_editMode = EditMode::kNone;
  AsDao([&] { m_cursor->MoveFirst(); });
}

void DaoRecordset::AddNew() {
  if (!m_cursor || !m_cursor->CanAppend()) throw DaoException(1, m_table, "The record set takes no new rows.");
  m_editMode = EditMode::kAdd;
  // Pending values start empty; the fields never set stay unset in the new row.
  m_editNames.clear();
  m_editValues.clear();
}

void DaoRecordset::Edit() {
  // Editing needs a cursor that can update and a current row: at EOF it throws.
  if (!m_cursor || !m_cursor->CanUpdate() || m_cursor->IsEOF()) {
    throw DaoException(1, m_table, "No current row to change.");
  }
  m_editMode = EditMode::kEdit;
  m_editNames.clear();
  m_editValues.clear();
}

void DaoRecordset::Update() {
  if (m_editMode == EditMode::kNone) throw DaoException(1, m_table, "Update without AddNew or Edit.");
  const EditMode mode = m_editMode;
  // The mode is cleared before the write, so a failing write still ends the edit; its values then
  // stay held but unread until the next AddNew or Edit clears them.
  m_editMode = EditMode::kNone;
  AsDao([&] {
    if (mode == EditMode::kAdd) {
      m_cursor->Append(m_editNames, m_editValues);
    } else {
      m_cursor->UpdateCurrent(m_editNames, m_editValues);
    }
  });
  m_editNames.clear();
  m_editValues.clear();
}

void DaoRecordset::CancelUpdate() {
  m_editMode = EditMode::kNone;
  m_editNames.clear();
  m_editValues.clear();
}

void DaoRecordset::Delete() {
  if (!m_cursor) throw DaoException(kDaoErrorItemNotFound, "", "The record set is not open.");
  // Deleting leaves any pending edit mode as it was.
  AsDao([&] { m_cursor->DeleteCurrent(); });
}

int DaoRecordset::GetFieldCount() const { return m_cursor ? static_cast<int>(m_cursor->Fields().size()) : 0; }

std::string DaoRecordset::GetFieldName(int index) const {
  if (!m_cursor || index < 0 || index >= GetFieldCount()) return std::string();
  return m_cursor->Fields()[static_cast<size_t>(index)].name;
}

int DaoRecordset::FieldIndex(const std::string& name) const {
  if (!m_cursor) return -1;
  const auto& fields = m_cursor->Fields();
  // An exact match wins first; only then is a case-insensitive one taken, so with fields "a" and
  // "A" the name "A" finds "A".
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return static_cast<int>(i);
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (SameName(fields[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

bool DaoRecordset::HasField(const std::string& name) const { return FieldIndex(name) >= 0; }

DbValue DaoRecordset::GetFieldValue(const std::string& name) const {
  const int index = FieldIndex(name);
  if (index < 0) throw DaoException(kDaoErrorItemNotFound, name, "Item not found in this collection.");
  // While editing, a value set through SetFieldValue is returned first. When adding, a field not
  // yet set reads as an empty DbValue rather than the current row's value.
  if (m_editMode != EditMode::kNone) {
    for (size_t i = 0; i < m_editNames.size(); ++i) {
      if (SameName(m_editNames[i], name)) return m_editValues[i];
    }
    if (m_editMode == EditMode::kAdd) return DbValue();
  }
  const DbValue& value = m_cursor->Value(static_cast<size_t>(index));
  // A date column stored as text is parsed back into a date value; other values come back as
  // stored.
  if (IsSqlDateType(m_cursor->Fields()[static_cast<size_t>(index)].sqlType) && value.IsText()) {
    return DbValue(ParseStoredDate(value.Text()));
  }
  return value;
}

void DaoRecordset::SetFieldValue(const std::string& name, const DbValue& value) {
  if (m_editMode == EditMode::kNone) throw DaoException(1, m_table, "Update without AddNew or Edit.");
  const int index = FieldIndex(name);
  if (index < 0) throw DaoException(kDaoErrorItemNotFound, name, "Item not found in this collection.");
  // The value is kept under the cursor's spelling of the name, so setting "name" and then "Name"
  // replaces one entry, and the last value wins.
  const std::string& field = m_cursor->Fields()[static_cast<size_t>(index)].name;
  for (size_t i = 0; i < m_editNames.size(); ++i) {
    if (m_editNames[i] == field) {
      m_editValues[i] = value;
      return;
    }
  }
  m_editNames.push_back(field);
  m_editValues.push_back(value);
}

void DaoRecordset::SetCurrentIndex(const std::string& index) {
  if (!m_cursor) throw DaoException(kDaoErrorItemNotFound, index, "The record set is not open.");
  std::vector<std::string> columns;
  AsDao([&] {
    // Column 2 of index_info is the column name; the columns come in index order.
    SqliteStatement info(m_openDb->Connection(), "PRAGMA index_info(" + QuoteIdentifier(index) + ")");
    while (info.Step()) columns.push_back(info.ColumnText(2));
  });
  // An unknown index gives no rows and is refused, leaving the current sort as it was.
  if (columns.empty()) throw DaoException(kDaoErrorItemNotFound, index, "Item not found in this collection.");
  m_indexColumns = columns;
  // The record set is reopened sorted by the index columns, which resets its position.
  Reopen();
}

bool DaoRecordset::Seek(const std::string& comparison, const std::vector<DbValue>& keys) {
  if (!m_cursor) throw DaoException(kDaoErrorItemNotFound, "", "The record set is not open.");
  if (m_indexColumns.empty()) throw DaoException(1, m_table, "Seek needs a current index.");
  // The keys are a prefix of the index columns: one key for an index on (Surname, Name) compares
  // Surname only.
  if (keys.empty() || keys.size() > m_indexColumns.size()) throw DaoException(1, m_table, "Seek needs keys.");
  static const char* const kSigns[] = {"=", ">=", ">", "<=", "<"};
  // Only these five signs can reach the statement text.
  if (std::find(std::begin(kSigns), std::end(kSigns), comparison) == std::end(kSigns)) {
    throw DaoException(1, m_table, "Not a comparison: " + comparison);
  }
  std::string left, right, order;
  for (size_t i = 0; i < keys.size(); ++i) {
    left += (i ? "," : "") + QuoteIdentifier(m_indexColumns[i]);
    right += i ? ",?" : "?";
  }
  // Below-comparisons search in descending order, so the nearest row under the keys comes first.
  // For example, "<" with {"Smith"} finds the last Surname before "Smith".
  const bool backwards = comparison[0] == '<';
  for (size_t i = 0; i < m_indexColumns.size(); ++i) {
    order += (i ? "," : "") + QuoteIdentifier(m_indexColumns[i]) + (backwards ? " DESC" : " ASC");
  }
  // A row-value comparison such as (a,b) >= (?,?) compares column by column in order, matching the
  // index order.
  const std::string sql = "SELECT rowid FROM " + QuoteIdentifier(m_table) + " WHERE (" + left + ") " + comparison +
                          " (" + right + ") ORDER BY " + order + " LIMIT 1";
  return AsDao([&] {
    SqliteStatement statement(m_openDb->Connection(), sql);
    statement.BindAll(keys);
    // With no matching row the result is false and the cursor stays where it was.
    if (!statement.Step()) return false;
    const int64_t rowId = statement.ColumnInteger(0);
    m_editMode = EditMode::kNone;
    // A match drops pending edits, and the result is whether the cursor could move to that row.
    return m_cursor->MoveToRowId(rowId);
  });
}

}  // namespace qel
