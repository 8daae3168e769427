// The project that is open keeps its file: a new, compacted or converted
// project never takes its place, however its path is spelled (a symbolic
// link, "./", "..", a hard link), nor that of the workstation users list
// or the norms file; the refusal is told in words and the open project
// goes on storing what the operator does. A new password of its file
// reaches the open project, whichever project object changed it, also when
// compacted into itself; a file of several names (hard links) gets none; a
// plain project is not converted into itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "db/tests/support/DbTestTools.h"
#include "project/QelProject.h"
#include "project/TesteeInfo.h"
#include "project/tests/CfrProjectSupport.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr char kKey[] = "k-9";

CTesteeInfo NewTestee(const std::string& id) {
  CTesteeInfo testee;
  testee.m_testee = id;
  testee.m_code = "Default";
  testee.m_firstName = "Pat";
  testee.m_dateBirth = QelDateTime::FromDate(1980, 5, 17, 0, 0);
  return testee;
}

std::string Query(const std::string& path, const std::string& key, const std::string& sql) {
  const ProgramResult result = RunSqlShell(key.empty() ? "sqlite3" : "sqlcipher", path, sql, key);
  return result.output + result.errors;
}

// The program's logged-in user for one test.
class SignedIn {
 public:
  explicit SignedIn(const CUserRecord& user) { CQelProject::SetLoggedUser(&user); }
  ~SignedIn() { CQelProject::SetLoggedUser(nullptr); }
};

class OpenProjectKeptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3") || !HaveProgram("sqlcipher")) GTEST_SKIP() << "no sqlite3 or sqlcipher shell";
    CQelProject::SetLoggedUser(nullptr);
  }
  void TearDown() override { CQelProject::SetLoggedUser(nullptr); }

  // A plain project at path with one testee, protected by key.
  void MakeProject(const std::string& path, const char* key, const std::string& testee) {
    ASSERT_TRUE(CQelProject::CreateProject(path, "Clinic", "", key, true, false));
    CQelProject project(tasks_);
    project.SetPassword(key);
    ASSERT_TRUE(project.Open(path, false, false));
    ASSERT_TRUE(project.WriteTestee(NewTestee(testee), CUserRecord(), nullptr, false, false));
  }

  TempFolder dir_;
  AllTasksLoaded tasks_;
};

// Every way the operator may name the open project's file.
struct Spelling {
  const char* name;
  std::function<std::string(const fs::path& folder, const std::string& file)> path;
};
const Spelling kSpellings[] = {
    {"the same path", [](const fs::path&, const std::string& file) { return file; }},
    {"with ./", [](const fs::path& folder, const std::string&) { return (folder / "." / "Open.qep").string(); }},
    {"through ..",
     [](const fs::path& folder, const std::string&) { return (folder / "sub" / ".." / "Open.qep").string(); }},
    {"a symbolic link",
     [](const fs::path& folder, const std::string& file) {
       const fs::path link = folder / "Link.qep";
       fs::create_symlink(file, link);
       return link.string();
     }},
    {"a hard link",
     [](const fs::path& folder, const std::string& file) {
       const fs::path link = folder / "Hard.qep";
       fs::create_hard_link(file, link);
       return link.string();
     }},
};

// What may be made at a path, as the project dialog makes it.
struct Making {
  const char* made;  // as the refusal names it
  std::function<bool(const std::string& other, const std::string& target)> make;
};
const Making kMakings[] = {
    {"A new project",
     [](const std::string&, const std::string& target) {
       return CQelProject::CreateProject(target, "Other", "", nullptr, true, true);
     }},
    {"A compacted project",
     [](const std::string& other, const std::string& target) {
       return CQelProject::CompactProject(other, target, "", "", true);
     }},
    {"A converted project",
     [](const std::string& other, const std::string& target) {
       const CUserRecord user = TestUser("jdoe");
       SignedIn session(user);
       return CQelProject::ConvertToCfr(other, target, "", "");
     }},
};

