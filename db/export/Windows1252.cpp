/*
 * Converts UTF-8 text to Windows-1252 bytes. Each sequence is decoded to a code point from its
 * lead byte and its continuation bytes, and ToByte turns that code point into one byte, or into
 * '?' when the code page has none for it. Text that IsValidUtf8 rejects is returned as it is.
 */
#include "db/export/Windows1252.h"

#include <cstdint>

#include "common/TextEncoding.h"

namespace qel {

namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToByte(uint32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; any other code point is
  // looked up in kHigh, and its index plus 0x80 becomes the byte.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Utf8ToWindows1252(const std::string& text) {
  // Text that IsValidUtf8 rejects comes back unchanged, not converted.
  if (!IsValidUtf8(text)) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text yields one '?' and ends the loop.
    if (i + n > text.size()) {
      out += '?';
      break;
    }
    bool valid = true;
    for (size_t k = 1; k < n; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out += valid ? ToByte(cp) : '?';
    // After a bad continuation byte only the lead byte is skipped, so the next byte is read again
    // as a possible lead. For example, C3 A9 gives code point 0xE9 and so the byte 0xE9.
    i += valid ? n : 1;
  }
  return out;
}

}  // namespace qel
