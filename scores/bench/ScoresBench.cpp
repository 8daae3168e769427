// Benchmarks of the scores area, run by hand (under an X server, e.g.
// xvfb-run): opening the score dialog on a run with 1,500 variables,
// exporting 1,000 stored scores of one task to .xlsx, .dbf and .txt, and
// 50,000 scores to a new text file and appended to a file of one such table
// (wall clock and processor time): read from a project
// (its set-up takes a quarter of an hour; QEL_BENCH_KEEP=1 keeps the project
// in the folder for temporary files for the next run) and from a store in
// memory, which times the export's own work without the project's reads.
// "scores_bench text" runs the 50,000 alone, "scores_bench text-memory" only
// those from memory.
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Prompt.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/users/UserRecord.h"
#include "engine/library/TaskLibrary.h"
#include "project/ProjectDbPlain.h"
#include "project/QelProject.h"
#include "project/TaskAvailability.h"
#include "project/TesteeInfo.h"
#include "scores/ProjectScoreStore.h"
#include "scores/ScoreExport.h"
#include "scores/ui/DlgScore.h"

namespace qel {
namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock milliseconds elapsed since the given start, as a fraction.
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// Answers that each task's library is loaded, whatever the task, for the bench project to be built
// over.
class AllLoaded final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return true; }
};

// A variable table of n rows: counts, with a Z-score after every fourth.
struct Table {
  // Names and labels are filled completely before any row takes their c_str pointers, so no later
  // push_back can reallocate the strings those rows point into.
  explicit Table(int n) {
    for (int i = 0; i < n; ++i) {
      names.push_back("Var" + std::to_string(i) + "_bn");
      labels.push_back("Variable number " + std::to_string(i));
    }
    for (int i = 0; i < n; ++i) {
      // Every fourth row is a Z-score printed with "%.2f", the rest counts printed with "%.1f";
      // half of each ten get "<G>". For i = 3 the row is a Z-score with "<G>" and the second flag
      // argument 1 + 3 % 5 = 4.
      const bool z = i % 4 == 3;
      rows.push_back({names[static_cast<size_t>(i)].c_str(), i % 10 < 5 ? "<G>" : nullptr, z ? "%.2f" : "%.1f",
                      labels[static_cast<size_t>(i)].c_str(),
                      VariableFlags(z ? kVarTypeZScore : kVarTypeCount, 1 + i % 5), 0});
    }
  }
  std::vector<std::string> names, labels;
  std::vector<TaskVariableDef> rows;
};

// Three rounds, each timing the dialog's construction, first show, pending events and repaint on
// the same computed score.
void BenchDialog() {
  constexpr int kVariables = 1500;
  const Table table(kVariables);
  auto runData = std::make_unique<CTaskRunData>();
  runData->scoreVariables = table.rows.data();
  runData->scoreVariableCount = kVariables;
  runData->variableCount = kVariables;
  // Rows 0, 17, 34 and so on hold no value; the others hold i * 1.25, e.g. row 4 holds 5.0.
  for (int i = 0; i < kVariables; ++i) runData->values[i] = i % 17 == 0 ? kNoValue : i * 1.25;
  runData->testDate = QelDateTime::FromDate(2026, 1, 2, 10, 0, 0);
  CExpModelTask task;
  task.TaskIdStr = "BN";
  CScoreDocument::Computed computed;
  computed.runData = runData.get();
  computed.testee = "T1";
  computed.model = "M";
  computed.task = &task;
  computed.maySave = true;
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    auto* dialog = new CDlgScore(nullptr, std::make_unique<CScoreDocument>(computed));
    dialog->Show();
    wxTheApp->ProcessPendingEvents();
    // Update repaints what is invalid at once, so the drawing falls inside the measured time.
    dialog->Update();
    std::printf("score dialog, %d variables: opened in %.1f ms\n", kVariables, Ms(start));
    dialog->Destroy();
    // Destroy only schedules the deletion; idle processing carries it out before the next round
    // opens a new dialog.
    wxTheApp->ProcessIdle();
  }
}

