// The operator's words for a file that could not be written: the reason of
// the system's error number in plain words (a full disk said as such) and
// the message of an export or a save that failed, naming the file and what
// became of it.
#pragma once

#include <string>

namespace qel {

// "the disk is full" (ENOSPC), "the disk is full for this account" (EDQUOT),
// "the file would be larger than the system allows" (EFBIG), "there is not
// enough memory" (ENOMEM), "it is not a regular file" (ENXIO: a named pipe,
// a socket or a device stands there, common/FileKind.h), "another program
// holds it (close it there, or wait until it is done, and try again)"
// (EWOULDBLOCK: its lock, common/SharedFile.h, held too long by another
// export or a program that has the file open); any other error the
// system's own text.
std::string SystemErrorText(int err);

// Whether the error says that a file could not grow: ENOSPC, EDQUOT, EFBIG.
bool IsNoRoomError(int err);

// "The file could not be written: <reason>.\n<path>\n" and "It is left as it
// was." when the file existed before, else "No file was made." (err 0: no
// reason of the system's is known).
std::string FileNotWrittenText(const std::string& path, int err, bool existed);

// The same for a file that could not be written because the folder for
// temporary files (where it is built before it takes its place) failed:
// "The file could not be written: the folder for temporary files \"<folder>\"
// is full.\n<path>\n..." ("is full for this account", "does not exist",
// else "cannot be used: <reason>"), so that the folder that needs room is
// the one named.
std::string TempFolderFailureText(const std::string& path, const std::string& folder, int err, bool existed);

}  // namespace qel
