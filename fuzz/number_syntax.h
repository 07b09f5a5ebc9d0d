// A second, deliberately naive reading of the number texts the core accepts,
// written from the grammar alone, so the fuzzers can compare it with the core.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/inputs.h"

namespace kivanor::fuzz {

// A text that follows the float grammar, taken apart. The value is
// Digits × 10^Scale, negated when Negative.
struct TFloatText {
  bool Negative = false;
  std::string Digits;  // every mantissa digit, leading zeros removed; may be empty (zero)
  std::int64_t Scale = 0;  // exponent less the count of digits after the separator
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, sign, mantissa (digits, separator, digits; at least one of them),
// optional exponent whose digits are taken while its value is below 500,
// blanks, end.
inline std::optional<TFloatText> ParseFloatText(std::string_view text, TDecimalSeparator separator) {
  const std::string sep = EncodeUtf8(separator);
  TFloatText result;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) result.Negative = text[i++] == '-';

  const std::size_t integerStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  std::string digits(text.substr(integerStart, i - integerStart));
  bool mantissa = !digits.empty();
  std::int64_t fraction = 0;
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    mantissa = true;
    const std::size_t fractionStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    digits.append(text.substr(fractionStart, i - fractionStart));
    fraction = static_cast<std::int64_t>(i - fractionStart);
  }
  if (!mantissa) return std::nullopt;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  const std::size_t first = digits.find_first_not_of('0');
  result.Digits = first == std::string::npos ? std::string() : digits.substr(first);
  result.Scale = exponent - fraction;
  return result;
}

// Blanks, then a signed decimal within the 32-bit range or "$", "x", "X",
// "0x", "0X" and hexadecimal digits within 32 bits (two's complement), end.
inline std::optional<std::int32_t> ParseIntText(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);

  std::size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    prefix = 2;
  } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
    prefix = 1;
  }
  if (prefix != 0 && rest.size() > prefix) {
    std::uint64_t value = 0;
    for (std::size_t k = prefix; k < rest.size(); ++k) {
      const char c = rest[k];
      int digit;
      if (IsDigit(c)) digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  // "0x" with nothing after it falls through and fails below at the "x".

  bool negative = false;
  std::size_t k = 0;
  if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) negative = rest[k++] == '-';
  if (k == rest.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; k < rest.size(); ++k) {
    if (!IsDigit(rest[k])) return std::nullopt;
    value = value * 10 + (rest[k] - '0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

inline std::string FloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

inline std::string IntMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

}  // namespace kivanor::fuzz
