// Files that others write too (an export's file in a shared folder).
// Appends add to the file itself (its owner, group, mode, links and bytes
// kept) wherever the user may write it; two appenders and a shell's ">>"
// at once land whole; a failure or a kill halfway leaves every old byte.
// A new file never takes the place of one whose owner and group it could
// not keep (another account's): that is refused in words, the file
// untouched. A replacement killed halfway leaves the old file or the whole
// new one; what a run cut short leaves beside its files is removed at the
// program's next start, which changes no file of the user's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "common/AtomicFile.h"
#include "common/ScratchRecord.h"
#include "common/SharedFile.h"
#include "tests/support/common/ChildProcess.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/TempFolder.h"

namespace qel {
namespace shared_file_test {
namespace {

using test::Shell;
using test::Signal;
using test::Slurp;
using test::StatOf;

constexpr uid_t kOtherUser = test::kNobodyUser;
constexpr gid_t kOtherGroup = test::kNobodyGroup;

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;  // a folder that is not there holds nothing
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Appends the text with a CFileAppend; the error text, empty when it worked.
std::string Append(const std::string& path, const std::string& text) {
  CFileAppend file;
  std::string error;
  if (!file.Begin(path, &error) || !file.Write(text.data(), text.size(), &error) || !file.Commit(&error)) {
    return error.empty() ? "failed" : error;
  }
  return std::string();
}

// What a shell's ">>" does: open for appending, one write, close; no lock.
void ShellAppend(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(fd);
}

// Lines "<tag><number>|<padding>\r\n", numbered from first.
std::string Lines(char tag, int first, int count, size_t padding = 40) {
  std::string out;
  for (int i = first; i < first + count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%c%06d|", tag, i);
    out += number + std::string(padding, static_cast<char>('a' + i % 26)) + "\r\n";
  }
  return out;
}

// A folder of the test that the other account owns (its state folder,
// its folder for temporary files).
std::string OtherAccountsFolder(const test::TempFolder& dir, const std::string& name) {
  const std::string folder = dir.File(name);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(::chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
  return folder;
}

// Runs body as the other account with its own state folder and folder for
// temporary files.
int AsOtherAccount(const std::string& state, const std::string& tmp, const std::function<int()>& body) {
  return test::RunAsAccount(kOtherUser, {kOtherGroup}, [&] {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    return body();
  });
}

// XDG_STATE_HOME set to the folder while the object lives, then as it was.
class StateHome {
 public:
  explicit StateHome(const std::string& folder) : m_was(std::getenv("XDG_STATE_HOME") != nullptr) {
    if (m_was) m_previous = std::getenv("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateHome() { m_was ? ::setenv("XDG_STATE_HOME", m_previous.c_str(), 1) : ::unsetenv("XDG_STATE_HOME"); }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

 private:
  bool m_was;
  std::string m_previous;
};

// The file itself grows: the same inode with its owner, group, mode, ACL and
// second name, every old byte, whether the user owns it or only may write
// it (a colleague's group-writable file, a root-owned file anybody may
// write, in a folder the user may not write).
TEST(SharedFile, AnAppendAddsToTheFileItselfWhereverTheUserMayWriteIt) {
  test::TempFolder dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);  // nobody may write the folder but root
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool asOther;  // appended by the other account (needs root)
  };
  const Case cases[] = {
      {"own file", ::geteuid(), ::getegid(), 0640, false},
      {"a colleague's group-writable file", 0, kOtherGroup, 0664, true},
      {"a root-owned file anybody may write", 0, 0, 0666, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asOther && !root) continue;
    const std::string path = dir.File("results" + std::to_string(n) + ".txt");
    const std::string link = dir.File("results" + std::to_string(n++) + ".link");

    const std::string old = "TesteeId|Age\r\nT1|2,5\r\n";
    std::ofstream(path, std::ios::binary) << old;
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    std::string aclBefore;
    if (root && c.asOther) {
      ASSERT_EQ(Shell("setfacl -m u:daemon:r '" + path + "'"), "");
      aclBefore = Shell("getfacl -cp '" + path + "'");
    }
    const struct stat before = StatOf(path);
    const std::vector<std::string> namesBefore = NamesIn(dir.Path());
    const std::string row = "T2|3,5\r\n";
    if (c.asOther) {
      const std::string reason = dir.File("reason");
      const int status = test::RunAsAccount(kOtherUser, {kOtherGroup}, [&] {
        const std::string error = Append(path, row);
        std::ofstream(reason) << error;
        return error.empty() ? 0 : 1;
      });
      EXPECT_EQ(status, 0) << Slurp(reason);
      std::filesystem::remove(reason);
    } else {
      EXPECT_EQ(Append(path, row), "");
    }
    EXPECT_EQ(Slurp(path), old + row);
    EXPECT_EQ(Slurp(link), old + row);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, 2u);
    if (!aclBefore.empty()) {
      EXPECT_EQ(Shell("getfacl -cp '" + path + "'"), aclBefore);
    }
    EXPECT_EQ(NamesIn(dir.Path()), namesBefore);  // nothing beside it
  }
}

TEST(SharedFile, WhatCannotBeAppendedToIsRefusedInWords) {
  test::TempFolder dir;
  const std::string missing = dir.File("missing.txt");
  EXPECT_EQ(CFileAppend::Check(missing), ENOENT);
  EXPECT_EQ(CFileAppend::Check(dir.Path().string()), EISDIR);
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0666), 0);
  EXPECT_EQ(CFileAppend::Check(dir.File("pipe")), ENXIO);  // never waits for a reader
  CFileAppend file;
  std::string error;
  EXPECT_FALSE(file.Begin(missing, &error));
  EXPECT_EQ(file.ErrorNumber(), ENOENT);
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(file.Begin(dir.File("pipe"), &error));
  EXPECT_EQ(error, "\"" + dir.File("pipe") + "\" is not a file.");
  if (::geteuid() == 0) {
    const std::string theirs = dir.File("theirs.txt");
    std::ofstream(theirs) << "x";
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(test::RunAsAccount(kOtherUser, {kOtherGroup}, [&] { return CFileAppend::Check(theirs); }), EACCES);
  }
}

// Abandoned after two pieces with a shell's line between them: the file is
// as it was but for that line. Appended past a full disk (a file system of
// its own, or a file-size limit): exactly as it was.
TEST(SharedFile, AnAppendThatFailsOrIsAbandonedLeavesTheFileAsItWasKeepingOthersLines) {
  test::TempFolder dir;
  const std::string path = dir.File("results.txt");
  const std::string old = Lines('O', 0, 3);
  std::ofstream(path, std::ios::binary) << old;
  {
    CFileAppend file;
    std::string error;
    ASSERT_TRUE(file.Begin(path, &error)) << error;
    const std::string first = Lines('A', 0, 100);
    ASSERT_TRUE(file.Write(first.data(), first.size(), &error)) << error;
    ShellAppend(path, "shell line\r\n");
    const std::string second = Lines('A', 100, 100);
    ASSERT_TRUE(file.Write(second.data(), second.size(), &error)) << error;
    ShellAppend(path, "another\r\n");
    EXPECT_EQ(Slurp(path), old + first + "shell line\r\n" + second + "another\r\n");
    file.Abandon();
  }
  EXPECT_EQ(Slurp(path), old + "shell line\r\nanother\r\n");

  test::FullDisk disk;
  const std::string full = disk.File("results.txt");
  std::ofstream(full, std::ios::binary) << old;
  const std::string seen = disk.RunWithRoom(8192, [&] {
    CFileAppend file;
    std::string error;
    if (!file.Begin(full, &error)) return "not begun: " + error;
    const std::string many = Lines('A', 0, 20000);  // about a megabyte
    const bool written = file.Write(many.data(), many.size(), &error);
    return std::string(written ? "written" : "not written") + " " + std::to_string(file.ErrorNumber());
  });
  EXPECT_EQ(seen, "not written " + std::to_string(disk.FullError()));
  EXPECT_EQ(Slurp(full), old);
}

// Two appenders of many pieces each and a shell appending line by line, at
// once: every line is whole and there, each appender's lines in their
// order and all together (the second waits for the first's lock), the
// shell's lines between pieces, never inside one.
TEST(SharedFile, TwoAppendersAndAShellAtOnceLandWholeInSomeOrder) {
  test::TempFolder dir;
  const std::string path = dir.File("shared.txt");
  const std::string old = "TesteeId|Age\r\n";
  std::ofstream(path, std::ios::binary) << old;
  constexpr int kPieces = 40, kPieceLines = 500, kShellLines = 300;
  Signal start;
  std::vector<pid_t> children;
  for (const char tag : {'A', 'B', 'X'}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      start.Wait();
      if (tag == 'X') {
        for (int i = 0; i < kShellLines; ++i) {
          const std::string line = Lines('X', i, 1, 5);
          const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
          if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(2);
          ::close(fd);
        }
        ::_exit(0);
      }
      CFileAppend file;
      std::string error;
      if (!file.Begin(path, &error)) ::_exit(3);
      for (int p = 0; p < kPieces; ++p) {
        const std::string piece = Lines(tag, p * kPieceLines, kPieceLines);
        if (!file.Write(piece.data(), piece.size(), &error)) ::_exit(4);
      }
      ::_exit(file.Commit(&error) ? 0 : 5);
    }
    children.push_back(pid);
  }
  for (size_t i = 0; i < children.size(); ++i) start.Give();
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const std::string all = Slurp(path);
  ASSERT_EQ(all.compare(0, old.size(), old), 0);
  std::istringstream in(all.substr(old.size()));
  std::string line;
  std::map<char, int> next;
  std::vector<char> order;  // which appender's piece came when
  int inPiece = 0;          // lines of the current appender's piece still to come
  char current = 0;
  const std::regex whole("[ABX][0-9]{6}\\|[a-z]+\r");
  while (std::getline(in, line)) {
    ASSERT_TRUE(std::regex_match(line, whole)) << "a line cut or mixed: " << line;
    const char tag = line[0];
    const int number = std::stoi(line.substr(1, 6));
    EXPECT_EQ(number, next[tag]) << "out of order: " << line;
    next[tag] = number + 1;
    if (tag == 'X') {
      EXPECT_EQ(inPiece, 0) << "a shell line inside a piece: " << line;
      continue;
    }
    if (inPiece == 0) {
      inPiece = kPieceLines;
      if (order.empty() || order.back() != tag) order.push_back(tag);
      current = tag;
    }
    EXPECT_EQ(tag, current) << "two appenders' pieces mixed: " << line;
    --inPiece;
  }
  EXPECT_EQ(next['A'], kPieces * kPieceLines);
  EXPECT_EQ(next['B'], kPieces * kPieceLines);
  EXPECT_EQ(next['X'], kShellLines);
  EXPECT_EQ(order.size(), 2u) << "one appender's pieces came between the other's";
}

