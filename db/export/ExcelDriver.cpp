#include "db/export/ExcelDriver.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "common/FileErrorText.h"
#include "common/FileKind.h"
#include "common/TextEncoding.h"
#include "db/DbException.h"
#include "db/DbOdbc.h"
#include "db/NewFile.h"
#include "db/export/ScratchFile.h"
#include "db/export/XlsxPackage.h"
#include "db/export/XlsxUpdate.h"
#include "db/export/XmlScanner.h"

namespace qel {

namespace {

constexpr int kReadTextSize = 255;
constexpr int kReadNumberSize = 15;
constexpr int kReadDateSize = 19;

// A sheet name as Excel and the workbook's other readers compare names:
// each letter in upper case, whatever its script (a name that is not valid
// UTF-8 read as Windows-1252, as the program shows it).
std::u32string SheetNameKey(const std::string& name) {
  // Unicode's case mappings, whatever the program's locale.
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const std::string text = TextAsUtf8(name);
  std::u32string key;
  key.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (unicode) {
      c = static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), unicode));
    } else if (c < 0x80) {
      c = static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    }
    key.push_back(c);
  }
  return key;
}

bool SameSheetName(const std::string& a, const std::string& b) { return SheetNameKey(a) == SheetNameKey(b); }

// "Name$" and "[Name$]" name the sheet Name; a name that is not valid
// UTF-8 is read as Windows-1252, as the program shows it.
std::string SheetOf(std::string table) {
  if (table.size() >= 2 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
  if (!table.empty() && table.back() == '$') table.pop_back();
  return TextAsUtf8(table);
}

// The column of that name among the columns, in any letter case; -1 when
// there is none. hint: where it is likely to stand.
int ColumnOfName(const std::vector<DbColumnDef>& columns, const std::string& column, size_t hint = 0) {
  const auto same = [&column](const std::string& name) {
    return name.size() == column.size() && std::equal(name.begin(), name.end(), column.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
  };
  if (hint < columns.size() && same(columns[hint].name)) return static_cast<int>(hint);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (same(columns[i].name)) return static_cast<int>(i);
  }
  return -1;
}

DbException NoSuch(const char* what, const std::string& name) {
  return DbException(DbErrorKind::kMissingItem, "State:42S02,Native:0,Origin:[Excel]",
                     std::string("No such ") + what + ": " + name);
}

// libxlsxwriter's failure; err: the errno its file operations left. Its
// files are all scratch files (its sheets' and the workbook it makes): a
// file operation that the system refused is the scratch folder's failure.
DbException WriteError(const std::string& path, lxw_error error, int err = 0) {
  const bool fileError = error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION ||
                         error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
  if (fileError && err != 0) return ScratchFolderError(err, "Cannot write");
  return DbException(
      DbErrorKind::kOther, "State:HY000,Native:" + std::to_string(static_cast<int>(error)) + ",Origin:[Excel]",
      std::string("Cannot write the workbook: ") + lxw_strerror(error) + ": " + path, static_cast<int>(error));
}

// Whether every part of the archive libxlsxwriter made is whole: its XML
// ends with the end of its root element. libxlsxwriter does not check the
// writes into its own scratch files, so a folder for temporary files that
// fills up while it writes, and has room again when it packs the parts,
// would give a workbook with a part cut short.
bool PartsAreWhole(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return false;
  bool whole = true;
  std::string buffer(size_t{1} << 16, '\0');
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && whole; ++i) {
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) {
      whole = false;
      break;
    }
    // The beginning up to the root's start tag, and the last bytes.
    std::string head, tail;
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0) {
      if (head.size() < 4096) head.append(buffer.data(), std::min<size_t>(static_cast<size_t>(n), 4096));
      tail.append(buffer.data(), static_cast<size_t>(n));
      if (tail.size() > 4096) tail.erase(0, tail.size() - 4096);
    }
    zip_fclose(file);
    if (n < 0) {
      whole = false;
      break;
    }
    const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name.size() < 4 ||
        (name.compare(name.size() - 4, 4, ".xml") != 0 && name.compare(name.size() - 5, 5, ".rels") != 0)) {
      continue;
    }
    while (!tail.empty() && XmlIsSpace(tail.back())) tail.pop_back();
    size_t root = 0;
    while ((root = head.find('<', root)) != std::string::npos && root + 1 < head.size() &&
           (head[root + 1] == '?' || head[root + 1] == '!')) {
      ++root;
    }
    const size_t rootEnd = root == std::string::npos ? std::string::npos : head.find('>', root);
    if (rootEnd == std::string::npos) {
      whole = false;
      break;
    }
    if (head[rootEnd - 1] == '/') {
      // A root without content: the part is no more than its start tag.
      whole = tail.size() == rootEnd + 1;
    } else {
      size_t nameEnd = root + 1;
      while (nameEnd < rootEnd && !XmlIsSpace(head[nameEnd]) && head[nameEnd] != '/') ++nameEnd;
      const std::string end = "</" + head.substr(root + 1, nameEnd - root - 1) + ">";
      whole = tail.size() >= end.size() && tail.compare(tail.size() - end.size(), end.size(), end) == 0;
    }
  }
  zip_discard(archive);
  return whole;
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

