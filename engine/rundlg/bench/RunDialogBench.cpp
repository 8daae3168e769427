// Benchmark (not a test): a host-timed test part of the tests' square
// plug-in through the run dialog on the REAL devices: the 1 ms beat thread,
// the full-screen display and X test key presses, every figure measured
// from outside the program and set beside its floor, measured in the same
// run. Run it under an X server of the size to measure:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
//     xvfb-run -a -s "-screen 0 1920x1080x24" qel_rundlg_bench [trials]
//
// Threads of the benchmark, each on an X connection of its own:
//   the watcher reads the screen's centre pixel over and over and keeps the
//     moment each frame of the square reached the server (the midpoint
//     between the read that first saw it and the one before; the sending
//     of the one before and the answer to the first are the bracket the
//     frame surely arrived in), with the planned onset the run machine held
//     for it, the run's own onset stamp and the ends of the put that stamp
//     was taken from (when the put left and when the server answered the
//     sync after it);
//   the presser presses the key 200-600 ms after each onset the watcher saw,
//     at a random point within the millisecond; a press's true moment is
//     CLOCK_MONOTONIC taken right before XTestFakeKeyEvent;
//   the floor of the input stamp: a bare XInput 2 raw key listener at the
//     priority the program's input thread asks for;
//   the floor of the frame hand-over: the display puts the frame it shows
//     once more the way it puts every frame (from shared memory into the
//     display window on its presenter's connection, then a sync), without a
//     hold, a draw or a stamp, at the priority the display's presenter asks
//     for, once a trial between the onsets.
// Reported (ms), each beside its floor and as a ratio of it:
//   input stamp latency: the program's stamp of a press (its event log)
//     minus the true press: median, p99, max;
//   reaction-time error: the reaction time the run stored minus the true
//     one (press minus the frame on the server): mean, SD, min, max, beside
//     the rounding floor (the true one rounded once), over every record and
//     over those within 30 ms of the truth; each record further off is
//     listed with what was seen of it (its press's stamp and the bare
//     listener's, its onset's stamp and put, the watcher's bracket), so
//     that a fault of the program is told from a late X server or a
//     watcher that could not place the frame;
//   the onset stamp, for each point between the put's leaving (0 %) and
//     the sync's answer (100 %) that it could be taken at: where in the put
//     the frame reached the server (median, quartiles), the frame on the
//     server minus that stamp (median, SD, median distance), how often the
//     stamp lies in the watcher's bracket, and the reaction-time error the
//     run would have stored with it; the display stamps at the point
//     display/FrameStamp.h names, marked, and the reaction times it gives
//     are checked against the stored ones;
//   onset latency: the planned onset to the frame on the server: median, SD,
//     p99, max; onsets late by more than 5 ms are counted;
//   the beat: late beats, callbacks over 1 ms and the longest callback.
// The output ends with one line:
//   timing: stamp-floor median X p99 Y; rt-error mean M sd S floor F;
//     onset-floor median O; late-onsets L of N; off-by-30ms K
// where the reaction-time error counts every record and K of them were
// more than 30 ms off.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/MonotonicNs.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "display/FrameStamp.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/input/InputDevices.h"
#include "engine/input/X11InputEvents.h"
#include "engine/library/TaskLibrary.h"
#include "engine/run/RunTimes.h"
#include "engine/rundlg/RunProject.h"
#include "engine/rundlg/ScoreDialog.h"
#include "engine/rundlg/bench/BenchRunStubs.h"
#include "engine/rundlg/ui/DlgRun.h"

// Last: the X headers define macros (Status, None, ...) that the others must not see.
#include "engine/input/bench/PressTiming.h"

