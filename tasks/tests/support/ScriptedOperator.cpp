/*
 * Feeds scripted keys and clicks to the test host by installing three callbacks on it at
 * construction and clearing them at destruction, so the host must outlive the operator. Each key
 * is read once, in the order typed, and each Escape read is counted until TakeEscape consumes it.
 * Clicks run through a state machine advanced once per mouse reading: idle takes the next click's
 * start, moving steps toward its point, down holds the button and up releases it for one reading.
 */
#include "tasks/tests/support/ScriptedOperator.h"

#include <algorithm>

namespace qel {

namespace test {

ScriptedOperator::ScriptedOperator(FakeTaskHost& host) : m_host(host) {
  // The lambdas capture this, which is why the destructor clears all three before the host could
  // call them on a dead object.
  m_host.m_digitKeys = [this](char* out) { return ReadKey(out); };
  m_host.m_mouseScript = [this](int* dx, int* dy) { Move(dx, dy); };
  m_host.m_buttonsAt = [this](uint32_t) { return Buttons(); };
}

ScriptedOperator::~ScriptedOperator() {
  m_host.m_digitKeys = nullptr;
  m_host.m_mouseScript = nullptr;
  m_host.m_buttonsAt = nullptr;
}

// Enter becomes 10, Backspace 8, Escape 1 and '.' 0 (a reading with no key); any other character
// becomes its unsigned byte, so the digit '1' is 49 and is never taken for Escape.
void ScriptedOperator::Type(const std::string& keys) {
  for (char c : keys) {
    switch (c) {
      case '\n':
        m_keys.push_back(10);
        break;
      case '\b':
        m_keys.push_back(8);
        break;
      case '\x1b':
        m_keys.push_back(1);
        break;
      case '.':
        m_keys.push_back(0);
        break;
      default:
        m_keys.push_back(static_cast<unsigned char>(c));
        break;
    }
  }
}

void ScriptedOperator::Click(QelPoint start, QelPoint at) { m_clicks.push_back({start, at}); }

// An empty queue answers like '.': 0 with a NUL character.
int ScriptedOperator::ReadKey(char* out) {
  *out = 0;
  if (m_keys.empty()) return 0;
  const int key = m_keys.front();
  m_keys.pop_front();
  // Escape answers 1 and leaves no character; every other key is its character.
  if (key > 1) *out = static_cast<char>(key);
  if (key == 1) ++m_escapesUnseen;
  return key;
}

bool ScriptedOperator::TakeEscape() {
  if (m_escapesUnseen == 0) return false;
  --m_escapesUnseen;
  return true;
}

void ScriptedOperator::Move(int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  // kUp lasts exactly one reading, so the button reads as released between two queued clicks.
  if (m_state == State::kUp) m_state = State::kIdle;
  if (m_state == State::kIdle && !m_clicks.empty()) {
    // The task puts its pointer at the start with this reading: the hand
    // takes the mouse now and moves from the next reading on.
    m_pointer = m_clicks.front().start;
    m_state = State::kMoving;
    return;
  }
  switch (m_state) {
    case State::kMoving: {
      // Each axis moves at most kStep: from (0,0) to (100,30) the readings give (40,30), then
      // (40,0), then (20,0), and reaching the point presses the button.
      const QelPoint at = m_clicks.front().at;
      *dx = std::clamp(at.x - m_pointer.x, -kStep, kStep);
      *dy = std::clamp(at.y - m_pointer.y, -kStep, kStep);
      m_pointer = QelPoint{m_pointer.x + *dx, m_pointer.y + *dy};
      if (m_pointer.x == at.x && m_pointer.y == at.y) {
        m_state = State::kDown;
        m_hold = kHoldReadings;
      }
      break;
    }
    case State::kDown:
      // Buttons() reports 1 for the three readings of the hold; the click is popped only on
      // release, so PendingClicks counts it until then.
      if (--m_hold == 0) {
        m_state = State::kUp;
        m_clicks.pop_front();
      }
      break;
    default:
      break;
  }
}

}  // namespace test

}  // namespace qel
