/*
 * Defines the columns of an export table in code, holds one row of values at a time and writes
 * them to dBase, Excel or a text file. Add*Column and DefineScoreColumns append columns; before
 * each row ClearValues empties the values, the Set* methods check a column's type and size and
 * then Store a value, which marks it set. The dBase and Excel record sets take their columns from
 * the driver when opened. The text record set writes a header in CreateTable and a "|"-separated
 * line in each InsertRow, either through a CDbOdbcText connection that writes the file when it
 * closes, or directly through a descriptor kept open across rows until CloseRows.
 */
#include "db/export/RsOdbcExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/TextEncoding.h"
#include "db/DbException.h"
#include "db/export/ExcelDriver.h"
#include "db/export/ExportConnections.h"

namespace qel {

namespace {

// Column sizes in characters; a column's size is the longest shown value its Set* methods accept.
constexpr int kNameSize = 63;
constexpr int kSexSize = 6;
constexpr int kPrefSize = 1;
constexpr int kTimeSize = 8;
constexpr int kAgeSize = 10;
constexpr int kTaskSize = 15;
constexpr int kAssNoSize = 15;
constexpr int kPartNoSize = 15;
constexpr int kTextVariableSize = 240;
constexpr int kNumberVariableSize = 10;
constexpr int kDateSize = 8;

// A value that keeps the row structure of a text table, in UTF-8 (a text
// that is not valid UTF-8 read as Windows-1252, as the program shows it).
std::string OneField(const std::string& value) {
  std::string text = TextAsUtf8(value);
  for (char& c : text) {
    // Example: "a|b\r\nc" becomes "a b  c", one field on one line.
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

CRsOdbcExport::CRsOdbcExport(CDbOdbc* database, const std::string& tableName) : CRsOdbc(database, tableName) {}

CRsOdbcExport::~CRsOdbcExport() = default;

bool CRsOdbcExport::AddTextColumn(const std::string& name, int size) {
  // Every Add method refuses only an empty name; repeated names are allowed.
  if (name.empty()) return false;
  AppendColumn(name, kSqlVarChar, size);
  return true;
}

bool CRsOdbcExport::AddIntColumn(const std::string& name, int size) {
  if (name.empty()) return false;
  AppendColumn(name, kSqlInteger, size);
  return true;
}

bool CRsOdbcExport::AddDoubleColumn(const std::string& name, int size) {
  if (name.empty()) return false;
  AppendColumn(name, kSqlDouble, size);
  return true;
}

bool CRsOdbcExport::AddDateColumn(const std::string& name) {
  if (name.empty()) return false;
  AppendColumn(name, kSqlDate, kDateSize);
  return true;
}

bool CRsOdbcExport::DefineScoreColumns(const std::vector<std::string>& variableNames, int variableType,
                                       bool testerColumns, bool partColumn) {
  if (testerColumns) {
    // The fixed columns have literal names, so their results are not checked.
    for (const char* name : {"TesterId", "TFname", "TSname"}) AddTextColumn(name, kNameSize);
  }
  for (const char* name : {"TesteeId", "Code", "Fname", "Sname"}) AddTextColumn(name, kNameSize);
  AddTextColumn("Sex", kSexSize);
  AddTextColumn("Pref", kPrefSize);
  AddDateColumn("Bdate");
  AddDateColumn("Tdate");
  AddTextColumn("Ttime", kTimeSize);
  AddDoubleColumn("Age", kAgeSize);
  AddTextColumn("ModelId", kNameSize);
  AddTextColumn("TaskId", kTaskSize);
  AddDoubleColumn("AssNo", kAssNoSize);
  if (partColumn) AddIntColumn("PartNo", kPartNoSize);
  for (const std::string& name : variableNames) {
    bool added = true;
    if (variableType == kSqlChar || variableType == kSqlVarChar) {
      added = AddTextColumn(name, kTextVariableSize);
    } else if (variableType >= kSqlNumeric && variableType <= kSqlSmallInt) {
      added = AddIntColumn(name, kNumberVariableSize);
    } else if (variableType >= kSqlFloat && variableType <= kSqlDouble) {
      added = AddDoubleColumn(name, kNumberVariableSize);
    } else if (variableType == kSqlDate || variableType == kSqlTimestamp) {
      added = AddDateColumn(name);
    } else {
      // A type outside these gives no variable columns at all and still returns true.
      break;  // no columns for the variables
    }
    // A variable with an empty name stops here with false; the columns added before it stay.
    if (!added) return false;
  }
  return true;
}

void CRsOdbcExport::ClearValues() {
  for (Column& column : m_columns) {
    column.value.clear();
    // Clearing the flags clears kValueSet, so InsertRow writes an empty field for every column not
    // set again.
    column.flags = 0;
    column.date.reset();
  }
}

bool CRsOdbcExport::Store(int index, const std::string& text) {
  // The index must come from FindColumn; it is not checked here.
  Column& column = m_columns[static_cast<size_t>(index)];
  column.value = text;
  column.flags |= kValueSet;
  column.date.reset();
  return true;
}

bool CRsOdbcExport::SetTextValue(const std::string& name, const std::string& text) {
  const int i = FindColumn(name);
  if (i < 0) return false;
  const Column& column = m_columns[static_cast<size_t>(i)];
  // Example: a Sex column of size 6 takes "female" but refuses "females".
  if (column.type != kSqlVarChar || static_cast<size_t>(column.size) < ShownLength(text)) return false;
  return Store(i, text);
}

bool CRsOdbcExport::SetIntValue(const std::string& name, int32_t value) {
  const int i = FindColumn(name);
  if (i < 0) return false;
  const std::string text = std::to_string(value);
  const Column& column = m_columns[static_cast<size_t>(i)];
  // Example: -123456789 is ten characters and fits size 10, but -2147483648 is eleven and is
  // refused.
  if (column.type != kSqlInteger || static_cast<size_t>(column.size) < text.size()) return false;
  return Store(i, text);
}

bool CRsOdbcExport::SetValue(const std::string& name, const std::string& text) {
  const int i = FindColumn(name);
  if (i < 0) return false;
  if (static_cast<size_t>(m_columns[static_cast<size_t>(i)].size) < ShownLength(text)) return false;
  return Store(i, text);
}

bool CRsOdbcExport::SetDateValue(const std::string& name, const QelDateTime& date) {
  const int i = FindColumn(name);
  if (i < 0) return false;
  Column& column = m_columns[static_cast<size_t>(i)];
  if (!IsSqlDateType(column.type) || column.size < kDateSize) return false;
  // Store clears the kept date, so the date is stored only after it; an invalid date is kept as
  // the null date.
  Store(i, SqlDateLiteral(date, true));
  column.date = date.IsValid() ? date : QelDateTime::Null();
  return true;
}

// Ttime must be a VARCHAR column wide enough for the formatted time.
bool CRsOdbcExport::SetTtimeValue(const QelDateTime& date) { return SetTextValue("Ttime", FormatTime(date)); }

// SetValue checks no type, so AssNo, defined as a DOUBLE of size 15, takes any 32-bit number,
// which has at most ten digits.
bool CRsOdbcExport::SetAssNoValue(uint32_t number) { return SetValue("AssNo", std::to_string(number)); }

void CRsOdbcExport::AddDateValueColumn(const std::string& name, const QelDateTime& date) {
  if (name.empty()) return;
  // The new column is the last, so its value is set without the checks of the setters.
  AppendColumn(name, kSqlDate, kDateSize);
  Column& column = m_columns.back();
  column.value = SqlDateLiteral(date, true);
  column.flags = kValueSet;
  column.date = date.IsValid() ? date : QelDateTime::Null();
}

bool CRsOdbcExportDbase::Open(int openType, const std::string& sql, unsigned options) {
  if (!DbRecordset::Open(openType, sql, options)) return false;
  // Without a path the columns defined in code stay; with one, the table's own columns replace
  // them, their precision taken as size.
  if (m_path.empty()) return true;
  ClearColumns();
  for (int i = 0; i < GetODBCFieldCount(); ++i) {
    DbFieldInfo info;
    GetODBCFieldInfo(i, &info);
    AppendColumn(info.name, info.sqlType, info.precision);
  }
  return true;
}

bool CRsOdbcExportDbase::DropTable(const std::string& table) {
  if (!m_database) return false;
  const std::string name = TargetTable(table);
  const std::string file = m_database->GetDirectory() + name + ".dbf";
  struct stat st {};
  // A table whose .dbf file is not in the folder gives false without asking the driver.
  if (::stat(file.c_str(), &st) != 0) return false;
  return CRsOdbc::DropTable(name);
}

CRsOdbcExportExcel::CRsOdbcExportExcel(CDbOdbc* database, const std::string& tableName)
    : CRsOdbcExport(database, tableName) {
  // An explicit table name is kept; only without one is the sheet taken from the workbook's title.
  if (tableName.empty() && database) m_tableName = SheetNameOfTitle(database->GetTitle());
}

bool CRsOdbcExportExcel::Open(int openType, const std::string& sql, unsigned options) {
  if (!DbRecordset::Open(openType, sql, options)) return false;
  // Opening always replaces the defined columns with the query's columns.
  ClearColumns();
  for (int i = 0; i < GetODBCFieldCount(); ++i) {
    DbFieldInfo info;
    GetODBCFieldInfo(i, &info);
    AppendColumn(info.name, info.sqlType, info.precision);
  }
  return true;
}

std::string CRsOdbcExportExcel::GetDefaultConnect() { return BuildExcelConnectString(m_path).text; }

bool CRsOdbcExportText::Open(int openType, const std::string& sql, unsigned options) {
  if (!DbRecordset::Open(openType, sql, options)) return false;
  // The columns are then defined in code, before CreateTable.
  ClearColumns();
  return true;
}

std::string CRsOdbcExportText::FileToWrite() const {
  // On a text connection the connection's path is the file; otherwise the record set's own path.
  if (dynamic_cast<const CDbOdbcText*>(m_database)) return m_database->GetPath();
  return m_path;
}

CDbOdbcText* CRsOdbcExportText::Writer() const {
  auto* text = dynamic_cast<CDbOdbcText*>(m_database);
  // A text connection that is not writing is treated like no connection: lines go straight to the
  // file.
  return text && text->IsWriting() ? text : nullptr;
}

namespace {

// 0 when the whole text is written, else the errno of the write that failed.
int WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried; zero bytes written counts as EIO so the loop ends.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

void CRsOdbcExportText::ThrowWriteError(int err) const {
  throw DbException::FromSystem(err, "Cannot write", m_path.empty() ? FileToWrite() : m_path);
}

void CRsOdbcExportText::WriteAt(const std::string& line, bool atEnd) const {
  const std::string path = FileToWrite();
  if (path.empty()) ThrowWriteError(ENOENT);
  // No O_CREAT: the file must exist. Without atEnd the line is written over the file's first bytes
  // and the file is not truncated.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (atEnd ? O_APPEND : 0));
  if (fd < 0) ThrowWriteError(errno);
  int err = WriteAll(fd, line);
  // A failed close is reported only when the write itself succeeded, so the first error is the one
  // thrown.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ThrowWriteError(err);
}

// A destructor cannot throw, so a failed close is ignored here; Close reports it.
CRsOdbcExportText::~CRsOdbcExportText() { CloseRows(); }

void CRsOdbcExportText::Close() {
  const int err = CloseRows();
  // The base Close runs even when closing the rows failed, and only then is the error thrown.
  CRsOdbcExport::Close();
  if (err != 0) ThrowWriteError(err);
}

int CRsOdbcExportText::CloseRows() {
  const int closed = m_rowFd >= 0 ? ::close(m_rowFd) : 0;
  const int err = closed != 0 ? errno : 0;
  // The descriptor is forgotten even after a failed close, so it is never closed twice.
  m_rowFd = -1;
  m_rowPath.clear();
  return err;
}

void CRsOdbcExportText::WriteRow(const std::string& line) {
  const std::string path = FileToWrite();
  if (path.empty()) ThrowWriteError(ENOENT);
  // A changed target path closes the old descriptor and opens the new file, so each file's rows go
  // to its own descriptor.
  if (m_rowFd < 0 || path != m_rowPath) {
    if (const int err = CloseRows()) ThrowWriteError(err);
    // Rows are always appended, and a missing file is an ENOENT error rather than a new file.
    m_rowFd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_APPEND);
    if (m_rowFd < 0) ThrowWriteError(errno);
    m_rowPath = path;
  }
  if (const int err = WriteAll(m_rowFd, line)) ThrowWriteError(err);
}

bool CRsOdbcExportText::DropTable(const std::string& table) {
  if (!m_database) return false;
  const std::string name = TargetTable(table);
  if (name.empty()) return false;
  const std::string file = m_database->GetDirectory() + name + ".txt";
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  // True only when the file existed and was removed.
  return ::unlink(file.c_str()) == 0;
}

bool CRsOdbcExportText::CreateTable(bool noHeader, bool append, const std::string&) {
  // Any open row descriptor is closed first, so rows after this header reopen the file.
  if (const int err = CloseRows()) ThrowWriteError(err);
  std::string header;
  bool any = false;
  for (const Column& column : m_columns) {
    if (column.name.empty()) continue;
    if (any) header += "|";
    header += OneField(column.name);
    any = true;
  }
  if (!any) return false;
  header += "\r\n";
  if (CDbOdbcText* writer = Writer()) {
    // A new file is empty: its start is its end. Appended lines all go to the end.
    if (!noHeader) writer->Write(header);
  } else {
    // With noHeader an empty line is still written, so a file that cannot be opened fails here
    // rather than at the first row.
    WriteAt(noHeader ? std::string() : header, append);
  }
  return true;
}

bool CRsOdbcExportText::InsertRow(const std::string&) {
  std::string line;
  bool any = false;
  for (const Column& column : m_columns) {
    if (column.name.empty()) continue;
    // Only columns of a text, number or date type give a field.
    const bool known = IsSqlTextType(column.type) || IsSqlNumberType(column.type) || IsSqlDateType(column.type);
    if (!known) continue;
    std::string field;
    if (column.flags & kValueSet) {
      field = OneField(column.value);
      // A number such as 2.5 is written with the locale's decimal separator.
      if (IsSqlNumberType(column.type)) UseLocaleDecimalSeparator(field);
    }
    if (any) line += "|";
    line += field;
    any = true;
  }
  if (!any) return false;
  line += "\r\n";
  if (CDbOdbcText* writer = Writer()) {
    writer->Write(line);
  } else {
    WriteRow(line);
  }
  return true;
}

bool CRsOdbcExportText::SetDateValue(const std::string& name, const QelDateTime& date) {
  const int i = FindColumn(name);
  if (i < 0) return false;
  const Column& column = m_columns[static_cast<size_t>(i)];
  // Only a DATE column of exactly size 8 takes a date here; the value is the formatted short date,
  // and no date is kept beside it.
  if (column.type != kSqlDate || column.size != kDateSize) return false;
  return Store(i, FormatDate(date, true));
}

void CRsOdbcExportText::AddDateValueColumn(const std::string& name, const QelDateTime& date) {
  if (name.empty()) return;
  AppendColumn(name, kSqlDate, kDateSize);
  // The text form of a date is stored; no date is kept beside it, unlike in the base record set.
  m_columns.back().value = FormatDate(date, true);
  m_columns.back().flags = kValueSet;
}

}  // namespace qel
