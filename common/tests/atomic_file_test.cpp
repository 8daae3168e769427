// Replacing files whole: permissions honoured, owner, group, mode, ACL and
// extended attributes kept, the umask never touched, nothing left behind
// after a crash; bounded reads that never block on a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include "common/AtomicFile.h"
#include "common/TextEncoding.h"
#include "tests/support/common/ChildProcess.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace {

using test::Shell;
using test::Slurp;
using test::StatOf;

// The second account that the root-only tests give files to, or run a save as.
constexpr uid_t kOtherUser = test::kNobodyUser;
constexpr gid_t kOtherGroup = test::kNobodyGroup;

// directory_iterator lists hidden names too, so temporary files left beside a target are counted.
size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, WritesAndReplacesAFileKeepingItsPermissions) {
  test::TempFolder dir;
  const std::string path = dir.File("a.bin");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "first", 5, &error)) << error;
  // The replacement must copy this mode, which differs from what a new file would get under the
  // umask.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "second!", 7, &error)) << error;
  EXPECT_EQ(Slurp(path), "second!");
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
  // The folder holds only the target once the replacement has committed.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left
}

TEST(AtomicFile, WritesThroughASymbolicLinkBesideTheRealFile) {
  test::TempFolder dir;
  const std::string real = dir.File("real.qem");
  const std::string link = dir.File("link.qem");
  ASSERT_TRUE(WriteFileAtomically(real, "old", 3, nullptr));
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  // Writing through the link must replace the file it points to. The link itself stays a link
  // rather than being replaced by a regular file.
  ASSERT_TRUE(WriteFileAtomically(link, "new", 3, nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Slurp(real), "new");
}

TEST(AtomicFile, AMissingFolderOrAFolderIsAnError) {
  test::TempFolder dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/file"), "x", 1, &error));
  // The error names the missing folder part of the path.
  EXPECT_NE(error.find("no/such"), std::string::npos) << error;
  // The temporary folder itself is the target here, so the save must refuse it as not a file.
  EXPECT_FALSE(WriteFileAtomically(dir.Path(), "x", 1, &error));
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

TEST(AtomicFile, KeepsOwnerGroupAclAndExtendedAttributes) {
  // chown to another user needs root, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  test::TempFolder dir;
  const std::string path = dir.File("shared.qem");
  ASSERT_TRUE(WriteFileAtomically(path, "old", 3, nullptr));
  ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
  // 02660 includes the setgid bit, so the check below also covers special bits, not just rwx.
  ASSERT_EQ(::chmod(path.c_str(), 02660), 0);
  // setfacl prints nothing on success, so any output is the failure reason.
  const std::string acl = Shell("setfacl -m u:daemon:r,g:adm:rw '" + path + "'");
  ASSERT_EQ(acl, "") << acl;
  ASSERT_EQ(::setxattr(path.c_str(), "user.qel.note", "kept", 4, 0), 0) << std::strerror(errno);
  // The whole ACL is captured before the save, so the later comparison catches any entry lost or
  // changed.
  const std::string aclBefore = Shell("getfacl -cp '" + path + "'");

  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "new", 3, &error)) << error;
  EXPECT_EQ(Slurp(path), "new");
  const struct stat st = StatOf(path);
  EXPECT_EQ(st.st_uid, kOtherUser);
  EXPECT_EQ(st.st_gid, kOtherGroup);
  EXPECT_EQ(st.st_mode & 07777, 02660u);
  const std::string aclAfter = Shell("getfacl -cp '" + path + "'");
  EXPECT_EQ(aclAfter, aclBefore);
  EXPECT_NE(aclAfter.find("user:daemon:r--"), std::string::npos) << aclAfter;
  EXPECT_NE(aclAfter.find("group:adm:rw-"), std::string::npos) << aclAfter;
  EXPECT_NE(Shell("getfattr -d '" + path + "'").find("user.qel.note=\"kept\""), std::string::npos);
}

