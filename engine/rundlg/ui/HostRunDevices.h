// The run's real devices: the host's full-screen display and response
// device, the input device layer (X server keyboard and mouse, SDL pads),
// the SDL sound output and the voice key on the sound capture.
#pragma once

#include <memory>
#include <string>

#include "engine/run/KeyboardRunAdapter.h"
#include "engine/run/VoiceKeyRunAdapter.h"
#include "engine/rundlg/RunDevices.h"
#include "engine/rundlg/ui/HostPresentGate.h"
#include "engine/rundlg/ui/HostRunStamps.h"
#include "engine/rundlg/ui/ToolkitMotionMute.h"
#include "engine/sound/voicekey/VoiceKey.h"

namespace qel {

class CTaskHost;

// Opens the run's full screen on the display of that index, listing the
// displays first when nobody has yet, and again when the index is not in
// the list (a display connected since). An index that names no display is
// told to the operator: the display library refuses it without a word.
bool OpenRunFullScreen(CTaskHost& host, int displayIndex);

// The operator's message for a display index that names no display, with
// the displays the computer has (`count`) and what to do: connect that
// display, or choose one it has. The run's display is the setting
// ScreenInd, which no page of the program offers: it is changed in the
// settings file (`settingsPath`) while the program is closed (the program
// writes its settings back when it ends).
std::string RunDisplayMissingText(int displayIndex, int count, const std::string& settingsPath);

class CHostRunDevices final : public IRunDevices {
 public:
  explicit CHostRunDevices(CTaskHost& host);
  ~CHostRunDevices() override;

  bool InitVoiceKey(int captureDevice) override;
  bool CreateFullScreen(int displayIndex) override;
  qel::InputWindow GetDeviceWindow() override;
  bool InitSoundOutput(int deviceIndex) override;
  bool CreateInput() override;
  bool OpenResponseDevice(qel::InputWindow window) override;
  bool AcquireKeyboard(qel::InputWindow window) override;
  bool AcquireMouse(qel::InputWindow window) override;

  void ReleaseMouse() override;
  void ReleaseKeyboard() override;
  void CloseResponseDevice() override;
  void ReleaseInput() override;
  void ReleaseSound() override;
  void ReleaseVoiceKey() override;
  void FreeDisplay() override;

  IRunKeyboard* Keyboard() override { return &m_keyboard; }
  IRunVoiceKey* VoiceKey() override { return &m_voiceKeyAdapter; }
  IRunStamps* Stamps(const CTimerMs& clock) override;
  IRunPresentGate* PresentGate(const CTimerMs& clock) override;
  bool PresentsFromAnyThread() override;

 private:
  CTaskHost& m_host;
  qel::CVoiceKey m_voiceKey;
  CVoiceKeyRunAdapter m_voiceKeyAdapter{m_voiceKey};
  CKeyboardRunAdapter m_keyboard;
  std::unique_ptr<CHostRunStamps> m_stamps;
  std::unique_ptr<CHostPresentGate> m_gate;
  // The toolkit takes no pointer motion over the testee's screen while the
  // run holds it (ToolkitMotionMute.h).
  CToolkitMotionMute m_motionMute;
  bool m_soundOpen = false;
};

}  // namespace qel
