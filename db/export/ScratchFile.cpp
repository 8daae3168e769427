/*
 * Backs ScratchFile with a file in the scratch folder that has no name, so nothing is left behind.
 * Appends collect in a buffer of kBufferBytes (1 << 16, so 65536 bytes), and Flush writes that
 * buffer with pwrite at m_written. ReadAt flushes first when the bytes it is asked for reach into
 * the buffer. ScratchReader reads the file from its start through a buffer of its own, which it
 * fills again from ReadAt. Every failure to open, write or read is thrown as ScratchFolderError,
 * whose path is the scratch folder, so IsScratchFolderError can tell these failures apart.
 */
#include "db/export/ScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qel {

namespace {

constexpr size_t kBufferBytes = size_t{1} << 16;

}  // namespace

std::string ScratchFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An unset TMPDIR and an empty one both fall back to /tmp.
  return folder && *folder ? folder : "/tmp";
}

DbException ScratchFolderError(int err, const std::string& what) {
  return DbException::FromSystem(err, what + " a scratch file in", ScratchFolder());
}

bool IsScratchFolderError(const DbException& e) {
  // The path is compared with the folder that ScratchFolder returns now, so the error matches only
  // while TMPDIR names the same folder it did when the error was made.
  return e.SystemErrno() != 0 && !e.Path().empty() && e.Path() == ScratchFolder();
}

ScratchFile::ScratchFile() {
  const std::string folder = ScratchFolder();
  // O_TMPFILE opens the folder itself and makes a file with no name in it; mode 0600 leaves it to
  // the owner alone.
  m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (m_fd < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/qel-scratch-XXXXXX";
    // mkostemp puts unique characters in place of the six X's and opens the file; the name is
    // unlinked right after, so only the descriptor reaches the file.
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) throw ScratchFolderError(errno, "Cannot make");
    ::unlink(name.c_str());
  }
  // Reserving the full capacity at once means appends below the limit do not grow the buffer
  // again.
  m_buffer.reserve(kBufferBytes);
}

ScratchFile::~ScratchFile() {
  if (m_fd >= 0) ::close(m_fd);
}

void ScratchFile::Flush() {
  size_t done = 0;
  while (done < m_buffer.size()) {
    // The write goes at m_written + done, so it lands right after the bytes already in the file,
    // whatever the descriptor's own offset is.
    const ssize_t n =
        ::pwrite(m_fd, m_buffer.data() + done, m_buffer.size() - done, static_cast<off_t>(m_written + done));
    if (n < 0 && errno == EINTR) continue;
    // A return of zero is taken as EIO so the loop cannot spin without making progress.
    if (n <= 0) throw ScratchFolderError(n < 0 ? errno : EIO, "Cannot write");
    done += static_cast<size_t>(n);
  }
  // m_written grows only after the whole buffer is written; a throw leaves the buffer and
  // m_written as they were.
  m_written += m_buffer.size();
  m_buffer.clear();
}

void ScratchFile::Append(std::string_view bytes) {
  if (m_buffer.size() + bytes.size() > kBufferBytes) Flush();
  // Bytes that alone fill the buffer are written at once. A 100000-byte append, for example, is
  // written as a single Flush after any buffered bytes go out first.
  if (bytes.size() >= kBufferBytes) {
    m_buffer.assign(bytes);
    Flush();
    return;
  }
  m_buffer.append(bytes);
}

size_t ScratchFile::ReadAt(uint64_t offset, void* data, size_t size) {
  // A range that lies wholly within the written bytes is read without flushing.
  if (!m_buffer.empty() && offset + size > m_written) Flush();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(m_fd, static_cast<char*>(data) + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ScratchFolderError(errno, "Cannot read");
    // pread returns 0 at end of file, so a read that runs past Size() returns fewer bytes than
    // asked.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// /proc/self/fd/N names the open descriptor, so a library that opens files by name reaches the
// file that has no name of its own.
std::string ScratchFile::Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

bool ScratchReader::Read(void* data, size_t size) {
  if (m_buffer.size() - m_at < size) {
    // Keeps what is left, then reads on.
    m_offset += m_at;
    // Bytes already handed out are dropped, and m_offset moves by the same amount, so m_offset
    // stays the file offset of m_buffer[0].
    m_buffer.erase(0, m_at);
    m_at = 0;
    const size_t kept = m_buffer.size();
    // Reads at least a full buffer. For example, with 10 bytes kept and size 4, want is 65536 - 10
    // = 65526, so the buffer ends up holding 65536 bytes.
    const size_t want = std::max(size, kBufferBytes) - kept;
    m_buffer.resize(kept + want);
    const size_t got = m_file.ReadAt(m_offset + kept, m_buffer.data() + kept, want);
    m_buffer.resize(kept + got);
    // On false, m_at is 0 and the buffer keeps what was left; nothing is copied and the read
    // position does not move.
    if (m_buffer.size() < size) return false;
  }
  std::memcpy(data, m_buffer.data() + m_at, size);
  m_at += size;
  return true;
}

}  // namespace qel
