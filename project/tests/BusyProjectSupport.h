// What the tests of a shared project that another workstation keeps busy
// share: the other workstation (a process of its own that takes the
// project's write lock and holds it until told to let go, or puts a copy of
// the file in its place while a store of this process waits for the lock,
// as compacting in place does), an operator who answers the questions by a
// script, a project of either format opened by the project object, with a
// run ready to store, and what the operator saves into it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Prompt.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/DbTestTools.h"
#include "project/QelProject.h"
#include "project/RunStoreRetry.h"
#include "project/TesteeInfo.h"
#include "project/tests/CfrProjectSupport.h"

namespace qel {

namespace test {

// Another workstation working on the project file. It holds its lock until
// it is told to let go (or this process ends): each of its steps waits on
// what this process does or on the test's word, never on a time.
class OtherWorkstation {
 public:
  // kImmediate: its write lock (BEGIN IMMEDIATE), others still read the
  // file; kExclusive: BEGIN EXCLUSIVE, nobody reads either; kReading: a
  // read that goes on (as a program loading a large project), which keeps
  // every other write from being committed.
  enum class Lock { kImmediate, kExclusive, kReading };
  // Whether it puts a copy of the file in its place with one rename, as
  // compacting in place does: not at all, or as soon as this process has
  // the file open (a store of this process then waits for the lock on the
  // file that is replaced, and meets a replaced file once it has the lock).
  // The copy is locked before it takes the file's place, and it is replaced
  // in turn when this process opens it, until the other workstation is
  // told to let go: whichever file a store of this process opens (a look at
  // the file's first bytes may come before its connection), it waits on a
  // lock that is let go only once the file has been replaced.
  enum class Replace { kNo, kOnceOpenedHere };

  // Starts the other workstation's process and returns once it holds the lock.
  OtherWorkstation(const std::string& path, Lock lock, Replace replace = Replace::kNo) {
    int fds[2];
    int control[2];  // a socket: a word sent after the other workstation ended raises no SIGPIPE
    if (::pipe(fds) != 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
      throw std::runtime_error("no pipe");
    }
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("no fork");
    if (m_pid == 0) {
      ::close(fds[0]);
      ::close(control[1]);
      int code = 0;
      try {
        code = Work(path, lock, replace, parent, fds[1], control[0]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "other workstation: %s\n", e.what());
        code = 2;
      }
      ::_exit(code);
    }
    ::close(fds[1]);
    ::close(control[0]);
    m_control = control[1];
    char held = 0;
    const bool holds = ::read(fds[0], &held, 1) == 1;
    ::close(fds[0]);
    if (!holds) {
      WaitUntilLetGo();
      throw std::runtime_error("the other workstation did not take the lock");
    }
  }

  ~OtherWorkstation() {
    if (m_pid > 0 && !m_ended) {
      ::kill(m_pid, SIGKILL);
      WaitUntilLetGo();
    }
    if (m_control >= 0) ::close(m_control);
  }
  OtherWorkstation(const OtherWorkstation&) = delete;
  OtherWorkstation& operator=(const OtherWorkstation&) = delete;

