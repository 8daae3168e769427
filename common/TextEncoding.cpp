/*
 * Converts text between UTF-8 and single-byte Windows-1252, and counts the characters a text
 * shows. IsValidUtf8 is the check the other functions share. TextAsUtf8 and ShownLength keep valid
 * UTF-8 as it is and otherwise take each byte as one Windows-1252 character. Utf8ToCp1252 converts
 * only text that passed the check, so it decodes without checking again. kHighBlock maps bytes
 * 0x80..0x9F in both directions, and AppendUtf8 encodes every value it is given here: a single
 * byte or a char16_t table entry.
 */
#include "common/TextEncoding.h"

#include <cstdint>
#include <iterator>

namespace qel {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page assigns none.
constexpr char16_t kHighBlock[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one code point as one to three UTF-8 bytes. Callers pass only a byte or a char16_t, so
// the four-byte form is never needed.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    uint32_t code;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above lead past
    // U+10FFFF. Those bytes, and stray continuation bytes, reach the rejection below.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The lead and all of its continuation bytes must lie before end. A lone trailing "\xC3"
    // leaves end - p = 1 with more = 1, so the text is rejected.
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // An overlong three- or four-byte form shows up as a code below that length's floor.
    // Surrogates D800..DFFF and codes past 10FFFF (lead F4 followed by 90 or more) are refused as
    // well.
    if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (more == 3 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    p += more + 1;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // Each input byte becomes one to three output bytes, so this is only a starting size that the
  // string may grow past.
  out.reserve(text.size() + text.size() / 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // A high byte with no assignment (a 0 entry) falls to the else branch and comes out as the
    // code point of the same value.
    if (c >= 0x80 && c <= 0x9F && kHighBlock[c - 0x80] != 0) {
      AppendUtf8(out, kHighBlock[c - 0x80]);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string TextAsUtf8(std::string_view text) { return IsValidUtf8(text) ? std::string(text) : Cp1252ToUtf8(text); }

std::string Utf8ToCp1252(std::string_view text) {
  if (!IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A well-formed sequence: its lead byte tells its length.
    const auto lead = static_cast<unsigned char>(text[i]);
    // Valid input guarantees that i sits on a lead byte, so a value below 0xE0 here means
    // 0xC2..0xDF.
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // 0x7F >> n keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For "é" (C3
    // A9), this gives 0x03, then (3 << 6) | 0x29 = 0xE9.
    uint32_t code = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    char byte = '?';
    // ASCII, 0xA0..0xFF, and the C1 controls at unassigned slots each become their own byte, so
    // 0xE9 becomes byte 0xE9.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF) || (code <= 0x9F && kHighBlock[code - 0x80] == 0)) {
      byte = static_cast<char>(code);
    } else {
      // Every other code point is searched for in kHighBlock. One that the table lacks, such as
      // U+0100, stays '?'.
      for (size_t b = 0; b < std::size(kHighBlock); ++b) {
        if (kHighBlock[b] == code) byte = static_cast<char>(0x80 + b);
      }
    }
    out += byte;
  }
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  // Counts each byte that is not of the form 10xxxxxx, which means each ASCII byte and each lead
  // byte.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Cp1252ToUtf8 turns each byte of invalid text into one code point, so the byte count is already
// the shown length.
size_t ShownLength(std::string_view text) { return IsValidUtf8(text) ? Utf8Length(text) : text.size(); }

}  // namespace qel
