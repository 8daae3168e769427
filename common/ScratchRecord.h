// The program's own record of what a run cut short (killed, or the machine
// gone) could leave behind, so that its next start puts it right, not only
// the next save into the same folder: the folders in which a run made named
// temporary files (common/AtomicFile.h); the next start removes those of
// ended runs, and nothing else (it never changes a file of the user's).
// The record is kept in the account's state folder ($XDG_STATE_HOME, else
// ~/.local/state, then "Quorvex Qel/scratch"), each entry named after the
// process and host that made it. A run that cannot keep a folder's entry
// goes on without (that folder's next save removes what it left): no save
// depends on the record.
//
// Thread contract: any thread.
#pragma once

#include <string>

namespace qel {

// The host's name as it stands in the names of temporary files and entries
// ('/', '~' and '@' replaced by '_').
std::string ScratchHostName();

// Whether the process of that id on this host has ended (no such process).
bool HasProcessEnded(long pid);

// Notes, once per folder and process, that this process makes temporary
// files in the folder (a relative path is taken from the current folder).
void NoteScratchFolder(const std::string& folder);

// At start: removes what runs of this program (this account, this host)
// that have ended left behind, the stale temporary files in every folder
// they noted, and their entries. Entries of runs still going, and whatever
// else the record's folder holds, stay.
void RemoveScratchLeftByEndedRuns();

}  // namespace qel
