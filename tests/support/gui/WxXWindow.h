// The X window that shows a window of the program: what a test driving the
// program through the X server (the test input extension, the server's
// window tree) gives the focus to and finds under the pointer; and whether
// the program has handled every event that reached it. The X and
// GTK headers stay out of this header because of the macros they define.
#pragma once

#include <wx/gdicmn.h>

class wxRadioBox;
class wxSpinButton;
class wxToolBar;
class wxWindow;

namespace qel {

namespace test {

// The X window of the window's top-level window; 0 while it has none (not
// realised yet, or not on an X display). On the program's thread.
unsigned long XWindowOf(wxWindow* window);

// Whether the program has events still to handle: the window system's
// that have reached it, or its own queued ones. On the program's thread.
bool EventsPending();

// Sends the X server what the program has asked of it so far (a window
// shown or hidden), without waiting for the program's event loop. On the
// program's thread.
void FlushProgramRequests();

// Whether the toolkit shows the control where the program placed it: shown
// and laid out at the place and size the program gave it (a window the
// program has just resized lays its controls out anew once the X server
// has answered, and a click meanwhile lands where they were before). On
// the program's thread.
bool ShownWherePlaced(wxWindow* control);

// Whether a picture of the screen taken now shows the window as the program
// draws it: the program has handled every event the X server sent it so far
// (the window shown, exposed, given its size) and the work it leaves for
// idle time (a list lays out its rows there), the toolkit shows the window
// where the program placed it, and what was left to draw anew is drawn and
// done by the X server. False while any of that is still to come: the
// caller handles the events (a pump, or the running event loop) and asks
// again, as long as its limit allows (a loaded machine takes long). On the
// program's thread.
bool DrawnOnScreen(wxWindow* window);

// Where the toolbar shows its tool of that id on the screen (an empty
// rectangle while it shows none). On the program's thread.
wxRect ToolScreenRect(wxToolBar* bar, int toolId);
// Where the radio box shows its button of that item on the screen (an
// empty rectangle while it shows none). On the program's thread.
wxRect RadioItemScreenRect(wxRadioBox* box, int item);
// Where the up-down shows its up arrow ("+", up true) or its down arrow
// ("-"), in its own coordinates: the toolkit draws the two side by side,
// "-" in the left half and "+" in the right.
wxPoint SpinArrowPoint(wxSpinButton* spin, bool up);

}  // namespace test

}  // namespace qel
