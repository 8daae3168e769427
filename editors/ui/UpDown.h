// An up-down of the editors (the part, the version, the trials): its
// arrows step through the positions 1..count of what the window shows, the
// up arrow one position up (+1), the down arrow one down (-1).
//
// The toolkit's up-down holds a value of its own and reports each change
// of it as a step: a value the program sets while the toolkit is still
// busy with a click comes back as a step of its own, and a step refused
// (vetoed) is undone by the toolkit as a new step. So the toolkit has its
// way with the click, and the step is taken once it is done; then the
// up-down shows the position the window is at, set with the toolkit's
// events held. A position the program sets is never a step.
#pragma once

#include <wx/spinbutt.h>

#include <functional>

namespace qel {

class CUpDown : public wxSpinButton {
 public:
  // Takes a step of the operator's: +1 up, -1 down.
  using StepHandler = std::function<void(int step)>;

  CUpDown(wxWindow* parent, int id, StepHandler onStep);

  // The position shown among 1..count (limited to them); the arrow at an
  // end of the range offers no step.
  void ShowPosition(int position, int count);
  int Position() const { return m_position; }
  int Count() const { return m_count; }

 private:
  void OnArrow(wxSpinEvent& event);

  StepHandler m_onStep;
  int m_position = 1;
  int m_count = 1;
};

}  // namespace qel
