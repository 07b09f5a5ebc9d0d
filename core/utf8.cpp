/*
 * Encodes code points into UTF-8 bytes and decodes UTF-8 strictly, one character at a time.
 * IsValidUtf8, SingleCharacter and ValidUtf8 all walk text through DecodeUtf8 and differ only in
 * what they do with its result.
 */
#include "core/utf8.h"

namespace kivanor {

std::size_t EncodeUtf8(char32_t c, char (&out)[4]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  // Everything from 0x10000 up takes four bytes; the mask keeps only the lowest 21 bits.
  out[0] = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

std::string EncodeUtf8(char32_t c) {
  char buffer[4];
  return std::string(buffer, EncodeUtf8(c, buffer));
}

std::optional<TUtf8Character> DecodeUtf8(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t c = 0, minimum = 0;
  if (lead < 0x80) return TUtf8Character{lead, 1};
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 could only
  // start code points beyond U+10FFFF, so both are refused. A stray continuation byte (0x80 to
  // 0xBF) as the lead is refused too.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, minimum = 0x10000;
  else return std::nullopt;
  // A sequence cut off by the end of the text gives nothing rather than reading past it.
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return TUtf8Character{c, length};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<TUtf8Character> c = DecodeUtf8(text, i);
    if (!c) return false;
    i += c->Length;
  }
  return true;
}

std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::optional<TUtf8Character> c = DecodeUtf8(text, 0);
  // "ab" decodes 'a' with length 1, not 2, so it gives nothing.
  if (!c || c->Length != text.size()) return std::nullopt;
  return c->Code;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::optional<TUtf8Character> c = DecodeUtf8(text, i)) {
      out.append(text.substr(i, c->Length));
      i += c->Length;
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD for the one byte that starts no character
      // Only one byte is skipped, so each following byte is tried as a start of its own. A text of
      // just E2 82 gives two replacement characters.
      ++i;
    }
  }
  return out;
}

}  // namespace kivanor
