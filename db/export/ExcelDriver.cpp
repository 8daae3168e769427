#include "db/export/ExcelDriver.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "db/DbException.h"
#include "db/DbFieldExchange.h"
#include "db/DbOdbc.h"
#include "db/MemoryCursor.h"
#include "db/NewFile.h"
#include "db/export/XlsxPackage.h"
#include "db/export/XlsxUpdate.h"

namespace qel {

namespace {

constexpr int kReadTextSize = 255;
constexpr int kReadNumberSize = 15;
constexpr int kReadDateSize = 19;
constexpr char kDateFormat[] = "yyyy-mm-dd";
constexpr char kDateTimeFormat[] = "yyyy-mm-dd hh:mm:ss";

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "Name$" and "[Name$]" name the sheet Name.
std::string SheetOf(std::string table) {
  if (table.size() >= 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
  if (!table.empty() && table.back() == '$') table.pop_back();
  return table;
}

DbException NoSuch(const char* what, const std::string& name) {
  return DbException(DbErrorKind::kMissingItem, "State:42S02,Native:0,Origin:[Excel]",
                     std::string("No such ") + what + ": " + name);
}

DbException WriteError(const std::string& path, lxw_error error) {
  return DbException(
      DbErrorKind::kOther, "State:HY000,Native:" + std::to_string(static_cast<int>(error)) + ",Origin:[Excel]",
      std::string("Cannot write the workbook: ") + lxw_strerror(error) + ": " + path, static_cast<int>(error));
}

// The type of a column read from a sheet, from the values of its first rows.
int InferredType(const std::vector<std::vector<DbValue>>& rows, size_t column) {
  bool numbers = true, dates = true, any = false;
  for (size_t r = 0; r < rows.size() && r < kExcelScanRows; ++r) {
    if (column >= rows[r].size() || rows[r][column].IsNull()) continue;
    const DbValue& v = rows[r][column];
    any = true;
    numbers = numbers && (v.IsInteger() || v.IsReal());
    dates = dates && v.IsDate();
  }
  if (any && numbers) return kSqlDouble;
  if (any && dates) return kSqlTimestamp;
  return kSqlVarChar;
}

int SizeOfType(int type) {
  if (type == kSqlDouble) return kReadNumberSize;
  if (type == kSqlTimestamp) return kReadDateSize;
  return kReadTextSize;
}

}  // namespace

bool IsValidSheetName(const std::string& name) {
  if (name.empty() || Utf8Length(name) > kExcelSheetNameLength) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of("[]:*?/\\") == std::string::npos;
}

ExcelDriver::ExcelDriver(const std::string& path, bool readOnly) : m_path(path), m_readOnly(readOnly) {
  if (path.empty()) throw DbException::FromSystem(ENOENT, "Cannot open", path);
  const std::string folder = GetDirectoryOfPath(path).empty() ? "." : GetDirectoryOfPath(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) throw DbException::FromSystem(errno, "Cannot open", path);
  if (::stat(path.c_str(), &st) != 0) return;  // a new workbook
  m_package = std::make_unique<XlsxPackage>(path);
  for (size_t i = 0; i < m_package->Sheets().size(); ++i) {
    const XlsxSheetEntry& entry = m_package->Sheets()[i];
    if (!entry.worksheet) {
      m_otherSheets.push_back(entry.name);
      continue;
    }
    Sheet sheet;
    sheet.name = entry.name;
    sheet.source = static_cast<int>(i);
    m_sheets.push_back(std::move(sheet));
  }
}

ExcelDriver::~ExcelDriver() = default;

ExcelDriver::Sheet* ExcelDriver::Find(const std::string& table) {
  const std::string wanted = Upper(SheetOf(table));
  for (Sheet& sheet : m_sheets) {
    if (!sheet.dropped && Upper(sheet.name) == wanted) return &sheet;
  }
  return nullptr;
}

ExcelDriver::Sheet& ExcelDriver::Loaded(Sheet& sheet) {
  if (sheet.loaded) return sheet;
  XlsxSheet read = m_package->ReadSheet(static_cast<size_t>(sheet.source));
  if (!read.rows.empty()) {
    sheet.header = read.rows.front();
    sheet.rows.assign(std::make_move_iterator(read.rows.begin() + 1), std::make_move_iterator(read.rows.end()));
    size_t width = sheet.header.size();
    for (const auto& row : sheet.rows) width = std::max(width, row.size());
    for (size_t c = 0; c < width; ++c) {
      std::string name = c < sheet.header.size() && sheet.header[c].IsText() ? sheet.header[c].Text() : std::string();
      if (name.empty()) name = "F" + std::to_string(c + 1);
      const int type = InferredType(sheet.rows, c);
      sheet.columns.push_back(DbColumnDef{name, type, SizeOfType(type)});
    }
    for (auto& row : sheet.rows) row.resize(width);
  }
  sheet.fileRows = sheet.rows.size();
  sheet.loaded = true;
  return sheet;
}

int ExcelDriver::ColumnIndex(const Sheet& sheet, const std::string& column) const {
  for (size_t i = 0; i < sheet.columns.size(); ++i) {
    if (Upper(sheet.columns[i].name) == Upper(column)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<DbCatalogTable> ExcelDriver::Tables() {
  std::vector<DbCatalogTable> tables;
  for (const Sheet& sheet : m_sheets) {
    if (!sheet.dropped) tables.push_back(DbCatalogTable{m_path, "", sheet.name, "TABLE", ""});
  }
  return tables;
}

std::vector<DbCatalogColumn> ExcelDriver::Columns(const std::string& table) {
  std::vector<DbCatalogColumn> columns;
  if (Sheet* found = Find(table)) {
    const Sheet* sheet = &Loaded(*found);
    for (const DbColumnDef& c : sheet->columns) {
      DbCatalogColumn column;
      column.qualifier = m_path;
      column.table = sheet->name;
      column.name = c.name;
      column.dataType = c.sqlType;
      column.precision = c.size;
      column.length = c.size;
      columns.push_back(column);
    }
  }
  return columns;
}

std::unique_ptr<DbCursor> ExcelDriver::OpenCursor(const DbQuery& query) {
  Sheet* found = Find(query.table);
  if (!found) throw NoSuch("table", query.table);
  const Sheet* sheet = &Loaded(*found);
  std::vector<size_t> chosen;
  if (query.columns.empty()) {
    for (size_t i = 0; i < sheet->columns.size(); ++i) chosen.push_back(i);
  } else {
    for (const std::string& name : query.columns) {
      const int i = ColumnIndex(*sheet, name);
      if (i < 0) throw NoSuch("column", query.table + "." + name);
      chosen.push_back(static_cast<size_t>(i));
    }
  }
  std::vector<DbFieldInfo> fields;
  for (size_t i : chosen) {
    DbFieldInfo info;
    info.name = sheet->columns[i].name;
    info.sqlType = sheet->columns[i].sqlType;
    info.precision = sheet->columns[i].size;
    fields.push_back(info);
  }
  std::vector<std::vector<DbValue>> rows;
  for (const auto& row : sheet->rows) {
    const bool match = FilterMatches(query.filter, [&](const std::string& column) {
      const int i = ColumnIndex(*sheet, column);
      return i < 0 ? DbValue() : row[static_cast<size_t>(i)];
    });
    if (!match) continue;
    std::vector<DbValue> out;
    for (size_t i : chosen) out.push_back(row[i]);
    rows.push_back(std::move(out));
  }
  return std::make_unique<MemoryCursor>(std::move(fields), std::move(rows));
}

void ExcelDriver::Execute(const DbStatement& statement) {
  if (m_readOnly) throw DbException::FromSystem(EROFS, "The workbook is open for reading only", m_path);
  switch (statement.kind) {
    case DbStatement::Kind::kDropTable: {
      Sheet* sheet = Find(statement.table);
      if (!sheet) throw NoSuch("table", statement.table);
      if (sheet->source < 0) {
        m_sheets.erase(m_sheets.begin() + (sheet - m_sheets.data()));
        break;
      }
      // The workbook's sheet stays, its cells go.
      sheet->dropped = sheet->cleared = sheet->loaded = true;
      sheet->fileRows = 0;
      sheet->changed.clear();
      sheet->header.clear();
      sheet->columns.clear();
      sheet->rows.clear();
      break;
    }
    case DbStatement::Kind::kCreateTable: {
      const std::string name = SheetOf(statement.table);
      if (!IsValidSheetName(name)) {
        throw DbException(DbErrorKind::kOther, "State:42000,Native:0,Origin:[Excel]", "Not a sheet name: " + name);
      }
      const bool otherSheet = std::any_of(m_otherSheets.begin(), m_otherSheets.end(),
                                          [&](const std::string& n) { return Upper(n) == Upper(name); });
      if (Find(name) || otherSheet) {
        throw DbException(DbErrorKind::kOther, "State:42S01,Native:0,Origin:[Excel]", "The table exists: " + name);
      }
      std::vector<DbColumnDef> columns;
      for (const DbColumnDef& c : statement.columns) {
        if (IsSqlTextType(c.sqlType) || IsSqlNumberType(c.sqlType) || IsSqlDateType(c.sqlType)) columns.push_back(c);
      }
      if (columns.empty()) throw DbException::Logic("A table needs a column: " + name);
      // A table dropped from the workbook takes its sheet back.
      auto dropped = std::find_if(m_sheets.begin(), m_sheets.end(),
                                  [&](const Sheet& s) { return s.dropped && Upper(s.name) == Upper(name); });
      if (dropped == m_sheets.end()) {
        Sheet sheet;
        sheet.name = name;
        sheet.loaded = true;
        m_sheets.push_back(std::move(sheet));
        dropped = m_sheets.end() - 1;
      }
      Sheet& sheet = *dropped;
      sheet.dropped = false;
      sheet.columns = std::move(columns);
      for (const DbColumnDef& c : sheet.columns) sheet.header.push_back(DbValue(c.name));
      break;
    }
    case DbStatement::Kind::kInsert: {
      Sheet* sheet = Find(statement.table);
      if (!sheet) throw NoSuch("table", statement.table);
      Loaded(*sheet);
      std::vector<DbValue> row(sheet->columns.size());
      for (size_t i = 0; i < statement.columns.size(); ++i) {
        const int column = ColumnIndex(*sheet, statement.columns[i].name);
        if (column < 0) throw NoSuch("column", statement.table + "." + statement.columns[i].name);
        row[static_cast<size_t>(column)] = statement.values[i];
      }
      sheet->rows.push_back(std::move(row));
      break;
    }
    case DbStatement::Kind::kUpdate: {
      if (statement.where.IsEmpty()) throw DbException::Logic("An update needs a condition: " + statement.table);
      Sheet* sheet = Find(statement.table);
      if (!sheet) throw NoSuch("table", statement.table);
      Loaded(*sheet);
      std::vector<size_t> columns;
      for (const DbColumnDef& c : statement.columns) {
        const int column = ColumnIndex(*sheet, c.name);
        if (column < 0) throw NoSuch("column", statement.table + "." + c.name);
        columns.push_back(static_cast<size_t>(column));
      }
      for (size_t r = 0; r < sheet->rows.size(); ++r) {
        auto& row = sheet->rows[r];
        const bool match = FilterMatches(statement.where, [&](const std::string& column) {
          const int i = ColumnIndex(*sheet, column);
          return i < 0 ? DbValue() : row[static_cast<size_t>(i)];
        });
        if (!match) continue;
        for (size_t i = 0; i < columns.size(); ++i) row[columns[i]] = statement.values[i];
        if (sheet->source >= 0 && !sheet->cleared && r < sheet->fileRows) {
          sheet->changed[r].insert(columns.begin(), columns.end());
        }
      }
      break;
    }
  }
  m_modified = true;
}

void ExcelDriver::WriteNew(const std::string& path) const {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (!workbook) throw DbException::FromSystem(errno ? errno : EIO, "Cannot write", m_path);
  lxw_format* dateFormat = workbook_add_format(workbook);
  format_set_num_format(dateFormat, kDateFormat);
  lxw_format* dateTimeFormat = workbook_add_format(workbook);
  format_set_num_format(dateTimeFormat, kDateTimeFormat);
  lxw_error error = LXW_NO_ERROR;
  for (const Sheet& sheet : m_sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name.c_str());
    if (!ws) {
      error = LXW_ERROR_SHEETNAME_ALREADY_USED;
      break;
    }
    for (size_t r = 0; r <= sheet.rows.size() && !error; ++r) {
      const lxw_row_t row = static_cast<lxw_row_t>(r);
      const std::vector<DbValue>& cells = r == 0 ? sheet.header : sheet.rows[r - 1];
      for (size_t c = 0; c < cells.size() && !error; ++c) {
        const DbValue& v = cells[c];
        const lxw_col_t col = static_cast<lxw_col_t>(c);
        if (v.IsText()) {
          error = worksheet_write_string(ws, row, col, v.Text().c_str(), nullptr);
        } else if (v.IsInteger() || v.IsReal()) {
          error = worksheet_write_number(ws, row, col, v.AsDouble(), nullptr);
        } else if (v.IsDate()) {
          int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
          if (!v.Date().Split(&y, &m, &d, &h, &mi, &s)) continue;
          lxw_datetime when = {y, m, d, h, mi, static_cast<double>(s)};
          error = worksheet_write_datetime(ws, row, col, &when, (h || mi || s) ? dateTimeFormat : dateFormat);
        }
      }
    }
    if (error) break;
  }
  const lxw_error closed = workbook_close(workbook);
  if (error) throw WriteError(m_path, error);
  if (closed) throw WriteError(m_path, closed);
}

std::string ExcelDriver::WriteUpdate() const {
  auto cellsOf = [](const std::vector<DbValue>& values, uint32_t number) {
    XlsxRowWrite row;
    row.number = number;
    for (size_t c = 0; c < values.size(); ++c) {
      if (!values[c].IsNull()) row.cells.emplace_back(static_cast<uint32_t>(c), values[c]);
    }
    return row;
  };
  std::vector<XlsxSheetWrite> writes;
  for (const Sheet& sheet : m_sheets) {
    XlsxSheetWrite write;
    write.sheet = sheet.source;
    write.name = sheet.name;
    write.cleared = sheet.source >= 0 && sheet.cleared;
    // Row 1 holds the header, the table's rows follow.
    if (sheet.source < 0 || sheet.cleared) {
      if (!sheet.dropped) {
        write.rows.push_back(cellsOf(sheet.header, 1));
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
          write.rows.push_back(cellsOf(sheet.rows[r], static_cast<uint32_t>(r + 2)));
        }
      }
    } else {
      if (sheet.changed.empty() && sheet.rows.size() == sheet.fileRows) continue;
      for (const auto& [r, columns] : sheet.changed) {
        XlsxRowWrite row;
        row.number = static_cast<uint32_t>(r + 2);
        for (size_t c : columns) row.cells.emplace_back(static_cast<uint32_t>(c), sheet.rows[r][c]);
        write.rows.push_back(std::move(row));
      }
      for (size_t r = sheet.fileRows; r < sheet.rows.size(); ++r) {
        write.rows.push_back(cellsOf(sheet.rows[r], static_cast<uint32_t>(r + 2)));
      }
    }
    writes.push_back(std::move(write));
  }
  return WriteXlsxUpdate(*m_package, writes);
}

void ExcelDriver::Close() {
  if (!m_modified) {
    m_package.reset();
    return;
  }
  m_modified = false;
  try {
    CFileReplacement file;
    BeginNewFile(file, m_path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
    if (m_package) {
      const std::string bytes = WriteUpdate();
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::write(file.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw DbException::FromSystem(n < 0 ? errno : EIO, "Cannot write", m_path);
        done += static_cast<size_t>(n);
      }
    } else {
      WriteNew(file.WritePath());
    }
    CommitNewFile(file);
  } catch (...) {
    m_package.reset();
    throw;
  }
  m_package.reset();
}

std::unique_ptr<DbDriver> OpenExcelDriver(const DbConnectString& connect, bool readOnly) {
  return std::make_unique<ExcelDriver>(connect.path, readOnly);
}

}  // namespace qel
