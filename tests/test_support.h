// Helpers shared by the core tests.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/run.h"

namespace kivanor::test {

// Runs on the main window's default texts with the given changes and returns
// the records; fails the test when the run raises or stops.
inline TRunRecords RunRecords(const TInputTexts& texts, bool givenLoads = false, const std::string& sort = "2",
                              TDecimalSeparator separator = U',') {
  TRunRecords records;
  const TCalcOutcome outcome = RunCalculation(texts, givenLoads, sort, separator, &records);
  EXPECT_EQ(outcome.Kind, ocReport) << outcome.Message;
  return records;
}

inline TInputTexts Defaults(TDecimalSeparator separator = U',') { return DefaultInputTexts(separator); }

inline TInputTexts With(TInputTexts texts, TInputField field, const std::string& text) {
  texts[field] = text;
  return texts;
}

// The run's TCalcError, or a failure when it does not raise.
inline TCalcError RunError(const TInputTexts& texts, bool givenLoads = false, const std::string& sort = "2",
                           TDecimalSeparator separator = U',') {
  try {
    const TCalcOutcome outcome = RunCalculation(texts, givenLoads, sort, separator);
    ADD_FAILURE() << "no error; outcome " << outcome.Kind << " " << outcome.Message;
  } catch (const TCalcError& e) {
    return e;
  }
  return TCalcError(ceConvert, "<none>");
}

}  // namespace kivanor::test
