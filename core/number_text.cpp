#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "core/utf8.h"

namespace kivanor {

namespace {

constexpr int kSignificantDigits = 7;

__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;

constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

bool MultiplyByPowerOfTen(UInt128& value, int n) {
  for (; n > 19; n -= 19)
    if (__builtin_mul_overflow(value, static_cast<UInt128>(kPowersOfTen[19]), &value)) return false;
  return !__builtin_mul_overflow(value, static_cast<UInt128>(kPowersOfTen[n]), &value);
}

// The 64-bit significand m and exponent k of a normal positive extended
// value, v = m·2^k, read straight from the x87 format (explicit leading bit).
bool SplitExtended(Ext v, std::uint64_t& m, int& k) {
  unsigned char bytes[sizeof(Ext)];
  std::memcpy(bytes, &v, sizeof bytes);
  std::uint16_t biased;
  std::memcpy(&m, bytes, sizeof m);
  std::memcpy(&biased, bytes + 8, sizeof biased);
  biased &= 0x7FFF;
  if (biased == 0 || (m >> 63) == 0) return false;  // subnormal: left to frexp
  k = static_cast<int>(biased) - 16383 - 63;
  return true;
}

// "00" to "99": decimal digits are written two at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The nine decimal digits of v < 10^9, leading zeros included, two at a time.
void WriteNineDigits(char* out, std::uint32_t v) {
  for (int i = 7; i >= 1; i -= 2, v /= 100) {
    out[i] = kPairs[2 * (v % 100)];
    out[i + 1] = kPairs[2 * (v % 100) + 1];
  }
  out[0] = static_cast<char>('0' + v);
}

// The exact route for magnitudes whose binary and decimal scalings fit in 128
// bits: v = m·2^k, and v·10^s = N/D with whole N and D, divided exactly.
bool ExactDecimal(Ext magnitude, TDecimal& out) {
  std::uint64_t m;
  int k;
  if (!SplitExtended(magnitude, m, k)) {
    int binaryExponent = 0;
    const Ext fraction = std::frexp(magnitude, &binaryExponent);
    m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    k = binaryExponent - 64;
  }
  // s makes v·10^s an 18-digit whole number. v lies in [2^(k+63), 2^(k+64)),
  // so floor(log10 v) is floor((k + 63)·log10 2) or one more; the loop
  // corrects the estimate (78913 / 2^18 is log10 2 to six digits).
  const int log10Estimate = ((k + 63) * 78913) >> 18;
  int s = kFirstRoundingDigits - 1 - log10Estimate;
  for (int attempt = 0; attempt < 3; ++attempt) {
    UInt128 N = m, q, r;
    bool roundUp;
    if (k >= 0 && k > 63) return false;
    if (k < -126) return false;
    if (s >= 0 && k < 0) {
      // D is a power of two: the division is a shift. m·10^s with s ≤ 19
      // stays below 2^64·10^19 < 2^128: no overflow check is needed.
      if (s <= 19)
        N *= kPowersOfTen[s];
      else if (!MultiplyByPowerOfTen(N, s))
        return false;
      const int shift = -k;
      q = N >> shift;
      r = N - (q << shift);
      const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
      roundUp = r > half || (r == half && (q & 1));
    } else {
      UInt128 D = 1;
      if (k >= 0) N <<= k;
      else D <<= -k;
      if (!MultiplyByPowerOfTen(s >= 0 ? N : D, s >= 0 ? s : -s)) return false;
      q = N / D;
      r = N % D;
      roundUp = r > D - r || (r == D - r && (q & 1));
    }
    if (q < kTenTo17) { ++s; continue; }
    if (q >= kTenTo18) { --s; continue; }
    // Round to nearest, ties to even, as the C library does.
    if (roundUp) ++q;
    int E = kFirstRoundingDigits - s;
    if (q == kTenTo18) q = kTenTo17, ++E;
    const std::uint64_t digits = static_cast<std::uint64_t>(q);
    WriteNineDigits(out.Digits, static_cast<std::uint32_t>(digits / 1000000000));
    WriteNineDigits(out.Digits + 9, static_cast<std::uint32_t>(digits % 1000000000));
    out.E = E;
    return true;
  }
  return false;
}

// Appends the zero text "0", separator, `places` zeros.
std::string ZeroText(int places, std::string_view sep) {
  std::string out = "0";
  out.append(sep);
  out.append(static_cast<std::size_t>(places), '0');
  return out;
}

// Writes sign, significant digits and the decimal exponent of the first digit.
std::string Render(bool negative, std::string digits, int exponent, TDecimalSeparator separator) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string point = EncodeUtf8(separator);
  std::string out = negative ? "-" : "";
  if (digits == "0") return out + "0";
  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
      return out + digits.substr(0, whole) + point + digits.substr(whole);
    }
    return out + "0" + point + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += point + digits.substr(1);
  return out + "E" + std::to_string(exponent);
}

