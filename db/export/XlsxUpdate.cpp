#include "db/export/XlsxUpdate.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <vector>

#include "common/TextEncoding.h"
#include "db/export/ScratchFile.h"
#include "db/export/XmlScanner.h"

namespace qel {

namespace {

constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kStrictRelNamespace[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr char kWorksheetType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr char kStylesType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr char kWorksheetContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr char kStylesContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr char kContentTypesPart[] = "[Content_Types].xml";
constexpr char kDateFormat[] = "yyyy-mm-dd";
constexpr char kDateTimeFormat[] = "yyyy-mm-dd hh:mm:ss";
constexpr uint32_t kFirstCustomFormat = 164;
constexpr int64_t kMostCellFormats = 65536;  // more cell formats than a workbook has
constexpr zip_uint32_t kDeflateLevel = 6;
constexpr unsigned kTreeParse =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string PrefixOf(const pugi::xml_node& node) {
  const std::string name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_element && XmlLocalName(c.name()) == local) return c;
  }
  return pugi::xml_node();
}

pugi::xml_node Root(const pugi::xml_document& doc) { return doc.document_element(); }

// A part held as a tree while it is changed: its root must be the element
// of the part's kind.
class TreePart {
 public:
  TreePart(const XlsxPackage& package, std::string part, const char* root, const char* kind)
      : m_package(package), m_part(std::move(part)), m_root(root), m_kind(kind) {}

  // False when the package has no such part. Throws a DbException for a
  // part that is no XML or not of its kind.
  bool Load() {
    if (m_loaded) return m_exists;
    m_loaded = true;
    const std::optional<std::string> text = m_package.ReadPart(m_part, kXlsxMaxTreeBytes);
    if (!text) return false;
    if (!m_doc.load_buffer(text->data(), text->size(), kTreeParse)) throw m_package.Damaged(m_part);
    if (XmlLocalName(Root(m_doc).name()) != m_root) throw m_package.Damaged(m_part + " is no " + m_kind);
    m_exists = true;
    m_entry = m_package.EntryOf(m_part);
    return true;
  }
  void Create(const std::string& text) {
    m_loaded = m_exists = m_created = m_changed = true;
    m_entry = m_part;
    if (!m_doc.load_string(text.c_str(), kTreeParse)) throw DbException::Logic("A part cannot be made: " + m_part);
  }
  // Names another part; only before the part is loaded or made.
  void Retarget(std::string part) { m_part = std::move(part); }
  pugi::xml_document& Doc() { return m_doc; }
  const std::string& Part() const { return m_part; }
  const std::string& Entry() const { return m_entry; }
  bool Changed() const { return m_changed; }
  bool Created() const { return m_created; }
  void MarkChanged() { m_changed = true; }
  std::string Text() const {
    struct Writer : pugi::xml_writer {
      std::string out;
      void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    m_doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.out;
  }

 private:
  const XlsxPackage& m_package;
  std::string m_part;
  const char* m_root;
  const char* m_kind;
  std::string m_entry;
  pugi::xml_document m_doc;
  bool m_loaded = false, m_exists = false, m_created = false, m_changed = false;
};

// The workbook's relationships and content types, changed as parts come and go.
class PackageParts {
 public:
  explicit PackageParts(const XlsxPackage& package)
      : m_package(package),
        m_rels(package, package.WorkbookRelsPart(), "Relationships", "list of relationships"),
        m_types(package, kContentTypesPart, "Types", "list of content types") {}

  TreePart& Rels() {
    if (!m_rels.Load()) {
      m_rels.Create(
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    }
    return m_rels;
  }
  TreePart& Types() {
    if (!m_types.Load()) throw m_package.Damaged("no content types");
    return m_types;
  }

  // A relationship type as the workbook writes its others (its strict or
  // transitional form).
  std::string RelType(const char* transitional) {
    const std::string tail = std::string(transitional).substr(std::string(transitional).find_last_of('/'));
    for (pugi::xml_node r : Root(Rels().Doc()).children()) {
      const std::string type = r.attribute("Type").value();
      if (type.size() > tail.size() && type.find("purl.oclc.org") != std::string::npos) {
        return "http://purl.oclc.org/ooxml/officeDocument/relationships" + tail;
      }
    }
    return transitional;
  }

  // Adds a relationship of the workbook to the part; gives its id.
  std::string AddRelationship(const std::string& type, const std::string& part) {
    pugi::xml_node root = Root(Rels().Doc());
    std::set<std::string> ids;
    for (pugi::xml_node r : root.children()) ids.insert(r.attribute("Id").value());
    std::string id;
    for (int n = 1;; ++n) {
      id = "rId" + std::to_string(n);
      if (!ids.count(id)) break;
    }
    pugi::xml_node r = root.append_child((PrefixOf(root) + "Relationship").c_str());
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = ("/" + part).c_str();
    Rels().MarkChanged();
    return id;
  }

  void AddOverride(const std::string& part, const char* contentType) {
    pugi::xml_node root = Root(Types().Doc());
    pugi::xml_node o = root.append_child((PrefixOf(root) + "Override").c_str());
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = contentType;
    Types().MarkChanged();
  }

  // Removes the workbook's relationship of that type and its part's
  // content type; gives the part's entry (empty when there was none).
  std::string RemoveRelated(const char* typeSuffix) {
    const std::string part = m_package.RelatedPart(typeSuffix);
    if (part.empty()) return std::string();
    pugi::xml_node root = Root(Rels().Doc());
    for (pugi::xml_node r = root.first_child(); r;) {
      pugi::xml_node next = r.next_sibling();
      if (EndsWith(r.attribute("Type").value(), typeSuffix) &&
          std::string(r.attribute("TargetMode").value()) != "External") {
        root.remove_child(r);
        Rels().MarkChanged();
      }
      r = next;
    }
    pugi::xml_node types = Root(Types().Doc());
    for (pugi::xml_node o = types.first_child(); o;) {
      pugi::xml_node next = o.next_sibling();
      if (XmlLocalName(o.name()) == "Override" && Lower(o.attribute("PartName").value()) == Lower("/" + part)) {
        types.remove_child(o);
        Types().MarkChanged();
      }
      o = next;
    }
    return m_package.EntryOf(part);
  }

  void Collect(std::map<std::string, std::string>* parts) const {
    for (const TreePart* t : {&m_rels, &m_types}) {
      if (t->Changed()) (*parts)[t->Entry()] = t->Text();
    }
  }

 private:
  const XlsxPackage& m_package;
  TreePart m_rels;
  TreePart m_types;
};

// The styles part: date formats found or appended.
class DateStyles {
 public:
  // highestUsed gives the highest cell format that the workbook's sheets
  // use (-1 for none), asked for when a format is appended.
  DateStyles(const XlsxPackage& package, PackageParts& parts, std::function<int64_t()> highestUsed)
      : m_package(package),
        m_parts(parts),
        m_styles(package, package.RelatedPart("/styles"), "styleSheet", "style sheet"),
        m_highestUsed(std::move(highestUsed)) {}

