/*
 * Checks the two-span rafter stage by stage against exact float results: ResolveBeam turns input
 * spans and stored loads into beam lengths, normal loads and the support moment, AnalyseSpans
 * finds each span's zero-slope roots and deflection, and GoverningSpan picks the span that
 * decides. The same values are then required of full runs through test::RunRecords, over a table
 * of span pairs that reach each root outcome. Equality is exact throughout, so any change in the
 * order of float operations shows. The last tests check that root slots start at zero and which
 * error kind each degenerate input raises.
 */
#include "core/two_span.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

// The default rafter through the stage functions, from the stored loads of
// the load assembly: spans 3 and 2 m, cos 30° = 0.866025448.
TEST(TwoSpan, DefaultRafter) {
  TRafterInput input;
  input.A = F32::Exact(3), input.B = F32::Exact(2);
  TLoadSet loads;
  loads.CosUgol = F32::Exact(0.866025448f);
  loads.qn = F32::Exact(180.93951416015625f);
  loads.qr = F32::Exact(276.17633056640625f);

  // The expected values equal A/cos and q·cos², e.g. 3/0.866025448 ≈ 3.4641016 and 180.93951·0.75
  // ≈ 135.70465, and M equals qr⊥·(L1³ + L2³)/(8·(L1 + L2)) ≈ 207.13226·53.886/46.188 ≈ 241.654.
  const TBeamLoads beam = ResolveBeam(input, loads);
  EXPECT_EQ(beam.L1.raw(), 3.4641016f);
  EXPECT_EQ(beam.L2.raw(), 2.3094010f);
  EXPECT_EQ(beam.qnPerp.raw(), 135.70465f);
  EXPECT_EQ(beam.qrPerp.raw(), 207.13226f);
  EXPECT_EQ(beam.M.raw(), 241.65430f);

  const TSpanAnalysis spans = AnalyseSpans(beam);
  // Mn is the same ratio applied to the normative load: 135.70465·1.16667 ≈ 158.322.
  EXPECT_EQ(spans.Mn.raw(), 158.32208f);
  EXPECT_EQ(spans.Cubic.raw(), -22.617441f);
  // Per span: the three roots, Root as the 1-based slot taken (A takes r3, B takes r2), and X
  // equal to that root.
  const struct {
    const TSpanResult& span;
    float L, Fs, C1, Quad, r1, r2, r3, X;
    int root;
    float EIy;
  } expected[] = {
      {spans.SpanA, 3.4641016f, 235.04735f, -143.64005f, 94.671852f, -1.0964916f, 3.7290959f, 1.5531853f,
       1.5531853f, 3, -137.76436f},
      {spans.SpanB, 2.3094010f, 156.69823f, -8.7054558f, 44.071377f, -0.40444791f, 1.8341423f, 0.51886272f,
       1.8341423f, 2, 10.685477f},
  };
  for (const auto& s : expected) {
    EXPECT_EQ(s.span.L.raw(), s.L);
    EXPECT_EQ(s.span.Fs.raw(), s.Fs);
    EXPECT_EQ(s.span.C1.raw(), s.C1);
    EXPECT_EQ(s.span.Quad.raw(), s.Quad);
    EXPECT_EQ(s.span.Roots[0].raw(), s.r1);
    EXPECT_EQ(s.span.Roots[1].raw(), s.r2);
    EXPECT_EQ(s.span.Roots[2].raw(), s.r3);
    EXPECT_EQ(s.span.X.raw(), s.X);
    EXPECT_EQ(s.span.Root, s.root);
    EXPECT_EQ(s.span.EIy.raw(), s.EIy);
  }

  // The span with the larger |EIy| governs, here |−137.76| over |10.69|, and SpanMm is its length
  // in millimetres, 3.4641016 m giving 3464.1015625.
  const TGoverningSpan governing = GoverningSpan(spans);
  EXPECT_EQ(governing.GovSpan, spanA);
  EXPECT_EQ(governing.EIy.raw(), -137.76436f);
  EXPECT_EQ(governing.SpanMm.raw(), 3464.1015625f);

  // A run keeps the same values in its records.
  const TBeamResult run = test::RunRecords(Defaults()).Beam;
  EXPECT_EQ(run.M.raw(), beam.M.raw());
  EXPECT_EQ(run.SpanB.EIy.raw(), spans.SpanB.EIy.raw());
  EXPECT_EQ(run.SpanMm.raw(), governing.SpanMm.raw());
}

// Equal magnitudes go to span A even with opposite signs; span B wins only when strictly larger,
// as −5.0000005 is, and then SpanMm follows its 2 m.
TEST(TwoSpan, TiesGoToSpanA) {
  TSpanAnalysis spans;
  spans.SpanA.EIy = F32::Exact(-5), spans.SpanA.L = F32::Exact(1);
  spans.SpanB.EIy = F32::Exact(5), spans.SpanB.L = F32::Exact(2);
  EXPECT_EQ(GoverningSpan(spans).GovSpan, spanA);
  spans.SpanB.EIy = F32::Exact(-5.0000005f);
  const TGoverningSpan b = GoverningSpan(spans);
  EXPECT_EQ(b.GovSpan, spanB);
  EXPECT_EQ(b.SpanMm.raw(), 2000.0f);
}

// One full run: its texts, the zero-slope point and EIy expected of each span, the span that
// governs and its length in mm.
struct SpanCase {
  const char* name;
  TInputTexts texts;
  bool givenLoads;
  float xA, eiyA, xB, eiyB;
  TSpanId governs;
  float spanMm;
  friend void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }
};

