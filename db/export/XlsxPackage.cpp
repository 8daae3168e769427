#include "db/export/XlsxPackage.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>

#include "db/export/XmlScanner.h"

namespace qel {

namespace {

constexpr char kRootRels[] = "_rels/.rels";
constexpr char kDefaultWorkbook[] = "xl/workbook.xml";
constexpr uint32_t kMaxReferenceColumn = 16384;  // XFD, the last column a reference names
// Days between the 1904 and the 1900 date systems; serials of the 1900
// system below this one count the 29 February 1900 that never was.
constexpr double kDays1904 = 1462.0;
constexpr double kFirstMarch1900 = 61.0;

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct Relationship {
  std::string id, type, target;
  bool external = false;
};

// The relationships of a part's relationships text.
std::vector<Relationship> ScanRelationships(const std::string& text) {
  std::vector<Relationship> out;
  XmlScanner xml(text);
  while (xml.Next()) {
    if (xml.Kind() != XmlScanner::Token::kStart || xml.LocalName() != "Relationship") continue;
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
  int64_t column = 0;
  size_t i = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    column = column * 26 + (reference[i] - 'A' + 1);
    if (column > kMaxReferenceColumn) return -1;
  }
  return i == 0 ? -1 : column - 1;
}

bool ParseUnsigned(std::string_view text, uint64_t* out) {
  if (text.empty() || text.size() > 19) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *out = v;
  return true;
}

// Whether a number format shows a date: the built-in date formats, or a
// format code with day or year letters outside quotes and brackets.
bool IsDateFormat(int id, const std::string& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  bool quoted = false, bracket = false;
  for (char c : code) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') bracket = true;
    if (c == ']') bracket = false;
    if (bracket) continue;
    if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
  }
  return false;
}

// One cell as the scanner leaves it.
struct ScannedCell {
  uint32_t row = 0;
  uint32_t column = 0;
  int32_t style = -1;
  std::string type;
  std::string value;  // the <v> text, or the inline string
  bool hasValue = false;
  bool formula = false;
  size_t begin = 0, end = 0;
};

// Walks a worksheet's text: the outline, and each cell to the callback
// (when cells are wanted). Rows and cells are held to the bounds then.
class SheetScan {
 public:
  SheetScan(const XlsxPackage& package, const std::string& sheetName, const std::string& text, bool cells, bool rows,
            XlsxSheetOutline* outline)
      : m_package(package), m_sheetName(sheetName), m_text(text), m_cells(cells), m_rows(rows), m_outline(outline) {}

  template <class OnCell>
  void Run(OnCell onCell) {
    try {
      Walk(onCell);
    } catch (const XmlScanError& e) {
      throw m_package.Damaged("sheet " + m_sheetName + ": " + e.what());
    }
    if (!m_sawData) throw m_package.Damaged("sheet " + m_sheetName + " without cells");
  }

