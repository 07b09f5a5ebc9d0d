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
  TLoadSet& loads = run.Loads;
  TBeamResult& beam = run.Beam;
  TSectionResult& section = run.Section;
  input.Sort = std::string(Sort);
  input.GivenLoads = GivenLoads;
  const bool computed = !GivenLoads;
  // Each step is marked before it starts: a step that raises is left as the
  // run's Step, with Reached at the step before it.
  const auto begin = [&run](TRunStep step) { run.Step = step; };
  const auto done = [&run](TRunStep step) {
    run.Reached = step;
    run.Converting.reset();
  };
  // The text of a field about to be converted; the field is recorded so that
  // a conversion that raises names it.
  const auto text = [&run, &Texts](TInputField field) -> const std::string& {
    run.Converting = field;
    return Texts[field];
  };

  // Step 1: every required field of the mode before any conversion.
  begin(stRequired);
  if (const auto missing = CheckRequired(Texts, GivenLoads)) return Stop(missing->Field, missing->Message);
  done(stRequired);

  // Step 2, both modes; the rafter spacing is converted even with given loads.
  begin(stBaseInputs);
  input.A = ConvertFloat(text(A), Separator);
  input.B = ConvertFloat(text(B), Separator);
  input.Ugol = ConvertFloat(text(Ugol), Separator);
  input.StrB = ConvertMm(text(StrB), Separator);
  input.StrH = ConvertMm(text(StrH), Separator);
  input.StrStep = ConvertMm(text(StrStep), Separator);
  done(stBaseInputs);

  // Step 3, computed loads only.
  begin(stLoadInputs);
  if (computed) {
    input.ObrB = ConvertMm(text(ObrB), Separator);
    input.ObrH = ConvertMm(text(ObrH), Separator);
    input.ObrStep = ConvertMm(text(ObrStep), Separator);
    input.Pokr = ConvertFloat(text(Pokr), Separator);
    input.Snow = ConvertFloat(text(Snow), Separator);
    input.Yf = ConvertFloat(text(Yf), Separator);
  }
  done(stLoadInputs);

  // Steps 4 to 7: AssembleLoads, step by step.
  // Step 4, computed loads only: snow shape factor and snow increase.
  begin(stSnow);
  TSnowLoad snow;
  if (computed) loads.SetSnow(snow = SnowOnRoof(input.Ugol, input.Snow));
  done(stSnow);

  // Step 5: cosine of the slope.
  begin(stCosine);
  loads.CosUgol = SlopeCosine(input.Ugol);
  done(stCosine);

  // Step 6: normative line load; with given loads the normative text is
  // converted before the design text, although the design load was checked
  // for emptiness first.
  begin(stNormativeLoad);
  TLineLoad normative;
  if (computed) {
    loads.SetNormative(normative = NormativeLoad(input, snow, loads.CosUgol));
  } else {
    input.qn = ConvertFloat(text(qn), Separator);
    loads.qn = input.qn;
  }
  done(stNormativeLoad);

  // Step 7: design line load.
  begin(stDesignLoad);
  if (computed) {
    loads.SetDesign(DesignLoad(normative, input.Yf));
  } else {
    input.qr = ConvertFloat(text(qr), Separator);
    loads.qr = input.qr;
  }
  done(stDesignLoad);

  // Step 8: its faults come before any fault of the integer conversion.
  begin(stBeam);
  const TBeamLoads beamLoads = ResolveBeam(input, loads);
  beam.SetLoads(beamLoads);
  done(stBeam);

  // Step 9: whole millimetres, width then height.
  begin(stSectionSizes);
  input.StrBmm = ConvertInt(text(StrB));
  input.StrHmm = ConvertInt(text(StrH));
  done(stSectionSizes);

  // Step 10.
  begin(stInertia);
  section.I = SectionInertia(input.StrBmm, input.StrHmm);
  done(stInertia);

  // Step 11: AnalyseSpans, span A then span B.
  begin(stSpans);
  const TSpanAnalysis spans = AnalyseSpans(beamLoads);
  beam.SetSpans(spans);
  done(stSpans);

  // Step 12: the governing span.
  begin(stGoverningSpan);
  beam.SetGoverning(GoverningSpan(spans));
  done(stGoverningSpan);

  // Steps 13 to 15: CheckSection, sub-step by sub-step, each value kept as
  // it comes so that a fault leaves those before it in the records.
  const auto sub = [&run](TRunStep step, TCheckSubStep subStep) { run.Step = step, run.SubStep = subStep; };
  sub(stDeflection, csDeflection);
  const TDeflectionCheck deflection = CheckDeflection(beam.EIy, beam.SpanMm, section.I);
  section.SetDeflection(deflection);
  done(stDeflection);

  sub(stResistance, csResistance);
  section.SetResistance(DesignResistance(input.StrBmm, input.StrHmm, input.Sort));
  done(stResistance);

  sub(stStrength, csModulus);
  const std::optional<std::int32_t> wmm3 = SectionModulusMm3(input.StrBmm, input.StrHmm);
  if (!wmm3) return Stop(StrH, kSectionTooLargeMessage);
  section.Wmm3 = *wmm3;
  section.W = SectionModulus(section.Wmm3);
  sub(stStrength, csStress);
  section.Sigma = BendingStress(beam.M, section.W);
  section.fmd = ResistanceInUse(section.fmdTable);
  sub(stStrength, csUtilisation);
  section.Ratio = Utilisation(section.Sigma, section.fmd);
  sub(stStrength, csReserve);
  section.Reserve = StrengthReserve(section.Ratio, section.Sigma, section.fmd);
  sub(stStrength, csVerdicts);
  section.SetVerdicts(SectionVerdicts(section.Sigma, section.fmd, section.W, deflection));
  done(stStrength);

  // Step 16: nothing after this can fail.
  sub(stReport, csNone);
  TCalcOutcome outcome;
  outcome.Kind = ocReport;
  outcome.Report = ComposeReport(beam, section, Separator);
  done(stReport);
  return outcome;
}

}  // namespace kivanor
