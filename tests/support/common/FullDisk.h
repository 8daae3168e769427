// A place where writes run out of room, for tests of what a write does on a
// full disk.
//
// Where the test may mount (root, as in CI): a small tmpfs of its own,
// mounted in a mount namespace that only this test program sees, so nothing
// stays mounted when the program ends however it ends. The disk is filled
// with a filler file until only the room asked for is left, and writes past
// it fail with ENOSPC, as on a real full disk.
//
// Where it may not: the action runs in a child process under a file-size
// limit (RLIMIT_FSIZE, SIGXFSZ ignored), so that no file grows past the room
// asked for and writes past it fail with EFBIG. The action then returns what
// it saw as text, which comes back from the child. QEL_TEST_FULL_DISK=limit
// asks for this way where mounting would work too.
//
// Thread contract: the thread that made the object (a mount namespace is the
// thread's own).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {

class FullDisk {
 public:
  enum class Kind { kSmallFileSystem, kFileSizeLimit };

  // A file system of that many bytes (rounded up to whole pages).
  explicit FullDisk(size_t bytes = 2 * 1024 * 1024);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  Kind GetKind() const { return m_kind; }
  // Why no file system could be mounted (empty when one was).
  const std::string& WhyNotMounted() const { return m_whyNot; }
  // The error a write past the room fails with: ENOSPC or EFBIG.
  int FullError() const;
  // A file of the disk's folder (not made).
  std::string File(const std::string& name) const { return m_folder.File(name); }
  const std::filesystem::path& Folder() const { return m_folder.Path(); }

  // Runs the action with room for about that many more bytes (whole pages on
  // the small file system) and returns what it returned. Empty files, the
  // filler and the limit are gone afterwards; what the action wrote stays.
  // A child that does not end normally gives a text that says so.
  std::string RunWithRoom(size_t room, const std::function<std::string()>& action);
  // From within the action: the disk has room again (the filler goes, or
  // the limit is lifted), as when the operator has made room meanwhile.
  void MakeRoom();

 private:
  bool Fill(size_t room);
  void Unfill();

  TempFolder m_folder;
  Kind m_kind = Kind::kFileSizeLimit;
  bool m_mounted = false;
  std::string m_whyNot;
};

}  // namespace test

}  // namespace qel
