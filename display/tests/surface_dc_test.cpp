// Drawing contexts on raster surfaces: pixels read back after each kind of
// drawing, with the GDI rules the plug-ins rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "display/RasterSurface.h"
#include "display/SurfaceDC.h"
#include "include/qel/DisplayInterface.h"

namespace qel {

namespace display {
namespace {

// Each colour is built with QelRGB; the tests below show it lands on the surface as 0x00RRGGBB, so
// kRed reads back through Px as 0xFF0000 and kBlue as 0x0000FF.
constexpr COLORREF kRed = QelRGB(255, 0, 0);
constexpr COLORREF kGreen = QelRGB(0, 255, 0);
constexpr COLORREF kBlue = QelRGB(0, 0, 255);
constexpr COLORREF kWhite = QelRGB(255, 255, 255);

// Every test starts from a new 200 by 120 surface with a DC drawing on it, and relies on untouched
// pixels reading 0, so black stands for "not drawn".
class SurfaceDCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_surface = CRasterSurface::Create(200, 120, 0, kCapsOffScreen);
    // A failed ASSERT in SetUp ends the test here, so no test body runs with a null surface or
    // without m_dc.
    ASSERT_TRUE(m_surface);
    m_dc = std::make_unique<CSurfaceDC>(m_surface, 0);
  }
  // Reads the raw surface word, bypassing the DC, so expectations compare against 0x00RRGGBB
  // values rather than QelRGB values.
  uint32_t Px(int x, int y) const { return m_surface->PixelAt(x, y); }

  // Bounding box of the pixels that are not black.
  QelRect Ink() const {
    // The box starts inverted, with left and top at the far edges and right and bottom at -1, so a
    // surface with no ink returns right == -1. The ExtremeCoordinates tests use that to prove
    // nothing was drawn.
    QelRect r{m_surface->Width(), m_surface->Height(), -1, -1};
    for (int y = 0; y < m_surface->Height(); ++y) {
      for (int x = 0; x < m_surface->Width(); ++x) {
        if (Px(x, y) != 0) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          // Right and bottom are exclusive: a single lit pixel at x 40 gives right 41.
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
      }
    }
    return r;
  }

