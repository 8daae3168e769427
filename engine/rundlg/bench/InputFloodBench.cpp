// Benchmark (not a test): a flood of pointer motion during real runs. A
// connection of the benchmark's own moves the pointer through the X test
// extension at a fixed rate (a faulty mouse, or injected input) over the
// testee's screen while the run dialog runs one part on the REAL devices:
// the 1 ms beat, the full-screen display, the input thread. Meanwhile the
// keys are pressed through the X test extension at known moments, and
// afterwards the stored records are set against those presses. Run it under
// an X server of the size to measure:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
//     xvfb-run -a -s "-screen 0 1920x1080x24" qel_input_flood_bench [moves/s] [task] [trials]
//
// moves/s: the flood's rate (default 100000; 0 runs without a flood).
// task: square (the tests' host-timed square plug-in: one press 200-600 ms
//   after each onset, `trials` trials, default 60), tapping (a practice part
//   of the program's Tapping: 20 taps of the left key, from 300 ms after its
//   counter shows), pursuit (a practice part of the program's Pursuit: 15 s
//   of samples, then the pointer moved by 150, 100 once the flood has
//   stopped) or all (default: the three, each in a process of its own, so
//   that none inherits another's memory).
//
// Reported for each run:
//   memory: the process's resident size (VmRSS) each second, from before the
//     flood to the end of the run, and its growth while the flood ran;
//   the processor time of the user-interface thread and of the input thread
//     each second (% of one core);
//   the flood: moves sent and the rate reached (the X server sets the pace
//     when it cannot take more);
//   how long the run took beside how long it takes without a flood;
//   the keys: how late the X server delivered them (a bare XInput 2 listener
//     that takes no motion, beside the sending) and the program's own stamps
//     minus the bare listener's;
//   the records against the presses made: square, each record beside the
//     press of its trial (reaction time stored minus the press as the server
//     delivered it minus the run's own onset stamp), the records that are not
//     on their trial's press (more than 30 ms off, or an omission where a
//     press was made) and the records without a press; tapping, each stored
//     change of the keys beside the press or release it was (its time from
//     the first tap against the true one), entries missing or extra;
//     pursuit, the samples stored and the largest gap between two, and
//     whether the pointer drawn on the screen stands exactly where the
//     movement sent after the flood puts it (the flood's moves sum to
//     nothing: the pointer's place is exact only when every one of them was
//     summed).
// The last line of each run sums it up:
//   flood <task>: moves/s R; memory MB before B peak P end E (+G during the
//     flood); ui-cpu U %, input-cpu I %; run S s; <records against presses>
// where B and E are the resident size when the flood began and when it
// ended, and U and I the user-interface and the input thread's share of a
// core meanwhile.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/MonotonicNs.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/input/InputDevices.h"
#include "engine/input/X11InputEvents.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/RunProject.h"
#include "engine/rundlg/ScoreDialog.h"
#include "engine/rundlg/bench/BenchRunStubs.h"
#include "engine/rundlg/ui/DlgRun.h"
#include "tests/support/x11/XScreenShot.h"

// Last: the X headers define macros (Status, None, ...) that the others must not see.
#include "engine/input/bench/PressTiming.h"

extern char** environ;

