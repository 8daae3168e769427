// Real runs of VisuoSpatial Sequencing: the run dialog with the real 1 ms
// timer, the full screen on the X server, sound on SDL's disk driver, and
// an operator on a thread of its own who starts each series with Space,
// sees the small hand appear on the screen and then points at circles
// through the X test extension: in a test run each click moves the mouse
// onto a circle and presses the left button at once, for 5 ms, as quick
// clicks are; in a practice run each pointing slides with the button held
// from one circle through the gap onto the next.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/settings/SystemSettings.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DisplayMessage.h"
#include "display/ui/DlgDDBreak.h"
#include "engine/input/InputDevices.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XScreenShot.h"
#include "tests/support/x11/XTestInput.h"

namespace qel {

using namespace test;

namespace {

using qel::test::Pump;
using qel::test::PumpUntil;
using qel::test::XScreenShot;
using qel::test::XTestInput;
using Clock = std::chrono::steady_clock;

constexpr int kSeriesCount = 24;
constexpr int kClicksPerSeries = 12;
constexpr int kHoldMs = 5;
constexpr int kPauseMs = 40;  // the operator holds still after a click
constexpr uint32_t kBoardRgb = 0x3F3F3F;
constexpr uint32_t kWhiteRgb = 0xFFFFFF;

// The 24 series of the test list in version 1 (top and bottom rows exchanged).
const std::vector<std::vector<int>> kSeries = {
    {7, 8, 9},       {9, 6, 3},    {1, 5, 9},          {7, 5, 3},          {7, 4, 1, 2, 3},       {7, 8, 9, 6, 3},
    {7, 4, 5},       {3, 2, 5},    {7, 5, 3, 2, 1},    {3, 5, 7, 8, 9},    {7, 8, 9, 4},          {3, 2, 1, 6},
    {7, 4, 1, 8},    {3, 6, 9, 2}, {7, 6, 1},          {3, 8, 1},          {7, 8, 9, 5, 1, 2, 3}, {9, 6, 7, 4, 1},
    {5, 9, 8, 7, 2}, {5, 2, 3, 8}, {1, 5, 2, 3, 6, 7}, {3, 6, 5, 7, 2, 1}, {8, 7, 2, 3, 6, 1},    {2, 4, 7, 5, 6, 8}};

// The board as the task lays it out on a screen (scale 2.0: the board's
// half-side is half the screen height, circles a third of the board apart).
struct Board {
  Board(int width, int height) : cx(width / 2), cy(height / 2), half(height / 2), spacing(2 * half / 3) {}
  QelPoint Centre(int circle) const {
    return QelPoint{cx + ((circle - 1) % 3 - 1) * spacing, cy + ((circle - 1) / 3 - 1) * spacing};
  }
  // Where the pointer starts in series j (0-based): odd ones right of the
  // centre, even ones left.
  QelPoint Start(int j) const { return QelPoint{cx + (j % 2 == 1 ? 1 : -1) * spacing / 2, cy}; }
  int cx, cy, half, spacing;
};

// The operator and the testee at one hand: the operator starts the series
// with Space once the empty board is shown; the testee answers once the
// small hand appears, with quick clicks in each series of a test run or
// with slides in the one series of a practice run, and the operator ends
// each answer with Space.
class Operator {
 public:
  enum class Hand { kQuickClicks, kSlides };
  // The slides: from a circle through the gap onto a neighbour (rows,
  // columns, diagonals), taking turns at their pace: the whole slide sent
  // at once, a step every ms, a step every 4 ms; let go at once or 80 ms
  // after the last step.
  static constexpr int kSlides = 12;
  static constexpr int kSlidePairs[kSlides][2] = {{6, 5}, {5, 4}, {4, 1}, {1, 5}, {5, 9}, {9, 8},
                                                  {8, 7}, {7, 5}, {5, 3}, {3, 2}, {2, 6}, {6, 9}};

  // escapeInSeries: in that series (0-based) the operator presses Escape
  // once the hand appears, and does nothing more.
  Operator(int width, int height, Hand hand, int escapeInSeries = -1)
      : m_board(width, height), m_hand(hand), m_escapeInSeries(escapeInSeries) {
    m_thread = std::thread([this] { Work(); });
  }
  ~Operator() {
    m_stop = true;
    m_thread.join();
  }
  // The circles pointed at in each series, in order.
  std::vector<std::vector<int>> Clicked() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clicked;
  }
  bool Failed() const { return m_failed.load(); }
  int ExtraSpaces() const { return m_extraSpaces.load(); }

