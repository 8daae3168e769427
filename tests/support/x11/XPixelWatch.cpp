#include "tests/support/x11/XPixelWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>

#include "common/MonotonicNs.h"

namespace qel {

namespace test {

namespace {

// Below the program's own real-time threads, above ordinary work.
constexpr int kWatchPriority = 40;
constexpr auto kPause = std::chrono::microseconds(100);

}  // namespace

XPixelWatch::XPixelWatch() {
  m_display = XOpenDisplay(nullptr);
  if (!m_display) return;
  const int screen = DefaultScreen(m_display);
  m_x = DisplayWidth(m_display, screen) / 2;
  m_y = DisplayHeight(m_display, screen) / 2;
  m_thread = std::thread([this] { Run(); });
}

XPixelWatch::~XPixelWatch() {
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
  if (m_display) XCloseDisplay(m_display);
}

std::vector<XPixelWatch::Turn> XPixelWatch::Turns() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_turns;
}

void XPixelWatch::Run() {
  sched_param param{};
  param.sched_priority = kWatchPriority;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
  const Window root = DefaultRootWindow(m_display);
  bool lit = true;  // a change is only seen after black was
  int64_t black = 0;
  while (!m_stop.load()) {
    const int64_t before = MonotonicNowNs();
    XImage* image = XGetImage(m_display, root, m_x, m_y, 1, 1, AllPlanes, ZPixmap);
    const int64_t after = MonotonicNowNs();
    if (image) {
      const bool now = (XGetPixel(image, 0, 0) & 0xFFFFFFu) != 0;
      XDestroyImage(image);
      // The read's request went out after `before`; its answer came before `after`.
      if (now && !lit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_turns.push_back({black, after});
      }
      if (!now) black = before;
      lit = now;
    }
    std::this_thread::sleep_for(kPause);
  }
}

}  // namespace test

}  // namespace qel
