// The lock that a new database file holds on the file it replaces.
//
// A write that was cut short (a program killed inside a transaction) leaves
// a journal beside its database file, and the engine applies that journal
// to whatever file bears the name at the next open: a new file renamed over
// the old one would be overwritten with the old file's pages. So before the
// rename the old file is opened and its write lock taken, which makes the
// engine roll the journal back into the old file first. A file that does
// not open as a database with the key (another key, or no database at all)
// is locked the way the engine locks its files, and its journal files are
// set aside. The lock is held across the rename: no other program starts a
// write of the old file, and so leaves no new journal, until the new file
// is in place. Journal files set aside are dropped once the new file is in
// place and come back when it was not put in place.
//
// A journal left beside a path without a file is set aside as well: the new
// file would meet it just the same.
//
// Thread contract: one thread uses a lock; the process keeps no other
// connection on a file that does not open with the key (its descriptor's
// locks end with the lock's own descriptor).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/SqliteConnection.h"

namespace qel {

class DatabaseFileLock {
 public:
  DatabaseFileLock() = default;
  ~DatabaseFileLock();  // Release
  DatabaseFileLock(const DatabaseFileLock&) = delete;
  DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;

  // Takes the lock of the database file at path, whose key is key (empty:
  // none or not known). Throws a DbException: kBusy when another program
  // keeps writing the file past the lock wait; kNoPermission when the file
  // cannot be opened for writing.
  void Lock(const std::string& path, const std::string& key);
  // The new file is in place: the old file's journals set aside are dropped.
  void Replaced();
  // Puts back the journals set aside (unless Replaced) and releases the lock.
  void Release() noexcept;

  bool IsLocked() const { return m_connection.IsOpen() || m_fd >= 0; }
  // Whether the engine itself holds the lock (the file opened with the key).
  bool ByEngine() const { return m_connection.IsOpen(); }
  const std::string& Path() const { return m_path; }
  // How long Lock waits for another program's write to end.
  void SetLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

 private:
  void LockAsFile(const std::string& path);
  void SetAside(const std::string& path);

  std::string m_path;
  SqliteConnection m_connection;
  int m_fd = -1;
  int m_lockWaitMs = SqliteConnection::kDefaultLockWaitMs;
  bool m_replaced = false;
  std::vector<std::pair<std::string, std::string>> m_aside;  // name set aside, its own name
};

}  // namespace qel
