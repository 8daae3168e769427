// What the operator saves into a shared project (a testee, a testee code,
// a model added to it, a user added to it) while another workstation keeps
// the project busy past the lock wait or compacts it in place: the
// operator is asked "Retry or Discard?" in plain words, Retry stores the
// save once the file is free (in the new file when it was replaced),
// Discard stores nothing. The other workstation is a process of its own.
#include <sys/stat.h>

#include "project/tests/BusyProjectSupport.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

using Lock = OtherWorkstation::Lock;

class BusyProject : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  }
  TempFolder dir_;
};

ino_t FileId(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another workstation keeps the project busy past the lock wait (and lets
// go when the operator is asked), or compacts it in place while the save
// waits for the lock: every save of the operator's is asked about in plain
// words, never with the database's raw text, and Retry stores it (in the
// new file when the file was replaced).
TEST_F(BusyProject, AnOperatorsSaveFindingTheProjectBusyOrReplacedIsAskedAboutAndStoredOnRetry) {
  for (const bool cfr : {false, true}) {
    for (const StoreOutcome outcome : {StoreOutcome::kBusy, StoreOutcome::kReplaced}) {
      SharedProject project(
          dir_.File("Saves" + std::to_string(cfr) + std::to_string(static_cast<int>(outcome)) + ".qep"), cfr);
      for (const OperatorSave& save : OperatorSaves()) {
        if (save.cfrOnly && !cfr) continue;
        SCOPED_TRACE(std::string(save.what) + (cfr ? ", audited" : ", plain") +
                     (outcome == StoreOutcome::kBusy ? ", busy" : ", replaced"));
        const ino_t before = FileId(project.Path());
        OtherWorkstation other(project.Path(), Lock::kImmediate,
                               outcome == StoreOutcome::kBusy ? OtherWorkstation::Replace::kNo
                                                              : OtherWorkstation::Replace::kOnceOpenedHere);
        bool freeAtRetry = false;
        ScriptedOperator op([&](const ScriptedOperator::Seen&, int) {
          other.LetGo();
          freeAtRetry = other.WaitUntilLetGo();
          return kAnswerRetry;
        });
        EXPECT_TRUE(save.save(project.Project()));
        other.LetGo();
        EXPECT_TRUE(other.WaitUntilLetGo());
        ASSERT_EQ(op.Shown().size(), 1u) << "no other message: " << testing::PrintToString(op.Texts());
        EXPECT_EQ(op.Shown()[0].text, RunStoreQuestion(outcome, project.Path(), save.work));
        EXPECT_EQ(op.Shown()[0].style, kPromptRetryDiscard | kPromptIconWarning);
        EXPECT_TRUE(freeAtRetry);
        EXPECT_EQ(FileId(project.Path()) != before, outcome == StoreOutcome::kReplaced);
        EXPECT_EQ(RunSqlShell("sqlite3", project.Path(), save.count(cfr)).output, "1\n");
      }
    }
  }
}

// Discard stores nothing and says nothing more (the save stays where it was
// typed); a save the project refuses for a reason of its own is told that
// reason alone, not asked about.
TEST_F(BusyProject, AnOperatorsSaveDiscardedStoresNothingAndARefusalIsNotAskedAbout) {
  for (const bool cfr : {false, true}) {
    SharedProject project(dir_.File(cfr ? "Audited.qep" : "Plain.qep"), cfr);
    for (const OperatorSave& save : OperatorSaves()) {
      if (save.cfrOnly && !cfr) continue;
      SCOPED_TRACE(std::string(save.what) + (cfr ? ", audited" : ", plain"));
      {
        OtherWorkstation other(project.Path(), Lock::kImmediate);
        ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerCancel; });
        EXPECT_FALSE(save.save(project.Project()));
        EXPECT_EQ(op.Texts(),
                  std::vector<std::string>{RunStoreQuestion(StoreOutcome::kBusy, project.Path(), save.work)});
        other.LetGo();
        EXPECT_TRUE(other.WaitUntilLetGo());
        EXPECT_EQ(RunSqlShell("sqlite3", project.Path(), save.count(cfr)).output, "0\n");
      }
      ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
      EXPECT_TRUE(save.save(project.Project()));
      EXPECT_TRUE(op.Texts().empty()) << testing::PrintToString(op.Texts());
    }
    // Each is in the project now: a testee or a code saved again is refused
    // with the project's own words.
    ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
    EXPECT_FALSE(OperatorSaves()[0].save(project.Project()));
    EXPECT_FALSE(OperatorSaves()[1].save(project.Project()));
    ASSERT_EQ(op.Shown().size(), 2u) << testing::PrintToString(op.Texts());
    EXPECT_NE(op.Texts()[0].find("Testee \"T2\" exists in project"), std::string::npos) << op.Texts()[0];
    EXPECT_NE(op.Texts()[1].find("Testee Code \"CTRL\" exists in project"), std::string::npos) << op.Texts()[1];
  }
}

// An audited project keeps who made each change: with nobody logged in an
// operator's save is refused in words, not in silence.
TEST_F(BusyProject, AnAuditedProjectRefusesASaveWithNobodyLoggedInInWords) {
  SharedProject project(dir_.File("Audited.qep"), true);
  for (const OperatorSave& save : OperatorSaves()) {
    SCOPED_TRACE(save.what);
    CQelProject::SetLoggedUser(nullptr);
    ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerOk; });
    EXPECT_FALSE(save.save(project.Project()));
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"Nobody is logged in: the audited project\n\"" + project.Path() +
                                                   "\"\nstores changes only from a logged-in user!"});
    EXPECT_EQ(RunSqlShell("sqlite3", project.Path(), save.count(true)).output, "0\n");
  }
}

}  // namespace
}  // namespace test
}  // namespace qel
