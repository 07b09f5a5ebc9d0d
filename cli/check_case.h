// The check as the command-line checker runs it: its exit statuses and the
// decimal separator it may use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/check.h"
#include "core/number_text.h"
#include "core/utf8.h"

namespace kivanor::cli {

// Exit statuses of the checker. exOwnFailure is the checker's own failure
// (standard output cannot be written, standard input cannot be read), never
// the outcome of a check.
enum TExitStatus { exPass = 0, exFail = 1, exUsage = 2, exStop = 3, exError = 4, exOwnFailure = 5 };

TExitStatus ExitStatusOf(const TCheckResult& result);

// The decimal separator of the user's locale (LC_NUMERIC), a full stop where
// it gives none or gives one that could not serve (see SeparatorProblem).
TDecimalSeparator LocaleDecimalSeparator();

// Why a character cannot be the decimal separator, or nothing when it can.
// A digit, "+", "-", "e", "E", a blank or a control character is already part
// of the number syntax or its spacing, so as a separator it would change what
// a text means (with "5", the default "1" "5" "6" would read as 156). Every
// other character is accepted, the comma and the full stop included.
std::optional<std::string> SeparatorProblem(char32_t separator);

}  // namespace kivanor::cli