class SpanCases : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanCases, PointsOfZeroSlopeAndGoverningSpan) {
  const SpanCase& c = GetParam();
  const TBeamResult b = test::RunRecords(c.texts, c.givenLoads).Beam;
  EXPECT_EQ(b.SpanA.X.raw(), c.xA);
  EXPECT_EQ(b.SpanA.EIy.raw(), c.eiyA);
  EXPECT_EQ(b.SpanB.X.raw(), c.xB);
  EXPECT_EQ(b.SpanB.EIy.raw(), c.eiyB);
  EXPECT_EQ(b.GovSpan, c.governs);
  EXPECT_EQ(b.EIy.raw(), c.governs == spanA ? c.eiyA : c.eiyB);
  EXPECT_EQ(b.SpanMm.raw(), c.spanMm);
}

// Default texts with both spans replaced; the texts use the decimal comma, as in "2,5".
TInputTexts Spans(const char* a, const char* b) { return With(With(Defaults(), A, a), B, b); }

// The cases reach each root outcome: equal spans tie to A, span A with one, a double or no passing
// root (X and EIy stay 0), and a flat roof where cos is 1, so SpanMm is A = 3 m as 3000.
INSTANTIATE_TEST_SUITE_P(
    Table, SpanCases,
    testing::Values(
        SpanCase{"GivenLoads", Defaults(), true, 1.5531853f, -98.979851f, 1.8341423f, 7.6772161f, spanA, 3464.1016f},
        SpanCase{"EqualSpansTieToA", Spans("3", "3"), false, 1.4602407f, -105.83897f, 1.4602407f, -105.83897f, spanA,
                 3464.1016f},
        SpanCase{"OneRealRootInA", Spans("1", "3"), false, 0.69472098f, 10.518749f, 1.5531853f, -137.76436f, spanB,
                 3464.1016f},
        SpanCase{"LargestRootOfA", Spans("2", "2,5"), false, 2.0836432f, 2.2717981f, 1.2749717f, -62.077332f, spanB,
                 2886.7512f},
        SpanCase{"DoubleRootInA", Spans("1", "3,3312456"), false, 0.68790585f, 13.928110f, 1.7198162f, -206.75764f,
                 spanB, 3846.5911f},
        SpanCase{"NoRootPassesInA", Spans("1", "200"), false, 0, 0, 97.510239f, -2.1045202e9f, spanB, 230940.09f},
        SpanCase{"FlatRoof", With(Defaults(), Ugol, "0"), false, 1.3450980f, -95.410583f, 1.5884140f, 7.4003725f,
                 spanA, 3000}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

TEST(TwoSpan, GivenLoadsNormalLoadsAndMoments) {
  const TBeamResult b = test::RunRecords(Defaults(), true).Beam;
  // With given loads the numbers tie together: Mn/M = 113.75/175 = 0.65 = 97.5/150.
  EXPECT_EQ(b.qnPerp.raw(), 97.500008f);
  EXPECT_EQ(b.qrPerp.raw(), 150.00002f);
  EXPECT_EQ(b.M.raw(), 175.00002f);
  EXPECT_EQ(b.Mn.raw(), 113.75001f);
}

TEST(TwoSpan, EqualSpansKeepTheSupportRootOut) {
  const TBeamResult b = test::RunRecords(Spans("3", "3")).Beam;
  EXPECT_EQ(b.M.raw(), 310.69839f);
  // With equal spans the second root falls exactly on the span's end.
  EXPECT_EQ(b.SpanA.Roots[1].raw(), b.SpanA.L.raw());
  EXPECT_EQ(b.SpanA.Root, 3);  // x2 lies on the support; x3 is taken
  // A 1 m span beside 200 m leaves no root in span A, so Root is 0.
  EXPECT_EQ(test::RunRecords(Spans("1", "200")).Beam.SpanA.Root, 0);
}

TEST(TwoSpan, RootSlotsAreSharedAndStartAtZero) {
  // Span A of 1 m next to 2.3027756 m on a flat roof has Quad = 0 exactly:
  // the solve writes nothing and the slots keep their starting zeros.
  TRunRecords run;
  const auto texts = With(Spans("1", "2,3027756"), Ugol, "0");
  // The run may throw after the span stage; only the records written up to then matter.
  try {
    RunCalculation(texts, false, "2", U',', &run);
  } catch (const TCalcError&) {
  }
  // Reached at least stSpans means span A's fields were written before any error.
  ASSERT_GE(run.Reached, stSpans);
  EXPECT_EQ(run.Beam.SpanA.Quad.raw(), 0.0f);
  for (const F32& root : run.Beam.SpanA.Roots) EXPECT_EQ(root.raw(), 0.0f);
  EXPECT_EQ(run.Beam.SpanA.X.raw(), 0.0f);
}

TEST(TwoSpan, FaultsOfTheAnalysis) {
  const struct {
    TInputTexts texts;
    bool given;
    TCalcErrorKind kind;
  } cases[] = {
      {Spans("0", "2"), false, ceInvalidOp},          // 0/0 in span A's slope constant
      {Spans("2", "0"), false, ceInvalidOp},          // ... in span B's, after span A
      {With(Spans("0", "0"), StrB, "50,5"), false, ceInvalidOp},  // step 8, before the width text
      {With(Defaults(), qn, "0"), true, ceInvalidOp}, // normalisation 0/0
      {With(Defaults(), Ugol, "90"), false, ceOverflow},
      {Spans("1", "6000"), false, ceOverflow},
      {Spans("6000", "1"), false, ceOverflow},
  };
  // RunError records a failure when the run returns instead of throwing.
  for (const auto& c : cases) {
    const TCalcError e = test::RunError(c.texts, c.given);
    // The span texts go into the message to tell the cases apart.
    EXPECT_EQ(e.Kind, c.kind) << c.texts[A] << " " << c.texts[B] << " " << e.Message();
  }
}

}  // namespace
}  // namespace kivanor
