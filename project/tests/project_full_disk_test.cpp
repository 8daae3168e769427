// A project on a disk that is full (a file system of its own, filled but
// for the room asked for; or a file-size limit where none can be mounted):
// every save of the operator's, a finished run, compacting, a new password
// and a conversion tell the operator in the words of the exports that the
// disk is full, naming the file, and leave every file as it was. A run
// keeps its question: Retry stores it once there is room, Discard stores
// nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/FileErrorText.h"
#include "db/cfr/CfrRecordsets.h"
#include "db/tests/support/PlainProjectRows.h"
#include "project/tests/BusyProjectSupport.h"
#include "project/users/WorkstationUsers.h"
#include "tests/support/common/FullDisk.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

namespace fs = std::filesystem;

// The names and bytes of every file of the folder.
std::string FolderBytes(const fs::path& folder) {
  std::string all;
  for (const auto& entry : fs::directory_iterator(folder)) {
    all += entry.path().filename().string() + "=" + Slurp(entry.path().string()) + "\n";
  }
  return all;
}

// What the action gave and what the operator was told, one text to a line.
std::string Seen(bool done, const std::vector<std::string>& texts) {
  std::string seen = done ? "done" : "not done";
  for (const std::string& text : texts) seen += "\n[" + text + "]";
  return seen;
}

// The buttons of a message's style.
constexpr unsigned kButtons = 0xf;

// The program's logged-in user for one test.
class LoggedIn {
 public:
  explicit LoggedIn(const CUserRecord& user) { CQelProject::SetLoggedUser(&user); }
  ~LoggedIn() { CQelProject::SetLoggedUser(nullptr); }
};

class ProjectFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    if (disk_.GetKind() == FullDisk::Kind::kFileSizeLimit) {
      std::cout << "No file system of its own (" << disk_.WhyNotMounted() << "): a file-size limit stands in\n";
    }
  }

  // The words of the exports for a file that could not be written.
  std::string Full(const std::string& path, bool existed) const {
    return FileNotWrittenText(path, disk_.FullError(), existed);
  }

  // A folder of its own on the disk.
  fs::path Folder(const std::string& name) {
    const fs::path folder = disk_.Folder() / name;
    fs::create_directory(folder);
    return folder;
  }

  FullDisk disk_{8u << 20};
};

// Each save of the operator's into a project of either format, and a user
// written to the workstation users list, on a disk without room: one
// message, the words of the exports naming the file; nothing stored.
TEST_F(ProjectFullDiskTest, EveryOperatorsSaveOnAFullDiskIsToldInWordsAndStoresNothing) {
  for (const bool cfr : {false, true}) {
    SharedProject project(disk_.File(cfr ? "Audited.qep" : "Plain.qep"), cfr);
    for (const OperatorSave& save : OperatorSaves()) {
      if (save.cfrOnly && !cfr) continue;
      SCOPED_TRACE(std::string(save.what) + (cfr ? ", audited" : ", plain"));
      const std::string before = Slurp(project.Path());
      const std::string seen = disk_.RunWithRoom(0, [&] {
        ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
        const bool saved = save.save(project.Project());
        return Seen(saved, op.Texts());
      });
      EXPECT_EQ(seen, Seen(false, {Full(project.Path(), true)}));
      EXPECT_EQ(RunSqlShell("sqlite3", project.Path(), save.count(cfr)).output, "0\n");
      EXPECT_TRUE(Slurp(project.Path()) == before);
    }
  }

  const std::string users = disk_.File("Qel.qeu");
  ASSERT_TRUE(CreateUsers(users, nullptr, false));
  const std::string seen = disk_.RunWithRoom(0, [&] {
    ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
    DbErrorKind failure = DbErrorKind::kOther;
    const bool saved = SaveUserToDatabase(users, TestUser("kim"), true, "admin", std::string(), &failure);
    return Seen(saved, op.Texts());
  });
  EXPECT_EQ(seen, Seen(false, {Full(users, true)}));
  EXPECT_EQ(RunSqlShell("sqlite3", users, "SELECT count(*) FROM Users;").output, "0\n");
}

// A finished run stored on a disk without room: told in words, then the
// run's question. Discard stores nothing and says so; Retry, once the
// operator has made room, stores the run whole.
TEST_F(ProjectFullDiskTest, ARunStoredOnAFullDiskIsToldInWordsAndKeepsItsRetryOrDiscardQuestion) {
  for (const bool cfr : {false, true}) {
    for (const bool retry : {false, true}) {
      SCOPED_TRACE(std::string(cfr ? "audited" : "plain") + (retry ? ", Retry" : ", Discard"));
      SharedProject project(disk_.File(std::string(cfr ? "Audited" : "Plain") + (retry ? "R" : "D") + ".qep"), cfr);
      const std::string seen = disk_.RunWithRoom(0, [&] {
        ScriptedOperator op([&](const ScriptedOperator::Seen& seen, int) {
          if ((seen.style & kButtons) != kPromptRetryDiscard) return kAnswerOk;
          if (!retry) return kAnswerCancel;
          disk_.MakeRoom();
          return kAnswerRetry;
        });
        const bool stored = project.StoreRun();
        return Seen(stored, op.Texts());
      });
      std::vector<std::string> told = {Full(project.Path(), true),
                                       RunStoreQuestion(StoreOutcome::kFailed, project.Path(), StoredWork::kRun)};
      if (!retry) told.push_back(RunDiscardedText(project.Path(), StoredWork::kRun));
      EXPECT_EQ(seen, Seen(retry, told));
      EXPECT_EQ(project.StoredRun(), retry ? SharedProject::WholeRun() : "");
    }
  }
}

