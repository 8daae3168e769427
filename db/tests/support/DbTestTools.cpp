/*
 * Runs outside programs for the tests and collects what they print. RunProgram spawns a program
 * with its three standard streams on pipes. HaveProgram and RunSqlShell are built on PATH and on
 * RunProgram. RunPython hands each script to one kept interpreter, KeptPython, over a socket on
 * descriptor 3, and falls back to a fresh `python3 -c` through RunProgram when the kept one cannot
 * take it. The kept interpreter is stopped and started again whenever Surroundings() differs from
 * what it was started under. One mutex serializes all use of it.
 */
#include "db/tests/support/DbTestTools.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

namespace qel {

namespace test {

// Writing the input and draining standard output and error happen in one poll loop, so a child
// that fills one pipe while the other waits cannot stall the run. If the pipes or the spawn fail,
// the result is returned as default-constructed. argv[0] is looked up in PATH by posix_spawnp.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  ProgramResult result;
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Every pipe end carries O_CLOEXEC. The dup2 onto 0, 1 and 2 gives the program only those three,
  // and all other ends close when it execs.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), ::environ);
  // The parent closes the child's ends right after the spawn, so its reads see end of file once
  // the program closes its output, and the program sees end of input once in[1] is closed.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    return result;
  }
  size_t written = 0;
  bool inputOpen = true;
  // With no input the program's standard input is closed at once, so a program that reads it ends
  // instead of waiting.
  if (input.empty()) {
    ::close(in[1]);
    inputOpen = false;
  }
  bool outOpen = true, errOpen = true;
  char buffer[4096];
  // The loop ends only when both outputs reached end of file or a read error. The input is closed
  // earlier, once all of it was written or a write failed.
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (inputOpen) fds[n++] = {in[1], POLLOUT, 0};
    // The poll has no timeout and is retried on EINTR. Any other poll error leaves the loop with
    // what was collected so far.
    if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in[1]) {
        const ssize_t w = ::write(in[1], input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 || written == input.size()) {
          ::close(in[1]);
          inputOpen = false;
        }
        continue;
      }
      // A read of zero or less closes that stream and drops it from later polls.
      const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
      if (r <= 0) {
        ::close(fds[i].fd);
        (fds[i].fd == out[0] ? outOpen : errOpen) = false;
      } else {
        (fds[i].fd == out[0] ? result.output : result.errors).append(buffer, static_cast<size_t>(r));
      }
    }
  }
  if (inputOpen) ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Any end other than a normal exit, such as a kill by a signal, is reported as 128.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return result;
}

// Checks each PATH directory for an executable file of that name, and uses /usr/bin:/bin when PATH
// is unset. Empty PATH entries are skipped, so the current folder is never searched.
bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

ProgramResult RunSqlShell(const std::string& shell, const std::string& file, const std::string& sql,
                          const std::string& key) {
  std::string script;
  if (!key.empty()) {
    std::string quoted;
    for (char c : key) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    script += "PRAGMA key='" + quoted + "';\n";
  }
  script += sql + "\n";
  return RunProgram({shell, "-batch", "-bail", file}, script);
}

// A fixed path, so both the kept interpreter and the fresh fallback run the same python.
std::string SystemPython() { return "/usr/bin/python3"; }

