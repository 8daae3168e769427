// The operator's words for a file that could not be written: the reason of
// the system's error number in plain words (a full disk said as such) and
// the message of an export or a save that failed, naming the file and what
// became of it.
#pragma once

#include <string>

namespace qel {

// "the disk is full" (ENOSPC), "the disk is full for this account" (EDQUOT),
// "the file would be larger than the system allows" (EFBIG), "there is not
// enough memory" (ENOMEM); any other
// error the system's own text.
std::string SystemErrorText(int err);

// Whether the error says that a file could not grow: ENOSPC, EDQUOT, EFBIG.
bool IsNoRoomError(int err);

// "The file could not be written: <reason>.\n<path>\n" and "It is left as it
// was." when the file existed before, else "No file was made." (err 0: no
// reason of the system's is known).
std::string FileNotWrittenText(const std::string& path, int err, bool existed);

}  // namespace qel
