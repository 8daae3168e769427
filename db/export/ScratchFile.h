// Scratch data too large to hold in memory while a file is written (the
// rows of a sheet, say): an unnamed file in the folder for temporary files
// that is gone when the object goes, or when the process ends. Appends are
// buffered; reads see everything appended before them. A failure of a
// scratch file is the folder's, not the written file's: it is told naming
// the folder (ScratchFolderError), which is what needs room when it is full.
//
// Thread contract: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/DbException.h"

namespace qel {

// The folder of scratch files: $TMPDIR, else /tmp.
std::string ScratchFolder();
// A scratch file that could not be made, written or read (err: the errno,
// what: "Cannot write", ...): its Path() is the scratch folder.
DbException ScratchFolderError(int err, const std::string& what);
// Whether the failure is a scratch file's (ScratchFolderError).
bool IsScratchFolderError(const DbException& e);

class ScratchFile {
 public:
  // Throws a DbException when no such file can be made.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Throws a DbException when the bytes cannot be written.
  void Append(std::string_view bytes);
  uint64_t Size() const { return m_written + m_buffer.size(); }
  // Reads up to size bytes from offset: fewer only at the end. Throws a
  // DbException when the file cannot be read.
  size_t ReadAt(uint64_t offset, void* data, size_t size);
  // The file's name for a library that writes files by name; what it writes
  // there is read with ReadAt (nothing may be appended meanwhile).
  std::string Path() const;

 private:
  void Flush();

  int m_fd = -1;
  uint64_t m_written = 0;  // bytes in the file; the buffer's follow them
  std::string m_buffer;
};

// Reads a scratch file from its start, a piece at a time.
class ScratchReader {
 public:
  explicit ScratchReader(ScratchFile& file) : m_file(file) {}
  // The next size bytes; false (nothing read) when fewer are left.
  bool Read(void* data, size_t size);

 private:
  ScratchFile& m_file;
  uint64_t m_offset = 0;  // of the buffer's first byte in the file
  std::string m_buffer;
  size_t m_at = 0;
};

}  // namespace qel
