// A finished run (or a rebuilt score) stored into a project that another
// workstation keeps busy past the lock wait, or replaces by compacting it
// in place: the operator is told why in plain words and asked "Retry or
// Discard?"; Retry stores the run whole (in the new file when the file was
// replaced), Discard stores nothing and is told. The other workstation is a process of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "project/RunStoreRetry.h"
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

// The other workstation holds the lock (or goes on reading) past the lock
// wait: the first store finds the project busy; the operator answers Retry
// at once, while it is still busy, and the other workstation lets go once
// that store has the file open: it waits for the lock and stores.
TEST_F(BusyProject, ARunFindingTheProjectBusyIsStoredWholeOnRetry) {
  struct Case {
    const char* what;
    bool cfr;
    Lock lock;
  } cases[] = {
      {"plain, others still read", false, Lock::kImmediate},         {"plain, nobody reads", false, Lock::kExclusive},
      {"audited, others still read", true, Lock::kImmediate},        {"audited, nobody reads", true, Lock::kExclusive},
      {"audited, another program loading it", true, Lock::kReading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedProject project(dir_.File(std::string(c.cfr ? "Audited" : "Plain") + std::to_string(&c - cases) + ".qep"),
                          c.cfr);
    OtherWorkstation other(project.Path(), c.lock);
    bool heldAtQuestion = false;
    ScriptedOperator op([&](const ScriptedOperator::Seen&, int) {
      heldAtQuestion = !other.HasLetGo();
      other.LetGoOnceOpenedHere();
      return kAnswerRetry;
    });
    ASSERT_TRUE(project.StoreRun());
    other.LetGo();
    EXPECT_TRUE(other.WaitUntilLetGo());
    ASSERT_EQ(op.Shown().size(), 1u) << "no other message: " << testing::PrintToString(op.Texts());
    EXPECT_EQ(op.Shown()[0].text, RunStoreQuestion(StoreOutcome::kBusy, project.Path()));
    EXPECT_EQ(op.Shown()[0].style, kPromptRetryDiscard | kPromptIconWarning);
    EXPECT_TRUE(heldAtQuestion) << "the operator was asked while the project was busy";
    EXPECT_EQ(project.StoredRun(), SharedProject::WholeRun());
    EXPECT_TRUE(project.CacheHoldsTheRun());
  }
}

TEST_F(BusyProject, ADiscardedRunStoresNothingAndIsTold) {
  SharedProject project(dir_.File("Audited.qep"), true);
  OtherWorkstation other(project.Path(), Lock::kImmediate);
  ScriptedOperator op([](const ScriptedOperator::Seen&, int index) { return index == 0 ? kAnswerCancel : kAnswerOk; });
  EXPECT_FALSE(project.StoreRun());
  other.LetGo();
  EXPECT_TRUE(other.WaitUntilLetGo());
  EXPECT_EQ(op.Texts(), (std::vector<std::string>{RunStoreQuestion(StoreOutcome::kBusy, project.Path()),
                                                  RunDiscardedText(project.Path())}));
  EXPECT_EQ(op.Shown()[1].style, kPromptOk | kPromptIconInfo);
  EXPECT_EQ(project.StoredRun(), "");
  EXPECT_EQ(RunSqlShell("sqlite3", project.Path(), "SELECT count(*) FROM Users WHERE Id = 'jdoe';").output, "0\n");
  EXPECT_FALSE(project.CacheHoldsTheRun());
  EXPECT_FALSE(project.Project().IsUser("jdoe"));
}

// Compacting in place puts a new file at the project's path while a store
// waits for the lock: the store's connection holds the old file, which can
// no longer be written ("attempt to write a readonly database"). Retry
// stores the run in the new file. So it is too when something here had a
// look at the file first (as a check of a file's first bytes before a
// connection does): the other workstation puts its copy in place as soon as
// it sees the file open here, and the store, opening the new file, still
// waits for the lock and meets a replaced file.
TEST_F(BusyProject, ARunStoredWhileTheProjectIsCompactedInPlaceGoesIntoTheNewFile) {
  for (const bool cfr : {false, true}) {
    for (const bool lookFirst : {false, true}) {
      SCOPED_TRACE(std::string(cfr ? "audited" : "plain") + (lookFirst ? ", looked at first" : ""));
      SharedProject project(dir_.File(std::string(cfr ? "Audited" : "Plain") + (lookFirst ? "Looked" : "") + ".qep"),
                            cfr);
      const ino_t before = FileId(project.Path());
      OtherWorkstation other(project.Path(), Lock::kImmediate, OtherWorkstation::Replace::kOnceOpenedHere);
      bool freeAtRetry = false;
      ScriptedOperator op([&](const ScriptedOperator::Seen&, int) {
        other.LetGo();
        freeAtRetry = other.WaitUntilLetGo();
        return kAnswerRetry;
      });
      if (lookFirst) {
        const int look = ::open(project.Path().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(look, 0);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (FileId(project.Path()) == before && std::chrono::steady_clock::now() < limit) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(look);
        ASSERT_NE(FileId(project.Path()), before) << "the look was not seen";
      }
      ASSERT_TRUE(project.StoreRun());
      other.LetGo();
      EXPECT_TRUE(other.WaitUntilLetGo());
      EXPECT_TRUE(freeAtRetry);
      ASSERT_NE(FileId(project.Path()), before) << "the file was not replaced";
      EXPECT_EQ(op.Texts(), (std::vector<std::string>{RunStoreQuestion(StoreOutcome::kReplaced, project.Path())}));
      EXPECT_EQ(project.StoredRun(), SharedProject::WholeRun());
      EXPECT_TRUE(project.CacheHoldsTheRun());
    }
  }
}

// A store that fails for another reason keeps the run too: its reason is
// reported, then the same question, and Retry stores it once the cause is gone.
TEST_F(BusyProject, ARunThatCannotBeStoredForAnotherReasonIsKeptToo) {
  SharedProject project(dir_.File("Plain.qep"), false);
  const std::string moved = dir_.File("Elsewhere.qep");
  std::filesystem::rename(project.Path(), moved);
  ScriptedOperator op([&](const ScriptedOperator::Seen& seen, int) {
    if (seen.style == (kPromptRetryDiscard | kPromptIconWarning)) std::filesystem::rename(moved, project.Path());
    return kAnswerRetry;
  });
  ASSERT_TRUE(project.StoreRun());
  const std::vector<std::string> texts = op.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], project.Path() + "\r\nFILE NOT FOUND!");
  EXPECT_EQ(texts[1], RunStoreQuestion(StoreOutcome::kFailed, project.Path()));
  EXPECT_EQ(project.StoredRun(), SharedProject::WholeRun());
}

