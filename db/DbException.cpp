/*
 * Builds the database layer's exceptions from engine result codes, errno values and the program's
 * own texts, and sorts each into a DbErrorKind. The kinds then become result codes and operator
 * messages. DaoException is derived from a DbException by mapping its kind to a file-creation
 * code. Shown texts pass through WithReportedFileNames, which reads a process-wide list of working
 * and shown file names that ReportedFileName objects add to when built and remove from when
 * destroyed.
 */
#include "db/DbException.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/FileErrorText.h"
#include "common/Prompt.h"

#include <utility>
#include <vector>

namespace qel {

namespace {

// Working name and shown name of each living ReportedFileName.
std::vector<std::pair<std::string, std::string>>& ReportedNames() {
  // A function-local static, so the list exists before the first ReportedFileName is built;
  // entries stay in construction order.
  static std::vector<std::pair<std::string, std::string>> names;
  return names;
}

constexpr int kSqliteError = 1;
constexpr int kSqlitePerm = 3;
constexpr int kSqliteNoMem = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
// SQLite's extended code for a read-only database whose file was moved: primary code 8 in the low
// byte, subcode 4 above it, 1032 in all.
constexpr int kSqliteReadOnlyDbMoved = 8 | (4 << 8);
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteAuth = 23;
constexpr int kSqliteNotADb = 26;
constexpr int kSqliteFull = 13;
// The engine's text of kSqliteFull. An SQL function that meets it (the copy
// of a database) passes it on as kSqliteError with this text.
constexpr char kSqliteFullText[] = "database or disk is full";

std::string MakeStateText(const char* name, int native, const char* origin) {
  char buffer[160];
  // snprintf cuts a longer result to 159 characters. Example: "SQLITE_BUSY", 5, "SQLCipher" gives
  // "State:SQLITE_BUSY,Native:5,Origin:[SQLCipher]".
  std::snprintf(buffer, sizeof buffer, "State:%s,Native:%d,Origin:[%s]", name, native, origin);
  return buffer;
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A file that could not grow, told as every written file of the program is:
// by the name the operator chose, and whether it stands as it was (a
// failed write leaves a file as it was; a new one is not made).
void ShowNoRoom(const std::string& path, int err) {
  const std::string shown = WithReportedFileNames(path);
  struct stat st {};
  // Any stat failure counts as the file not standing.
  const bool stands = ::stat(shown.c_str(), &st) == 0;
  ShowPrompt(FileNotWrittenText(shown, err, stands), "Qel", kPromptOk | kPromptIconStop);
}

}  // namespace

// m_what is declared after m_stateText and m_errorText, so it reads those members after they were
// moved in, not the moved-from parameters; reordering the declarations would break it.
DbException::DbException(DbErrorKind kind, std::string stateText, std::string errorText, int nativeCode,
                         int systemErrno)
    : m_kind(kind),
      m_stateText(std::move(stateText)),
      m_errorText(std::move(errorText)),
      m_nativeCode(nativeCode),
      m_systemErrno(systemErrno),
      m_noRoomError(IsNoRoomError(systemErrno) ? systemErrno : 0),
      m_what(m_stateText + " " + m_errorText) {}

DbException DbException::FromSqlite(int extendedCode, int systemErrno, const std::string& message) {
  std::string text = message;
  if (systemErrno != 0) text += " (" + SystemErrorText(systemErrno) + ")";
  DbException e(ClassifySqliteError(extendedCode, systemErrno, message),
                MakeStateText(SqliteResultName(extendedCode), extendedCode, "SQLCipher"), text, extendedCode,
                systemErrno);
  e.m_fromEngine = true;
  // The engine says a full disk without an errno.
  const int primary = extendedCode & 0xff;
  // Fills in only when the errno gave no room error. SQLITE_FULL, or SQLITE_ERROR carrying exactly
  // the full-disk text, becomes ENOSPC; e.g. code 13 with errno 0 gives NoRoomError() == ENOSPC.
  if (e.m_noRoomError == 0 && (primary == kSqliteFull || (primary == kSqliteError && message == kSqliteFullText))) {
    e.m_noRoomError = ENOSPC;
  }
  return e;
}

DbException DbException::FromSystem(int err, const std::string& what, const std::string& path) {
  // strerrorname_np gives the symbolic name, such as "ENOENT", and null for an unknown value;
  // "errno" then stands as the name.
  const char* name = strerrorname_np(err);
  DbException e(ClassifySystemError(err), MakeStateText(name ? name : "errno", err, "System"),
                what + " \"" + path + "\": " + SystemErrorText(err), err, err);
  e.m_path = path;
  return e;
}

DbException DbException::FromFileError(int err, const std::string& text, const std::string& path) {
  const char* name = strerrorname_np(err);
  // errno 0 marks the program's own failure: kind kOther, state QEL_FILE, no errno. Any other
  // value is classified like FromSystem, but the caller's text is kept as given.
  DbException e = err == 0 ? DbException(DbErrorKind::kOther, MakeStateText("QEL_FILE", 0, "Qel"), text)
                           : DbException(ClassifySystemError(err), MakeStateText(name ? name : "errno", err, "System"),
                                         text, err, err);
  e.m_path = path;
  return e;
}

std::string DbException::Reason() const {
  // The program's own texts are words already, and so are the engine's
  // messages of its other failures (a constraint, a missing item).
  if (!m_fromEngine) return m_errorText;
  std::string words;
  // Only the low byte selects the words, so every extended variant of a primary code shares one
  // sentence; codes not listed keep the engine's message.
  switch (m_nativeCode & 0xff) {
    case kSqliteCorrupt:
      words = "The file is damaged";
      break;
    case kSqliteIoErr:
      words = "The file could not be read or written";
      break;
    case kSqliteBusy:
    case kSqliteLocked:
      words = "The file is in use by another program";
      break;
    case kSqliteCantOpen:
      words = "The file cannot be opened";
      break;
    case kSqliteNoMem:
      words = "There is not enough memory";
      break;
    case kSqliteReadOnly:
      // Only the exact code 1032 was classified kReplaced, so a plain 8 keeps the
      // cannot-be-written words.
      words = m_kind == DbErrorKind::kReplaced ? "The file was replaced or removed meanwhile"
                                               : "The file cannot be written";
      break;
    default:
      return m_errorText;
  }
  // Example: an I/O error with errno EACCES gives "The file could not be read or written: "
  // followed by the system's text for EACCES.
  if (m_systemErrno != 0) words += ": " + SystemErrorText(m_systemErrno);
  return words;
}

DbException DbException::Logic(const std::string& message) {
  return DbException(DbErrorKind::kOther, MakeStateText("QEL_DB", 0, "Qel"), message);
}

const char* SqliteResultName(int code) {
  static const char* const kNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",      "SQLITE_INTERNAL", "SQLITE_PERM",      "SQLITE_ABORT",  "SQLITE_BUSY",
      "SQLITE_LOCKED",   "SQLITE_NOMEM",      "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",  "SQLITE_CORRUPT",
      "SQLITE_NOTFOUND", "SQLITE_FULL",       "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",  "SQLITE_EMPTY",  "SQLITE_SCHEMA",
      "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT", "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS",  "SQLITE_AUTH",
      "SQLITE_FORMAT",   "SQLITE_RANGE",      "SQLITE_NOTADB",   "SQLITE_NOTICE",    "SQLITE_WARNING"};
  // The table holds primary codes 0 through 28 in order, so the code is its index; 1032 & 0xff is
  // 8, giving "SQLITE_READONLY".
  const int primary = code & 0xff;
  if (primary >= 0 && primary < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[primary];
  if (primary == 100) return "SQLITE_ROW";
  if (primary == 101) return "SQLITE_DONE";
  return "SQLITE_UNKNOWN";
}

DbErrorKind ClassifySystemError(int err) {
  // Any errno not listed here, 0 included, is kOther.
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return DbErrorKind::kMissingFile;
    case EACCES:
    case EPERM:
    case EROFS:
      return DbErrorKind::kNoPermission;
    case EEXIST:
      return DbErrorKind::kFileExists;
    default:
      return DbErrorKind::kOther;
  }
}

DbErrorKind ClassifySqliteError(int extendedCode, int systemErrno, const std::string& message) {
  // "attempt to write a readonly database": the file the connection holds
  // is no longer the one at its path.
  if (extendedCode == kSqliteReadOnlyDbMoved) return DbErrorKind::kReplaced;
  // The moved-database check must come first, since its primary code 8 falls to kOther below.
  switch (extendedCode & 0xff) {
    case kSqliteNotADb:
      return DbErrorKind::kWrongKey;
    case kSqliteCantOpen:
    case kSqliteIoErr: {
      const DbErrorKind kind = ClassifySystemError(systemErrno);
      // EEXIST becomes kOther, so of this file's code only FromSystem and FromFileError yield
      // kFileExists.
      return kind == DbErrorKind::kFileExists ? DbErrorKind::kOther : kind;
    }
    case kSqlitePerm:
    case kSqliteAuth:
      return DbErrorKind::kNoPermission;
    case kSqliteBusy:
    case kSqliteLocked:
      return DbErrorKind::kBusy;
    case kSqliteError:
      // The match is case-sensitive and only at the start of the message.
      if (StartsWith(message, "no such table") || StartsWith(message, "no such column") ||
          StartsWith(message, "no such index") || StartsWith(message, "no such savepoint")) {
        return DbErrorKind::kMissingItem;
      }
      return DbErrorKind::kOther;
    default:
      return DbErrorKind::kOther;
  }
}

ReportedFileName::ReportedFileName(std::string working, std::string shown) : m_working(std::move(working)) {
  // An empty working name is never listed, so WithReportedFileNames never searches for an empty
  // text.
  if (!m_working.empty()) ReportedNames().emplace_back(m_working, std::move(shown));
}

ReportedFileName::~ReportedFileName() {
  auto& names = ReportedNames();
  // Searches from the newest entry and removes only the first match, so each object removes one
  // entry of its working name; a name that was never listed removes nothing.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it->first == m_working) {
      names.erase(std::next(it).base());
      break;
    }
  }
}

