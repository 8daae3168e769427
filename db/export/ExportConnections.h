// The connections of the export targets: a folder of dBase files, an Excel
// workbook, and a text file (which its record set writes itself, without a
// driver, as a new file put in place when the connection closes). An export
// that fails or is stopped abandons its connection (CDbOdbc::Abandon)
// instead of closing it, so that its target stays as it was.
//
// Thread contract: user-interface thread only.
#pragma once

#include <exception>
#include <memory>
#include <string>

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
  // and what is written is appended to its content.
  static constexpr unsigned kModeCreate = 0x1000;

  explicit CDbOdbcText(const std::string& path = std::string());
  ~CDbOdbcText() override;  // a file not closed is dropped; the old one stays

  DbConnectString GetConnectString(const std::string& path) override { return BuildTextConnectString(path); }

  // Makes the text target ready without a driver. False (nothing changed)
  // for an empty path or a file that cannot be written as asked;
  // GetOpenError then tells why (ENOENT: a file to append to is missing).
  bool OpenFile(const std::string& path, unsigned modeFlags);
  // The errno of the last OpenFile that failed (0 when it did not fail, or
  // failed for no reason of the system's).
  int GetOpenError() const { return m_openError; }
  // Puts the written file in place of the target (throws a DbException when
  // that fails), then ends any connection.
  void Close() override;
  // Drops the written file: the target stays as it was (an appended file
  // without what was appended), and no file is made where none was.
  void Abandon() noexcept override;
  // The file the text record set writes: the new file while one is being
  // made, else the path.
  std::string GetWritePath() const;

 private:
  std::unique_ptr<CFileReplacement> m_newFile;
  int m_openError = 0;
};

}  // namespace qel
