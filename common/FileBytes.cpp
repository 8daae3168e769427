/*
 * Loops pwrite until every byte lands at its offset.
 */
#include "common/FileBytes.h"

#include <unistd.h>

#include <cerrno>

namespace qel {

int WriteAllAt(int fd, const char* data, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as EIO, so the loop cannot spin forever.
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return 0;
}

}  // namespace qel
