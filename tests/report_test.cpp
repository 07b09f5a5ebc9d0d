/*
 * Checks the report lines that RunCalculation produces. It covers the shared table of expected
 * reports under a comma and under a full stop, and confirms that no byte outside the separator
 * needs a JSON escape. It also checks how the governing span B is labelled, the exponent form that
 * a tiny section gets, and that Clear on a TReport drops both the lines and any colour or bold
 * still pending.
 */
#include "core/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/utf8.h"
#include "expected_reports.h"
#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

using Lines = std::vector<TReportLine>;

// The shared table of expected reports, with both separators.
TEST(Report, ExpectedReports) {
  // Each entry changes at most one field of the defaults, or none when Field is empty. The
  // defaults are built for the separator in use, so their decimal texts parse under it.
  for (const test::TExpectedReport& expected : test::ExpectedReports()) {
    for (TDecimalSeparator separator : {U',', U'.'}) {
      TInputTexts texts = Defaults(separator);
      if (expected.Field) texts[*expected.Field] = expected.Text;
      // The run has given loads off and grade "2", and reads and writes with the separator under
      // test.
      const TCalcOutcome outcome = RunCalculation(texts, false, "2", separator);
      // An ASSERT inside the loops ends the whole test at the first entry that does not reach a
      // report, because comparing its Lines would mean nothing.
      ASSERT_EQ(outcome.Kind, ocReport) << expected.Name;
      Lines lines;
      for (const test::TExpectedLine& line : expected.Lines)
        lines.push_back({test::WithSeparator(line.Text, separator), line.Colour, line.Bold});
      EXPECT_EQ(outcome.Report.Lines, lines) << expected.Name;
    }
  }
}

// A reader of the report (the checker's JSON) may pass its lines on unchecked
// when the separator needs no escape: every byte of a line is the program's
// own text or the separator's.
TEST(Report, LinesAreOwnTextAndTheSeparator) {
  for (const test::TExpectedReport& expected : test::ExpectedReports()) {
    // The separators cover one-, two-, three- and four-byte UTF-8 encodings, plus the quote and
    // backslash that JSON must escape.
    for (TDecimalSeparator separator : {U',', U'.', U'Ж', U'€', U'😀', U'"', U'\\'}) {
      TInputTexts texts = Defaults(separator);
      if (expected.Field) texts[*expected.Field] = expected.Text;
      const TReport report = RunCalculation(texts, false, "2", separator).Report;
      EXPECT_EQ(report.Separator, separator);
      const std::string encoded = EncodeUtf8(separator);
      for (const TReportLine& line : report.Lines) {
        EXPECT_TRUE(IsValidUtf8(line.Text)) << line.Text;
        std::string rest = line.Text;
        // Every occurrence of the separator's encoding is cut out first. This is why a separator
        // of '"' or '\\' does not fail the escape check below.
        for (std::size_t at; (at = rest.find(encoded)) != std::string::npos;) rest.erase(at, encoded.size());
        EXPECT_EQ(std::count_if(rest.begin(), rest.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }),
                  0)
            << line.Text;
      }
    }
  }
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