  SurfacePtr m_surface;
  std::unique_ptr<CSurfaceDC> m_dc;
};

TEST_F(SurfaceDCTest, ColourOrderOfColorrefAndPixels) {
  m_dc->FillSolidRect(0, 0, 1, 1, QelRGB(0x11, 0x22, 0x33));
  EXPECT_EQ(Px(0, 0), 0x112233u);  // the surface holds 0x00RRGGBB
  EXPECT_EQ(m_dc->GetPixel(0, 0), QelRGB(0x11, 0x22, 0x33));
  // A coordinate outside the surface reads back as 0xFFFFFFFF instead of any colour.
  EXPECT_EQ(m_dc->GetPixel(-1, 0), 0xFFFFFFFFu);
  // Fill on the surface itself also takes a COLORREF, so kBlue becomes 0x0000FF in the corner
  // pixel.
  m_surface->Fill(kBlue);
  EXPECT_EQ(Px(199, 119), 0x0000FFu);
}

TEST_F(SurfaceDCTest, FillSolidRectCoversExactlyItsArea) {
  // Width 4 from x 2 and height 5 from y 3 cover columns 2 to 5 and rows 3 to 7. Column 6, column
  // 1 and row 8 must stay black.
  m_dc->FillSolidRect(2, 3, 4, 5, kRed);
  EXPECT_EQ(Px(2, 3), 0xFF0000u);
  EXPECT_EQ(Px(5, 7), 0xFF0000u);
  EXPECT_EQ(Px(6, 3), 0u);
  EXPECT_EQ(Px(2, 8), 0u);
  EXPECT_EQ(Px(1, 3), 0u);
  // This rectangle reaches x 240 and y 160, but only up to 199 and 119 is written.
  m_dc->FillSolidRect(190, 110, 50, 50, kGreen);  // clipped at the edges
  EXPECT_EQ(Px(199, 119), 0x00FF00u);
}

TEST_F(SurfaceDCTest, RectangleExcludesRightAndBottomAndOutlinesWithThePen) {
  // Pen width 0 still draws a one-pixel outline, as the checks on the edge pixels show.
  m_dc->SetPen(kRed, 0);
  m_dc->SetBrush(kGreen);
  // The box is 10..20 by 10..15 with the far edges excluded, so the red outline sits on columns 10
  // and 19 and rows 10 and 14. The green fill lies inside it.
  m_dc->Rectangle(10, 10, 20, 15);
  for (auto [x, y] : {std::pair{10, 10}, {19, 10}, {10, 14}, {19, 14}, {15, 10}})
    EXPECT_EQ(Px(x, y), 0xFF0000u) << x << "," << y;
  EXPECT_EQ(Px(11, 11), 0x00FF00u);
  EXPECT_EQ(Px(18, 13), 0x00FF00u);
  EXPECT_EQ(Px(20, 10), 0u);
  EXPECT_EQ(Px(10, 15), 0u);
}

TEST_F(SurfaceDCTest, NullPenMakesTheFilledRectangleOnePixelSmaller) {
  m_dc->SetNullPen();
  m_dc->SetBrush(kWhite);
  // Without a pen the fill covers columns 10 to 18 and rows 10 to 13. That is one pixel short on
  // the right and bottom of where the pen's outline would have been.
  m_dc->Rectangle(10, 10, 20, 15);
  EXPECT_EQ(Px(10, 10), 0xFFFFFFu);
  EXPECT_EQ(Px(18, 13), 0xFFFFFFu);
  EXPECT_EQ(Px(19, 13), 0u);
  EXPECT_EQ(Px(18, 14), 0u);
}

TEST_F(SurfaceDCTest, NullBrushDrawsOnlyTheOutline) {
  // The blue background shows whether the null brush leaves the interior untouched.
  m_dc->FillSolidRect(0, 0, 200, 120, kBlue);
  m_dc->SetPen(kWhite, 1);
  m_dc->SetNullBrush();
  m_dc->Rectangle(10, 10, 20, 20);
  EXPECT_EQ(Px(10, 15), 0xFFFFFFu);
  EXPECT_EQ(Px(15, 15), 0x0000FFu);
}

TEST_F(SurfaceDCTest, WidePenOutlinesAreCentredOnTheEdge) {
  m_dc->SetPen(kRed, 5);
  m_dc->SetNullBrush();
  // A width-5 pen on the top edge row 20 covers rows 18 to 22, two on each side. Row 25 and the
  // middle stay black.
  m_dc->Rectangle(20, 20, 60, 60);
  EXPECT_EQ(Px(40, 18), 0xFF0000u);  // two pixels outside the edge row
  EXPECT_EQ(Px(40, 22), 0xFF0000u);
  EXPECT_EQ(Px(40, 25), 0u);
  EXPECT_EQ(Px(40, 40), 0u);
}

TEST_F(SurfaceDCTest, EllipseStaysInsideItsBox) {
  m_dc->SetPen(kRed, 1);
  m_dc->SetBrush(kGreen);
  // The box 0..41 by 0..21 centres the ellipse at (20, 10). Its outline touches x 0, x 40 and y 0,
  // and the box corners stay black.
  m_dc->Ellipse(0, 0, 41, 21);
  EXPECT_EQ(Px(20, 10), 0x00FF00u);
  EXPECT_EQ(Px(0, 10), 0xFF0000u);   // leftmost point of the outline
  EXPECT_EQ(Px(40, 10), 0xFF0000u);  // rightmost point
  EXPECT_EQ(Px(20, 0), 0xFF0000u);
  EXPECT_EQ(Px(0, 0), 0u);
  EXPECT_EQ(Px(40, 20), 0u);
  EXPECT_EQ(Px(41, 10), 0u);
  // The ink box ends exactly at the exclusive box edges, so no pixel of the outline lies past 40
  // or 20.
  EXPECT_EQ(Ink().right, 41);
  EXPECT_EQ(Ink().bottom, 21);
}

TEST_F(SurfaceDCTest, PolygonFillsItsInside) {
  m_dc->SetNullPen();
  m_dc->SetBrush(kWhite);
  const QelPoint tri[] = {{10, 10}, {50, 10}, {10, 50}};
  // Without a pen, (15, 15) lies inside the triangle and (45, 45) lies beyond the slanted edge.
  // The first vertex is filled and the vertex on the right is not.
  m_dc->Polygon(tri, 3);
  EXPECT_EQ(Px(15, 15), 0xFFFFFFu);
  EXPECT_EQ(Px(45, 45), 0u);
  EXPECT_EQ(Px(10, 10), 0xFFFFFFu);
  EXPECT_EQ(Px(50, 10), 0u);  // right edge excluded without a pen
}

TEST_F(SurfaceDCTest, LinesExcludeTheirLastPoint) {
  m_dc->SetPen(kWhite, 0);
  m_dc->MoveTo(5, 5);
  // Columns 5 to 9 are drawn and the end point 10 is not.
  m_dc->LineTo(10, 5);
  for (int x = 5; x < 10; ++x) EXPECT_EQ(Px(x, 5), 0xFFFFFFu) << x;
  EXPECT_EQ(Px(10, 5), 0u);
  // The new segment starts at (10, 5) and draws that start pixel, which lights the point the
  // previous segment left out.
  m_dc->LineTo(10, 9);  // continues from the current position
  EXPECT_EQ(Px(10, 5), 0xFFFFFFu);
  EXPECT_EQ(Px(10, 8), 0xFFFFFFu);
  EXPECT_EQ(Px(10, 9), 0u);
  const QelPoint diagonal[] = {{20, 20}, {25, 25}};
  // The same end-point rule holds for Polyline: (25, 25) stays black.
  m_dc->Polyline(diagonal, 2);
  EXPECT_EQ(Px(22, 22), 0xFFFFFFu);
  EXPECT_EQ(Px(25, 25), 0u);
}

TEST_F(SurfaceDCTest, WideLinesCoverThePenWidth) {
  m_dc->SetPen(kGreen, 5);
  m_dc->MoveTo(20, 50);
  // A width-5 horizontal line at y 50 covers rows 48 to 52.
  m_dc->LineTo(80, 50);
  EXPECT_EQ(Px(50, 48), 0x00FF00u);
  EXPECT_EQ(Px(50, 52), 0x00FF00u);
  EXPECT_EQ(Px(50, 55), 0u);
}

TEST_F(SurfaceDCTest, ArcWithEqualEndsIsTheWholeEllipse) {
  m_dc->SetPen(kWhite, 1);
  m_dc->MoveTo(50, 10);
  // The box 10..91 gives centre (50, 50) and radius 40, and the right edge is exclusive, so the
  // rightmost column is 90. Start and end are the same point, and the current position is already
  // there, so only the full ellipse is drawn.
  m_dc->ArcTo(10, 10, 91, 91, 50, 10, 50, 10);
  EXPECT_EQ(Px(50, 10), 0xFFFFFFu);  // top
  EXPECT_EQ(Px(50, 90), 0xFFFFFFu);  // bottom
  EXPECT_EQ(Px(10, 50), 0xFFFFFFu);  // left
  EXPECT_EQ(Px(90, 50), 0xFFFFFFu);  // right
  EXPECT_EQ(Px(50, 50), 0u);
}

TEST_F(SurfaceDCTest, PieRunsCounterClockwiseFromStartToEnd) {
  m_dc->SetNullPen();
  m_dc->SetBrush(kRed);
  // From the right-hand radial to the top one: the upper right quarter.
  m_dc->Pie(0, 0, 101, 101, 100, 50, 50, 0);
  EXPECT_EQ(Px(70, 30), 0xFF0000u);
  EXPECT_EQ(Px(30, 30), 0u);
  EXPECT_EQ(Px(70, 70), 0u);
  EXPECT_EQ(Px(30, 70), 0u);
}

// Arcs and pies run counter-clockwise (on the screen) from the radial through
// the start point to the one through the end point, as GDI draws them.
struct ArcCase {
  const char* name;
  QelPoint start, end;
  const char* quarters;  // the quarters with ink: R upper right, L upper left, l lower left, r lower right
};

// Runs each ArcCase against both a filled pie and an outline, reusing the fixture's surface and
// DC.
class ArcDirection : public SurfaceDCTest, public ::testing::WithParamInterface<ArcCase> {
 protected:
  // Which quarters of the box (0, 0, 101, 101) hold ink, away from the axes.
  std::string InkedQuarters() const {
    // Letters are appended in the fixed order R, L, l, r, so every expected string must list its
    // quarters in that order.
    std::string found;
    const struct {
      char name;
      int x0, y0;
    } quarters[] = {{'R', 55, 0}, {'L', 0, 0}, {'l', 0, 55}, {'r', 55, 55}};
    for (const auto& q : quarters) {
      bool ink = false;
      for (int y = q.y0; y < q.y0 + 46; ++y)
        for (int x = q.x0; x < q.x0 + 46; ++x) ink |= Px(x, y) != 0;
      if (ink) found += q.name;
    }
    return found;
  }
};

TEST_P(ArcDirection, PieCoversTheQuartersBetweenTheRadials) {
  // A null pen leaves only the pie's fill to count.
  m_dc->SetNullPen();
  m_dc->SetBrush(kRed);
  const ArcCase& c = GetParam();
  m_dc->Pie(0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y);
  EXPECT_EQ(InkedQuarters(), c.quarters);
}

TEST_P(ArcDirection, ArcAndArcToDrawTheSameCurve) {
  m_dc->SetPen(kWhite, 1);
  const ArcCase& c = GetParam();
  m_dc->Arc(0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y);
  EXPECT_EQ(InkedQuarters(), c.quarters);
  // The surface is cleared so the ArcTo result is judged on its own.
  m_surface->Fill(0);
  // Moving to the start first makes ArcTo's line from the current position to the arc's start zero
  // length, so only the curve is left to compare.
  m_dc->MoveTo(c.start.x, c.start.y);
  m_dc->ArcTo(0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y);
  EXPECT_EQ(InkedQuarters(), c.quarters);
}

// TopToRight goes the long way round through L, l and r. BottomToLeftFarOut uses points far
// outside the box only as directions: from the bottom through the right and the top to the left,
// which is quarters r, R and L. In the last case (90, 90) and (70, 70) both lie on the same
// diagonal from (50, 50), so the arc is the whole ellipse.
INSTANTIATE_TEST_SUITE_P(Radials, ArcDirection,
                         ::testing::Values(ArcCase{"RightToTop", {100, 50}, {50, 0}, "R"},
                                           ArcCase{"TopToRight", {50, 0}, {100, 50}, "Llr"},
                                           ArcCase{"LeftToRight", {0, 50}, {100, 50}, "lr"},
                                           ArcCase{"RightToLeft", {100, 50}, {0, 50}, "RL"},
                                           ArcCase{"BottomToLeftFarOut", {50, 5000}, {-300, 50}, "RLr"},
                                           ArcCase{"SameRadialIsTheWholeEllipse", {90, 90}, {70, 70}, "RLlr"}),
                         [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(SurfaceDCTest, ArcToLeavesThePositionAtTheArcsEnd) {
  m_dc->SetPen(kWhite, 1);
  // The position (150, 50) is off the arc, so ArcTo first draws a line from it to the start at
  // (100, 50). That line lights (120, 50).
  m_dc->MoveTo(150, 50);
  m_dc->ArcTo(0, 0, 101, 101, 100, 50, 50, 0);  // upper right quarter, ending at the top
  EXPECT_NE(Px(120, 50), 0u);                   // the line from the old position to the start
  m_surface->Fill(0);
  // This line begins at (50, 0), the end of the arc, and runs down to (50, 30), passing (50, 15).
  m_dc->LineTo(50, 30);
  EXPECT_NE(Px(50, 15), 0u);  // drawn down from the top of the arc
}

TEST_F(SurfaceDCTest, NullPenMakesTheEllipseOnePixelSmaller) {
  m_dc->SetNullPen();
  m_dc->SetBrush(kWhite);
  // The same box with a pen gave right 41 and bottom 21, so without a pen each far edge shrinks by
  // one.
  m_dc->Ellipse(0, 0, 41, 21);
  EXPECT_EQ(Ink().right, 40);
  EXPECT_EQ(Ink().bottom, 20);
}

TEST_F(SurfaceDCTest, TextAlignmentPlacesTheText) {
  // The tolerances below allow for font metrics and glyph side bearings, which keep the ink from
  // starting exactly at the anchor point.
  m_dc->SetFont("DejaVu Sans", -20, kFwBold, false);
  m_dc->SetBkMode(kBkTransparent);
  m_dc->SetTextColor(kRed);
  m_dc->SetTextAlign(kTaLeft | kTaTop);
  m_dc->TextOut(10, 20, "HHH");
  QelRect ink = Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 14);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.top, 30);
  int w = 0, h = 0;
  ASSERT_TRUE(m_dc->GetTextExtent("HHH", &w, &h));
  EXPECT_NEAR(ink.right, 10 + w, 4);
  EXPECT_GE(h, 20);
  EXPECT_LE(h, 32);
  // Edge pixels of the glyphs may differ from the text colour. At least one pixel must carry
  // exactly 0xFF0000.
  bool exactRed = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) exactRed |= Px(x, y) == 0xFF0000u;
  EXPECT_TRUE(exactRed);