enum class SpoolKind : uint8_t { kInteger, kReal, kText, kBytes, kDate };

template <class T>
void PutRaw(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool GetRaw(ScratchReader& in, T* v) {
  return in.Read(v, sizeof *v);
}

}  // namespace

// A table's inserted rows in a scratch file, in the order they came: per
// row its count of cells with a value, then each cell's column, kind and
// value, in this process's byte order.
class ExcelRowSpool {
 public:
  using Cells = std::vector<std::pair<uint32_t, DbValue>>;

  void Append(const std::vector<DbValue>& row) {
    m_row.clear();
    uint32_t cells = 0;
    for (const DbValue& v : row) cells += v.IsNull() ? 0 : 1;
    PutRaw(&m_row, cells);
    for (size_t c = 0; c < row.size(); ++c) {
      const DbValue& v = row[c];
      if (v.IsNull()) continue;
      PutRaw(&m_row, static_cast<uint32_t>(c));
      if (v.IsInteger()) {
        PutRaw(&m_row, SpoolKind::kInteger);
        PutRaw(&m_row, v.Integer());
      } else if (v.IsReal()) {
        PutRaw(&m_row, SpoolKind::kReal);
        PutRaw(&m_row, v.Real());
      } else if (v.IsDate()) {
        PutRaw(&m_row, SpoolKind::kDate);
        PutRaw(&m_row, v.Date().value);
        PutRaw(&m_row, v.Date().status);
      } else {
        const bool text = v.IsText();
        PutRaw(&m_row, text ? SpoolKind::kText : SpoolKind::kBytes);
        const size_t size = text ? v.Text().size() : v.Bytes().size();
        PutRaw(&m_row, static_cast<uint64_t>(size));
        m_row.append(text ? v.Text().data() : reinterpret_cast<const char*>(v.Bytes().data()), size);
      }
    }
    m_file.Append(m_row);
    ++m_count;
  }
  size_t Count() const { return m_count; }

  // Reads the rows back from the first.
  class Reader {
   public:
    // The rows appended so far (or the first count of them).
    explicit Reader(ExcelRowSpool& spool, size_t count = SIZE_MAX)
        : m_in(spool.m_file), m_left(std::min(count, spool.m_count)) {}
    // The next row's cells with a value, by column; false after the last.
    bool Next(Cells* cells) {
      cells->clear();
      if (m_left == 0) return false;
      --m_left;
      uint32_t count = 0;
      if (!GetRaw(m_in, &count)) throw Damaged();
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t column = 0;
        SpoolKind kind{};
        if (!GetRaw(m_in, &column) || !GetRaw(m_in, &kind)) throw Damaged();
        DbValue value;
        switch (kind) {
          case SpoolKind::kInteger: {
            int64_t v = 0;
            if (!GetRaw(m_in, &v)) throw Damaged();
            value = DbValue(v);
            break;
          }
          case SpoolKind::kReal: {
            double v = 0;
            if (!GetRaw(m_in, &v)) throw Damaged();
            value = DbValue(v);
            break;
          }
          case SpoolKind::kDate: {
            QelDateTime v;
            if (!GetRaw(m_in, &v.value) || !GetRaw(m_in, &v.status)) throw Damaged();
            value = DbValue(v);
            break;
          }
          case SpoolKind::kText:
          case SpoolKind::kBytes: {
            uint64_t size = 0;
            if (!GetRaw(m_in, &size)) throw Damaged();
            std::string bytes(static_cast<size_t>(size), '\0');
            if (size > 0 && !m_in.Read(bytes.data(), bytes.size())) throw Damaged();
            value = kind == SpoolKind::kText ? DbValue(std::move(bytes)) : DbValue(DbBytes(bytes.begin(), bytes.end()));
            break;
          }
          default:
            throw Damaged();
        }
        cells->emplace_back(column, std::move(value));
      }
      return true;
    }

