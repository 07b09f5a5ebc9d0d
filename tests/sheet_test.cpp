// The calculation sheet's own values (reactions, shear forces, diagram
// extremes) against hand calculations, and its Markdown form.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sheet/markdown.h"
#include "sheet_numbers.h"
#include "sheet/sheet_from_run.h"

namespace {

using namespace kivanor;
using namespace kivanor::sheet;

// One scenario of the parameterised suite: field texts written with a decimal dot, laid over the
// default texts, and whether the run uses given loads instead of assembling them.
struct TSheetCase {
  const char* Name;
  std::vector<std::pair<TInputField, const char*>> Changes;
  bool GivenLoads;
};

// The order is relied on: the case-name test reads kCases[1] and kCases[3], and the Markdown test
// runs kCases[0].
const TSheetCase kCases[] = {
    {"defaults", {}, false},
    {"span B governs", {{A, "2"}, {B, "3.5"}}, false},
    {"given loads", {}, true},
    {"slope 0", {{Ugol, "0"}}, false},
};

// Builds a check on the default texts for a comma separator, so each change has its dots turned
// into commas first: {B, "3.5"} is stored as "3,5". Changes apply in order, so a repeated field
// keeps its last text.
TCheckResult RunCase(const TSheetCase& c) {
  TCheckCase check;
  check.Separator = U',';
  check.Texts = DefaultInputTexts(U',');
  for (const auto& [field, text] : c.Changes) {
    std::string t = text;
    for (char& ch : t)
      if (ch == '.') ch = ',';
    check.Texts[field] = t;
  }
  check.GivenLoads = c.GivenLoads;
  // Whatever End the run reaches is returned; the tests themselves assert that it is a report.
  return RunCheck(check);
}

// The numbers of a text, written with a decimal comma.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  // Each token the shared tokenizer finds, such as "-1,0964916", gets a dot in place of its comma
  // before std::stod reads it; a token stod cannot read throws out of the test.
  for (std::string s : kivanor_test::NumberTexts(text)) {
    for (char& ch : s)
      if (ch == ',') ch = '.';
    out.push_back(std::stod(s));
  }
  return out;
}

// A table cell must hold exactly one number; when it holds none the failure is recorded and NAN is
// returned, which then fails every EXPECT_NEAR instead of reading past the vector.
double Cell(const std::string& text) {
  const std::vector<double> n = Numbers(text);
  EXPECT_EQ(n.size(), 1u) << text;
  return n.empty() ? NAN : n[0];
}

// Returns the first block of the kind whose key starts with start: a table is keyed by its second
// header cell, a diagram by its title. rfind from position 0 matches only at the start, so "R,
// расч." finds a header that begins with it. Null when none matches; every table passed over must
// have at least two header cells.
const TBlock* FindBlock(const TSheet& sheet, TBlockKind kind, const std::string& start) {
  for (const TBlock& b : sheet.Blocks) {
    if (b.Kind != kind) continue;
    const std::string& key = kind == TBlockKind::Table ? b.Table.Header[1] : b.Diagram.Title;
    if (key.rfind(start, 0) == 0) return &b;
  }
  return nullptr;
}

// A value shown with two decimals, against the hand calculation.
constexpr double kShown = 0.005 + 1e-9;

// Lets gtest print a case by its name alone in failure messages.
void PrintTo(const TSheetCase& c, std::ostream* os) { *os << c.Name; }

class SheetValues : public testing::TestWithParam<TSheetCase> {};

