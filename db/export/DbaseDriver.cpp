/*
 * Serves a folder of dBase files as database tables through shapelib, routing the file access of
 * written tables through hooks that pin shapelib to one path and keep the first write error. Reads
 * (Columns, OpenCursor) use a table's pending handle when there is one; otherwise they open the
 * file on disk read-only, and OpenCursor loads the matching rows into a MemoryCursor. Create,
 * Insert and Update write into a Table kept in m_pending, whose handle writes a new file begun
 * with BeginNewFile; for an existing table, Writable first copies the old file into it. Drop
 * discards the pending table and marks a file on disk in m_dropped. Close commits every pending
 * file whose writes all succeeded, then unlinks the dropped files, and after trying everything
 * throws the first error it met.
 */
#include "db/export/DbaseDriver.h"

#include <dirent.h>
#include <fcntl.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/TextEncoding.h"
#include "db/DbDateText.h"
#include "db/DbException.h"
#include "db/MemoryCursor.h"
#include "db/NewFile.h"

namespace qel {

namespace {

// The Windows-1252 code page in a dBase header (language driver 0x57).
constexpr char kDbaseCodePage[] = "LDID/87";

std::string Upper(std::string s) {
  // The byte is cast to unsigned char because toupper is undefined for negative char values, which
  // Windows-1252 bytes above 127 become.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The size must exceed four, so ".dbf" alone is not a table file. The suffix match ignores case,
// so "A.DBF" and "a.Dbf" both count.
bool EndsWithDbf(const std::string& name) { return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".DBF"; }

// shapelib opens its files by name (adding ".dbf" to the name it is given);
// while one of our calls runs, every .dbf it opens is the file at this path
// and it opens nothing else (no code-page file beside it). Its files go
// through our hooks, which keep the first write error of a table's file
// (shapelib does not tell why a write failed, and ignores a failed close)
// in the table's error number.
thread_local std::string g_dbfPath;
// OpenHook copies this into each file it opens, so a file keeps its error target after
// HookPathReset clears the global.
thread_local int* g_writeError = nullptr;

// What shapelib holds as an SAFile: the stream, plus where its write errors go.
struct HookedFile {
  std::FILE* file;
  int* writeError;  // null for a file only read
};

HookedFile* Hooked(SAFile file) { return reinterpret_cast<HookedFile*>(file); }

void NoteWriteError(HookedFile* f) {
  // Only the first error is kept. When errno is 0 the error becomes EIO, so a failure is never
  // recorded as 0, which means no error.
  if (f->writeError && *f->writeError == 0) *f->writeError = errno != 0 ? errno : EIO;
}

SAFile OpenHook(const char* name, const char* access) {
  // Outside a call, g_dbfPath is empty and every open is refused. Any other name, such as a
  // code-page file, gets null, so shapelib opens nothing else.
  if (!EndsWithDbf(name) || g_dbfPath.empty()) return nullptr;
  // The name shapelib passes is ignored; the file opened is the pinned path itself, which has no
  // ".dbf" added.
  std::FILE* file = std::fopen(g_dbfPath.c_str(), access);
  if (!file) return nullptr;
  return reinterpret_cast<SAFile>(new HookedFile{file, g_writeError});
}

SAOffset ReadHook(void* p, SAOffset size, SAOffset count, SAFile file) {
  return std::fread(p, size, count, Hooked(file)->file);
}

SAOffset WriteHook(void* p, SAOffset size, SAOffset count, SAFile file) {
  // errno is cleared so that a stale value from an earlier call is not taken as the cause of this
  // failure.
  errno = 0;
  const size_t written = std::fwrite(p, size, count, Hooked(file)->file);
  if (written < count) NoteWriteError(Hooked(file));
  return written;
}

// A seek writes out what the stream holds.
SAOffset SeekHook(SAFile file, SAOffset offset, int whence) {
  errno = 0;
  const int result = std::fseek(Hooked(file)->file, static_cast<long>(offset), whence);
  // The failure is kept as a write error; on a file opened only for reading, writeError is null
  // and nothing is kept.
  if (result != 0) NoteWriteError(Hooked(file));
  return static_cast<SAOffset>(result);
}

SAOffset TellHook(SAFile file) { return static_cast<SAOffset>(std::ftell(Hooked(file)->file)); }

int FlushHook(SAFile file) {
  errno = 0;
  const int result = std::fflush(Hooked(file)->file);
  if (result != 0) NoteWriteError(Hooked(file));
  return result;
}

int CloseHook(SAFile file) {
  HookedFile* f = Hooked(file);
  errno = 0;
  const int result = std::fclose(f->file);
  // A failed close is still recorded, because shapelib ignores it. The wrapper is freed whether
  // the close fails or not.
  if (result != 0) NoteWriteError(f);
  delete f;
  return result;
}

// Reports success without deleting anything, so no file is removed through shapelib.
int RemoveHook(const char*) { return 0; }

// shapelib's own complaints: what failed is told to the operator by the caller.
void ErrorHook(const char*) {}

SAHooks Hooks(const std::string& path, int* writeError) {
  // These globals are what OpenHook reads, so the returned hooks open a file only until
  // HookPathReset clears them. Members not set here keep shapelib's defaults.
  g_dbfPath = path;
  g_writeError = writeError;
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = OpenHook;
  hooks.FRead = ReadHook;
  hooks.FWrite = WriteHook;
  hooks.FSeek = SeekHook;
  hooks.FTell = TellHook;
  hooks.FFlush = FlushHook;
  hooks.FClose = CloseHook;
  hooks.Remove = RemoveHook;
  hooks.Error = ErrorHook;
  return hooks;
}

struct HookPathReset {
  // Runs when the create or open call returns or throws, so any later open through the hooks finds
  // an empty path and is refused.
  ~HookPathReset() {
    g_dbfPath.clear();
    g_writeError = nullptr;
  }
};

DBFHandle CreateDbf(const std::string& path, int* writeError) {
  SAHooks hooks = Hooks(path, writeError);
  HookPathReset reset;
  // The ".dbf" name exists only to pass EndsWithDbf in OpenHook; the file written is at the path
  // itself. The header gets the Windows-1252 language driver.
  return DBFCreateLL((path + ".dbf").c_str(), kDbaseCodePage, &hooks);
}

DBFHandle OpenDbf(const std::string& path, const char* access, int* writeError) {
  SAHooks hooks = Hooks(path, writeError);
  HookPathReset reset;
  return DBFOpenLL((path + ".dbf").c_str(), access, &hooks);
}

DbException NoSuch(const char* what, const std::string& name) {
  return DbException(DbErrorKind::kMissingItem, "State:42S02,Native:0,Origin:[dBase]",
                     std::string("No such ") + what + ": " + name);
}

DbException CannotWrite(const std::string& table, const std::string& column) {
  return DbException(DbErrorKind::kOther, "State:22001,Native:0,Origin:[dBase]",
                     "The value does not fit the field " + column + " of " + table + ".");
}

// dBase pads texts with spaces on the right; a null text becomes empty.
std::string RightTrimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

DbFieldInfo FieldInfo(DBFHandle h, int i) {
  char name[XBASE_FLDNAME_LEN_READ + 1] = {};
  int width = 0, decimals = 0;
  DBFGetFieldInfo(h, i, name, &width, &decimals);
  DbFieldInfo info;
  info.name = Cp1252ToUtf8(name);
  info.precision = width;
  info.scale = decimals;
  // N and F become double, D becomes a date with precision 10, and any other letter, such as C,
  // becomes varchar. The field width is the precision and the decimals are the scale.
  switch (DBFGetNativeFieldType(h, i)) {
    case 'N':
    case 'F':
      info.sqlType = kSqlDouble;
      break;
    case 'D':
      info.sqlType = kSqlDate;
      info.precision = 10;
      break;
    default:
      info.sqlType = kSqlVarChar;
      break;
  }
  return info;
}

DbValue ReadValue(DBFHandle h, int record, int field) {
  if (DBFIsAttributeNULL(h, record, field)) return DbValue();
  switch (DBFGetNativeFieldType(h, field)) {
    case 'N':
    case 'F':
      return DbValue(DBFReadDoubleAttribute(h, record, field));
    case 'D': {
      const std::string text = RightTrimmed(DBFReadStringAttribute(h, record, field));
      // A date field holds "YYYYMMDD", so "19700506" gives 1970, 5, 6. Any other length after
      // trimming, such as a blank date, reads as null.
      if (text.size() != 8) return DbValue();
      const QelDateTime date =
          QelDateTime::FromDate(std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(4, 2).c_str()),
                                std::atoi(text.substr(6, 2).c_str()));
      return DbValue(date);
    }
    default:
      return DbValue(Cp1252ToUtf8(RightTrimmed(DBFReadStringAttribute(h, record, field))));
  }
}

std::string NumberText(const DbValue& v) {
  // Integers print exactly; reals keep up to 15 significant digits, so 2.5 gives "2.5" and 1e20
  // gives "1e+20".
  if (v.IsInteger()) return std::to_string(v.Integer());
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", v.Real());
  return buffer;
}

// Writes one value; false when the field does not take it.
bool WriteValue(DBFHandle h, int record, int field, const DbValue& value) {
  if (value.IsNull()) return DBFWriteNULLAttribute(h, record, field) != 0;
  switch (DBFGetNativeFieldType(h, field)) {
    case 'N':
    case 'F': {
      double number;
      if (value.IsInteger() || value.IsReal()) {
        number = value.AsDouble();
      } else if (value.IsText()) {
        char* end = nullptr;
        number = std::strtod(value.Text().c_str(), &end);
        // The whole text must be a number: "12.5" is taken, while "12a" or an empty text is
        // refused.
        if (end == value.Text().c_str() || *end != '\0') return false;
      } else {
        return false;
      }
      return DBFWriteDoubleAttribute(h, record, field, number) != 0;
    }
    case 'D': {
      // A date comes from a date value or from text parsed in the stored format. Any other value
      // stays null, so Split fails and the field refuses it. For example, 2024-02-03 is written as
      // "20240203".
      QelDateTime date = value.IsDate() ? value.Date() : QelDateTime::Null();
      if (value.IsText()) date = ParseStoredDate(value.Text());
      int y, m, d;
      if (!date.Split(&y, &m, &d)) return false;
      char text[32];
      std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
      return DBFWriteAttributeDirectly(h, record, field, text) != 0;
    }
    default: {
      std::string text;
      if (value.IsText()) {
        text = value.Text();
      } else if (value.IsDate()) {
        text = FormatStoredDate(value.Date());
      } else if (value.IsInteger() || value.IsReal()) {
        text = NumberText(value);
      } else {
        return false;
      }
      // Dates use the stored text format and numbers use NumberText. The text is converted to
      // Windows-1252 before it is written.
      return DBFWriteStringAttribute(h, record, field, Utf8ToCp1252(text).c_str()) != 0;
    }
  }
}

}  // namespace

// Example: {"Measurement1", "Measurement2"} are both cut to "Measuremen". The first stays; the
// second collides, so n=1 gives "~1", and the name becomes the first eight bytes plus the suffix,
// "Measurem~1". If that is taken too, n=2 gives "Measurem~2". Lengths count Windows-1252 bytes.
std::vector<std::string> DbaseFieldNames(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  std::set<std::string> used;
  for (const std::string& text : texts) {
    const std::string name = Utf8ToCp1252(text);
    std::string candidate = name.substr(0, kDbaseFieldNameLength);
    // Collisions compare upper-case names, since dBase field names ignore case.
    for (int n = 1; used.count(Upper(candidate)); ++n) {
      const std::string suffix = "~" + std::to_string(n);
      candidate = name.substr(0, kDbaseFieldNameLength - suffix.size()) + suffix;
    }
    used.insert(Upper(candidate));
    out.push_back(candidate);
  }
  return out;
}

// One table being written: the new file, the shapelib handle writing it, its column names, and the
// first write error the hooks noted for it.
struct DbaseDriver::Table {
  std::string name;
  CFileReplacement file;
  DBFHandle handle = nullptr;
  std::vector<std::string> columns;  // the names as defined (or the field names of an existing file)
  int writeError = 0;                // the first failed write into the file (a full disk)