namespace qel {

namespace {

using bench::kNsPerMs;
using test::XScreenShot;

constexpr double kDefaultRate = 100000;
constexpr int kDefaultTrials = 60;
constexpr int64_t kSampleNs = 250'000'000;  // memory and processor time, four times a second
constexpr double kOffRecordMs = 30.0;
// Square: one press 200-600 ms after each onset, held this long.
constexpr double kPressAfterMinMs = 200.0;
constexpr double kPressAfterMaxMs = 600.0;
constexpr int64_t kHoldNs = 60'000'000;
// Tapping: taps of the left key, each held 60 ms, one every 150 ms.
constexpr int kTaps = 20;
constexpr int64_t kTapHoldNs = 60'000'000;
constexpr int64_t kTapEveryNs = 150'000'000;
constexpr int64_t kFirstTapAfterNs = 300'000'000;
// Pursuit: the flood stops this long after the run began, before the part's
// 15 s are over; then the pointer is moved by this much.
constexpr int64_t kPursuitFloodNs = 11'000'000'000;
constexpr int kPursuitMoveX = 150;
constexpr int kPursuitMoveY = 100;
constexpr uint32_t kPursuitWhite = 0xFFFFFF;
// How long each task takes without a flood (s), and how long a run may
// take before the benchmark gives up on it.
constexpr double kSquareSecondsPerTrial = 1.5;
constexpr double kTappingSeconds = 7.0;
constexpr double kPursuitSeconds = 16.0;
constexpr double kGiveUpFactor = 6.0;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

using bench::EmptyProject;
using bench::NoScores;

// The toolkit's events waiting now, a few ms of them at most: a flood that
// the toolkit cannot keep up with must not keep the benchmark from looking
// at the run.
void PumpAWhile() {
  const int64_t until = MonotonicNowNs() + 2'000'000;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (loop && loop->Pending() && MonotonicNowNs() < until) loop->Dispatch();
  wxTheApp->ProcessPendingEvents();
}

void PumpFor(int ms) {
  const int64_t until = MonotonicNowNs() + ms * 1'000'000LL;
  do {
    PumpAWhile();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  } while (MonotonicNowNs() < until);
}

// Pumps until `done` holds or `limitNs` has passed; whether it held.
template <typename Done>
bool PumpUntil(Done done, int64_t limitNs) {
  const int64_t until = MonotonicNowNs() + limitNs;
  while (!done()) {
    if (MonotonicNowNs() > until) return false;
    PumpAWhile();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Moves the pointer through the X test extension at `rate` moves a second
// on a connection of its own: one pixel right, down, left, up, over and
// over, so that the moves sum to nothing after every fourth. Stop ends on
// such a fourth.
class MotionFlood {
 public:
  ~MotionFlood() { Stop(); }
  // Without a rate there is no flood, only its start and end.
  bool Start(double rate) {
    m_startNs = MonotonicNowNs();
    if (rate <= 0) return true;
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    m_rate = rate;
    m_thread = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    if (m_thread.joinable()) {
      m_stop.store(true);
      m_thread.join();
    }
    if (m_display) XCloseDisplay(m_display);
    m_display = nullptr;
    if (m_startNs != 0 && m_endNs.load() == 0) m_endNs.store(MonotonicNowNs());
  }
  uint64_t Sent() const { return m_sent.load(); }
  double Seconds() const { return (m_endNs.load() - m_startNs) / 1e9; }
  double Rate() const { return Seconds() > 0 ? static_cast<double>(Sent()) / Seconds() : 0; }
  bool Started() const { return m_startNs != 0; }
  int64_t StartNs() const { return m_startNs; }
  int64_t EndNs() const { return m_endNs.load(); }

 private:
  void Move() {
    static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const int* step = kSteps[m_sent.load() % 4];
    XTestFakeRelativeMotionEvent(m_display, step[0], step[1], CurrentTime);
    m_sent.fetch_add(1);
  }
  void Run() {
    int flushes = 0;
    while (!m_stop.load()) {
      const auto due = static_cast<uint64_t>(static_cast<double>(MonotonicNowNs() - m_startNs) * m_rate / 1e9);
      while (m_sent.load() < due) Move();
      XFlush(m_display);
      // A round trip now and then: the moves are sent at the pace the
      // server takes them, not piled up in its buffer.
      if (++flushes % 20 == 0) XSync(m_display, False);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    while (m_sent.load() % 4 != 0) Move();
    XSync(m_display, False);
    m_endNs.store(MonotonicNowNs());
  }

  Display* m_display = nullptr;
  double m_rate = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_sent{0};
  int64_t m_startNs = 0;
  std::atomic<int64_t> m_endNs{0};
};

// The process's resident size and the user-interface thread's processor
// time, sampled on a thread of its own.
class Sampler {
 public:
  struct Sample {
    int64_t ns = 0;
    long rssKb = 0;
    long uiTicks = 0;     // user and system time of the user-interface thread, clock ticks
    long inputTicks = 0;  // of the input thread (0 while there is none)
  };
  // Call on the user-interface thread.
  void Start() {
    m_uiTid = static_cast<long>(syscall(SYS_gettid));
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        Take();
        std::this_thread::sleep_for(std::chrono::nanoseconds(kSampleNs));
      }
    });
  }
  void Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    Take();
  }
  std::vector<Sample> Samples() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
  }

