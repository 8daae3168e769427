// Score tables in a shared results folder, as a team of clinicians uses
// one: an append adds the rows to the file itself (owner, group, mode and
// inode kept) for a user who may write but does not own it, and a new table
// over that file is refused in words; two exports appending at once and a
// line added with the shell meanwhile all land whole; an export killed at
// any moment leaves the old file or the whole new one, every old byte of a
// file appended to, and nothing beside it once the program has started
// again, which changes no file. No export needs the account's state folder.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "common/ScratchRecord.h"
#include "db/tests/support/DbTestTools.h"
#include "scores/ScoreExport.h"
#include "scores/tests/ScoreTestProject.h"
#include "tests/support/common/ChildProcess.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace test {
namespace shared_export {
namespace {

constexpr uid_t kOtherUser = kNobodyUser;
constexpr gid_t kOtherGroup = kNobodyGroup;

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// What a reader of the file's format reads in it (openpyxl, dbfread); empty
// when the reader is missing.
std::string ReadBack(ScoreExportType type, const std::string& path) {
  static const char kXlsx[] =
      "import sys, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "for ws in wb.worksheets:\n"
      "  print(ws.title)\n"
      "  for row in ws.iter_rows(values_only=True): print(list(row))\n";
  static const char kDbf[] =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
      "print(t.field_names)\n"
      "for r in t: print(list(r.values()))\n";
  const ProgramResult r = RunPython(type == ScoreExportType::kExcel ? kXlsx : kDbf, {path});
  return r.exitCode == 0 ? r.output : std::string();
}

bool HaveModule(const char* module) { return HavePythonModule(module); }

// count testees "<prefix>000000"... with one score each of three variables,
// in memory: exports of many rows without a project.
class ManyScores final : public IScoreStore {
 public:
  ManyScores(const std::string& prefix, int count) {
    m_library.scoreVariables = m_variables;
    m_library.scoreVariableCount = 3;
    for (int i = 0; i < count; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "%s%06d", prefix.c_str(), i);
      testees.push_back(id);
    }
  }
  std::string GetPath() const override { return "/studies/Many.qep"; }
  std::string GetName() const override { return "Many"; }
  bool IsCfr() const override { return false; }
  bool ReadTestee(const std::string& id, CTesteeInfo* out) override {
    out->m_testee = id;
    out->m_firstName = "First";
    out->m_surname = "Surname";
    return true;
  }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask* out) override {
    out->TaskIdStr = kCode;
    out->library = &m_library;
    return true;
  }
  bool ReadScore(const ScoreKey&, const QelDateTime*, StoredScore* out) override {
    out->values = {10.0, 20.5, 3.25};
    out->assessmentDate = QelDateTime::FromDate(2021, 3, 4, 10, 0, 0);
    return true;
  }
  std::vector<ScoreVersion> GetVersions(const ScoreKey&) override { return {}; }
  bool ReadVersion(const ScoreKey&, const ScoreVersion&, StoredScore*) override { return false; }
  std::vector<uint32_t> GetAssessments(const std::string&, const std::string&, const std::string&) override {
    return {1};
  }
  std::vector<uint32_t> GetVariableCounts(const std::string&, const std::string&, const std::string&) override {
    return {3};
  }
  QelDateTime GetDuration(const ScoreKey&) override { return QelDateTime::Null(); }
  const ITaskRunData* ReadResponses(const ScoreKey&, CExpModelTask*) override { return nullptr; }
  std::string GetUserFirstName(const std::string&) override { return std::string(); }
  std::string GetUserSurname(const std::string&) override { return std::string(); }

  ScoreExportSource Source() {
    ScoreExportSource s;
    s.store = this;
    s.testees = testees;
    s.model = kModel;
    s.task = kCode;
    return s;
  }

  std::vector<std::string> testees;

 private:
  const TaskVariableDef m_variables[3] = {{"Nlu_tp", nullptr, "%.0f", "Number of taps", 0x10001u, 1},
                                          {"Tlu_tp", nullptr, "%.1f", "Mean tap time", 0x20002u, 1},
                                          {"Slu_tp", nullptr, "%.2f", "SD of tap time", 0x30003u, 1}};
  CTaskLibrary m_library;
};

class OneTemplate final : public IScoreTemplates {
 public:
  std::string bytes;
  Result ReadTemplate(const std::string&, int, std::string* out, std::string*) override {
    *out = bytes;
    return Result::kFound;
  }
};

