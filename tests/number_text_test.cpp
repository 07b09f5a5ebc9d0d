#include "core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// The float texts are std::to_chars's own, byte for byte; and nothing is
// written past the kShortestTextMax bytes the caller gives. Empty when all
// holds, else what differs.
std::string ShortestFloatMismatch(float value) {
  char expected[64];
  const char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
  char got[kShortestTextMax + 8];
  std::memset(got, '#', sizeof got);
  const char* gotEnd = WriteShortestText(got, value);
  const std::string_view library(expected, static_cast<std::size_t>(expectedEnd - expected));
  const std::string_view ours(got, static_cast<std::size_t>(gotEnd - got));
  if (ours == library && std::string_view(got + kShortestTextMax, 8) == "########") return "";
  char bits[16];
  std::snprintf(bits, sizeof bits, "0x%08x", std::bit_cast<std::uint32_t>(value));
  return std::string(bits) + ": " + std::string(ours) + ", std::to_chars " + std::string(library) +
         ", after the room " + std::string(got + kShortestTextMax, 8);
}

TEST(NumberText, ShortestFloatTextIsStdToCharsText) {
  // The forms: shortest digits, fixed unless scientific is shorter, whole
  // numbers exact, at least two exponent digits.
  EXPECT_EQ(ShortestText(70634088.f), "70634088");
  EXPECT_EQ(ShortestText(3.26794890e-7f), "3.267949e-07");
  EXPECT_EQ(ShortestText(-0.0f), "-0");
  EXPECT_EQ(ShortestText(12300000.f), "12300000");
  EXPECT_EQ(ShortestText(1.23e8f), "1.23e+08");
  EXPECT_EQ(ShortestText(0.00012f), "0.00012");
  EXPECT_EQ(ShortestText(1e-4f), "1e-04");
  char buffer[kShortestTextMax];
  for (float v : {INFINITY, -INFINITY, NAN}) EXPECT_EQ(WriteShortestText(buffer, v), buffer);

  std::vector<float> values = {0.0f, 0.05f, 1e20f, 3464.1015625f, 143.64005f, 0.1f, 1.0f / 3, 2.5e-5f};
  // The ends: the least and the greatest subnormal, the least normal, the
  // greatest float.
  for (std::uint32_t bits : {0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu})
    values.push_back(std::bit_cast<float>(bits));
  // Every power of two, where the gap below is half the gap above, and
  // every power of ten; with their neighbours.
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  for (int e = -45; e <= 38; ++e) values.push_back(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr));
  for (std::size_t i = 0, size = values.size(); i < size; ++i)
    values.insert(values.end(), {std::nextafter(values[i], 0.0f), std::nextafter(values[i], INFINITY)});
  // Whole numbers about 2^24, where floats stop holding every integer.
  for (int i = -40; i <= 40; ++i) values.push_back(static_cast<float>(16777216 + i));
  // A few digits times powers of ten from 10^-12 to 10^15: where fixed and
  // scientific come to the same length, fixed is chosen.
  for (float digits : {1.f, 5.f, 12.f, 123.f, 1234.f, 12345.f, 1234567.f})
    for (int e = -12; e <= 15; ++e) values.push_back(digits * std::pow(10.0f, static_cast<float>(e)));
  for (std::size_t i = 0, size = values.size(); i < size; ++i) values.push_back(-values[i]);
  for (float v : values) {
    if (!std::isfinite(v)) continue;  // the neighbour of the greatest float
    EXPECT_EQ(ShortestFloatMismatch(v), "");
  }
}

// Millions of bit patterns at random: any sign, exponent and fraction. The
// whole range is compared by tests/float_text_exhaustive, run by hand.
TEST(NumberText, ShortestFloatTextIsStdToCharsTextAtRandom) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 3000000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v)) {
      ASSERT_EQ(ShortestFloatMismatch(v), "");
    }
  }
}

