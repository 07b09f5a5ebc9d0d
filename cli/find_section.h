// The lightest standard sawn-timber section that passes both checks: every
// section of GOST 24454 is run through the full calculation in turn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/check_case.h"

namespace kivanor::cli {

// Thickness × width of a board in mm; on the rafter the board stands on its
// narrow face, so the thickness is the rafter's width b and the table's width
// its height h.
struct TSectionSize {
  std::int32_t B = 0;
  std::int32_t H = 0;
  std::int64_t Area() const { return std::int64_t{B} * H; }
};

// The sections of GOST 24454 in the order of its table (thickness, then
// width): 16 × 75 ... 250 × 250, 106 in all.
std::vector<TSectionSize> StandardSections();

// The grades to try for a --sort text: "all" gives "1", "2", "3"; any other
// text is tried as given (a text that is no grade fails every run, as it does
// for a single check).
std::vector<std::string> GradesToTry(const std::string& sort);

struct TCandidate {
  TSectionSize Size;
  std::string Sort;
  TCheckResult Result;
  bool Passes() const { return Result.Passed(); }
};

struct TSectionSearch {
  // Sorted by area, then grade, then thickness; stopped and failed runs
  // included.
  std::vector<TCandidate> Candidates;
  // The candidate chosen: of least area among those that pass both checks,
  // and of those the lowest grade (the greatest grade text).
  std::optional<std::size_t> Lightest;
};

// Runs `base` once for each section and grade, with the rafter width and
// height texts replaced by the section's whole millimetres; every other text,
// the mode and the separator stay as given.
TSectionSearch FindSection(const TCheckCase& base, const std::vector<std::string>& grades);

// Deflection over the allowed deflection of a run that reported.
Ext DeflectionRatio(const TSectionResult& section);

// The table for a terminal: one row per candidate with its section, grade,
// utilisation in bending and in deflection in per cent and the verdict, the
// lightest passing one marked, and a closing line naming it (or saying that
// none passes). Colours the verdicts when asked.
std::string SectionTableText(const TSectionSearch& search, TDecimalSeparator separator, bool colour);

// A JSON array with one object per candidate, in the table's order:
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
