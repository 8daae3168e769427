#include "scores/ui/ExportWindowIcon.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>

#include "common/ui/DrawnPicture.h"

namespace qel {

namespace {

constexpr int kSizes[] = {16, 24, 32, 48};

// One size of the icon, drawn on a transparent square of side n.
wxIcon DrawExportIcon(int n) {
  return DrawIconPicture(n, [n](wxGraphicsContext& gc) {
    const double u = n / 16.0;  // drawn on a 16-unit grid
    // The sheet with its corner turned down.
    wxGraphicsPath sheet = gc.CreatePath();
    sheet.MoveToPoint(1.5 * u, 0.5 * u);
    sheet.AddLineToPoint(9.5 * u, 0.5 * u);
    sheet.AddLineToPoint(12.5 * u, 3.5 * u);
    sheet.AddLineToPoint(12.5 * u, 15.5 * u);
    sheet.AddLineToPoint(1.5 * u, 15.5 * u);
    sheet.CloseSubpath();
    gc.SetPen(wxPen(wxColour(60, 60, 70), std::max(1, n / 16)));
    gc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    gc.DrawPath(sheet);
    // The table: a heading row and the score rows.
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(wxColour(70, 110, 180)));
    gc.DrawRectangle(3 * u, 3 * u, 7 * u, 2 * u);
    gc.SetBrush(wxBrush(wxColour(150, 150, 160)));
    for (int row = 0; row < 4; ++row) gc.DrawRectangle(3 * u, (6.5 + 2 * row) * u, 7 * u, 1 * u);
    // The arrow out of the sheet.
    wxGraphicsPath arrow = gc.CreatePath();
    arrow.MoveToPoint(7 * u, 9 * u);
    arrow.AddLineToPoint(11 * u, 9 * u);
    arrow.AddLineToPoint(11 * u, 6.5 * u);
    arrow.AddLineToPoint(15.5 * u, 11 * u);
    arrow.AddLineToPoint(11 * u, 15.5 * u);
    arrow.AddLineToPoint(11 * u, 13 * u);
    arrow.AddLineToPoint(7 * u, 13 * u);
    arrow.CloseSubpath();
    gc.SetPen(wxPen(wxColour(20, 90, 30), std::max(1, n / 24)));
    gc.SetBrush(wxBrush(wxColour(40, 160, 60)));
    gc.DrawPath(arrow);
  });
}

}  // namespace

wxIconBundle ScoreExportIcons() {
  wxIconBundle icons;
  for (int n : kSizes) icons.AddIcon(DrawExportIcon(n));
  return icons;
}

}  // namespace qel