  // The style index of the date format (with time of day or without).
  int32_t Index(bool withTime) {
    int32_t& index = withTime ? m_dateTime : m_date;
    if (index < 0) index = Find(withTime ? kDateTimeFormat : kDateFormat);
    return index;
  }

  void Collect(std::map<std::string, std::string>* parts) const {
    if (m_styles.Changed()) (*parts)[m_styles.Entry()] = m_styles.Text();
  }

 private:
  void Open() {
    if (m_open) return;
    m_open = true;
    if (!m_styles.Part().empty() && m_styles.Load()) return;
    // No styles part: one with the default style alone.
    std::string part = ResolvePartTarget(m_package.WorkbookPart(), "styles.xml");
    for (int n = 1; !m_package.EntryOf(part).empty(); ++n) {
      part = ResolvePartTarget(m_package.WorkbookPart(), "styles" + std::to_string(n) + ".xml");
    }
    m_styles.Retarget(part);
    m_styles.Create(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"" +
        std::string(kMainNamespace) +
        "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
    m_parts.AddRelationship(m_parts.RelType(kStylesType), part);
    m_parts.AddOverride(part, kStylesContent);
  }

  static bool IsZeroOrAbsent(const pugi::xml_node& xf, const char* name) {
    const pugi::xml_attribute a = xf.attribute(name);
    return !a || std::string(a.value()) == "0";
  }

  static void SetCount(pugi::xml_node list) {
    pugi::xml_attribute count = list.attribute("count");
    if (!count) count = list.append_attribute("count");
    count = static_cast<unsigned long long>(Elements(list));
  }

  // Inserts a child of the style sheet where its order puts it.
  pugi::xml_node Insert(pugi::xml_node sheet, const char* local, std::initializer_list<const char*> before) {
    const std::string name = PrefixOf(sheet) + local;
    pugi::xml_node after;
    for (const char* b : before) {
      if (pugi::xml_node n = Child(sheet, b)) after = n;
    }
    return after ? sheet.insert_child_after(name.c_str(), after) : sheet.prepend_child(name.c_str());
  }

  // The number of the format that a number format or a cell format names
  // (0 when it names none); nothing when it is no number a format may have.
  static std::optional<uint32_t> FormatId(const pugi::xml_node& node) {
    const pugi::xml_attribute a = node.attribute("numFmtId");
    if (!a) return 0u;
    const std::string_view text = a.value();
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
  }

  static size_t Elements(const pugi::xml_node& list) {
    size_t n = 0;
    for (pugi::xml_node c : list.children()) n += c.type() == pugi::node_element ? 1 : 0;
    return n;
  }

  static pugi::xml_node AppendPlainFormat(pugi::xml_node xfs, const pugi::xml_node& sheet) {
    pugi::xml_node plain = xfs.append_child((PrefixOf(sheet) + "xf").c_str());
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) plain.append_attribute(a) = 0;
    return plain;
  }