 private:
  bool WaitFor(const std::function<bool()>& seen, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!m_stop && Clock::now() < end) {
      if (seen()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool BoardShown() {
    const XScreenShot shot(m_board.cx - m_board.half + 2, m_board.cy, 4, 4);
    return shot.At(1, 1) == kBoardRgb;
  }
  // The small hand (white) drawn with its tip at p.
  bool HandAt(QelPoint p) {
    const XScreenShot shot(p.x - 8, p.y - 2, 26, 34);
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        if (shot.At(x, y) == kWhiteRgb) return true;
      }
    }
    return false;
  }
  void Space() {
    m_x.KeyNamed("space", true);
    m_x.Sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m_x.KeyNamed("space", false);
    m_x.Sync();
  }
  void Work() {
    // The empty board: the part waits for the operator's Space.
    if (!WaitFor([&] { return BoardShown(); }, std::chrono::seconds(20))) {
      m_failed = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Space();
    const int series = m_hand == Hand::kSlides ? 1 : kSeriesCount;
    for (int j = 0; j < series && !m_stop; ++j) {
      // The series is shown, then the hand appears at its start: in the
      // practice run (one series, trial 0) right of the centre.
      QelPoint at = m_board.Start(m_hand == Hand::kSlides ? 1 : j);
      if (!WaitFor([&] { return HandAt(at); }, std::chrono::seconds(20))) {
        m_failed = true;
        return;
      }
      if (j == m_escapeInSeries) {
        m_x.KeyNamed("Escape", true);
        m_x.Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        m_x.KeyNamed("Escape", false);
        m_x.Sync();
        return;
      }
      const std::vector<int> clicked = m_hand == Hand::kSlides ? Slides(at) : QuickClicks(j, at);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clicked.push_back(clicked);
      }
      // Space ends the answer; held until the part waits for the next
      // series, its release starts that one, and the hand goes.
      Space();
      if (m_hand == Hand::kQuickClicks && !WaitFor([&] { return !HandAt(at); }, std::chrono::seconds(2))) {
        ++m_extraSpaces;
        Space();
      }
    }
  }
  // Each click moves the mouse onto a circle and presses the left button
  // at once, for 5 ms, as quick clicks are.
  std::vector<int> QuickClicks(int j, QelPoint& at) {
    std::vector<int> clicked;
    int circle = 0;
    for (int k = 0; k < kClicksPerSeries && !m_stop; ++k) {
      // Every circle but the one the pointer is on, in a changing order.
      int next = (j * 5 + k * 4) % 9 + 1;
      if (next == circle) next = next % 9 + 1;
      circle = next;
      const QelPoint target = m_board.Centre(circle);
      m_x.Move(target.x - at.x, target.y - at.y);
      m_x.Button(1, true);
      m_x.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
      m_x.Button(1, false);
      m_x.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
      at = target;
      clicked.push_back(circle);
    }
    return clicked;
  }
  // Each slide moves the mouse onto a circle, presses the left button,
  // slides with it held through the gap onto the neighbour in 16 steps and
  // lets it go there: two pointings.
  std::vector<int> Slides(QelPoint& at) {
    std::vector<int> pointed;
    for (int d = 0; d < kSlides && !m_stop; ++d) {
      const QelPoint from = m_board.Centre(kSlidePairs[d][0]);
      const QelPoint to = m_board.Centre(kSlidePairs[d][1]);
      m_x.Move(from.x - at.x, from.y - at.y);
      m_x.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      m_x.Button(1, true);
      m_x.Flush();
      const int pace = (d / 2) % 3;
      const int stepMs = pace == 0 ? 0 : pace == 1 ? 1 : 4;
      constexpr int kSteps = 16;
      QelPoint p = from;
      for (int k = 1; k <= kSteps; ++k) {
        const QelPoint next{from.x + (to.x - from.x) * k / kSteps, from.y + (to.y - from.y) * k / kSteps};
        m_x.Move(next.x - p.x, next.y - p.y);
        p = next;
        if (stepMs > 0) {
          m_x.Flush();
          std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
        }
      }
      m_x.Flush();
      if (d % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(80));
      m_x.Button(1, false);
      m_x.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
      at = to;
      pointed.insert(pointed.end(), {kSlidePairs[d][0], kSlidePairs[d][1]});
    }
    return pointed;
  }

