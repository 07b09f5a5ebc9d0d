// The number texts the core accepts, written as regular expressions of the
// grammar rather than as a reading loop, so that the fuzzers' oracle cannot
// share a misreading with the core's parser.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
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

// The separator as a regular expression: its UTF-8 bytes, each ASCII one escaped.
inline std::string RegexLiteral(TDecimalSeparator separator) {
  std::string out;
  for (char c : EncodeUtf8(separator)) {
    if (static_cast<unsigned char>(c) < 0x80 && !std::isalnum(static_cast<unsigned char>(c))) out += '\\';
    out += c;
  }
  return out;
}

// blanks, sign, mantissa (digits with an optional separator and digits, or a
// separator and digits), optional exponent, blanks. Exponent digits are read
// while the exponent is below 500: after the leading zeros that leaves at
// most three digits, or four when the first is 1 to 4 (below 500 after three).
//   groups: 1 sign, 2 integer digits, 3 fraction after them, 4 fraction after
//   a leading separator, 5 exponent sign, 6 exponent digits
inline const std::regex& FloatGrammar(TDecimalSeparator separator) {
  static std::map<TDecimalSeparator, std::regex> grammars;
  auto found = grammars.find(separator);
  if (found == grammars.end()) {
    const std::string sep = RegexLiteral(separator);
    const std::string pattern = " *([+-]?)(?:([0-9]+)(?:" + sep + "([0-9]*))?|" + sep +
                                "([0-9]*))(?:[eE]([+-]?)0*([1-4][0-9]{3}|[0-9]{0,3}))? *";
    found = grammars.emplace(separator, std::regex(pattern, std::regex::ECMAScript)).first;
  }
  return found->second;
}

inline std::optional<TFloatText> ParseFloatText(std::string_view text, TDecimalSeparator separator) {
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, FloatGrammar(separator))) return std::nullopt;
  TFloatText result;
  result.Negative = m.str(1) == "-";
  const std::string fraction = m[3].matched ? m.str(3) : m.str(4);
  const std::string digits = m.str(2) + fraction;
  const std::size_t first = digits.find_first_not_of('0');
  result.Digits = first == std::string::npos ? std::string() : digits.substr(first);
  std::int64_t exponent = m.str(6).empty() ? 0 : std::stoll(m.str(6));
  if (m.str(5) == "-") exponent = -exponent;
  result.Scale = exponent - static_cast<std::int64_t>(fraction.size());
  return result;
}

// Blanks, then a signed decimal or one of "$", "x", "X", "0x", "0X" and
// hexadecimal digits, then the end; the value must fit 32 bits (two's
// complement for the hexadecimal form).
inline std::optional<std::int32_t> ParseIntText(std::string_view text) {
  static const std::regex grammar(" *(?:([+-]?)([0-9]+)|(?:\\$|0x|0X|x|X)([0-9A-Fa-f]+))", std::regex::ECMAScript);
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, grammar)) return std::nullopt;
  if (m[3].matched) {
    std::string hex = m.str(3);
    hex.erase(0, std::min(hex.find_first_not_of('0'), hex.size()));
    if (hex.size() > 8) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hex.empty() ? 0 : std::stoul(hex, nullptr, 16)));
  }
  std::string digits = m.str(2);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > 10) return std::nullopt;
  const std::int64_t magnitude = digits.empty() ? 0 : std::stoll(digits);
  const std::int64_t value = m.str(1) == "-" ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

inline std::string FloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

inline std::string IntMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

}  // namespace kivanor::fuzz
