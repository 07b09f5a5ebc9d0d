// The calculation of one check written out for the designer's file: every
// stage in Russian, with the very values the core stored, so that each line
// can be redone by hand.
#pragma once

#include <string>

#include "cli/check_case.h"

namespace kivanor::cli {

// The explanation of a run, stage by stage, as far as the run's records say
// it got (within the section check, up to the sub-step that faulted), every
// number written with ExactText. A run that stopped or failed ends with a
// line carrying its message, the error text with its full stop as the plain
// output writes it. Every line ends with a newline.
std::string ExplainText(const TCheckResult& result, TDecimalSeparator separator);

}  // namespace kivanor::cli
