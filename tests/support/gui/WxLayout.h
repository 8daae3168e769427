// Checks of how a window lays out its controls, for window tests and the
// gallery.
#pragma once

#include <string>

class wxWindow;

namespace qel {

namespace test {

// A test failure for every part of `window` that does not show whole:
// a shown control that reaches beyond its parent's inside (a page's client
// area, a group box within its frame and caption), a window with a sizer
// made smaller than the sizer's minimum (its controls squeezed or cut off),
// a report list whose columns are wider than the list (the last ones cut
// off). Looks into panels, pages, group boxes, notebooks and splitters; a
// control of its own kind (a list, a combo box, a scrolled window) is
// checked whole but not looked into. `name` names the window in the
// messages.
void ExpectWhole(wxWindow* window, const std::string& name);

}  // namespace test

}  // namespace qel
