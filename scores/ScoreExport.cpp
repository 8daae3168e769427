#include "scores/ScoreExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <iterator>
#include <set>

#include "common/AtomicFile.h"
#include "common/FileErrorText.h"
#include "common/Prompt.h"
#include "common/TextEncoding.h"
#include "core/rundata/TaskRunData.h"
#include "core/text/Languages.h"
#include "db/DbDriver.h"
#include "db/DbException.h"
#include "db/NewFile.h"
#include "db/export/DbaseDriver.h"
#include "db/export/ExportConnections.h"
#include "db/export/RsOdbcExport.h"
#include "project/TesteeInfo.h"
#include "project/TesteeTexts.h"
#include "scores/ScoreDocument.h"
#include "scores/ScoreStore.h"
#include "scores/ValueFormat.h"

namespace qel {

namespace {

constexpr int kTableViewTitle = 256;
constexpr int kTableTitle = 31;
constexpr int kDbaseTitle = 8;
constexpr int kFixedScoreColumns = 13;  // TesteeId .. AssNo
constexpr int kTesterColumns = 3;
constexpr int kTextSqlType = kSqlDouble;  // every variable column is a number
constexpr int kTemplateNumberSize = 15;
constexpr int kTemplateTextSize = 240;

std::string FileTitle(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Begins a new file at path that is put in place (by Commit) only where no
// file is, as a named file beside it, and writes the bytes into it; 0, or
// the errno of the failure (EEXIST: a file is there).
int BeginNewFileOf(CFileReplacement& file, const std::string& path, const std::string& bytes) {
  std::string error;
  if (!file.Begin(path, CFileReplacement::Temp::kNamed, &error, CFileReplacement::Mode::kNewOnly)) {
    return file.ErrorNumber() != 0 ? file.ErrorNumber() : EIO;
  }
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(file.Fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

void Stop(const std::string& text) { ShowPrompt(text, "Qel", kPromptOk | kPromptIconStop); }

// The stored template named in words.
std::string TemplateOf(const std::string& task, const std::string& language) {
  return "The stored template of task \"" + task + "\" (language \"" + language + "\")";
}

// Whether the bytes are an Excel 97-2000 file (a compound document), which
// the program does not fill.
bool IsOldExcelFile(const std::string& bytes) {
  static const unsigned char kCompoundDocument[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return bytes.size() >= sizeof kCompoundDocument &&
         std::equal(std::begin(kCompoundDocument), std::end(kCompoundDocument), bytes.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

// A new file over the existing one at path: refused and told, before
// anything is done, when no new file may take its place (a file of another
// account, a folder the user may not write). Whether it was refused.
bool RefusedReplacement(const std::string& path) {
  std::string error;
  int err = 0;
  if (CanReplaceFile(path, &error, &err)) return false;
  Stop(FileNotWrittenText(path, err, error, true));
  return true;
}

// A failed export, in words.
void StopFailed(const DbException& e, const std::string& path, bool existed) {
  Stop(ExportFailureText(e, path, existed));
}

// Sets the testee, assessment and identification columns of one row.
void SetScoreIdentity(CRsOdbcExport& rs, const CTesteeInfo& testee, bool noName, const std::string& sex,
                      const std::string& pref, const QelDateTime& birth, const QelDateTime& tested,
                      const std::string& age, const std::string& model, const std::string& task, uint32_t assessment) {
  rs.SetTextValue("TesteeId", testee.m_testee);
  rs.SetTextValue("Code", testee.m_code);
  rs.SetTextValue("Fname", noName ? std::string() : testee.m_firstName);
  rs.SetTextValue("Sname", noName ? std::string() : testee.m_surname);
  rs.SetTextValue("Sex", sex);
  rs.SetTextValue("Pref", pref);
  rs.SetDateValue("Bdate", birth);
  // The assessment's day (its time goes to "Ttime").
  rs.SetDateValue("Tdate", tested.IsValid() ? QelDateTime::FromValue(std::floor(tested.value)) : tested);
  rs.SetTtimeValue(tested);
  if (!age.empty()) rs.SetValue("Age", age);
  rs.SetTextValue("ModelId", model);
  rs.SetTextValue("TaskId", task);
  rs.SetAssNoValue(assessment);
}

}  // namespace

int MaxExportTitleLength(ScoreExportType type, bool graph) {
  if (graph) return type == ScoreExportType::kTableBitmap ? kTableViewTitle : 0;
  switch (type) {
    case ScoreExportType::kTableBitmap:
    case ScoreExportType::kTableText:
      return kTableViewTitle;
    case ScoreExportType::kExcel:
      // The workbook's sheet takes the title's first characters a sheet
      // holds (db/export/ExcelDriver.h): the file may have any name.
      return kTableViewTitle;
    case ScoreExportType::kText:
      return kTableTitle;
    case ScoreExportType::kDbase:
      return kDbaseTitle;
  }
  return 0;
}

std::string ExportExtension(ScoreExportType type, bool graph) {
  if (graph) return type == ScoreExportType::kTableBitmap ? ".bmp" : "";
  switch (type) {
    case ScoreExportType::kTableBitmap:
      return ".bmp";
    case ScoreExportType::kTableText:
    case ScoreExportType::kText:
      return ".txt";
    case ScoreExportType::kExcel:
      return ".xlsx";
    case ScoreExportType::kDbase:
      return ".dbf";
  }
  return "";
}

std::string ExportDefaultName(ScoreExportType type, bool graph, bool normCurve, bool seriesView, int testees,
                              const std::string& task) {
  if (testees > 1) return "T_" + task;
  if (graph) return (normCurve ? "Line_" : "Z_") + task;
  if (type == ScoreExportType::kText || type == ScoreExportType::kExcel || type == ScoreExportType::kDbase) {
    return "S_" + task;
  }
  return "Table_" + task + (seriesView ? "_series" : "");
}

std::string CheckExportTitle(const std::string& path, ScoreExportType type, bool graph) {
  if (path.empty()) return std::string();
  const int max = MaxExportTitleLength(type, graph);
  if (static_cast<int>(ShownLength(FileTitle(path))) <= max) return std::string();
  return "Too long file name! MaxLen=" + std::to_string(max) + " chars!";
}

std::string ExportFileFilter(ScoreExportType type, bool graph) {
  if (graph && type != ScoreExportType::kTableBitmap) return std::string();
  switch (type) {
    case ScoreExportType::kTableBitmap:
      return "Bitmap files (*.bmp)|*.bmp";
    case ScoreExportType::kTableText:
    case ScoreExportType::kText:
      return "Text files (*.txt)|*.txt";
    case ScoreExportType::kExcel:
      return "Excel workbooks (*.xlsx)|*.xlsx";
    case ScoreExportType::kDbase:
      return "Files dBase IV (*.dbf)|*.dbf";
  }
  return std::string();
}

uint32_t ScoreExportHelpTextId(bool graph, int language) {
  // The help texts of a table export and of a graph export: English, Dutch, Italian.
  struct HelpText {
    uint32_t english, dutch, italian;
  };
  constexpr HelpText kTableExportHelp{256, 354, 355};
  constexpr HelpText kGraphExportHelp{257, 356, 357};
  constexpr int kDutch = 2;
  constexpr int kItalian = 3;
  const HelpText& text = graph ? kGraphExportHelp : kTableExportHelp;
  return language == kDutch ? text.dutch : language == kItalian ? text.italian : text.english;
}

bool WriteScoreTable(CRsOdbcExport& rs, const CScoreDocument& score, const ScoreExportOptions& options,
                     bool defineColumns, const std::string& table) {
  const CScoreSheet& sheet = score.Sheet();
  const std::vector<std::string>& names = sheet.ListedNames();
  const std::vector<std::string>& values = sheet.ListedValues();
  const bool tester = options.testerColumns && !score.m_testerId.empty();
  if (defineColumns) {
    rs.ClearColumns();
    if (!rs.DefineScoreColumns(names, kTextSqlType, tester, false)) return false;
  }
  if (!rs.CreateTable(options.dataOnly, options.append, table)) return false;
  rs.ClearValues();
  if (tester) {
    rs.SetTextValue("TesterId", score.m_testerId);
    rs.SetTextValue("TFname", score.m_testerFirstName);
    rs.SetTextValue("TSname", score.m_testerSurname);
  }
  CTesteeInfo testee;
  testee.m_testee = score.m_testee;
  testee.m_code = score.m_testeeCode;
  testee.m_firstName = score.m_firstName;
  testee.m_surname = score.m_surname;
  SetScoreIdentity(rs, testee, options.noTesteeName, score.m_sexText, score.m_handednessText, score.m_birthDate,
                   score.m_testDate, score.m_ageText, score.m_model, score.m_taskId, score.m_assessment);
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (!values[i].empty()) rs.SetValue(names[i], values[i]);  // no value: the column stays unset
  }
  return rs.InsertRow(table);
}

bool WriteNormRow(CRsOdbcExport& rs, const CScoreDocument& score, const std::string& table) {
  const CScoreSheet& sheet = score.Sheet();
  rs.ClearValues();
  rs.SetTextValue("TesteeId", "norm");
  int pairs = 0;
  for (size_t i = 0; i < sheet.NormNames().size() && i < sheet.NormTexts().size(); ++i) {
    if (sheet.NormNames()[i].empty() || sheet.NormTexts()[i].empty()) continue;
    rs.SetValue(sheet.NormNames()[i], sheet.NormTexts()[i]);
    ++pairs;
  }
  return rs.InsertRow(table) && pairs > 0;
}

bool WriteScoreList(CRsOdbcExport& rs, IScoreStore& store, const std::vector<std::string>& testees,
                    const std::string& model, const std::string& task, const ScoreExportOptions& options,
                    const ProgressReport& progress, const CExpModelTask* readTask) {
  CExpModelTask ownTask;
  if (!readTask && !store.ReadTask(model, task, &ownTask)) return false;
  const CExpModelTask& modelTask = readTask ? *readTask : ownTask;
  const bool tester = options.testerColumns;
  // One connection for all the scores read.
  struct Hold {
    explicit Hold(IScoreStore& s) : store(s) { store.HoldReads(true); }
    ~Hold() { store.HoldReads(false); }
    IScoreStore& store;
  } hold(store);
  // The table is as wide as the largest score, which the project's lists
  // tell without reading a score; the rows are then written as each score
  // is read, none held.
  size_t columns = 0;
  size_t listed = 0;
  for (size_t t = 0; t < testees.size(); ++t) {
    if (!ReportProgress(progress, "Reading the scores", t, testees.size())) return false;
    for (uint32_t count : store.GetVariableCounts(testees[t], model, task)) {
      columns = std::max(columns, static_cast<size_t>(count));
      ++listed;
    }
  }
  // As many variable columns as the largest score has, at most the task's; named by the
  // task, or by the names stored with a score when the plug-in is missing.
  const int taskCount = modelTask.GetScoreVariableCount();
  if (taskCount > 0) columns = std::min(columns, static_cast<size_t>(taskCount));
  std::vector<std::string> names;
  std::vector<std::string> formats;
  if (taskCount > 0) {
    for (size_t i = 0; i < columns; ++i) {
      names.push_back(modelTask.GetScoreVariableName(static_cast<int>(i)));
      formats.push_back(modelTask.GetScoreVariableFormat(static_cast<int>(i), false));
    }
  } else if (columns > 0) {
    // The first score as wide as the lists say names the columns. When none is (another
    // workstation changed the project since the lists were read), the widest score read does,
    // and the table is as wide as it.
    StoredScore score;
    StoredScore widest;
    for (size_t t = 0; t < testees.size() && widest.variables.size() < columns; ++t) {
      for (uint32_t number : store.GetAssessments(testees[t], model, task)) {
        if (!store.ReadScore({testees[t], model, task, number}, nullptr, &score)) continue;
        if (score.variables.size() > widest.variables.size()) std::swap(widest, score);
        if (widest.variables.size() >= columns) break;
      }
    }
    columns = std::min(columns, widest.variables.size());
    for (size_t i = 0; i < columns; ++i) {
      names.push_back(widest.variables[i].name);
      formats.push_back(widest.variables[i].format);
    }
  }
  rs.ClearColumns();
  if (!rs.DefineScoreColumns(names, kTextSqlType, tester, false)) return false;
  if (!rs.CreateTable(options.dataOnly, options.append)) return false;
  size_t done = 0;
  StoredScore s;
  for (const std::string& id : testees) {
    const std::vector<uint32_t> numbers = store.GetAssessments(id, model, task);
    if (numbers.empty()) continue;
    CTesteeInfo testee;
    if (!store.ReadTestee(id, &testee)) {
      done += numbers.size();
      continue;
    }
    for (uint32_t number : numbers) {
      if (!ReportProgress(progress, "Writing the rows", done, listed)) return false;
      ++done;
      if (!store.ReadScore({id, model, task, number}, nullptr, &s) || s.values.empty()) continue;
      QelDateTime birth = testee.m_dateBirth.IsValid() ? testee.m_dateBirth : QelDateTime::Null();
      std::string sex = birth.IsValid() ? GetSexName(testee.m_sex) : std::string();
      std::string pref = birth.IsValid() ? GetHandednessCode(testee.m_preference) : std::string();
      // The testee as the score was computed, where the score stores it.
      if (s.birthDate.IsValid()) {
        birth = s.birthDate;
        if (s.sex >= 0) sex = GetSexName(s.sex);
        if (s.preference >= 0) pref = GetHandednessCode(s.preference);
      }
      double age = 0.0;
      const std::string ageText =
          AgeInYears(birth, s.assessmentDate, &age) ? FormatValue(age, kDefaultValueFormat) : std::string("NULL");
      rs.ClearValues();
      if (tester) {
        rs.SetTextValue("TesterId", s.user);
        rs.SetTextValue("TFname", store.GetUserFirstName(s.user));
        rs.SetTextValue("TSname", store.GetUserSurname(s.user));
      }
      SetScoreIdentity(rs, testee, options.noTesteeName, sex, pref, birth, s.assessmentDate, ageText, model, task,
                       number);
      for (size_t i = 0; i < names.size() && i < s.values.size(); ++i) {
        if (IsWrittenValue(s.values[i])) rs.SetValue(names[i], FormatValue(s.values[i], formats[i]));
      }
      if (!rs.InsertRow()) return false;  // a row that cannot be written ends the table
    }
  }
  return ReportProgress(progress, "Writing the rows", listed, listed);
}

int ScoreExportSource::VariableCount() const {
  if (score) return static_cast<int>(score->Sheet().ListedNames().size());
  if (!store) return 0;
  CExpModelTask t;
  return store->ReadTask(model, task, &t) ? t.GetScoreVariableCount() : 0;
}

int ScoreExportSource::ColumnCount(const ScoreExportOptions& options) const {
  return ColumnCount(options, VariableCount());
}

int ScoreExportSource::ColumnCount(const ScoreExportOptions& options, int variables) const {
  return ScoreTableColumns(variables, options.testerColumns && (!score || !score->m_testerId.empty()));
}

int ScoreTableColumns(int variables, bool testerColumns) {
  return kFixedScoreColumns + (testerColumns ? kTesterColumns : 0) + variables;
}

bool ScoreTableFits(ScoreExportType type, int variables, int columns) {
  switch (type) {
    case ScoreExportType::kExcel:
      return variables <= kMaxExportVariables;
    case ScoreExportType::kDbase:
      return variables <= kMaxExportVariables && columns <= static_cast<int>(kDbaseMaxFields);
    default:
      return true;
  }
}

namespace {

// Writes the rows through the open connection and puts the file in place
// only when every row is written. An export that fails or is stopped is
// abandoned: the target stays as it was and nothing is left beside it. A
// failure is told, naming the file (what made it fail was told as it
// happened: a task the project does not hold, say); a stop is not.
template <class Rs>
bool WriteRows(CDbOdbc& db, const std::string& path, bool existed, const ScoreExportSource& source,
               const CExpModelTask& listTask, const ScoreExportOptions& options, const ProgressReport& progress,
               const bool& stopped) {
  bool written = false;
  {
    Rs rs(&db);
    written = source.score ? WriteScoreTable(rs, *source.score, options, true)
                           : WriteScoreList(rs, *source.store, source.testees, source.model, source.task, options,
                                            progress, &listTask);
    rs.Close();
  }
  if (!written || stopped) {
    db.Abandon();
    if (!stopped) Stop(FileNotWrittenText(path, 0, existed));
    return false;
  }
  db.Close();
  return true;
}

}  // namespace

bool ExportScoreTable(ScoreExportType type, const std::string& path, const ScoreExportSource& source,
                      const ScoreExportOptions& options, const ProgressReport& progress) {
  if (path.empty() || (!source.score && !source.store)) return false;
  // Whether progress said to stop: the new file is then dropped.
  bool stopped = false;
  ProgressReport report;
  if (progress) {
    report = [&](const std::string& what, size_t done, size_t total) {
      if (!progress(what, done, total)) stopped = true;
      return !stopped;
    };
  }
  // What a failed export leaves: the file as it was, or none.
  const bool existed = FileExists(path);
  const bool appending = type == ScoreExportType::kText && options.append;
  if (existed && !appending && RefusedReplacement(path)) return false;
  // A list's columns are its task's score variables: the task is read
  // once, before anything is written (the project tells what is missing).
  CExpModelTask listTask;
  int variables = 0;
  if (source.score) {
    variables = source.VariableCount();
  } else {
    if (!source.store->ReadTask(source.model, source.task, &listTask)) {
      Stop(FileNotWrittenText(path, 0, existed));
      return false;
    }
    variables = listTask.GetScoreVariableCount();
  }
  const int columns = source.ColumnCount(options, variables);
  if (type == ScoreExportType::kDbase && columns > static_cast<int>(kDbaseMaxFields)) {
    Stop("A dBase table holds at most " + std::to_string(kDbaseMaxFields) + " fields; this score table would have " +
         std::to_string(columns) + ".\nExport it as text or Excel.");
    return false;
  }
  try {
    switch (type) {
      case ScoreExportType::kText: {
        CDbOdbcText db;
        if (!db.OpenFile(path, options.append ? 0u : CDbOdbcText::kModeCreate)) {
          const int err = db.GetOpenError();
          if (options.append && err == ENOENT) {
            Stop("Cannot append to the file (it must exist):\n" + path);
          } else {
            // A refusal of the program's own (a file in use) in its words.
            Stop(FileNotWrittenText(path, err, db.GetOpenRefusal(), existed));
          }
          return false;
        }
        return WriteRows<CRsOdbcExportText>(db, path, existed, source, listTask, options, report, stopped);
      }
      case ScoreExportType::kExcel: {
        CDbOdbcExcel db;
        if (!db.Open(path, kDbOpenNone)) return false;
        return WriteRows<CRsOdbcExportExcel>(db, path, existed, source, listTask, options, report, stopped);
      }
      case ScoreExportType::kDbase: {
        CDbOdbcDbase db;
        if (!db.Open(path, kDbOpenNone)) return false;
        return WriteRows<CRsOdbcExportDbase>(db, path, existed, source, listTask, options, report, stopped);
      }
      default:
        return false;
    }
  } catch (const DbException& e) {
    StopFailed(e, path, existed);
  } catch (const std::exception& e) {
    Stop(ExportFailureText(e, path, existed));
  }
  return false;
}

bool ExportScoreTemplate(const std::string& path, const CScoreDocument& score, const ScoreExportOptions& options,
                         IScoreTemplates* templates, int language) {
  const std::string& task = score.m_taskId;
  const bool exists = FileExists(path);
  if (exists && RefusedReplacement(path)) return false;
  const char* name = GetLanguageName(language);
  const std::string languageName = name ? name : std::to_string(language);
  const std::string missing = "Missing template:\r\nlanguage \"" + languageName + "\"\r\ntask \"" + task + "\"!";
  // A new workbook is the template written beside the target, filled there
  // and put in place when complete; an existing one is filled where it is
  // (its connection replaces it whole when it closes).
  CFileReplacement made;
  std::string workbook = path;
  std::string bytes;
  std::string reason;
  switch (templates ? templates->ReadTemplate(task, language, &bytes, &reason) : IScoreTemplates::Result::kNoStore) {
    case IScoreTemplates::Result::kError:
      Stop(reason + (reason.empty() ? "" : "\r\n") + "Error while reading templates!");
      return false;
    case IScoreTemplates::Result::kMissing:
    case IScoreTemplates::Result::kNoStore:
      // Without a template an existing workbook is still filled.
      if (!exists) {
        Stop(missing);
        return false;
      }
      break;
    case IScoreTemplates::Result::kFound:
      if (!exists) {
        if (IsOldExcelFile(bytes)) {
          Stop(TemplateOf(task, languageName) +
               " is an Excel 97-2000 workbook (.xls); the program fills Excel workbooks (.xlsx) only.\n" + path +
               "\nNo file was made.");
          return false;
        }
        const int err = BeginNewFileOf(made, path, bytes);
        if (err != 0) {
          Stop(SystemErrorText(err) + "\r\nError while writing template!");
          return false;
        }
        workbook = made.WritePath();
      }
      break;
  }
  try {
    CDbOdbcExcel db;
    bool opened = false;
    try {
      opened = db.Open(workbook, kDbOpenNone);
    } catch (const DbException& e) {
      // A stored template that is no workbook the program reads is the
      // template's fault, not the chosen file's.
      if (!made.IsActive() || e.SystemErrno() != 0) throw;
      Stop(TemplateOf(task, languageName) + " cannot be opened as an Excel workbook (.xlsx): it is damaged.\n" + path +
           "\nNo file was made.");
      return false;
    }
    if (!opened) return false;
    bool written = false;
    {
      CRsOdbcExportExcel layout(&db);
      // An existing file is used only when it is a workbook with the task's sheet.
      if (!db.TableExists(task) || !layout.Open(DbRecordset::kForwardOnly, "SELECT * FROM [" + task + "$];")) {
        Stop(exists ? "The file holds no sheet \"" + task + "\" of a score template; it is left as it was:\n" + path
                    : "The template holds no sheet \"" + task + "\"; no file was made:\n" + path);
        return false;
      }
      layout.Close();
      // The template's columns in its order, typed as the score table types
      // them: a column of any of the score's variables, listed now or not,
      // and of every raw variable the norm row fills, takes numbers.
      std::vector<std::string> templateColumns;
      for (const auto& column : layout.GetColumns()) templateColumns.push_back(column.name);
      CRsOdbcExportExcel rs(&db, task);
      const CScoreSheet& sheet = score.Sheet();
      std::set<std::string> variables(sheet.NormNames().begin(), sheet.NormNames().end());
      variables.insert(sheet.ListedNames().begin(), sheet.ListedNames().end());
      for (int i = 0; i < sheet.VariableCount(); ++i) variables.insert(sheet.GetVariable(i)->name);
      for (const std::string& name : templateColumns) {
        const bool variable = variables.count(name) > 0;
        if (name == "Bdate" || name == "Tdate") {
          rs.AddDateColumn(name);
        } else if (variable || name == "Age" || name == "AssNo") {
          rs.AddDoubleColumn(name, kTemplateNumberSize);
        } else {
          rs.AddTextColumn(name, kTemplateTextSize);
        }
      }
      written = WriteScoreTable(rs, score, options, false, task);
      if (written) WriteNormRow(rs, score, task);
      rs.Close();
    }
    if (!written) {
      // Nothing of a table whose row could not be written goes into the workbook.
      db.Abandon();
      Stop(FileNotWrittenText(path, 0, exists));
      return false;
    }
    db.Close();
    if (made.IsActive()) CommitNewFile(made);
    return true;
  } catch (const DbException& e) {
    // Said of the file the operator chose, not of the new one beside it.
    Stop(ExportFailureText(e, path, exists, workbook));
  } catch (const std::exception& e) {
    Stop(ExportFailureText(e, path, exists));
  }
  return false;
}

}  // namespace qel