  int32_t Find(const char* code) {
    Open();
    pugi::xml_node sheet = Root(m_styles.Doc());
    pugi::xml_node formats = Child(sheet, "numFmts");
    // The numbers that the number formats have and that the cell formats
    // name are taken.
    std::set<uint32_t> taken;
    std::optional<uint32_t> id;
    for (pugi::xml_node f : formats.children()) {
      if (f.type() != pugi::node_element) continue;
      const std::optional<uint32_t> fid = FormatId(f);
      if (!fid) continue;
      taken.insert(*fid);
      if (std::string(f.attribute("formatCode").value()) == code) id = fid;
    }
    pugi::xml_node xfs = Child(sheet, "cellXfs");
    for (const char* list : {"cellXfs", "cellStyleXfs"}) {
      for (pugi::xml_node xf : Child(sheet, list).children()) {
        if (xf.type() != pugi::node_element) continue;
        if (const std::optional<uint32_t> fid = FormatId(xf)) taken.insert(*fid);
      }
    }
    if (id && xfs) {
      int32_t i = 0;
      for (pugi::xml_node xf : xfs.children()) {
        if (xf.type() != pugi::node_element) continue;
        if (FormatId(xf) == id && IsZeroOrAbsent(xf, "fontId") && IsZeroOrAbsent(xf, "fillId") &&
            IsZeroOrAbsent(xf, "borderId") && !xf.first_child()) {
          return i;
        }
        ++i;
      }
    }
    if (!id) {
      // The first number of a format of one's own that nothing takes.
      uint32_t free = kFirstCustomFormat;
      while (taken.count(free)) ++free;
      id = free;
      if (!formats) formats = sheet.prepend_child((PrefixOf(sheet) + "numFmts").c_str());
      pugi::xml_node f = formats.append_child((PrefixOf(sheet) + "numFmt").c_str());
      f.append_attribute("numFmtId") = static_cast<unsigned long long>(*id);
      f.append_attribute("formatCode") = code;
      SetCount(formats);
    }
    if (!xfs) {
      xfs = Insert(sheet, "cellXfs", {"numFmts", "fonts", "fills", "borders", "cellStyleXfs"});
      AppendPlainFormat(xfs, sheet);
    }
    // A cell whose format is past those there (which it shows as none)
    // must not come to name the new one: plain formats fill the gap.
    if (m_highestUsed) {
      const int64_t used = m_highestUsed();
      m_highestUsed = nullptr;
      size_t count = Elements(xfs);
      if (used >= static_cast<int64_t>(count)) {
        if (used >= kMostCellFormats) {
          throw m_package.Damaged("a cell format " + std::to_string(used) + " that the styles lack");
        }
        for (; static_cast<int64_t>(count) <= used; ++count) AppendPlainFormat(xfs, sheet);
      }
    }
    pugi::xml_node xf = xfs.append_child((PrefixOf(sheet) + "xf").c_str());
    xf.append_attribute("numFmtId") = static_cast<unsigned long long>(*id);
    for (const char* a : {"fontId", "fillId", "borderId", "xfId"}) xf.append_attribute(a) = 0;
    xf.append_attribute("applyNumberFormat") = 1;
    SetCount(xfs);
    m_styles.MarkChanged();
    return static_cast<int32_t>(Elements(xfs)) - 1;
  }

  const XlsxPackage& m_package;
  PackageParts& m_parts;
  TreePart m_styles;
  std::function<int64_t()> m_highestUsed;
  bool m_open = false;
  int32_t m_date = -1, m_dateTime = -1;
};

std::string NumberText(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

class CellWriter {
 public:
  CellWriter(const XlsxPackage& package, DateStyles& styles) : m_package(package), m_styles(styles) {}

  // Appends the cell; a cell without value is written only for its style,
  // or to keep its place (where it was in the sheet: the cells after it
  // that carry no reference stand after it).
  void Append(std::string* out, const std::string& prefix, uint32_t column, uint32_t row, const DbValue& v,
              int32_t style, bool keepPlace = false) {
    const std::string ref = XlsxColumnName(column) + std::to_string(row);
    std::string value;
    std::string type;
    // An empty text is no value, as a number that is not finite.
    if (v.IsText() && !v.Text().empty()) {
      const std::string t = TextAsUtf8(v.Text());
      if (!XlsxTextFits(t)) throw XlsxTextTooLong(m_package.Path());
      const bool keepSpace = !t.empty() && (std::isspace(static_cast<unsigned char>(t.front())) ||
                                            std::isspace(static_cast<unsigned char>(t.back())) ||
                                            t.find_first_of("\t\n\r") != std::string::npos);
      type = "inlineStr";
      value = "<" + prefix + "is><" + prefix + "t" + (keepSpace ? " xml:space=\"preserve\"" : "") + ">" +
              XmlEscape(XlsxEncodeText(t)) + "</" + prefix + "t></" + prefix + "is>";
    } else if (v.IsInteger()) {
      value = "<" + prefix + "v>" + std::to_string(v.Integer()) + "</" + prefix + "v>";
    } else if (v.IsReal() && std::isfinite(v.Real())) {
      value = "<" + prefix + "v>" + NumberText(v.Real()) + "</" + prefix + "v>";
    } else if (v.IsDate()) {
      XlsxDate date;
      if (XlsxDateOf(v.Date(), m_package.Date1904(), &date)) {
        if (date.text.empty()) {
          style = m_styles.Index(date.withTime);
          value = "<" + prefix + "v>" + NumberText(date.serial) + "</" + prefix + "v>";
        } else {
          type = "inlineStr";
          value = "<" + prefix + "is><" + prefix + "t>" + date.text + "</" + prefix + "t></" + prefix + "is>";
        }
      }
    }
    if (value.empty() && style < 0 && !keepPlace) return;
    *out += "<" + prefix + "c r=\"" + ref + "\"";
    if (style >= 0) *out += " s=\"" + std::to_string(style) + "\"";
    if (!type.empty()) *out += " t=\"" + type + "\"";
    *out += value.empty() ? "/>" : ">" + value + "</" + prefix + "c>";
    Note(row, column, !value.empty());
  }

  // A cell that stays as it was.
  void Note(uint32_t row, uint32_t column, bool hasValue) {
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column + 1);
    if (hasValue) m_widest = std::max(m_widest, column + 1);
  }
  void NoteRow(uint32_t row) { m_lastRow = std::max(m_lastRow, row); }

  // The last row and column of a cell (1-based; 0 for none), and the
  // highest column of a cell with a value.
  uint32_t LastRow() const { return m_lastRow; }
  uint32_t LastColumn() const { return m_lastColumn; }
  uint32_t Widest() const { return m_widest; }

 private:
  const XlsxPackage& m_package;
  DateStyles& m_styles;
  uint32_t m_lastRow = 0, m_lastColumn = 0, m_widest = 0;
};

// A self-closing start tag ("<row r=\"2\"/>") as the start tag of an
// element that goes on ("<row r=\"2\">").
std::string OpenedTag(std::string_view tag) {
  tag.remove_suffix(2);  // "/>"
  while (!tag.empty() && XmlIsSpace(tag.back())) tag.remove_suffix(1);
  return std::string(tag) + ">";
}

std::string DimensionText(const std::string& prefix, uint32_t lastRow, uint32_t lastColumn) {
  const std::string ref = lastRow == 0 || lastColumn == 0
                              ? std::string("A1")
                              : "A1:" + XlsxColumnName(lastColumn - 1) + std::to_string(lastRow);
  return "<" + prefix + "dimension ref=\"" + ref + "\"/>";
}

// A new row's element; empty when no cell of it is written.
std::string RowText(CellWriter& cells, const std::string& prefix, const XlsxRowWrite& row) {
  std::string content;
  for (const auto& [column, value] : row.cells) cells.Append(&content, prefix, column, row.number, value, -1);
  if (content.empty()) return content;
  return "<" + prefix + "row r=\"" + std::to_string(row.number) + "\">" + content + "</" + prefix + "row>";
}

// A part's new text: head, the rows (in a scratch file, when there are
// any) and tail.
struct PartText {
  std::string head;
  std::unique_ptr<ScratchFile> rows;
  std::string tail;
  uint64_t Size() const { return head.size() + (rows ? rows->Size() : 0) + tail.size(); }
  void AppendRows(std::string_view text) {
    if (text.empty()) return;
    if (!rows) rows = std::make_unique<ScratchFile>();
    rows->Append(text);
  }
};

// The rows a sheet is given, one at a time in ascending order of number:
// those of the write, then those that follow.
class RowsToWrite {
 public:
  explicit RowsToWrite(const XlsxSheetWrite& write) : m_write(write) {}
  // The next row, null when none is left; it stays the next until taken.
  const XlsxRowWrite* Peek() {
    if (m_next) return m_next;
    if (m_index < m_write.rows.size()) {
      m_next = &m_write.rows[m_index++];
    } else if (m_write.more && m_write.more(&m_row)) {
      m_next = &m_row;
    }
    if (m_next) {
      if (m_next->number <= m_last) throw DbException::Logic("Rows to write out of order");
      m_last = m_next->number;
    }
    return m_next;
  }
  void Take() { m_next = nullptr; }

