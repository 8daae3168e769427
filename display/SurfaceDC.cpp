/*
 * CSurfaceDC draws on one target surface through a device-context style interface: pen, brush,
 * text and font settings are only stored in members, and each drawing call reads them. Fills,
 * one-pixel outlines and lines, single pixels and picture copies write straight into the surface's
 * rows between BeginDirect and EndDirect, while wider pens, ellipses, arcs, pies, polygons and
 * text go through the cairo context m_cr and a Pango layout made on first use. Coordinates pass
 * through Near before they are summed, so that the sums stay within int. A font set with SetFont
 * is turned into a Pango description only when text is next laid out.
 */
#include "display/SurfaceDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/TextEncoding.h"

namespace qel {

namespace display {

namespace {

// A full turn in radians: the arc drawn for a whole ellipse, and the end angle given to an arc
// whose start and end radials coincide.
constexpr double kTwoPi = 6.283185307179586;

// Coordinates are cut to this distance: far outside any surface, yet small
// enough that our sums and cairo's fixed-point paths cannot overflow.
constexpr int kFar = 1 << 20;

// SetFont clamps heights of either sign to this.
constexpr int kMaxFontHeight = 4096;

// Clamps into [-kFar, kFar]: INT_MAX becomes 1048576, so the sum of two clamped coordinates stays
// far inside int.
int Near(int v) { return std::clamp(v, -kFar, kFar); }

// Lets callers pass a box's corners in either order.
void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Cuts the segment a-b to the box [lo, hi] (Liang-Barsky); false when it
// misses the box. `endCut` tells whether b itself lay outside.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double xlo, double ylo, double xhi, double yhi,
                 bool& endCut) {
  // Points of the segment are a + t(b - a) for t in [0, 1]; p and q hold, for the left, right, top
  // and bottom edges in turn, the direction and the distance to that edge.
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - xlo, xhi - ax, ay - ylo, yhi - ay};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge lies wholly outside it when its q is negative.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // The t where the line crosses this edge: entering (p < 0) raises t0, leaving lowers t1. For a
    // = (-10, 5), b = (10, 5) and x in [0, 4]: the left edge gives t0 = 0.5, the right t1 = 0.7,
    // so a becomes (0, 5), b (4, 5) and endCut is true.
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  // Set before b moves, from whether the far end was cut.
  endCut = t1 < 1;
  // b is computed from the unmoved a, so a must move only after it.
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax += t0 * dx;
  ay += t0 * dy;
  return true;
}

}  // namespace

// Antialiasing is off, so shapes drawn by cairo get hard pixel edges.
CSurfaceDC::CSurfaceDC(SurfacePtr target, int number)
    : m_target(std::move(target)), m_number(number), m_cr(cairo_create(m_target->Cairo())) {
  cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
}

// The layout goes first, as it was made on m_cr; the final flush puts cairo's pending drawing into
// the surface's memory.
CSurfaceDC::~CSurfaceDC() {
  if (m_layout) g_object_unref(m_layout);
  cairo_destroy(m_cr);
  cairo_surface_flush(m_target->Cairo());
}

int CSurfaceDC::GetWidth() const { return m_target->Width(); }
int CSurfaceDC::GetHeight() const { return m_target->Height(); }

// The setters only store state; the next drawing call reads it.
void CSurfaceDC::SetPen(COLORREF colour, int width) {
  m_penNull = false;
  m_penColour = colour;
  m_penWidth = width;
}
void CSurfaceDC::SetNullPen() { m_penNull = true; }
void CSurfaceDC::SetBrush(COLORREF colour) {
  m_brushNull = false;
  m_brushColour = colour;
}
void CSurfaceDC::SetNullBrush() { m_brushNull = true; }

// Cairo's pending drawing must reach the pixel memory before rows are written directly, or it
// could land later over them.
void CSurfaceDC::BeginDirect() { cairo_surface_flush(m_target->Cairo()); }

