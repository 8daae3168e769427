/*
 * Gives a header its new-model values, stamped with the current local date and time as locale
 * text.
 */
#include "core/model/ModelHeader.h"

#include <algorithm>

#include "core/text/DateTimeText.h"

namespace qel {

void CModelHeader::Reset() {
  m_version = kFormatVersion;
  m_release = kReleaseText;
  m_creation = FormatDateTimeLocale(CurrentLocalDateTime());
  m_taskCount = 0;
  std::fill(std::begin(m_reserved), std::end(m_reserved), uint8_t{0});
}

}  // namespace qel
