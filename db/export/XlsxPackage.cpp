/*
 * Reads .xlsx workbooks with libzip and XmlScanner, and holds the helpers that writing a workbook
 * shares with reading one. XlsxPackage opens the archive, finds the workbook part through the root
 * relationships and lists its sheets with their zip entries; it loads styles and shared strings on
 * their first use and keeps them. XlsxSheetWalk streams one sheet's XML straight from its zip
 * entry, checking the order of tags and tracking whether a token lies inside sheetData.
 * XlsxSheetReader drives a walk to return one row per call, with each cell turned into a DbValue.
 * Faults in the package are thrown through Damaged, which names the shown path.
 */
#include "db/export/XlsxPackage.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>

#include "common/TextEncoding.h"
#include "db/export/XmlScanner.h"

namespace qel {

namespace {

constexpr char kExcelState[] = "State:HY000,Native:0,Origin:[Excel]";
constexpr char kRootRels[] = "_rels/.rels";
constexpr char kDefaultWorkbook[] = "xl/workbook.xml";
// ColumnOf gives up once a run of letters goes past this value, and CellColumn rejects any 0-based
// column at or beyond it.
constexpr uint32_t kMaxReferenceColumn = 16384;  // XFD, the last column a reference names
// Days between the 1904 and the 1900 date systems; serials of the 1900
// system below this one count the 29 February 1900 that never was.
constexpr double kDays1904 = 1462.0;
// XlsxDateOf subtracts one day from 1900 serials below 61, and XlsxSheetReader adds that day back,
// so serials from March 1900 on are the same in both directions.
constexpr double kFirstMarch1900 = 61.0;

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// external is true only when TargetMode is exactly "External"; such targets are never resolved to
// parts.
struct Relationship {
  std::string id, type, target;
  bool external = false;
};

// Tracks the depth of the elements a scanner passes: Enter on each token,
// then Depth() is that of the token's element (0 for the root).
class ElementDepth {
 public:
  // The depth goes up on the token after a start tag that is not self-closing, so a start tag and
  // its matching end tag report the same depth. In <a><b/></a>, <a> is at 0, <b/> at 1 and </a> at
  // 0.
  void Enter(const XmlScanner& xml) {
    if (m_open) ++m_depth;
    m_open = false;
    if (xml.Kind() == XmlScanner::Token::kStart) {
      m_open = !xml.SelfClosing();
    } else if (xml.Kind() == XmlScanner::Token::kEnd) {
      if (m_depth == 0) throw XmlScanError("tags out of order");
      --m_depth;
    }
  }
  size_t Depth() const { return m_depth; }

 private:
  size_t m_depth = 0;
  // Set while the last token was a start tag that is still open, so the next token is one level
  // deeper.
  bool m_open = false;
};

// The relationships of a part's relationships text (the children of its
// root); throws XmlScanError when it is no list of relationships.
std::vector<Relationship> ScanRelationships(const std::string& part, const std::string& text) {
  // Only Relationship elements that are direct children of the root are collected; deeper elements
  // and other names are passed over.
  std::vector<Relationship> out;
  XmlScanner xml(text);
  ElementDepth depth;
  while (xml.Next()) {
    depth.Enter(xml);
    if (xml.Kind() != XmlScanner::Token::kStart) continue;
    if (depth.Depth() == 0 && xml.LocalName() != "Relationships") {
      throw XmlScanError(part + " is no list of relationships");
    }
    if (depth.Depth() != 1 || xml.LocalName() != "Relationship") continue;
    Relationship r;
    r.id = XmlDecode(xml.RawAttribute("Id"));
    r.type = XmlDecode(xml.RawAttribute("Type"));
    r.target = XmlDecode(xml.RawAttribute("Target"));
    r.external = xml.RawAttribute("TargetMode") == "External";
    out.push_back(std::move(r));
  }
  return out;
}

// Column (0-based) of a cell reference such as "AB12"; -1 when there is none.
int64_t ColumnOf(std::string_view reference) {
  // Example: in "AB12", A gives 1 and B gives 1*26+2 = 28; the digits stop the loop and the result
  // is 27.
  int64_t column = 0;
  size_t i = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    column = column * 26 + (reference[i] - 'A' + 1);
    // Stopping as soon as the limit is passed keeps a long run of letters from overflowing column.
    if (column > kMaxReferenceColumn) return -1;
  }
  return i == 0 ? -1 : column - 1;
}

bool ParseUnsigned(std::string_view text, uint64_t* out) {
  // At most 19 digits can never overflow uint64_t, so longer texts are rejected, even when they
  // are only zeros in front.
  if (text.empty() || text.size() > 19) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *out = v;
  return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The code of the escape "_xHHHH_" at i; false when there is none.
bool EscapeAt(const std::string& text, size_t i, uint32_t* code) {
  // An escape takes seven characters: "_x", four hex digits and "_".
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
  uint32_t value = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
    // (c | 0x20) turns 'A' to 'F' into lower case, so both cases give the values 10 to 15.
    value = value * 16 + static_cast<uint32_t>(text[k] <= '9' ? text[k] - '0' : (text[k] | 0x20) - 'a' + 10);
  }
  *code = value;
  return true;
}

// The length of the character at i when a cell cannot carry it as it is
// (its code in code), else 0.
size_t UnwritableAt(const std::string& text, size_t i, uint32_t* code) {
  const unsigned char u = static_cast<unsigned char>(text[i]);
  // Every control character except tab and newline is escaped, carriage return included.
  if (u < 0x20 && u != '\t' && u != '\n') {
    *code = u;
    return 1;
  }
  // EF BF BE and EF BF BF are the UTF-8 forms of U+FFFE and U+FFFF; the low bit of the last byte
  // tells which one it is.
  if (u == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
    *code = 0xFFFE | (static_cast<unsigned char>(text[i + 2]) & 1);
    return 3;
  }
  return 0;
}

// Whether a number format shows a date: the built-in date formats, or a
// format code with day or year letters outside quotes and brackets.
bool IsDateFormat(uint64_t id, const std::string& code) {
  // The built-in ids 14 to 22 and 45 to 47 count as dates whatever code is given.
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  bool quoted = false, bracket = false;
  for (char c : code) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') bracket = true;
    if (c == ']') bracket = false;
    if (bracket) continue;
    // Only d and y count, so a code with only m or h is not a date. For example, "yyyy-mm-dd" is a
    // date, "[Red]0.00" is not, and "0\" days\"" is not, because its d is inside quotes.
    if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
  }
  return false;
}

}  // namespace

