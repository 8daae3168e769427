#include "common/SharedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "common/FileErrorText.h"
#include "common/FileKind.h"
#include "common/FilesInUse.h"

namespace qel {

namespace {

// How often a file is opened again when it was put in the place of the one
// opened while the lock was awaited.
constexpr int kReopenAttempts = 20;

// Takes the write lock over the whole file; true, or false with errno
// (EAGAIN while another holds it).
bool TryLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however the file grows
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EINVAL) break;
    // A system without open file description locks: the process's own.
    lock.l_pid = 0;
    if (::fcntl(fd, F_SETLK, &lock) == 0) return true;
    if (errno != EINTR) break;
  }
  if (errno == EACCES) errno = EAGAIN;
  return false;
}

bool WaitForLock(int fd, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (TryLock(fd)) return true;
    if (errno != EAGAIN) return false;
    if (std::chrono::steady_clock::now() >= until) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// Appends the bytes of [begin, end) of the file to out; false when they cannot be read.
bool ReadRange(int fd, off_t begin, off_t end, std::string* out) {
  while (begin < end) {
    char buffer[65536];
    const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(std::min<off_t>(end - begin, sizeof buffer)), begin);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out->append(buffer, static_cast<size_t>(n));
    begin += n;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string WhatFailed(const std::string& what, const std::string& path, int err) {
  return what + " \"" + path + "\": " + SystemErrorText(err);
}

}  // namespace

int OpenLocked(const std::string& path, int flags, std::chrono::milliseconds wait) {
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    // Not waiting on a named pipe: what is no regular file is refused.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const int err = S_ISREG(opened.st_mode) ? errno : NotAFileError(FileKindOfMode(opened.st_mode));
      ::close(fd);
      errno = err;
      return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!WaitForLock(fd, wait)) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return -1;
    }
    // The holder may have put another file in its place: that one is the file now.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && SameFile(named, opened)) return fd;
    ::close(fd);
  }
  errno = EWOULDBLOCK;
  return -1;
}

namespace {

// A file in use, which nothing is appended to, in words.
std::string InUseRefusal(const std::string& path, FileInUse held) {
  return "File \"" + path + "\" is " + FileInUseName(held) + ": nothing is added to it.";
}

}  // namespace

int CFileAppend::Check(const std::string& path, std::string* refusal) {
  if (const FileInUse held = FindFileInUse(path); held != FileInUse::kNone) {
    if (refusal) *refusal = InUseRefusal(path, held);
    return -1;
  }
  int lookError = 0;
  const FileKind kind = FileKindOf(path, &lookError);
  if (kind == FileKind::kNone) return ENOENT;
  if (kind == FileKind::kUnknown) return lookError != 0 ? lookError : EACCES;
  if (kind != FileKind::kRegular) return NotAFileError(kind);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

bool CFileAppend::Fail(std::string* error, const std::string& text, int err) {
  m_errno = err;
  if (error) *error = text;
  return false;
}

bool CFileAppend::Begin(const std::string& path, std::string* error) {
  Abandon();
  m_path = path;
  m_errno = 0;
  const FileInUse held = FindFileInUse(path);
  if (held != FileInUse::kNone) return Fail(error, InUseRefusal(path, held), 0);
  if (const FileKind kind = FileKindOf(path);
      kind != FileKind::kRegular && kind != FileKind::kNone && kind != FileKind::kUnknown) {
    return Fail(error, "\"" + path + "\" is not a file.", NotAFileError(kind));
  }
  // Read as well, so that what others add meanwhile can be kept when
  // this append is taken out again.
  m_fd = OpenLocked(path, O_RDWR | O_APPEND);
  if (m_fd < 0 && errno == EACCES) m_fd = OpenLocked(path, O_WRONLY | O_APPEND);
  if (m_fd < 0) return Fail(error, WhatFailed("Cannot append to", path, errno), errno);
  return true;
}

bool CFileAppend::Write(const void* data, size_t size, std::string* error) {
  if (m_fd < 0) return Fail(error, "Nothing to append to.", EBADF);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(m_fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      Abandon();
      return Fail(error, WhatFailed("Cannot write", m_path, err), err);
    }
    // With O_APPEND the offset is the end of the bytes just written.
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    const off_t begin = end - static_cast<off_t>(n);
    if (!m_written.empty() && m_written.back().second == begin) {
      m_written.back().second = end;
    } else {
      m_written.emplace_back(begin, end);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CFileAppend::Commit(std::string* error) {
  if (m_fd < 0) return Fail(error, "Nothing to append to.", EBADF);
  if (::fdatasync(m_fd) != 0) {
    const int err = errno;
    Abandon();
    return Fail(error, WhatFailed("Cannot write", m_path, err), err);
  }
  m_written.clear();
  ::close(m_fd);  // ends the lock
  m_fd = -1;
  return true;
}

void CFileAppend::Abandon() {
  if (m_fd < 0) return;
  if (!m_written.empty()) {
    // What others added between and after the pieces written here goes
    // back in once the file is cut to where the first piece began (a file
    // the user may not read keeps all when others added any).
    struct stat st {};
    std::string others;
    bool ok = ::fstat(m_fd, &st) == 0;
    for (size_t i = 0; ok && i < m_written.size(); ++i) {
      const off_t gapEnd = std::min(i + 1 < m_written.size() ? m_written[i + 1].first : st.st_size, st.st_size);
      if (m_written[i].second < gapEnd) ok = ReadRange(m_fd, m_written[i].second, gapEnd, &others);
    }
    if (ok && ::ftruncate(m_fd, m_written.front().first) == 0) {
      for (size_t done = 0; done < others.size();) {
        const ssize_t n = ::write(m_fd, others.data() + done, others.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::fdatasync(m_fd);
    }
    m_written.clear();
  }
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace qel
