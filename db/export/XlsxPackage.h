// An .xlsx workbook as the package of parts it is (libzip): its sheets by
// name and part, and the rows of one sheet at a time. A sheet is read as it
// streams from the archive, a row at a time, never held whole: however many
// rows and columns the program wrote, it is read in little memory. Only
// rows and columns past a score table's are refused, with a message; the
// file's claims size nothing, and a damaged workbook gives a clear error.
// Parts are read by their structure: a part that is not what the workbook
// says it is, and a workbook whose sheets share one part, are refused.
// The archive stays open as long as the object, so that the writer of a
// changed workbook (XlsxUpdate.h) copies the parts it leaves alone.
//
// Thread contract: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/DbException.h"
#include "db/DbValue.h"
#include "db/export/XmlScanner.h"

struct zip;
struct zip_file;

namespace qel {

// The bounds of a score table's sheet, as the Excel 97-2000 workbooks the
// tables are written for have them: its rows, and its columns holding values.
inline constexpr size_t kXlsxMaxRows = 65536;
inline constexpr size_t kXlsxMaxColumns = 256;
// What is held in memory while a workbook is read or written: one piece of
// a sheet's markup at a time (a tag, or a cell's text with its escapes: far
// above the 32,767 characters a cell holds); what surrounds a sheet's
// cells, kept while the sheet is written; the shared strings; and the
// parts held as a tree (workbook, relationships, styles).
inline constexpr size_t kXlsxMaxTokenBytes = size_t{16} << 20;
inline constexpr size_t kXlsxMaxHeldBytes = size_t{64} << 20;
inline constexpr size_t kXlsxMaxTreeBytes = size_t{16} << 20;

// Whether a sheet is within the bounds: its last row, and its widest row
// (the highest column of a cell with a value, 1-based).
bool XlsxSheetFits(uint64_t lastRow, uint64_t widest);
// The refusal of a table whose sheet would be past them: nothing of the
// workbook is written.
DbException XlsxSheetTooLarge(const std::string& path, const std::string& sheetName);

// The most characters a cell's text holds.
inline constexpr size_t kXlsxMaxCellText = 32767;
// Whether the text fits a cell, counted in characters as the cell shows
// them (a text that is not valid UTF-8 as Windows-1252, a character a byte).
bool XlsxTextFits(const std::string& text);
// The refusal of a text longer than a cell holds: nothing of the workbook is written.
DbException XlsxTextTooLong(const std::string& path);

// How a date goes into a cell of a workbook of that date system: a serial
// (days from the system's start, the time of day their fraction) shown
// through a date format, with the time when it has one. A date before the
// first day that a serial holds (1900-01-01; 1904-01-02 in the 1904 system)
// goes as the text that format shows ("1899-12-31", "1850-06-01 10:30:00"):
// readers take a serial below 1 for a time of day, and one below 0 a day off.
struct XlsxDate {
  double serial = 0.0;
  bool withTime = false;
  std::string text;  // the date as text; empty: the serial
};
// False for a date that cannot be split into its parts (no value).
bool XlsxDateOf(const QelDateTime& date, bool date1904, XlsxDate* out);

struct XlsxSheetEntry {
  std::string name;
  std::string part;        // its entry in the archive
  bool worksheet = false;  // false: a chart sheet or another kind, which holds no table
};

// One row of a sheet: its number (1-based) and its cells that hold a value,
// by column (0-based), in the order written.
struct XlsxRow {
  uint32_t number = 0;
  std::vector<std::pair<uint32_t, DbValue>> cells;
};

class XlsxPackage {
 public:
  // Reads the workbook's list of sheets. Throws a DbException (kMissingFile,
  // kNoPermission, or kOther for a file that is no workbook). shownPath:
  // the file that messages name (a workbook made for it in a scratch file),
  // when not the path.
  explicit XlsxPackage(const std::string& path, const std::string& shownPath = std::string());
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  const std::string& Path() const { return m_path; }
  const std::vector<XlsxSheetEntry>& Sheets() const { return m_sheets; }
  const std::string& WorkbookPart() const { return m_workbookPart; }
  // The relationships part of the workbook part.
  std::string WorkbookRelsPart() const;
  // The part the workbook relates to by the type ("/styles",
  // "/sharedStrings", ...); empty when there is none.
  std::string RelatedPart(const char* typeSuffix) const;
  // Dates count from 1904 instead of 1900.
  bool Date1904() const { return m_date1904; }

  // The bytes of a part; nothing when the archive lacks it. Throws a
  // DbException when it is larger than the limit or cannot be read.
  std::optional<std::string> ReadPart(const std::string& name, size_t limit = kXlsxMaxHeldBytes) const;
  // The highest index of a cell format (of the styles' cellXfs) that a
  // worksheet's cells, rows and columns use; -1 for none. Without cells,
  // those of its sheetData are left out (a sheet written anew loses them).
  // Read as it streams from the archive. Throws a DbException.
  int64_t HighestStyle(const XlsxSheetEntry& sheet, bool withCells) const;
  // Whether cells of the cell format show dates.
  bool IsDateStyle(int32_t style) const;
  // The text of the shared string; the shared strings are read when one is
  // first asked for. Throws a DbException for one the workbook lacks.
  const std::string& SharedString(uint64_t index) const;
  // The archive's entry of a part, compared without regard to letter case
  // (part names are not case-sensitive); empty when there is none.
  std::string EntryOf(const std::string& part) const;
  struct zip* Archive() const {
    return m_zip;
  }