class SharedExportTest : public ScoreExportProjectTest {
 protected:
  // The export's text, or "written" and what the operator was told.
  std::string Export(ScoreExportType type, const std::string& path, const ScoreExportOptions& options) {
    PromptRecorder prompts;
    std::string out = ExportAs(type, path, options) ? "written" : "not written";
    for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
    return out;
  }
};

ScoreExportOptions Appending() {
  ScoreExportOptions options;
  options.append = options.dataOnly = true;
  return options;
}

// A colleague's group-writable results file in the group's folder, and a
// root-owned file anybody may write in a folder of root's, exported into
// by another account (a clinician who may write the file but does not own
// it): an append adds the row to the file, written and nothing told, as the
// same export into a file of one's own, the file the same file with its
// owner, group and mode. A new table (text, the table view as text, Excel,
// dBase, a workbook from a template) is refused before anything is done,
// in one message that says whose file it is (or which folder cannot be
// written) and what to do: the file is not touched, and nothing is left
// beside it, in the folder for temporary files or in the program's record.
TEST_F(SharedExportTest, AColleaguesFileTakesAppendsAndRefusesNewTablesInWords) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second account needs root";
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  const std::string state = dir_.File("state"), tmp = dir_.File("tmp"), mine = dir_.File("mine");
  for (const std::string& folder : {state, tmp}) {
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
  }
  std::filesystem::create_directory(mine);
  OneTemplate templates;
  {
    const std::string made = dir_.File("TP.xlsx");  // its sheet is the task's
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, made, One(), {}));
    templates.bytes = Slurp(made);
    std::filesystem::remove(made);
  }
  struct Target {
    const char* name;
    gid_t group;
    mode_t mode;
    mode_t folderMode;
    gid_t folderGroup;
    const char* refusal;  // "%f": the folder
  };
  const Target targets[] = {
      {"a colleague's group-writable file in the group's folder", kOtherGroup, 0664, 02775, kOtherGroup,
       "The file could not be written: it belongs to user \"root\" (group \"%g\"), and a new file in its place would "
       "belong to you.\n%p\nIt is left as it was. Save under another name, or ask its owner, \"root\", to remove the "
       "file first."},
      {"a root-owned file anybody may write in a folder of root's", 0, 0666, 0755, 0,
       "The file could not be written: its folder \"%f\" cannot be written (Permission denied), and a new file is "
       "made there before it takes the file's place.\n%p\nIt is left as it was. Save it in a folder you may write."},
  };
  struct Way {
    const char* name;
    ScoreExportType type;
    bool append;
    bool fromTemplate;
  };
  const Way ways[] = {
      {"text appended", ScoreExportType::kText, true, false},
      {"a new text table", ScoreExportType::kText, false, false},
      {"the table view as text", ScoreExportType::kTableText, false, false},
      {"a new workbook", ScoreExportType::kExcel, false, false},
      {"a new dBase table", ScoreExportType::kDbase, false, false},
      {"a workbook from a template", ScoreExportType::kExcel, false, true},
  };
  int n = 0;
  for (const Target& t : targets) {
    for (const Way& e : ways) {
      SCOPED_TRACE(std::string(e.name) + " into " + t.name);
      const std::string folder = dir_.File("results" + std::to_string(n));
      const std::string name = "S_TP" + std::to_string(n++) + ExportExtension(e.type, false);
      std::filesystem::create_directory(folder);
      ASSERT_EQ(::chown(folder.c_str(), 0, t.folderGroup), 0);
      ASSERT_EQ(::chmod(folder.c_str(), t.folderMode), 0);
      const std::string path = folder + "/" + name;
      // The colleague's file: a table of the score with its heading.
      const ScoreExportType madeAs = e.type == ScoreExportType::kTableText ? ScoreExportType::kText : e.type;
      ASSERT_EQ(Export(madeAs, path, {}), "written");
      ASSERT_EQ(::chown(path.c_str(), 0, t.group), 0);
      ASSERT_EQ(::chmod(path.c_str(), t.mode), 0);
      const std::string before = Slurp(path);
      const struct stat was = StatOf(path);
      const ScoreExportOptions options = e.append ? Appending() : ScoreExportOptions{};

      const std::string told = dir_.File("told");
      std::ofstream(told).close();
      ASSERT_EQ(::chmod(told.c_str(), 0666), 0);  // the other account's words
      RunAsAccount(kOtherUser, {kOtherGroup}, [&] {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (!e.fromTemplate) {
          std::ofstream(told) << Export(e.type, path, options);
          return 0;
        }
        PromptRecorder prompts;
        std::string seen = ExportScoreTemplate(path, *document_, {}, &templates, 1) ? "written" : "not written";
        for (const std::string& text : prompts.ShownTexts()) seen += "\n" + text;
        std::ofstream(told) << seen;
        return 0;
      });
      const std::string seen = Slurp(told);
      std::filesystem::remove(told);

      if (e.append) {
        EXPECT_EQ(seen, "written");
        // The same export into a file of one's own.
        const std::string own = mine + "/" + name;
        std::ofstream(own, std::ios::binary) << before;
        ASSERT_EQ(Export(e.type, own, options), "written");
        EXPECT_EQ(Slurp(path), Slurp(own));
      } else {
        std::string refusal = t.refusal;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"%f", folder},
                                         {"%p", path},
                                         {"%g", ::getgrgid(kOtherGroup)->gr_name}}) {
          if (const size_t at = refusal.find(mark); at != std::string::npos) refusal.replace(at, 2, text);
        }
        EXPECT_EQ(seen, "not written\n" + refusal);
        EXPECT_EQ(Slurp(path), before);
        EXPECT_EQ(StatOf(path).st_mtim.tv_nsec, was.st_mtim.tv_nsec);
      }
      const struct stat is = StatOf(path);
      EXPECT_EQ(is.st_ino, was.st_ino);
      EXPECT_EQ(is.st_uid, 0u);
      EXPECT_EQ(is.st_gid, t.group);
      EXPECT_EQ(is.st_mode, was.st_mode);
      EXPECT_EQ(NamesIn(folder), std::vector<std::string>{name});
      EXPECT_EQ(NamesIn(tmp), std::vector<std::string>{});
      EXPECT_EQ(NamesIn(state + "/Quorvex Qel/scratch"), std::vector<std::string>{});
    }
  }
}

