// The program's own record of what a run cut short (killed, or the machine
// gone) could leave behind, so that its next start puts it right, not only
// the next save into the same folder:
// - the folders in which a run made named temporary files
//   (common/AtomicFile.h); the next start removes those of ended runs;
// - what a file held before a run began to rewrite it in place (a file of
//   another account, common/AtomicFile.h's shared files); the next start
//   writes it back when the run ended halfway, so the file is the old one.
// The record is kept in the account's state folder ($XDG_STATE_HOME, else
// ~/.local/state, then "Quorvex Qel/scratch"), each entry named after the
// process and host that made it. A run that cannot keep a folder's entry
// goes on without (that folder's next save removes what it left); one that
// cannot keep a file's old content does not rewrite the file.
//
// Thread contract: any thread.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace qel {

// The host's name as it stands in the names of temporary files and entries
// ('/', '~' and '@' replaced by '_').
std::string ScratchHostName();

// Whether the process of that id on this host has ended (no such process).
bool HasProcessEnded(long pid);

// The folder of the record; empty when it cannot be made.
std::string ScratchRecordFolder();

// Notes, once per folder and process, that this process makes temporary
// files in the folder (a relative path is taken from the current folder).
void NoteScratchFolder(const std::string& folder);

// At start: puts right what runs of this program (this account, this host)
// that have ended left behind: the stale temporary files in every folder
// they noted, and every file they were rewriting in place, which gets back
// what it held (only while it is still the file that was rewritten, of a
// size the rewrite can leave: between its old and its new size). Entries of
// runs still going stay.
void RemoveScratchLeftByEndedRuns();

// What a file held before it is rewritten in place, kept in the record
// until the rewrite is done. Keep copies the old bytes and notes the file;
// a failure later writes them back with PutBack; Done drops the entry (so
// does the object's end). A run killed between Keep and Done leaves the
// entry, and the next start writes the old bytes back.
class CRewriteUndo {
 public:
  CRewriteUndo() = default;
  ~CRewriteUndo() { Done(); }
  CRewriteUndo(const CRewriteUndo&) = delete;
  CRewriteUndo& operator=(const CRewriteUndo&) = delete;

  // Copies the oldSize bytes of the open file (fd, described by st) into
  // the record, noting the file's path; newSize is the size the rewrite
  // gives it. 0, or the errno of the failure (nothing is kept then).
  int Keep(int fd, const std::string& path, const struct stat& st, uint64_t newSize);
  // Writes the old bytes back into the file and cuts it to its old size; 0
  // or the errno (the entry then stays for the next start).
  int PutBack(int fd);
  // The rewrite is over: the entry goes.
  void Done();

 private:
  std::string m_base;  // the entry's path without its extension; empty when none
  uint64_t m_oldSize = 0;
  bool m_keepEntry = false;
};

}  // namespace qel
