#include "form/form.h"

#include <charconv>
#include <system_error>

namespace kivanor::form {

std::string SnowFactorText(TDecimalSeparator separator) {
  // to_chars never looks at a locale: the point it writes is always '.'.
  char digits[32];
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, 1.6, std::chars_format::general, 15);
  std::string text;
  for (const char* c = digits; c != written.ptr; ++c) text += *c == '.' ? EncodeUtf8(separator) : std::string(1, *c);
  return text;
}

}  // namespace kivanor::form
