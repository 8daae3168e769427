// What tests of files shared between processes need beside the test itself:
// a word passed to a forked child, a shell command's output and a file's
// status.
#pragma once

#include <sys/stat.h>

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

// What the shell command writes, its errors too.
std::string Shell(const std::string& command);

// The file's status; a file that cannot be read fails the test.
struct stat StatOf(const std::string& path);

}  // namespace test

}  // namespace qel
