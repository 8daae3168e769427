// CFR project benchmark: an audited store of one finished run of 6000
// responses with its variables that replaces the part stored before (the
// old response and variables rows copied to their twins, the acting user
// checked, one transaction flushed to disk); the conversion of a plain
// project of many testees with their score sets into a CFR project; and
// opening and loading that CFR project into the cache.
//
//   cfr_project_bench [folder=$TMPDIR or /tmp] [testees=10000] [score sets per testee=5] [runs=10]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "db/DbOdbcAccess.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/plain/PlainTables.h"
#include "engine/library/TaskLibrary.h"
#include "project/ProjectData.h"
#include "project/ProjectDbCfr.h"
#include "project/ProjectDbPlain.h"
#include "project/TaskAvailability.h"
#include "project/TesteeInfo.h"

namespace qel {

namespace {

using Clock = std::chrono::steady_clock;

// Two models with five tasks each. Each stored part of the converted project has 200 responses and
// 100 variables.
constexpr int kModels = 2;
constexpr int kTasksPerModel = 5;
constexpr int kStoredTrials = 200;
constexpr int kStoredVariables = 100;

// Reports every task library as loaded, whatever its code.
class AllLoaded final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return true; }
};

// Elapsed milliseconds between two steady-clock points, so clock adjustments do not affect the
// timing.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Adds the user and system processor time of the whole process. Seconds and microseconds are
// summed separately, so 1 s plus 500000 µs gives 1500 ms.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Sorts a copy and takes the element at size/2, so 10 runs give the sixth smallest. main keeps
// runs at least 1, so v is never empty here.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string ModelName(int m) { return "Model " + std::to_string(m); }
// The number is the model times ten plus the task, so TaskCode(1, 3) is "T13". With five tasks the
// codes of the two models never overlap.
std::string TaskCode(int m, int j) { return "T" + std::to_string(m * 10 + j); }

// The same user creates the CFR file and acts in every write that follows.
CUserRecord BenchUser() {
  CUserRecord user;
  user.m_id = "bench";
  user.SetPassword("bench password");
  user.m_firstName = "Bench";
  user.m_surname = "Mark";
  return user;
}

void BenchStore(const std::string& folder, int runs) {
  const std::string path = folder + "/cfr-store-bench.qep";
  ::unlink(path.c_str());
  const CUserRecord user = BenchUser();
  if (!CProjectDbCfr::CreateProjectFile(path, user, "bench", "", nullptr, true, false)) {
    std::printf("cannot create %s\n", path.c_str());
    return;
  }
  AllLoaded tasks;
  CProjectData cache(tasks);
  CDbOdbcAccess connection;
  CProjectDbCfr db(&connection);
  db.SetProject(&cache);
  db.SetPath(path);
  db.Reload(nullptr, true);
  CTesteeInfo testee;
  testee.m_testee = "P000001";
  testee.m_code = "Default";
  testee.m_firstName = "First";
  testee.m_surname = "Last";
  testee.m_dateBirth = QelDateTime::FromDate(1960, 1, 1);
  CExpModel model;
  model.m_name = "Model";
  model.m_header.m_taskCount = 1;
  model.m_tasks[0].TaskIdStr = "TP";
  model.m_tasks[0].TaskName = "Tapping";
  // The testee and the one-task model are written first, so the responses have something to belong
  // to.
  if (!db.WriteTestee(testee, user, nullptr, false, false) || !db.WriteModel(&model, user, nullptr)) {
    std::printf("cannot fill %s\n", path.c_str());
    return;
  }
  // The run data is attached to db and kept alive by runData until the function returns, past
  // every write.
  auto runData = std::make_unique<CTaskRunData>();
  db.AttachRunData(runData.get());
  // The TaskVariableDef rows keep pointers into names, so names must not be resized or
  // outlive-shortened while the rows are in use.
  std::vector<TaskVariableDef> rows(static_cast<size_t>(kMaxVariables));
  std::vector<std::string> names(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    names[i] = "Nlu" + std::to_string(i) + "_tp";
    rows[i] = TaskVariableDef{names[i].c_str(), nullptr, "%.2f", "A variable of the benchmark", 0x10001u, 1};
  }
  CTaskLibrary library;
  library.scoreVariables = rows.data();
  library.scoreVariableCount = static_cast<uint32_t>(rows.size());
  db.SetVariableTable(&library);
  runData->scoreVariableCount = kMaxVariables;
  // Fills part 0 with repeating patterns. For i = 405, category is 5, reactionTime is 255,
  // responseCode is 0 and taskCategory is 10.
  for (int i = 0; i < kMaxResponses; ++i) {
    runData->category[0][i] = i % 8;
    runData->reactionTime[0][i] = 250 + i % 400;
    runData->responseCode[0][i] = i % 3;
    runData->taskCategory[0][i] = 10 + i % 5;
  }
  // Every variable is marked valid, with value i × 0.25, so variable 8 holds 2.0.
  for (int i = 0; i < kMaxVariables; ++i) {
    runData->values[i] = i * 0.25;
    runData->attributes[i] = kVarValid;
  }
  CExpModelTask task;
  task.TaskIdStr = "TP";
  task.currentAssessment = 1;
  task.currentPart = 0;
  task.trialCounts[0] = kMaxResponses;
  // Matches the birth date written for the testee above.
  const QelDateTime birth = QelDateTime::FromDate(1960, 1, 1);
  // The earlier run that each measured store replaces.
  db.WriteResponses("P000001", "Model", &task, user, nullptr, kMaxVariables, birth, 0, 1,
                    QelDateTime::FromDate(2024, 1, 1), nullptr);
  std::vector<double> times, cpu;
  // Each measured run uses the next day as its date: r = 0 stores 2024-01-02 and r = 9 stores
  // 2024-01-11.
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    // Processor time and wall time bracket only the write, not the setup.
    const double cpuStart = CpuMs();
    const bool ok = db.WriteResponses("P000001", "Model", &task, user, nullptr, kMaxVariables, birth, 0, 1,
                                      QelDateTime::FromDate(2024, 1, 2 + r), nullptr);
    cpu.push_back(CpuMs() - cpuStart);
    times.push_back(Ms(start, Clock::now()));
    // A failed store is reported, but its time still counts in the results.
    if (!ok) std::printf("run %d was not stored\n", r);
  }
  std::printf(
      "audited store replacing a stored run of %d responses and %d variables (history copies, one transaction): "
      "median %.1f ms, best %.1f ms, processor time median %.1f ms (%d runs)\n",
      kMaxResponses, kMaxVariables, Median(times), *std::min_element(times.begin(), times.end()), Median(cpu), runs);
  ::unlink(path.c_str());
}