std::string ResolvePartTarget(const std::string& sourcePart, const std::string& target) {
  std::string joined;
  // A leading "/" starts from the package root; any other target is taken from the source part's
  // folder. For example, "xl/workbook.xml" with "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml".
  if (!target.empty() && target.front() == '/') {
    joined = target.substr(1);
  } else {
    const size_t slash = sourcePart.find_last_of('/');
    joined = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // The condition uses <= so that the piece after the last slash, or the whole string when there
  // is no slash, is handled too.
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    const std::string piece = joined.substr(start, slash - start);
    if (piece == "..") {
      // A ".." above the root is dropped, and so are empty pieces and ".", so "a//./b" gives "a/b"
      // and "../x" gives "x".
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string RelationshipsPartOf(const std::string& part) {
  const size_t slash = part.find_last_of('/');
  // For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "a.xml" gives
  // "_rels/a.xml.rels".
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

std::string XlsxEncodeText(const std::string& raw) {
  // The text as the lists show it, copied only when it must be converted.
  const bool valid = IsValidUtf8(raw);
  // Text that IsValidUtf8 rejects is taken as Windows-1252 and converted with Cp1252ToUtf8 before
  // it is escaped.
  const std::string converted = valid ? std::string() : Cp1252ToUtf8(raw);
  const std::string& text = valid ? raw : converted;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    if (const size_t n = UnwritableAt(text, i, &code)) {
      char escape[16];
      // Hex digits are written in upper case; byte 0x01 becomes "_x0001_", and U+FFFF becomes
      // "_xFFFF_".
      std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(code));
      out += escape;
      i += n;
      continue;
    }
    // "_xHHHH" followed by "_", or by a character that is written as an
    // escape (which begins with "_"), would read as an escape.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHexDigit(text[i + 2]) &&
        IsHexDigit(text[i + 3]) && IsHexDigit(text[i + 4]) && IsHexDigit(text[i + 5]) &&
        (text[i + 6] == '_' || UnwritableAt(text, i + 6, &code) > 0)) {
      // The underscore is written as its own escape. For example, a literal "_x0041_" is written
      // as "_x005F_x0041_"; XlsxDecodeText turns "_x005F_" back into "_", and what follows,
      // "x0041_", no longer starts with "_".
      out += "_x005F_";
    } else {
      out.push_back(text[i]);
    }
    ++i;
  }
  return out;
}

std::string XlsxDecodeText(const std::string& text) {
  // Text without "_x" cannot hold an escape, so it is returned as it is.
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0, low = 0;
    if (EscapeAt(text, i, &code)) {
      // A character past U+FFFF comes as its two UTF-16 halves; a half
      // alone stays as it is written.
      if (code >= 0xD800 && code <= 0xDBFF && EscapeAt(text, i + 7, &low) && low >= 0xDC00 && low <= 0xDFFF) {
        // Example: "_xD83D__xDE00_" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both
        // escapes (14 characters) are used up.
        XmlAppendUtf8(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), &out);
        i += 14;
        continue;
      }
      // A surrogate escape without its partner skips this branch and is copied one character at a
      // time.
      if (code < 0xD800 || code > 0xDFFF) {
        XmlAppendUtf8(code, &out);
        i += 7;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

std::string XlsxColumnName(uint32_t column) {
  std::string name;
  uint64_t n = static_cast<uint64_t>(column) + 1;
  while (n > 0) {
    // Columns are numbered in base 26 with no zero digit. Column 27 gives n = 28, which yields
    // 'B'; then n = 1 yields 'A', so the name is "AB". Column 0 gives "A".
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return name;
}

bool XlsxDateOf(const QelDateTime& date, bool date1904, XlsxDate* out) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  // A date that Split cannot split into its parts gives false, and out is left as it was.
  if (!date.Split(&y, &m, &d, &h, &mi, &s)) return false;
  out->withTime = h != 0 || mi != 0 || s != 0;
  out->text.clear();
  double serial = QelDateTime::FromDate(y, m, d, h, mi, s).value;
  if (date1904) {
    // 1904 serials run 1462 days below the serials of the same date counted from 1900.
    serial -= kDays1904;
  } else if (serial < kFirstMarch1900) {
    serial -= 1.0;  // the 29 February 1900 that the system counts
  }
  // A serial below 1 cannot be written as a date number, so the date goes out as text. With
  // date1904, for example, a date whose value is 1462 becomes 0 and is written as "YYYY-MM-DD", or
  // with the time when it has one.
  if (serial >= 1.0) {
    out->serial = serial;
    return true;
  }
  char text[48];
  if (out->withTime) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  }
  out->text = text;
  return true;
}

// Both limits are inclusive: a last row equal to kXlsxMaxRows still fits.
bool XlsxSheetFits(uint64_t lastRow, uint64_t widest) { return lastRow <= kXlsxMaxRows && widest <= kXlsxMaxColumns; }

DbException XlsxSheetTooLarge(const std::string& path, const std::string& sheetName) {
  return DbException(DbErrorKind::kOther, kExcelState,
                     "The sheet \"" + sheetName + "\" would be larger than a score table can be (at most " +
                         std::to_string(kXlsxMaxRows) + " rows and " + std::to_string(kXlsxMaxColumns) +
                         " columns); the workbook is not written: " + path);
}

bool XlsxTextFits(const std::string& text) {
  // A text whose byte count is within the limit passes without counting; any other text is judged
  // by ShownLength.
  return text.size() <= kXlsxMaxCellText || ShownLength(text) <= kXlsxMaxCellText;
}

DbException XlsxTextTooLong(const std::string& path) {
  return DbException(DbErrorKind::kOther, kExcelState,
                     "A text is longer than a cell holds (" + std::to_string(kXlsxMaxCellText) +
                         " characters); the workbook is not written: " + path);
}

DbException XlsxPackage::Damaged(const std::string& what) const {
  return DbException(DbErrorKind::kOther, kExcelState, "Not a workbook that can be read (" + what + "): " + m_path);
}

// Used while reading; XlsxSheetTooLarge gives the matching message for writing.
DbException XlsxPackage::TooLarge(const std::string& sheetName) const {
  return DbException(DbErrorKind::kOther, kExcelState,
                     "The sheet \"" + sheetName + "\" is larger than a score table can be (at most " +
                         std::to_string(kXlsxMaxRows) + " rows and " + std::to_string(kXlsxMaxColumns) +
                         " columns); it is not read: " + m_path);
}

// m_path is the path that messages show: shownPath when it is given, else the path that is opened.
XlsxPackage::XlsxPackage(const std::string& path, const std::string& shownPath)
    : m_path(shownPath.empty() ? path : shownPath) {
  int error = 0;
  m_zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!m_zip) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    const int sys = zip_error_code_system(&ze);
    const bool system = zip_error_system_type(&ze) == ZIP_ET_SYS;
    zip_error_fini(&ze);
    // A system error, such as a missing file, is reported for the path as a system error; any
    // other zip error means the file is no zip archive.
    if (system && sys != 0) throw DbException::FromSystem(sys, "Cannot open", m_path);
    throw Damaged("no zip archive");
  }
  try {
    // The default holds when there is no root relationships part or no officeDocument relationship
    // in it.
    m_workbookPart = kDefaultWorkbook;
    if (const auto root = ReadPart(kRootRels, kXlsxMaxTreeBytes)) {
      for (const Relationship& r : ScanRelationships(kRootRels, *root)) {
        // The first non-external relationship whose type ends in "/officeDocument" wins; its
        // target is resolved from the package root, since the source part is empty.
        if (!r.external && EndsWith(r.type, "/officeDocument")) {
          m_workbookPart = ResolvePartTarget(std::string(), r.target);
          break;
        }
      }
    }
    const std::optional<std::string> workbook = ReadPart(m_workbookPart, kXlsxMaxTreeBytes);
    if (!workbook) throw Damaged("no workbook part");
    std::map<std::string, Relationship> targets;
    if (const auto rels = ReadPart(WorkbookRelsPart(), kXlsxMaxTreeBytes)) {
      // When two relationships share an Id, the later one replaces the earlier.
      for (Relationship& r : ScanRelationships(WorkbookRelsPart(), *rels)) targets[r.id] = std::move(r);
    }
    // The workbook's properties and its sheets are children of its root.
    XmlScanner xml(*workbook);
    ElementDepth depth;
    bool inSheets = false;
    while (xml.Next()) {
      depth.Enter(xml);
      // An end tag at depth 1 closes whatever child of the root was open, sheets included.
      if (xml.Kind() == XmlScanner::Token::kEnd && depth.Depth() == 1) inSheets = false;
      if (xml.Kind() != XmlScanner::Token::kStart) continue;
      if (depth.Depth() == 0 && xml.LocalName() != "workbook") throw Damaged(m_workbookPart + " is no workbook");
      if (depth.Depth() == 1) {
        // A self-closing <sheets/> holds no sheets.
        inSheets = xml.LocalName() == "sheets" && !xml.SelfClosing();
        if (xml.LocalName() == "workbookPr") {
          const std::string_view v = xml.RawAttribute("date1904");
          // Only "1" and "true" turn on the 1904 system; any other value, or none, turns it off.
          m_date1904 = v == "1" || v == "true";
        }
      }
      if (depth.Depth() != 2 || !inSheets || xml.LocalName() != "sheet") continue;
      XlsxSheetEntry sheet;
      sheet.name = XmlDecode(xml.RawAttribute("name"));
      std::string rid;
      for (const XmlScanner::Attribute& a : xml.Attributes()) {
        // Any attribute whose name ends in ":id" is taken as the relationship id, whatever its
        // prefix; when there are several, the last one wins.
        if (EndsWith(a.name, ":id")) rid = XmlDecode(a.raw);
      }
      const auto target = targets.find(rid);
      // A sheet whose id names no relationship, or names an external one, makes the workbook
      // damaged.
      if (target == targets.end() || target->second.external) throw Damaged("sheet " + sheet.name);
      // EntryOf gives the entry's name as the archive spells it, or an empty string when there is
      // no such entry.
      sheet.part = EntryOf(ResolvePartTarget(m_workbookPart, target->second.target));
      // Sheets of other types are listed too, and may have no part; only worksheets must have one.
      sheet.worksheet = EndsWith(target->second.type, "/worksheet");
      if (sheet.worksheet && sheet.part.empty()) throw Damaged("sheet " + sheet.name);
      // What is written into one sheet would be written into the other.
      for (const XlsxSheetEntry& other : m_sheets) {
        // Two sheets on one part would share their contents, so the package is refused; sheets
        // without a part are left out of this check.
        if (!sheet.part.empty() && other.part == sheet.part) {
          throw Damaged("the sheets \"" + other.name + "\" and \"" + sheet.name + "\" are one part, " + sheet.part);
        }
      }
      m_sheets.push_back(std::move(sheet));
    }
  } catch (const XmlScanError& e) {
    // A destructor does not run when a constructor throws, so the archive is discarded here before
    // each rethrow.
    zip_discard(m_zip);
    throw Damaged(std::string("workbook: ") + e.what());
  } catch (...) {
    zip_discard(m_zip);
    throw;
  }
}

