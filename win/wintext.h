// Text between the core's UTF-8 and the UTF-16 of the Windows W functions.
#pragma once

#include <string>
#include <string_view>

namespace kivanor::win {

// Invalid UTF-8 becomes U+FFFD, as does a lone surrogate the other way.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace kivanor::win
