#include "core/run.h"

namespace kivanor {

namespace {

TCalcOutcome Stop(TInputField field, std::string message) {
  TCalcOutcome outcome;
  outcome.Kind = ocStop;
  outcome.Field = field;
  outcome.Message = std::move(message);
  return outcome;
}

}  // namespace

TCalcOutcome RunCalculation(const TInputTexts& Texts, bool GivenLoads, std::string_view Sort,
                            TDecimalSeparator Separator, TRunRecords* records) {
  TRunRecords local;
  TRunRecords& run = records ? *records : local;
  run = TRunRecords{};
  TRafterInput& input = run.Input;
  input.Sort = std::string(Sort);
  input.GivenLoads = GivenLoads;

  // Step 1: every required field of the mode before any conversion.
  if (const auto missing = CheckRequired(Texts, GivenLoads)) return Stop(missing->Field, missing->Message);

  // Step 2, both modes; the rafter spacing is converted even with given loads.
  input.A = ConvertFloat(Texts[A], Separator);
  input.B = ConvertFloat(Texts[B], Separator);
  input.Ugol = ConvertFloat(Texts[Ugol], Separator);
  input.StrB = ConvertMm(Texts[StrB], Separator);
  input.StrH = ConvertMm(Texts[StrH], Separator);
  input.StrStep = ConvertMm(Texts[StrStep], Separator);

  // Step 3, computed loads only.
  if (!GivenLoads) {
    input.ObrB = ConvertMm(Texts[ObrB], Separator);
    input.ObrH = ConvertMm(Texts[ObrH], Separator);
    input.ObrStep = ConvertMm(Texts[ObrStep], Separator);
    input.Pokr = ConvertFloat(Texts[Pokr], Separator);
    input.Snow = ConvertFloat(Texts[Snow], Separator);
    input.Yf = ConvertFloat(Texts[Yf], Separator);
  }
  run.Reached = rsInputs;

  // Steps 4 to 7.
  run.Loads = AssembleLoads(input, Texts, Separator);
  run.Reached = rsLoads;

  // Step 8: its faults come before any fault of the integer conversion.
  ResolveBeam(input, run.Loads, run.Beam);
  run.Reached = rsBeam;

  // Steps 9 and 10.
  input.StrBmm = ConvertInt(Texts[StrB]);
  input.StrHmm = ConvertInt(Texts[StrH]);
  run.Section.I = SectionInertia(input.StrBmm, input.StrHmm);
  run.Reached = rsSection;

  // Steps 11 and 12.
  AnalyseSpans(run.Beam);
  run.Reached = rsSpans;

  // Steps 13 to 15.
  if (!CheckSection(input, run.Beam, run.Section)) return Stop(StrH, kSectionTooLargeMessage);
  run.Reached = rsChecked;

  // Step 16: nothing after this can fail.
  TCalcOutcome outcome;
  outcome.Kind = ocReport;
  outcome.Report = ComposeReport(run.Beam, run.Section, Separator);
  run.Reached = rsReport;
  return outcome;
}

}  // namespace kivanor