// Tells cairo the rectangle [left, right) x [top, bottom) changed outside it, so it drops any
// cached copy of those pixels.
void CSurfaceDC::EndDirect(int left, int top, int right, int bottom) {
  cairo_surface_mark_dirty_rectangle(m_target->Cairo(), left, top, right - left, bottom - top);
}

// Takes 64-bit edges, clips them to the surface and returns before any flush when nothing is left.
void CSurfaceDC::FillPixels(int64_t left64, int64_t top64, int64_t right64, int64_t bottom64, uint32_t pixel) {
  const int left = static_cast<int>(std::max<int64_t>(left64, 0));
  const int top = static_cast<int>(std::max<int64_t>(top64, 0));
  const int right = static_cast<int>(std::min<int64_t>(right64, m_target->Width()));
  const int bottom = static_cast<int>(std::min<int64_t>(bottom64, m_target->Height()));
  if (left >= right || top >= bottom) return;
  BeginDirect();
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = m_target->Row(y);
    std::fill(row + left, row + right, pixel);
  }
  EndDirect(left, top, right, bottom);
}

// Clamps and orders the box; with a null pen and smallerWithoutPen it loses the right column and
// bottom row, so (0, 0, 10, 10) is filled 9 pixels wide and high. False for an empty box.
bool CSurfaceDC::FigureBox(int& left, int& top, int& right, int& bottom, bool smallerWithoutPen) const {
  left = Near(left);
  top = Near(top);
  right = Near(right);
  bottom = Near(bottom);
  Order(left, right);
  Order(top, bottom);
  if (smallerWithoutPen && m_penNull) {
    --right;
    --bottom;
  }
  return right > left && bottom > top;
}

// Channels 0 to 255 become cairo's 0 to 1.
void CSurfaceDC::SetSource(COLORREF c) {
  cairo_set_source_rgb(m_cr, QelGetR(c) / 255.0, QelGetG(c) / 255.0, QelGetB(c) / 255.0);
}

void CSurfaceDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
  // As the framework's FillSolidRect, this leaves the fill colour as the
  // background colour of later opaque text.
  m_bkColour = colour;
  // The colour is kept even when nothing is filled.
  if (width <= 0 || height <= 0) return;
  // Sums in 64 bits: x + width cannot overflow.
  FillPixels(x, y, int64_t{x} + width, int64_t{y} + height, PixelFromColorref(colour));
}

void CSurfaceDC::Rectangle(int left, int top, int right, int bottom) {
  if (!FigureBox(left, top, right, bottom, true)) return;
  if (!m_brushNull) FillPixels(left, top, right, bottom, PixelFromColorref(m_brushColour));
  if (m_penNull) return;
  // A one-pixel pen becomes four one-pixel strips inside the box: for (0, 0, 4, 3), row 0 and row
  // 2 from x 0 to 3, and columns 0 and 3.
  const int w = PenWidth();
  if (w == 1) {
    const uint32_t p = PixelFromColorref(m_penColour);
    FillPixels(left, top, right, top + 1, p);
    FillPixels(left, bottom - 1, right, bottom, p);
    FillPixels(left, top, left + 1, bottom, p);
    FillPixels(right - 1, top, right, bottom, p);
    return;
  }
  // The path runs through the centres of the outer pixel ring, so a wider stroke reaches (w - 1) /
  // 2 pixels outside the box; mitred joins keep the corners square.
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
  cairo_set_line_width(m_cr, w);
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
  SetSource(m_penColour);
  cairo_stroke(m_cr);
}

// A unit circle under translate and scale gives the ellipse; restoring before any stroke keeps the
// scale off the line width. A radius of zero or less leaves an empty path, so nothing is drawn.
void CSurfaceDC::EllipsePath(double cx, double cy, double rx, double ry) {
  cairo_new_path(m_cr);
  if (rx <= 0 || ry <= 0) return;
  cairo_save(m_cr);
  cairo_translate(m_cr, cx, cy);
  cairo_scale(m_cr, rx, ry);
  cairo_arc(m_cr, 0, 0, 1, 0, kTwoPi);
  cairo_close_path(m_cr);
  cairo_restore(m_cr);
}

