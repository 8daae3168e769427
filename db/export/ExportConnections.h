// The connections of the export targets: a folder of dBase files, an Excel
// workbook, and a text file (which its record set writes itself, without a
// driver, as a new file put in place when the connection closes, or as
// lines added to the file itself). An export that fails or is stopped
// abandons its connection (CDbOdbc::Abandon) instead of closing it, so that
// its target stays as it was. Export files may be shared (a results file in
// a group's folder): every new file is a shared one (common/AtomicFile.h's
// SetShared).
//
// Thread contract: user-interface thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/DbOdbc.h"
#include "db/NewFile.h"

namespace qel {

// Each gives an empty connect string for an empty path. dBase and text
// strings name the path's folder (the table names are the file names); the
// Excel string names the workbook.
DbConnectString BuildDbaseConnectString(const std::string& path);
DbConnectString BuildExcelConnectString(const std::string& path);
DbConnectString BuildTextConnectString(const std::string& path);

class DbException;
class ScratchFile;

// The operator's words for an export to the path that failed with the
// error: a file the system could not write (a full disk) as such, with what
// became of the target (existed: there was a file before), and a scratch
// file that could not be made or written as the folder for temporary files'
// failure, naming that folder; any other error in its own words (its error
// text, never the driver's state), naming the file. An error text that
// names the new file written beside the path (writtenAs) names the path
// instead.
std::string ExportFailureText(const DbException& e, const std::string& path, bool existed,
                              const std::string& writtenAs = std::string());
// The same for any other failure: memory that ran out and a file the system
// refused in the system's words, anything else as the reason the file could
// not be written.
std::string ExportFailureText(const std::exception& e, const std::string& path, bool existed);

class CDbOdbcDbase : public CDbOdbc {
 public:
  explicit CDbOdbcDbase(const std::string& path = std::string()) : CDbOdbc(path) {}
  DbConnectString GetConnectString(const std::string& path) override { return BuildDbaseConnectString(path); }
};

class CDbOdbcExcel : public CDbOdbc {
 public:
  explicit CDbOdbcExcel(const std::string& path = std::string()) : CDbOdbc(path) {}
  DbConnectString GetConnectString(const std::string& path) override { return BuildExcelConnectString(path); }
};

class CDbOdbcText : public CDbOdbc {
 public:
  // File mode flag of OpenFile: the file is made anew (an existing one is
  // replaced when the connection closes); without it the file must exist
  // and what is written is added to its end when the connection closes.
  static constexpr unsigned kModeCreate = 0x1000;

  explicit CDbOdbcText(const std::string& path = std::string());
  ~CDbOdbcText() override;  // what was not closed is dropped; the old file stays

  DbConnectString GetConnectString(const std::string& path) override { return BuildTextConnectString(path); }

  // Makes the text target ready without a driver. False (nothing changed)
  // for an empty path or a file that cannot be written as asked;
  // GetOpenError then tells why (ENOENT: a file to append to is missing; 0:
  // a refusal of the program's own, common/AtomicFile.h: a file in use,
  // common/FilesInUse.h, which no export writes, or a file of another
  // account, which no new file replaces).
  //
  // A new file is made beside the target (common/AtomicFile.h, a shared
  // file). Appending writes nothing until Close: the lines are
  // kept (in memory, a longer table in a scratch file) and Close adds them to the
  // file itself (common/SharedFile.h): owner, group, mode, links and every
  // byte it holds stay, another export appending at once adds its lines
  // before or after these, and a failure takes them out again.
  bool OpenFile(const std::string& path, unsigned modeFlags);
  // The errno of the last OpenFile that failed (0 when it did not fail, or
  // failed for no reason of the system's).
  int GetOpenError() const { return m_openError; }
  // Why the last OpenFile refused the file for a reason of the program's
  // own, in words naming the file ("File ... is the project that is open:
  // nothing is added to it."); empty otherwise.
  const std::string& GetOpenRefusal() const { return m_openRefusal; }
  // Whether OpenFile made a target ready: the text record set writes its
  // lines through Write.
  bool IsWriting() const { return m_newFile != nullptr || m_appending; }
  // Adds bytes to what the connection writes (throws a DbException when
  // they cannot be kept: a full disk, a full folder for temporary files).
  void Write(std::string_view bytes);
  // Puts the written file in place of the target, or adds the lines to it
  // (throws a DbException when that fails, the target as it was), then
  // ends any connection.
  void Close() override;
  // Drops what was written: the target stays as it was, and no file is
  // made where none was.
  void Abandon() noexcept override;

 private:
  void Flush();
  void Drop() noexcept;

  std::unique_ptr<CFileReplacement> m_newFile;
  bool m_appending = false;
  std::string m_buffer;                 // bytes not yet written to the new file or the scratch file
  std::unique_ptr<ScratchFile> m_kept;  // lines to append beyond the buffer
  std::vector<uint64_t> m_keptPieces;   // their pieces' sizes, each of whole lines
  int m_openError = 0;
  std::string m_openRefusal;
};

}  // namespace qel