// A plain project in a folder of its own holding kPerTestee scores of
// kVariables variables for each of kTestees testees, of model "M" and task
// "BN".
struct BenchProject {
  // With keep set and the "ready" marker present, the kept project is opened and only the testee
  // list rebuilt; otherwise the folder is emptied and the whole project written again. ok stays
  // false when creating or opening fails.
  BenchProject(const std::string& name, int kTestees, int kPerTestee, int kVariables, bool keep = false)
      : dir(std::filesystem::temp_directory_path() / name), table(kVariables), project(tasks), keep(keep) {
    const std::string path = (dir / "Bench.qep").string();
    const std::filesystem::path ready = dir / "ready";
    const bool kept = keep && std::filesystem::exists(ready);
    project.AttachRunData(runData.get());
    library.scoreVariables = table.rows.data();
    library.scoreVariableCount = kVariables;
    if (kept) {
      for (int t = 0; t < kTestees; ++t) testees.push_back("T" + std::to_string(t));
      ok = project.Open(path, false, false);
      // The variable table is bound after opening, as it is in the fresh branch below.
      project.SetScoreVariableTable(&library);
      std::printf("the project of %d scores kept from an earlier run\n", kTestees * kPerTestee);
      return;
    }
    // Clears what an interrupted or unkept earlier run left, so the set-up starts from an empty
    // folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!CProjectDbPlain::CreateProjectFile(path, "bench", "", nullptr, true, false)) return;
    if (!project.Open(path, false, false)) return;
    project.SetScoreVariableTable(&library);  // opening unbinds the variable rows
    const CUserRecord writer;                 // a plain project records no user
    CExpModel model;
    model.Reset();
    model.m_name = "M";
    CExpModelTask task;
    task.TaskIdStr = "BN";
    task.TaskName = "Bench";
    model.AddTask(task);
    project.WriteModel(&model, writer, nullptr);
    runData->scoreVariableCount = kVariables;
    const auto fill = Clock::now();
    for (int t = 0; t < kTestees; ++t) {
      CTesteeInfo testee;
      testee.m_testee = "T" + std::to_string(t);
      testee.m_firstName = "First";
      testee.m_surname = "Last" + std::to_string(t);
      // Birth dates spread over years, months and days: t = 61 gives 1961, month 2, day 6.
      testee.m_dateBirth = QelDateTime::FromDate(1950 + t % 50, 1 + t % 12, 1 + t % 28);
      project.WriteTestee(testee, writer, nullptr, false, false);
      testees.push_back(testee.m_testee);
      for (int a = 1; a <= kPerTestee; ++a) {
        for (int i = 0; i < kVariables; ++i) {
          // The same formula MemoryScores::ReadScore uses, so both stores hold the same values: t
          // = 2, a = 3, i = 4 gives 7.5.
          runData->values[i] = t + a * 0.5 + i;
          runData->attributes[i] = kVarValid;
        }
        // Each assessment number 1..kPerTestee is written as part 0 with ten trials.
        task.currentAssessment = static_cast<uint32_t>(a);
        task.currentPart = 0;
        task.trialCounts[0] = 10;
        bool newRow = false;
        // The minute of the date is the assessment number, so each score of a testee has its own
        // assessment time.
        project.WriteResponses(testee.m_testee, "M", &task, writer, nullptr, kVariables,
                               QelDateTime::FromDate(2026, 1, 2, 10, a, 0), &newRow);
      }
    }
    std::printf("stored %d scores in %.0f ms (set-up)\n", kTestees * kPerTestee, Ms(fill));
    ok = true;
    // The marker is written only after every score is stored, so a set-up cut short is rebuilt on
    // the next run.
    if (keep) std::ofstream(ready) << "kept";
  }
  ~BenchProject() {
    if (!keep) std::filesystem::remove_all(dir);
  }
  // The export source covering every testee of the project for model "M" and task "BN".
  ScoreExportSource Source(IScoreStore& store) const {
    ScoreExportSource source;
    source.store = &store;
    source.testees = testees;
    source.model = "M";
    source.task = "BN";
    return source;
  }

  const std::filesystem::path dir;
  const Table table;
  AllLoaded tasks;
  CQelProject project;
  std::unique_ptr<CTaskRunData> runData = std::make_unique<CTaskRunData>();
  CTaskLibrary library;
  std::vector<std::string> testees;
  bool ok = false;
  const bool keep;
};