namespace qel {

namespace {

using bench::kNsPerMs;
using display::FrameArrivalNs;
using display::FramePut;

constexpr int kDefaultTrials = 300;
constexpr uint32_t kIntervalMs = 400;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr int kWatchPauseUs = 100;
constexpr int kWatchPriority = 40;
constexpr int kPresserPriority = 47;
// The priority the display's presenter asks for when it puts a held frame.
constexpr int kPresentPriority = 44;
constexpr double kPressAfterMinMs = 200.0;
constexpr double kPressAfterMaxMs = 600.0;
constexpr int64_t kHoldNs = 60'000'000;           // a press is held this long
constexpr int64_t kFloorPutAfterNs = 40'000'000;  // the bare put comes this long after the release
constexpr int64_t kMatchNs = 50'000'000;          // a stamp belongs to the press this near before it
constexpr double kLateOnsetMs = 5.0;
constexpr double kOffRecordMs = 30.0;  // a stored RT this far from the true one is counted and listed
constexpr size_t kOffRecordsListed = 20;
// The points between a put's leaving (0) and the sync's answer (100) a stamp is tried at.
constexpr int kStampPercents[] = {0, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90, 100};

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

using bench::EmptyProject;
using bench::NoScores;

// One frame of the square on the server (CLOCK_MONOTONIC ns unless named otherwise).
struct Onset {
  int64_t serverNs = 0;    // when it reached the server: the watcher's estimate
  int64_t lowNs = 0;       // the bracket it surely reached the server in: the sending of the last read
  int64_t highNs = 0;      //   that did not see it, the answer to the first that did
  int64_t plannedMs = -1;  // the planned onset (run clock ms), -1 when not seen
  int64_t ownNs = 0;       // the run's own onset stamp, run clock ns (0: not seen)
  FramePut put;            // the ends of the put the run's stamp was taken from (sentNs 0: not known)
};

// Watches the screen's centre pixel, the run machine's signal words and the
// ends of the display's puts.
class PixelWatcher {
 public:
  PixelWatcher(const CRunMachine& machine, const CTimerMs& clock, CDDDisplay& display)
      : m_machine(machine), m_clock(clock), m_display(display) {}
  bool Start() {
    m_x11 = XOpenDisplay(nullptr);
    if (!m_x11) return false;
    const int screen = DefaultScreen(m_x11);
    m_x = DisplayWidth(m_x11, screen) / 2;
    m_y = DisplayHeight(m_x11, screen) / 2;
    m_thread = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    m_stop.store(true);
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_x11) XCloseDisplay(m_x11);
    m_x11 = nullptr;
  }
  std::vector<Onset> Onsets() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_onsets;
  }
  // Waits until there are more than `count` onsets (or the watcher stops):
  // the onset `count`, false when stopped.
  bool WaitForOnset(size_t count, Onset* onset) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_onsets.size() > count || m_stop.load(); });
    if (m_onsets.size() <= count) return false;
    *onset = m_onsets[count];
    return true;
  }
  double MeanReadMs() const { return m_reads ? static_cast<double>(m_readNs) / m_reads / kNsPerMs : 0; }
  bool RealTime() const { return m_realTime; }
  // Stamps whose put's ends could not be read (a later put came first).
  size_t PutsMissed() const { return m_putsMissed; }

 private:
  void Run() {
    m_realTime = bench::RaiseToRealTime(kWatchPriority);
    const Window root = DefaultRootWindow(m_x11);
    bool white = false;
    int64_t planned = -1;
    int64_t lastOwn = 0;
    int64_t previousBefore = MonotonicNowNs();
    int64_t previousMid = previousBefore;
    while (!m_stop.load()) {
      const CRunMachine::SignalWords words = m_machine.GetSignalWords();
      if (words.state == CRunMachine::SignalState::kArmed || words.state == CRunMachine::SignalState::kDue) {
        planned = words.onMs;
      }
      const int64_t before = MonotonicNowNs();
      XImage* image = XGetImage(m_x11, root, m_x, m_y, 1, 1, AllPlanes, ZPixmap);
      const int64_t after = MonotonicNowNs();
      const int64_t mid = before + (after - before) / 2;
      ++m_reads;
      m_readNs += after - before;
      if (image) {
        const bool now = (XGetPixel(image, 0, 0) & kWhite) == kWhite;
        XDestroyImage(image);
        if (now && !white) {
          std::lock_guard<std::mutex> lock(m_mutex);
          // It changed between the server's answers to the read before and this one.
          Onset onset;
          onset.serverNs = previousMid + (mid - previousMid) / 2;
          onset.lowNs = previousBefore;
          onset.highNs = after;
          onset.plannedMs = planned;
          m_onsets.push_back(onset);
          planned = -1;
          m_changed.notify_all();
        }
        white = now;
      }
      if (words.onNs != lastOwn && words.state != CRunMachine::SignalState::kArmed &&
          words.state != CRunMachine::SignalState::kDue) {
        lastOwn = words.onNs;
        // The put the stamp came from, while no later put has replaced it.
        FramePut put;
        const bool ends = m_display.LastFramePut(&put) && FrameArrivalNs(put) == m_clock.SourceNsAt(words.onNs);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_onsets.empty() && m_onsets.back().ownNs == 0) {
          m_onsets.back().ownNs = words.onNs;
          if (ends) {
            m_onsets.back().put = put;
          } else {
            ++m_putsMissed;
          }
        }
      }
      previousBefore = before;
      previousMid = mid;
      // A pause between reads keeps the server free for the run itself.
      std::this_thread::sleep_for(std::chrono::microseconds(kWatchPauseUs));
    }
  }

  const CRunMachine& m_machine;
  const CTimerMs& m_clock;
  CDDDisplay& m_display;
  Display* m_x11 = nullptr;
  int m_x = 0;
  int m_y = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Onset> m_onsets;
  int64_t m_reads = 0;
  int64_t m_readNs = 0;
  size_t m_putsMissed = 0;
  bool m_realTime = false;
};

