// The log of stamped presses and releases of keys and buttons (of the
// keyboard, the mouse, game pads and joysticks), each with the key or
// button it was: a ring of the latest kCapacity events. The pointer's
// movement goes into the same stream, in order with them: the log sums it,
// each event keeps the sum as it was when the event came, and the latest
// kMotionSlots sums are kept one per movement, so a reader can follow the
// pointer through every position it took. The input threads write it (one
// at a time), any thread reads it without waiting. Index i is the i-th
// event since the start; sum n the sum after the n-th movement.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/input/InputTypes.h"

namespace qel {

class InputEventLog {
 public:
  static constexpr uint64_t kCapacity = 256;
  // Sums kept: seconds of a mouse that reports 1000 times a second.
  static constexpr uint64_t kMotionSlots = 4096;

  // Forgets the events; the movement's sum goes on.
  void Clear();
  // Writers: adds an event, with the movement summed so far; published when
  // Count() takes it in.
  void Add(const InputEventStamp& event);
  // Writers: adds a movement (counts, fractions allowed; an axis that is not
  // finite does not move) that reached the program at CLOCK_MONOTONIC `ns`.
  void AddMotion(double dx, double dy, double dz, int64_t ns);
  uint64_t Count() const { return m_count.load(std::memory_order_acquire); }
  // Event `index` and (when asked) the movement summed before it; false
  // when it is not yet written or already overwritten.
  bool At(uint64_t index, InputEventStamp* out, InputMotion* motionBefore = nullptr) const;
  // The movement summed so far.
  InputMotion Motion() const;
  // The sum after movement `n` (n >= 1; its count is n); false when it is
  // not yet written or already overwritten.
  bool MotionAt(uint64_t n, InputMotion* out) const;
  // The count of events, and in *motion the movement summed before the next
  // event (index Count()): nothing in it was made after an event counted.
  uint64_t CountWithMotion(InputMotion* motion) const;
  // Counts Clear calls: a reader that kept an index from before a clear
  // sees the number change.
  uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }

 private:
  // A sum of the movement as a slot keeps it.
  struct MotionWords {
    std::atomic<uint64_t> count{0};
    std::atomic<int64_t> ns{0};
    std::atomic<int64_t> units[3] = {};
    void Store(const InputMotion& motion);
    void Load(InputMotion* out) const;
  };
  struct Slot {
    std::atomic<uint64_t> sequence{0};  // index + 1 once written, 0 while being written
    std::atomic<int64_t> ns{0};
    std::atomic<uint32_t> what{0};  // press, source and code (InputEventLog.cpp)
    MotionWords motion;             // the movement summed before the event
  };
  // The latest sums of the movement, sum n in m_motions[n % kMotionSlots]
  // (sequence n + 1 once written), so a reader never reads the one being written.
  struct MotionSlot {
    std::atomic<uint64_t> sequence{0};
    MotionWords motion;
  };

  std::mutex m_writeMutex;  // writers only
  InputMotion m_motionNow;  // the sum, under m_writeMutex
  Slot m_slots[kCapacity];
  MotionSlot m_motions[kMotionSlots];
  std::atomic<uint64_t> m_count{0};
  std::atomic<uint64_t> m_motionCount{0};  // sums published
  std::atomic<uint64_t> m_generation{0};
};

}  // namespace qel