// Takes apart a text of the form "-d.ddde+xx".
std::string RenderScientific(const char* text, TDecimalSeparator separator) {
  const bool negative = *text == '-';
  if (negative) ++text;
  std::string digits;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  return Render(negative, digits, exponent, separator);
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-INF" : "INF";
}

// Whole numbers below 10^15 are written out in full: 70634088, not 70634090.
std::optional<std::string> WholeText(long double value) {
  if (value != std::trunc(value) || std::fabs(value) >= 1e15L || value == 0) return std::nullopt;
  return std::to_string(static_cast<long long>(value));
}

template <typename T>
std::string ShortestExactText(T value, TDecimalSeparator separator) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (const auto whole = WholeText(value)) return *whole;
  char buffer[48];
  *std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific).ptr = '\0';
  return RenderScientific(buffer, separator);
}

template <typename T>
char* WriteShortestC(char* out, T value) {
  if (!std::isfinite(value)) return out;
  return std::to_chars(out, out + kShortestTextMax, value).ptr;
}

template <typename T>
std::string ShortestC(T value) {
  char buffer[kShortestTextMax];
  return std::string(buffer, WriteShortestC(buffer, value));
}

// The shortest float text, as std::to_chars(first, last, float) writes it,
// in about half its time: the checker's JSON answers are mostly floats.
//
// The digits come by Schubfach (R. Giulietti, "The Schubfach way to render
// doubles", 2020): for v = c·2^q, k is chosen so that the rounding interval
// of v, scaled by 10^-k, is between 1 and 10 wide; then the shortest decimal
// inside is one of two multiples of 10 around v·10^-k, or else the integer
// nearest to v·10^-k (ties to even). The scaled values are products of 4c-2,
// 4c, 4c+2 by a 64-bit 10^-k, rounded to odd so that comparisons with even
// integers stay exact.

// g(x) = floor(10^x · 2^(63 - floor(log2 10^x))) + 1 for x = -31 .. 45, the
// powers that float exponents need, made once by exact rational arithmetic
// (Python's fractions): each lies in (2^63, 2^64).
constexpr int kMinPowerOfTen = -31;
constexpr std::uint64_t kPowersOfTenRoundedUp[] = {
    0x81CEB32C4B43FCF5, 0xA2425FF75E14FC32, 0xCAD2F7F5359A3B3F, 0xFD87B5F28300CA0E, 0x9E74D1B791E07E49,
    0xC612062576589DDB, 0xF79687AED3EEC552, 0x9ABE14CD44753B53, 0xC16D9A0095928A28, 0xF1C90080BAF72CB2,
    0x971DA05074DA7BEF, 0xBCE5086492111AEB, 0xEC1E4A7DB69561A6, 0x9392EE8E921D5D08, 0xB877AA3236A4B44A,
    0xE69594BEC44DE15C, 0x901D7CF73AB0ACDA, 0xB424DC35095CD810, 0xE12E13424BB40E14, 0x8CBCCC096F5088CC,
    0xAFEBFF0BCB24AAFF, 0xDBE6FECEBDEDD5BF, 0x89705F4136B4A598, 0xABCC77118461CEFD, 0xD6BF94D5E57A42BD,
    0x8637BD05AF6C69B6, 0xA7C5AC471B478424, 0xD1B71758E219652C, 0x83126E978D4FDF3C, 0xA3D70A3D70A3D70B,
    0xCCCCCCCCCCCCCCCD, 0x8000000000000001, 0xA000000000000001, 0xC800000000000001, 0xFA00000000000001,
    0x9C40000000000001, 0xC350000000000001, 0xF424000000000001, 0x9896800000000001, 0xBEBC200000000001,
    0xEE6B280000000001, 0x9502F90000000001, 0xBA43B74000000001, 0xE8D4A51000000001, 0x9184E72A00000001,
    0xB5E620F480000001, 0xE35FA931A0000001, 0x8E1BC9BF04000001, 0xB1A2BC2EC5000001, 0xDE0B6B3A76400001,
    0x8AC7230489E80001, 0xAD78EBC5AC620001, 0xD8D726B7177A8001, 0x878678326EAC9001, 0xA968163F0A57B401,
    0xD3C21BCECCEDA101, 0x84595161401484A1, 0xA56FA5B99019A5C9, 0xCECB8F27F4200F3B, 0x813F3978F8940985,
    0xA18F07D736B90BE6, 0xC9F2C9CD04674EDF, 0xFC6F7C4045812297, 0x9DC5ADA82B70B59E, 0xC5371912364CE306,
    0xF684DF56C3E01BC7, 0x9A130B963A6C115D, 0xC097CE7BC90715B4, 0xF0BDC21ABB48DB21, 0x96769950B50D88F5,
    0xBC143FA4E250EB32, 0xEB194F8E1AE525FE, 0x92EFD1B8D0CF37BF, 0xB7ABC627050305AE, 0xE596B7B0C643C71A,
    0x8F7E32CE7BEA5C70, 0xB35DBF821AE4F38C};
