/*
 * Makes paths unwritable for the running account: root gets the immutable inode flag, other
 * accounts lose the write bits, and the destructor undoes whichever step succeeded.
 * RunOnReadOnlyMedium instead forks a child that bind-mounts a folder over itself read-only in a
 * mount namespace of its own.
 */
#include "tests/support/common/ReadOnlyPlaces.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "tests/support/common/ChildProcess.h"

namespace qel {

namespace test {

namespace {

// Sets or clears the immutable flag of the file or folder; false when the
// file system or the account cannot.
bool SetImmutable(const std::string& path, bool on) {
  // Read-only opening also works on folders; O_NONBLOCK keeps the open of a fifo from waiting for
  // a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

UnwritablePath::UnwritablePath(std::string path) : m_path(std::move(path)) {
  if (::geteuid() == 0) {
    m_immutable = SetImmutable(m_path, true);
    return;
  }
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) return;
  // Example: mode 0644 is saved and becomes 0444; the destructor puts 0644 back.
  m_mode = st.st_mode & 07777;
  m_chmodded = ::chmod(m_path.c_str(), m_mode & ~static_cast<mode_t>(0222)) == 0;
}

UnwritablePath::~UnwritablePath() {
  if (m_immutable) SetImmutable(m_path, false);
  if (m_chmodded) ::chmod(m_path.c_str(), m_mode);
}

bool UnwritablePath::Holds() const {
  // Checked with the effective ids, so it reports whether the chosen means stops this account now.
  return (m_immutable || m_chmodded) && ::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0;
}

int RunOnReadOnlyMedium(const std::string& folder, const std::function<int()>& body) {
  // The mounts stay the child's own; the folder shows itself read-only.
  return RunInChild(
      [&] {
        // A bind mount cannot be made read-only in one step: the second call remounts it with
        // MS_RDONLY.
        return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
      },
      kNoReadOnlyMedium, body);
}

}  // namespace test

}  // namespace qel