   private:
    static DbException Damaged() {
      return DbException(DbErrorKind::kOther, "State:HY000,Native:0,Origin:[Excel]",
                         "The rows kept in a scratch file cannot be read back");
    }
    ScratchReader m_in;
    size_t m_left;
  };

 private:
  ScratchFile m_file;
  size_t m_count = 0;
  std::string m_row;
};

bool IsValidSheetName(const std::string& text) {
  const std::string name = TextAsUtf8(text);
  if (name.empty() || Utf8Length(name) > kExcelSheetNameLength) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  // Control characters, U+FFFE and U+FFFF: no XML carries them in a name.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return false;
  if (name.find("\xEF\xBF\xBE") != std::string::npos || name.find("\xEF\xBF\xBF") != std::string::npos) return false;
  return name.find_first_of("[]:*?/\\") == std::string::npos;
}

std::string SheetNameOfTitle(const std::string& title) {
  const std::string text = TextAsUtf8(title);
  std::string name;
  size_t characters = 0;
  for (size_t i = 0; i < text.size() && characters < kExcelSheetNameLength; ++characters) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const std::string c = text.substr(i, n);
    i += n;
    const bool refused = b < 0x20 || (c.size() == 1 && std::strchr("[]:*?/\\", c[0]) != nullptr) ||
                         c == "\xEF\xBF\xBE" || c == "\xEF\xBF\xBF";
    name += refused ? std::string("_") : c;
  }
  if (name.empty()) return "Sheet1";
  if (name.front() == '\'') name.front() = '_';
  if (name.back() == '\'') name.back() = '_';
  return name;
}

// Where the rows of a table come from, as they stand when it is taken: a
// query keeps it, so that the workbook and the scratch file it reads stay.
struct ExcelRowSource {
  std::shared_ptr<const XlsxPackage> package;
  int source = -1;
  size_t fileRows = 0;  // 0: none read from the workbook
  size_t width = 0;
  std::shared_ptr<ExcelRowSpool> spool;
  size_t spoolRows = 0;
  std::shared_ptr<std::map<size_t, std::map<size_t, DbValue>>> changed;
  bool withFileRows = true;  // false: the inserted rows alone (still counted after the workbook's)
};

// The rows of a table one at a time, each as wide as the table: the
// workbook's as they stream from it, then the inserted ones; the cells that
// updates set stand over their own.
class ExcelDriver::RowStream {
 public:
  explicit RowStream(ExcelRowSource source) : m_source(std::move(source)) {
    if (m_source.withFileRows && m_source.fileRows > 0) {
      m_reader = std::make_unique<XlsxSheetReader>(*m_source.package, static_cast<size_t>(m_source.source));
    } else {
      m_index = m_source.fileRows;
    }
    if (m_source.spool) m_spool = std::make_unique<ExcelRowSpool::Reader>(*m_source.spool, m_source.spoolRows);
  }