  // A failed write is the system's error, said of the table's file.
  void ThrowIfWriteFailed() const {
    if (writeError != 0) throw DbException::FromSystem(writeError, "Cannot write", file.Target());
  }

  ~Table() {
    // Close nulls the handle after its own DBFClose, so the file is never closed twice.
    if (handle) DBFClose(handle);
  }

  // A column is looked up first by its defined name, ignoring case; columns are in field order, so
  // the position is the field number. Failing that, it is looked up by its shortened dBase name.
  // shapelib gives -1 when neither matches.
  int Field(const std::string& column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (Upper(columns[i]) == Upper(column)) return static_cast<int>(i);
    }
    return DBFGetFieldIndex(handle, DbaseFieldNames({column})[0].c_str());
  }
};

DbaseDriver::DbaseDriver(const std::string& folder) : m_folder(folder) {
  // An empty folder means the current one. A trailing slash is added, so file paths can be the
  // folder plus a name. The folder must be an existing directory, or the constructor throws.
  if (m_folder.empty()) m_folder = "./";
  if (m_folder.back() != '/') m_folder += '/';
  struct stat st {};
  if (::stat(m_folder.c_str(), &st) != 0) throw DbException::FromSystem(errno, "Cannot open the folder", m_folder);
  if (!S_ISDIR(st.st_mode)) throw DbException::FromSystem(ENOTDIR, "Cannot open the folder", m_folder);
}

