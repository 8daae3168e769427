// Keeps a top-level window whole on its screen, the window manager's title
// bar included (common/WholeOnScreen.h): called once the window has its size
// and place, before it shows.
#pragma once

#include <wx/display.h>
#include <wx/toplevel.h>

#include "common/WholeOnScreen.h"

namespace qel {

// The work area of the display the window is on (the first display when
// it is on none).
inline ScreenRect WorkAreaOf(const wxWindow* window) {
  const int display = wxDisplay::GetFromWindow(window);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  return {work.x, work.y, work.width, work.height};
}

inline void KeepWholeOnScreen(wxTopLevelWindow* window) {
  if (!window) return;
  const wxRect now = window->GetRect();
  const ScreenRect fit = WholeOnScreen({now.x, now.y, now.width, now.height}, WorkAreaOf(window));
  if (fit.width != now.width || fit.height != now.height) window->SetSize(fit.width, fit.height);
  if (fit.x != now.x || fit.y != now.y) window->Move(fit.x, fit.y);
}

}  // namespace qel
