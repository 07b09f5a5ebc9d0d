#include "core/loads.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

struct SlopeCase {
  const char* slope;
  float Mu, SnowCalc, CosUgol;
  double qn, qr;  // exact float values
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.slope; }
};

class LoadsBySlope : public testing::TestWithParam<SlopeCase> {};

// Default inputs at several slopes: values stored as floats.
TEST_P(LoadsBySlope, MatchTheStoredFloats) {
  const SlopeCase& c = GetParam();
  TInputTexts texts = With(Defaults(), Ugol, c.slope);
  TRafterInput input;
  input.Ugol = ConvertFloat(c.slope, U',');
  input.StrB = ConvertMm(texts[StrB], U',');
  input.StrH = ConvertMm(texts[StrH], U',');
  input.StrStep = ConvertMm(texts[StrStep], U',');
  input.ObrB = ConvertMm(texts[ObrB], U',');
  input.ObrH = ConvertMm(texts[ObrH], U',');
  input.ObrStep = ConvertMm(texts[ObrStep], U',');
  input.Pokr = ConvertFloat(texts[Pokr], U',');
  input.Snow = ConvertFloat(texts[Snow], U',');
  input.Yf = ConvertFloat(texts[Yf], U',');
  input.GivenLoads = false;
  const TLoadSet loads = AssembleLoads(input);
  EXPECT_EQ(loads.Mu.raw(), c.Mu);
  EXPECT_EQ(loads.SnowCalc.raw(), c.SnowCalc);
  EXPECT_EQ(loads.CosUgol.raw(), c.CosUgol);
  EXPECT_EQ(loads.qn.raw(), static_cast<float>(c.qn));
  EXPECT_EQ(loads.qr.raw(), static_cast<float>(c.qr));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadsBySlope,
    testing::Values(SlopeCase{"30", 0.857142866f, 150, 0.866025448f, 180.93951416015625, 276.17633056640625},
                    SlopeCase{"0", 1, 120, 1, 167.082855224609375, 255.7911529541015625},
                    SlopeCase{"20", 1, 150, 0.939692616f, 204.56427001953125, 315.02069091796875},
                    SlopeCase{"25", 1, 150, 0.906307817f, 205.4691162109375, 316.016021728515625},
                    SlopeCase{"60", 0, 120, 0.500000179f, 46.16570281982421875, 50.7822723388671875},
                    SlopeCase{"90", 0, 120, 3.26794890e-7f, 70634088, 77697496},
                    SlopeCase{"100", 0, 120, -0.173647821f, -132.9291534423828125, -146.222076416015625},
                    SlopeCase{"-30", 1, 120, 0.866025448f, 170.6537933349609375, 259.71917724609375}));

TEST(Loads, DefaultComponents) {
  const TLoadSet l = test::RunRecords(Defaults()).Loads;
  EXPECT_EQ(l.qnStr.raw(), 5.19615221f);
  EXPECT_EQ(l.qnObr.raw(), 7.60122919f);
  EXPECT_EQ(l.qnPokr.raw(), 13.8564062f);
  EXPECT_EQ(l.qnSnow.raw(), 154.285721f);
  EXPECT_EQ(l.qrStr.raw(), 5.71576738f);
  EXPECT_EQ(l.qrObr.raw(), 8.36135197f);
  EXPECT_EQ(l.qrPokr.raw(), 15.2420473f);
  EXPECT_EQ(l.qrSnow.raw(), 246.857162f);
}

TEST(Loads, SnowFactorAndIncreaseAtTheirEdges) {
  const struct {
    const char* slope;
    float Mu, SnowCalc;
  } cases[] = {{"25,01", 0.999714255f, 150}, {"19,99", 1, 120}, {"19,9999999", 1, 150}};
  for (const auto& c : cases) {
    const TLoadSet l = test::RunRecords(With(Defaults(), Ugol, c.slope)).Loads;
    EXPECT_EQ(l.Mu.raw(), c.Mu) << c.slope;
    EXPECT_EQ(l.SnowCalc.raw(), c.SnowCalc) << c.slope;
  }
  EXPECT_EQ(test::RunRecords(With(Defaults(), Ugol, "30,01")).Loads.SnowCalc.raw(), 120.0f);
}

TEST(Loads, GivenLoadsAreTakenAsTheyAre) {
  // Battens, roofing and snow texts play no part: make them unreadable.
  TInputTexts texts = Defaults();
  for (TInputField f : {ObrB, ObrH, ObrStep, Pokr, Snow, Yf}) texts[f] = "x";
  const TRunRecords run = test::RunRecords(texts, true);
  EXPECT_EQ(run.Loads.qn.raw(), 130.0f);
  EXPECT_EQ(run.Loads.qr.raw(), 200.0f);
  EXPECT_EQ(run.Input.qn.raw(), 130.0f);
  EXPECT_EQ(run.Input.qr.raw(), 200.0f);
  EXPECT_EQ(run.Loads.CosUgol.raw(), 0.866025448f);
}

TEST(Loads, FaultsOfTheAssembly) {
  auto error = test::RunError(With(Defaults(), ObrStep, "0"));
  EXPECT_EQ(error.Kind, ceZeroDivide);
  EXPECT_EQ(error.Message(), "Floating point division by zero");
  // The same text is never looked at with given loads.
  EXPECT_EQ(RunCalculation(With(Defaults(), ObrStep, "0"), true, "2", U',').Kind, ocReport);

  // The normative text is converted before the design text.
  error = test::RunError(With(With(Defaults(), qr, "abc"), qn, "xyz"), true);
  EXPECT_EQ(error.Message(), "'xyz' is not a valid floating point value");

  // Snow increased by 1.25 beyond the float range.
  error = test::RunError(With(Defaults(), Snow, "3e38"));
  EXPECT_EQ(error.Kind, ceOverflow);
}

TEST(Loads, AnAngleWithoutCosineEndsAsAnInvalidOperation) {
  // 1e18 degrees is beyond 2^53 radians: no cosine, and no report.
  const auto error = test::RunError(With(Defaults(), Ugol, "1e18"));
  EXPECT_EQ(error.Kind, ceInvalidOp);
  // An invalid width text still fails first, at its own conversion.
  const auto width = test::RunError(With(With(Defaults(), Ugol, "1e18"), StrB, "50,5"));
  EXPECT_EQ(width.Message(), "'50,5' is not a valid integer value");
}

}  // namespace
}  // namespace kivanor
