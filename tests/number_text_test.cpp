#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace kivanor {
namespace {

struct FormatCase {
  Ext value;
  int places;
  const char* text;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.text; }
};

class FormatFixedCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedCases, WithAComma) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.places, U','), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatFixedCases,
    testing::Values(FormatCase{241.654296875L, 1, "241,7"}, FormatCase{1406.25L, 1, "1406,3"},
                    FormatCase{194.999992847442626953125L, 1, "195,0"}, FormatCase{-0.04L, 1, "0,0"},
                    FormatCase{-0.06L, 1, "-0,1"}, FormatCase{0.000225L, 1, "0,0"},
                    FormatCase{1234567.89L, 1, "1234568,0"}, FormatCase{0.125L, 2, "0,13"},
                    FormatCase{123456.78L, 2, "123456,80"}, FormatCase{12345678, 1, "1,234568E7"},
                    FormatCase{20000000, 1, "2E7"}, FormatCase{87457304, 1, "8,74573E7"},
                    FormatCase{0, 1, "0,0"}, FormatCase{-0.0L, 2, "0,00"}, FormatCase{0.05L, 1, "0,1"},
                    FormatCase{0.96L, 1, "1,0"}, FormatCase{9999999.96L, 1, "1E7"},
                    FormatCase{0.005L, 2, "0,01"}, FormatCase{0.0049L, 2, "0,00"}, FormatCase{-100, 2, "-100,00"},
                    FormatCase{42.4725949764251708984375L, 2, "42,47"}, FormatCase{1e-4000L, 1, "0,0"},
                    FormatCase{-1.5e300L, 1, "-1,5E300"}, FormatCase{17.32050781249999999931L, 1, "17,3"}));

TEST(NumberText, FormatFixedUsesTheSeparatorGiven) {
  EXPECT_EQ(FormatFixed(241.654296875L, 1, U'.'), "241.7");
  EXPECT_EQ(FormatFixed(12345678, 1, U'.'), "1.234568E7");
  EXPECT_EQ(FormatFixed(0, 2, U'٫'), "0٫00");
}

// The exact 128-bit route against the C library's printf over random
// magnitudes, inside and beyond the range the exact route covers.
TEST(NumberText, FirstDigitsAgreeWithTheCLibrary) {
  std::mt19937_64 random(12345);
  std::uniform_int_distribution<int> exponent(-200, 200);
  for (int i = 0; i < 200000; ++i) {
    const Ext magnitude = std::ldexp(static_cast<Ext>(random() | (1ull << 63)) / 0x1p63L, exponent(random));
    const TDecimal decimal = FirstDigits(magnitude);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.17Le", magnitude);
    std::string got = std::string(1, decimal.Digits[0]) + "." + std::string(decimal.Digits + 1, 17) + "e" +
                      (decimal.E - 1 < 0 ? "-" : "+") + (std::abs(decimal.E - 1) < 10 ? "0" : "") +
                      std::to_string(std::abs(decimal.E - 1));
    ASSERT_EQ(got, expected) << "magnitude " << static_cast<double>(magnitude);
  }
  // The ends of the extended range, subnormals included, take the same digits.
  for (Ext magnitude : {0x1p-16445L, 0x1p-16400L * 3, 0x1p-16382L, 0x1p-16382L * 0.75L, 1e4000L,
                        1.18973149535723176502e+4932L, 1e18L, 1e17L, 99999999999999999.5L, 0.1L}) {
    const TDecimal decimal = FirstDigits(magnitude);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.17Le", magnitude);
    EXPECT_EQ(std::string(decimal.Digits, 1) + std::string(decimal.Digits + 1, 17),
              std::string(expected, 1) + std::string(expected + 2, 17))
        << expected;
    EXPECT_EQ(decimal.E - 1, std::atoi(std::strchr(expected, 'e') + 1)) << expected;
  }
  // Exact ties at the 19th digit go to even.
  EXPECT_EQ(std::string(FirstDigits(0x1p-26L).Digits, 18), "149011611938476562");
}

TEST(NumberText, ExactTextIsTheShortestThatReadsBack) {
  EXPECT_EQ(ExactText(0.05f, U','), "0,05");
  EXPECT_EQ(ExactText(3464.1015625f, U','), "3464,1016");
  EXPECT_EQ(ExactText(-143.64005f, U'.'), "-143.64005");
  EXPECT_EQ(ExactText(1e6f, U'.'), "1000000");
  EXPECT_EQ(ExactText(70634088.f, U'.'), "70634088");
  EXPECT_EQ(ExactText(3.26794890e-7f, U','), "3,267949E-7");
  EXPECT_EQ(ExactText(-1.5e16f, U'.'), "-1.5E16");
  EXPECT_EQ(ExactText(1.5e-5f, U'.'), "0.000015");
  EXPECT_EQ(ExactText(1e20f, U'.'), "1E20");
  EXPECT_EQ(ExactText(0.0f, U'.'), "0");
  EXPECT_EQ(ExactText(12.f, U'٫'), "12");
  EXPECT_EQ(ExactText(1.5f, U'٫'), "1٫5");
  // Extended: the fewest digits that read back to the very value.
  const long double allowed = 0.005L * 3464.1015625L, capacity = 10.3999996185302734375L * 187.5L * 0.1L;
  EXPECT_EQ(std::strtold(ExactText(allowed, U'.').c_str(), nullptr), allowed);
  EXPECT_EQ(ExactText(capacity, U'.'), "194.99999284744262695");
  // The allowed deflection of the default rafter: 17.3205078125 reads back to
  // the very product, which lies just below it.
  EXPECT_EQ(ExactText(allowed, U','), "17,3205078125");
  // Constants in their own width: the double 3.141592, the extended 0.1.
  EXPECT_EQ(ExactText(3.141592, U','), "3,141592");
  EXPECT_EQ(ExactText(1.1, U'.'), "1.1");
  EXPECT_EQ(ExactText(0.1L, U'.'), "0.1");
  for (long double v : {1.0L / 3, 2.0L / 3, 1e-30L / 7, 12345678901234567890.0L})
    EXPECT_EQ(std::strtold(ExactText(v, U'.').c_str(), nullptr), v) << ExactText(v, U'.');
}


TEST(NumberText, ShortestAndExtendedTextsReadBack) {
  EXPECT_EQ(ShortestText(0.05f), "0.05");
  EXPECT_EQ(ShortestText(1e20f), "1e+20");
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(NAN), "");
  EXPECT_EQ(ExtendedText(0.005L * 3464.1015625L), "1.73205078124999999993e+01");
  for (long double v : {1.0L / 3, 1e-4000L, 1.18973149535723176502e+4932L, -2.5L})
    EXPECT_EQ(std::strtold(ExtendedText(v).c_str(), nullptr), v) << ExtendedText(v);
}

}  // namespace
}  // namespace kivanor
