#include "db/export/XlsxPackage.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct Relationship {
  std::string id, type, target;
  bool external = false;
};

// Tracks the depth of the elements a scanner passes: Enter on each token,
// then Depth() is that of the token's element (0 for the root).
class ElementDepth {
 public:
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
  bool m_open = false;
};

// The relationships of a part's relationships text (the children of its
// root); throws XmlScanError when it is no list of relationships.
std::vector<Relationship> ScanRelationships(const std::string& part, const std::string& text) {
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

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The code of the escape "_xHHHH_" at i; false when there is none.
bool EscapeAt(const std::string& text, size_t i, uint32_t* code) {
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
  uint32_t value = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
    value = value * 16 + static_cast<uint32_t>(text[k] <= '9' ? text[k] - '0' : (text[k] | 0x20) - 'a' + 10);
  }
  *code = value;
  return true;
}

// The length of the character at i when a cell cannot carry it as it is
// (its code in code), else 0.
size_t UnwritableAt(const std::string& text, size_t i, uint32_t* code) {
  const unsigned char u = static_cast<unsigned char>(text[i]);
  if (u < 0x20 && u != '\t' && u != '\n') {
    *code = u;
    return 1;
  }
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
    std::string piece;  // the text of an inline string's piece
    bool inCell = false, inValue = false, inInline = false, phonetic = false;
    while (xml.Next()) {
      switch (xml.Kind()) {
        case XmlScanner::Token::kStart: {
          const std::string_view local = xml.LocalName();
          const size_t depth = stack.size();
          if (depth == 0 && (local != "worksheet" || m_sawRoot)) {
            throw m_package.Damaged("sheet " + m_sheetName + ": its part is no worksheet");
          }
          m_sawRoot = true;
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
              for (const XmlScanner::Attribute& a : xml.Attributes()) {
                if (a.name != "spans") continue;
                // From the blank before its name to its closing quote.
                place.spansBegin = static_cast<size_t>(a.name.data() - m_text.data());
                while (place.spansBegin > place.begin && IsBlank(m_text[place.spansBegin - 1])) --place.spansBegin;
                place.spansEnd = static_cast<size_t>(a.raw.data() + a.raw.size() + 1 - m_text.data());
              }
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
          if (m_cells && inCell && inValue && stack.back() == "v") {
            cell.value += xml.Text();
          } else if (m_cells && inCell && inInline && !phonetic && stack.back() == "t") {
            piece += xml.Text();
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
          } else if (inInline && !phonetic && local == "t") {
            // Each piece of text with its escapes read.
            cell.value += XlsxDecodeText(piece);
            piece.clear();
          }
          break;
        }
        case XmlScanner::Token::kNone:
          break;
      }
    }
    if (!stack.empty()) throw m_package.Damaged("sheet " + m_sheetName + ": the text ends too early");
    m_outline->widest = static_cast<uint32_t>(widest);
    m_outline->cellElements = cellElements;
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
  bool m_sawRoot = false, m_sawData = false, m_inData = false, m_inDimension = false, m_inMerge = false;
  uint32_t m_rowNumber = 0;
};

// The part is not the kind of part the workbook says it is.
class WrongPart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A worksheet's text as it streams by, read by its structure: its root must
// be a worksheet, and its cells are the content of the sheetData that is a
// child of the root. Markup is told apart from text as XML has it (quoted
// attribute values, comments, CDATA sections, processing instructions), so
// a '<' or '>' inside them ends nothing. When asked it keeps the text
// without the content of the sheetData (the cells are passed over, never
// held, however many there are), and notes the cell formats the sheet uses.
class SheetStream {
 public:
  enum class Keep { kNothing, kShell };
  // The cell formats noted: none, those outside the sheetData, or all.
  enum class Styles { kNone, kOutsideCells, kAll };
  SheetStream(Keep keep, Styles styles, size_t limit)
      : m_keep(keep == Keep::kShell), m_styles(styles), m_limit(limit) {}

