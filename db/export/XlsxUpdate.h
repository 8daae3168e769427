// A changed copy of an .xlsx workbook: the sheets that were written are
// edited in their parts, new sheets are added, and every other part of the
// package (other sheets, charts, drawings, pictures, the shared strings,
// the theme) is copied byte for byte. Within a written sheet only its cells
// change: its columns' widths, drawings and other settings stay. A written
// sheet is read as it streams from the archive and its rows go through a
// scratch file on their way into the new package: however many rows it
// has and gains, no sheet is held whole.
//
// Cells are written as inline strings (XlsxEncodeText), numbers and dates.
// An empty text and a number that is not finite are a cell without value. A date is a serial
// with a date format, which is appended to the styles part when it has none
// (the styles already there keep their numbers; a cell whose style points
// past them is given a plain one, so that it never comes to show the
// date's); a date that no serial holds is its text (XlsxDateOf). A cell
// that loses its value stays, empty, so that the cells after it that carry
// no reference keep their columns. A sheet that would be past the bounds
// (XlsxSheetFits), or a text longer than a cell holds, is refused before
// anything is written; so is, as damaged, a sheet whose row repeats a
// column, goes back or names another row (readers would show another cell
// than the one written), and an entry of the archive that cannot be copied. When a written sheet loses a
// formula, the workbook's calculation chain goes (Excel rebuilds it); and
// formulas are recalculated when the workbook is next opened, so those
// that read the written cells show their new values.
//
// Thread contract: one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/DbValue.h"
#include "db/export/XlsxPackage.h"

namespace qel {

// One row written: its number (1-based) and its cells by column (0-based),
// in ascending order. A null value takes the cell's value away.
struct XlsxRowWrite {
  uint32_t number = 0;
  std::vector<std::pair<uint32_t, DbValue>> cells;
};

// What is written into one sheet.
struct XlsxSheetWrite {
  int sheet = -1;                  // the package's worksheet (index in Sheets()); -1 for a new sheet
  std::string name;                // a new sheet's name
  bool cleared = false;            // every cell of the package's sheet goes before the rows are written
  std::vector<XlsxRowWrite> rows;  // in ascending order of number
  // The rows that follow those of rows (numbered above them, in ascending
  // order), given one at a time: false when none is left. May be empty.
  std::function<bool(XlsxRowWrite*)> more;
};

// Writes the changed workbook into the open file (from its start, all it
// held goes). Throws a DbException.
void WriteXlsxUpdate(const XlsxPackage& package, const std::vector<XlsxSheetWrite>& sheets, int fd);

}  // namespace qel
