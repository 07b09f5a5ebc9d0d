/*
 * Tests the section check's functions one by one on the default 50 × 150 rafter, and checks that
 * CheckSection, which runs the same sub-steps in one call, matches the full run's records. Values
 * are compared as exact floats or long doubles, which fixes the order of operations in inertia,
 * deflection, modulus, stress, utilisation, reserve and capacity. Further tests cover the
 * size-class edges of the grade 1 table value, the in-use resistance of each table value, and the
 * integer modulus with its overflow limit. They also cover which faults end as a zero division,
 * and the stop when the modulus cannot be stored.
 */
#include "core/section.h"

#include <gtest/gtest.h>

#include <tuple>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

// The default rafter's check through the sub-steps, from the beam's values.
TEST(Section, SubStepsOfTheDefaultRafter) {
  // b·h³/12 = 50 · 150³ / 12 = 14 062 500 mm⁴, which is 1406.25 cm⁴.
  const F32 I = SectionInertia(50, 150);
  EXPECT_EQ(I.raw(), 1406.25f);
  // EIy and span are the default beam's values. The allowed deflection comes out at about span /
  // 200 (3464.1 / 200 ≈ 17.32), which is above f = 14.41.
  const TDeflectionCheck deflection = CheckDeflection(F32::Exact(-137.76436f), F32::Exact(3464.1015625f), I);
  EXPECT_EQ(deflection.f.raw(), 14.40673065185546875f);
  EXPECT_EQ(deflection.AllowedDeflection, 17.32050781249999999931L);
  const TResistance resistance = DesignResistance(50, 150, "2");
  EXPECT_EQ(resistance.SizeClass, scOther);
  EXPECT_EQ(resistance.fmdTable.raw(), 13.0f);
  // b·h²/6 = 50 · 22 500 / 6 = 187 500 mm³, which is 187.5 cm³. SectionModulusMm3 returns an
  // optional that is empty on overflow.
  const F32 W = SectionModulus(*SectionModulusMm3(50, 150));
  EXPECT_EQ(W.raw(), 187.5f);
  // 241.6543 / 187.5 × 10 ≈ 12.888.
  const F32 sigma = BendingStress(F32::Exact(241.65430f), W);
  EXPECT_EQ(sigma.raw(), 12.8882293701171875f);
  // The table value times 0.8: 13 × 0.8 gives 10.3999996 as a float.
  const F32 fmd = ResistanceInUse(resistance.fmdTable);
  EXPECT_EQ(fmd.raw(), 10.3999996185302734375f);
  // 12.888 / 10.4 ≈ 1.239, which is above 1, so strength fails.
  const F32 ratio = Utilisation(sigma, fmd);
  EXPECT_EQ(ratio.raw(), 1.23925292491912841796875f);
  // A failing section gets a reserve of -1. A passing one gets 1/ratio − 1, as in the 50 × 200
  // test: 1 / 0.7019 − 1 ≈ 0.4247.
  EXPECT_EQ(StrengthReserve(ratio, sigma, fmd).raw(), -1.0f);
  const TVerdicts verdicts = SectionVerdicts(sigma, fmd, W, deflection);
  EXPECT_FALSE(verdicts.StrengthOk);
  EXPECT_TRUE(verdicts.DeflectionOk);
  // fmd × W / 10 = 10.3999996 × 187.5 / 10 ≈ 195, the same capacity the report prints.
  EXPECT_EQ(verdicts.Capacity, 194.999992847442626953125L);
}

// With stress equal to resistance, the ratio is exactly 1 and the reserve 0, yet strength still
// fails: passing needs a ratio strictly below 1.
TEST(Section, StressEqualToTheResistanceFails) {
  const F32 fmd = ResistanceInUse(F32::Exact(13));
  const F32 ratio = Utilisation(fmd, fmd);
  EXPECT_EQ(ratio.raw(), 1.0f);
  EXPECT_EQ(StrengthReserve(ratio, fmd, fmd).raw(), 0.0f);
  EXPECT_FALSE(SectionVerdicts(fmd, fmd, F32::Exact(1), {}).StrengthOk);
}

