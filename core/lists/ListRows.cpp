/*
 * Formats the list cells: the 1-based row number right-aligned in three places, plain decimal
 * numbers, and dates in the locale's form.
 */
#include "core/lists/ListRows.h"

#include <cstdio>

#include "core/text/DateTimeText.h"

namespace qel {

std::string RowNumberText(int row) {
  char text[16];
  // Row 0 gives "  1"; a number of more than three digits widens the text instead of being cut.
  std::snprintf(text, sizeof text, "%3d", row + 1);
  return text;
}

std::string NumberText(uint32_t value) { return std::to_string(value); }

std::string SignedText(int32_t value) { return std::to_string(value); }

std::string ListDateText(const QelDateTime& date) { return FormatDateTimeLocale(date); }

}  // namespace qel
