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
#include <set>
#include <utility>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FileBytes.h"

namespace qel {

namespace {

constexpr const char* kFolderEntry = ".folder";  // a folder of temporary files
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

// The folder of the record; empty when it cannot be made.
std::string ScratchRecordFolder() {
  const std::string folder = StateFolder();
  if (folder.empty()) return folder;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::string();
  // The record is the account's own.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  return folder;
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
  for (const std::string& name : names) {
    const long pid = EntryProcess(name, host);
    if (pid == 0 || pid == ::getpid() || !HasProcessEnded(pid)) continue;
    const std::string path = record + "/" + name;
    if (EndsWith(name, kFolderEntry)) {
      std::vector<uint8_t> bytes;
      if (ReadFileBounded(path, kMaxEntrySize, &bytes, nullptr) && !bytes.empty()) {
        RemoveStaleTempFiles(std::string(bytes.begin(), bytes.end()));
      }
      ::unlink(path.c_str());
    } else if (EndsWith(name, kPart)) {
      ::unlink(path.c_str());
    }
  }
}

}  // namespace qel