  DbException Damaged(const std::string& what) const;
  DbException TooLarge(const std::string& sheetName) const;

 private:
  void LoadStyles() const;
  void LoadSharedStrings() const;

  std::string m_path;
  struct zip* m_zip = nullptr;
  std::string m_workbookPart;
  std::vector<XlsxSheetEntry> m_sheets;
  bool m_date1904 = false;
  mutable bool m_stylesLoaded = false;
  mutable std::vector<bool> m_dateStyles;
  mutable bool m_sharedLoaded = false;
  mutable std::vector<std::string> m_shared;
};

// A worksheet's text as it streams from the archive, read by its structure,
// a token at a time: its root must be a worksheet, its rows are the
// children of its first sheetData that is a child of the root, and their
// cells are the children of the rows. Nothing is held beyond the token.
class XlsxSheetWalk {
 public:
  // Throws a DbException when the part cannot be read.
  XlsxSheetWalk(const XlsxPackage& package, const XlsxSheetEntry& sheet);
  ~XlsxSheetWalk();
  XlsxSheetWalk(const XlsxSheetWalk&) = delete;
  XlsxSheetWalk& operator=(const XlsxSheetWalk&) = delete;

  // Moves to the next token; false at the end of the text. Throws a
  // DbException for a part that is no worksheet, no XML, or that ends
  // before its elements do or lacks its sheetData.
  bool Next();
  const XmlScanner& Xml() const { return m_xml; }
  // The character data of the token, references replaced. Throws a
  // DbException for a reference that XML does not define ("&ge;").
  std::string Text() const;
  // The local names of the elements the token stands in, from the root (a
  // tag's own element is not among them): Depth() is a tag's depth, 0 for
  // the root.
  const std::vector<std::string>& Parents() const { return m_open; }
  size_t Depth() const { return m_open.size(); }
  // The token stands within the sheetData's content; or it is the
  // sheetData's start or end tag.
  bool InData() const { return m_inData; }
  bool DataTag() const { return m_dataTag; }
  // The namespace prefix of the sheetData's name, with its ':' ("" for none).
  const std::string& Prefix() const { return m_prefix; }
  // "Not a workbook that can be read (sheet <name>: <what>)".
  DbException Damaged(const std::string& what) const;

  // Of a row's start tag: its number, the one after last when it names
  // none. Throws a DbException for no number, or one not above last.
  uint32_t RowNumber(uint32_t last) const;
  // Of a cell's start tag in the row: its column (0-based), the one in next
  // when it names none; next becomes the column after it. Throws a
  // DbException for a reference to another row, or a column before next (a
  // cell that repeats one before it or goes back, which readers would show
  // in place of the one before).
  uint32_t CellColumn(uint32_t row, uint32_t* next) const;
  // Of a cell's start tag: its style index, -1 for none. Throws a DbException.
  int32_t CellStyle() const;

 private:
  const XlsxPackage& m_package;
  std::string m_name;
  zip_file* m_file = nullptr;
  XmlScanner m_xml;
  std::vector<std::string> m_open;
  bool m_push = false;  // the token before opened an element, which it names
  std::string m_pushed;
  bool m_sawRoot = false, m_sawData = false, m_inData = false, m_dataTag = false;
  std::string m_prefix;
};

// The rows of a worksheet as they stream from the archive, one at a time
// (in ascending order: a sheet whose rows are not is refused), each with
// its cells that hold a value. A row or a value past the bounds is refused.
class XlsxSheetReader {
 public:
  // Throws a DbException.
  XlsxSheetReader(const XlsxPackage& package, size_t index);
  // The next row element (empty rows too); false after the last. Throws a
  // DbException.
  bool Next(XlsxRow* row);

 private:
  const XlsxPackage& m_package;
  std::string m_name;
  std::unique_ptr<XlsxSheetWalk> m_walk;  // none: a sheet that is no worksheet, which has no rows
  uint32_t m_lastRow = 0;
};

// The part that a relationship's target names, from the part that holds
// the relationship ("xl/workbook.xml" and "worksheets/sheet1.xml" give
// "xl/worksheets/sheet1.xml"; "/xl/a.xml" is absolute).
std::string ResolvePartTarget(const std::string& sourcePart, const std::string& target);
// The relationships part of a part ("xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels").
std::string RelationshipsPartOf(const std::string& part);
// The column's letters (0 gives "A", 26 "AA").
std::string XlsxColumnName(uint32_t column);

// A cell's text as a workbook carries it: a text that is not valid UTF-8
// read as Windows-1252 (as the program shows it), then the characters XML
// cannot carry as they are (control characters but tab and line feed, so a
// carriage return too, which XML readers turn into a line feed; U+FFFE,
// U+FFFF) written "_x0001_", and the "_" that begins what would read as
// such an escape written "_x005F_", so that the text reads back as it is
// shown. Whatever the bytes, the result is text that XML carries.
std::string XlsxEncodeText(const std::string& text);
// The text of a cell as written: each "_xHHHH_" read as its character.
std::string XlsxDecodeText(const std::string& text);

}  // namespace qel
