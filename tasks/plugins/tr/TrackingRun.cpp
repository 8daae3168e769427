// One self-timed part: to the marker, once around the track, back to the
// marker; a sample whenever the pointer has moved at least the capture
// radius. The loop polls without pause; every time is the host's run clock.
#include <cmath>
#include <cstdlib>

#include "tasks/plugins/tr/TrackingTask.h"

namespace qel {

namespace {

// The order is fixed. First reach the marker. Then leave it until the absolute turn reaches
// m_halfCircleDegrees. Then come back within the capture radius once the turn reaches
// m_fullCircleDegrees. Touching the marker during the first half does not end the part.
enum class Phase { kToMarker, kFirstHalf, kSecondHalf };

}  // namespace

// The distance is split into |distance| / |step| moves, at least one, each held 2000 / moves ms,
// so the glide lasts about 2 s. Example: 170 px with step 2 gives 85 moves of 23 ms each. Step 0
// returns at once without drawing.
bool CTaskTracking::MovePointerVertical(int step) {
  if (step == 0) return true;
  const int fromY = step > 0 ? m_markerY : m_centreY;
  const int toY = step > 0 ? m_centreY : m_markerY;
  const int distance = std::abs(toY - fromY);
  const int steps = std::max(distance / std::abs(step), 1);
  const uint32_t hold = 2000 / static_cast<uint32_t>(steps);
  for (int k = 1; k <= steps; ++k) {
    m_pointerX = m_centreX;
    // Integer interpolation that lands exactly on toY at the last move.
    m_pointerY = fromY + (toY - fromY) * k / steps;
    ShowScene(m_pointerX, m_pointerY, false);
    if (WaitKeyUntil(GetRunTime() + hold) == kScanEscape) return false;
  }
  return true;
}

int CTaskTracking::RunTracking() {
  const uint32_t start = GetRunTime();
  uint32_t previous = start;
  double angleSum = 0.0;
  Phase phase = Phase::kToMarker;
  bool started = false;
  int i = 0;
  // m_lastX/m_lastY is the reference for the capture test and for the angle step, so it must start
  // where the pointer is drawn.
  m_pointerX = m_lastX = m_centreX;
  m_pointerY = m_lastY = m_centreY;
  ShowScene(m_pointerX, m_pointerY, false);

  while (i < kMaxSamples) {
    MovePointer(m_pointerX, m_pointerY);
    if (PollKey() == kScanEscape) {
      m_host->breakFlag = 1;
      return -1;
    }
    const double mx = m_pointerX - m_markerX;
    const double my = m_pointerY - m_markerY;
    // Truncated to whole pixels before comparing with the capture radius.
    const int toMarker = static_cast<int>(std::sqrt(mx * mx + my * my));
    // Before the marker is reached, movement only redraws, and no sample is taken.
    if (toMarker > m_track.capture) {
      if (phase == Phase::kToMarker) {
        m_lastX = m_pointerX;
        m_lastY = m_pointerY;
        ShowScene(m_pointerX, m_pointerY, false);
        continue;
      }
      if (phase == Phase::kFirstHalf && std::fabs(angleSum) >= m_halfCircleDegrees) phase = Phase::kSecondHalf;
    } else if (phase == Phase::kToMarker) {
      // The first contact snaps the pointer onto the marker and swaps the colours. Because last
      // equals pointer afterwards, the capture test skips this pass, so the first sample's time
      // still counts from start.
      SetMarkerColours(true);
      m_pointerX = m_lastX = m_markerX;
      m_pointerY = m_lastY = m_markerY;
      ShowScene(m_pointerX, m_pointerY, false);
      phase = Phase::kFirstHalf;
      started = true;
    } else if (phase == Phase::kSecondHalf && std::fabs(angleSum) >= m_fullCircleDegrees) {
      SetFeedback(false);
      SetMarkerColours(false);
      MovePointerVertical(2);
      return i;
    }

    // A sample needs a move of at least the capture radius along x or y. With capture 6, a move of
    // (5, 5) is skipped and (6, 0) is taken.
    if (std::abs(m_pointerX - m_lastX) < m_track.capture && std::abs(m_pointerY - m_lastY) < m_track.capture) continue;

    // Vectors from the centre with y pointing up.
    const double step =
        AngleStep(m_lastX - m_centreX, m_centreY - m_lastY, m_pointerX - m_centreX, m_centreY - m_pointerY);
    // The signed sum, so backward steps undo forward turn; the phases and the give-up test use its
    // absolute value.
    angleSum += step;
    const double cx = m_pointerX - m_centreX;
    const double cy = m_pointerY - m_centreY;
    const double r = std::sqrt(cx * cx + cy * cy);
    const uint32_t now = GetRunTime();
    // Too long a pause, or a turn and a half: the part ends at once with
    // nothing stored, as with Escape.
    if (now - previous > m_longestGapMs || std::fabs(angleSum) >= kGiveUpDegrees) {
      SetFeedback(false);
      m_host->breakFlag = 1;
      return -1;
    }

    // The truncated radius is inside when within radius ± halfWidth. For example, 170 ± 12 gives
    // 158..182, so 188 is outside. Adding 1 for backward turns kForwardIn/kForwardOut into
    // kBackwardIn/kBackwardOut.
    const int whole = static_cast<int>(r);
    int32_t category = (whole < m_track.radius - m_track.halfWidth || whole > m_track.radius + m_track.halfWidth)
                           ? kForwardOut
                           : kForwardIn;
    const bool backward = m_directionFlag == 1 ? step < 0.0 : step > 0.0;
    if (backward) category += 1;
    m_categories[i] = category;
    m_reactionTimes[i] = static_cast<int32_t>(now - previous);
    // Signed radial deviation converted to mm and truncated toward zero.
    m_deviations[i] = static_cast<int32_t>((r - m_track.radius) * m_mmPerPixel);
    m_progress[i] = static_cast<int32_t>(std::fabs(angleSum) * kProgressPerDegree);

    SetFeedback(category != kForwardIn);
    m_lastX = m_pointerX;
    m_lastY = m_pointerY;
    ShowScene(m_pointerX, m_pointerY, false);
    if (started) ++i;
    previous = now;
  }
  // Filling all kMaxSamples slots ends the part with every slot stored.
  return i;
}

bool CTaskTracking::RunSelfTimed(ITaskRunData* runData) {
  if (!m_host || !m_runContext) return false;
  if (!m_categories) BindArrays(runData);
  const int part = m_runContext->currentPart;
  if (!m_categories || !m_reactionTimes || !m_deviations || !m_progress || part < 0 || part > 1) return false;
  // Zeroed first, so a failed or discarded part leaves a count of 0.
  m_runContext->trialCounts[part] = 0;
  if (!CTaskMouse::BeginRun(runData) || !LoadTrackParams()) {
    EndRun();
    return false;
  }
  // -1 is stored as 0 and makes the part report false.
  const int stored = RunTracking();
  m_runContext->trialCounts[part] = stored > 0 ? static_cast<uint32_t>(stored) : 0u;
  EndRun();
  return stored > 0;
}

// The operator steps through with Space: ruler scene, glide to the marker, one turn, return glide,
// end. Nothing is written to the run arrays.
bool CTaskTracking::Demonstrate(ITaskRunData* runData) {
  if (!m_host || !m_runContext) return false;
  const int part = m_runContext->currentPart;
  if (part < 0 || part > 1) return false;
  if (!CTaskMouse::BeginRun(runData) || !LoadTrackParams()) {
    EndRun();
    return false;
  }
  bool result = false;
  ShowScene(m_centreX, m_centreY, true);
  if (WaitSpaceChange() != kScanEscape && MovePointerVertical(-2)) {
    SetMarkerColours(true);
    ShowScene(m_markerX, m_markerY, false);
    const uint32_t direction = m_runContext->TaskParam[kWordDirection];
    // A direction word above 1 skips the turn and leaves result false.
    if (WaitSpaceChange() != kScanEscape && direction <= 1) {
      // Counterclockwise (growing angle) for the part that goes that way.
      const bool counterclockwise = (direction == 0) == (part == 0);
      const double step = counterclockwise ? m_demonstrationStep : -m_demonstrationStep;
      // Hold per step so that one full turn takes about 3140 ms, whatever m_fullTurn and the step
      // are.
      const uint32_t hold = static_cast<uint32_t>(3140.0 / (m_fullTurn / m_demonstrationStep));
      for (double a = 0.0; std::fabs(a) < m_fullTurn; a += step) {
        // An angle of 0 is the top, the marker; a growing angle moves left, that is
        // counterclockwise on screen.
        const int x = m_centreX - static_cast<int>(m_track.radius * std::sin(a));
        const int y = m_centreY - static_cast<int>(m_track.radius * std::cos(a));
        ShowScene(x, y, false);
        if (WaitKeyUntil(GetRunTime() + hold) == kScanEscape) break;
      }
      SetMarkerColours(false);
      ShowScene(m_markerX, m_markerY, false);
      if (WaitSpaceChange() != kScanEscape) MovePointerVertical(2);
      result = WaitSpaceChange() != kScanEscape;
    }
  }
  // Restores the marker colours on every exit path, including Escape.
  SetMarkerColours(false);
  if (!EndRun()) return false;
  return result;
}

}  // namespace qel
