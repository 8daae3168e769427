// The keys and buttons as one reader steps through the input event log, one
// event per step: a press and its release that both arrived between two of
// the reader's looks are two changes of the state it reads, each with its
// own stamp, instead of none. Whoever turns key changes into responses (the
// run's beat, a task's tap loop) steps, then reads the state.
//
// The replay also knows how far the pointer's movement goes for it: the
// movement summed before the event last stepped, or, when a step found no
// event waiting, the movement summed by then. A reader that reads the
// pointer after a step (a task's click loop) thus takes the movement made
// before the press it stepped, never movement made after it.
//
// A reader that judges every place the pointer passes (a drag from one
// answer onto another with the button held) steps the movements one at a
// time too (NextChange): each movement made before the next event is a
// step of its own, so it reads the pointer at each of its places, in order
// with the presses and releases. Past a bound the movements are merged: a
// reader that finds more than kMotionSteps of them waiting before the next
// event (a mouse far faster than a hand, or a reader held up) takes them in
// kMotionSteps steps, each of an equal share, so it still passes the way
// the pointer went, the event after them comes after at most that many
// steps, and the pointer after each step is exactly where the movements
// summed up to there put it.
//
// Not shared: one reader, one replay (the device layer keeps one per thread).
#pragma once

#include <cstdint>

#include "engine/input/InputEventLog.h"
#include "engine/input/InputTypes.h"

namespace qel {

class InputStateReplay {
 public:
  static constexpr int kKeymapBytes = 32;
  static constexpr int kMouseButtons = 8;
  static constexpr int kPadButtons = static_cast<int>(sizeof(JoystickState::rgbButtons));
  // The game pad (0) and the joystick (1) in use.
  static constexpr int kPads = 2;
  // The most steps a reader takes through the movements waiting before its
  // next event (or made by now): more are merged, an equal share a step.
  static constexpr uint64_t kMotionSteps = 256;

  enum class Step {
    kNone,     // no event is waiting: the state is the latest
    kApplied,  // the next event is now in the state
    kMoved,    // the movement goes one movement further (NextChange only)
    kLost,     // the log was cleared or has overwritten the next event: begin anew
  };

  // Starts at log index `index` of log generation `generation` with the
  // movement summed before that index (InputEventLog::CountWithMotion) and
  // the state as it was there. A caller takes the index and generation
  // first and the state after them: events already in that state are
  // stepped again, which changes nothing.
  void Begin(uint64_t index, uint64_t generation, const InputMotion& motion, const char keymap[kKeymapBytes],
             const uint8_t mouseButtons[kMouseButtons], const uint8_t padButtons[kPads][kPadButtons]);
  bool IsBegun() const { return m_begun; }
  // Forgets the state: IsBegun() is false until the next Begin.
  void End() { m_begun = false; }

  // Begun on the log's current generation, and the next event still kept.
  bool IsCurrent(const InputEventLog& log) const;

  // Takes the next event into the state; *event (when given) is that event.
  // kNone moves the movement's end up to the sum of now.
  Step Next(const InputEventLog& log, InputEventStamp* event);
  // Takes the next change: the next movement when one was made before the
  // next event (or, with none waiting, by now), kMoved with its time (that
  // of the last movement it takes) in event->ns; else the next event as
  // Next does. kNone: nothing is waiting, every movement is taken. More
  // than kMotionSteps movements waiting are taken in kMotionSteps steps (see
  // above). A reader so far behind that the log no longer keeps its next
  // movement (or the sum its next step goes to) takes all of them up to the
  // next event at once.
  Step NextChange(const InputEventLog& log, InputEventStamp* event);

  // The sum of the movement up to which this reader takes the pointer's
  // movement (see above).
  const InputMotion& Motion() const { return m_motion; }

  // The key bitmap (bit n = X key code n down), as XQueryKeymap gives it.
  const char* Keymap() const { return m_keymap; }
  // The mouse state's buttons and the pad's buttons (kDown when down).
  const uint8_t* MouseButtons() const { return m_mouse; }
  const uint8_t* PadButtons(int pad) const { return m_pads[pad]; }

 private:
  void Apply(const InputEventStamp& event);

  bool m_begun = false;
  uint64_t m_index = 0;
  uint64_t m_generation = 0;
  InputMotion m_motion;
  // The movements being merged: up to sum m_mergeEnd, m_mergeStride a step.
  uint64_t m_mergeEnd = 0;
  uint64_t m_mergeStride = 1;
  char m_keymap[kKeymapBytes] = {};
  uint8_t m_mouse[kMouseButtons] = {};
  uint8_t m_pads[kPads][kPadButtons] = {};
};

}  // namespace qel