TEST_F(OpenProjectKeptTest, NoProjectTakesThePlaceOfTheOpenOneHoweverItsPathIsSpelled) {
  const std::string open = dir_.File("Open.qep");
  const std::string other = dir_.File("Other.qep");
  fs::create_directory(dir_.Path() / "sub");
  MakeProject(open, kKey, "P001");
  MakeProject(other, nullptr, "X1");
  CQelProject project(tasks_);
  project.SetPassword(kKey);
  ASSERT_TRUE(project.Open(open, false, false));

  int testee = 2;
  for (const Spelling& spelling : kSpellings) {
    const std::string target = spelling.path(dir_.Path(), open);
    for (const Making& making : kMakings) {
      SCOPED_TRACE(std::string(making.made) + " at " + spelling.name);
      PromptRecorder prompts;
      EXPECT_FALSE(making.make(other, target));
      const std::vector<std::string> told = prompts.ShownTexts();
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], "File \"" + target + "\" is the project that is open.\n" + making.made +
                             " cannot take its place: choose another file.");
      // The open project's file holds its rows, and what the operator does
      // next is stored in it.
      const std::string id = "P00" + std::to_string(testee++);
      EXPECT_TRUE(project.WriteTestee(NewTestee(id), CUserRecord(), nullptr, false, false));
      EXPECT_EQ(Query(open, kKey, "SELECT count(*) FROM Testee WHERE Testee IN ('P001', '" + id + "');"), "2\n");
    }
    // The links made for the case go.
    if (fs::path(target).filename() != "Open.qep") fs::remove(target);
  }
  // No file was left beside the two projects.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), {}), 3);

  // Another file is made as before; so is the project's once it is closed.
  PromptRecorder prompts;
  EXPECT_TRUE(CQelProject::CreateProject(dir_.File("Third.qep"), "Other", "", nullptr, true, false));
  EXPECT_TRUE(CQelProject::CompactProject(open, open, kKey, kKey, false)) << "compacted into itself";
  EXPECT_EQ(Query(open, kKey, "SELECT count(*) FROM Testee;"), std::to_string(testee - 1) + "\n");
  CQelProject second(tasks_);
  ASSERT_TRUE(second.Open(other, false, false));
  EXPECT_FALSE(CQelProject::CreateProject(other, "Other", "", nullptr, true, false)) << "held by the second object";
  // The first object opens another project and leaves its file.
  project.SetPassword("");
  ASSERT_TRUE(project.Open(other, false, false));
  EXPECT_TRUE(CQelProject::CreateProject(open, "Other", "", nullptr, true, false));
}

TEST_F(OpenProjectKeptTest, TheUsersListAndTheNormsFileAreNoPlaceForAProject) {
  struct Held {
    FileInUse kind;
    const char* name;
  };
  for (const Held& held :
       {Held{FileInUse::kUsersList, "the workstation users list"}, Held{FileInUse::kNorms, "the norms file"}}) {
    SCOPED_TRACE(held.name);
    const std::string path = dir_.File("Held.qeu");
    MakeProject(path, nullptr, "U1");
    CFileInUseHold hold;
    hold.Hold(path, held.kind);
    PromptRecorder prompts;
    EXPECT_FALSE(CQelProject::CreateProject(path, "Other", "", nullptr, true, true));
    EXPECT_FALSE(CQelProject::ChangeProjectPassword(path, "", "secret", true));
    EXPECT_EQ(prompts.ShownTexts(),
              (std::vector<std::string>{"File \"" + path + "\" is " + held.name +
                                            ".\nA new project cannot take its place: choose another file.",
                                        "File \"" + path + "\" is " + held.name + ", not a project."}));
    // Still readable without a key, as the program reads it.
    EXPECT_EQ(Query(path, "", "SELECT Testee FROM Testee;"), "U1\n");
    hold.Release();
    fs::remove(path);
  }
}

TEST_F(OpenProjectKeptTest, ANewPasswordReachesTheOpenProjectWhicheverObjectChangedIt) {
  const std::string path = dir_.File("Open.qep");
  MakeProject(path, kKey, "P001");
  CQelProject open(tasks_);
  open.SetPassword(kKey);
  ASSERT_TRUE(open.Open(path, false, false));
  // The Projects page's own project object for the file changes it.
  {
    CQelProject chosen(tasks_);
    chosen.SetPath(path.c_str());
    PromptRecorder prompts;
    ASSERT_TRUE(CQelProject::ChangeProjectPassword(path, kKey, "new'key", true));
  }
  EXPECT_EQ(open.GetPassword(), "new'key");
  EXPECT_TRUE(open.WriteTestee(NewTestee("P002"), CUserRecord(), nullptr, false, false));
  EXPECT_EQ(Query(path, "new'key", "SELECT Testee FROM Testee ORDER BY Testee;"), "P001\nP002\n");
}

// Compacted into itself under a new key, however the path is spelled, the
// open project takes the new key: what the operator does next is stored.
TEST_F(OpenProjectKeptTest, CompactingTheOpenProjectIntoItselfUnderANewPasswordPassesTheKeyOn) {
  const std::string path = dir_.File("Open.qep");
  fs::create_directory(dir_.Path() / "sub");
  MakeProject(path, kKey, "P001");
  CQelProject open(tasks_);
  open.SetPassword(kKey);
  ASSERT_TRUE(open.Open(path, false, false));
  std::string key = kKey;
  int testee = 2;
  for (const Spelling& spelling : kSpellings) {
    if (std::string(spelling.name) == "a hard link") continue;  // a file of two names: refused, below
    SCOPED_TRACE(spelling.name);
    const std::string target = spelling.path(dir_.Path(), path);
    const std::string newKey = "key " + std::to_string(testee);
    PromptRecorder prompts;
    ASSERT_TRUE(CQelProject::CompactProject(path, target, key.c_str(), newKey.c_str(), true));
    EXPECT_EQ(open.GetPassword(), newKey);
    const std::string id = "P00" + std::to_string(testee++);
    EXPECT_TRUE(open.WriteTestee(NewTestee(id), CUserRecord(), nullptr, false, false));
    EXPECT_EQ(prompts.ShownTexts().size(), 2u) << "compacted, password changed: " << prompts.ShownTexts().back();
    EXPECT_EQ(Query(path, newKey, "SELECT count(*) FROM Testee;"), std::to_string(testee - 1) + "\n");
    key = newKey;
    if (fs::path(target).filename() != "Open.qep") fs::remove(target);
  }
}

