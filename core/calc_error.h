// The errors that end a calculation run, their messages, and the rule by
// which the error box ends a message.
#pragma once

#include <stdexcept>
#include <string>

namespace kivanor {

// What ended a run that failed. The messages are the fixed English texts the
// user sees (see CalcErrorMessage).
enum TCalcErrorKind {
  ceConvert,     // a text is not a number of the required syntax
  ceZeroDivide,  // a finite non-zero number divided by zero
  ceInvalidOp,   // 0/0, a function outside its domain, or a comparison with a non-number
  ceOverflow,    // a value too large for a 32-bit float where it is stored
};

class TCalcError : public std::runtime_error {
 public:
  TCalcError(TCalcErrorKind kind, const std::string& message)
      : std::runtime_error(message), Kind(kind), message_(message) {}
  TCalcErrorKind Kind;
  // The whole message; what() would stop at a NUL typed into a field.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// The one place a calculation error is thrown from. For ceConvert the caller
// supplies the message; the arithmetic kinds carry their fixed texts.
[[noreturn]] void RaiseCalcError(TCalcErrorKind kind, const std::string& message = {});

// "Invalid floating point operation", "Floating point division by zero",
// "Floating point overflow"; empty for ceConvert.
const char* CalcErrorMessage(TCalcErrorKind kind);
// "ceConvert", "ceZeroDivide", ...
const char* CalcErrorKindName(TCalcErrorKind kind);

// A message as the error box shows it: a full stop is appended unless the
// text is empty or already ends in a character at or below the full stop
// (blank, '!', '\'', ')', ',', '-', '.'). Every non-ASCII character sorts after it.
//   WithFullStop("Floating point overflow") == "Floating point overflow."
//   WithFullStop("'1,5' is not a valid integer value") ends in "value."
std::string WithFullStop(const std::string& message);

}  // namespace kivanor
