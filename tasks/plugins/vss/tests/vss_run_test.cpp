// VisuoSpatial Sequencing as the program runs it: the plug-in of the
// program folder loaded by the program's loader, the part run by the
// run-self-timed command on a worker thread on the virtual clock, the
// variables computed into the program's run data. The testee watches the
// screen: when the small hand appears it points at its planned circles,
// one every `pace` ms with a click of the left button, and the operator
// then presses Space; the operator starts every series with Space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "tasks/layers/mouse/tests/support/LoadedMouseTask.h"

namespace qel {

namespace test {

namespace {

// 640 x 480 at scale 2: board half-side 240, circles 160 apart, radii 30, 27, 21.
constexpr int kCx = 320;
constexpr int kCy = 240;
constexpr int kSpacing = 160;

QelPoint Centre(int circle) {
  return QelPoint{kCx + ((circle - 1) % 3 - 1) * kSpacing, kCy + ((circle - 1) / 3 - 1) * kSpacing};
}

// The testee's answer to one response phase.
struct Plan {
  std::vector<int> circles;
  uint32_t pace = 200;
  int endKey = kScanSpace;    // pressed by the operator after the last pointing
  uint32_t pressAfterMs = 1;  // the button goes down this long after the pointer reached the circle
  uint32_t holdMs = 50;       // and stays down this long
};

// The small hand of the response phase: a 21-point polygon at scale 1.
bool ShowsPointer(const Frame& f, QelPoint* at) {
  for (const DrawnPolygon& p : f.polygons) {
    if (p.points.size() == 21 && p.points[1].x - p.points[0].x == 3) {
      *at = p.points[0];
      return true;
    }
  }
  return false;
}

// The testee: watches the screen between the task's looks at the input;
// when the small hand appears, answers the next plan: the mouse reaches
// circle i at t0 + pace * (i + 1), its button goes down pressAfterMs later
// for holdMs, and the operator presses the plan's key 100 ms after the
// last pointing. The mouse's place is a function of the time, also of
// times past (for the movement made before an event).
class Testee {
 public:
  explicit Testee(LoadedMouseTask& t) : m_t(t) {}

  void Start(std::deque<Plan> plans) {
    m_plans = std::move(plans);
    m_t.m_host.Reset(kCx, kCy);
    m_t.m_host.m_onLook = [this](uint32_t now) { Look(now); };
    m_t.m_host.m_mouse = [this](uint32_t at) { return Mouse(at); };
  }
  int PhasesSeen() const { return static_cast<int>(m_phases.size()); }
  std::vector<QelPoint> m_starts;  // where the pointer started in each phase

 private:
  struct Phase {
    Plan plan;
    uint32_t t0;
    uint32_t end;           // the operator's key goes down
    QelPoint start;         // where the small hand appeared
    QelPoint mouseAtStart;  // where the mouse was then
  };

  void Look(uint32_t now) {
    QelPoint start;
    const Frame& f = m_t.m_display.Shown();
    if (!m_active && f.at >= m_idleSince && ShowsPointer(f, &start) && !m_plans.empty()) {
      Phase p{m_plans.front(), f.at, 0, start, Mouse(f.at)};
      m_plans.pop_front();
      const uint32_t n = static_cast<uint32_t>(p.plan.circles.size());
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t down = p.t0 + p.plan.pace * (i + 1) + p.plan.pressAfterMs;
        m_t.m_host.m_buttons.push_back({down, down + p.plan.holdMs});
      }
      p.end = p.t0 + p.plan.pace * (n + 1) + 100;
      m_t.m_host.m_keys.push_back({p.plan.endKey, p.end, p.end + 30});
      m_starts.push_back(start);
      m_phases.push_back(p);
      m_active = true;
    }
    if (m_active && now >= m_phases.back().end + 30) {
      m_active = false;
      m_idleSince = m_phases.back().end + 30;
    }
  }
  QelPoint Mouse(uint32_t at) const {
    QelPoint mouse{kCx, kCy};
    for (const Phase& p : m_phases) {
      if (at < p.t0) break;
      mouse = p.mouseAtStart;
      for (size_t i = 0; i < p.plan.circles.size(); ++i) {
        if (at < p.t0 + p.plan.pace * (i + 1)) break;
        const QelPoint c = Centre(p.plan.circles[i]);
        mouse = QelPoint{p.mouseAtStart.x + c.x - p.start.x, p.mouseAtStart.y + c.y - p.start.y};
      }
    }
    return mouse;
  }

