#include "core/loads.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

// The stored inputs of the main window's defaults (sizes in metres): the
// floats nearest to the values typed.
TRafterInput DefaultInput(float ugol) {
  TRafterInput in;
  in.A = F32::Exact(3), in.B = F32::Exact(2), in.Ugol = F32::Exact(ugol);
  in.StrB = F32::Exact(0.05f), in.StrH = F32::Exact(0.15f), in.StrStep = F32::Exact(1.2f);
  in.ObrB = F32::Exact(0.1f), in.ObrH = F32::Exact(0.032f), in.ObrStep = F32::Exact(0.35f);
  in.Pokr = F32::Exact(10), in.Snow = F32::Exact(120), in.Yf = F32::Exact(1.6f);
  return in;
}

struct SlopeCase {
  float slope;
  float Mu, SnowCalc, CosUgol;
  double qn, qr;  // exact float values
  TSnowShape shape;
  bool increased;
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.slope; }
};

class LoadsBySlope : public testing::TestWithParam<SlopeCase> {};

// Default inputs at several slopes, through the stage functions: the stored
// floats and the branches taken.
TEST_P(LoadsBySlope, MatchTheStoredFloats) {
  const SlopeCase& c = GetParam();
  const TRafterInput input = DefaultInput(c.slope);
  const TSnowLoad snow = SnowOnRoof(input.Ugol, input.Snow);
  EXPECT_EQ(snow.Mu.raw(), c.Mu);
  EXPECT_EQ(snow.SnowCalc.raw(), c.SnowCalc);
  EXPECT_EQ(snow.Shape, c.shape);
  EXPECT_EQ(snow.Increased, c.increased);
  const F32 cos = SlopeCosine(input.Ugol);
  EXPECT_EQ(cos.raw(), c.CosUgol);
  const TLineLoad normative = NormativeLoad(input, snow, cos);
  EXPECT_EQ(normative.Total.raw(), static_cast<float>(c.qn));
  EXPECT_EQ(DesignLoad(normative, input.Yf).Total.raw(), static_cast<float>(c.qr));

  // The whole stage gives the same.
  const TLoadSet loads = AssembleLoads(input);
  EXPECT_EQ(loads.qn.raw(), static_cast<float>(c.qn));
  EXPECT_EQ(loads.qr.raw(), static_cast<float>(c.qr));
  EXPECT_EQ(loads.SnowShape, c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadsBySlope,
    testing::Values(
        SlopeCase{30, 0.857142866f, 150, 0.866025448f, 180.93951416015625, 276.17633056640625, ssFalling, true},
        SlopeCase{0, 1, 120, 1, 167.082855224609375, 255.7911529541015625, ssFull, false},
        SlopeCase{20, 1, 150, 0.939692616f, 204.56427001953125, 315.02069091796875, ssFull, true},
        SlopeCase{25, 1, 150, 0.906307817f, 205.4691162109375, 316.016021728515625, ssFull, true},
        SlopeCase{60, 0, 120, 0.500000179f, 46.16570281982421875, 50.7822723388671875, ssNone, false},
        SlopeCase{90, 0, 120, 3.26794890e-7f, 70634088, 77697496, ssNone, false},
        SlopeCase{100, 0, 120, -0.173647821f, -132.9291534423828125, -146.222076416015625, ssNone, false},
        SlopeCase{-30, 1, 120, 0.866025448f, 170.6537933349609375, 259.71917724609375, ssFull, false}));

TEST(Loads, StageFaults) {
  TRafterInput input = DefaultInput(30);
  input.ObrStep = F32::Exact(0);
  const TSnowLoad snow = SnowOnRoof(input.Ugol, input.Snow);
  try {
    NormativeLoad(input, snow, SlopeCosine(input.Ugol));
    ADD_FAILURE() << "no fault for a zero batten spacing";
  } catch (const TCalcError& e) {
    EXPECT_EQ(e.Kind, ceZeroDivide);
  }
  // The increase by 1.25 leaves the float range; without it the snow passes.
  EXPECT_THROW(SnowOnRoof(F32::Exact(25), F32::Exact(3e38f)), TCalcError);
  EXPECT_EQ(SnowOnRoof(F32::Exact(31), F32::Exact(3e38f)).SnowCalc.raw(), 3e38f);
}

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

// Through whole runs: the slope as typed is rounded to a float first.
TEST(Loads, SnowFactorAndIncreaseAtTheirEdges) {
  const struct {
    const char* slope;
    float Mu, SnowCalc;
    TSnowShape shape;
    bool increased;
  } cases[] = {{"25,01", 0.999714255f, 150, ssFalling, true},
               {"19,99", 1, 120, ssFull, false},
               {"19,9999999", 1, 150, ssFull, true},
               {"60", 0, 120, ssNone, false}};
  for (const auto& c : cases) {
    const TLoadSet l = test::RunRecords(With(Defaults(), Ugol, c.slope)).Loads;
    EXPECT_EQ(l.Mu.raw(), c.Mu) << c.slope;
    EXPECT_EQ(l.SnowCalc.raw(), c.SnowCalc) << c.slope;
    EXPECT_EQ(l.SnowShape, c.shape) << c.slope;
    EXPECT_EQ(l.SnowIncreased, c.increased) << c.slope;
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
