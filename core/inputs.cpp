/*
 * Checks the required fields of each mode and turns field texts into numbers. A float text is
 * split by hand into its digits and a decimal scale, formed as one extended value and rounded to
 * float once by Store; millimetres are scaled to metres before that rounding. Integers take
 * decimal or hexadecimal forms, and every bad text raises ceConvert quoting the text as typed.
 */
#include "core/inputs.h"

#include "core/constants.h"

#include <cerrno>
#include <cmath>

#include "core/platform_float.h"

namespace kivanor {

namespace {

// The names must stay in the order of the TInputField enumerators: FieldName indexes this table by
// field and FieldFromName returns the index of the match.
constexpr std::string_view kFieldNames[kInputFieldCount] = {
    "A", "B", "Ugol", "StrB", "StrH", "StrStep", "ObrB", "ObrH", "ObrStep", "Pokr", "Snow", "Yf", "qr", "qn"};

// The checks run in this order: the five fields of both modes, then the
// fields of the mode. Given loads test the design load before the normative.
constexpr TRequiredField kBothModes[] = {
    {A, "Укажите длину пролета А."},
    {B, "Укажите длину пролета B."},
    {Ugol, "Укажите укол наклона стропильной ноги."},
    {StrB, "Укажите ширину сечения стропильной ноги."},
    {StrH, "Укажите высоту сечения стропильной ноги."},
};
// Only the loads themselves are required when they are given; the rafter step and batten fields
// may then be empty.
constexpr TRequiredField kGivenLoads[] = {
    {qr, "Укажите расчетную нагрузку."},
    {qn, "Укажите нормативную нагрузку."},
};
constexpr TRequiredField kComputedLoads[] = {
    {StrStep, "Укажите шаг стропильных ног."},
    {ObrB, "Укажите ширину сечения обрешетки."},
    {ObrH, "Укажите высоту сечения обрешетки."},
    {ObrStep, "Укажите шаг обрешетки."},
    {Pokr, "Укажите вес покрытия."},
    {Snow, "Укажите снеговую нагрузку."},
    {Yf, "Укажите коэффициент запаса по снеговой нагрузке."},
};

using constants::kExponentDigitLimit;
using constants::kMillimetre;

[[noreturn]] void RaiseNotFloat(std::string_view text) {
  RaiseCalcError(ceConvert, "'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  RaiseCalcError(ceConvert, "'" + std::string(text) + "' is not a valid integer value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten up to 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int kExactPowersOfTen = 27;
constexpr Ext PowerOfTen(int n) {
  Ext p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// digits × 10^scale, correctly rounded to extended. Up to 19 digits (exact in
// the 64-bit significand) and a scale within ±27 need one correctly rounded
// multiplication or division; anything else goes to DecimalToExtended.
Ext DecimalValue(std::string_view digits, long long scale) {
  // Leading zeros are dropped so that the 19-digit test counts significant digits; a text of zeros
  // only is 0 whatever its scale.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  digits.remove_prefix(first);
  // Example: "0.0012" arrives as "00012" with scale −4 and becomes 12 / 10^4, one correctly
  // rounded division.
  if (digits.size() <= 19 && scale >= -kExactPowersOfTen && scale <= kExactPowersOfTen) {
    std::uint64_t whole = 0;
    for (char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    const Ext power = PowerOfTen(static_cast<int>(scale < 0 ? -scale : scale));
    return scale < 0 ? static_cast<Ext>(whole) / power : static_cast<Ext>(whole) * power;
  }
  return DecimalToExtended(digits, scale);
}

// Reads a text of the float syntax into the extended value it denotes.
Ext ParseFloatText(std::string_view text, TDecimalSeparator separator) {
  char sepBuffer[4];
  // The separator is encoded to UTF-8 and matched as a substring, so a separator of more than one
  // byte works.
  const std::size_t sepLength = EncodeUtf8(separator, sepBuffer);
  const std::string_view sep(sepBuffer, sepLength);
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // The mantissa's digits, as one whole number, with the separator left out.
  std::string spliced;
  const std::size_t integerStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  std::string_view digits = text.substr(integerStart, i - integerStart);
  bool mantissa = !digits.empty();
  long long fractionDigits = 0;
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    mantissa = true;
    const std::size_t fractionStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    fractionDigits = static_cast<long long>(i - fractionStart);
    // Example: "12.50" with '.' leaves digits "1250" and fractionDigits 2, so the value is 1250 ×
    // 10^−2.
    if (fractionDigits > 0) {
      spliced.reserve(digits.size() + static_cast<std::size_t>(fractionDigits));
      spliced.append(digits).append(text.substr(fractionStart, static_cast<std::size_t>(fractionDigits)));
      digits = spliced;
    }
  }
  // A lone separator counts as a mantissa and reads as 0; a lone sign or an empty text is rejected
  // here.
  if (!mantissa) RaiseNotFloat(text);

  long long exponent = 0;
  // Once the exponent reaches 500 the next digit stays unread and the end test rejects the text,
  // so "1e500" is read but "1e5000" is not; "1e" reads as exponent 0.
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit) exponent = exponent * 10 + (text[i++] - '0');
    if (negativeExponent) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) RaiseNotFloat(text);

  const Ext value = DecimalValue(digits, exponent - fractionDigits);
  // Only the extended range is tested here; a value too big for a float fails later, in Store.
  if (std::isinf(value)) RaiseNotFloat(text);
  return negative ? -value : value;
}

}  // namespace

const char* FieldName(TInputField field) { return kFieldNames[field].data(); }

std::optional<TInputField> FieldFromName(std::string_view name) {
  for (int f = 0; f < kInputFieldCount; ++f)
    if (name == kFieldNames[f]) return static_cast<TInputField>(f);
  return std::nullopt;
}

TInputTexts DefaultInputTexts(TDecimalSeparator separator) {
  TInputTexts texts;
  texts[A] = "3";
  texts[B] = "2";
  texts[Ugol] = "30";
  texts[StrB] = "50";
  texts[StrH] = "150";
  texts[StrStep] = "1200";
  texts[ObrB] = "100";
  texts[ObrH] = "32";
  texts[ObrStep] = "350";
  texts[Pokr] = "10";
  texts[Snow] = "120";
  // Yf is written with the caller's separator so that the default converts back with it.
  texts[Yf] = "1" + EncodeUtf8(separator) + "6";
  texts[qr] = "200";
  texts[qn] = "130";
  return texts;
}

// The lists are searched in order, so the earliest missing field of both modes is reported before
// any field of the mode.
std::optional<TRequiredField> CheckRequired(const TInputTexts& texts, bool givenLoads) {
  for (const TRequiredField& r : kBothModes)
    if (texts[r.Field].empty()) return r;
  if (givenLoads) {
    for (const TRequiredField& r : kGivenLoads)
      if (texts[r.Field].empty()) return r;
  } else {
    for (const TRequiredField& r : kComputedLoads)
      if (texts[r.Field].empty()) return r;
  }
  return std::nullopt;
}

F32 ConvertFloat(std::string_view text, TDecimalSeparator separator) {
  return Store(ParseFloatText(text, separator));
}

F32 ConvertMm(std::string_view text, TDecimalSeparator separator) {
  // The product is formed in extended precision before the one rounding to float, so the metre
  // value is not rounded twice.
  return Store(ParseFloatText(text, separator) * kMillimetre);
}

std::int32_t ConvertInt(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  // Only leading blanks are skipped: a trailing blank reaches a digit loop below and is rejected.
  const std::string_view rest = text.substr(i);

  std::size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X")) prefix = 2;
  else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) prefix = 1;

  if (prefix > 0) {
    const std::string_view hex = rest.substr(prefix);
    if (hex.empty()) RaiseNotInteger(text);
    std::uint64_t value = 0;
    for (char c : hex) {
      int digit;
      if (IsDigit(c)) digit = c - '0';
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else RaiseNotInteger(text);
      value = value * 16 + static_cast<std::uint64_t>(digit);
      // Checked after every digit, so the 64-bit value cannot overflow; leading zeros are
      // unlimited.
      if (value > 0xFFFFFFFFull) RaiseNotInteger(text);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  std::size_t j = 0;
  bool negative = false;
  if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) negative = rest[j++] == '-';
  // A bare sign, or nothing after the blanks, is rejected.
  if (j == rest.size()) RaiseNotInteger(text);
  std::int64_t value = 0;
  // The negative limit is one larger so −2147483648 is accepted; the value stays in 64 bits until
  // the cast.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; j < rest.size(); ++j) {
    if (!IsDigit(rest[j])) RaiseNotInteger(text);
    value = value * 10 + (rest[j] - '0');
    if (value > limit) RaiseNotInteger(text);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace kivanor
