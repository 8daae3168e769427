// The editors' own icons, drawn by the program: the arrows that move a task
// up and down the model editor's list, the model editor's window icon (a
// model: a sheet holding a column of tasks), and the General page's
// voice-key indicator, a lamp that is dark at rest and lights red while a
// channel triggers. Each is drawn at the size asked for; the numbers are
// the icons' resource numbers.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace qel {

enum class EditorIcon : int {
  kMoveUp = 144,
  kMoveDown = 145,
  kVoiceAtRest = 187,
  kModel = 31237,
  kVoiceTriggered = 31309,
};

constexpr int kEditorButtonIconSize = 16;
constexpr int kVoiceIndicatorSize = 24;
constexpr int kEditorWindowIconSize = 32;

wxBitmap DrawEditorIcon(EditorIcon icon, int size);
wxIcon EditorWindowIcon(EditorIcon icon);

}  // namespace qel
