// The scale benchmark (run by hand under an X server, e.g. xvfb-run -a):
// projects of 10,000 and 100,000 testees, each with 5 stored score sets of
// one task (300 responses in a part, 40 score variables), in the plain and
// the CFR format, and the times of
//   - opening and loading each project as the program does, beside the time
//     the sqlite3 (plain) or sqlcipher (CFR) shell takes to read the same
//     file's key columns in the same run;
//   - at 10,000 testees: expanding the project tree's Testees node, filling
//     the Testees page, "Select all" on the Export page;
//   - exporting all 50,000 scores of the 10,000 testees to .xlsx, .dbf and
//     text;
//   - converting the plain project of 10,000 testees to a CFR project;
//   - opening the score dialog on a run of 1,500 variables, cold (the first
//     in a fresh process whose main window stands) and warm;
// and the peak memory that loading the 100,000 testees takes, per testee.
// Each time is the median of R runs. The last line sums it up:
//   scale: load-10k plain P cfr C; load-100k plain P cfr C; export-50k-xlsx E;
//          score-dialog-cold-ms D; bytes-per-testee B
// (on one line; seconds unless named).
//
//   scale_bench [folder=$TMPDIR or /tmp] [runs=5] [keep]
// keep: the projects stay in the folder and are used again by the next run.
// For a profiler: scale_bench --export <project> <folder> exports once
// (.xlsx, .dbf, text); --peak <project> loads once and prints the memory;
// --score-dialog opens the dialog in a fresh process.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/NotifyCodes.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/startup/AppStartup.h"
#include "core/users/UserRecord.h"
#include "db/DbOdbcAccess.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/PlainProjectRows.h"
#include "engine/library/TaskLibrary.h"
#include "project/DocProject.h"
#include "project/ProjectDbCfr.h"
#include "project/ProjectDbPlain.h"
#include "project/QelProject.h"
#include "project/TaskAvailability.h"
#include "scores/ProjectScoreStore.h"
#include "scores/ScoreExport.h"
#include "scores/ui/DlgScore.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgTabExport.h"
#include "ui/ui/DlgTabTestee.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/PageServices.h"

namespace qel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScoreSets = 5;    // of each testee: assessments 1..5 of one task
constexpr int kResponses = 300;  // in the one part of each assessment
constexpr int kVariables = 40;   // of each score set
constexpr int kDialogVariables = 1500;
constexpr char kModel[] = "Model";
constexpr char kTask[] = "BN";

class AllLoaded final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return true; }
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Time(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  return Seconds(start);
}

// The median of runs of the step (its time in seconds).
double MedianOf(int runs, const std::function<void()>& step) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) times.push_back(Time(step));
  return Median(times);
}

// A step that failed has no time: NaN, told as such.
const char* Verdict(double value, double aim) {
  if (std::isnan(value)) return "FAILED";
  return value < aim ? "met" : "MISSED";
}

std::string Testee(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "P%06d", i);
  return name;
}

