// --find-section: the finder's table and JSON. The candidates, their runs,
// their order and the choice come from core/section_finder.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/check_case.h"
#include "core/section_finder.h"

namespace kivanor::cli {

// A ratio in per cent with one decimal, "—" when it is not finite.
std::string RatioPercent(Ext ratio, TDecimalSeparator separator);
// "50 × 150".
std::string SectionSizeText(const TSectionSize& size);
// A candidate's verdict in words: "проходит", "не проходит по прочности",
// ..., or the stop or error that ended its run.
std::string CandidateVerdict(const TCheckResult& result);

struct TSectionTableStyle {
  bool Colour = false;   // colour the verdicts, bold the mark
  bool Visible = false;  // show control characters of messages as escapes
  bool All = false;      // every row, not only those around the choice
};

// The table for a terminal: one row per candidate with its section, grade,
// utilisation in bending and in deflection in per cent and the verdict, the
// lightest passing one marked, and a closing line naming it (or saying that
// none passes). Unless `All`, only the rows of ShortTableRows, and a line
// saying how many rows there are in all.
std::string SectionTableText(const TSectionSearch& search, TDecimalSeparator separator,
                             const TSectionTableStyle& style);

// A JSON array with one object per candidate, in the table's order (every
// candidate, whatever the table shows):
//   {"b": 50, "h": 200, "sort": "2", "area": 10000, "outcome": "report",
//    "sigma_ratio": 0.7018894, "deflection_ratio": 0.354..., "strength_ok": true,
//    "deflection_ok": true, "passes": true, "lightest": true}
// A stopped run has "outcome": "stop", "message" and "field" instead of the
// ratios and verdicts; a failed one "outcome": "error", "message" and
// "error_kind".
std::string SectionSearchJsonText(const TSectionSearch& search);

// exPass when some section passes, exFail otherwise.
TExitStatus ExitStatusOf(const TSectionSearch& search);

}  // namespace kivanor::cli