TEST_P(SheetValues, ReactionsAndShearForcesEqualEquilibriumByHand) {
  const TCheckResult result = RunCase(GetParam());
  // Only a finished report has a sheet to read; ASSERT stops the test rather than reading empty
  // records.
  ASSERT_EQ(result.End, TCheckEnd::Report);
  const TBeamResult& b = result.Records.Beam;
  const TSheet sheet = BuildSheet(result, U',', {});
  const TBlock* table = FindBlock(sheet, TBlockKind::Table, "R, расч.");
  ASSERT_NE(table, nullptr);
  const auto& rows = table->Table.Rows;
  // Three rows for the three supports, then two rows whose cells must read the same: the total
  // load and the sum of the reactions.
  ASSERT_EQ(rows.size(), 5u);

  // Column 1 design (qr⊥, M), column 2 normative (qn⊥, Mn).
  for (int column : {1, 2}) {
    SCOPED_TRACE(column == 1 ? "design" : "normative");
    // Both columns go through the same equilibrium, switched between the design pair and the
    // normative pair.
    const long double q = column == 1 ? b.qrPerp.raw() : b.qnPerp.raw();
    const long double M = column == 1 ? b.M.raw() : b.Mn.raw();
    const long double L1 = b.L1.raw(), L2 = b.L2.raw();
    // Moments about the middle support of each span, where the hogging M acts.
    const long double r1 = (q * L1 * L1 / 2 - M) / L1;
    const long double r3 = (q * L2 * L2 / 2 - M) / L2;
    // Vertical equilibrium of the whole rafter.
    const long double r2 = q * (L1 + L2) - r1 - r3;
    // kShown is half a unit in the second decimal plus 1e-9, so a value correctly rounded to two
    // decimals passes and one rounded the wrong way fails.
    EXPECT_NEAR(Cell(rows[0][column]), static_cast<double>(r1), kShown);
    EXPECT_NEAR(Cell(rows[1][column]), static_cast<double>(r2), kShown);
    EXPECT_NEAR(Cell(rows[2][column]), static_cast<double>(r3), kShown);
    EXPECT_NEAR(Cell(rows[3][column]), static_cast<double>(q * (L1 + L2)), kShown);
    // Compared as text, so the two rows must be written identically, not just close.
    EXPECT_EQ(rows[3][column], rows[4][column]) << "the reactions add up to the load";
    // Shear forces: design in columns 3 and 4, normative in 5 and 6.
    const int left = column == 1 ? 3 : 5, right = left + 1;
    // Shear just right of the first support is r1; with the numbers above the middle support reads
    // r1 − q·L1 ≈ 289.00 − 717.53 ≈ −428.52 on its left and that plus r2 ≈ 343.8 on its right, and
    // the last support −r3 ≈ −134.54 on its left.
    EXPECT_NEAR(Cell(rows[0][right]), static_cast<double>(r1), kShown);
    EXPECT_NEAR(Cell(rows[1][left]), static_cast<double>(r1 - q * L1), kShown);
    EXPECT_NEAR(Cell(rows[1][right]), static_cast<double>(r1 - q * L1 + r2), kShown);
    EXPECT_NEAR(Cell(rows[2][left]), static_cast<double>(-r3), kShown);
    // No shear is shown outside the rafter, so the cell left of the first support and the one
    // right of the last stay empty.
    EXPECT_EQ(rows[0][left], "");
    EXPECT_EQ(rows[2][right], "");
  }
}

