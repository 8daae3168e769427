#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "scores/ui/ScoreGraphsDraw.h"

namespace qel {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 300;

wxImage DrawBars(const std::vector<ZBarInput>& marked, const GraphHeaders* headers, int* result) {
  wxBitmap bitmap(kWidth, kHeight, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    *result = DrawZScoreBars(dc, wxRect(0, 0, kWidth, kHeight), marked, kHeight, headers);
  }
  return bitmap.ConvertToImage();
}

// The geometry the drawing computed: the same font, measured on a device
// context the same way, so that the rows and columns are those drawn
// whatever font the machine gives for the graphs' face.
ZBarGeometry DrawnGeometry(const std::vector<ZBarInput>& marked) {
  wxBitmap bitmap(kWidth, kHeight, 24);
  wxMemoryDC dc(bitmap);
  dc.SetFont(GraphFont(GraphFontHeight(kHeight, kHeight)));
  return ComputeZBars(marked, kWidth, kHeight, dc.GetCharHeight(), false,
                      [&dc](const std::string& text) { return dc.GetTextExtent(wxString::FromUTF8(text)).x; });
}

// Pixels of the grey on the row from x (inclusive) to end (exclusive).
int CountColour(const wxImage& image, int row, int x, int end, unsigned char grey) {
  int n = 0;
  for (; x < end; ++x) {
    if (image.GetRed(x, row) == grey && image.GetGreen(x, row) == grey && image.GetBlue(x, row) == grey) ++n;
  }
  return n;
}

TEST(ScoreGraphsDraw, BarChartBitmapShowsItsBars) {
  const std::vector<ZBarInput> marked = {{"Slow", "%.2f", 2.5}, {"Fast", "%.2f", -1.5}, {"None", "%.2f", 9999.0}};
  int result = -1;
  const wxImage image = DrawBars(marked, nullptr, &result);
  EXPECT_EQ(result, 0);
  // The whole rectangle is painted (nothing of the red background is left).
  for (int y = 0; y < kHeight; y += 7)
    EXPECT_EQ(image.GetRed(kWidth / 2, y) == 255 && image.GetGreen(kWidth / 2, y) == 0, false) << y;
  // Across the middle of each row, inside the frame (the names and values
  // stand outside it): a black bar right of the centre in the first row, a
  // light grey one left of it in the second, each filled from end to end
  // but for the dotted lines drawn over it; no bar in the third.
  const ZBarGeometry g = DrawnGeometry(marked);
  ASSERT_EQ(g.rows.size(), 3u);
  constexpr unsigned char kBlack = 0;
  constexpr unsigned char kLightGrey = 191;
  const auto middle = [](const ZBarRow& row) { return (row.rowTop + row.rowBottom) / 2; };
  const ZBarRow& slow = g.rows[0];
  const ZBarRow& fast = g.rows[1];
  const ZBarRow& none = g.rows[2];
  ASSERT_TRUE(slow.hasBar && !slow.thin && slow.left == g.xc && slow.fill.r == kBlack);
  ASSERT_TRUE(fast.hasBar && !fast.thin && fast.right == g.xc + 1 && fast.fill.r == kLightGrey);
  ASSERT_FALSE(none.hasBar);
  EXPECT_EQ(CountColour(image, middle(slow), slow.left, slow.right, kBlack), slow.right - slow.left);
  EXPECT_GE(CountColour(image, middle(fast), fast.left + 1, fast.right - 1, kLightGrey),
            fast.right - fast.left - 2 - static_cast<int>(fast.gridOverBar.size()));
  EXPECT_EQ(CountColour(image, middle(slow), g.x0 + 1, slow.left, kLightGrey), 0) << "nothing left of the black bar";
  EXPECT_EQ(CountColour(image, middle(none), g.x0 + 1, g.x1, kLightGrey), 0);
  EXPECT_LE(CountColour(image, middle(none), g.x0 + 1, g.x1, kBlack), static_cast<int>(g.grid.size()))
      << "no bar: only the dotted lines";
}

TEST(ScoreGraphsDraw, HeadersReturnTheirRightEdge) {
  const GraphHeaders headers{"Testee:T1, Age:30.00", "Model:M, Task:TP, Ano:1, Tested:today"};
  int result = 0;
  DrawBars({{"A", "%.2f", 1.0}}, &headers, &result);
  EXPECT_GT(result, 100);
}

TEST(ScoreGraphsDraw, NormCurveDrawsCurvesAndTesteeLine) {
  NormCurveInput in;
  in.hasEntry = true;
  in.sourceName = "RTm";
  in.age = 40.0;
  in.value = 160.0;
  in.z = 1.0;
  in.nval = 140.0;
  in.nsd = 10.0;
  for (int i = 0; i < kNormSamples; ++i) {
    in.mean[static_cast<size_t>(i)] = 100.0 + i / 10.0;
    in.sd[static_cast<size_t>(i)] = 10.0;
  }
  wxBitmap bitmap(kWidth, kHeight, 24);
  {
    wxMemoryDC dc(bitmap);
    EXPECT_EQ(DrawNormCurve(dc, wxRect(0, 0, kWidth, kHeight), in, {0, 80, 8}, kHeight, nullptr), 0);
    // Divisions of 0 draw nothing.
    EXPECT_EQ(DrawNormCurve(dc, wxRect(0, 0, 10, 10), in, {0, 80, 0}, kHeight, nullptr), 0);
  }
  const wxImage image = bitmap.ConvertToImage();
  int black = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = kWidth / 4; x < kWidth - 10; ++x)
      if (image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64) ++black;
  EXPECT_GT(black, kWidth);  // frame, curves, lines and the dot
}

}  // namespace
}  // namespace qel