// kTestees testees with kPerTestee scores of kVariables variables each, in
// memory: what the export does itself, without a project's reads.
class MemoryScores final : public IScoreStore {
 public:
  // Testee ids are "T0".."T<n-1>"; the reads below parse the number after the leading "T".
  MemoryScores(int kTestees, int kPerTestee, int kVariables) : m_perTestee(kPerTestee), m_table(kVariables) {
    m_library.scoreVariables = m_table.rows.data();
    m_library.scoreVariableCount = kVariables;
    for (int t = 0; t < kTestees; ++t) testees.push_back("T" + std::to_string(t));
  }
  std::string GetPath() const override { return "/bench/Memory.qep"; }
  std::string GetName() const override { return "Memory"; }
  bool IsCfr() const override { return false; }
  bool ReadTestee(const std::string& id, CTesteeInfo* out) override {
    // Takes the testee number from the id after its first character, giving the same names and
    // birth dates as BenchProject.
    const int t = std::atoi(id.c_str() + 1);
    out->m_testee = id;
    out->m_firstName = "First";
    out->m_surname = "Last" + std::to_string(t);
    out->m_dateBirth = QelDateTime::FromDate(1950 + t % 50, 1 + t % 12, 1 + t % 28);
    return true;
  }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask* out) override {
    out->TaskIdStr = "BN";
    out->library = &m_library;
    return true;
  }
  // Computes the values from testee number, assessment and index, ignoring asOf. The date's minute
  // is the assessment modulo 60, keeping it a valid minute for any number.
  bool ReadScore(const ScoreKey& key, const QelDateTime*, StoredScore* out) override {
    const int t = std::atoi(key.testee.c_str() + 1);
    out->values.resize(static_cast<size_t>(m_library.scoreVariableCount));
    for (size_t i = 0; i < out->values.size(); ++i) out->values[i] = t + key.assessment * 0.5 + static_cast<double>(i);
    out->assessmentDate = QelDateTime::FromDate(2026, 1, 2, 10, static_cast<int>(key.assessment % 60), 0);
    return true;
  }
  // No saved versions and no responses: the text export's timing covers only scores, testees and
  // the task.
  std::vector<ScoreVersion> GetVersions(const ScoreKey&) override { return {}; }
  bool ReadVersion(const ScoreKey&, const ScoreVersion&, StoredScore*) override { return false; }
  std::vector<uint32_t> GetAssessments(const std::string&, const std::string&, const std::string&) override {
    std::vector<uint32_t> numbers;
    for (int a = 1; a <= m_perTestee; ++a) numbers.push_back(static_cast<uint32_t>(a));
    return numbers;
  }
  std::vector<uint32_t> GetVariableCounts(const std::string&, const std::string&, const std::string&) override {
    // One count per assessment, in the order GetAssessments lists them, each the table's full
    // variable count.
    return std::vector<uint32_t>(static_cast<size_t>(m_perTestee), static_cast<uint32_t>(m_library.scoreVariableCount));
  }
  QelDateTime GetDuration(const ScoreKey&) override { return QelDateTime::Null(); }
  const ITaskRunData* ReadResponses(const ScoreKey&, CExpModelTask*) override { return nullptr; }
  std::string GetUserFirstName(const std::string&) override { return std::string(); }
  std::string GetUserSurname(const std::string&) override { return std::string(); }

  std::vector<std::string> testees;

 private:
  const int m_perTestee;
  const Table m_table;
  CTaskLibrary m_library;
};

// 100 testees with 10 scores of 40 variables: 1,000 scores read on their own first, then exported
// to each format into the project's folder.
void BenchExport() {
  constexpr int kTestees = 100;
  constexpr int kPerTestee = 10;
  BenchProject bench("qel-scores-bench", kTestees, kPerTestee, 40);
  if (!bench.ok) return;
  const std::filesystem::path& dir = bench.dir;
  CProjectScoreStore store(bench.project);
  const ScoreExportSource source = bench.Source(store);
  const std::vector<std::string>& testees = bench.testees;
  {
    const auto start = Clock::now();
    int read = 0;
    for (const std::string& t : testees) {
      for (uint32_t n : store.GetAssessments(t, "M", "BN")) {
        StoredScore score;
        if (store.ReadScore({t, "M", "BN", n}, nullptr, &score)) ++read;
      }
    }
    std::printf("reading %d stored scores from the project: %.0f ms\n", read, Ms(start));
  }
  for (const auto& [type, name] :
       {std::pair{ScoreExportType::kExcel, "T_BN.xlsx"}, std::pair{ScoreExportType::kDbase, "T_BN.dbf"},
        std::pair{ScoreExportType::kText, "T_BN.txt"}}) {
    const auto start = Clock::now();
    // Default options: a new file with its header, not appended.
    const bool ok = ExportScoreTable(type, (dir / name).string(), source, {});
    std::printf("export of %d stored scores to %s: %s in %.0f ms\n", kTestees * kPerTestee, name,
                ok ? "written" : "FAILED", Ms(start));
  }
}