  // Throws WrongPart, XmlScanError for text that is no XML as far as it
  // looks, and std::length_error when what is kept grows past the limit.
  void Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) Step(data[i]);
  }
  void Finish() {
    if (m_markup != Markup::kNone || m_phase == Phase::kData || m_depth != 0) {
      throw XmlScanError("the sheet's text ends early");
    }
    if (!m_sawRoot) throw WrongPart("no worksheet");
  }
  // The text kept, once finished.
  std::string Shell() { return std::move(m_kept); }
  // A cell of the sheetData's content held a formula.
  bool Formulas() const { return m_formulas; }
  // The highest cell format noted (-1 for none).
  int64_t HighestStyle() const { return m_highestStyle; }

 private:
  enum class Phase { kHead, kData, kTail };
  enum class Markup { kNone, kName, kTag, kBang, kComment, kCData, kInstruction };
  static constexpr size_t kLongestName = 256;
  static constexpr size_t kLongestTag = size_t{64} << 10;  // a cell's, row's or column's start tag that is read

  void Keep(char c) {
    if (!m_keep || m_phase == Phase::kData) return;
    if (m_kept.size() >= m_limit) throw std::length_error("sheet");
    m_kept.push_back(c);
  }

  void Step(char c) {
    Keep(c);
    if (m_tagWanted) {
      if (m_tag.size() >= kLongestTag) throw XmlScanError("a tag too long");
      m_tag.push_back(c);
    }
    switch (m_markup) {
      case Markup::kNone:
        if (c == '<') {
          m_markup = Markup::kName;
          m_name.clear();
          m_tagWanted = m_styles == Styles::kAll || (m_styles == Styles::kOutsideCells && m_phase != Phase::kData);
          m_tag.assign(1, c);
        }
        return;
      case Markup::kName:
        if (m_name.empty() && c == '!') {
          m_markup = Markup::kBang;
          m_tagWanted = false;
          return;
        }
        if (m_name.empty() && c == '?') {
          m_markup = Markup::kInstruction;
          m_tagWanted = false;
          m_last = {0, 0};
          return;
        }
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || (c == '/' && !m_name.empty())) {
          if (m_name.empty() || m_name == "/") throw XmlScanError("a tag without a name");
          m_markup = Markup::kTag;
          m_quote = 0;
          m_lastInTag = c;
          if (m_tagWanted) {
            const std::string_view local = XmlLocalName(m_name);
            m_tagWanted = local == "c" || local == "row" || local == "col";
          }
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

  // The cell format that a cell's or row's "s", or a column's "style", names.
  void NoteStyle() {
    XmlScanner xml(m_tag);
    if (!xml.Next() || xml.Kind() != XmlScanner::Token::kStart) return;
    const std::string_view raw = xml.RawAttribute(xml.LocalName() == "col" ? "style" : "s");
    uint64_t style = 0;
    if (!ParseUnsigned(raw, &style)) return;
    m_highestStyle = std::max(m_highestStyle, static_cast<int64_t>(std::min<uint64_t>(style, INT64_MAX)));
  }

  void EndOfTag(bool selfClosing) {
    m_markup = Markup::kNone;
    const bool endTag = m_name.front() == '/';
    const std::string_view name = endTag ? std::string_view(m_name).substr(1) : std::string_view(m_name);
    if (m_tagWanted && !endTag) NoteStyle();
    m_tagWanted = false;
    if (endTag) {
      if (m_depth == 0) throw XmlScanError("tags out of order");
      --m_depth;
      if (m_phase == Phase::kData && m_depth == 1) {
        m_phase = Phase::kTail;
        for (char k : "</" + std::string(name) + ">") Keep(k);
      }
      return;
    }
    if (m_depth == 0) {
      if (m_sawRoot || XmlLocalName(name) != "worksheet") throw WrongPart("no worksheet");
      m_sawRoot = true;
    } else if (m_depth == 1 && m_phase == Phase::kHead && XmlLocalName(name) == "sheetData") {
      m_phase = selfClosing ? Phase::kTail : Phase::kData;
    } else if (m_phase == Phase::kData && XmlLocalName(name) == "f") {
      m_formulas = true;
    }
    if (!selfClosing) ++m_depth;
  }

  const bool m_keep;
  const Styles m_styles;
  const size_t m_limit;
  std::string m_kept;
  Phase m_phase = Phase::kHead;
  Markup m_markup = Markup::kNone;
  std::string m_name;
  std::string m_tag;  // the start tag read, when its attributes are wanted
  bool m_tagWanted = false;
  char m_quote = 0;
  char m_lastInTag = 0;
  std::array<char, 2> m_last{};
  size_t m_depth = 0;
  bool m_sawRoot = false;
  bool m_formulas = false;
  int64_t m_highestStyle = -1;
};

DbException NoWorksheet(const XlsxPackage& package, const std::string& entry) {
  std::string name = entry;
  for (const XlsxSheetEntry& sheet : package.Sheets()) {
    if (sheet.part == entry) name = sheet.name;
  }
  return package.Damaged("sheet " + name + ": its part is no worksheet");
}

// Feeds the worksheet's entry to the stream as it is read, and ends it.
void StreamSheet(const XlsxPackage& package, const std::string& entry, SheetStream& stream) {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(package.Archive(), entry.c_str(), 0),
                                                                &zip_fclose);
  if (!file) throw package.Damaged(entry);
  std::string chunk(size_t{1} << 20, '\0');
  try {
    for (zip_int64_t n; (n = zip_fread(file.get(), chunk.data(), chunk.size())) != 0;) {
      if (n < 0) throw package.Damaged(entry);
      stream.Feed(chunk.data(), static_cast<size_t>(n));
    }
    stream.Finish();
  } catch (const WrongPart&) {
    throw NoWorksheet(package, entry);
  } catch (const XmlScanError& e) {
    throw package.Damaged(entry + ": " + e.what());
  } catch (const std::length_error&) {
    throw package.Damaged(entry + " too large");
  }
}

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