 private:
  const XlsxSheetWrite& m_write;
  size_t m_index = 0;
  XlsxRowWrite m_row;
  const XlsxRowWrite* m_next = nullptr;
  uint32_t m_last = 0;
};

// Throws before anything is written when the sheet would be past the bounds.
void CheckBounds(const XlsxPackage& package, const std::string& sheetName, const CellWriter& cells) {
  if (!XlsxSheetFits(cells.LastRow(), cells.Widest())) throw XlsxSheetTooLarge(package.Path(), sheetName);
}

// Writes the rows numbered below before (all that are left without one).
void WriteRowsBefore(RowsToWrite& rows, uint64_t before, CellWriter& cells, const std::string& prefix, PartText* part,
                     const XlsxPackage& package, const std::string& sheetName) {
  for (const XlsxRowWrite* row = rows.Peek(); row && row->number < before; row = rows.Peek()) {
    part->AppendRows(RowText(cells, prefix, *row));
    rows.Take();
    CheckBounds(package, sheetName, cells);
  }
}

// A row of the sheet that is written into, as it was read: its start tag
// (without its "spans", a hint that new cells would make wrong), then its
// cells and what stands between them, then its end.
class RowEdit {
 public:
  RowEdit(const XmlScanner& xml, std::string_view token, uint32_t number) : m_number(number) {
    std::string tag(token);
    for (const XmlScanner::Attribute& a : xml.Attributes()) {
      if (a.name != "spans") continue;
      // From the blanks before its name to its closing quote.
      size_t begin = static_cast<size_t>(a.name.data() - token.data());
      const size_t end = static_cast<size_t>(a.raw.data() + a.raw.size() + 1 - token.data());
      while (begin > 0 && XmlIsSpace(token[begin - 1])) --begin;
      tag = std::string(token.substr(0, begin)) + std::string(token.substr(end));
      break;
    }
    if (xml.SelfClosing()) {
      tag = OpenedTag(tag);
      m_selfClosing = true;
    }
    m_pieces.push_back({kNoCell, -1, false, false, std::move(tag)});
  }

  bool SelfClosing() const { return m_selfClosing; }

  // A token within the row, at the depth of the row's children or deeper.
  void Add(const XlsxSheetWalk& walk, uint32_t* nextColumn) {
    const XmlScanner& xml = walk.Xml();
    const std::string_view raw = xml.Raw();
    const std::string_view local = xml.LocalName();
    const size_t depth = walk.Depth();
    const bool start = xml.Kind() == XmlScanner::Token::kStart;
    if (depth == 3 && start && local == "c" && walk.Parents().back() == "row") {
      const std::string_view token = raw.substr(raw.size() - (xml.End() - xml.Begin()));
      m_pieces.push_back({kNoCell, -1, false, false, std::string(raw.substr(0, raw.size() - token.size()))});
      Piece cell{walk.CellColumn(m_number, nextColumn), walk.CellStyle(), false, false, std::string(token)};
      m_pieces.push_back(std::move(cell));
      m_inCell = !xml.SelfClosing();
      return;
    }
    if (m_inCell) {
      Piece& cell = m_pieces.back();
      cell.text.append(raw);
      if (start && depth == 4 && local == "f") cell.formula = true;
      if (start && depth == 4 && (local == "v" || local == "is")) cell.hasValue = true;
      if (!start && depth == 3 && local == "c") m_inCell = false;
      return;
    }
    if (m_pieces.back().column != kNoCell) m_pieces.push_back({kNoCell, -1, false, false, std::string()});
    m_pieces.back().text.append(raw);
  }