// Processor time of this process so far, in milliseconds: less swayed than
// the wall clock by other work on the machine.
double CpuMs() {
  // Process processor time, so threads of this process count while other processes do not.
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// 50,000 scores as a text table: written as a new file (where none is), and
// appended to a file that holds one such table, rounds of each; the medians
// of the wall clock and of the processor time.
void BenchTextExportOf(const char* what, IScoreStore& store, const std::vector<std::string>& testees,
                       const std::filesystem::path& dir, int rounds) {
  ScoreExportSource source;
  source.store = &store;
  source.testees = testees;
  source.model = "M";
  source.task = "BN";
  const std::string path = (dir / "T_BN.txt").string();
  const std::string one = (dir / "one-table.txt").string();
  ScoreExportOptions append;
  append.append = append.dataOnly = true;
  // 50 scores per testee, the count BenchTextExport stores.
  const size_t scores = static_cast<size_t>(50) * testees.size();
  for (const bool appending : {false, true}) {
    std::vector<double> times, cpu;
    for (int round = 0; round < rounds; ++round) {
      // The target is removed every round so a new-file round really creates it, and an appending
      // round starts from a fresh copy of the one-table file.
      std::filesystem::remove(path);
      if (appending) std::filesystem::copy_file(one, path, std::filesystem::copy_options::overwrite_existing);
      const auto start = Clock::now();
      const double cpuStart = CpuMs();
      const bool ok = ExportScoreTable(ScoreExportType::kText, path, source, appending ? append : ScoreExportOptions{});
      times.push_back(Ms(start));
      cpu.push_back(CpuMs() - cpuStart);
      std::printf("text export of %zu scores from %s, %s: %s in %.0f ms, %.0f ms of processor time (file %.1f MB)\n",
                  scores, what, appending ? "appended" : "a new file", ok ? "written" : "FAILED", times.back(),
                  cpu.back(), static_cast<double>(std::filesystem::file_size(path)) / 1e6);
      // The first new-file round's output becomes the one-table file; the new-file pass runs
      // before the appending one for that file to exist.
      if (!appending && round == 0) {
        std::filesystem::copy_file(path, one, std::filesystem::copy_options::overwrite_existing);
      }
    }
    // Medians of the sorted times: with 9 rounds index 4, with 3 rounds index 1.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("text export of %zu scores from %s, %s: median %.0f ms, %.0f ms of processor time\n", scores, what,
                appending ? "appended" : "a new file", times[times.size() / 2], cpu[cpu.size() / 2]);
  }
  std::filesystem::remove(path);
  std::filesystem::remove(one);
}

// The in-memory store runs first, in 9 rounds; the project, whose set-up is long, follows in 3
// rounds unless only the memory run was asked for.
void BenchTextExport(bool memoryOnly) {
  constexpr int kTestees = 1000;
  constexpr int kPerTestee = 50;
  constexpr int kVariables = 40;
  {
    MemoryScores memory(kTestees, kPerTestee, kVariables);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qel-scores-bench-memory";
    std::filesystem::create_directories(dir);
    BenchTextExportOf("memory", memory, memory.testees, dir, 9);
    std::filesystem::remove_all(dir);
  }
  if (memoryOnly) return;
  const char* keep = std::getenv("QEL_BENCH_KEEP");
  // Only the value "1" keeps the project; anything else rebuilds and removes it.
  BenchProject bench("qel-scores-bench-text", kTestees, kPerTestee, kVariables, keep && *keep == '1');
  if (!bench.ok) return;
  CProjectScoreStore store(bench.project);
  BenchTextExportOf("a project", store, bench.testees, bench.dir, 3);
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const bool textOnly = only == "text" || only == "text-memory";
  // The bench's own word is hidden from the toolkit's command-line parsing by passing only the
  // program name.
  if (textOnly) argc = 1;  // not the toolkit's argument
  wxApp::SetInstance(new wxApp());
  // Starting the toolkit fails without a display, so nothing runs then.
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no X server: run under xvfb-run\n");
    return 1;
  }
  if (textOnly) {
    qel::BenchTextExport(only == "text-memory");
  } else {
    qel::BenchDialog();
    qel::BenchExport();
    qel::BenchTextExport(false);
  }
  wxEntryCleanup();
  return 0;
}