 private:
  template <class OnCell>
  void Walk(OnCell& onCell) {
    XmlScanner xml(m_text);
    std::vector<std::string_view> stack;
    uint32_t nextRow = 1, nextColumn = 0;
    size_t cellElements = 0, widest = 0;
    ScannedCell cell;
    bool inCell = false, inValue = false, inInline = false, phonetic = false;
    while (xml.Next()) {
      switch (xml.Kind()) {
        case XmlScanner::Token::kStart: {
          const std::string_view local = xml.LocalName();
          const size_t depth = stack.size();
          if (depth == 1 && local == "sheetData" && !m_sawData) {
            m_sawData = true;
            m_inData = !xml.SelfClosing();
            const std::string_view name = xml.Name();
            m_outline->prefix = std::string(name.substr(0, name.size() - local.size()));
            m_outline->dataBegin = xml.Begin();
            m_outline->dataContentBegin = m_outline->dataContentEnd = m_outline->dataEnd = xml.End();
            m_outline->dataSelfClosing = xml.SelfClosing();
          } else if (depth == 1 && local == "dimension" && !m_outline->hasDimension) {
            m_outline->hasDimension = true;
            m_outline->dimensionBegin = xml.Begin();
            m_outline->dimensionEnd = xml.End();
            m_inDimension = !xml.SelfClosing();
          } else if (depth == 1 && local == "mergeCells" && !m_outline->hasMergeCells) {
            m_outline->hasMergeCells = true;
            m_outline->mergeBegin = xml.Begin();
            m_outline->mergeEnd = xml.End();
            m_inMerge = !xml.SelfClosing();
          } else if (depth == 2 && m_inData && local == "row") {
            uint64_t number = nextRow;
            const std::string_view r = xml.RawAttribute("r");
            if (!r.empty() && !ParseUnsigned(r, &number)) throw m_package.Damaged("row number");
            if (number < 1) throw m_package.Damaged("row number");
            if (m_cells && (number > kXlsxMaxRows || number * widest > kXlsxMaxCells)) {
              throw m_package.TooLarge(m_sheetName);
            }
            if (number > 0xFFFFFFFFu) throw m_package.Damaged("row number");
            nextRow = static_cast<uint32_t>(number) + 1;
            nextColumn = 0;
            m_outline->lastRow = std::max(m_outline->lastRow, static_cast<uint32_t>(number));
            if (m_rows) {
              XlsxRowPlace place;
              place.number = static_cast<uint32_t>(number);
              place.begin = xml.Begin();
              place.contentBegin = place.contentEnd = place.end = xml.End();
              place.selfClosing = xml.SelfClosing();
              m_outline->rows.push_back(std::move(place));
            }
            m_rowNumber = static_cast<uint32_t>(number);
          } else if (depth == 3 && m_inData && local == "c" && stack.back() == "row") {
            if (m_cells && ++cellElements > kXlsxMaxCells) throw m_package.TooLarge(m_sheetName);
            cell = ScannedCell();
            cell.row = m_rowNumber;
            const std::string_view ref = xml.RawAttribute("r");
            const int64_t column = ref.empty() ? nextColumn : ColumnOf(ref);
            if (column < 0 || column >= kMaxReferenceColumn) throw m_package.Damaged("cell reference");
            cell.column = static_cast<uint32_t>(column);
            nextColumn = cell.column + 1;
            uint64_t style = 0;
            const std::string_view s = xml.RawAttribute("s");
            if (!s.empty()) {
              if (!ParseUnsigned(s, &style) || style > 0x7FFFFFFF) throw m_package.Damaged("cell style");
              cell.style = static_cast<int32_t>(style);
            }
            cell.type = std::string(xml.RawAttribute("t"));
            cell.begin = xml.Begin();
            cell.end = xml.End();
            inCell = !xml.SelfClosing();
            m_outline->lastColumn = std::max(m_outline->lastColumn, cell.column + 1);
            if (!inCell) Finish(cell, widest, onCell);
          } else if (inCell && depth == 4 && local == "f") {
            cell.formula = true;
            m_outline->formulas = true;
          } else if (inCell && depth == 4 && local == "v") {
            inValue = !xml.SelfClosing();
            cell.hasValue = true;
          } else if (inCell && depth == 4 && local == "is") {
            inInline = !xml.SelfClosing();
            cell.hasValue = true;
          } else if (inInline && local == "rPh") {
            phonetic = !xml.SelfClosing();
          } else if (m_inData && local == "f") {
            m_outline->formulas = true;
          }
          if (!xml.SelfClosing()) stack.push_back(local);
          break;
        }
        case XmlScanner::Token::kText:
          if (m_cells && inCell &&
              ((inValue && stack.back() == "v") || (inInline && !phonetic && stack.back() == "t"))) {
            cell.value += xml.Text();
          }
          break;
        case XmlScanner::Token::kEnd: {
          const std::string_view local = xml.LocalName();
          if (stack.empty() || stack.back() != local)
            throw m_package.Damaged("sheet " + m_sheetName + ": tags out of order");
          stack.pop_back();
          const size_t depth = stack.size();
          if (depth == 1 && local == "sheetData" && m_inData) {
            m_inData = false;
            m_outline->dataContentEnd = xml.Begin();
            m_outline->dataEnd = xml.End();
          } else if (depth == 1 && local == "dimension" && m_inDimension) {
            m_inDimension = false;
            m_outline->dimensionEnd = xml.End();
          } else if (depth == 1 && local == "mergeCells" && m_inMerge) {
            m_inMerge = false;
            m_outline->mergeEnd = xml.End();
          } else if (depth == 2 && m_inData && local == "row") {
            if (m_rows) {
              m_outline->rows.back().contentEnd = xml.Begin();
              m_outline->rows.back().end = xml.End();
            }
          } else if (depth == 3 && inCell && local == "c") {
            inCell = false;
            cell.end = xml.End();
            Finish(cell, widest, onCell);
          } else if (inCell && depth == 4 && local == "v") {
            inValue = false;
          } else if (inCell && depth == 4 && local == "is") {
            inInline = false;
          } else if (inInline && local == "rPh") {
            phonetic = false;
          }
          break;
        }
        case XmlScanner::Token::kNone:
          break;
      }
    }
    if (!stack.empty()) throw m_package.Damaged("sheet " + m_sheetName + ": the text ends too early");
  }