  // The row with the cells written: each takes the place (and keeps the
  // style) of the cell of its column, the others stay as they were. end:
  // the row's end tag as read (none for "<row/>").
  std::string Rebuilt(const XlsxRowWrite& row, std::string_view end, CellWriter& cells, const std::string& prefix,
                      bool* formulasGone) const {
    std::string out;
    auto written = row.cells.begin();
    for (const Piece& piece : m_pieces) {
      if (piece.column == kNoCell) {
        out += piece.text;
        continue;
      }
      for (; written != row.cells.end() && written->first < piece.column; ++written) {
        cells.Append(&out, prefix, written->first, m_number, written->second, -1);
      }
      if (written != row.cells.end() && written->first == piece.column) {
        if (piece.formula) *formulasGone = true;
        cells.Append(&out, prefix, written->first, m_number, written->second, piece.style, true);
        ++written;
      } else {
        out += piece.text;
        cells.Note(m_number, piece.column, piece.hasValue);
      }
    }
    for (; written != row.cells.end(); ++written) {
      cells.Append(&out, prefix, written->first, m_number, written->second, -1);
    }
    cells.NoteRow(m_number);
    if (m_selfClosing) return out + "</" + prefix + "row>";
    return out + std::string(end);
  }

 private:
  static constexpr uint32_t kNoCell = UINT32_MAX;
  struct Piece {
    uint32_t column;  // kNoCell: what stands between cells
    int32_t style;
    bool formula, hasValue;
    std::string text;
  };

