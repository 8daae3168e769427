/*
 * Reads norm data from a norms database: Z-function bands for one task and variable, every band of
 * the file at once, and files stored per task and language. CNormDatabase owns one connection and
 * two record sets bound to it. Open checks that the file holds the Z-function table, and SetPath
 * or Open must come first. Each read sets a filter and sort, walks its record set forward only and
 * closes it again. Bands take their ages from the task's age-point row, read before them, by
 * indexing into its values. LoadNormsAndTaskLibraries chains open, library loading, the full load
 * and close.
 */
#include "db/norms/NormDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/Prompt.h"
#include "db/DbException.h"
#include "db/PackedArrays.h"

namespace qel {

namespace {

// Filter values that pick the rows holding a stored file in ReadDataFile.
constexpr int kDataTypeFile = 1;
constexpr int kFileTypeFile = 1;
constexpr char kCaption[] = "Qel";

// The row's values: "Num" doubles, bounded by the largest column.
std::vector<double> RowValues(const CQelRsZfunctions& rs) {
  std::vector<double> values;
  // A negative Num yields no values, and a Num above kMaxNormValues reads only the first
  // kMaxNormValues.
  DoublesFromByteArray(rs.m_values, values, std::clamp(rs.m_num, 0, kMaxNormValues));
  return values;
}

// Age point i, or 0.0 for an index outside the points.
double AgePoint(const std::vector<double>& points, int i) {
  // With three points, index 3 or -1 gives 0.0, so a band with a bad age index still loads with
  // that age.
  return i >= 0 && static_cast<size_t>(i) < points.size() ? points[static_cast<size_t>(i)] : 0.0;
}

// A row with no function name and index 0 carries the task's age points rather than a band.
bool IsAgePointRow(const CQelRsZfunctions& rs) { return rs.m_function.empty() && rs.m_funIndex == 0; }

}  // namespace

void CNormsProvider::SetPath(const char* path, const char* password) {
  // A null pointer is kept as an empty string.
  m_path = path ? path : "";
  m_password = password ? password : "";
}

CNormDatabase::CNormDatabase(ITaskNormRecords& records)
    : m_records(records), m_zfunctions(&m_connection), m_dataFiles(&m_connection) {}

CNormDatabase::~CNormDatabase() { Close(); }

void CNormDatabase::SetPath(const char* path, const char* password) {
  CNormsProvider::SetPath(path, password);
  // An empty path leaves the current connection untouched.
  if (m_path.empty()) return;
  m_connection.Close();
  m_connection.SetPassword(m_password);
}

bool CNormDatabase::Open(bool readOnly) {
  if (m_path.empty()) return false;
  m_connection.Close();
  m_connection.SetPassword(m_password);
  try {
    if (m_connection.Open(m_path, readOnly ? kDbOpenReadOnly : kDbOpenNone)) {
      // A database of another kind (a project, a users list) holds no Z-functions.
      if (m_connection.TableExists(kNormTableZfunctions)) return true;
      ShowPrompt(WrongFileText(m_path, "norms file", false), kCaption, kPromptOk | kPromptIconStop);
    }
    m_connection.Close();  // told why its tables could not be read
  } catch (const DbException& e) {
    // A file that is not a database, or is damaged, gets the wrong-file prompt, which flags the
    // damage. Every other fault goes to the general database report.
    if (e.Kind() == DbErrorKind::kNotADatabase || e.Kind() == DbErrorKind::kDamaged) {
      ShowPrompt(WrongFileText(m_path, "norms file", e.Kind() == DbErrorKind::kDamaged), kCaption,
                 kPromptOk | kPromptIconStop);
    } else {
      ReportDBException(&e, m_path, std::string(), true);
    }
  }
  return false;
}

bool CNormDatabase::Close() {
  m_zfunctions.Close();
  m_dataFiles.Close();
  // The record sets are closed before the connection they are bound to.
  if (m_connection.IsOpen()) m_connection.Close();
  return true;
}

int CNormDatabase::GetZFunction(const char* task, const char* name, int kind, double* ageLows, double* ageHighs,
                                double* coefficients, int maxBands) {
  // Returns -1 on empty or missing arguments, a negative kind, or no open connection. Otherwise it
  // returns the count of matching bands, which may exceed maxBands. With maxBands 2 and five
  // matching rows, it fills two bands and returns 5.
  if (!task || !*task || !name || !*name || kind < 0) return -1;
  if (!m_connection.IsOpen()) return -1;
  CQelRsZfunctions& rs = m_zfunctions;
  rs.m_filter.Clear();
  // Rows with a negative function or age index never reach the loop.
  rs.m_filter.Equal("Task", DbValue(task))
      .Where("FunIndex", DbFilter::Compare::kGreaterEqual, DbValue(0))
      .Where("AgeMinIndex", DbFilter::Compare::kGreaterEqual, DbValue(0))
      .Where("AgeMaxIndex", DbFilter::Compare::kGreaterEqual, DbValue(0));
  rs.m_sort = {"Task", "Function", "FunIndex", "AgeMinIndex", "AgeMaxIndex"};
  if (!rs.Open(DbRecordset::kForwardOnly, std::string(), DbRecordset::kReadOnly)) return -1;
  // With any output array null, matching bands are only counted.
  const bool room = ageLows && ageHighs && coefficients;
  int bands = 0;
  try {
    std::vector<double> points;
    int tooManyPoints = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      if (IsAgePointRow(rs)) {
        // Each age-point row sets this afresh, so an oversized row only blocks the variable's
        // bands that follow it.
        tooManyPoints = rs.m_num > kMaxNormValues ? rs.m_num : 0;
        points = RowValues(rs);
      } else if (tooManyPoints > 0 && rs.m_function == name) {
        // Bands of this variable past the 80th point would have no ages.
        ShowTooManyPoints(rs.m_task, name, tooManyPoints);
        rs.Close();
        return -1;
      } else if (rs.m_function == name && rs.m_funIndex == kind) {
        if (room && bands < maxBands) {
          const std::vector<double> values = RowValues(rs);
          ageLows[bands] = AgePoint(points, rs.m_ageMinIndex);
          ageHighs[bands] = AgePoint(points, rs.m_ageMaxIndex);
          for (int j = 0; j < kCoefficientsPerBand; ++j) {
            // Band b's coefficients start at b*kCoefficientsPerBand. A row with fewer values pads
            // the rest with 0.0.
            coefficients[kCoefficientsPerBand * bands + j] = static_cast<size_t>(j) < values.size() ? values[j] : 0.0;
          }
        }
        ++bands;
      }
    }
  } catch (const DbException& e) {
    rs.ReportException(&e, true);
    rs.Close();
    return -1;
  }
  rs.Close();
  return bands;
}

