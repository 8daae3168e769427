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
    default:
      return std::strerror(err);
  }
}

bool IsNoRoomError(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

std::string FileNotWrittenText(const std::string& path, int err, bool existed) {
  const std::string reason = err != 0 ? ": " + SystemErrorText(err) : std::string();
  return "The file could not be written" + reason + ".\n" + path + "\n" +
         (existed ? "It is left as it was." : "No file was made.");
}

}  // namespace qel
