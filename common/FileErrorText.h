// The operator's words for a file that could not be written: the reason of
// the system's error number in plain words (a full disk said as such) and
// the message of an export or a save that failed, naming the file and what
// became of it.
#pragma once

#include <sys/types.h>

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

// The same where the failure's own text is known: a refusal of the
// program's own (err 0: a file of another account, say) is told in its
// words, which say what became of the file; anything else as above.
std::string FileNotWrittenText(const std::string& path, int err, const std::string& text, bool existed);

// The same for a file that could not be written because the folder for
// temporary files (where it is built before it takes its place) failed:
// "The file could not be written: the folder for temporary files \"<folder>\"
// is full.\n<path>\n..." ("is full for this account", "does not exist",
// else "cannot be used: <reason>"), so that the folder that needs room is
// the one named.
std::string TempFolderFailureText(const std::string& path, const std::string& folder, int err, bool existed);

// A file that no new file may replace: one of another account (or of a
// group the user is not in), which a new file in its place would not keep:
// "The file could not be written: it belongs to user \"<user>\" (group
// \"<group>\"), and a new file in its place would belong to you.\n<path>\nIt
// is left as it was. Save under another name, or ask its owner,
// \"<user>\", to remove the file first." (for the user's own file of
// another group, that group is named and its membership asked for). Names
// that the system does not know are given as numbers.
std::string NotOwnedFileText(const std::string& path, uid_t owner, gid_t group);

// A file whose folder the user may not write (err: why not), where its new
// content would be made before it takes the file's place: "The file could
// not be written: its folder \"<folder>\" cannot be written (<reason>), and
// a new file is made there before it takes the file's place.\n<path>\nIt is
// left as it was. Save it in a folder you may write."
std::string FolderNotWritableText(const std::string& path, const std::string& folder, int err);

}  // namespace qel
