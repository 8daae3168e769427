// Millisecond arithmetic of the run clock shared by the tick and the handlers.
#pragma once

#include <cstdint>
#include <limits>

namespace qel {

constexpr int64_t kNsPerMs = 1'000'000;

// Run clock ns as whole ms, truncated like the clock's own ms (never below
// 0, at most the far end of the ms clock).
inline uint32_t MsOfNs(int64_t ns) {
  if (ns <= 0) return 0;
  const int64_t ms = ns / kNsPerMs;
  return ms > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(ms);
}

// A duration in ns rounded once to the nearest whole ms (halves away from
// 0): the one place where a reaction time becomes whole milliseconds.
inline int32_t RoundedMs(int64_t ns) {
  const int64_t half = kNsPerMs / 2;
  return static_cast<int32_t>(ns >= 0 ? (ns + half) / kNsPerMs : -((-ns + half) / kNsPerMs));
}

// A plug-in's millisecond answer as a duration: a negative answer counts as 0.
inline uint32_t AsDuration(int32_t ms) { return ms > 0 ? static_cast<uint32_t>(ms) : 0; }

// A time the run never reaches, however long its part has run: "no
// deadline".
constexpr uint32_t kNeverMs = std::numeric_limits<uint32_t>::max();

// Whether the time `at` has come at `now` (kNeverMs never comes).
inline bool HasCome(uint32_t now, uint32_t at) { return at != kNeverMs && now >= at; }

// The time ms after t. Task words are not validated, so a huge interval or
// window must not wrap round to a time in the past (a trial that fires and
// times out at once); it stays at the far end of the clock instead, which
// never comes.
inline uint32_t LaterMs(uint32_t t, uint32_t ms) { return ms > kNeverMs - t ? kNeverMs : t + ms; }

// The valid-response words are signed: a window may open before the signal
// (a negative low end), so it takes what would otherwise be anticipations.
inline int32_t SignedWord(uint32_t word) { return static_cast<int32_t>(word); }

// The time ms after t for a signed ms: before t for a negative one, not
// before the part's start.
inline uint32_t OffsetMs(uint32_t t, int32_t ms) {
  if (ms >= 0) return LaterMs(t, static_cast<uint32_t>(ms));
  const uint32_t back = static_cast<uint32_t>(-static_cast<int64_t>(ms));
  return back > t ? 0 : t - back;
}

}  // namespace qel