// The account's own state folder cannot be written (no home folder, or one
// under a file): every kind of export is written as ever, new or over a
// file of one's own, and leaves nothing beside its file.
TEST_F(SharedExportTest, AnExportNeedsNoStateFolder) {
  OneTemplate templates;
  {
    const std::string made = dir_.File("TP.xlsx");
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, made, One(), {}));
    templates.bytes = Slurp(made);
    std::filesystem::remove(made);
  }
  std::ofstream(dir_.File("a file")) << "x";
  const std::string underAFile = dir_.File("a file") + "/state";
  for (const char* state : {static_cast<const char*>(nullptr), underAFile.c_str()}) {
    SCOPED_TRACE(state ? "a state folder under a file" : "no home folder");
    const std::string folder = dir_.File(state ? "under" : "none");
    std::filesystem::create_directory(folder);
    const std::string seen = dir_.File("seen");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      state ? ::setenv("XDG_STATE_HOME", state, 1) : ::unsetenv("XDG_STATE_HOME");
      ::unsetenv("HOME");
      std::string out;
      for (const ScoreExportType type :
           {ScoreExportType::kText, ScoreExportType::kTableText, ScoreExportType::kExcel, ScoreExportType::kDbase}) {
        const std::string path = folder + "/T" + std::to_string(static_cast<int>(type)) + ExportExtension(type, false);
        out += Export(type, path, {}) + " " + Export(type, path, {}) + "\n";  // new, then over it
      }
      out += Export(ScoreExportType::kText, folder + "/T2.txt", Appending()) + "\n";
      PromptRecorder prompts;
      out += ExportScoreTemplate(folder + "/S_TP.xlsx", *document_, {}, &templates, 1) ? "written" : "not written";
      for (const std::string& text : prompts.ShownTexts()) out += "\n" + text;
      std::ofstream(seen) << out;
      ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(Slurp(seen), "written written\nwritten written\nwritten written\nwritten written\nwritten\nwritten");
    std::filesystem::remove(seen);
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"S_TP.xlsx", "T1.txt", "T2.txt", "T3.xlsx", "T4.dbf"}));
    // The readers of the formats read the score's row.
    if (HaveModule("openpyxl") && HaveModule("dbfread")) {
      for (const auto& [type, name] :
           {std::pair{ScoreExportType::kExcel, "T3.xlsx"}, std::pair{ScoreExportType::kExcel, "S_TP.xlsx"},
            std::pair{ScoreExportType::kDbase, "T4.dbf"}}) {
        EXPECT_NE(ReadBack(type, folder + "/" + name).find("'T01'"), std::string::npos) << name;
      }
    }
  }
}