 private:
  void Take() {
    Sample s;
    s.ns = MonotonicNowNs();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) s.rssKb = std::atol(line.c_str() + 6);
    }
    s.uiTicks = Ticks(m_uiTid);
    // The input thread comes with the run's devices and goes with them.
    if (m_inputTid == 0 || Name(m_inputTid) != X11InputEvents::kThreadName) m_inputTid = FindThread();
    if (m_inputTid != 0) {
      m_inputTicksSeen += std::max(0L, Ticks(m_inputTid) - m_inputTicksLast);
      m_inputTicksLast = Ticks(m_inputTid);
    }
    s.inputTicks = m_inputTicksSeen;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.push_back(s);
  }
  static std::string Name(long tid) {
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
  }
  // The input thread's id, 0 when there is none (its ticks count from 0 again).
  long FindThread() {
    m_inputTicksLast = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    long found = 0;
    while (dirent* entry = readdir(tasks)) {
      const long tid = std::atol(entry->d_name);
      if (tid > 0 && Name(tid) == X11InputEvents::kThreadName) found = tid;
    }
    closedir(tasks);
    return found;
  }
  // User and system time of a thread (fields 14 and 15 of its stat, counted
  // after the command's closing parenthesis), clock ticks.
  static long Ticks(long tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    long ticks = 0;
    if (close != std::string::npos) {
      std::istringstream fields(text.substr(close + 2));
      std::string field;
      for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::atol(field.c_str());
      }
    }
    return ticks;
  }

  long m_uiTid = 0;
  long m_inputTid = 0;
  long m_inputTicksLast = 0;
  long m_inputTicksSeen = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Sample> m_samples;
};

// What the run's own part of the report says: its last words for the summary.
struct Outcome {
  bool ended = false;  // the run ended by itself within the limit
  double runSeconds = 0;
  double expectedSeconds = 0;
  std::string summary;  // the records against the presses, in a few words
};

// A run of one task: the dialog, the host and the library, as the program
// has them.
class BenchRun {
 public:
  bool Load(const char* path) {
    if (qel::EnumInputDevices() != 0) return false;
    ResetSystemSettings();
    g_ButtonType = 0;  // the keyboard is the response device; the mouse moves the pointer
    m_library.host = &m_host;
    if (!m_library.Load(path, true)) return false;
    m_task.SetFromModelTask(m_library.modelDefault);
    m_task.library = &m_library;
    m_runData = std::make_unique<CTaskRunData>();
    m_runData->SetTask(&m_task);
    m_dialog = new CDlgRun(nullptr, m_host, *m_runData);
    m_dialog->SetScoreDialogs(&m_scores);
    m_dialog->SetTask(&m_task);
    m_dialog->SetTitle(true);
    return true;
  }
  ~BenchRun() {
    if (m_dialog) m_dialog->Destroy();
    PumpFor(20);
    wxTheApp->ProcessIdle();
    m_library.Unload();
  }
  CExpModelTask& Task() { return m_task; }
  CTaskRunData& Data() { return *m_runData; }
  CDlgRun& Dialog() { return *m_dialog; }
  bool Test() { return m_dialog->RunTest(&m_project, "BENCH", "Bench"); }
  bool Practice() { return m_dialog->RunPractice(nullptr, "BENCH", "Bench"); }
  // Pumps until the run is over; false (and the run aborted) when it is not
  // over within the limit.
  bool WaitForEnd(int64_t limitNs) {
    if (PumpUntil([&] { return !m_dialog->IsRunActive(); }, limitNs)) return true;
    m_dialog->AbortRun();
    PumpUntil([&] { return !m_dialog->IsRunActive(); }, 10'000'000'000);
    return false;
  }

 private:
  CTaskHost m_host;
  CTaskLibrary m_library;
  CExpModelTask m_task;
  std::unique_ptr<CTaskRunData> m_runData;
  EmptyProject m_project;
  NoScores m_scores;
  CDlgRun* m_dialog = nullptr;
};

// ---- square: records against presses -----------------------------------------

// One press 200-600 ms after each onset the run stamps.
class OnsetPresser {
 public:
  struct Press {
    int64_t onsetNs = 0;  // the run's own onset stamp (CLOCK_MONOTONIC)
    int64_t ns = 0;       // the true press
  };
  OnsetPresser(const CRunMachine& machine, const CTimerMs& clock, bench::PressInjector& injector)
      : m_machine(machine), m_clock(clock), m_injector(injector) {}
  void Start(int presses) {
    m_thread = std::thread([this, presses] { Run(presses); });
  }
  void Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }
  std::vector<Press> Presses() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presses;
  }

 private:
  void Run(int presses) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> afterMs(kPressAfterMinMs, kPressAfterMaxMs);
    int64_t lastOnset = 0;
    while (!m_stop.load() && static_cast<int>(Presses().size()) < presses) {
      const CRunMachine::SignalWords words = m_machine.GetSignalWords();
      const bool stamped = words.state != CRunMachine::SignalState::kNone &&
                           words.state != CRunMachine::SignalState::kArmed &&
                           words.state != CRunMachine::SignalState::kDue;
      if (!stamped || words.onNs == lastOnset || words.onNs == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      lastOnset = words.onNs;
      const int64_t onset = m_clock.SourceNsAt(words.onNs);
      WaitUntilMonotonicNs(onset + static_cast<int64_t>(afterMs(random) * kNsPerMs));
      const int64_t pressed = m_injector.Press(true);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_presses.push_back(Press{onset, pressed});
      }
      WaitUntilMonotonicNs(MonotonicNowNs() + kHoldNs);
      m_injector.Press(false);
    }
  }

  const CRunMachine& m_machine;
  const CTimerMs& m_clock;
  bench::PressInjector& m_injector;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Press> m_presses;
};