// The archive is opened read-only, so discarding it only closes it.
XlsxPackage::~XlsxPackage() { zip_discard(m_zip); }

std::string XlsxPackage::WorkbookRelsPart() const { return RelationshipsPartOf(m_workbookPart); }

std::string XlsxPackage::EntryOf(const std::string& part) const {
  zip_int64_t index = zip_name_locate(m_zip, part.c_str(), 0);
  // An exact match is tried first, then one that ignores case.
  if (index < 0) index = zip_name_locate(m_zip, part.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::string();
  const char* name = zip_get_name(m_zip, static_cast<zip_uint64_t>(index), 0);
  return name ? std::string(name) : std::string();
}

std::optional<std::string> XlsxPackage::ReadPart(const std::string& name, size_t limit) const {
  const std::string entry = EntryOf(name);
  if (entry.empty()) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  // An entry that zip_stat cannot describe is treated as absent.
  if (zip_stat(m_zip, entry.c_str(), 0, &st) != 0) return std::nullopt;
  // The size must be known and within the limit before any byte is read.
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > limit) throw Damaged(entry + " too large");
  zip_file_t* file = zip_fopen(m_zip, entry.c_str(), 0);
  if (!file) throw Damaged(entry);
  std::string data(static_cast<size_t>(st.size), '\0');
  // An empty entry is not read at all.
  const zip_int64_t n = data.empty() ? 0 : zip_fread(file, data.data(), st.size);
  zip_fclose(file);
  // A failed read, or one shorter than the size that was stated, makes the package damaged.
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) throw Damaged(entry);
  return data;
}

