/*
 * Keeps two rings that any thread reads without locking: stamped key and button events, and the
 * running sum of pointer movement, both written under one writer mutex. Each slot has a sequence
 * word that a writer zeroes before filling the slot and sets to its number plus one afterwards.
 * Readers load the fields between two checks of that word and drop the slot when it changed, so a
 * torn or overwritten slot reads as absent. The counts are published only after their slot, so a
 * count never covers an unfinished entry.
 */
#include "engine/input/InputEventLog.h"

#include <cmath>

namespace qel {

namespace {

// One word for what an event was: bit 0 press, bits 1-7 the source, bits
// 8-15 the code.
constexpr uint32_t kPressBit = 1u;
constexpr int kSourceShift = 1;
constexpr uint32_t kSourceMask = 0x7Fu;
constexpr int kCodeShift = 8;
constexpr uint32_t kCodeMask = 0xFFu;

// The source must fit in 7 bits and the code in 8; for example, a press from source 2 with code
// 0x41 packs to 1 | 2<<1 | 0x41<<8 = 0x4105.
uint32_t PackWhat(const InputEventStamp& event) {
  return (event.press ? kPressBit : 0u) | (static_cast<uint32_t>(event.source) << kSourceShift) |
         (static_cast<uint32_t>(event.code) << kCodeShift);
}

void UnpackWhat(uint32_t what, InputEventStamp* out) {
  out->press = (what & kPressBit) != 0;
  out->source = static_cast<InputSource>((what >> kSourceShift) & kSourceMask);
  out->code = static_cast<uint8_t>((what >> kCodeShift) & kCodeMask);
}

// Rounds counts times kMotionUnit to whole units, so the sums stay exact integers; a NaN or
// infinite axis adds nothing.
int64_t UnitsOf(double counts) { return std::isfinite(counts) ? std::llround(counts * kMotionUnit) : 0; }

}  // namespace

void InputEventLog::MotionWords::Store(const InputMotion& motion) {
  count.store(motion.count, std::memory_order_relaxed);
  ns.store(motion.ns, std::memory_order_relaxed);
  for (int a = 0; a < 3; ++a) units[a].store(motion.units[a], std::memory_order_relaxed);
}

void InputEventLog::MotionWords::Load(InputMotion* out) const {
  out->count = count.load(std::memory_order_relaxed);
  out->ns = ns.load(std::memory_order_relaxed);
  for (int a = 0; a < 3; ++a) out->units[a] = units[a].load(std::memory_order_relaxed);
}

void InputEventLog::Clear() {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  for (Slot& slot : m_slots) slot.sequence.store(0, std::memory_order_relaxed);
  m_count.store(0, std::memory_order_release);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
}

void InputEventLog::Add(const InputEventStamp& event) {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  const uint64_t index = m_count.load(std::memory_order_relaxed);
  // Index 256 reuses slot 0, so event i stays readable only until event i + kCapacity is written.
  Slot& slot = m_slots[index % kCapacity];
  slot.sequence.store(0, std::memory_order_relaxed);
  // The fence keeps the zeroed sequence ahead of the new fields, so a reader that loaded any new
  // field sees the sequence changed on its recheck.
  std::atomic_thread_fence(std::memory_order_release);
  slot.ns.store(event.ns, std::memory_order_relaxed);
  slot.what.store(PackWhat(event), std::memory_order_relaxed);
  // The sum is taken under the mutex and holds every movement added before this event; At hands it
  // back as motionBefore.
  slot.motion.Store(m_motionNow);
  slot.sequence.store(index + 1, std::memory_order_release);
  // The count is stored last, so Count() never covers a slot still being filled.
  m_count.store(index + 1, std::memory_order_release);
}

void InputEventLog::AddMotion(double dx, double dy, double dz, int64_t ns) {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  const double counts[3] = {dx, dy, dz};
  for (int a = 0; a < 3; ++a) m_motionNow.units[a] += UnitsOf(counts[a]);
  m_motionNow.ns = ns;
  // Sum n goes in slot n % kMotionSlots with sequence n + 1, which leaves 0 to mean being written;
  // the first movement is n = 1.
  const uint64_t n = ++m_motionNow.count;
  MotionSlot& slot = m_motions[n % kMotionSlots];
  slot.sequence.store(0, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  slot.motion.Store(m_motionNow);
  slot.sequence.store(n + 1, std::memory_order_release);
  m_motionCount.store(n, std::memory_order_release);
}

bool InputEventLog::At(uint64_t index, InputEventStamp* out, InputMotion* motionBefore) const {
  // This also rejects indices kept from before a Clear, because the count starts again at 0.
  if (index >= Count()) return false;
  const Slot& slot = m_slots[index % kCapacity];
  if (slot.sequence.load(std::memory_order_acquire) != index + 1) return false;
  InputEventStamp event;
  event.ns = slot.ns.load(std::memory_order_relaxed);
  UnpackWhat(slot.what.load(std::memory_order_relaxed), &event);
  InputMotion motion;
  slot.motion.Load(&motion);
  std::atomic_thread_fence(std::memory_order_acquire);
  // A writer that began reusing the slot during the loads has changed the sequence, so the copy
  // may be torn and is dropped.
  if (slot.sequence.load(std::memory_order_relaxed) != index + 1) return false;
  *out = event;
  if (motionBefore != nullptr) *motionBefore = motion;
  return true;
}

InputMotion InputEventLog::Motion() const {
  for (;;) {
    const uint64_t n = m_motionCount.load(std::memory_order_acquire);
    if (n == 0) return InputMotion{};
    InputMotion motion;
    if (MotionAt(n, &motion)) return motion;  // else overwritten meanwhile
  }
}

bool InputEventLog::MotionAt(uint64_t n, InputMotion* out) const {
  // Sum 0 has no slot; Motion gives the empty sum for it instead.
  if (n == 0 || n > m_motionCount.load(std::memory_order_acquire)) return false;
  const MotionSlot& slot = m_motions[n % kMotionSlots];
  if (slot.sequence.load(std::memory_order_acquire) != n + 1) return false;
  InputMotion motion;
  slot.motion.Load(&motion);
  std::atomic_thread_fence(std::memory_order_acquire);
  if (slot.sequence.load(std::memory_order_relaxed) != n + 1) return false;
  *out = motion;
  return true;
}

uint64_t InputEventLog::CountWithMotion(InputMotion* motion) const {
  // Movement made after event n goes into the sum only once event n is
  // counted: a sum read between two equal counts holds none of it.
  for (;;) {
    const uint64_t count = Count();
    *motion = Motion();
    if (Count() == count) return count;
  }
}

}  // namespace qel
