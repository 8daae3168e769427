/*
 * Reads a whole file as text through a POSIX descriptor, writes strings to it, or replaces a file
 * whole from a buffer. Each operation starts m_message anew with the path and adds a reason when
 * it fails. ReadWholeFile and WriteString need a successful Open first. WriteBufferToFile works by
 * path alone and does not touch the descriptor. Close, also called by the destructor, can put back
 * the times the file had before closing.
 */
#include "core/text/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "common/AtomicFile.h"
#include "core/text/NumberText.h"

namespace qel {

namespace {

// The text with NUL bytes as blanks and a carriage return before every
// line feed that has none.
bool ConvertText(const char* p, size_t size, std::string* out) {
  // The first pass counts bare line feeds so the output can be reserved in one step. "a\nb\r\n"
  // has one, so its 5 bytes become 6.
  size_t bareFeeds = 0;
  for (size_t i = 0; i < size; ++i) {
    if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) ++bareFeeds;
  }
  out->clear();
  try {
    out->reserve(size + bareFeeds);
  } catch (const std::bad_alloc&) {
    // Without room for the whole text at once, build it as it comes.
  }
  try {
    for (size_t i = 0; i < size; ++i) {
      const char c = p[i];
      // The test looks at the input's previous byte, so a feed that already has a carriage return
      // gets none added.
      if (c == '\n' && (i == 0 || p[i - 1] != '\r')) out->push_back('\r');
      out->push_back(c == '\0' ? ' ' : c);
    }
  } catch (const std::bad_alloc&) {
    // After a failed allocation the output is left empty, never half built.
    out->clear();
    return false;
  }
  return true;
}

}  // namespace

CTextFile::~CTextFile() { Close(false); }

void CTextFile::StartMessage(const std::string& path) { m_message = "File: " + path + "\r\n"; }

bool CTextFile::Open(const std::string& path, OpenMode mode) {
  // Any earlier descriptor is closed first (without restoring times), so reopening does not leak
  // it.
  Close(false);
  StartMessage(path);
  const int flags = mode == kRead ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
  // Not blocking: a FIFO or device named like a text file is refused, never waited on.
  m_fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (m_fd < 0) {
    m_message += std::string("Cannot be opened! (") + std::strerror(errno) + ")\r\n";
    return false;
  }
  struct stat st {};
  // fstat on the opened descriptor itself; anything that is not a regular file is closed again and
  // refused.
  if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    m_message += "Cannot be opened! (not a file)\r\n";
    return false;
  }
  ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
  // m_path is set only on success; ReadWholeFile and Close use it.
  m_path = path;
  return true;
}

bool CTextFile::ReadWholeFile(std::string* out) {
  out->clear();
  StartMessage(m_path);
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
    m_message += "Cannot be read!\r\n";
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size >= kMaxTextFileSize) {
    // The message shows the largest allowed size: FormatSize(4294967295) gives "4294,967,295".
    m_message += "Length > " + FormatSize(kMaxTextFileSize - 1, false) + "!\r\n";
    return false;
  }
  std::vector<char> buffer;
  try {
    buffer.resize(static_cast<size_t>(size) + 1);
  } catch (const std::bad_alloc&) {
    m_message += "Not enough memory!\r\n";
    return false;
  }
  size_t got = 0;
  while (got < size) {
    // pread at offset got reads the file from its start, whatever the descriptor's position.
    const ssize_t n = ::pread(m_fd, buffer.data() + got, static_cast<size_t>(size) - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // A 0 means the file ended before its length from stat; got then stays below size and the read
    // fails.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < size) {
    m_message += "Cannot be read!\r\n";
    return false;
  }
  if (!ConvertText(buffer.data(), got, out)) {
    m_message += "Not enough memory!\r\n";
    return false;
  }
  return true;
}

size_t CTextFile::WriteString(const char* text) {
  // A null or empty text, or a closed file, writes nothing and returns 0.
  if (!text || !*text || m_fd < 0) return 0;
  const size_t length = std::strlen(text);
  size_t written = 0;
  while (written < length) {
    const ssize_t n = ::write(m_fd, text + written, length - written);
    if (n < 0 && errno == EINTR) continue;
    // On an error the bytes written so far are returned; a caller sees the failure as a count
    // below the length.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  return written;
}

bool CTextFile::WriteBufferToFile(const std::string& path, const void* data, size_t size) {
  StartMessage(path);
  std::string error;
  if (!WriteFileAtomically(path, data, size, &error)) {
    m_message += error + "\r\n";
    return false;
  }
  return true;
}

void CTextFile::Close(bool restoreTimes) {
  if (m_fd < 0) return;
  // The times as they stand before the close (the writes included), put
  // back afterwards so that closing itself never moves them.
  struct stat before {};
  // The times are taken before the close so that they include every write.
  const bool haveStatus = ::fstat(m_fd, &before) == 0;
  ::close(m_fd);
  m_fd = -1;
  struct stat after {};
  // The times are put back by path only if the path can still be stat'ed after the close.
  if (restoreTimes && haveStatus && ::stat(m_path.c_str(), &after) == 0) {
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, m_path.c_str(), times, 0);
  }
}

}  // namespace qel
