// One check as the front ends run it: the inputs of a run and what came of
// it, a calculation error caught and kept beside the records, so that a
// caller can show, explain or compare runs without handling exceptions.
#pragma once

#include <optional>
#include <string>

#include "core/run.h"

namespace kivanor {

struct TCheckCase {
  TInputTexts Texts;
  bool GivenLoads = false;
  std::string Sort = "2";
  TDecimalSeparator Separator = U'.';
};

enum class TCheckEnd { Report, Stop, Error };

struct TCheckResult {
  TCheckEnd End = TCheckEnd::Stop;
  TCalcOutcome Outcome;             // Report and Stop
  std::optional<TCalcError> Error;  // Error
  // Error: the field whose text was being converted when the run failed
  // ("abc" that is no number, "1e39" too large for a float); nothing for an
  // arithmetic fault of the calculation.
  std::optional<TInputField> ErrorField;
  TRunRecords Records;  // as far as the run got
  bool Passed() const {
    return End == TCheckEnd::Report && Records.Section.StrengthOk && Records.Section.DeflectionOk;
  }
};

TCheckResult RunCheck(const TCheckCase& check);

}  // namespace kivanor
