// What the timing benchmarks share (header only, for benchmarks): key
// presses whose moment is known, the floors the program is measured
// against, and the figures.
//
//   PressInjector   presses through the X test extension on a connection of
//                   its own; a press's true moment is CLOCK_MONOTONIC taken
//                   right before XTestFakeKeyEvent.
//   BareKeyListener the floor of an input stamp: an XInput 2 raw key
//                   listener on a connection of its own, on a thread at the
//                   priority given, that stamps each press and release as
//                   XNextEvent gives it and does nothing else.
//   BarePut         the floor of a frame's hand-over: one put of a frame of
//                   the given size from shared memory (a plain put without
//                   it) into a pixmap and a sync, on a connection of its own.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/MonotonicNs.h"

namespace qel::bench {

constexpr double kNsPerMs = 1e6;

// SCHED_FIFO at `priority` for the calling thread when the process may;
// false (the thread stays as it is) otherwise.
inline bool RaiseToRealTime(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// "1.23 0.98 0.76" from /proc/loadavg.
inline std::string LoadAverageText() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

struct Spread {
  size_t n = 0;
  double mean = 0, sd = 0, min = 0, max = 0, median = 0, p99 = 0;
};

inline Spread Summarise(std::vector<double> v) {
  Spread s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  double sq = 0;
  for (double x : v) sq += (x - s.mean) * (x - s.mean);
  s.sd = v.size() > 1 ? std::sqrt(sq / static_cast<double>(v.size() - 1)) : 0;
  s.min = v.front();
  s.max = v.back();
  const auto at = [&](double q) {
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
  };
  s.median = at(0.5);
  s.p99 = at(0.99);
  return s;
}

inline double Ratio(double value, double floor) { return floor != 0 ? value / floor : 0; }

// The first stamp at or after `fromNs` and before `untilNs`, -1 when none.
inline int64_t FirstStampIn(const std::vector<int64_t>& sorted, int64_t fromNs, int64_t untilNs) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), fromNs);
  return it != sorted.end() && *it < untilNs ? *it : -1;
}

class PressInjector {
 public:
  ~PressInjector() {
    if (m_display) XCloseDisplay(m_display);
  }
  bool Open(const char* keysym = "Shift_L") {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    m_keycode = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
    return m_keycode != 0;
  }
  unsigned Keycode() const { return m_keycode; }
  // Sends a press or release; its true moment.
  int64_t Press(bool down) {
    const int64_t ns = MonotonicNowNs();
    XTestFakeKeyEvent(m_display, m_keycode, down ? True : False, CurrentTime);
    XFlush(m_display);
    return ns;
  }
  void Sync() { XSync(m_display, False); }

 private:
  Display* m_display = nullptr;
  unsigned m_keycode = 0;
};

class BareKeyListener {
 public:
  ~BareKeyListener() { Stop(); }
  // `allDevices`: raw events of every device, else of the master devices.
  bool Start(int priority, bool allDevices = false) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    if (!XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success) {
      return false;
    }
    m_opcode = opcode;
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XIEventMask masks{allDevices ? XIAllDevices : XIAllMasterDevices, sizeof mask, mask};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &masks, 1);
    XSync(m_display, False);
    if (pipe(m_wake) != 0) return false;
    m_thread = std::thread([this, priority] {
      m_realTime = RaiseToRealTime(priority);
      Run();
    });
    return true;
  }
  void Stop() {
    if (m_thread.joinable()) {
      m_stop.store(true);
      (void)!write(m_wake[1], "x", 1);
      m_thread.join();
      close(m_wake[0]);
      close(m_wake[1]);
    }
    if (m_display) XCloseDisplay(m_display);
    m_display = nullptr;
  }
  bool RealTime() const { return m_realTime.load(); }
  // Stamps of raw presses (or releases) of `keycode` so far, in order.
  std::vector<int64_t> Presses(unsigned keycode, bool press = true) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int64_t> out;
    for (const Key& key : m_keys) {
      if (key.code == keycode && key.press == press) out.push_back(key.ns);
    }
    return out;
  }
  std::vector<int64_t> Releases(unsigned keycode) { return Presses(keycode, false); }

 private:
  void Run() {
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (!m_stop.load()) {
      while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        const int64_t ns = MonotonicNowNs();
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie)) {
          continue;
        }
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const bool press = cookie->evtype == XI_RawKeyPress;
        if ((press && (raw->flags & XIKeyRepeat) == 0) || cookie->evtype == XI_RawKeyRelease) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_keys.push_back(Key{static_cast<unsigned>(raw->detail), press, ns});
        }
        XFreeEventData(m_display, cookie);
      }
      poll(fds, 2, -1);
    }
  }

  Display* m_display = nullptr;
  int m_opcode = -1;
  int m_wake[2] = {-1, -1};
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_realTime{false};
  struct Key {
    unsigned code = 0;
    bool press = false;
    int64_t ns = 0;
  };
  std::mutex m_mutex;
  std::vector<Key> m_keys;
};

