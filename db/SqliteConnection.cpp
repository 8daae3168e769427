/*
 * Opens database files through the SQLite engine after checking the file itself, and wraps
 * prepared statements for binding and reading values. Open first rejects anything that is not a
 * regular file, or that is no database judging by its first bytes and its size. It then opens the
 * file, applies the key to files without the plain header, proves the key with a first read, and
 * after an interrupted write rolls back and retries once. Every engine failure goes through Throw,
 * which turns the connection's error into a DbException, and the failure paths close the handle
 * before rethrowing. Statements hold a pointer to their connection, so the connection must outlive
 * them.
 */
#include "db/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/FileKind.h"
#include "db/DbDateText.h"
#include "db/DbException.h"

namespace qel {

namespace {

constexpr char kPlainHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Whether the file starts as an unprotected SQLite database.
bool HasPlainHeader(int fd) {
  char header[sizeof kPlainHeader];
  ssize_t n;
  do {
    // The read is retried when a signal interrupts it. A short read, such as from a file smaller
    // than the header, counts as no plain header.
    n = ::pread(fd, header, sizeof header, 0);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kPlainHeader, sizeof header) == 0;
}

// The smallest page of the engine: a protected database is whole pages.
constexpr off_t kSmallestPage = 512;

// Whether the bytes hold no control character but the line and tab ones:
// text, never the random-looking bytes of a protected database.
bool IsText(const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = bytes[i];
    // Tab, line feed, carriage return and form feed are allowed; any other byte below 0x20 and the
    // byte 0x7f are not.
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f) return false;
  }
  return true;
}

void SetKey(sqlite3* db, const std::string& key) {
  // With an empty key no key is set at all, so the file is read as unprotected.
  if (!key.empty()) sqlite3_key(db, key.data(), static_cast<int>(key.size()));
}

constexpr char kFirstRead[] = "SELECT count(*) FROM sqlite_master";

DbException NotADatabase(const std::string& path) {
  return DbException(DbErrorKind::kNotADatabase, "State:SQLITE_NOTADB,Native:26,Origin:[SQLCipher]",
                     "The file is not a database: " + path, 26);
}

