#include "core/platform_float.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace kivanor {

void SetCalculationFloatControl() {
#if defined(__x86_64__) || defined(__i386__)
  const std::uint16_t word = kCalculationControlWord;
  __asm__ volatile("fldcw %0" : : "m"(word));
#endif
}

std::uint16_t FloatControlWord() {
  std::uint16_t word = 0;
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("fnstcw %0" : "=m"(word));
#endif
  return word;
}

namespace {

// Before main() of every program that links the core (CosOfDouble pulls this
// unit in through numeric.cpp).
const bool kControlWordSet = (SetCalculationFloatControl(), true);

__extension__ typedef unsigned __int128 U128;

// A signed fixed-point number: 64 integer bits and 320 fraction bits, limb 5
// the integer part, limb 0 the lowest fraction bits.
constexpr int kLimbs = 6;
constexpr int kFractionBits = 320;
struct TFixed {
  bool Negative = false;
  std::array<std::uint64_t, kLimbs> Limb{};
};

bool IsZero(const TFixed& a) {
  for (std::uint64_t l : a.Limb)
    if (l) return false;
  return true;
}

int CompareMagnitude(const TFixed& a, const TFixed& b) {
  for (int i = kLimbs - 1; i >= 0; --i)
    if (a.Limb[i] != b.Limb[i]) return a.Limb[i] < b.Limb[i] ? -1 : 1;
  return 0;
}

// |a| + |b|; the caller keeps the sum below 2^64.
TFixed AddMagnitude(const TFixed& a, const TFixed& b) {
  TFixed r;
  std::uint64_t carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const U128 s = static_cast<U128>(a.Limb[i]) + b.Limb[i] + carry;
    r.Limb[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
  return r;
}

// |a| - |b| for |a| >= |b|.
TFixed SubtractMagnitude(const TFixed& a, const TFixed& b) {
  TFixed r;
  std::uint64_t borrow = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const std::uint64_t d = a.Limb[i] - b.Limb[i];
    const std::uint64_t d2 = d - borrow;
    borrow = (a.Limb[i] < b.Limb[i]) || (d < borrow) ? 1 : 0;
    r.Limb[i] = d2;
  }
  return r;
}

TFixed Add(const TFixed& a, const TFixed& b) {
  if (a.Negative == b.Negative) {
    TFixed r = AddMagnitude(a, b);
    r.Negative = a.Negative;
    return r;
  }
  if (CompareMagnitude(a, b) >= 0) {
    TFixed r = SubtractMagnitude(a, b);
    r.Negative = a.Negative;
    return r;
  }
  TFixed r = SubtractMagnitude(b, a);
  r.Negative = b.Negative;
  return r;
}

TFixed Negated(TFixed a) {
  a.Negative = !a.Negative;
  return a;
}

// a × b, the fraction cut after 320 bits; the caller keeps the product
// below 2^64.
TFixed Multiply(const TFixed& a, const TFixed& b) {
  std::array<std::uint64_t, 2 * kLimbs> p{};
  for (int i = 0; i < kLimbs; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      const U128 t = static_cast<U128>(a.Limb[i]) * b.Limb[j] + p[i + j] + carry;
      p[i + j] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    p[i + kLimbs] = carry;
  }
  TFixed r;
  for (int i = 0; i < kLimbs; ++i) r.Limb[i] = p[i + kFractionBits / 64];
  r.Negative = a.Negative != b.Negative;
  return r;
}

TFixed DivideBy(const TFixed& a, std::uint64_t divisor) {
  TFixed r;
  U128 remainder = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    const U128 current = (remainder << 64) | a.Limb[i];
    r.Limb[i] = static_cast<std::uint64_t>(current / divisor);
    remainder = current % divisor;
  }
  r.Negative = a.Negative;
  return r;
}

// 2/π and π/2, rounded down to 320 fraction bits.
constexpr TFixed kTwoOverPi{false,
                            {0xB7246E3A424DD2E0ULL, 0xFE5163ABDEBBC561ULL, 0xDB6295993C439041ULL,
                             0xFC2757D1F534DDC0ULL, 0xA2F9836E4E441529ULL, 0x0000000000000000ULL}};
constexpr TFixed kHalfPi{false,
                         {0xA29410F31C6809BBULL, 0x04177D4C76273644ULL, 0x52049C1114CF98E8ULL,
                          0x898CC51701B839A2ULL, 0x921FB54442D18469ULL, 0x0000000000000001ULL}};

constexpr TFixed One() {
  TFixed one;
  one.Limb[kLimbs - 1] = 1;
  return one;
}

// |x| exactly, for |x| < 2^53; bits below 2^-320 (x below about 2^-268) are
// cut, which no cosine notices.
TFixed FromDouble(double x) {
  TFixed r;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &exponent);
  // |x| = mantissa × 2^(exponent - 53), the mantissa a 53-bit whole number.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53 + kFractionBits;  // bit position of the mantissa's lowest bit
  for (int bit = 0; bit < 53; ++bit) {
    if (!((mantissa >> bit) & 1)) continue;
    const int position = shift + bit;
    if (position < 0) continue;
    r.Limb[static_cast<std::size_t>(position / 64)] |= std::uint64_t{1} << (position % 64);
  }
  return r;
}

