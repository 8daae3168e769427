/*
 * Converts a column value to a 32-bit whole number, with one range test shared by integers,
 * doubles and texts.
 */
#include "db/DbValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qel {

namespace {

// The lower bound is always INT32_MIN; the upper bound is INT32_MAX, or UINT32_MAX with
// unsignedRange. The cast through uint32_t keeps the bits, so 4294967295 becomes -1.
bool Fits(int64_t n, bool unsignedRange, int32_t* out) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  const int64_t highest =
      unsignedRange ? int64_t{std::numeric_limits<uint32_t>::max()} : int64_t{std::numeric_limits<int32_t>::max()};
  if (n < kLowest || n > highest) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(n));
  return true;
}

}  // namespace

bool DbValue::ToInt32(int32_t* out, bool unsignedRange) const {
  *out = 0;
  if (IsInteger()) return Fits(Integer(), unsignedRange, out);
  if (IsReal()) {
    const double whole = std::trunc(Real());
    // Every double of this range is exactly a 64-bit whole number.
    if (!(whole >= -2147483648.0 && whole <= 4294967295.0)) return false;
    return Fits(static_cast<int64_t>(whole), unsignedRange, out);
  }
  if (IsText()) {
    errno = 0;
    // Text without leading digits gives 0 and succeeds; "12abc" gives 12.
    const long long n = std::strtoll(Text().c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    return Fits(n, unsignedRange, out);
  }
  // NULL, bytes and dates succeed with 0.
  return true;
}

}  // namespace qel