  LoadedMouseTask& m_t;
  std::deque<Plan> m_plans;
  std::vector<Phase> m_phases;
  bool m_active = false;
  uint32_t m_idleSince = 0;
};

// The 24 series of the test list in version 1 (top and bottom rows exchanged).
const std::vector<std::vector<int>> kSeries = {
    {7, 8, 9},       {9, 6, 3},    {1, 5, 9},          {7, 5, 3},          {7, 4, 1, 2, 3},       {7, 8, 9, 6, 3},
    {7, 4, 5},       {3, 2, 5},    {7, 5, 3, 2, 1},    {3, 5, 7, 8, 9},    {7, 8, 9, 4},          {3, 2, 1, 6},
    {7, 4, 1, 8},    {3, 6, 9, 2}, {7, 6, 1},          {3, 8, 1},          {7, 8, 9, 5, 1, 2, 3}, {9, 6, 7, 4, 1},
    {5, 9, 8, 7, 2}, {5, 2, 3, 8}, {1, 5, 2, 3, 6, 7}, {3, 6, 5, 7, 2, 1}, {8, 7, 2, 3, 6, 1},    {2, 4, 7, 5, 6, 8}};

// The answers: trial 1 with two circles swapped, trial 2 with a circle
// after the perfect series, trial 3 not answered, trial 10 answered half;
// the others in order. Even trials at 200 ms a pointing, odd at 300.
std::deque<Plan> TestPlans() {
  std::deque<Plan> plans;
  for (int j = 0; j < 24; ++j) {
    std::vector<int> a = kSeries[static_cast<size_t>(j)];
    if (j == 1) a = {9, 3, 6};
    if (j == 2) a.push_back(2);
    if (j == 3) a.clear();
    if (j == 10) a.resize(2);
    plans.push_back(Plan{a, j % 2 == 0 ? 200u : 300u, kScanSpace});
  }
  return plans;
}

class VssRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_t.Loaded()); }
  int Entries() const { return static_cast<int>(m_t.Stored(0)); }
  const int32_t* Categories() const { return m_t.m_runData->category[0]; }
  const int32_t* Codes() const { return m_t.m_runData->responseCode[0]; }
  const int32_t* Times() const { return m_t.m_runData->reactionTime[0]; }

  LoadedMouseTask m_t{"VSS", 640, 480};
  Testee m_testee{m_t};
};

struct Row {
  const char* code;
  int index;
  double value;
};

