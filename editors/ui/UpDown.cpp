#include "editors/ui/UpDown.h"

#include <algorithm>
#include <utility>

namespace qel {

CUpDown::CUpDown(wxWindow* parent, int id, StepHandler onStep)
    : wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL), m_onStep(std::move(onStep)) {
  ShowPosition(1, 1);
  Bind(wxEVT_SPIN_UP, &CUpDown::OnArrow, this);
  Bind(wxEVT_SPIN_DOWN, &CUpDown::OnArrow, this);
}

void CUpDown::ShowPosition(int position, int count) {
  m_count = std::max(count, 1);
  m_position = std::clamp(position, 1, m_count);
  // (The toolkit holds its events while the program sets its range and value.)
  SetRange(1, m_count);
  SetValue(m_position);
}

void CUpDown::OnArrow(wxSpinEvent& event) {
  const int step = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
  // Never vetoed: the toolkit would report its undo as a step back.
  CallAfter([this, step] {
    m_onStep(step);
    // A step the window refused leaves it where it was.
    SetValue(m_position);
  });
}

}  // namespace qel
