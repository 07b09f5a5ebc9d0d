// The checker's JSON output: a streaming writer and the members of one run.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>


#include "cli/check_case.h"

namespace kivanor::cli {

// A streaming JSON writer into its own buffer: numbers as the shortest
// decimal that reads back to the same float or double (null for a non-number
// or an infinity, which JSON cannot write), strings made valid UTF-8. Compact,
// as RapidJSON's writer writes: no blanks, escapes only where JSON needs them.
class TJsonWriter {
 public:
  void StartObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('['); }
  void EndArray() { Close(']'); }
  // One of the program's own keys, a literal: ASCII with nothing to escape.
  // Its length is known where it is written, so it is copied in place.
  template <std::size_t N>
  void Key(const char (&key)[N]) {
    constexpr std::size_t size = N - 1;
    char* out = Reserve(size + 3);
    if (comma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, key, size);
    out += size;
    *out++ = '"';
    *out++ = ':';
    End(out, false);
  }
  void String(std::string_view text);
  // One of the program's own texts (an outcome, a colour, a field's name,
  // a report line): valid UTF-8 with nothing to escape.
  void OwnString(std::string_view text) {
    char* out = Reserve(text.size() + 3);
    if (comma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '"';
    End(out, true);
  }
  // Inline where the text is found among those written lately: each call
  // site's branch then learns whether its value repeats from line to line.
  void Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    TFloatTextSet& set = floatTexts_[(bits * 0x9E3779B1u) >> (32 - kFloatTextSetBits)];
    if (set.First.Bits == bits && (bits & 0x7F800000) != 0x7F800000) {
      char* out = Reserve(sizeof set.First.Text + 1);
      if (comma_) *out++ = ',';
      std::memcpy(out, set.First.Text, sizeof set.First.Text);
      return End(out + set.First.Size, true);
    }
    FloatNotFirst(value, bits, set);
  }
  void Double(double value);
  // An extended value as a string of its 21 significant digits (ExtendedText).
  void ExtendedString(Ext value);
  void Int(std::int64_t value);
  void Bool(bool value) { Raw(value ? "true" : "false"); }
  void Null() { Raw("null"); }
  // A number already written as JSON digits.
  void Number(std::string_view digits) { Raw(digits); }
  // A value that is already JSON text.
  void Raw(std::string_view json) {
    char* out = Reserve(json.size() + 1);
    if (comma_) *out++ = ',';
    std::memcpy(out, json.data(), json.size());
    End(out + json.size(), true);
  }
  // A line end after a complete value (JSON Lines).
  void Newline() {
    char* out = Reserve(1);
    *out++ = '\n';
    End(out, false);
  }
  std::string_view Text() const { return {buffer_.data(), size_}; }
  void Clear() { size_ = 0, comma_ = false; }

 private:
  // Room for n more bytes (and a comma); returns where they go.
  char* Reserve(std::size_t n) {
    if (buffer_.size() - size_ < n + 1) Grow(n + 1);
    return buffer_.data() + size_;
  }
  void Grow(std::size_t n);
  // Ends a write at `end`; whether a value came before what follows.
  void End(char* end, bool afterValue) {
    size_ = static_cast<std::size_t>(end - buffer_.data());
    comma_ = afterValue;
  }
  void Open(char bracket) {
    char* out = Reserve(2);
    if (comma_) *out++ = ',';
    *out++ = bracket;
    End(out, false);
  }
  void Close(char bracket) {
    char* out = Reserve(1);
    *out++ = bracket;
    End(out, true);
  }
  template <typename T>
  void ShortestNumber(T value);

  // The texts of floats written lately, by their bits, in sets of two chosen
  // by a hash of them: a batch repeats most of its values from line to line
  // (the defaults, whatever does not depend on the field a sweep varies).
  // A new text takes the second place of its set and a text found there
  // moves to the first, so a value every line writes stays while the values
  // that change pass through the second place.
  struct TFloatText {
    std::uint32_t Bits = ~std::uint32_t{0};  // a non-number: never looked up
    std::uint8_t Size = 0;
    char Text[16];
  };
  struct TFloatTextSet {
    TFloatText First, Second;
  };
  static constexpr int kFloatTextSetBits = 8;
  std::vector<TFloatTextSet> floatTexts_ = std::vector<TFloatTextSet>(std::size_t{1} << kFloatTextSetBits);
  void FloatNotFirst(float value, std::uint32_t bits, TFloatTextSet& set);

  std::vector<char> buffer_;  // its size is the room; size_ bytes are written
  std::size_t size_ = 0;
  bool comma_ = false;  // whether a comma goes before the next key or value
};

// The members of one run's JSON object: outcome, then message and field or
// error kind, or the report lines and the run's values.
void WriteResultMembers(TJsonWriter& writer, const TCheckResult& result);
// Only "outcome", "message" and "field" or "error_kind" of a run that stopped
// or failed; nothing for a report. A failed conversion adds the "field" whose
// text it was after "error_kind".
void WriteStopOrErrorMembers(TJsonWriter& writer, const TCheckResult& result);
// The JSON object of one run.
std::string ResultJsonText(const TCheckResult& result);

}  // namespace kivanor::cli
