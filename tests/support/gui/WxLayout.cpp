#include "tests/support/gui/WxLayout.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <algorithm>
#include <string>

namespace qel {

namespace test {

namespace {

// Windows that hold the program's controls, as opposed to a control whose
// children are its own parts.
bool HoldsControls(wxWindow* window) {
  if (dynamic_cast<wxScrollHelperBase*>(window)) return false;
  return wxDynamicCast(window, wxPanel) || wxDynamicCast(window, wxStaticBox) ||
         wxDynamicCast(window, wxBookCtrlBase) || wxDynamicCast(window, wxSplitterWindow);
}

std::string Describe(wxWindow* window) {
  std::string text = window->GetClassInfo() ? wxString(window->GetClassInfo()->GetClassName()).utf8_string() : "window";
  const wxString label = window->GetLabel();
  if (!label.empty()) text += " \"" + label.utf8_string() + "\"";
  return text + " (id " + std::to_string(window->GetId()) + ")";
}

std::string Text(const wxRect& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " sized " + std::to_string(rect.width) + "x" +
         std::to_string(rect.height);
}

// The bars of a frame lie outside its client area by design.
bool IsFrameBar(wxWindow* parent, wxWindow* child) {
  auto* frame = wxDynamicCast(parent, wxFrame);
  return frame && (child == static_cast<wxWindow*>(frame->GetStatusBar()) ||
                   child == static_cast<wxWindow*>(frame->GetToolBar()));
}

// Where a child lies and the room its parent has for it, in one frame of
// reference. A notebook's pages are placed in its parent's coordinates by
// some toolkits: they are compared on the screen. A group box's controls
// are placed below its caption: its room is its size less the caption and
// its frame.
struct Placement {
  wxRect child;
  wxRect room;
};
Placement PlacementOf(wxWindow* parent, wxWindow* child) {
  if (wxDynamicCast(parent, wxBookCtrlBase)) return {child->GetScreenRect(), parent->GetScreenRect()};
  if (auto* box = wxDynamicCast(parent, wxStaticBox)) {
    int top = 0;
    int other = 0;
    box->GetBordersForSizer(&top, &other);
    // The frame's line is at least a pixel: a control on it hides it.
    const int line = std::max(other, 1);
    const wxSize size = box->GetSize();
    return {child->GetRect(), wxRect(line, 0, size.x - 2 * line, size.y - top - line)};
  }
  return {child->GetRect(), wxRect(wxPoint(0, 0), parent->GetClientSize())};
}

// A window of controls no smaller than its sizer needs, and a report
// list's columns within the list.
void ExpectOwnRoomWhole(wxWindow* window, const std::string& name) {
  wxSizer* sizer = HoldsControls(window) ? window->GetSizer() : nullptr;
  if (sizer) {
    const wxSize needed = sizer->GetMinSize();
    const wxSize has = window->GetClientSize();
    EXPECT_TRUE(has.x >= needed.x && has.y >= needed.y)
        << name << ": " << Describe(window) << " is " << has.x << "x" << has.y << ", its controls need " << needed.x
        << "x" << needed.y;
  }
  if (auto* list = wxDynamicCast(window, wxListCtrl); list && list->InReportView()) {
    int columns = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c) columns += list->GetColumnWidth(c);
    EXPECT_LE(columns, list->GetClientSize().x)
        << name << ": the columns of " << Describe(window) << " are " << columns << " wide, the list "
        << list->GetClientSize().x << ": the last ones are cut off";
  }
}

void ExpectChildrenWhole(wxWindow* parent, const std::string& name) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || IsFrameBar(parent, child)) continue;
    const Placement at = PlacementOf(parent, child);
    EXPECT_TRUE(at.room.Contains(at.child))
        << name << ": " << Describe(child) << " at " << Text(at.child) << " reaches beyond " << Describe(parent)
        << ", whose inside is " << Text(at.room);
    ExpectOwnRoomWhole(child, name);
    if (HoldsControls(child)) ExpectChildrenWhole(child, name);
  }
}

}  // namespace

void ExpectWhole(wxWindow* window, const std::string& name) {
  ASSERT_NE(window, nullptr) << name;
  ExpectOwnRoomWhole(window, name);
  ExpectChildrenWhole(window, name);
}

void ExpectColumnsHoldTheirTexts(wxListCtrl* list, const std::string& name) {
  ASSERT_NE(list, nullptr) << name;
  ASSERT_TRUE(list->InReportView()) << name;
  int before = 0;  // the columns before the last
  for (int c = 0; c < list->GetColumnCount(); ++c) {
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, heading);
    int widest = 0;
    std::string longest;
    // A row's image stands before its text in the first column, 5 pixels from it.
    int imageWidth = 0, imageHeight = 0;
    if (wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL); images && images->GetImageCount() > 0) {
      images->GetSize(0, imageWidth, imageHeight);
    }
    for (long r = 0; r < list->GetItemCount(); ++r) {
      int w = list->GetTextExtent(list->GetItemText(r, c)).x;
      wxListItem item;
      item.SetId(r);
      item.SetMask(wxLIST_MASK_IMAGE);
      if (c == 0 && imageWidth > 0 && list->GetItem(item) && item.GetImage() >= 0) w += imageWidth + 5;
      if (w > widest) longest = list->GetItemText(r, c).utf8_string();
      widest = std::max(widest, w);
    }
    // The list draws a cell's text in its column less 8 pixels, a heading with 6 on either side.
    int room = list->GetColumnWidth(c) - 8;
    if (c == 0 && list->HasCheckBoxes()) room -= 2 + wxRendererNative::Get().GetCheckBoxSize(list).x + 10;
    const std::string title = heading.GetText().utf8_string();
    EXPECT_GE(room, widest) << name << ": column " << c << " \"" << title << "\" cuts \"" << longest << "\"";
    EXPECT_GE(list->GetColumnWidth(c), list->GetTextExtent(heading.GetText()).x + 12)
        << name << ": the heading \"" << title << "\" is cut";
    if (c + 1 < list->GetColumnCount()) before += list->GetColumnWidth(c);
  }
  EXPECT_LE(before, list->GetClientSize().x) << name << ": columns fall off the list's right edge";
}

}  // namespace test

}  // namespace qel
