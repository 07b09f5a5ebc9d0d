// Failure reporting shared by the fuzz targets: print what was expected and
// what came, then abort so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kivanor::fuzz {

// The text in quotes with every byte outside printable ASCII as \xNN, and
// long runs of one byte as <c x count>, since fuzzed texts run to thousands
// of digits.
inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = 1;
    while (i + run < text.size() && text[i + run] == text[i]) ++run;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::string one;
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<') {
      one = static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      one = buffer;
    }
    if (run >= 16) {
      out += "<" + one + " x " + std::to_string(run) + ">";
      i += run;
    } else {
      out += one;
      ++i;
    }
  }
  return out + "\"";
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\n*** kivanor fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace kivanor::fuzz