std::string WithReportedFileNames(std::string text) {
  for (const auto& [working, shown] : ReportedNames()) {
    // Searching resumes after the inserted shown name, so a shown name that contains the working
    // name is not replaced again; e.g. with working "/d/x.tmp" and shown "/d/x.db", "open
    // /d/x.tmp" becomes "open /d/x.db".
    for (size_t at = text.find(working); at != std::string::npos; at = text.find(working, at + shown.size())) {
      text.replace(at, working.size(), shown);
    }
  }
  return text;
}

std::string MissingFileText(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // With no slash the folder is "."; for a file at the root it is "/"; otherwise it is everything
  // before the last slash, so "/a/b.db" gives "/a".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  // A folder path that exists but is not a directory counts as a missing folder.
  const bool folderThere = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return folderThere ? "FILE NOT FOUND!" : "FOLDER NOT FOUND!";
}

std::string WrongFileText(const std::string& path, const std::string& kind, bool damaged) {
  return "File \"" + path + "\"\n" +
         (damaged ? "is damaged: it cannot be read as a Qel " + kind + "!" : "is not a Qel " + kind + "!");
}

int ClassifyDBException(const DbException* e) {
  if (!e) return kDbResultOther;
  // kNotADatabase, kDamaged, kBusy, kReplaced and kMissingItem all map to 1.
  switch (e->Kind()) {
    case DbErrorKind::kMissingFile:
      return kDbResultDriverState;
    case DbErrorKind::kWrongKey:
      return kDbResultWrongPassword;
    case DbErrorKind::kNoPermission:
      return kDbResultNoPermission;
    default:
      return kDbResultOther;
  }
}

