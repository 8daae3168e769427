// The project object: one way to create, check, open, convert, read and
// write a project of either format, sending each request to the open
// file's format, and telling a missing or wrong password apart.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/model/ExpModel.h"
#include "db/norms/NormDatabase.h"
#include "db/tests/support/DbTestTools.h"
#include "project/QelProject.h"
#include "project/tests/CfrProjectSupport.h"
#include "project/users/WorkstationUsers.h"
#include "tests/support/common/OtherAccount.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/ReadOnlyPlaces.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

// Runs the sqlite3 shell on the file and keeps only its standard output, so a count query reads as
// "0\n" and any error text is dropped.
std::string Sql(const std::string& path, const std::string& sql) { return RunSqlShell("sqlite3", path, sql).output; }

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts every entry of the folder, not recursing: files, links, pipes, sockets and subfolders
// each count once.
int FilesIn(const std::string& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The program's logged-in user for one test.
class LoggedIn {
 public:
  // Sets the user for the test's scope; the destructor clears it even when an ASSERT leaves the
  // test early, so the next test starts with no user logged in.
  explicit LoggedIn(const CUserRecord* user) { CQelProject::SetLoggedUser(user); }
  ~LoggedIn() { CQelProject::SetLoggedUser(nullptr); }
};

// Every test here checks files through the sqlite3 shell, so without it the test is skipped rather
// than failed.
class QelProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  }

  TempFolder dir_;
  AllTasksLoaded tasks_;
  CUserRecord jdoe_ = TestUser("jdoe");
};