static_assert(std::size(kPowersOfTenRoundedUp) == 45 - kMinPowerOfTen + 1);

// floor(g·cp / 2^64), its last bit set when the fraction is not zero. g is
// too big by less than one, which moves the fraction's top 32 bits by at most
// one: hence "above 1" for them.
std::uint32_t RoundToOdd(std::uint64_t g, std::uint32_t cp) {
  const UInt128 p = static_cast<UInt128>(g) * cp;
  return static_cast<std::uint32_t>(p >> 64) | (static_cast<std::uint64_t>(p) > 0x1FFFFFFFF);
}

// a if `condition`, else b, by arithmetic. Where the condition changes
// unpredictably from one value to the next, GCC turns a plain ?: into a
// branch that is mispredicted half the time; this it leaves alone.
template <typename T>
T Select(bool condition, T a, T b) {
  return b ^ ((a ^ b) & -static_cast<T>(condition));
}

// For v = c·2^q: k = floor(log10(2^q)), or floor(log10(3/4·2^q)) for the
// narrower interval at a power of two; g for 10^-k; h = q + floor(log2(10^-k))
// + 1, between 1 and 4. The multipliers (log10 2 · 2^22, log10(4/3) · 2^22,
// log2 10 · 2^19) give the exact floors over the float exponents, checked
// once against exact values.
struct TScale {
  std::uint64_t G;
  int K, H;
};
constexpr TScale ScaleFor(int q, bool closerBelow) {
  const int k = (q * 1262611 - (closerBelow ? 524031 : 0)) >> 22;
  return {kPowersOfTenRoundedUp[-k - kMinPowerOfTen], k, q + ((-k * 1741647) >> 19) + 1};
}
// The common case by biased exponent, one load instead of a chain of
// multiplications.
constexpr auto kScales = [] {
  std::array<TScale, 255> scales{};
  for (int biased = 0; biased < 255; ++biased) scales[biased] = ScaleFor(std::max(biased, 1) - 150, false);
  return scales;
}();

// value = Digits·10^Exponent, with Digits < 10^9 (trailing zeros allowed).
struct TFloatDecimal {
  std::uint32_t Digits;
  int Exponent;
};