// A write that a crash interrupted leaves a journal that the next
// connection must roll back, which a read-only one cannot do: a connection
// that may write does it first. True when the file reads again.
bool RollBackInterruptedWrite(const std::string& path, const std::string& key) {
  if (::access(path.c_str(), W_OK) != 0) return false;
  sqlite3* db = nullptr;
  // The handle is opened read-write without the create flag, so a file that does not exist is
  // never created here.
  bool done = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (done) {
    SetKey(db, key);
    // The first read on a connection that may write performs the rollback of the leftover journal.
    done = sqlite3_exec(db, kFirstRead, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The handle is closed even when the open failed, since the engine may still have allocated one.
  sqlite3_close_v2(db);
  return done;
}

}  // namespace

DatabaseFileForm ProbeDatabaseFile(int fd) {
  if (HasPlainHeader(fd)) return DatabaseFileForm::kPlain;
  struct stat st {};
  // When the size is unknown, the decision is left to the engine's first read.
  if (::fstat(fd, &st) != 0) return DatabaseFileForm::kMaybeProtected;  // the engine tells
  // Encrypted files are whole pages. For example, a 1000-byte file is rejected because 1000 is not
  // a multiple of 512, and an empty file is rejected too.
  if (st.st_size == 0 || st.st_size % kSmallestPage != 0) return DatabaseFileForm::kNotADatabase;
  unsigned char first[kSmallestPage];
  ssize_t n;
  do {
    n = ::pread(fd, first, sizeof first, 0);
  } while (n < 0 && errno == EINTR);
  // A first page of 512 bytes that is all text is taken for a text file and not for an encrypted
  // database.
  if (n == static_cast<ssize_t>(sizeof first) && IsText(first, sizeof first)) return DatabaseFileForm::kNotADatabase;
  return DatabaseFileForm::kMaybeProtected;
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const std::string& sql) : m_connection(&connection) {
  if (!connection.IsOpen()) throw DbException::Logic("The database is not open.");
  const int rc = sqlite3_prepare_v2(connection.Handle(), sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    // On failure m_stmt may still hold a handle; it is finalized and cleared so that the
    // destructor does not finalize it again.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    connection.Throw(rc);
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt) {
  // The moved-from statement is left with a null handle, so only one object finalizes it.
  other.m_stmt = nullptr;
}

void SqliteStatement::Bind(int index, const DbValue& value) {
  int rc;
  if (value.IsNull()) {
    rc = sqlite3_bind_null(m_stmt, index);
  } else if (value.IsInteger()) {
    // Integers and reals keep their own storage types. Dates are stored as text in
    // FormatStoredDate's form.
    rc = sqlite3_bind_int64(m_stmt, index, value.Integer());
  } else if (value.IsReal()) {
    rc = sqlite3_bind_double(m_stmt, index, value.Real());
  } else if (value.IsText()) {
    // SQLITE_TRANSIENT makes the engine copy the bytes, so the temporary text may be destroyed
    // once the call returns.
    rc = sqlite3_bind_text(m_stmt, index, value.Text().data(), static_cast<int>(value.Text().size()), SQLITE_TRANSIENT);
  } else if (value.IsDate()) {
    const std::string text = FormatStoredDate(value.Date());
    rc = sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else {
    const DbBytes& bytes = value.Bytes();
    // An empty array is stored as an empty value, not as NULL.
    static const uint8_t kNone = 0;
    rc = sqlite3_bind_blob(m_stmt, index, bytes.empty() ? &kNone : bytes.data(), static_cast<int>(bytes.size()),
                           SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) m_connection->Throw(rc);
}

void SqliteStatement::BindAll(const std::vector<DbValue>& values) {
  // Parameter indexes start at 1, so values[0] binds to the first placeholder.
  for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The statement's error; resetting it makes the connection report it.
  sqlite3_reset(m_stmt);
  m_connection->Throw(rc);
}

void SqliteStatement::Reset() {
  sqlite3_reset(m_stmt);
  // Resetting alone keeps the old bindings; clearing them makes the next use start with every
  // parameter NULL.
  sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string SqliteStatement::ColumnName(int i) const {
  const char* name = sqlite3_column_name(m_stmt, i);
  return name ? name : "";
}

DbValue SqliteStatement::Column(int i) const {
  const int type = sqlite3_column_type(m_stmt, i);
  // The size is checked before any bytes are copied, so an oversized text or blob throws instead
  // of producing a value.
  if ((type == SQLITE_TEXT || type == SQLITE_BLOB) &&
      static_cast<size_t>(sqlite3_column_bytes(m_stmt, i)) > SqliteConnection::kMaxValueBytes) {
    throw DbException::Logic("The column " + ColumnName(i) + " holds more bytes than any of its kind.");
  }
  switch (type) {
    case SQLITE_INTEGER:
      return DbValue(static_cast<int64_t>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
      return DbValue(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(m_stmt, i);
      const int n = sqlite3_column_bytes(m_stmt, i);
      // The byte count is passed along, so text with embedded zero bytes is kept whole.
      return DbValue(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_stmt, i));
      const int n = sqlite3_column_bytes(m_stmt, i);
      return DbValue(DbBytes(data, data + n));
    }
    default:
      return DbValue();
  }
}

int64_t SqliteStatement::ColumnInteger(int i) const { return sqlite3_column_int64(m_stmt, i); }

std::string SqliteStatement::ColumnText(int i) const {
  const unsigned char* text = sqlite3_column_text(m_stmt, i);
  // A NULL column gives an empty text rather than throwing.
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(m_stmt, i)))
              : std::string();
}

SqliteConnection::~SqliteConnection() { Close(); }

void SqliteConnection::Open(const std::string& path, const std::string& key, bool readOnly) {
  Close();
  // An empty path is reported as a missing file before anything is opened.
  if (path.empty()) throw DbException::FromSystem(ENOENT, "Cannot open", path);
  int lookError = 0;
  const FileKind kind = FileKindOf(path, &lookError);
  if (kind == FileKind::kNone || kind == FileKind::kUnknown)
    throw DbException::FromSystem(lookError, "Cannot open", path);
  // A named pipe, a socket, a device or a folder holds no database; it is
  // never opened (a pipe would wait for a writer).
  if (kind != FileKind::kRegular) throw NotADatabase(path);
  // The file's own permissions decide, before the engine is asked.
  const int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) throw DbException::FromSystem(errno, "Cannot open", path);
  const DatabaseFileForm form = ProbeDatabaseFile(fd);
  ::close(fd);
  if (form == DatabaseFileForm::kNotADatabase) throw NotADatabase(path);
  const bool plain = form == DatabaseFileForm::kPlain;

  sqlite3* db = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // Members are set before the try block so that the catch block's Close releases the handle even
  // when the open failed.
  m_db = db;
  m_path = path;
  m_readOnly = readOnly;
  try {
    if (rc != SQLITE_OK) Throw(rc);
    // Another program's write may hold the file at this very moment: even
    // the first read waits for it.
    sqlite3_busy_timeout(db, m_lockWaitMs);
    if (!plain) SetKey(db, key);
    // The first read tells whether the key opens the file.
    rc = sqlite3_exec(db, kFirstRead, nullptr, nullptr, nullptr);
    // Only a read-only connection meeting an unfinished rollback retries, and only after a
    // connection that may write has rolled the file back.
    if (rc != SQLITE_OK && readOnly && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK &&
        RollBackInterruptedWrite(path, plain ? std::string() : key)) {
      rc = sqlite3_exec(db, kFirstRead, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
      // For a plain file the header is right, so the error counts as damage rather than a wrong
      // key. For a protected file it is passed on as the engine's error.
      if ((rc & 0xff) == SQLITE_NOTADB && plain) {
        throw DbException(DbErrorKind::kDamaged, "State:SQLITE_NOTADB,Native:26,Origin:[SQLCipher]",
                          "The file is damaged: " + path, rc);
      }
      Throw(rc);
    }
    // The engine may open a file read-only despite the flag asked for; a writer that cannot write
    // is refused here.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
      throw DbException::FromSystem(EACCES, "Cannot write", path);
    }
    ApplySettings(false);
  } catch (...) {
    Close();
    throw;
  }
}

void SqliteConnection::OpenNew(const std::string& path, const std::string& key) {
  Close();
  sqlite3* db = nullptr;
  // There is no file check and no create flag, so the path must already exist; the key is always
  // applied.
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  m_db = db;
  m_path = path;
  m_readOnly = false;
  try {
    if (rc != SQLITE_OK) Throw(rc);
    SetKey(db, key);
    ApplySettings(true);
  } catch (...) {
    Close();
    throw;
  }
}

void SqliteConnection::ApplySettings(bool newFile) {
  sqlite3_busy_timeout(m_db, m_lockWaitMs);
  // Foreign key checks are enabled for every connection, including read-only ones.
  Execute("PRAGMA foreign_keys=ON");
  // A read-only connection gets no journal or sync settings.
  if (m_readOnly) return;
  Execute("PRAGMA synchronous=FULL");
  // A new file being filled is dropped whole when anything fails: its journal stays in memory.
  Execute(newFile ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=DELETE");
}

void SqliteConnection::Close() noexcept {
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

// The wait is also stored, so connections opened later apply it through Open and ApplySettings.
void SqliteConnection::SetLockWait(int milliseconds) {
  m_lockWaitMs = milliseconds;
  if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

void SqliteConnection::Execute(const std::string& sql, const std::vector<DbValue>& params) {
  SqliteStatement statement(*this, sql);
  statement.BindAll(params);
  // Rows are stepped through and discarded until the statement is done. The statement is finalized
  // when it leaves scope, even when a step throws.
  while (statement.Step()) {
  }
}

// Gives 0 when no connection is open.
int64_t SqliteConnection::LastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// Autocommit is off only inside an explicit transaction, so false also covers a closed connection.
bool SqliteConnection::InTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

std::vector<std::string> SqliteConnection::TableNames() {
  std::vector<std::string> names;
  SqliteStatement statement(*this,
                            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
                            "'\\' ORDER BY rowid");
  while (statement.Step()) names.push_back(statement.ColumnText(0));
  return names;
}

bool SqliteConnection::TableExists(const std::string& name) {
  SqliteStatement statement(*this, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
  statement.Bind(1, DbValue(name));
  // True when at least one row matches; the name is compared exactly as bound.
  return statement.Step();
}

void SqliteConnection::Throw(int rc) const {
  if (!m_db) throw DbException::FromSqlite(rc, 0, sqlite3_errstr(rc));
  const int extended = sqlite3_extended_errcode(m_db);
  // The extended code is used only if its low byte matches rc, since it may come from another
  // call. For example, rc 5 with extended 261 throws 261, while a mismatch throws rc.
  const int code = (extended & 0xff) == (rc & 0xff) ? extended : rc;
  throw DbException::FromSqlite(code, sqlite3_system_errno(m_db), sqlite3_errmsg(m_db));
}

}  // namespace qel