  // The next row and its place among the table's rows; false after the last.
  bool Next(std::vector<DbValue>* row, size_t* index) {
    row->assign(m_source.width, DbValue());
    if (m_index < m_source.fileRows) {
      // Row 1 is the header; rows the sheet lacks are empty.
      const uint32_t number = static_cast<uint32_t>(m_index + 2);
      while (!m_readerEnded && (!m_pending || m_read.number < number)) {
        m_pending = m_reader->Next(&m_read);
        m_readerEnded = !m_pending;
      }
      if (m_pending && m_read.number == number) {
        for (auto& [column, value] : m_read.cells) {
          if (column < row->size()) (*row)[column] = std::move(value);
        }
        m_pending = false;
      }
    } else if (!m_spool || !m_spool->Next(&m_cells)) {
      return false;
    } else {
      for (auto& [column, value] : m_cells) {
        if (column < row->size()) (*row)[column] = std::move(value);
      }
    }
    if (m_source.changed) {
      const auto changed = m_source.changed->find(m_index);
      if (changed != m_source.changed->end()) {
        for (const auto& [column, value] : changed->second) {
          if (column < row->size()) (*row)[column] = value;
        }
      }
    }
    *index = m_index++;
    return true;
  }

 private:
  ExcelRowSource m_source;
  std::unique_ptr<XlsxSheetReader> m_reader;
  XlsxRow m_read;
  bool m_pending = false, m_readerEnded = false;
  std::unique_ptr<ExcelRowSpool::Reader> m_spool;
  ExcelRowSpool::Cells m_cells;
  size_t m_index = 0;
};

// A query's rows, read as the cursor moves: only the current row is held.
class ExcelDriver::Cursor : public DbCursor {
 public:
  Cursor(ExcelRowSource source, std::vector<DbColumnDef> columns, std::vector<size_t> chosen,
         std::vector<DbFieldInfo> fields, DbFilter filter)
      : m_source(std::move(source)),
        m_columns(std::move(columns)),
        m_chosen(std::move(chosen)),
        m_fields(std::move(fields)),
        m_filter(std::move(filter)) {
    MoveFirst();
  }

  const std::vector<DbFieldInfo>& Fields() const override { return m_fields; }
  bool IsBOF() const override { return m_bof; }
  bool IsEOF() const override { return m_eof; }
  void MoveFirst() override {
    m_rows = std::make_unique<RowStream>(m_source);
    m_eof = false;
    Advance();
    m_bof = m_eof;
  }
  void MoveNext() override {
    if (m_eof) return;
    Advance();
    m_bof = false;
  }
  const DbValue& Value(size_t i) const override {
    static const DbValue kNull;
    return m_eof || i >= m_current.size() ? kNull : m_current[i];
  }

 private:
  void Advance() {
    size_t index = 0;
    while (m_rows->Next(&m_row, &index)) {
      const bool match = FilterMatches(m_filter, [&](const std::string& column) {
        const int i = ColumnOfName(m_columns, column);
        return i < 0 ? DbValue() : m_row[static_cast<size_t>(i)];
      });
      if (!match) continue;
      m_current.clear();
      for (size_t i : m_chosen) m_current.push_back(std::move(m_row[i]));
      return;
    }
    m_eof = true;
    m_current.clear();
  }

  ExcelRowSource m_source;
  std::vector<DbColumnDef> m_columns;
  std::vector<size_t> m_chosen;
  std::vector<DbFieldInfo> m_fields;
  DbFilter m_filter;
  std::unique_ptr<RowStream> m_rows;
  std::vector<DbValue> m_row, m_current;
  bool m_bof = true, m_eof = true;
};

