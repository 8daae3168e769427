/*
 * Keeps one process-wide sound output and its chosen device index behind a single mutex. Each call
 * holds the lock only for the output work, and any failure text is reported through a shared
 * message sink after the lock is released. A load replaces the current sound only while an output
 * is open.
 */
#include "engine/sound/SoundService.h"

#include <mutex>

#include "common/Prompt.h"
#include "engine/sound/SdlAudio.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundMessages.h"
#include "engine/sound/SoundOutput.h"
#include "engine/sound/WaveImage.h"
#include "engine/sound/capture/VoiceCapture.h"

namespace qel {

namespace {

// One lock for the whole layer: a load never overlaps a play, stop or
// status test of the sound it replaces. Messages are shown after it is let go.
std::mutex g_mutex;
CSoundOutput g_output;
// Index into the output device list. -1 means the default device; the value stays until a valid
// index replaces it.
int g_chosen = -1;

// Built on first use, so reports work before any opening and after shutdown.
CSoundMessages& Messages() {
  static CSoundMessages messages;
  return messages;
}

void ReportFailure(SoundResult r, const std::string& detail) { Messages().Report(SoundErrorText(r, detail)); }

SoundResult SetCurrentSound(const QelWaveFormat& format, const void* data, size_t bytes) {
  std::string detail;
  SoundResult r;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_output.IsOpen()) return kSoundNotInitialized;  // the failed opening has been reported
    r = g_output.SetSound(format, data, bytes, &detail);
  }
  if (r != kSoundOk) ReportFailure(r, detail);
  return r;
}

}  // namespace

SoundResult InitSoundOutput(int deviceIndex, void* /*window*/) {
  std::string detail;
  const SoundResult r = OpenSoundOutput(deviceIndex, &detail);
  if (r != kSoundOk) Messages().Report("Error initializing DirectSound\n" + SoundErrorText(r, detail));
  return r;
}

SoundResult OpenSoundOutput(int deviceIndex, std::string* cause) {
  Messages().Opened();
  std::string detail;
  SoundResult r = kSoundOk;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const CSoundDeviceList& list = OutputSoundDevices();
    // An index past the list leaves g_chosen unchanged, and any negative one becomes -1. For
    // example, with two devices, 7 keeps the earlier 1 and -5 gives -1.
    if (deviceIndex < list.Count()) g_chosen = deviceIndex < 0 ? -1 : deviceIndex;
    // Any earlier output is closed before reopening, even when starting SDL audio then fails.
    g_output.Close();
    if (!StartSdlAudio(&detail)) {
      r = kSoundNoDriver;
    } else {
      const SoundDeviceEntry* e = list.At(g_chosen);
      const bool named = e && !e->isDefault;
      r = g_output.Open(named ? e->openName.c_str() : nullptr, &detail);
    }
  }
  // The cause is written whenever a pointer is given, whatever the result.
  if (cause) *cause = detail;
  return r;
}

void FreeSoundOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_output.Close();
}

SoundResult LoadWaveImage(const void* image, size_t size) {
  WaveImage wave;
  // A parse failure returns before the lock is taken, so the current sound is untouched and
  // nothing is reported.
  if (ParseWaveImage(image, size, wave) != kSoundOk) return kSoundNotPcmWave;
  return SetCurrentSound(wave.format, wave.data, wave.bytes);
}

SoundResult LoadSoundFromMemory(const void* samples, uint32_t frames, const QelWaveFormat& format) {
  // Whole frames: every channel's sample of each frame, at its bytes per sample.
  const size_t bytes = static_cast<size_t>(frames) * format.blockAlign;
  return SetCurrentSound(format, samples, bytes);
}

SoundResult PlayCurrentSound(bool loop) {
  std::string detail;
  SoundResult r;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    r = g_output.Play(loop, &detail);
  }
  if (r != kSoundOk) ReportFailure(r, detail);
  return r;
}

void StopSound() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_output.Stop();
}

void RewindSound() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_output.Rewind();
}

void StopAndRewindSound() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Stop and rewind happen under one lock, so no other call sees a sound that is stopped but not
  // yet rewound.
  g_output.Stop();
  g_output.Rewind();
}

bool IsCurrentSoundPlaying() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_output.IsPlaying();
}

int ChosenSoundOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_chosen;
}

int ShowDxError(const std::string& text, SoundResult result) {
  return ShowPrompt(text + "\n" + SoundErrorName(result), "Qel", kPromptOk | kPromptIconStop);
}

void ShutdownSound() {
  FreeVoiceCapture();
  FreeSoundOutput();
  StopSdlAudio();
}

}  // namespace qel
