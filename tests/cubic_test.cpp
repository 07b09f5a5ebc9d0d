#include "core/cubic.h"

#include <gtest/gtest.h>

namespace kivanor {
namespace {

struct CubicCase {
  float a, b, c, d;
  float x1, x2, x3;
  friend void PrintTo(const CubicCase& c, std::ostream* os) { *os << c.a << " " << c.b << " " << c.c << " " << c.d; }
};

class CubicRoots : public testing::TestWithParam<CubicCase> {};

TEST_P(CubicRoots, MatchTheStoredFloats) {
  const CubicCase& k = GetParam();
  F32 x1, x2, x3;
  SolveCubic(F32::Exact(k.a), F32::Exact(k.b), F32::Exact(k.c), F32::Exact(k.d), x1, x2, x3);
  EXPECT_EQ(x1.raw(), k.x1);
  EXPECT_EQ(x2.raw(), k.x2);
  EXPECT_EQ(x3.raw(), k.x3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CubicRoots,
    testing::Values(
        // Span A and span B of the default rafter: three roots each.
        CubicCase{-22.617441f, 94.671852f, 0, -143.64005f, -1.0964916f, 3.7290959f, 1.5531853f},
        CubicCase{-22.617441f, 44.071377f, 0, -8.7054558f, -0.40444791f, 1.8341423f, 0.51886272f},
        // Equal spans: the largest root is the span itself.
        CubicCase{-22.617441f, 88.142754f, 0, -117.52367f, -1.0272279f, 3.4641016f, 1.4602407f},
        // Hyperbolic cosine form: one root.
        CubicCase{-22.617441f, -29.380917f, 0, 21.763641f, 0.69472098f, 0, 0},
        // Q3 and R2 round to the same float, R negative: the real cube root.
        CubicCase{-22.617441f, -46.676014f, 0, 29.450352f, 0.68790585f, -1.3758117f, -1.3758117f},
        // Smallest, largest, middle.
        CubicCase{1, -6, 11, -6, 1, 3, 2},
        // Double roots.
        CubicCase{1, 0, -3, 2, -2, 1, 1}, CubicCase{1, 3, 3, 1, -1, -1, -1},
        // Hyperbolic sine form: the base 2.7183 moves the root 1.
        CubicCase{1, 0, 3, -4, 1.0000072f, 0, 0}));

TEST(Cubic, QZeroWithNegativeSLeavesTheSlotsAlone) {
  F32 x1 = F32::Exact(7), x2 = F32::Exact(8), x3 = F32::Exact(9);
  SolveCubic(F32::Exact(1), F32::Exact(0), F32::Exact(0), F32::Exact(-8), x1, x2, x3);
  EXPECT_EQ(x1.raw(), 7.0f);
  EXPECT_EQ(x2.raw(), 8.0f);
  EXPECT_EQ(x3.raw(), 9.0f);
}

TEST(Cubic, ZeroLeadingCoefficientFaults) {
  F32 x1, x2, x3;
  try {
    SolveCubic(F32::Exact(0), F32::Exact(0), F32::Exact(0), F32::Exact(0), x1, x2, x3);
    ADD_FAILURE();
  } catch (const TCalcError& e) {
    EXPECT_EQ(e.Kind, ceInvalidOp);
    EXPECT_EQ(e.Message(), "Invalid floating point operation");
  }
  try {
    SolveCubic(F32::Exact(0), F32::Exact(1), F32::Exact(0), F32::Exact(0), x1, x2, x3);
    ADD_FAILURE();
  } catch (const TCalcError& e) {
    EXPECT_EQ(e.Kind, ceZeroDivide);
    EXPECT_EQ(e.Message(), "Floating point division by zero");
  }
}

TEST(Cubic, HugeQuadraticCoefficientOverflows) {
  F32 x1, x2, x3;
  try {
    SolveCubic(F32::Exact(1), F32::Exact(1e8f), F32::Exact(0), F32::Exact(1), x1, x2, x3);
    ADD_FAILURE();
  } catch (const TCalcError& e) {
    EXPECT_EQ(e.Kind, ceOverflow);
  }
}

}  // namespace
}  // namespace kivanor