// A plain project of testees with their score sets, written with SQL in one transaction.
bool MakePlainProject(const std::string& path, int testees) {
  std::filesystem::remove(path);
  if (!CProjectDbPlain::CreateProjectFile(path, "bench", "", nullptr, true, false)) return false;
  SqliteConnection db;
  db.Open(path, "", false);
  db.Execute("BEGIN IMMEDIATE");
  test::PlainProjectRows rows(db);
  rows.AddModelRow(kModel, 0, 4, "April 2010", "name");
  rows.AddModelRow(kModel, 1, 1, kTask, "Bench task");
  std::vector<int32_t> types(kResponses), times(kResponses), codes(kResponses), procs(kResponses);
  for (int i = 0; i < kResponses; ++i) {
    types[i] = 1 + i % 3;
    times[i] = 250 + (i * 37) % 600;
    codes[i] = i % 3;
    procs[i] = 1 + i % 5;
  }
  std::vector<std::string> names, formats, labels;
  for (int v = 0; v < kVariables; ++v) {
    names.push_back("Var" + std::to_string(v) + "_bn");
    formats.push_back(v % 4 == 3 ? "%.2f" : "%.1f");
    labels.push_back("Variable " + std::to_string(v));
  }
  test::PlainScoreSetRow set;
  set.model = kModel;
  set.task = kTask;
  set.responses = kResponses;
  set.respTypes = test::PackedDWords(types);
  set.respTimes = test::PackedDWords(times);
  set.respCodes = test::PackedDWords(codes);
  set.procTypes = test::PackedDWords(procs);
  set.variables = kVariables;
  set.attributes = test::PackedDWords(std::vector<int32_t>(kVariables, static_cast<int32_t>(kVarValid)));
  set.names = test::PackedTexts(names);
  set.formats = test::PackedTexts(formats);
  set.labels = test::PackedTexts(labels);
  std::vector<double> values(kVariables);
  for (int i = 0; i < testees; ++i) {
    set.testee = Testee(i);
    rows.AddTestee({set.testee, "First " + std::to_string(i % 97), "Surname " + std::to_string(i),
                    QelDateTime::FromDate(1940 + i % 60, 1 + i % 12, 1 + i % 28), i % 3, i % 2, "a description"});
    for (int a = 1; a <= kScoreSets; ++a) {
      set.assessment = a;
      set.date = QelDateTime::FromDate(2020 + a, 1 + i % 12, 1 + i % 28, 10, a, 0);
      for (int v = 0; v < kVariables; ++v) values[v] = (i % 1000) * 0.5 + a + v * 0.25;
      set.values = test::PackedDoubles(values);
      rows.AddScoreSet(set);
    }
  }
  db.Execute("COMMIT");
  return true;
}

CUserRecord BenchUser() {
  CUserRecord user;
  user.m_id = "bench";
  user.SetPassword("bench password");
  user.m_firstName = "Bench";
  user.m_surname = "Mark";
  return user;
}

bool Convert(const std::string& plainPath, const std::string& cfrPath) {
  std::filesystem::remove(cfrPath);
  CDbOdbcAccess plain;
  if (!plain.Open(plainPath, kDbOpenReadOnly)) return false;
  const bool ok = CProjectDbCfr::ConvertFromPlain(&plain, cfrPath, BenchUser(), "bench", "", nullptr, QelDateTime());
  plain.Close();
  return ok;
}

// What the shell reads: the key columns that a load reads.
std::string KeyColumnsSql(bool cfr) {
  if (!cfr) {
    return "SELECT Testee, Code, FirstName, Surname, DateBirth, Preference, Sex FROM Testee ORDER BY Testee;"
           "SELECT Testee, Model, Task, Assessment, PartNo, SerNo, Date, RespNum FROM Response "
           "ORDER BY Testee, Model, Task, Assessment, PartNo;"
           "SELECT Testee, Model, Task, Assessment, Date, VarNum FROM Variable "
           "ORDER BY Testee, Model, Task, Assessment;";
  }
  return "SELECT Testee, TesteeCode, FirstName, Surname, DateBirth, Preference, Sex, Date, User FROM Testees "
         "ORDER BY Testee;"
         "SELECT Testee, Model, Task, AssNo, PartNo, SerNo, DatePart, RespNum, Date, User FROM Responses "
         "ORDER BY Testee, Model, Task, AssNo, PartNo;"
         "SELECT Testee, Model, Task, AssNo, DateAss, VarNum, DateBirth, Preference, Sex, Date, User FROM Variables "
         "ORDER BY Testee, Model, Task, AssNo;";
}

// The shell's time to read the file's key columns (its output thrown away).
double ShellRead(const std::string& path, bool cfr) {
  const char* shell = cfr ? "sqlcipher" : "sqlite3";
  const std::string sql = KeyColumnsSql(cfr);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execlp(shell, shell, path.c_str(), sql.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("  (%s could not read %s)\n", shell, path.c_str());
  }
  return Seconds(start);
}

struct LoadTimes {
  double program = 0.0, shell = 0.0;
};