TEST_F(VssRun, TwentyFourSeriesGiveEveryRowAndZScore) {
  m_testee.Start(TestPlans());
  ASSERT_TRUE(m_t.RunPart(0));
  EXPECT_EQ(m_testee.PhasesSeen(), 24);
  EXPECT_EQ(m_t.m_host.m_waits, 24) << "the operator started every series";
  // Per trial: nine presentation entries, then one per pointing.
  ASSERT_EQ(Entries(), 24 * 9 + 101);
  int e = 0;
  const std::deque<Plan> plans = TestPlans();
  for (int j = 0; j < 24; ++j) {
    SCOPED_TRACE(j);
    const std::vector<int>& series = kSeries[static_cast<size_t>(j)];
    for (int m = 0; m < 9; ++m, ++e) {
      EXPECT_EQ(Categories()[e], j);
      EXPECT_EQ(Times()[e], 0);
      EXPECT_EQ(Codes()[e], m < static_cast<int>(series.size()) ? series[static_cast<size_t>(m)] : 0);
    }
    const Plan& p = plans[static_cast<size_t>(j)];
    for (size_t i = 0; i < p.circles.size(); ++i, ++e) {
      EXPECT_EQ(Categories()[e], j);
      EXPECT_EQ(Codes()[e], p.circles[i]);
      EXPECT_EQ(Times()[e], static_cast<int32_t>(i == 0 ? p.pace + 1 : p.pace)) << "from the end of the series";
    }
  }
  // Odd trials start right of the centre, even ones left.
  ASSERT_EQ(m_testee.m_starts.size(), 24u);
  EXPECT_EQ(m_testee.m_starts[0].x, kCx - 80);
  EXPECT_EQ(m_testee.m_starts[1].x, kCx + 80);
  EXPECT_EQ(m_testee.m_starts[1].y, kCy);

  // Norms with constant means and SDs; the first three reversed, the
  // counts of false alarms and misses with an SD of at least 1.
  const struct {
    const char* name;
    double mean, sd;
  } norms[] = {{"Zct_vs", 18, 2}, {"Zit_vs", 90, 5},     {"Zitco_vs", 95, 3},   {"Zf_vs", 2, 0.5},
               {"Zm_vs", 4, 2},   {"Zend_vs", 0.5, 0.5}, {"ZTint_vs", 250, 25}, {"ZSint_vs", 40, 10}};
  for (const auto& n : norms) ASSERT_TRUE(m_t.AddNorm(n.name, n.mean, n.sd)) << n.name;
  // The stored entries stay as they are: the intervals are not put into them.
  for (int i = 0; i < Entries(); ++i) m_t.m_runData->taskCategory[0][i] = 4242;
  ASSERT_EQ(m_t.Compute(), 16);
  for (int i = 0; i < Entries(); ++i) ASSERT_EQ(m_t.m_runData->taskCategory[0][i], 4242) << i;

  // By hand: 22 correct (not 1 and 2, which have errors; 3 unanswered and
  // 10 answered in half count as correct); 105 targets, 100 identified, 98
  // in order, 1 false alarm (after the perfect trial 2), 5 missed; 78
  // intervals, 41 x 200 ms (even trials) and 37 x 300 ms (odd ones).
  const double mean = (41 * 200.0 + 37 * 300.0) / 78;
  const double sd = 50.25741264537526;
  const Row rows[] = {
      {"Nct_vs", 0, 22},
      {"Nit_vs", 1, 100},
      {"Nitco_vs", 2, 98},
      {"Nf_vs", 3, 1},
      {"Nm_vs", 4, 5},
      {"Nend_vs", 5, 1},
      {"Tint_vs", 6, mean},
      {"Sint_vs", 7, sd},
      {"Zct_vs", 8, -2},
      {"Zit_vs", 9, -2},
      {"Zitco_vs", 10, -1},
      {"Zf_vs", 11, -1},
      {"Zm_vs", 12, 0.5},
      {"Zend_vs", 13, 0.5},
      {"Ztint_vs", 14, (mean - 250) / 25},
      {"Zsint_vs", 15, (sd - 40) / 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(m_t.m_library.scoreVariables[r.index].code, r.code);
    EXPECT_TRUE(m_t.Valid(r.index));
    EXPECT_NEAR(m_t.Value(r.index), r.value, 1e-9);
  }
}

struct SeriesCase {
  uint32_t version;
  int pointerType;  // 0 hand, 1 pop up
  std::vector<int> circles;
};

class VssVersions : public VssRun, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(VssVersions, TheFirstSeriesIsShownOnTheVersionsCircles) {
  const SeriesCase& c = GetParam();
  m_t.m_task.w.TaskVersion = c.version;
  m_t.m_task.TaskParam[1] = static_cast<uint32_t>(c.pointerType);
  std::vector<QelPoint> lit;
  bool answering = false;
  m_t.m_display.m_onPresent = [&](const Frame& f) {
    QelPoint at;
    if (ShowsPointer(f, &at)) answering = true;
    if (answering) return;
    for (const DrawnPolygon& p : f.polygons) {
      // The large hand (scale -3) points at the circle from above.
      if (p.points.size() == 21 && p.points[1].x - p.points[0].x == -9) lit.push_back(p.points[0]);
    }
    for (const DrawnEllipse& e : f.ellipses) {
      if (e.brush == 0x7F7F7F && e.box.right - e.box.left == 2 * 27 + 1) {
        lit.push_back(QelPoint{(e.box.left + e.box.right - 1) / 2, (e.box.top + e.box.bottom - 1) / 2});
      }
    }
  };
  std::deque<Plan> plans = {Plan{c.circles, 200, kScanEscape}};
  m_testee.Start(plans);
  m_t.m_display.m_breakAnswer = kBreakStop;
  EXPECT_FALSE(m_t.RunPart(0)) << "stopped in the break dialog";
  ASSERT_EQ(lit.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lit[i].x, Centre(c.circles[i]).x) << i;
    EXPECT_EQ(lit[i].y, Centre(c.circles[i]).y) << i;
  }
  EXPECT_EQ(m_t.m_display.m_breakTitles.at(0), "Trial 1 from 24: User Break!");
  EXPECT_EQ(Entries(), 0) << "nothing of an interrupted trial is kept";
}