// An appender killed at any moment: every old byte stays, the new lines
// that are there are whole but perhaps the last, and the file's lock is
// gone with the process (the next append does not wait).
TEST(SharedFile, AnAppendKilledAtAnyMomentLeavesEveryOldByteAndWholeLines) {
  test::TempFolder dir;
  const std::string path = dir.File("killed.txt");
  const std::string old = Lines('O', 0, 50);
  const std::string many = Lines('A', 0, 60000);  // about 3 MB
  std::mt19937 random(11);
  int cut = 0;
  for (int kill = 0; kill < 60; ++kill) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
    Signal begun;
    const pid_t pid = ::fork();
    if (pid == 0) {
      begun.Give();
      for (;;) {
        CFileAppend file;
        std::string error;
        if (!file.Begin(path, &error)) ::_exit(3);
        for (size_t at = 0; at < many.size(); at += 1 << 20) {
          file.Write(many.data() + at, std::min<size_t>(1 << 20, many.size() - at), &error);
        }
        file.Commit(&error);
      }
    }
    begun.Wait();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string now = Slurp(path);
    ASSERT_EQ(now.compare(0, old.size(), old), 0) << "an old byte lost after kill " << kill;
    const std::string added = now.substr(old.size());
    const size_t lastEnd = added.rfind("\r\n");
    const std::string whole = lastEnd == std::string::npos ? std::string() : added.substr(0, lastEnd + 2);
    // The whole lines are the appender's, one table after another.
    for (size_t at = 0; at < whole.size(); at += many.size()) {
      ASSERT_EQ(whole.compare(at, std::min(many.size(), whole.size() - at), many, 0,
                              std::min(many.size(), whole.size() - at)),
                0)
          << "after kill " << kill;
    }
    if (whole.size() != added.size()) ++cut;
    EXPECT_EQ(Append(path, "after\r\n"), "");  // the dead appender's lock is gone
  }
  std::printf("%d of 60 kills cut a line short\n", cut);
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"killed.txt"});
}

