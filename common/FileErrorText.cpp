#include "common/FileErrorText.h"

#include <cerrno>
#include <cstring>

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
    case EWOULDBLOCK:  // the lock of a file that others write too (common/SharedFile.h)
      return "another program holds it (close it there, or wait until it is done, and try again)";
    default:
      return std::strerror(err);
  }
}

bool IsNoRoomError(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

namespace {

std::string NotWritten(const std::string& reason, const std::string& path, bool existed) {
  return "The file could not be written" + reason + ".\n" + path + "\n" +
         (existed ? "It is left as it was." : "No file was made.");
}

}  // namespace

std::string FileNotWrittenText(const std::string& path, int err, bool existed) {
  return NotWritten(err != 0 ? ": " + SystemErrorText(err) : std::string(), path, existed);
}

std::string TempFolderFailureText(const std::string& path, const std::string& folder, int err, bool existed) {
  std::string what;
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