std::string XlsxPackage::RelatedPart(const char* typeSuffix) const {
  // The relationships part is read and scanned again on each call.
  const auto rels = ReadPart(WorkbookRelsPart(), kXlsxMaxTreeBytes);
  if (!rels) return std::string();
  try {
    for (const Relationship& r : ScanRelationships(WorkbookRelsPart(), *rels)) {
      // The first non-external match is returned, resolved from the workbook part's folder.
      if (!r.external && EndsWith(r.type, typeSuffix)) return ResolvePartTarget(m_workbookPart, r.target);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("relationships: ") + e.what());
  }
  return std::string();
}

void XlsxPackage::LoadStyles() const {
  // A throw leaves m_stylesLoaded false and m_dateStyles unchanged, so a later call parses the
  // styles again.
  if (m_stylesLoaded) return;
  const std::string stylesPart = RelatedPart("/styles");
  const auto data = stylesPart.empty() ? std::nullopt : ReadPart(stylesPart, kXlsxMaxTreeBytes);
  // Without a styles part m_dateStyles stays empty, so IsDateStyle is false for every style.
  if (!data) {
    m_stylesLoaded = true;
    return;
  }
  // A format's number as written; one that is no number a format may have
  // names no format.
  constexpr uint64_t kNoFormat = UINT64_MAX;
  // For example, "" gives 0, "164" gives 164, and "abc" or "4294967296" give kNoFormat.
  auto formatId = [](std::string_view raw) {
    uint64_t id = 0;
    if (raw.empty()) return id;
    return ParseUnsigned(raw, &id) && id <= 0xFFFFFFFFu ? id : kNoFormat;
  };
  // The number formats and the cell formats are lists that are children
  // of the style sheet, the root.
  std::map<uint64_t, std::string> codes;
  std::vector<uint64_t> formats;
  XmlScanner xml(*data);
  std::vector<std::string_view> stack;
  try {
    while (xml.Next()) {
      if (xml.Kind() == XmlScanner::Token::kEnd) {
        if (stack.empty()) throw XmlScanError("tags out of order");
        stack.pop_back();
        continue;
      }
      if (xml.Kind() != XmlScanner::Token::kStart) continue;
      const std::string_view local = xml.LocalName();
      if (stack.empty() && local != "styleSheet") throw Damaged(stylesPart + " is no style sheet");
      // A stack of size 2 means the parents are the style sheet and a list directly under it.
      if (stack.size() == 2 && local == "numFmt" && stack.back() == "numFmts") {
        const uint64_t id = formatId(xml.RawAttribute("numFmtId"));
        if (id != kNoFormat) codes[id] = XmlDecode(xml.RawAttribute("formatCode"));
      } else if (stack.size() == 2 && local == "xf" && stack.back() == "cellXfs") {
        // A format's position in formats is the cell style number that a cell's "s" attribute
        // names.
        formats.push_back(formatId(xml.RawAttribute("numFmtId")));
      }
      if (!xml.SelfClosing()) stack.push_back(local);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("styles: ") + e.what());
  }
  for (uint64_t id : formats) {
    const auto code = codes.find(id);
    // A format id that has no code of its own is judged by its id alone, with an empty code.
    m_dateStyles.push_back(id != kNoFormat && IsDateFormat(id, code == codes.end() ? std::string() : code->second));
  }
  m_stylesLoaded = true;
}