INSTANTIATE_TEST_SUITE_P(Series, VssVersions,
                         ::testing::Values(SeriesCase{1, 0, {7, 8, 9}},    // "123": the bottom row
                                           SeriesCase{2, 1, {3, 2, 1}},    // the top row from right to left
                                           SeriesCase{1, 1, {7, 8, 9}}));  // circles popping up

TEST_F(VssRun, APracticeRunShowsOneSeriesAndStartsRightOfTheCentre) {
  m_t.m_task.w.TaskVersion = 1;
  m_testee.Start({Plan{{6, 5, 4}, 200, kScanSpace}});
  ASSERT_TRUE(m_t.RunPart(0, true));
  EXPECT_EQ(m_t.m_host.trialCount, 1u);
  ASSERT_EQ(Entries(), 12);
  EXPECT_EQ(Codes()[0], 6) << "654 in version 1";
  EXPECT_EQ(Codes()[1], 5);
  EXPECT_EQ(Codes()[2], 4);
  ASSERT_EQ(m_testee.m_starts.size(), 1u);
  EXPECT_EQ(m_testee.m_starts[0].x, kCx + 80);
  // A practice run has no norm trial count: no Z-scores.
  ASSERT_TRUE(m_t.AddNorm("Zct_vs", 1, 1));
  ASSERT_EQ(m_t.Compute(true), 16);
  EXPECT_EQ(m_t.Value(0), 1);
  EXPECT_FALSE(m_t.Valid(8));
}

TEST_F(VssRun, AfterContinueAWarmUpSeriesIsShownAndTheTrialRunsAgain) {
  std::deque<Plan> plans = TestPlans();
  plans.resize(3);
  // Trial 2 (index 1) is broken off after two pointings; the warm-up "456"
  // (circles 4, 5, 6) is answered, then trial 2 again from its start.
  plans.insert(plans.begin() + 1, Plan{{9, 6}, 300, kScanEscape});
  plans.insert(plans.begin() + 2, Plan{{4, 5, 6}, 200, kScanSpace});
  m_testee.Start(plans);
  m_t.m_display.m_breakAnswer = kBreakContinue;
  m_t.m_display.m_breakAnswerAfterMs = 2000;
  // The run is stopped in the break dialog opened before the fourth series.
  m_t.m_host.m_operatorKeys = {kScanSpace, kScanSpace, kScanSpace, kScanSpace, kScanSpace, kScanEscape};
  bool done = false;
  m_t.m_display.m_onPresent = [&](const Frame&) {
    if (m_t.m_display.m_breakOpened == 2 && !done) {
      done = true;
      m_t.m_display.m_breakAnswer = kBreakStop;
    }
  };
  EXPECT_FALSE(m_t.RunPart(0));
  EXPECT_EQ(m_t.m_display.m_breakTitles.at(0), "Trial 2 from 24: User Break!");
  EXPECT_EQ(m_t.m_display.m_breakTitles.at(1), "Trial 4 from 24: User Break!");
  EXPECT_EQ(m_testee.PhasesSeen(), 5);
  // Trials 1 to 3 whole, nothing of the warm-up or of the broken-off try.
  ASSERT_EQ(Entries(), 3 * 9 + 3 + 3 + 4);
  EXPECT_EQ(Categories()[12], 1);
  EXPECT_EQ(Codes()[12], 9);
  EXPECT_EQ(Codes()[21], 9) << "trial 2's first pointing";
  EXPECT_EQ(Codes()[22], 3);
  EXPECT_EQ(Codes()[23], 6);
  EXPECT_EQ(Categories()[24], 2);
}

// Quick clicks, the button down for 5 ms, one every `pace` ms, with the
// presses, releases and keys taken as events: each lands on the circle the
// pointer was on when it was made and counts from its own moment, also when
// it came while the task was drawing the board (a Present of `drawMs`), in
// the very ms the pointer reached its circle, or when the drawing falls so
// far behind that the testee has moved on to the next circle (or several)
// before the task takes the press.
struct QuickClickCase {
  const char* name;
  uint32_t drawMs;
  uint32_t pace;
  uint32_t pressAfterMs;
};

class VssQuickClicks : public VssRun, public ::testing::WithParamInterface<QuickClickCase> {};

