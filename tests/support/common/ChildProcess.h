// What tests of files shared between processes need beside the test itself:
// a word passed to a forked child, a child that runs test code in a place
// of its own, a shell command's output and a file's status.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

namespace qel {

namespace test {

// One end of a pipe that a forked process waits on, the other end it is
// told through.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Give();
  void Wait();

 private:
  int m_fds[2] = {-1, -1};
};

// Runs body in a forked child once enter has made the child's place (taken
// an account, mounted a folder) and gives the child's exit status: body's
// result, enterFailed when enter could not make the place, 99 when the child
// did not exit normally.
int RunInChild(const std::function<bool()>& enter, int enterFailed, const std::function<int()>& body);

// What the shell command writes, its errors too.
std::string Shell(const std::string& command);

// The file's status; a file that cannot be read fails the test.
struct stat StatOf(const std::string& path);

}  // namespace test

}  // namespace qel
