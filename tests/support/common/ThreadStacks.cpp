#include "tests/support/common/ThreadStacks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/common/TempFolder.h"

extern char** environ;

namespace qel {

namespace test {

std::string ThreadStacks(pid_t pid) {
  // The debugger writes into a file, not a pipe: while it holds this
  // process's threads stopped, none of them could empty a pipe.
  TempFolder folder;
  const std::string path = (folder.Path() / "stacks.txt").string();
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return std::string("no thread stacks: ") + std::strerror(errno) + "\n";
  // Where the system lets only a process's ancestors trace it, the debugger
  // (a child) is let in; elsewhere the call does nothing.
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const std::string process = std::to_string(pid);
  std::vector<std::string> argv = {
      "gdb", "-nx", "-batch", "-p", process, "-ex", "set pagination off", "-ex", "thread apply all bt"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  pid_t debugger = -1;
  const int rc = posix_spawnp(&debugger, args[0], &actions, nullptr, args.data(), ::environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  if (rc != 0) return std::string("no thread stacks: gdb cannot be started: ") + std::strerror(rc) + "\n";
  int status = 0;
  while (::waitpid(debugger, &status, 0) < 0 && errno == EINTR) {
  }
  std::ifstream in(path);
  std::string stacks(std::istreambuf_iterator<char>(in), {});
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    stacks += "(gdb ended with status " + std::to_string(status) + ")\n";
  return stacks;
}

}  // namespace test

}  // namespace qel