// Files the user may not write are never replaced, also where the folder
// would let a rename through.
TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second account needs root";
  test::TempFolder dir;
  // With a folder that anyone may write, rename(2) into it would succeed. Each refusal must
  // therefore come from the save's own check of the file.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);  // a shared folder anybody may write into
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::vector<gid_t> groups;  // of the account that saves
    const char* reason;
  };
  const Case cases[] = {
      {"own read-only file", kOtherUser, kOtherGroup, 0444, {kOtherGroup}, "Permission denied"},
      {"another user's file", 0, 0, 0644, {kOtherGroup}, "Permission denied"},
      // Writable through the group, but the owner could not be kept: said whose it is.
      {"another user's group-writable file", 0, kOtherGroup, 0664, {kOtherGroup}, "it belongs to user \"root\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string(c.name) + ".qem");
    ASSERT_TRUE(WriteFileAtomically(path, "theirs", 6, nullptr));
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string reasonFile = path + ".reason";
    // The lambda's exit value 0 or 1 comes back as the status. The error text goes through
    // reasonFile so the test can read it afterwards.
    const int status = test::RunAsAccount(kOtherUser, c.groups, [&] {
      std::string error;
      const bool ok = WriteFileAtomically(path, "mine", 4, &error);
      std::ofstream(reasonFile) << error;
      return ok ? 0 : 1;
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(Slurp(reasonFile).find(c.reason), std::string::npos) << Slurp(reasonFile);
    EXPECT_EQ(Slurp(path), "theirs");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    // Removing the reason file leaves one target per case, which the final count relies on.
    std::filesystem::remove(reasonFile);
  }
  // Three cases leave exactly three files; a leftover temporary file would raise the count.
  EXPECT_EQ(FilesIn(dir.Path()), std::size(cases));  // no temporary file left
}

TEST(AtomicFile, ANewFileGetsTheUmaskWhichIsNeverChanged) {
  test::TempFolder dir;
  // With umask 027, a new file created with mode 0666 gets 0666 & ~027 = 0640, which is what each
  // new file is checked for.
  const mode_t previous = ::umask(027);
  std::atomic<bool> done{false};
  std::atomic<int> changed{0};
  // The umask is only readable from the process status without changing it.
  std::thread watcher([&] {
    while (!done) {
      // The status file is reopened on each pass so that every read shows the current umask.
      std::ifstream status("/proc/self/status");
      std::string line;
      while (std::getline(status, line)) {
        // rfind with position 0 tests only for a line that starts with "Umask:". Any value other
        // than 0027 counts as a change, however brief.
        if (line.rfind("Umask:", 0) == 0 && line.find("0027") == std::string::npos) ++changed;
      }
    }
  });
  // 200 saves give the watcher many chances to catch a brief change of the umask.
  for (int i = 0; i < 200; ++i) {
    const std::string path = dir.File("new" + std::to_string(i));
    ASSERT_TRUE(WriteFileAtomically(path, "x", 1, nullptr));
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0640u);
  }
  done = true;
  watcher.join();
  ::umask(previous);
  EXPECT_EQ(changed.load(), 0);
}

// A save killed at any moment leaves the old or the new file whole, and
// nothing beside it once the next save in that folder has run.
TEST(AtomicFile, ASaveKilledAtAnyMomentLeavesNothingBehind) {
  test::TempFolder dir;
  const std::string path = dir.File("model.qem");
  // Two 64 KiB contents, large enough that a kill may land partway through writing one.
  const std::string a(1 << 16, 'a'), b(1 << 16, 'b');
  ASSERT_TRUE(WriteFileAtomically(path, a.data(), a.size(), nullptr));
  // A fixed seed makes the kill times the same on every run.
  std::mt19937 random(7);
  for (int kill = 0; kill < 200; ++kill) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child alternates b, a, b, ... forever and only ends when it is killed.
      for (int i = 0;; ++i) {
        const std::string& text = i % 2 ? a : b;
        WriteFileAtomically(path, text.data(), text.size(), nullptr);
      }
    }
    // Waits 0 to 9999 microseconds, so each kill lands at a different moment of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string now = Slurp(path);
    // Anything other than one whole content means the target was left half written.
    ASSERT_TRUE(now == a || now == b) << "a partial file after kill " << kill;
  }
  // This save sweeps the temporary files that killed children left behind, so only the target
  // remains.
  ASSERT_TRUE(WriteFileAtomically(path, a.data(), a.size(), nullptr));
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(AtomicFile, ANamedReplacementIsFilledByNameAndCommittedOrAbandoned) {
  test::TempFolder dir;
  const std::string path = dir.File("project.qep");
  ASSERT_TRUE(WriteFileAtomically(path, "old", 3, nullptr));
  {
    CFileReplacement replacement;
    std::string error;
    ASSERT_TRUE(replacement.Begin(path, CFileReplacement::Temp::kNamed, &error)) << error;
    // A named temporary file can be filled by any code that opens WritePath by name.
    std::ofstream(replacement.WritePath()) << "built by name";
    // The target does not change until Commit.
    EXPECT_EQ(Slurp(path), "old");
    ASSERT_TRUE(replacement.Commit(&error)) << error;
  }
  EXPECT_EQ(Slurp(path), "built by name");
  {
    CFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path, CFileReplacement::Temp::kNamed, nullptr));
    std::ofstream(replacement.WritePath()) << "never";
    // The target plus the named temporary file.
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
  }  // not committed: gone
  EXPECT_EQ(Slurp(path), "built by name");
  // A replacement destroyed without Commit removes its temporary file and leaves the target as it
  // was.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// A library that reopens the temporary file through its write path (the
