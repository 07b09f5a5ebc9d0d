#include "core/number_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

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
std::string ShortestC(T value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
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

std::string ExtendedText(Ext value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 20).ptr;
  return std::string(buffer, end);
}

}  // namespace kivanor