// The pen's path is half a pen width inside, so the stroke stays in the box: for a box 20 wide and
// w = 4, the path radius is 8 and the stroke spans 6 to 10 from the centre.
void CSurfaceDC::Ellipse(int left, int top, int right, int bottom) {
  if (!FigureBox(left, top, right, bottom, true)) return;
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  if (!m_brushNull) {
    EllipsePath(cx, cy, rx, ry);
    SetSource(m_brushColour);
    cairo_fill(m_cr);
  }
  if (!m_penNull) {
    const int w = PenWidth();
    EllipsePath(cx, cy, rx - w / 2.0, ry - w / 2.0);
    cairo_set_line_width(m_cr, w);
    SetSource(m_penColour);
    cairo_stroke(m_cr);
  }
}

// Preserves the path so that StrokePath can outline the same shape.
void CSurfaceDC::FillPath() {
  if (!m_brushNull) {
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);  // the default ALTERNATE fill mode
    SetSource(m_brushColour);
    cairo_fill_preserve(m_cr);
  }
}

// Round caps and joins; the path is preserved for the caller to clear.
void CSurfaceDC::StrokePath() {
  if (!m_penNull) {
    cairo_set_line_width(m_cr, PenWidth());
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    SetSource(m_penColour);
    cairo_stroke_preserve(m_cr);
  }
}

// Reads points[0], so count must be at least 1; offset 0 lays the path on pixel edges, 0.5 on
// pixel centres.
void CSurfaceDC::PolygonPath(const QelPoint* points, int count, double offset) {
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, Near(points[0].x) + offset, Near(points[0].y) + offset);
  for (int i = 1; i < count; ++i) cairo_line_to(m_cr, Near(points[i].x) + offset, Near(points[i].y) + offset);
  cairo_close_path(m_cr);
}

void CSurfaceDC::Polygon(const QelPoint* points, int count) {
  if (!points || count < 2) return;
  // The fill runs on pixel edges (right and bottom excluded), the outline
  // through pixel centres (every vertex drawn).
  PolygonPath(points, count, 0.0);
  FillPath();
  PolygonPath(points, count, 0.5);
  StrokePath();
  // Clears the path that the fill and stroke preserved.
  cairo_new_path(m_cr);
}

// Each Bresenham segment stops before its end point, so a shared vertex is drawn once, by the next
// segment, and the last point of the line is not drawn.
void CSurfaceDC::Polyline(const QelPoint* points, int count) {
  if (!points || count < 2 || m_penNull) return;
  if (PenWidth() == 1) {
    for (int i = 0; i + 1 < count; ++i) BresenhamLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    return;
  }
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, Near(points[0].x) + 0.5, Near(points[0].y) + 0.5);
  for (int i = 1; i < count; ++i) cairo_line_to(m_cr, Near(points[i].x) + 0.5, Near(points[i].y) + 0.5);
  StrokePath();
  cairo_new_path(m_cr);
}

void CSurfaceDC::MoveTo(int x, int y) { m_position = {x, y}; }

// The position moves even when the null pen draws nothing.
void CSurfaceDC::LineTo(int x, int y) {
  if (!m_penNull) {
    if (PenWidth() == 1) {
      BresenhamLine(m_position.x, m_position.y, x, y);
    } else {
      WideLine(m_position.x, m_position.y, x, y);
    }
  }
  m_position = {x, y};
}

