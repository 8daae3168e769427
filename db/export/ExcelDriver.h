// The Excel target: one .xlsx workbook whose worksheets are its tables.
// Opening reads the list of sheets; a sheet's header and the types of its
// columns are read when a query, an insert or an update first needs them.
// No table is held in memory: a sheet's rows are read as they stream from
// the workbook, inserted rows wait in a scratch file, and an update keeps
// only the cells it changes; a query reads the rows one at a time as it
// moves through them. A sheet of any size within a score table's bounds
// (65,536 rows, 256 columns) is read and written in little memory.
// When the connection closes after a change, the workbook is written anew
// beside the old one and put in its place:
// - a workbook that existed changes only in the sheets written: a dropped
//   and created table replaces its sheet's cells (the sheet keeps its
//   column widths, drawings and other settings), inserted rows follow the
//   sheet's last row, a new table is a new sheet; every other part of the
//   workbook (other sheets, charts, drawings, formats) stays as it was;
// - a new workbook's package (its sheets, empty, its styles and properties)
//   is made with libxlsxwriter, and the tables' cells are written into it
//   as into a workbook that existed, a row at a time: both hold the same
//   cells for the same values (XlsxUpdate.h tells how each value is kept).
// A dropped table of an existing workbook leaves its sheet there, empty.
// A table whose sheet would be past the bounds, or a text longer than a
// cell holds (counted in the characters it holds, not in their escapes), is
// refused, the workbook left as it was. Texts that are not valid UTF-8 are
// written as Windows-1252, as the program shows them. A table is the sheet
// of its name in any letter case of any script, as Excel and the workbook's
// other readers match sheet names. A target that is no regular file (a
// folder, a named pipe, a socket) is refused before it is opened.
//
// Thread contract: one thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/DbDriver.h"

namespace qel {

// The longest sheet name.
inline constexpr size_t kExcelSheetNameLength = 31;
// Rows whose values decide the type of a column read from a sheet.
inline constexpr size_t kExcelScanRows = 8;

// Whether Excel takes the name for a sheet (a text that is not valid UTF-8
// as Windows-1252): 1 to 31 characters, none of []:*?/\ or a control
// character, not beginning or ending with an apostrophe.
bool IsValidSheetName(const std::string& name);

// The sheet of a table named after a file title, one Excel takes: the
// title's first 31 characters (in UTF-8; a title that is not valid UTF-8 read
// as Windows-1252), each character a sheet name may not hold ([]:*?/\, a
// control character) as "_", and an apostrophe at either end as "_"; "Sheet1"
// for an empty title. The same title always gives the same sheet.
std::string SheetNameOfTitle(const std::string& title);

class ExcelRowSpool;
class XlsxPackage;
struct ExcelRowSource;

class ExcelDriver : public DbDriver {
 public:
  // The folder must exist; an existing workbook must be readable. A
  // read-only connection refuses every change.
  ExcelDriver(const std::string& path, bool readOnly);
  ~ExcelDriver() override;

  std::vector<DbCatalogTable> Tables() override;
  std::vector<DbCatalogColumn> Columns(const std::string& table) override;
  // The table may be named as a sheet reference ("Name$").
  std::unique_ptr<DbCursor> OpenCursor(const DbQuery& query) override;
  void Execute(const DbStatement& statement) override;
  void Close() override;

 private:
  // The rows of a table: those the workbook holds after the header (none
  // for a sheet dropped or new), then those inserted; row i with the cells
  // that updates set in changed[i] over its own.
  struct Sheet {
    std::string name;
    int source = -1;              // the workbook's sheet (index in its package); -1 for a new one
    bool loaded = false;          // its header and columns are read
    bool dropped = false;         // dropped and not created again: no table
    bool cleared = false;         // its cells in the workbook give way to this table's
    uint32_t lastRow = 0;         // the workbook's last row of the sheet (1: the header alone)
    std::vector<DbValue> header;  // the first row as it stands (the names of a created sheet)
    std::vector<DbColumnDef> columns;
    std::shared_ptr<ExcelRowSpool> spool;  // inserted rows
    std::shared_ptr<std::map<size_t, std::map<size_t, DbValue>>> changed;
    // The rows the workbook holds after the header.
    size_t FileRows() const { return source >= 0 && !cleared && lastRow > 1 ? lastRow - 1 : 0; }
  };
  class RowStream;
  class Cursor;

  // The table of the name (not loaded yet, maybe).
  Sheet* Find(const std::string& table);
  Sheet& Loaded(Sheet& sheet);
  // Where the table's rows come from as they stand now.
  ExcelRowSource SourceOf(const Sheet& sheet) const;
  void WriteNew(int fd) const;
  // Writes the tables into the package (made: one that WriteNew made, whose
  // sheets are the tables' in their order, empty).
  void WriteInto(const XlsxPackage& package, bool made, int fd) const;

  std::string m_path;
  std::shared_ptr<XlsxPackage> m_package;  // the workbook as it was opened (its rows' queries keep it)
  std::vector<std::string> m_otherSheets;  // names of its sheets that are no tables (chart sheets)
  std::vector<std::unique_ptr<Sheet>> m_sheets;
  bool m_readOnly = false;
  bool m_modified = false;
};

std::unique_ptr<DbDriver> OpenExcelDriver(const DbConnectString& connect, bool readOnly);

}  // namespace qel
