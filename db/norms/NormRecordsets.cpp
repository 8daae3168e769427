/*
 * Maps the norms file's two tables onto record-set fields and words their errors. Each constructor
 * sets the table and its column count before any read. The Z-function rows fill m_task and
 * m_function ahead of the numbers, so a number that overflows can be told naming its row. The
 * data-file set shows nothing and keeps the error's reason for its reader.
 */
#include "db/norms/NormRecordsets.h"

#include "common/Prompt.h"
#include "db/DbException.h"

namespace qel {

namespace {

// Each count must equal the number of fx calls in its DoFieldExchange: 7 for Zfunctions, 10 for
// DataFiles.
constexpr int kZfunctionsColumns = 7;
constexpr int kDataFilesColumns = 10;

}  // namespace

std::string NormsFaultText(const std::string& path, const std::string& task, const std::string& variable,
                           const std::string& fault) {
  const std::string what = variable.empty() ? std::string("the age-point row") : "the variable \"" + variable + "\"";
  return "Norms file \"" + path + "\":\n" + what + " of task \"" + task + "\" " + fault + ".\nNo norms are taken!";
}

CQelRsZfunctions::CQelRsZfunctions(CDbOdbc* database) : CRsOdbcAccess(database) {
  m_fieldCount = kZfunctionsColumns;
  m_tableName = kNormTableZfunctions;
}

void CQelRsZfunctions::DoFieldExchange(DbFieldExchange& fx) {
  fx.Text("Task", m_task);
  fx.Text("Function", m_function);
  fx.Long("FunIndex", m_funIndex);
  fx.Long("AgeMinIndex", m_ageMinIndex);
  fx.Long("AgeMaxIndex", m_ageMaxIndex);
  fx.Long("Num", m_num);
  fx.Binary("Values", m_values);
}

CQelRsDataFile::CQelRsDataFile(CDbOdbc* database) : CRsOdbcAccess(database) {
  m_fieldCount = kDataFilesColumns;
  m_tableName = kNormTableDataFiles;
}

int CQelRsZfunctions::ReportException(const DbException* e, bool show) {
  // A row's number out of range: the exchange read the row's task and
  // variable before the number.
  constexpr char kOutOfRange[] = "State:22003,";
  constexpr char kColumn[] = "for column ";
  // rfind(prefix, 0) == 0 is a starts-with test; a null exception or any other state goes to the
  // base.
  if (!e || e->StateText().rfind(kOutOfRange, 0) != 0) return CRsOdbcAccess::ReportException(e, show);
  const std::string& text = e->ErrorText();
  const size_t column = text.find(kColumn);
  // Keeps the text after the marker (sizeof counts the terminating null, hence -1), e.g. "Num:
  // 1e+48"; without the marker the whole error text is used.
  const std::string number = column == std::string::npos ? text : text.substr(column + sizeof kColumn - 1);
  if (show) {
    // The open database's path is preferred; without a database the set's own path names the file.
    ShowPrompt(NormsFaultText(m_database ? m_database->GetPath() : m_path, m_task, m_function,
                              "holds a number out of range (" + number + ")"),
               "Qel", kPromptOk | kPromptIconWarning);
  }
  return kDbResultOther;
}

int CQelRsDataFile::ReportException(const DbException* e, bool) {
  // A null exception empties m_failure, so no earlier reason is left behind.
  m_failure = e ? e->Reason() : std::string();
  // The base always gets false, whatever the caller asked.
  return CRsOdbcAccess::ReportException(e, false);
}

void CQelRsDataFile::DoFieldExchange(DbFieldExchange& fx) {
  fx.Text("Task", m_task);
  fx.Long("Language", m_language);
  fx.Long("DataType", m_dataType);
  fx.Long("FileType", m_fileType);
  fx.Long("FileAttr", m_fileAttr);
  fx.Long("FileCode", m_fileCode);
  fx.Text("FileName", m_fileName);
  fx.Date("FileTime", m_fileTime);
  fx.Long("FileLen", m_fileLen);
  fx.Binary("FileData", m_fileData);
}

}  // namespace qel
