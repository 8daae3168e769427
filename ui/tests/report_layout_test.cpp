// The printed report's layout: cell text placement, header and footer
// texts, the printable area, pagination and the picture scale.
#include <gtest/gtest.h>

#include "ui/ReportLayout.h"

namespace qel {
namespace {

TEST(ReportLayout, CellTextPlacement) {
  // Read as left, top, right and bottom, the cell is 200 dots wide, so 40-wide text set right
  // starts at 300 - 40 = 260 and centred text starts at 100 + (200 - 40) / 2 = 180.
  const ReportRect cell{100, 50, 300, 80};
  const struct {
    const char* name;
    int width;
    unsigned vertical, horizontal;
    // Where the text's top-left corner is expected to land.
    int x, y;
  } cases[] = {
      {"left top", 40, kCellDrawText, kCellLeft, 100, 50},
      {"right", 40, kCellDrawText, kCellRight, 260, 50},
      {"centred", 40, kCellDrawText, kCellCentre, 180, 50},
      {"wider than the cell goes left", 250, kCellDrawText, kCellRight, 100, 50},
      {"one line down", 40, kCellDrawText | kCellLineDown, kCellLeft, 100, 70},
      {"half a line down", 40, kCellDrawText | kCellHalfLineDown, kCellLeft, 100, 60},
      {"other vertical bits stay at the top", 40, kCellDrawText | 0x1000, kCellLeft, 100, 50},
  };
  for (const auto& c : cases) {
    // The 20 is the text's line height: one line down moves y from 50 to 70 and half a line moves
    // it to 60. Text 250 wide does not fit the 200-wide cell, so it starts at the left edge even
    // when set right. A vertical bit other than the two line flags leaves y at the cell's top.
    const ReportPoint at = PlaceCellText(cell, c.width, 20, c.vertical, c.horizontal);
    // The case's name is printed with a failure so the failing row of the table can be told apart.
    EXPECT_EQ(at.x, c.x) << c.name;
    EXPECT_EQ(at.y, c.y) << c.name;
  }
}

// The page text is "current/total", the date is day.month.year with leading zeros and the time is
// on the 24-hour clock with seconds. A null date and time give empty strings rather than a
// formatted zero.
TEST(ReportLayout, HeaderAndFooterTexts) {
  EXPECT_EQ(ReportPageText(2, 7), "2/7");
  const QelDateTime printed = QelDateTime::FromDate(2024, 3, 9, 14, 5, 7);
  EXPECT_EQ(ReportDateText(printed), "09.03.2024");
  EXPECT_EQ(ReportTimeText(printed), "14:05:07");
  EXPECT_EQ(ReportDateText(QelDateTime::Null()), "");
  EXPECT_EQ(ReportTimeText(QelDateTime::Null()), "");
  EXPECT_EQ(ReportFooterText("Lines total", 12), "Lines total: 12");
}

TEST(ReportLayout, PrintableAreaInsideTheMargins) {
  // A4 at 72 dots per inch with 10 mm margins: 28 dots each side.
  const ReportRect area = PrintableArea(595, 842, 72, 72, 1000, 1000, 1000, 1000);
  // Ten millimetres is about 28.35 dots at 72 per inch, and the area's edges come out at 28 dots.
  EXPECT_EQ(area.left, 28);
  EXPECT_EQ(area.top, 28);
  EXPECT_EQ(area.right, 595 - 28);
  EXPECT_EQ(area.bottom, 842 - 28);
  // Margins of 200 mm on each side of a 100-dot page overlap, and the area is held at zero size.
  const ReportRect none = PrintableArea(100, 100, 72, 72, 20000, 20000, 20000, 20000);
  EXPECT_EQ(none.Width(), 0) << "margins wider than the page leave an empty area, not a negative one";
  EXPECT_EQ(none.Height(), 0);
}

// The page set-up's margins as typed, on A4 upright (210 x 297 mm): whole
// millimetres from 0 up, leaving room between opposite margins.
TEST(ReportLayout, PageMarginsAsTyped) {
  // The two messages the check can return, compared as text.
  constexpr const char* kNotWhole = "Each margin is a whole number of millimetres, 0 or more.";
  constexpr const char* kNoRoom = "The margins leave no room to print on the paper.";
  const struct {
    std::string typed[4];
    const char* problem;  // null: taken
    int left, top, right, bottom;
  } cases[] = {
      {{"0", "0", "0", "0"}, nullptr, 0, 0, 0, 0},
      {{" 25 ", "10", "15\t", "20"}, nullptr, 25, 10, 15, 20},
      {{"105", "148", "104", "148"}, nullptr, 105, 148, 104, 148},  // a millimetre either way
      {{"105", "10", "105", "10"}, kNoRoom},
      {{"10", "150", "10", "147"}, kNoRoom},
      {{"", "10", "10", "10"}, kNotWhole},
      {{"10", "abc", "10", "10"}, kNotWhole},
      {{"10", "10", "-5", "10"}, kNotWhole},
      {{"10", "10", "10", "12.5"}, kNotWhole},
      {{"1 0", "10", "10", "10"}, kNotWhole},
      {{"999999", "10", "10", "10"}, kNotWhole},
      {{"99999", "10", "10", "10"}, kNoRoom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed[0] + "|" + c.typed[1] + "|" + c.typed[2] + "|" + c.typed[3]);
    // The paper is 210 mm wide and 297 mm high, and the typed texts are read in the order left,
    // top, right, bottom. Opposite margins must add up to less than the paper's side: 105 + 104 =
    // 209 is taken, while 105 + 105 = 210 and 150 + 147 = 297 are refused. Space around a number
    // is ignored but space inside one is not. "999999" is refused as not whole, while "99999" is
    // read and then refused for leaving no room.
    const PageMarginsCheck check = CheckPageMargins(c.typed, 210, 297);
    // A taken set of margins reports an empty problem text.
    EXPECT_EQ(check.problem, c.problem ? c.problem : "");
    // The millimetres are checked only for margins that were taken.
    if (c.problem) continue;
    EXPECT_EQ(check.millimetres[0], c.left);
    EXPECT_EQ(check.millimetres[1], c.top);
    EXPECT_EQ(check.millimetres[2], c.right);
    EXPECT_EQ(check.millimetres[3], c.bottom);
  }
}

TEST(ReportLayout, Pagination) {
  EXPECT_EQ(ReportLinesPerPage(500, 10), 46);
  // At 30 dots the count would drop below one, and it is held at one.
  EXPECT_EQ(ReportLinesPerPage(30, 10), 1) << "a page holds at least one line";
  EXPECT_EQ(ReportLinesPerPage(500, 0), 1);
  // An empty report still takes one page, and the count rounds up, so 47 lines at 46 a page need 2
  // pages.
  EXPECT_EQ(ReportPageCount(0, 46), 1);
  EXPECT_EQ(ReportPageCount(46, 46), 1);
  EXPECT_EQ(ReportPageCount(47, 46), 2);
}

// The scale is the smaller of the area-to-picture ratios for width and height.
TEST(ReportLayout, PictureScaleIsWholeUnlessThePictureIsLarger) {
  // Here the ratios are 1000 / 400 = 2.5 and 1000 / 800 = 1.25, and the smaller one is cut down to
  // the whole number 1.
  EXPECT_DOUBLE_EQ(PictureScale(1000, 1000, 400, 800), 1.0) << "1.25 printed at the picture's own size";
  // The ratios are 2000 / 600 ≈ 3.33 and 3000 / 400 = 7.5, and the smaller one is cut down to 3.
  EXPECT_DOUBLE_EQ(PictureScale(2000, 3000, 600, 400), 3.0) << "3.33 by the width, 7.5 by the height";
  EXPECT_DOUBLE_EQ(PictureScale(1000, 1000, 1000, 500), 1.0);
  // The ratios are 300 / 400 = 0.75 and 1000 / 200 = 5. A scale below 1 is kept as it is, not made
  // whole.
  EXPECT_DOUBLE_EQ(PictureScale(300, 1000, 400, 200), 0.75) << "a picture larger than the area shrinks";
  // A zero size on either side gives a scale of 0.
  EXPECT_DOUBLE_EQ(PictureScale(1000, 1000, 0, 10), 0.0);
  EXPECT_DOUBLE_EQ(PictureScale(0, 1000, 10, 10), 0.0);
}

}  // namespace
}  // namespace qel