// Sets the pixels from (x0, y0) up to but not including (x1, y1), and marks dirty only the box of
// pixels written.
void CSurfaceDC::BresenhamLine(int x0, int y0, int x1, int y1) {
  const int w = m_target->Width(), h = m_target->Height();
  const uint32_t p = PixelFromColorref(m_penColour);
  bool lastToo = false;
  // With a 640 x 480 surface, a line spanning more than 2240 pixels is clipped first.
  const int64_t span = std::max(std::llabs(int64_t{x1} - x0), std::llabs(int64_t{y1} - y0));
  if (span > 2 * int64_t{w + h}) {
    // Far longer than the surface: cut to it first, so that the steps stay
    // few and no sum overflows. A cut end is an inner point: it is drawn.
    double ax = x0, ay = y0, bx = x1, by = y1;
    // The box reaches one pixel beyond each side of the surface; lastToo is set when the far end
    // was cut.
    if (!ClipSegment(ax, ay, bx, by, -1, -1, w, h, lastToo)) return;
    x0 = static_cast<int>(std::lround(ax));
    y0 = static_cast<int>(std::lround(ay));
    x1 = static_cast<int>(std::lround(bx));
    y1 = static_cast<int>(std::lround(by));
  }
  // Integer error term with dy negative; err weighs both steps.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  BeginDirect();
  int minX = w, minY = h, maxX = -1, maxY = -1;
  // For (0, 0) to (3, 1): err starts at 2 and the pixels (0, 0), (1, 0), (2, 1) are set; the loop
  // ends on reaching (3, 1).
  while (x0 != x1 || y0 != y1) {
    // Points off the surface are stepped through but not written.
    if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) {
      m_target->Row(y0)[x0] = p;
      minX = std::min(minX, x0);
      maxX = std::max(maxX, x0);
      minY = std::min(minY, y0);
      maxY = std::max(maxY, y0);
    }
    // A step in x when e2 >= dy, in y when e2 <= dx, both on a diagonal step.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  if (lastToo && x1 >= 0 && y1 >= 0 && x1 < w && y1 < h) {
    m_target->Row(y1)[x1] = p;
    minX = std::min(minX, x1);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y1);
    maxY = std::max(maxY, y1);
  }
  // maxX stays -1 when no pixel landed on the surface, and then nothing is marked dirty.
  if (maxX >= 0) EndDirect(minX, minY, maxX + 1, maxY + 1);
}

// Round caps from StrokePath end wide lines.
void CSurfaceDC::WideLine(int x0, int y0, int x1, int y1) {
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, Near(x0) + 0.5, Near(y0) + 0.5);
  cairo_line_to(m_cr, Near(x1) + 0.5, Near(y1) + 0.5);
  StrokePath();
  cairo_new_path(m_cr);
}

// Angles of the radials through the start and end points, measured on the unit circle after
// dividing by the radii. Box (0, 0, 100, 50): start (100, 25) gives 0, end (50, 0) gives -π/2, and
// the negative arc between them is the upper right quarter. The radii must be nonzero, as
// FigureBox ensures.
void CSurfaceDC::ArcAngles(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, double& a1,
                           double& a2) const {
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  a1 = std::atan2((ys - cy) / ry, (xs - cx) / rx);
  a2 = std::atan2((ye - cy) / ry, (xe - cx) / rx);
  // Counter-clockwise on the screen is the negative direction of cairo's
  // y-down angles; equal radials give the whole ellipse.
  if (std::fabs(a1 - a2) < 1e-9) a2 = a1 - kTwoPi;
}

// The radii are cut by half the pen width so the stroke stays in the box; the floor of 0.01 keeps
// the scale from zero, which would leave cairo a matrix it cannot invert.
void CSurfaceDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  if (m_penNull || !FigureBox(left, top, right, bottom, false)) return;
  double a1, a2;
  ArcAngles(left, top, right, bottom, xStart, yStart, xEnd, yEnd, a1, a2);
  const int w = PenWidth();
  cairo_new_path(m_cr);
  cairo_save(m_cr);
  cairo_translate(m_cr, (left + right) / 2.0, (top + bottom) / 2.0);
  cairo_scale(m_cr, std::max((right - left - w) / 2.0, 0.01), std::max((bottom - top - w) / 2.0, 0.01));
  cairo_arc_negative(m_cr, 0, 0, 1, a1, a2);
  cairo_restore(m_cr);
  StrokePath();
  cairo_new_path(m_cr);
}

