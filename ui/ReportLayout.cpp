/*
 * Geometry and text helpers for printed reports: placing text in a table cell, turning margins in
 * hundredths of a millimetre into a printable area in device pixels, checking typed margins,
 * paging lines and scaling a picture. None of these functions draws anything; callers pass in
 * measured widths, heights and resolutions.
 */
#include "ui/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/text/DateTimeText.h"

namespace qel {

namespace {
constexpr long kHundredthsMmPerInch = 2540;
}  // namespace

ReportPoint PlaceCellText(const ReportRect& cell, int textWidth, int lineHeight, unsigned verticalFlags,
                          unsigned horizontalFlags) {
  ReportPoint at{cell.left, cell.top};
  unsigned horizontal = horizontalFlags & kCellAlignMask;
  // A text wider than the cell is forced to the left, so it starts at the cell's edge; centred, a
  // 120-wide text in a 100-wide cell would start 10 left of the cell.
  if (textWidth > cell.Width()) horizontal = kCellLeft;
  if (horizontal == kCellRight) {
    at.x = cell.right - textWidth;
  } else if (horizontal == kCellCentre) {
    at.x = cell.left + (cell.Width() - textWidth) / 2;
  }
  // The flags move the text down by a whole line or a half line; e.g. a line height of 15 gives 7
  // for a half line, by integer division.
  const unsigned vertical = verticalFlags & kCellAlignMask;
  if (vertical == kCellLineDown) {
    at.y += lineHeight;
  } else if (vertical == kCellHalfLineDown) {
    at.y += lineHeight / 2;
  }
  return at;
}

std::string ReportPageText(int page, int pages) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", page, pages);
  return text;
}

std::string ReportDateText(const QelDateTime& printed) { return FormatDateDay(printed, true); }
std::string ReportTimeText(const QelDateTime& printed) { return FormatTimeOrEmpty(printed, true); }

std::string ReportFooterText(const std::string& totalLabel, int lineCount) {
  return totalLabel + ": " + std::to_string(lineCount);
}

ReportRect PrintableArea(int pageWidth, int pageHeight, int dpiX, int dpiY, int leftMargin, int topMargin,
                         int rightMargin, int bottomMargin) {
  ReportRect area;
  // The product is computed in long, e.g. 600 dpi and a margin of 1000 (10 mm) give 600*1000/2540
  // = 236 pixels, truncated.
  area.left = static_cast<int>(static_cast<long>(dpiX) * leftMargin / kHundredthsMmPerInch);
  area.top = static_cast<int>(static_cast<long>(dpiY) * topMargin / kHundredthsMmPerInch);
  area.right = pageWidth - static_cast<int>(static_cast<long>(dpiX) * rightMargin / kHundredthsMmPerInch);
  area.bottom = pageHeight - static_cast<int>(static_cast<long>(dpiY) * bottomMargin / kHundredthsMmPerInch);
  // Margins wider than the page collapse the area to zero width or height instead of a negative
  // one.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

PageMarginsCheck CheckPageMargins(const std::string (&typed)[4], int paperWidth, int paperLength) {
  // More digits than any paper's millimetres have is no margin.
  constexpr size_t kMaxDigits = 5;
  PageMarginsCheck check;
  // Each field has its blanks and tabs trimmed and must then be 1 to 5 digits; the first bad field
  // ends the check, and later fields are not parsed.
  for (int i = 0; i < 4; ++i) {
    const std::string& text = typed[i];
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    const std::string digits = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (digits.empty() || digits.size() > kMaxDigits || digits.find_first_not_of("0123456789") != std::string::npos) {
      check.problem = "Each margin is a whole number of millimetres, 0 or more.";
      return check;
    }
    check.millimetres[i] = std::stoi(digits);
  }
  const int* mm = check.millimetres;
  // The fields are read as left, top, right, bottom; e.g. margins of 10 and 200 on 210 mm paper
  // add up to 210, which leaves no room.
  if (mm[0] + mm[2] >= paperWidth || mm[1] + mm[3] >= paperLength) {
    check.problem = "The margins leave no room to print on the paper.";
  }
  return check;
}

int ReportLinesPerPage(int areaHeight, int lineHeight) {
  // Gives at least one line per page, even when the header and footer rows fill the whole area.
  if (lineHeight <= 0) return 1;
  return std::max(1, areaHeight / lineHeight - kReportHeaderRows - kReportFooterRows);
}

int ReportPageCount(int lines, int linesPerPage) {
  // Ceiling division, e.g. 45 lines at 20 per page give 3 pages; no lines still count as one page.
  if (lines <= 0 || linesPerPage <= 0) return 1;
  return (lines + linesPerPage - 1) / linesPerPage;
}

double PictureScale(int areaWidth, int areaHeight, int sourceWidth, int sourceHeight) {
  // A result of 0 means any of the sizes is empty. Otherwise, e.g., a fit of 2.7 prints at 2 and a
  // fit of 0.6 stays 0.6.
  if (sourceWidth <= 0 || sourceHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return 0.0;
  const double fit =
      std::min(static_cast<double>(areaWidth) / sourceWidth, static_cast<double>(areaHeight) / sourceHeight);
  // Whole multiples of the picture's pixels; a picture larger than the
  // area shrinks to fit it (a whole scale would print nothing).
  return fit >= 1.0 ? std::trunc(fit) : fit;
}

}  // namespace qel