// A plain project of testees with their score sets, written directly in one transaction.
bool MakePlainProject(const std::string& path, int testees, int scoresPerTestee) {
  ::unlink(path.c_str());
  // The file is made with the plain schema, then filled directly over SQLite instead of through
  // the project's own writes.
  if (!CProjectDbPlain::CreateProjectFile(path, "bench", "", nullptr, true, false)) return false;
  SqliteConnection db;
  db.Open(path, "", false);
  // All inserts share one immediate transaction, committed at the end.
  db.Execute("BEGIN IMMEDIATE");
  std::string words;
  // The task-word columns are added to the model insert, and each of them gets the literal 0 after
  // the bound values.
  for (const char* w : kTaskWordColumns) words += std::string(", ") + w;
  SqliteStatement model(db, "INSERT INTO Model (Model, TaskNo, TaskId, TaskIdStr, TaskName" + words +
                                ") VALUES (?, ?, ?, ?, 'name', ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  for (int m = 0; m < kModels; ++m) {
    // j = 0 writes the model's header row: TaskId 4, the text "April 2010" and kTasksPerModel in
    // the last bound value. Each j from 1 to 5 writes a task row, so m = 1, j = 3 gives TaskId 3
    // and code "T12".
    for (int j = 0; j <= kTasksPerModel; ++j) {
      model.Reset();
      model.BindAll({DbValue(ModelName(m)), DbValue(j), DbValue(j == 0 ? 4 : j),
                     DbValue(j == 0 ? std::string("April 2010") : TaskCode(m, j - 1)),
                     DbValue(j == 0 ? kTasksPerModel : 0)});
      model.Step();
    }
  }
  SqliteStatement testee(db,
                         "INSERT INTO Testee (Testee, Code, FirstName, Surname, DateBirth, Preference, Sex, Comment) "
                         "VALUES (?, 'Default', 'First name', 'Surname', ?, 1, 1, 'a description')");
  SqliteStatement response(db,
                           "INSERT INTO Response (Testee, Model, Task, Assessment, PartNo, SerNo, Date, RespNum, "
                           "RespType, RespTime, RespCode, ProcType) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?)");
  SqliteStatement variable(db,
                           "INSERT INTO Variable (Testee, Model, Task, Assessment, Date, VarNum, VarAttrs, VarNames, "
                           "VarFrmts, VarLabels, VarValues) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // One packed blob of 200 dwords, each 300, is bound to all four response columns of every row.
  std::vector<int32_t> trials(kStoredTrials, 300);
  DbBytes responses;
  ByteArrayFromDWords(responses, trials.data(), kStoredTrials);
  std::vector<uint32_t> attributes(kStoredVariables, kVarValid);
  std::vector<double> values(kStoredVariables, 1.5);
  // texts holds 20 zero bytes per variable and is bound as the names, formats and labels.
  DbBytes attributeBytes, valueBytes, texts(static_cast<size_t>(kStoredVariables) * 20, 0);
  ByteArrayFromDWords(attributeBytes, attributes.data(), kStoredVariables);
  ByteArrayFromDoubles(valueBytes, values.data(), kStoredVariables);
  const QelDateTime runDate = QelDateTime::FromDate(2024, 1, 1);
  for (int i = 0; i < testees; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "P%06d", i);
    testee.Reset();
    // Birth dates cycle through years, months and days. For i = 123 the date is 1973-04-12.
    testee.BindAll({DbValue(name), DbValue(QelDateTime::FromDate(1950 + i % 50, 1 + i % 12, 1 + i % 28))});
    testee.Step();
    for (int k = 0; k < scoresPerTestee; ++k) {
      // Score set k goes to model k%2, task (k/2)%5 and assessment 1+k/10. For k = 7 that is
      // "Model 1", "T13", assessment 1, and k = 10 gives "Model 0", "T0", assessment 2.
      const int m = k % kModels;
      const std::string code = TaskCode(m, (k / kModels) % kTasksPerModel);
      const int assessment = 1 + k / (kModels * kTasksPerModel);
      response.Reset();
      response.BindAll({DbValue(name), DbValue(ModelName(m)), DbValue(code), DbValue(assessment), DbValue(runDate),
                        DbValue(kStoredTrials), DbValue(responses), DbValue(responses), DbValue(responses),
                        DbValue(responses)});
      response.Step();
      variable.Reset();
      variable.BindAll({DbValue(name), DbValue(ModelName(m)), DbValue(code), DbValue(assessment), DbValue(runDate),
                        DbValue(kStoredVariables), DbValue(attributeBytes), DbValue(texts), DbValue(texts),
                        DbValue(texts), DbValue(valueBytes)});
      variable.Step();
    }
  }
  // The result is true once COMMIT runs. No statement's result is checked.
  db.Execute("COMMIT");
  return true;
}