  // Tells it to let go now (nothing when it was told before).
  void LetGo() {
    if (m_control < 0) return;
    ::close(m_control);
    m_control = -1;
  }
  // Tells it to let go as soon as this process has the file open again: a
  // store retried while the file is still busy, which then waits for the
  // lock until it is let go. (The file is never open here while the
  // operator is asked.)
  void LetGoOnceOpenedHere() {
    if (m_control >= 0 && ::send(m_control, &kOnceOpened, 1, MSG_NOSIGNAL) != 1) LetGo();
  }
  // Whether it has let go (its process has ended), without waiting.
  bool HasLetGo() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ended) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) End(status);
    }
    return m_ended;
  }
  // Waits until it has let go; true when it did all it was to do.
  bool WaitUntilLetGo() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ended) {
      int status = 0;
      if (::waitpid(m_pid, &status, 0) == m_pid) End(status);
    }
    return m_ended && m_ok;
  }

 private:
  static constexpr char kOnceOpened = 'O';

  struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
  };
  static FileId IdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("no file " + path);
    return {st.st_dev, st.st_ino};
  }
  // Whether the process has the file open (by what is open, not by its
  // name: a replaced file keeps its descriptors).
  static bool HasOpen(pid_t process, const FileId& file) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", ec)) {
      struct stat st {};
      if (::stat(entry.path().c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == file) return true;
    }
    return false;
  }

  static void Take(SqliteConnection& db, Lock lock) {
    switch (lock) {
      case Lock::kImmediate:
        db.Execute("BEGIN IMMEDIATE");
        break;
      case Lock::kExclusive:
        db.Execute("BEGIN EXCLUSIVE");
        break;
      case Lock::kReading:
        db.Execute("BEGIN");
        db.Execute("SELECT count(*) FROM sqlite_master");
        break;
    }
  }

  enum class Event { kOpenedHere, kToldLetGo, kToldOnceOpened };
  // Waits for the test's word on control (its end: let go) or, when file
  // is given, until the process has it open.
  static Event Wait(int control, pid_t process, const FileId* file) {
    for (;;) {
      pollfd told{control, POLLIN, 0};
      if (::poll(&told, 1, file ? 2 : -1) > 0) {
        char word = 0;
        if (::read(control, &word, 1) == 1 && word == kOnceOpened) return Event::kToldOnceOpened;
        return Event::kToldLetGo;
      }
      if (file && HasOpen(process, *file)) return Event::kOpenedHere;
    }
  }

  // Puts a copy of the file that held has locked in its place with one
  // rename and returns the copy's connection, which holds the same lock,
  // taken before the rename: nobody writes the new file first. The old
  // file's lock goes only then; the descriptor the copy was read through
  // stays open (closing any descriptor of a file drops all of a process's
  // locks on it) and is added to replaced.
  static std::unique_ptr<SqliteConnection> PutCopyInPlace(const std::string& path, SqliteConnection& held, Lock lock,
                                                          std::vector<int>& replaced) {
    const std::string copy = path + ".compacted";
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) throw std::runtime_error("no copy of " + path);
    struct stat st {};
    const int to = ::fstat(from, &st) == 0
                       ? ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777)
                       : -1;
    char buffer[65536];
    ssize_t got = to < 0 ? -1 : 0;
    while (to >= 0 && (got = ::read(from, buffer, sizeof buffer)) > 0) {
      if (::write(to, buffer, static_cast<size_t>(got)) != got) {
        got = -1;
        break;
      }
    }
    if (to >= 0) ::close(to);
    replaced.push_back(from);
    if (got < 0) throw std::runtime_error("no copy of " + path);
    auto next = std::make_unique<SqliteConnection>();
    next->Open(copy, "", false);
    Take(*next, lock);
    std::filesystem::rename(copy, path);
    held.Execute("ROLLBACK");
    return next;
  }

  // What the other workstation's process does; 0 when it did all it was to do.
  static int Work(const std::string& path, Lock lock, Replace replace, pid_t here, int heldPipe, int control) {
    auto db = std::make_unique<SqliteConnection>();
    db->Open(path, "", false);
    Take(*db, lock);
    const char held = 'L';
    if (::write(heldPipe, &held, 1) != 1) return 3;
    // The files replaced stay open until it lets go, so that no file made
    // meanwhile takes the number of one of them: the tests tell the file at
    // the path from the one that was there by its number.
    std::vector<int> replaced;
    if (replace == Replace::kOnceOpenedHere) {
      for (FileId file = IdOf(path); Wait(control, here, &file) == Event::kOpenedHere; file = IdOf(path)) {
        db = PutCopyInPlace(path, *db, lock, replaced);
      }
    } else if (Wait(control, here, nullptr) == Event::kToldOnceOpened) {
      const FileId file = IdOf(path);
      Wait(control, here, &file);
    }
    db->Execute("ROLLBACK");
    for (const int fd : replaced) ::close(fd);
    return 0;
  }

  void End(int status) {
    m_ended = true;
    m_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::mutex m_mutex;
  pid_t m_pid = -1;
  int m_control = -1;
  bool m_ended = false;
  bool m_ok = false;
};

// The operator: every message shown goes to the script, which answers it
// (it may take its time, as a person at a message box does).
class ScriptedOperator {
 public:
  struct Seen {
    std::string text;
    unsigned style;
  };
  using Script = std::function<int(const Seen& seen, int index)>;