int ReportDBException(const DbException* e, const std::string& caption, const std::string& detail, bool show) {
  if (!e) return kDbResultOther;
  const int code = ClassifyDBException(e);
  // A room error is checked first and ends the report; the caption is taken as the file's path.
  if (e->NoRoomError() != 0) {
    if (show) ShowNoRoom(caption, e->NoRoomError());
    return code;
  }
  std::string reason;
  if (code == kDbResultWrongPassword) {
    reason = "Not a valid password";
  } else if (code == kDbResultNoPermission) {
    reason = "No permission";
  } else if (e->Kind() == DbErrorKind::kMissingFile) {
    // The exception's own path is used when known, else the caption; either is mapped to its shown
    // name before the folder is checked.
    reason = MissingFileText(WithReportedFileNames(e->Path().empty() ? caption : e->Path()));
  } else if (e->Kind() == DbErrorKind::kNotADatabase) {
    reason = "Not a database";
  } else if (e->Kind() == DbErrorKind::kDamaged) {
    reason = "The file is damaged";
  } else {
    reason = e->Reason();
  }
  const std::string detailPart = detail.empty() ? std::string() : ", " + detail;
  if (show) ShowPrompt(WithReportedFileNames(caption + detailPart + "\r\n" + reason), "Qel", kPromptOk);
  return code;
}