// CheckSection in one call agrees with the run, which performs the same
// sub-steps one by one; a section too large is its own result.
TEST(Section, CheckSectionAgreesWithTheRun) {
  // The run's own records feed CheckSection, so any drift between the one-call path and the
  // step-by-step path shows as an exact mismatch.
  for (const auto& [b, h, sort] : {std::tuple{"50", "150", "2"}, {"150", "200", "1"}, {"120", "200", "3"}}) {
    const TRunRecords run = test::RunRecords(With(With(Defaults(), StrB, b), StrH, h), false, sort);
    const TSectionCheck check = CheckSection(run.Input, run.Beam, run.Section.I);
    ASSERT_FALSE(check.TooLarge);
    const TSectionResult& s = check.Section;
    EXPECT_EQ(s.f.raw(), run.Section.f.raw());
    EXPECT_EQ(s.SizeClass, run.Section.SizeClass);
    EXPECT_EQ(s.W.raw(), run.Section.W.raw());
    EXPECT_EQ(s.Reserve.raw(), run.Section.Reserve.raw());
    EXPECT_EQ(s.Capacity, run.Section.Capacity);
    EXPECT_EQ(s.StrengthOk, run.Section.StrengthOk);
  }
  TRafterInput input;
  // 1000 · 1466² exceeds the int32 range, so the modulus cannot be stored.
  input.StrBmm = 1000, input.StrHmm = 1466, input.Sort = "2";
  TBeamResult beam;
  beam.EIy = F32::Exact(-100), beam.SpanMm = F32::Exact(3000), beam.M = F32::Exact(200);
  const TSectionCheck large = CheckSection(input, beam, SectionInertia(1000, 1466));
  EXPECT_TRUE(large.TooLarge);
  // The table value is already set when the modulus overflows, and W stays 0.
  EXPECT_EQ(large.Section.fmdTable.raw(), 13.0f);  // steps 13 and 14 are done
  EXPECT_EQ(large.Section.W.raw(), 0.0f);
}

TEST(Section, DefaultRafterFailsInStrength) {
  const TSectionResult s = test::RunRecords(Defaults()).Section;
  EXPECT_EQ(s.I.raw(), 1406.25f);
  EXPECT_EQ(s.Wmm3, 187500);
  EXPECT_EQ(s.W.raw(), 187.5f);
  EXPECT_EQ(s.f.raw(), 14.40673065185546875f);
  EXPECT_EQ(s.SpanMm.raw(), 3464.1015625f);
  EXPECT_EQ(s.AllowedDeflection, 17.32050781249999999931L);
  EXPECT_EQ(s.SizeClass, scOther);
  EXPECT_EQ(s.fmdTable.raw(), 13.0f);
  EXPECT_EQ(s.fmd.raw(), 10.3999996185302734375f);
  EXPECT_EQ(s.Sigma.raw(), 12.8882293701171875f);
  EXPECT_EQ(s.Ratio.raw(), 1.23925292491912841796875f);
  EXPECT_EQ(s.Reserve.raw(), -1.0f);
  EXPECT_EQ(s.Capacity, 194.999992847442626953125L);
  EXPECT_FALSE(s.StrengthOk);
  EXPECT_TRUE(s.DeflectionOk);
}

TEST(Section, HigherRafterPassesBoth) {
  const TSectionResult s = test::RunRecords(With(Defaults(), StrH, "200")).Section;
  EXPECT_EQ(s.I.raw(), 3333.333251953125f);
  EXPECT_EQ(s.Wmm3, 333333);
  EXPECT_EQ(s.W.raw(), 333.3330078125f);
  EXPECT_EQ(s.f.raw(), 6.13601970672607421875f);
  EXPECT_EQ(s.Sigma.raw(), 7.29964923858642578125f);
  EXPECT_EQ(s.Ratio.raw(), 0.70188939571380615234375f);
  EXPECT_EQ(s.Reserve.raw(), 0.424725949764251708984375f);
  EXPECT_EQ(s.Capacity, 346.666315409354865550994873046875L);
  EXPECT_TRUE(s.StrengthOk);
  EXPECT_TRUE(s.DeflectionOk);
}

// The pairs lie one millimetre on either side of the width and height edges that switch the grade
// 1 table value between 14, 15 and 16.
TEST(Section, SizeClassesAtTheirEdges) {
  const struct {
    int b, h;
    float grade1;
  } cases[] = {{130, 110, 15}, {130, 109, 14}, {131, 130, 16}, {131, 129, 14},
               {120, 500, 15}, {120, 501, 14}, {140, 120, 14}, {110, 110, 15}, {109, 200, 14}};
  for (const auto& c : cases) {
    auto texts = With(With(Defaults(), StrB, std::to_string(c.b)), StrH, std::to_string(c.h));
    EXPECT_EQ(test::RunRecords(texts, false, "1").Section.fmdTable.raw(), c.grade1) << c.b << " x " << c.h;
  }
}

