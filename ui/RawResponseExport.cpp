/*
 * Exports the raw trials of one stored assessment to a delimited text file through an ODBC text
 * record set. ExportRawResponses opens the file in create mode and hands a record set over it to
 * WriteRawResponses. It then closes the database when the writer returns a row count, or abandons
 * it when the writer returns a negative code. WriteRawResponses defines the columns and creates
 * the table, then reads the testee, the task and the responses from the project. It writes one row
 * per trial, with MakeRawTrialTexts turning the numeric codes into texts. The negative results
 * tell apart a write failure (-1), a stop from progress (kStopped) and an unreadable testee or
 * task (kUnreadable).
 */
#include "ui/RawResponseExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "common/FileErrorText.h"
#include "common/Prompt.h"
#include "core/model/ExpModelTask.h"
#include "core/model/ResponseCodeName.h"
#include "core/rundata/TaskRunData.h"
#include "db/DbException.h"
#include "db/export/ExportConnections.h"
#include "db/export/RsOdbcExport.h"
#include "editors/TaskTextHelpers.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "project/TesteeTexts.h"

namespace qel {

namespace {

// Width given to each of the four trial columns, the integer RespTime column included.
constexpr int kRespColumnSize = 10;
constexpr int kScoreColumnsKind = 4;  // no variable columns are asked for
// Kept apart from -1 so that ExportRawResponses can stay silent for a stop, which is the only
// result it does not report.
constexpr int kStopped = -2;
constexpr int kUnreadable = -3;
constexpr char kReadingStep[] = "Reading the responses";
constexpr char kWritingStep[] = "Writing the trials";

// Shows the text in a prompt with only an OK button and the stop icon.
void Stop(const std::string& text) { ShowPrompt(text, "Qel", kPromptOk | kPromptIconStop); }

// Empty when AgeInYears fails, so the Age column is then left unset; otherwise two decimals, e.g.
// 7.5 years gives "7.50".
std::string AgeText(const QelDateTime& birth, const QelDateTime& tested) {
  double age = 0.0;
  if (!AgeInYears(birth, tested, &age)) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", age);
  return text;
}

}  // namespace

// The named flag set while naming the type is passed to both other conversions, so whether the
// type has a name decides how the code and the proc read.
RawTrialTexts MakeRawTrialTexts(int32_t type, int32_t code, int32_t proc, int preference, const CExpModelTask& task) {
  RawTrialTexts texts;
  bool named = false;
  texts.type = GetResponseCodeName(static_cast<uint32_t>(type), &named);
  texts.code = ResponseCodeToText(static_cast<uint32_t>(code), preference, named);
  texts.proc = task.GetResponseCodeText(static_cast<uint32_t>(proc), named);
  return texts;
}

int WriteRawResponses(CRsOdbcExport& rs, CQelProject& project, const DataPageScore& score, bool testerColumns,
                      const ProgressReport& progress) {
  // The columns are defined from scratch: the score columns (with tester columns when asked)
  // first, then the four trial columns in this order.
  rs.ClearColumns();
  rs.DefineScoreColumns({}, kScoreColumnsKind, testerColumns, true);
  rs.AddTextColumn("RespType", kRespColumnSize);
  rs.AddIntColumn("RespTime", kRespColumnSize);
  rs.AddTextColumn("RespCode", kRespColumnSize);
  rs.AddTextColumn("ProcType", kRespColumnSize);
  // A table that cannot be created counts as a write failure and returns -1.
  if (!rs.CreateTable(false, false)) return -1;

  CTesteeInfo testee;
  // The header is already written at this point, so an unreadable testee or task leaves a file
  // holding the header alone.
  if (!project.ReadTestee(score.testee, &testee)) return kUnreadable;
  // An invalid birth date becomes the null date, so Bdate and AgeText both see no date.
  const QelDateTime birth = testee.m_dateBirth.IsValid() ? testee.m_dateBirth : QelDateTime::Null();
  CExpModelTask task;
  if (!project.ReadTask(&task, score.model, score.task)) return kUnreadable;
  // The part count indexes the per-part arrays below, so it is held to 0..kMaxParts; no parts
  // means no rows and a result of 0.
  const int parts = std::clamp(task.GetPartCount(), 0, kMaxParts);
  if (parts == 0) return 0;
  std::vector<std::string> testers;
  if (!ReportProgress(progress, kReadingStep, 0, 0)) return kStopped;
  // Parts without stored rows simply have no trials.
  project.ReadResponses(score.testee, score.model, &task, score.assessment, 1, parts, &testers, true);

  // Per-part arrays that ReadResponses filled, indexed [part][trial].
  int32_t* const* types = project.GetRespTypeParts();
  int32_t* const* times = project.GetRespTimeParts();
  int32_t* const* codes = project.GetRespCodeParts();
  int32_t* const* procs = project.GetProcTypeParts();
  // Clamps a part's trials to 0..kMaxResponses, e.g. a stored count of -1 gives 0, so the inner
  // loop stays within kMaxResponses.
  auto trialsOf = [&](int p) {
    return std::max(std::min<int>(static_cast<int>(task.trialCounts[p]), kMaxResponses), 0);
  };
  // The total trials over all parts is the denominator of every progress report.
  size_t trials = 0;
  for (int p = 0; p < parts; ++p) trials += static_cast<size_t>(trialsOf(p));
  int rows = 0;
  size_t written = 0;  // parts written: the k-th one was stored by the k-th tester
  for (int p = 0; p < parts; ++p) {
    const int n = trialsOf(p);
    if (n <= 0) continue;
    // Reported before each part that has trials; e.g. parts of 5 and 3 trials report 0 of 8, then
    // 5 of 8, then 8 of 8 after the loop.
    if (!ReportProgress(progress, kWritingStep, static_cast<size_t>(rows), trials)) return kStopped;
    if (!types[p] || !times[p] || !codes[p] || !procs[p]) break;  // no arrays bound to read into
    rs.ClearValues();
    // The tester is taken by the count of parts written, not by part number; a missing entry gives
    // an empty id and empty names.
    if (testerColumns) {
      const std::string tester = written < testers.size() ? testers[written] : std::string();
      rs.SetTextValue("TesterId", tester);
      rs.SetTextValue("TFname", project.GetUserFirstName(tester.c_str()));
      rs.SetTextValue("TSname", project.GetUserSurname(tester.c_str()));
    }
    // Counted only for parts that reach this point, since empty parts were skipped above.
    ++written;
    // Each part has its own date, used for Tdate, the test time and the age.
    const QelDateTime& tested = task.partDates[p];
    rs.SetTextValue("TesteeId", score.testee);
    rs.SetTextValue("Code", testee.m_code);
    rs.SetTextValue("Fname", testee.m_firstName);
    rs.SetTextValue("Sname", testee.m_surname);
    rs.SetTextValue("Sex", GetSexName(testee.m_sex));
    rs.SetTextValue("Pref", GetHandednessCode(testee.m_preference));
    rs.SetDateValue("Bdate", birth);
    rs.SetDateValue("Tdate", tested);
    rs.SetTtimeValue(tested);
    const std::string age = AgeText(birth, tested);
    if (!age.empty()) rs.SetValue("Age", age);
    rs.SetTextValue("ModelId", score.model);
    rs.SetTextValue("TaskId", score.task);
    rs.SetAssNoValue(score.assessment);
    rs.SetIntValue("PartNo", p + 1);
    // The per-part values stay set across the trials; only the four trial columns change before
    // each InsertRow.
    for (int t = 0; t < n; ++t) {
      const RawTrialTexts texts = MakeRawTrialTexts(types[p][t], codes[p][t], procs[p][t], testee.m_preference, task);
      rs.SetTextValue("RespType", texts.type);
      rs.SetIntValue("RespTime", times[p][t]);
      rs.SetTextValue("RespCode", texts.code);
      rs.SetTextValue("ProcType", texts.proc);
      if (!rs.InsertRow()) return -1;  // the file could not be written
      ++rows;
    }
  }
  // A stop asked for here still returns kStopped, even though every row was written.
  if (!ReportProgress(progress, kWritingStep, static_cast<size_t>(rows), trials)) return kStopped;
  return rows;
}

bool ExportRawResponses(const std::string& path, CQelProject& project, const DataPageScore& score, bool testerColumns,
                        const ProgressReport& progress) {
  // What a failed export leaves: the file as it was, or none.
  struct stat st {};
  // Whether the path existed beforehand changes the wording of every failure message below.
  const bool existed = ::stat(path.c_str(), &st) == 0;
  try {
    CDbOdbcText db;
    if (!db.OpenFile(path, CDbOdbcText::kModeCreate)) {
      // A refusal of the program's own (a file in use, a colleague's file) in its words.
      Stop(FileNotWrittenText(path, db.GetOpenError(), db.GetOpenRefusal(), existed));
      return false;
    }
    int rows = -1;
    {
      // The record set lives in its own scope so that it is closed before the database is either
      // abandoned or closed.
      CRsOdbcExportText rs(&db);
      rows = WriteRawResponses(rs, project, score, testerColumns, progress);
      rs.Close();
    }
    if (rows < 0) {
      // Failed or stopped: the target stays as it was, nothing beside it. A
      // failure is told (what could not be read the project told already).
      db.Abandon();
      if (rows != kStopped) Stop(FileNotWrittenText(path, 0, existed));
      return false;
    }
    // Only a non-negative row count reaches here; zero rows also keeps the file.
    db.Close();
    return true;
  } catch (const DbException& e) {
    Stop(ExportFailureText(e, path, existed));
  } catch (const std::exception& e) {
    Stop(ExportFailureText(e, path, existed));
  }
  return false;
}

}  // namespace qel
