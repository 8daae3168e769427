// Errors of the database layer. Database work travels as a DbException (the
// connection, the record sets and the statement builders throw it); the
// caller classifies it into the program's small result codes and reports
// it to the operator. The creation of new files (tables, first rows) reports
// its errors as a DaoException with the codes of the file-creation layer.
//
// Thread contract: user-interface thread only (reports show a message).
#pragma once

#include <exception>
#include <string>

namespace qel {

// What went wrong, as far as the program distinguishes it.
enum class DbErrorKind {
  kOther,
  kMissingFile,   // the database file (or its folder) does not exist
  kWrongKey,      // the file is protected and the key is wrong or missing
  kNotADatabase,  // the file is no database: neither the plain header nor whole pages of a protected one
  kDamaged,       // the file begins as an unprotected database but its header cannot be read
  kNoPermission,  // the file cannot be read (or written when asked)
  kFileExists,    // a new file would replace an existing one
  kMissingItem,   // no such table, column or index
  kBusy,          // another connection holds a lock
  kReplaced,      // the file was renamed over or removed while connected: writing needs a new connection
};

// Result codes of ClassifyDBException (and of the connect results kept by
// the project layer).
enum DbResultCode : int {
  kDbResultOther = 1,
  kDbResultDriverState = 2,  // the file is missing
  kDbResultWrongPassword = 5,
  kDbResultNoPermission = 6,
};

class DbException : public std::exception {
 public:
  DbException(DbErrorKind kind, std::string stateText, std::string errorText, int nativeCode = 0, int systemErrno = 0);

  // From an SQLite (SQLCipher) result code and the errno of the failed file
  // operation (0 when none).
  static DbException FromSqlite(int extendedCode, int systemErrno, const std::string& message);
  // From a failed file operation: errno, what was done, the file.
  static DbException FromSystem(int err, const std::string& what, const std::string& path);
  // From a failed file operation whose text is written already (errno 0: not one of the system's),
  // on the file at path when known.
  static DbException FromFileError(int err, const std::string& text, const std::string& path = std::string());
  // An error of the layer itself (a statement it cannot build, a misuse).
  static DbException Logic(const std::string& message);

  DbErrorKind Kind() const { return m_kind; }
  // "State:<name>,Native:<code>,Origin:[<engine>]".
  const std::string& StateText() const { return m_stateText; }
  const std::string& ErrorText() const { return m_errorText; }
  int NativeCode() const { return m_nativeCode; }
  int SystemErrno() const { return m_systemErrno; }
  // The file a failed file operation was about; empty when not known.
  const std::string& Path() const { return m_path; }
  // Why the work failed in the operator's words, without the state text:
  // the text of a failed file operation as it was written; for a failure
  // of the database engine words for its kind (a damaged file, a file in
  // use, a failed read or write) with the system's reason when it gave
  // one, else the engine's own message.
  std::string Reason() const;
  // The errno that says the file could not grow: ENOSPC for a full disk
  // (also the engine's "database or disk is full", which keeps no errno),
  // EDQUOT or EFBIG; 0 for any other error.
  int NoRoomError() const { return m_noRoomError; }
  const char* what() const noexcept override { return m_what.c_str(); }

 private:
  DbErrorKind m_kind;
  std::string m_stateText;
  std::string m_errorText;
  int m_nativeCode;
  int m_systemErrno;
  int m_noRoomError;
  bool m_fromEngine = false;
  std::string m_path;
  std::string m_what;
};

// The kind of an SQLite failure: a missing file, a wrong key (the file is
// not a database it can read), no permission, a lock, a file replaced
// under the connection, a missing item.
DbErrorKind ClassifySqliteError(int extendedCode, int systemErrno, const std::string& message);
// The kind of a failed file operation's errno.
DbErrorKind ClassifySystemError(int err);
// SQLite's name of a result code ("SQLITE_CANTOPEN"); extended codes give
// the name of their primary code.
const char* SqliteResultName(int code);

// Reports name a database file by the name the operator chose while the
// file is written under another one (a new file beside its final path):
// while the object lives, the reports below and DaoException::FromDbException
// put the shown name wherever the working name stands in their texts.
class ReportedFileName {
 public:
  ReportedFileName(std::string working, std::string shown);
  ~ReportedFileName();
  ReportedFileName(const ReportedFileName&) = delete;
  ReportedFileName& operator=(const ReportedFileName&) = delete;

