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
#include "db/DbException.h"
#include "db/export/DbaseDriver.h"
#include "db/export/ExcelDriver.h"
#include "db/export/ScratchFile.h"

namespace qel {

std::string ExportFailureText(const DbException& e, const std::string& path, bool existed,
                              const std::string& writtenAs) {
  // The file is built in scratch files first: their folder is the one to mend.
  if (IsScratchFolderError(e)) return TempFolderFailureText(path, e.Path(), e.SystemErrno(), existed);
  if (e.SystemErrno() != 0) return FileNotWrittenText(path, e.SystemErrno(), existed);
  std::string text = e.ErrorText();
  if (!writtenAs.empty() && writtenAs != path) {
    for (size_t at = text.find(writtenAs); at != std::string::npos; at = text.find(writtenAs, at + path.size())) {
      text.replace(at, writtenAs.size(), path);
    }
  }
  return text.find(path) == std::string::npos ? text + "\n" + path : text;
}

std::string ExportFailureText(const std::exception& e, const std::string& path, bool existed) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return FileNotWrittenText(path, ENOMEM, existed);
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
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
  return folder.empty() ? "./" : folder;
}

// A folder of text files through a connect string: its .txt files are its
// tables, and dropping one removes its file. Rows are written by the text
// record set itself.
class TextFolderDriver : public DbDriver {
 public:
  explicit TextFolderDriver(const std::string& folder) : m_folder(folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) throw DbException::FromSystem(errno, "Cannot open the folder", folder);
  }

  std::vector<DbCatalogTable> Tables() override {
    std::vector<DbCatalogTable> tables;
    if (DIR* dir = ::opendir(m_folder.c_str())) {
      while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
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

std::unique_ptr<DbDriver> OpenTextDriver(const DbConnectString& connect, bool) {
  return std::make_unique<TextFolderDriver>(connect.path);
}

}  // namespace

DbConnectString BuildDbaseConnectString(const std::string& path) {
  DbConnectString connect;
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

CDbOdbcText::CDbOdbcText(const std::string& path) : CDbOdbc(path) {}

CDbOdbcText::~CDbOdbcText() = default;

bool CDbOdbcText::OpenFile(const std::string& path, unsigned modeFlags) {
  m_openError = 0;
  if (path.empty()) {
    m_openError = ENOENT;
    return false;
  }
  auto file = std::make_unique<CFileReplacement>();
  try {
    const FileKind kind = FileKindOf(path);
    const bool exists = kind != FileKind::kNone && kind != FileKind::kUnknown;
    if (exists && kind != FileKind::kRegular) {
      m_openError = NotAFileError(kind);
      return false;
    }
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      m_openError = errno;
      return false;
    }
    if (!(modeFlags & kModeCreate)) {
      // Appending: the file must exist, and the new file starts as its copy.
      const int in = exists ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
      if (in < 0) {
        m_openError = exists ? errno : ENOENT;
        return false;
      }
      try {
        BeginNewFile(*file, path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
      } catch (const DbException&) {
        ::close(in);
        throw;
      }
      m_openError = CopyIntoNewFile(in, *file);
      ::close(in);
      if (m_openError != 0) return false;
    } else {
      BeginNewFile(*file, path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
    }
  } catch (const DbException& e) {
    m_openError = e.SystemErrno();
    return false;
  }
  if (m_newFile) Close();
  m_newFile = std::move(file);
  SetPathParts(path);
  ClearConnectString();
  return true;
}

std::string CDbOdbcText::GetWritePath() const { return m_newFile ? m_newFile->WritePath() : GetPath(); }

void CDbOdbcText::Abandon() noexcept {
  m_newFile.reset();  // its temporary file goes with it
  CDbOdbc::Abandon();
}

void CDbOdbcText::Close() {
  if (m_newFile) {
    std::unique_ptr<CFileReplacement> file = std::move(m_newFile);
    CommitNewFile(*file);
  }
  CDbOdbc::Close();
}

}  // namespace qel