// anonymous file's /proc path, or the named file's name) fills what is put
// in place; mode and extended attributes pass on, and a target the user may
// not write stays as it was.
TEST(AtomicFile, AFileFilledThroughItsWritePathKeepsTheModeAndAttributesAndHonoursAReadOnlyTarget) {
  // Both kinds of temporary file are checked, because they are reopened through different paths.
  for (const CFileReplacement::Temp temp : {CFileReplacement::Temp::kAnonymous, CFileReplacement::Temp::kNamed}) {
    SCOPED_TRACE(temp == CFileReplacement::Temp::kNamed ? "named" : "anonymous");
    test::TempFolder dir;
    const std::string target = dir.File("out.txt");
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // Some filesystems refuse user attributes, so they are checked only where setting one worked.
    const bool attributes = ::setxattr(target.c_str(), "user.qel", "v", 1, 0) == 0;
    {
      CFileReplacement file;
      std::string error;
      ASSERT_TRUE(file.Begin(target, temp, &error)) << error;
      std::ofstream(file.WritePath(), std::ios::binary) << "newer";
      ASSERT_TRUE(file.Commit(&error)) << error;
    }
    EXPECT_EQ(Slurp(target), "newer");
    EXPECT_EQ(StatOf(target).st_mode & 0777, 0640u);
    if (attributes) {
      char value[4] = {};
      // getxattr returns the value's length, 1 for "v".
      EXPECT_EQ(::getxattr(target.c_str(), "user.qel", value, sizeof value), 1);
      EXPECT_EQ(value[0], 'v');
    }
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    // Root passes permission checks, so a read-only target can only be tested without it.
    if (::geteuid() != 0) {
      ASSERT_EQ(::chmod(target.c_str(), 0440), 0);
      CFileReplacement file;
      std::string error;
      EXPECT_FALSE(file.Begin(target, temp, &error));
      // The refusal reports EACCES through ErrorNumber, not only in the error text.
      EXPECT_EQ(file.ErrorNumber(), EACCES) << error;
      EXPECT_EQ(Slurp(target), "newer");
    }
  }
}

