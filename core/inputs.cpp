#include "core/inputs.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace kivanor {

namespace {

constexpr const char* kFieldNames[kInputFieldCount] = {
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

// mm to m: the extended value nearest to 0.001.
constexpr Ext kMillimetre = 0.001L;

// Exponent digits are taken while the exponent is below this.
constexpr int kExponentDigitLimit = 500;

[[noreturn]] void RaiseNotFloat(std::string_view text) {
  RaiseCalcError(ceConvert, "'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  RaiseCalcError(ceConvert, "'" + std::string(text) + "' is not a valid integer value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale for strtold: the number is always handed over with no decimal
// point, but the locale must not be able to change what is read.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Reads a text of the float syntax into the extended value it denotes.
Ext ParseFloatText(std::string_view text, TDecimalSeparator separator) {
  const std::string sep = EncodeUtf8(separator);
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  std::string digits;  // the mantissa's digits as one whole number
  long long fractionDigits = 0;
  bool mantissa = false;
  while (i < n && IsDigit(text[i])) digits += text[i++], mantissa = true;
  if (!sep.empty() && text.substr(i, sep.size()) == sep) {
    i += sep.size();
    mantissa = true;
    while (i < n && IsDigit(text[i])) digits += text[i++], ++fractionDigits;
  }
  if (!mantissa) RaiseNotFloat(text);

  long long exponent = 0;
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

  // digits × 10^(exponent − fractionDigits), correctly rounded to extended.
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  Ext value = 0;
  if (firstNonZero != std::string::npos) {
    const std::string number =
        digits.substr(firstNonZero) + "e" + std::to_string(exponent - fractionDigits);
    errno = 0;
    value = strtold_l(number.c_str(), nullptr, CLocale());
    if (std::isinf(value)) RaiseNotFloat(text);
  }
  return negative ? -value : value;
}

}  // namespace

const char* FieldName(TInputField field) { return kFieldNames[field]; }

std::optional<TInputField> FieldFromName(std::string_view name) {
  for (int f = 0; f < kInputFieldCount; ++f)
    if (name == kFieldNames[f]) return static_cast<TInputField>(f);
  return std::nullopt;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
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
  texts[Yf] = "1" + EncodeUtf8(separator) + "6";
  texts[qr] = "200";
  texts[qn] = "130";
  return texts;
}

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
  return Store(ParseFloatText(text, separator) * kMillimetre);
}

std::int32_t ConvertInt(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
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
      if (value > 0xFFFFFFFFull) RaiseNotInteger(text);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  std::size_t j = 0;
  bool negative = false;
  if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) negative = rest[j++] == '-';
  if (j == rest.size()) RaiseNotInteger(text);
  std::int64_t value = 0;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; j < rest.size(); ++j) {
    if (!IsDigit(rest[j])) RaiseNotInteger(text);
    value = value * 10 + (rest[j] - '0');
    if (value > limit) RaiseNotInteger(text);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace kivanor
