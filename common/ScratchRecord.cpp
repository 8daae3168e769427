#include "common/ScratchRecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "common/SharedFile.h"

namespace qel {

namespace {

constexpr const char* kFolderEntry = ".folder";  // a folder of temporary files
constexpr const char* kOldBytes = ".old";        // what a file rewritten in place held
constexpr const char* kUndoEntry = ".undo";      // which file that was
constexpr const char* kPart = ".part";           // an entry being written
constexpr size_t kMaxEntrySize = 1 << 16;

std::string StateFolder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    base = std::string(home) + "/.local/state";
  }
  return base + "/Quorvex Qel/scratch";
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void FlushFolderOf(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Writes an entry whole: its text goes to a part that takes the entry's name
// once it is on disk. 0 or the errno.
int WriteEntry(const std::string& path, const std::string& text) {
  const std::string part = path + kPart;
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = WriteAllAt(fd, text.data(), text.size(), 0);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(part.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(part.c_str());
    return err;
  }
  FlushFolderOf(path.substr(0, path.find_last_of('/')));
  return 0;
}

// "<pid>@<host>~<tag>": the entry's name without its extension.
std::string EntryName(const std::string& tag) {
  return std::to_string(::getpid()) + "@" + ScratchHostName() + "~" + tag;
}

// The process of an entry of this host; 0 for an entry of another host or
// no entry of the record.
long EntryProcess(const std::string& name, const std::string& host) {
  const size_t at = name.find('@');
  const size_t tilde = name.find('~', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || tilde == std::string::npos) return 0;
  if (name.compare(at + 1, tilde - at - 1, host) != 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(name.c_str(), &end, 10);
  return end == name.c_str() + at && pid > 0 ? pid : 0;
}

// Whether the folder holds a temporary file of this process.
bool HoldsTempFileOfThisProcess(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const std::string mine = std::string(CFileReplacement::kTempMarker) + std::to_string(::getpid()) + "@";
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::string(entry->d_name).find(mine) != std::string::npos) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The folders noted by this process and the entries that note them. When
// the process ends normally, the entry of a folder that holds no temporary
// file of it any more goes.
class NotedFolders {
 public:
  ~NotedFolders() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != ::getpid()) return;
    for (const auto& [folder, entry] : m_entries) {
      if (!HoldsTempFileOfThisProcess(folder)) ::unlink(entry.c_str());
    }
  }

  void Note(const std::string& folder) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (ec) return;
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid != ::getpid()) {
      // A child made by fork notes its own.
      m_pid = ::getpid();
      m_folders.clear();
      m_entries.clear();
    }
    if (!m_folders.insert(absolute).second) return;
    const std::string record = ScratchRecordFolder();
    if (record.empty()) return;
    const std::string entry = record + "/" + EntryName(std::to_string(m_folders.size())) + kFolderEntry;
    if (WriteEntry(entry, absolute) == 0) m_entries.emplace_back(absolute, entry);
  }

 private:
  std::mutex m_mutex;
  pid_t m_pid = 0;
  std::set<std::string> m_folders;
  std::vector<std::pair<std::string, std::string>> m_entries;  // folder, entry
};

NotedFolders& Noted() {
  static NotedFolders noted;
  return noted;
}

// The rewrite an entry notes, read back.
struct UndoEntry {
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t oldSize = 0;
  uint64_t newSize = 0;
};

std::string UndoText(const std::string& path, const struct stat& st, uint64_t newSize) {
  return std::to_string(st.st_dev) + "\n" + std::to_string(st.st_ino) + "\n" + std::to_string(st.st_size) + "\n" +
         std::to_string(newSize) + "\n" + path;
}

bool ReadUndo(const std::string& entry, UndoEntry* out) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBounded(entry, kMaxEntrySize, &bytes, nullptr)) return false;
  const std::string text(bytes.begin(), bytes.end());
  uint64_t numbers[4] = {};
  size_t at = 0;
  for (uint64_t& number : numbers) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    number = std::strtoull(text.c_str() + at, nullptr, 10);
    at = end + 1;
  }
  out->dev = static_cast<dev_t>(numbers[0]);
  out->ino = static_cast<ino_t>(numbers[1]);
  out->oldSize = numbers[2];
  out->newSize = numbers[3];
  out->path = text.substr(at);
  return !out->path.empty();
}

