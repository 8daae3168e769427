#include "tasks/layers/mouse/tests/support/MouseTestHost.h"

#include <algorithm>
#include <vector>

namespace qel {

namespace test {

void MouseTestHost::Reset(int x, int y) {
  m_now = 0;
  m_reported = QelPoint{x, y};
  m_mouse = nullptr;
  m_keys.clear();
  m_buttons.clear();
  m_operatorKeys.clear();
  m_interrupted = false;
  m_buttonEvents = false;
  m_eventsTaken = 0;
  m_stepping = false;
  m_steppedButtons = 0;
  m_mouseReads = 0;
  m_waits = 0;
  m_tones.clear();
  m_sleeps.clear();
  ClearCalls();
  breakFlag = 0;
  m_restoreCallback = nullptr;
}

void MouseTestHost::GetMouseDelta(int* dx, int* dy) {
  ++m_mouseReads;
  const QelPoint at = m_mouse ? m_mouse(m_now) : m_reported;
  *dx = at.x - m_reported.x;
  *dy = at.y - m_reported.y;
  m_reported = at;
  m_now += 1;
}

bool MouseTestHost::KeyDown(int key) const {
  for (const KeyWindow& w : m_keys) {
    if (w.key == key && m_now >= w.from && m_now < w.to) return true;
  }
  return false;
}

int MouseTestHost::GetSpaceKey() {
  if (m_interrupted || KeyDown(kScanEscape)) return kScanEscape;
  return KeyDown(kScanSpace) ? kScanSpace : 0;
}

uint32_t MouseTestHost::ButtonsAt(uint32_t t) const {
  for (const ButtonWindow& w : m_buttons) {
    if (t >= w.from && t < w.to) return 1u;
  }
  return 0u;
}

uint32_t MouseTestHost::ReadButtons() { return m_stepping ? m_steppedButtons : ButtonsAt(m_now); }

bool MouseTestHost::NextInputEvent(uint32_t* runMs) {
  if (!m_buttonEvents) return false;
  m_stepping = true;
  // The moments the buttons changed, in order.
  std::vector<uint32_t> changes;
  for (const ButtonWindow& w : m_buttons) {
    changes.push_back(w.from);
    changes.push_back(w.to);
  }
  std::sort(changes.begin(), changes.end());
  if (m_eventsTaken >= changes.size() || changes[m_eventsTaken] > m_now) return false;
  const uint32_t at = changes[m_eventsTaken++];
  m_steppedButtons = ButtonsAt(at);
  if (runMs != nullptr) *runMs = at;
  return true;
}

int MouseTestHost::WaitSpaceChange() {
  ++m_waits;
  m_stepping = false;  // as the program's host, the wait reads the keys and buttons of now
  if (m_interrupted) return kScanEscape;
  int key = kScanSpace;
  if (!m_operatorKeys.empty()) {
    key = m_operatorKeys.front();
    m_operatorKeys.pop_front();
  }
  SleepMs(m_operatorMs);
  return key;
}

}  // namespace test

}  // namespace qel