class BarePut {
 public:
  ~BarePut() { Close(); }
  bool Open(int width, int height) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    const int screen = DefaultScreen(m_display);
    const int depth = DefaultDepth(m_display, screen);
    Visual* visual = DefaultVisual(m_display, screen);
    m_pixmap = XCreatePixmap(m_display, DefaultRootWindow(m_display), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), static_cast<unsigned>(depth));
    XGCValues values{};
    values.graphics_exposures = False;
    m_gc = XCreateGC(m_display, m_pixmap, GCGraphicsExposures, &values);
    m_width = width;
    m_height = height;
    if (XShmQueryExtension(m_display)) {
      m_image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m_info,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
      if (m_image) {
        m_info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
        m_info.shmaddr = m_image->data = static_cast<char*>(shmat(m_info.shmid, nullptr, 0));
        m_info.readOnly = True;
        XShmAttach(m_display, &m_info);
        XSync(m_display, False);
        shmctl(m_info.shmid, IPC_RMID, nullptr);
        m_shm = true;
      }
    }
    if (!m_shm) {
      m_data.assign(static_cast<size_t>(width) * height * 4, 0);
      m_image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(m_data.data()), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, 0);
    }
    return m_image != nullptr;
  }
  void Close() {
    if (!m_display) return;
    if (m_shm) {
      XShmDetach(m_display, &m_info);
      XSync(m_display, False);
      shmdt(m_info.shmaddr);
    }
    if (m_image) {
      m_image->data = nullptr;
      XDestroyImage(m_image);
    }
    XFreeGC(m_display, m_gc);
    XFreePixmap(m_display, m_pixmap);
    XCloseDisplay(m_display);
    m_display = nullptr;
  }
  bool SharedMemory() const { return m_shm; }
  // One put and sync with a frame that changes every time; its ns.
  int64_t PutAndSync() {
    const uint32_t colour = (++m_frames & 1) ? 0xFFFFFFu : 0x000000u;
    auto* pixels = reinterpret_cast<uint32_t*>(m_image->data);
    std::fill(pixels, pixels + static_cast<size_t>(m_image->bytes_per_line / 4) * m_height, colour);
    const int64_t t0 = MonotonicNowNs();
    if (m_shm) {
      XShmPutImage(m_display, m_pixmap, m_gc, m_image, 0, 0, 0, 0, static_cast<unsigned>(m_width),
                   static_cast<unsigned>(m_height), False);
    } else {
      XPutImage(m_display, m_pixmap, m_gc, m_image, 0, 0, 0, 0, static_cast<unsigned>(m_width),
                static_cast<unsigned>(m_height));
    }
    XSync(m_display, False);
    return MonotonicNowNs() - t0;
  }

 private:
  Display* m_display = nullptr;
  Pixmap m_pixmap = 0;
  GC m_gc = nullptr;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_info{};
  std::vector<unsigned char> m_data;
  bool m_shm = false;
  int m_width = 0;
  int m_height = 0;
  unsigned m_frames = 0;
};

}  // namespace qel::bench
