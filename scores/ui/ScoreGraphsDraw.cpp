/*
 * Paints the geometry of ComputeZBars and ComputeNormCurve onto any wxDC. The code here only
 * measures text and draws. The computed positions are relative to the rectangle and are offset by
 * its origin here. Each drawing function keeps the DC's settings in a DcState and fills the
 * rectangle white. It then sets the scaled font, and draws the frame, dotted grid, content,
 * captions and optionally the two header lines. DrawNormCurveInWindow wraps DrawNormCurve for a
 * window's paint handler.
 */
#include "scores/ui/ScoreGraphsDraw.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "common/ui/WxText.h"

namespace qel {

namespace {

const wxColour kOrange(255, 127, 0);

// Restores the device context's font, pen, brush and text settings.
class DcState {
 public:
  explicit DcState(wxDC& dc)
      : m_dc(dc),
        m_font(dc.GetFont()),
        m_pen(dc.GetPen()),
        m_brush(dc.GetBrush()),
        m_text(dc.GetTextForeground()),
        m_back(dc.GetTextBackground()),
        m_mode(dc.GetBackgroundMode()) {}
  ~DcState() {
    m_dc.SetFont(m_font);
    m_dc.SetPen(m_pen);
    m_dc.SetBrush(m_brush);
    m_dc.SetTextForeground(m_text);
    m_dc.SetTextBackground(m_back);
    m_dc.SetBackgroundMode(m_mode);
  }

 private:
  wxDC& m_dc;
  wxFont m_font;
  wxPen m_pen;
  wxBrush m_brush;
  wxColour m_text, m_back;
  int m_mode;
};

enum class Align { kLeft, kRight, kCentre };
enum class VAlign { kTop, kBottom, kBaseline };

// Text at a point of the rectangle, aligned as given.
int Text(wxDC& dc, const wxRect& r, const std::string& text, GraphPoint at, Align h, VAlign v) {
  wxCoord w = 0, ht = 0, descent = 0;
  const wxString s = ToWx(text);
  dc.GetTextExtent(s, &w, &ht, &descent);
  int x = r.x + at.x;
  int y = r.y + at.y;
  if (h == Align::kRight) x -= w;
  if (h == Align::kCentre) x -= w / 2;
  if (v == VAlign::kBottom) y -= ht;
  if (v == VAlign::kBaseline) y -= ht - descent;
  dc.DrawText(s, x, y);
  return w;
}

// The returned function holds the DC by reference and is only used within the drawing call that
// made it.
TextWidth Measure(wxDC& dc) {
  return [&dc](const std::string& text) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(ToWx(text), &w, &h);
    return static_cast<int>(w);
  };
}

// The task line sits at the bottom and the testee line at the top. The result is one pixel past
// the wider of the two.
int DrawHeaders(wxDC& dc, const wxRect& r, int left, const GraphHeaders& headers) {
  dc.SetTextForeground(*wxBLACK);
  const int wTask = Text(dc, r, headers.task, {left, r.height - 1}, Align::kLeft, VAlign::kBottom);
  const int wTestee = Text(dc, r, headers.testee, {left, 1}, Align::kLeft, VAlign::kTop);
  return left + 1 + std::max(wTask, wTestee);
}

// Five points, the last repeating the first, so DrawLines closes the frame.
void Frame(wxDC& dc, const wxRect& r, int x0, int y0, int x1, int y1) {
  const wxPoint p[5] = {
      {r.x + x0, r.y + y0}, {r.x + x0, r.y + y1}, {r.x + x1, r.y + y1}, {r.x + x1, r.y + y0}, {r.x + x0, r.y + y0}};
  dc.DrawLines(5, p);
}

void Polyline(wxDC& dc, const wxRect& r, const std::vector<GraphPoint>& points) {
  // A curve of fewer than two points draws nothing.
  if (points.size() < 2) return;
  std::vector<wxPoint> p;
  p.reserve(points.size());
  for (const GraphPoint& q : points) p.emplace_back(r.x + q.x, r.y + q.y);
  dc.DrawLines(static_cast<int>(p.size()), p.data());
}

}  // namespace