ExcelDriver::ExcelDriver(const std::string& path, bool readOnly) : m_path(path), m_readOnly(readOnly) {
  if (path.empty()) throw DbException::FromSystem(ENOENT, "Cannot open", path);
  const std::string folder = GetDirectoryOfPath(path).empty() ? "." : GetDirectoryOfPath(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) throw DbException::FromSystem(errno, "Cannot open", path);
  int lookError = 0;
  const FileKind kind = FileKindOf(path, &lookError);
  if (kind == FileKind::kNone) return;  // a new workbook
  if (kind == FileKind::kUnknown) throw DbException::FromSystem(lookError, "Cannot open", path);
  // A folder, a named pipe, a socket or a device: never opened (a pipe would
  // wait for a writer), never written over.
  if (kind != FileKind::kRegular) throw DbException::FromSystem(NotAFileError(kind), "Cannot write", path);
  m_package = std::make_shared<XlsxPackage>(path);
  for (size_t i = 0; i < m_package->Sheets().size(); ++i) {
    const XlsxSheetEntry& entry = m_package->Sheets()[i];
    if (!entry.worksheet) {
      m_otherSheets.push_back(entry.name);
      continue;
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->name = entry.name;
    sheet->source = static_cast<int>(i);
    m_sheets.push_back(std::move(sheet));
  }
}

ExcelDriver::~ExcelDriver() = default;

ExcelDriver::Sheet* ExcelDriver::Find(const std::string& table) {
  const std::u32string wanted = SheetNameKey(SheetOf(table));
  for (const auto& sheet : m_sheets) {
    if (!sheet->dropped && SheetNameKey(sheet->name) == wanted) return sheet.get();
  }
  return nullptr;
}

ExcelDriver::Sheet& ExcelDriver::Loaded(Sheet& sheet) {
  if (sheet.loaded) return sheet;
  // The header names the columns, the first rows type them; the rows are
  // passed over, only the widest and the last counted.
  XlsxSheetReader reader(*m_package, static_cast<size_t>(sheet.source));
  XlsxRow row;
  std::vector<std::vector<DbValue>> first;
  size_t width = 0;
  while (reader.Next(&row)) {
    sheet.lastRow = row.number;
    std::vector<DbValue>* values = nullptr;
    if (row.number == 1) {
      values = &sheet.header;
    } else if (row.number <= kExcelScanRows + 1) {
      first.resize(row.number - 1);
      values = &first.back();
    }
    for (auto& [column, value] : row.cells) {
      width = std::max<size_t>(width, column + 1);
      if (!values) continue;
      if (values->size() <= column) values->resize(column + 1);
      (*values)[column] = std::move(value);
    }
  }
  for (size_t c = 0; c < width; ++c) {
    std::string name = c < sheet.header.size() && sheet.header[c].IsText() ? sheet.header[c].Text() : std::string();
    if (name.empty()) name = "F" + std::to_string(c + 1);
    const int type = InferredType(first, c);
    sheet.columns.push_back(DbColumnDef{name, type, SizeOfType(type)});
  }
  sheet.loaded = true;
  return sheet;
}

std::vector<DbCatalogTable> ExcelDriver::Tables() {
  std::vector<DbCatalogTable> tables;
  for (const auto& sheet : m_sheets) {
    if (!sheet->dropped) tables.push_back(DbCatalogTable{m_path, "", sheet->name, "TABLE", ""});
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

ExcelRowSource ExcelDriver::SourceOf(const Sheet& sheet) const {
  ExcelRowSource source;
  source.package = m_package;
  source.source = sheet.source;
  source.fileRows = sheet.FileRows();
  source.width = sheet.columns.size();
  source.spool = sheet.spool;
  source.spoolRows = sheet.spool ? sheet.spool->Count() : 0;
  source.changed = sheet.changed;
  return source;
}

std::unique_ptr<DbCursor> ExcelDriver::OpenCursor(const DbQuery& query) {
  Sheet* found = Find(query.table);
  if (!found) throw NoSuch("table", query.table);
  const Sheet& sheet = Loaded(*found);
  std::vector<size_t> chosen;
  if (query.columns.empty()) {
    for (size_t i = 0; i < sheet.columns.size(); ++i) chosen.push_back(i);
  } else {
    for (const std::string& name : query.columns) {
      const int i = ColumnOfName(sheet.columns, name);
      if (i < 0) throw NoSuch("column", query.table + "." + name);
      chosen.push_back(static_cast<size_t>(i));
    }
  }
  std::vector<DbFieldInfo> fields;
  for (size_t i : chosen) {
    DbFieldInfo info;
    info.name = sheet.columns[i].name;
    info.sqlType = sheet.columns[i].sqlType;
    info.precision = sheet.columns[i].size;
    fields.push_back(info);
  }
  return std::make_unique<Cursor>(SourceOf(sheet), sheet.columns, std::move(chosen), std::move(fields), query.filter);
}

void ExcelDriver::Execute(const DbStatement& statement) {
  if (m_readOnly) throw DbException::FromSystem(EROFS, "The workbook is open for reading only", m_path);
  switch (statement.kind) {
    case DbStatement::Kind::kDropTable: {
      Sheet* sheet = Find(statement.table);
      if (!sheet) throw NoSuch("table", statement.table);
      if (sheet->source < 0) {
        m_sheets.erase(std::find_if(m_sheets.begin(), m_sheets.end(),
                                    [sheet](const std::unique_ptr<Sheet>& s) { return s.get() == sheet; }));
        break;
      }
      // The workbook's sheet stays, its cells go.
      sheet->dropped = sheet->cleared = sheet->loaded = true;
      sheet->header.clear();
      sheet->columns.clear();
      sheet->spool.reset();
      sheet->changed.reset();
      break;
    }
    case DbStatement::Kind::kCreateTable: {
      const std::string name = SheetOf(statement.table);
      if (!IsValidSheetName(name)) {
        throw DbException(DbErrorKind::kOther, "State:42000,Native:0,Origin:[Excel]", "Not a sheet name: " + name);
      }
      const bool otherSheet = std::any_of(m_otherSheets.begin(), m_otherSheets.end(),
                                          [&](const std::string& n) { return SameSheetName(n, name); });
      if (Find(name) || otherSheet) {
        throw DbException(DbErrorKind::kOther, "State:42S01,Native:0,Origin:[Excel]", "The table exists: " + name);
      }
      std::vector<DbColumnDef> columns;
      for (const DbColumnDef& c : statement.columns) {
        if (IsSqlTextType(c.sqlType) || IsSqlNumberType(c.sqlType) || IsSqlDateType(c.sqlType)) columns.push_back(c);
      }
      if (columns.empty()) throw DbException::Logic("A table needs a column: " + name);
      // A table dropped from the workbook takes its sheet back.
      auto dropped = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const std::unique_ptr<Sheet>& s) {
        return s->dropped && SameSheetName(s->name, name);
      });
      if (dropped == m_sheets.end()) {
        auto sheet = std::make_unique<Sheet>();
        sheet->name = name;
        sheet->loaded = true;
        m_sheets.push_back(std::move(sheet));
        dropped = m_sheets.end() - 1;
      }
      Sheet& sheet = **dropped;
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
        const int column = ColumnOfName(sheet->columns, statement.columns[i].name, i);
        if (column < 0) throw NoSuch("column", statement.table + "." + statement.columns[i].name);
        row[static_cast<size_t>(column)] = statement.values[i];
      }
      if (!sheet->spool) sheet->spool = std::make_shared<ExcelRowSpool>();
      sheet->spool->Append(row);
      break;
    }
    case DbStatement::Kind::kUpdate: {
      if (statement.where.IsEmpty()) throw DbException::Logic("An update needs a condition: " + statement.table);
      Sheet* sheet = Find(statement.table);
      if (!sheet) throw NoSuch("table", statement.table);
      Loaded(*sheet);
      std::vector<size_t> columns;
      for (const DbColumnDef& c : statement.columns) {
        const int column = ColumnOfName(sheet->columns, c.name);
        if (column < 0) throw NoSuch("column", statement.table + "." + c.name);
        columns.push_back(static_cast<size_t>(column));
      }
      // The rows are read as they stand; the cells set are kept, not the rows.
      std::map<size_t, std::map<size_t, DbValue>> changes;
      RowStream rows(SourceOf(*sheet));
      std::vector<DbValue> row;
      size_t index = 0;
      while (rows.Next(&row, &index)) {
        const bool match = FilterMatches(statement.where, [&](const std::string& column) {
          const int i = ColumnOfName(sheet->columns, column);
          return i < 0 ? DbValue() : row[static_cast<size_t>(i)];
        });
        if (!match) continue;
        std::map<size_t, DbValue>& cells = changes[index];
        for (size_t i = 0; i < columns.size(); ++i) cells[columns[i]] = statement.values[i];
      }
      if (changes.empty()) break;
      if (!sheet->changed) sheet->changed = std::make_shared<std::map<size_t, std::map<size_t, DbValue>>>();
      for (auto& [r, cells] : changes) {
        for (auto& [c, value] : cells) (*sheet->changed)[r][c] = std::move(value);
      }
      break;
    }
  }
  m_modified = true;
}