DaoException::DaoException(int code, std::string source, std::string description, int noRoomError)
    : m_code(code), m_source(std::move(source)), m_description(std::move(description)), m_noRoomError(noRoomError) {}

DaoException DaoException::FromDbException(const DbException& e) {
  // Kinds not listed below keep the engine's native code as the DAO code.
  int code = e.NativeCode();
  switch (e.Kind()) {
    case DbErrorKind::kMissingFile:
      code = kDaoErrorFileNotFound;
      break;
    case DbErrorKind::kWrongKey:
      code = kDaoErrorPassword;
      break;
    case DbErrorKind::kFileExists:
      code = kDaoErrorFileExists;
      break;
    case DbErrorKind::kMissingItem:
      code = kDaoErrorItemNotFound;
      break;
    case DbErrorKind::kNotADatabase:
      code = kDaoErrorNotADatabase;
      break;
    case DbErrorKind::kDamaged:
      code = kDaoErrorDamaged;
      break;
    default:
      break;
  }
  // A missing item is named as the engine names it ("no such table: X").
  std::string source;
  if (e.Kind() == DbErrorKind::kMissingItem) {
    // "no such table: T" gives source "T"; without ": " the source stays empty.
    const size_t colon = e.ErrorText().find(": ");
    if (colon != std::string::npos) source = e.ErrorText().substr(colon + 2);
  }
  DaoException dao(code, source, WithReportedFileNames(e.ErrorText()), e.NoRoomError());
  dao.m_path = WithReportedFileNames(e.Path());
  // Reason is taken here, while the DbException is at hand, because DaoException keeps only texts.
  dao.m_reason = WithReportedFileNames(e.Reason());
  return dao;
}

int DaoErrorText(const DaoException& e, std::string* text, bool passwordRequired) {
  std::string out;
  int result = kDaoResultOther;
  switch (e.Code()) {
    case kDaoErrorFileNotFound:
      // With no path known, the folder cannot be checked, so the plain file text is used.
      out = e.Path().empty() ? "FILE NOT FOUND!" : MissingFileText(e.Path());
      result = kDaoResultFileNotFound;
      break;
    case kDaoErrorPassword:
      out = passwordRequired ? "PASSWORD REQUIRED!" : "INVALID PASSWORD!";
      result = kDaoResultPassword;
      break;
    case kDaoErrorFileExists:
      out = "FILE ALREADY EXISTS!";
      result = kDaoResultFileExists;
      break;
    case kDaoErrorItemNotFound:
      out = "MISSING " + e.Source() + "\r\n" + e.Description();
      result = kDaoResultItemNotFound;
      break;
    // Not-a-database and damaged files get their own texts but keep result code 1.
    case kDaoErrorNotADatabase:
      out = "NOT A DATABASE!";
      break;
    case kDaoErrorDamaged:
      out = "THE FILE IS DAMAGED!";
      break;
    default:
      out = e.Reason();
      break;
  }
  // A null text pointer still yields the result code.
  if (text) *text = out;
  return result;
}

int ReportDaoException(const DaoException* e, const std::string& caption, bool show, const std::string& detail,
                       bool passwordRequired) {
  if (!e) return kDaoResultOther;
  std::string text;
  const int result = DaoErrorText(*e, &text, passwordRequired);
  // As in ReportDBException, a room error ends the report before any text is shown, and the detail
  // is taken as the file's path.
  if (e->NoRoomError() != 0) {
    if (show) ShowNoRoom(detail, e->NoRoomError());
    return result;
  }
  const std::string head = caption.empty() ? std::string() : caption + ": ";
  // The missing file is the one the work failed on: the file compacted or
  // converted into may lie in a folder that is missing.
  const std::string& named = e->Code() == kDaoErrorFileNotFound && !e->Path().empty() ? e->Path() : detail;
  // Only an empty caption drops the ": " separator; a non-empty caption is always followed by it.
  if (show) ShowPrompt(WithReportedFileNames(head + named + "\r\n" + text), "Qel", kPromptOk | kPromptIconWarning);
  return result;
}

}  // namespace qel
