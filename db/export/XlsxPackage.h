// An .xlsx workbook as the package of parts it is (libzip): its sheets by
// name and part, and the cells of one sheet at a time. Sheets are read by a
// streaming scanner within bounds (the widest and longest score table the
// export reads back), never sized from what the file claims; a sheet beyond
// them is refused with a message, a damaged workbook gives a clear error.
// Parts are read by their structure: a part that is not what the workbook
// says it is, and a workbook whose sheets share one part, are refused.
// The archive stays open as long as the object, so that the writer of a
// changed workbook (XlsxUpdate.h) copies the parts it leaves alone.
//
// Thread contract: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/DbException.h"
#include "db/DbValue.h"

struct zip;

namespace qel {

// The bounds of a sheet that is read: rows, columns holding values, and
// cells (the rows times the widest row, and the cell elements written).
inline constexpr size_t kXlsxMaxRows = 65536;
inline constexpr size_t kXlsxMaxColumns = 256;
inline constexpr size_t kXlsxMaxCells = size_t{1} << 20;
// The largest part whose text is read (a sheet, the shared strings), and
// the largest held as a tree (workbook, relationships, styles).
inline constexpr size_t kXlsxMaxPartBytes = size_t{64} << 20;
inline constexpr size_t kXlsxMaxTreeBytes = size_t{16} << 20;

// Whether a sheet is within those bounds: its last row, its widest row
// (the highest column of a cell with a value, 1-based), its cell elements
// and the bytes of its text.
bool XlsxSheetFits(uint64_t lastRow, uint64_t widest, uint64_t cells, uint64_t bytes);
// The refusal of a table whose sheet would be past them: nothing of the
// workbook is written.
DbException XlsxSheetTooLarge(const std::string& path, const std::string& sheetName);

struct XlsxSheetEntry {
  std::string name;
  std::string part;        // its entry in the archive
  bool worksheet = false;  // false: a chart sheet or another kind, which holds no table
};

struct XlsxSheet {
  std::string name;
  std::vector<std::vector<DbValue>> rows;  // row 1 first; rows may differ in length
};

// Where a cell stands in its sheet's text.
struct XlsxCellPlace {
  uint32_t column = 0;  // 0-based
  int32_t style = -1;   // its style index, -1 for none
  bool formula = false;
  size_t begin = 0, end = 0;
};

// Where a row stands: [begin, end) the whole element, [contentBegin,
// contentEnd) what lies between its tags (empty for "<row/>"), [spansBegin,
// spansEnd) its attribute "spans" with the blank before it (empty when it
// has none).
struct XlsxRowPlace {
  uint32_t number = 0;  // 1-based
  size_t begin = 0, contentBegin = 0, contentEnd = 0, end = 0;
  size_t spansBegin = 0, spansEnd = 0;
  bool selfClosing = false;
  std::vector<XlsxCellPlace> cells;
};

// The places of a sheet's text that an edit touches.
struct XlsxSheetOutline {
  std::string prefix;                 // the namespace prefix of its elements, with ':' ("" for none)
  size_t dataBegin = 0, dataEnd = 0;  // the sheetData element
  size_t dataContentBegin = 0, dataContentEnd = 0;
  bool dataSelfClosing = false;
  bool hasDimension = false;
  size_t dimensionBegin = 0, dimensionEnd = 0;
  bool hasMergeCells = false;
  size_t mergeBegin = 0, mergeEnd = 0;
  bool formulas = false;    // a cell holds a formula
  uint32_t lastRow = 0;     // the highest row number (0: no row)
  uint32_t lastColumn = 0;  // the highest column of a cell, 1-based (0: no cell)
  // With rows: the highest column of a cell with a value, 1-based, and the
  // cell elements, as the bounds count them.
  uint32_t widest = 0;
  size_t cellElements = 0;
  std::vector<XlsxRowPlace> rows;  // only when asked for
};

class XlsxPackage {
 public:
  // Reads the workbook's list of sheets. Throws a DbException (kMissingFile,
  // kNoPermission, or kOther for a file that is no workbook).
  explicit XlsxPackage(const std::string& path);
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

  // The cells of worksheet i, within the bounds. Throws a DbException.
  XlsxSheet ReadSheet(size_t index) const;
  // The outline of a worksheet's text; with rows (within the bounds, as
  // ReadSheet) when asked. Throws a DbException.
  XlsxSheetOutline Outline(const std::string& sheetName, const std::string& text, bool withRows) const;

  // The size of a part's text; 0 when the archive lacks it.
  uint64_t PartSize(const std::string& name) const;
  // The bytes of a part; nothing when the archive lacks it. Throws a
  // DbException when it is larger than the limit or cannot be read.
  std::optional<std::string> ReadPart(const std::string& name, size_t limit = kXlsxMaxPartBytes) const;
  // The text of a worksheet part with the content of its sheetData left
  // out (an element "<sheetData ...></sheetData>" stands in its place), read
  // as it streams from the archive: however many cells the sheet holds, they
  // are passed over, never held. formulas tells whether one of them held a
  // formula. Nothing when the archive lacks the part; throws a DbException
  // when what is kept is larger than a part that is read, or is no XML.
  std::optional<std::string> ReadSheetShell(const std::string& name, bool* formulas) const;
  // The highest index of a cell format (of the styles' cellXfs) that a
  // worksheet part's cells, rows and columns use; -1 for none. Without
  // cells, those of its sheetData are left out (a sheet written anew loses
  // them). Read as it streams from the archive. Throws a DbException.
  int64_t HighestStyle(const std::string& part, bool withCells) const;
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

  std::string m_path;
  struct zip* m_zip = nullptr;
  std::string m_workbookPart;
  std::vector<XlsxSheetEntry> m_sheets;
  bool m_date1904 = false;
  mutable bool m_stylesLoaded = false;
  mutable std::vector<bool> m_dateStyles;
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

// A cell's text as a workbook carries it: the characters XML cannot carry
// as they are (control characters but tab and line feed, so a carriage
// return too, which XML readers turn into a line feed; U+FFFE, U+FFFF)
// written "_x0001_", and the "_" that begins what would read as such an
// escape written "_x005F_", so that the text reads back as it was.
std::string XlsxEncodeText(const std::string& text);
// The text of a cell as written: each "_xHHHH_" read as its character.
std::string XlsxDecodeText(const std::string& text);

}  // namespace qel
