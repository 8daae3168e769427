/*
 * A process-wide list, guarded by one mutex, records which paths are held in use and as what kind.
 * Each CFileInUseHold adds its own row under a fresh id and removes only that row, so several
 * holds of one file stay independent. FindFileInUse copies the list under the lock and compares
 * paths with IsSameFile outside it; the first matching row gives the kind.
 */
#include "common/FilesInUse.h"

#include <mutex>
#include <vector>

#include "common/AtomicFile.h"

namespace qel {

namespace {

struct HeldFile {
  uint64_t id;
  std::string path;
  FileInUse kind;
};

struct HeldFiles {
  std::mutex lock;
  std::vector<HeldFile> files;
  uint64_t lastId = 0;
};

HeldFiles& Held() {
  static HeldFiles held;
  return held;
}

}  // namespace

void CFileInUseHold::Hold(const std::string& path, FileInUse kind) {
  // Releasing first means an empty path or kNone leaves this object holding nothing.
  Release();
  if (path.empty() || kind == FileInUse::kNone) return;
  HeldFiles& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  // Ids start at 1 because an m_id of 0 marks an object that holds nothing.
  m_id = ++held.lastId;
  held.files.push_back({m_id, path, kind});
}

void CFileInUseHold::Release() {
  if (m_id == 0) return;
  HeldFiles& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  std::erase_if(held.files, [this](const HeldFile& file) { return file.id == m_id; });
  m_id = 0;
}

FileInUse FindFileInUse(const std::string& path) {
  if (path.empty()) return FileInUse::kNone;
  std::vector<HeldFile> files;
  {
    HeldFiles& held = Held();
    std::lock_guard<std::mutex> guard(held.lock);
    files = held.files;
  }
  for (const HeldFile& file : files) {
    if (IsSameFile(file.path, path)) return file.kind;
  }
  return FileInUse::kNone;
}

std::string FileInUseName(FileInUse kind) {
  switch (kind) {
    case FileInUse::kProject:
      return "the project that is open";
    case FileInUse::kUsersList:
      return "the workstation users list";
    case FileInUse::kNorms:
      return "the norms file";
    case FileInUse::kNone:
      break;
  }
  return std::string();
}

std::string FileInUseRefusal(const std::string& path, FileInUse kind, const std::string& made) {
  return "File \"" + path + "\" is " + FileInUseName(kind) + ".\n" + made +
         " cannot take its place: choose another file.";
}

}  // namespace qel
