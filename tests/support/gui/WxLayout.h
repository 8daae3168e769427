// Checks of how a window lays out its controls, for window tests and the
// gallery.
#pragma once

#include <string>

class wxListCtrl;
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

// A test failure for every column of a report list that cuts its longest
// text (a value shown as "248...."): each cell's text, measured in the
// list's font, fits its column less the list's own margins (and, in the
// first column, the check box), each heading its column; and the columns
// before the last stand within the list (the last, a list's labels, may
// reach past it). `name` names the list in the messages.
void ExpectColumnsHoldTheirTexts(wxListCtrl* list, const std::string& name);

}  // namespace test

}  // namespace qel
