// Where a window lies whole on the screen: a window manager puts a title
// bar above each window, which the toolkit does not always count in the
// window's rectangle (a 1024x768 screen holds a window 768 pixels high, but
// not with its title bar).
#pragma once

#include <algorithm>

namespace qel {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The room kept above a window for the window manager's title bar.
constexpr int kTitleBarRoom = 32;

// The window's rectangle moved (and, where it is larger, made smaller) so
// that it lies within the work area with the title bar's room above it.
inline ScreenRect WholeOnScreen(ScreenRect window, const ScreenRect& work, int titleBar = kTitleBarRoom) {
  window.width = std::max(0, std::min(window.width, work.width));
  window.height = std::max(0, std::min(window.height, work.height - titleBar));
  window.x = std::max(work.x, std::min(window.x, work.x + work.width - window.width));
  window.y = std::max(work.y + titleBar, std::min(window.y, work.y + work.height - window.height));
  return window;
}

}  // namespace qel