void ExcelDriver::WriteNew(int fd) const {
  // libxlsxwriter makes the workbook's package in a scratch file: its sheets,
  // empty, with the styles, theme and properties of a workbook. The tables'
  // cells are then written into it as into any workbook (WriteInto), with
  // every write checked: a new workbook and one written into hold the same
  // cells for the same values.
  ScratchFile made;
  const std::string path = made.Path();
  std::string folder = ScratchFolder();
  lxw_workbook_options options = {};
  options.tmpdir = folder.data();
  errno = 0;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) throw DbException::FromSystem(errno ? errno : EIO, "Cannot write", m_path);
  lxw_error error = LXW_NO_ERROR;
  for (const auto& sheet : m_sheets) {
    if (!workbook_add_worksheet(workbook, sheet->name.c_str())) {
      error = LXW_ERROR_SHEETNAME_ALREADY_USED;
      break;
    }
  }
  errno = 0;
  const lxw_error closed = workbook_close(workbook);
  const int closedErrno = errno;
  if (error) throw WriteError(m_path, error);
  if (closed) throw WriteError(m_path, closed, closedErrno);
  // A write that libxlsxwriter let pass leaves its errno.
  if (!PartsAreWhole(path)) throw ScratchFolderError(IsNoRoomError(closedErrno) ? closedErrno : EIO, "Cannot write");
  const XlsxPackage package(path, m_path);
  WriteInto(package, true, fd);
}

