#include "tests/support/x11/XWindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Last: the X headers define macros (None, Bool) that clash with the others.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qel {

namespace test {

namespace {

constexpr const char* kProgram = "openbox";
constexpr auto kStartLimit = std::chrono::seconds(30);

int IgnoreGoneWindows(Display*, XErrorEvent*) { return 0; }

// The window a window manager names on the root window as its own, when
// that window names itself too (the manager is up and owns the screen).
bool ManagerNamed(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  auto windowOf = [&](Window window, Window* named) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &after, &data) == Success &&
                       data && count == 1;
    if (found) *named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
  };
  auto* previous = XSetErrorHandler(IgnoreGoneWindows);
  Window manager = 0, self = 0;
  const bool up = windowOf(DefaultRootWindow(display), &manager) && windowOf(manager, &self) && self == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return up;
}

// Whether the manager answers a window shown now: it gives the window its
// frame extents and a frame of its own.
bool FramesAWindow(Display* display, std::chrono::steady_clock::duration within) {
  const Window root = DefaultRootWindow(display);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
  XMapWindow(display, probe);
  XSync(display, False);
  auto answered = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool hasExtents = XGetWindowProperty(display, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                               &count, &after, &data) == Success &&
                            data && count == 4;
    if (data) XFree(data);
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned childCount = 0;
    const bool framed = XQueryTree(display, probe, &rootOut, &parent, &children, &childCount) && parent != root;
    if (children) XFree(children);
    return hasExtents && framed;
  };
  const auto end = std::chrono::steady_clock::now() + within;
  bool up = answered();
  while (!up && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    up = answered();
  }
  XDestroyWindow(display, probe);
  XSync(display, False);
  return up;
}

}  // namespace

XWindowManager::XWindowManager() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    m_error = "no X server to start the window manager on";
    return;
  }
  if (ManagerNamed(display)) {
    XCloseDisplay(display);
    m_error = "a window manager already runs on this X screen";
    return;
  }
  int failed[2];
  if (pipe2(failed, O_CLOEXEC) != 0) {
    XCloseDisplay(display);
    m_error = "no pipe to start the window manager";
    return;
  }
  m_pid = fork();
  if (m_pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execlp(kProgram, kProgram, "--sm-disable", static_cast<char*>(nullptr));
    const char lost = 1;  // the program is not there
    (void)!write(failed[1], &lost, 1);
    _exit(127);
  }
  close(failed[1]);
  char lost = 0;
  const bool missing = m_pid > 0 && read(failed[0], &lost, 1) == 1;
  close(failed[0]);
  if (m_pid < 0 || missing) {
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    XCloseDisplay(display);
    m_error = std::string(kProgram) +
              " is not installed: the window tests that need a window manager run under it ("
              "scripts/setup installs it)";
    return;
  }
  // Up once it names itself on the root window; a manager that ends before is told.
  const auto limit = std::chrono::steady_clock::now() + kStartLimit;
  while (!ManagerNamed(display)) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_error = std::string(kProgram) + " ended before it managed the screen";
      break;
    }
    if (std::chrono::steady_clock::now() > limit) {
      m_error = std::string(kProgram) + " did not take the screen within 30 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Named, openbox may still be taking over the screen: a window shown
  // meanwhile is neither framed nor told its frame, and a toolkit that waits
  // for that answer never shows it. Up once a window shown now is answered.
  while (m_error.empty() && !FramesAWindow(display, std::chrono::milliseconds(500))) {
    if (std::chrono::steady_clock::now() > limit) m_error = std::string(kProgram) + " framed no window within 30 s";
  }
  XCloseDisplay(display);
  if (!m_error.empty()) Stop();
}

XWindowManager::~XWindowManager() { Stop(); }

void XWindowManager::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

}  // namespace test

}  // namespace qel