// Two exports of 3,000 rows each appended to one results file at once, and a
// shell adding lines to it with ">>" meanwhile: both exports say "written",
// every row of each is there, whole and in its order, each export's rows
// together; every shell line is there, whole, between two exports' rows.
TEST_F(SharedExportTest, TwoExportsAppendingAtOnceAndAShellLineAllLandWhole) {
  const std::string path = dir_.File("T_TP.txt");
  ManyScores first("A", 3000), second("B", 3000);
  ASSERT_TRUE(ExportScoreTable(ScoreExportType::kText, path, ManyScores("O", 2).Source(), {}));
  const std::string old = Slurp(path);
  constexpr int kShellLines = 200;
  Signal start;
  std::vector<pid_t> children;
  for (ManyScores* scores : {&first, &second, static_cast<ManyScores*>(nullptr)}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      start.Wait();
      if (!scores) {
        for (int i = 0; i < kShellLines; ++i) {
          char line[32];
          std::snprintf(line, sizeof line, "shell %04d\r\n", i);
          std::ofstream(path, std::ios::binary | std::ios::app) << line;
        }
        ::_exit(0);
      }
      PromptRecorder prompts;
      ::_exit(ExportScoreTable(ScoreExportType::kText, path, scores->Source(), Appending()) ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (size_t i = 0; i < children.size(); ++i) start.Give();
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const std::string all = Slurp(path);
  ASSERT_EQ(all.substr(0, old.size()), old);
  std::istringstream in(all.substr(old.size()));
  std::string line;
  std::map<char, int> next;
  std::string order;  // whose rows came, in turn
  const std::regex row("([AB])([0-9]{6})\\|\\|First\\|Surname\\|.*\\|Model A\\|TP\\|1\\|10\\|20\\.5\\|3\\.25\r");
  const std::regex shell("shell ([0-9]{4})\r");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, shell)) {
      EXPECT_EQ(std::stoi(m[1]), next['s']++);
      if (order.empty() || order.back() != 's') order += 's';
      continue;
    }
    ASSERT_TRUE(std::regex_match(line, m, row)) << "a row cut or mixed: " << line;
    const char who = m[1].str()[0];
    EXPECT_EQ(std::stoi(m[2]), next[who]++) << line;
    if (order.empty() || order.back() != who) order += who;
  }
  EXPECT_EQ(next['A'], 3000);
  EXPECT_EQ(next['B'], 3000);
  EXPECT_EQ(next['s'], kShellLines);
  order.erase(std::remove(order.begin(), order.end(), 's'), order.end());
  EXPECT_TRUE(order == "AB" || order == "BA") << "the exports' rows mixed: " << order;
}

