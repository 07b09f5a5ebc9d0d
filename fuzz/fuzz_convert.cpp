// ConvertFloat, ConvertMm and ConvertInt on arbitrary bytes.
//
// Input: one byte choosing the decimal separator, then the text. In the text
// the byte 0xFF followed by a character c and a count n stands for c repeated
// (n + 1) * 16 times, the text growing so to at most kMaxRun characters:
// very long digit runs are cheap to reach.
//
// Every text is read a second time by the naive grammar of number_syntax.h.
// A text it rejects must raise ceConvert quoting the text whole. A text it
// accepts is valued through strtold (correctly rounded, C locale) and rounded
// once to float; with at most 19 significant digits and a power of ten within
// 10^27 the core must give exactly that float, beyond that within one step.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/inputs.h"
#include "core/numeric.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/number_syntax.h"

namespace kivanor::fuzz {
namespace {

TDecimalSeparator SeparatorFromByte(std::uint8_t b) {
  switch (b & 3) {
    case 0: return U'.';
    case 1: return U',';
    case 2: return U'.';
    default: return U'\u066B';  // Arabic decimal separator: two bytes in UTF-8
  }
}

// Long enough for a mantissa beyond the extended range (about 4933 digits).
constexpr std::size_t kMaxRun = 6000;

std::string ExpandText(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 2 < size) {
      const std::size_t count = (static_cast<std::size_t>(data[i + 2]) + 1) * 16;
      text.append(std::min(count, kMaxRun - std::min(kMaxRun, text.size())), static_cast<char>(data[i + 1]));
      i += 2;
    } else {
      text += static_cast<char>(data[i]);
    }
  }
  return text;
}

std::string Describe(const char* function, const std::string& text, TDecimalSeparator separator) {
  return std::string(function) + "(" + Quoted(text) + ", U+" + std::to_string(static_cast<unsigned>(separator)) +
         ")";
}

std::string FloatImage(float f) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g (%a)", static_cast<double>(f), static_cast<double>(f));
  return buffer;
}

// Position of a float on a line where neighbouring floats differ by one;
// both zeros share a position.
std::int64_t Ordinal(float f) {
  std::int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) : bits;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

enum TOutcome { kValue, kConvert, kOverflow, kOther };

struct TResult {
  TOutcome Outcome = kValue;
  float Value = 0;
  std::string Message;
};

template <typename Convert>
TResult Run(Convert convert) {
  TResult result;
  try {
    result.Value = convert().raw();
  } catch (const TCalcError& e) {
    result.Message = e.Message();
    result.Outcome = e.Kind == ceConvert ? kConvert : e.Kind == ceOverflow ? kOverflow : kOther;
  }
  return result;
}

std::string Image(const TResult& r) {
  switch (r.Outcome) {
    case kValue: return "value " + FloatImage(r.Value);
    case kConvert: return "ceConvert \"" + r.Message + "\"";
    case kOverflow: return "ceOverflow \"" + r.Message + "\"";
    case kOther: return "another error \"" + r.Message + "\"";
  }
  return "";
}

void CheckFloat(const std::string& text, TDecimalSeparator separator, bool millimetres) {
  const char* name = millimetres ? "ConvertMm" : "ConvertFloat";
  const TResult got = Run([&] {
    return millimetres ? ConvertMm(text, separator) : ConvertFloat(text, separator);
  });
  auto fail = [&](const std::string& expected) {
    Fail(Describe(name, text, separator) + ": expected " + expected + ", got " + Image(got));
  };

  // Whatever the outcome, an error carries its exact message.
  if (got.Outcome == kOther) fail("no error of another kind");
  if (got.Outcome == kConvert && got.Message != FloatMessage(text)) fail("the message " + Quoted(FloatMessage(text)));
  if (got.Outcome == kOverflow && got.Message != "Floating point overflow") fail("\"Floating point overflow\"");

  const auto parsed = ParseFloatText(text, separator);
  if (!parsed) {
    if (got.Outcome != kConvert) fail("ceConvert (the grammar rejects the text)");
    return;
  }

  // The exact decimal, read once by the C library.
  std::string plain = parsed->Negative ? "-" : "";
  plain += parsed->Digits.empty() ? std::string("0") : parsed->Digits;
  plain += "e" + std::to_string(parsed->Scale);
  const long double number = std::strtold(plain.c_str(), nullptr);
  // Decimal exponent of the leading digit plus one.
  const std::int64_t magnitude = static_cast<std::int64_t>(parsed->Digits.size()) + parsed->Scale;

  if (std::isinf(number)) {
    // Beyond the extended range: not a number the syntax can give. At the very
    // edge the core's own rounding may still land inside and overflow the float.
    if (got.Outcome == kConvert) return;
    if (got.Outcome == kOverflow && magnitude == 4933) return;
    fail("ceConvert (" + Quoted(plain) + " is beyond the extended range)");
  }
  if (!parsed->Digits.empty() && std::fabs(number) < LDBL_MIN) {
    // Below the normal extended range: zero, or treated as out of range.
    if (got.Outcome == kConvert) return;
    if (got.Outcome == kValue && got.Value == 0) return;
    fail("zero or ceConvert (" + Quoted(plain) + " is below the extended normal range)");
  }

  volatile long double scaled = number;
  if (millimetres) scaled = scaled * 0.001L;
  const float expected = static_cast<float>(scaled);
  const bool exact = parsed->Digits.size() <= 19 && parsed->Scale >= -27 && parsed->Scale <= 27;

  if (std::isinf(expected)) {
    if (got.Outcome == kOverflow) return;
    // Within rounding of the overflow threshold a looser route may stay finite.
    const long double threshold = 0x1p128L - 0x1p103L;
    if (!exact && got.Outcome == kValue && std::fabs(got.Value) == FLT_MAX &&
        std::fabs(std::fabs(scaled) / threshold - 1) < 1e-12L)
      return;
    fail("ceOverflow (" + Quoted(plain) + " is beyond the float range)");
  }
  if (got.Outcome != kValue) fail("value " + FloatImage(expected) + " from " + Quoted(plain));
  if (exact ? !SameFloat(got.Value, expected) : std::llabs(Ordinal(got.Value) - Ordinal(expected)) > 1)
    fail(std::string(exact ? "exactly " : "within one float of ") + FloatImage(expected) + " from " + Quoted(plain));
}

void CheckInt(const std::string& text) {
  std::int32_t value = 0;
  std::string error;
  bool raised = false;
  try {
    value = ConvertInt(text);
  } catch (const TCalcError& e) {
    raised = true;
    error = std::string(CalcErrorKindName(e.Kind)) + " \"" + e.Message() + "\"";
    if (e.Kind != ceConvert || e.Message() != IntMessage(text))
      Fail("ConvertInt(" + Quoted(text) + "): expected ceConvert " + Quoted(IntMessage(text)) + ", got " + error);
  }
  const auto expected = ParseIntText(text);
  if (!expected && !raised)
    Fail("ConvertInt(" + Quoted(text) + "): expected ceConvert, got " + std::to_string(value));
  if (expected && (raised || value != *expected))
    Fail("ConvertInt(" + Quoted(text) + "): expected " + std::to_string(*expected) + ", got " +
         (raised ? error : std::to_string(value)));
}

}  // namespace
}  // namespace kivanor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kivanor::fuzz;
  if (size == 0) return 0;
  const kivanor::TDecimalSeparator separator = SeparatorFromByte(data[0]);
  const std::string text = ExpandText(data + 1, size - 1);
  CheckFloat(text, separator, false);
  CheckFloat(text, separator, true);
  CheckInt(text);
  return 0;
}
