/*
 * Runs one check through RunCalculation and files the result as report, stop or error, keeping a
 * caught TCalcError beside the records reached so far.
 */
#include "core/check.h"

namespace kivanor {

TCheckResult RunCheck(const TCheckCase& check) {
  TCheckResult result;
  try {
    result.Outcome = RunCalculation(check.Texts, check.GivenLoads, check.Sort, check.Separator, &result.Records);
    result.End = result.Outcome.Kind == ocReport ? TCheckEnd::Report : TCheckEnd::Stop;
  } catch (const TCalcError& error) {
    result.End = TCheckEnd::Error;
    result.Error = error;
    result.ErrorField = result.Records.Converting;
  }
  return result;
}

}  // namespace kivanor
