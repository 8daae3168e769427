// The Excel target: one .xlsx workbook whose worksheets are its tables.
// Opening reads the list of sheets; a sheet's cells are read when a query,
// an insert or an update first needs them (within the reader's bounds).
// When the connection closes after a change, the workbook is written anew
// beside the old one and put in its place:
// - a workbook that existed changes only in the sheets written: a dropped
//   and created table replaces its sheet's cells (the sheet keeps its
//   column widths, drawings and other settings), inserted rows follow the
//   sheet's last row, a new table is a new sheet; every other part of the
//   workbook (other sheets, charts, drawings, formats) stays as it was;
// - a new workbook is written with libxlsxwriter, a row at a time.
// A dropped table of an existing workbook leaves its sheet there, empty.
// Inserted rows wait in a scratch file, not in memory, until the workbook
// is written (or until a query or an update of their table reads them
// back), so that a table of many rows is never held whole. A table whose
// sheet would be past the reader's bounds is refused, the workbook left as
// it was.
//
// Thread contract: one thread.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/DbDriver.h"

namespace qel {

// The longest sheet name.
inline constexpr size_t kExcelSheetNameLength = 31;
// Rows whose values decide the type of a column read from a sheet.
inline constexpr size_t kExcelScanRows = 8;

// Whether Excel takes the name for a sheet.
bool IsValidSheetName(const std::string& name);

class ExcelRowSpool;
class XlsxPackage;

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
  struct Sheet {
    std::string name;
    int source = -1;                             // the workbook's sheet (index in its package); -1 for a new one
    bool loaded = false;                         // its cells are read
    bool dropped = false;                        // dropped and not created again: no table
    bool cleared = false;                        // its cells in the workbook give way to this table's
    size_t fileRows = 0;                         // rows after the header that the workbook holds
    std::map<size_t, std::set<size_t>> changed;  // the workbook's rows changed (index in rows): their columns
    std::vector<DbValue> header;                 // the first row as it stands (the names of a created sheet)
    std::vector<DbColumnDef> columns;
    std::vector<std::vector<DbValue>> rows;
    std::unique_ptr<ExcelRowSpool> spool;  // inserted rows that follow those of rows
  };

  // The table of the name (not loaded yet, maybe).
  Sheet* Find(const std::string& table);
  Sheet& Loaded(Sheet& sheet);
  // The sheet with its spooled rows read back into rows.
  Sheet& Unspooled(Sheet& sheet);
  // The column of that name, in any letter case; -1 when there is none.
  // hint: where it is likely to stand (the statement's own order).
  int ColumnIndex(const Sheet& sheet, const std::string& column, size_t hint = 0) const;
  void WriteNew(int fd) const;
  void WriteUpdate(int fd) const;

  std::string m_path;
  std::unique_ptr<XlsxPackage> m_package;  // the workbook as it was opened
  std::vector<std::string> m_otherSheets;  // names of its sheets that are no tables (chart sheets)
  std::vector<Sheet> m_sheets;
  bool m_readOnly = false;
  bool m_modified = false;
};

std::unique_ptr<DbDriver> OpenExcelDriver(const DbConnectString& connect, bool readOnly);

}  // namespace qel
