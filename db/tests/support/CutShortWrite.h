// A write cut short: a child process writes far more than the engine keeps
// in memory inside one transaction of a database file (its pages reach the
// file before the commit) and is killed there, leaving the journal that the
// next connection must roll back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/SqliteConnection.h"

namespace qel {

namespace test {

// Writes the table Filler into the file opened with the key and kills the
// writer inside the transaction. With holdOnly the child is not killed: it
// keeps its write lock until KillWriter.
inline pid_t CutShortAWrite(const std::string& path, const std::string& key, bool holdOnly = false) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "no fork";
    return -1;
  }
  if (pid == 0) {
    ::close(fds[0]);
    try {
      SqliteConnection db;
      db.Open(path, key, false);
      db.Execute("PRAGMA cache_size=10");
      db.Execute("BEGIN");
      db.Execute("CREATE TABLE Filler (x BLOB)");
      for (int i = 0; i < 300; ++i) db.Execute("INSERT INTO Filler VALUES (randomblob(3000))");
      const char written = 1;
      if (::write(fds[1], &written, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(2);
    }
  }
  ::close(fds[1]);
  char written = 0;
  const bool wrote = ::read(fds[0], &written, 1) == 1;
  ::close(fds[0]);
  if (holdOnly && wrote) return pid;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(wrote) << "the writer stopped by itself with " << WEXITSTATUS(status);
  EXPECT_TRUE(WIFSIGNALED(status));
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(path + "-journal", ec), 0u) << "the kill left no journal";
  return pid;
}

// Ends a writer that CutShortAWrite left holding its lock.
inline void KillWriter(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

}  // namespace test

}  // namespace qel
