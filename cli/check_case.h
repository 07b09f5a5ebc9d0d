// One check as the command-line checker runs it: the inputs of a run and
// what came of it, in the forms the checker prints.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/run.h"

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

// The error text as the error box shows it: a full stop is appended when the
// last character sorts after the full stop.
std::string WithFullStop(const std::string& message);

// The decimal separator of the user's locale (LC_NUMERIC), a full stop where
// it gives none.
TDecimalSeparator LocaleDecimalSeparator();

// The first character of a UTF-8 text when the text is exactly one character.
std::optional<char32_t> SingleCharacter(const std::string& text);

// A 32-bit float as the shortest JSON number that reads back to it.
Json FloatJson(float value);
// An extended value as a string of 21 significant digits in exponent form.
std::string ExtendedText(Ext value);

// The JSON object of one run: outcome, message, field or error kind, report
// lines and the run's values.
Json ResultJson(const TCheckResult& result);

// The ten report lines for a terminal, with ANSI colours and bold when asked.
std::string ReportText(const TReport& report, bool colour);

}  // namespace kivanor::cli
