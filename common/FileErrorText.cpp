/*
 * Builds the operator's messages for failed writes: system error numbers are put in plain words,
 * then NotWritten wraps them into a text naming the file and whether it was left as it was. Owner
 * and group numbers become names through the reentrant lookups, or stay numbers when the lookup
 * fails.
 */
#include "common/FileErrorText.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qel {

std::string SystemErrorText(int err) {
  switch (err) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk is full for this account";
    case EFBIG:
      return "the file would be larger than the system allows";
    case ENOMEM:
      return "there is not enough memory";
    case ENXIO:
      return "it is not a regular file";
    // On Linux EWOULDBLOCK equals EAGAIN, so any EAGAIN gets this text too.
    case EWOULDBLOCK:  // the lock of a file that others write too (common/SharedFile.h)
      return "another program holds it (close it there, or wait until it is done, and try again)";
    default:
      return std::strerror(err);
  }
}

bool IsNoRoomError(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

namespace {

// reason is either empty or begins with ": ", so it fits straight after "written"; the text ends
// on a full sentence that callers may extend with advice.
std::string NotWritten(const std::string& reason, const std::string& path, bool existed) {
  return "The file could not be written" + reason + ".\n" + path + "\n" +
         (existed ? "It is left as it was." : "No file was made.");
}

// The account's name, or its number when the system knows none.
std::string UserName(uid_t uid) {
  // A fixed 16 KiB buffer: if the entry does not fit, getpwuid_r fails with ERANGE and the number
  // is used instead.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

}  // namespace

std::string NotOwnedFileText(const std::string& path, uid_t owner, gid_t group) {
  const std::string groupName = "\"" + GroupName(group) + "\"";
  // The user's own file: only its group could not be kept, so the text names the group rather than
  // an owner.
  if (owner == ::geteuid()) {
    return NotWritten(
               ": its group " + groupName + " is not one of yours, and a new file in its place would not keep it", path,
               true) +
           " Save under another name, or ask to be made a member of group " + groupName + ".";
  }
  const std::string user = UserName(owner);
  return NotWritten(": it belongs to user \"" + user + "\" (group " + groupName +
                        "), and a new file in its place would belong to you",
                    path, true) +
         " Save under another name, or ask its owner, \"" + user + "\", to remove the file first.";
}

std::string FolderNotWritableText(const std::string& path, const std::string& folder, int err) {
  return NotWritten(": its folder \"" + folder + "\" cannot be written (" + SystemErrorText(err) +
                        "), and a new file is made there before it takes the file's place",
                    path, true) +
         " Save it in a folder you may write.";
}

std::string FileNotWrittenText(const std::string& path, int err, bool existed) {
  // With err 0 there is no reason clause, giving "The file could not be written." then the path.
  return NotWritten(err != 0 ? ": " + SystemErrorText(err) : std::string(), path, existed);
}

std::string FileNotWrittenText(const std::string& path, int err, const std::string& text, bool existed) {
  // The own words win only when there is no errno and the text is not empty; with err EACCES, say,
  // the text is ignored.
  return err == 0 && !text.empty() ? text : FileNotWrittenText(path, err, existed);
}

std::string TempFolderFailureText(const std::string& path, const std::string& folder, int err, bool existed) {
  std::string what;
  // ENOSPC, EDQUOT and ENOENT get short phrases fitted after the folder's name; any other error
  // carries SystemErrorText's reason.
  switch (err) {
    case ENOSPC:
      what = "is full";
      break;
    case EDQUOT:
      what = "is full for this account";
      break;
    case ENOENT:
      what = "does not exist";
      break;
    default:
      what = "cannot be used: " + SystemErrorText(err);
  }
  return NotWritten(": the folder for temporary files \"" + folder + "\" " + what, path, existed);
}

}  // namespace qel