  explicit ScriptedOperator(Script script) : m_script(std::move(script)) {
    m_previous = SetPromptHandler([this](const std::string& text, const std::string&, unsigned style) {
      const Seen seen{text, style};
      m_seen.push_back(seen);
      return m_script(seen, static_cast<int>(m_seen.size()) - 1);
    });
  }
  ~ScriptedOperator() { SetPromptHandler(m_previous); }
  ScriptedOperator(const ScriptedOperator&) = delete;
  ScriptedOperator& operator=(const ScriptedOperator&) = delete;

  const std::vector<Seen>& Shown() const { return m_seen; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Seen& s : m_seen) texts.push_back(s.text);
    return texts;
  }

 private:
  Script m_script;
  std::vector<Seen> m_seen;
  PromptHandler m_previous;
};

// The hex text sqlite3 shows of 32-bit little-endian values.
inline std::string HexOfWords(const std::vector<int32_t>& words) {
  std::string hex;
  char byte[3];
  for (int32_t w : words) {
    const auto u = static_cast<uint32_t>(w);
    for (int b = 0; b < 4; ++b) {
      std::snprintf(byte, sizeof byte, "%02X", (u >> (8 * b)) & 0xFFu);
      hex += byte;
    }
  }
  return hex;
}

inline constexpr char kSharedTestee[] = "O'Neil";
inline constexpr char kSharedModel[] = "Model";
inline constexpr char kSharedTask[] = "TP";
inline constexpr int kSharedTrials = 500;
inline constexpr int kSharedSeed = 7;

// A project of either format on a file of its own, opened by the project
// object as the program opens it, with a run of part 1 of assessment 1
// (kSharedTrials trials, tagged kSharedSeed) in its run data and a user
// logged in.
class SharedProject {
 public:
  SharedProject(const std::string& path, bool cfr) : m_path(path), m_cfr(cfr), m_project(m_tasks) {
    if (cfr) {
      MakeCfrProjectForRuns(path);
    } else if (!CProjectDbPlain::CreateProjectFile(path, "Clinic", "Study", nullptr, true, false)) {
      throw std::runtime_error("project not created");
    }
    m_user = TestUser("jdoe");
    CQelProject::SetLoggedUser(&m_user);
    m_library.scoreVariables = kTestVariables;
    m_library.scoreVariableCount = static_cast<uint32_t>(std::size(kTestVariables));
    m_project.AttachRunData(m_runData.get());
    m_project.SetScoreVariableTable(&m_library);
    if (!m_project.Open(path, true, false)) throw std::runtime_error("project not opened");
    if (!cfr) {
      CTesteeInfo testee;
      testee.m_testee = kSharedTestee;
      testee.m_code = "Default";
      testee.m_dateBirth = QelDateTime::FromDate(1970, 5, 6);
      CExpModel model;
      model.m_name = kSharedModel;
      model.m_header.m_taskCount = 1;
      model.m_tasks[0].TaskIdStr = kSharedTask;
      model.m_tasks[0].TaskName = "Tapping";
      model.m_tasks[0].TaskId = 7;
      if (!m_project.WriteTestee(testee, m_user, nullptr, false, false) ||
          !m_project.WriteModel(&model, m_user, nullptr)) {
        throw std::runtime_error("project not filled");
      }
    }
    FillRunData(*m_runData, 0, kSharedTrials, kSharedSeed, 3);
    m_task = RunTask(kSharedTask, 1, 1, kSharedTrials);
  }
  ~SharedProject() { CQelProject::SetLoggedUser(nullptr); }

  // Stores the run as the run dialog does when a run ends.
  bool StoreRun() {
    IRunProject& run = m_project;
    bool userAdded = false;
    bool newRow = false;
    return run.WriteResponses(kSharedTestee, kSharedModel, m_task, *m_runData, 3, QelDateTime::FromDate(2024, 4, 5),
                              &userAdded, &newRow);
  }

  // Rebuilds the stored run's score as "Build score" does: its variables'
  // values become kRebuiltValue, kRebuiltValue + 0.5, ... and are written
  // over the stored ones.
  static constexpr double kRebuiltValue = 40.0;
  bool StoreRebuiltScore() {
    for (int i = 0; i < 3; ++i) m_runData->values[i] = kRebuiltValue + i * 0.5;
    bool userAdded = false;
    return m_project.WriteRebuiltScore(kSharedTestee, kSharedModel, kSharedTask, 1, m_user, &userAdded, 3);
  }