bool XlsxPackage::IsDateStyle(int32_t style) const {
  LoadStyles();
  // A negative style (a cell without "s") is looked up as style 0.
  const size_t index = style < 0 ? 0 : static_cast<size_t>(style);
  return index < m_dateStyles.size() && m_dateStyles[index];
}

void XlsxPackage::LoadSharedStrings() const {
  if (m_sharedLoaded) return;
  // The flag is set before parsing, so a failed parse is not tried again, and any strings added
  // before the throw stay in m_shared.
  m_sharedLoaded = true;
  const std::string part = RelatedPart("/sharedStrings");
  const std::optional<std::string> data = part.empty() ? std::nullopt : ReadPart(part);
  if (!data) return;
  try {
    XmlScanner xml(*data);
    std::vector<std::string_view> stack;
    bool item = false, phonetic = false;
    std::string text, piece;
    while (xml.Next()) {
      switch (xml.Kind()) {
        case XmlScanner::Token::kStart:
          if (stack.empty() && xml.LocalName() != "sst") throw Damaged(part + " is no list of shared strings");
          // Only si elements that are direct children of sst start an entry.
          if (xml.LocalName() == "si" && stack.size() == 1) {
            text.clear();
            item = !xml.SelfClosing();
            // An empty <si/> still adds an entry, so later indexes stay aligned.
            if (!item) m_shared.emplace_back();
          } else if (xml.LocalName() == "rPh") {
            // Text inside phonetic runs (rPh) is left out of the string.
            phonetic = !xml.SelfClosing();
          }
          if (!xml.SelfClosing()) stack.push_back(xml.LocalName());
          break;
        case XmlScanner::Token::kText:
          // Text counts only when its innermost open element is t, so plain items and the t of
          // rich-text runs both add to the string.
          if (item && !phonetic && !stack.empty() && stack.back() == "t") piece += xml.Text();
          break;
        case XmlScanner::Token::kEnd:
          if (stack.empty()) throw XmlScanError("tags out of order");
          stack.pop_back();
          if (xml.LocalName() == "rPh") phonetic = false;
          // Escapes are decoded one t at a time, so an escape cannot span two t elements.
          if (xml.LocalName() == "t" && item && !phonetic) {
            // Each piece of text with its escapes read.
            text += XlsxDecodeText(piece);
            piece.clear();
          }
          // After the pop, a stack of size 1 means this si was a direct child of sst.
          if (xml.LocalName() == "si" && stack.size() == 1) {
            m_shared.push_back(std::move(text));
            text.clear();
            item = false;
          }
          break;
        case XmlScanner::Token::kNone:
          break;
      }
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("shared strings: ") + e.what());
  }
}

