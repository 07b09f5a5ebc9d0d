/*
 * The one thrower of calculation errors, with the fixed English message of each arithmetic kind,
 * the kind names, and the rule that adds a full stop.
 */
#include "core/calc_error.h"

namespace kivanor {

void RaiseCalcError(TCalcErrorKind kind, const std::string& message) {
  // Only ceConvert keeps the caller's message; any other kind replaces it with its fixed text.
  throw TCalcError(kind, kind == ceConvert ? message : std::string(CalcErrorMessage(kind)));
}

const char* CalcErrorMessage(TCalcErrorKind kind) {
  switch (kind) {
    case ceZeroDivide: return "Floating point division by zero";
    case ceInvalidOp: return "Invalid floating point operation";
    case ceOverflow: return "Floating point overflow";
    case ceConvert: break;
  }
  return "";
}

const char* CalcErrorKindName(TCalcErrorKind kind) {
  switch (kind) {
    case ceConvert: return "ceConvert";
    case ceZeroDivide: return "ceZeroDivide";
    case ceInvalidOp: return "ceInvalidOp";
    case ceOverflow: return "ceOverflow";
  }
  return "";
}

std::string WithFullStop(const std::string& message) {
  // The byte is compared unsigned, so a UTF-8 ending (bytes above 0x7F) gets a full stop, while
  // "Done!" keeps '!' (0x21 is below '.', 0x2E).
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace kivanor
