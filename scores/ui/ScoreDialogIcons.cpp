/*
 * Draws the score dialog's pictures with a graphics context instead of loading them: a window icon
 * bundle, a calendar-leaf mark, and the list's row boxes. The icon and the mark are laid out on a
 * 16-unit grid scaled by m = size / 16. RowBox instead centres the largest square that fits with
 * one pixel to spare. It takes its fill and tick colours from the system settings, so the boxes
 * follow the desktop's theme.
 */
#include "scores/ui/ScoreDialogIcons.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>

#include "common/ui/DrawnPicture.h"

namespace qel {

namespace {

const wxColour kSheetBorder(70, 80, 100);
const wxColour kBars[3] = {wxColour(40, 100, 170), wxColour(200, 120, 30), wxColour(60, 140, 70)};

}  // namespace

wxIconBundle ScoreDialogIcons() {
  wxIconBundle bundle;
  for (const int size : {16, 32, 48}) {
    const double s = size;
    bundle.AddIcon(DrawIconPicture(size, [s](wxGraphicsContext& gc) {
      // A sheet with a folded corner and three bars of scores.
      const double m = s / 16.0;
      // At size 32: m = 2, so the sheet spans x 4 to 28 and y 2 to 30, and its corner is cut 8
      // pixels each way.
      const double left = 2 * m, top = m, right = s - 2 * m, bottom = s - m, fold = 4 * m;
      wxGraphicsPath sheet = gc.CreatePath();
      sheet.MoveToPoint(left, top);
      sheet.AddLineToPoint(right - fold, top);
      sheet.AddLineToPoint(right, top + fold);
      sheet.AddLineToPoint(right, bottom);
      sheet.AddLineToPoint(left, bottom);
      sheet.CloseSubpath();
      // The border grows with the size: 1 pixel at 16, 3 at 48.
      gc.SetPen(wxPen(kSheetBorder, std::max(1, static_cast<int>(m))));
      gc.SetBrush(*wxWHITE_BRUSH);
      gc.DrawPath(sheet);
      const double lengths[3] = {0.55, 0.85, 0.4};
      for (int i = 0; i < 3; ++i) {
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(kBars[i]));
        // Bars stand at 38, 55 and 72 percent of the height, each 11 percent tall, with widths as
        // fractions of the inner width. At 16 that width is 9, giving bars 4.95, 7.65 and 3.6
        // long.
        gc.DrawRectangle(left + 1.5 * m, s * (0.38 + 0.17 * i), (right - left - 3 * m) * lengths[i], s * 0.11);
      }
    }));
  }
  return bundle;
}

wxBitmap BirthDateDiffersMark(int size) {
  const double s = size;
  return DrawPicture(size, size, [s](wxGraphicsContext& gc) {
    // A calendar leaf with an exclamation mark.
    const double m = s / 16.0;
    gc.SetPen(wxPen(wxColour(120, 40, 30), std::max(1, static_cast<int>(m))));
    gc.SetBrush(*wxWHITE_BRUSH);
    // The leaf's outline; the red strip below marks its top edge.
    gc.DrawRoundedRectangle(m, 2 * m, s - 2 * m, s - 3 * m, 1.5 * m);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(wxColour(200, 40, 30)));
    gc.DrawRectangle(1.5 * m, 2.5 * m, s - 3 * m, 3 * m);
    gc.SetBrush(wxBrush(wxColour(150, 20, 10)));
    // Stem and dot of the exclamation mark, centred on s / 2.
    gc.DrawRectangle(s / 2 - 1.1 * m, 6.5 * m, 2.2 * m, 5 * m);
    gc.DrawEllipse(s / 2 - 1.2 * m, 12.2 * m, 2.4 * m, 2.2 * m);
  });
}

wxBitmap RowBox(RowBoxImage kind, const wxSize& size) {
  return DrawPicture(size.x, size.y, [kind, size](wxGraphicsContext& gc) {
    // For a 13 by 13 box: side 11, x = y = 1, corner radius about 1.83.
    const double side = std::min(size.x, size.y) - 2.0;
    const double x = (size.x - side) / 2.0, y = (size.y - side) / 2.0;
    const double radius = side / 6.0;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    switch (kind) {
      case RowBoxImage::kUnchecked:
        gc.SetPen(wxPen(wxColour(128, 128, 128), 1));
        gc.SetBrush(wxBrush(window));
        gc.DrawRoundedRectangle(x, y, side, side, radius);
        break;
      case RowBoxImage::kChecked: {
        const wxColour accent = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        // The border is the accent colour made darker.
        gc.SetPen(wxPen(accent.ChangeLightness(80), 1));
        gc.SetBrush(wxBrush(accent));
        gc.DrawRoundedRectangle(x, y, side, side, radius);
        wxGraphicsPath tick = gc.CreatePath();
        tick.MoveToPoint(x + side * 0.22, y + side * 0.52);
        tick.AddLineToPoint(x + side * 0.42, y + side * 0.72);
        tick.AddLineToPoint(x + side * 0.78, y + side * 0.3);
        // The tick is at least 2 pixels wide, and size.y / 8 on larger boxes (3 at 24).
        gc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT), std::max(2, size.y / 8)));
        gc.StrokePath(tick);
        break;
      }
      case RowBoxImage::kNoValue:
        // Greyed, with a dash: there is no value to mark.
        gc.SetPen(wxPen(wxColour(170, 170, 170), 1));
        // Slightly darker than the window background, with a lighter text-coloured dash, so the
        // box reads as disabled.
        gc.SetBrush(wxBrush(window.ChangeLightness(88)));
        gc.DrawRoundedRectangle(x, y, side, side, radius);
        gc.SetPen(wxPen(text.ChangeLightness(160), std::max(2, size.y / 8)));
        gc.StrokeLine(x + side * 0.28, y + side / 2, x + side * 0.72, y + side / 2);
        break;
    }
  });
}

}  // namespace qel