  uint32_t m_number;
  bool m_selfClosing = false;
  bool m_inCell = false;
  std::vector<Piece> m_pieces;
};

// The sheet's text with the write's rows written into it, as it streams
// from the archive: what stands before and after its rows is held, the
// rows go through a scratch file. A sheet written anew (cleared) loses its
// rows and merged cells. Sets formulasGone when a formula was written over
// or cleared away. Throws before anything is written when the sheet would
// be past the bounds, or is damaged.
PartText WriteSheetText(const XlsxPackage& package, const XlsxSheetEntry& entry, const XlsxSheetWrite& write,
                        CellWriter& cells, bool* formulasGone) {
  PartText part;
  RowsToWrite rows(write);
  XlsxSheetWalk walk(package, entry);
  const XmlScanner& xml = walk.Xml();
  enum class Where { kHead, kRows, kTail } where = Where::kHead;
  // Where the dimension and the merged cells stand in head or tail.
  struct Span {
    std::string* text = nullptr;
    size_t begin = 0, end = 0;
    bool open = false;
  } dimension, merge;
  auto hold = [&](std::string* text, std::string_view piece) {
    text->append(piece);
    if (text->size() > kXlsxMaxHeldBytes) throw walk.Damaged("what surrounds its cells is too large");
  };
  std::unique_ptr<RowEdit> edit;
  const XlsxRowWrite* editRow = nullptr;
  uint32_t lastRow = 0, nextColumn = 0, cellColumn = 0;
  bool inKeptCell = false;
  while (walk.Next()) {
    const std::string_view raw = xml.Raw();
    const std::string_view token = raw.substr(raw.size() - (xml.End() - xml.Begin()));
    const std::string_view before = raw.substr(0, raw.size() - token.size());
    const bool start = xml.Kind() == XmlScanner::Token::kStart;
    const bool end = xml.Kind() == XmlScanner::Token::kEnd;
    if (where != Where::kRows) {
      std::string* text = where == Where::kHead ? &part.head : &part.tail;
      if (walk.DataTag() && start) {
        if (!xml.SelfClosing()) {
          hold(text, raw);
          where = Where::kRows;
          continue;
        }
        // "<sheetData/>": open, so that rows may follow.
        hold(text, std::string(before) + OpenedTag(token));
        part.tail = "</" + walk.Prefix() + "sheetData>";
        where = Where::kTail;
        continue;
      }
      // The dimension and the merged cells are children of the root.
      for (Span* span : {&dimension, &merge}) {
        const char* local = span == &dimension ? "dimension" : "mergeCells";
        if (walk.Depth() != 1 || xml.LocalName() != local) continue;
        if (start && !span->text) {
          span->text = text;
          span->begin = text->size() + before.size();
          span->open = !xml.SelfClosing();
          if (!span->open) span->end = span->begin + token.size();
        } else if (end && span->open && span->text == text) {
          span->open = false;
          span->end = text->size() + raw.size();
        }
      }
      hold(text, raw);
      continue;
    }
    const size_t depth = walk.Depth();
    if (walk.DataTag()) {
      if (!write.cleared) part.AppendRows(before);
      WriteRowsBefore(rows, UINT64_MAX, cells, walk.Prefix(), &part, package, entry.name);
      hold(&part.tail, token);
      where = Where::kTail;
      continue;
    }
    if (edit) {
      if (end && depth == 2 && xml.LocalName() == "row") {
        part.AppendRows(edit->Rebuilt(*editRow, raw, cells, walk.Prefix(), formulasGone));
        edit.reset();
        rows.Take();
      } else {
        edit->Add(walk, &nextColumn);
      }
      continue;
    }
    if (start && depth == 2 && xml.LocalName() == "row") {
      const uint32_t number = walk.RowNumber(lastRow);
      lastRow = number;
      nextColumn = 0;
      WriteRowsBefore(rows, number, cells, walk.Prefix(), &part, package, entry.name);
      if (write.cleared) continue;
      const XlsxRowWrite* row = rows.Peek();
      if (row && row->number == number) {
        part.AppendRows(before);
        edit = std::make_unique<RowEdit>(xml, token, number);
        editRow = row;
        if (edit->SelfClosing()) {
          part.AppendRows(edit->Rebuilt(*row, std::string_view(), cells, walk.Prefix(), formulasGone));
          edit.reset();
          rows.Take();
        }
      } else {
        part.AppendRows(raw);
        cells.NoteRow(number);
      }
      CheckBounds(package, entry.name, cells);
      continue;
    }
    if (write.cleared) {
      if (start && xml.LocalName() == "f") *formulasGone = true;
      continue;
    }
    // A row that stays: its cells count for the bounds.
    if (start && depth == 3 && xml.LocalName() == "c" && walk.Parents().back() == "row") {
      cellColumn = walk.CellColumn(lastRow, &nextColumn);
      cells.Note(lastRow, cellColumn, false);
      inKeptCell = !xml.SelfClosing();
    } else if (start && depth == 4 && inKeptCell && (xml.LocalName() == "v" || xml.LocalName() == "is")) {
      cells.Note(lastRow, cellColumn, true);
      CheckBounds(package, entry.name, cells);
    } else if (end && depth == 3 && xml.LocalName() == "c") {
      inKeptCell = false;
    }
    part.AppendRows(raw);
  }
  hold(&part.tail, xml.Raw());
  WriteRowsBefore(rows, UINT64_MAX, cells, walk.Prefix(), &part, package, entry.name);
  CheckBounds(package, entry.name, cells);
  if (merge.text && write.cleared) merge.text->erase(merge.begin, merge.end - merge.begin);
  if (dimension.text) {
    // Both in one text: the merged cells stood before it or after it.
    size_t at = dimension.begin;
    if (write.cleared && merge.text == dimension.text && merge.end <= dimension.begin) at -= merge.end - merge.begin;
    dimension.text->replace(at, dimension.end - dimension.begin,
                            DimensionText(walk.Prefix(), cells.LastRow(), cells.LastColumn()));
  }
  return part;
}

// A new sheet's text: its rows go through a scratch file.
PartText WriteNewSheetText(const XlsxPackage& package, const XlsxSheetWrite& write, CellWriter& cells) {
  PartText part;
  RowsToWrite rows(write);
  WriteRowsBefore(rows, UINT64_MAX, cells, std::string(), &part, package, write.name);
  part.head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" +
              std::string(kMainNamespace) + "\" xmlns:r=\"" + kRelNamespace + "\">" +
              DimensionText(std::string(), cells.LastRow(), cells.LastColumn()) + "<sheetData>";
  part.tail = "</sheetData></worksheet>";
  return part;
}

// Adds the new sheet to the workbook part; gives the new sheet's part.
std::string AddSheet(const XlsxPackage& package, TreePart& workbook, PackageParts& parts, const std::string& name,
                     std::set<std::string>* taken) {
  std::string part;
  for (int n = 1;; ++n) {
    part = ResolvePartTarget(package.WorkbookPart(), "worksheets/sheet" + std::to_string(n) + ".xml");
    if (package.EntryOf(part).empty() && !taken->count(Lower(part))) break;
  }
  taken->insert(Lower(part));
  const std::string id = parts.AddRelationship(parts.RelType(kWorksheetType), part);
  parts.AddOverride(part, kWorksheetContent);

  pugi::xml_node root = Root(workbook.Doc());
  std::string relPrefix;
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string n = a.name();
    const std::string v = a.value();
    if (n.rfind("xmlns:", 0) == 0 && (v == kRelNamespace || v == kStrictRelNamespace)) relPrefix = n.substr(6);
  }
  if (relPrefix.empty()) {
    relPrefix = "r";
    for (int n = 1; root.attribute(("xmlns:" + relPrefix).c_str()); ++n) relPrefix = "r" + std::to_string(n);
    root.append_attribute(("xmlns:" + relPrefix).c_str()) = kRelNamespace;
  }
  pugi::xml_node sheets = Child(root, "sheets");
  if (!sheets) throw package.Damaged("workbook without sheets");
  unsigned highest = 0;
  for (pugi::xml_node s : sheets.children()) highest = std::max(highest, s.attribute("sheetId").as_uint());
  pugi::xml_node sheet = sheets.append_child((PrefixOf(sheets) + "sheet").c_str());
  sheet.append_attribute("name") = name.c_str();
  sheet.append_attribute("sheetId") = highest + 1;
  sheet.append_attribute((relPrefix + ":id").c_str()) = id.c_str();
  workbook.MarkChanged();
  return part;
}

// Formulas are calculated anew when the workbook is next opened.
void CalculateOnLoad(TreePart& workbook) {
  pugi::xml_node root = Root(workbook.Doc());
  pugi::xml_node calc = Child(root, "calcPr");
  if (!calc) {
    pugi::xml_node after;
    for (const char* b : {"sheets", "functionGroups", "externalReferences", "definedNames"}) {
      if (pugi::xml_node n = Child(root, b)) after = n;
    }
    if (!after) return;
    calc = root.insert_child_after((PrefixOf(root) + "calcPr").c_str(), after);
  }
  pugi::xml_attribute full = calc.attribute("fullCalcOnLoad");
  const std::string v = full.value();
  if (full && (v == "1" || v == "true")) return;
  if (!full) full = calc.append_attribute("fullCalcOnLoad");
  full = "1";
  workbook.MarkChanged();
}

// libzip's failure; a write the system refused (a full disk) keeps the
// system's errno, so that the operator is told its reason.
DbException ZipError(const XlsxPackage& package, const char* what, zip_error_t* error) {
  const int err = zip_error_code_zip(error) == ZIP_ER_WRITE && zip_error_system_type(error) == ZIP_ET_SYS
                      ? zip_error_code_system(error)
                      : 0;
  return DbException(
      err != 0 ? ClassifySystemError(err) : DbErrorKind::kOther, "State:HY000,Native:0,Origin:[Excel]",
      std::string("Cannot write the workbook (") + what + ": " + zip_error_strerror(error) + "): " + package.Path(), 0,
      err);
}

// A part's text as the archive reads it: its head, its rows from their
// scratch file, its tail.
class PartSource {
 public:
  explicit PartSource(PartText& text) : m_text(text) {}

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<PartSource*>(state)->Run(data, length, command);
  }