  template <class OnCell>
  void Finish(const ScannedCell& cell, size_t& widest, OnCell& onCell) {
    if (m_rows) {
      m_outline->rows.back().cells.push_back(
          XlsxCellPlace{cell.column, cell.style, cell.formula, cell.begin, cell.end});
    }
    if (!m_cells || !cell.hasValue) return;
    if (cell.column >= kXlsxMaxColumns) throw m_package.TooLarge(m_sheetName);
    widest = std::max(widest, static_cast<size_t>(cell.column) + 1);
    if (static_cast<size_t>(m_outline->lastRow) * widest > kXlsxMaxCells) throw m_package.TooLarge(m_sheetName);
    onCell(cell);
  }

  const XlsxPackage& m_package;
  const std::string& m_sheetName;
  const std::string& m_text;
  bool m_cells, m_rows;
  XlsxSheetOutline* m_outline;
  bool m_sawData = false, m_inData = false, m_inDimension = false, m_inMerge = false;
  uint32_t m_rowNumber = 0;
};

// The text of a worksheet without the content of its sheetData, taken as the
// text streams by: the cells are passed over, never held, however many there
// are. Markup is told apart from text as XML has it (quoted attribute values,
// comments, CDATA sections, processing instructions), so a '<' or '>' inside
// them ends nothing.
class SheetDataSkipper {
 public:
  explicit SheetDataSkipper(size_t limit) : m_limit(limit) {}

  // Throws XmlScanError for text that is no XML as far as it looks, and
  // std::length_error when what is kept grows past the limit.
  void Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) Step(data[i]);
  }
  std::string Finish() {
    if (m_markup != Markup::kNone || m_phase == Phase::kData) throw XmlScanError("the sheet's text ends early");
    return std::move(m_kept);
  }
  // A cell of the passed-over content held a formula.
  bool Formulas() const { return m_formulas; }

 private:
  enum class Phase { kHead, kData, kTail };
  enum class Markup { kNone, kName, kTag, kBang, kComment, kCData, kInstruction };
  static constexpr size_t kLongestName = 256;

  void Keep(char c) {
    if (m_phase == Phase::kData) return;
    if (m_kept.size() >= m_limit) throw std::length_error("sheet");
    m_kept.push_back(c);
  }

  void Step(char c) {
    Keep(c);
    switch (m_markup) {
      case Markup::kNone:
        if (c == '<') {
          m_markup = Markup::kName;
          m_name.clear();
        }
        return;
      case Markup::kName:
        if (m_name.empty() && c == '!') {
          m_markup = Markup::kBang;
          return;
        }
        if (m_name.empty() && c == '?') {
          m_markup = Markup::kInstruction;
          m_last = {0, 0};
          return;
        }
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || (c == '/' && !m_name.empty())) {
          if (m_name.empty() || m_name == "/") throw XmlScanError("a tag without a name");
          m_markup = Markup::kTag;
          m_quote = 0;
          m_lastInTag = c;
          if (c == '>') EndOfTag(false);
          return;
        }
        if (m_name.size() >= kLongestName) throw XmlScanError("a name too long");
        m_name.push_back(c);
        return;
      case Markup::kTag:
        if (m_quote) {
          if (c == m_quote) m_quote = 0;
        } else if (c == '"' || c == '\'') {
          m_quote = c;
        } else if (c == '>') {
          EndOfTag(m_lastInTag == '/');
          return;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') m_lastInTag = c;
        return;
      case Markup::kBang:
        // "<!--" opens a comment, "<![CDATA[" a section; nothing else (no
        // document type) belongs in a sheet.
        m_name.push_back(c);
        if (m_name == "--") {
          m_markup = Markup::kComment;
          m_last = {0, 0};
        } else if (m_name == "[CDATA[") {
          m_markup = Markup::kCData;
          m_last = {0, 0};
        } else if (std::string_view("[CDATA[").substr(0, m_name.size()) != m_name && m_name != "-") {
          throw XmlScanError("a declaration");
        }
        return;
      case Markup::kComment:
        EndsMarkupAfter(c, '-', '-');
        return;
      case Markup::kCData:
        EndsMarkupAfter(c, ']', ']');
        return;
      case Markup::kInstruction:
        if (c == '>' && m_last[1] == '?') m_markup = Markup::kNone;
        m_last = {m_last[1], c};
        return;
    }
  }

  void EndsMarkupAfter(char c, char first, char second) {
    if (c == '>' && m_last[0] == first && m_last[1] == second) m_markup = Markup::kNone;
    m_last = {m_last[1], c};
  }

  void EndOfTag(bool selfClosing) {
    m_markup = Markup::kNone;
    const bool endTag = m_name.front() == '/';
    const std::string_view name = endTag ? std::string_view(m_name).substr(1) : std::string_view(m_name);
    switch (m_phase) {
      case Phase::kHead:
        if (!endTag && XmlLocalName(name) == "sheetData") {
          m_phase = selfClosing ? Phase::kTail : Phase::kData;
          m_dataName = std::string(name);
        }
        return;
      case Phase::kData:
        if (endTag && name == m_dataName) {
          m_phase = Phase::kTail;
          for (char k : "</" + m_dataName + ">") Keep(k);
        } else if (!endTag && XmlLocalName(name) == "f") {
          m_formulas = true;
        }
        return;
      case Phase::kTail:
        return;
    }
  }

  const size_t m_limit;
  std::string m_kept;
  Phase m_phase = Phase::kHead;
  Markup m_markup = Markup::kNone;
  std::string m_name;
  std::string m_dataName;
  char m_quote = 0;
  char m_lastInTag = 0;
  std::array<char, 2> m_last{};
  bool m_formulas = false;
};

}  // namespace