// Unlike Arc, the box is measured and the position moved even with a null pen.
void CSurfaceDC::ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  if (!FigureBox(left, top, right, bottom, false)) return;
  double a1, a2;
  ArcAngles(left, top, right, bottom, xStart, yStart, xEnd, yEnd, a1, a2);
  const int w = PenWidth();
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = std::max((right - left - w) / 2.0, 0.01), ry = std::max((bottom - top - w) / 2.0, 0.01);
  if (!m_penNull) {
    // The line from the current position joins the arc's start.
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, Near(m_position.x) + 0.5, Near(m_position.y) + 0.5);
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_arc_negative(m_cr, 0, 0, 1, a1, a2);
    cairo_restore(m_cr);
    StrokePath();
    cairo_new_path(m_cr);
  }
  // The position is the floored end of the arc: box (0, 0, 100, 50), w = 2 and a2 = -π/2 give rx
  // 49, ry 24 and the point (50, 1).
  m_position = {static_cast<int>(std::floor(cx + rx * std::cos(a2))),
                static_cast<int>(std::floor(cy + ry * std::sin(a2)))};
}

// The path runs from the centre out along the arc and closes back; with a null pen, w is 0 so the
// fill reaches the box's edges.
void CSurfaceDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  if (!FigureBox(left, top, right, bottom, false)) return;
  double a1, a2;
  ArcAngles(left, top, right, bottom, xStart, yStart, xEnd, yEnd, a1, a2);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const int w = m_penNull ? 0 : PenWidth();
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, cx, cy);
  cairo_save(m_cr);
  cairo_translate(m_cr, cx, cy);
  cairo_scale(m_cr, std::max((right - left - w) / 2.0, 0.01), std::max((bottom - top - w) / 2.0, 0.01));
  cairo_arc_negative(m_cr, 0, 0, 1, a1, a2);
  cairo_restore(m_cr);
  cairo_close_path(m_cr);
  FillPath();
  StrokePath();
  cairo_new_path(m_cr);
}

// Points off the surface are ignored.
void CSurfaceDC::SetPixel(int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= m_target->Width() || y >= m_target->Height()) return;
  BeginDirect();
  m_target->Row(y)[x] = PixelFromColorref(colour);
  EndDirect(x, y, x + 1, y + 1);
}

// Flushes first, so the value read includes pending cairo drawing.
COLORREF CSurfaceDC::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_target->Width() || y >= m_target->Height()) return 0xFFFFFFFFu;  // CLR_INVALID
  cairo_surface_flush(m_target->Cairo());
  return ColorrefFromPixel(m_target->PixelAt(x, y));
}

// ---- text ----