// With no user logged in the new file has no StringsProject table; with one it records the user,
// so the same call yields either format.
TEST_F(QelProjectTest, ANewProjectIsCfrExactlyWhenAUserIsLoggedInAndReplacesAnOldFileWhole) {
  const std::string path = dir_.File("New.qep");
  {
    std::ofstream old(path);
    old << "an old file";
  }
  // An empty path is refused before anything is written.
  EXPECT_FALSE(CQelProject::CreateProject("", "Clinic", "", nullptr, true, false));
  ASSERT_TRUE(CQelProject::CreateProject(path, "Clinic", "Study", nullptr, true, false));
  EXPECT_EQ(Sql(path, "SELECT count(*) FROM sqlite_master WHERE name = 'StringsProject';"), "0\n");
  EXPECT_EQ(Sql(path, "SELECT Text FROM Owner WHERE Code = 'User';"), "Clinic\n");
  {
    LoggedIn session(&jdoe_);
    ASSERT_TRUE(CQelProject::CreateProject(path, "Clinic", "Study", nullptr, true, false));
  }
  EXPECT_EQ(Sql(path, "SELECT String1 FROM StringsProject WHERE CodeNumber = 1;"), "jdoe\n");
  // The old text file is replaced in place: one entry, with no journal or temporary file left
  // beside it.
  EXPECT_EQ(FilesIn(dir_.Path()), 1);
  // A project that cannot be made leaves the old one.
  LoggedIn session(&jdoe_);
  const std::string folder = dir_.File("Folder.qep");
  std::filesystem::create_directory(folder);
  // Catches any message the failed creation shows; the test checks only that the folder survives.
  PromptRecorder prompts;
  EXPECT_FALSE(CQelProject::CreateProject(folder, "Clinic", "", nullptr, true, false));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(QelProjectTest, APasswordIsToldMissingOrInvalidAndTheRightOneOpensTheProject) {
  const std::string path = dir_.File("Secret.qep");
  MakeCfrProjectForRuns(path, "right");
  CQelProject project(tasks_);
  PromptRecorder prompts;
  // Checking with no path fails quietly: no prompt and no password asked for.
  EXPECT_FALSE(project.Check("", true));
  EXPECT_FALSE(project.IsPasswordRequired());
  EXPECT_TRUE(prompts.Shown().empty());

  // Without a password the open fails with result 5 and asks for one. IsOpen is still true while
  // IsOpenCfr is false, so callers must not take IsOpen as success.
  EXPECT_FALSE(project.Open(path, true, false));
  EXPECT_EQ(project.GetOpenResult(), 5);
  EXPECT_TRUE(project.IsPasswordRequired());
  EXPECT_FALSE(project.IsOpenCfr());
  EXPECT_TRUE(project.IsOpen());
  project.SetPassword("wrong");
  EXPECT_FALSE(project.Open(path, true, false));
  EXPECT_EQ(project.GetOpenResult(), 5);
  // Missing and wrong passwords both give result 5; only the prompt text tells them apart, one
  // prompt per failed open.
  EXPECT_EQ(prompts.ShownTexts(), (std::vector<std::string>{"Project \"" + path + "\"\r\nPASSWORD REQUIRED!",
                                                            "Project \"" + path + "\"\r\nINVALID PASSWORD!"}));
  EXPECT_EQ(prompts.Shown()[0].style, kPromptOk | kPromptIconStop);
  EXPECT_EQ(project.GetTesteeCount(), 0);

  project.SetPassword("right");
  ASSERT_TRUE(project.Open(path, true, false));
  EXPECT_EQ(project.GetOpenResult(), 0);
  EXPECT_TRUE(project.IsOpenCfr());
  EXPECT_FALSE(project.IsPasswordRequired());
  EXPECT_EQ(project.GetTesteeCount(), 1);
  EXPECT_EQ(project.GetOwner(), "Clinic");
  EXPECT_EQ(project.GetCreationUser(), "admin");
  EXPECT_EQ(project.GetName(), "Secret");
  // The successful open adds no third prompt.
  EXPECT_EQ(prompts.Shown().size(), 2u);
}

// Bytes that look like nothing: the same for the same seed.
std::string RandomBytes(size_t n, unsigned seed) {
  // The low byte of each 32-bit draw. With seed 7 the 1000-byte and 2048-byte cases share their
  // first 1000 bytes, so length alone decides between "not a project" and "may be protected".
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

TEST_F(QelProjectTest, AFileThatIsNoDatabaseIsToldNotAProjectWholePagesMayBeProtected) {
  struct Case {
    const char* name;
    std::string bytes;
    bool mayBeProtected;  // whole pages that are no text: a protected file looks the same
  };
  // The note is repeated until there are at least 1024 characters, then cut to exactly 1024, so
  // this case is text filling whole pages.
  std::string textPages;
  while (textPages.size() < 1024) textPages += "Clinic notes of Tuesday: three testees, one retest.\n";
  textPages.resize(1024);
  const Case cases[] = {
      {"a text file", "Clinic notes of Tuesday: three testees, one retest.\n", false},
      {"text of whole pages", textPages, false},
      {"random bytes", RandomBytes(1000, 7), false},
      {"an empty file", "", false},
      {"random whole pages", RandomBytes(2048, 7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File("clinic-notes.qep");
    // Each case truncates and rewrites the same path, so no case sees the bytes of the one before.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    PromptRecorder prompts;
    CQelProject project(tasks_);
    EXPECT_FALSE(project.Open(path, true, false));
    EXPECT_EQ(project.IsPasswordRequired(), c.mayBeProtected);
    EXPECT_EQ(project.GetOpenResult(), c.mayBeProtected ? 5 : 1);
    EXPECT_FALSE(CQelProject::CompactProject(path, dir_.File("copy.qep"), "", "", true));
    // Open and compacting word a possibly protected file differently ("Project \"path\"" against
    // "Project compacting: path"), but use the same words for a file that is no project.
    const std::string told = c.mayBeProtected ? "Project \"" + path + "\"\r\nPASSWORD REQUIRED!"
                                              : "File \"" + path + "\"\nis not a Qel project!";
    const std::string compacting = c.mayBeProtected ? "Project compacting: " + path + "\r\nPASSWORD REQUIRED!"
                                                    : "File \"" + path + "\"\nis not a Qel project!";
    EXPECT_EQ(prompts.ShownTexts(), (std::vector<std::string>{told, compacting}));
    EXPECT_EQ(prompts.Shown()[0].style, kPromptOk | kPromptIconStop);
    // The file is as it was.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == c.bytes);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("copy.qep")));
  }
}

// A named pipe, a socket, a device or a folder chosen as a project (or to
// compact, convert or protect): told in words that it is no project, never
// read (a pipe would wait for a writer) and nothing made beside it.
TEST_F(QelProjectTest, AFileThatIsNoRegularFileIsToldNotAProjectAndNothingIsMadeOfIt) {
  const std::string pipe = dir_.File("pipe.qep");
  // A named pipe: a read of it would wait for a writer, so any read by the project code would hang
  // the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string socket = dir_.File("socket.qep");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zero-filled and the copy adds no terminator, so the path must be shorter than
  // sun_path to stay terminated.
  ASSERT_LT(socket.size(), sizeof address.sun_path);
  std::copy(socket.begin(), socket.end(), address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string folder = dir_.File("folder.qep");
  std::filesystem::create_directory(folder);
  const std::string copy = dir_.File("Copy.qep");
  LoggedIn session(&jdoe_);  // a conversion needs one
  // /dev/null stands in for a device; the folder is a directory named like a project.
  for (const std::string& path : {pipe, socket, std::string("/dev/null"), folder}) {
    SCOPED_TRACE(path);
    PromptRecorder prompts;
    CQelProject project(tasks_);
    EXPECT_FALSE(project.Open(path, true, false));
    EXPECT_EQ(project.GetOpenResult(), 1);
    EXPECT_FALSE(CQelProject::CompactProject(path, copy, "", "", true));
    EXPECT_FALSE(CQelProject::ConvertToCfr(path, copy, "", ""));
    EXPECT_FALSE(CQelProject::ChangeProjectPassword(path, "", "new", true));
    const std::string told = "File \"" + path + "\"\nis not a Qel project!";
    // Four works (open, compact, convert, new password), each told once in the same words.
    EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>(4, told));
    EXPECT_EQ(prompts.Shown()[0].style, kPromptOk | kPromptIconStop);
  }
  ::close(fd);
  // Pipe, socket and folder: Copy.qep was never made by any of the works.
  EXPECT_EQ(FilesIn(dir_.Path()), 3);
}

// The norms file as the program opens it: its functions go nowhere here.
class NoNormRecords final : public ITaskNormRecords {
 public:
  void ResetAll() override {}
  int AddFunction(const char*, const char*, int, double, double, const double*, int) override { return 0; }
};

TEST_F(QelProjectTest, AFileThatCannotBeReachedIsToldInWordsByEveryWork) {
  const std::string d = dir_.Path().string();
  const std::string project = dir_.File("Good.qep");
  // A real project, used as the source of the compaction and conversion cases.
  ASSERT_TRUE(CQelProject::CreateProject(project, "me", "", "", true, false));
  // A regular file, used in throughFile as if it were a folder.
  std::ofstream(dir_.File("notes.txt")) << "Clinic notes of Tuesday.\n";
  const std::string loop = dir_.File("loop.qep");
  // A link that points to itself, so resolving it fails with too many levels of links.
  ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
  const std::string missing = d + "/Missing.qep";
  const std::string noFolder = d + "/Study 2024/P.qep";
  const std::string throughFile = d + "/notes.txt/P.qep";
  // One path component of 304 bytes, longer than common file systems allow, so the system refuses
  // the name itself.
  const std::string longName = d + "/" + std::string(300, 'a') + ".qep";
  // The system's error texts that the messages end with.
  const std::string tooLong = "File name too long";
  const std::string loops = "Too many levels of symbolic links";
  // Each open uses a fresh project object, so no case inherits an open file or a password.
  const auto opened = [&](const std::string& path) {
    CQelProject open(tasks_);
    return open.Open(path, true, false);
  };
  NoNormRecords records;
  const auto norms = [&](const std::string& path) {
    CNormDatabase db(records);
    db.SetPath(path.c_str(), "");
    return db.Open(true);
  };
  const struct {
    const char* name;
    std::function<bool()> work;
    std::string told;
  } kCases[] = {
      {"open, missing file", [&] { return opened(missing); }, "Project \"" + missing + "\"\r\nFILE NOT FOUND!"},
      {"open, missing folder", [&] { return opened(noFolder); }, "Project \"" + noFolder + "\"\r\nFOLDER NOT FOUND!"},
      {"open, a file for a folder", [&] { return opened(throughFile); },
       "Project \"" + throughFile + "\"\r\nFOLDER NOT FOUND!"},
      {"open, name too long", [&] { return opened(longName); },
       longName + "\r\nCannot open \"" + longName + "\": " + tooLong},
      {"open, links in a circle", [&] { return opened(loop); }, loop + "\r\nCannot open \"" + loop + "\": " + loops},
      {"new, missing folder", [&] { return CQelProject::CreateProject(noFolder, "me", "", "", true, true); },
       "Project creating: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"new, name too long", [&] { return CQelProject::CreateProject(longName, "me", "", "", true, true); },
       "Project creating: " + longName + "\r\nCannot write \"" + longName + "\": " + tooLong},
      {"compact into a missing folder", [&] { return CQelProject::CompactProject(project, noFolder, "", "", true); },
       "Project compacting: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"compact a file in a missing folder",
       [&] { return CQelProject::CompactProject(noFolder, missing, "", "", true); },
       "Project compacting: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"new password, missing folder", [&] { return CQelProject::ChangeProjectPassword(noFolder, "", "new", true); },
       "Setting password: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"convert a missing file", [&] { return CQelProject::ConvertToCfr(missing, dir_.File("Cfr.qep"), "", ""); },
       "Project \"" + missing + "\"\r\nFILE NOT FOUND!"},
      {"convert into a missing folder", [&] { return CQelProject::ConvertToCfr(project, noFolder, "", ""); },
       "Project converting: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"users list, missing folder", [&] { return LoadUsers(noFolder, nullptr, nullptr); },
       "LoadUsers: " + noFolder + "\r\nFOLDER NOT FOUND!"},
      {"new users list, name too long", [&] { return CreateUsers(longName, nullptr, true); },
       "CreateUsers: " + longName + "\r\nCannot write \"" + longName + "\": " + tooLong},
      {"norms file, missing file", [&] { return norms(missing); }, missing + "\r\nFILE NOT FOUND!"},
      {"norms file, name too long", [&] { return norms(longName); },
       longName + "\r\nCannot open \"" + longName + "\": " + tooLong},
  };
  // The user stays logged in to the end of the test, so the closed-folder cases run with the user
  // set as well.
  LoggedIn session(&jdoe_);  // a conversion needs one
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PromptRecorder prompts;
    EXPECT_FALSE(c.work());
    EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{c.told});
  }
  // A folder and a project closed to the account at work (the tests may run as
  // root, who passes every permission: then the work runs as nobody).
  const std::string closed = dir_.File("closed");
  std::filesystem::create_directory(closed);
  const std::string unreadable = closed + "/Theirs.qep";
  ASSERT_TRUE(CQelProject::CreateProject(unreadable, "me", "", "", true, false));
  // Only the owner may read or write the project.
  ASSERT_EQ(::chmod(unreadable.c_str(), 0600), 0);
  // Others may enter the folder but not create files in it.
  ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);
  // Lets another account pass through the test folder to reach the closed one.
  ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
  const std::string inClosed = closed + "/New.qep";
  const struct {
    const char* name;
    std::function<bool()> work;
    std::string told;
  } kClosed[] = {
      {"open, no permission", [&] { return opened(unreadable); }, unreadable + "\r\nNo permission"},
      {"new, no permission", [&] { return CQelProject::CreateProject(inClosed, "me", "", "", true, true); },
       "Project creating: " + inClosed + "\r\nCannot create a file beside \"" + inClosed + "\": Permission denied"},
  };
  for (const auto& c : kClosed) {
    SCOPED_TRACE(c.name);
    // Returns 0 or 1 rather than asserting, so the same check can be the exit status of a child
    // process; whatever was told instead goes to stderr.
    const auto told = [&] {
      PromptRecorder prompts;
      const bool done = c.work();
      const std::vector<std::string> texts = prompts.ShownTexts();
      if (!done && texts == std::vector<std::string>{c.told}) return 0;
      for (const std::string& text : texts) std::fprintf(stderr, "told instead: %s\n", text.c_str());
      return 1;
    };
    // Root passes every permission bit, so as root the work runs as nobody in a child process.
    EXPECT_EQ(::geteuid() == 0 ? RunAsAccount(kNobodyUser, {kNobodyGroup}, told) : told(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(d + "/Study 2024"));
  // Four entries: nothing the failed works met was created, including the missing project and the
  // missing "Study 2024" folder.
  EXPECT_EQ(FilesIn(d), 4) << "the project, the notes, the link and the closed folder, nothing made beside them";
  // Only Theirs.qep: the refused creation left no file in the closed folder.
  EXPECT_EQ(FilesIn(closed), 1);
}

// Whether the open project can store a test run, tried as a write tries it
// on the real file: a project this account may only read, one whose folder
// (where each write keeps its journal) it may only read, one on a read-only
// medium and one the system does not let change are told in words; a
// writable project, plain or protected, is left byte for byte as it was,
// with nothing beside it; a file that went or got another password is left
// to the work that meets it. (Tests may run as root, whom write bits do not
// stop: the account-bound cases then run as nobody.)
TEST_F(QelProjectTest, WhetherAProjectCanStoreARunIsToldBeforeTheRun) {
  const std::string folder = dir_.File("study");
  std::filesystem::create_directory(folder);
  const std::string plain = folder + "/Plain.qep";
  const std::string secret = folder + "/Secret.qep";
  ASSERT_TRUE(CQelProject::CreateProject(plain, "me", "", "", true, false));
  {
    LoggedIn session(&jdoe_);
    // Created while a user is logged in, so the second project is the protected format with key
    // "k3y".
    ASSERT_TRUE(CQelProject::CreateProject(secret, "me", "", "k3y", true, false));
  }
  // The answer as an exit status a child process can give: 0 can store,
  // 1 cannot with the expected reason, 2 anything else (printed).
  const auto answer = [&](const std::string& path, const char* password, const std::string& expected) {
    CQelProject project(tasks_);
    project.SetPassword(password);
    if (!project.Open(path, false, false)) return 2;
    // Starts as "unset" so a "can store" answer passes only if the call actively clears the
    // reason.
    std::string reason = "unset";
    const bool can = project.CanStoreRuns(&reason);
    if (can && reason.empty() && expected.empty()) return 0;
    if (!can && reason == expected) return 1;
    std::fprintf(stderr, "told instead: %d \"%s\"\n", can ? 1 : 0, reason.c_str());
    return 2;
  };
  const std::string bytesBefore = ReadAll(plain);
  EXPECT_EQ(answer(plain, "", ""), 0);
  EXPECT_EQ(answer(secret, "k3y", ""), 0);
  // The try leaves the plain project's bytes as they were.
  EXPECT_EQ(ReadAll(plain), bytesBefore) << "the try changes nothing";
  // Only the two projects are in the folder; the try left no journal.
  EXPECT_EQ(FilesIn(folder), 2) << "no journal is left beside the project";
  // No table whose name begins with Qel is left in the plain project.
  EXPECT_EQ(Sql(plain, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'Qel%';"), "0\n");

  const std::string fileReason = "This account may not write the project file.";
  const std::string folderReason = "This account may not write the project's folder \"" + folder +
                                   "\", where every write keeps its journal beside the project.";
  const std::string mediumReason = "The project is on a medium that cannot be written (read-only).";
  // Lets nobody, when the test runs as root, pass through the test folder.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  if (::geteuid() == 0) {
    // Files of root that nobody may read: the file alone, then the folder alone.
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(RunAsAccount(kNobodyUser, {kNobodyGroup}, [&] { return answer(plain, "", fileReason); }), 1);
    ASSERT_EQ(::chmod(plain.c_str(), 0666), 0);
    EXPECT_EQ(RunAsAccount(kNobodyUser, {kNobodyGroup}, [&] { return answer(plain, "", folderReason); }), 1);
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
  } else {
    // Not root: the file, then the folder, is made read-only and restored at once, so the later
    // cases see a writable project.
    ASSERT_EQ(::chmod(plain.c_str(), 0444), 0);
    EXPECT_EQ(answer(plain, "", fileReason), 1);
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(answer(plain, "", folderReason), 1);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  }
  {
    // A file the system does not let change, whoever asks (root's immutable flag).
    UnwritablePath fixed(secret);
    // Checked only as root and only when the flag could be set; otherwise the case is skipped
    // quietly.
    if (::geteuid() == 0 && fixed.Holds()) {
      EXPECT_EQ(answer(secret, "k3y", "The system does not let the project file be changed."), 1);
    }
  }
  // Both projects must be told the medium reason for 1; kNoReadOnlyMedium means no such medium
  // could be arranged here.
  const int medium = RunOnReadOnlyMedium(folder, [&] {
    const int forPlain = answer(plain, "", mediumReason);
    const int forSecret = answer(secret, "k3y", mediumReason);
    return forPlain == 1 && forSecret == 1 ? 1 : 2;
  });
  if (medium != kNoReadOnlyMedium) {
    EXPECT_EQ(medium, 1);
  }

  // Re-protected by another workstation after it was opened, or gone: the
  // read of the run's start tells it.
  CQelProject opened(tasks_);
  opened.SetPassword("k3y");
  ASSERT_TRUE(opened.Open(secret, false, false));
  // Another writer changes the password after this object opened the file with "k3y".
  ASSERT_TRUE(CQelProject::ChangeProjectPassword(secret, "k3y", "other", false));
  opened.SetPassword("k3y");
  std::string reason;
  // CanStoreRuns still answers yes with no reason; the changed password is left to the read of the
  // run's start.
  EXPECT_TRUE(opened.CanStoreRuns(&reason));
  EXPECT_EQ(reason, "");
  std::filesystem::remove(secret);
  // Likewise after the file is removed; the answer is true and no file is made at its path.
  EXPECT_TRUE(opened.CanStoreRuns(&reason));
  // Only Plain.qep is left in the folder.
  EXPECT_EQ(FilesIn(folder), 1);
}

TEST_F(QelProjectTest, ACompactionStoppedHalfwayLeavesWhatStoodAtTheNewPathAndNothingBesideIt) {
  const std::string path = dir_.File("Clinic.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Clinic", "Study", nullptr, true, false));
  // Rows enough that the copy takes a while.
  RunSqlShell("sqlite3", path,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO Owner (Code, Text) SELECT 'Note' || i, printf('%.200c', 'x') FROM n;");
  ASSERT_EQ(Sql(path, "SELECT count(*) FROM Owner WHERE Code LIKE 'Note%';"), "3000\n");
  // The source's bytes, compared after each stopped run to show the source is untouched.
  const std::string source = Slurp(path);
  const std::string copy = dir_.File("Compact.qep");
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "where no file is");
    if (existing) {
      std::ofstream(copy, std::ios::binary) << "what stood here";
    } else {
      std::filesystem::remove(copy);
    }
    // Stops at the first report from within the copy.
    std::vector<std::string> steps;
    PromptRecorder prompts;
    EXPECT_FALSE(
        CQelProject::CompactProject(path, copy, "", "", true, [&](const std::string& what, size_t done, size_t total) {
          // The first report has done 0; the callback returns true for it and false for the
          // second, so the copy stops at its first report from within.
          steps.push_back(what + (done == 0 ? " 0/" : " some/") + std::to_string(total));
          return steps.size() < 2;
        }));
    // The total reported is the source file's size in bytes.
    const std::string total = std::to_string(std::filesystem::file_size(path));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], "Copying the project 0/" + total);
    // Only the prefix is compared, because how much was done by the second report varies.
    EXPECT_EQ(steps[1].substr(0, 20), "Copying the project ");
    // A stop asked for by the callback is not told to the operator.
    EXPECT_TRUE(prompts.Shown().empty());
    // Over an existing file its old content stays; where no file was, none is left.
    EXPECT_EQ(existing ? Slurp(copy) : std::string(std::filesystem::exists(copy) ? "a file" : "no file"),
              existing ? "what stood here" : "no file");
    EXPECT_EQ(Slurp(path), source);
    EXPECT_EQ(FilesIn(dir_.Path()), existing ? 2 : 1) << "a half-made file was left";
  }
  // Not stopped: the copy is whole.
  PromptRecorder prompts;
  ASSERT_TRUE(
      CQelProject::CompactProject(path, copy, "", "", false, [](const std::string&, size_t, size_t) { return true; }));
  // The finished copy holds all 3000 rows.
  EXPECT_EQ(Sql(copy, "SELECT count(*) FROM Owner WHERE Code LIKE 'Note%';"), "3000\n");
  // The source and the finished copy, nothing more.
  EXPECT_EQ(FilesIn(dir_.Path()), 2);
}