// The shortest decimal that reads back to the positive finite float with
// these bits; of two equally short, the nearer (ties to even digits).
TFloatDecimal ShortestFloatDecimal(std::uint32_t bits) {
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const int biased = static_cast<int>(bits >> 23);
  std::uint32_t c = fraction | 0x800000;
  if (biased == 0) [[unlikely]] c = fraction;  // subnormal
  const int q = std::max(biased, 1) - 150;
  // At a power of two the gap below is half the gap above.
  const bool closerBelow = fraction == 0 && biased > 1;
  TScale scale = kScales[biased];
  if (closerBelow) [[unlikely]] scale = ScaleFor(q, true);
  const int h = scale.H;
  const std::uint64_t g = scale.G;
  // v, its lower and its upper rounding bound, times 4·10^-k; a bound
  // belongs to the interval when c is even (ties read back to even).
  const std::uint32_t vb = RoundToOdd(g, (4 * c) << h);
  const std::uint32_t vbl = RoundToOdd(g, (4 * c - 2 + closerBelow) << h);
  const std::uint32_t vbr = RoundToOdd(g, (4 * c + 2) << h);
  const std::uint32_t lower = vbl + (c & 1), upper = vbr - (c & 1);
  const std::uint32_t s = vb / 4;
  // One digit fewer if a multiple of 10 (40 in these units) is inside: the
  // highest at or below upper, as the interval is narrower than 10. (For s
  // below 10, only the least subnormals, 10 is inside only where it is also
  // the nearest.) Otherwise s or s+1: the one inside, or the nearer if both
  // are (one always is); vb's last two bits tell which is nearer, or that
  // v·10^-k is halfway. Bitwise operators and Select, not branches: which
  // case holds is as good as random.
  const std::uint32_t tens = upper / 40;
  const unsigned shorter = 40 * tens >= lower;
  const unsigned uInside = lower <= 4 * s, wInside = 4 * s + 4 <= upper;
  const unsigned nearerAbove = (vb & 3) + (s & 1) > 2;
  const unsigned roundUp = (uInside ^ 1) | (wInside & nearerAbove);
  return {Select<std::uint32_t>(shorter, 10 * tens, s + roundUp), scale.K};
}

// The number of decimal digits of v: from its bit length, then one
// comparison (1233 / 2^12 is just under log10 2).
int DecimalLength(std::uint64_t v) {
  const int estimate = ((64 - __builtin_clzll(v | 1)) * 1233) >> 12;
  return estimate + (v >= kPowersOfTen[estimate]);
}

// The digits of v < 10^9, nine with leading zeros: the first, and the other
// eight as one byte each (0 to 9), the first of them in the lowest byte.
// Halves, then pairs, then digits, each step for all lanes at once: a step
// splits y into y / m and, one lane higher, y % m as (y << lane) +
// (y / m)·(1 - m·2^lane). 5243 / 2^19 divides by 100 exactly below 43699,
// 103 / 2^10 by 10 below 179; no lane's product reaches the next lane.
struct TNineDigits {
  std::uint32_t First;
  std::uint64_t Rest;
};
TNineDigits NineDigits(std::uint32_t v) {
  const std::uint32_t first = v / 100000000, upper = v / 10000;
  const std::uint64_t halves = (upper - 10000 * first) | std::uint64_t{v - 10000 * upper} << 32;
  const std::uint64_t hundreds = (halves * 5243 >> 19) & 0x0000007F0000007F;
  const std::uint64_t pairs = (halves << 16) + hundreds * (1 - (std::uint64_t{100} << 16));
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  return {first, (pairs << 8) + tens * (1 - (std::uint64_t{10} << 8))};
}

// Writes the decimal digits of v so that they end at `end`.
void WriteDigitsBefore(char* end, std::uint64_t v) {
  for (; v >= 100; v /= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (v % 100), 2);
  }
  if (v >= 10)
    std::memcpy(end - 2, kPairs + 2 * v, 2);
  else
    end[-1] = static_cast<char>('0' + v);
}

// The digits go to the text as whole machine words, first digit first.
static_assert(std::endian::native == std::endian::little);

template <typename T>
void StoreWord(char* out, T bytes) {
  std::memcpy(out, &bytes, sizeof bytes);
}

// 21 significant digits of an extended value: q = round(v·10^s), ties to
// even as the C library's printf rounds, with 10^20 ≤ q < 10^21; Exponent is
// the decimal exponent of the first digit, 20 - s.
constexpr int kExtendedDigits = 21;
constexpr UInt128 kTenTo20 = static_cast<UInt128>(kTenTo18) * 100;
constexpr UInt128 kTenTo21 = kTenTo20 * 10;
constexpr std::uint64_t kTenTo12 = 1000000000000ull;

struct TExtendedDigits {
  UInt128 Q;
  int Exponent;
};

// The three decimal digits of v < 1000.
void WriteThreeDigits(char* out, std::uint32_t v) {
  out[0] = static_cast<char>('0' + v / 100);
  out[1] = static_cast<char>('0' + v / 10 % 10);
  out[2] = static_cast<char>('0' + v % 10);
}

