// The lightest standard sawn-timber section that passes both checks: the
// candidates, their runs, their order and the choice, free of any front end
// so that the checker and the windows list the same rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/check.h"

namespace kivanor {

// Thickness × width of a board in mm; on the rafter the board stands on its
// narrow face, so the thickness is the rafter's width b (StrB) and the
// board's width its height h (StrH).
struct TSectionSize {
  std::int32_t B = 0;
  std::int32_t H = 0;
  std::int64_t Area() const { return std::int64_t{B} * H; }
};

// The sections of GOST 24454 in the order of its table (thickness, then
// width): 16 × 75 ... 250 × 250, 106 in all.
std::vector<TSectionSize> StandardSections();

// The calculation has no lateral stability check (no buckling of the
// compressed edge, no tilting), so the lightest section that passes is often
// a plank on edge that nobody builds a rafter from. Candidates are therefore
// limited to boards thick enough to serve as rafters.
inline constexpr std::int32_t kDefaultMinThickness = 40;

struct TFinderOptions {
  std::int32_t MinThickness = kDefaultMinThickness;  // least thickness, mm
  std::optional<std::int32_t> Thickness;             // only this thickness, mm
  std::vector<std::string> Grades{"2"};              // grade texts to try
};

// The grades to try for a grade text: "all" gives "1", "2", "3"; any other
// text is tried as given (a text that is no grade fails every run, as it does
// for a single check).
std::vector<std::string> GradesToTry(const std::string& sort);

// The standard sections the options admit, in table order: a fixed thickness
// when one is given (whatever the least thickness), else every thickness of
// at least MinThickness. Empty when no standard section has that thickness.
std::vector<TSectionSize> CandidateSections(const TFinderOptions& options);

struct TCandidate {
  TSectionSize Size;
  std::string Sort;
  TCheckResult Result;
  bool Passes() const { return Result.Passed(); }
};

struct TSectionSearch {
  // Sorted by area, then grade text, then thickness; stopped and failed runs
  // included.
  std::vector<TCandidate> Candidates;
  // The candidate chosen: of least area among those that pass both checks,
  // and of those the lowest grade (the greatest grade text), so that no
  // better timber is ordered than the rafter needs.
  std::optional<std::size_t> Lightest;

  // True when every candidate stopped with the same message and field, or
  // every one failed with the same error: the fault lies in the other fields,
  // not in the section, and one message says it all.
  bool SameFaultForAll() const;
};

// Runs `base` once for each candidate section and grade, with the rafter
// width and height texts replaced by the section's whole millimetres; every
// other text, the mode and the separator stay as given.
TSectionSearch FindSection(const TCheckCase& base, const TFinderOptions& options);

// Deflection over the allowed deflection of a run that reported.
Ext DeflectionRatio(const TSectionResult& section);

// The rows of a table that fits a screen, as indices into Candidates in
// order: the `lighter` candidates just lighter than the choice (they fail),
// the choice, and the heavier ones after it until `passing` passing
// candidates have been shown in all, at most `limit` rows. Without a choice,
// the `limit` heaviest candidates (those nearest to passing).
std::vector<std::size_t> ShortTableRows(const TSectionSearch& search, std::size_t lighter = 5,
                                        std::size_t passing = 5, std::size_t limit = 16);

}  // namespace kivanor
