// Places the account running a test cannot write, made by means that hold
// for that account: an ordinary account loses the write bits, root (whom
// write bits do not stop) gets the file system's immutable flag; and a
// folder seen on a read-only medium (a read-only mount in a child process).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace qel {

namespace test {

// A file or folder this account may not write while the object lives.
class UnwritablePath {
 public:
  explicit UnwritablePath(std::string path);
  // The path can be written again (and removed with its folder).
  ~UnwritablePath();
  UnwritablePath(const UnwritablePath&) = delete;
  UnwritablePath& operator=(const UnwritablePath&) = delete;

  // Whether this account cannot write the path now; false when no means
  // held here (a file system without the flag, no right to set it).
  bool Holds() const;

 private:
  std::string m_path;
  bool m_immutable = false;
  bool m_chmodded = false;
  mode_t m_mode = 0;
};

// Runs body in a child process that sees folder on a read-only medium (the
// folder mounted over itself read-only in a mount namespace of the child's
// own) and gives its exit status: body's result, 90 when the medium could
// not be made (no right to mount here), 99 when the child did not exit
// normally.
int RunOnReadOnlyMedium(const std::string& folder, const std::function<int()>& body);
constexpr int kNoReadOnlyMedium = 90;

}  // namespace test

}  // namespace qel