// A new-only file appears where no file was and never replaces one, not
// even one that appeared while it was being written.
TEST(AtomicFile, ANewOnlyFileNeverReplacesAnExistingOne) {
  for (const CFileReplacement::Temp temp : {CFileReplacement::Temp::kAnonymous, CFileReplacement::Temp::kNamed}) {
    SCOPED_TRACE(temp == CFileReplacement::Temp::kNamed ? "named" : "anonymous");
    test::TempFolder dir;
    const std::string target = dir.File("new.qep");
    std::string error;
    {
      CFileReplacement file;
      ASSERT_TRUE(file.Begin(target, temp, &error, CFileReplacement::Mode::kNewOnly)) << error;
      std::ofstream(file.WritePath(), std::ios::binary) << "first";
      // In new-only mode, nothing appears at the target before Commit.
      EXPECT_FALSE(std::filesystem::exists(target));
      ASSERT_TRUE(file.Commit(&error)) << error;
    }
    EXPECT_EQ(Slurp(target), "first");
    {
      CFileReplacement file;
      EXPECT_FALSE(file.Begin(target, temp, &error, CFileReplacement::Mode::kNewOnly));
      EXPECT_EQ(file.ErrorNumber(), EEXIST);
    }
    const std::string link = dir.File("dangling.qep");
    ASSERT_EQ(::symlink(dir.File("nowhere").c_str(), link.c_str()), 0);
    {
      CFileReplacement file;
      EXPECT_FALSE(file.Begin(link, temp, &error, CFileReplacement::Mode::kNewOnly));
      EXPECT_EQ(file.ErrorNumber(), EEXIST);
    }
    const std::string raced = dir.File("raced.qep");
    {
      CFileReplacement file;
      ASSERT_TRUE(file.Begin(raced, temp, &error, CFileReplacement::Mode::kNewOnly)) << error;
      std::ofstream(file.WritePath(), std::ios::binary) << "mine";
      // Another writer creates the target after Begin. Commit must then fail rather than overwrite
      // it.
      std::ofstream(raced) << "theirs";
      EXPECT_FALSE(file.Commit(&error));
      EXPECT_EQ(file.ErrorNumber(), EEXIST) << error;
    }
    EXPECT_EQ(Slurp(raced), "theirs");
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
    // The three names the test made. No temporary file of any failed Begin or Commit is left.
    EXPECT_EQ(FilesIn(dir.Path()), 3u);  // new.qep, the link, raced.qep: no temporary file
  }
}

TEST(AtomicFile, OnlyStaleTemporaryFilesOfThisUserAndHostAreRemoved) {
  test::TempFolder dir;
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  // The child exits at once and is reaped, so its pid belongs to a process that has ended.
  const pid_t gone = [] {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  }();
  const std::string stale = ".m.qem.qeltmp-" + std::to_string(gone) + "@" + host + "~abc";
  // The parent of the test process is still running, so its temporary file must stay.
  const std::string running = ".m.qem.qeltmp-" + std::to_string(::getppid()) + "@" + host + "~abc";
  // The name carries another host, where this process cannot tell whether the pid has ended, so
  // the file is kept.
  const std::string elsewhere = ".m.qem.qeltmp-" + std::to_string(gone) + "@another-host~abc";
  // A name without the temporary marker is never swept.
  const std::string unrelated = ".m.qem.backup";
  for (const std::string& name : {stale, running, elsewhere, unrelated}) std::ofstream(dir.File(name)) << "x";
  RemoveStaleTempFiles(dir.Path().string());
  EXPECT_FALSE(std::filesystem::exists(dir.File(stale)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(running)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(elsewhere)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(unrelated)));
}