const std::string& XlsxPackage::SharedString(uint64_t index) const {
  LoadSharedStrings();
  // An index past the list makes the package damaged rather than reading out of range.
  if (index >= m_shared.size()) throw Damaged("shared string");
  return m_shared[static_cast<size_t>(index)];
}

int64_t XlsxPackage::HighestStyle(const XlsxSheetEntry& sheet, bool withCells) const {
  int64_t highest = -1;
  XlsxSheetWalk walk(*this, sheet);
  while (walk.Next()) {
    const XmlScanner& xml = walk.Xml();
    // With withCells false, everything inside sheetData is skipped, and only columns and other
    // tags outside the cells are counted.
    if (xml.Kind() != XmlScanner::Token::kStart || (!withCells && walk.InData())) continue;
    // A cell's or row's "s", a column's "style".
    const std::string_view local = xml.LocalName();
    if (local != "c" && local != "row" && local != "col") continue;
    uint64_t style = 0;
    // Attributes that are missing or not numbers are passed over.
    if (!ParseUnsigned(xml.RawAttribute(local == "col" ? "style" : "s"), &style)) continue;
    // Values above INT64_MAX are clamped so the signed result stays valid.
    highest = std::max(highest, static_cast<int64_t>(std::min<uint64_t>(style, INT64_MAX)));
  }
  // The result is -1 when no style is named at all.
  return highest;
}

XlsxSheetWalk::XlsxSheetWalk(const XlsxPackage& package, const XlsxSheetEntry& sheet)
    : m_package(package),
      m_name(sheet.name),
      m_xml(
          [this](char* data, size_t size) {
            // The scanner pulls bytes on demand straight from the zip entry; a read error makes
            // the sheet damaged, and 0 marks the end.
            const zip_int64_t n = zip_fread(m_file, data, size);
            if (n < 0) throw Damaged("its part cannot be read");
            return static_cast<size_t>(n);
          },
          kXlsxMaxTokenBytes) {
  // The entry's name from the sheet list is used as it is.
  m_file = zip_fopen(package.Archive(), sheet.part.c_str(), 0);
  if (!m_file) throw Damaged("its part cannot be read");
}

XlsxSheetWalk::~XlsxSheetWalk() {
  // m_file is null only when zip_fopen failed, and in that case the constructor has already
  // thrown.
  if (m_file) zip_fclose(m_file);
}

std::string XlsxSheetWalk::Text() const {
  try {
    // Scanner errors are thrown again as Damaged, with the sheet's name in the message.
    return m_xml.Text();
  } catch (const XmlScanError& e) {
    throw Damaged(e.what());
  }
}

DbException XlsxSheetWalk::Damaged(const std::string& what) const {
  return m_package.Damaged("sheet " + m_name + ": " + what);
}

