// The toolkit's side of the testee's screen during a run: the X server
// sends the toolkit no pointer motion for that window.
//
// A run takes the pointer's movement from the input layer alone (its own X
// connection, raw events, summed in its log); the testee's screen draws no
// widgets that follow the pointer. The toolkit would still get one event
// per movement over that window, on the user-interface thread: a mouse that
// reports far faster than any hand moves (a faulty device, injected input)
// then sends them faster than that thread can take them, the toolkit's X
// queue grows without end (the X library reads everything waiting whenever
// the thread asks the server anything) and the run's own events wait behind
// them. Presses, releases, keys and crossings still reach the toolkit; only
// the motion is muted, as long as the mute is on.
//
// User-interface thread only.
#pragma once

#include <vector>

class wxWindow;

namespace qel {

class CToolkitMotionMute {
 public:
  CToolkitMotionMute() = default;
  ~CToolkitMotionMute() { End(); }
  CToolkitMotionMute(const CToolkitMotionMute&) = delete;
  CToolkitMotionMute& operator=(const CToolkitMotionMute&) = delete;

  // Mutes the motion of the top-level window that holds `window` (a window
  // of the toolkit on X). False when there is none, or it takes no motion.
  bool Begin(wxWindow* window);
  // Gives the motion back, when the window is still there.
  void End();
  bool IsOn() const { return m_window != 0; }

 private:
  void* m_display = nullptr;   // the toolkit's GdkDisplay
  unsigned long m_window = 0;  // the X window muted; 0 when off
  std::vector<int> m_devices;  // the XInput 2 selections that had motion
  long m_coreMotion = 0;       // the core event mask's motion bits that were set
};

}  // namespace qel
