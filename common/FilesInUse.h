// The files whose contents the program holds and shows while it runs: the
// project that is open (its testees, models and scores are shown from what
// was read from it), the workstation users list (who may log in) and the
// norms file. No file the program makes (a new, compacted or converted
// project, a model file, an export) takes the place of one of them: the
// rows shown would no longer be in the file, and what is written next
// would meet a file that does not hold them. "The same file" is the same
// file on disk however its path is spelled (a symbolic link, "./", another
// spelling, a hard link): common/AtomicFile.h's IsSameFile.
//
// Thread contract: any thread; the list is guarded by a lock.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

enum class FileInUse { kNone, kProject, kUsersList, kNorms };

// A file held in use for the lifetime of the object (or until Release or
// another Hold). Several objects may hold one file.
class CFileInUseHold {
 public:
  CFileInUseHold() = default;
  ~CFileInUseHold() { Release(); }
  CFileInUseHold(const CFileInUseHold&) = delete;
  CFileInUseHold& operator=(const CFileInUseHold&) = delete;

  // Holds the file at path as kind instead of the one held before; an empty
  // path holds nothing.
  void Hold(const std::string& path, FileInUse kind);
  void Release();

 private:
  uint64_t m_id = 0;
};

// What the program holds the file at path as; kNone when it is no file in use.
FileInUse FindFileInUse(const std::string& path);

// The file in use in words: "the project that is open", "the workstation
// users list", "the norms file".
std::string FileInUseName(FileInUse kind);

// Why a new file cannot take the place of the file in use, in words: made
// names what would be made ("A new project"):
// "File \"<path>\" is the project that is open.\nA new project cannot take
// its place: choose another file."
std::string FileInUseRefusal(const std::string& path, FileInUse kind, const std::string& made);

}  // namespace qel
