#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "scores/ResponseSequence.h"

namespace qel {
namespace {

constexpr int32_t kLeftDown = 0x5, kLeftUp = 0x4, kRightDown = 0xA, kRightUp = 0x8;

struct Event {
  int32_t at;
  int32_t word;
};

class Sequence : public ::testing::Test {
 protected:
  void SetUp() override {
    m_task.TaskParam[1] = 20;
    m_task.TaskParam[2] = 60;
  }
  void Part(int p, const std::vector<Event>& events) {
    int32_t before = 0;
    int i = 0;
    for (const Event& e : events) {
      m_runData->category[p][i] = e.word;
      m_runData->reactionTime[p][i] = e.at - before;
      before = e.at;
      ++i;
    }
    m_task.trialCounts[p] = static_cast<uint32_t>(events.size());
  }
  CExpModelTask m_task;
  std::unique_ptr<CTaskRunData> m_runData = std::make_unique<CTaskRunData>();
};

TEST_F(Sequence, LengthWindowAndTitle) {
  struct Case {
    int32_t end;
    int total, maximum;
  };
  const Case cases[] = {{12345, 12345, 13}, {60000, 60000, 20}, {999, 999, 1}};
  for (const Case& c : cases) {
    Part(0, {{100, kLeftDown}, {200, kLeftUp}, {c.end, kLeftDown}});
    Part(1, {{50, kRightDown}, {90, kRightUp}});
    Part(2, {{70, kLeftDown}, {80, kLeftUp}});
    Part(3, {{80, kRightDown}, {95, kRightUp}});
    CResponseSequence s(&m_task, m_runData.get());
    EXPECT_EQ(s.TotalLength(), c.total);
    EXPECT_EQ(s.Maximum(), c.maximum);
    EXPECT_EQ(s.To(), c.maximum);
    EXPECT_EQ(s.FirstTap(), 50);
    EXPECT_EQ(s.Title(), "Total length = " + std::to_string(c.total) + "ms, First tap = 50ms");
  }
}

TEST_F(Sequence, FromStaysBelowToAndToWithinTheMaximum) {
  Part(0, {{100, kLeftDown}, {3000, kLeftUp}});
  CResponseSequence s(&m_task, m_runData.get());
  ASSERT_EQ(s.To(), 3);
  EXPECT_TRUE(s.StepFrom(-1));
  EXPECT_TRUE(s.StepFrom(-1));
  EXPECT_FALSE(s.StepFrom(-1));  // From stops at 2 with To 3
  EXPECT_EQ(s.From(), 2);
  EXPECT_FALSE(s.StepTo(1));   // To cannot fall to From
  EXPECT_FALSE(s.StepTo(-1));  // nor rise above the maximum
  EXPECT_TRUE(s.StepFrom(1));
  EXPECT_TRUE(s.StepTo(1));
  EXPECT_EQ(s.Window(), 1);
  EXPECT_EQ(SequenceX(1500, 10, 100, 1, 2), 60);
  EXPECT_EQ(SequenceX(1500, 10, 100, 2, 2), 10);  // no time scale: no division by zero
}

TEST_F(Sequence, OneHandPartsAndCriteria) {
  Part(0, {{0, kLeftDown},
           {50, kLeftUp},
           {60, kRightDown},
           {90, kRightUp},
           {200, kLeftDown},
           {250, kLeftUp},
           {400, kLeftDown},
           {450, kLeftUp}});
  Part(1, {{0, kRightDown}, {50, kRightUp}, {300, kRightDown}, {350, kRightUp}});
  // Part 3: the hands in turn; the right tap overlaps the left one by 10 of 100 ms (10 %).
  Part(2, {{0, kLeftDown}, {100, kLeftUp}, {90, kRightDown}, {190, kRightUp}, {300, kLeftDown}, {400, kLeftUp}});
  // Part 4: together; the overlaps are 50 % and 90 %.
  Part(3, {{0, kLeftDown},
           {50, kRightDown},
           {100, kLeftUp},
           {150, kRightUp},
           {300, kLeftDown},
           {310, kRightDown},
           {400, kLeftUp},
           {410, kRightUp},
           {700, kLeftDown},
           {710, kRightDown},
           {800, kLeftUp},
           {810, kRightUp}});
  CResponseSequence s(&m_task, m_runData.get());
  // Part 1: every right-key interval is invalid; N counts the left ones less one.
  ASSERT_EQ(s.Key(0, 1).GetCount(), 1);
  EXPECT_FALSE(s.Key(0, 1).IsValid(0));
  EXPECT_EQ(s.ValidTaps(0), 2);
  EXPECT_FALSE(s.Key(1, 0).GetCount() > 0 && s.Key(1, 0).IsValid(0));
  EXPECT_EQ(s.ValidTaps(1), 1);
  // Criteria off (0 %): any overlap invalidates in part 3; in part 4 every tap has exactly one partner.
  EXPECT_EQ(s.AllowOverlap(), 0);
  EXPECT_EQ(s.ValidTaps(2), 0);  // only the tap at 300 is valid: one tap, N 0
  EXPECT_EQ(s.ValidTaps(3), 2);
  // Criteria on: 20 % allowed in part 3, 60 % demanded in part 4.
  s.RebuildBimanual(true);
  EXPECT_EQ(s.AllowOverlap(), 20);
  EXPECT_EQ(s.DemandOverlap(), 60);
  EXPECT_EQ(s.ValidTaps(2), 2);
  EXPECT_EQ(s.ValidTaps(3), 1);  // the 50 % span no longer counts
}

// A text width of 7 pixels a character, a space 4.
int FixedWidth(const std::string& text) { return text == " " ? 4 : 7 * static_cast<int>(text.size()); }

TEST(SequenceLabels, KeptWhenTheyStartASpacePastTheLastKept) {
  struct Case {
    const char* what;
    std::vector<int> lefts;  // each label 20 wide
    std::vector<int> kept;
  } const cases[] = {
      {"apart", {0, 30, 60}, {0, 30, 60}},
      {"touching a space away", {0, 24, 48}, {0, 24, 48}},
      {"running together", {0, 10, 20, 30, 40, 50}, {0, 30}},
      {"the first in the band is kept, one before the band is not drawn", {-25, -5, 5, 100}, {-5, 100}},
      {"past the band's end", {0, 200, 210}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SequenceLabel> labels;
    for (int left : c.lefts) labels.push_back({"abc", left, 20});
    std::vector<int> kept;
    for (const SequenceLabel& l : ThinLabels(labels, 200, FixedWidth)) kept.push_back(l.left);
    EXPECT_EQ(kept, c.kept);
  }
}

// Taps every `every` ms for eight seconds: the band's period labels, and
// the overlap percentages of the left row with the hands in turn (each
// left tap [t, t + 6u) overlaps the right tap [t + 5u, t + 11u) of its
// period and the one before by u, 16 %, with u a tenth of the period), as
// drawn. Dense taps keep the first label and then only labels that stand
// clear of the last one drawn; sparse taps keep them all.
TEST_F(Sequence, PeriodAndOverlapLabelsNeverRunTogether) {
  enum class Labels { kPeriods, kOverlaps };
  struct Case {
    Labels labels;
    int32_t every;
    bool allKept;
  } const cases[] = {{Labels::kPeriods, 110, false},  {Labels::kPeriods, 157, false},  {Labels::kPeriods, 1000, true},
                     {Labels::kOverlaps, 110, false}, {Labels::kOverlaps, 160, false}, {Labels::kOverlaps, 1000, true}};
  const int band = 720;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.labels == Labels::kPeriods ? "periods, every " : "overlaps, every ") +
                 std::to_string(c.every));
    std::vector<Event> events;
    const int32_t u = c.every / 10;
    for (int32_t t = 0; t < 8000; t += c.every) {
      if (c.labels == Labels::kPeriods) {
        events.push_back({t, kLeftDown});
        events.push_back({t + c.every / 2, kLeftUp});
        continue;
      }
      // The words: the keys down after them (bits 0-1), the key that changed (bits 2-3).
      const bool first = t == 0;
      events.push_back({t, first ? kLeftDown : 0x7});  // left down, right still down
      if (!first) events.push_back({t + u, 0x9});      // right up, left down
      events.push_back({t + 5 * u, 0xB});              // right down, left down
      events.push_back({t + 6 * u, 0x6});              // left up, right down
    }
    if (c.labels == Labels::kOverlaps) events.push_back({events.back().at + 5 * u, kRightUp});
    Part(c.labels == Labels::kPeriods ? 0 : 2, events);
    CResponseSequence s(&m_task, m_runData.get());
    auto x = [&](int32_t t) { return SequenceX(t, 0, band, s.From(), s.To()); };
    // Every label in its order along the time axis, and the labels drawn.
    std::vector<SequenceLabel> all;
    std::vector<SequenceLabel> drawn;
    if (c.labels == Labels::kPeriods) {
      const CIntervalList& taps = s.Band(0);
      ASSERT_GT(taps.GetCount(), 5);
      // Each period from the second tap on, centred between its onset and the one before.
      for (int i = 1; i < taps.GetCount(); ++i) {
        const std::string text = std::to_string(taps.GetPeriod(i));
        all.push_back(
            {text, (x(taps.GetOnset(i - 1)) + x(taps.GetOnset(i))) / 2 - FixedWidth(text) / 2, FixedWidth(text)});
      }
      drawn = PeriodLabels(taps, band, s.From(), s.To(), FixedWidth);
    } else {
      const std::vector<SequenceOverlap> overlaps = RowOverlaps(s.Key(2, 0), s.Key(2, 1));
      ASSERT_EQ(overlaps.size(), static_cast<size_t>(2 * s.Key(2, 0).GetCount() - 1));
      // Each overlap's percentage from a pixel past its start.
      for (const SequenceOverlap& o : overlaps) {
        EXPECT_EQ(o.high - o.low, u);
        all.push_back({std::to_string(o.percent) + "%", x(o.low) + 1, FixedWidth(std::to_string(o.percent) + "%")});
      }
      EXPECT_EQ(all[0].text, "16%");
      drawn = OverlapLabels(overlaps, band, s.From(), s.To(), FixedWidth);
    }
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].text, all[0].text);
    EXPECT_EQ(drawn[0].left, all[0].left);
    for (size_t i = 1; i < drawn.size(); ++i) {
      EXPECT_GE(drawn[i].left, drawn[i - 1].Right() + FixedWidth(" ")) << "label " << i << " runs into the one before";
    }
    EXPECT_EQ(drawn.size() == all.size(), c.allKept);
    // A label is left out only when it would start within a space of the last one drawn.
    size_t k = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (k < drawn.size() && drawn[k].left == all[i].left && drawn[k].text == all[i].text) {
        ++k;
        continue;
      }
      ASSERT_GT(k, 0u) << "the first label is left out";
      EXPECT_LT(all[i].left, drawn[k - 1].Right() + FixedWidth(" ")) << "label " << i << " left out though clear";
    }
    EXPECT_EQ(k, drawn.size());
  }
}

TEST(SequenceWithoutTask, EverythingEmpty) {
  CResponseSequence s(nullptr, nullptr);
  EXPECT_EQ(s.TotalLength(), 0);
  EXPECT_EQ(s.FirstTap(), 0);
  EXPECT_EQ(s.To(), 0);
  for (int p = 0; p < kSequenceParts; ++p) EXPECT_EQ(s.ValidTaps(p), 0);
}

}  // namespace
}  // namespace qel