// Compacting (into a new file, over another file, in place with a new
// password), a new password and a new project on a disk without room: told
// in words, naming the file that could not be written; the project and
// every file beside it are as they were.
TEST_F(ProjectFullDiskTest, CompactingANewPasswordOrANewProjectOnAFullDiskIsToldInWordsAndLeavesEveryFile) {
  const struct {
    const char* what;
    const char* target;  // the file written, in the case's folder
    bool existed;
    std::function<bool(const std::string& project, const std::string& target)> run;
  } kCases[] = {
      {"compacted into a new file", "Copy.qep", false,
       [](const std::string& p, const std::string& t) { return CQelProject::CompactProject(p, t, "", "new", true); }},
      {"compacted over another file", "Other.qep", true,
       [](const std::string& p, const std::string& t) { return CQelProject::CompactProject(p, t, "", "", true); }},
      {"compacted in place with a new password", "Clinic.qep", true,
       [](const std::string& p, const std::string& t) { return CQelProject::CompactProject(p, t, "", "new", true); }},
      {"given a new password", "Clinic.qep", true,
       [](const std::string& p, const std::string&) { return CQelProject::ChangeProjectPassword(p, "", "new", true); }},
      {"a new project", "New.qep", false,
       [](const std::string&, const std::string& t) {
         return CQelProject::CreateProject(t, "Clinic", "", "new", true, true);
       }},
      {"a new project over another file", "Other.qep", true,
       [](const std::string&, const std::string& t) {
         return CQelProject::CreateProject(t, "Clinic", "", nullptr, true, true);
       }},
  };
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = Folder("case" + std::to_string(n++));
    const std::string path = (folder / "Clinic.qep").string();
    {
      SharedProject project(path, false);
      ASSERT_TRUE(project.StoreRun());
    }
    const std::string target = (folder / c.target).string();
    if (c.existed && target != path) {
      ASSERT_TRUE(CProjectDbPlain::CreateProjectFile(target, "Other", "", nullptr, true, false));
    }
    const std::string before = FolderBytes(folder);
    const std::string seen = disk_.RunWithRoom(8192, [&] {
      ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
      const bool done = c.run(path, target);
      return Seen(done, op.Texts());
    });
    EXPECT_EQ(seen, Seen(false, {Full(target, c.existed)}));
    EXPECT_TRUE(FolderBytes(folder) == before);
  }
}

// A plain project converted on a disk without room, failing while the new
// file's tables are made and while the rows are copied into it: told in
// words naming the new file, never with what the failure's clean-up met;
// no file is made and the plain project is as it was.
TEST_F(ProjectFullDiskTest, AConversionOnAFullDiskIsToldInWordsAndMakesNoFile) {
  const CUserRecord user = TestUser("jdoe");
  const fs::path folder = Folder("convert");
  const std::string plain = (folder / "Plain.qep").string();
  {
    SharedProject project(plain, false);
    ASSERT_TRUE(project.StoreRun());
  }
  // Runs enough to fill far more than the room left once the tables are made.
  {
    SqliteConnection db;
    db.Open(plain, "", false);
    db.Execute("BEGIN IMMEDIATE");
    PlainProjectRows rows(db);
    PlainScoreSetRow set;
    set.model = kSharedModel;
    set.task = kSharedTask;
    set.date = QelDateTime::FromDate(2024, 4, 5);
    set.responses = 1000;
    set.respTypes = set.respTimes = set.respCodes = set.procTypes = PackedDWords(std::vector<int32_t>(1000, 7));
    for (int i = 0; i < 100; ++i) {
      set.testee = "M" + std::to_string(1000 + i);
      rows.AddTestee({set.testee, "First", "Surname", QelDateTime::FromDate(1970, 1, 1), 1, 1, ""});
      rows.AddScoreSet(set);
    }
    db.Execute("COMMIT");
  }
  const std::string cfr = (folder / "Audited.qep").string();
  const std::string before = FolderBytes(folder);
  const struct {
    const char* when;
    size_t room;
    bool copying;  // the rows were being copied when the disk was full
  } kCases[] = {{"making the tables", 0, false}, {"copying the rows", 256 * 1024, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.when);
    LoggedIn session(user);
    const std::string seen = disk_.RunWithRoom(c.room, [&] {
      ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
      bool copying = false;
      const bool converted = CQelProject::ConvertToCfr(plain, cfr, "", "", [&](const std::string&, size_t, size_t) {
        copying = true;
        return true;
      });
      return std::string(copying ? "copying\n" : "") + Seen(converted, op.Texts());
    });
    EXPECT_EQ(seen, std::string(c.copying ? "copying\n" : "") + Seen(false, {Full(cfr, false)}));
    EXPECT_TRUE(FolderBytes(folder) == before);
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
