#include "engine/rundlg/ui/HostRunDevices.h"

#include <string>

#include "common/Prompt.h"
#include "core/settings/QelSettings.h"
#include "core/settings/SystemSettings.h"
#include "display/ui/WndDD.h"

#include "engine/host/ui/TaskHost.h"
#include "engine/input/InputDevices.h"
#include "engine/rundlg/ui/HostRunStamps.h"
#include "engine/sound/SoundService.h"
#include "engine/timer/TimerMs.h"

namespace qel {

CHostRunDevices::CHostRunDevices(CTaskHost& host) : m_host(host) {}

CHostRunDevices::~CHostRunDevices() = default;

bool CHostRunDevices::InitVoiceKey(int captureDevice) { return m_voiceKey.Init(captureDevice); }

std::string RunDisplayMissingText(int displayIndex, int count, const std::string& settingsPath) {
  const std::string wanted = std::to_string(displayIndex);
  std::string text = "Display " + wanted + " not found!\n";
  if (count <= 0) {
    text += "No display is found on this computer.\n";
  } else if (count == 1) {
    text += "This computer has one display, number 0.\n";
  } else {
    text +=
        "This computer has " + std::to_string(count) + " displays, numbers 0 to " + std::to_string(count - 1) + ".\n";
  }
  // The settings file's path whole, however long.
  text += "Connect display " + wanted +
          " and start the run again, or run on a display this computer has: close Qel, set ScreenInd=0 (or another "
          "number above) in the section [" +
          std::string(kSettingsSection) + "] of the file \"" + settingsPath + "\", and start Qel again.";
  return text;
}

bool OpenRunFullScreen(CTaskHost& host, int displayIndex) {
  CDDDisplay& display = host.Display();
  // The displays are listed once; a run on a machine that has not listed
  // them yet lists them first, and one whose display is not in the list
  // lists them again (it may have been connected since).
  const auto listed = [&] { return displayIndex >= 0 && displayIndex < display.GetDisplayNum(); };
  if (!listed()) display.DisplayEnum();
  if (!listed()) {
    const std::string text = RunDisplayMissingText(displayIndex, display.GetDisplayNum(), CQelSettings::DefaultPath());
    qel::ShowPrompt(text, "Qel", qel::kPromptOk | qel::kPromptIconStop);
    return false;
  }
  return host.CreateFullScreen(displayIndex, 0);
}

bool CHostRunDevices::CreateFullScreen(int displayIndex) {
  if (!OpenRunFullScreen(m_host, displayIndex)) return false;
  // The run's pointer comes from the input layer; the toolkit's screen
  // window gets none of its motion until the screen is given back.
  m_motionMute.Begin(m_host.Display().GetWndDD()->GetWindow());
  return true;
}

qel::InputWindow CHostRunDevices::GetDeviceWindow() {
  // The input layer reads the X server's state for the whole display and
  // takes no window. (Asking GDK for the full screen's X id would make its
  // drawing area a native window of its own, which stops it showing frames.)
  return 0;
}

bool CHostRunDevices::InitSoundOutput(int deviceIndex) {
  // The run tells the operator in its own words when it cannot go on without sound.
  m_soundOpen = qel::OpenSoundOutput(deviceIndex, nullptr) == qel::kSoundOk;
  return m_soundOpen;
}

bool CHostRunDevices::CreateInput() { return qel::CreateDirectInput() == 0; }

bool CHostRunDevices::OpenResponseDevice(qel::InputWindow window) { return m_host.OpenResponseDevice(window); }

bool CHostRunDevices::AcquireKeyboard(qel::InputWindow window) { return qel::AcquireKeyboard(window, 0) == 0; }

bool CHostRunDevices::AcquireMouse(qel::InputWindow window) { return qel::AcquireMouse(window, 0) == 0; }

void CHostRunDevices::ReleaseMouse() { qel::ReleaseMouse(); }

void CHostRunDevices::ReleaseKeyboard() { qel::ReleaseKeyboard(); }

void CHostRunDevices::CloseResponseDevice() { m_host.CloseResponseDevice(); }

void CHostRunDevices::ReleaseInput() { qel::ReleaseDirectInput(); }

void CHostRunDevices::ReleaseSound() {
  qel::StopAndRewindSound();
  qel::FreeSoundOutput();
  m_soundOpen = false;
}

void CHostRunDevices::ReleaseVoiceKey() { m_voiceKey.Release(); }

void CHostRunDevices::FreeDisplay() {
  m_motionMute.End();
  m_host.FreeDisplay();
}

IRunStamps* CHostRunDevices::Stamps(const CTimerMs& clock) {
  // Device stamps are CLOCK_MONOTONIC times: a run on another clock (a
  // test's virtual one) is timed by its beats alone.
  if (!clock.OnSystemMonotonicClock()) return nullptr;
  m_stamps = std::make_unique<CHostRunStamps>(clock, m_host.Display(), m_voiceKey);
  return m_stamps.get();
}

IRunPresentGate* CHostRunDevices::PresentGate(const CTimerMs& clock) {
  // The display and the sound output wait on CLOCK_MONOTONIC.
  if (!clock.OnSystemMonotonicClock()) return nullptr;
  m_gate = std::make_unique<CHostPresentGate>(clock, m_host);
  return m_gate.get();
}

bool CHostRunDevices::PresentsFromAnyThread() { return m_host.Display().PresentsFromAnyThread(); }

}  // namespace qel
