// One calculation run: the single entry into the core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/calc_error.h"
#include "core/inputs.h"
#include "core/loads.h"
#include "core/numeric.h"
#include "core/report.h"
#include "core/section.h"
#include "core/two_span.h"

namespace kivanor {

enum TOutcomeKind { ocStop, ocReport };

struct TCalcOutcome {
  TOutcomeKind Kind = ocStop;
  std::string Message;          // ocStop: the message to show
  TInputField Field = A;        // ocStop: the field to focus afterwards
  TReport Report;               // ocReport: the complete new report
};

// The sixteen steps of a run, in their order.
enum TRunStep {
  stNone = 0,           // nothing done yet
  stRequired = 1,       // required-field checks (CheckRequired)
  stBaseInputs = 2,     // spans, slope, rafter width, height and spacing converted
  stLoadInputs = 3,     // computed loads: battens, roofing, snow and Yf converted
  stSnow = 4,           // computed loads: snow shape factor and increase
  stCosine = 5,         // cosine of the slope
  stNormativeLoad = 6,  // qn
  stDesignLoad = 7,     // qr
  stBeam = 8,           // spans along the rafter, normal loads, design moment (ResolveBeam)
  stSectionSizes = 9,   // width and height in whole millimetres (ConvertInt)
  stInertia = 10,       // moment of inertia (SectionInertia)
  stSpans = 11,         // normative moment, span A, span B (AnalyseSpans)
  stGoverningSpan = 12, // governing span and its length in mm
  stDeflection = 13,    // deflection (CheckSection)
  stResistance = 14,    // design bending resistance from the grade table
  stStrength = 15,      // modulus, stress, resistance in use, utilisation and reserve
  stReport = 16,        // report composition (ComposeReport)
};

// Where inside steps 13 to 15 (CheckSection) a run was.
enum TCheckSubStep {
  csNone,
  csDeflection,   // step 13
  csResistance,   // step 14
  csModulus,      // step 15: b·h²/6 and W; a section too large stops here
  csStress,       // step 15: M·10/W, then fmd
  csUtilisation,  // step 15: Sigma/fmd
  csReserve,      // step 15: the reserve
  csVerdicts,     // step 15: the verdicts and the capacity
};

// The working records of a run, as they stood when it ended, and how far it
// got. A caller that wants to show or explain the calculation passes one to
// RunCalculation and decides nothing again: the branches the method took are
// in the records too (TLoadSet::SnowShape and SnowIncreased,
// TSpanResult::Root, TBeamResult::GovSpan, TSectionResult::SizeClass).
struct TRunRecords {
  TRafterInput Input;
  TLoadSet Loads;
  TBeamResult Beam;
  TSectionResult Section;
  // The last step done; a step that the mode passes over counts as done.
  TRunStep Reached = stNone;
  // The step under way when the run ended: stReport for a report, otherwise
  // the step that stopped or raised; within steps 13 to 15 also the sub-step.
  TRunStep Step = stNone;
  TCheckSubStep SubStep = csNone;
  // The field whose text was being converted when the run raised; nothing
  // when it raised in the arithmetic or did not raise.
  std::optional<TInputField> Converting;
  // Values of steps 13 to 15 are kept as each sub-step completes, so a run
  // that raises there keeps those before the fault.
};

// Checks the required fields of the mode, converts the texts (with the
// decimal separator in force), assembles the loads, analyses the two spans,
// checks the section and composes the report, strictly in that order.
// Returns ocStop for an empty required field (or a section too large to
// form its modulus), ocReport with the ten lines otherwise; raises TCalcError
// for a text that is not a number or an arithmetic fault, before the report
// is composed. `records`, when given, receives the records as far as the run
// got, also when it stops or raises.
TCalcOutcome RunCalculation(const TInputTexts& Texts, bool GivenLoads, std::string_view Sort,
                            TDecimalSeparator Separator, TRunRecords* records = nullptr);

}  // namespace kivanor