// Writes back what a file held before a rewrite that a run left halfway.
// True when the entry is done with: the file has its old bytes again, or
// it is no longer the file rewritten or no longer as the rewrite left it
// (someone has written it since, whose work stays).
bool PutBackLeftRewrite(const std::string& base) {
  UndoEntry undo;
  if (!ReadUndo(base + kUndoEntry, &undo)) return true;
  // At start nobody waits long: a file still locked is put right at the next start.
  const int fd = OpenLocked(undo.path, O_RDWR, std::chrono::milliseconds(0));
  if (fd < 0) return errno != EWOULDBLOCK && errno != EINTR;
  struct stat st {};
  bool done = true;
  // A rewrite grows the file from its old size to its new one, or cuts it
  // from its old size to the new one at the end: any other size is someone
  // else's work since.
  if (::fstat(fd, &st) == 0 && st.st_dev == undo.dev && st.st_ino == undo.ino &&
      static_cast<uint64_t>(st.st_size) >= std::min(undo.oldSize, undo.newSize) &&
      static_cast<uint64_t>(st.st_size) <= std::max(undo.oldSize, undo.newSize)) {
    const int old = ::open((base + kOldBytes).c_str(), O_RDONLY | O_CLOEXEC);
    if (old >= 0) {
      done = CopyRange(old, fd, 0, static_cast<off_t>(undo.oldSize)) == 0 &&
             ::ftruncate(fd, static_cast<off_t>(undo.oldSize)) == 0 && ::fdatasync(fd) == 0;
      ::close(old);
    }
  }
  ::close(fd);
  return done;
}

}  // namespace

std::string ScratchHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string host(name);
  std::replace_if(
      host.begin(), host.end(), [](char c) { return c == '/' || c == '~' || c == '@'; }, '_');
  return host;
}

bool HasProcessEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

std::string ScratchRecordFolder() {
  const std::string folder = StateFolder();
  if (folder.empty()) return folder;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::string();
  // What files held is the account's own.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  return folder;
}

void NoteScratchFolder(const std::string& folder) { Noted().Note(folder); }

void RemoveScratchLeftByEndedRuns() {
  const std::string record = StateFolder();
  DIR* dir = record.empty() ? nullptr : ::opendir(record.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  const std::string host = ScratchHostName();
  auto ended = [&](const std::string& name) {
    const long pid = EntryProcess(name, host);
    return pid != 0 && pid != ::getpid() && HasProcessEnded(pid);
  };
  // Files rewritten in place first: their old bytes are entries too.
  std::set<std::string> kept;
  for (const std::string& name : names) {
    if (!EndsWith(name, kUndoEntry) || !ended(name)) continue;
    const std::string base = record + "/" + name.substr(0, name.size() - std::string(kUndoEntry).size());
    if (PutBackLeftRewrite(base)) {
      ::unlink((base + kUndoEntry).c_str());
      FlushFolderOf(record);
      ::unlink((base + kOldBytes).c_str());
    } else {
      kept.insert(base + kOldBytes);
    }
  }
  for (const std::string& name : names) {
    if (!ended(name)) continue;
    const std::string path = record + "/" + name;
    if (EndsWith(name, kFolderEntry)) {
      std::vector<uint8_t> bytes;
      if (ReadFileBounded(path, kMaxEntrySize, &bytes, nullptr) && !bytes.empty()) {
        RemoveStaleTempFiles(std::string(bytes.begin(), bytes.end()));
      }
      ::unlink(path.c_str());
    } else if ((EndsWith(name, kOldBytes) && !kept.count(path)) || EndsWith(name, kPart)) {
      ::unlink(path.c_str());
    }
  }
}

int CRewriteUndo::Keep(int fd, const std::string& path, const struct stat& st, uint64_t newSize) {
  Done();
  const std::string record = ScratchRecordFolder();
  if (record.empty()) return errno != 0 ? errno : ENOENT;
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string base = record + "/" + EntryName(std::to_string(random()));
  const std::string oldPath = base + kOldBytes;
  const int old = ::open(oldPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (old < 0) return errno;
  int err = CopyRange(fd, old, 0, st.st_size);
  if (err == 0 && ::fsync(old) != 0) err = errno;
  if (::close(old) != 0 && err == 0) err = errno;
  if (err == 0) err = WriteEntry(base + kUndoEntry, UndoText(path, st, newSize));
  if (err != 0) {
    ::unlink(oldPath.c_str());
    return err;
  }
  m_base = base;
  m_oldSize = static_cast<uint64_t>(st.st_size);
  m_keepEntry = false;
  return 0;
}

int CRewriteUndo::PutBack(int fd) {
  if (m_base.empty()) return EINVAL;
  int err = 0;
  const int old = ::open((m_base + kOldBytes).c_str(), O_RDONLY | O_CLOEXEC);
  if (old < 0) err = errno;
  if (err == 0) err = CopyRange(old, fd, 0, static_cast<off_t>(m_oldSize));
  if (old >= 0) ::close(old);
  if (err == 0 && ::ftruncate(fd, static_cast<off_t>(m_oldSize)) != 0) err = errno;
  if (err == 0 && ::fdatasync(fd) != 0) err = errno;
  // The file is not as it was: the next start tries again.
  m_keepEntry = err != 0;
  return err;
}

void CRewriteUndo::Done() {
  if (m_base.empty()) return;
  if (!m_keepEntry) {
    ::unlink((m_base + kUndoEntry).c_str());
    FlushFolderOf(m_base.substr(0, m_base.find_last_of('/')));
    ::unlink((m_base + kOldBytes).c_str());
  }
  m_base.clear();
  m_keepEntry = false;
}

}  // namespace qel