std::string ResolvePartTarget(const std::string& sourcePart, const std::string& target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = target.substr(1);
  } else {
    const size_t slash = sourcePart.find_last_of('/');
    joined = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    const std::string piece = joined.substr(start, slash - start);
    if (piece == "..") {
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
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

std::string XlsxColumnName(uint32_t column) {
  std::string name;
  uint64_t n = static_cast<uint64_t>(column) + 1;
  while (n > 0) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return name;
}

DbException XlsxPackage::Damaged(const std::string& what) const {
  return DbException(DbErrorKind::kOther, "State:HY000,Native:0,Origin:[Excel]",
                     "Not a workbook that can be read (" + what + "): " + m_path);
}

DbException XlsxPackage::TooLarge(const std::string& sheetName) const {
  return DbException(DbErrorKind::kOther, "State:HY000,Native:0,Origin:[Excel]",
                     "The sheet \"" + sheetName + "\" is larger than a score table can be (at most " +
                         std::to_string(kXlsxMaxRows) + " rows, " + std::to_string(kXlsxMaxColumns) + " columns and " +
                         std::to_string(kXlsxMaxCells) + " cells); it is not read: " + m_path);
}

XlsxPackage::XlsxPackage(const std::string& path) : m_path(path) {
  int error = 0;
  m_zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!m_zip) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    const int sys = zip_error_code_system(&ze);
    const bool system = zip_error_system_type(&ze) == ZIP_ET_SYS;
    zip_error_fini(&ze);
    if (system && sys != 0) throw DbException::FromSystem(sys, "Cannot open", path);
    throw Damaged("no zip archive");
  }
  try {
    m_workbookPart = kDefaultWorkbook;
    if (const auto root = ReadPart(kRootRels, kXlsxMaxTreeBytes)) {
      for (const Relationship& r : ScanRelationships(*root)) {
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
      for (Relationship& r : ScanRelationships(*rels)) targets[r.id] = std::move(r);
    }
    XmlScanner xml(*workbook);
    while (xml.Next()) {
      if (xml.Kind() != XmlScanner::Token::kStart) continue;
      if (xml.LocalName() == "workbookPr") {
        const std::string_view v = xml.RawAttribute("date1904");
        m_date1904 = v == "1" || v == "true";
        continue;
      }
      if (xml.LocalName() != "sheet") continue;
      XlsxSheetEntry sheet;
      sheet.name = XmlDecode(xml.RawAttribute("name"));
      std::string rid;
      for (const XmlScanner::Attribute& a : xml.Attributes()) {
        if (EndsWith(a.name, ":id")) rid = XmlDecode(a.raw);
      }
      const auto target = targets.find(rid);
      if (target == targets.end() || target->second.external) throw Damaged("sheet " + sheet.name);
      sheet.part = EntryOf(ResolvePartTarget(m_workbookPart, target->second.target));
      sheet.worksheet = EndsWith(target->second.type, "/worksheet");
      if (sheet.worksheet && sheet.part.empty()) throw Damaged("sheet " + sheet.name);
      m_sheets.push_back(std::move(sheet));
    }
  } catch (const XmlScanError& e) {
    zip_discard(m_zip);
    throw Damaged(std::string("workbook: ") + e.what());
  } catch (...) {
    zip_discard(m_zip);
    throw;
  }
}

XlsxPackage::~XlsxPackage() { zip_discard(m_zip); }

std::string XlsxPackage::WorkbookRelsPart() const { return RelationshipsPartOf(m_workbookPart); }

std::string XlsxPackage::EntryOf(const std::string& part) const {
  zip_int64_t index = zip_name_locate(m_zip, part.c_str(), 0);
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
  if (zip_stat(m_zip, entry.c_str(), 0, &st) != 0) return std::nullopt;
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > limit) throw Damaged(entry + " too large");
  zip_file_t* file = zip_fopen(m_zip, entry.c_str(), 0);
  if (!file) throw Damaged(entry);
  std::string data(static_cast<size_t>(st.size), '\0');
  const zip_int64_t n = data.empty() ? 0 : zip_fread(file, data.data(), st.size);
  zip_fclose(file);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) throw Damaged(entry);
  return data;
}

