// No sound device: each layer reports its failure once, later calls fail
// quietly, and the program goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundService.h"
#include "engine/sound/capture/VoiceCapture.h"
#include "engine/sound/tests/SoundTestEnvironment.h"
#include "engine/sound/tests/WaveBytes.h"
#include "engine/sound/voicekey/VoiceKey.h"

namespace qel {

namespace {

// Counts the texts that begin with start: rfind at position 0 matches only a prefix.
size_t Count(const std::vector<std::string>& v, const std::string& start) {
  return static_cast<size_t>(
      std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; }));
}

// Exercises loading, playing, stopping and voice capture with no usable device. Each call must
// give the expected result without adding a prompt, whether it runs on the main thread or on a
// worker thread.
void UseEverything() {
  const auto image =
      test::WaveBytes{{{"fmt ", test::FmtBody(1, 1, 22050, 16)}, {"data", test::Pcm16Sine(441, 22050, 500)}}}.Build();
  // A well-formed PCM image still fails, because no output is open.
  EXPECT_EQ(LoadWaveImage(image.data(), image.size()), kSoundNotInitialized);
  // Playing without a current sound reports success and plays nothing.
  EXPECT_EQ(PlayCurrentSound(true), kSoundOk);
  EXPECT_FALSE(IsCurrentSoundPlaying());
  StopAndRewindSound();
  EXPECT_EQ(StartVoiceCapture(true), kSoundOk);
  EXPECT_FALSE(IsVoiceCaptureRunning(true));
  uint32_t frames = 5;
  uint8_t buffer[64];
  // The read fails and must also reset the frame count, given here as 5, to zero.
  EXPECT_FALSE(ReadVoiceCapture(buffer, sizeof buffer, &frames));
  EXPECT_EQ(frames, 0u);
}

// No audio driver at all.
TEST(NoSoundDevice, EachLayerReportsOnceAndTheProgramGoesOn) {
  // Starts from a shut-down layer, so no output or audio layer opened by an earlier test is still
  // there.
  ShutdownSound();
  // A driver name SDL cannot find makes every layer fail to start.
  setenv("SDL_AUDIODRIVER", "qel-no-such-driver", 1);
  test::PromptRecorder prompts;

  EXPECT_FALSE(EnumSoundDevices());
  EXPECT_EQ(OutputSoundDevices().Count(), 0);
  EXPECT_EQ(GetSoundDeviceName(0), "");
  EXPECT_NE(InitSoundOutput(0), kSoundOk);
  CVoiceKey key;
  EXPECT_FALSE(key.InitAndStart(0));
  EXPECT_EQ(key.Bits(), 0u);
  UseEverything();
  // The same calls from another thread must post nothing, as checked below.
  std::thread worker(UseEverything);
  worker.join();
  // Started again after the failed InitAndStart; its bits and levels must stay zero.
  key.Start();  // the beat may run, but there is nothing to hear
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(key.Bits(), 0u);
  EXPECT_EQ(key.Level(0), 0);
  key.Close();

  const auto shown = prompts.ShownTexts();
  // One report each from enumeration, from opening the output and from opening the capture, all
  // shown and none posted.
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(Count(shown, "DirectSoundEnum\nSOUND_E_NODRIVER"), 1u);
  EXPECT_EQ(Count(shown, "Error initializing DirectSound\nSOUND_E_NODRIVER"), 1u);
  EXPECT_EQ(Count(shown, "Audio input unavailable!\r\nIs microphone plugged in?"), 1u);
  EXPECT_TRUE(prompts.PostedTexts().empty());
  ShutdownSound();
}

// A driver that is there, but the devices cannot be opened.
TEST(NoSoundDevice, DevicesThatCannotOpenAreReportedOnce) {
  ShutdownSound();
  // The disk driver starts, but files in a folder that does not exist cannot be opened.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/qel/out.raw", 1);
  setenv("SDL_DISKAUDIOFILEIN", "/nonexistent-folder/qel/in.raw", 1);
  test::PromptRecorder prompts;

  EXPECT_TRUE(EnumSoundDevices());
  EXPECT_EQ(InitSoundOutput(0), kSoundDeviceFailed);
  CVoiceKey key;
  EXPECT_FALSE(key.InitAndStart(0));
  UseEverything();
  std::thread worker(UseEverything);
  worker.join();

  const auto shown = prompts.ShownTexts();
  // Enumeration succeeds here, so only the output and capture openings are reported.
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(Count(shown, "Error initializing DirectSound\nSOUND_E_DEVICEFAILED: "), 1u);
  EXPECT_EQ(Count(shown, "Error DirectSoundCaptureCreate\nSOUND_E_DEVICEFAILED: "), 1u);
  EXPECT_TRUE(prompts.PostedTexts().empty());
  ShutdownSound();
}

// Opened without a message of the audio system's: the caller gets the
// cause and tells the operator itself; what is played afterwards fails quietly.
TEST(NoSoundDevice, AQuietOpeningShowsNothingAndGivesTheCause) {
  ShutdownSound();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/qel/out.raw", 1);
  test::PromptRecorder prompts;

  std::string cause;
  // The quiet opening fills in the cause and, as the recorder shows below, displays nothing.
  EXPECT_EQ(OpenSoundOutput(0, &cause), kSoundDeviceFailed);
  EXPECT_FALSE(cause.empty()) << "the audio system's own words";
  // A null cause pointer is accepted.
  EXPECT_EQ(OpenSoundOutput(0, nullptr), kSoundDeviceFailed);
  const auto image =
      test::WaveBytes{{{"fmt ", test::FmtBody(1, 1, 22050, 16)}, {"data", test::Pcm16Sine(441, 22050, 500)}}}.Build();
  EXPECT_EQ(LoadWaveImage(image.data(), image.size()), kSoundNotInitialized);
  // Playing after a failed opening still reports success.
  EXPECT_EQ(PlayCurrentSound(false), kSoundOk);
  EXPECT_TRUE(prompts.ShownTexts().empty());
  EXPECT_TRUE(prompts.PostedTexts().empty());
  ShutdownSound();
}

}  // namespace

}  // namespace qel
