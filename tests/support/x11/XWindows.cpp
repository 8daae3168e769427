/*
 * Walks the X window tree on a display connection opened at construction and closed at
 * destruction. It reports viewable titled windows with their screen position and frame, menu-type
 * windows, the input focus and the window under the pointer. Viewable starts Collect at the root
 * and recurses into untitled windows, carrying the root's child above them as the frame; Find
 * filters that list. The public methods swap in a handler that drops X errors around their
 * requests, and sync before restoring the old one, so errors from windows destroyed during a walk
 * are discarded.
 */
#include "tests/support/x11/XWindows.h"

// Last: the X headers define macros (None, Bool) that clash with the others.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qel {

namespace test {

namespace {
// Errors of windows that went between the listing and the query are not the test's.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

// XOpenDisplay(nullptr) connects to $DISPLAY. On a null result every public query returns empty or
// false or does nothing, which Ok() exposes.
XWindows::XWindows() : m_display(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
  if (m_display) XCloseDisplay(m_display);
}

// Reads up to 1024 32-bit units (4096 bytes) of _NET_WM_NAME as UTF8_STRING; with format 8, count
// is the number of bytes taken. When that yields no bytes, the older WM_NAME is fetched instead.
// With both absent the result is empty, which Collect takes to mean a frame to descend into.
std::string XWindows::Title(unsigned long window) {
  const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(m_display, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// Children come bottom to top from XQueryTree's stacking order, so entries are appended topmost
// last. frame is the ancestor directly below the root, passed down the recursion. A child that is
// not viewable is skipped along with everything inside it.
void XWindows::Collect(unsigned long window, unsigned long frame, std::vector<XTopWindow>* found) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    // A child of the root is a window manager's frame, or the window itself.
    const Window outer = window == root ? children[i] : frame;
    const std::string title = Title(children[i]);
    // A titled window is reported and not descended into. For example, root → untitled frame F →
    // titled program window C gives one entry: id C, frame F.
    if (title.empty()) {
      // A window manager's frame holds the program's window.
      Collect(children[i], outer, found);
      continue;
    }
    XTopWindow top;
    top.id = children[i];
    top.title = title;
    Window child = 0;
    // The origin is translated to root coordinates; attributes.x and y would be relative to the
    // parent frame.
    XTranslateCoordinates(m_display, children[i], root, 0, 0, &top.x, &top.y, &child);
    top.width = attributes.width;
    top.height = attributes.height;
    XWindowAttributes outerAttributes;
    // When the frame cannot be queried, the frame fields stay 0.
    if (XGetWindowAttributes(m_display, outer, &outerAttributes)) {
      XTranslateCoordinates(m_display, outer, root, 0, 0, &top.frameX, &top.frameY, &child);
      // The frame's own border lies around its inside.
      top.frameX -= outerAttributes.border_width;
      top.frameY -= outerAttributes.border_width;
      // For example, a frame whose inside lies at root (100,50), 300×200, with border 2 gives
      // frameX 98, frameY 48 and a size of 304×204.
      top.frameWidth = outerAttributes.width + 2 * outerAttributes.border_width;
      top.frameHeight = outerAttributes.height + 2 * outerAttributes.border_width;
    }
    found->push_back(top);
  }
  if (children) XFree(children);
}

std::vector<XTopWindow> XWindows::Viewable() {
  std::vector<XTopWindow> found;
  if (!m_display) return found;
  // This first sync handles errors of earlier requests under the previous handler. The sync after
  // the walk makes the walk's own errors arrive while IgnoreErrors is still installed.
  XSync(m_display, False);
  auto* previous = XSetErrorHandler(IgnoreErrors);
  // The root is both window and frame: at the root's level, each child becomes its own frame.
  Collect(DefaultRootWindow(m_display), DefaultRootWindow(m_display), &found);
  XSync(m_display, False);
  XSetErrorHandler(previous);
  return found;
}

std::optional<XTopWindow> XWindows::Find(const std::string& title) {
  std::optional<XTopWindow> topmost;
  for (const XTopWindow& window : Viewable()) {
    // This is a prefix match. Because Viewable lists topmost last, the last match kept is the
    // topmost. An empty title matches every entry.
    if (window.title.compare(0, title.size(), title) == 0) topmost = window;
  }
  return topmost;
}

// Reads at most 16 atoms of _NET_WM_WINDOW_TYPE. Any one of the four listed types makes the window
// a menu.
bool XWindows::IsMenu(unsigned long window) {
  const Atom typeProperty = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool menu = false;
  if (XGetWindowProperty(m_display, window, typeProperty, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    const Atom* types = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      for (const char* name : {"_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                               "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_MENU"}) {
        if (types[i] == XInternAtom(m_display, name, False)) menu = true;
      }
    }
    XFree(data);
  }
  return menu;
}

int XWindows::MenusShown() { return static_cast<int>(ViewableMenus().size()); }

std::vector<XTopWindow> XWindows::ViewableMenus() {
  std::vector<XTopWindow> menus;
  if (!m_display) return menus;
  XSync(m_display, False);
  auto* previous = XSetErrorHandler(IgnoreErrors);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only direct children of the root are examined, with no descent into frames. Their attributes.x
  // and y are therefore already root coordinates, and the frame fields repeat the window's own.
  if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
          IsMenu(children[i])) {
        XTopWindow menu;
        menu.id = children[i];
        menu.x = menu.frameX = attributes.x;
        menu.y = menu.frameY = attributes.y;
        menu.width = menu.frameWidth = attributes.width;
        menu.height = menu.frameHeight = attributes.height;
        menus.push_back(menu);
      }
    }
    if (children) XFree(children);
  }
  XSync(m_display, False);
  XSetErrorHandler(previous);
  return menus;
}