std::optional<std::string> XlsxPackage::ReadSheetShell(const std::string& name, bool* formulas) const {
  const std::string entry = EntryOf(name);
  if (entry.empty()) return std::nullopt;
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(m_zip, entry.c_str(), 0), &zip_fclose);
  if (!file) throw Damaged(entry);
  SheetDataSkipper skipper(kXlsxMaxPartBytes);
  std::string chunk(size_t{1} << 20, '\0');
  try {
    for (zip_int64_t n; (n = zip_fread(file.get(), chunk.data(), chunk.size())) != 0;) {
      if (n < 0) throw Damaged(entry);
      skipper.Feed(chunk.data(), static_cast<size_t>(n));
    }
    std::string shell = skipper.Finish();
    *formulas = skipper.Formulas();
    return shell;
  } catch (const XmlScanError& e) {
    throw Damaged(entry + ": " + e.what());
  } catch (const std::length_error&) {
    throw Damaged(entry + " too large");
  }
}

std::string XlsxPackage::RelatedPart(const char* typeSuffix) const {
  const auto rels = ReadPart(WorkbookRelsPart(), kXlsxMaxTreeBytes);
  if (!rels) return std::string();
  try {
    for (const Relationship& r : ScanRelationships(*rels)) {
      if (!r.external && EndsWith(r.type, typeSuffix)) return ResolvePartTarget(m_workbookPart, r.target);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("relationships: ") + e.what());
  }
  return std::string();
}

void XlsxPackage::LoadStyles() const {
  if (m_stylesLoaded) return;
  m_stylesLoaded = true;
  const std::string stylesPart = RelatedPart("/styles");
  if (stylesPart.empty()) return;
  const auto data = ReadPart(stylesPart, kXlsxMaxTreeBytes);
  if (!data) return;
  std::map<int, std::string> codes;
  std::vector<int> formats;
  XmlScanner xml(*data);
  std::vector<std::string_view> stack;
  try {
    while (xml.Next()) {
      if (xml.Kind() == XmlScanner::Token::kEnd) {
        if (!stack.empty()) stack.pop_back();
        continue;
      }
      if (xml.Kind() != XmlScanner::Token::kStart) continue;
      const std::string_view local = xml.LocalName();
      const std::string_view parent = stack.empty() ? std::string_view() : stack.back();
      if (local == "numFmt" && parent == "numFmts") {
        codes[std::atoi(std::string(xml.RawAttribute("numFmtId")).c_str())] = XmlDecode(xml.RawAttribute("formatCode"));
      } else if (local == "xf" && parent == "cellXfs") {
        formats.push_back(std::atoi(std::string(xml.RawAttribute("numFmtId")).c_str()));
      }
      if (!xml.SelfClosing()) stack.push_back(local);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("styles: ") + e.what());
  }
  for (int id : formats) m_dateStyles.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : std::string()));
}

XlsxSheetOutline XlsxPackage::Outline(const std::string& sheetName, const std::string& text, bool withRows) const {
  XlsxSheetOutline outline;
  SheetScan scan(*this, sheetName, text, withRows, withRows, &outline);
  scan.Run([](const ScannedCell&) {});
  return outline;
}

