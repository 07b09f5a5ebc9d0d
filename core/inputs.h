// The input fields, their required-field checks and the text-to-number
// conversions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/numeric.h"
#include "core/utf8.h"

namespace kivanor {

// One enumerator per input field of the main window, named after its control
// without the "LE" prefix.
enum TInputField { A, B, Ugol, StrB, StrH, StrStep, ObrB, ObrH, ObrStep, Pokr, Snow, Yf, qr, qn };
inline constexpr int kInputFieldCount = 14;

// The fourteen field texts, indexed by TInputField, exactly as the fields
// hold them (UTF-8; never trimmed).
using TInputTexts = std::array<std::string, kInputFieldCount>;

// "A", "B", "Ugol", ...; FieldFromName returns nothing for an unknown name.
const char* FieldName(TInputField field);
std::optional<TInputField> FieldFromName(std::string_view name);

// The texts the main window starts with, the checker's defaults and the
// tests' starting point: 3, 2, 30, 50, 150, 1200, 100, 32, 350, 10, 120,
// 1.6 written with the given separator, 200, 130.
TInputTexts DefaultInputTexts(TDecimalSeparator separator);

// The converted inputs of one run. Sizes and spacings are in metres.
struct TRafterInput {
  F32 A, B, Ugol, StrB, StrH, StrStep;   // both modes
  F32 ObrB, ObrH, ObrStep, Pokr, Snow, Yf;  // computed loads only
  F32 qn, qr;                            // given loads only
  std::int32_t StrBmm = 0, StrHmm = 0;   // whole millimetres
  std::string Sort;                      // the grade text, unchanged
  bool GivenLoads = false;
};

struct TRequiredField {
  TInputField Field;
  const char* Message;  // the Russian stop message
};

// The first required field of the mode whose text is the empty string, or
// nothing. A text of blanks is not empty.
std::optional<TRequiredField> CheckRequired(const TInputTexts& texts, bool givenLoads);

// Float syntax: blanks (space only), an optional sign, digits with at most one
// decimal separator (at least a digit or the separator: "." is 0), an optional
// exponent "E"/"e" with optional sign and digits (none means 0; digits are
// taken while the exponent is below 500), blanks, end of text. The number is
// formed at extended precision and rounded once.
//   ConvertFloat("12", '.') == 12;  ConvertFloat(" .5 ", '.') == 0.5;
//   ConvertFloat("1e", '.') == 1;   ConvertFloat("1,5", '.') -> ceConvert.
// Raises ceConvert "'<text>' is not a valid floating point value" for a text
// off the syntax or beyond the extended range, ceOverflow when the float
// cannot hold the value ("1e39").
F32 ConvertFloat(std::string_view text, TDecimalSeparator separator);

// As ConvertFloat for a text in millimetres: the number times 0.001 (the
// extended value nearest to it), rounded once. Result in metres:
//   ConvertMm("50", '.') == 0.0500000007f.
F32 ConvertMm(std::string_view text, TDecimalSeparator separator);

// Integer syntax: blanks (space only), then "+"/"-" and decimal digits within
// the 32-bit signed range, or one of "$", "x", "X", "0x", "0X" and up to 32
// bits of hexadecimal digits (two's complement: "$FFFFFFFF" == -1), then the
// end of the text. Raises ceConvert "'<text>' is not a valid integer value".
std::int32_t ConvertInt(std::string_view text);

}  // namespace kivanor