// Opening and loading as the program does, runs times, each beside the shell's read.
LoadTimes BenchLoad(const std::string& path, bool cfr, int testees, int runs) {
  std::vector<double> program, shell;
  for (int r = 0; r < runs; ++r) {
    AllLoaded tasks;
    CQelProject project(tasks);
    const auto start = Clock::now();
    const bool ok = project.Open(path, false, false);
    program.push_back(Seconds(start));
    if (!ok || project.GetTesteeCount() != testees) {
      std::printf("  (the load of %s gave %d testees)\n", path.c_str(), project.GetTesteeCount());
    }
    shell.push_back(ShellRead(path, cfr));
  }
  return {Median(program), Median(shell)};
}

// ---- the program's windows ----------------------------------------------------

struct BenchDocProject final : IDocProject {
  void SetPath(const std::string&) override {}
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return path; }
  std::string GetName() const override { return "project"; }
  bool IsOpen() const override { return true; }
  bool IsOpenCfr() const override { return false; }
  int GetVersionNumber() const override { return 4; }
  int GetLastOpenResult() const override { return 0; }
  std::string path;
};

struct BenchPageServices final : IPageServices {
  const CProjectData* GetProjectData() override { return data; }
  bool EditTesteeCode(wxWindow*, std::string*, bool*) override { return false; }
  bool EditTestee(wxWindow*, std::string*, bool*, bool*) override { return false; }
  bool SearchTestee(wxWindow*, CListCtrlQel*, std::string*) override { return false; }
  void ShowTesteeHistory(wxWindow*) override {}
  void ShowTesteeChanges(wxWindow*, const std::string&) override {}
  const CProjectData* data = nullptr;
};

struct BenchDataServices final : IDataPageServices {
  const CProjectData* GetProjectData() override { return data; }
  IAdminProject* GetProject() override { return nullptr; }
  void ShowSavedScore(wxWindow*, const DataPageScore&) override {}
  bool SearchTestee(wxWindow*, IAdminProject*, CListCtrlQel*, const CTesteeSearchOptions&, std::string*) override {
    return false;
  }
  void ShowAssessments(wxWindow*, const DataPageScore&) override {}
  void ShowScoreHistory(wxWindow*, const DataPageScore&) override {}
  bool ExportRawResponses(const std::string&, const DataPageScore&, const ProgressReport&) override { return false; }
  bool ExportScores(wxWindow*, const std::vector<std::string>&, const std::string&, const std::string&,
                    ScoreExportSettings*) override {
    return false;
  }
  const CProjectData* data = nullptr;
};

template <class Page>
class BenchPage : public Page {
 public:
  void UseProject(IDocProject* project) { this->m_projectRef = project; }
};

struct WindowTimes {
  double treeExpand = 0.0, testeesPage = 0.0, selectAll = 0.0;
};

WindowTimes BenchWindows(CQelProject& project, const std::string& path, int runs) {
  WindowTimes times;
  BenchDocProject doc;
  doc.path = path;
  BenchPageServices pageServices;
  pageServices.data = &project;
  BenchDataServices dataServices;
  dataServices.data = &project;
  SetPageServices(&pageServices);
  SetDataPageServices(&dataServices);
  g_LoggedUser.m_id = "bench";
  g_LoggedUser.m_type = 1;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "scale bench", wxDefaultPosition, wxSize(1024, 768));
  auto* tree = new CLeftView(frame, wxID_ANY);
  tree->SetSize(0, 0, 300, 768);
  frame->Show();
  wxTheApp->ProcessPendingEvents();

  std::vector<double> expand;
  for (int r = 0; r < runs; ++r) {
    tree->SetProject(&project, path);
    wxTheApp->ProcessPendingEvents();
    CProjectTreeNode* testees = tree->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
    if (!testees || !testees->m_item) {
      std::printf("  (the tree has no Testees node)\n");
      break;
    }
    expand.push_back(Time([&] { tree->Expand(wxTreeItemId(testees->m_item)); }));
  }
  times.treeExpand = Median(expand);

  auto* testeesPage = new BenchPage<CDlgTabTestee>;
  testeesPage->UseProject(&doc);
  testeesPage->CreatePage(frame);
  times.testeesPage = MedianOf(runs, [&] { testeesPage->Refresh(); });

  auto* exportPage = new BenchPage<CDlgTabExport>;
  exportPage->UseProject(&doc);
  exportPage->CreatePage(frame);
  wxTheApp->ProcessPendingEvents();
  std::vector<double> selectAll;
  for (int r = 0; r < runs; ++r) {
    exportPage->UnselectAll();
    selectAll.push_back(Time([&] { exportPage->SelectAll(); }));
  }
  times.selectAll = Median(selectAll);

  testeesPage->UseProject(nullptr);
  exportPage->UseProject(nullptr);
  tree->SetProject(nullptr, std::string());
  frame->Destroy();
  wxTheApp->ProcessIdle();
  SetPageServices(nullptr);
  SetDataPageServices(nullptr);
  return times;
}

