/*
 * Builds a place where writes run out of room. The constructor tries a small tmpfs mounted over a
 * temporary folder inside this thread's private mount namespace, and records why when it cannot;
 * otherwise the kind stays a file-size limit. RunWithRoom then either fills the tmpfs with a
 * filler file down to the room asked for, runs the action and removes the filler, or forks a child
 * with RLIMIT_FSIZE lowered to the room and reads the action's text back through a pipe. MakeRoom,
 * called from inside the action, removes the filler or raises the soft limit to the hard one.
 */
#include "tests/support/common/FullDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qel {

namespace test {

namespace {

constexpr char kFillerName[] = ".filler";

std::string SystemText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// This thread's own mount namespace, made once, whose mounts reach no other
// namespace: what the tests mount is seen by them and their children only.
bool OwnMountNamespace(std::string* why) {
  // Kept per thread because unshare(CLONE_NEWNS) moves only the calling thread; the first call's
  // outcome, and its reason on refusal, answers every later call on that thread.
  static thread_local int state = 0;  // 0 not tried, 1 made, -1 refused
  static thread_local std::string refusal;
  if (state == 0) {
    if (::unshare(CLONE_NEWNS) != 0) {
      refusal = SystemText("no mount namespace of its own");
      state = -1;
    } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      refusal = SystemText("the mounts cannot be made private");
      state = -1;
    } else {
      state = 1;
    }
  }
  if (state < 0) *why = refusal;
  return state > 0;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FullDisk::FullDisk(size_t bytes) {
  const char* asked = std::getenv("QEL_TEST_FULL_DISK");
  if (asked && std::string(asked) == "limit") {
    m_whyNot = "QEL_TEST_FULL_DISK=limit";
    return;
  }
  if (m_folder.Path().empty()) {
    m_whyNot = "no folder";
    return;
  }
  // On refusal m_whyNot holds the reason and m_kind stays kFileSizeLimit.
  if (!OwnMountNamespace(&m_whyNot)) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    m_whyNot = SystemText("tmpfs cannot be mounted");
    return;
  }
  m_mounted = true;
  m_kind = Kind::kSmallFileSystem;
}

FullDisk::~FullDisk() {
  // MNT_DETACH unmounts even while files on the tmpfs are still open.
  if (m_mounted) ::umount2(m_folder.Path().c_str(), MNT_DETACH);
}

int FullDisk::FullError() const { return m_kind == Kind::kSmallFileSystem ? ENOSPC : EFBIG; }

bool FullDisk::Fill(size_t room) {
  const std::string filler = File(kFillerName);
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(64 * 1024, 'f');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += n;
  }
  // Whole pages come free: the room rounded up to one.
  const long page = ::sysconf(_SC_PAGESIZE);
  // Example with 4096-byte pages: room 5000 gives (5000 + 4095) / 4096 * 4096 = 8192 bytes freed.
  const off_t freed = static_cast<off_t>((room + page - 1) / page * page);
  // True only when the write loop stopped on ENOSPC, that is when the tmpfs really filled; a
  // filler smaller than the room is truncated to empty.
  const bool ok = errno == ENOSPC && ::ftruncate(fd, size > freed ? size - freed : 0) == 0;
  ::close(fd);
  return ok;
}

void FullDisk::Unfill() { ::unlink(File(kFillerName).c_str()); }

void FullDisk::MakeRoom() {
  if (m_kind == Kind::kSmallFileSystem) {
    Unfill();
    return;
  }
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // A process may always raise its soft limit up to the hard one, so this needs no privilege.
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

std::string FullDisk::RunWithRoom(size_t room, const std::function<std::string()>& action) {
  if (m_kind == Kind::kSmallFileSystem) {
    if (!Fill(room)) {
      Unfill();
      return "the small file system could not be filled";
    }
    std::string result = action();
    Unfill();
    return result;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child process";
  if (pid == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = room;
    // Exit codes 3 (limit refused) and 4 (result not sent) reach the parent only as the status
    // text below.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const std::string result = action();
    ::_exit(WriteAll(fds[1], result.data(), result.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The raw waitpid status is shown, so on Linux an exit code of 3 reads as 768.
    return "the child process under the file-size limit ended with status " + std::to_string(status);
  }
  return result;
}

}  // namespace test

}  // namespace qel
