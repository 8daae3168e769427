/*
 * Implements the plain project file, which keeps no history: it creates a new file with its seven
 * tables and header rows, loads every table into the project cache, and reads and writes testees,
 * testee codes, models, responses and score sets directly. Writes run through WriteOneRow or
 * InWriteTransaction, and the cache changes only when they report success. Load reads the response
 * and score tables sorted on the same keys, so LatestResponseDates can pair each score set with
 * its assessment's latest serial-0 response date in one forward pass. Requests for an earlier
 * version of a score set get 0, because a plain file stores only the current row.
 */
#include "project/ProjectDbPlain.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "common/Prompt.h"
#include "core/model/ExpModel.h"
#include "core/text/DateTimeText.h"
#include "db/Dao.h"
#include "db/DbException.h"
#include "db/DbOdbcAccess.h"
#include "db/PackedArrays.h"
#include "db/plain/PlainRecordsets.h"
#include "db/plain/PlainTables.h"
#include "engine/library/ModelTaskBinding.h"
#include "include/qel/TaskTables.h"
#include "project/ProjectData.h"
#include "project/ProjectDbSupport.h"
#include "project/TesteeInfo.h"

namespace qel {

using namespace projectdb;

namespace {

// Text of the optional first testee code row, written only when CreateProjectFile gets
// withDefaultCode.
constexpr char kDefaultCode[] = "Default";
constexpr char kDefaultCodeComment[] = "Default";
constexpr char kDefaultCodeDescription[] = "This Code is used as default for Testee Code.";
// Values of the Owner table's Code column; LoadHeader compares each row's Code with them exactly
// to decide which header setter gets its text.
constexpr char kOwnerUser[] = "User";
constexpr char kOwnerComment[] = "Comment";
constexpr char kOwnerVersion[] = "Version";
// Load reads five tables, so Counted receives indices 0 to 4 out of this total.
constexpr int kLoadTables = 5;              // the tables Load reads, for its progress
// Size of header.m_reserved that WriteModel stores in, and ReadModel reads back from, the
// TaskPartTrials column of a model's TaskNo 0 row.
constexpr size_t kModelReservedBytes = 64;  // the model header's reserved block in TaskPartTrials
// Column name handed to PartFilter and AssessmentFilter to pick one assessment.
constexpr char kAssessmentColumn[] = "Assessment";

// Removes only spaces, at both ends; an empty or all-space text gives an empty string. Example: "
// 1.2 " gives "1.2".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Text keys compared as the file's key columns compare them: byte by byte
// with the case of ASCII letters ignored, a prefix first.
int CompareKeyText(const std::string& a, const std::string& b) {
  // Only 'A' to 'Z' are folded to lower case; every other byte, non-ASCII ones included, compares
  // by its unsigned value.
  const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int d = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // When all shared bytes match, the shorter text sorts first. Example: "Ann" against "anna"
  // matches on three folded bytes and gives -1.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// One assessment's keys, in the order of the file's index on them.
struct AssessmentKeyRef {
  const std::string& testee;
  const std::string& model;
  const std::string& task;
  int32_t assessment = 0;
};

// Compares testee, model and task as folded text, then the assessment number; the first field that
// differs decides the sign.
int CompareAssessments(const AssessmentKeyRef& a, const std::string& testee, const std::string& model,
                       const std::string& task, int32_t assessment) {
  if (int d = CompareKeyText(a.testee, testee)) return d;
  if (int d = CompareKeyText(a.model, model)) return d;
  if (int d = CompareKeyText(a.task, task)) return d;
  return a.assessment < assessment ? -1 : (a.assessment > assessment ? 1 : 0);
}

// The latest date of the response rows of serial number 0 of each
// assessment, gathered from rows in key order and found again by rows
// read in the same order. Each assessment takes a few numbers: its names
// are kept once (a project of 100,000 testees has half a million).
class LatestResponseDates {
 public:
  void Add(const std::string& testee, const std::string& model, const std::string& task, int32_t assessment,
           const QelDateTime& date) {
    // A row of the same assessment as the last entry only raises that entry's date. Example:
    // serial-0 rows of assessment 1 dated 10:00 and then 11:00 leave a single entry dated 11:00.
    if (!m_dates.empty() && Compare(m_dates.back(), testee, model, task, assessment) == 0) {
      if (Earlier(m_dates.back().date, date)) m_dates.back().date = date;
      return;
    }
    // Rows come in key order: a testee is the last one kept or a new one.
    if (m_testees.empty() || m_testees.back() != testee) m_testees.push_back(testee);
    // Each entry stores indices into the name lists instead of strings, which keeps each
    // assessment down to a few numbers.
    m_dates.push_back({static_cast<uint32_t>(m_testees.size() - 1), Name(m_models, m_modelIndex, model),
                       Name(m_tasks, m_taskIndex, task), assessment, date});
  }
  // Null when the assessment has none. Asked in key order.
  QelDateTime Next(const std::string& testee, const std::string& model, const std::string& task, int32_t assessment) {
    while (m_at < m_dates.size() && Compare(m_dates[m_at], testee, model, task, assessment) < 0) ++m_at;
    if (m_at < m_dates.size() && Compare(m_dates[m_at], testee, model, task, assessment) == 0) {
      return m_dates[m_at].date;
    }
    return QelDateTime::Null();
  }

 private:
  struct Entry {
    uint32_t testee, model, task;
    int32_t assessment;
    QelDateTime date;
  };
  // Interns a name and returns its index, adding it when it is new. Example: models "A", "B", "A"
  // get 0, 1, 0.
  static uint32_t Name(std::vector<std::string>& names, std::unordered_map<std::string, uint32_t>& index,
                       const std::string& name) {
    const auto [at, added] = index.try_emplace(name, static_cast<uint32_t>(names.size()));
    if (added) names.push_back(name);
    return at->second;
  }
  int Compare(const Entry& e, const std::string& testee, const std::string& model, const std::string& task,
              int32_t assessment) const {
    return CompareAssessments(AssessmentKeyRef{m_testees[e.testee], m_models[e.model], m_tasks[e.task], e.assessment},
                              testee, model, task, assessment);
  }

  std::deque<Entry> m_dates;  // grows without copying what it holds
  std::vector<std::string> m_testees, m_models, m_tasks;
  std::unordered_map<std::string, uint32_t> m_modelIndex, m_taskIndex;
  // Position of Next's cursor in m_dates.
  size_t m_at = 0;
};

// A date that is valid and zero: "no birth date used" in the score sets of a
// plain project.
QelDateTime ZeroDate() { return QelDateTime::FromValue(0.0); }

// Hands a model row's task columns to the shared projectdb helper. The call is qualified so that
// it reaches that helper and not this overload.
void FillTaskSlot(const CQelRsModel& rs, CExpModelTask* slot) {
  projectdb::FillTaskSlot(slot, rs.m_taskId, rs.m_taskIdStr, rs.m_taskName, rs.m_taskWords, rs.m_taskPartTrials,
                          rs.m_taskParam);
}

}  // namespace

// The connection goes straight to the base; this class adds no state of its own here.
CProjectDbPlain::CProjectDbPlain(CDbOdbcAccess* connection) : CProjectDb(connection) {}

CProjectDbPlain::~CProjectDbPlain() = default;

// ---- creation ---------------------------------------------------------------

bool CProjectDbPlain::CreateProjectFile(const std::string& path, const std::string& owner, const std::string& comment,
                                        const char* password, bool withDefaultCode, bool showMessages, bool replace) {
  // The lambda fills the new database and its result is returned to CreateFile together with the
  // path, password, replace and message flags.
  return CreateFile(path, password, replace, showMessages, "Project", [&](DaoDatabase& db) {
    // Tables are created in this order, and the first creator that fails ends the lambda with
    // false, so no later table is created.
    for (bool (*create)(DaoDatabase*) :
         {CreateTableTesteeCode, CreateTableTestee, CreateTableModel, CreateTableResponse, CreateTableVariable,
          CreateTableAssessment, CreateTableOwner}) {
      if (!create(&db)) return false;
    }
    if (withDefaultCode) {
      CQelDBTTesteeCode code(&db);
      code.Open();
      code.AddNew();
      code.m_code = kDefaultCode;
      code.m_comment = kDefaultCodeComment;
      code.m_description = kDefaultCodeDescription;
      code.Update();
      code.Close();
    }
    CQelDBTOwner rows(&db);
    rows.Open();
    // Header rows go in as User, then Comment; each pair refers to the caller's text, so nothing
    // is copied before Update.
    for (const auto& [name, text] : {std::pair<const char*, const std::string&>{kOwnerUser, owner},
                                     std::pair<const char*, const std::string&>{kOwnerComment, comment}}) {
      rows.AddNew();
      rows.m_code = name;
      rows.m_text = text;
      rows.Update();
    }
    // The Version row holds kVersionText, which LoadHeader later hands to SetVersionText.
    rows.AddNew();
    rows.m_code = kOwnerVersion;
    rows.m_text = kVersionText;
    rows.Update();
    rows.Close();
    return true;
  });
}

// ---- load -------------------------------------------------------------------

int CProjectDbPlain::Load(CDbOdbcAccess* connection, bool showMessages, int headerOnly) {
  // Cleared before the base load so that only rows read now can set it, and cleared again when
  // Load returns nonzero, so a failed load leaves no date behind.
  m_earliestResponseDate = QelDateTime::Null();
  const int code = CProjectDb::Load(connection, showMessages, headerOnly);
  if (code != 0) m_earliestResponseDate = QelDateTime::Null();
  return code;
}

// Reads the testee codes, testees, models, responses and score sets, in that order, each sorted by
// its key columns. Without a cache only m_earliestResponseDate and the response dates are
// gathered.
void CProjectDbPlain::LoadRows(CDbOdbcAccess& connection, std::string& query) {
  CProjectData* cache = m_project;
  CQelRsTesteeCode codes(&connection);
  // Rows with an empty Code are skipped.
  ReadEveryRow(codes, {"Code"}, query, Counted(0, kLoadTables, "testee codes", [&](const CQelRsTesteeCode& c) {
                 if (cache && !c.m_code.empty()) {
                   cache->AddTesteeCode(c.m_code, c.m_comment.c_str(), c.m_description.c_str(), QelDateTime::Null());
                 }
               }));

  CQelRsTestee testees(&connection);
  ReadEveryRow(testees, {"Testee"}, query, Counted(1, kLoadTables, "testees", [&](const CQelRsTestee& t) {
                 if (cache && !t.m_testee.empty()) {
                   cache->AddTestee(t.m_testee, t.m_code, t.m_firstName, t.m_surname, t.m_dateBirth, t.m_preference,
                                    t.m_sex, t.m_comment.c_str(), QelDateTime::Null());
                 }
               }));

  CQelRsModel models(&connection);
  // Task rows attach to the model whose TaskNo 0 row came last. Sorting on Model and then TaskNo
  // puts each header before its tasks; task rows whose header is missing, or whose name differs
  // from it, are dropped.
  CModelData* current = nullptr;
  ReadEveryRow(models, {"Model", "TaskNo"}, query, Counted(2, kLoadTables, "models", [&](const CQelRsModel& m) {
                 if (!cache || m.m_model.empty()) return;
                 // TaskNo 0 is the model header row as WriteModel writes it: TaskId holds the
                 // version and TaskIdStr the release.
                 if (m.m_taskNo == 0) {
                   current = cache->AddModel(m.m_model, m.m_taskId, m.m_taskIdStr, nullptr, QelDateTime::Null());
                 } else if (m.m_taskNo > 0 && current && current->GetName() == m.m_model) {
                   // The cached model takes no more tasks than a model holds.
                   current->AddTask(static_cast<uint32_t>(m.m_taskId), m.m_taskIdStr, m.m_taskName);
                 }
               }));

  // The latest date of the rows of serial number 0 of each assessment, for
  // the assessment dates of the score sets below (both tables are read in
  // the order of their keys).
  LatestResponseDates latestOfAssessment;
  CQelRsResponseS responses(&connection);
  ReadEveryRow(
      responses, {"Testee", "Model", "Task", "Assessment", "PartNo"}, query,
      Counted(3, kLoadTables, "responses", [&](const CQelRsResponseS& r) {
        // Only serial number 0 rows with a valid date feed the assessment dates.
        if (r.m_serNo == 0 && r.m_date.IsValid()) {
          latestOfAssessment.Add(r.m_testee, r.m_model, r.m_task, r.m_assessment, r.m_date);
        }
        // Rows missing any key, or with an assessment of 0 or less, are neither cached nor counted
        // toward the earliest date.
        if (r.m_testee.empty() || r.m_model.empty() || r.m_task.empty() || r.m_assessment <= 0) return;
        if (cache) {
          // A negative response count is cached as 0.
          cache->AddAssessment(r.m_testee.c_str(), r.m_model.c_str(), r.m_task.c_str(),
                               static_cast<uint32_t>(r.m_assessment), r.m_partNo, r.m_date,
                               static_cast<uint32_t>(std::max(r.m_respNum, 0)), nullptr);
        }
        // Keeps the earliest valid date over every response row that passed the key check.
        if (r.m_date.IsValid() && (!m_earliestResponseDate.IsValid() || Earlier(r.m_date, m_earliestResponseDate))) {
          m_earliestResponseDate = r.m_date;
        }
      }));
  // Counted once, after every response row has been added.
  if (cache) cache->CountAssessments();

  CQelRsVariableS variables(&connection);
  // Sorted on the same four keys that filled latestOfAssessment, so the Next calls below arrive in
  // ascending order.
  ReadEveryRow(variables, {"Testee", "Model", "Task", "Assessment"}, query,
               Counted(4, kLoadTables, "score sets", [&](const CQelRsVariableS& v) {
                 if (!cache || v.m_testee.empty() || v.m_model.empty() || v.m_task.empty()) return;
                 const QelDateTime latest = latestOfAssessment.Next(v.m_testee, v.m_model, v.m_task, v.m_assessment);
                 // Example: a score row saved at 12:00 whose assessment has serial-0 rows at 10:00
                 // and 11:00 gets assessment date 11:00 and saved date 12:00. With no such rows,
                 // both dates are 12:00.
                 const QelDateTime assessmentDate = latest.IsValid() ? latest : v.m_date;
                 // The variable count is clamped to between 0 and kMaxVariables before it reaches
                 // the cache.
                 cache->AddScore(v.m_testee.c_str(), v.m_model.c_str(), v.m_task.c_str(),
                                 static_cast<uint32_t>(v.m_assessment), assessmentDate, true, ZeroDate(), 0, 0,
                                 static_cast<uint32_t>(std::clamp(v.m_varNum, 0, kMaxVariables)), nullptr, v.m_date);
               }));
  // Counting and the outdated check run only after all score sets are cached.
  if (cache) {
    cache->CountScores();
    cache->FindOutdatedScores();
  }
}

void CProjectDbPlain::LoadHeader(CDbOdbcAccess& connection, std::string& query) {
  // A file without an Owner table loads with no owner, comment or version text.
  if (!connection.TableExists(kPlainTableOwner)) return;
  CQelRsOwner owner(&connection);
  // Rows with other codes are ignored; when a code appears more than once, the row read last wins.
  ReadEveryRow(owner, {}, query, [&](const CQelRsOwner& row) {
    if (row.m_code == kOwnerUser) {
      SetOwner(row.m_text);
    } else if (row.m_code == kOwnerComment) {
      SetOwnerComment(row.m_text);
    } else if (row.m_code == kOwnerVersion) {
      SetVersionText(row.m_text);
    }
  });
}

// ---- testees and testee codes -------------------------------------------------

bool CProjectDbPlain::WriteTestee(const CTesteeInfo& record, bool modify) {
  // An empty name is refused before the file is touched.
  if (record.m_testee.empty()) return false;
  CQelRsTestee rs(m_connection);
  // The filter selects the row of this testee, which WriteOneRow edits or adds depending on
  // modify.
  rs.m_filter.Equal("Testee", DbValue(record.m_testee));
  const bool ok = WriteOneRow(rs, "Testee", record.m_testee, modify, [&] {
    rs.m_testee = record.m_testee;
    rs.SetTextField("Code", rs.m_code, record.m_code);
    rs.SetTextField("FirstName", rs.m_firstName, record.m_firstName);
    rs.SetTextField("Surname", rs.m_surname, record.m_surname);
    rs.m_dateBirth = record.m_dateBirth;
    rs.m_preference = record.m_preference;
    rs.m_sex = record.m_sex;
    rs.SetTextField("Comment", rs.m_comment, record.m_comment);
  });
  // The cache is changed only after the row was written.
  if (ok && m_project) {
    m_project->SetTestee(record.m_testee, record.m_code, record.m_firstName, record.m_surname, record.m_dateBirth,
                         record.m_preference, record.m_sex, record.m_comment.c_str(), QelDateTime::Null());
  }
  return ok;
}

bool CProjectDbPlain::ReadTestee(const std::string& name, CTesteeInfo* record) {
  // The record is cleared before any check on the name, so an empty name returns false with an
  // empty record.
  if (!record) return false;
  record->Clear();
  if (name.empty()) return false;
  CQelRsTestee rs(m_connection);
  rs.m_filter.Equal("Testee", DbValue(name));
  // A missing row is reported with the "missing" text; no column hook is passed for testees.
  return ReadOneRow(rs, RowText("Testee", name, "missing"), nullptr, [&] {
    record->m_testee = rs.m_testee;
    record->m_code = rs.m_code;
    record->m_firstName = rs.m_firstName;
    record->m_surname = rs.m_surname;
    record->m_dateBirth = rs.m_dateBirth;
    record->m_preference = rs.m_preference;
    record->m_sex = rs.m_sex;
    record->m_comment = rs.m_comment;
  });
}

bool CProjectDbPlain::WriteTesteeCode(const CTesteeCodeInfo& record, bool modify) {
  if (record.m_code.empty()) return false;
  CQelRsTesteeCode rs(m_connection);
  rs.m_filter.Equal("Code", DbValue(record.m_code));
  const bool ok = WriteOneRow(rs, "Testee Code", record.m_code, modify, [&] {
    rs.m_code = record.m_code;
    rs.SetTextField("Comment", rs.m_comment, record.m_comment);
    rs.SetTextField("Description", rs.m_description, record.m_description);
  });
  if (ok && m_project) {
    // A changed code keeps its one entry.
    m_project->SetTesteeCode(record.m_code, record.m_comment.c_str(), record.m_description.c_str(),
                             QelDateTime::Null());
  }
  return ok;
}

// With columnsOnly set, only the bits of the table's columns are filled and an empty code is
// accepted.
bool CProjectDbPlain::ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record, bool columnsOnly) {
  if (!record) return false;
  record->Clear();
  if (code.empty() && !columnsOnly) return false;
  CQelRsTesteeCode rs(m_connection);
  rs.m_filter.Equal("Code", DbValue(code));
  // Sets one m_columns bit for each column the table has; it clears none.
  const auto columns = [&] {
    if (rs.TableHasColumn("Code")) record->m_columns |= kTesteeCodeColumnCode;
    if (rs.TableHasColumn("Comment")) record->m_columns |= kTesteeCodeColumnComment;
    if (rs.TableHasColumn("Description")) record->m_columns |= kTesteeCodeColumnDescription;
  };
  const auto values = [&] {
    record->m_code = rs.m_code;
    record->m_comment = rs.m_comment;
    record->m_description = rs.m_description;
  };
  // An empty function in place of values leaves the record's text fields as Clear left them.
  return ReadOneRow(rs, RowText("Testee Code", code, "missing"), columns,
                    columnsOnly ? std::function<void()>() : values);
}

// ---- models and tasks ---------------------------------------------------------

bool CProjectDbPlain::WriteModel(const CExpModel* model) {
  // A null model or an empty name is refused and nothing is written.
  if (!model || model->m_name.empty()) return false;
  // The header row and every task row are appended in one transaction, and the cache is updated
  // only after it succeeds.
  const bool ok = InWriteTransaction([&](std::string& query) {
    CQelRsModel rs(m_connection);
    query = rs.GetQueryText();
    OpenRecordset(rs, DbRecordset::kDynaset, DbRecordset::kAppendOnly);
    const CModelHeader& header = *model->GetHeader();
    rs.AddNew();
    rs.m_model = model->m_name;
    rs.m_taskNo = 0;
    // The header row reuses the task columns: TaskId holds the version, TaskIdStr the release,
    // TaskName the creation text, TaskType the task count, TaskPartTrials the 64 reserved bytes
    // and TaskParam zero bytes. ReadModel reads them back in the same places.
    rs.m_taskId = static_cast<int32_t>(header.m_version);
    rs.SetTextField("TaskIdStr", rs.m_taskIdStr, header.m_release);
    rs.SetTextField("TaskName", rs.m_taskName, header.m_creation);
    rs.m_taskWords = QelTaskWords{};
    rs.m_taskWords.TaskType = static_cast<uint32_t>(model->GetTaskCount());
    rs.m_taskPartTrials.assign(header.m_reserved, header.m_reserved + kModelReservedBytes);
    // Four bytes for each of the kTaskParamWords words, all zero.
    rs.m_taskParam.assign(static_cast<size_t>(kTaskParamWords) * 4, uint8_t{0});
    rs.Update();
    // Tasks are numbered from 1 in slot order; ReadModel reads them only while the numbers run
    // unbroken from 1.
    for (int slot = 0; slot < model->GetTaskCount(); ++slot) {
      const CExpModelTask* task = model->GetTask(slot);
      rs.AddNew();
      rs.m_model = model->m_name;
      rs.m_taskNo = slot + 1;
      rs.m_taskId = static_cast<int32_t>(task->TaskId);
      rs.SetTextField("TaskIdStr", rs.m_taskIdStr, task->TaskIdStr);
      rs.SetTextField("TaskName", rs.m_taskName, task->TaskName);
      rs.m_taskWords = task->w;
      rs.m_taskPartTrials.clear();
      // Each word array is packed into the byte column after the column is emptied, so the
      // previous task's bytes do not carry over.
      ByteArrayFromDWords(rs.m_taskPartTrials, task->TaskPartTrials, kMaxParts);
      rs.m_taskParam.clear();
      ByteArrayFromDWords(rs.m_taskParam, task->TaskParam, kTaskParamWords);
      rs.Update();
    }
    return true;
  });
  if (ok && m_project) m_project->SetModel(model, nullptr, QelDateTime::Null());
  return ok;
}

bool CProjectDbPlain::ReadModel(const std::string& name, CExpModel* model) {
  if (!model || name.empty()) return false;
  // The model is reset and named before reading, so it comes back in that state even when the file
  // has no such model.
  model->Reset();
  model->m_name = name;
  bool found = false;
  uint32_t stated = 0;
  uint32_t read = 0;
  Reading([&](std::string& query) {
    CQelRsModel rs(m_connection);
    rs.m_filter.Equal("Model", DbValue(name)).Equal("TaskNo", DbValue(0));
    query = rs.GetQueryText();
    OpenForReading(rs);
    // A missing header row is reported; found stays false, so the method returns false.
    if (rs.IsEOF()) {
      ShowStop(RowText("Model", name, "missing"));
      return;
    }
    found = true;
    CModelHeader& header = *model->GetHeader();
    header.m_version = static_cast<uint32_t>(rs.m_taskId);
    header.m_release = Trim(rs.m_taskIdStr);
    header.m_creation = Trim(rs.m_taskName);
    // The reserved block is zeroed first. A shorter column fills only its own length, so a 40-byte
    // column leaves the last 24 bytes zero.
    std::fill(std::begin(header.m_reserved), std::end(header.m_reserved), uint8_t{0});
    std::copy_n(rs.m_taskPartTrials.begin(), std::min(rs.m_taskPartTrials.size(), kModelReservedBytes),
                header.m_reserved);
    // The stated count is capped at kMaxModelTasks, which keeps the loop within m_tasks.
    stated = std::min(rs.m_taskWords.TaskType, static_cast<uint32_t>(kMaxModelTasks));
    rs.Close();
    rs.m_filter.Clear();
    // Second query: the model's task rows, sorted by TaskNo.
    rs.m_filter.Equal("Model", DbValue(name)).Greater("TaskNo", DbValue(0));
    rs.m_sort = {"TaskNo"};
    query = rs.GetQueryText();
    OpenForReading(rs);
    // Reading stops at the first row that is not the next number. Example: with a stated count of
    // 4 and rows 1, 2 and 4, two tasks are read.
    for (; read < stated && !rs.IsEOF(); rs.MoveNext()) {
      if (rs.m_model != name || rs.m_taskNo != static_cast<int32_t>(read) + 1) break;
      CExpModelTask* slot = &model->m_tasks[read];
      slot->Clear();
      FillTaskSlot(rs, slot);
      ++read;
    }
  });
  if (!found) return false;
  // The model holds the tasks that were read: no empty slot stands for a task.
  model->m_header.m_taskCount = read;
  // A shortfall is reported, but the tasks read are kept and the method still returns true.
  if (read < stated) {
    char text[96];
    std::snprintf(text, sizeof text, "Error while reading model:\r\nModelTaskNum=%u, TaskNum=%u", stated, read);
    ShowStop(text);
  }
  // Runs after m_taskCount is set, so only the tasks actually read are bound.
  BindModelTasks(model);
  return true;
}

// Finds the task by its code in TaskIdStr; when no row matches, TaskMissingText is reported.
bool CProjectDbPlain::ReadTaskRow(const std::string& model, const std::string& code, CExpModelTask* slot) {
  CQelRsModel rs(m_connection);
  rs.m_filter.Equal("Model", DbValue(model)).Equal("TaskIdStr", DbValue(code));
  return ReadOneRow(rs, TaskMissingText(model, code), nullptr, [&] { FillTaskSlot(rs, slot); });
}

// ---- responses and variables ----------------------------------------------------

bool CProjectDbPlain::ReadStoredPart(const std::string& testee, const std::string& model, const std::string& code,
                                     uint32_t assessment, uint32_t part, uint32_t serial, bool, std::string& query,
                                     StoredPart* row) {
  // The history flag is unnamed and ignored: a plain file has no twin tables.
  CQelRsResponse rs(m_connection);
  // Picks one response row by testee, model, code, assessment, part and serial.
  rs.m_filter = PartFilter(kAssessmentColumn, testee, model, code, assessment, part, serial);
  query = rs.GetQueryText();
  OpenForReading(rs);
  if (rs.IsEOF()) return false;
  row->date = rs.m_date;
  row->responses = rs.m_respNum;
  // The packed arrays are moved out of the recordset, which is not used again.
  row->respType = std::move(rs.m_respType);
  row->respTime = std::move(rs.m_respTime);
  row->respCode = std::move(rs.m_respCode);
  row->procType = std::move(rs.m_procType);
  return true;
}

// Sets the row's date, then packs the first variables scores.
void CProjectDbPlain::SetVariableColumns(CQelRsVariable& rows, const QelDateTime& date, int variables) const {
  rows.m_date = date;
  PackScoreColumns(rows, variables);
}

bool CProjectDbPlain::WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task,
                                     int variableCount, const QelDateTime& runDate, bool* newVariablesRow) {
  // Cleared first, so any failure leaves it false.
  if (newVariablesRow) *newVariablesRow = false;
  PartRun run;
  // Without run data for this task nothing is written and false is returned.
  if (!GetPartRun(testee, model, task, variableCount, &run)) return false;
  bool newRow = false;
  // The response row and the assessment's score row are written in one transaction.
  const bool ok = InWriteTransaction([&](std::string& query) {
    CQelRsResponse responses(m_connection);
    responses.m_filter = PartFilter(kAssessmentColumn, testee, model, run.code, run.assessment, run.part, run.serial);
    query = responses.GetQueryText();
    OpenForWriting(responses);
    if (responses.IsEOF()) {
      responses.AddNew();
    } else {
      responses.Edit();  // an assessment run again overwrites its part
    }
    responses.m_testee = testee;
    responses.m_model = model;
    responses.m_task = run.code;
    responses.m_assessment = static_cast<int32_t>(run.assessment);
    responses.m_partNo = static_cast<int32_t>(run.part);
    responses.m_serNo = static_cast<int32_t>(run.serial);
    responses.m_date = runDate;
    responses.m_respNum = run.responses;
    PackResponseColumns(responses, run.index, run.responses);
    responses.Update();
    responses.Close();

    // Each assessment has one score row, whatever its number of parts. newRow records whether this
    // run creates it.
    CQelRsVariable rows(m_connection);
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, run.code, run.assessment);
    query = rows.GetQueryText();
    OpenForWriting(rows);
    newRow = rows.IsEOF();
    if (newRow) {
      rows.AddNew();
    } else {
      rows.Edit();
    }
    rows.m_testee = testee;
    rows.m_model = model;
    rows.m_task = run.code;
    rows.m_assessment = static_cast<int32_t>(run.assessment);
    // The score row takes the run's date as its saved date.
    SetVariableColumns(rows, runDate, run.variables);
    rows.Update();
    return true;
  });
  if (!ok) return false;
  // Set only after the transaction succeeded.
  if (newVariablesRow) *newVariablesRow = newRow;
  CacheStoredRun(testee, model, run, runDate, nullptr, true, ZeroDate(), 0, 0);
  return true;
}

