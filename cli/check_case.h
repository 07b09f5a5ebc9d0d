// One check as the command-line checker runs it: the inputs of a run and
// what came of it, in the forms the checker prints.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/number_text.h"
#include "core/run.h"
#include "core/utf8.h"

namespace kivanor::cli {

using Json = nlohmann::ordered_json;

struct TCheckCase {
  TInputTexts Texts;
  bool GivenLoads = false;
  std::string Sort = "2";
  TDecimalSeparator Separator = U'.';
};

enum class TCheckEnd { Report, Stop, Error };

struct TCheckResult {
  TCheckEnd End = TCheckEnd::Stop;
  TCalcOutcome Outcome;                  // Report and Stop
  std::optional<TCalcError> Error;       // Error
  TRunRecords Records;                   // as far as the run got
  bool Passed() const {
    return End == TCheckEnd::Report && Records.Section.StrengthOk && Records.Section.DeflectionOk;
  }
};

// Exit statuses of the checker.
enum TExitStatus { exPass = 0, exFail = 1, exUsage = 2, exStop = 3, exError = 4 };

TCheckResult RunCheck(const TCheckCase& check);
TExitStatus ExitStatusOf(const TCheckResult& result);

// The decimal separator of the user's locale (LC_NUMERIC), a full stop where
// it gives none.
TDecimalSeparator LocaleDecimalSeparator();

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
  void Key(const char* key) { writer_.Key(key); }
  void String(std::string_view text);
  void Float(float value);
  void Double(double value);
  void Int(std::int64_t value) { writer_.Int64(value); }
  void Bool(bool value) { writer_.Bool(value); }
  // A value that is already JSON text.
  void Raw(std::string_view json) { writer_.RawValue(json.data(), json.size(), rapidjson::kObjectType); }
  std::string_view Text() const { return {buffer_.GetString(), buffer_.GetSize()}; }
  void Clear() {
    buffer_.Clear();
    writer_.Reset(buffer_);
  }

 private:
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// The members of one run's JSON object: outcome, then message and field or
// error kind, or the report lines and the run's values.
void WriteResultMembers(TJsonWriter& writer, const TCheckResult& result);
// Only "outcome", "message" and "field" or "error_kind" of a run that stopped
// or failed; nothing for a report.
void WriteStopOrErrorMembers(TJsonWriter& writer, const TCheckResult& result);
// The JSON object of one run, as text and parsed.
std::string ResultJsonText(const TCheckResult& result);
Json ResultJson(const TCheckResult& result);

// The ten report lines for a terminal, with ANSI colours and bold when asked.
std::string ReportText(const TReport& report, bool colour);

}  // namespace kivanor::cli
