// Score tables written to a file: one row per score, the testee and
// assessment columns, then one column per score variable; as text with "|"
// between values, an Excel workbook, a dBase table, or an Excel workbook
// from a template with a "norm" row. One score comes from the score
// dialog's document, many from the stored scores of a list of testees.
//
// Thread contract: user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Progress.h"

namespace qel {

class CExpModelTask;
class CRsOdbcExport;
class CScoreDocument;
class IScoreStore;

enum class ScoreExportType : int { kTableBitmap = 0, kTableText = 1, kText = 2, kExcel = 3, kDbase = 4 };

// Longest file title (no folder, no extension) of a type, in characters:
// 256 for the table views and Excel (whose sheet takes as much of the title
// as a sheet name holds), 31 for text, 8 for dBase; graphs: 256 for the
// bitmap, 0 otherwise.
int MaxExportTitleLength(ScoreExportType type, bool graph);
// ".bmp", ".txt", ".xlsx", ".dbf"; graphs only ".bmp".
std::string ExportExtension(ScoreExportType type, bool graph);
// The proposed file title: "T_<task>" for many testees, "S_<task>" for a
// score table, "Line_"/"Z_" for graphs, "Table_<task>" (+"_series").
std::string ExportDefaultName(ScoreExportType type, bool graph, bool normCurve, bool seriesView, int testees,
                              const std::string& task);
// The message for a title that is too long, empty when it fits.
std::string CheckExportTitle(const std::string& path, ScoreExportType type, bool graph);
// The file chooser's filter of the type ("<description>|<pattern>", the
// file type the export writes); graphs: the bitmap's for type 0, empty
// otherwise.
std::string ExportFileFilter(ScoreExportType type, bool graph);
// The program's help text of the export dialog: the table export's or the
// graph export's, in the language (2 Dutch, 3 Italian, else English).
uint32_t ScoreExportHelpTextId(bool graph, int language);

struct ScoreExportOptions {
  bool dataOnly = false;       // no heading line (text)
  bool append = false;         // append to an existing text file
  bool noTesteeName = false;   // first name and surname left empty
  bool testerColumns = false;  // TesterId, TFname, TSname
};

// The rows of one score: its columns defined (when asked) and created, then
// the row; false when nothing could be written.
bool WriteScoreTable(CRsOdbcExport& rs, const CScoreDocument& score, const ScoreExportOptions& options,
                     bool defineColumns, const std::string& table = std::string());
// The "norm" row of a template: the norm value of every shown Z variable;
// true when the row was written with at least one.
bool WriteNormRow(CRsOdbcExport& rs, const CScoreDocument& score, const std::string& table = std::string());
// The stored scores of the testees (in list order) for the model and task,
// each row written as its score is read (none is held). Reports each
// testee whose scores are counted and each row written to progress; false
// when progress says to stop. The task is read from the store unless the
// caller has read it (`readTask`).
bool WriteScoreList(CRsOdbcExport& rs, IScoreStore& store, const std::vector<std::string>& testees,
                    const std::string& model, const std::string& task, const ScoreExportOptions& options,
                    const ProgressReport& progress = {}, const CExpModelTask* readTask = nullptr);

// Where the rows come from: one score or a list.
struct ScoreExportSource {
  const CScoreDocument* score = nullptr;
  IScoreStore* store = nullptr;
  std::vector<std::string> testees;
  std::string model, task;
  // The variable columns: those of the score, or the task's score
  // variables (0 when the task cannot be read).
  int VariableCount() const;
  // Every column of the table: the testee and assessment columns, the
  // tester's when the options ask for them (and a single score has a
  // tester), the variables (as many as given).
  int ColumnCount(const ScoreExportOptions& options) const;
  int ColumnCount(const ScoreExportOptions& options, int variables) const;
};

// The columns of a score table of that many variables.
int ScoreTableColumns(int variables, bool testerColumns);

// The most variables the Excel and dBase choices take.
inline constexpr int kMaxExportVariables = 240;

// Whether a score table of that many variables and columns fits the
// type's file, so that the type is offered: text takes any; Excel at most
// 240 variables; dBase also at most 255 fields, which an audited table's
// tester columns can pass.
bool ScoreTableFits(ScoreExportType type, int variables, int columns);

// A stored template workbook of a task in a language (the Language
// setting: 0 default, 1 English, 2 Dutch, 3 Italian): found, none stored,
// the store could not be read (reason: why, in words; nothing told yet), or
// there is no store to read (no norms file could be opened).
class IScoreTemplates {
 public:
  virtual ~IScoreTemplates() = default;
  enum class Result { kFound, kMissing, kError, kNoStore };
  virtual Result ReadTemplate(const std::string& task, int language, std::string* bytes, std::string* reason) = 0;
};

// The file of a score table (types text, Excel, dBase; the table views are
// the score dialog's list's own files, core/ui/ListCtrlQel.h). Every file
// is written beside its target and renamed into place only when complete;
// a file that no new file may replace (one of another account, which the
// user may still append to) is refused before anything is done, in words
// that say whose file it is and what to do; rows
// appended are added to the file itself when all are made, under its lock
// (db/export/ExportConnections.h). An export that fails for any reason (a
// task the project no longer holds, a variable without a name, a full
// disk) leaves the target as it was, appended to or not, makes no file
// where none was and leaves nothing beside it; it gives false, and the
// operator is told, naming the file and what became of it (a full disk in
// words). The rows of a list are reported to progress; when it says to
// stop, the target stays as it was and nothing is left beside it (false,
// nothing told).
bool ExportScoreTable(ScoreExportType type, const std::string& path, const ScoreExportSource& source,
                      const ScoreExportOptions& options, const ProgressReport& progress = {});
// An Excel workbook from the task's template in the language: where no file
// is, the template is written beside the path, its task's sheet filled with
// the rows and the "norm" row, and the workbook put in place when complete;
// an existing file is filled only when it is a workbook with the task's
// sheet, never written over (with no store of templates, the existing file
// is filled as it is). A template missing for the language names the
// language ("Default", "English", "Dutch", "Italian"); a stored template
// that is no workbook the program can fill (damaged, or an Excel 97-2000
// file) is told so, and so is a store that cannot be read, in one message
// with its reason. An existing file that no new file may replace is
// refused as ExportScoreTable refuses it. A failure leaves the path as it
// was (no file where none was) and is told, naming the file.
bool ExportScoreTemplate(const std::string& path, const CScoreDocument& score, const ScoreExportOptions& options,
                         IScoreTemplates* templates, int language);

}  // namespace qel
