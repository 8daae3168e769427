/*
 * Process helpers for tests: a one-byte pipe signal between a parent and its forked child, a
 * forked run whose exit status comes back, a shell command's output with its errors, and a stat
 * that fails the test when the file cannot be read.
 */
#include "tests/support/common/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qel {

namespace test {

Signal::Signal() { EXPECT_EQ(::pipe(m_fds), 0); }

Signal::~Signal() {
  ::close(m_fds[0]);
  ::close(m_fds[1]);
}

void Signal::Give() { EXPECT_EQ(::write(m_fds[1], "x", 1), 1); }

// Returns after one byte arrives, or at end of file, or on a read error other than an
// interruption; the byte itself is dropped.
void Signal::Wait() {
  char c;
  while (::read(m_fds[0], &c, 1) < 0 && errno == EINTR) {
  }
}

int RunInChild(const std::function<bool()>& enter, int enterFailed, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(enter() ? body() : enterFailed);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gets 99, so callers' own codes keep clear of it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

}  // namespace test

}  // namespace qel
