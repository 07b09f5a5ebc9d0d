// UTF-8: the one encoder and the one strict decoder of the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kivanor {

// The bytes of one character (no check that it is a valid code point; the
// callers pass characters that came out of a decoder or a literal).
std::size_t EncodeUtf8(char32_t character, char (&out)[4]);
std::string EncodeUtf8(char32_t character);

struct TUtf8Character {
  char32_t Code;
  std::size_t Length;  // bytes, 1 to 4
};

// The well-formed UTF-8 character that starts at text[i] (no overlong forms,
// no surrogates, nothing beyond U+10FFFF), or nothing. i < text.size().
std::optional<TUtf8Character> DecodeUtf8(std::string_view text, std::size_t i);

bool IsValidUtf8(std::string_view text);

// The character of a text that is exactly one well-formed UTF-8 character.
//   SingleCharacter(",") == U',';  SingleCharacter("\xD9\xAB") == U'٫';
//   SingleCharacter("ab"), SingleCharacter("\xED\xA0\x80") (a surrogate): nothing.
std::optional<char32_t> SingleCharacter(std::string_view text);

// The text with every byte that starts no valid UTF-8 character replaced by
// U+FFFD, so that output stays valid whatever the user typed.
std::string ValidUtf8(std::string_view text);

}  // namespace kivanor