// One press per onset, 200-600 ms after it; after each release, one bare
// put (the floor of the hand-over) while nothing else is on.
class Presser {
 public:
  Presser(PixelWatcher& watcher, bench::PressInjector& injector, CDDDisplay& display)
      : m_watcher(watcher), m_injector(injector), m_display(display) {}
  void Start() {
    m_thread = std::thread([this] { Run(); });
  }
  void Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }
  struct Press {
    size_t onset = 0;  // index into the watcher's onsets
    int64_t ns = 0;    // true moment
  };
  const std::vector<Press>& Presses() const { return m_presses; }
  const std::vector<double>& FloorPutsMs() const { return m_floorPutsMs; }
  size_t FloorPutsFailed() const { return m_floorPutsFailed; }
  bool RealTime() const { return m_realTime; }

 private:
  void Run() {
    m_realTime = bench::RaiseToRealTime(kPresserPriority);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> afterMs(kPressAfterMinMs, kPressAfterMaxMs);
    Onset onset;
    for (size_t i = 0; !m_stop.load() && m_watcher.WaitForOnset(i, &onset); ++i) {
      const int64_t due = onset.serverNs + static_cast<int64_t>(afterMs(random) * kNsPerMs);
      WaitUntilMonotonicNs(due);
      m_presses.push_back(Press{i, m_injector.Press(true)});
      WaitUntilMonotonicNs(MonotonicNowNs() + kHoldNs);
      m_injector.Press(false);
      WaitUntilMonotonicNs(MonotonicNowNs() + kFloorPutAfterNs);
      // The floor runs at the priority of the program's held put.
      if (m_realTime) bench::RaiseToRealTime(kPresentPriority);
      FramePut put;
      if (m_display.PutFrontFrameAgain(&put)) {
        m_floorPutsMs.push_back((put.answeredNs - put.sentNs) / kNsPerMs);
      } else {
        ++m_floorPutsFailed;
      }
      if (m_realTime) bench::RaiseToRealTime(kPresserPriority);
    }
  }

  PixelWatcher& m_watcher;
  bench::PressInjector& m_injector;
  CDDDisplay& m_display;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::vector<Press> m_presses;
  std::vector<double> m_floorPutsMs;
  size_t m_floorPutsFailed = 0;
  bool m_realTime = false;
};

void PumpOnce() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (loop && loop->Pending()) loop->Dispatch();
  wxTheApp->ProcessPendingEvents();
}

void PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    PumpOnce();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  } while (std::chrono::steady_clock::now() < end);
}

