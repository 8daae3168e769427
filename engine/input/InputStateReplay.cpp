#include "engine/input/InputStateReplay.h"

#include <algorithm>
#include <cstring>

namespace qel {

void InputStateReplay::Begin(uint64_t index, uint64_t generation, const InputMotion& motion,
                             const char keymap[kKeymapBytes], const uint8_t mouseButtons[kMouseButtons],
                             const uint8_t padButtons[kPads][kPadButtons]) {
  m_index = index;
  m_generation = generation;
  m_motion = motion;
  m_mergeEnd = 0;
  m_mergeStride = 1;
  std::memcpy(m_keymap, keymap, sizeof m_keymap);
  std::memcpy(m_mouse, mouseButtons, sizeof m_mouse);
  std::memcpy(m_pads, padButtons, sizeof m_pads);
  m_begun = true;
}

bool InputStateReplay::IsCurrent(const InputEventLog& log) const {
  return m_begun && log.Generation() == m_generation && log.Count() - m_index <= InputEventLog::kCapacity;
}

InputStateReplay::Step InputStateReplay::Next(const InputEventLog& log, InputEventStamp* event) {
  if (!m_begun || log.Generation() != m_generation) return Step::kLost;
  InputMotion now;
  if (m_index >= log.CountWithMotion(&now)) {
    m_motion = now;
    return Step::kNone;
  }
  InputEventStamp e;
  if (!log.At(m_index, &e, &m_motion)) return Step::kLost;
  Apply(e);
  ++m_index;
  if (event != nullptr) *event = e;
  return Step::kApplied;
}

InputStateReplay::Step InputStateReplay::NextChange(const InputEventLog& log, InputEventStamp* event) {
  if (!m_begun || log.Generation() != m_generation) return Step::kLost;
  // How far the movement may go: up to the next event, or up to now.
  InputMotion limit;
  const bool eventWaiting = m_index < log.CountWithMotion(&limit);
  InputEventStamp e;
  if (eventWaiting && !log.At(m_index, &e, &limit)) return Step::kLost;
  if (limit.count > m_motion.count) {
    // The movements waiting now are stepped through in at most kMotionSteps
    // steps; those that come meanwhile wait for the next round.
    if (m_mergeEnd <= m_motion.count || m_mergeEnd > limit.count) {
      m_mergeEnd = limit.count;
      m_mergeStride = (limit.count - m_motion.count + kMotionSteps - 1) / kMotionSteps;
    }
    const uint64_t n = std::min(m_motion.count + m_mergeStride, m_mergeEnd);
    InputMotion next = limit;
    // A reader so far behind that the log no longer keeps its next movement
    // (or the sum its step goes to) takes them all.
    if (n < limit.count && (!log.MotionAt(m_motion.count + 1, &next) || !log.MotionAt(n, &next))) next = limit;
    m_motion = next;
    if (event != nullptr) *event = InputEventStamp{next.ns, false, InputSource::kKey, 0};
    return Step::kMoved;
  }
  if (!eventWaiting) return Step::kNone;
  Apply(e);
  ++m_index;
  if (event != nullptr) *event = e;
  return Step::kApplied;
}

void InputStateReplay::Apply(const InputEventStamp& e) {
  const uint8_t down = e.press ? kDown : 0;
  switch (e.source) {
    case InputSource::kKey: {
      const auto bit = static_cast<char>(1u << (e.code % 8));
      char& byte = m_keymap[e.code / 8];
      byte = static_cast<char>(e.press ? (byte | bit) : (byte & ~bit));
      break;
    }
    case InputSource::kMouseButton:
      if (e.code < kMouseButtons) m_mouse[e.code] = down;
      break;
    case InputSource::kGamePadButton:
    case InputSource::kJoystickButton: {
      const int pad = e.source == InputSource::kGamePadButton ? 0 : 1;
      if (e.code < kPadButtons) m_pads[pad][e.code] = down;
      break;
    }
  }
}

}  // namespace qel