TEST_F(QelProjectTest, RequestsGoToTheOpenFilesFormat) {
  const std::string cfr = dir_.File("Audited.qep");
  MakeCfrProjectForRuns(cfr);
  const std::string plain = dir_.File("Plain.qep");
  ASSERT_TRUE(CProjectDbPlain::CreateProjectFile(plain, "Clinic", "", nullptr, true, false));

  auto runData = std::make_unique<CTaskRunData>();
  CTaskLibrary library;
  library.scoreVariables = kTestVariables;
  library.scoreVariableCount = static_cast<uint32_t>(std::size(kTestVariables));
  LoggedIn session(&jdoe_);

  CQelProject audited(tasks_);
  audited.AttachRunData(runData.get());
  audited.SetScoreVariableTable(&library);
  ASSERT_TRUE(audited.Open(cfr, false, false));
  ASSERT_TRUE(audited.IsOpenCfr());
  // The run engine's view: stored as the logged-in user, with the testee's
  // birth date from the cache.
  for (int i = 0; i < 20; ++i) runData->reactionTime[0][i] = 300 + i;
  runData->scoreVariableCount = 3;
  CExpModelTask task = RunTask(kCfrCode, 1, 1, 20);
  IRunProject& run = audited;
  bool userAdded = false;
  bool newRow = false;
  ASSERT_TRUE(run.WriteResponses(kCfrTestee, kCfrModel, task, *runData, 3, QelDateTime::FromDate(2024, 4, 5),
                                 &userAdded, &newRow));
  // The first write by jdoe adds jdoe as a user of the project and a new response row.
  EXPECT_TRUE(userAdded);
  EXPECT_TRUE(newRow);
  EXPECT_EQ(Sql(cfr, "SELECT User, DateBirth, Preference, Sex FROM Responses;"), "jdoe|1970.05.06 00:00:00|1|2\n");
  EXPECT_TRUE(audited.IsUser("jdoe"));
  EXPECT_EQ(run.GetPath(), cfr);
  // The last time is zeroed so the read below can be seen putting back 319 from the file.
  runData->reactionTime[0][19] = 0;
  CExpModelTask again = RunTask(kCfrCode, 1, 1, 0);
  ASSERT_TRUE(run.ReadResponses(kCfrTestee, kCfrModel, again, 1, 1, 1));
  EXPECT_EQ(again.trialCounts[0], 20u);
  EXPECT_EQ(runData->reactionTime[0][19], 319);
  std::vector<ScoreSetRow> keptScores;
  EXPECT_EQ(audited.ReadVariableHistory("", "", "", keptScores), 0);

  CQelProject simple(tasks_);
  simple.AttachRunData(runData.get());
  ASSERT_TRUE(simple.Open(plain, false, false));
  EXPECT_TRUE(simple.IsOpen());
  EXPECT_FALSE(simple.IsOpenCfr());
  EXPECT_EQ(simple.GetVersionText(), "04.00");
  // The plain format has no history; these reads give 0 and return no rows.
  std::vector<TesteeRow> keptTestees;
  EXPECT_EQ(simple.ReadTesteeHistory(nullptr, keptTestees), 0);
  std::vector<AssessmentRow> keptParts;
  EXPECT_EQ(simple.ReadResponseHistory("", "", "", keptParts), 0);
  // A project user cannot be written into a plain project.
  EXPECT_FALSE(simple.WriteProjectUser(jdoe_, "jdoe", false));
  EXPECT_EQ(simple.GetCreationDate() + simple.GetCreationTime() + simple.GetCreationUser() + simple.GetSavedByUser(),
            "");
  const QelDateTime asOf = QelDateTime::FromDate(2024, 1, 1);
  // The set is filled in advance, so the test sees ReadVariables clear the variables and
  // invalidate the birth date rather than leave them as they were.
  StoredScoreSet set;
  set.variables.resize(1);
  set.birthDate = asOf;
  EXPECT_EQ(simple.ReadVariables("T", "M", "C", 1, &asOf, set), 0);
  EXPECT_TRUE(set.variables.empty());
  EXPECT_FALSE(set.birthDate.IsValid());
  EXPECT_EQ(simple.ReadVariablesAsOf("T", "M", "C", 1, &asOf, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(simple.CheckModelAssessments("T", "M", nullptr));
}

TEST_F(QelProjectTest, ConvertingNeedsAPlainProjectAndALoggedInUserAndIsTold) {
  const std::string plain = dir_.File("Plain.qep");
  ASSERT_TRUE(CProjectDbPlain::CreateProjectFile(plain, "Clinic", "Pilot", "old key", true, false));
  const std::string cfr = dir_.File("Audited.qep");
  PromptRecorder prompts;
  EXPECT_FALSE(CQelProject::ConvertToCfr(plain, cfr, "old key", "new key"));
  LoggedIn session(&jdoe_);
  ASSERT_TRUE(CQelProject::ConvertToCfr(plain, cfr, "old key", "new key"));
  EXPECT_EQ(
      prompts.ShownTexts(),
      std::vector<std::string>{"Project\n\"" + plain + "\"\nconverted into CFR compliant project\n\"" + cfr + "\"\n"});
  CQelProject project(tasks_);
  project.SetPassword("new key");
  ASSERT_TRUE(project.Open(cfr, false, false));
  EXPECT_TRUE(project.IsOpenCfr());
  EXPECT_EQ(project.GetOwner(), "Clinic");
  EXPECT_EQ(project.GetOwnerComment(), "Pilot");
  EXPECT_EQ(project.GetTesteeCodeCount(), 1);
  // A project already in the audited format is refused with its own message, and no Again.qep is
  // made.
  EXPECT_FALSE(CQelProject::ConvertToCfr(cfr, dir_.File("Again.qep"), "new key", "x"));
  EXPECT_EQ(prompts.ShownTexts().back(), "Project\n\"" + cfr + "\"\nis already CFR project.");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Again.qep")));
}

// Files of the program's that are no project (the workstation users list,
// a norms file) and a text file: compacting one (beside it or in place),
// converting it and giving it a new password are refused naming the file as
// opening it is, before anything is written; the file stays byte for byte
// and nothing is made.
TEST_F(QelProjectTest, CompactingConvertingOrANewPasswordOfAFileThatIsNoProjectIsRefusedAndLeavesIt) {
  // Each file in a folder of its own, made anew for each work.
  const auto makeUsers = [](const std::string& path) { return CreateUsers(path, nullptr, false); };
  // A norms file made through the shell: a Zfunctions table with one row, counted as made when the
  // shell exits with 0.
  const auto makeNorms = [](const std::string& path) {
    return RunSqlShell("sqlite3", path,
                       "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, "
                       "AgeMinIndex INTEGER, AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB);"
                       "INSERT INTO Zfunctions VALUES ('TP', 'Nlu_tp', 1, 0, 0, 2, x'0102');")
               .exitCode == 0;
  };
  const auto makeText = [](const std::string& path) {
    std::ofstream(path) << "Clinic notes of Tuesday: three testees, one retest.\n";
    return true;
  };
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
  } kFiles[] = {{"Qel.qeu", makeUsers}, {"Qel.qen", makeNorms}, {"notes.txt", makeText}};
  // Captured by reference in the works below, so each work writes to the current case's Copy.qep.
  std::string copy;
  const struct {
    const char* what;
    std::function<bool(const std::string&)> run;
  } kWorks[] = {
      {"compacted beside it", [&](const std::string& f) { return CQelProject::CompactProject(f, copy, "", "", true); }},
      {"compacted in place", [&](const std::string& f) { return CQelProject::CompactProject(f, f, "", "new", true); }},
      {"converted", [&](const std::string& f) { return CQelProject::ConvertToCfr(f, copy, "", ""); }},
      {"given a password",
       [&](const std::string& f) { return CQelProject::ChangeProjectPassword(f, "", "new", true); }},
  };
  LoggedIn session(&jdoe_);  // a conversion needs one
  int n = 0;
  for (const auto& kind : kFiles) {
    for (const auto& work : kWorks) {
      SCOPED_TRACE(std::string(kind.name) + " " + work.what);
      // A fresh folder for each pair of file and work, so one case's leftovers cannot satisfy
      // another.
      const std::filesystem::path folder = dir_.Path() / ("case" + std::to_string(n++));
      std::filesystem::create_directory(folder);
      const std::string file = (folder / kind.name).string();
      copy = (folder / "Copy.qep").string();
      ASSERT_TRUE(kind.make(file));
      const std::string before = Slurp(file);
      PromptRecorder prompts;
      EXPECT_FALSE(work.run(file));
      EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"File \"" + file + "\"\nis not a Qel project!"});
      EXPECT_TRUE(Slurp(file) == before);
      // Only the file itself: no copy, journal or half-made file beside it.
      EXPECT_EQ(FilesIn(folder.string()), 1);
    }
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
