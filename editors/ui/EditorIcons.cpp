/*
 * Draws the editors' icons as vector pictures through DrawPicture's graphics context, with every
 * coordinate a fraction of the side s so that one drawing serves 16, 24 or 32 pixels.
 * DrawEditorIcon maps each enum value to Arrow, Model or Lamp, and EditorWindowIcon turns a 32-px
 * drawing into a window icon.
 */
#include "editors/ui/EditorIcons.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>

#include "common/ui/DrawnPicture.h"

namespace qel {

namespace {

const wxColour kArrow(40, 90, 170);
const wxColour kArrowEdge(20, 50, 110);
const wxColour kSheet(250, 250, 245);
const wxColour kSheetEdge(90, 90, 90);
const wxColour kLampAtRest(110, 110, 110);
const wxColour kLampAtRestEdge(60, 60, 60);
const wxColour kLampLit(235, 20, 20);
const wxColour kLampLitEdge(130, 0, 0);
// The tasks of the model sheet: one colour a row.
const wxColour kTaskRows[] = {{200, 70, 60}, {60, 150, 80}, {70, 100, 190}, {220, 160, 40}};

void Arrow(wxGraphicsContext& gc, double s, bool up) {
  const double top = s * 0.15, bottom = s * 0.85, middle = s * 0.5;
  // The head point sits at 15% (up) or 85% (down) of the height, the head's base at 55% or 45%,
  // and the shaft runs to the opposite end. At s=16 an up arrow has its head at y=2.4, its base at
  // 8.8 and its tail at 13.6, with a shaft from x=5.76 to 10.24.
  const double head = up ? top : bottom, base = up ? s * 0.55 : s * 0.45, tail = up ? bottom : top;
  wxGraphicsPath path = gc.CreatePath();
  path.MoveToPoint(middle, head);
  path.AddLineToPoint(s * 0.9, base);
  path.AddLineToPoint(s * 0.64, base);
  path.AddLineToPoint(s * 0.64, tail);
  path.AddLineToPoint(s * 0.36, tail);
  path.AddLineToPoint(s * 0.36, base);
  path.AddLineToPoint(s * 0.1, base);
  path.CloseSubpath();
  gc.SetBrush(wxBrush(kArrow));
  gc.SetPen(wxPen(kArrowEdge, 1));
  gc.DrawPath(path);
}

void Model(wxGraphicsContext& gc, double s) {
  const double left = s * 0.16, top = s * 0.06, width = s * 0.68, height = s * 0.88;
  gc.SetBrush(wxBrush(kSheet));
  // The pen is at least 1 px wide; s/32 only thickens it above 32 px.
  gc.SetPen(wxPen(kSheetEdge, std::max(1.0, s / 32)));
  gc.DrawRectangle(left, top, width, height);
  // The sheet is split into five row heights, giving four task rows plus margin. At s=32, height
  // is 28.16 and a row is 5.632, so the first row starts at y = 1.92 + 3.38.
  const double row = height / 5;
  gc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 0; i < 4; ++i) {
    const double y = top + row * (i + 0.6);
    gc.SetBrush(wxBrush(kTaskRows[i]));
    gc.DrawRectangle(left + width * 0.12, y, row * 0.7, row * 0.7);
    gc.SetBrush(wxBrush(kSheetEdge));
    // The bar starts one row height right of the square, which is 0.7 row wide, leaving a 0.3-row
    // gap.
    gc.DrawRectangle(left + width * 0.12 + row, y + row * 0.25, width * 0.75 - row, row * 0.2);
  }
}

void Lamp(wxGraphicsContext& gc, double s, bool lit) {
  const double inset = s * 0.1;
  gc.SetBrush(wxBrush(lit ? kLampLit : kLampAtRest));
  gc.SetPen(wxPen(lit ? kLampLitEdge : kLampAtRestEdge, std::max(1.0, s / 16)));
  // The circle is inset by 10% of s on every side.
  gc.DrawEllipse(inset, inset, s - 2 * inset, s - 2 * inset);
  // A highlight: a lit lamp shines.
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.SetBrush(wxBrush(lit ? wxColour(255, 200, 200) : wxColour(150, 150, 150)));
  gc.DrawEllipse(s * 0.3, s * 0.25, s * 0.2, s * 0.15);
}

}  // namespace

wxBitmap DrawEditorIcon(EditorIcon icon, int size) {
  const double s = size;
  return DrawPicture(size, size, [icon, s](wxGraphicsContext& gc) {
    switch (icon) {
      case EditorIcon::kMoveUp:
        Arrow(gc, s, true);
        break;
      case EditorIcon::kMoveDown:
        Arrow(gc, s, false);
        break;
      case EditorIcon::kModel:
        Model(gc, s);
        break;
      case EditorIcon::kVoiceAtRest:
        Lamp(gc, s, false);
        break;
      case EditorIcon::kVoiceTriggered:
        Lamp(gc, s, true);
        break;
    }
  });
}

wxIcon EditorWindowIcon(EditorIcon icon) {
  wxIcon out;
  out.CopyFromBitmap(DrawEditorIcon(icon, kEditorWindowIconSize));
  return out;
}

}  // namespace qel
