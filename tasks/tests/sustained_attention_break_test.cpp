// The sustained-attention plug-ins (QelSAD, QelSAO2, QelSAA) as the program
// loads them, run by the program's trial state machine without a break
// dialog (a run without a display, as in a window): three anticipations or
// omissions in a row exceed their interruption limit of two, and they
// answer it with their dummy trials. The second list then runs, nothing of
// it is stored, and the trial that broke the limit is given again; no
// skipped record is stored, as no break dialog took a trial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/qel/ModelTask.h"
#include "tasks/tests/support/LoadedTask.h"
#include "tasks/tests/support/ScriptedRun.h"

namespace qel {

namespace {

using test::Answer;
using test::LoadedTask;
using test::ScriptedRun;

struct BreakCase {
  const char* code;
  int32_t rtMs;      // the testee's answer to the three trials: early, or none
  int32_t category;  // what the run engine stores for each of them
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.code << (c.rtMs < 0 ? " omissions" : " anticipations"); }

class SustainedAttentionBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(SustainedAttentionBreakTest, ThreeInARowBringTheDummyTrialsAndTheTrialAgain) {
  const BreakCase& c = GetParam();
  LoadedTask t(c.code);
  ASSERT_TRUE(t.Loaded());
  ASSERT_TRUE(t.Setup(1, 0));
  ASSERT_EQ(t.m_task.w.TaskIntrAfterTrials, 2u);
  ASSERT_EQ(t.m_task.w.TaskIntrContinue, static_cast<uint32_t>(kContinueDummyTrials));
  const uint32_t dummies = t.m_host.secondCount;
  ASSERT_GT(dummies, 0u);
  // A test part of a task that begins with its second list shows it first.
  const bool listFirst = (t.m_task.w.TaskFlags & kTaskFlagSecondListFirst) != 0;
  const size_t first = listFirst ? dummies : 0;  // the first stored trial's showing
  constexpr uint32_t kTrials = 12;
  ASSERT_GE(t.m_host.trialCount, kTrials);
  t.m_host.trialCount = kTrials;

  size_t shown = 0;
  ScriptedRun run(t);
  ASSERT_TRUE(run.RunPart(0, false, [&](const std::string&) {
    const size_t k = shown++;
    if (k >= first && k < first + 3) return Answer{c.rtMs, 1};
    return Answer{450, 1};
  }));

  const std::vector<std::string>& codes = run.Shown();
  ASSERT_EQ(codes.size(), first + 3 + dummies + kTrials);
  const std::vector<std::string> dummyList(codes.begin() + first + 3, codes.begin() + first + 3 + dummies);
  for (size_t i = first; i < first + 3; ++i) EXPECT_EQ(codes[i], codes[first]) << "the trial is given again";
  if (listFirst) {
    EXPECT_EQ(dummyList, std::vector<std::string>(codes.begin(), codes.begin() + dummies)) << "the dummy trials";
  }
  EXPECT_EQ(codes[first + 3 + dummies], codes[first]) << "after the dummy trials the same trial again";

  const uint32_t n = t.m_task.trialCounts[0];
  ASSERT_EQ(n, kTrials + 3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(t.m_runData->category[0][i], c.category) << "record " << i;
  for (uint32_t i = 3; i < n; ++i) {
    const int32_t category = t.m_runData->category[0][i];
    EXPECT_TRUE(category >= kCatHit && category <= kCatMiss) << "record " << i << ": " << category;
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, SustainedAttentionBreakTest,
                         testing::Values(BreakCase{"SAD", -1, kCatOmission}, BreakCase{"SAD", 50, kCatAnticipation},
                                         BreakCase{"SAO2", -1, kCatOmission}, BreakCase{"SAO2", 50, kCatAnticipation},
                                         BreakCase{"SAA", 50, kCatAnticipation}),
                         [](const testing::TestParamInfo<BreakCase>& info) {
                           return std::string(info.param.code) + (info.param.rtMs < 0 ? "Omissions" : "Anticipations");
                         });

}  // namespace

}  // namespace qel
