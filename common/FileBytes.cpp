#include "common/FileBytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qel {

int WriteAllAt(int fd, const char* data, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return 0;
}

int CopyRange(int in, int out, off_t from, off_t to) {
  if (from >= to) return 0;
  std::vector<char> buffer(static_cast<size_t>(std::min<off_t>(to - from, off_t{1} << 20)));
  while (from < to) {
    const ssize_t n = ::pread(in, buffer.data(), static_cast<size_t>(std::min<off_t>(to - from, buffer.size())), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    if (const int err = WriteAllAt(out, buffer.data(), static_cast<size_t>(n), from)) return err;
    from += n;
  }
  return 0;
}

}  // namespace qel
