/*
 * Builds one period of a 16-bit PCM sine wave, with the same sample on every channel, along with
 * its wave format. Make then hands that period to the owner's LoadSoundBuffer. Build checks the
 * shared acceptance rule before it writes any member, so a refused tone keeps the previous one.
 */
#include "engine/host/Tone.h"

#include <cmath>

namespace qel {

bool CTone::Build(int frequency, int sampleRate, int channels) {
  if (!QelToneAccepted(frequency, sampleRate, channels)) return false;
  // Integer division: 1000 Hz at 22050 gives N = 22, so the tone actually sounds at 22050 / 22 ≈
  // 1002 Hz.
  const int n = sampleRate / frequency;

  m_frequency = frequency;
  m_sampleRate = sampleRate;
  m_period = n;
  m_format = QelWaveFormat{};
  m_format.formatTag = 1;
  m_format.channels = static_cast<uint16_t>(channels);
  m_format.samplesPerSec = static_cast<uint32_t>(sampleRate);
  m_format.bitsPerSample = 16;
  m_format.blockAlign = static_cast<uint16_t>(channels * 2);
  m_format.avgBytesPerSec = static_cast<uint32_t>(m_format.blockAlign) * m_format.samplesPerSec;
  m_format.cbSize = 0;
  for (int i = 0; i < n; ++i) {
    // Truncated toward zero, as a plain conversion does.
    const auto value = static_cast<int16_t>(std::sin(i * kTwoPi / n) * kAmplitude);
    for (int c = 0; c < channels; ++c) m_samples[i * channels + c] = value;
  }
  return true;
}

bool CTone::Make(int frequency, int sampleRate, int channels) {
  if (!Build(frequency, sampleRate, channels) || !m_ownerWindow) return false;
  return m_ownerWindow->LoadSoundBuffer(m_samples, static_cast<uint32_t>(m_period), m_format);
}

}  // namespace qel