void BenchConvertAndLoad(const std::string& folder, int testees, int scoresPerTestee) {
  const std::string plainPath = folder + "/cfr-bench-plain.qep";
  const std::string cfrPath = folder + "/cfr-bench.qep";
  ::unlink(cfrPath.c_str());
  if (!MakePlainProject(plainPath, testees, scoresPerTestee)) {
    std::printf("cannot create %s\n", plainPath.c_str());
    return;
  }
  {
    // The plain project is opened read-only and closed in its own scope before the CFR load is
    // timed.
    CDbOdbcAccess plain;
    plain.Open(plainPath, kDbOpenReadOnly);
    const auto start = Clock::now();
    const double cpuStart = CpuMs();
    const bool ok = CProjectDbCfr::ConvertFromPlain(&plain, cfrPath, BenchUser(), "bench", "", nullptr, QelDateTime());
    std::printf(
        "conversion of a plain project of %d testees with %d score sets each: %.2f s, processor time %.2f s%s\n",
        testees, scoresPerTestee, Ms(start, Clock::now()) / 1000.0, (CpuMs() - cpuStart) / 1000.0,
        ok ? "" : " (FAILED)");
    plain.Close();
  }
  AllLoaded tasks;
  CProjectData cache(tasks);
  CDbOdbcAccess connection;
  CProjectDbCfr db(&connection);
  db.SetProject(&cache);
  // Both loads use the same cache and connection, so the second shows the cost of loading again.
  for (const char* which : {"first", "second"}) {
    const auto start = Clock::now();
    const double cpuStart = CpuMs();
    const bool loaded = db.Reload(cfrPath.c_str(), true);
    std::printf(
        "open and load the CFR project into the cache (%s): %.1f ms, processor time %.1f ms (%s: %d testees, %u "
        "score sets, %u assessments)\n",
        which, Ms(start, Clock::now()), CpuMs() - cpuStart, loaded ? "loaded" : "FAILED", cache.GetTesteeCount(),
        cache.GetScoreTotal(), cache.GetAssessmentTotal());
  }
  ::unlink(plainPath.c_str());
  ::unlink(cfrPath.c_str());
}

}  // namespace

}  // namespace qel

// Arguments are read in order: folder, testees, score sets per testee and runs. A missing folder
// falls back to a non-empty TMPDIR, then /tmp. Runs is kept at least 1, and the conversion and
// load run before the store.
int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
  const int testees = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int scores = argc > 3 ? std::atoi(argv[3]) : 5;
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
  std::printf("folder: %s\n", folder.c_str());
  qel::BenchConvertAndLoad(folder, testees, scores);
  qel::BenchStore(folder, runs);
  return 0;
}
