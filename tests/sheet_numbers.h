// The numbers in a text as the sheet writes them with a decimal comma: an
// optional sign, digits, a comma and digits, an exponent ("E-7").
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace kivanor_test {

inline std::vector<std::string> NumberTexts(const std::string& text) {
  auto digit = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    if (text[i] == '-' && digit(i + 1)) ++i;
    if (!digit(i)) {
      i = start + 1;
      continue;
    }
    while (digit(i)) ++i;
    if (i < text.size() && text[i] == ',' && digit(i + 1))
      for (++i; digit(i);) ++i;
    if (i < text.size() && text[i] == 'E' && (digit(i + 1) || (i + 1 < text.size() && text[i + 1] == '-' && digit(i + 2))))
      for (i += text[i + 1] == '-' ? 2 : 1; digit(i);) ++i;
    out.push_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace kivanor_test
