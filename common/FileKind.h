// What a path names, as the program's files need to know it before they are
// read or written: nothing, a regular file, a folder, or another kind of
// file (a named pipe, a socket, a device), which is never opened as one of
// the program's files (a pipe would wait for a reader or a writer).
#pragma once

#include <string>

namespace qel {

enum class FileKind {
  kNone,     // nothing of that name (ENOENT: a dangling symbolic link too)
  kRegular,  // a regular file
  kFolder,
  kSpecial,  // a named pipe, a socket, a character or block device
  kUnknown,  // the system cannot tell (no permission to look, a file where a folder should be)
};

// The kind of a file of that mode (stat's st_mode).
FileKind FileKindOfMode(unsigned mode);
// The kind of what the path names, symbolic links followed; err (when
// given) receives the errno of the look that failed (kNone and kUnknown),
// else 0.
FileKind FileKindOf(const std::string& path, int* err = nullptr);

// The errno that tells why a file of that kind is neither read nor written
// as a file: EISDIR for a folder, ENXIO for a named pipe, a socket or a
// device (what the system itself answers when such a file is opened for
// writing without waiting); 0 for a regular file or none.
int NotAFileError(FileKind kind);

}  // namespace qel
