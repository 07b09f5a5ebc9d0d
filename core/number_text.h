// Numbers as text: the report's fixed format, and the exact texts that read
// back to the very value stored (for the explanation and for JSON).
#pragma once

#include <string>

#include "core/numeric.h"

namespace kivanor {

// A positive finite magnitude as 0.D1 D2 ... D18 × 10^E (D1 ≠ 0), rounded
// to 18 significant digits, to nearest with ties to even.
inline constexpr int kFirstRoundingDigits = 18;
struct TDecimal {
  char Digits[kFirstRoundingDigits];
  int E;
};
TDecimal FirstDigits(Ext magnitude);

// A number as report text: at most 7 significant digits and `places` (1 or 2)
// decimals, rounded half away from zero on the decimal digits (after a first
// rounding to 18 significant digits); trailing decimals filled with zeros;
// more than 7 integer digits switch to the exponent form with trailing zeros
// dropped. No sign for a value that prints as zero. With a comma:
//   241.654296875, 1 -> "241,7"      -0.06, 1 -> "-0,1"      -0.04, 1 -> "0,0"
//   1234567.89, 1 -> "1234568,0"    0.125, 2 -> "0,13"      12345678, 1 -> "1,234568E7"
// Defined for every finite value.
std::string FormatFixed(Ext value, int places, TDecimalSeparator separator);

// A value as the shortest decimal that reads back to it at its own width
// (float, double or extended; at most 21 significant digits for extended),
// written with the given separator. Whole numbers below 10^15 in full; other
// values in fixed notation for decimal exponents from -5 to 15, otherwise in
// the report's exponent form. Non-numbers are "NaN", "INF", "-INF". With a comma:
//   0.05f -> "0,05"   3464.1015625f -> "3464,1016"   -143.64005f -> "-143,64005"
//   3.26794890e-7f -> "3,267949E-7"   1e20f -> "1E20"   70634088.f -> "70634088"
//   3.141592 (double) -> "3,141592"
//   0.005L * 3464.1015625L -> "17,3205078125" (the nearest extended value to
//   17.3205078125 is that very product, 17.32050781249999999931)
std::string ExactText(float value, TDecimalSeparator separator);
std::string ExactText(double value, TDecimalSeparator separator);
std::string ExactText(Ext value, TDecimalSeparator separator);

// The shortest C-syntax text that reads back to the same float or double
// ("0.05", "1e+20"); a non-number or an infinity gives the empty text.
std::string ShortestText(float value);
std::string ShortestText(double value);
// The same text written at `out`, which has room for kShortestTextMax bytes;
// returns the end of the text. The float version writes whole words and may
// change bytes past the end, within that room.
inline constexpr int kShortestTextMax = 32;
char* WriteShortestText(char* out, float value);
char* WriteShortestText(char* out, double value);

// An extended value in C exponent syntax with 21 significant digits, enough
// to read back to the same value: "1.73205078124999999993e+01". Rounded to
// nearest with ties to even, by integer arithmetic on the 64-bit significand
// (no C library printf, whose long double differs between platforms). Zero
// is "0.00000000000000000000e+00"; non-numbers "nan", "inf", "-inf" (with
// the sign bit: "-nan"); the exponent has at least two digits ("e-4951").
std::string ExtendedText(Ext value);
// The same text written at `out`, which has room for kExtendedTextMax bytes;
// returns the end of what was written.
inline constexpr int kExtendedTextMax = 32;
char* WriteExtendedText(char* out, Ext value);

}  // namespace kivanor
