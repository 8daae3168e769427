/*
 * Builds the export connections and the words shown when an export fails. The three Build
 * functions turn a target path into a connect string whose opener picks the dBase, Excel or text
 * driver; the text driver only lists and removes a folder's .txt files. CDbOdbcText writes a text
 * target itself: OpenFile checks the target and either starts a new file beside it or records that
 * it appends. Write buffers lines, Flush moves the buffer to the new file or to a scratch file,
 * and Close either commits the new file or adds every kept piece to the target in order. Drop, on
 * every path out of Close and in Abandon, forgets all of it.
 */
#include "db/export/ExportConnections.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <new>
#include <system_error>

#include "common/FileErrorText.h"
#include "common/FileKind.h"
#include "common/SharedFile.h"
#include "db/DbException.h"
#include "db/export/DbaseDriver.h"
#include "db/export/ExcelDriver.h"
#include "db/export/ScratchFile.h"

namespace qel {

std::string ExportFailureText(const DbException& e, const std::string& path, bool existed,
                              const std::string& writtenAs) {
  // The file is built in scratch files first: their folder is the one to mend.
  if (IsScratchFolderError(e)) return TempFolderFailureText(path, e.Path(), e.SystemErrno(), existed);
  // Any other error carrying an errno is shown in the system's words, so a full disk reads the
  // same whichever driver met it.
  if (e.SystemErrno() != 0) return FileNotWrittenText(path, e.SystemErrno(), existed);
  std::string text = e.ErrorText();
  if (!writtenAs.empty() && writtenAs != path) {
    // The search resumes past the inserted path, so text inside a path that itself contains
    // writtenAs is not replaced a second time.
    for (size_t at = text.find(writtenAs); at != std::string::npos; at = text.find(writtenAs, at + path.size())) {
      text.replace(at, writtenAs.size(), path);
    }
  }
  // The text always names the target: the path is added on its own line only when the error's
  // words do not already name it.
  return text.find(path) == std::string::npos ? text + "\n" + path : text;
}

std::string ExportFailureText(const std::exception& e, const std::string& path, bool existed) {
  // Exhausted memory is reported as ENOMEM, the same way as a system refusal.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return FileNotWrittenText(path, ENOMEM, existed);
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    // Only the generic and system categories hold errno values; a code of any other category falls
    // through to the exception's own words.
    if (system->code().category() == std::generic_category() || system->code().category() == std::system_category()) {
      return FileNotWrittenText(path, system->code().value(), existed);
    }
  }
  return "The file could not be written: " + std::string(e.what()) + ".\n" + path + "\n" +
         (existed ? "It is left as it was." : "No file was made.");
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::string folder = GetDirectoryOfPath(path);
  // A path with no folder part means the current folder, to which Execute adds table file names.
  return folder.empty() ? "./" : folder;
}

// A folder of text files through a connect string: its .txt files are its
// tables, and dropping one removes its file. Rows are written by the text
// record set itself.
class TextFolderDriver : public DbDriver {
 public:
  explicit TextFolderDriver(const std::string& folder) : m_folder(folder) {
    struct stat st {};
    // A folder that cannot be examined fails when the driver is opened, not at the first table.
    if (::stat(folder.c_str(), &st) != 0) throw DbException::FromSystem(errno, "Cannot open the folder", folder);
  }