  XTestInput m_x;
  Board m_board;
  Hand m_hand;
  int m_escapeInSeries;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_failed{false};
  std::atomic<int> m_extraSpaces{0};
  std::mutex m_mutex;
  std::vector<std::vector<int>> m_clicked;
  std::thread m_thread;
};

class VssRealRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_x.Ok());
    XTestInput::SetSyncHook([] { qel::SyncInputEvents(); });
    ASSERT_EQ(qel::EnumInputDevices(), 0);
    ResetSystemSettings();
    g_ButtonType = 1;  // the mouse is the response device: the testee's clicks

    ASSERT_TRUE(LoadPluginTask(*m_library, m_task, QEL_OUTPUT_DIR "/QelVSS.qet"));
    m_task.TaskParam[1] = 1;   // the circles pop up: the only white on the board is the small hand
    m_task.TaskParam[2] = 20;  // each circle shown for 20 ms
    m_task.TaskParam[3] = 20;  // after 20 ms of empty board
    m_dialog = MakeRunDialog(m_task, m_scores);
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
    wxTheApp->ProcessIdle();
    m_library->Unload();
  }
  // A test run of quick clicks or a practice run of slides; the circles
  // pointed at in each series.
  std::vector<std::vector<int>> Run(Operator::Hand hand) {
    Operator op(m_x.ScreenWidth(), m_x.ScreenHeight(), hand);
    const bool started = hand == Operator::Hand::kSlides ? m_dialog->RunPractice(nullptr, "P01", "Model")
                                                         : m_dialog->RunTest(&m_project, "P01", "Model");
    EXPECT_TRUE(started);
    const bool ended = started && PumpUntil([&] { return !m_dialog->IsRunActive(); }, 200000);
    EXPECT_FALSE(op.Failed()) << "the operator saw the board and the hand";
    EXPECT_EQ(op.ExtraSpaces(), 0) << "each Space that ended a series started the next";
    EXPECT_TRUE(ended) << "the run ends";
    EXPECT_EQ(m_scores.m_seen.size(), 1u);
    return op.Clicked();
  }

  XTestInput m_x;
  std::unique_ptr<CTaskLibrary> m_library = std::make_unique<CTaskLibrary>();
  CExpModelTask m_task;
  ScoreRecorder m_scores;
  FakeProject m_project;
  CDlgRun* m_dialog = nullptr;
};

TEST_F(VssRealRun, EveryQuickClickIsStoredOnTheCircleItWasMadeOn) {
  const std::vector<std::vector<int>> clicked = Run(Operator::Hand::kQuickClicks);
  ASSERT_EQ(clicked.size(), static_cast<size_t>(kSeriesCount));

  // Per series: nine presentation entries, then one per click, on the
  // circle clicked, in the order clicked.
  const int n = static_cast<int>(m_task.trialCounts[0]);
  const int32_t* categories = RunData().category[0];
  const int32_t* codes = RunData().responseCode[0];
  const int32_t* times = RunData().reactionTime[0];
  std::vector<std::vector<int>> stored(kSeriesCount);
  int e = 0;
  for (int j = 0; j < kSeriesCount && e < n; ++j) {
    SCOPED_TRACE(j);
    const std::vector<int>& series = kSeries[static_cast<size_t>(j)];
    for (int m = 0; m < 9 && e < n; ++m, ++e) {
      EXPECT_EQ(categories[e], j);
      EXPECT_EQ(times[e], 0);
      EXPECT_EQ(codes[e], m < static_cast<int>(series.size()) ? series[static_cast<size_t>(m)] : 0);
    }
    for (; e < n && categories[e] == j; ++e) {
      EXPECT_GE(times[e], 0);
      stored[static_cast<size_t>(j)].push_back(codes[e]);
    }
  }
  EXPECT_EQ(e, n);
  int lost = 0;
  int elsewhere = 0;
  for (int j = 0; j < kSeriesCount; ++j) {
    const std::vector<int>& made = clicked[static_cast<size_t>(j)];
    const std::vector<int>& got = stored[static_cast<size_t>(j)];
    EXPECT_EQ(got, made) << "series " << j + 1;
    lost += static_cast<int>(made.size()) - static_cast<int>(got.size());
    for (size_t k = 0; k < made.size() && k < got.size(); ++k) elsewhere += got[k] != made[k] ? 1 : 0;
  }
  EXPECT_EQ(lost, 0) << "of " << kSeriesCount * kClicksPerSeries << " clicks";
  EXPECT_EQ(elsewhere, 0) << "clicks stored on another circle than the one they were made on";
}