// A writer of the program that holds the lock makes an append wait; when it
// puts another file in the place of the one it locked, the append adds to
// that one. An append that cannot get the lock in time is refused in
// words.
TEST(SharedFile, AnAppendWaitsForTheLockAndAddsToTheFileThatIsThereThen) {
  test::TempFolder dir;
  const std::string path = dir.File("shared.txt");
  const std::string kept = dir.File("old.keep");  // the old file's second name
  std::ofstream(path, std::ios::binary) << "old\r\n";
  ASSERT_EQ(::link(path.c_str(), kept.c_str()), 0);
  std::ofstream(dir.File("new.txt"), std::ios::binary) << "new\r\n";
  Signal locked, go;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = OpenLocked(path, O_WRONLY);
    if (fd < 0) ::_exit(2);
    locked.Give();
    go.Wait();
    ::rename(dir.File("new.txt").c_str(), path.c_str());
    ::_exit(0);  // the lock ends with the process
  }
  locked.Wait();
  {
    // Held: a short wait is refused.
    errno = 0;
    EXPECT_EQ(OpenLocked(path, O_WRONLY, std::chrono::milliseconds(30)), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
  }
  std::string error;
  std::thread appender([&] { error = Append(path, "row\r\n"); });
  go.Give();
  appender.join();
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(error, "");
  EXPECT_EQ(Slurp(path), "new\r\nrow\r\n");
  EXPECT_EQ(Slurp(kept), "old\r\n");
}

