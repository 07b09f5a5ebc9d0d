#include "core/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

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

TEST(Report, FormatFixedUsesTheSeparatorGiven) {
  EXPECT_EQ(FormatFixed(241.654296875L, 1, U'.'), "241.7");
  EXPECT_EQ(FormatFixed(12345678, 1, U'.'), "1.234568E7");
  EXPECT_EQ(FormatFixed(0, 2, U'٫'), "0٫00");
}

// The exact 128-bit route against the C library's printf over random
// magnitudes, inside and beyond the range the exact route covers.
TEST(Report, FirstDigitsAgreeWithTheCLibrary) {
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
  // Exact ties at the 19th digit go to even.
  EXPECT_EQ(std::string(FirstDigits(0x1p-26L).Digits, 18), "149011611938476562");
}

using Lines = std::vector<TReportLine>;

TEST(Report, DefaultRafter) {
  const Lines expected = {
      {"Прочность не обеспечена.", clRed, true},
      {"По прогибам сечение проходит.", clGreen, true},
      {"", clWindowText, false},
      {"Максимальный момент 241,7 кг*м. Несущая способность 195,0 кг*м.", clRed, false},
      {"Максимальный прогиб 14,4 мм (пролет А). Допустимый прогиб 17,3 мм.", clWindowText, false},
      {"", clWindowText, false},
      {"Расчетные параметры.", clWindowText, true},
      {"Момент сопротивления сечения W = 187,5 см3.", clWindowText, false},
      {"Момент инерции сечения I = 1406,3 см4.", clWindowText, false},
      {"Расчетное сопротивление на изгиб fmd = 10,4 МПа.", clWindowText, false},
  };
  const TCalcOutcome outcome = RunCalculation(Defaults(), false, "2", U',');
  ASSERT_EQ(outcome.Kind, ocReport);
  EXPECT_EQ(outcome.Report.Lines, expected);
}

TEST(Report, BothChecksPass) {
  const Lines expected = {
      {"Прочность обеспечена.", clGreen, true},
      {"По прогибам сечение проходит.", clGreen, true},
      {"", clWindowText, false},
      {"Максимальный момент 243,3 кг*м. Несущая способность 346,7 кг*м. Запас 42,47%.", clWindowText, false},
      {"Максимальный прогиб 6,1 мм (пролет А). Допустимый прогиб 17,3 мм.", clWindowText, false},
      {"", clWindowText, false},
      {"Расчетные параметры.", clWindowText, true},
      {"Момент сопротивления сечения W = 333,3 см3.", clWindowText, false},
      {"Момент инерции сечения I = 3333,3 см4.", clWindowText, false},
      {"Расчетное сопротивление на изгиб fmd = 10,4 МПа.", clWindowText, false},
  };
  EXPECT_EQ(RunCalculation(With(Defaults(), StrH, "200"), false, "2", U',').Report.Lines, expected);
}

TEST(Report, BothChecksFail) {
  const Lines lines = RunCalculation(With(Defaults(), StrH, "100"), false, "2", U',').Report.Lines;
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], (TReportLine{"Прочность не обеспечена.", clRed, true}));
  EXPECT_EQ(lines[1], (TReportLine{"По прогибам сечение не проходит.", clRed, true}));
  EXPECT_EQ(lines[3], (TReportLine{"Максимальный момент 240,0 кг*м. Несущая способность 86,7 кг*м.", clRed, false}));
  EXPECT_EQ(lines[4],
            (TReportLine{"Максимальный прогиб 48,2 мм (пролет А). Допустимый прогиб 17,3 мм.", clRed, false}));
  EXPECT_EQ(lines[6], (TReportLine{"Расчетные параметры.", clWindowText, true}));
  EXPECT_EQ(lines[7], (TReportLine{"Момент сопротивления сечения W = 83,3 см3.", clWindowText, false}));
  EXPECT_EQ(lines[8], (TReportLine{"Момент инерции сечения I = 416,7 см4.", clWindowText, false}));
}

TEST(Report, SpanBGoverningIsLabelledWithCyrillicBe) {
  const Lines swapped = RunCalculation(With(With(Defaults(), A, "2"), B, "3"), false, "2", U',').Report.Lines;
  const Lines normal = RunCalculation(Defaults(), false, "2", U',').Report.Lines;
  EXPECT_EQ(swapped[4].Text, "Максимальный прогиб 14,4 мм (пролет Б). Допустимый прогиб 17,3 мм.");
  for (std::size_t i : {0u, 1u, 3u, 7u, 8u, 9u}) EXPECT_EQ(swapped[i], normal[i]);
}

TEST(Report, TinyRafterPrintsTheExponentForm) {
  const Lines lines =
      RunCalculation(With(With(Defaults(), StrB, "1"), StrH, "3"), false, "2", U',').Report.Lines;
  EXPECT_EQ(lines[3].Text, "Максимальный момент 236,7 кг*м. Несущая способность 0,0 кг*м.");
  EXPECT_EQ(lines[4].Text, "Максимальный прогиб 8,74573E7 мм (пролет А). Допустимый прогиб 17,3 мм.");
  EXPECT_EQ(lines[7].Text, "Момент сопротивления сечения W = 0,0 см3.");
  EXPECT_EQ(lines[8].Text, "Момент инерции сечения I = 0,0 см4.");
}

TEST(Report, AttributesBelongToTheNextLineOnly) {
  TReport report;
  report.SetBold();
  report.SetColour(clGreen);
  report.AppendLine("a");
  report.AppendLine("b");
  report.SetColour(clRed);
  report.Clear();
  report.AppendLine("c");
  EXPECT_EQ(report.Lines, (Lines{{"c", clWindowText, false}}));
}

}  // namespace
}  // namespace kivanor