TEST_P(VssQuickClicks, EachClickLandsWhereThePointerWasAtItsOwnTime) {
  const QuickClickCase& c = GetParam();
  m_t.m_task.w.TaskVersion = 1;  // the practice series "654" on circles 6, 5, 4
  Plan plan{{6, 5, 4}, c.pace, kScanSpace, c.pressAfterMs, 5};
  m_testee.Start({plan});
  m_t.m_host.m_inputEvents = true;
  m_t.m_display.m_onPresent = [&](const Frame&) { m_t.m_host.m_now += c.drawMs; };
  ASSERT_TRUE(m_t.RunPart(0, true));
  ASSERT_EQ(Entries(), 9 + 3) << "every click counts once";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Codes()[9 + i], plan.circles[static_cast<size_t>(i)]);
    // From the end of the series, then from the previous pointing.
    EXPECT_EQ(Times()[9 + i], static_cast<int32_t>(i == 0 ? plan.pace + c.pressAfterMs : plan.pace));
  }
}

INSTANTIATE_TEST_SUITE_P(Clicks, VssQuickClicks,
                         ::testing::Values(
                             // Pressed and released while the board moved by the pointer is drawn.
                             QuickClickCase{"ClickWhileTheBoardIsDrawn", 10, 100, 2},
                             // Pressed in the ms the pointer reached the circle.
                             QuickClickCase{"PressWithTheMove", 0, 100, 0},
                             // Drawn faster than the testee points, but the press waits
                             // for a draw that lasts past the next move.
                             QuickClickCase{"DrawOutlastsThePressToTheNextMove", 17, 20, 1},
                             // Drawn slower than the testee points: the task falls behind.
                             QuickClickCase{"DrawSlowerThanThePace", 50, 45, 1},
                             // Far slower: several circles behind by the last click.
                             QuickClickCase{"DrawFarSlowerThanThePace", 120, 45, 1}),
                         [](const ::testing::TestParamInfo<QuickClickCase>& info) {
                           return std::string(info.param.name);
                         });

// A testee who slides with the button held: when the small hand appears
// (t0), the pointer goes to the hand's first place at t0 + 100, the button
// goes down at t0 + 150, the pointer then slides to each point of the hand
// in turn, 10 pixels every `pace` ms, and the button comes up `releaseMs`
// after the last step; the operator's Space follows 100 ms later. The
// mouse's place is a function of the time, also of times past.
struct DragHand {
  const char* name;
  QelPoint pressAt;
  std::vector<QelPoint> slides;
  // The pointings the slide makes: the circle, and the slide on which the
  // pointer comes onto it (-1: the press).
  std::vector<std::pair<int, int>> pointings;
};

class DragTestee {
 public:
  static constexpr uint32_t kMoveMs = 100;
  static constexpr uint32_t kPressMs = 150;
  static constexpr int kStepPx = 10;

  DragTestee(LoadedMouseTask& t, const DragHand& hand, uint32_t pace, uint32_t releaseMs) : m_t(t) {
    // The pointer's places by ms after t0.
    m_places.push_back({kMoveMs, hand.pressAt});
    uint32_t at = kPressMs;
    QelPoint from = hand.pressAt;
    for (const QelPoint& to : hand.slides) {
      m_slideStarts.push_back(m_places.size());
      const int dx = to.x - from.x;
      const int dy = to.y - from.y;
      const int steps = std::max((std::max(std::abs(dx), std::abs(dy)) + kStepPx - 1) / kStepPx, 1);
      for (int k = 1; k <= steps; ++k) {
        at += pace;
        m_places.push_back({at, QelPoint{from.x + dx * k / steps, from.y + dy * k / steps}});
      }
      from = to;
    }
    m_releaseAt = at + releaseMs;
    // When each pointing is made: the press, or the first place of its
    // slide within the plain radius of the circle.
    for (const auto& [circle, slide] : hand.pointings) {
      if (slide < 0) {
        m_pointingMs.push_back(kPressMs);
        continue;
      }
      const QelPoint c = Centre(circle);
      const size_t next = static_cast<size_t>(slide) + 1;
      const size_t end = next < m_slideStarts.size() ? m_slideStarts[next] : m_places.size();
      for (size_t i = m_slideStarts[static_cast<size_t>(slide)]; i < end; ++i) {
        const int ex = m_places[i].second.x - c.x;
        const int ey = m_places[i].second.y - c.y;
        if (ex * ex + ey * ey < 21 * 21) {
          m_pointingMs.push_back(m_places[i].first);
          break;
        }
      }
    }
    m_t.m_host.Reset(kCx, kCy);
    m_t.m_host.m_onLook = [this](uint32_t) { Look(); };
    m_t.m_host.m_mouse = [this](uint32_t at) { return Mouse(at); };
  }
  bool Answered() const { return m_started; }
  // ms after t0 of each pointing, in order.
  const std::vector<uint32_t>& PointingMs() const { return m_pointingMs; }