namespace {

// The interpreter's loop: on its channel (descriptor 3) it reads a count of
// fields, each its length on a line and its bytes (the script, then its
// arguments), runs the script as `python3 -c` would, and answers with the
// exit code on a line and the script's standard output and error, each its
// length on a line and its bytes.
constexpr char kPythonLoop[] = R"(import builtins, gc, io, os, socket, sys, traceback
channel = socket.socket(fileno=3).makefile('rwb')
folder = os.getcwd()
def field():
    return channel.read(int(channel.readline()))
def answer(data):
    channel.write(b'%d\n' % len(data))
    channel.write(data)
while True:
    count = channel.readline()
    if not count:
        break
    fields = [field() for _ in range(int(count))]
    out, err = io.BytesIO(), io.BytesIO()
    sys.stdout = io.TextIOWrapper(out, sys.__stdout__.encoding, sys.__stdout__.errors, write_through=True)
    sys.stderr = io.TextIOWrapper(err, sys.__stderr__.encoding, sys.__stderr__.errors, write_through=True)
    sys.argv = ['-c'] + [os.fsdecode(f) for f in fields[1:]]
    code = 0
    try:
        exec(compile(os.fsdecode(fields[0]), '<string>', 'exec'), {'__name__': '__main__', '__builtins__': builtins})
    except SystemExit as e:
        if e.code is None:
            code = 0
        elif isinstance(e.code, int):
            code = e.code & 0xFF
        else:
            print(e.code, file=sys.stderr)
            code = 1
    except BaseException as e:
        traceback.print_exception(type(e), e, e.__traceback__.tb_next)
        code = 1
    for stream in (sys.stdout, sys.stderr):
        stream.flush()
        stream.detach()
    sys.stdout, sys.stderr = sys.__stdout__, sys.__stderr__
    os.chdir(folder)
    gc.collect()
    channel.write(b'%d\n' % code)
    answer(out.getvalue())
    answer(err.getvalue())
    channel.flush()
)";

// What a python started now would see that the kept interpreter might not:
// the process, its mount namespace, its working folder and its environment.
std::string Surroundings() {
  // Holds the pid, the mount namespace link, the working folder and every environment entry, each
  // separated by a NUL byte. A fork changes the pid, chdir changes the folder, and setenv changes
  // the entries, and any of these makes KeptPython::Run restart the interpreter.
  std::string text = std::to_string(::getpid());
  char link[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/ns/mnt", link, sizeof link);
  if (n > 0) text.append(link, static_cast<size_t>(n));
  text += '\0';
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder)) text += folder;
  for (char** e = ::environ; *e; ++e) (text += '\0') += *e;
  return text;
}

// The interpreter kept for the test program, started on first use and again
// after it ended.
class KeptPython {
 public:
  ~KeptPython() { Stop(); }

  // The script's result; false when the interpreter could not take it (then
  // nothing of the script ran, or it ended the interpreter).
  bool Run(const std::string& script, const std::vector<std::string>& args, ProgramResult* result) {
    // Compared before each script, so a change of folder or environment made since the last script
    // takes effect for this one.
    if (m_surroundings != Surroundings()) Stop();
    if (m_channel < 0 && !Start()) return false;
    // The field count is the arguments plus the script. The script "print(1)" with the argument
    // "a" becomes "2\n8\nprint(1)1\na".
    std::string request = std::to_string(args.size() + 1) + "\n";
    const auto add = [&request](const std::string& field) { request += std::to_string(field.size()) + "\n" + field; };
    add(script);
    for (const std::string& arg : args) add(arg);
    std::string code, out, err;
    // A failed send or read means the interpreter ended or the stream broke. Stop reaps it, and
    // the next Run starts a new one.
    if (!Send(request) || !ReadLine(&code) || !ReadField(&out) || !ReadField(&err)) {
      Stop();
      return false;
    }
    result->exitCode = std::atoi(code.c_str());
    result->output = std::move(out);
    result->errors = std::move(err);
    return true;
  }