// A project file with two names (a hard link): a new password or a
// compaction in place would reach one name only and leave the other on the
// old file. Refused in words, whichever name is given and whether or not it
// is the open project's; the file keeps its names, its key and its rows,
// and the open project stores on. With one name left it is done.
TEST_F(OpenProjectKeptTest, AProjectFileWithOtherNamesGetsNoNewPasswordAndIsNotCompactedInPlace) {
  const std::string path = dir_.File("Open.qep");
  const std::string link = dir_.File("Hard.qep");
  MakeProject(path, kKey, "P001");
  fs::create_hard_link(path, link);
  CQelProject open(tasks_);
  open.SetPassword(kKey);
  ASSERT_TRUE(open.Open(path, false, false));
  const std::string passwordRefused =
      "is one file with 2 names (hard links).\nA new password would reach this name only; under the other names "
      "the project would keep its old password.\nThe password is not changed: remove the other names first.";
  const std::string compactingRefused =
      "is one file with 2 names (hard links).\nCompacted in place, only this name would reach the compacted "
      "project; the other names would keep the old file.\nThe project is not compacted: compact it into another "
      "file, or remove the other names first.";
  const struct {
    const char* what;
    std::function<bool()> run;
    std::string named;  // the name the refusal gives
    std::string refused;
  } kCases[] = {
      {"a new password given to the link", [&] { return CQelProject::ChangeProjectPassword(link, kKey, "new", true); },
       link, passwordRefused},
      {"a new password given to the open path",
       [&] { return CQelProject::ChangeProjectPassword(path, kKey, "new", true); }, path, passwordRefused},
      {"compacted into its link", [&] { return CQelProject::CompactProject(path, link, kKey, "new", true); }, path,
       compactingRefused},
      {"the link compacted into itself", [&] { return CQelProject::CompactProject(link, link, kKey, kKey, true); },
       link, compactingRefused},
  };
  int testee = 2;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PromptRecorder prompts;
    EXPECT_FALSE(c.run());
    EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"Project \"" + c.named + "\"\n" + c.refused});
    EXPECT_TRUE(fs::equivalent(path, link));
    EXPECT_EQ(open.GetPassword(), kKey);
    const std::string id = "P00" + std::to_string(testee++);
    EXPECT_TRUE(open.WriteTestee(NewTestee(id), CUserRecord(), nullptr, false, false));
    EXPECT_EQ(Query(link, kKey, "SELECT count(*) FROM Testee;"), std::to_string(testee - 1) + "\n");
  }
  fs::remove(link);
  PromptRecorder prompts;
  ASSERT_TRUE(CQelProject::ChangeProjectPassword(path, kKey, "new", true));
  EXPECT_EQ(open.GetPassword(), "new");
  EXPECT_TRUE(open.WriteTestee(NewTestee("P100"), CUserRecord(), nullptr, false, false));
  EXPECT_EQ(Query(path, "new", "SELECT count(*) FROM Testee;"), std::to_string(testee) + "\n");
}

// The plain project is never changed by its conversion: a conversion into
// the plain file itself, however its path is spelled, is refused in words
// and the file stays byte for byte.
TEST_F(OpenProjectKeptTest, APlainProjectIsNotConvertedIntoItselfHoweverItsPathIsSpelled) {
  const std::string path = dir_.File("Open.qep");  // as the spellings name it
  fs::create_directory(dir_.Path() / "sub");
  MakeProject(path, nullptr, "P001");
  const std::string before = Query(path, "", ".dump");
  const CUserRecord user = TestUser("jdoe");
  SignedIn session(user);
  for (const Spelling& spelling : kSpellings) {
    SCOPED_TRACE(spelling.name);
    const std::string target = spelling.path(dir_.Path(), path);
    PromptRecorder prompts;
    EXPECT_FALSE(CQelProject::ConvertToCfr(path, target, "", ""));
    EXPECT_EQ(prompts.ShownTexts(), std::vector<std::string>{"Project \"" + path +
                                                             "\"\ncannot be converted into itself: the plain project "
                                                             "is never changed.\nChoose another file for the CFR "
                                                             "compliant project."});
    EXPECT_EQ(Query(path, "", ".dump"), before);
    if (fs::path(target).filename() != "Open.qep") fs::remove(target);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), {}), 2);
}

}  // namespace
}  // namespace test

}  // namespace qel
