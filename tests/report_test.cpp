#include "core/report.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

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