  m_surface->Fill(0);
  // With centre and baseline alignment, the ink must be centred on x 100 and end at y 80 within
  // one pixel.
  m_dc->SetTextAlign(kTaCenter | kTaBaseline);
  m_dc->TextOut(100, 80, "HHH");
  ink = Ink();
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
  EXPECT_NEAR(ink.bottom, 80, 1);  // "H" stands on the baseline

  m_surface->Fill(0);
  m_dc->SetTextAlign(kTaRight | kTaBottom);
  // With right and bottom alignment, the ink ends at most four pixels left of 150 and never below
  // row 100.
  m_dc->TextOut(150, 100, "HHH");
  ink = Ink();
  EXPECT_LE(ink.right, 150);
  EXPECT_GE(ink.right, 146);
  EXPECT_LE(ink.bottom, 100);
}

TEST_F(SurfaceDCTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  m_dc->SetFont("DejaVu Sans", -16, kFwNormal, false);
  m_dc->SetBkMode(kBkOpaque);
  m_dc->SetBkColor(kBlue);
  m_dc->SetTextColor(kWhite);
  m_dc->TextOut(30, 30, "x");
  // In opaque mode the cell's top-left pixel gets the background colour even where no glyph stroke
  // falls.
  EXPECT_EQ(Px(30, 30), 0x0000FFu);
  // A solid fill leaves its colour as the text background.
  m_dc->FillSolidRect(0, 0, 1, 1, kGreen);
  m_dc->TextOut(100, 30, "x");
  // The text drawn after FillSolidRect uses green as its background, not the blue set before.
  EXPECT_EQ(Px(100, 30), 0x00FF00u);
}

