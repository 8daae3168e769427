/*
 * Draws the administration icons as vector pictures at any pixel size. Draw paints each AdminIcon
 * from small shape helpers on a Grid, which scales a 16-unit design to the size asked for.
 * DrawAdminIcon renders one bitmap through DrawPicture, AdminWindowIcons bundles that drawing at
 * four sizes for a window, and NewIconButton puts it on a bitmap button and names the button for
 * screen readers. The history variants draw a clock badge over their base icon.
 */
#include "admin/ui/AdminIcons.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>

#include "common/ui/DrawnPicture.h"

namespace qel {

namespace {

// Each size is drawn separately so the toolkit can choose the closest one.
constexpr int kWindowIconSizes[] = {16, 24, 32, 48};

const wxColour kInk(60, 60, 70);
const wxColour kPaper(255, 255, 255);
const wxColour kSkin(240, 200, 160);
const wxColour kTesteeShirt(60, 110, 190);
const wxColour kOtherShirt(110, 150, 120);
const wxColour kUserShirt(50, 140, 80);
const wxColour kFolder(235, 185, 60);
const wxColour kFolderEdge(150, 105, 20);
const wxColour kDrum(215, 160, 50);
const wxColour kDrumEdge(120, 80, 15);
const wxColour kTag(240, 140, 50);
const wxColour kTagEdge(150, 70, 10);
const wxColour kKey(200, 160, 30);
const wxColour kRow(150, 150, 160);
const wxColour kChosenRow(70, 110, 180);
const wxColour kClockEdge(30, 60, 130);
const wxColour kCheck(30, 140, 50);
// The tasks of a model sheet and the bars of a score sheet: one colour each.
const wxColour kColours[] = {{200, 70, 60}, {60, 150, 80}, {70, 100, 190}, {220, 160, 40}};

// Drawing on a 16-unit grid whatever the size.
class Grid {
 public:
  // m_u is pixels per grid unit, for example 32 px gives 2.0. m_line is never below 1, so icons at
  // 16 px and smaller still get 1-pixel outlines.
  Grid(wxGraphicsContext& gc, int size) : m_gc(gc), m_u(size / 16.0), m_line(std::max(1.0, size / 16.0)) {}

  // The pen width is truncated: 24 px gives 1.5, which becomes 1, and 48 px gives 3.
  void Outline(const wxColour& colour) { m_gc.SetPen(wxPen(colour, static_cast<int>(m_line))); }
  void Fill(const wxColour& colour) { m_gc.SetBrush(wxBrush(colour)); }
  void NoOutline() { m_gc.SetPen(*wxTRANSPARENT_PEN); }

  // Every coordinate and size is given in grid units and multiplied by m_u, so shapes keep their
  // proportions at every size.
  void Rect(double x, double y, double w, double h) { m_gc.DrawRectangle(x * m_u, y * m_u, w * m_u, h * m_u); }
  void Round(double x, double y, double w, double h, double r) {
    m_gc.DrawRoundedRectangle(x * m_u, y * m_u, w * m_u, h * m_u, r * m_u);
  }
  void Ellipse(double x, double y, double w, double h) { m_gc.DrawEllipse(x * m_u, y * m_u, w * m_u, h * m_u); }
  // A closed path through the points (x, y pairs).
  void Shape(std::initializer_list<double> points) {
    wxGraphicsPath path = m_gc.CreatePath();
    bool first = true;
    // Points are read two values at a time, and a trailing odd value is ignored. The first pair
    // moves the pen, each later pair adds a line, and CloseSubpath joins the last point back to
    // the first.
    for (auto p = points.begin(); p + 1 < points.end(); p += 2) {
      if (first) {
        path.MoveToPoint(p[0] * m_u, p[1] * m_u);
      } else {
        path.AddLineToPoint(p[0] * m_u, p[1] * m_u);
      }
      first = false;
    }
    path.CloseSubpath();
    // DrawPath fills with the current brush and strokes with the current pen.
    m_gc.DrawPath(path);
  }
  void Line(double x1, double y1, double x2, double y2) { m_gc.StrokeLine(x1 * m_u, y1 * m_u, x2 * m_u, y2 * m_u); }
  void Stroke(const wxColour& colour, double width) {
    // The width is in grid units, scaled and rounded, with at least 1 pixel: 1.1 at 16 px gives
    // 1.6, so 1, and at 48 px gives 3.8, so 3.
    m_gc.SetPen(wxPen(colour, std::max(1, static_cast<int>(width * m_u + 0.5))));
  }

