// A project that another workstation keeps busy for a whole minute: the
// program waits no longer than its lock wait before it asks; a Retry while
// the project is still busy asks again after another lock wait; the
// operator may take as long as needed, and the run is stored whole once
// the other workstation has let go and the operator answers Retry.
#include <chrono>
#include <thread>

#include "project/RunStoreRetry.h"
#include "project/tests/BusyProjectSupport.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

using namespace std::chrono_literals;

TEST(BusyProjectForAMinute, TheRunIsKeptUntilTheOperatorRetriesAfterTheOtherWorkstationLetGo) {
  if (!HaveProgram("sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
  TempFolder dir;
  SharedProject project(dir.File("Audited.qep"), true);
  OtherWorkstation other(project.Path(), OtherWorkstation::Lock::kExclusive);
  const auto aMinuteOn = std::chrono::steady_clock::now() + 60s;
  std::vector<bool> heldAtQuestion;
  ScriptedOperator op([&](const ScriptedOperator::Seen&, int index) {
    heldAtQuestion.push_back(!other.HasLetGo());
    // The first Retry comes while the project is still busy. The operator
    // takes her time over the second question: the other workstation lets
    // go a minute after it took the lock, and she answers Retry after that.
    if (index == 1) {
      std::this_thread::sleep_until(aMinuteOn);
      other.LetGo();
      other.WaitUntilLetGo();
    }
    return kAnswerRetry;
  });
  ASSERT_TRUE(project.StoreRun());
  other.LetGo();
  EXPECT_TRUE(other.WaitUntilLetGo());
  const std::string busy = RunStoreQuestion(StoreOutcome::kBusy, project.Path());
  EXPECT_EQ(op.Texts(), (std::vector<std::string>{busy, busy}));
  EXPECT_EQ(heldAtQuestion, (std::vector<bool>{true, true})) << "each question came while the project was busy";
  EXPECT_EQ(project.StoredRun(), SharedProject::WholeRun());
  EXPECT_TRUE(project.CacheHoldsTheRun());
  EXPECT_TRUE(project.Project().IsUser("jdoe"));
}

}  // namespace
}  // namespace test
}  // namespace qel