// The other account asks for a new file in the place of one it may write
// but that no new file could take the place of keeping its owner and group
// (a colleague's file, its own file of a group it is not in) or that lies
// in a folder it may not write: shared or not, the replacement is refused
// in words that say whose file it is (or which folder) and what to do,
// with no errno of the system's; the file is not touched (its bytes, inode
// and times), nothing is left beside it, in the folder for temporary files
// or in the program's record, and the file still takes an append.
TEST(SharedReplacement, AFileNoNewFileMayReplaceIsRefusedInWordsUntouched) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second account needs root";
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    mode_t folderMode;
    std::vector<std::string> told;  // phrases of the refusal; "%f": the folder
  };
  const Case cases[] = {
      {"a colleague's group-writable file in a shared folder",
       0,
       kOtherGroup,
       0664,
       0777,
       {"The file could not be written: it belongs to user \"root\" (group \"",
        "a new file in its place would belong to you", "It is left as it was.",
        "Save under another name, or ask its owner, \"root\", to remove the file first."}},
      {"its own file of a group it is not in",
       kOtherUser,
       0,
       0664,
       0777,
       {"The file could not be written: its group \"root\" is not one of yours", "It is left as it was.",
        "ask to be made a member of group \"root\"."}},
      {"a root-owned file anybody may write in a folder of root's",
       0,
       0,
       0666,
       0755,
       {"The file could not be written: its folder \"%f\" cannot be written (Permission denied)",
        "It is left as it was. Save it in a folder you may write."}},
  };
  for (const Case& c : cases) {
    for (const bool shared : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (shared ? ", shared" : ", not shared"));
      test::TempFolder dir;
      ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
      const std::string state = OtherAccountsFolder(dir, "state");
      const std::string tmp = OtherAccountsFolder(dir, "tmp");
      const std::string folder = dir.File("results");
      std::filesystem::create_directory(folder);
      ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
      const std::string path = folder + "/S_TP.txt";
      const std::string old(5000, 'o');
      std::ofstream(path, std::ios::binary) << old;
      ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
      const struct stat before = StatOf(path);
      const std::vector<std::string> namesBefore = NamesIn(folder);
      const std::string told = dir.File("told");
      std::ofstream(told).close();
      ASSERT_EQ(::chmod(told.c_str(), 0666), 0);  // the other account's words

      const int status = AsOtherAccount(state, tmp, [&] {
        std::string error;
        int err = -1;
        const bool ok = WriteFileAtomically(path, "mine", 4, &error, &err, shared);
        std::ofstream(told) << error;
        return ok ? 100 : err;
      });
      EXPECT_EQ(status, 0) << Slurp(told);
      const std::string text = Slurp(told);
      EXPECT_EQ(text.find("The file could not be written: "), 0u) << text;
      EXPECT_NE(text.find("\n" + path + "\n"), std::string::npos) << text;
      for (std::string phrase : c.told) {
        if (const size_t at = phrase.find("%f"); at != std::string::npos) phrase.replace(at, 2, folder);
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " in " << text;
      }
      EXPECT_EQ(Slurp(path), old);
      const struct stat after = StatOf(path);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, c.owner);
      EXPECT_EQ(after.st_gid, c.group);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
      EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
      EXPECT_EQ(NamesIn(folder), namesBefore);
      EXPECT_EQ(NamesIn(tmp), std::vector<std::string>{});
      EXPECT_EQ(NamesIn(state + "/Quorvex Qel/scratch"), std::vector<std::string>{});

      EXPECT_EQ(AsOtherAccount(state, tmp, [&] { return Append(path, "row\r\n").empty() ? 0 : 1; }), 0);
      EXPECT_EQ(Slurp(path), old + "row\r\n");
    }
  }
}

