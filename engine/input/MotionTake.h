// Movement taken out of the log's running sum (InputMotion) in whole
// counts: the fraction stays for the next take, and a take up to a point
// of the sum that was taken already (by a reader further on) takes nothing.
// Not shared: the caller serialises.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/input/InputTypes.h"

namespace qel {

class MotionTake {
 public:
  struct Whole {
    int32_t counts[3] = {};  // x, y, wheel
    int64_t latestNs = 0;    // when the latest movement taken came; 0 when none
  };

  // Nothing summed up to `sum` is taken any more.
  void DropUpTo(const InputMotion& sum) { m_taken = sum; }

  // The whole counts (towards 0, at most the int32 range) summed between
  // what was taken and `sum`.
  Whole TakeUpTo(const InputMotion& sum) {
    Whole whole;
    if (sum.count < m_taken.count) return whole;
    if (sum.count > m_taken.count) whole.latestNs = sum.ns;
    for (int a = 0; a < 3; ++a) {
      int64_t counts = (sum.units[a] - m_taken.units[a]) / kMotionUnit;
      if (counts > std::numeric_limits<int32_t>::max()) counts = std::numeric_limits<int32_t>::max();
      if (counts < std::numeric_limits<int32_t>::min()) counts = std::numeric_limits<int32_t>::min();
      m_taken.units[a] += counts * kMotionUnit;
      whole.counts[a] = static_cast<int32_t>(counts);
    }
    m_taken.count = sum.count;
    m_taken.ns = sum.ns;
    return whole;
  }

 private:
  InputMotion m_taken;
};

}  // namespace qel
