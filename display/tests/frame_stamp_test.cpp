// Where between a put's ends a frame put from shared memory is stamped.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/FrameStamp.h"

namespace qel {

namespace display {
namespace {

constexpr int64_t kSent = 7'000'000'000;  // 7 s after boot
constexpr FramePut kPut{kSent, kSent + 800'000};

TEST(FrameStamp, AFrameArrivesItsShareOfTheWayFromThePutToTheSyncsAnswer) {
  struct Case {
    const char* name;
    FramePut put;
    int percent;
    int64_t ns;
  };
  const Case cases[] = {
      {"at the put's leaving", kPut, 0, kSent},
      {"a quarter of the way", kPut, 25, kSent + 200'000},
      {"half way", kPut, 50, kSent + 400'000},
      {"at the sync's answer", kPut, 100, kSent + 800'000},
      {"a span of an odd nanosecond count rounds towards the leaving", {kSent, kSent + 3}, 50, kSent + 1},
      {"no span", {kSent, kSent}, 100, kSent},
      {"an answer before the leaving gives the leaving", {kSent, kSent - 500'000}, 100, kSent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameArrivalNs(c.put, c.percent), c.ns);
  }
}

// The run benchmark's pixel watcher sees a frame on the server a median
// 23 % of the way from the put's leaving to the sync's answer (quartiles 12
// and 29 %): the answer also waits for the sync's round trip and for the
// putting thread to run again.
TEST(FrameStamp, TheDisplayStampsAFrameAQuarterOfTheWayFromItsPutToTheAnswer) {
  EXPECT_EQ(FrameArrivalNs(kPut), kSent + 200'000);
  EXPECT_EQ(FrameArrivalNs(FramePut{kSent, kSent + 4'000'000}), kSent + 1'000'000);
}

}  // namespace
}  // namespace display

}  // namespace qel