// The fixed-point value rounded to nearest extended (ties to even), built
// from its bits directly so that no x87 precision setting can touch it.
long double ToExtended(const TFixed& a) {
  int top = -1;
  for (int i = kLimbs - 1; i >= 0 && top < 0; --i)
    if (a.Limb[i]) top = i * 64 + 63 - __builtin_clzll(a.Limb[i]);
  if (top < 0) return a.Negative ? -0.0L : 0.0L;
  auto bitAt = [&a](int position) -> unsigned {
    if (position < 0) return 0;
    return static_cast<unsigned>((a.Limb[static_cast<std::size_t>(position / 64)] >> (position % 64)) & 1);
  };
  std::uint64_t significand = 0;
  for (int k = 0; k < 64; ++k) significand = (significand << 1) | bitAt(top - k);
  const unsigned roundBit = bitAt(top - 64);
  bool sticky = false;
  for (int position = top - 65; position >= 0 && !sticky; --position) sticky = bitAt(position) != 0;
  int exponent = top - kFractionBits;  // value = significand / 2^63 × 2^exponent
  if (roundBit && (sticky || (significand & 1))) {
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  // x87 extended: 64-bit significand with its leading bit, then 15 bits of
  // biased exponent and the sign (little-endian).
  const auto signAndExponent = static_cast<std::uint16_t>((a.Negative ? 0x8000 : 0) | (exponent + 16383));
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// cos(r) (odd == false) or sin(r) (odd == true) for |r| <= π/4 by the Taylor
// series, each term the one before times r²/((n+1)(n+2)), summed until the
// terms vanish in 320 fraction bits.
TFixed TaylorCosSin(const TFixed& r, bool odd) {
  TFixed magnitude = r;
  magnitude.Negative = false;
  const TFixed square = Multiply(magnitude, magnitude);
  TFixed term = odd ? magnitude : One();
  TFixed sum = term;
  for (std::uint64_t n = odd ? 1 : 0; !IsZero(term); n += 2) {
    term = DivideBy(Multiply(term, square), (n + 1) * (n + 2));
    sum = ((n / 2) % 2 == 0) ? Add(sum, Negated(term)) : Add(sum, term);
  }
  if (odd && r.Negative) sum.Negative = !sum.Negative;
  return sum;
}

// x as a fixed-point number, its sign kept.
TFixed SignedFromDouble(double x) {
  TFixed r = FromDouble(x);
  r.Negative = std::signbit(x);
  return r;
}

}  // namespace

long double AccurateArcCos(double x) {
  if (!(x >= -1 && x <= 1)) return std::numeric_limits<long double>::quiet_NaN();
  if (x == 1) return 0;
  if (x == -1) return ToExtended(AddMagnitude(kHalfPi, kHalfPi));
  // Newton's method on cos(theta) = x from the double arc cosine: each step
  // theta += (cos(theta) - x) / s. The cosine is the 320-bit fixed-point one;
  // s, the sine as a double, only sets the pace (some 40 bits a step even
  // from a sine good to 40 bits), not the point reached. The steps end once
  // one moves theta by less than 2^-192, when theta (at least 2^-27) is good
  // to more than 200 bits.
  const TFixed target = SignedFromDouble(x);
  TFixed theta = FromDouble(std::acos(x));
  for (int step = 0; step < 12; ++step) {
    const double sine = std::sin(static_cast<double>(ToExtended(theta)));
    if (!(sine > 0)) break;
    const TFixed error = Add(TaylorCosSin(theta, false), Negated(target));
    const TFixed correction = Multiply(error, FromDouble(1 / sine));
    theta = Add(theta, correction);
    if (!correction.Limb[5] && !correction.Limb[4] && !correction.Limb[3] && !correction.Limb[2]) break;
  }
  return ToExtended(theta);
}

long double AccurateCos(double x) {
  if (!(std::fabs(x) < 0x1p53)) return std::numeric_limits<long double>::quiet_NaN();
  // |x| × 2/π = quadrant + fraction, the fraction taken into [-1/2, 1/2].
  TFixed turns = Multiply(FromDouble(x), kTwoOverPi);
  unsigned quadrant = static_cast<unsigned>(turns.Limb[kLimbs - 1] & 3);
  turns.Limb[kLimbs - 1] = 0;
  if (turns.Limb[kLimbs - 2] >> 63) {
    turns = Negated(SubtractMagnitude(One(), turns));
    quadrant = (quadrant + 1) & 3;
  }
  const TFixed r = Multiply(turns, kHalfPi);
  // cos(q·π/2 + r) for q = 0, 1, 2, 3: cos r, -sin r, -cos r, sin r.
  TFixed value = TaylorCosSin(r, quadrant & 1);
  if (quadrant == 1 || quadrant == 2) value = Negated(value);
  return ToExtended(value);
}

long double ArcCosOfDouble(double x) {
#if defined(__GLIBC__)
  return std::acos(static_cast<long double>(x));
#else
  return AccurateArcCos(x);
#endif
}

long double CosOfDouble(double x) {
#if defined(__GLIBC__)
  return std::cos(static_cast<long double>(x));
#else
  return AccurateCos(x);
#endif
}

long double DecimalToExtended(std::string_view digits, long long scale) {
  const std::string number = std::string(digits) + "e" + std::to_string(scale);
  return std::strtold(number.c_str(), nullptr);
}

}  // namespace kivanor
