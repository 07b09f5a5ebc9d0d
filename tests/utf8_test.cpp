/*
 * Checks UTF-8 encoding, decoding and validation, and the error box's rule for adding a final full
 * stop.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include "core/calc_error.h"

namespace kivanor {
namespace {

TEST(Utf8, EncodeAndDecodeEveryLength) {
  // The values sit on each side of the 1/2, 2/3 and 3/4 byte length boundaries, plus the highest
  // code point.
  for (char32_t c : {U'.', U',', U'\x7F', U'\x80', U'٫', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
    const std::string bytes = EncodeUtf8(c);
    const auto decoded = DecodeUtf8(bytes, 0);
    ASSERT_TRUE(decoded) << static_cast<unsigned>(c);
    EXPECT_EQ(decoded->Code, c);
    EXPECT_EQ(decoded->Length, bytes.size());
    EXPECT_EQ(SingleCharacter(bytes), c);
  }
}

TEST(Utf8, MalformedSequencesAreNoCharacters) {
  const char* malformed[] = {
      "\xC0\xAE",          // overlong full stop
      "\xE0\x80\xAE",      // overlong, three bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xD9",              // cut short
      "\x80",              // a continuation byte alone
      "\xFF",
  };
  for (const char* text : malformed) {
    EXPECT_FALSE(SingleCharacter(text)) << text;
    EXPECT_FALSE(IsValidUtf8(text)) << text;
  }
  // Empty input and more than one character both give no single character.
  EXPECT_FALSE(SingleCharacter(""));
  EXPECT_FALSE(SingleCharacter("ab"));
  EXPECT_FALSE(SingleCharacter("\xD9\xAB."));
}

TEST(Utf8, ValidUtf8ReplacesEachBadByte) {
  // The literal is split so that the hex escape does not swallow "b". Each bad byte becomes its
  // own U+FFFD, so two bad bytes give two.
  EXPECT_EQ(ValidUtf8("a\xFF\xD9" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
  // A surrogate's three bytes give three replacement characters, not one.
  EXPECT_EQ(ValidUtf8("Пролет\xED\xA0\x80"), "Пролет\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // The length 3 is given explicitly so the embedded NUL is kept, and it must pass through
  // unchanged.
  EXPECT_EQ(ValidUtf8(std::string("1\0" "2", 3)), std::string("1\0" "2", 3));
}

TEST(CalcError, FullStopRuleOfTheErrorBox) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'1,5' is not a valid integer value", "'1,5' is not a valid integer value."},
      {"", ""},
      {"ends in a stop.", "ends in a stop."},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a minus -", "ends in a minus -"},
      {"ends in a slash /", "ends in a slash /."},
      {"ends in Cyrillic А", "ends in Cyrillic А."},
  };
  // A full stop is added unless the text is empty or already ends in a full stop, a blank or a
  // minus.
  for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
  EXPECT_STREQ(CalcErrorMessage(ceZeroDivide), "Floating point division by zero");
  EXPECT_STREQ(CalcErrorMessage(ceConvert), "");
  EXPECT_STREQ(CalcErrorKindName(ceInvalidOp), "ceInvalidOp");
}

}  // namespace
}  // namespace kivanor