bool XlsxSheetWalk::Next() {
  // A start tag's name is pushed only on the following call, so while the start token is current,
  // m_open holds only its parents.
  if (m_push) {
    m_open.push_back(m_pushed);
    m_push = false;
  }
  // After a sheetData start or end, InData is worked out again: true once "sheetData" is the
  // second open element, false after it closes. Neither sheetData tag counts as inside.
  if (m_dataTag) m_inData = m_open.size() == 2;
  m_dataTag = false;
  bool more = false;
  try {
    more = m_xml.Next();
  } catch (const XmlScanError& e) {
    throw Damaged(e.what());
  }
  if (!more) {
    // At the end of the text there must have been a worksheet root, every tag must be closed, and
    // a sheetData must have been seen.
    if (!m_sawRoot) throw Damaged("its part is no worksheet");
    if (!m_open.empty()) throw Damaged("the text ends too early");
    // This message names the sheet without the ": " that Damaged adds.
    if (!m_sawData) throw m_package.Damaged("sheet " + m_name + " without cells");
    return false;
  }
  if (m_xml.Kind() == XmlScanner::Token::kStart) {
    const std::string_view local = m_xml.LocalName();
    if (m_open.empty()) {
      // A second root element is refused just like a root with the wrong name.
      if (m_sawRoot || local != "worksheet") throw Damaged("its part is no worksheet");
      m_sawRoot = true;
    } else if (m_open.size() == 1 && local == "sheetData" && !m_sawData) {
      // Only the first sheetData directly under the root counts.
      m_sawData = m_dataTag = true;
      const std::string_view name = m_xml.Name();
      // For example, "x:sheetData" leaves "x:"; with no prefix the result is empty.
      m_prefix = std::string(name.substr(0, name.size() - local.size()));
    }
    if (!m_xml.SelfClosing()) {
      m_push = true;
      m_pushed = std::string(local);
    }
  } else if (m_xml.Kind() == XmlScanner::Token::kEnd) {
    // An end tag must match the innermost open local name.
    if (m_open.empty() || m_open.back() != m_xml.LocalName()) throw Damaged("tags out of order");
    m_open.pop_back();
    // m_inData is cleared at once, so the </sheetData> token itself reads as outside.
    if (m_inData && m_open.size() == 1 && m_xml.LocalName() == "sheetData") {
      m_inData = false;
      m_dataTag = true;
    }
  }
  return true;
}

uint32_t XlsxSheetWalk::RowNumber(uint32_t last) const {
  uint64_t number = static_cast<uint64_t>(last) + 1;
  const std::string_view r = m_xml.RawAttribute("r");
  // For example, with last = 4 and no r, the row is 5; r = "9" gives 9; r = "x" or "0" makes the
  // sheet damaged.
  if ((!r.empty() && !ParseUnsigned(r, &number)) || number < 1 || number > 0xFFFFFFFFu) {
    throw Damaged("row number");
  }
  // Row numbers must strictly rise; r = "3" after row 4 makes the sheet damaged.
  if (number <= last) throw Damaged("rows out of order");
  return static_cast<uint32_t>(number);
}

uint32_t XlsxSheetWalk::CellColumn(uint32_t row, uint32_t* next) const {
  const std::string_view ref = m_xml.RawAttribute("r");
  // A cell without r takes the column after the previous cell in its row.
  const int64_t column = ref.empty() ? *next : ColumnOf(ref);
  if (column < 0 || column >= kMaxReferenceColumn) throw Damaged("cell reference");
  // The row a reference names is the row the cell stands in; readers take
  // the reference's, and one cell of a column is all a row has.
  if (!ref.empty()) {
    size_t letters = 0;
    while (letters < ref.size() && ref[letters] >= 'A' && ref[letters] <= 'Z') ++letters;
    // The digits after the letters are the row that the reference names; a reference such as "C"
    // with no digits is damaged.
    const std::string_view digits = ref.substr(letters);
    uint64_t named = 0;
    if (!ParseUnsigned(digits, &named)) throw Damaged("cell reference");
    if (named != row) {
      throw Damaged("the cell " + std::string(ref) + " stands in row " + std::to_string(row));
    }
  }
  // For example, in row 5 with *next = 0, "C5" gives 2 and sets *next to 3; a following cell
  // without r gets 3; "B5" after that is out of order.
  if (column < *next) throw Damaged("cells out of order in row " + std::to_string(row));
  *next = static_cast<uint32_t>(column) + 1;
  return static_cast<uint32_t>(column);
}

int32_t XlsxSheetWalk::CellStyle() const {
  const std::string_view text = m_xml.RawAttribute("s");
  // A cell without "s" gives -1, which IsDateStyle looks up as style 0.
  if (text.empty()) return -1;
  uint64_t style = 0;
  // Values above INT32_MAX make the sheet damaged, so the result is never negative here.
  if (!ParseUnsigned(text, &style) || style > 0x7FFFFFFF) throw Damaged("cell style");
  return static_cast<int32_t>(style);
}

XlsxSheetReader::XlsxSheetReader(const XlsxPackage& package, size_t index) : m_package(package) {
  // at throws std::out_of_range for an index past the sheet list.
  const XlsxSheetEntry& entry = package.Sheets().at(index);
  m_name = entry.name;
  // Sheets that are not worksheets get no walk, so Next returns false at once.
  if (entry.worksheet) m_walk = std::make_unique<XlsxSheetWalk>(package, entry);
}