// The flood starts once the run is going: the memory before it is the run's own.
using FloodStart = std::function<bool()>;

// A press or release of the injector's key: when it was sent, when the X
// server delivered it (the bare listener's stamp) and the program's own
// stamp (its event log); 0 when not seen within kMatchNs of the sending.
struct KeyChange {
  bool press = false;
  int64_t sentNs = 0;
  int64_t bareNs = 0;
  int64_t ownNs = 0;
  // The moment the change counts from: the server's delivery when seen.
  int64_t TrueNs() const { return bareNs != 0 ? bareNs : sentNs; }
};

constexpr int64_t kMatchNs = 100'000'000;

// The program's stamps of the key's presses (or releases), from its event log.
std::vector<int64_t> OwnStamps(unsigned keycode, bool press) {
  std::vector<int64_t> stamps;
  for (uint64_t i = 0; i < GetInputEventCount(); ++i) {
    InputEventStamp e;
    if (GetInputEvent(i, &e) && e.source == InputSource::kKey && e.code == keycode && e.press == press) {
      stamps.push_back(e.ns);
    }
  }
  std::sort(stamps.begin(), stamps.end());
  return stamps;
}

// Matches each change sent with the stamps, and reports how late the server
// delivered them and how far behind it the program stamped them.
void MatchStamps(std::vector<KeyChange>& changes, bench::BareKeyListener& bare, unsigned keycode) {
  const std::vector<int64_t> stamps[2][2] = {{bare.Releases(keycode), bare.Presses(keycode)},
                                             {OwnStamps(keycode, false), OwnStamps(keycode, true)}};
  std::vector<double> server, own;
  size_t unseen = 0;
  for (KeyChange& c : changes) {
    const int64_t b = bench::FirstStampIn(stamps[0][c.press], c.sentNs, c.sentNs + kMatchNs);
    const int64_t o = bench::FirstStampIn(stamps[1][c.press], c.sentNs, c.sentNs + kMatchNs);
    c.bareNs = b > 0 ? b : 0;
    c.ownNs = o > 0 ? o : 0;
    if (c.bareNs != 0) server.push_back((c.bareNs - c.sentNs) / kNsPerMs);
    if (c.ownNs == 0) ++unseen;
    if (c.ownNs != 0 && c.bareNs != 0) own.push_back((c.ownNs - c.bareNs) / kNsPerMs);
  }
  const bench::Spread sv = bench::Summarise(server);
  const bench::Spread ow = bench::Summarise(own);
  std::printf(
      "the server delivered the key (a bare listener's stamp minus the sending): n=%zu median %.3f p99 %.3f "
      "max %.3f ms\n",
      sv.n, sv.median, sv.p99, sv.max);
  std::printf(
      "the program's own stamp minus the bare listener's: n=%zu median %.3f p99 %.3f max %.3f ms; not stamped "
      "within %.0f ms %zu\n",
      ow.n, ow.median, ow.p99, ow.max, kMatchNs / kNsPerMs, unseen);
}

