#include "core/check.h"

namespace kivanor {

namespace {

template <typename Convert>
bool Fails(Convert convert) {
  try {
    convert();
    return false;
  } catch (const TCalcError&) {
    return true;
  }
}

// The field of a failed conversion. The run records how far it got, not
// which text it was reading, so the conversions of the stage it failed in
// are redone in the order RunCalculation does them (step 2, step 3, the
// given loads within steps 6 and 7, step 9): the first text that fails is
// the one the run stopped at. Conversions are pure, so they fail here as
// they failed there.
std::optional<TInputField> ConversionFaultField(const TCheckCase& check, const TCheckResult& result) {
  const TCalcErrorKind kind = result.Error->Kind;
  if (kind != ceConvert && kind != ceOverflow) return std::nullopt;
  const TInputTexts& t = check.Texts;
  const TDecimalSeparator s = check.Separator;
  const auto first = [&](std::initializer_list<TInputField> fields, auto convert) -> std::optional<TInputField> {
    for (const TInputField field : fields)
      if (Fails([&] { convert(t[field]); })) return field;
    return std::nullopt;
  };
  const auto asFloat = [s](const std::string& text) { ConvertFloat(text, s); };
  const auto asMm = [s](const std::string& text) { ConvertMm(text, s); };
  switch (result.Records.Reached) {
    case rsNothing:
      if (const auto f = first({A, B, Ugol}, asFloat)) return f;
      if (const auto f = first({StrB, StrH, StrStep}, asMm)) return f;
      if (check.GivenLoads) return std::nullopt;
      if (const auto f = first({ObrB, ObrH, ObrStep}, asMm)) return f;
      return first({Pokr, Snow, Yf}, asFloat);
    case rsInputs:
      if (!check.GivenLoads) return std::nullopt;
      return first({qn, qr}, asFloat);
    case rsBeam:
      if (kind != ceConvert) return std::nullopt;
      return first({StrB, StrH}, [](const std::string& text) { ConvertInt(text); });
    default:
      return std::nullopt;
  }
}

}  // namespace

TCheckResult RunCheck(const TCheckCase& check) {
  TCheckResult result;
  try {
    result.Outcome = RunCalculation(check.Texts, check.GivenLoads, check.Sort, check.Separator, &result.Records);
    result.End = result.Outcome.Kind == ocReport ? TCheckEnd::Report : TCheckEnd::Stop;
  } catch (const TCalcError& error) {
    result.End = TCheckEnd::Error;
    result.Error = error;
    result.ErrorField = ConversionFaultField(check, result);
  }
  return result;
}

}  // namespace kivanor