 private:
  // Creates the socket pair, hands one end to a new interpreter running kPythonLoop, and keeps the
  // other end as m_channel.
  bool Start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    // The interpreter's end on a descriptor above the standard ones, so
    // that putting it at 3 clears its close-on-exec flag.
    const int theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    ::close(ends[1]);
    if (theirs < 0) {
      ::close(ends[0]);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a script that reads it gets end of file. Standard
    // output and error are inherited, and the loop redirects each script's own streams into
    // buffers.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on descriptor 3, where the loop expects its channel. The other
    // end, ends[0], still closes when the interpreter execs.
    posix_spawn_file_actions_adddup2(&actions, theirs, 3);
    const std::string python = SystemPython();
    std::vector<char*> args = {const_cast<char*>(python.c_str()), const_cast<char*>("-c"),
                               const_cast<char*>(kPythonLoop), nullptr};
    const int rc = ::posix_spawn(&m_pid, python.c_str(), &actions, nullptr, args.data(), ::environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    if (rc != 0) {
      ::close(ends[0]);
      m_pid = -1;
      return false;
    }
    m_channel = ends[0];
    // Recording the surroundings and the owner at start is what later lets Run and Stop notice a
    // changed process or environment. Clearing m_read drops bytes left over from an earlier
    // interpreter.
    m_surroundings = Surroundings();
    m_owner = ::getpid();
    m_read.clear();
    return true;
  }

  // Closing the channel makes the loop read an empty count and exit, and waitpid then reaps it. In
  // a forked child the interpreter belongs to the parent, so the child only forgets it.
  void Stop() {
    // A child process leaves the interpreter of the process that started it.
    if (m_channel < 0 || m_owner != ::getpid()) {
      m_channel = -1;
      m_pid = -1;
      return;
    }
    ::close(m_channel);
    m_channel = -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

  bool Send(const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
      // MSG_NOSIGNAL turns a send to an interpreter that has ended into an error return instead of
      // a SIGPIPE that would end the test program.
      const ssize_t n = ::send(m_channel, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Reads until the buffer holds `size` bytes.
  bool Fill(size_t size) {
    // A recv may bring more than was asked for, such as the start of the next field. The extra
    // stays in m_read for the next ReadLine or ReadField.
    char buffer[65536];
    while (m_read.size() < size) {
      const ssize_t n = ::recv(m_channel, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      m_read.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  bool ReadLine(std::string* line) {
    size_t end;
    while ((end = m_read.find('\n')) == std::string::npos) {
      // Asking for one byte more than m_read holds waits for at least one more chunk before the
      // search for a newline is repeated.
      if (!Fill(m_read.size() + 1)) return false;
    }
    line->assign(m_read, 0, end);
    m_read.erase(0, end + 1);
    return true;
  }

  bool ReadField(std::string* data) {
    std::string size;
    if (!ReadLine(&size)) return false;
    // A length line that is not a number reads as 0, which gives an empty field.
    const size_t n = std::strtoull(size.c_str(), nullptr, 10);
    if (!Fill(n)) return false;
    data->assign(m_read, 0, n);
    m_read.erase(0, n);
    return true;
  }

  int m_channel = -1;
  pid_t m_pid = -1;
  pid_t m_owner = -1;
  std::string m_surroundings;
  std::string m_read;
};

// Guards the one KeptPython, so scripts from several threads run one at a time.
std::mutex g_pythonMutex;

}  // namespace

ProgramResult RunPython(const std::string& script, const std::vector<std::string>& args) {
  {
    // Constructed on the first call and destroyed at exit, and its destructor stops the
    // interpreter.
    static KeptPython kept;
    std::lock_guard<std::mutex> lock(g_pythonMutex);
    ProgramResult result;
    if (kept.Run(script, args, &result)) return result;
  }
  // Reached after the lock was released. A script the kept interpreter could not take runs again
  // in a fresh python, and by KeptPython::Run's own comment it may already have run partly if it
  // ended the interpreter itself.
  std::vector<std::string> argv = {SystemPython(), "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

bool HavePythonModule(const std::string& module) {
  // Both found and missing modules are cached by name, so each import is tried at most once per
  // process, under this function's own mutex.
  static std::map<std::string, bool> known;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = known.find(module);
  if (found != known.end()) return found->second;
  const bool have = RunPython("import " + module).exitCode == 0;
  known.emplace(module, have);
  return have;
}

}  // namespace test

}  // namespace qel