DbaseDriver::~DbaseDriver() = default;

std::string DbaseDriver::FileOf(const std::string& table) const {
  const std::string exact = m_folder + table + ".dbf";
  struct stat st {};
  if (::stat(exact.c_str(), &st) == 0) return exact;
  // A file whose name differs in letter case only is the same table.
  if (DIR* dir = ::opendir(m_folder.c_str())) {
    const std::string wanted = Upper(table + ".dbf");
    while (dirent* e = ::readdir(dir)) {
      if (Upper(e->d_name) == wanted) {
        const std::string found = m_folder + e->d_name;
        ::closedir(dir);
        return found;
      }
    }
    ::closedir(dir);
  }
  return exact;
}

bool DbaseDriver::OnDisk(const std::string& table) const {
  // A dropped table counts as absent even though its file stays until Close. Only a regular file
  // is a table.
  if (m_dropped.count(Upper(table))) return false;
  struct stat st {};
  return ::stat(FileOf(table).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DbaseDriver::Table* DbaseDriver::Pending(const std::string& table) {
  const auto it = m_pending.find(Upper(table));
  return it == m_pending.end() ? nullptr : it->second.get();
}

DbaseDriver::Table& DbaseDriver::Writable(const std::string& table) {
  if (Table* t = Pending(table)) return *t;
  if (!OnDisk(table)) throw NoSuch("table", table);
  const std::string path = FileOf(table);
  auto t = std::make_unique<Table>();
  t->name = table;
  t->file.SetShared(true);  // a table in a shared folder
  BeginNewFile(t->file, path, CFileReplacement::Temp::kAnonymous, CFileReplacement::Mode::kReplace);
  // The first write to an existing table copies the whole file into the new one; later writes
  // reuse the pending Table.
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw DbException::FromSystem(errno, "Cannot read", path);
  const int copyError = CopyIntoNewFile(in, t->file);
  ::close(in);
  if (copyError != 0) throw DbException::FromSystem(copyError, "Cannot write", path);
  // The handle keeps writeError's address; it stays valid because the Table lives on the heap, and
  // moving the unique_ptr into the map moves only the pointer.
  t->handle = OpenDbf(t->file.WritePath(), "rb+", &t->writeError);
  if (!t->handle)
    throw DbException(DbErrorKind::kOther, "State:HY000,Native:0,Origin:[dBase]", "Not a dBase file: " + path);
  // The columns are the file's own field names, so Field matches them.
  for (int i = 0; i < DBFGetFieldCount(t->handle); ++i) t->columns.push_back(FieldInfo(t->handle, i).name);
  Table& ref = *t;
  m_pending[Upper(table)] = std::move(t);
  return ref;
}

std::vector<DbCatalogTable> DbaseDriver::Tables() {
  std::vector<DbCatalogTable> tables;
  std::set<std::string> seen;
  if (DIR* dir = ::opendir(m_folder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.empty() || name[0] == '.' || !EndsWithDbf(name)) continue;
      const std::string title = name.substr(0, name.size() - 4);
      // A dropped table is hidden unless it has been created again. Created tables with no file
      // yet are added from m_pending after the scan; seen stops a table from being listed twice.
      if (m_dropped.count(Upper(title)) && !Pending(title)) continue;
      seen.insert(Upper(title));
      tables.push_back(DbCatalogTable{m_folder, "", title, "TABLE", ""});
    }
    ::closedir(dir);
  }
  for (const auto& [upper, table] : m_pending) {
    if (!seen.count(upper)) tables.push_back(DbCatalogTable{m_folder, "", table->name, "TABLE", ""});
  }
  return tables;
}

std::vector<DbCatalogColumn> DbaseDriver::Columns(const std::string& table) {
  std::vector<DbCatalogColumn> columns;
  DBFHandle h = nullptr;
  bool own = false;
  if (Table* t = Pending(table)) {
    h = t->handle;
  } else if (OnDisk(table)) {
    // A table not being written is opened read-only with shapelib's default hooks and closed again
    // below. An unknown table gives an empty list, not an error.
    h = DBFOpen(FileOf(table).c_str(), "rb");
    own = true;
  }
  if (!h) return columns;
  for (int i = 0; i < DBFGetFieldCount(h); ++i) {
    const DbFieldInfo info = FieldInfo(h, i);
    DbCatalogColumn c;
    c.qualifier = m_folder;
    c.table = table;
    c.name = info.name;
    c.dataType = info.sqlType;
    c.typeName = std::string(1, DBFGetNativeFieldType(h, i));
    c.precision = info.precision;
    c.length = info.precision;
    c.scale = info.scale;
    columns.push_back(c);
  }
  if (own) DBFClose(h);
  return columns;
}

std::unique_ptr<DbCursor> DbaseDriver::OpenCursor(const DbQuery& query) {
  DBFHandle h = nullptr;
  bool own = false;
  if (Table* t = Pending(query.table)) {
    h = t->handle;
  } else if (OnDisk(query.table)) {
    h = DBFOpen(FileOf(query.table).c_str(), "rb");
    own = true;
  }
  if (!h) throw NoSuch("table", query.table);
  std::vector<DbFieldInfo> all;
  for (int i = 0; i < DBFGetFieldCount(h); ++i) all.push_back(FieldInfo(h, i));
  std::vector<int> chosen;
  if (query.columns.empty()) {
    // No columns asked for means all fields, in file order.
    for (size_t i = 0; i < all.size(); ++i) chosen.push_back(static_cast<int>(i));
  } else {
    for (const std::string& name : query.columns) {
      const auto it =
          std::find_if(all.begin(), all.end(), [&](const DbFieldInfo& f) { return Upper(f.name) == Upper(name); });
      if (it == all.end()) {
        // A handle opened here is closed before the throw; a pending handle stays open for later
        // writes.
        if (own) DBFClose(h);
        throw NoSuch("column", query.table + "." + name);
      }
      chosen.push_back(static_cast<int>(it - all.begin()));
    }
  }
  std::vector<DbFieldInfo> fields;
  for (int i : chosen) fields.push_back(all[static_cast<size_t>(i)]);
  std::vector<std::vector<DbValue>> rows;
  for (int r = 0; r < DBFGetRecordCount(h); ++r) {
    // Deleted records are skipped. A pending table shows its writes before they are committed.
    if (DBFIsRecordDeleted(h, r)) continue;
    const bool match = FilterMatches(query.filter, [&](const std::string& column) {
      for (size_t i = 0; i < all.size(); ++i) {
        // The filter may name any field, not only the chosen ones, ignoring case; an unknown
        // column reads as null.
        if (Upper(all[i].name) == Upper(column)) return ReadValue(h, r, static_cast<int>(i));
      }
      return DbValue();
    });
    if (!match) continue;
    std::vector<DbValue> row;
    for (int i : chosen) row.push_back(ReadValue(h, r, i));
    rows.push_back(std::move(row));
  }
  if (own) DBFClose(h);
  return std::make_unique<MemoryCursor>(std::move(fields), std::move(rows));
}

void DbaseDriver::Execute(const DbStatement& statement) {
  switch (statement.kind) {
    case DbStatement::Kind::kDropTable:
      Drop(statement.table);
      return;
    case DbStatement::Kind::kCreateTable:
      Create(statement);
      return;
    case DbStatement::Kind::kInsert:
      Insert(statement);
      return;
    case DbStatement::Kind::kUpdate:
      Update(statement);
      return;
  }
}

void DbaseDriver::Drop(const std::string& table) {
  const bool onDisk = OnDisk(table);
  // The pending copy is always discarded. A file on disk is only marked here and removed by Close,
  // so a new table that was never on disk leaves nothing behind.
  const bool pending = m_pending.erase(Upper(table)) > 0;
  if (!onDisk && !pending) throw NoSuch("table", table);
  if (onDisk) m_dropped.insert(Upper(table));
}

void DbaseDriver::Create(const DbStatement& statement) {
  const std::string& table = statement.table;
  // Empty names, names containing "/" and names starting with "." are refused, so a table's file
  // stays inside the folder.
  if (table.empty() || table.find('/') != std::string::npos || table[0] == '.') {
    throw DbException(DbErrorKind::kOther, "State:42000,Native:0,Origin:[dBase]", "Not a table name: " + table);
  }
  if (Pending(table) || OnDisk(table)) {
    throw DbException(DbErrorKind::kOther, "State:42S01,Native:0,Origin:[dBase]", "The table exists: " + table);
  }
  std::vector<DbColumnDef> columns;
  for (const DbColumnDef& c : statement.columns) {
    // Columns of any other type are left out without error; only when none are left is the create
    // refused.
    if (IsSqlTextType(c.sqlType) || IsSqlNumberType(c.sqlType) || IsSqlDateType(c.sqlType)) columns.push_back(c);
  }
  if (columns.empty()) throw DbException::Logic("A table needs a column: " + table);
  if (columns.size() > kDbaseMaxFields) {
    throw DbException(DbErrorKind::kOther, "State:42000,Native:0,Origin:[dBase]",
                      "A dBase table holds at most " + std::to_string(kDbaseMaxFields) + " fields; " + table +
                          " would have " + std::to_string(columns.size()) + ".");
  }
  std::vector<std::string> names;
  for (const DbColumnDef& c : columns) names.push_back(c.name);
  // Field names come from the kept columns only, so fieldNames[i] belongs to columns[i].
  const std::vector<std::string> fieldNames = DbaseFieldNames(names);

  auto t = std::make_unique<Table>();
  t->name = table;
  t->columns = names;
  t->file.SetShared(true);
  BeginNewFile(t->file, m_folder + table + ".dbf", CFileReplacement::Temp::kAnonymous,
               CFileReplacement::Mode::kReplace);
  t->handle = CreateDbf(t->file.WritePath(), &t->writeError);
  if (!t->handle) throw DbException::FromSystem(errno ? errno : EIO, "Cannot create", m_folder + table + ".dbf");
  for (size_t i = 0; i < columns.size(); ++i) {
    const DbColumnDef& c = columns[i];
    const std::string& field = fieldNames[i];
    int added;
    if (IsSqlTextType(c.sqlType)) {
      // Example: a long varchar gets the full width of 254, and other texts are clamped into
      // 1..254, so a size of 0 becomes 1 and 300 becomes 254. Numbers get N of width 20 with 6
      // decimals; dates get D of width 8.
      const int width = c.sqlType == kSqlLongVarChar ? kDbaseMaxTextWidth : std::clamp(c.size, 1, kDbaseMaxTextWidth);
      added = DBFAddNativeFieldType(t->handle, field.c_str(), 'C', width, 0);
    } else if (IsSqlNumberType(c.sqlType)) {
      added = DBFAddNativeFieldType(t->handle, field.c_str(), 'N', kDbaseNumberWidth, kDbaseNumberDecimals);
    } else {
      added = DBFAddNativeFieldType(t->handle, field.c_str(), 'D', kDbaseDateWidth, 0);
    }
    if (added < 0) throw CannotWrite(table, c.name);
  }
  // A dropped table created again is no longer marked, because its new file replaces the old one
  // at Close.
  m_dropped.erase(Upper(table));
  m_pending[Upper(table)] = std::move(t);
}

void DbaseDriver::Insert(const DbStatement& statement) {
  Table& t = Writable(statement.table);
  std::vector<int> fields;
  for (const DbColumnDef& c : statement.columns) {
    const int field = t.Field(c.name);
    if (field < 0) throw NoSuch("column", statement.table + "." + c.name);
    fields.push_back(field);
  }
  // The new record goes at index count, right after the last one. values[i] belongs to columns[i].
  const int record = DBFGetRecordCount(t.handle);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!WriteValue(t.handle, record, fields[i], statement.values[i])) {
      // If a write also failed on disk, that system error is thrown in place of CannotWrite.
      t.ThrowIfWriteFailed();
      throw CannotWrite(statement.table, statement.columns[i].name);
    }
  }
  // The check is repeated after all writes succeed, because a hooked write, seek or flush can fail
  // while shapelib still reports success.
  t.ThrowIfWriteFailed();
}

