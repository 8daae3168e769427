// Texts that are not valid UTF-8 are read as Windows-1252, never dropped.
#include <gtest/gtest.h>

#include "common/TextEncoding.h"

namespace qel {

namespace {

// Each text as it is shown and the characters it shows (what it takes in a
// column padded with blanks): one per code point, a combining mark too.
TEST(TextEncoding, ValidUtf8StaysAndEverythingElseIsReadAsWindows1252) {
  struct Case {
    const char* name;
    std::string in;
    bool valid;
    std::string shown;
    size_t characters;
  };
  const Case cases[] = {
      {"ASCII", "Tapping", true, "Tapping", 7},
      {"UTF-8",
       "T\xC3\xA2"
       "che \xE2\x82\xAC \xF0\x9F\x99\x82",
       true,
       "T\xC3\xA2"
       "che \xE2\x82\xAC \xF0\x9F\x99\x82",
       9},
      {"Greek and Chinese", "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7 \xE7\x8E\x8B", true,
       "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7 \xE7\x8E\x8B", 6},
      {"combining mark", "e\xCC\x81", true, "e\xCC\x81", 2},
      {"Windows-1252 name",
       "T\xE2"
       "che",
       false,
       "T\xC3\xA2"
       "che",
       5},
      {"euro and quotes", "\x80 \x93x\x94", false, "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", 5},
      {"unassigned byte", "a\x81z", false, "a\xC2\x81z", 3},
      {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF", 2},
      {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC", 3},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", 4},
      {"cut short", "ab\xE2\x82", false, "ab\xC3\xA2\xE2\x80\x9A", 4},
      {"empty", "", true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.in), c.valid);
    EXPECT_EQ(TextAsUtf8(c.in), c.shown);
    EXPECT_TRUE(IsValidUtf8(TextAsUtf8(c.in)));
    EXPECT_EQ(Utf8Length(TextAsUtf8(c.in)), c.characters);
    EXPECT_EQ(ShownLength(c.in), c.characters);
  }
}

TEST(TextEncoding, EveryByteHasACharacter) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string shown = Cp1252ToUtf8(byte);
    EXPECT_FALSE(shown.empty()) << b;
    EXPECT_TRUE(IsValidUtf8(shown)) << b;
    EXPECT_EQ(Utf8ToCp1252(shown), byte) << b;
  }
}

// Into Windows-1252: each character the code page holds as its byte, any
// other as '?'; a text that is Windows-1252 already (not valid UTF-8) stays.
TEST(TextEncoding, Utf8IsWrittenAsWindows1252WithEveryLetterTheCodePageHolds) {
  EXPECT_EQ(Utf8ToCp1252("M\xC3\xBCller \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"), "M\xFCller \x80 \x93x\x94");
  EXPECT_EQ(Utf8ToCp1252("\xCE\x9D\xE7\x8E\x8B \xF0\x9F\x99\x82 \xC2\x80"), "?? ? ?");
  EXPECT_EQ(Utf8ToCp1252("M\xFCller"), "M\xFCller");
  EXPECT_EQ(Utf8ToCp1252(""), "");
}

}  // namespace

}  // namespace qel