TEST_F(SurfaceDCTest, DrawTextCentresSingleLinesAndWrapsInsideTheRectangle) {
  m_dc->SetFont("DejaVu Sans", -16, kFwBold, false);
  m_dc->SetBkMode(kBkTransparent);
  m_dc->SetTextColor(kWhite);
  // The box centre is (100, 60). The value DrawText returns must exceed 40, since vertically
  // centred text ends below y 60 and the box top is y 20.
  const QelRect box{20, 20, 180, 100};
  const int single = m_dc->DrawText("MMMM", box, kDtCenter | kDtVCenter | kDtSingleLine);
  QelRect ink = Ink();
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 60, 4);
  EXPECT_GT(single, 40);  // offset to the bottom of the text

  m_surface->Fill(0);
  const QelRect narrow{20, 20, 80, 110};
  // The single-line height is measured first, by drawing one short word without wrapping.
  const int lineHeight = m_dc->DrawText("MM", narrow, kDtLeft);
  m_surface->Fill(0);
  // Twelve words cannot fit in a 60-pixel-wide box on one or two lines, so the height returned
  // must be at least three single-line heights. The ink must stay within the box.
  const int wrapped = m_dc->DrawText("MM MM MM MM MM MM MM MM MM MM MM MM", narrow, kDtWordBreak);
  EXPECT_GE(wrapped, 3 * lineHeight);
  ink = Ink();
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 80);
  EXPECT_LE(ink.bottom, 110);
}

