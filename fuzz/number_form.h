// The shapes a number may take in the report, recognised by hand:
//   fixed:    [-] int sep d{places}      int is "0" or has no leading zero, at
//                                        most 7 digits; no "-" on a zero text
//   exponent: [-] d [sep digits] E exp   d is 1-9, the digits end in 1-9,
//                                        exp >= 7 without sign or leading zero
// and at most 7 significant digits in either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivanor::fuzz {

struct TNumberForm {
  std::size_t Length = 0;   // characters taken from the text; 0 when no number
  bool Negative = false;
  bool Exponent = false;
  bool Zero = false;
  std::string Digits;       // integer and fraction digits (mantissa for the exponent form)
  int IntegerDigits = 0;    // fixed form: digits before the separator, 0 for "0"
  long Power = 0;           // exponent form: the number after "E"
};

inline int SignificantDigits(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// Reads one number at the start of `text`. Length stays 0 when the start does
// not have one of the shapes above; what follows the number is not looked at,
// except that a digit, separator or "E" right after it rejects it.
inline TNumberForm ReadNumberForm(std::string_view text, int places, std::string_view sep) {
  TNumberForm form;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    form.Negative = true;
    ++i;
  }
  std::string integer;
  while (i < text.size() && digit(text[i])) integer += text[i++];
  if (integer.empty()) return form;
  std::string fraction;
  bool separator = false;
  if (text.substr(i, sep.size()) == sep) {
    separator = true;
    i += sep.size();
    while (i < text.size() && digit(text[i])) fraction += text[i++];
  }

  if (i < text.size() && text[i] == 'E') {
    ++i;
    std::string power;
    while (i < text.size() && digit(text[i])) power += text[i++];
    if (integer.size() != 1 || integer[0] == '0') return form;
    if (separator && (fraction.empty() || fraction.back() == '0')) return form;
    if (power.empty() || power[0] == '0' || power.size() > 6) return form;
    form.Exponent = true;
    form.Power = std::stol(power);
    if (form.Power < 7) return form;
  } else {
    if (!separator || static_cast<int>(fraction.size()) != places) return form;
    if (integer.size() > 7 || (integer.size() > 1 && integer[0] == '0')) return form;
    form.IntegerDigits = integer == "0" ? 0 : static_cast<int>(integer.size());
  }
  if (i < text.size() && (digit(text[i]) || text[i] == 'E' || text.substr(i, sep.size()) == sep)) return form;

  form.Digits = integer + fraction;
  form.Zero = SignificantDigits(form.Digits) == 0;
  if (form.Zero && (form.Negative || form.Exponent)) return form;
  if (SignificantDigits(form.Digits) > 7) return form;
  form.Length = i;
  return form;
}

}  // namespace kivanor::fuzz
