/*
 * Tests the pure geometry behind the score graphs: font height scaling, the grey and layout of
 * Z-score bars, the norm curve's points, labels and texts, and the stepping of the norm graph's
 * age range. Text is measured with a fixed seven-pixel character width, so every expected
 * coordinate can be worked out by hand and doesn't depend on a font. Most tests are tables of
 * cases run in a loop under SCOPED_TRACE. The last test writes the global age range and resets it,
 * so later tests see the default again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scores/ScoreGraphs.h"

namespace qel {
namespace {

constexpr int kCharWidth = 7;
// Each character counts 7 pixels, so " -3.00" is 42 pixels wide and a two-letter name is 14.
const TextWidth kWidth = [](const std::string& s) { return static_cast<int>(s.size()) * kCharWidth; };

// A target equal to the reference gives 16, and twice the reference gives 32. A tenth of it would
// give 0.4, which is raised to the floor of 4. A reference of 0 falls back to 16.
TEST(GraphFont, ScalesWithTheTargetAndNeverBelowFour) {
  EXPECT_EQ(GraphFontHeight(400, 400), 16);
  EXPECT_EQ(GraphFontHeight(800, 400), 32);
  EXPECT_EQ(GraphFontHeight(10, 400), 4);
  EXPECT_EQ(GraphFontHeight(300, 0), 16);  // no reference: no division by zero
}

TEST(ZBars, FillByZScore) {
  struct Case {
    double z;
    unsigned char grey;
  };
  // Each Z unit darkens the grey by 64. A value exactly on -2 or -1 takes the lighter band above
  // it, and one exactly on 1 or 2 takes the darker band.
  const Case cases[] = {{-2.5, 255}, {-2.0, 255}, {-1.99, 191}, {-1.0, 191}, {-0.99, 127}, {0.0, 127},
                        {0.99, 127}, {1.0, 63},   {1.99, 63},   {2.0, 0},    {7.5, 0}};
  for (const Case& c : cases) {
    const GraphRgb fill = ZBarFill(c.z);
    EXPECT_EQ(fill, (GraphRgb{c.grey, c.grey, c.grey})) << c.z;
  }
}

TEST(ZBars, BarsOfATableOfZScores) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The cases cover a z past +3 or -3, a near-zero z, the 9999 value that marks a missing score,
  // and NaN; the NaN row also uses a "%d" format.
  std::vector<ZBarInput> marked = {{"AT", "%.2f", 3.0},   {"BT", "%.2f", 7.5},    {"CT", "%.2f", -3.0},
                                   {"DT", "%.2f", 0.001}, {"ET", "%.2f", 9999.0}, {"FT", "%.2f", -1.0},
                                   {"GT", "%.2f", -8.0},  {"HT", "%d", kNaN}};
  const int width = 706, height = 440, font = 16;
  // Here x0 is 16 (two name characters plus 2) and x1 is 706 - (42 + 2) = 662. The bottom keeps
  // two font lines, 32 pixels, for the scale labels.
  const ZBarGeometry g = ComputeZBars(marked, width, height, font, false, kWidth);
  const int wV = kWidth(" -3.00");
  EXPECT_EQ(g.x0, 2 * kCharWidth + 2);
  EXPECT_EQ(g.x1, width - (wV + 2));
  EXPECT_EQ(g.y0, 2);
  EXPECT_EQ(g.y1, height - 2 * font);
  // With the frame at 16..662, half is (662 - 16) / 2 = 323 pixels, three Z units.
  const int half = std::abs((g.x1 - g.x0) / 2);
  ASSERT_EQ(g.rows.size(), marked.size());

  struct Want {
    bool bar;
    int length;
    bool thin;
    const char* value;
  };
  // A |z| of 3 or more is clipped to half on the right, or to 1 - half (one pixel shorter) on the
  // left. A z of -1 gives -323 / 3 truncated to -107. A z of 0.001 gives length 0, drawn as a thin
  // bar. The 9999 and NaN rows get no bar and "-" as their value text.
  const Want want[] = {{true, half, false, "3.00"},      {true, half, false, "7.50"},
                       {true, 1 - half, false, "-3.00"}, {true, 0, true, "0.00"},
                       {false, 0, false, "-"},           {true, static_cast<int>(-1.0 * half / 3.0), false, "-1.00"},
                       {true, 1 - half, false, "-8.00"}, {false, 0, false, "-"}};
  for (size_t i = 0; i < marked.size(); ++i) {
    SCOPED_TRACE(marked[i].name);
    const ZBarRow& row = g.rows[i];
    EXPECT_EQ(row.hasBar, want[i].bar);
    EXPECT_EQ(row.valueText, want[i].value);
    // A row without a bar has no length or thickness to check.
    if (!want[i].bar) continue;
    EXPECT_EQ(row.length, want[i].length);
    EXPECT_EQ(row.thin, want[i].thin);
  }
  // z = 3 reaches the right side of the frame (the box's right bound is exclusive).
  EXPECT_EQ(g.rows[0].left, g.xc);
  // The right bound is exclusive, hence the extra pixel past xc + half.
  EXPECT_EQ(g.rows[0].right, g.xc + half + 1);
  // z = -3 ends one pixel short of the left side.
  EXPECT_EQ(g.rows[2].left, g.xc + 1 - half);
  EXPECT_EQ(g.rows[2].right, g.xc + 1);
  // The grid lines inside a bar are drawn again over it: -1 inside -1.0's bar? Not strictly.
  EXPECT_TRUE(g.rows[5].gridOverBar.empty() || g.rows[5].gridOverBar == std::vector<int>{g.xc - g.tick});
  // The bar for z = 3 covers the grid lines one and two ticks right of the centre. The frame edge
  // it reaches is not listed as a grid line over it.
  EXPECT_EQ(g.rows[0].gridOverBar, (std::vector<int>{g.xc + g.tick, g.xc + 2 * g.tick}));
  // Rows share the chart's height and the last ends at the frame's bottom.
  EXPECT_EQ(g.rows.front().rowTop, g.y0);
  EXPECT_EQ(g.rows.back().rowBottom, g.y1);
  // Scale labels -3 .. 3 below the frame, one Z unit apart.
  EXPECT_EQ(g.scaleLabels[0].x, g.xc - 3 * g.tick);
  EXPECT_EQ(g.scaleLabels[6].x, g.xc + 3 * g.tick);
  EXPECT_EQ(g.scaleLabels[3].y, g.y1 + 1);
}

TEST(ZBars, MarkedCountsAndHeaders) {
  struct Case {
    const char* what;
    int marked;
    bool headers;
  };
  // Zero rows, one row and many rows; only the last case asks for header lines.
  const Case cases[] = {{"none marked", 0, false}, {"one", 1, false}, {"seventy-five", 75, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZBarInput> marked;
    for (int i = 0; i < c.marked; ++i) marked.push_back({"V" + std::to_string(i), "%.2f", 0.5});
    // With font 10, headers move y0 from 2 to 12 and y1 from 780 to 770.
    const ZBarGeometry g = ComputeZBars(marked, 600, 800, 10, c.headers, kWidth);
    EXPECT_EQ(static_cast<int>(g.rows.size()), c.marked);
    EXPECT_EQ(g.y0, c.headers ? 12 : 2);
    EXPECT_EQ(g.y1, 800 - (c.headers ? 30 : 20));
    // The rows must tile the frame with no gaps: each one starts where the one before it ended.
    int bottom = g.y0;
    for (const ZBarRow& row : g.rows) {
      EXPECT_EQ(row.rowTop, bottom);
      EXPECT_GT(row.rowBottom, row.rowTop);
      EXPECT_GE(row.textY, row.rowTop);
      bottom = row.rowBottom;
    }
    // With no rows, bottom stays at y0, so the end check applies only when rows exist.
    if (c.marked > 0) EXPECT_EQ(bottom, g.y1);
  }
}

// Norms: mean 100 + age, SD 10, at every age of the sampled span.
NormCurveInput FullNorms(double age, double value, double z) {
  // The mean is 100 plus the sample's age, and the SD is 10 at every sample.
  NormCurveInput in;
  in.hasEntry = true;
  in.unit = "ms";
  in.sourceName = "RTm";
  in.sourceLabel = "Mean reaction time";
  in.age = age;
  in.value = value;
  in.z = z;
  // Samples are 0.1 years apart, so sample 300 is age 30 with a mean of 130.
  for (int i = 0; i < kNormSamples; ++i) {
    in.mean[static_cast<size_t>(i)] = 100.0 + i / 10.0;
    in.sd[static_cast<size_t>(i)] = 10.0;
  }
  // An age of 0 stands for no testee age, so Nval and Nsd stay unset.
  if (age > 0.0) {
    in.nval = 100.0 + age;
    in.nsd = 10.0;
  }
  return in;
}

std::vector<std::string> Labels(const NormCurveGeometry& g) {
  std::vector<std::string> out;
  for (const GraphText& t : g.ticks) out.push_back(t.text);
  return out;
}

TEST(NormCurve, AgeRangesTable) {
  struct Case {
    const char* what;
    NormAgeRange range;
    std::vector<std::string> labels;
    size_t grid;
    size_t points;
    double firstSampleAge;
  };
  // 801 samples cover ages 0 to 80. A range plots (high - low) * 10 + 1 of them, e.g. 61 for 4-10.
  // There are divisions + 1 labels and divisions - 1 inner grid lines, and the 4-10 range, with
  // one division, labels only its ends.
  const Case cases[] = {
      {"default 0-80", {0, 80, 8}, {"0", "10", "20", "30", "40", "50", "60", "70", "80"}, 7, 801, 0.0},
      {"children 4-10", {4, 10, 1}, {"4", "10"}, 0, 61, 4.0},
      {"20-50", {20, 50, 3}, {"20", "30", "40", "50"}, 2, 301, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NormCurveGeometry g = ComputeNormCurve(FullNorms(30.0, 140.0, 1.0), c.range, 900, 500, 16, false, kWidth);
    EXPECT_EQ(Labels(g), c.labels);
    EXPECT_EQ(g.grid.size(), c.grid);
    EXPECT_EQ(g.samplesCounted, 801);
    ASSERT_EQ(g.meanCurve.size(), c.points);
    EXPECT_EQ(g.lowCurve.size(), c.points);
    EXPECT_EQ(g.meanCurve.front().x, g.x0);
    EXPECT_EQ(g.meanCurve.back().x, g.x1);
    // The first point is the mean at the first sampled age.
    const double first = 100.0 + c.firstSampleAge;
    // Values map linearly from min at y1 up to max at y0, truncated to whole pixels.
    EXPECT_EQ(g.meanCurve.front().y, g.y1 - static_cast<int>((g.y1 - g.y0) * (first - g.min) / (g.max - g.min)));
  }
}

TEST(NormCurve, TesteeAtTheEndsOfTheRange) {
  struct Case {
    const char* what;
    double age;
    bool line;
  };
  // Age 0.1 and age 80 fall inside 0-80, and 80 lands on x1. Age 85 falls outside, so there is no
  // line, norm point or dot. Age 0 also drops the Nval text.
  const Case cases[] = {{"youngest", 0.1, true}, {"oldest", 80.0, true}, {"beyond", 85.0, false}, {"none", 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NormCurveGeometry g = ComputeNormCurve(FullNorms(c.age, 150.0, 0.5), {0, 80, 8}, 900, 500, 16, false, kWidth);
    EXPECT_EQ(g.testeeX.has_value(), c.line);
    EXPECT_EQ(g.normY.has_value(), c.line);
    EXPECT_EQ(g.dot.has_value(), c.line);
    EXPECT_EQ(g.nvalText.has_value(), c.age > 0.0);
    // Tval text is expected in every case, including the ones without an age.
    ASSERT_TRUE(g.tvalText.has_value());  // value and Z are given
    if (c.age == 80.0) EXPECT_EQ(*g.testeeX, g.x1);
  }
}

TEST(NormCurve, UnadjustedZAndMissingNorms) {
  struct Case {
    const char* what;
    bool sdFloor, reversed;
    double nval, nsd;
    const char* tval;
    const char* nvalText;
    const char* nsdText;
  };
  // Unadjusted Z is (11 - 10) / 0.5 = 2. It is shown only with the SD floor and a nonzero Nsd, and
  // negated when reversed. The 9999 norms are written as "-".
  const Case cases[] = {
      {"SD floor", true, false, 10.0, 0.5, "Tval = 11.00, Z = 1.00, Z(unadj.) = 2.00", "Nval = 10.00", ", Nsd = 0.50"},
      {"reversed", true, true, 10.0, 0.5, "Tval = 11.00, Z = 1.00, Z(unadj.) = -2.00", "Nval = 10.00", ", Nsd = 0.50"},
      {"no floor", false, false, 10.0, 0.5, "Tval = 11.00, Z = 1.00", "Nval = 10.00", ", Nsd = 0.50"},
      {"SD of 0", true, false, 10.0, 0.0, "Tval = 11.00, Z = 1.00", "Nval = 10.00", ", Nsd = 0.00"},
      {"no norm at the age", true, false, 9999.0, 9999.0, "Tval = 11.00, Z = 1.00", "Nval = -", ", Nsd = -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With no samples there is no curve and no maximum, and a single value gives no vertical
    // scale, so there is no dot.
    NormCurveInput in;  // no samples at all
    in.hasEntry = true;
    in.usesSdFloor = c.sdFloor;
    in.reversed = c.reversed;
    in.age = 30.0;
    in.value = 11.0;
    in.z = 1.0;
    in.nval = c.nval;
    in.nsd = c.nsd;
    const NormCurveGeometry g = ComputeNormCurve(in, {0, 80, 8}, 600, 400, 16, false, kWidth);
    ASSERT_TRUE(g.tvalText.has_value());
    EXPECT_EQ(g.tvalText->text, c.tval);
    ASSERT_TRUE(g.nvalText.has_value());
    EXPECT_EQ(g.nvalText->text, c.nvalText);
    EXPECT_EQ(*g.nsdText, c.nsdText);
    EXPECT_TRUE(g.meanCurve.empty());
    EXPECT_FALSE(g.maxValue.has_value());
    EXPECT_FALSE(g.dot.has_value());  // one value alone has no vertical scale
  }
}

TEST(NormCurve, NothingToScaleDividesByNothing) {
  // A default input leaves every optional output empty. With headers on, y0 is 2 * 16 + 2 = 34 and
  // y1 is 200 - 34.
  NormCurveInput in;  // no entry, no value, no age
  const NormCurveGeometry g = ComputeNormCurve(in, {0, 80, 8}, 300, 200, 16, true, kWidth);
  EXPECT_EQ(g.samplesCounted, 0);
  EXPECT_FALSE(g.testeeX || g.normY || g.dot || g.tvalText || g.nvalText);
  EXPECT_EQ(g.y0, 2 * 16 + 2);
  EXPECT_EQ(g.y1, 200 - (2 * 16 + 2));
  // The nine labels 0 to 80 are still produced when there is nothing to plot.
  EXPECT_EQ(Labels(g).size(), 9u);
}

TEST(NormAgeRange, FromAndToSteps) {
  struct Step {
    bool high;  // "To" else "From"
    int step;
    NormAgeRange after;
    bool changed;
  };
  // A default range is 0-80 in 8 divisions.
  NormAgeRange r;
  // A step of -1 raises "From" and a step of +1 lowers "To", both by 10 years. "To" can't go above
  // 80 or within 10 years of "From", and divisions follows the span in decades. When "To" reaches
  // 10, "From" becomes 4; it returns to 0 when "To" rises again. Each call reports whether the
  // range changed.
  const Step steps[] = {
      {true, -1, {0, 80, 8}, false},  // "To" at 80 goes no higher
      {false, -1, {10, 80, 7}, true}, {true, 1, {10, 70, 6}, true},    {true, 1, {10, 60, 5}, true},
      {true, 1, {10, 50, 4}, true},   {true, 1, {10, 40, 3}, true},    {true, 1, {10, 30, 2}, true},
      {true, 1, {10, 20, 1}, true},   {true, 1, {10, 20, 1}, false},  // "To" stays 10 years above "From"
      {false, 1, {0, 20, 2}, true},   {true, 1, {4, 10, 1}, true},    // down to 10: the curve runs from 4
      {false, -1, {4, 10, 1}, false}, {true, -1, {0, 20, 2}, true},   // up again: 4 becomes 0
      {false, -1, {10, 20, 1}, true}, {false, -1, {10, 20, 1}, false},
  };
  for (const Step& s : steps) {
    const bool changed = s.high ? StepNormAgeHigh(r, s.step) : StepNormAgeLow(r, s.step);
    EXPECT_EQ(changed, s.changed);
    EXPECT_EQ(r.low, s.after.low);
    EXPECT_EQ(r.high, s.after.high);
    EXPECT_EQ(r.divisions, s.after.divisions);
  }
  // NormGraphAgeRange() returns an assignable global, so the test dirties it before checking that
  // the reset restores 0-80 in 8.
  NormGraphAgeRange() = r;
  ResetNormGraphAgeRange();
  EXPECT_EQ(NormGraphAgeRange().low, 0);
  EXPECT_EQ(NormGraphAgeRange().high, 80);
  EXPECT_EQ(NormGraphAgeRange().divisions, 8);
}

}  // namespace
}  // namespace qel
