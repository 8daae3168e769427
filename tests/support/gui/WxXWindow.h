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
