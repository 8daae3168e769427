/*
 * Copies a rectangle of the root window into a client-side XImage on a short-lived connection,
 * then answers pixel queries from that copy. Both constructors go through Read. After a failed
 * read the image stays null and the size stays 0, so At gives its sentinel, CountLit gives -1 and
 * Find gives an empty box.
 */
#include "tests/support/x11/XScreenShot.h"

#include <algorithm>

// Last: the X headers define macros (None, Bool) that clash with the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qel {

namespace test {

XScreenShot::XScreenShot() { Read(0, 0, 0, 0, true); }

XScreenShot::XScreenShot(int x, int y, int width, int height) { Read(x, y, width, height, false); }

// The connection is closed once the image is taken; the image stays in client memory until the
// destructor frees it.
void XScreenShot::Read(int x, int y, int width, int height, bool wholeScreen) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  if (wholeScreen) {
    width = DisplayWidth(d, DefaultScreen(d));
    height = DisplayHeight(d, DefaultScreen(d));
  }
  // A zero or negative size reads nothing and leaves IsOk false.
  if (width > 0 && height > 0) {
    m_image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                        AllPlanes, ZPixmap);
  }
  // The size is set only on success, so the pixel loops run zero times after a failed read.
  if (m_image) {
    m_width = width;
    m_height = height;
  }
  XCloseDisplay(d);
}

XScreenShot::~XScreenShot() {
  if (m_image) XDestroyImage(static_cast<XImage*>(m_image));
}

uint32_t XScreenShot::At(int x, int y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFFu;
  // The mask keeps only the 24 colour bits; for example, 0xFF00FF00 becomes 0x0000FF00.
  return static_cast<uint32_t>(XGetPixel(static_cast<XImage*>(m_image), x, y)) & 0x00FFFFFFu;
}

int XScreenShot::CountLit() const {
  if (!m_image) return -1;
  int lit = 0;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) lit += At(x, y) != 0 ? 1 : 0;
  }
  return lit;
}

// When no pixel matches, the box keeps its INT_MAX and INT_MIN bounds with count 0. Its centre is
// meaningless then.
ColourBox XScreenShot::Find(uint32_t rgb) const {
  ColourBox b;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      if (At(x, y) != rgb) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

}  // namespace test

}  // namespace qel
