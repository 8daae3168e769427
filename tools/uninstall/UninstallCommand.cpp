/*
 * Carries out both forms of the uninstall command line. In the permission form, RunPermissionForm
 * takes the tokens from ParsePermissionTokens and hands each list to SetFileModeList, which calls
 * SetOne for every name; SetOne checks and changes each file through a single open descriptor. In
 * the removal form, FindProductCode, PackageOfProductCode and BuildRemovalCommand lead to
 * StartCommand or RunCommand. Both spawners pass the child the current environment from
 * CommandEnvironment and Pointers, with DEBIAN_FRONTEND forced to noninteractive.
 */
#include "tools/uninstall/UninstallCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "db/acl/FileAccess.h"

extern char** environ;

namespace qel {

namespace uninstall {

namespace {

// 38 is the 36 characters inside plus the two braces, so FindProductCode needs the closing brace
// 37 positions after the opening one.
constexpr size_t kProductCodeLength = 38;  // with both braces
// Execute bits are kept from the file as found. Read-only adds 0444 and writable adds 0664
// (kWritableBits).
constexpr mode_t kExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;
constexpr mode_t kReadOnlyBits = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kWritableBits = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH;
// Matched as a substring of the lowercased command line, so "/QUIET" counts as well.
constexpr char kQuietOption[] = "/quiet";
constexpr char kNonInteractive[] = "DEBIAN_FRONTEND=noninteractive";

std::string Lower(std::string text) {
  // The lambda takes unsigned char so that tolower never receives a negative char value.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Only blanks are trimmed, not tabs; an all-blank text gives an empty result.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A name of a file in the folder itself: no separator, no "..", not empty.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// A file descriptor that closes itself.
class FileHandle {
 public:
  // Takes ownership of fd. A negative value from a failed open is held but never closed.
  explicit FileHandle(int fd) : m_fd(fd) {}
  ~FileHandle() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// folder must already end with '/', since the two are concatenated. On failure it returns false
// with one text in *reason, which must not be null. The checks run in this order: name form, open,
// fstat, regular file, single link, chmod, then the ACL.
bool SetOne(const std::string& folder, const std::string& name, int mode, std::string* reason) {
  if (!IsPlainName(name)) {
    *reason = "\"" + name + "\": not a file name of the program folder";
    return false;
  }
  const std::string path = folder + name;
  // The file is opened once, not followed through a symbolic link, and
  // everything after is done to what was opened: a name swapped meanwhile
  // changes nothing else. Opening never blocks (a FIFO is refused below).
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    *reason = path + ": " + (errno == ELOOP ? std::string("not a regular file") : std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) {
    *reason = path + ": " + std::strerror(errno);
    return false;
  }
  // Refuses directories, devices and FIFOs. Because of O_NONBLOCK, a FIFO opens without waiting
  // for a writer and is caught here.
  if (!S_ISREG(st.st_mode)) {
    *reason = path + ": not a regular file";
    return false;
  }
  // A file with another name too (a hard link) may lie outside the folder:
  // its rights are not the program folder's to give.
  if (st.st_nlink != 1) {
    *reason = path + ": the file has other names (" + std::to_string(st.st_nlink - 1) + " more links)";
    return false;
  }
  const bool writable = mode == kWritableMode;
  // For example, a 0755 file set read-only becomes 0555, and set writable becomes 0775. The
  // setuid, setgid and sticky bits are not carried over.
  const mode_t bits = (st.st_mode & kExecuteBits) | (writable ? kWritableBits : kReadOnlyBits);
  if (::fchmod(file.Get(), bits) != 0) {
    *reason = path + ": the mode cannot be set: " + std::strerror(errno);
    return false;
  }
  // The ACL is set through the same descriptor, so it reaches the file that was checked.
  return SetOpenFileAccessForUsers(file.Get(), path, writable, reason);
}

}  // namespace

// argv[0] is skipped. With no arguments the text is empty: it is not the permission form, and the
// removal form finds no code in it.
std::string JoinArguments(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

bool IsPermissionForm(const std::string& commandLine) { return !commandLine.empty() && commandLine[0] == '/'; }

// Splits on single blanks. lower is used only to read the letter, so lists keep their case. The
// first '/' of a token counts even when it is not at the token's start. For example,
// "/Ra.txt,b.txt /w" gives {read-only, "a.txt,b.txt"} and {writable, ""}, and "x/wc" gives
// {writable, "c"}.
std::vector<PermissionToken> ParsePermissionTokens(const std::string& commandLine) {
  std::vector<PermissionToken> tokens;
  const std::string lower = Lower(commandLine);
  size_t start = 0;
  while (start < commandLine.size()) {
    size_t end = commandLine.find(' ', start);
    if (end == std::string::npos) end = commandLine.size();
    const size_t slash = commandLine.find('/', start);
    if (slash < end && slash + 1 < commandLine.size()) {
      const char letter = lower[slash + 1];
      const int mode = letter == 'r' ? kReadOnlyMode : letter == 'w' ? kWritableMode : 0;
      if (mode != 0) {
        const size_t list = std::min(slash + 2, end);
        tokens.push_back({mode, commandLine.substr(list, end - list)});
      }
    }
    start = end + 1;
  }
  return tokens;
}

bool SetFileModeList(const std::string& folder, int mode, const std::string& list, std::vector<std::string>* refusals) {
  // Any other mode, an empty folder or an empty list returns false without touching refusals.
  if ((mode != kReadOnlyMode && mode != kWritableMode) || folder.empty()) return false;
  const std::string names = Trim(list);
  if (names.empty()) return false;
  bool all = true;
  size_t start = 0;
  while (true) {
    const size_t comma = names.find(',', start);
    // Names are not trimmed one by one, so "a.txt, b.txt" asks for " b.txt". An empty piece from
    // ",," or a trailing comma fails IsPlainName and is reported.
    const std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::string reason;
    if (!SetOne(folder, name, mode, &reason)) {
      all = false;
      // refusals may be null, in which case the reason is dropped.
      if (refusals) refusals->push_back(reason);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return all;
}

bool RunPermissionForm(const std::string& folder, const std::string& commandLine, std::vector<std::string>* refusals) {
  bool all = true;
  for (const PermissionToken& token : ParsePermissionTokens(commandLine)) {
    // An empty list changes nothing and is no failure.
    if (Trim(token.list).empty()) continue;
    // The call comes before && so every token is applied, even after an earlier failure.
    all = SetFileModeList(folder, token.mode, token.list, refusals) && all;
  }
  return all;
}

// Only the first '{' and the first '}' are looked at. For example, braces at 5 and 42 (42 − 5 =
// 37) give the 38 characters from 5, while an earlier stray '}' gives empty. The characters
// between the braces are not checked.
std::string FindProductCode(const std::string& commandLine) {
  const size_t open = commandLine.find('{');
  const size_t close = commandLine.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open ||
      close - open != kProductCodeLength - 1) {
    return std::string();
  }
  return commandLine.substr(open, kProductCodeLength);
}

bool IsQuietRemoval(const std::string& commandLine) {
  return Lower(commandLine).find(kQuietOption) != std::string::npos;
}

std::string PackageOfProductCode(const std::string& code) {
  // Both sides are lowercased, so a code written in any case matches. An empty code returns empty
  // before any comparison.
  return !code.empty() && Lower(code) == Lower(kProductCode) ? kPackageName : std::string();
}

// "--yes" is always passed because both spawners give the child /dev/null as input, so nothing
// could answer a prompt. The package comes last.
std::vector<std::string> BuildRemovalCommand(const std::string& package, bool quiet) {
  std::vector<std::string> argv = {kPackageManager, "remove", "--yes"};
  if (quiet) argv.push_back("--quiet");
  argv.push_back(package);
  return argv;
}

namespace {

// The environment of the package manager: the tool has no terminal, so it
// asks nothing.
std::vector<std::string> CommandEnvironment() {
  std::vector<std::string> environment;
  // Copies every entry except an existing DEBIAN_FRONTEND and then appends the noninteractive one,
  // so the variable appears exactly once.
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "DEBIAN_FRONTEND=", std::strlen("DEBIAN_FRONTEND=")) != 0) environment.emplace_back(*e);
  }
  environment.emplace_back(kNonInteractive);
  return environment;
}

// The pointers point into texts, which must outlive the result and must not be changed meanwhile.
// The trailing null ends the array as spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool StartCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: it goes on when the tool's terminal closes.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<std::string> environment = CommandEnvironment();
  std::vector<char*> envp = Pointers(environment);
  // argv is copied because Pointers needs mutable strings. args and environment stay alive until
  // posix_spawnp returns.
  std::vector<std::string> args = argv;
  std::vector<char*> argp = Pointers(args);
  pid_t pid = 0;
  // posix_spawnp searches the PATH for argp[0] and returns an error number on failure. The child
  // is not waited for.
  const int spawned = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0;
}

int RunCommand(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) return -1;
  int pipeFds[2];
  // O_CLOEXEC keeps both original pipe ends out of the child. The dup2 copies on descriptors 1 and
  // 2 do not carry the flag, so the child writes only through those.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> environment = CommandEnvironment();
  std::vector<char*> envp = Pointers(environment);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = Pointers(args);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // With the parent's write end closed, read returns 0 once the child and whatever it started have
  // closed their copies. When the spawn fails, the read end is closed as well.
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return -1;
  }
  char buffer[4096];
  ssize_t n;
  // Reads until end of file, retrying on EINTR and stopping on any other error. Standard output
  // and standard error arrive interleaved in one text.
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (output) output->append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // waitpid is retried on EINTR. A failed wait, or a child that did not exit normally, gives -1,
  // as a failed start does.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace uninstall

}  // namespace qel
