/*
 * Turns CFileReplacement's begin and commit failures into DbExceptions built from the errno,
 * message and target path, and copies a descriptor's content into the new file.
 */
#include "db/NewFile.h"

#include <unistd.h>

#include <cerrno>

#include "db/DbException.h"

namespace qel {

void BeginNewFile(CFileReplacement& file, const std::string& target, CFileReplacement::Temp temp,
                  CFileReplacement::Mode mode) {
  std::string error;
  if (!file.Begin(target, temp, &error, mode)) throw DbException::FromFileError(file.ErrorNumber(), error, target);
}

void CommitNewFile(CFileReplacement& file) {
  std::string error;
  if (!file.Commit(&error)) throw DbException::FromFileError(file.ErrorNumber(), error, file.Target());
}

int CopyIntoNewFile(int in, CFileReplacement& file) {
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    // Positioned reads and writes leave both descriptors' offsets unused and unmoved; EINTR is
    // retried.
    const ssize_t n = ::pread(in, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // End of input is success.
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(file.Fd(), buffer + done, static_cast<size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      // A write of zero bytes is reported as EIO, so the loop cannot spin.
      if (w == 0) return EIO;
      done += w;
    }
    at += n;
  }
}

}  // namespace qel
