// One calculation run: the single entry into the core.
#pragma once

#include <string>
#include <string_view>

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

// How far a run got; each value means that record is complete.
enum TRunStage {
  rsNothing,     // stopped at a required field, or failed converting the first texts
  rsInputs,      // TRafterInput steps 2 and 3 done
  rsLoads,       // TLoadSet done (steps 4 to 7)
  rsBeam,        // ResolveBeam done (step 8)
  rsSection,     // StrBmm, StrHmm and I done (steps 9 and 10)
  rsSpans,       // AnalyseSpans done (steps 11 and 12)
  rsChecked,     // CheckSection done (steps 13 to 15)
  rsReport,      // report composed
};

// The working records of a run, as they stood when it ended. A caller that
// wants to show or explain the calculation passes one to RunCalculation.
struct TRunRecords {
  TRafterInput Input;
  TLoadSet Loads;
  TBeamResult Beam;
  TSectionResult Section;
  TRunStage Reached = rsNothing;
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