// Every kind of export killed at any moment, again and again: the target is
// the old file or the whole new one (none where none was), a file appended
// to keeps every old byte and holds whole rows but perhaps the last. A line
// a colleague adds after the kill stays: the program's next start (its
// start-up sweep) changes no byte of the target and leaves nothing beside
// it, whatever the kill left.
TEST_F(SharedExportTest, AnExportKilledAtAnyMomentLeavesNothingBesideItsTargetOnceTheProgramStartsAgain) {
  OneTemplate templates;
  {
    const std::string made = dir_.File("TP.xlsx");  // its sheet is the task's
    ASSERT_TRUE(ExportScoreTable(ScoreExportType::kExcel, made, One(), {}));
    templates.bytes = Slurp(made);
    std::filesystem::remove(made);
  }
  enum class Kind { kText, kAppend, kTableText, kExcel, kDbase, kTemplate };
  struct Case {
    const char* name;
    Kind kind;
    bool existing;
    bool longest = false;  // a file name of 255 bytes, the longest the system allows
  };
  const Case cases[] = {
      {"a new text table", Kind::kText, false},
      {"a text table over a file", Kind::kText, true},
      {"text appended", Kind::kAppend, true},
      {"the table view as text", Kind::kTableText, true},
      {"a new workbook", Kind::kExcel, false},
      {"a workbook over a file", Kind::kExcel, true},
      {"a new dBase table", Kind::kDbase, false},
      {"a dBase table over a file", Kind::kDbase, true},
      {"a workbook from a template", Kind::kTemplate, false},
      {"a text table over a file of the longest name", Kind::kText, true, true},
      {"a new workbook of the longest name", Kind::kExcel, false, true},
      {"a dBase table over a file of the longest name", Kind::kDbase, true, true},
      {"a workbook from a template of the longest name", Kind::kTemplate, false, true},
  };
  std::mt19937 random(17);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScoreExportType type = c.kind == Kind::kAppend      ? ScoreExportType::kText
                                 : c.kind == Kind::kTableText ? ScoreExportType::kTableText
                                 : c.kind == Kind::kDbase     ? ScoreExportType::kDbase
                                 : c.kind == Kind::kText      ? ScoreExportType::kText
                                                              : ScoreExportType::kExcel;
    const std::string folder = dir_.File("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    const std::string extension = ExportExtension(type, false);
    std::string stem = c.kind == Kind::kTemplate ? "S_TP" : "T_TP";
    if (c.longest) stem += std::string(255 - stem.size() - extension.size(), 'x');
    const std::string name = stem + extension;
    const std::string path = folder + "/" + name;
    const auto exportOnce = [&] {
      PromptRecorder prompts;
      return c.kind == Kind::kTemplate
                 ? ExportScoreTemplate(path, *document_, {}, &templates, 1)
                 : ExportAs(type, path, c.kind == Kind::kAppend ? Appending() : ScoreExportOptions{});
    };
    // What the target may hold: the old file, or what one export writes.
    std::string old;
    if (c.existing) {
      ASSERT_TRUE(ExportScoreTable(c.kind == Kind::kTableText ? ScoreExportType::kText : type, path,
                                   ManyScores("O", 3).Source(), {}));
      old = Slurp(path);
    }
    ASSERT_TRUE(exportOnce());
    const std::string written = Slurp(path);
    const auto timeOne = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) exportOnce();
    const auto oneUs = std::max<int64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timeOne).count() / 5,
        200);
    int cut = 0;
    for (int kill = 0; kill < 25; ++kill) {
      // Each round starts from the old file (or none).
      if (c.existing) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
      } else {
        std::filesystem::remove(path);
      }
      Signal begun;
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        begun.Give();
        for (;;) {
          exportOnce();
          if (c.kind != Kind::kAppend && !c.existing) ::unlink(path.c_str());
        }
      }
      begun.Wait();
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (3 * oneUs)));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      const bool exists = std::filesystem::exists(path);
      const std::string now = exists ? Slurp(path) : std::string();
      if (c.kind == Kind::kAppend) {
        ASSERT_EQ(now.substr(0, old.size()), old) << "an old byte lost after kill " << kill;
        const std::string added = now.substr(old.size());
        const std::string row = written.substr(old.size());
        size_t at = 0;
        while (added.size() - at >= row.size()) {
          ASSERT_EQ(added.compare(at, row.size(), row), 0) << "a row mixed after kill " << kill;
          at += row.size();
        }
        ASSERT_EQ(row.compare(0, added.size() - at, added, at), 0) << "a row mixed after kill " << kill;
        if (at != added.size()) ++cut;
      } else if (c.kind != Kind::kText) {
        // A workbook, table or table view (which says when it was exported) is whole: as
        // large as one the export writes, or the old one.
        if (exists) {
          ASSERT_TRUE((c.existing && now == old) || now.size() == written.size())
              << now.size() << " bytes after kill " << kill;
        }
      } else {
        ASSERT_TRUE(c.existing ? now == old || now == written : !exists || now == written) << "after kill " << kill;
      }
      if (exists) std::ofstream(path, std::ios::binary | std::ios::app) << "a colleague's line\r\n";
      RemoveScratchLeftByEndedRuns();
      if (exists) ASSERT_EQ(Slurp(path), now + "a colleague's line\r\n") << "changed by the start after kill " << kill;
      ASSERT_EQ(NamesIn(folder), exists ? std::vector<std::string>{name} : std::vector<std::string>{})
          << "left beside the target after kill " << kill;
    }
    if (c.kind == Kind::kAppend) std::printf("%d of 25 kills cut a row short\n", cut);
  }
}

}  // namespace
}  // namespace shared_export
}  // namespace test
}  // namespace qel
