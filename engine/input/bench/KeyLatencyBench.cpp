// How late the input layer stamps a key press, against a bare XInput 2
// listener in the same run. Presses go through the X test extension at
// random points within the millisecond, each one's true moment taken right
// before XTestFakeKeyEvent; the input layer's stamp of each comes from its
// event log, the floor's from a bare listener on a connection of its own at
// the priority the input thread asks for. With `beat` a 1 ms beat runs
// meanwhile as a run's does (real time where allowed, spinning before each
// deadline, stepping through the event log). Run under an X server:
//
//   xvfb-run -a qel_key_latency_bench [presses] [beat]   (default 300)
//
// Reports the stamp latency (stamp minus press) median, p99 and largest,
// each beside the floor's and as a ratio of it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/input/InputDevices.h"
#include "engine/input/X11InputEvents.h"
#include "engine/input/bench/PressTiming.h"

using namespace qel;
using namespace qel::bench;

namespace {

constexpr int64_t kMatchNs = 50'000'000;
constexpr int kInjectorPriority = 47;

// A 1 ms beat that steps through the event log, as a run's beat does.
class Beat {
 public:
  void Start() {
    m_thread = std::thread([this] {
      RaiseToRealTime(45);
      int64_t next = MonotonicNowNs();
      while (!m_stop.load()) {
        next += 1'000'000;
        WaitUntilMonotonicNs(next);
        InputEventStamp event;
        while (StepInputEvent(&event)) {
        }
      }
      EndInputSteps();
    });
  }
  void Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

void Report(const char* what, const std::vector<double>& ms, const std::vector<double>& floor) {
  const Spread s = Summarise(ms);
  const Spread f = Summarise(floor);
  std::printf("%-22s n=%zu  median %.3f (floor %.3f, x%.2f)  p99 %.3f (floor %.3f, x%.2f)  max %.3f (floor %.3f) ms\n",
              what, s.n, s.median, f.median, Ratio(s.median, f.median), s.p99, f.p99, Ratio(s.p99, f.p99), s.max,
              f.max);
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const bool withBeat = argc > 2 && std::strcmp(argv[2], "beat") == 0;
  PressInjector injector;
  BareKeyListener bare;
  if (!injector.Open() || !bare.Start(X11InputEvents::kThreadPriority) || CreateDirectInput() != kInputOk) {
    std::fprintf(stderr, "needs an X server with XTest and XInput 2\n");
    return 1;
  }
  std::printf("load average %s\n", LoadAverageText().c_str());
  Beat beat;
  if (withBeat) beat.Start();
  const bool injectorRealTime = RaiseToRealTime(kInjectorPriority);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> gapMs(15.0, 25.0);
  std::vector<int64_t> pressNs;
  std::vector<int64_t> stamps;  // the input layer's press stamps of the key
  uint64_t seen = GetInputEventCount();
  const auto collect = [&] {
    for (const uint64_t count = GetInputEventCount(); seen < count; ++seen) {
      InputEventStamp event;
      if (GetInputEvent(seen, &event) && event.press && event.source == InputSource::kKey &&
          event.code == injector.Keycode()) {
        stamps.push_back(event.ns);
      }
    }
  };
  for (int i = 0; i < presses; ++i) {
    WaitUntilMonotonicNs(MonotonicNowNs() + static_cast<int64_t>(gapMs(random) * kNsPerMs));
    pressNs.push_back(injector.Press(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    injector.Press(false);
    collect();
  }
  injector.Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  collect();
  if (withBeat) beat.Stop();
  ReleaseDirectInput();
  bare.Stop();

  const std::vector<int64_t> floor = bare.Presses(injector.Keycode());
  std::vector<double> own, base;
  size_t missed = 0;
  for (const int64_t press : pressNs) {
    const int64_t a = FirstStampIn(stamps, press, press + kMatchNs);
    const int64_t b = FirstStampIn(floor, press, press + kMatchNs);
    if (a < 0 || b < 0) {
      ++missed;
      continue;
    }
    own.push_back((a - press) / kNsPerMs);
    base.push_back((b - press) / kNsPerMs);
  }
  std::printf("presses %d, unmatched %zu, beat %s, real time: injector %s, bare listener %s\n", presses, missed,
              withBeat ? "on" : "off", injectorRealTime ? "yes" : "no", bare.RealTime() ? "yes" : "no");
  Report("stamp latency", own, base);
  const Spread s = Summarise(own);
  const Spread f = Summarise(base);
  std::printf("stamp-floor median %.3f p99 %.3f ms; load average %s\n", s.median - f.median, s.p99 - f.p99,
              LoadAverageText().c_str());
  return 0;
}