  // The stored run as the sqlite3 shell reads it: its trial count, reaction
  // times (hex), variable count and values (hex); empty when none is stored.
  std::string StoredRun() const {
    const std::string responses = m_cfr ? "Responses" : "Response";
    const std::string variables = m_cfr ? "Variables" : "Variable";
    return RunSqlShell("sqlite3", m_path,
                       "SELECT r.RespNum, hex(r.RespTime), v.VarNum, hex(v.VarValues) FROM " + responses + " r, " +
                           variables + " v;")
        .output;
  }
  // What StoredRun reads when the run is stored whole (its variables'
  // values from firstValue on, in steps of 0.5).
  static std::string WholeRun(double firstValue = kSharedSeed) {
    std::vector<int32_t> times;
    for (int i = 0; i < kSharedTrials; ++i) times.push_back(RunValue(1, 0, i, kSharedSeed));
    std::string values;
    for (int i = 0; i < 3; ++i) {
      const double v = firstValue + i * 0.5;
      const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
      char byte[3];
      for (size_t b = 0; b < sizeof v; ++b) {
        std::snprintf(byte, sizeof byte, "%02X", bytes[b]);
        values += byte;
      }
    }
    return std::to_string(kSharedTrials) + "|" + HexOfWords(times) + "|3|" + values + "\n";
  }

  // Whether the project's cache holds the stored assessment.
  bool CacheHoldsTheRun() const {
    return m_project.GetScoreRows(kSharedTestee, kSharedModel, kSharedTask, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr) == 1;
  }

  CQelProject& Project() { return m_project; }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  bool m_cfr;
  AllTasksLoaded m_tasks;
  CUserRecord m_user;
  CTaskLibrary m_library;
  std::unique_ptr<CTaskRunData> m_runData = std::make_unique<CTaskRunData>();
  CQelProject m_project;
  CExpModelTask m_task;
};

// What the operator saves into a shared project (a testee, a testee code,
// a model, a user) and how the sqlite3 shell counts it in the file.
struct OperatorSave {
  const char* what;
  StoredWork work;
  bool cfrOnly;
  std::function<bool(CQelProject&)> save;
  std::function<std::string(bool cfr)> count;
};

inline std::vector<OperatorSave> OperatorSaves() {
  const CUserRecord& user = *CQelProject::GetLoggedUser();
  return {
      {"testee", StoredWork::kTestee, false,
       [&user](CQelProject& project) {
         CTesteeInfo testee;
         testee.m_testee = "T2";
         testee.m_code = "Default";
         testee.m_firstName = "Ann";
         testee.m_surname = "Lee";
         testee.m_dateBirth = QelDateTime::FromDate(1980, 1, 2);
         return project.WriteTestee(testee, user, nullptr, false, false);
       },
       [](bool cfr) {
         return std::string("SELECT count(*) FROM ") + (cfr ? "Testees" : "Testee") + " WHERE Testee = 'T2';";
       }},
      {"testee code", StoredWork::kTesteeCode, false,
       [&user](CQelProject& project) {
         CTesteeCodeInfo code;
         code.m_code = "CTRL";
         code.m_description = "Control group";
         return project.WriteTesteeCode(code, user, nullptr, false);
       },
       [](bool cfr) {
         return std::string(cfr ? "SELECT count(*) FROM TesteeCodes WHERE TesteeCode"
                                : "SELECT count(*) FROM TesteeCode WHERE Code") +
                " = 'CTRL';";
       }},
      {"model", StoredWork::kModel, false,
       [&user](CQelProject& project) {
         CExpModel model;
         model.m_name = "Second";
         model.m_header.m_taskCount = 1;
         model.m_tasks[0].TaskIdStr = kSharedTask;
         model.m_tasks[0].TaskName = "Tapping";
         model.m_tasks[0].TaskId = 7;
         return project.WriteModel(&model, user, nullptr);
       },
       [](bool cfr) {
         return std::string("SELECT count(*) > 0 FROM ") + (cfr ? "Models" : "Model") + " WHERE Model = 'Second';";
       }},
      {"user", StoredWork::kProjectUser, true,
       [&user](CQelProject& project) { return project.WriteProjectUser(TestUser("kim"), user.m_id, false); },
       [](bool) { return std::string("SELECT count(*) FROM Users WHERE Id = 'kim';"); }},
  };
}

}  // namespace test

}  // namespace qel