  std::vector<DbCatalogTable> Tables() override {
    std::vector<DbCatalogTable> tables;
    if (DIR* dir = ::opendir(m_folder.c_str())) {
      while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Hidden files are skipped; "scores.txt" becomes the table "scores". A folder that cannot
        // be read gives no tables rather than an error.
        if (name.size() > 4 && name[0] != '.' && name.compare(name.size() - 4, 4, ".txt") == 0) {
          tables.push_back(DbCatalogTable{m_folder, "", name.substr(0, name.size() - 4), "TABLE", ""});
        }
      }
      ::closedir(dir);
    }
    return tables;
  }
  std::vector<DbCatalogColumn> Columns(const std::string&) override { return {}; }
  std::unique_ptr<DbCursor> OpenCursor(const DbQuery& query) override { throw Unsupported(query.table); }
  void Execute(const DbStatement& statement) override {
    // Dropping a table is the only statement this driver carries out; it removes the table's .txt
    // file.
    if (statement.kind != DbStatement::Kind::kDropTable) throw Unsupported(statement.table);
    const std::string path = m_folder + statement.table + ".txt";
    if (::unlink(path.c_str()) != 0) throw DbException::FromSystem(errno, "Cannot remove", path);
  }
  void Close() override {}

 private:
  static DbException Unsupported(const std::string& table) {
    return DbException(DbErrorKind::kOther, "State:HYC00,Native:0,Origin:[Text]",
                       "Text tables are written by their record set: " + table);
  }
  std::string m_folder;
};

// The flag is ignored; the driver only needs the folder.
std::unique_ptr<DbDriver> OpenTextDriver(const DbConnectString& connect, bool) {
  return std::make_unique<TextFolderDriver>(connect.path);
}

}  // namespace

DbConnectString BuildDbaseConnectString(const std::string& path) {
  DbConnectString connect;
  // An empty path gives a connect string with no text and no opener.
  if (path.empty()) return connect;
  connect.path = FolderOf(path);
  connect.text = "Driver=dBase IV;DefaultDir=" + connect.path + ";";
  connect.opener = &OpenDbaseDriver;
  return connect;
}

DbConnectString BuildExcelConnectString(const std::string& path) {
  DbConnectString connect;
  if (path.empty()) return connect;
  connect.path = path;
  connect.text = "DBQ=" + path + ";DefaultDir=" + GetDirectoryOfPath(path) + ";Driver=Excel (xlsx);";
  connect.opener = &OpenExcelDriver;
  return connect;
}

DbConnectString BuildTextConnectString(const std::string& path) {
  DbConnectString connect;
  if (path.empty()) return connect;
  connect.path = FolderOf(path);
  connect.text = "DefaultDir=" + connect.path + ";Driver=Text;Extensions=txt;";
  connect.opener = &OpenTextDriver;
  return connect;
}

namespace {

// A new file is written 64 KiB at a time. Lines to append are kept in
// memory up to 1 MiB, beyond that in a scratch file in pieces of that size
// (each of whole lines, each added with one write): a buffer of the whole
// table would cost more in fresh memory than the scratch file in copies.
constexpr size_t kWriteBuffer = size_t{1} << 16;
constexpr size_t kAppendPiece = size_t{1} << 20;

}  // namespace

CDbOdbcText::CDbOdbcText(const std::string& path) : CDbOdbc(path) {}

CDbOdbcText::~CDbOdbcText() = default;

bool CDbOdbcText::OpenFile(const std::string& path, unsigned modeFlags) {
  m_openError = 0;
  m_openRefusal.clear();
  // An empty path fails as a missing file, with nothing changed.
  if (path.empty()) {
    m_openError = ENOENT;
    return false;
  }
  std::unique_ptr<CFileReplacement> file;
  if (!(modeFlags & kModeCreate)) {
    // Appending: the file must exist; nothing is written to it before Close.
    if (const int err = CFileAppend::Check(path, &m_openRefusal); err != 0) {
      // A negative result is kept as 0, so GetOpenError tells of no system error; the reason is
      // then in m_openRefusal, which Check was given to fill.
      m_openError = err < 0 ? 0 : err;
      return false;
    }
  } else {
    file = std::make_unique<CFileReplacement>();
    file->SetShared(true);
    try {
      const FileKind kind = FileKindOf(path);
      // A path whose kind cannot be told is treated as no file, so a new one is made.
      const bool exists = kind != FileKind::kNone && kind != FileKind::kUnknown;
      if (exists && kind != FileKind::kRegular) {
        m_openError = NotAFileError(kind);
        return false;
      }
      // Write access is checked against the effective ids before anything is made, so a read-only
      // target fails here instead of when the new file is put in place.
      if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        m_openError = errno;
        return false;
      }
      BeginNewFile(*file, path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
    } catch (const DbException& e) {
      m_openError = e.SystemErrno();
      if (m_openError == 0) m_openRefusal = e.ErrorText();
      return false;
    }
  }
  // Any earlier target is closed only once the new one is ready, so a failed OpenFile leaves the
  // earlier one writing.
  if (IsWriting()) Close();
  m_newFile = std::move(file);
  // No new file means this is an append.
  m_appending = !m_newFile;
  SetPathParts(path);
  ClearConnectString();
  return true;
}