struct ExtendedCase {
  Ext value;
  const char* text;
  friend void PrintTo(const ExtendedCase& c, std::ostream* os) { *os << c.text; }
};

class ExtendedTextCases : public testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedTextCases, TwentyOneDigitsRoundedToNearestEven) {
  const ExtendedCase& c = GetParam();
  EXPECT_EQ(ExtendedText(c.value), c.text);
}

// The texts are glibc's printf("%.20Le") of each value.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedTextCases,
    testing::Values(ExtendedCase{0.005L * 3464.1015625L, "1.73205078124999999993e+01"},
                    ExtendedCase{0.0L, "0.00000000000000000000e+00"},
                    ExtendedCase{-0.0L, "-0.00000000000000000000e+00"},
                    ExtendedCase{1.0L, "1.00000000000000000000e+00"},
                    ExtendedCase{0.1L, "1.00000000000000000001e-01"},
                    ExtendedCase{-2.5L, "-2.50000000000000000000e+00"},
                    // (2^63 + 1) / 16 and (2^63 + 3) / 16 end in a 5 just past
                    // the 21st digit: ties, to the even digit.
                    ExtendedCase{0x1.0000000000000002p59L, "5.76460752303423488062e+17"},
                    ExtendedCase{0x1.0000000000000006p59L, "5.76460752303423488188e+17"},
                    // Around the edges of the 128-bit route.
                    ExtendedCase{1e21L, "1.00000000000000000000e+21"},
                    ExtendedCase{0xd.8d726b7177a7fffp+66L, "9.99999999999999999936e+20"},
                    ExtendedCase{1e-7L, "9.99999999999999999985e-08"},
                    ExtendedCase{0x1p63L, "9.22337203685477580800e+18"},
                    ExtendedCase{0x1.fffffffffffffffep62L, "9.22337203685477580750e+18"},
                    ExtendedCase{std::numeric_limits<Ext>::max(), "1.18973149535723176502e+4932"},
                    ExtendedCase{std::numeric_limits<Ext>::min(), "3.36210314311209350626e-4932"},
                    ExtendedCase{std::numeric_limits<Ext>::denorm_min(), "3.64519953188247460253e-4951"},
                    ExtendedCase{INFINITY, "inf"}, ExtendedCase{-INFINITY, "-inf"}, ExtendedCase{NAN, "nan"}));

#if defined(__GLIBC__)
// The same text as glibc's printf, which std::to_chars uses for an extended
// value, over random values: every exponent, the usual range, ties (odd
// significands a few halvings from whole) and subnormals.
TEST(NumberText, ExtendedTextIsThePrintfText) {
  std::mt19937_64 random(20261213);
  const auto make = [](std::uint64_t m, int biasedExponent) {
    unsigned char bytes[sizeof(Ext)] = {};
    const auto e = static_cast<std::uint16_t>(biasedExponent);
    std::memcpy(bytes, &m, sizeof m);
    std::memcpy(bytes + 8, &e, sizeof e);
    Ext v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  };
  int mismatches = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::uint64_t m = random() | (std::uint64_t{1} << 63);
    Ext v;
    switch (i % 8) {
      case 0: v = make(m, 1 + static_cast<int>(random() % 0x7FFE)); break;
      case 1: v = make(random() >> 1 >> (random() % 63), 0); break;
      case 2: case 3: v = make(m | 1, 16383 + 62 - static_cast<int>(random() % 10)); break;
      default: v = make(m, 16383 - 40 + static_cast<int>(random() % 120)); break;
    }
    if (i % 16 == 0 && i % 8 != 0) v = -v;
    char expected[64];
    const auto end = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::scientific, 20).ptr;
    const std::string text = ExtendedText(v);
    if (text != std::string(expected, end) && ++mismatches <= 10)
      ADD_FAILURE() << std::string(expected, end) << " written as " << text;
  }
  EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
}  // namespace kivanor
