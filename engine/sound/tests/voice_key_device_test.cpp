// The voice key on the disk audio driver's input file: silence, then a
// burst that triggers the channel it is on, at the burst's sample and not
// before. The sample that crossed the threshold and its capture time are
// what the key computed from the samples, so they hold however late this
// thread looks; the watched bits show which channel rose and that it fell.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/MonotonicNs.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/tests/SoundTestEnvironment.h"
#include "engine/sound/voicekey/VoiceKey.h"
#include "engine/sound/voicekey/VoiceKeyChannel.h"

namespace qel {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loaded machine may deliver the input late, never early.
constexpr auto kLimit = 60s;
constexpr int64_t kNsPerFrame = 1'000'000'000 / CVoiceKey::kCaptureRate;

// The frame at which the detector, fed the burst's samples directly, first
// reaches `level`; the burst's end when it never does.
size_t CrossingFrame(const test::Burst& burst, int level) {
  CVoiceKeyChannel detector;
  detector.SetRate(CVoiceKey::kCaptureRate, CVoiceKey::kBlocks);
  const size_t end = burst.StartFrame() + static_cast<size_t>(burst.seconds * CVoiceKey::kCaptureRate);
  for (size_t frame = 0; frame < end; ++frame) {
    detector.Feed(burst.At(frame));
    if (detector.Level() >= level) return frame;
  }
  return end;
}

struct Watch {
  int64_t startedNs = 0;     // before the key started
  int64_t firstSeenNs = -1;  // when the bits were first seen raised
  uint32_t bitsSeen = 0;
  bool clearedAfter = false;
  int maxLevel[2] = {0, 0};
  // The key's trigger as it stood when the bits were first seen.
  bool triggered = false;
  int64_t triggerNs = 0;
  uint64_t triggerFrame = 0;
};

// Starts the key on the file and watches its bits until `enough` says so.
template <typename Enough>
Watch RunKey(const std::string& input, int percent, Enough enough) {
  setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  Watch w;
  CVoiceKey key;
  key.SetThreshold(percent);
  w.startedNs = MonotonicNowNs();
  if (!key.InitAndStart(-1)) {
    ADD_FAILURE() << "voice key did not start";
    return w;
  }
  const auto end = Clock::now() + kLimit;
  while (!enough(w, key) && Clock::now() < end) {
    const uint32_t bits = key.Bits();
    if (bits && w.firstSeenNs < 0) {
      w.firstSeenNs = MonotonicNowNs();
      w.triggered = key.TriggerNs(&w.triggerNs);
      w.triggerFrame = key.TriggerFrame();
    }
    if (!bits && w.firstSeenNs >= 0) w.clearedAfter = true;
    w.bitsSeen |= bits;
    for (int ch = 0; ch < 2; ++ch) w.maxLevel[ch] = std::max(w.maxLevel[ch], key.Level(ch));
    std::this_thread::sleep_for(200us);
  }
  EXPECT_FALSE(key.Start()) << "a running key does not start twice";
  key.Release();
  EXPECT_EQ(key.InCallbackCount(), 0);
  return w;
}

TEST(VoiceKeyDevice, BurstOnOneChannelTriggersThatChannelAtTheBurst) {
  test::PromptRecorder prompts;
  test::TempFolder folder;
  ASSERT_TRUE(EnumSoundDevices());
  const struct {
    bool left, right;
    uint32_t bits;
  } cases[] = {{true, false, 1u}, {false, true, 2u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    test::Burst burst;  // 0.5 s silence, 0.3 s of 1 kHz at 16000, then silence
    burst.left = c.left;
    burst.right = c.right;
    const std::string input = folder.File("burst" + std::to_string(c.bits) + ".raw");
    ASSERT_TRUE(test::WriteBurstFile(input, burst, 1.0));
    const size_t crossing = CrossingFrame(burst, 50 * 32767 / 100);  // the level of 50 %
    ASSERT_GT(crossing, burst.StartFrame());
    ASSERT_LT(crossing, burst.StartFrame() + 100) << "the burst crosses the threshold at once";
    const Watch w = RunKey(input, 50, [](const Watch& w, const CVoiceKey&) { return w.clearedAfter; });
    EXPECT_EQ(w.bitsSeen, c.bits);
    EXPECT_TRUE(w.clearedAfter) << "the bit falls again after the burst";
    ASSERT_TRUE(w.triggered) << "raised bits come with their trigger";
    // The sample that took the level over the threshold, a sample of the
    // burst, not of the silence before it.
    EXPECT_EQ(w.triggerFrame, crossing);
    // Its capture time: the input arrives no faster than real time, so that
    // frame was captured at least its place in the input after the start;
    // and it was captured before its bits were seen.
    EXPECT_GE(w.triggerNs - w.startedNs, static_cast<int64_t>(w.triggerFrame) * kNsPerFrame);
    EXPECT_LE(w.triggerNs, w.firstSeenNs);
  }
  EXPECT_TRUE(prompts.ShownTexts().empty());
}

TEST(VoiceKeyDevice, BurstBelowTheThresholdNeverTriggers) {
  test::TempFolder folder;
  ASSERT_TRUE(EnumSoundDevices());
  test::Burst burst;
  burst.right = true;
  burst.amplitude = 20000;  // level about 28000: below 90 % (29490)
  const std::string input = folder.File("quiet.raw");
  ASSERT_TRUE(test::WriteBurstFile(input, burst, 1.0));
  // Watch until the burst has been heard at its full level and is over as
  // the key hears it: both levels back near silence.
  const Watch w = RunKey(input, 90, [](const Watch& w, const CVoiceKey& key) {
    return std::min(w.maxLevel[0], w.maxLevel[1]) > 25000 && std::max(key.Level(0), key.Level(1)) < 1000;
  });
  EXPECT_EQ(w.bitsSeen, 0u);
  EXPECT_GT(w.maxLevel[0], 25000) << "the burst was heard";
  EXPECT_GT(w.maxLevel[1], 25000);
  EXPECT_LT(w.maxLevel[0], 29490);
}

TEST(VoiceKeyDevice, RestartReadsOnlyNewInput) {
  test::TempFolder folder;
  ASSERT_TRUE(EnumSoundDevices());
  test::Burst burst;
  burst.startSeconds = 0.1;
  burst.seconds = 0.2;
  const std::string input = folder.File("early.raw");
  ASSERT_TRUE(test::WriteBurstFile(input, burst, 2.0));
  setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  CVoiceKey key;
  ASSERT_TRUE(key.InitAndStart(-1));
  const auto end = Clock::now() + kLimit;
  while (!key.Bits() && Clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_NE(key.Bits(), 0u);
  int64_t ns = 0;
  ASSERT_TRUE(key.TriggerNs(&ns));
  // The burst is over as the key hears it: its levels fall below the threshold again.
  auto quiet = [&] { return key.Level(0) < key.ThresholdLevel() && key.Level(1) < key.ThresholdLevel(); };
  while (!quiet() && Clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(quiet());
  key.Stop();
  EXPECT_FALSE(key.IsRunning());
  ASSERT_TRUE(key.Start()) << "the key restarts at every signal";
  // Only silence follows: nothing after the restart may raise the key.
  EXPECT_EQ(key.Bits(), 0u) << "bits and levels start at 0";
  EXPECT_FALSE(key.TriggerNs(&ns)) << "a restart forgets the trigger";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(key.Bits(), 0u) << "what was heard before the restart is not heard again";
  EXPECT_FALSE(key.TriggerNs(&ns));
  key.Close();
}

}  // namespace

}  // namespace qel
