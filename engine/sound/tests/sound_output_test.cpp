// Sound output through the disk audio driver (raw 22050 Hz 16-bit stereo in
// a file): what reaches the device is measured, not assumed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/sound/ResourceData.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundService.h"
#include "engine/sound/tests/AudioAnalysis.h"
#include "engine/sound/tests/SoundTestEnvironment.h"
#include "engine/sound/tests/WaveBytes.h"

namespace qel {

namespace {

using namespace std::chrono_literals;

// The rate the disk driver writes, used to turn sample counts into seconds: 22050 device samples
// make one second.
constexpr double kDeviceRate = 22050;  // what the output asks for; the disk driver takes it as it is

// Each test opens the default device writing to a file in a fresh temp folder. TearDown closes it
// even when a test did not.
class DiskOutput : public testing::Test {
 protected:
  void SetUp() override {
    m_output = m_folder.File("out.raw");
    setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
    ASSERT_EQ(InitSoundOutput(-1), kSoundOk);
  }
  void TearDown() override { FreeSoundOutput(); }

  // Closes the device (the file is then complete) and returns the left channel.
  std::vector<int16_t> Recorded(int channel = 0) {
    FreeSoundOutput();
    const auto all = test::ReadS16File(m_output);
    // The file is interleaved stereo, so an odd sample count would mean a torn frame.
    EXPECT_EQ(all.size() % 2, 0u);
    return test::Channel(all, 2, channel);
  }

  // Polls every 2 ms until the sound stops or the limit passes; false means it was still playing
  // at the limit.
  static bool WaitUntilSilent(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (IsCurrentSoundPlaying()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  test::PromptRecorder m_prompts;
  test::TempFolder m_folder;
  std::string m_output;
};

// The host's tone: one period of N = rate / frequency samples,
// sin(i x 6.283184 / N) x 4095 on every channel, looped.
struct ToneCase {
  int frequency;
  int rate;
  int channels;
};

// Each case reopens the device on its own file. The played tone must reach both device channels at
// its true pitch, mono cases included.
TEST_F(DiskOutput, LoopedToneHasItsFrequencyAndLastsUntilStopped) {
  const ToneCase cases[] = {{1000, 22050, 1}, {500, 11025, 2}, {1000, 44100, 2}, {440, 8000, 1}};
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.rate << " Hz, " << c.channels << " ch");
    const std::string file = m_folder.File("tone" + std::to_string(c.rate) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    m_output = file;
    ASSERT_EQ(InitSoundOutput(-1), kSoundOk);
    // The period is an integer: 44100/1000 gives 44 samples, and 8000/440 gives 18 (integer
    // division of 18.18).
    const int n = c.rate / c.frequency;
    // Samples are interleaved: sample i of channel ch sits at index i times channels plus ch.
    std::vector<int16_t> period(static_cast<size_t>(n) * c.channels);
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < c.channels; ++ch)
        period[static_cast<size_t>(i) * c.channels + ch] = static_cast<int16_t>(std::sin(i * 6.283184 / n) * 4095.0);
    QelWaveFormat f;
    f.channels = static_cast<uint16_t>(c.channels);
    f.samplesPerSec = static_cast<uint32_t>(c.rate);
    f.bitsPerSample = 16;
    // Two bytes per 16-bit sample per channel: 4 for stereo, 2 for mono.
    f.blockAlign = static_cast<uint16_t>(2 * c.channels);
    f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
    ASSERT_EQ(LoadSoundFromMemory(period.data(), static_cast<uint32_t>(n), f), kSoundOk);
    ASSERT_EQ(PlayCurrentSound(true), kSoundOk);
    // Long enough for many loop periods to reach the device.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(IsCurrentSoundPlaying()) << "a loop plays until stopped";
    StopSound();
    EXPECT_FALSE(IsCurrentSoundPlaying());

    // Recorded closes the device on the first pass; the second pass reads the same finished file
    // for the right channel.
    for (int ch = 0; ch < 2; ++ch) {
      const auto s = Recorded(ch);
      const test::Span span = test::NonSilent(s, 200);
      // The span length in device samples, divided by 22050, gives seconds.
      const double seconds = span.Length() / kDeviceRate;
      EXPECT_GT(seconds, 0.1);  // loose: the device runs in real time
      EXPECT_LT(seconds, 2.0);
      // The played pitch is rate divided by n, not the nominal frequency: 8000/18 is about 444.4
      // Hz for the 440 Hz case, checked within 0.3 %.
      const double expected = static_cast<double>(c.rate) / n;
      EXPECT_NEAR(test::ToneFrequency(s, span.first, span.end, kDeviceRate), expected, expected * 0.003);
    }
    EXPECT_TRUE(m_prompts.ShownTexts().empty());
  }
}

TEST_F(DiskOutput, WaveImagePlayedOnceHasItsLengthAndPitchAndEnds) {
  const uint32_t rate = 11025;
  // 11025 divided by 4 is 2756 frames, about 0.25 s.
  const uint32_t frames = rate / 4;  // 0.25 s
  const auto image =
      test::WaveBytes{{{"fmt ", test::FmtBody(1, 1, rate, 8)}, {"data", test::Pcm8Sine(frames, rate, 700)}}}.Build();
  ASSERT_EQ(LoadWaveImage(image.data(), image.size()), kSoundOk);
  ASSERT_EQ(PlayCurrentSound(false), kSoundOk);
  EXPECT_TRUE(IsCurrentSoundPlaying());
  EXPECT_TRUE(WaitUntilSilent(60s)) << "a sound played once ends by itself";
  const auto s = Recorded();
  const test::Span span = test::NonSilent(s);
  // 2756 source frames at 11025 Hz become about 5512 device samples at 22050 Hz. The 0.003 s
  // tolerance is about 66 samples.
  EXPECT_NEAR(span.Length() / kDeviceRate, 0.25, 0.003);
  // The 2.1 Hz tolerance is 0.3 % of 700.
  EXPECT_NEAR(test::ToneFrequency(s, span.first, span.end, kDeviceRate), 700, 2.1);
}

TEST_F(DiskOutput, FeedbackSoundWithDataBehindAnotherChunkLoadsAndPlays) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // The data chunk of resource 180 starts at byte 48, behind another chunk, so loading depends on
  // the parser walking past a chunk it does not use.
  ASSERT_TRUE(LoadResourceData(180, "WAVE", &data, &size, nullptr));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(data) + 48, 4), "data");
  ASSERT_EQ(LoadWaveImage(data, size), kSoundOk);
  ASSERT_EQ(PlayCurrentSound(false), kSoundOk);
  EXPECT_TRUE(WaitUntilSilent(60s));
  const test::Span span = test::NonSilent(Recorded());
  EXPECT_GT(span.Length() / kDeviceRate, 0.3);
  EXPECT_LE(span.Length() / kDeviceRate, 0.401);
}