// A whole number of any size as little-endian 32-bit limbs, for the extended
// values whose scaling does not fit in 128 bits (below about 10^-7 or from
// 10^21 on). Only what an exact division by long hand needs.
class TBigWhole {
 public:
  explicit TBigWhole(std::uint64_t v) : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {
    Trim();
  }
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void MultiplyByPowerOfTen(int n) {
    for (; n >= 9; n -= 9) MultiplyBy(1000000000u);
    if (n > 0) MultiplyBy(static_cast<std::uint32_t>(kPowersOfTen[n]));
  }
  void ShiftLeft(int bits) {
    if (bits <= 0 || limbs_.empty()) return;
    const int whole = bits / 32, part = bits % 32;
    if (part) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0u);
  }
  void ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i)
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    Trim();
  }
  int Compare(const TBigWhole& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;)
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    return 0;
  }
  // Precondition: other ≤ *this.
  void Subtract(const TBigWhole& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < other.limbs_.size() ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
      borrow = d < 0;
      if (d < 0) d += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(d);
    }
    Trim();
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// A quotient before rounding, and whether rounding to nearest with ties to
// even takes it up by one.
struct TQuotient {
  UInt128 Floor;
  bool RoundUp;
};

// N / D for a quotient below 2^81, by long division one bit at a time: slow,
// and used only where the 128-bit route cannot serve.
TQuotient Divide(TBigWhole N, TBigWhole D) {
  constexpr int kTopBit = 80;
  D.ShiftLeft(kTopBit);
  UInt128 q = 0;
  for (int bit = kTopBit; bit >= 0; --bit) {
    if (N.Compare(D) >= 0) {
      N.Subtract(D);
      q |= static_cast<UInt128>(1) << bit;
    }
    if (bit > 0) D.ShiftRightOne();
  }
  // N is now the remainder r < D: compare 2r with D.
  N.ShiftLeft(1);
  const int c = N.Compare(D);
  return {q, c > 0 || (c == 0 && (q & 1))};
}

// 5^n for n ≤ 27.
constexpr std::uint64_t PowerOfFive(int n) {
  constexpr auto kPowers = [] {
    std::array<std::uint64_t, 28> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  return kPowers[static_cast<std::size_t>(n)];
}

// v·10^s for v = m·2^k, when it is below 2^81: by a shift of m·5^s where
// that fits in 128 bits (10^-7 < v < 10^21 or so), else by long division.
TQuotient Scaled(std::uint64_t m, int k, int s) {
  if (k < 0 && s >= 0 && s <= 27) {
    // 5^27 < 2^63, so m·5^s < 2^127; v·10^s = m·5^s / 2^(-k-s).
    const UInt128 N = static_cast<UInt128>(m) * PowerOfFive(s);
    const int shift = -k - s;
    if (shift >= 1 && shift <= 126) {
      const UInt128 q = N >> shift;
      const UInt128 r = N - (q << shift);
      const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
      return {q, r > half || (r == half && (q & 1))};
    }
  }
  TBigWhole N(m), D(1);
  if (k >= 0) N.ShiftLeft(k);
  else D.ShiftLeft(-k);
  if (s >= 0) N.MultiplyByPowerOfTen(s);
  else D.MultiplyByPowerOfTen(-s);
  return Divide(N, D);
}

// Nothing for a zero. Precondition: v not negative and finite.
std::optional<TExtendedDigits> ExtendedDigits(Ext v) {
  // v = m·2^k from the x87 format; a subnormal has the least exponent.
  unsigned char bytes[sizeof(Ext)];
  std::memcpy(bytes, &v, sizeof bytes);
  std::uint64_t m;
  std::uint16_t biased;
  std::memcpy(&m, bytes, sizeof m);
  std::memcpy(&biased, bytes + 8, sizeof biased);
  biased &= 0x7FFF;
  // Of a pseudo-denormal (least exponent, leading bit set, which arithmetic
  // never makes) the leading bit is ignored when any other is set, as the C
  // library reads it.
  if (biased == 0 && (m << 1) != 0) m &= ~(std::uint64_t{1} << 63);
  if (m == 0) return std::nullopt;
  const int k = (biased == 0 ? 1 : static_cast<int>(biased)) - 16383 - 63;
  // v lies in [2^e, 2^(e+1)); floor(e·log10 2) is floor(log10 v) or one less
  // (1292913986 / 2^32 is log10 2 to ten digits), and a miss moves s by one.
  const int e = k + 63 - __builtin_clzll(m);
  const int log10Estimate = static_cast<int>((static_cast<std::int64_t>(e) * 1292913986) >> 32);
  int s = kExtendedDigits - 1 - log10Estimate;
  for (;;) {
    const TQuotient scaled = Scaled(m, k, s);
    if (scaled.Floor < kTenTo20) {
      ++s;
    } else if (scaled.Floor >= kTenTo21) {
      --s;
    } else {
      UInt128 q = scaled.Floor + scaled.RoundUp;
      int exponent = kExtendedDigits - 1 - s;
      if (q == kTenTo21) q = kTenTo20, ++exponent;  // 999...9.5 rounded up
      return TExtendedDigits{q, exponent};
    }
  }
}

}  // namespace

