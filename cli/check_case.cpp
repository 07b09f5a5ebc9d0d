#include "cli/check_case.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace kivanor::cli {

TExitStatus ExitStatusOf(const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Report: return result.Passed() ? exPass : exFail;
    case TCheckEnd::Stop: return exStop;
    case TCheckEnd::Error: return exError;
  }
  return exError;
}

namespace {

struct TUtf8Character {
  char32_t Code;
  std::size_t Length;
};

// The well-formed UTF-8 character that starts at text[i] (no overlong forms,
// no surrogates, nothing beyond U+10FFFF), or nothing.
std::optional<TUtf8Character> DecodeUtf8(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t c = 0, minimum = 0;
  if (lead < 0x80) return TUtf8Character{lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, minimum = 0x10000;
  else return std::nullopt;
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return TUtf8Character{c, length};
}

// The length of the valid UTF-8 character at text[i], or 0.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t i) {
  const std::optional<TUtf8Character> c = DecodeUtf8(text, i);
  return c ? c->Length : 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  // Runs of ASCII are the common case and are skipped byte by byte; only a
  // multi-byte character is decoded.
  for (std::size_t i = 0, n = text.size(); i < n;) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Two bytes (Cyrillic among them): a lead from C2 to DF and one
    // continuation byte are always well formed.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    const std::size_t length = Utf8CharacterLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::optional<char32_t> SingleCharacter(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::optional<TUtf8Character> c = DecodeUtf8(text, 0);
  if (!c || c->Length != text.size()) return std::nullopt;
  return c->Code;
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

std::string ExtendedText(Ext value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 20).ptr;
  return std::string(buffer, end);
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t length = Utf8CharacterLength(text, i)) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD for the one byte that starts no character
      ++i;
    }
  }
  return out;
}

}  // namespace kivanor::cli
