#include "core/number_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The nine decimal digits of v < 10^9, leading zeros included, two at a time.
void WriteNineDigits(char* out, std::uint32_t v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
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

std::string ShortestText(float value) { return ShortestC(value); }
std::string ShortestText(double value) { return ShortestC(value); }

char* WriteShortestText(char* out, float value) { return WriteShortestC(out, value); }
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
