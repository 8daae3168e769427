// The test host of the mouse tasks. Its run clock is virtual: one reading
// of the mouse costs 1 ms (a pass of a task's polling loop), sleeps cost
// what they sleep, reading the clock costs nothing; so a part runs through
// its minutes at once and sees every scripted event at its exact ms.
// The testee's mouse is a function of the clock giving where the mouse has
// been moved to (the host reports the difference since its last report);
// keys and the response buttons come from windows of the clock; the
// operator's answers to "wait for Space" come from a queue.
//
// With input events on, it passes the input on as the program's host does:
// the presses and releases of the buttons and keys, each at the start or
// end of its window, are taken one at a time (NextInputEvent), and once the
// task has taken one, its key and button reads give the state the events it
// took left, and its mouse reads the movement made up to the event it took
// last (up to now when its last step found none waiting), never later
// movement. Its first step begins with the state of now. NextInputChange
// takes the movements between them one at a time too: each ms of the clock
// in which the mouse moved is one movement, taken before an event of the
// same ms. A wait for Space
// on a thread that steps goes on from the last event taken: a key it saw go
// down is answered by that key's release; when no key is down and none
// waits, the operator answers from the queue. After the wait the task reads
// the state of now again.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "tests/support/fakes/FakeTaskHost.h"

namespace qel {

namespace test {

// Down from `from` (included) to `to` (excluded), ms of the run clock.
struct KeyWindow {
  int key;  // kScanSpace or kScanEscape
  uint32_t from;
  uint32_t to;
};
struct ButtonWindow {
  uint32_t from;
  uint32_t to;
};

class MouseTestHost final : public FakeTaskHost {
 public:
  MouseTestHost() { m_readStepMs = 0; }

  void GetMouseDelta(int* dx, int* dy) override;
  int GetSpaceKey() override;
  uint32_t ReadButtons() override;
  int WaitSpaceChange() override;
  bool NextInputEvent(uint32_t* runMs) override;
  int NextInputChange(uint32_t* runMs) override;

  // A new script from clock 0, the mouse at (x, y).
  void Reset(int x, int y);

  // Where the mouse has been moved to at a time (null: it stays); asked
  // also of past times, for the movement made before an event.
  std::function<QelPoint(uint32_t at)> m_mouse;
  // Called with the clock before each look at the input (a step, a mouse
  // read): a testee who watches the screen acts then, adding windows.
  std::function<void(uint32_t now)> m_onLook;
  std::vector<KeyWindow> m_keys;
  std::vector<ButtonWindow> m_buttons;
  // The key each WaitSpaceChange returns, in order (Space when empty), and
  // the ms it takes the operator to press and release it.
  std::deque<int> m_operatorKeys;
  uint32_t m_operatorMs = 300;
  // While set, the keys read as Escape held (a run that is being ended).
  bool m_interrupted = false;
  // The buttons' and keys' presses and releases are taken as events.
  bool m_inputEvents = false;

  uint64_t m_mouseReads = 0;
  int m_waits = 0;  // calls of WaitSpaceChange
  QelPoint m_reported{0, 0};

 private:
  // A press or release: of a key (its scan code) or of the button.
  struct Change {
    uint32_t at;
    bool press;
    int key;  // 0: the button
  };
  std::vector<Change> Changes() const;
  bool KeyDown(int key) const;
  QelPoint MouseAt(uint32_t t) const;
  void BeginSteps(const std::vector<Change>& changes);
  // Takes the next event that has come; false when none has.
  bool TakeEvent(const std::vector<Change>& changes, uint32_t* runMs);
  uint32_t ButtonsAt(uint32_t t) const;
  int SpaceKeyOf(bool space, bool escape) const;
  // The wait for Space on a thread that steps: the key that was down and
  // went up in the events, or 0 when no key is down and none waits.
  int WaitInEvents();

  bool m_stepping = false;
  size_t m_eventsTaken = 0;
  uint32_t m_steppedButtons = 0;
  bool m_steppedSpace = false;
  bool m_steppedEscape = false;
  uint32_t m_motionUpTo = 0;  // while stepping, the mouse is read as it was at this time
  uint32_t m_reportedAt = 0;  // the time the last report was of
};

}  // namespace test

}  // namespace qel