// "Build score" on a shared project: the rebuilt score finding the project
// busy is stored on Retry once the other workstation has let go; on Discard
// the project keeps the score saved before.
TEST_F(BusyProject, ARebuiltScoreFindingTheProjectBusyIsStoredOnRetryOrDiscardedAsAFinishedRunIs) {
  struct Case {
    const char* what;
    bool cfr;
    int answer;
  } cases[] = {
      {"plain, Retry", false, kAnswerRetry},
      {"audited, Retry", true, kAnswerRetry},
      {"audited, Discard", true, kAnswerCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedProject project(dir_.File("Rebuilt" + std::to_string(&c - cases) + ".qep"), c.cfr);
    ASSERT_TRUE(project.StoreRun());
    OtherWorkstation other(project.Path(), Lock::kImmediate);
    bool heldAtQuestion = false;
    ScriptedOperator op([&](const ScriptedOperator::Seen&, int index) {
      if (index != 0) return static_cast<int>(kAnswerOk);
      heldAtQuestion = !other.HasLetGo();
      if (c.answer == kAnswerRetry) other.LetGoOnceOpenedHere();
      return c.answer;
    });
    EXPECT_EQ(project.StoreRebuiltScore(), c.answer == kAnswerRetry);
    other.LetGo();
    EXPECT_TRUE(other.WaitUntilLetGo());
    std::vector<std::string> told{RunStoreQuestion(StoreOutcome::kBusy, project.Path(), StoredWork::kRebuiltScore)};
    if (c.answer == kAnswerCancel) told.push_back(RunDiscardedText(project.Path(), StoredWork::kRebuiltScore));
    EXPECT_EQ(op.Texts(), told) << "no other message";
    EXPECT_TRUE(heldAtQuestion) << "the operator was asked while the project was busy";
    EXPECT_EQ(project.StoredRun(),
              SharedProject::WholeRun(c.answer == kAnswerRetry ? SharedProject::kRebuiltValue : kSharedSeed));
  }
}

TEST(RunStoreRetry, TheQuestionNamesTheProjectAndSaysWhyInPlainWords) {
  const std::string path = "/data/Study.qep";
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kBusy, path),
            "The project \"/data/Study.qep\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The run is not stored yet. Retry stores it when the project is free; Discard throws it away.\r\n\r\n"
            "Retry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kReplaced, path),
            "The project \"/data/Study.qep\" was replaced while the run was being stored: another workstation "
            "compacted or copied it.\r\n\r\nThe run is not stored yet. Retry stores it in the project file that is "
            "there now; Discard throws it away.\r\n\r\nRetry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kFailed, path),
            "The run could not be stored in the project \"/data/Study.qep\".\r\n\r\nThe run is not stored yet. Retry "
            "stores it again; Discard throws it away.\r\n\r\nRetry or Discard?");
  EXPECT_EQ(RunDiscardedText(path),
            "The run was discarded: nothing of it was stored in the project \"/data/Study.qep\".");
  // A rebuilt score.
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kReplaced, path, StoredWork::kRebuiltScore),
            "The project \"/data/Study.qep\" was replaced while the rebuilt score was being stored: another "
            "workstation compacted or copied it.\r\n\r\nThe rebuilt score is not stored yet. Retry stores it in the "
            "project file that is there now; Discard throws it away and keeps the score saved before.\r\n\r\n"
            "Retry or Discard?");
  EXPECT_EQ(RunDiscardedText(path, StoredWork::kRebuiltScore),
            "The rebuilt score was discarded: the project \"/data/Study.qep\" keeps the score saved before.");
  // Nobody to ask.
  EXPECT_EQ(RunNotStoredText(StoreOutcome::kBusy, path),
            "The project \"/data/Study.qep\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The run is not stored: nobody can be asked to retry or discard it, so it is not tried again.");
  EXPECT_EQ(RunNotStoredText(StoreOutcome::kFailed, path, StoredWork::kRebuiltScore),
            "The rebuilt score could not be stored in the project \"/data/Study.qep\".\r\n\r\n"
            "The rebuilt score is not stored: nobody can be asked to retry or discard it, so it is not tried again.");
}