 private:
  void Look() {
    const Frame& f = m_t.m_display.Shown();
    if (m_started || !ShowsPointer(f, &m_start)) return;
    m_mouseAtStart = Mouse(f.at);
    m_started = true;
    m_t0 = f.at;
    m_t.m_host.m_buttons.push_back({m_t0 + kPressMs, m_t0 + m_releaseAt});
    m_t.m_host.m_keys.push_back({kScanSpace, m_t0 + m_releaseAt + 100, m_t0 + m_releaseAt + 130});
  }
  QelPoint Mouse(uint32_t at) const {
    if (!m_started || at < m_t0) return m_started ? m_mouseAtStart : QelPoint{kCx, kCy};
    QelPoint pointer = m_start;
    for (const auto& [ms, place] : m_places) {
      if (at < m_t0 + ms) break;
      pointer = place;
    }
    return QelPoint{m_mouseAtStart.x + pointer.x - m_start.x, m_mouseAtStart.y + pointer.y - m_start.y};
  }

  LoadedMouseTask& m_t;
  std::vector<std::pair<uint32_t, QelPoint>> m_places;
  std::vector<size_t> m_slideStarts;
  uint32_t m_releaseAt = 0;
  std::vector<uint32_t> m_pointingMs;
  bool m_started = false;
  uint32_t m_t0 = 0;
  QelPoint m_start{0, 0};
  QelPoint m_mouseAtStart{0, 0};
};

// Circles pointed at by sliding onto them with the button held count as
// the testee made them, at the moment the pointer came onto each, however
// long the task takes to draw the board (so however far behind it falls),
// however fast the testee slides and however soon the button comes up.
// The practice run in version 1: the series "654" on the middle row, the
// answer starting in the gap between circles 5 and 6.
const QelPoint kGap{kCx + kSpacing / 2, kCy};
const DragHand kDragHands[] = {
    // Pressed on 6, slid through the gap onto 5, let go there.
    {"SixThroughTheGapOntoFive", Centre(6), {Centre(5)}, {{6, -1}, {5, 0}}},
    // Pressed on 4, slid over 5 onto 6.
    {"FourOverFiveOntoSix", Centre(4), {Centre(6)}, {{4, -1}, {5, 0}, {6, 0}}},
    // Pressed on 6, slid into the gap and back onto 6: let go and pointed at again.
    {"SixIntoTheGapAndBack", Centre(6), {kGap, Centre(6)}, {{6, -1}, {6, 1}}},
    // Pressed in the gap, slid onto 5.
    {"GapOntoFive", kGap, {Centre(5)}, {{5, 0}}},
};

// The hand, the ms each board takes to draw, the ms between two steps of
// the slide, the ms from the last step to the release.
using DragCase = std::tuple<int, uint32_t, uint32_t, uint32_t>;

class VssDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(VssDrags, EverySlideIsJudgedAlikeAtAnyLag) {
  const auto [handIndex, drawMs, pace, releaseMs] = GetParam();
  const DragHand& hand = kDragHands[handIndex];
  LoadedMouseTask t{"VSS", 640, 480};
  ASSERT_TRUE(t.Loaded());
  t.m_task.w.TaskVersion = 1;
  DragTestee testee(t, hand, pace, releaseMs);
  t.m_host.m_inputEvents = true;
  t.m_display.m_onPresent = [&t, drawMs = drawMs](const Frame&) { t.m_host.m_now += drawMs; };
  ASSERT_TRUE(t.RunPart(0, true));
  ASSERT_TRUE(testee.Answered());
  const std::vector<uint32_t>& moments = testee.PointingMs();
  ASSERT_EQ(moments.size(), hand.pointings.size());
  const int32_t* codes = t.m_runData->responseCode[0];
  const int32_t* times = t.m_runData->reactionTime[0];
  std::vector<int> stored(codes + 9, codes + std::max(9, static_cast<int>(t.Stored(0))));
  std::vector<int> made;
  for (const auto& pointing : hand.pointings) made.push_back(pointing.first);
  ASSERT_EQ(stored, made);
  for (size_t i = 0; i < hand.pointings.size(); ++i) {
    SCOPED_TRACE(i);
    // From the start of the answer, then from the previous pointing.
    EXPECT_EQ(times[9 + i], static_cast<int32_t>(moments[i] - (i == 0 ? 0 : moments[i - 1])));
  }
}

