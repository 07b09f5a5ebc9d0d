// The checker's JSON output: a streaming writer and the members of one run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "cli/check_case.h"

namespace kivanor::cli {

// A streaming JSON writer: numbers as the shortest decimal that reads back to
// the same float or double (null for a non-number or an infinity, which JSON
// cannot write), strings made valid UTF-8.
class TJsonWriter {
 public:
  TJsonWriter() : writer_(buffer_) {}
  void StartObject() { writer_.StartObject(); }
  void EndObject() { writer_.EndObject(); }
  void StartArray() { writer_.StartArray(); }
  void EndArray() { writer_.EndArray(); }
  // One of the program's own keys: ASCII with nothing to escape.
  void Key(const char* key);
  void String(std::string_view text);
  void Float(float value);
  void Double(double value);
  void Int(std::int64_t value) { writer_.Int64(value); }
  void Bool(bool value) { writer_.Bool(value); }
  void Null() { writer_.Null(); }
  // A number already written as JSON digits.
  void Number(std::string_view digits);
  // A line end after a complete value (JSON Lines).
  void Newline() { buffer_.Put('\n'); }
  // A value that is already JSON text.
  void Raw(std::string_view json) { Append(json, rapidjson::kObjectType, false); }
  std::string_view Text() const { return {buffer_.GetString(), buffer_.GetSize()}; }
  void Clear() {
    buffer_.Clear();
    writer_.Reset(buffer_);
  }

 private:
  void Append(std::string_view json, rapidjson::Type type, bool quoted);

  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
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
