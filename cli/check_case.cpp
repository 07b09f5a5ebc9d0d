#include "cli/check_case.h"

#include <clocale>

namespace kivanor::cli {

TExitStatus ExitStatusOf(const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Report: return result.Passed() ? exPass : exFail;
    case TCheckEnd::Stop: return exStop;
    case TCheckEnd::Error: return exError;
  }
  return exError;
}

TDecimalSeparator LocaleDecimalSeparator() {
  // Read the user's LC_NUMERIC, then return to the C locale so that nothing
  // else in the checker formats numbers the user's way by accident.
  std::setlocale(LC_ALL, "");
  const char* point = std::localeconv()->decimal_point;
  const std::optional<char32_t> separator = point ? SingleCharacter(point) : std::nullopt;
  std::setlocale(LC_ALL, "C");
  if (!separator || SeparatorProblem(*separator)) return U'.';
  return *separator;
}

std::optional<std::string> SeparatorProblem(char32_t c) {
  if (c >= U'0' && c <= U'9') return "a digit";
  if (c == U'+' || c == U'-') return "a sign";
  if (c == U'e' || c == U'E') return "an exponent letter";
  if (c == U' ') return "a blank";
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "a control character";
  return std::nullopt;
}

}  // namespace kivanor::cli