// Each expected value is a table value times 0.8, for example 16 × 0.8 = 12.8 and 8.5 = 10.625 ×
// 0.8 would not occur; the seven cases cover every table value the three grades reach.
TEST(Section, ResistanceInUseForEveryTableValue) {
  const struct {
    int b, h;
    const char* grade;
    float fmd;
  } cases[] = {{150, 200, "1", 12.80000019073486328125f}, {150, 200, "2", 12},
               {50, 150, "1", 11.19999980926513671875f},  {50, 150, "2", 10.3999996185302734375f},
               {150, 200, "3", 8.80000019073486328125f},  {120, 200, "3", 8},
               {50, 150, "3", 6.80000019073486328125f}};
  for (const auto& c : cases) {
    auto texts = With(With(Defaults(), StrB, std::to_string(c.b)), StrH, std::to_string(c.h));
    EXPECT_EQ(test::RunRecords(texts, false, c.grade).Section.fmd.raw(), c.fmd) << c.b << "x" << c.h << " " << c.grade;
  }
}

TEST(Section, ModulusDividesLast) {
  // The product is formed before dividing, and the division truncates toward zero. 50 · 200² / 6 =
  // 333 333, and −7 · 9 / 6 = −10. 1000 · 1465² = 2 146 225 000 still fits in int32, while 1000 ·
  // 1466² and −1000 · 1466² do not.
  EXPECT_EQ(SectionModulusMm3(50, 200), 333333);
  EXPECT_EQ(SectionModulusMm3(1000, 1465), 357704166);
  EXPECT_EQ(SectionModulusMm3(-7, 3), -10);
  EXPECT_FALSE(SectionModulusMm3(1000, 1466));
  EXPECT_FALSE(SectionModulusMm3(100000, 100000));
  EXPECT_FALSE(SectionModulusMm3(-1000, 1466));
}

TEST(Section, FaultsInTheirOrder) {
  const struct {
    const char* what;
    TInputTexts texts;
    bool given;
    const char* sort;
    TCalcErrorKind kind;
  } cases[] = {
      {"unknown grade 4", Defaults(), false, "4", ceZeroDivide},
      {"grade with a blank", Defaults(), false, " 2", ceZeroDivide},
      {"empty grade", Defaults(), false, "", ceZeroDivide},
      {"zero width", With(Defaults(), StrB, "0"), false, "2", ceZeroDivide},
      {"no modulus", With(With(Defaults(), StrB, "1"), StrH, "2"), false, "2", ceZeroDivide},
      {"zero design load", With(Defaults(), qr, "0"), true, "2", ceZeroDivide},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RunError(c.texts, c.given, c.sort).Kind, c.kind) << c.what;
}

TEST(Section, ZeroDesignLoadReachesTheReserve) {
  TRunRecords run;
  // With qr = 0 the moment, stress and ratio are all 0, and the fault comes in the reserve step
  // that follows.
  EXPECT_THROW(RunCalculation(With(Defaults(), qr, "0"), true, "2", U',', &run), TCalcError);
  EXPECT_EQ(run.Beam.M.raw(), 0.0f);
  EXPECT_EQ(run.Section.Sigma.raw(), 0.0f);
  EXPECT_EQ(run.Section.Ratio.raw(), 0.0f);
}

TEST(Section, TooLargeForTheModulusStopsAtTheHeight) {
  const auto texts = With(With(Defaults(), StrB, "1000"), StrH, "1466");
  const TCalcOutcome outcome = RunCalculation(texts, false, "2", U',');
  // The oversize section is a stop that names StrH, while 1465 mm, one millimetre less, reaches a
  // report.
  EXPECT_EQ(outcome.Kind, ocStop);
  EXPECT_EQ(outcome.Field, StrH);
  EXPECT_EQ(outcome.Message, kSectionTooLargeMessage);
  EXPECT_EQ(RunCalculation(With(texts, StrH, "1465"), false, "2", U',').Kind, ocReport);
}

}  // namespace
}  // namespace kivanor
