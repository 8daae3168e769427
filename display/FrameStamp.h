// When a frame put from shared memory reached the screen. The put leaves
// for the X server and a sync follows it at once; the server draws the frame
// while it handles the put and answers the sync after that, so the frame
// arrives between the put's leaving and the answer. The span does not split
// in half: after drawing, the answer still waits for the sync's round trip
// and for the putting thread to run again. The run benchmark
// (engine/rundlg/bench) sets every point between the two ends beside a
// watcher of the screen's pixels: under Xvfb on a busy 8-core machine the
// watcher saw a full-screen frame arrive a median 23 % of the way (quartiles
// 12 and 29 %, puts of a median 1.4 ms), and a stamp at a quarter of the way
// lay a median 0.11 ms from it, where the midpoint lay 0.4 ms after it and
// the answer 1.1 ms after it.
#pragma once

#include <cstdint>

namespace qel {

namespace display {

// The ends of one put of a frame and the sync after it (CLOCK_MONOTONIC ns).
struct FramePut {
  int64_t sentNs = 0;      // right before the put was sent
  int64_t answeredNs = 0;  // right after the server answered the sync
};

// Where between the ends a frame is stamped, in percent of the span from
// the put's leaving (0) to the sync's answer (100).
constexpr int kFrameArrivalPercent = 25;

// The moment a frame of `put` reached the screen, `percent` of the way from
// its leaving to the answer; an answer before the leaving (no such span)
// gives the leaving.
constexpr int64_t FrameArrivalNs(const FramePut& put, int percent = kFrameArrivalPercent) {
  const int64_t span = put.answeredNs > put.sentNs ? put.answeredNs - put.sentNs : 0;
  return put.sentNs + span * percent / 100;
}

}  // namespace display

}  // namespace qel
