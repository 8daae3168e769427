// Files that others write too, in place: a results file in a shared folder
// that several clinicians' exports append to, a colleague's file that the
// user may write. Every write of the program into such a file (an append,
// a replacement, common/AtomicFile.h) holds the file's
// write lock meanwhile: an open-file-description lock over the whole file
// (a process-wide fcntl lock where the system has none), so that two
// threads of one program exclude each other as two programs do, and
// closing another descriptor of the file does not end it. Programs that
// take no lock (a shell's ">>") are not held off; what they add meanwhile
// is kept, because the program appends with O_APPEND, one write per piece.
//
// Thread contract: one object is used by one thread at a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// How long a write waits for another to end before it gives up: an export
// holds the lock only while its rows go to disk; a program that holds it
// longer (a spreadsheet that has the file open and locked) is told of.
inline constexpr std::chrono::milliseconds kSharedFileWait{5000};

// Opens the regular file at path (flags as for open, opened for writing;
// O_CLOEXEC added) and takes its write lock, waiting up to wait while
// another holds it; the lock is on the file that path names once it is
// taken (a file put in its place meanwhile is the one opened). The
// descriptor, or -1 with errno: the open's error, ENXIO or EISDIR for what
// is no regular file (common/FileKind.h), EWOULDBLOCK when the lock is
// still held after the wait. Closing the descriptor ends the lock.
int OpenLocked(const std::string& path, int flags, std::chrono::milliseconds wait = kSharedFileWait);

// Adds bytes to the end of an existing file, in the file itself: its owner,
// group, mode, links and every byte it holds stay, and it works wherever
// the user may write the file. Begin opens the file and takes its lock,
// Write adds one piece with one write (a line another program adds
// meanwhile lands before or after it, whole), Commit puts the pieces on
// disk and ends the lock. A failure, Abandon or the object's end before
// Commit takes out again every byte written here and keeps every byte
// another program added meanwhile: the file is as it was. A run killed
// halfway leaves every old byte; at most the new pieces are missing or the
// last one is cut short. Errors come as text with their errno.
class CFileAppend {
 public:
  CFileAppend() = default;
  ~CFileAppend() { Abandon(); }
  CFileAppend(const CFileAppend&) = delete;
  CFileAppend& operator=(const CFileAppend&) = delete;

  // Whether the file at path can be appended to now, without writing: 0,
  // ENOENT (no file), the errno of a file that is no regular file or that
  // the user may not write, or -1 for a file in use (common/FilesInUse.h:
  // the open project, say, which no export writes into), whose refusal
  // then receives the words Begin refuses it in.
  static int Check(const std::string& path, std::string* refusal = nullptr);

  // Refuses what Check refuses (with words naming the file), opens the file
  // and takes its lock.
  bool Begin(const std::string& path, std::string* error);
  // Adds the bytes at the file's end: one write unless the system takes
  // fewer bytes at a time. On failure the file is put back as it was.
  bool Write(const void* data, size_t size, std::string* error);
  // Puts what was written on disk and ends the lock; on failure the file is
  // put back as it was.
  bool Commit(std::string* error);
  // Takes out what was written (keeping what others added meanwhile) and
  // ends the lock; nothing when nothing was begun.
  void Abandon();
  // The errno of the last failure; 0 when it was none of the system's.
  int ErrorNumber() const { return m_errno; }

 private:
  bool Fail(std::string* error, const std::string& text, int err);

  std::string m_path;
  int m_fd = -1;
  int m_errno = 0;
  // The byte ranges written here, in order ([begin, end)).
  std::vector<std::pair<off_t, off_t>> m_written;
};

}  // namespace qel