// A name an older plug-in or model file holds in Windows-1252 (u umlaut as
// the one byte FC) is drawn as the same name in UTF-8 is, letter for letter, by TextOut and
// DrawText alike, and measures the same.
TEST_F(SurfaceDCTest, TextInWindows1252IsDrawnAsTheSameTextInUtf8) {
  // Both drawing paths receive the same byte strings, so TextOut and DrawText are each checked for
  // the two encodings.
  const std::function<void(const char*)> draws[] = {
      [this](const char* text) { m_dc->TextOut(10, 20, text); },
      [this](const char* text) {
        m_dc->DrawText(text, QelRect{10, 60, 190, 110}, kDtLeft | kDtSingleLine);
      },
  };
  m_dc->SetFont("DejaVu Sans", -20, kFwNormal, false);
  m_dc->SetBkMode(kBkTransparent);
  m_dc->SetTextColor(kWhite);
  m_dc->SetTextAlign(kTaLeft | kTaTop);
  auto pixels = [this] {
    std::vector<uint32_t> all;
    for (int y = 0; y < m_surface->Height(); ++y)
      for (int x = 0; x < m_surface->Width(); ++x) all.push_back(Px(x, y));
    return all;
  };
  for (const auto& draw : draws) {
    m_surface->Fill(0);
    draw("M\xC3\xBCller");
    const std::vector<uint32_t> utf8 = pixels();
    // This guard requires the UTF-8 drawing to leave some ink. Otherwise two blank surfaces would
    // pass the comparison trivially.
    ASSERT_NE(std::count(utf8.begin(), utf8.end(), 0u), static_cast<std::ptrdiff_t>(utf8.size()));
    m_surface->Fill(0);
    draw("M\xFCller");
    // The Windows-1252 drawing must match pixel for pixel, not just roughly.
    EXPECT_TRUE(pixels() == utf8) << "the Windows-1252 name is drawn otherwise";
  }
  int w1252 = 0, h1252 = 0, w8 = 0, h8 = 0;
  ASSERT_TRUE(m_dc->GetTextExtent("M\xFCller", &w1252, &h1252));
  ASSERT_TRUE(m_dc->GetTextExtent("M\xC3\xBCller", &w8, &h8));
  EXPECT_EQ(w1252, w8);
  EXPECT_EQ(h1252, h8);
}

// Single-line DrawText puts the text against the edges the format names.
struct DrawTextCase {
  const char* name;
  uint32_t format;
  char horizontal;  // 'l' left edge, 'c' centred, 'r' right edge
  char vertical;    // 't' top edge, 'c' centred, 'b' bottom edge
};

// Each DrawTextCase draws "HHH" in one box and checks the ink against the edges that case names.
class DrawTextPlacement : public SurfaceDCTest, public ::testing::WithParamInterface<DrawTextCase> {};

TEST_P(DrawTextPlacement, FollowsTheFormat) {
  m_dc->SetFont("DejaVu Sans", -16, kFwNormal, false);
  m_dc->SetBkMode(kBkTransparent);
  m_dc->SetTextColor(kWhite);
  const QelRect box{20, 10, 180, 110};
  m_dc->DrawText("HHH", box, GetParam().format | kDtSingleLine);
  const QelRect ink = Ink();
  // Requires some ink, so an empty drawing fails here instead of passing the position checks.
  ASSERT_GT(ink.right, ink.left);
  switch (GetParam().horizontal) {
    case 'l':
      EXPECT_NEAR(ink.left, box.left, 3);
      break;
    case 'c':
      EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.left + box.right) / 2.0, 3);
      break;
    case 'r':
      EXPECT_NEAR(ink.right, box.right, 3);
      break;
  }
  switch (GetParam().vertical) {
    case 't':
      // The vertical edges allow six pixels because the line's ascent and descent leave space
      // above and below the glyphs. The horizontal checks allow three.
      EXPECT_NEAR(ink.top, box.top, 6);
      break;
    case 'c':
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (box.top + box.bottom) / 2.0, 4);
      break;
    case 'b':
      EXPECT_NEAR(ink.bottom, box.bottom, 6);
      break;
  }
  // Whatever the format, the ink must never spill past the box's bottom or right edge.
  EXPECT_LE(ink.bottom, box.bottom);
  EXPECT_LE(ink.right, box.right);
}