 private:
  wxGraphicsContext& m_gc;
  double m_u;
  double m_line;
};

// A person from the head down to the bottom of the grid: head and shoulders,
// `width` units across the shoulders, left edge at x, head top at y.
void Person(Grid& g, double x, double y, double width, const wxColour& shirt) {
  // The head's diameter is half the shoulder width. The body starts just below the head and is
  // made 2 units taller than the space left, so its rounded bottom corners fall outside the grid.
  // For example, width 11 at y 0.5 gives a head of 5.5 and a body from 6.275 to 18.
  const double head = width * 0.5;
  g.Outline(kInk);
  g.Fill(shirt);
  g.Round(x, y + head * 1.05, width, 16 - y - head * 1.05 + 2, width * 0.35);
  g.Fill(kSkin);
  // The head is centred over the shoulders and drawn after the body, so it covers the body's top.
  g.Ellipse(x + (width - head) / 2, y, head, head);
}

// A sheet with its corner turned down.
void Sheet(Grid& g, double x, double y, double w, double h) {
  g.Outline(kInk);
  g.Fill(kPaper);
  // The top edge stops 3 units short of the right side, and a diagonal runs down to 3 units below,
  // which cuts off the corner.
  g.Shape({x, y, x + w - 3, y, x + w, y + 3, x + w, y + h, x, y + h});
}

// Rows of a list or text on a sheet whose inner part starts at x, y.
void Rows(Grid& g, double x, double y, double w, int rows) {
  g.NoOutline();
  g.Fill(kRow);
  // Each bar is 1.2 units high, and bars start every 2.5 units.
  for (int i = 0; i < rows; ++i) g.Rect(x, y + i * 2.5, w, 1.2);
}

// A clock face: the history of what it stands beside.
void Clock(Grid& g, double cx, double cy, double r) {
  g.Outline(kClockEdge);
  g.Fill(kPaper);
  g.Ellipse(cx - r, cy - r, 2 * r, 2 * r);
  g.Stroke(kClockEdge, 1.1);
  // One hand points straight up at 0.65 of the radius, the other to the right and slightly down at
  // 0.55.
  g.Line(cx, cy, cx, cy - r * 0.65);
  g.Line(cx, cy, cx + r * 0.55, cy + r * 0.2);
}
// A centre at 11.3 with radius 4 reaches 15.3, so the badge sits in the lower right corner inside
// the grid.
void HistoryBadge(Grid& g) { Clock(g, 11.3, 11.3, 4.0); }

void Testees(Grid& g) {
  // The back figure is drawn first so the front one overlaps it.
  Person(g, 6.5, 1, 9, kOtherShirt);
  Person(g, 0.5, 4, 9, kTesteeShirt);
}

void Scores(Grid& g) {
  Sheet(g, 1.5, 0.5, 12, 15);
  g.NoOutline();
  const double heights[] = {5, 9, 3.5, 7};
  for (int i = 0; i < 4; ++i) {
    g.Fill(kColours[i]);
    // Bars stand on y 14, 2.3 units apart, with heights taken from the table.
    g.Rect(3 + i * 2.3, 14 - heights[i], 1.8, heights[i]);
  }
}

void Drum(Grid& g) {
  g.Outline(kDrumEdge);
  g.Fill(kDrum);
  g.Rect(2, 3, 12, 10);
  // The body rectangle comes first, then the bottom ellipse. An unoutlined fill then covers the
  // rectangle's lower edge and the ellipse's upper outline, so only the bottom curve stays
  // visible.
  g.Ellipse(2, 11, 12, 4);
  g.NoOutline();
  g.Rect(2.5, 11, 11, 2.5);  // the body runs into the bottom's front half
  g.Outline(kDrumEdge);
  g.Fill(wxColour(245, 205, 110));
  // The lighter top ellipse is drawn last so it covers the top of the body.
  g.Ellipse(2, 1, 12, 4);
  // The bands of the drum.
  g.Stroke(kDrumEdge, 0.8);
  g.Line(2.5, 7, 13.5, 7);
  g.Line(2.5, 10, 13.5, 10);
}

void Folder(Grid& g) {
  g.Outline(kFolderEdge);
  // The back is a darker shade (lightness 85); the slanted front flap comes next in the base
  // colour and covers most of it.
  g.Fill(kFolder.ChangeLightness(85));
  g.Shape({0.5, 3, 5.5, 3, 7, 4.5, 13.5, 4.5, 13.5, 14, 0.5, 14});
  g.Fill(kFolder);
  g.Shape({3, 7, 15.5, 7, 13.5, 14, 0.5, 14});
}

void Tag(Grid& g) {
  g.Outline(kTagEdge);
  g.Fill(kTag);
  // Five points: a point at the left end and a straight right end.
  g.Shape({0.5, 8, 4.5, 3, 15.5, 3, 15.5, 13, 4.5, 13});
  g.Fill(kPaper);
  // The round hole of the tag, near its pointed end.
  g.Ellipse(3.2, 6.8, 2.4, 2.4);
  g.NoOutline();
  g.Fill(kPaper.ChangeLightness(90));
  g.Rect(7.5, 6, 6.5, 1.3);
  g.Rect(7.5, 8.8, 5, 1.3);
}

void Key(Grid& g, double x, double y) {
  g.Outline(kInk);
  g.Fill(kKey);
  // The ring is drawn first; the shank with two teeth on its underside is one outline that starts
  // inside the ring.
  g.Ellipse(x, y, 4, 4);
  g.Shape({x + 3.6, y + 1.4, x + 8, y + 1.4, x + 8, y + 3.8, x + 7, y + 3.8, x + 7,   y + 2.6,
           x + 6,   y + 2.6, x + 6, y + 3.4, x + 5, y + 3.4, x + 5, y + 2.6, x + 3.6, y + 2.6});
}

void Models(Grid& g) {
  // The back sheet is drawn first so the front sheet covers part of it.
  Sheet(g, 4.5, 0.5, 11, 12);
  Sheet(g, 0.5, 3.5, 11, 12);
  g.NoOutline();
  for (int i = 0; i < 4; ++i) {
    g.Fill(kColours[i]);
    // Each row has a colour square from kColours followed by a grey text bar.
    g.Rect(2, 5.5 + i * 2.5, 1.6, 1.6);
    g.Fill(kRow);
    g.Rect(4.5, 5.8 + i * 2.5, 5.5, 1);
  }
}

void Assessments(Grid& g) {
  Sheet(g, 1.5, 0.5, 13, 15);
  for (int i = 0; i < 4; ++i) {
    const double y = 3.5 + i * 3;
    g.Stroke(kCheck, 1.2);
    // Two strokes form a tick, followed by a grey row.
    g.Line(3, y + 0.8, 4, y + 1.8);
    g.Line(4, y + 1.8, 5.8, y - 0.4);
    g.NoOutline();
    g.Fill(kRow);
    g.Rect(7, y + 0.3, 5.5, 1.1);
  }
}

void PickUser(Grid& g) {
  g.Outline(kInk);
  g.Fill(kPaper);
  g.Rect(0.5, 1.5, 15, 13);
  for (int i = 0; i < 3; ++i) {
    const double y = 3.5 + i * 3.7;
    g.NoOutline();
    // The middle of the three rows uses kChosenRow for both the dot and the bar, which shows it as
    // the selected user.
    g.Fill(i == 1 ? kChosenRow : kUserShirt);
    g.Ellipse(2, y, 2.4, 2.4);
    g.Fill(i == 1 ? kChosenRow : kRow);
    g.Rect(5.5, y + 0.6, 8.5, 1.2);
  }
}

void Draw(Grid& g, AdminIcon icon) {
  // Only the listed values draw anything; any other value leaves the picture blank.
  switch (icon) {
    case AdminIcon::kTestee:
      Person(g, 2.5, 0.5, 11, kTesteeShirt);
      break;
    case AdminIcon::kTesteeUpdates:
      Person(g, 0.5, 0.5, 10, kTesteeShirt);
      HistoryBadge(g);
      break;
    case AdminIcon::kTestees:
      Testees(g);
      break;
    case AdminIcon::kTesteesHistory:
      Testees(g);
      HistoryBadge(g);
      break;
    case AdminIcon::kTesteeCode:
      Tag(g);
      break;
    case AdminIcon::kProject:
      Drum(g);
      break;
    case AdminIcon::kBrowse:
      Folder(g);
      break;
    case AdminIcon::kUser:
      Person(g, 0.5, 0.5, 10, kUserShirt);
      Key(g, 7.5, 10.5);
      break;
    case AdminIcon::kUsers:
      // The back figure is a lighter shade (130) of the user colour.
      Person(g, 6.5, 1, 9, kUserShirt.ChangeLightness(130));
      Person(g, 0.5, 4, 9, kUserShirt);
      break;
    case AdminIcon::kPickUser:
      PickUser(g);
      break;
    case AdminIcon::kModels:
      Models(g);
      break;
    case AdminIcon::kAssessments:
      Assessments(g);
      break;
    case AdminIcon::kScores:
      Scores(g);
      break;
    case AdminIcon::kScoreUpdates:
      Scores(g);
      HistoryBadge(g);
      break;
    case AdminIcon::kHistory:
      Sheet(g, 0.5, 0.5, 11, 14);
      Rows(g, 2.5, 3.5, 6.5, 4);
      HistoryBadge(g);
      break;
  }
}

}  // namespace

wxBitmap DrawAdminIcon(AdminIcon icon, int size) {
  // The lambda captures size so that the Grid scales to the same pixel size as the bitmap.
  return DrawPicture(size, size, [icon, size](wxGraphicsContext& gc) {
    Grid g(gc, size);
    Draw(g, icon);
  });
}

wxIconBundle AdminWindowIcons(AdminIcon icon) {
  wxIconBundle icons;
  for (int size : kWindowIconSizes) {
    wxIcon one;
    // Each bundle entry is a fresh drawing at its own size, not a scaled copy.
    one.CopyFromBitmap(DrawAdminIcon(icon, size));
    icons.AddIcon(one);
  }
  return icons;
}

wxBitmapButton* NewIconButton(wxWindow* parent, int id, AdminIcon icon, const char* name) {
  auto* button = new wxBitmapButton(parent, id, DrawAdminIcon(icon, kAdminButtonIconSize));
  // The label gives the picture-only button a text name.
  button->SetLabel(name);
  // The toolkit names a button for screen readers by its text, which a
  // picture has not.
  if (AtkObject* accessible = gtk_widget_get_accessible(button->GetHandle())) atk_object_set_name(accessible, name);
  return button;
}

}  // namespace qel
