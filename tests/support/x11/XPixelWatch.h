// Watches one pixel of the X screen from a thread of its own, on a
// connection of its own, reading it over and over (in real time where the
// process may), and keeps each turn from black to lit: what the X server
// shows, not what the program under test stamps. A turn lies between two
// reads, the last that saw black and the first that saw it lit, both kept
// (CLOCK_MONOTONIC ns): the change came after the one and before the other,
// however long the watcher was held up between them. The X headers stay out
// of this header because of the macros they define.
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
  struct Turn {
    int64_t blackNs;  // when the last read that saw the pixel black was sent
    int64_t litNs;    // when the first read that saw it lit was answered
  };

  // The screen's centre.
  XPixelWatch();
  ~XPixelWatch();
  XPixelWatch(const XPixelWatch&) = delete;
  XPixelWatch& operator=(const XPixelWatch&) = delete;

  bool IsOk() const { return m_display != nullptr; }
  // The turns to lit so far, in their order.
  std::vector<Turn> Turns();

 private:
  void Run();

  Display* m_display = nullptr;
  int m_x = 0;
  int m_y = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Turn> m_turns;
};

}  // namespace test

}  // namespace qel