// A file of the longest name the folder takes (255 bytes, of letters of
// one byte or two) is written and replaced: the temporary file beside it
// cuts the name (never within a letter) to fit, keeps the process and
// host that the sweep of ended runs reads, and is swept once its process
// was killed. Before, a name over about 220 bytes failed with "File name
// too long".
TEST(AtomicFile, AFileOfTheLongestNameHasATemporaryFileBesideItThatASweepRemoves) {
  std::string twoByteLetters;
  // 127 two-byte letters make 254 bytes. With one "x" in front or behind, each name is 255 bytes,
  // and the letters sit at both alignments.
  for (int i = 0; i < 127; ++i) twoByteLetters += "\xC3\xAB";
  for (const std::string& name : {std::string(255, 'a'), twoByteLetters + "x", "x" + twoByteLetters}) {
    SCOPED_TRACE(name.substr(0, 4));
    test::TempFolder dir;
    const std::string path = dir.File(name);
    for (int i = 0; i < 2; ++i) {
      // Two calls must each give a distinct name of at most 255 bytes. Each name must be whole
      // UTF-8 and carry the marker, pid and "@".
      const std::string aside = TempFileNameBeside(path);
      const std::string base = aside.substr(aside.find_last_of('/') + 1);
      EXPECT_LE(base.size(), 255u);
      EXPECT_TRUE(IsValidUtf8(base)) << base;
      EXPECT_NE(base.find(CFileReplacement::kTempMarker + std::to_string(::getpid()) + "@"), std::string::npos);
      EXPECT_NE(aside, TempFileNameBeside(path));
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", 3, &error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "replaced", 8, &error)) << error;
    EXPECT_EQ(Slurp(path), "replaced");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    // A save killed while its named temporary file stands beside the file.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      CFileReplacement file;
      // The child opens a named replacement and then waits until it is killed, leaving its
      // temporary file beside the target.
      if (!file.Begin(path, CFileReplacement::Temp::kNamed, nullptr)) ::_exit(1);
      for (;;) ::pause();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FilesIn(dir.Path()) < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(FilesIn(dir.Path()), 2u) << "the temporary file of the killed save";
    // The child's pid has ended, so its temporary file is stale and is removed. The target keeps
    // its last committed content.
    RemoveStaleTempFiles(dir.Path().string());
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    EXPECT_EQ(Slurp(path), "replaced");
  }
}

TEST(BoundedRead, LimitsAndErrors) {
  test::TempFolder dir;
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(ReadFileBounded(dir.File("missing"), 100, &bytes, &error));
  EXPECT_NE(error.find("Cannot open"), std::string::npos);
  EXPECT_FALSE(ReadFileBounded(dir.Path(), 100, &bytes, &error));
  EXPECT_NE(error.find("not a file"), std::string::npos);
  ASSERT_TRUE(WriteFileAtomically(dir.File("ten"), "0123456789", 10, nullptr));
  // A file exactly at the limit (10 of 10 bytes) is read.
  EXPECT_TRUE(ReadFileBounded(dir.File("ten"), 10, &bytes, &error));
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_FALSE(ReadFileBounded(dir.File("ten"), 9, &bytes, &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
  EXPECT_TRUE(bytes.empty());
}

TEST(BoundedRead, AFifoIsRefusedWithoutWaitingForAWriter) {
  test::TempFolder dir;
  const std::string fifo = dir.File("model.qem");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The read runs on another thread, so a read that blocks opening the FIFO cannot hang the test
  // thread.
  auto read = std::async(std::launch::async, [&] {
    std::vector<uint8_t> bytes;
    std::string error;
    const bool ok = ReadFileBounded(fifo, 100, &bytes, &error);
    return std::make_pair(ok, error);
  });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Opening the write end lets a reader blocked in open continue, so the future's destructor,
    // which waits for the task, can return.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // let the blocked read go
    if (fd >= 0) ::close(fd);
    FAIL() << "the read waited for a writer";
  }
  const auto [ok, error] = read.get();
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

}  // namespace

}  // namespace qel