PangoLayout* CSurfaceDC::Layout() {
  // Made once, on m_cr. Text gets grey antialiasing though shapes get none; unhinted metrics keep
  // widths unrounded, and the layout is told its context changed so it uses these options.
  if (!m_layout) {
    m_layout = pango_cairo_create_layout(m_cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(m_layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(m_layout);
  }
  return m_layout;
}

void CSurfaceDC::SetFont(const char* face, int height, int weight, bool italic) {
  // A null or empty face falls back to Sans; ApplyFont turns the settings into a font on the next
  // text call.
  m_fontFace = face && *face ? face : "Sans";
  // Taller than any screen is pointless and would make huge glyph images.
  m_fontHeight = std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
  m_fontWeight = weight;
  m_fontItalic = italic;
  m_fontDirty = true;
}

void CSurfaceDC::ApplyFont() {
  // The layout is made even when the font has not changed.
  PangoLayout* layout = Layout();
  if (!m_fontDirty) return;
  m_fontDirty = false;
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, m_fontFace.c_str());
  // A weight of zero or less becomes 400; others are clamped to 100 to 1000.
  pango_font_description_set_weight(
      desc, static_cast<PangoWeight>(std::clamp(m_fontWeight <= 0 ? 400 : m_fontWeight, 100, 1000)));
  pango_font_description_set_style(desc, m_fontItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  double pixels = 16.0;
  if (m_fontHeight < 0) {
    pixels = -static_cast<double>(m_fontHeight);  // the character height
  } else if (m_fontHeight > 0) {
    // A positive height is the cell (ascent + descent): scale to fit it.
    pango_font_description_set_absolute_size(desc, m_fontHeight * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(pango_layout_get_context(layout), desc, nullptr);
    const double cell =
        (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / static_cast<double>(PANGO_SCALE);
    pango_font_metrics_unref(m);
    // Metrics scale with size, so the size is scaled by the wanted height over the measured cell:
    // height 20 with a cell of 23.5 gives 400 / 23.5, about 17.02 pixels. A height of 0 keeps 16.
    pixels = cell > 0 ? m_fontHeight * m_fontHeight / cell : m_fontHeight;
  }
  pango_font_description_set_absolute_size(desc, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
}

void CSurfaceDC::PlaceLayout(const char* text, bool singleLine, int wrapWidth) {
  ApplyFont();
  PangoLayout* layout = Layout();
  pango_layout_set_single_paragraph_mode(layout, singleLine);
  // -1 turns wrapping off; clamping to kFar keeps the width times PANGO_SCALE (1024) at most 2^30,
  // inside int.
  pango_layout_set_width(layout, wrapWidth > 0 ? std::min(wrapWidth, kFar) * PANGO_SCALE : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  // A text of a model file or an older plug-in may be Windows-1252: drawn
  // as the program's windows show it, never as boxes.
  const std::string shown = TextAsUtf8(text ? text : "");
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
}

void CSurfaceDC::SetTextColor(COLORREF colour) { m_textColour = colour; }
void CSurfaceDC::SetBkColor(COLORREF colour) { m_bkColour = colour; }
void CSurfaceDC::SetBkMode(int mode) { m_bkMode = mode; }
void CSurfaceDC::SetTextAlign(uint32_t align) { m_textAlign = align; }

// The centre test needs all of kTaCenter's bits and comes before the right test; the baseline test
// likewise comes before bottom.
void CSurfaceDC::TextOut(int x, int y, const char* text) {
  x = Near(x);
  y = Near(y);
  PlaceLayout(text, true, 0);
  PangoLayout* layout = Layout();
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // The baseline's distance from the layout's top, in pixels.
  const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
  int ox = x, oy = y;
  if ((m_textAlign & kTaCenter) == kTaCenter) {
    ox = x - logical.width / 2;
  } else if (m_textAlign & kTaRight) {
    ox = x - logical.width;
  }
  if ((m_textAlign & kTaBaseline) == kTaBaseline) {
    oy = y - baseline;
  } else if (m_textAlign & kTaBottom) {
    oy = y - logical.height;
  }
  // The opaque background covers the text's logical box only.
  if (m_bkMode == kBkOpaque) {
    FillPixels(ox, oy, ox + logical.width, oy + logical.height, PixelFromColorref(m_bkColour));
  }
  // Shifting by the logical box's offset puts that box's top left corner at (ox, oy).
  cairo_move_to(m_cr, ox - logical.x, oy - logical.y);
  SetSource(m_textColour);
  pango_cairo_show_layout(m_cr, layout);
  cairo_new_path(m_cr);
}

// Lays the text out with the same font and settings as TextOut, so the size matches what TextOut
// draws; the result is always true.
bool CSurfaceDC::GetTextExtent(const char* text, int* width, int* height) {
  PlaceLayout(text, true, 0);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(Layout(), nullptr, &logical);
  if (width) *width = logical.width;
  if (height) *height = logical.height;
  return true;
}

// Wraps only with word break and without single line; Pango aligns wrapped lines itself, otherwise
// x is computed here. Vertical centre and bottom apply to single lines only.
int CSurfaceDC::DrawText(const char* text, const QelRect& rectIn, uint32_t format) {
  QelRect rect{Near(rectIn.left), Near(rectIn.top), Near(rectIn.right), Near(rectIn.bottom)};
  rect.Normalize();
  const bool singleLine = (format & kDtSingleLine) != 0;
  const bool wrap = (format & kDtWordBreak) && !singleLine;
  PlaceLayout(text, singleLine, wrap ? rect.Width() : 0);
  PangoLayout* layout = Layout();
  const PangoAlignment align = (format & kDtCenter)  ? PANGO_ALIGN_CENTER
                               : (format & kDtRight) ? PANGO_ALIGN_RIGHT
                                                     : PANGO_ALIGN_LEFT;
  pango_layout_set_alignment(layout, wrap ? align : PANGO_ALIGN_LEFT);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  int x = rect.left;
  if (!wrap) {
    if (format & kDtCenter) {
      x = rect.left + (rect.Width() - logical.width) / 2;
    } else if (format & kDtRight) {
      x = rect.right - logical.width;
    }
  }
  int y = rect.top;
  if (singleLine && (format & kDtVCenter)) {
    y = rect.top + (rect.Height() - logical.height) / 2;
  } else if (singleLine && (format & kDtBottom)) {
    y = rect.bottom - logical.height;
  }
  if (m_bkMode == kBkOpaque) {
    // The background is the text's box cut to the rectangle.
    const int l = std::max(rect.left, x + (wrap ? logical.x : 0));
    const int r = std::min(rect.right, x + (wrap ? logical.x : 0) + logical.width);
    const int t = std::max(rect.top, y);
    const int b = std::min(rect.bottom, y + logical.height);
    if (l < r && t < b) FillPixels(l, t, r, b, PixelFromColorref(m_bkColour));
  }
  // Clipping keeps the text inside the rectangle; restore drops the clip again.
  cairo_save(m_cr);
  cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_clip(m_cr);
  // A wrapped layout already places its lines within the width, so its logical x is kept.
  cairo_move_to(m_cr, x - (wrap ? 0 : logical.x), y - logical.y);
  SetSource(m_textColour);
  pango_cairo_show_layout(m_cr, layout);
  cairo_restore(m_cr);
  cairo_new_path(m_cr);
  // A placed single line returns its bottom's distance from the top: rect height 30, text 14 and
  // vertical centre give y = top + 8 and 22.
  if (singleLine && (format & (kDtVCenter | kDtBottom))) return y - rect.top + logical.height;
  return logical.height;
}

// ---- pictures ----

bool CSurfaceDC::BitBlt(int x, int y, int width, int height, const QelBitmap& src, int srcX, int srcY, uint32_t rop) {
  // Only a plain or an inverted copy is done; any other operation returns false, and an empty size
  // returns true without drawing.
  if (src.IsEmpty() || (rop != kRopSrcCopy && rop != kRopNotSrcCopy)) return false;
  if (width <= 0 || height <= 0) return true;
  // Clip against the destination and the source alike, in 64 bits so that
  // no coordinate sum overflows.
  int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
  // A negative start on either side moves both starts and shortens the copy: x = -5, width 20,
  // srcX 0 give dx 0, sx 5, w 15.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  // The copy is cut to what remains in both pictures.
  w = std::min({w, int64_t{m_target->Width()} - dx, int64_t{src.width} - sx});
  h = std::min({h, int64_t{m_target->Height()} - dy, int64_t{src.height} - sy});
  if (w <= 0 || h <= 0) return true;
  // The inversion flips the low 24 bits; the mask clears the top byte of every pixel written.
  const uint32_t invert = rop == kRopNotSrcCopy ? 0x00FFFFFFu : 0u;
  BeginDirect();
  for (int64_t j = 0; j < h; ++j) {
    const uint32_t* s = src.Row(static_cast<int>(sy + j)) + sx;
    uint32_t* d = m_target->Row(static_cast<int>(dy + j)) + dx;
    for (int64_t i = 0; i < w; ++i) d[i] = (s[i] ^ invert) & 0x00FFFFFFu;
  }
  EndDirect(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w), static_cast<int>(dy + h));
  return true;
}

bool CSurfaceDC::StretchBlt(int x, int y, int width, int height, const QelBitmap& src, int srcX, int srcY, int srcWidth,
                            int srcHeight, uint32_t rop) {
  if (src.IsEmpty() || (rop != kRopSrcCopy && rop != kRopNotSrcCopy)) return false;
  // A zero extent on either side is a failure, not an empty copy.
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return false;
  // Opposite signs of a destination and a source extent mirror the picture.
  const bool mirrorX = (width < 0) != (srcWidth < 0);
  const bool mirrorY = (height < 0) != (srcHeight < 0);
  // 64 bits throughout: extents of any sign and size neither overflow nor
  // reach outside either picture.
  const int64_t dw = std::llabs(int64_t{width}), dh = std::llabs(int64_t{height});
  const int64_t sw = std::llabs(int64_t{srcWidth}), sh = std::llabs(int64_t{srcHeight});
  // A negative extent starts its span that far before the given point.
  const int64_t dx0 = width < 0 ? int64_t{x} + width : x;
  const int64_t dy0 = height < 0 ? int64_t{y} + height : y;
  const int64_t sx0 = srcWidth < 0 ? int64_t{srcX} + srcWidth : srcX;
  const int64_t sy0 = srcHeight < 0 ? int64_t{srcY} + srcHeight : srcY;
  const int left = static_cast<int>(std::clamp<int64_t>(dx0, 0, m_target->Width()));
  const int top = static_cast<int>(std::clamp<int64_t>(dy0, 0, m_target->Height()));
  const int right = static_cast<int>(std::clamp<int64_t>(dx0 + dw, 0, m_target->Width()));
  const int bottom = static_cast<int>(std::clamp<int64_t>(dy0 + dh, 0, m_target->Height()));
  if (left >= right || top >= bottom) return true;
  const uint32_t invert = rop == kRopNotSrcCopy ? 0x00FFFFFFu : 0u;
  BeginDirect();
  for (int py = top; py < bottom; ++py) {
    // Nearest-neighbour sampling at pixel centres: dh = 4, sh = 2 map rows 0 to 3 to source rows
    // 0, 0, 1, 1; mirroring reverses the index.
    int64_t j = ((2 * static_cast<int64_t>(py - dy0) + 1) * sh) / (2 * dh);
    if (mirrorY) j = sh - 1 - j;
    const int64_t sy = sy0 + j;
    // Source rows and columns outside the picture are skipped, leaving those destination pixels as
    // they were.
    if (sy < 0 || sy >= src.height) continue;
    const uint32_t* s = src.Row(static_cast<int>(sy));
    uint32_t* d = m_target->Row(py);
    for (int px = left; px < right; ++px) {
      int64_t i = ((2 * static_cast<int64_t>(px - dx0) + 1) * sw) / (2 * dw);
      if (mirrorX) i = sw - 1 - i;
      const int64_t sx = sx0 + i;
      if (sx < 0 || sx >= src.width) continue;
      d[px] = (s[sx] ^ invert) & 0x00FFFFFFu;
    }
  }
  EndDirect(left, top, right, bottom);
  return true;
}

}  // namespace display

}  // namespace qel