 private:
  zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    const uint64_t size = m_text.Size();
    switch (command) {
      case ZIP_SOURCE_OPEN:
        m_at = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        char* out = static_cast<char*>(data);
        uint64_t done = 0;
        try {
          while (done < length && m_at < size) {
            const uint64_t rows = m_text.rows ? m_text.rows->Size() : 0;
            const uint64_t want = length - done;
            uint64_t n = 0;
            if (m_at < m_text.head.size()) {
              n = std::min<uint64_t>(want, m_text.head.size() - m_at);
              std::memcpy(out + done, m_text.head.data() + m_at, n);
            } else if (m_at < m_text.head.size() + rows) {
              const uint64_t at = m_at - m_text.head.size();
              n = m_text.rows->ReadAt(at, out + done, std::min<uint64_t>(want, rows - at));
              if (n == 0) throw ScratchFolderError(EIO, "Cannot read");
            } else {
              const uint64_t at = m_at - m_text.head.size() - rows;
              n = std::min<uint64_t>(want, m_text.tail.size() - at);
              std::memcpy(out + done, m_text.tail.data() + at, n);
            }
            done += n;
            m_at += n;
          }
        } catch (const DbException&) {
          m_failure = std::current_exception();
          zip_error_set(&m_error, ZIP_ER_READ, EIO);
          return -1;
        }
        return static_cast<zip_int64_t>(done);
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = size;
        st->mtime = std::time(nullptr);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
      }
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t at = zip_source_seek_compute_offset(m_at, size, data, length, &m_error);
        if (at < 0) return -1;
        m_at = static_cast<uint64_t>(at);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(m_at);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  PartText& m_text;
  uint64_t m_at = 0;
  zip_error_t m_error{};
  std::exception_ptr m_failure;  // why the text could not be read (its scratch file's folder)

 public:
  const std::exception_ptr& Failure() const { return m_failure; }
};

// The archive written into an open file from its start, as libzip writes
// it (it may go back to finish an entry's header).
class FileTarget {
 public:
  explicit FileTarget(int fd) : m_fd(fd) {}

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<FileTarget*>(state)->Run(data, length, command);
  }

 private:
  zip_int64_t Fail(int err) {
    m_failed = true;
    zip_error_set(&m_error, ZIP_ER_WRITE, err);
    return -1;
  }

  zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_BEGIN_WRITE:
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
        if (::ftruncate(m_fd, 0) != 0) return Fail(errno);
        m_at = m_size = 0;
        return 0;
      case ZIP_SOURCE_WRITE: {
        const char* in = static_cast<const char*>(data);
        zip_uint64_t done = 0;
        while (done < length) {
          const ssize_t n = ::pwrite(m_fd, in + done, length - done, static_cast<off_t>(m_at + done));
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) return Fail(n < 0 ? errno : EIO);
          done += static_cast<zip_uint64_t>(n);
        }
        m_at += done;
        m_size = std::max(m_size, m_at);
        return static_cast<zip_int64_t>(done);
      }
      case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t at = zip_source_seek_compute_offset(m_at, m_size, data, length, &m_error);
        if (at < 0) return -1;
        m_at = static_cast<uint64_t>(at);
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(m_at);
      case ZIP_SOURCE_COMMIT_WRITE:
        return 0;
      // Nothing is read: the archive is made anew.
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_READ:
        return 0;
      case ZIP_SOURCE_SEEK:
        return 0;
      case ZIP_SOURCE_TELL:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = 0;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                              ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
      default:
        zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  int m_fd;
  uint64_t m_at = 0, m_size = 0;
  zip_error_t m_error{};
  bool m_failed = false;

 public:
  // A write into the file failed (the archive then fails for it).
  bool Failed() const { return m_failed; }
};

// Why the archive's entry cannot be read through as it is copied (its data
// as stored); empty when it can.
std::string UnreadableEntry(zip_t* archive, zip_uint64_t index) {
  zip_error_clear(archive);
  zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
  if (!file) return zip_error_strerror(zip_get_error(archive));
  std::string buffer(size_t{1} << 16, '\0');
  zip_int64_t n = 0;
  while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0) {
  }
  const std::string why = n < 0 ? zip_error_strerror(zip_file_get_error(file)) : std::string();
  zip_fclose(file);
  return why;
}

