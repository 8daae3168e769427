// A real window manager (openbox) on the test's X screen, for the tests
// that need what one does: a title bar and frame around each window, the
// stacking of windows that stay above the others, the focus given to a new
// window. Started by the test that asks for it and stopped when it goes;
// the windows it managed are handed back to the bare screen.
#pragma once

#include <string>

namespace qel {

namespace test {

class XWindowManager {
 public:
  // Starts openbox on $DISPLAY and waits until it manages windows (it
  // names itself on the root window and frames a window shown then);
  // Error() tells why it did not.
  XWindowManager();
  ~XWindowManager();
  XWindowManager(const XWindowManager&) = delete;
  XWindowManager& operator=(const XWindowManager&) = delete;

  bool Running() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }

 private:
  void Stop();

  int m_pid = -1;
  std::string m_error;
};

}  // namespace test

}  // namespace qel