TEST_P(SheetValues, DiagramExtremesEqualSampledCurvesByHand) {
  const TCheckResult result = RunCase(GetParam());
  ASSERT_EQ(result.End, TCheckEnd::Report);
  const TBeamResult& b = result.Records.Beam;
  const TSheet sheet = BuildSheet(result, U',', {});
  const long double L1 = b.L1.raw(), L2 = b.L2.raw();
  // A grid of 200000 steps: for a 3.4641 m span the step is about 1.7e-5 m, well under the 1e-4
  // allowed for the mark positions.
  constexpr int kSamples = 200000;

  // Moments: the support moment, then the largest sagging moment of each span,
  // found by sampling R·x − q·x²/2 from each outer support.
  const TBlock* moment = FindBlock(sheet, TBlockKind::Diagram, "Изгибающие моменты");
  ASSERT_NE(moment, nullptr);
  const auto& marks = moment->Diagram.Marks;
  // The support moment first, then one mark per span in span order.
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_NEAR(Numbers(marks[0].Label)[0], b.M.raw(), kShown);
  const long double q = b.qrPerp.raw(), M = b.M.raw();
  // The same outer reactions as in the first test, design values only.
  const long double reaction[2] = {(q * L1 * L1 / 2 - M) / L1, (q * L2 * L2 / 2 - M) / L2};
  const long double length[2] = {L1, L2};
  for (int span = 0; span < 2; ++span) {
    // Starting at −INFINITY makes the sample at x = 0 the first best; the strict > below keeps the
    // first x of equal maxima.
    long double best = -INFINITY, at = 0;
    for (int i = 0; i <= kSamples; ++i) {
      const long double x = length[span] * i / kSamples;
      const long double m = reaction[span] * x - q * x * x / 2;
      if (m > best) best = m, at = x;
    }
    // Span B is sampled from its far end, so its position is turned into a distance from the first
    // support: with r3/q ≈ 0.6495 and L1 + L2 ≈ 5.7735 the mark sits near 5.124.
    const long double fromOne = span == 0 ? at : L1 + L2 - at;
    const std::vector<double> shown = Numbers(marks[1 + span].Label);
    ASSERT_EQ(shown.size(), 2u) << marks[1 + span].Label;
    EXPECT_NEAR(shown[0], static_cast<double>(best), kShown) << marks[1 + span].Label;
    // The shown position has two decimals and the sampled peak may sit up to a grid step off,
    // hence the extra 1e-4.
    EXPECT_NEAR(shown[1], static_cast<double>(fromOne), kShown + 1e-4) << marks[1 + span].Label;
    // The mark's X is unrounded, so only the sampling slack is allowed.
    EXPECT_NEAR(marks[1 + span].X, static_cast<double>(fromOne), 1e-4);
  }

  // Deflections: the largest of E·I·y(x) = Fs·x³/6 − q·x⁴/24 − Mn·x³/(6·L) + C1·x
  // of each span, in mm, downwards positive.
  const TBlock* deflection = FindBlock(sheet, TBlockKind::Diagram, "Прогибы");
  ASSERT_NE(deflection, nullptr);
  const auto& dmarks = deflection->Diagram.Marks;
  // One mark per span, with no support mark.
  ASSERT_EQ(dmarks.size(), 2u);
  const long double I = result.Records.Section.I.raw();
  for (int span = 0; span < 2; ++span) {
    const TSpanResult& s = span == 0 ? b.SpanA : b.SpanB;
    const long double L = s.L.raw(), qn = b.qnPerp.raw(), Mn = b.Mn.raw();
    // Starting at 0 and comparing magnitudes picks the largest deflection of either sign.
    long double best = 0, at = 0;
    // Only inner samples: both span ends are left out.
    for (int i = 1; i < kSamples; ++i) {
      const long double x = L * i / kSamples;
      const long double eiy = s.Fs.raw() * x * x * x / 6 - qn * x * x * x * x / 24 - Mn * x * x * x / (6 * L) +
                              s.C1.raw() * x;
      const long double mm = -eiy * 1e6L / (6800 * I);
      if (std::fabs(mm) > std::fabs(best)) best = mm, at = x;
    }
    const long double fromOne = span == 0 ? at : L1 + L2 - at;
    const std::vector<double> shown = Numbers(dmarks[span].Label);
    ASSERT_EQ(shown.size(), 2u) << dmarks[span].Label;
    EXPECT_NEAR(shown[0], static_cast<double>(best), kShown) << dmarks[span].Label;
    EXPECT_NEAR(shown[1], static_cast<double>(fromOne), kShown + 2e-3) << dmarks[span].Label;
  }
  // The diagram's limit line must be the section's allowed deflection.
  EXPECT_NEAR(deflection->Diagram.Limit, static_cast<double>(result.Records.Section.AllowedDeflection), 1e-9);
}