// Each slide with the button held is stored as the circle it began on and
// the neighbour it came onto through the gap, whatever its pace and however
// soon the button came up.
TEST_F(VssRealRun, EverySlideWithTheButtonHeldIsStoredOnEachCircleItCameOnto) {
  const std::vector<std::vector<int>> pointed = Run(Operator::Hand::kSlides);
  ASSERT_EQ(pointed.size(), 1u);
  ASSERT_EQ(pointed[0].size(), 2u * Operator::kSlides);
  const int n = static_cast<int>(m_task.trialCounts[0]);
  ASSERT_GE(n, 9) << "the practice series";
  const std::vector<int> stored(RunData().responseCode[0] + 9, RunData().responseCode[0] + n);
  EXPECT_EQ(stored, pointed[0]);
  for (int e = 9; e < n; ++e) EXPECT_GE(RunData().reactionTime[0][e], 0) << e;
}

// The operator stops a test run at its second series: Escape once the hand
// appears, then "Stop" on the break bar, clicked where the screen shows it.
// The question tells what happens: the trials completed before it are kept
// and the run can be saved; and so it is: the score dialog offers the run
// for saving, and Save stores the first series' entries. Before, the
// question said that a stopped run could not be saved, and Save followed.
TEST_F(VssRealRun, TheStopQuestionSaysTheCompletedTrialsAreKeptAndTheRunIsSaved) {
  std::vector<std::string> questions;
  const display::MessageHandler previous =
      display::SetMessageHandler([&](const std::string& text, const std::string& caption, unsigned) {
        questions.push_back(caption + ": " + text);
        return static_cast<int>(display::kMsgAnswerYes);
      });
  m_scores.m_answer = kScoreDialogOk;
  Operator op(m_x.ScreenWidth(), m_x.ScreenHeight(), Operator::Hand::kQuickClicks, 1);
  ASSERT_TRUE(m_dialog->RunTest(&m_project, "P01", "Model"));
  CDDDisplay& display = Host().Display();
  CDlgDDBreak& bar = display.GetWndDD()->GetBreakDialog();
  ASSERT_TRUE(PumpUntil([&] { return bar.IsOpen() && display.BreakGetState() == kBreakOnScreen; }, 60000))
      << "Escape opened the break";
  EXPECT_TRUE(questions.empty());
  const wxRect stop = bar.GetWindow()->FindWindow(wxID_OK)->GetScreenRect();
  m_x.MoveTo(stop.x + stop.width / 2, stop.y + stop.height / 2);
  m_x.Click(1);
  m_x.Sync();
  ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunActive(); }, 30000)) << "Stop ends the run";
  display::SetMessageHandler(previous);
  EXPECT_FALSE(op.Failed());

  EXPECT_EQ(questions, std::vector<std::string>{"VisuoSpatial Sequencing: Stop the task at this trial? The trials "
                                                "completed before it are kept, and the run can be saved."});
  ASSERT_EQ(m_scores.m_seen.size(), 1u);
  EXPECT_TRUE(m_scores.m_seen[0].request.savable) << "the stopped run is offered for saving";
  EXPECT_FALSE(m_scores.m_seen[0].request.practice);
  // The first series: its nine presentation entries and one per click.
  const uint32_t entries = 9 + kClicksPerSeries;
  EXPECT_EQ(m_scores.m_seen[0].trialsOfPart, entries);
  ASSERT_EQ(m_project.m_writes.size(), 1u) << "Save stored the run";
  EXPECT_EQ(m_task.trialCounts[0], entries);
  for (uint32_t e = 0; e < entries; ++e) EXPECT_EQ(RunData().category[0][e], 0) << "entry " << e << " of series 1";
}

}  // namespace

}  // namespace qel