// Writes the package with the parts replaced, removed and added, every
// other entry copied as it is, into the file.
void WritePackage(const XlsxPackage& package, std::map<std::string, PartText>& replaced,
                  const std::set<std::string>& removed, std::vector<std::pair<std::string, PartText>>& added, int fd) {
  zip_error_t error;
  zip_error_init(&error);
  FileTarget target(fd);
  zip_source_t* file = zip_source_function_create(&FileTarget::Callback, &target, &error);
  if (!file) throw ZipError(package, "file", &error);
  zip_t* out = zip_open_from_source(file, ZIP_TRUNCATE, &error);
  if (!out) {
    zip_source_free(file);
    throw ZipError(package, "archive", &error);
  }
  // The parts' sources read their texts until the archive is closed.
  std::vector<std::unique_ptr<PartSource>> sources;
  auto fail = [&](const char* what) {
    const DbException e = ZipError(package, what, zip_get_error(out));
    zip_discard(out);
    return e;
  };
  auto addPart = [&](const std::string& name, PartText& text) {
    sources.push_back(std::make_unique<PartSource>(text));
    zip_source_t* source = zip_source_function(out, &PartSource::Callback, sources.back().get());
    if (!source) throw fail("part");
    const zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw fail("part");
    }
    // zlib's own default level, as the writer of new workbooks uses: libzip's
    // default is the slowest (9), which takes twice as long for a large sheet.
    zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel);
  };
  // An entry of the workbook that cannot be copied is the workbook's damage.
  auto damaged = [&](const std::string& name, const std::string& why) {
    zip_discard(out);
    return package.Damaged("the part " + name + " cannot be read: " + why);
  };
  zip_t* in = package.Archive();
  const zip_int64_t count = zip_get_num_entries(in, 0);
  std::vector<std::pair<zip_uint64_t, std::string>> copied;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(in, static_cast<zip_uint64_t>(i), 0);
    if (!raw) continue;
    const std::string name = raw;
    if (removed.count(name)) continue;
    const auto replacement = replaced.find(name);
    if (replacement != replaced.end()) {
      addPart(name, replacement->second);
    } else if (!name.empty() && name.back() == '/') {
      if (zip_dir_add(out, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) throw fail("folder");
    } else {
      zip_source_t* source = zip_source_zip(out, in, static_cast<zip_uint64_t>(i), 0, 0, -1);
      if (!source) throw damaged(name, zip_error_strerror(zip_get_error(out)));
      if (zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        throw fail("copy");
      }
      copied.emplace_back(static_cast<zip_uint64_t>(i), name);
    }
  }
  for (auto& [name, text] : added) addPart(name, text);
  if (zip_close(out) == 0) return;
  // Why: a write into the file (a full disk), a part's scratch file, or an
  // entry copied from the workbook that its archive cannot give.
  if (target.Failed()) throw fail("close");
  for (const auto& source : sources) {
    if (source->Failure()) {
      zip_discard(out);
      std::rethrow_exception(source->Failure());
    }
  }
  for (const auto& [index, name] : copied) {
    const std::string why = UnreadableEntry(in, index);
    if (!why.empty()) throw damaged(name, why);
  }
  const DbException e =
      package.Damaged(std::string("its parts cannot be copied: ") + zip_error_strerror(zip_get_error(out)));
  zip_discard(out);
  throw e;
}

}  // namespace

void WriteXlsxUpdate(const XlsxPackage& package, const std::vector<XlsxSheetWrite>& sheets, int fd) {
  PackageParts parts(package);
  // The cell formats that the sheets use, but those of the cells of the
  // sheets written anew (which go).
  auto highestUsed = [&package, &sheets] {
    std::set<std::string> cleared;
    for (const XlsxSheetWrite& write : sheets) {
      if (write.sheet >= 0 && write.cleared) cleared.insert(package.Sheets().at(static_cast<size_t>(write.sheet)).part);
    }
    int64_t highest = -1;
    for (const XlsxSheetEntry& entry : package.Sheets()) {
      if (entry.worksheet) highest = std::max(highest, package.HighestStyle(entry, !cleared.count(entry.part)));
    }
    return highest;
  };
  DateStyles styles(package, parts, highestUsed);
  TreePart workbook(package, package.WorkbookPart(), "workbook", "workbook");
  if (!workbook.Load()) throw package.Damaged("no workbook part");

  std::map<std::string, PartText> replaced;  // by archive entry
  std::vector<std::pair<std::string, PartText>> added;
  std::set<std::string> taken;
  bool formulasGone = false;
  for (const XlsxSheetWrite& write : sheets) {
    if (write.sheet >= 0) {
      const XlsxSheetEntry& entry = package.Sheets().at(static_cast<size_t>(write.sheet));
      if (!entry.worksheet) throw DbException::Logic("Not a worksheet: " + entry.name);
      CellWriter sheetCells(package, styles);
      replaced[entry.part] = WriteSheetText(package, entry, write, sheetCells, &formulasGone);
      continue;
    }
    CellWriter sheetCells(package, styles);
    added.emplace_back(AddSheet(package, workbook, parts, write.name, &taken),
                       WriteNewSheetText(package, write, sheetCells));
  }
  std::set<std::string> removed;
  if (formulasGone) {
    const std::string chain = parts.RemoveRelated("/calcChain");
    if (!chain.empty()) removed.insert(chain);
  }
  CalculateOnLoad(workbook);

  std::map<std::string, std::string> trees;
  if (workbook.Changed()) trees[workbook.Entry()] = workbook.Text();
  styles.Collect(&trees);
  parts.Collect(&trees);
  for (auto& [entry, text] : trees) {
    // Parts made here (a styles part) are added, not replaced.
    if (package.EntryOf(entry).empty()) {
      added.emplace_back(entry, PartText{std::move(text), nullptr, std::string()});
    } else {
      replaced[entry] = PartText{std::move(text), nullptr, std::string()};
    }
  }
  WritePackage(package, replaced, removed, added, fd);
}

}  // namespace qel