int CNormDatabase::ReadDataFile(const std::string& task, int language, std::string* name, QelDateTime* time,
                                DbBytes* data, std::string* reason) {
  // Outputs are cleared first, so every failure or empty result leaves them empty or null.
  if (name) name->clear();
  if (time) *time = QelDateTime::Null();
  if (data) data->clear();
  if (reason) reason->clear();
  if (!m_connection.IsOpen()) return -1;
  const std::string normsFile = "The norms file \"" + m_path + "\"";
  if (!m_connection.TableExists(kNormTableDataFiles)) {
    if (reason) *reason = normsFile + " holds no table of stored files (\"" + kNormTableDataFiles + "\").";
    // An unreadable table returns kDataFileUnreadable with a reason. No matching row returns -1
    // and leaves the reason empty.
    return kDataFileUnreadable;
  }
  CQelRsDataFile& rs = m_dataFiles;
  rs.m_filter.Clear();
  rs.m_filter.Equal("Task", DbValue(task))
      .Equal("Language", DbValue(language))
      .Equal("DataType", DbValue(kDataTypeFile))
      .Equal("FileType", DbValue(kFileTypeFile));
  rs.m_sort.clear();
  if (!rs.Open(DbRecordset::kForwardOnly, std::string(), DbRecordset::kReadOnly)) {
    if (reason) *reason = normsFile + ": its stored files cannot be read (" + rs.m_failure + ").";
    return kDataFileUnreadable;
  }
  // Only the first matching row is read.
  int size = -1;
  if (!rs.IsEOF()) {
    // An oversized file is refused whole, and the outputs stay cleared.
    if (rs.m_fileData.size() > kMaxNormDataFileBytes) {
      size = kDataFileUnreadable;
      if (reason) {
        *reason = normsFile + ": the file \"" + rs.m_fileName + "\" stored for task \"" + task + "\" holds " +
                  std::to_string(rs.m_fileData.size()) + " bytes, more than the " +
                  std::to_string(kMaxNormDataFileBytes) + " the program reads.";
      }
    } else {
      if (name) *name = rs.m_fileName;
      if (time) *time = rs.m_fileTime;
      if (data) *data = rs.m_fileData;
      size = static_cast<int>(rs.m_fileData.size());
    }
  }
  rs.Close();
  return size;
}