bool CProjectDbPlain::WriteVariables(const std::string& testee, const std::string& model, const std::string& code,
                                     uint32_t assessment, int variableCount) {
  // Refused unless the keys pass CheckKeys and run data is held.
  if (!CheckKeys(testee, model, code) || !HasRunData()) return false;
  // Example: a count of -3 stores 0 variables.
  const int variables = std::clamp(variableCount, 0, kMaxVariables);
  // A single timestamp serves as the row date, both member dates and the cache's dates.
  const QelDateTime now = CurrentLocalDateTime();
  const bool ok = InWriteTransaction([&](std::string& query) {
    CQelRsVariable rows(m_connection);
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, code, assessment);
    query = rows.GetQueryText();
    OpenForWriting(rows);
    // Only the variables of an assessment that was run are rewritten.
    if (rows.IsEOF()) return false;
    rows.Edit();
    SetVariableColumns(rows, now, variables);
    rows.Update();
    return true;
  });
  if (!ok) return false;
  // Both the assessment date and the saved date become the rewrite time.
  m_assessmentDate = now;
  m_savedDate = now;
  if (m_project) {
    m_project->UpdateScore(testee.c_str(), model.c_str(), code.c_str(), assessment, now, true, ZeroDate(), 0, 0,
                           static_cast<uint32_t>(variables), nullptr, now);
  }
  return true;
}

