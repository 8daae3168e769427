// The series walk of the sustained-attention plug-ins (QelSAO2, QelSAD) as
// the program loads them: of a part's complete series the first 250 are
// walked, and the number of series, the mean and SD of their completion
// times and the Z-scores are over those; the trials of every complete
// series stay in the trial count. Every stored trial is a hit of 500 ms,
// except in the series after the 250th, whose hits take 900 ms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/qel/TaskEntry.h"
#include "tasks/tests/support/LoadedTask.h"
#include "tasks/tests/support/RunExpectations.h"

namespace qel {

namespace {

using test::LoadedTask;
using test::StoredTrial;

constexpr int kSeriesLength = 12;

struct WalkCase {
  const char* task;
  const char* suffix;  // of the variable codes: "_s2"
  int series;          // complete series stored
  int walked;          // complete series walked
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.task << " " << c.series << " series"; }

class SeriesWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(SeriesWalkTest, AtMost250SeriesAreWalked) {
  const WalkCase& c = GetParam();
  LoadedTask t(c.task);
  ASSERT_TRUE(t.Loaded());
  ASSERT_TRUE(t.Setup(1, 0));
  ASSERT_EQ(t.m_library.seriesLength, static_cast<uint32_t>(kSeriesLength));
  std::vector<StoredTrial> trials;
  for (int i = 0; i < c.series * kSeriesLength; ++i) {
    trials.push_back(StoredTrial{kCatHit, kCatHit, i / kSeriesLength < 250 ? 500 : 900});
  }
  test::StoreTrials(t, 0, trials);
  const std::string s = c.suffix;
  test::AddNorms(t, {{"ZTser" + s, {5.0, 0.5}}});
  ASSERT_GT(test::ComputeVariables(t, false, &test::kTestee), 0);

  EXPECT_EQ(t.m_runData->resultWord, c.walked);
  const std::string n = "Ntrl" + s, k = "Nser" + s, mean = "Tser" + s, sd = "Sser" + s, z = "ZTser" + s;
  test::ExpectValues(t, {{n.c_str(), static_cast<double>(c.series * kSeriesLength)},
                         {k.c_str(), static_cast<double>(c.walked)},
                         {mean.c_str(), 6.0},
                         {sd.c_str(), 0.0},
                         {z.c_str(), (6.0 - 5.0) / 0.5}});
}

INSTANTIATE_TEST_SUITE_P(Walk, SeriesWalkTest,
                         testing::Values(WalkCase{"SAO2", "_s2", 249, 249}, WalkCase{"SAO2", "_s2", 250, 250},
                                         WalkCase{"SAO2", "_s2", 251, 250}, WalkCase{"SAO2", "_s2", 500, 250},
                                         WalkCase{"SAD", "_sd", 251, 250}, WalkCase{"SAD", "_sd", 500, 250}),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.task) + "_" + std::to_string(info.param.series);
                         });

}  // namespace

}  // namespace qel
