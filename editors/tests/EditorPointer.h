// What the editor tests that work the windows with the pointer and the keys
// through the X server share: the program's plug-ins and services
// (EditorFixture), the X test input and the screen, pointing and clicking
// at a control once it shows where it is placed, the toolkit's up-down
// arrows, and walking an up-down or a slider to both ends of its range.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgTaskParTab.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"

class wxSlider;
class wxSpinButton;
class wxTopLevelWindow;
class wxWindow;

namespace qel {

namespace test {

inline constexpr unsigned kLeftButton = 1;
inline constexpr unsigned kRightButton = 3;

// The shown, enabled controls of a kind under a window, in window order.
template <typename T>
std::vector<T*> ShownControls(wxWindow* root) {
  std::vector<T*> found;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (auto* control = dynamic_cast<T*>(child); control && control->IsShownOnScreen() && control->IsEnabled()) {
        found.push_back(control);
      }
      walk(child);
    }
  };
  walk(root);
  return found;
}

// The dialog's own control with the id (not a page's of the same id).
wxWindow* OwnControl(wxWindow* dialog, int id);

class EditorPointer : public EditorFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The dialog has handled everything that reached it and answers a call
  // made now.
  bool Answers();

  // The operator points at the control at a point of it (its own
  // coordinates): the pointer goes there once the control shows where it
  // is placed, and the dialog's window is the one under it.
  void PointAt(wxWindow* control, const wxPoint& at);
  void ClickAt(wxWindow* control, const wxPoint& at, unsigned button = kLeftButton);
  // A click in the middle of the control.
  void Click(wxWindow* control, unsigned button = kLeftButton);

  // The control shows where it is placed, laid out and drawn.
  void Settle(wxWindow* control);

  // The toolkit lays a window out and draws it in frames of its own clock,
  // after its events: a control just shown or moved takes clicks where it
  // shows once a whole frame has passed.
  void WaitForFrame(wxWindow* control);

  // The toolkit's up-down has its two arrows side by side: the down arrow
  // ("-") left, the up arrow ("+") right.
  void ClickArrow(wxSpinButton* upDown, int step);

  // Clicks the up-down up to the top of its range and once more, then down
  // to the bottom and once more. Each click moves it one position (none at
  // an end), and `stored` (the task's word as the position the window shows
  // for it) follows.
  void WalkUpDown(wxSpinButton* upDown, const std::function<int()>& stored, const std::string& name);

  // Drags the slider's knob with the pointer beyond either end of its
  // track: it goes to the end, and `stored` (the task's word as the slider
  // position) follows.
  void WalkSlider(wxSlider* slider, const std::function<int()>& stored, const std::string& name);

  // Works every up-down and slider of every page of the task, in the tab
  // container of either dialog, and the dialog's own part up-down.
  void WalkEveryPage(CDlgTaskParTab& tabs, wxSpinButton* partUpDown, const std::function<CExpModelTask*()>& task);

  // What the window shows for the task's word the control edits, read from
  // the task again: the editors' own words by their rules, a plug-in page's
  // by the page reading its words again.
  std::function<int()> StoredPosition(CDlgTaskParTab& tabs, int tab, wxWindow* control,
                                      const std::function<CExpModelTask*()>& task);

  XTestInput m_input;
  XWindows m_screen;
  wxTopLevelWindow* m_window = nullptr;
  int m_walked = 0;
};

}  // namespace test

}  // namespace qel