TEST(RunStoreRetry, AnOperatorsSaveIsAskedAboutWithWhatItIsAndWhereItStays) {
  const std::string path = "/data/Study.qep";
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kBusy, path, StoredWork::kTestee),
            "The project \"/data/Study.qep\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The testee is not stored yet. Retry stores it when the project is free; Discard stores nothing and the "
            "dialog keeps what was typed.\r\n\r\nRetry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kReplaced, path, StoredWork::kTesteeCode),
            "The project \"/data/Study.qep\" was replaced while the testee code was being stored: another "
            "workstation compacted or copied it.\r\n\r\nThe testee code is not stored yet. Retry stores it in the "
            "project file that is there now; Discard stores nothing and the dialog keeps what was typed.\r\n\r\n"
            "Retry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kBusy, path, StoredWork::kModel),
            "The project \"/data/Study.qep\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The model is not stored yet. Retry stores it when the project is free; Discard stores nothing and the "
            "model stays in the model editor.\r\n\r\nRetry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kBusy, path, StoredWork::kProjectUser),
            "The project \"/data/Study.qep\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The user is not stored yet. Retry stores it when the project is free; Discard stores nothing: the user "
            "is not added to the project.\r\n\r\nRetry or Discard?");
  EXPECT_EQ(RunStoreQuestion(StoreOutcome::kReplaced, "/var/lib/qel/Qel.qeu", StoredWork::kListedUser),
            "The users list \"/var/lib/qel/Qel.qeu\" was replaced while the user was being stored: another "
            "workstation compacted or copied it.\r\n\r\nThe user is not stored yet. Retry stores it in the users "
            "list file that is there now; Discard stores nothing: the users list stays as it was.\r\n\r\n"
            "Retry or Discard?");
  EXPECT_EQ(RunNotStoredText(StoreOutcome::kBusy, "/var/lib/qel/Qel.qeu", StoredWork::kListedUser),
            "The users list \"/var/lib/qel/Qel.qeu\" is busy: another workstation is reading or writing it.\r\n\r\n"
            "The user is not stored: nobody can be asked to retry or discard it, so it is not tried again.");
  // The question said where it stays: nothing more is told on Discard.
  for (const StoredWork work : {StoredWork::kTestee, StoredWork::kTesteeCode, StoredWork::kModel,
                                StoredWork::kProjectUser, StoredWork::kListedUser}) {
    EXPECT_EQ(RunDiscardedText(path, work), "");
  }
}

