/*
 * Classifies paths by their stat mode as regular, folder or special, and maps kinds to the errno
 * told for refusing them.
 */
#include "common/FileKind.h"

#include <sys/stat.h>

#include <cerrno>

namespace qel {

FileKind FileKindOfMode(unsigned mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  return FileKind::kSpecial;
}

FileKind FileKindOf(const std::string& path, int* err) {
  if (err) *err = 0;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (err) *err = errno;
    // Only ENOENT means nothing is there; any other stat failure is kUnknown.
    return errno == ENOENT ? FileKind::kNone : FileKind::kUnknown;
  }
  return FileKindOfMode(st.st_mode);
}

int NotAFileError(FileKind kind) {
  switch (kind) {
    case FileKind::kFolder:
      return EISDIR;
    case FileKind::kSpecial:
      return ENXIO;
    default:
      return 0;
  }
}

}  // namespace qel