TEST_F(DiskOutput, RefusedImageLeavesTheCurrentSoundPlaying) {
  const auto good =
      test::WaveBytes{{{"fmt ", test::FmtBody(1, 1, 22050, 16)}, {"data", test::Pcm16Sine(2205, 22050, 441)}}}.Build();
  // Format tag 2 (ADPCM) with 4 bits per sample is not PCM, so this image must be refused.
  const auto adpcm =
      test::WaveBytes{{{"fmt ", test::FmtBody(2, 1, 22050, 4, 32)}, {"data", std::vector<uint8_t>(256, 0x11)}}}.Build();
  ASSERT_EQ(LoadWaveImage(good.data(), good.size()), kSoundOk);
  ASSERT_EQ(PlayCurrentSound(true), kSoundOk);
  // The refusal happens before the current sound is touched, so the looping good sound keeps
  // playing.
  EXPECT_EQ(LoadWaveImage(adpcm.data(), adpcm.size()), kSoundNotPcmWave);
  EXPECT_TRUE(IsCurrentSoundPlaying());
  StopAndRewindSound();
  EXPECT_FALSE(IsCurrentSoundPlaying());
  EXPECT_TRUE(m_prompts.ShownTexts().empty()) << "a refused image shows nothing";
}

TEST_F(DiskOutput, PlayWithoutASoundDoesNothing) {
  // With no current sound, Play reports success, but nothing starts.
  EXPECT_EQ(PlayCurrentSound(false), kSoundOk);
  EXPECT_FALSE(IsCurrentSoundPlaying());
  StopSound();
  RewindSound();
  // Only silence may have reached the file.
  const test::Span span = test::NonSilent(Recorded(), 0);
  EXPECT_EQ(span.Length(), 0u);
}

// Three channels is a format the output refuses.
TEST_F(DiskOutput, UnplayableFormatIsShownOnTheOpeningThreadAndPostedOnceFromOthers) {
  const std::vector<int16_t> samples(600, 1000);
  QelWaveFormat three;
  three.channels = 3;
  three.samplesPerSec = 22050;
  three.bitsPerSample = 16;
  three.blockAlign = 6;
  EXPECT_EQ(LoadSoundFromMemory(samples.data(), 100, three), kSoundBadFormat);
  // This thread opened the output in SetUp, so its failure is shown here.
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_NE(m_prompts.ShownTexts()[0].find("SOUND_E_BADFORMAT"), std::string::npos);
  EXPECT_FALSE(IsCurrentSoundPlaying());

  // Two failures on another thread post only one message and show none.
  std::thread worker([&] {
    EXPECT_EQ(LoadSoundFromMemory(samples.data(), 100, three), kSoundBadFormat);
    EXPECT_EQ(LoadSoundFromMemory(samples.data(), 100, three), kSoundBadFormat);
  });
  worker.join();
  EXPECT_EQ(m_prompts.ShownTexts().size(), 1u) << "worker threads never show a message";
  EXPECT_EQ(m_prompts.PostedTexts().size(), 1u) << "and post one at most";
}

