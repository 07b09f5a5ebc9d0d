// FormatFixed on finite extended values, one and two places, both separators.
//
// Input: one byte of options, then the bytes of the value. The low two bits
// choose how the value is made: the raw 80-bit pattern (made finite and
// canonical), a float, a double, or a whole number divided by a power of ten
// and nudged by a few steps, which lands on the rounding boundaries. Bits 2
// and 3 choose the separator: a full stop, a comma or a two-byte character.
//
// The text must have a shape of number_form.h, and read back it must lie
// within half a unit of its last kept digit of the value, plus the first
// rounding to 18 significant digits; a tie goes away from zero.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/inputs.h"
#include "core/report.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/number_form.h"

namespace kivanor::fuzz {
namespace {

template <typename T>
bool Take(const std::uint8_t*& data, std::size_t& size, T& out) {
  if (size < sizeof out) return false;
  std::memcpy(&out, data, sizeof out);
  data += sizeof out;
  size -= sizeof out;
  return true;
}

bool MakeValue(std::uint8_t how, const std::uint8_t* data, std::size_t size, long double& value) {
  switch (how & 3) {
    case 0: {
      std::uint64_t mantissa;
      std::uint16_t signExponent;
      if (!Take(data, size, mantissa) || !Take(data, size, signExponent)) return false;
      std::uint16_t exponent = signExponent & 0x7FFF;
      if (exponent == 0x7FFF) exponent = 0x7FFE;
      // The explicit integer bit must agree with the exponent, or the pattern
      // is one the x87 treats as invalid.
      if (exponent == 0) mantissa &= ~(1ULL << 63);
      else mantissa |= 1ULL << 63;
      signExponent = static_cast<std::uint16_t>((signExponent & 0x8000) | exponent);
      unsigned char bytes[sizeof(long double)] = {};
      std::memcpy(bytes, &mantissa, 8);
      std::memcpy(bytes + 8, &signExponent, 2);
      std::memcpy(&value, bytes, sizeof value);
      return true;
    }
    case 1: {
      float f;
      if (!Take(data, size, f) || !std::isfinite(f)) return false;
      value = f;
      return true;
    }
    case 2: {
      double d;
      if (!Take(data, size, d) || !std::isfinite(d)) return false;
      value = d;
      return true;
    }
    default: {
      std::int64_t whole;
      std::uint8_t power;
      std::int8_t nudge;
      if (!Take(data, size, whole) || !Take(data, size, power) || !Take(data, size, nudge)) return false;
      value = static_cast<long double>(whole) / std::pow(10.0L, power % 28);
      for (int k = 0; k < std::abs(nudge % 4); ++k)
        value = std::nextafter(value, nudge > 0 ? HUGE_VALL : -HUGE_VALL);
      return std::isfinite(value);
    }
  }
}

std::string ValueImage(long double v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", v, v);
  return buffer;
}

void CheckFormat(long double value, int places, TDecimalSeparator separator) {
  const std::string text = FormatFixed(value, places, separator);
  const std::string sep = EncodeUtf8(separator);
  const auto fail = [&](const std::string& what) {
    Fail("FormatFixed(" + ValueImage(value) + ", " + std::to_string(places) + ", U+" +
         std::to_string(static_cast<unsigned>(separator)) + ") = " + Quoted(text) + ": " + what);
  };

  const TNumberForm form = ReadNumberForm(text, places, sep);
  if (form.Length == 0 || form.Length != text.size()) fail("not a number form of the report");
  if (!form.Zero && form.Negative != std::signbit(value)) fail("wrong sign");

  // Read back through the C library, with a full stop for the separator.
  std::string plain = text;
  if (const auto at = plain.find(sep); at != std::string::npos) plain.replace(at, sep.size(), ".");
  const long double back = std::strtold(plain.c_str(), nullptr);

  // The unit of the last digit kept: `places` decimals while they fit in
  // seven digits, else the seventh significant digit.
  long double unit;
  if (form.Exponent) {
    unit = std::pow(10.0L, form.Power - 6);
  } else if (form.IntegerDigits + places <= 7) {
    unit = std::pow(10.0L, -places);
  } else {
    unit = std::pow(10.0L, form.IntegerDigits - 7);
  }
  // Half a unit, the first rounding to 18 digits, and our own read-back.
  const long double allowed = unit / 2 + std::fabs(value) * 1e-17L;
  const long double error = std::fabs(back - value);
  if (!(error <= allowed))
    fail("reads back as " + ValueImage(back) + ", off by " + ValueImage(error) + ", more than " + ValueImage(allowed));

  // Both neighbours are within half a unit of a tie: it must go away from
  // zero. The C library gives the 18 significant digits ("d.ddd...e±x").
  if (value == 0) return;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  const std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
  const long kept = std::min(std::atol(buffer + 20) + 1 + places, 7L);  // E + places, at most 7
  if (kept < 0 || kept >= 18 || digits[static_cast<std::size_t>(kept)] != '5' ||
      digits.find_first_not_of('0', static_cast<std::size_t>(kept) + 1) != std::string::npos)
    return;
  if (!(std::fabs(back) > std::fabs(value))) fail("a tie at " + std::string(buffer) + " not rounded away from zero");
}

}  // namespace
}  // namespace kivanor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kivanor::fuzz;
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  long double value;
  if (!MakeValue(options, data + 1, size - 1, value)) return 0;
  const kivanor::TDecimalSeparator separator = (options & 8) ? U'\u066B' : (options & 4) ? U',' : U'.';
  CheckFormat(value, 1, separator);
  CheckFormat(value, 2, separator);
  return 0;
}
