// The window icon of the score export and the score table windows (icon
// 31356): a score table on a sheet with an arrow leading out of it, drawn by
// the program at the sizes a window manager asks for.
#pragma once

#include <wx/iconbndl.h>

namespace qel {

inline constexpr int kScoreExportIconId = 31356;

// The icon at 16, 24, 32 and 48 pixels.
wxIconBundle ScoreExportIcons();

}  // namespace qel
