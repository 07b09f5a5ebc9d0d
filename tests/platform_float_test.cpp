// The platform layer of the arithmetic: the x87 control word, the cosine and
// the decimal conversion must give the same bits on Linux and on Windows.
#include "core/platform_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

namespace kivanor {
namespace {

TEST(FloatControl, SetBeforeMainAndPerThread) {
  // Windows x64 starts every thread at 53-bit precision (0x027F); the core
  // sets 0x037F before main() runs.
  EXPECT_EQ(FloatControlWord(), kCalculationControlWord);
  // And the 64-bit significand is really in force: under 53 bits the sum
  // loses 2^-60.
  volatile long double one = 1, tiny = 0x1p-60L;
  EXPECT_EQ((one + tiny) - one, tiny);

  std::uint16_t threadWord = 0;
  long double threadDifference = 0;
  std::thread worker([&] {
    SetCalculationFloatControl();
    threadWord = FloatControlWord();
    volatile long double a = 1, b = 0x1p-60L;
    threadDifference = (a + b) - a;
  });
  worker.join();
  EXPECT_EQ(threadWord, kCalculationControlWord);
  EXPECT_EQ(threadDifference, 0x1p-60L);
}

// cos(x) correctly rounded to extended, from mpmath at 1000 bits. The last
// five are the slopes of 90, 6.6e16, 5e17, 1e17 and 5.15e17 degrees turned
// into radians as the load assembly does; 0x1.3583b3f65f082p+40 and
// 0x1.7f521cabffb58p+0 are two where glibc's cosl is one unit off in the
// last place.
struct TCosCase {
  double X;
  long double Cos;
};
constexpr TCosCase kCosCases[] = {
    {0x0p+0, 1.0L},
    {-0x1p-1000, 1.0L},
    {0x1p-33, 1.0L},
    {0x1p-1, 0xE0A94032DBEA7CEEp-64L},
    {0x1p+0, 0x8A51407DA8345C92p-64L},
    {0x1.921fb54442d18p-1, 0xB504F333F9DE6614p-64L},
    {0x1.921fb54442d18p+0, 0x8D313198A2E03707p-117L},
    {-0x1.921fb54442d18p+1, -1.0L},
    {0x1.921fb54442d18p+2, 1.0L},
    {0x1.ca3a0ce5a9d5p+49, 0x949BE4F825BCAB52p-65L},
    {0x1.fffffffffffffp+52, -0xFFF99FA2733E0D92p-64L},
    {0x1.3583b3f65f082p+40, -0xFFE956208FE93CD6p-67L},
    {0x1.7f521cabffb58p+0, 0x964A27306CFD06C7p-67L},
    {0x1.921fafc8b007ap+0, 0xAF72593C8D2DC29Bp-85L},
    {0x1.05ea655ad9f9ap+50, 0xD35C675294676661p-64L},
    {0x1.f00d636078873p+52, -0xD2968A491EF20358p-64L},
    {0x1.8cd782b3939f6p+50, -0xA863780260A61FD4p-65L},
    {0x1.feef131b5ae74p+52, 0xD3E9DB87870E1818p-69L},
};

TEST(AccurateCos, CorrectlyRoundedOnReferenceValues) {
  for (const TCosCase& c : kCosCases) {
    EXPECT_EQ(AccurateCos(c.X), c.Cos) << std::hexfloat << c.X;
    // What the core stores: the 32-bit float, the same with every C library.
    EXPECT_EQ(static_cast<float>(CosOfDouble(c.X)), static_cast<float>(c.Cos)) << std::hexfloat << c.X;
  }
}

TEST(AccurateCos, NoCosineBeyondTwoToThe53) {
  for (double x : {0x1p53, -0x1p53, 1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_TRUE(std::isnan(AccurateCos(x))) << x;
}

#if defined(__GLIBC__)
// glibc's cosl is within one unit in the last place; the stored float must
// never differ. Angles of every size up to 2^53 radians, slopes in degrees
// turned into radians as the load assembly does, and raw bit patterns.
TEST(AccurateCos, AgreesWithGlibcCosl) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> unit(1, 2), degrees(-1e18, 1e18);
  for (int i = 0; i < 200000; ++i) {
    double x;
    switch (i % 3) {
      case 0: x = std::ldexp(unit(random), static_cast<int>(random() % 80) - 27); break;
      case 1: x = static_cast<double>((3.141592L * static_cast<float>(degrees(random))) * (1.0L / 180.0L)); break;
      default: {
        const std::uint64_t bits = random();
        std::memcpy(&x, &bits, sizeof x);
      }
    }
    if (!(std::fabs(x) < 0x1p53)) continue;
    const long double mine = AccurateCos(x), glibc = std::cos(static_cast<long double>(x));
    ASSERT_LE(std::fabs(mine - glibc), std::fabs(std::nextafter(glibc, 2.0L) - glibc)) << std::hexfloat << x;
    ASSERT_EQ(static_cast<float>(mine), static_cast<float>(glibc)) << std::hexfloat << x;
  }
}
#endif

// arccos(x) correctly rounded to extended, from mpmath at 1000 bits: the
// ends, the neighbours of ±1 (where MinGW's acosl loses bits) and 0.99999999999.
struct TArcCosCase {
  double X;
  long double ArcCos;
};
constexpr TArcCosCase kArcCosCases[] = {
    {0x1p+0, 0.0L},
    {-0x1p+0, 0xC90FDAA22168C235p-62L},
    {0x0p+0, 0xC90FDAA22168C235p-63L},
    {0x1p-1, 0x860A91C16B9B2C23p-63L},
    {-0x1p-1, 0x860A91C16B9B2C23p-62L},
    {0x1.fffffffffffffp-1, 0x8000000000000055p-89L},
    {-0x1.fffffffffffffp-1, 0xC90FDA922168C235p-62L},
    {0x1.ffffffffea028p-1, 0x960F5B5FB74B8A01p-81L},
    {0x1.ffffffffffc7bp-1, 0xF0221FB519977376p-85L},
    {0x1p-60, 0xC90FDAA22168C22Dp-63L},
    {-0x1.6a09e667f3bcdp-1, 0x96CBE3F9990E92E3p-62L},
};

TEST(AccurateArcCos, CorrectlyRoundedOnReferenceValues) {
  for (const TArcCosCase& c : kArcCosCases) {
    EXPECT_EQ(AccurateArcCos(c.X), c.ArcCos) << std::hexfloat << c.X;
    EXPECT_EQ(static_cast<float>(ArcCosOfDouble(c.X)), static_cast<float>(c.ArcCos)) << std::hexfloat << c.X;
  }
  for (double x : {1.0000000000000002, -1.0000000000000002, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_TRUE(std::isnan(AccurateArcCos(x))) << x;
}

#if defined(__GLIBC__)
// Uniform in [-1, 1] and crowded towards both ends.
TEST(AccurateArcCos, AgreesWithGlibcAcosl) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 10000; ++i) {
    double x = unit(random);
    if (i % 2) x = std::copysign(1 - std::ldexp(std::fabs(x), -static_cast<int>(random() % 53)), x);
    const long double mine = AccurateArcCos(x), glibc = std::acos(static_cast<long double>(x));
    ASSERT_LE(std::fabs(mine - glibc), std::fabs(std::nextafter(glibc, 4.0L) - glibc)) << std::hexfloat << x;
    ASSERT_EQ(static_cast<float>(mine), static_cast<float>(glibc)) << std::hexfloat << x;
  }
}
#endif

// digits × 10^scale rounded to extended, from mpmath: ties at 2^64 + 1 and
// 2^64 + 3, the largest decades, overflow, a subnormal and underflow to zero.
struct TDecimalCase {
  const char* Digits;
  long long Scale;
  long double Value;
};
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr TDecimalCase kDecimalCases[] = {
    {"18446744073709551617", 0, 0x8000000000000000p1L},
    {"18446744073709551619", 0, 0x8000000000000002p1L},
    {"123456789012345678901234567890", -400, 0xE9BA35EB4E3886C4p-1296L},
    {"1", 4932, 0xD72CB2A95C7EF6CDp16320L},
    {"12", 4932, kInf},
    {"1", -5000, 0.0L},
    {"1", -4940, 0x663278E62p-16445L},
    {"7", -30, 0x8DFA13F872525CABp-160L},
    {"99999999999999999999", -28, 0xABCC77118461CEFDp-90L},
    {"0000000000000000000000000000001", 27, 0xCECB8F27F4200F3Ap26L},
};

TEST(DecimalToExtended, CorrectlyRounded) {
  for (const TDecimalCase& c : kDecimalCases)
    EXPECT_EQ(DecimalToExtended(c.Digits, c.Scale), c.Value) << c.Digits << "e" << c.Scale;
}

}  // namespace
}  // namespace kivanor