// A device that fails while a sound plays (here: writes to a full disk) is
// seen as gone: the sound no longer counts as playing, so nobody waits for
// it forever, and the next play opens the device again.
TEST(SoundOutputLost, DeviceThatGoesAwayEndsThePlayAndIsOpenedAgain) {
  test::PromptRecorder prompts;
  // Writes to /dev/full fail, so the device fails while the sound plays.
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  ASSERT_EQ(InitSoundOutput(-1), kSoundOk);
  const auto image =
      test::WaveBytes{{{"fmt ", test::FmtBody(1, 1, 22050, 16)}, {"data", test::Pcm16Sine(22050, 22050, 441)}}}.Build();
  ASSERT_EQ(LoadWaveImage(image.data(), image.size()), kSoundOk);
  ASSERT_EQ(PlayCurrentSound(true), kSoundOk);
  // A bounded wait: once the device fails, the looping sound must stop counting as playing.
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (IsCurrentSoundPlaying() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  EXPECT_FALSE(IsCurrentSoundPlaying());
  // The next play opens the device again and still reports success.
  EXPECT_EQ(PlayCurrentSound(false), kSoundOk);
  FreeSoundOutput();
  EXPECT_TRUE(prompts.ShownTexts().empty());
}

TEST(SoundDevices, EnumerationListsTheDefaultFirstAndRepeatsCleanly) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(EnumSoundDevices());
    const CSoundDeviceList& out = OutputSoundDevices();
    ASSERT_EQ(out.Count(), 2);  // the default device, then the driver's one device
    EXPECT_TRUE(out.At(0)->isDefault);
    EXPECT_EQ(out.At(0)->moduleName, "disk");
    EXPECT_FALSE(out.At(1)->isDefault);
    EXPECT_EQ(CaptureSoundDevices().Count(), 2);
    EXPECT_EQ(GetSoundDeviceName(0), "Default output device");
    EXPECT_EQ(GetSoundDeviceName(1), out.At(1)->description);
    EXPECT_FALSE(GetSoundDeviceName(1).empty());
    // Indices past the list, and negative ones, give an empty name.
    EXPECT_EQ(GetSoundDeviceName(2), "");
    EXPECT_EQ(GetSoundDeviceName(4), "");
    EXPECT_EQ(GetSoundDeviceName(-1), "");
  }
}

TEST(SoundDevices, NamedDeviceOpensAndAnIndexPastTheListKeepsTheChoice) {
  test::TempFolder folder;
  const std::string file = folder.File("named.raw");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_TRUE(EnumSoundDevices());
  ASSERT_EQ(InitSoundOutput(1), kSoundOk);
  EXPECT_EQ(ChosenSoundOutput(), 1);
  // Index 7 is past the two-entry list, so the choice stays 1. Then -5 resets it to the default,
  // -1.
  ASSERT_EQ(InitSoundOutput(7), kSoundOk);
  EXPECT_EQ(ChosenSoundOutput(), 1);
  ASSERT_EQ(InitSoundOutput(-5), kSoundOk);
  EXPECT_EQ(ChosenSoundOutput(), -1);
  FreeSoundOutput();
  // Every opening used the same disk file, so it must exist after closing.
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The list holds at most four entries and cuts long descriptions.
TEST(SoundDeviceList, HoldsFourAndRefusesTheFifth) {
  CSoundDeviceList list;
  for (int i = 0; i < 5; ++i) {
    SoundDeviceEntry e;
    // Entry 0 gets 600 extra 'x' characters to overflow the description limit.
    e.description = "device " + std::to_string(i) + std::string(i == 0 ? 600 : 0, 'x');
    EXPECT_EQ(list.Add(e), i < 4) << i;
  }
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.At(4), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  // "device 0" plus 600 x's, 608 characters in all, is cut to 511.
  EXPECT_EQ(list.At(0)->description.size(), 511u);
  EXPECT_EQ(list.At(3)->description, "device 3");
  // Clear empties the list, so index 0 is out of range again.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.At(0), nullptr);
}

}  // namespace

}  // namespace qel