// ---- export -------------------------------------------------------------------

struct ExportTimes {
  double xlsx = 0.0, dbf = 0.0, text = 0.0;
  int rows = 0;
};

ExportTimes BenchExport(CQelProject& project, const std::string& folder, int runs) {
  CProjectScoreStore store(project);
  ScoreExportSource source;
  source.store = &store;
  for (int i = 0; i < project.GetTesteeCount(); ++i) source.testees.push_back(Testee(i));
  source.model = kModel;
  source.task = kTask;
  ExportTimes times;
  for (const auto& [type, name, out] : {std::tuple{ScoreExportType::kExcel, "T_BN.xlsx", &times.xlsx},
                                        std::tuple{ScoreExportType::kDbase, "T_BN.dbf", &times.dbf},
                                        std::tuple{ScoreExportType::kText, "T_BN.txt", &times.text}}) {
    const std::string path = folder + "/" + name;
    // Each run after the first writes the table again into the file the
    // one before wrote, as an operator exporting again does.
    bool failed = false;
    *out = MedianOf(runs, [&] {
      if (ExportScoreTable(type, path, source, {})) return;
      std::printf("  (the export to %s failed)\n", name);
      failed = true;
    });
    if (failed) *out = std::nan("");
    std::filesystem::remove(path);
  }
  for (const std::string& t : source.testees)
    times.rows += static_cast<int>(store.GetAssessments(t, kModel, kTask).size());
  return times;
}

// ---- the score dialog, in a process of its own --------------------------------

// A variable table of n rows: counts, with a Z-score after every fourth.
struct VariableTable {
  explicit VariableTable(int n) {
    for (int i = 0; i < n; ++i) {
      names.push_back("Var" + std::to_string(i) + "_bn");
      labels.push_back("Variable number " + std::to_string(i));
    }
    for (int i = 0; i < n; ++i) {
      const bool z = i % 4 == 3;
      rows.push_back({names[static_cast<size_t>(i)].c_str(), i % 10 < 5 ? "<G>" : nullptr, z ? "%.2f" : "%.1f",
                      labels[static_cast<size_t>(i)].c_str(),
                      VariableFlags(z ? kVarTypeZScore : kVarTypeCount, 1 + i % 5), 0});
    }
  }
  std::vector<std::string> names, labels;
  std::vector<TaskVariableDef> rows;
};

