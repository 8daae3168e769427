/*
 * Splits the value into three groups by the base: m = value / base², then r1 and r0 as the
 * remainders. m has no bound, so the highest group takes every digit above the second group:
 * 4294967295 gives "4294,967,295".
 */
#include "core/text/NumberText.h"

#include <cinttypes>
#include <cstdio>

namespace qel {

std::string FormatSize(uint64_t value, bool binary) {
  const uint64_t base = binary ? 1024 : 1000;
  const uint64_t q = value / base;
  const uint64_t m = q / base;
  const uint64_t r1 = q % base;
  const uint64_t r0 = value % base;
  char buffer[64];
  int n = 0;
  if (m != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%" PRIu64 ",", m);
  if (m != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%03" PRIu64 ",", r1);
  else if (q != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%" PRIu64 ",", r1);
  // Once a higher group is shown, the units get three digits: 1005 gives "1,005". With base 1024 a
  // group can reach 1023, which is four digits wide: 1023 binary gives "1023".
  if (m != 0 || r1 != 0) std::snprintf(buffer + n, sizeof buffer - n, "%03" PRIu64, r0);
  else std::snprintf(buffer + n, sizeof buffer - n, "%" PRIu64, r0);
  return buffer;
}

std::string FormatThousands(uint64_t value) { return FormatSize(value, false); }

}  // namespace qel