// Walks from the focus window up through its parents, so focus on a window inside id also counts.
// A focus of 0 (None) or PointerRoot gives false. The walk stops at id, at the root, or at a
// failed query.
bool XWindows::HasFocus(unsigned long id) {
  if (!m_display) return false;
  auto* previous = XSetErrorHandler(IgnoreErrors);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(m_display, &focus, &revert);
  bool inside = false;
  unsigned count = 0;
  // From the focus window up to the root.
  while (focus != 0 && focus != PointerRoot && !inside) {
    inside = focus == id;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    if (!XQueryTree(m_display, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (focus == root) break;
    focus = parent;
  }
  XSync(m_display, False);
  XSetErrorHandler(previous);
  return inside;
}

// Raises the window and sets the focus directly, not through any window manager.
// RevertToPointerRoot decides where the focus goes if id stops being viewable.
void XWindows::Focus(unsigned long id) {
  if (!m_display) return;
  auto* previous = XSetErrorHandler(IgnoreErrors);
  XRaiseWindow(m_display, id);
  XSetInputFocus(m_display, id, RevertToPointerRoot, CurrentTime);
  XSync(m_display, False);
  XSetErrorHandler(previous);
}

void XWindows::Resize(unsigned long id, int width, int height) {
  // Non-positive sizes are ignored, since X sizes are unsigned and zero is not allowed.
  if (!m_display || width <= 0 || height <= 0) return;
  auto* previous = XSetErrorHandler(IgnoreErrors);
  XResizeWindow(m_display, id, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(m_display, False);
  XSetErrorHandler(previous);
}

// Descends from the root through the child under the pointer at each level, which XQueryPointer
// gives as the topmost viewable one. It stops when id is met or no child lies there. For example,
// root → frame → id → button stops at id.
bool XWindows::PointerIn(unsigned long id) {
  if (!m_display) return false;
  auto* previous = XSetErrorHandler(IgnoreErrors);
  bool in = false;
  Window window = DefaultRootWindow(m_display);
  for (;;) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(m_display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) || child == 0) break;
    if (child == id) {
      in = true;
      break;
    }
    window = child;
  }
  XSync(m_display, False);
  XSetErrorHandler(previous);
  return in;
}

}  // namespace test

}  // namespace qel
