// Watches one pixel of the X screen from a thread of its own, on a
// connection of its own, reading it over and over (in real time where the
// process may), and keeps the moments it turned from black to lit: what the
// X server shows, not what the program under test stamps. A moment is
// CLOCK_MONOTONIC ns, between the read that first saw the change and the
// one before it (the reads are a fraction of a millisecond apart). The X
// headers stay out of this header because of the macros they define.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

namespace qel {

namespace test {

class XPixelWatch {
 public:
  // The screen's centre.
  XPixelWatch();
  ~XPixelWatch();
  XPixelWatch(const XPixelWatch&) = delete;
  XPixelWatch& operator=(const XPixelWatch&) = delete;

  bool IsOk() const { return m_display != nullptr; }
  std::vector<int64_t> LitMoments();
  // The longest span between two reads so far (ns): how exact a moment is.
  int64_t LongestGapNs() const { return m_longestGapNs.load(); }

 private:
  void Run();

  Display* m_display = nullptr;
  int m_x = 0;
  int m_y = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<int64_t> m_longestGapNs{0};
  std::mutex m_mutex;
  std::vector<int64_t> m_lit;
};

}  // namespace test

}  // namespace qel