int CNormDatabase::LoadAllZFunctions() {
  // Norms are reset before any check, so a failed or refused load leaves none behind.
  m_records.ResetAll();
  if (!m_connection.IsOpen()) return -1;
  CQelRsZfunctions& rs = m_zfunctions;
  rs.m_filter.Clear();
  rs.m_sort = {"Task", "Function", "FunIndex"};
  if (!rs.Open(DbRecordset::kForwardOnly, std::string(), DbRecordset::kReadOnly)) return -1;
  int count = 0;
  // A task whose age-point row holds more points than a row can: its bands
  // past the 80th would have no ages. Told with the first variable of the
  // task (or the task alone), and no norm of the file is taken.
  const auto refuse = [&](const std::string& task, const std::string& variable, int points) {
    m_records.ResetAll();
    ShowTooManyPoints(task, variable, points);
    rs.Close();
    return -1;
  };
  try {
    std::string task;
    std::vector<double> points;
    bool havePoints = false;
    int tooManyPoints = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Rows with no task are skipped and do not end the current task.
      if (rs.m_task.empty()) continue;
      if (rs.m_task != task) {
        // When the task changes, an oversized age-point row of the previous task is refused with
        // no variable named. This happens when that task had no band rows.
        if (tooManyPoints > 0) return refuse(task, std::string(), tooManyPoints);
        task = rs.m_task;
        points.clear();
        havePoints = false;
      }
      if (IsAgePointRow(rs)) {
        if (rs.m_num > kMaxNormValues) tooManyPoints = rs.m_num;
        points = RowValues(rs);
        havePoints = true;
        continue;
      }
      if (tooManyPoints > 0 && !rs.m_function.empty()) return refuse(task, rs.m_function, tooManyPoints);
      // Rows with no function, a negative index, or no age points yet in their task are skipped.
      if (rs.m_function.empty() || rs.m_funIndex < 0 || !havePoints) continue;
      const std::vector<double> values = RowValues(rs);
      // The return value sums what AddFunction reports, not the number of rows read.
      count +=
          m_records.AddFunction(task.c_str(), rs.m_function.c_str(), rs.m_funIndex, AgePoint(points, rs.m_ageMinIndex),
                                AgePoint(points, rs.m_ageMaxIndex), values.data(), static_cast<int>(values.size()));
    }
    // The last task gets the same check, since no task change follows it.
    if (tooManyPoints > 0) return refuse(task, std::string(), tooManyPoints);
  } catch (const DbException& e) {
    // A bad row makes a bad file: none of its norms are kept, rather than
    // those that came before the row.
    m_records.ResetAll();
    rs.ReportException(&e, true);
    rs.Close();
    return -1;
  }
  rs.Close();
  return count;
}

void CNormDatabase::ShowTooManyPoints(const std::string& task, const std::string& variable, int points) const {
  const std::string counts =
      std::to_string(points) + " age points, more than the " + std::to_string(kMaxNormValues) + " the program holds";
  // The message names bands only when a variable is known.
  ShowPrompt(NormsFaultText(m_path, task, variable, variable.empty() ? "has " + counts : "has bands on " + counts),
             kCaption, kPromptOk | kPromptIconWarning);
}

std::string GetNormsFilePath(const std::string& programFolder) { return programFolder + kNormsFileName; }

int LoadNormsAndTaskLibraries(CNormDatabase& norms, const std::string& normsPath,
                              const std::function<void()>& loadTaskLibraries) {
  bool opened = false;
  struct stat st {};
  // A missing or empty path gives a warning, but the task libraries are still loaded below.
  if (normsPath.empty() || ::stat(normsPath.c_str(), &st) != 0) {
    ShowPrompt("Missing Norm file :" + normsPath + "!", kCaption, kPromptOk | kPromptIconWarning);
  } else {
    norms.SetPath(normsPath.c_str(), "");
    opened = norms.Open(true);
  }
  // The libraries load whether or not the norms opened, and before any norm is read.
  if (loadTaskLibraries) loadTaskLibraries();
  if (!opened) return -1;
  // Each norm is read in one pass and the connection is closed at once. An open failure returns -1
  // without reading.
  const int count = norms.LoadAllZFunctions();
  norms.Close();
  return count;
}

}  // namespace qel