int CProjectDbPlain::ReadScoreSet(const std::string& testee, const std::string& model, const std::string& code,
                                  uint32_t assessment, const QelDateTime* asOf, int64_t version, StoredScoreSet& set) {
  // A plain project keeps no earlier versions.
  if ((asOf && asOf->IsValid()) || version > 0) return 0;
  // Keys that fail CheckKeys give -1; a missing score row gives 0, not -1.
  if (!CheckKeys(testee, model, code)) return -1;
  int count = 0;
  const bool read = Reading([&](std::string& query) {
    CQelRsVariable rows(m_connection);
    rows.m_filter = AssessmentFilter(kAssessmentColumn, testee, model, code, assessment);
    query = rows.GetQueryText();
    OpenForReading(rows);
    if (rows.IsEOF()) return;
    const QelDateTime rowDate = rows.m_date;
    // The stored count is clamped to between 0 and kMaxVariables, and that clamped count is
    // returned.
    const int n = std::clamp(rows.m_varNum, 0, kMaxVariables);
    set.variables = UnpackScoreColumns(rows, n);
    rows.Close();
    CQelRsResponseS responses(m_connection);
    // The query text becomes the table name, for a failure report on the date lookup.
    query = kPlainTableResponse;
    const QelDateTime latest = responses.GetLatestDate(testee, model, code, assessment);
    // The assessment date is the latest response date when there is one, otherwise the row's own
    // date, as in LoadRows.
    set.assessmentDate = latest.IsValid() ? latest : rowDate;
    set.savedDate = rowDate;
    count = n;
  });
  // -1 only when Reading reports that the file could not be read.
  return read ? count : -1;
}

}  // namespace qel