 private:
  std::string m_working;
};

// The text with the working name of every living ReportedFileName replaced
// by its shown name.
std::string WithReportedFileNames(std::string text);

// The operator's text for a file chosen as one of the program's files that
// is not one: "File \"<path>\"\nis not a Qel <kind>!", or for a damaged file
// "File \"<path>\"\nis damaged: it cannot be read as a Qel <kind>!". kind:
// "project", "users list", "norms file".
std::string WrongFileText(const std::string& path, const std::string& kind, bool damaged);

// The operator's text for a missing file: "FOLDER NOT FOUND!" when the
// folder the path names is missing too (or a file stands in its place),
// else "FILE NOT FOUND!".
std::string MissingFileText(const std::string& path);

// 1 (no exception or another error), 2 (missing file), 5 (wrong or missing
// password), 6 (no permission). The exception stays as it is.
int ClassifyDBException(const DbException* e);

// Builds "<caption>[, <detail>]\r\n<reason>" (reason "Not a valid password"
// for code 5, "No permission" for code 6, MissingFileText for a missing
// file (of the exception's path, else of the caption), "Not a database" for
// a file that is none, "The file is damaged" for a damaged one, else the
// exception's Reason), shows it when asked (OK button, no icon) and returns
// the code. An empty detail means none. A null exception returns 1 and
// shows nothing. The caption is the path of the database file: a file that
// could not grow (NoRoomError) is told as every written file of the
// program is, with FileNotWrittenText (common/FileErrorText.h) naming the
// file and whether it stands as it was, in a box with the stop icon.
int ReportDBException(const DbException* e, const std::string& caption, const std::string& detail, bool show);

// Error codes of the file-creation layer and the result codes they map to.
enum DaoErrorCode : int {
  kDaoErrorFileNotFound = 3024,
  kDaoErrorPassword = 3031,
  kDaoErrorFileExists = 3204,
  kDaoErrorItemNotFound = 3265,
  kDaoErrorNotADatabase = 3343,  // the file is no database at all
  kDaoErrorDamaged = 3049,       // the file's header cannot be read
};

enum DaoResultCode : int {
  kDaoResultOther = 1,
  kDaoResultFileNotFound = 2,
  kDaoResultFileExists = 3,
  kDaoResultItemNotFound = 4,
  kDaoResultPassword = 5,
};

class DaoException : public std::exception {
 public:
  DaoException(int code, std::string source, std::string description, int noRoomError = 0);
  // The code by kind (missing file 3024, wrong key 3031, existing file 3204,
  // missing item 3265, not a database 3343, damaged file 3049); any other
  // error keeps its native code.
  static DaoException FromDbException(const DbException& e);

  int Code() const { return m_code; }
  const std::string& Source() const { return m_source; }
  const std::string& Description() const { return m_description; }
  // As DbException::NoRoomError.
  int NoRoomError() const { return m_noRoomError; }
  // The file the failure was about (by the name the operator chose); empty
  // when not known.
  const std::string& Path() const { return m_path; }
  // Why the work failed in words: a database failure's Reason, else the
  // description.
  const std::string& Reason() const { return m_reason.empty() ? m_description : m_reason; }
  const char* what() const noexcept override { return m_description.c_str(); }

 private:
  int m_code;
  std::string m_source;
  std::string m_description;
  int m_noRoomError;
  std::string m_path;
  std::string m_reason;
};

// The operator's text and the result code of a file-creation error: the
// texts of the codes above (MissingFileText for a missing file), else the
// exception's Reason.
int DaoErrorText(const DaoException& e, std::string* text, bool passwordRequired);

// "<caption>: <detail>\r\n<text>" (no ": " after an empty caption), shown
// with the exclamation icon when asked; returns DaoErrorText's code. The
// detail is the path of the file the work writes, a missing file is named
// by the exception's path when known: a file that could not grow is told as
// ReportDBException tells it.
int ReportDaoException(const DaoException* e, const std::string& caption, bool show, const std::string& detail,
                       bool passwordRequired);

}  // namespace qel