// An operator's save that failed for a reason of its own was told that
// reason by the file's layer: it is not asked about, nor tried again.
TEST(RunStoreRetry, AnOperatorsSaveThatFailedOtherwiseIsNotAskedAbout) {
  int attempts = 0;
  ScriptedOperator op([](const ScriptedOperator::Seen&, int) { return kAnswerRetry; });
  EXPECT_EQ(StoreRunUntilStoredOrDiscarded(
                "/p.qep",
                [&] {
                  ++attempts;
                  return StoreOutcome::kFailed;
                },
                StoredWork::kTestee),
            StoreResult::kNotStored);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(op.Texts().empty());
}

// Only Discard gives the run up: any other answer (a box closed without a
// choice among them) tries again.
TEST(RunStoreRetry, EveryAnswerButDiscardTriesAgain) {
  const std::vector<StoreOutcome> outcomes{StoreOutcome::kBusy, StoreOutcome::kReplaced, StoreOutcome::kFailed,
                                           StoreOutcome::kStored};
  size_t attempts = 0;
  std::vector<int> answers{kAnswerRetry, kAnswerOk, kAnswerNo};
  ScriptedOperator op([&](const ScriptedOperator::Seen&, int index) { return answers[static_cast<size_t>(index)]; });
  EXPECT_EQ(StoreRunUntilStoredOrDiscarded("/p.qep", [&] { return outcomes[attempts++]; }), StoreResult::kStored);
  EXPECT_EQ(attempts, 4u);
  EXPECT_EQ(op.Texts(), (std::vector<std::string>{RunStoreQuestion(StoreOutcome::kBusy, "/p.qep"),
                                                  RunStoreQuestion(StoreOutcome::kReplaced, "/p.qep"),
                                                  RunStoreQuestion(StoreOutcome::kFailed, "/p.qep")}));

  attempts = 0;
  ScriptedOperator discards([](const ScriptedOperator::Seen&, int) { return kAnswerCancel; });
  EXPECT_EQ(StoreRunUntilStoredOrDiscarded("/p.qep",
                                           [&] {
                                             ++attempts;
                                             return StoreOutcome::kBusy;
                                           }),
            StoreResult::kDiscarded);
  EXPECT_EQ(attempts, 1u);
  EXPECT_EQ(discards.Texts().back(), RunDiscardedText("/p.qep"));
}

// With no handler installed nobody can answer (every question would get its
// default, Retry): a store that fails is reported as not stored and not
// tried again, and the caller still holds the work. A store that failed
// for ever would otherwise be tried for ever; here the third attempt would
// store.
TEST(RunStoreRetry, WithNobodyToAskAFailedStoreIsReportedAndNotTriedAgain) {
  const PromptHandler previous = SetPromptHandler(nullptr);
  for (const StoreOutcome outcome : {StoreOutcome::kBusy, StoreOutcome::kReplaced, StoreOutcome::kFailed}) {
    for (const StoredWork work : {StoredWork::kRun, StoredWork::kRebuiltScore}) {
      SCOPED_TRACE(RunNotStoredText(outcome, "/p.qep", work));
      int attempts = 0;
      testing::internal::CaptureStderr();
      const StoreResult result = StoreRunUntilStoredOrDiscarded(
          "/p.qep", [&] { return ++attempts < 3 ? outcome : StoreOutcome::kStored; }, work);
      const std::string reported = testing::internal::GetCapturedStderr();
      EXPECT_EQ(result, StoreResult::kNotStored);
      EXPECT_EQ(attempts, 1);
      EXPECT_EQ(reported, "Qel: " + RunNotStoredText(outcome, "/p.qep", work) + "\n");
    }
  }
  SetPromptHandler(previous);
}

}  // namespace
}  // namespace test
}  // namespace qel