Outcome RunSquare(BenchRun& run, bench::PressInjector& injector, bench::BareKeyListener& bare, int trials,
                  const FloodStart& startFlood) {
  Outcome outcome;
  outcome.expectedSeconds = trials * kSquareSecondsPerTrial;
  run.Task().TaskPartTrials[0] = static_cast<uint32_t>(trials);
  const int64_t start = MonotonicNowNs();
  if (!run.Test()) {
    outcome.summary = "the run did not start";
    return outcome;
  }
  if (!startFlood()) {
    outcome.summary = "no flood";
    return outcome;
  }
  OnsetPresser presser(run.Dialog().Machine(), run.Dialog().Timer(), injector);
  presser.Start(trials);
  outcome.ended = run.WaitForEnd(static_cast<int64_t>(outcome.expectedSeconds * kGiveUpFactor * 1e9));
  outcome.runSeconds = (MonotonicNowNs() - start) / 1e9;
  presser.Stop();

  const std::vector<OnsetPresser::Press> presses = presser.Presses();
  std::vector<KeyChange> changes;
  for (const OnsetPresser::Press& p : presses) changes.push_back(KeyChange{true, p.ns, 0, 0});
  MatchStamps(changes, bare, injector.Keycode());
  // Each record beside the press of its trial: the stored reaction time
  // minus the press (as the server delivered it) minus the run's onset stamp.
  const uint32_t records = std::min<uint32_t>(run.Dialog().Machine().GetResponseCount(), kMaxResponses);
  size_t off = 0;
  size_t omissions = 0;
  std::vector<double> errors;
  for (uint32_t i = 0; i < records && i < presses.size(); ++i) {
    const double stored = run.Data().reactionTime[0][i];
    const double made = (changes[i].TrueNs() - presses[i].onsetNs) / kNsPerMs;
    const double error = stored - made;
    if (stored <= 0) ++omissions;
    if (std::fabs(error) > kOffRecordMs) {
      if (off < 10) {
        std::printf("  record %u: stored %.0f ms (category %d), its press came %.1f ms after the onset", i, stored,
                    run.Data().category[0][i], made);
        if (changes[i].ownNs != 0) {
          std::printf(" and was stamped %.1f ms after it\n", (changes[i].ownNs - presses[i].onsetNs) / kNsPerMs);
        } else {
          std::printf(" and was not stamped\n");
        }
      }
      ++off;
    } else {
      errors.push_back(error);
    }
  }
  const size_t withoutPress = records > presses.size() ? records - presses.size() : 0;
  const size_t pressesWithoutRecord = presses.size() > records ? presses.size() - records : 0;
  const bench::Spread e = bench::Summarise(errors);
  std::printf(
      "records %u for %d trials, presses %zu; records off their press by more than %.0f ms %zu (omissions "
      "where a press was made %zu), records without a press %zu, presses without a record %zu\n",
      records, trials, presses.size(), kOffRecordMs, off, omissions, withoutPress, pressesWithoutRecord);
  std::printf(
      "stored reaction time minus press minus onset stamp, records on their press: n=%zu mean %+.3f SD %.3f "
      "max %+.3f ms\n",
      e.n, e.mean, e.sd, e.max);
  char text[200];
  std::snprintf(text, sizeof text, "records %u of %d trials, presses %zu, off %zu, omitted %zu, extra %zu", records,
                trials, presses.size(), off, omissions, withoutPress);
  outcome.summary = text;
  return outcome;
}

// ---- tapping: entries against taps -------------------------------------------

int LitAroundCentre(int half) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return -1;
  const int screen = DefaultScreen(display);
  const int cx = DisplayWidth(display, screen) / 2;
  const int cy = DisplayHeight(display, screen) / 2;
  XCloseDisplay(display);
  return XScreenShot(cx - half, cy - half, 2 * half, 2 * half).CountLit();
}