// A size of zero width asks for a font by pixel height rather than points.
wxFont GraphFont(int height) {
  return wxFont(wxFontInfo(wxSize(0, height)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
}

int DrawZScoreBars(wxDC& dc, const wxRect& r, const std::vector<ZBarInput>& marked, int referenceHeight,
                   const GraphHeaders* headers) {
  // An invalid DC returns 0 before any setting is touched.
  if (!dc.IsOk()) return 0;
  DcState keep(dc);
  const int h = GraphFontHeight(r.height, referenceHeight);
  dc.SetFont(GraphFont(h));
  const wxPen solid(*wxBLACK, 1, wxPENSTYLE_SOLID);
  const wxPen dotted(*wxBLACK, 1, wxPENSTYLE_DOT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(r);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxPENSTYLE_TRANSPARENT);
  // The geometry is measured with the graph font already set, so its text widths match what is
  // drawn.
  const ZBarGeometry g = ComputeZBars(marked, r.width, r.height, dc.GetCharHeight(), headers != nullptr, Measure(dc));
  dc.SetPen(solid);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  Frame(dc, r, g.x0, g.y0, g.x1, g.y1);
  dc.SetPen(dotted);
  for (int x : g.grid) dc.DrawLine(r.x + x, r.y + g.y0, r.x + x, r.y + g.y1);
  for (const ZBarRow& row : g.rows) {
    if (row.hasBar) {
      dc.SetPen(solid);
      // A thin bar is drawn as two vertical lines, at the centre and at centre + length, without
      // fill.
      if (row.thin) {
        dc.DrawLine(r.x + g.xc, r.y + row.rowTop + 1, r.x + g.xc, r.y + row.rowBottom);
        dc.DrawLine(r.x + g.xc + row.length, r.y + row.rowTop + 1, r.x + g.xc + row.length, r.y + row.rowBottom);
      } else {
        dc.SetBrush(wxBrush(wxColour(row.fill.r, row.fill.g, row.fill.b)));
        // Bars start one pixel below rowTop so they do not cover the row's top line.
        dc.DrawRectangle(r.x + row.left, r.y + row.rowTop + 1, row.right - row.left, row.rowBottom - row.rowTop - 1);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
      }
      dc.SetPen(dotted);
      // The dotted grid is drawn again over the bar so the fill does not hide it.
      for (int x : row.gridOverBar) dc.DrawLine(r.x + x, r.y + row.rowTop + 1, r.x + x, r.y + row.rowBottom);
    }
    Text(dc, r, row.name, {1, row.textY}, Align::kLeft, VAlign::kTop);
    Text(dc, r, row.valueText, {r.width - 1, row.textY}, Align::kRight, VAlign::kTop);
  }
  // Labels -3 to 3 use scaleLabels[k + 3], seven positions.
  for (int k = -3; k <= 3; ++k) {
    Text(dc, r, std::to_string(k), g.scaleLabels[static_cast<size_t>(k + 3)], Align::kRight, VAlign::kTop);
  }
  Text(dc, r, kZBarCaption, g.caption, Align::kCentre, VAlign::kBottom);
  if (!headers) return 0;
  // The bars' result also counts the value column's width and a 2-pixel margin.
  return DrawHeaders(dc, r, g.headerLeft, *headers) + g.valueWidth + 2;
}

int DrawNormCurve(wxDC& dc, const wxRect& r, const NormCurveInput& in, const NormAgeRange& range, int referenceHeight,
                  const GraphHeaders* headers) {
  // With no age divisions there is no curve to lay out, so nothing is drawn and 0 is returned.
  if (!dc.IsOk() || range.divisions <= 0) return 0;
  DcState keep(dc);
  const int h = GraphFontHeight(r.height, referenceHeight);
  dc.SetFont(GraphFont(h));
  const wxPen solid(*wxBLACK, 1, wxPENSTYLE_SOLID);
  const wxPen dotted(*wxBLACK, 1, wxPENSTYLE_DOT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(r);
  dc.SetBackgroundMode(wxPENSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  const NormCurveGeometry g =
      ComputeNormCurve(in, range, r.width, r.height, dc.GetCharHeight(), headers != nullptr, Measure(dc));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(solid);
  Frame(dc, r, g.x0, g.y0, g.x1, g.y1);
  dc.SetPen(dotted);
  for (int x : g.grid) dc.DrawLine(r.x + x, r.y + g.y0, r.x + x, r.y + g.y1);
  for (const GraphText& t : g.ticks) Text(dc, r, t.text, t.at, Align::kRight, VAlign::kTop);
  dc.SetPen(solid);
  if (g.testeeX) dc.DrawLine(r.x + *g.testeeX, r.y + g.y0 + 1, r.x + *g.testeeX, r.y + g.y1);
  if (g.normY) dc.DrawLine(r.x + g.x0 + 1, r.y + *g.normY, r.x + g.x1, r.y + *g.normY);
  if (g.dot) {
    dc.SetBrush(*wxBLACK_BRUSH);
    // A 7 by 7 dot whose centre pixel is the point.
    dc.DrawEllipse(r.x + g.dot->x - 3, r.y + g.dot->y - 3, 7, 7);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
  }
  if (g.unit) Text(dc, r, g.unit->text, g.unit->at, Align::kLeft, VAlign::kBaseline);
  Text(dc, r, g.ageCaption.text, g.ageCaption.at, Align::kLeft, VAlign::kTop);
  Text(dc, r, g.maxCaption.text, g.maxCaption.at, Align::kLeft, VAlign::kTop);
  Text(dc, r, g.minCaption.text, g.minCaption.at, Align::kLeft, VAlign::kBottom);
  if (g.maxValue) Text(dc, r, g.maxValue->text, g.maxValue->at, Align::kLeft, VAlign::kTop);
  if (g.minValue) Text(dc, r, g.minValue->text, g.minValue->at, Align::kLeft, VAlign::kBottom);
  // The mean curve is solid; the low and high curves are dotted.
  Polyline(dc, r, g.meanCurve);
  dc.SetPen(dotted);
  Polyline(dc, r, g.lowCurve);
  Polyline(dc, r, g.highCurve);
  Text(dc, r, g.title.text, g.title.at, Align::kLeft, VAlign::kBottom);
  Text(dc, r, g.label.text, g.label.at, Align::kRight, VAlign::kBottom);
  if (g.nvalText) {
    // The second part is drawn in orange from where the first part ends, using the width Text
    // returns.
    const int w = Text(dc, r, g.nvalText->text, g.nvalText->at, Align::kLeft, VAlign::kBottom);
    dc.SetTextForeground(kOrange);
    Text(dc, r, *g.nsdText, {g.nvalText->at.x + w, g.nvalText->at.y}, Align::kLeft, VAlign::kBottom);
    dc.SetTextForeground(*wxBLACK);
  }
  if (g.tvalText) Text(dc, r, g.tvalText->text, g.tvalText->at, Align::kLeft, VAlign::kTop);
  if (!headers) return 0;
  return DrawHeaders(dc, r, g.headerLeft, *headers);
}

int DrawNormCurveInWindow(const CExpModelTask* task, int zIndex, int divisions, wxWindow* target, wxWindow* sizeWindow,
                          double age, double value, double z, const GraphHeaders* headers) {
  if (!target) return 0;
  // The paint DC is made before the checks below, so a paint event that draws nothing still gets
  // its DC.
  wxPaintDC dc(target);
  if (!task || divisions <= 0) return 0;
  const wxRect rect(wxPoint(0, 0), target->GetClientSize());
  // Without sizeWindow the target's own height is the reference, so the font keeps its nominal
  // scale.
  const int referenceHeight = (sizeWindow ? sizeWindow : target)->GetClientSize().y;
  const NormCurveInput in = ReadNormCurveInput(*task, zIndex, age, value, z);
  return DrawNormCurve(dc, rect, in, NormGraphAgeRange(), referenceHeight, headers);
}

}  // namespace qel
