// The calculation of one check written out for the designer's file: every
// stage in Russian, with the very values the core stored, so that each line
// can be redone by hand.
#pragma once

#include <string>

#include "cli/check_case.h"

namespace kivanor::cli {

// A stored float as the shortest decimal that reads back to it, written with
// the given separator. Fixed notation for decimal exponents from -5 to 15,
// otherwise the report's exponent form. With a comma:
//   0.05f -> "0,05"   3464.1015625f -> "3464,1016"   -143.64005f -> "-143,64005"
//   3.26794890e-7f -> "3,2679489E-7"   1e20f -> "1E20"
std::string ExactText(float value, TDecimalSeparator separator);

// An extended value likewise: the fewest significant digits (at most 21)
// that read back to it.
//   0.005L * 3464.1015625L -> "17,3205078124999999993"
std::string ExactText(Ext value, TDecimalSeparator separator);

// The explanation of a run, stage by stage, as far as result.Records.Reached
// goes (within the section check, up to the step that faulted). A run that
// stopped or failed ends with a line carrying its message, the error text
// with its full stop as the plain output writes it. Every line ends with a
// newline.
std::string ExplainText(const TCheckResult& result, TDecimalSeparator separator);

}  // namespace kivanor::cli
