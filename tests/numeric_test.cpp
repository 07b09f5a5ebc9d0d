#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace kivanor {
namespace {

TCalcErrorKind KindOf(auto&& action) {
  try {
    action();
  } catch (const TCalcError& e) {
    return e.Kind;
  }
  ADD_FAILURE() << "no fault";
  return ceConvert;
}

TEST(Numeric, StoreRoundsOnceAndOverflowsOnlyPastTheLargestFloat) {
  const Ext largest = FLT_MAX;
  const Ext halfUlp = std::ldexp(Ext{1}, 103);
  // Just below the halfway point to 2^128: rounds down to the largest float.
  EXPECT_EQ(Store(largest + halfUlp - 1e20L).raw(), FLT_MAX);
  // The halfway point itself goes to even, which is 2^128: overflow.
  EXPECT_EQ(KindOf([&] { Store(largest + halfUlp); }), ceOverflow);
  EXPECT_EQ(KindOf([&] { Store(-largest - halfUlp); }), ceOverflow);
  // Tiny values become subnormal or zero without a fault.
  EXPECT_EQ(Store(1e-46L).raw(), 0.0f);
  EXPECT_EQ(Store(1e-45L).raw(), std::ldexp(1.0f, -149));
  // One rounding from extended, not two through double: 1 + 2^-24 + 2^-60
  // goes up as a float, but through a double it would round to the tie first.
  EXPECT_EQ(Store(1 + std::ldexp(Ext{1}, -24) + std::ldexp(Ext{1}, -60)).raw(), 1 + std::ldexp(1.0f, -23));
}

TEST(Numeric, DivisionFaults) {
  EXPECT_EQ(KindOf([] { Div(1, 0); }), ceZeroDivide);
  EXPECT_EQ(KindOf([] { Div(-1, -0.0L); }), ceZeroDivide);
  EXPECT_EQ(KindOf([] { Div(0, 0); }), ceInvalidOp);
  EXPECT_EQ(Div(6, 3), 2);
  // A non-number passes quietly, as the arithmetic itself does.
  EXPECT_TRUE(std::isnan(Div(NAN, 0)));
}

TEST(Numeric, ComparisonsWithANonNumberFault) {
  const Ext nan = NAN;
  EXPECT_EQ(KindOf([&] { Greater(nan, 0); }), ceInvalidOp);
  EXPECT_EQ(KindOf([&] { Less(0, nan); }), ceInvalidOp);
  EXPECT_EQ(KindOf([&] { Equal(nan, nan); }), ceInvalidOp);
  EXPECT_TRUE(GreaterEq(1, 1));
  EXPECT_FALSE(Less(1, 1));
}

TEST(Numeric, LibraryFunctionsTakeDoublesAndCheckTheirDomains) {
  // The argument is rounded to a double first: sqrt of (2 + 2^-60) is sqrt 2.
  EXPECT_EQ(Sqrt(2 + std::ldexp(Ext{1}, -60)), std::sqrt(Ext{2}));
  EXPECT_EQ(KindOf([] { Sqrt(-1); }), ceInvalidOp);
  EXPECT_EQ(KindOf([] { ArcCos(1.5L); }), ceInvalidOp);
  EXPECT_EQ(KindOf([] { Ln(-1); }), ceInvalidOp);
  EXPECT_EQ(KindOf([] { Ln(0); }), ceZeroDivide);
  EXPECT_TRUE(std::isnan(Cos(0x1p53L)));
  EXPECT_FALSE(std::isnan(Cos(0x1p52L)));
  EXPECT_EQ(Power(3, 3), 27);
  EXPECT_EQ(Power(0, 1.0 / 3.0), 0);
  EXPECT_EQ(Power(8, 0), 1);
  EXPECT_EQ(Power(2.7183, 1), std::exp(std::log(Ext{2.7183})));
}

}  // namespace
}  // namespace kivanor