std::string XlsxEncodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    if (const size_t n = UnwritableAt(text, i, &code)) {
      char escape[16];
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
      out += "_x005F_";
    } else {
      out.push_back(text[i]);
    }
    ++i;
  }
  return out;
}

std::string XlsxDecodeText(const std::string& text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0, low = 0;
    if (EscapeAt(text, i, &code)) {
      // A character past U+FFFF comes as its two UTF-16 halves; a half
      // alone stays as it is written.
      if (code >= 0xD800 && code <= 0xDBFF && EscapeAt(text, i + 7, &low) && low >= 0xDC00 && low <= 0xDFFF) {
        XmlAppendUtf8(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), &out);
        i += 14;
        continue;
      }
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
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return name;
}

bool XlsxSheetFits(uint64_t lastRow, uint64_t widest, uint64_t cells, uint64_t bytes) {
  return lastRow <= kXlsxMaxRows && widest <= kXlsxMaxColumns && lastRow * widest <= kXlsxMaxCells &&
         cells <= kXlsxMaxCells && bytes <= kXlsxMaxPartBytes;
}

DbException XlsxSheetTooLarge(const std::string& path, const std::string& sheetName) {
  return DbException(DbErrorKind::kOther, "State:HY000,Native:0,Origin:[Excel]",
                     "The sheet \"" + sheetName + "\" would be larger than a score table can be (at most " +
                         std::to_string(kXlsxMaxRows) + " rows, " + std::to_string(kXlsxMaxColumns) + " columns, " +
                         std::to_string(kXlsxMaxCells) + " cells and " + std::to_string(kXlsxMaxPartBytes >> 20) +
                         " MB of text); the workbook is not written: " + path);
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
      for (const Relationship& r : ScanRelationships(kRootRels, *root)) {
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
      for (Relationship& r : ScanRelationships(WorkbookRelsPart(), *rels)) targets[r.id] = std::move(r);
    }
    // The workbook's properties and its sheets are children of its root.
    XmlScanner xml(*workbook);
    ElementDepth depth;
    bool inSheets = false;
    while (xml.Next()) {
      depth.Enter(xml);
      if (xml.Kind() == XmlScanner::Token::kEnd && depth.Depth() == 1) inSheets = false;
      if (xml.Kind() != XmlScanner::Token::kStart) continue;
      if (depth.Depth() == 0 && xml.LocalName() != "workbook") throw Damaged(m_workbookPart + " is no workbook");
      if (depth.Depth() == 1) {
        inSheets = xml.LocalName() == "sheets" && !xml.SelfClosing();
        if (xml.LocalName() == "workbookPr") {
          const std::string_view v = xml.RawAttribute("date1904");
          m_date1904 = v == "1" || v == "true";
        }
      }
      if (depth.Depth() != 2 || !inSheets || xml.LocalName() != "sheet") continue;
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
      // What is written into one sheet would be written into the other.
      for (const XlsxSheetEntry& other : m_sheets) {
        if (!sheet.part.empty() && other.part == sheet.part) {
          throw Damaged("the sheets \"" + other.name + "\" and \"" + sheet.name + "\" are one part, " + sheet.part);
        }
      }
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

uint64_t XlsxPackage::PartSize(const std::string& name) const {
  const std::string entry = EntryOf(name);
  zip_stat_t st;
  zip_stat_init(&st);
  if (entry.empty() || zip_stat(m_zip, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
  return st.size;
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
  SheetStream stream(SheetStream::Keep::kShell, SheetStream::Styles::kNone, kXlsxMaxPartBytes);
  StreamSheet(*this, entry, stream);
  *formulas = stream.Formulas();
  return stream.Shell();
}

int64_t XlsxPackage::HighestStyle(const std::string& part, bool withCells) const {
  const std::string entry = EntryOf(part);
  if (entry.empty()) return -1;
  SheetStream stream(SheetStream::Keep::kNothing,
                     withCells ? SheetStream::Styles::kAll : SheetStream::Styles::kOutsideCells, 0);
  StreamSheet(*this, entry, stream);
  return stream.HighestStyle();
}

std::string XlsxPackage::RelatedPart(const char* typeSuffix) const {
  const auto rels = ReadPart(WorkbookRelsPart(), kXlsxMaxTreeBytes);
  if (!rels) return std::string();
  try {
    for (const Relationship& r : ScanRelationships(WorkbookRelsPart(), *rels)) {
      if (!r.external && EndsWith(r.type, typeSuffix)) return ResolvePartTarget(m_workbookPart, r.target);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("relationships: ") + e.what());
  }
  return std::string();
}

void XlsxPackage::LoadStyles() const {
  if (m_stylesLoaded) return;
  const std::string stylesPart = RelatedPart("/styles");
  const auto data = stylesPart.empty() ? std::nullopt : ReadPart(stylesPart, kXlsxMaxTreeBytes);
  if (!data) {
    m_stylesLoaded = true;
    return;
  }
  // A format's number as written; one that is no number a format may have
  // names no format.
  constexpr uint64_t kNoFormat = UINT64_MAX;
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
      if (stack.size() == 2 && local == "numFmt" && stack.back() == "numFmts") {
        const uint64_t id = formatId(xml.RawAttribute("numFmtId"));
        if (id != kNoFormat) codes[id] = XmlDecode(xml.RawAttribute("formatCode"));
      } else if (stack.size() == 2 && local == "xf" && stack.back() == "cellXfs") {
        formats.push_back(formatId(xml.RawAttribute("numFmtId")));
      }
      if (!xml.SelfClosing()) stack.push_back(local);
    }
  } catch (const XmlScanError& e) {
    throw Damaged(std::string("styles: ") + e.what());
  }
  for (uint64_t id : formats) {
    const auto code = codes.find(id);
    m_dateStyles.push_back(id != kNoFormat && IsDateFormat(id, code == codes.end() ? std::string() : code->second));
  }
  m_stylesLoaded = true;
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
    } else if (c.type == "str") {
      value = DbValue(XlsxDecodeText(c.value));
    } else if (c.type == "inlineStr" || c.type == "e" || c.type == "d") {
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
      std::string text, piece;
      auto want = wanted.begin();
      while (xml.Next() && want != wanted.end()) {
        switch (xml.Kind()) {
          case XmlScanner::Token::kStart:
            if (stack.empty() && xml.LocalName() != "sst") throw Damaged(sharedPart + " is no list of shared strings");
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
            if (keep && !phonetic && !stack.empty() && stack.back() == "t") piece += xml.Text();
            break;
          case XmlScanner::Token::kEnd:
            if (stack.empty()) throw XmlScanError("tags out of order");
            stack.pop_back();
            if (xml.LocalName() == "rPh") phonetic = false;
            if (xml.LocalName() == "t" && keep && !phonetic) {
              // Each piece of text with its escapes read.
              text += XlsxDecodeText(piece);
              piece.clear();
            }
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
