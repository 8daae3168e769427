/*
 * Copies the watched timer's counters into one kept record on each call, and counts the sample as
 * idle, busy or overlapped by how many beat callbacks were running at that moment.
 */
#include "engine/timer/TimerStatusSampler.h"

namespace qel {

TimerStatusSampler::TimerStatusSampler(const CTimerMs& timer) : m_timer(timer) {
  m_figures.realTimeAllowed = m_timer.RealTimeAllowed();
}

const TimerStatusFigures& TimerStatusSampler::Sample() {
  m_figures.beats = m_timer.BeatCount();
  m_figures.elapsedMs = m_timer.ElapsedAtLastBeatMs();
  m_figures.lateBeats = m_timer.LateCount();
  m_figures.largestGapMs = m_timer.LargestGapMs();
  m_figures.beatRunning = m_timer.IsRunning();
  m_figures.realTime = m_figures.beatRunning && m_timer.IsRealTime();
  switch (m_timer.InCallbackCount()) {
    case 0:
      ++m_figures.idle;
      break;
    case 1:
      ++m_figures.busy;
      break;
    default:
      ++m_figures.overlapped;
      break;
  }
  // Overlapped samples stay out of the load, so samples is 0 when every sample overlapped, and the
  // load is then 0. Example: idle 3, busy 1 gives 1 × 100 / 4 = 25.
  const uint64_t samples = static_cast<uint64_t>(m_figures.idle) + m_figures.busy;
  m_figures.loadPercent = samples == 0 ? 0 : static_cast<uint32_t>(m_figures.busy * uint64_t{100} / samples);
  return m_figures;
}

}  // namespace qel