TDecimal FirstDigits(Ext magnitude) {
  assert(magnitude > 0 && std::isfinite(magnitude));
  TDecimal out;
  if (ExactDecimal(magnitude, out)) return out;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                       kFirstRoundingDigits - 1);
  assert(ec == std::errc());
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t ePos = text.find('e');
  int d = 0;
  for (char c : text.substr(0, ePos))
    if (c != '.') out.Digits[d++] = c;
  out.E = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;
  return out;
}

std::string FormatFixed(Ext value, int places, TDecimalSeparator separator) {
  assert(places == 1 || places == 2);
  assert(std::isfinite(value));
  char sepBuffer[4];
  const std::string_view sep(sepBuffer, EncodeUtf8(separator, sepBuffer));
  if (value == 0) return ZeroText(places, sep);

  const bool negative = std::signbit(value);
  const TDecimal decimal = FirstDigits(std::fabs(value));
  int E = decimal.E;

  const int N = std::min(E + places, kSignificantDigits);
  if (N < 0) return ZeroText(places, sep);

  // The kept digits, at most seven.
  char kept[kSignificantDigits];
  int keptCount = N;
  std::memcpy(kept, decimal.Digits, static_cast<std::size_t>(N));
  if (decimal.Digits[N] >= '5') {
    // Carry leftwards; each 9 it reaches becomes 0 and is dropped from the end.
    while (keptCount > 0 && kept[keptCount - 1] == '9') --keptCount;
    if (keptCount == 0) {
      kept[0] = '1';
      keptCount = 1;
      ++E;
    } else {
      ++kept[keptCount - 1];
    }
  } else {
    while (keptCount > 0 && kept[keptCount - 1] == '0') --keptCount;
    if (keptCount == 0) return ZeroText(places, sep);
  }

  std::string out;
  out.reserve(24);
  if (negative) out += '-';
  if (E > kSignificantDigits) {
    out += kept[0];
    if (keptCount > 1) out.append(sep).append(kept + 1, static_cast<std::size_t>(keptCount - 1));
    char exponent[12];
    const auto end = std::to_chars(exponent, exponent + sizeof exponent, E - 1).ptr;
    out += 'E';
    out.append(exponent, end);
    return out;
  }

  auto keptDigit = [&](int index) { return index < keptCount ? kept[index] : '0'; };
  if (E <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < E; ++i) out += keptDigit(i);
  }
  out.append(sep);
  int written = 0;
  int next = std::max(E, 0);
  for (int z = 0; z < -E && written < places; ++z, ++written) out += '0';
  for (; written < places; ++written) out += keptDigit(next++);
  return out;
}

std::string ExactText(float value, TDecimalSeparator separator) { return ShortestExactText(value, separator); }
std::string ExactText(double value, TDecimalSeparator separator) { return ShortestExactText(value, separator); }

std::string ExactText(Ext value, TDecimalSeparator separator) {
  if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
  if (const auto whole = WholeText(value)) return *whole;
  // libstdc++'s shortest form of a long double does not always read back;
  // the C library's rounding does, so search the shortest that does.
  char buffer[64];
  for (int digits = 1; digits <= 21; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, value);
    if (std::strtold(buffer, nullptr) == value) break;
  }
  return RenderScientific(buffer, separator);
}

std::string ShortestText(float value) {
  char buffer[kShortestTextMax];
  return std::string(buffer, WriteShortestText(buffer, value));
}
std::string ShortestText(double value) { return ShortestC(value); }

