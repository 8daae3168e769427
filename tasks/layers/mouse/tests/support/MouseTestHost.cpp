/*
 * Simulates host input for mouse-task tests on a virtual clock, m_now, which each mouse read
 * advances by 1 ms. GetMouseDelta reports where the scripted mouse moved since the last report.
 * When input events are on, the first NextInputEvent or NextInputChange starts stepping. From then
 * on, key and button reads give the state left by the events taken, and mouse reads stop at
 * m_motionUpTo. Changes rebuilds the sorted press and release list from the windows on each call,
 * BeginSteps snapshots the state at now, and TakeEvent walks the list. WaitSpaceChange ends
 * stepping.
 */
#include "tasks/layers/mouse/tests/support/MouseTestHost.h"

#include <algorithm>
#include <vector>

namespace qel {

namespace test {

void MouseTestHost::Reset(int x, int y) {
  m_now = 0;
  m_reported = QelPoint{x, y};
  m_reportedAt = 0;
  m_mouse = nullptr;
  m_onLook = nullptr;
  m_keys.clear();
  m_buttons.clear();
  m_operatorKeys.clear();
  m_interrupted = false;
  m_inputEvents = false;
  m_stepping = false;
  m_eventsTaken = 0;
  m_steppedButtons = 0;
  m_steppedSpace = false;
  m_steppedEscape = false;
  m_motionUpTo = 0;
  m_mouseReads = 0;
  m_waits = 0;
  m_tones.clear();
  m_sleeps.clear();
  ClearCalls();
  breakFlag = 0;
  m_restoreCallback = nullptr;
}

void MouseTestHost::GetMouseDelta(int* dx, int* dy) {
  // m_onLook runs first, so windows a scripted testee adds are seen by this same read.
  if (m_onLook) m_onLook(m_now);
  ++m_mouseReads;
  *dx = 0;
  *dy = 0;
  // Movement already reported (by a read of later movement) is not reported again.
  const uint32_t upTo = m_stepping ? m_motionUpTo : m_now;
  // A read whose time is before the last report gives zero movement and leaves the report
  // unchanged: stepping at motion time 5 after a report of time 8 returns (0, 0).
  if (upTo >= m_reportedAt) {
    const QelPoint at = m_mouse ? m_mouse(upTo) : m_reported;
    *dx = at.x - m_reported.x;
    *dy = at.y - m_reported.y;
    m_reported = at;
    m_reportedAt = upTo;
  }
  // Every read costs 1 ms, whether stepping or not.
  m_now += 1;
}

bool MouseTestHost::KeyDown(int key) const {
  for (const KeyWindow& w : m_keys) {
    if (w.key == key && m_now >= w.from && m_now < w.to) return true;
  }
  return false;
}

int MouseTestHost::SpaceKeyOf(bool space, bool escape) const {
  // Interruption and Escape take precedence over Space.
  if (m_interrupted || escape) return kScanEscape;
  return space ? kScanSpace : 0;
}

int MouseTestHost::GetSpaceKey() {
  if (m_stepping) return SpaceKeyOf(m_steppedSpace, m_steppedEscape);
  return SpaceKeyOf(KeyDown(kScanSpace), KeyDown(kScanEscape));
}

uint32_t MouseTestHost::ButtonsAt(uint32_t t) const {
  for (const ButtonWindow& w : m_buttons) {
    if (t >= w.from && t < w.to) return 1u;
  }
  return 0u;
}

uint32_t MouseTestHost::ReadButtons() { return m_stepping ? m_steppedButtons : ButtonsAt(m_now); }

std::vector<MouseTestHost::Change> MouseTestHost::Changes() const {
  std::vector<Change> changes;
  for (const ButtonWindow& w : m_buttons) {
    changes.push_back({w.from, true, 0});
    changes.push_back({w.to, false, 0});
  }
  for (const KeyWindow& w : m_keys) {
    changes.push_back({w.from, true, w.key});
    changes.push_back({w.to, false, w.key});
  }
  // In time order; a release before a press of the same ms.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.at != b.at ? a.at < b.at : a.press < b.press; });
  return changes;
}

QelPoint MouseTestHost::MouseAt(uint32_t t) const { return m_mouse ? m_mouse(t) : m_reported; }

void MouseTestHost::BeginSteps(const std::vector<Change>& changes) {
  if (m_stepping) return;
  // The first step begins with the state of now.
  m_stepping = true;
  // Changes at or before now count as already taken, because the snapshot below already holds
  // their effect.
  m_eventsTaken = static_cast<size_t>(
      std::count_if(changes.begin(), changes.end(), [&](const Change& c) { return c.at <= m_now; }));
  m_steppedButtons = ButtonsAt(m_now);
  m_steppedSpace = KeyDown(kScanSpace);
  m_steppedEscape = KeyDown(kScanEscape);
  m_motionUpTo = m_now;
}

bool MouseTestHost::TakeEvent(const std::vector<Change>& changes, uint32_t* runMs) {
  if (m_eventsTaken >= changes.size() || changes[m_eventsTaken].at > m_now) {
    // With no event waiting, motion moves up to now, so the next mouse read sees movement up to
    // now.
    m_motionUpTo = std::max(m_motionUpTo, m_now);
    return false;
  }
  const Change& c = changes[m_eventsTaken++];
  if (c.key == kScanSpace) m_steppedSpace = c.press;
  if (c.key == kScanEscape) m_steppedEscape = c.press;
  if (c.key == 0) m_steppedButtons = c.press ? 1u : 0u;
  // max keeps the motion time from moving backwards.
  m_motionUpTo = std::max(m_motionUpTo, c.at);
  // runMs gets the event's own time, not the current clock.
  if (runMs != nullptr) *runMs = c.at;
  return true;
}

bool MouseTestHost::NextInputEvent(uint32_t* runMs) {
  if (m_onLook) m_onLook(m_now);
  if (!m_inputEvents) return false;
  const std::vector<Change> changes = Changes();
  BeginSteps(changes);
  return TakeEvent(changes, runMs);
}

int MouseTestHost::NextInputChange(uint32_t* runMs) {
  if (m_onLook) m_onLook(m_now);
  if (!m_inputEvents) return kInputChangeNone;
  const std::vector<Change> changes = Changes();
  BeginSteps(changes);
  // The movements made up to the next event (movement of its ms before
  // it), or up to now: each ms in which the mouse moved is one movement.
  const bool eventWaiting = m_eventsTaken < changes.size() && changes[m_eventsTaken].at <= m_now;
  const uint32_t limit = eventWaiting ? changes[m_eventsTaken].at : m_now;
  // Each ms after m_motionUpTo in which the position changed is returned as one movement, and
  // m_motionUpTo moves to that ms. With movement at ms 3 and 5 and a press at 5, successive calls
  // give a move at 3, a move at 5, then the press.
  for (uint32_t t = m_motionUpTo + 1; t <= limit; ++t) {
    const QelPoint before = MouseAt(t - 1);
    const QelPoint after = MouseAt(t);
    if (after.x != before.x || after.y != before.y) {
      m_motionUpTo = t;
      if (runMs != nullptr) *runMs = t;
      return kInputChangeMove;
    }
  }
  // Only when no movement is left before the limit is the event itself taken.
  return TakeEvent(changes, runMs) ? kInputChangePress : kInputChangeNone;
}

int MouseTestHost::WaitInEvents() {
  // The key state at the start of the wait is returned as soon as it changes, i.e. at that key's
  // release. The result is 0 when no key is down and no event is waiting; while a key is held and
  // nothing waits, SleepMs(1) lets the clock run on.
  int first = 0;
  for (;;) {
    const int key = SpaceKeyOf(m_steppedSpace, m_steppedEscape);
    if (first == 0) {
      first = key;
    } else if (key != first) {
      return first;
    }
    if (!NextInputEvent(nullptr)) {
      if (first == 0) return 0;
      SleepMs(1);
    }
  }
}

int MouseTestHost::WaitSpaceChange() {
  ++m_waits;
  // The event-driven wait applies only while stepping with input events on and no interruption.
  const int seen = m_inputEvents && m_stepping && !m_interrupted ? WaitInEvents() : 0;
  m_stepping = false;  // as the program's host, after the wait the keys and buttons are those of now
  if (m_interrupted) return kScanEscape;
  if (seen != 0) return seen;
  // When the operator queue is empty, the operator answers Space.
  int key = kScanSpace;
  if (!m_operatorKeys.empty()) {
    key = m_operatorKeys.front();
    m_operatorKeys.pop_front();
  }
  // The operator's press and release cost m_operatorMs on the clock.
  SleepMs(m_operatorMs);
  return key;
}

}  // namespace test

}  // namespace qel