bool XlsxSheetReader::Next(XlsxRow* row) {
  // row is cleared first, so a false return leaves it empty.
  row->number = 0;
  row->cells.clear();
  if (!m_walk) return false;
  XlsxSheetWalk& walk = *m_walk;
  const XmlScanner& xml = walk.Xml();
  uint32_t nextColumn = 0;
  bool inRow = false, inCell = false, inValue = false, inInline = false, phonetic = false, hasValue = false;
  uint32_t column = 0;
  int32_t style = -1;
  std::string type, value, piece;
  auto finishCell = [&] {
    if (!hasValue) return;
    // A column at or beyond the limit makes the whole sheet too large.
    if (column >= kXlsxMaxColumns) throw m_package.TooLarge(m_name);
    DbValue v;
    if (type == "s") {
      uint64_t i = 0;
      if (!ParseUnsigned(value, &i)) throw walk.Damaged("shared string");
      // The value is the index of an entry in the shared strings.
      v = DbValue(m_package.SharedString(i));
    } else if (type == "str") {
      // "str" carries text with escapes that are decoded here.
      v = DbValue(XlsxDecodeText(value));
    } else if (type == "inlineStr" || type == "e" || type == "d") {
      // An inline string's value is already decoded, one t at a time; "e" and "d" values are kept
      // as written.
      v = DbValue(std::move(value));
    } else if (type == "b") {
      // A boolean becomes 1 for "1" or "true", and 0 for anything else.
      v = DbValue(static_cast<int64_t>(value == "1" || value == "true"));
    } else if (!value.empty()) {
      // Text that strtod cannot read gives 0.
      double number = std::strtod(value.c_str(), nullptr);
      if (m_package.IsDateStyle(style)) {
        if (m_package.Date1904()) {
          // This reverses XlsxDateOf: with 1904, serial 0 becomes 1462; with 1900, serial 59
          // becomes 60, while 61 and above stay as they are.
          number += kDays1904;
        } else if (number < kFirstMarch1900) {
          number += 1.0;
        }
        v = DbValue(QelDateTime::FromValue(number));
      } else {
        v = DbValue(number);
      }
    } else {
      // An untyped cell whose value is empty adds no cell.
      return;
    }
    row->cells.emplace_back(column, std::move(v));
  };
  while (walk.Next()) {
    // Tokens outside sheetData are skipped.
    if (!walk.InData()) continue;
    const size_t depth = walk.Depth();
    switch (xml.Kind()) {
      case XmlScanner::Token::kStart: {
        const std::string_view local = xml.LocalName();
        // Depth 2 inside sheetData means the row is a direct child of sheetData, and depth 3 below
        // means a cell is a direct child of the row.
        if (depth == 2 && local == "row") {
          m_lastRow = walk.RowNumber(m_lastRow);
          if (m_lastRow > kXlsxMaxRows) throw m_package.TooLarge(m_name);
          row->number = m_lastRow;
          nextColumn = 0;
          // A self-closing <row/> is returned at once, with its number and no cells.
          if (xml.SelfClosing()) return true;
          inRow = true;
        } else if (inRow && depth == 3 && local == "c") {
          column = walk.CellColumn(m_lastRow, &nextColumn);
          style = walk.CellStyle();
          type = std::string(xml.RawAttribute("t"));
          value.clear();
          piece.clear();
          hasValue = false;
          // A self-closing <c/> leaves inCell false, so no end tag finishes it and it adds no
          // cell.
          inCell = !xml.SelfClosing();
        } else if (inCell && depth == 4 && local == "v") {
          inValue = !xml.SelfClosing();
          hasValue = true;
        } else if (inCell && depth == 4 && local == "is") {
          inInline = !xml.SelfClosing();
          hasValue = true;
        } else if (inInline && local == "rPh") {
          phonetic = !xml.SelfClosing();
        }
        break;
      }
      case XmlScanner::Token::kText: {
        // The innermost open element tells which text belongs to v and which to an inline t.
        const std::string& parent = walk.Parents().back();
        if (inValue && parent == "v") {
          value += walk.Text();
        } else if (inInline && !phonetic && parent == "t") {
          piece += walk.Text();
        }
        // The cap applies to the text buffered so far for one cell, v text and inline pieces
        // together.
        if (value.size() + piece.size() > kXlsxMaxTokenBytes) throw walk.Damaged("a cell's text too long");
        break;
      }
      case XmlScanner::Token::kEnd: {
        const std::string_view local = xml.LocalName();
        // The row ends here; m_lastRow carries over to the next call.
        if (inRow && depth == 2 && local == "row") return true;
        if (inCell && depth == 3 && local == "c") {
          inCell = inValue = inInline = phonetic = false;
          // The flags are cleared before finishCell, so a throw from it does not leave them set.
          finishCell();
        } else if (inCell && depth == 4 && local == "v") {
          inValue = false;
        } else if (inCell && depth == 4 && local == "is") {
          inInline = false;
        } else if (inInline && local == "rPh") {
          phonetic = false;
        } else if (inInline && !phonetic && local == "t") {
          // Each piece of text with its escapes read.
          value += XlsxDecodeText(piece);
          piece.clear();
        }
        break;
      }
      case XmlScanner::Token::kNone:
        break;
    }
  }
  // The sheet's cells have run out; row stays empty and its number 0.
  return false;
}

}  // namespace qel