// A run replacing a shared file again and again, killed at any moment: the
// file is the old or the whole new one as the kill left it, without the
// program's next start. A colleague's line added to it after the kill, and
// the record an earlier run of the program left of a rewrite of the file
// in place (which such a start used to write back), are left as they are
// by the next start, which removes only what the run left beside the file.
TEST(SharedReplacement, AReplacementKilledAtAnyMomentLeavesTheOldOrTheNewFileAndTheStartChangesNoFile) {
  test::TempFolder dir, stateFolder;
  const std::string state = stateFolder.Path().string();
  const std::string record = state + "/Quorvex Qel/scratch";
  const std::string path = dir.File("T_TP.txt");
  const std::string a(300000, 'a'), b(700000, 'b');
  std::ofstream(path, std::ios::binary) << a;
  // An ended run's record of a rewrite of the file in place: the file, its
  // old bytes and the sizes between which such a start took the file for
  // one the rewrite left halfway.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string entry = record + "/" + std::to_string(ended) + "@" + ScratchHostName() + "~1";
  std::filesystem::create_directories(record);
  const std::string oldBytes = "what an earlier program kept";
  const auto writeEarlierRecord = [&] {
    const struct stat st = StatOf(path);
    std::ofstream(entry + ".old", std::ios::binary) << oldBytes;
    std::ofstream(entry + ".undo", std::ios::binary) << st.st_dev << "\n"
                                                     << st.st_ino << "\n"
                                                     << oldBytes.size() << "\n"
                                                     << b.size() * 2 << "\n"
                                                     << path;
  };
  std::mt19937 random(5);
  for (int kill = 0; kill < 150; ++kill) {
    Signal begun;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("XDG_STATE_HOME", state.c_str(), 1);
      begun.Give();
      for (int i = 0;; ++i) {
        const std::string& text = i % 2 ? a : b;
        WriteFileAtomically(path, text.data(), text.size(), nullptr, nullptr, true);
      }
    }
    begun.Wait();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string now = Slurp(path);
    ASSERT_TRUE(now == a || now == b) << "a partial file after kill " << kill << ": " << now.size() << " bytes";
    ShellAppend(path, "a colleague's line\r\n");
    writeEarlierRecord();
    {
      const StateHome home(state);
      RemoveScratchLeftByEndedRuns();  // the next start
    }
    ASSERT_EQ(Slurp(path), now + "a colleague's line\r\n") << "the start changed the file after kill " << kill;
    ASSERT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"T_TP.txt"});
    const std::string entryName = entry.substr(record.size() + 1);
    ASSERT_EQ(NamesIn(record), (std::vector<std::string>{entryName + ".old", entryName + ".undo"}));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << a;
  }
}