// Opens the dialog twice in this fresh process: prints "cold <ms> warm <ms>".
int ScoreDialogOnce() {
  const VariableTable table(kDialogVariables);
  auto runData = std::make_unique<CTaskRunData>();
  runData->scoreVariables = table.rows.data();
  runData->scoreVariableCount = kDialogVariables;
  runData->variableCount = kDialogVariables;
  for (int i = 0; i < kDialogVariables; ++i) runData->values[i] = i % 17 == 0 ? kNoValue : i * 1.25;
  runData->testDate = QelDateTime::FromDate(2026, 1, 2, 10, 0, 0);
  CExpModelTask task;
  task.TaskIdStr = kTask;
  CScoreDocument::Computed computed;
  computed.runData = runData.get();
  computed.testee = "T1";
  computed.model = kModel;
  computed.task = &task;
  computed.maySave = true;
  // The program's main window stands before any score dialog opens: its
  // lists and texts are drawn (the window system and the fonts are ready).
  auto* main = new wxFrame(nullptr, wxID_ANY, "Qel", wxDefaultPosition, wxSize(1024, 768));
  auto* list = new wxListCtrl(main, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
  list->EnableCheckBoxes(true);  // as the Export page's testee list
  list->AppendColumn("Testee");
  list->AppendColumn("Score");
  for (long i = 0; i < 20; ++i) list->SetItem(list->InsertItem(i, "P" + std::to_string(i)), 1, "12.5");
  main->Show();
  wxTheApp->ProcessPendingEvents();
  main->Update();
  double ms[2] = {0, 0};
  for (double& m : ms) {
    const auto start = Clock::now();
    auto* dialog = new CDlgScore(nullptr, std::make_unique<CScoreDocument>(computed));
    dialog->Show();
    wxTheApp->ProcessPendingEvents();
    dialog->Update();
    m = Seconds(start) * 1000.0;
    dialog->Destroy();
    wxTheApp->ProcessIdle();
  }
  main->Destroy();
  std::printf("cold %.1f warm %.1f\n", ms[0], ms[1]);
  return 0;
}

// Runs this program in the given mode; its output.
std::string RunSelf(const std::vector<std::string>& args) {
  std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// ---- peak memory, in a process of its own ---------------------------------------

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Loads the project: prints "bytes <per testee>" of the peak resident growth.
int PeakOnce(const std::string& path) {
  AllLoaded tasks;
  const long before = ResidentKb();
  CQelProject project(tasks);
  if (!project.Open(path, false, false) || project.GetTesteeCount() == 0) return 1;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("bytes %.0f\n", (usage.ru_maxrss - before) * 1024.0 / project.GetTesteeCount());
  return 0;
}

// One export of every score of the project to .xlsx (for a profiler).
int ExportOnce(const std::string& path, const std::string& folder) {
  AllLoaded tasks;
  CQelProject project(tasks);
  if (!project.Open(path, false, false)) return 1;
  const ExportTimes times = BenchExport(project, folder, 1);
  std::printf("export .xlsx %.2f s, .dbf %.2f s, text %.2f s\n", times.xlsx, times.dbf, times.text);
  return 0;
}

int Run(const std::string& folder, int runs, bool keep) {
  struct File {
    std::string path;
    int testees;
    bool cfr;
  };
  const File plain10k{folder + "/scale-10k-plain.qep", 10000, false};
  const File plain100k{folder + "/scale-100k-plain.qep", 100000, false};
  const File cfr10k{folder + "/scale-10k-cfr.qep", 10000, true};
  const File cfr100k{folder + "/scale-100k-cfr.qep", 100000, true};
  std::printf("folder %s, %d runs a step (medians); %d score sets a testee, %d responses a part, %d variables\n",
              folder.c_str(), runs, kScoreSets, kResponses, kVariables);
  std::fflush(stdout);
  for (const File& f : {plain10k, plain100k}) {
    if (keep && std::filesystem::exists(f.path)) continue;
    const auto start = Clock::now();
    if (!MakePlainProject(f.path, f.testees)) {
      std::printf("cannot make %s\n", f.path.c_str());
      return 1;
    }
    std::printf("made %s (%d testees, %.0f MB) in %.0f s\n", f.path.c_str(), f.testees,
                std::filesystem::file_size(f.path) / 1e6, Seconds(start));
    std::fflush(stdout);
  }
  // The conversion of 10,000 testees, measured; its last copy is the CFR project of 10,000.
  double convert = 0.0;
  if (!(keep && std::filesystem::exists(cfr10k.path))) {
    convert = MedianOf(runs, [&] {
      if (!Convert(plain10k.path, cfr10k.path)) std::printf("  (the conversion failed)\n");
    });
  } else {
    convert = MedianOf(runs, [&] { Convert(plain10k.path, folder + "/scale-10k-convert.qep"); });
    std::filesystem::remove(folder + "/scale-10k-convert.qep");
  }
  std::printf("convert 10,000 testees to a CFR project: %.2f s\n", convert);
  std::fflush(stdout);
  if (!(keep && std::filesystem::exists(cfr100k.path))) {
    const auto start = Clock::now();
    Convert(plain100k.path, cfr100k.path);
    std::printf("made %s by conversion in %.0f s\n", cfr100k.path.c_str(), Seconds(start));
  }

  LoadTimes loads[4];
  const File* files[4] = {&plain10k, &cfr10k, &plain100k, &cfr100k};
  for (int f = 0; f < 4; ++f) {
    loads[f] = BenchLoad(files[f]->path, files[f]->cfr, files[f]->testees, runs);
    const double aim = files[f]->testees > 10000 ? 4.0 : 0.5;
    std::printf("open and load %6d testees, %-5s: %.3f s (%s %.3f s to read the key columns); aim %.1f s: %s\n",
                files[f]->testees, files[f]->cfr ? "cfr" : "plain", loads[f].program,
                files[f]->cfr ? "sqlcipher" : "sqlite3", loads[f].shell, aim, Verdict(loads[f].program, aim));
    std::fflush(stdout);
  }

  AllLoaded tasks;
  CQelProject project(tasks);
  if (!project.Open(plain10k.path, false, false)) {
    std::printf("cannot open %s\n", plain10k.path.c_str());
    return 1;
  }
  const WindowTimes windows = BenchWindows(project, plain10k.path, runs);
  std::printf(
      "at 10,000 testees: tree Testees node expanded %.3f s, Testees page filled %.3f s, Export page "
      "\"Select all\" %.3f s; aim 0.3 s each: %s, %s, %s\n",
      windows.treeExpand, windows.testeesPage, windows.selectAll, Verdict(windows.treeExpand, 0.3),
      Verdict(windows.testeesPage, 0.3), Verdict(windows.selectAll, 0.3));
  std::fflush(stdout);

  const ExportTimes exports = BenchExport(project, folder, runs);
  std::printf("export of %d scores: .xlsx %.2f s, .dbf %.2f s, text %.2f s; aim 20 s: %s, %s, %s\n", exports.rows,
              exports.xlsx, exports.dbf, exports.text, Verdict(exports.xlsx, 20), Verdict(exports.dbf, 20),
              Verdict(exports.text, 20));
  std::fflush(stdout);

  std::vector<double> cold, warm;
  for (int r = 0; r < runs; ++r) {
    double c = 0, w = 0;
    if (std::sscanf(RunSelf({"--score-dialog"}).c_str(), "cold %lf warm %lf", &c, &w) == 2) {
      cold.push_back(c);
      warm.push_back(w);
    }
  }
  std::printf("score dialog, %d variables: cold %.0f ms, warm %.0f ms; aim 150 ms cold: %s\n", kDialogVariables,
              Median(cold), Median(warm), Verdict(Median(cold), 150));

  double bytes[2] = {0, 0};
  for (int f = 0; f < 2; ++f) {
    const File& file = f == 0 ? plain100k : cfr100k;
    std::sscanf(RunSelf({"--peak", file.path}).c_str(), "bytes %lf", &bytes[f]);
    std::printf("peak memory of loading %d testees, %s: %.0f bytes a testee; aim 2048: %s\n", file.testees,
                file.cfr ? "cfr" : "plain", bytes[f], Verdict(bytes[f], 2048));
  }
  if (!keep) {
    for (const File* f : files) std::filesystem::remove(f->path);
  }
  std::printf(
      "scale: load-10k plain %.3f cfr %.3f; load-100k plain %.3f cfr %.3f; export-50k-xlsx %.2f; "
      "score-dialog-cold-ms %.0f; bytes-per-testee %.0f\n",
      loads[0].program, loads[1].program, loads[2].program, loads[3].program, exports.xlsx, Median(cold),
      std::max(bytes[0], bytes[1]));
  return 0;
}

}  // namespace

}  // namespace qel

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--peak" && argc > 2) return qel::PeakOnce(argv[2]);
  if (first == "--export" && argc > 3) return qel::ExportOnce(argv[2], argv[3]);
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;  // the window system sees no benchmark arguments
  wxInitializer init(wxArgc, argv);
  if (!init.IsOk()) {
    std::fprintf(stderr, "no window system: run under xvfb-run\n");
    return 1;
  }
  if (first == "--score-dialog") return qel::ScoreDialogOnce();
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const bool keep = argc > 3 && std::string(argv[3]) == "keep";
  return qel::Run(folder, runs, keep);
}