void ExcelDriver::WriteInto(const XlsxPackage& package, bool made, int fd) const {
  auto cellsOf = [](const std::vector<DbValue>& values, XlsxRowWrite* row) {
    row->cells.clear();
    for (size_t c = 0; c < values.size(); ++c) {
      if (!values[c].IsNull()) row->cells.emplace_back(static_cast<uint32_t>(c), values[c]);
    }
  };
  // The rows of a table (or the inserted ones alone) as they are written,
  // each numbered after the header.
  auto rowsOf = [&](ExcelRowSource source) -> std::function<bool(XlsxRowWrite*)> {
    auto rows = std::make_shared<RowStream>(std::move(source));
    auto values = std::make_shared<std::vector<DbValue>>();
    return [rows, values, cellsOf](XlsxRowWrite* row) {
      size_t index = 0;
      if (!rows->Next(values.get(), &index)) return false;
      row->number = static_cast<uint32_t>(index + 2);
      cellsOf(*values, row);
      return true;
    };
  };
  std::vector<XlsxSheetWrite> writes;
  int madeSheet = 0;
  for (const auto& sheet : m_sheets) {
    XlsxSheetWrite write;
    // A workbook made for the tables has their sheets, empty, in their order.
    write.sheet = made ? madeSheet++ : sheet->source;
    write.name = sheet->name;
    write.cleared = sheet->source >= 0 && sheet->cleared;
    // Row 1 holds the header, the table's rows follow.
    if (sheet->source < 0 || sheet->cleared) {
      if (!sheet->dropped) {
        write.rows.emplace_back();
        write.rows.back().number = 1;
        cellsOf(sheet->header, &write.rows.back());
        write.more = rowsOf(SourceOf(*sheet));
      }
    } else {
      const bool changed = sheet->changed && !sheet->changed->empty();
      if (!changed && !sheet->spool) continue;
      // The cells set in the workbook's rows; the inserted rows follow its last.
      const size_t fileRows = sheet->FileRows();
      if (changed) {
        for (const auto& [r, cells] : *sheet->changed) {
          if (r >= fileRows) break;
          XlsxRowWrite row;
          row.number = static_cast<uint32_t>(r + 2);
          for (const auto& [c, value] : cells) row.cells.emplace_back(static_cast<uint32_t>(c), value);
          write.rows.push_back(std::move(row));
        }
      }
      ExcelRowSource inserted = SourceOf(*sheet);
      inserted.withFileRows = false;
      write.more = rowsOf(std::move(inserted));
    }
    writes.push_back(std::move(write));
  }
  WriteXlsxUpdate(package, writes, fd);
}

void ExcelDriver::Close() {
  if (!m_modified) {
    m_package.reset();
    return;
  }
  m_modified = false;
  try {
    CFileReplacement file;
    file.SetShared(true);  // a workbook in a shared folder
    BeginNewFile(file, m_path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
    if (m_package) {
      WriteInto(*m_package, false, file.Fd());
    } else {
      WriteNew(file.Fd());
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