void CDbOdbcText::Write(std::string_view bytes) {
  if (!IsWriting()) throw DbException::FromSystem(EBADF, "Cannot write", GetPath());
  m_buffer.append(bytes);
  // Appending keeps lines in memory until 1 MiB, a new file until 64 KiB; a piece can pass the
  // size by at most the last line added.
  if (m_buffer.size() >= (m_appending ? kAppendPiece : kWriteBuffer)) Flush();
}

void CDbOdbcText::Flush() {
  if (m_buffer.empty()) return;
  if (m_appending) {
    if (!m_kept) m_kept = std::make_unique<ScratchFile>();
    m_kept->Append(m_buffer);
    // Each piece's size is kept so Close can read the scratch file back piece by piece.
    m_keptPieces.push_back(m_buffer.size());
  } else {
    for (size_t done = 0; done < m_buffer.size();) {
      const ssize_t n = ::write(m_newFile->Fd(), m_buffer.data() + done, m_buffer.size() - done);
      // An interrupted write is retried; a write of zero bytes is taken as EIO, so the loop cannot
      // spin.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw DbException::FromSystem(n < 0 ? errno : EIO, "Cannot write", GetPath());
      done += static_cast<size_t>(n);
    }
  }
  m_buffer.clear();
}

void CDbOdbcText::Drop() noexcept {
  m_newFile.reset();  // its temporary file goes with it
  m_appending = false;
  m_buffer.clear();
  m_kept.reset();
  m_keptPieces.clear();
}

void CDbOdbcText::Abandon() noexcept {
  Drop();
  CDbOdbc::Abandon();
}

void CDbOdbcText::Close() {
  try {
    if (m_newFile) {
      Flush();
      // m_newFile is emptied before the commit, so whatever CommitNewFile does, the connection no
      // longer holds the file.
      std::unique_ptr<CFileReplacement> file = std::move(m_newFile);
      CommitNewFile(*file);
    } else if (m_appending) {
      CFileAppend file;
      std::string error;
      const auto failed = [&] { return DbException::FromFileError(file.ErrorNumber(), error, GetPath()); };
      if (!file.Begin(GetPath(), &error)) throw failed();
      std::string piece;
      uint64_t at = 0;
      // Pieces are replayed in order from offset 0: sizes 1,048,600 and 1,049,000 are read at 0
      // and then at 1,048,600.
      for (const uint64_t size : m_keptPieces) {
        piece.resize(static_cast<size_t>(size));
        if (m_kept->ReadAt(at, piece.data(), piece.size()) != piece.size()) {
          // A short read is reported as a failure of the temporary-files folder, which
          // ExportFailureText then names.
          throw ScratchFolderError(EIO, "Cannot read");
        }
        at += size;
        if (!file.Write(piece.data(), piece.size(), &error)) throw failed();
      }
      // Lines still in the buffer were never flushed to the scratch file and go last.
      if (!m_buffer.empty() && !file.Write(m_buffer.data(), m_buffer.size(), &error)) throw failed();
      if (!file.Commit(&error)) throw failed();
    }
  } catch (...) {
    // On any failure everything kept is dropped before the error passes on.
    Drop();
    throw;
  }
  Drop();
  CDbOdbc::Close();
}

}  // namespace qel