void ReportSpread(const char* name, const std::vector<double>& v, const std::vector<double>& floor) {
  const bench::Spread s = bench::Summarise(v);
  const bench::Spread f = bench::Summarise(floor);
  std::printf("%-34s n=%zu  mean %+.3f  SD %.3f  min %+.3f  max %+.3f ms\n", name, s.n, s.mean, s.sd, s.min, s.max);
  std::printf("%-34s n=%zu  mean %+.3f  SD %.3f  min %+.3f  max %+.3f ms  (SD x%.2f of the floor's)\n",
              "  rounding floor", f.n, f.mean, f.sd, f.min, f.max, bench::Ratio(s.sd, f.sd));
}

void ReportLatency(const char* name, const std::vector<double>& v, const char* floorName,
                   const std::vector<double>& floor) {
  const bench::Spread s = bench::Summarise(v);
  const bench::Spread f = bench::Summarise(floor);
  std::printf("%-34s n=%zu  median %.3f  SD %.3f  p99 %.3f  max %.3f ms\n", name, s.n, s.median, s.sd, s.p99, s.max);
  std::printf("  %-32s n=%zu  median %.3f  SD %.3f  p99 %.3f  max %.3f ms  (median x%.2f, p99 x%.2f)\n", floorName, f.n,
              f.median, f.sd, f.p99, f.max, bench::Ratio(s.median, f.median), bench::Ratio(s.p99, f.p99));
}

// One record of the run beside what the benchmark saw of its trial.
struct Record {
  size_t trial = 0;
  double storedMs = 0;      // the reaction time the run stored
  double trueMs = 0;        // press minus the frame on the server
  int64_t pressNs = 0;      // the true press
  int64_t ownPressNs = 0;   // the program's stamp of the press, 0 when none matched
  int64_t barePressNs = 0;  // the bare listener's, 0 when none matched
  const Onset* onset = nullptr;
};

// A stored-looking reaction time from the program's press stamp and an onset stamp.
double RtFromStamps(int64_t pressNs, int64_t onsetNs) { return RoundedMs(pressNs - onsetNs); }

// The q-quantile (0..1) of v, 0 when empty.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// For each point between the put's ends a stamp could be taken at: how it
// lies against the frame on the server and what the run would have stored.
void ReportStampChoices(const std::vector<Onset>& onsets, const std::vector<Record>& records) {
  std::printf("onset stamp taken at a point of the put (0 %% its leaving, 100 %% the sync's answer); display: %d %%\n",
              display::kFrameArrivalPercent);
  std::vector<double> span, share;
  for (const Onset& onset : onsets) {
    if (onset.put.sentNs == 0) continue;
    const int64_t ns = onset.put.answeredNs - onset.put.sentNs;
    span.push_back(ns / kNsPerMs);
    if (ns > 0) share.push_back(100.0 * static_cast<double>(onset.serverNs - onset.put.sentNs) / ns);
  }
  const bench::Spread spans = bench::Summarise(span);
  std::printf("  %-32s n=%zu  median %.3f  SD %.3f  p99 %.3f  max %.3f ms\n", "the run's puts, leaving to answer",
              spans.n, spans.median, spans.sd, spans.p99, spans.max);
  std::printf("  %-32s n=%zu  median %.0f %%, quartiles %.0f %% and %.0f %%\n", "the frame on the server lies at",
              share.size(), Quantile(share, 0.5), Quantile(share, 0.25), Quantile(share, 0.75));
  for (const int percent : kStampPercents) {
    std::vector<double> serverMinusStamp, distance;
    size_t inBracket = 0;
    for (const Onset& onset : onsets) {
      if (onset.put.sentNs == 0) continue;
      const int64_t stamp = FrameArrivalNs(onset.put, percent);
      serverMinusStamp.push_back((onset.serverNs - stamp) / kNsPerMs);
      distance.push_back(std::fabs(serverMinusStamp.back()));
      if (stamp >= onset.lowNs && stamp <= onset.highNs) ++inBracket;
    }
    std::vector<double> error;
    size_t off = 0;
    size_t sameAsStored = 0;
    for (const Record& record : records) {
      if (record.ownPressNs == 0 || record.onset->put.sentNs == 0) continue;
      const double rt = RtFromStamps(record.ownPressNs, FrameArrivalNs(record.onset->put, percent));
      error.push_back(rt - record.trueMs);
      if (std::fabs(rt - record.trueMs) > kOffRecordMs) ++off;
      if (rt == record.storedMs) ++sameAsStored;
    }
    const bench::Spread s = bench::Summarise(serverMinusStamp);
    const bench::Spread e = bench::Summarise(error);
    std::printf(
        "  at %3d %%%s server minus stamp n=%zu median %+.3f SD %.3f, median distance %.3f, in the watcher's "
        "bracket %zu; rt-error n=%zu median %+.3f mean %+.3f SD %.3f, off by 30 ms %zu",
        percent, percent == display::kFrameArrivalPercent ? "*" : " ", s.n, s.median, s.sd, Quantile(distance, 0.5),
        inBracket, e.n, e.median, e.mean, e.sd, off);
    // The display's own point must give what the run stored: the check that these figures are the run's.
    if (percent == display::kFrameArrivalPercent) std::printf(", as stored %zu of %zu", sameAsStored, e.n);
    std::printf("\n");
  }
}