char* WriteShortestText(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7F800000) == 0x7F800000) return out;  // infinity or not a number
  *out = '-';
  out += bits >> 31;
  const std::uint32_t magnitude = bits & 0x7FFFFFFF;
  if (magnitude == 0) return *out = '0', out + 1;

  const TFloatDecimal d = ShortestFloatDecimal(magnitude);
  const int length = DecimalLength(d.Digits);
  const int x = d.Exponent + length - 1;  // the first digit's exponent
  // The digits as characters: the first alone, the next eight as one word
  // (zeros past the last); the first n count. The nine-digit text of the
  // decimal is made while its length is found, then shifted to start at the
  // first digit.
  const TNineDigits text = NineDigits(d.Digits);
  const UInt128 nine = static_cast<UInt128>(text.Rest) << 8 | text.First;
  const UInt128 digits = nine >> (8 * (9 - length));
  const char first = static_cast<char>('0' + static_cast<std::uint8_t>(digits));
  const auto rest = static_cast<std::uint64_t>(digits >> 8);
  const std::uint64_t restText = rest | 0x3030303030303030;
  const int n = 1 + (std::bit_width(rest) + 7) / 8;

  // Fixed notation unless scientific (d.ddde±XX, n + 4 characters and the
  // point if n > 1) is strictly shorter. Fixed takes n + 1 - x for x < 0,
  // n + 1 for a point inside the digits, x + 1 for a whole number: longer
  // than scientific exactly when -x or x - n exceeds 3 + (n > 1).
  if (std::max(-x, x - n) > 3 + (n > 1)) {
    out[0] = first;
    out[1] = '.';
    StoreWord(out + 2, restText);
    char* p = out + (n > 1 ? n + 1 : 1);
    const int magnitudeOfX = Select(x < 0, -x, x);
    p[0] = 'e';
    p[1] = x < 0 ? '-' : '+';
    std::memcpy(p + 2, kPairs + 2 * magnitudeOfX, 2);
    return p + 4;
  }
  if ((magnitude >> 23) > 150) {
    // From 2^24 on every float is whole, and it is written exactly:
    // 70634088, not the shortest digits 7063409 and a zero.
    const std::uint64_t exact = std::uint64_t{(magnitude & 0x7FFFFF) | 0x800000} << ((magnitude >> 23) - 150);
    const int exactLength = DecimalLength(exact);
    WriteDigitsBefore(out + exactLength, exact);
    return out + exactLength;
  }
  // 0.000ddd (at most three zeros after the point), ddd.ddd, or a whole
  // number below 2^24. For x >= 0 the digits go in whole, then the point
  // over digit x + 1 and the digits from there on one place further; a
  // whole number's zeros come with the digits and its point falls past the
  // end.
  if (x < 0) {
    StoreWord(out, std::uint64_t{0x3030303030302E30});  // "0.000000"
    out[1 - x] = first;
    StoreWord(out + 2 - x, restText);
    return out + n + 1 - x;
  }
  out[0] = first;
  StoreWord(out + 1, restText);
  out[x + 1] = '.';
  StoreWord(out + x + 2, restText >> (8 * x));
  return out + Select(x >= n - 1, x + 1, n + 1);
}

char* WriteShortestText(char* out, double value) { return WriteShortestC(out, value); }

char* WriteExtendedText(char* out, Ext value) {
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return std::memcpy(out, "nan", 3), out + 3;
  if (std::isinf(value)) return std::memcpy(out, "inf", 3), out + 3;
  char digits[kExtendedDigits];
  int exponent = 0;
  const std::optional<TExtendedDigits> d = ExtendedDigits(std::fabs(value));
  if (!d) {
    std::memset(digits, '0', sizeof digits);
  } else {
    // Q < 10^21 < 2^70 and 10^12 = 2^12 · 5^12: the quotient by 64-bit
    // division (a 128-bit one costs a library call).
    const auto high = static_cast<std::uint64_t>(d->Q >> 12) / PowerOfFive(12);
    WriteNineDigits(digits, static_cast<std::uint32_t>(high));
    const auto low = static_cast<std::uint64_t>(d->Q - static_cast<UInt128>(high) * kTenTo12);
    WriteThreeDigits(digits + 9, static_cast<std::uint32_t>(low / 1000000000));
    WriteNineDigits(digits + 12, static_cast<std::uint32_t>(low % 1000000000));
    exponent = d->Exponent;
  }
  *out++ = digits[0];
  *out++ = '.';
  std::memcpy(out, digits + 1, kExtendedDigits - 1);
  out += kExtendedDigits - 1;
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 5, magnitude).ptr;
}

std::string ExtendedText(Ext value) {
  char buffer[kExtendedTextMax];
  return std::string(buffer, WriteExtendedText(buffer, value));
}

}  // namespace kivanor