Outcome RunTapping(BenchRun& run, bench::PressInjector& injector, bench::BareKeyListener& bare,
                   const FloodStart& startFlood) {
  Outcome outcome;
  outcome.expectedSeconds = kTappingSeconds;
  const int64_t start = MonotonicNowNs();
  if (!run.Practice()) {
    outcome.summary = "the run did not start";
    return outcome;
  }
  if (!startFlood()) {
    outcome.summary = "no flood";
    return outcome;
  }
  // The part starts by itself after 2 s and draws its counter: then the taps.
  const bool counter =
      PumpUntil([] { return LitAroundCentre(150) > 0; }, static_cast<int64_t>(kTappingSeconds * kGiveUpFactor * 1e9));
  std::vector<KeyChange> made;
  std::atomic<bool> tapping{counter};
  std::thread tapper([&] {
    // A testee's first tap comes a while after the counter shows.
    int64_t next = MonotonicNowNs() + kFirstTapAfterNs;
    for (int tap = 0; tap < kTaps && tapping.load(); ++tap) {
      WaitUntilMonotonicNs(next);
      made.push_back(KeyChange{true, injector.Press(true), 0, 0});
      WaitUntilMonotonicNs(MonotonicNowNs() + kTapHoldNs);
      made.push_back(KeyChange{false, injector.Press(false), 0, 0});
      next += kTapEveryNs;
    }
  });
  outcome.ended = counter && run.WaitForEnd(static_cast<int64_t>(kTappingSeconds * kGiveUpFactor * 1e9));
  if (!counter) run.WaitForEnd(0);
  tapping.store(false);
  tapper.join();
  outcome.runSeconds = (MonotonicNowNs() - start) / 1e9;
  MatchStamps(made, bare, injector.Keycode());

  // Each entry is a change of the keys: its time since the previous one.
  // The first entry is the first tap; from there the entries' times are
  // set against the true ones (as the server delivered them).
  const int entries = static_cast<int>(run.Task().trialCounts[0]);
  const int32_t* rt = run.Data().reactionTime[0];
  const int32_t* category = run.Data().category[0];
  size_t off = 0;
  size_t wrongKind = 0;
  std::vector<double> errors;
  int64_t sinceFirst = 0;
  for (int i = 0; i < entries && i < static_cast<int>(made.size()); ++i) {
    const KeyChange& change = made[static_cast<size_t>(i)];
    if (i > 0) sinceFirst += rt[i];
    const double trueMs = (change.TrueNs() - made[0].TrueNs()) / kNsPerMs;
    const double error = static_cast<double>(sinceFirst) - trueMs;
    const bool pressed = (category[i] & 1) != 0;
    if (pressed != change.press) ++wrongKind;
    if (std::fabs(error) > kOffRecordMs) {
      if (off < 10) {
        std::printf("  entry %d (%s): %lld ms after the first tap, truly %.1f ms\n", i,
                    change.press ? "press" : "release", static_cast<long long>(sinceFirst), trueMs);
      }
      ++off;
    } else {
      errors.push_back(error);
    }
  }
  const size_t expected = made.size();
  const bench::Spread e = bench::Summarise(errors);
  std::printf(
      "entries %d for %zu presses and releases made (%d taps); entries off their change by more than %.0f ms "
      "%zu, of the wrong kind %zu\n",
      entries, expected, kTaps, kOffRecordMs, off, wrongKind);
  std::printf(
      "entry time from the first tap minus the true one, entries on their change: n=%zu mean %+.3f SD %.3f "
      "max %+.3f ms\n",
      e.n, e.mean, e.sd, e.max);
  char text[200];
  std::snprintf(text, sizeof text, "entries %d of %zu changes made, off %zu, wrong kind %zu", entries, expected, off,
                wrongKind);
  outcome.summary = counter ? text : "the part never showed its counter";
  return outcome;
}

// ---- pursuit: samples and the pointer's place ---------------------------------

using Box = test::ColourBox;