// A named temporary file of a run that was killed, in a folder no save goes
// to again, is removed at the program's next start; one of a run still
// going stays, and so does the record's entry of it. A run that ends
// normally leaves no entry.
TEST(ScratchRecord, TheNextStartRemovesWhatAKilledRunLeftBesideItsFiles) {
  test::TempFolder dir, state;
  const StateHome home(state.Path());
  const std::string record = state.File("Quorvex Qel/scratch");
  const std::string folder = dir.File("exports");
  std::filesystem::create_directory(folder);
  std::ofstream(folder + "/S_TP.xlsx") << "old";
  Signal begun, end;
  const pid_t pid = ::fork();
  if (pid == 0) {
    CFileReplacement file;
    if (!file.Begin(folder + "/S_TP.xlsx", CFileReplacement::Temp::kNamed, nullptr)) ::_exit(2);
    begun.Give();
    end.Wait();
    ::_exit(0);
  }
  begun.Wait();
  const std::vector<std::string> during = NamesIn(folder);
  ASSERT_EQ(during.size(), 2u);
  RemoveScratchLeftByEndedRuns();  // another start while the run goes on
  EXPECT_EQ(NamesIn(folder), during);
  EXPECT_EQ(NamesIn(record).size(), 1u);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(NamesIn(folder), during);
  RemoveScratchLeftByEndedRuns();
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"S_TP.xlsx"});
  EXPECT_EQ(Slurp(folder + "/S_TP.xlsx"), "old");
  EXPECT_EQ(NamesIn(record), std::vector<std::string>{});

  // A run that ends normally, its file written, leaves no entry.
  std::fflush(nullptr);
  const pid_t normal = ::fork();
  if (normal == 0) std::exit(WriteFileAtomically(folder + "/S_TP.xlsx", "new", 3, nullptr) ? 0 : 1);
  int status = 0;
  ::waitpid(normal, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Slurp(folder + "/S_TP.xlsx"), "new");
  EXPECT_EQ(NamesIn(record), std::vector<std::string>{});
}

// The account's state folder cannot be written (no home folder; one under a
// file; one on a full disk): saves go on as ever, a named and a shared
// replacement of a file and an append, and leave nothing beside the file.
TEST(ScratchRecord, NoSaveDependsOnTheRecord) {
  test::TempFolder dir;
  const std::string path = dir.File("S_TP.txt");
  std::ofstream(dir.File("a file")) << "x";
  const auto saves = [&]() -> std::string {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "old";
    CFileReplacement named;
    std::string error;
    if (!named.Begin(path, CFileReplacement::Temp::kNamed, &error) || ::write(named.Fd(), "named", 5) != 5 ||
        !named.Commit(&error)) {
      return "named: " + error;
    }
    if (!WriteFileAtomically(path, "shared", 6, &error, nullptr, true)) return "shared: " + error;
    if (const std::string appended = Append(path, "+row"); !appended.empty()) return "append: " + appended;
    return Slurp(path);
  };
  struct Case {
    const char* name;
    const char* xdg;  // null: not set
    const char* home;
  };
  const std::string underAFile = dir.File("a file") + "/state";
  const Case cases[] = {
      {"no home folder", nullptr, nullptr},
      {"a state folder under a file", underAFile.c_str(), "/nonexistent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      c.xdg ? ::setenv("XDG_STATE_HOME", c.xdg, 1) : ::unsetenv("XDG_STATE_HOME");
      c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
      const std::string seen = saves();
      std::ofstream(dir.File("seen")) << seen;
      ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(Slurp(dir.File("seen")), "shared+row");
    std::filesystem::remove(dir.File("seen"));
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"S_TP.txt", "a file"}));
  }

  test::FullDisk disk;
  if (disk.GetKind() != test::FullDisk::Kind::kSmallFileSystem) {
    std::printf("no file system of its own (%s): the full state folder is not tried\n", disk.WhyNotMounted().c_str());
    return;
  }
  {
    const StateHome home(disk.Folder());
    EXPECT_EQ(disk.RunWithRoom(0, saves), "shared+row");
  }
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"S_TP.txt", "a file"}));
}

}  // namespace
}  // namespace shared_file_test
}  // namespace qel