// Formats without a vertical flag place the text at the top, and formats without a horizontal flag
// place it at the left, as TopLeft, TopRight and BottomLeft expect.
INSTANTIATE_TEST_SUITE_P(Formats, DrawTextPlacement,
                         ::testing::Values(DrawTextCase{"TopLeft", kDtLeft, 'l', 't'},
                                           DrawTextCase{"TopRight", kDtRight, 'r', 't'},
                                           DrawTextCase{"Centred", kDtCenter | kDtVCenter, 'c', 'c'},
                                           DrawTextCase{"BottomLeft", kDtBottom, 'l', 'b'},
                                           DrawTextCase{"BottomRight", kDtRight | kDtBottom, 'r', 'b'}),
                         [](const ::testing::TestParamInfo<DrawTextCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SurfaceDCTest, InvalidUtf8TextIsDrawnWithoutHarm) {
  m_dc->SetBkMode(kBkTransparent);
  m_dc->SetTextColor(kWhite);
  // No font is set here. The bytes FF and FE do not form valid UTF-8, and drawing them must
  // neither crash nor suppress the valid letters before them.
  m_dc->TextOut(10, 10, "ab\xff\xfe");
  // An empty surface gives -1, so this requires some ink to have been drawn.
  EXPECT_GE(Ink().right, 10);
}

// The bitmap points into the caller's vector without copying it, so the vector must outlive the
// bitmap. The stride of four bytes a pixel packs the rows with no padding.
QelBitmap Picture(std::vector<uint32_t>& pixels, int w, int h) {
  QelBitmap b;
  b.width = w;
  b.height = h;
  b.stride = w * 4;
  b.pixels = pixels.data();
  return b;
}

TEST_F(SurfaceDCTest, BitBltCopiesOrNegatesWithClipping) {
  std::vector<uint32_t> px = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  const QelBitmap pic = Picture(px, 2, 2);
  EXPECT_TRUE(m_dc->BitBlt(5, 5, 2, 2, pic, 0, 0, kRopSrcCopy));
  EXPECT_EQ(Px(5, 5), 0x112233u);
  EXPECT_EQ(Px(6, 6), 0xAABBCCu);
  EXPECT_TRUE(m_dc->BitBlt(10, 5, 2, 2, pic, 0, 0, kRopNotSrcCopy));
  // The negating copy inverts each channel: 0x112233 becomes 0xEEDDCC.
  EXPECT_EQ(Px(10, 5), 0xEEDDCCu);
  // At x -1 the source's left column falls off the surface, so its right column, 0x445566, lands
  // at x 0.
  EXPECT_TRUE(m_dc->BitBlt(-1, 0, 2, 2, pic, 0, 0, kRopSrcCopy));  // left column clipped away
  EXPECT_EQ(Px(0, 0), 0x445566u);
  // At the bottom right corner only the source's first pixel fits.
  EXPECT_TRUE(m_dc->BitBlt(199, 119, 5, 5, pic, 0, 0, kRopSrcCopy));
  EXPECT_EQ(Px(199, 119), 0x112233u);
  EXPECT_FALSE(m_dc->BitBlt(0, 0, 2, 2, pic, 0, 0, 0x00EE0086));  // other raster operations
  // An empty bitmap is refused.
  EXPECT_FALSE(m_dc->BitBlt(0, 0, 2, 2, QelBitmap{}, 0, 0, kRopSrcCopy));
}

TEST_F(SurfaceDCTest, StretchBltScalesAndMirrors) {
  std::vector<uint32_t> px = {0x110000, 0x220000, 0x330000, 0x440000};
  const QelBitmap pic = Picture(px, 2, 2);
  // Scaling 2 by 2 up to 4 by 4 doubles each pixel. (0,0) and (1,1) come from the first source
  // pixel, (2,1) from the second and (3,3) from the last.
  EXPECT_TRUE(m_dc->StretchBlt(0, 0, 4, 4, pic, 0, 0, 2, 2, kRopSrcCopy));
  EXPECT_EQ(Px(0, 0), 0x110000u);
  EXPECT_EQ(Px(1, 1), 0x110000u);
  EXPECT_EQ(Px(2, 1), 0x220000u);
  EXPECT_EQ(Px(3, 3), 0x440000u);
  // A height of -4 at y 14 covers rows 10 to 13 flipped vertically. Row 10 therefore gets the
  // source's bottom row, starting with 0x330000, and (13, 13) gets the top right 0x220000.
  EXPECT_TRUE(m_dc->StretchBlt(10, 14, 4, -4, pic, 0, 0, 2, 2, kRopSrcCopy));  // upside down
  EXPECT_EQ(Px(10, 10), 0x330000u);
  EXPECT_EQ(Px(13, 13), 0x220000u);
  EXPECT_TRUE(m_dc->StretchBlt(20, 0, 1, 1, pic, 0, 0, 2, 2, kRopNotSrcCopy));
  // The expected red 0xBB is the inverse of 0x44, so shrinking to one pixel samples source pixel
  // (1, 1).
  EXPECT_EQ(Px(20, 0) & 0xFF0000u, 0xBB0000u);
  // A source width of zero is refused.
  EXPECT_FALSE(m_dc->StretchBlt(0, 0, 4, 4, pic, 0, 0, 0, 2, kRopSrcCopy));
}

// Coordinates far outside the surface (a plug-in's uninitialised value) are
// clipped: nothing overflows, nothing steps through millions of hidden
// pixels, and what does reach the surface is drawn.
struct ExtremeCase {
  const char* name;
  // The drawing takes the DC as a CDC, so each case goes through that interface.
  std::function<void(CDC&, const QelBitmap&)> draw;
  std::vector<std::pair<int, int>> lit;  // pixels that must be drawn
  // When false, the whole surface must stay black.
  bool anyInk;                           // whether anything may be drawn at all
};

class ExtremeCoordinates : public SurfaceDCTest, public ::testing::WithParamInterface<ExtremeCase> {};

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST_P(ExtremeCoordinates, AreClippedWithoutHarm) {
  // A 2 by 2 all-white bitmap with a stride of 8 bytes, so any blit that reaches the surface
  // leaves visible ink.
  std::vector<uint32_t> px(4, 0xFFFFFF);
  QelBitmap pic;
  pic.width = 2;
  pic.height = 2;
  pic.stride = 8;
  pic.pixels = px.data();
  m_dc->SetPen(kWhite, 1);
  m_dc->SetBrush(kWhite);
  m_dc->SetTextColor(kWhite);
  GetParam().draw(*m_dc, pic);
  for (auto [x, y] : GetParam().lit) {
    EXPECT_NE(Px(x, y), 0u) << x << "," << y;
  }
  if (!GetParam().anyInk) {
    // An Ink right of -1 means no pixel anywhere is non-black.
    EXPECT_EQ(Ink().right, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeCoordinates,
    ::testing::Values(
        ExtremeCase{"HorizontalLineAcrossEverything",
                    [](CDC& dc, const QelBitmap&) {
                      // The span from -(1 << 30) to 1 << 30 is 2^31, one more than an int can
                      // hold.
                      dc.MoveTo(-(1 << 30), 5);
                      dc.LineTo(1 << 30, 5);
                    },
                    {{0, 5}, {100, 5}, {199, 5}},
                    true},
        ExtremeCase{"DiagonalFromCornerToCorner",
                    [](CDC& dc, const QelBitmap&) {
                      dc.MoveTo(kMin, kMin);
                      // This line follows y = x, so inside the surface it runs from (0, 0) to
                      // (119, 119), the last row.
                      dc.LineTo(kMax, kMax);
                    },
                    {{0, 0}, {60, 60}, {119, 119}},
                    true},
        ExtremeCase{"LineEndingInside",
                    [](CDC& dc, const QelBitmap&) {
                      dc.MoveTo(kMin, 7);
                      dc.LineTo(50, 7);
                    },
                    {{0, 7}, {49, 7}},
                    true},
        ExtremeCase{"LineFarAway",
                    [](CDC& dc, const QelBitmap&) {
                      dc.MoveTo(kMin, kMin);
                      // The x values stay between kMin and kMin + 5, far left of the surface, so
                      // nothing may be drawn however far y runs.
                      dc.LineTo(kMin + 5, kMax);
                    },
                    {},
                    false},
        ExtremeCase{"PolylineThroughTheSurface",
                    [](CDC& dc, const QelBitmap&) {
                      const QelPoint p[] = {{kMin, 10}, {kMax, 10}, {kMax, kMin}};
                      // The second segment runs along x = kMax, off the surface, so only row 10 is
                      // lit.
                      dc.Polyline(p, 3);
                    },
                    {{0, 10}, {199, 10}},
                    true},
        ExtremeCase{"FillPastTheLargestCoordinate",
                    [](CDC& dc, const QelBitmap&) { dc.FillSolidRect(kMax - 5, 0, 100, 10, kWhite); },
                    {},
                    false},
        ExtremeCase{"FillFromTheSmallestCoordinate",
                    [](CDC& dc, const QelBitmap&) { dc.FillSolidRect(kMin, 0, kMax, 10, kWhite); },
                    {},
                    false},
        ExtremeCase{"FillCoveringEverything",
                    [](CDC& dc, const QelBitmap&) { dc.FillSolidRect(-(1 << 30), -(1 << 30), kMax, kMax, kWhite); },
                    {{0, 0}, {199, 119}},
                    true},
        ExtremeCase{"RectangleCoveringEverything",
                    [](CDC& dc, const QelBitmap&) { dc.Rectangle(kMin, kMin, kMax, kMax); },
                    {{0, 0}, {199, 119}},
                    true},
        ExtremeCase{"EllipseCoveringEverything",
                    [](CDC& dc, const QelBitmap&) { dc.Ellipse(kMin, kMin, kMax, kMax); },
                    {{0, 0}, {199, 119}},
                    true},
        ExtremeCase{"ArcAndPieOverTheWholeRange",
                    [](CDC& dc, const QelBitmap&) {
                      // No pixel is required and any ink is accepted. These calls only have to
                      // return without overflowing or stepping through the whole range.
                      dc.Arc(kMin, kMin, kMax, kMax, kMax, 0, 0, kMin);
                      dc.ArcTo(kMin, kMin, kMax, kMax, kMax, 0, 0, kMin);
                      dc.Pie(kMin, kMin, kMax, kMax, kMax, 0, 0, kMin);
                    },
                    {},
                    true},
        ExtremeCase{"TextAtTheEdgesOfTheRange",
                    [](CDC& dc, const QelBitmap&) {
                      // Font heights and weights at both ends of the int range, with rectangles
                      // both ordinary and inverted, must be handled the same way.
                      dc.SetFont("DejaVu Sans", kMin, kFwBold, false);
                      dc.TextOut(kMin, kMin, "far");
                      dc.SetFont("DejaVu Sans", kMax, kMax, true);
                      dc.SetTextAlign(kTaRight | kTaBottom);
                      dc.TextOut(kMin, kMax, "far");
                      dc.DrawText("far", QelRect{kMin, kMin, kMax, kMax}, kDtCenter | kDtVCenter | kDtSingleLine);
                      dc.DrawText("far far", QelRect{kMax, kMax, kMin, kMin}, kDtWordBreak | kDtRight);
                    },
                    {},
                    true},
        ExtremeCase{"BlitsFromFarAway",
                    [](CDC& dc, const QelBitmap& pic) {
                      dc.BitBlt(kMin, kMin, 10, 10, pic, 0, 0, kRopSrcCopy);
                      dc.BitBlt(0, 0, 2, 2, pic, kMin, kMin, kRopSrcCopy);
                      // This blit starts one pixel below kMax with a width of kMax, so its far
                      // edge lies past the int range.
                      dc.BitBlt(kMax - 1, 0, kMax, 2, pic, 0, 0, kRopSrcCopy);
                      dc.StretchBlt(kMin, kMin, -5, -5, pic, 0, 0, 2, 2, kRopSrcCopy);
                      // A destination width of kMin and a source width of kMax mix both extremes
                      // in one scale factor.
                      dc.StretchBlt(kMax, 0, kMin, 10, pic, kMin, 0, kMax, 2, kRopSrcCopy);
                    },
                    {},
                    true},
        ExtremeCase{"StretchOverEverything",
                    [](CDC& dc, const QelBitmap& pic) {
                      // The 2 by 2 bitmap stretched over a span of about 2^31 must still cover
                      // every surface pixel.
                      dc.StretchBlt(-(1 << 30), -(1 << 30), kMax, kMax, pic, 0, 0, 2, 2, kRopSrcCopy);
                    },
                    {{0, 0}, {199, 119}},
                    true}),
    [](const ::testing::TestParamInfo<ExtremeCase>& info) { return std::string(info.param.name); });

TEST(RasterSurface, CopiesWholeSurfacesAndRefusesBadSizes) {
  auto a = CRasterSurface::Create(4, 4, 0, 0);
  auto b = CRasterSurface::Create(4, 4, 0, 0);
  auto big = CRasterSurface::Create(8, 8, 0, 0);
  a->Fill(kGreen);
  b->CopyFrom(*a);
  EXPECT_EQ(b->PixelAt(3, 3), 0x00FF00u);
  // Copying onto a larger surface stretches the source, so the far corner (7, 7) is green too.
  big->CopyFrom(*a);  // stretched over the whole target
  EXPECT_EQ(big->PixelAt(7, 7), 0x00FF00u);
  // The optional last argument receives an error code when Create returns null.
  int error = 0;
  EXPECT_EQ(CRasterSurface::Create(0, 10, 0, 0, &error), nullptr);
  EXPECT_NE(error, 0);
  // A side of 100000 is refused, as well as a side of zero.
  EXPECT_EQ(CRasterSurface::Create(100000, 10, 0, 0, &error), nullptr);
  EXPECT_EQ(CRasterSurface::Create(kMaxSurfaceSide, kMaxSurfaceSide, 0, 0, &error), nullptr);  // 1 GB
  EXPECT_EQ(error, EINVAL);
  // A 7680 by 4320 surface must still be accepted.
  EXPECT_NE(CRasterSurface::Create(7680, 4320, 0, 0), nullptr);  // an 8K display
}

TEST(SurfaceDC, DrawsFromAWorkerThread) {
  auto s = CRasterSurface::Create(100, 50, 0, 0);
  // The surface pointer is captured by value, so the worker thread holds its own handle to the
  // same surface.
  std::thread worker([s] {
    CSurfaceDC dc(s, kSurfaceBack);
    dc.FillSolidRect(0, 0, 10, 10, kRed);
    dc.SetBkMode(kBkTransparent);
    dc.SetTextColor(kWhite);
    dc.TextOut(20, 10, "Worker");
  });
  // After join, the worker's drawing is visible to this thread.
  worker.join();
  EXPECT_EQ(s->PixelAt(5, 5), 0xFF0000u);
  int lit = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 20; x < 100; ++x) lit += s->PixelAt(x, y) != 0;
  // More than 20 lit pixels right of column 20 show that the text was drawn, not just the red
  // square.
  EXPECT_GT(lit, 20);
}

}  // namespace
}  // namespace display

}  // namespace qel