Outcome RunPursuit(BenchRun& run, MotionFlood& flood, const FloodStart& startFlood) {
  Outcome outcome;
  outcome.expectedSeconds = kPursuitSeconds;
  const int64_t start = MonotonicNowNs();
  if (!run.Practice()) {
    outcome.summary = "the run did not start";
    return outcome;
  }
  // The pointer where the part began, before the flood.
  Box began;
  if (!PumpUntil([&] { return (began = XScreenShot().Find(kPursuitWhite)).count > 0; }, 5'000'000'000) ||
      !startFlood()) {
    outcome.summary = "the pointer was not seen";
    run.WaitForEnd(0);
    return outcome;
  }
  // The flood stops before the part's time is up; its moves sum to nothing,
  // so the pointer is where it began plus the movement sent after it, once
  // every move is summed.
  Display* display = XOpenDisplay(nullptr);
  PumpFor(static_cast<int>(std::max<int64_t>(0, start + kPursuitFloodNs - MonotonicNowNs()) / 1'000'000));
  flood.Stop();
  XTestFakeRelativeMotionEvent(display, kPursuitMoveX, kPursuitMoveY, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  qel::SyncInputEvents();
  Box pointer;
  const bool placed = PumpUntil(
      [&] {
        pointer = XScreenShot().Find(kPursuitWhite);
        return pointer.count > 0 && pointer.CentreX() == began.CentreX() + kPursuitMoveX &&
               pointer.CentreY() == began.CentreY() + kPursuitMoveY;
      },
      2'000'000'000);
  outcome.ended = run.WaitForEnd(static_cast<int64_t>(kPursuitSeconds * kGiveUpFactor * 1e9));
  outcome.runSeconds = (MonotonicNowNs() - start) / 1e9;

  const int samples = static_cast<int>(run.Task().trialCounts[0]);
  const int32_t* times = run.Data().responseCode[0];
  int32_t largestGap = 0;
  for (int i = 1; i < samples; ++i) largestGap = std::max(largestGap, times[i] - times[i - 1]);
  std::printf("samples %d of 150, largest gap between two %d ms (100 planned); the pointer drawn %s", samples,
              largestGap, placed ? "exactly where the movement puts it" : "elsewhere: ");
  if (!placed) {
    if (pointer.count > 0) {
      std::printf("%+d, %+d from where it began, %+d, %+d expected", pointer.CentreX() - began.CentreX(),
                  pointer.CentreY() - began.CentreY(), kPursuitMoveX, kPursuitMoveY);
    } else {
      std::printf("not seen");
    }
  }
  std::printf("\n");
  char text[200];
  std::snprintf(text, sizeof text, "samples %d of 150, largest gap %d ms, pointer %s", samples, largestGap,
                placed ? "exact" : "off");
  outcome.summary = text;
  return outcome;
}

// ---- the report ----------------------------------------------------------------

void Report(const char* task, const MotionFlood& flood, double rate, const std::vector<Sampler::Sample>& samples,
            const Outcome& outcome) {
  const long ticks = sysconf(_SC_CLK_TCK);
  if (samples.empty()) return;
  const int64_t t0 = samples.front().ns;
  // One figure a second: the resident size at its end, the thread's time over it.
  std::printf("memory MB (each second):");
  std::vector<size_t> marks;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || samples[i].ns - samples[marks.back()].ns >= 1'000'000'000 || i + 1 == samples.size()) {
      marks.push_back(i);
    }
  }
  for (size_t i : marks) std::printf(" %.0f", samples[i].rssKb / 1024.0);
  for (const bool input : {false, true}) {
    std::printf("\n%s thread %% of a core (each second):", input ? "input" : "ui");
    for (size_t k = 1; k < marks.size(); ++k) {
      const Sampler::Sample& a = samples[marks[k - 1]];
      const Sampler::Sample& b = samples[marks[k]];
      const double seconds = (b.ns - a.ns) / 1e9;
      const long used = input ? b.inputTicks - a.inputTicks : b.uiTicks - a.uiTicks;
      std::printf(" %.0f", seconds > 0 ? 100.0 * used / ticks / seconds : 0.0);
    }
  }
  std::printf("\n");
  // Before the flood, its peak and the end; the growth from the flood's start to its end.
  const int64_t floodStart = flood.Started() ? flood.StartNs() : t0;
  const int64_t floodEnd = flood.EndNs() > 0 ? flood.EndNs() : samples.back().ns;
  const Sampler::Sample* atStart = &samples.front();
  const Sampler::Sample* atEnd = &samples.back();
  long peak = 0;
  for (const Sampler::Sample& s : samples) {
    if (s.ns <= floodStart) atStart = &s;
    if (s.ns <= floodEnd) atEnd = &s;
    peak = std::max(peak, s.rssKb);
  }
  // The thread's share of a core while the flood ran.
  const double uiSeconds = (atEnd->uiTicks - atStart->uiTicks) / static_cast<double>(ticks);
  const double inputSeconds = (atEnd->inputTicks - atStart->inputTicks) / static_cast<double>(ticks);
  const double wall = (atEnd->ns - atStart->ns) / 1e9;
  std::printf("flood: %llu moves in %.1f s (%.0f a second, %.0f asked)\n",
              static_cast<unsigned long long>(flood.Sent()), flood.Seconds(), flood.Rate(), rate);
  std::printf("run: %.1f s (%.1f s without a flood)%s\n", outcome.runSeconds, outcome.expectedSeconds,
              outcome.ended ? "" : "; NOT OVER within the limit: aborted");
  std::printf(
      "flood %s: moves/s %.0f; memory MB before %.0f peak %.0f end %.0f (%+.0f during the flood); ui-cpu %.0f %%, "
      "input-cpu %.0f %%; run %.1f s; %s\n",
      task, flood.Rate(), atStart->rssKb / 1024.0, peak / 1024.0, atEnd->rssKb / 1024.0,
      (atEnd->rssKb - atStart->rssKb) / 1024.0, wall > 0 ? 100.0 * uiSeconds / wall : 0.0,
      wall > 0 ? 100.0 * inputSeconds / wall : 0.0, outcome.runSeconds, outcome.summary.c_str());
  std::fflush(stdout);
}

int RunOne(const std::string& task, double rate, int trials) {
  bench::PressInjector injector;
  bench::BareKeyListener bare;
  if (!injector.Open() || !bare.Start(X11InputEvents::kThreadPriority)) {
    std::fprintf(stderr, "no X server with XTest and XInput 2\n");
    return 1;
  }
  const char* path = task == "square"    ? QEL_TEST_PLUGIN_DIR "/rundlg/QelRunDlgSquare.qet"
                     : task == "tapping" ? QEL_OUTPUT_DIR "/QelTP.qet"
                                         : QEL_OUTPUT_DIR "/QelPU.qet";
  std::printf("== %s, %.0f moves a second, load average %s\n", task.c_str(), rate, bench::LoadAverageText().c_str());
  Outcome outcome;
  MotionFlood flood;
  Sampler sampler;
  {
    BenchRun run;
    if (!run.Load(path)) {
      std::fprintf(stderr, "cannot load %s\n", path);
      return 1;
    }
    sampler.Start();
    const FloodStart startFlood = [&] {
      PumpFor(1000);  // the memory of the run going, before the flood
      return flood.Start(rate);
    };
    if (task == "square") {
      outcome = RunSquare(run, injector, bare, trials, startFlood);
    } else if (task == "tapping") {
      outcome = RunTapping(run, injector, bare, startFlood);
    } else {
      outcome = RunPursuit(run, flood, startFlood);
    }
    flood.Stop();
    PumpFor(500);
  }
  sampler.Stop();
  Report(task.c_str(), flood, rate, sampler.Samples(), outcome);
  return outcome.ended ? 0 : 3;
}

// Each task in a process of its own, one after the other.
int RunAll(const char* self, double rate, int trials) {
  int result = 0;
  for (const char* task : {"square", "tapping", "pursuit"}) {
    const std::string rateText = std::to_string(static_cast<long long>(rate));
    const std::string trialsText = std::to_string(trials);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(rateText.c_str()), const_cast<char*>(task),
                    const_cast<char*>(trialsText.c_str()), nullptr};
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result = 3;
  }
  return result;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

}  // namespace qel

using namespace qel;

int main(int argc, char** argv) {
  const double rate = argc > 1 ? std::max(0.0, std::atof(argv[1])) : kDefaultRate;
  const std::string task = argc > 2 ? argv[2] : "all";
  const int trials = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultTrials;
  if (task != "all" && task != "square" && task != "tapping" && task != "pursuit") {
    std::fprintf(stderr, "usage: %s [moves/s] [square|tapping|pursuit|all] [trials]\n", argv[0]);
    return 2;
  }
  if (task == "all") return RunAll(argv[0], rate, trials);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  int result;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    result = RunOne(task, rate, trials);
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
