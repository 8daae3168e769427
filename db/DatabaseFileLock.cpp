#include "db/DatabaseFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/AtomicFile.h"
#include "db/DbException.h"

namespace qel {

namespace {

// The engine's lock bytes of a database file (its unix file locking): a
// reader holds a read lock in the shared range, a writer the write lock of
// the reserved byte, and a writer putting pages into the file (or rolling a
// journal back) write-locks the shared range.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// The files beside a database that the engine applies to it at the next open.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

bool LockRange(int fd, short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  // Locks of the open file description: they end only with this lock's own
  // descriptor, never with another descriptor of the file being closed.
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

DatabaseFileLock::~DatabaseFileLock() { Release(); }

void DatabaseFileLock::Lock(const std::string& path, const std::string& key) {
  Release();
  m_path = path;
  m_replaced = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    try {
      // The first read rolls a journal left by a write cut short back into
      // the old file; the write lock then keeps every other writer out.
      m_connection.SetLockWait(m_lockWaitMs);
      m_connection.Open(path, key, false);
      m_connection.Execute("BEGIN IMMEDIATE");
    } catch (const DbException& e) {
      m_connection.Close();
      switch (e.Kind()) {
        case DbErrorKind::kBusy:
        case DbErrorKind::kNoPermission:
          throw;
        case DbErrorKind::kMissingFile:
          break;  // gone meanwhile: nothing to lock
        default:
          // Another key, or not a database: locked as a file.
          LockAsFile(path);
          break;
      }
    }
  }
  // What is still beside the file is no journal of a write in progress (the
  // lock keeps writers out): it stays with the old file.
  SetAside(path);
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    const std::string target = real;
    std::free(real);
    if (target != path) SetAside(target);
  }
}

void DatabaseFileLock::LockAsFile(const std::string& path) {
  m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (m_fd < 0) {
    const int err = errno;
    if (err == ENOENT) return;
    throw DbException::FromSystem(err, "Cannot write", path);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_lockWaitMs);
  while (true) {
    if (LockRange(m_fd, F_RDLCK, kSharedFirst, kSharedSize)) {
      if (LockRange(m_fd, F_WRLCK, kReservedByte, 1)) return;
      LockRange(m_fd, F_UNLCK, kSharedFirst, kSharedSize);
    }
    const int err = errno;
    if (err != EAGAIN && err != EACCES && err != EINTR) {
      ::close(m_fd);
      m_fd = -1;
      throw DbException::FromSystem(err, "Cannot lock", path);
    }
    if (std::chrono::steady_clock::now() >= until) {
      ::close(m_fd);
      m_fd = -1;
      throw DbException(DbErrorKind::kBusy, "State:SQLITE_BUSY,Native:5,Origin:[Qel]",
                        "Another program is writing \"" + path + "\".", 5);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void DatabaseFileLock::SetAside(const std::string& path) {
  for (const char* suffix : kJournalSuffixes) {
    const std::string name = path + suffix;
    if (!Exists(name)) continue;
    const std::string aside = TempFileNameBeside(name);
    if (::rename(name.c_str(), aside.c_str()) != 0) {
      if (errno == ENOENT) continue;
      throw DbException::FromSystem(errno, "Cannot set aside the journal", name);
    }
    m_aside.emplace_back(aside, name);
  }
}

void DatabaseFileLock::Replaced() { m_replaced = true; }

void DatabaseFileLock::Release() noexcept {
  // Under the lock still: the old file gets its journals back before any
  // other program may open it again.
  for (auto it = m_aside.rbegin(); it != m_aside.rend(); ++it) {
    if (m_replaced) {
      ::unlink(it->first.c_str());
    } else {
      ::rename(it->first.c_str(), it->second.c_str());
    }
  }
  m_aside.clear();
  m_connection.Close();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_replaced = false;
}

}  // namespace qel