int Run(int trials) {
  const std::string loadBefore = bench::LoadAverageText();
  bench::PressInjector injector;
  bench::BareKeyListener bareListener;
  if (!injector.Open() || !bareListener.Start(X11InputEvents::kThreadPriority)) {
    std::fprintf(stderr, "no X server with XTest and XInput 2\n");
    return 1;
  }
  if (qel::EnumInputDevices() != 0) return 1;
  ResetSystemSettings();
  g_ButtonType = 0;

  CTaskHost host;
  auto runData = std::make_unique<CTaskRunData>();
  CTaskLibrary library;
  library.host = &host;
  if (!library.Load(QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet", true)) return 1;
  CExpModelTask task;
  task.SetFromModelTask(library.modelDefault);
  task.library = &library;
  task.TaskPartTrials[0] = static_cast<uint32_t>(trials);
  task.w.TaskIntLow = task.w.TaskIntHigh = kIntervalMs;
  runData->SetTask(&task);
  EmptyProject project;
  NoScores scores;
  CDlgRun* dialog = new CDlgRun(nullptr, host, *runData);
  dialog->SetScoreDialogs(&scores);
  dialog->SetTask(&task);
  dialog->SetTitle(true);
  CDDDisplay& display = host.Display();
  PixelWatcher watcher(dialog->Machine(), dialog->Timer(), display);
  if (!watcher.Start()) return 1;
  if (!dialog->RunTest(&project, "BENCH", "Bench")) {
    watcher.Stop();
    return 1;
  }
  int width = 0;
  int height = 0;
  if (display::SurfacePtr front = display.GetFrontFrame()) {
    width = front->Width();
    height = front->Height();
  }
  if (width <= 0 || !display.PresentsFromAnyThread()) {
    std::fprintf(stderr, "frames do not reach the display window through shared memory: nothing to measure\n");
    return 1;
  }
  const std::string presentPath = display.PresentPath();
  Presser presser(watcher, injector, display);
  presser.Start();

  // The program's own stamps of the key's presses, from its event log.
  std::vector<int64_t> stamps;
  uint64_t logged = GetInputEventCount();
  const auto collect = [&] {
    for (const uint64_t count = GetInputEventCount(); logged < count; ++logged) {
      InputEventStamp event;
      if (GetInputEvent(logged, &event) && event.press && event.source == InputSource::kKey &&
          event.code == injector.Keycode()) {
        stamps.push_back(event.ns);
      }
    }
  };
  while (dialog->IsRunActive()) {
    PumpOnce();
    collect();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  PumpFor(50);
  collect();
  watcher.Stop();  // ends the presser's wait too
  presser.Stop();
  bareListener.Stop();

  const CTimerMs& timer = dialog->Timer();
  const std::vector<Onset> onsets = watcher.Onsets();
  const std::vector<Presser::Press>& presses = presser.Presses();
  const std::vector<int64_t> floorStamps = bareListener.Presses(injector.Keycode());
  const uint32_t records = std::min<uint32_t>(dialog->Machine().GetResponseCount(), kMaxResponses);
  std::vector<double> stampMs, listenerMs, onsetMs, ownToServer;
  std::vector<int64_t> ownPress(presses.size(), 0);
  std::vector<int64_t> barePress(presses.size(), 0);
  size_t unmatchedStamps = 0;
  for (size_t i = 0; i < presses.size(); ++i) {
    const Presser::Press& press = presses[i];
    const int64_t own = bench::FirstStampIn(stamps, press.ns, press.ns + kMatchNs);
    const int64_t bare = bench::FirstStampIn(floorStamps, press.ns, press.ns + kMatchNs);
    if (own >= 0) ownPress[i] = own;
    if (bare >= 0) barePress[i] = bare;
    if (own < 0 || bare < 0) {
      ++unmatchedStamps;
    } else {
      stampMs.push_back((own - press.ns) / kNsPerMs);
      listenerMs.push_back((bare - press.ns) / kNsPerMs);
    }
  }
  // Every record the run stored, each set beside the press of its trial.
  std::vector<Record> recordList;
  size_t recordsWithoutPress = 0;
  for (uint32_t trial = 0; trial < records; ++trial) {
    // The presser presses once an onset, in the onsets' order.
    if (trial >= presses.size()) {
      ++recordsWithoutPress;
      continue;
    }
    const Presser::Press& press = presses[trial];
    const Onset& onset = onsets[press.onset];
    Record record;
    record.trial = trial;
    record.storedMs = runData->reactionTime[0][trial];
    record.trueMs = (press.ns - onset.serverNs) / kNsPerMs;
    record.pressNs = press.ns;
    record.ownPressNs = ownPress[trial];
    record.barePressNs = barePress[trial];
    record.onset = &onset;
    recordList.push_back(record);
  }
  std::vector<double> rtError, floorError, nearError, nearFloor, ownRtError, ownFloor;
  std::vector<const Record*> offRecords;
  for (const Record& record : recordList) {
    const double error = record.storedMs - record.trueMs;
    const double floor = std::round(record.trueMs) - record.trueMs;
    rtError.push_back(error);
    floorError.push_back(floor);
    if (std::fabs(error) > kOffRecordMs) {
      offRecords.push_back(&record);
    } else {
      nearError.push_back(error);
      nearFloor.push_back(floor);
    }
    if (record.onset->ownNs != 0) {
      const int64_t own = timer.SourceNsAt(record.onset->ownNs);
      const double ownRt = (record.pressNs - own) / kNsPerMs;
      ownRtError.push_back(record.storedMs - ownRt);
      ownFloor.push_back(std::round(ownRt) - ownRt);
    }
  }
  for (const Onset& onset : onsets) {
    if (onset.ownNs != 0) ownToServer.push_back((onset.serverNs - timer.SourceNsAt(onset.ownNs)) / kNsPerMs);
  }
  size_t late = 0;
  for (const Onset& onset : onsets) {
    if (onset.plannedMs < 0) continue;
    const double ms = (onset.serverNs - timer.SourceNsAt(onset.plannedMs * 1'000'000)) / kNsPerMs;
    onsetMs.push_back(ms);
    if (ms > kLateOnsetMs) ++late;
  }

  std::printf("frame %dx%d, user %u, load average before %s, after %s\n", width, height,
              static_cast<unsigned>(getuid()), loadBefore.c_str(), bench::LoadAverageText().c_str());
  std::printf("real time: beat %s, presser %s, watcher %s, bare listener %s; frames reach the window by %s\n",
              timer.IsRealTime() || timer.RealTimeAllowed() ? "allowed" : "no", presser.RealTime() ? "yes" : "no",
              watcher.RealTime() ? "yes" : "no", bareListener.RealTime() ? "yes" : "no", presentPath.c_str());
  std::printf(
      "trials %d, records %u, onsets seen %zu, presses %zu, unmatched stamps %zu, records without a press %zu, "
      "stamps without their put's ends %zu (pixel read %.3f ms)\n",
      trials, records, onsets.size(), presses.size(), unmatchedStamps, recordsWithoutPress, watcher.PutsMissed(),
      watcher.MeanReadMs());
  std::printf("beats %u, late (gap over %u ms) %u, largest gap %u ms, callbacks over 1 ms %u, longest %.3f ms\n",
              timer.BeatCount(), CTimerMs::kLateGapMs, timer.LateCount(), timer.LargestGapMs(), timer.LongBeatCount(),
              timer.LongestBeatNs() / kNsPerMs);
  ReportLatency("input stamp latency", stampMs, "bare listener", listenerMs);
  ReportSpread("reaction-time error, every record", rtError, floorError);
  ReportSpread("reaction-time error, within 30 ms", nearError, nearFloor);
  ReportSpread("reaction-time error (own onset)", ownRtError, ownFloor);
  std::printf("records more than %.0f ms off: %zu of %zu\n", kOffRecordMs, offRecords.size(), recordList.size());
  for (size_t i = 0; i < offRecords.size() && i < kOffRecordsListed; ++i) {
    const Record& r = *offRecords[i];
    std::printf("  trial %zu: stored %.0f, true %.3f ms; press stamped ", r.trial, r.storedMs, r.trueMs);
    if (r.ownPressNs != 0) {
      std::printf("%.3f ms late", (r.ownPressNs - r.pressNs) / kNsPerMs);
    } else {
      std::printf("not within %.0f ms", kMatchNs / kNsPerMs);
    }
    if (r.barePressNs != 0) {
      std::printf(" (bare listener %.3f ms)", (r.barePressNs - r.pressNs) / kNsPerMs);
    } else {
      std::printf(" (bare listener not within %.0f ms)", kMatchNs / kNsPerMs);
    }
    const Onset& o = *r.onset;
    if (o.ownNs != 0) {
      std::printf(", onset stamped %+.3f ms from the frame on the server",
                  (timer.SourceNsAt(o.ownNs) - o.serverNs) / kNsPerMs);
    }
    if (o.put.sentNs != 0) {
      std::printf(" (its put left %+.3f ms from it and took %.3f ms)", (o.put.sentNs - o.serverNs) / kNsPerMs,
                  (o.put.answeredNs - o.put.sentNs) / kNsPerMs);
    } else {
      std::printf(" (not from a put's ends)");
    }
    std::printf(", watcher's bracket %.3f ms\n", (o.highNs - o.lowNs) / kNsPerMs);
  }
  ReportStampChoices(onsets, recordList);
  ReportLatency("onset latency (planned->server)", onsetMs, "bare put+sync into the window", presser.FloorPutsMs());
  std::printf("%-34s n=%zu late (over %.0f ms) %zu; bare puts not made %zu\n", "", onsetMs.size(), kLateOnsetMs, late,
              presser.FloorPutsFailed());
  const bench::Spread own = bench::Summarise(ownToServer);
  std::printf("%-34s n=%zu  median %+.3f  SD %.3f  min %+.3f  max %+.3f ms\n", "server onset minus own stamp", own.n,
              own.median, own.sd, own.min, own.max);

  const bench::Spread stamp = bench::Summarise(stampMs);
  const bench::Spread listener = bench::Summarise(listenerMs);
  const bench::Spread error = bench::Summarise(rtError);
  const bench::Spread floor = bench::Summarise(floorError);
  const bench::Spread onset = bench::Summarise(onsetMs);
  const bench::Spread put = bench::Summarise(presser.FloorPutsMs());
  std::printf(
      "timing: stamp-floor median %.3f p99 %.3f; rt-error mean %+.3f sd %.3f floor %.3f; onset-floor median %.3f; "
      "late-onsets %zu of %zu; off-by-30ms %zu\n",
      stamp.median - listener.median, stamp.p99 - listener.p99, error.mean, error.sd, floor.sd,
      onset.median - put.median, late, onsetMs.size(), offRecords.size());

  dialog->Destroy();
  PumpFor(20);
  wxTheApp->ProcessIdle();
  library.Unload();
  return 0;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

}  // namespace qel

using namespace qel;

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultTrials;
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  int result;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    result = Run(trials);
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