INSTANTIATE_TEST_SUITE_P(Hands, VssDrags,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kDragHands))),
                                            ::testing::Values(0u, 10u, 40u, 120u), ::testing::Values(1u, 10u),
                                            ::testing::Values(0u, 80u)),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                           const DragCase& c = info.param;
                           return std::string(kDragHands[std::get<0>(c)].name) + "_Draw" +
                                  std::to_string(std::get<1>(c)) + "_Step" + std::to_string(std::get<2>(c)) +
                                  "_Release" + std::to_string(std::get<3>(c));
                         });

// With the keys taken as events, the Space that ends an answer starts the
// next series with its release, and the Escape that breaks an answer off
// belongs to the break dialog: after Continue the wait is for the
// operator's Space, and the warm-up and the trial follow.
TEST_F(VssRun, WithKeysAsEventsAnEscapeOpensOneBreak) {
  m_t.m_task.w.TaskVersion = 1;
  m_testee.Start({Plan{{6, 5}, 200, kScanEscape}, Plan{{4, 5, 6}, 200, kScanSpace}, Plan{{6, 5, 4}, 200, kScanSpace}});
  m_t.m_host.m_inputEvents = true;
  m_t.m_display.m_breakAnswer = kBreakContinue;
  ASSERT_TRUE(m_t.RunPart(0, true));
  EXPECT_EQ(m_t.m_display.m_breakOpened, 1);
  EXPECT_EQ(m_testee.PhasesSeen(), 3) << "the answer broken off, the warm-up, the trial again";
  EXPECT_EQ(m_t.m_host.m_waits, 3) << "the part's start, after the break, after the warm-up";
  ASSERT_EQ(Entries(), 9 + 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Codes()[9 + i], 6 - i) << i;
}

TEST_F(VssRun, SpaceCutsTheWaitsShortButOnlyANewPressEndsTheAnswer) {
  m_t.m_task.w.TaskVersion = 1;
  uint32_t firstLit = 0;
  m_t.m_display.m_onPresent = [&](const Frame& f) {
    for (const DrawnPolygon& p : f.polygons) {
      if (firstLit == 0 && p.points.size() == 21 && p.points[1].x - p.points[0].x == -9) firstLit = f.at;
    }
  };
  m_testee.Start({Plan{{6, 5, 4}, 200, kScanSpace}});
  // Space held from the lead-in on, well into the answer.
  m_t.m_host.m_keys.push_back({kScanSpace, 700, 1100});
  ASSERT_TRUE(m_t.RunPart(0, true));
  // Started at 300 (the operator's Space), beep until 600: the lead-in of
  // 1000 ms and the 750 ms before the first circle are cut at 700.
  EXPECT_GE(firstLit, 700u);
  EXPECT_LT(firstLit, 710u);
  ASSERT_EQ(Entries(), 12) << "the held Space did not end the answer";
}

TEST_F(VssRun, ARunBeingEndedStopsWithoutADialog) {
  m_testee.Start(TestPlans());
  m_t.m_host.m_interrupted = true;
  m_t.m_display.BreakSetState(kBreakStop);
  EXPECT_FALSE(m_t.RunPart(0));
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(m_t.m_display.m_breakOpened, 0);
}

TEST_F(VssRun, TheDemonstrationShowsTheWarmUpAndStoresNothing) {
  m_testee.Start({Plan{{4, 5, 6, 2}, 200, kScanEscape}});
  EXPECT_FALSE(m_t.Demonstrate(0));
  EXPECT_EQ(m_testee.PhasesSeen(), 1);
  ASSERT_EQ(m_testee.m_starts.size(), 1u);
  EXPECT_EQ(m_testee.m_starts[0].x, kCx - 80);
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(m_t.m_display.m_breakOpened, 0);
}

}  // namespace

}  // namespace test

}  // namespace qel
