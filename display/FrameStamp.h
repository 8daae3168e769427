// When a frame put from shared memory reached the screen. The put leaves
// for the X server and a sync follows it at once; the server draws the frame
// while it handles the put and answers the sync after that, so the frame
// arrives between the put's leaving and the answer. How the span splits
// is the server's and the scheduler's: the answer also waits for the
// sync's round trip and for the putting thread to run again, which on a
// busy machine takes longer than the server's drawing. The run benchmark
// (engine/rundlg/bench) sets every choice between the two ends beside a
// watcher of the screen's pixels; the frame is stamped where that shows it
// arriving.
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
constexpr int kFrameArrivalPercent = 50;

// The moment a frame of `put` reached the screen, `percent` of the way from
// its leaving to the answer; an answer before the leaving (no such span)
// gives the leaving.
constexpr int64_t FrameArrivalNs(const FramePut& put, int percent = kFrameArrivalPercent) {
  const int64_t span = put.answeredNs > put.sentNs ? put.answeredNs - put.sentNs : 0;
  return put.sentNs + span * percent / 100;
}

}  // namespace display

}  // namespace qel