void DbaseDriver::Update(const DbStatement& statement) {
  // An empty condition is refused, so every update names the rows it changes.
  if (statement.where.IsEmpty()) throw DbException::Logic("An update needs a condition: " + statement.table);
  Table& t = Writable(statement.table);
  std::vector<int> fields;
  for (const DbColumnDef& c : statement.columns) {
    const int field = t.Field(c.name);
    if (field < 0) throw NoSuch("column", statement.table + "." + c.name);
    fields.push_back(field);
  }
  for (int r = 0; r < DBFGetRecordCount(t.handle); ++r) {
    if (DBFIsRecordDeleted(t.handle, r)) continue;
    const bool match = FilterMatches(statement.where, [&](const std::string& column) {
      // Condition columns match by defined name or by dBase name; an unknown one reads as null.
      const int field = t.Field(column);
      return field < 0 ? DbValue() : ReadValue(t.handle, r, field);
    });
    if (!match) continue;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!WriteValue(t.handle, r, fields[i], statement.values[i])) {
        t.ThrowIfWriteFailed();
        throw CannotWrite(statement.table, statement.columns[i].name);
      }
    }
  }
  t.ThrowIfWriteFailed();
}

void DbaseDriver::Close() {
  std::unique_ptr<DbException> first;
  std::set<std::string> published;
  // A failed table does not stop the others: each error is caught, and only the first is kept.
  for (auto& [upper, t] : m_pending) {
    try {
      DBFClose(t->handle);
      t->handle = nullptr;
      // A table whose file could not be written whole is not put in place.
      t->ThrowIfWriteFailed();
      const std::string target = t->file.Target();
      // A table dropped and made again replaces the old file of its name.
      CommitNewFile(t->file);
      // Recorded so the removal of dropped files below leaves the file just put in place alone.
      published.insert(target);
    } catch (const DbException& e) {
      if (!first) first = std::make_unique<DbException>(e);
    }
  }
  // The pending tables are cleared even after errors; their handles are already null.
  m_pending.clear();
  for (const std::string& upper : m_dropped) {
    std::string path;
    if (DIR* dir = ::opendir(m_folder.c_str())) {
      while (dirent* e = ::readdir(dir)) {
        // Every case variant of a dropped name is looked for, and the last match found wins. A
        // file just published is skipped.
        if (Upper(e->d_name) == upper + ".DBF" && !published.count(m_folder + e->d_name)) path = m_folder + e->d_name;
      }
      ::closedir(dir);
    }
    // When no file is found, nothing is removed. A failed unlink is kept only when nothing failed
    // before it.
    if (!path.empty() && ::unlink(path.c_str()) != 0 && !first) {
      first = std::make_unique<DbException>(DbException::FromSystem(errno, "Cannot remove", path));
    }
  }
  m_dropped.clear();
  if (first) throw *first;
}

std::unique_ptr<DbDriver> OpenDbaseDriver(const DbConnectString& connect, bool) {
  // Only the connect string's path is used; the constructor checks that the folder exists.
  return std::make_unique<DbaseDriver>(connect.path);
}

}  // namespace qel