XlsxSheet XlsxPackage::ReadSheet(size_t index) const {
  const XlsxSheetEntry& entry = m_sheets.at(index);
  XlsxSheet sheet;
  sheet.name = entry.name;
  if (!entry.worksheet) return sheet;
  const std::optional<std::string> text = ReadPart(entry.part);
  if (!text) throw Damaged("sheet " + entry.name);
  LoadStyles();
  struct SharedCell {
    uint32_t row, column, index;
  };
  std::vector<SharedCell> shared;
  XlsxSheetOutline outline;
  SheetScan scan(*this, entry.name, *text, true, false, &outline);
  scan.Run([&](const ScannedCell& c) {
    DbValue value;
    if (c.type == "s") {
      uint64_t i = 0;
      if (!ParseUnsigned(c.value, &i) || i > 0xFFFFFFFFu) throw Damaged("shared string");
      shared.push_back(SharedCell{c.row, c.column, static_cast<uint32_t>(i)});
    } else if (c.type == "inlineStr" || c.type == "str" || c.type == "e" || c.type == "d") {
      value = DbValue(c.value);
    } else if (c.type == "b") {
      value = DbValue(static_cast<int64_t>(c.value == "1" || c.value == "true"));
    } else if (!c.value.empty()) {
      double number = std::strtod(c.value.c_str(), nullptr);
      const size_t style = c.style < 0 ? 0 : static_cast<size_t>(c.style);
      if (style < m_dateStyles.size() && m_dateStyles[style]) {
        if (m_date1904) {
          number += kDays1904;
        } else if (number < kFirstMarch1900) {
          number += 1.0;
        }
        value = DbValue(QelDateTime::FromValue(number));
      } else {
        value = DbValue(number);
      }
    } else {
      return;
    }
    if (sheet.rows.size() < c.row) sheet.rows.resize(c.row);
    std::vector<DbValue>& cells = sheet.rows[c.row - 1];
    if (cells.size() <= c.column) cells.resize(c.column + 1);
    cells[c.column] = std::move(value);
  });
  if (sheet.rows.size() < outline.lastRow) sheet.rows.resize(outline.lastRow);
  if (shared.empty()) return sheet;

  // Only the shared strings the sheet uses are kept.
  std::vector<uint32_t> wanted;
  for (const SharedCell& c : shared) wanted.push_back(c.index);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::map<uint32_t, std::string> strings;
  const std::string sharedPart = RelatedPart("/sharedStrings");
  const std::optional<std::string> data = sharedPart.empty() ? std::nullopt : ReadPart(sharedPart);
  if (data) {
    try {
      XmlScanner xml(*data);
      std::vector<std::string_view> stack;
      uint32_t next = 0;
      bool keep = false, phonetic = false;
      std::string text;
      auto want = wanted.begin();
      while (xml.Next() && want != wanted.end()) {
        switch (xml.Kind()) {
          case XmlScanner::Token::kStart:
            if (xml.LocalName() == "si" && stack.size() == 1) {
              keep = next == *want;
              text.clear();
              if (xml.SelfClosing()) {
                if (keep) {
                  strings[next] = std::string();
                  ++want;
                }
                ++next;
              }
            } else if (xml.LocalName() == "rPh") {
              phonetic = !xml.SelfClosing();
            }
            if (!xml.SelfClosing()) stack.push_back(xml.LocalName());
            break;
          case XmlScanner::Token::kText:
            if (keep && !phonetic && !stack.empty() && stack.back() == "t") text += xml.Text();
            break;
          case XmlScanner::Token::kEnd:
            if (stack.empty()) throw XmlScanError("tags out of order");
            stack.pop_back();
            if (xml.LocalName() == "rPh") phonetic = false;
            if (xml.LocalName() == "si" && stack.size() == 1) {
              if (keep) {
                strings[next] = std::move(text);
                ++want;
              }
              keep = false;
              text.clear();
              ++next;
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
  for (const SharedCell& c : shared) {
    const auto found = strings.find(c.index);
    if (found == strings.end()) throw Damaged("shared string");
    if (sheet.rows.size() < c.row) sheet.rows.resize(c.row);
    std::vector<DbValue>& cells = sheet.rows[c.row - 1];
    if (cells.size() <= c.column) cells.resize(c.column + 1);
    cells[c.column] = DbValue(found->second);
  }
  return sheet;
}

}  // namespace qel