// Test names take each case name with spaces turned into underscores, so "span B governs" becomes
// span_B_governs; gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cases, SheetValues, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TSheetCase>& info) {
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// Guards the case table itself: case 1 must make span B govern, and case 3 must give a cosine of
// exactly 1.
TEST(SheetCases, SpanBGovernsAndSlopeZeroAreWhatTheirNamesSay) {
  EXPECT_EQ(RunCase(kCases[1]).Records.Beam.GovSpan, spanB);
  EXPECT_EQ(RunCase(kCases[3]).Records.Loads.CosUgol.raw(), 1.0f);
}

TEST(SheetReading, RoundsAsTheReportAndDropsTrailingZeros) {
  // Rounds to the given decimals and trims trailing zeros along with the separator: 50.0000007
  // gives "50", and −0.001 rounds to "0" with no minus sign; the separator argument picks the
  // character, as "1.6" shows.
  EXPECT_EQ(Reading(180.93951416015625L, 2, U','), "180,94");
  EXPECT_EQ(Reading(50.0000007L, 2, U','), "50");
  EXPECT_EQ(Reading(1.6L, 2, U'.'), "1.6");
  EXPECT_EQ(Reading(-0.001L, 2, U','), "0");
  EXPECT_EQ(Reading(-134.5449L, 2, U','), "-134,54");
}

TEST(SheetMarkdown, HoldsEveryTableCellAndFormulaAndEscapesTheUsersTexts) {
  const TCheckResult result = RunCase(kCases[0]);
  // The first header text carries Markdown's | and *, which must come out backslash-escaped.
  const TSheet sheet = BuildSheet(result, U',', {"Дом | *1*", "С-1", "Иванов", "13.12.2026"});
  const std::string md = SheetMarkdown(sheet);
  EXPECT_NE(md.find("Проект: Дом \\| \\*1\\*"), std::string::npos);
  // The text a reader sees, with the escapes taken out.
  std::string seen;
  // A backslash is skipped and the character after it kept as is, so "\|" reads "|"; a backslash
  // as the last character is kept.
  for (std::size_t i = 0; i < md.size(); ++i) {
    if (md[i] == '\\' && i + 1 < md.size()) ++i;
    seen += md[i];
  }
  for (const TBlock& b : sheet.Blocks) {
    if (b.Kind == TBlockKind::Formula) {
      EXPECT_NE(seen.find(b.Text), std::string::npos) << b.Text;
    }
    // Every table cell must appear between pipe separators, either plain or in bold.
    for (const auto& row : b.Table.Rows)
      for (const std::string& cell : row)
        EXPECT_TRUE(seen.find("| " + cell + " |") != std::string::npos ||
                    seen.find("| **" + cell + "** |") != std::string::npos)
            << cell;
    for (const std::string& line : b.Diagram.Description) EXPECT_NE(seen.find(line), std::string::npos) << line;
    for (const TReportLine& line : b.Report) EXPECT_NE(seen.find(line.Text), std::string::npos) << line.Text;
  }
  // With the default inputs the sheet carries the failed-strength line, and the Markdown keeps it
  // bold with its colour note in words.
  EXPECT_NE(md.find("**Прочность не обеспечена.** (красным)"), std::string::npos);
}

}  // namespace

namespace {

// The tokenizer's rules: a sign is taken only before a digit ("a-b" yields nothing), a dot is not
// a decimal mark ("-5.05" splits into "-5" and "05"), and an exponent joins only the digits
// directly before it, so a lone "E7" gives "7".
TEST(SheetNumbers, TheTestsTokenizerFindsSignedDecimalAndExponentForms) {
  EXPECT_EQ(kivanor_test::NumberTexts("x1 = -1,0964916; 3,2679489E-7 a-b, 12, 45-5.05 E7"),
            (std::vector<std::string>{"1", "-1,0964916", "3,2679489E-7", "12", "45", "-5", "05", "7"}));
}

}  // namespace
