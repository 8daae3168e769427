#include "core/settings/SystemSettings.h"

#include "include/qel/TaskHostInterface.h"

namespace qel {

int g_ButtonType = kButtonTypeMouse;
int g_ButtonInd = 0;
int g_ScreenInd = 0;
int g_SoundInd = 0;
int g_SignalSync = 0;
int g_Language = 0;
int g_VideoMode = 0;
int g_FeedbackDevice = 0;

const QelSystemSetting* SystemSettings() {
  // A function-local static, built on first call, holding the six stored settings in load and save
  // order with their defaults.
  static const QelSystemSetting kSettings[kSystemSettingCount] = {
      {"ButtonType", &g_ButtonType, 1}, {"ButtonInd", &g_ButtonInd, 0},   {"ScreenInd", &g_ScreenInd, 0},
      {"SoundInd", &g_SoundInd, 0},     {"SignalSync", &g_SignalSync, 0}, {"Language", &g_Language, 0},
  };
  return kSettings;
}

// Puts the six stored settings back to their table defaults and sets the two settings that are
// never stored to 0.
void ResetSystemSettings() {
  const QelSystemSetting* s = SystemSettings();
  for (int i = 0; i < kSystemSettingCount; ++i) *s[i].value = s[i].defaultValue;
  g_VideoMode = 0;
  g_FeedbackDevice = 0;
}

}  // namespace qel
