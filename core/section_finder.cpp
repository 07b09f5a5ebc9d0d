/*
 * Builds the list of standard board sections, narrows it by the thickness options, runs the full
 * check once for each section and grade, and picks the chosen candidate from the sorted results.
 * FindSection fills TSectionSearch::Candidates, sorts them, and sets Lightest to an index into
 * that sorted vector. SameFaultForAll and ShortTableRows only read a finished search.
 * DeflectionRatio helps present each row.
 */
#include "core/section_finder.h"

#include <algorithm>
#include <tuple>

namespace kivanor {

std::vector<TSectionSize> StandardSections() {
  // Thickness, smallest and largest width of its row; widths go in steps of 25.
  struct TRow {
    std::int32_t Thickness, FirstWidth, LastWidth;
  };
  static constexpr TRow kRows[] = {
      {16, 75, 150},   {19, 75, 175},   {22, 75, 225},   {25, 75, 275},   {32, 75, 275},
      {40, 75, 275},   {44, 75, 275},   {50, 75, 275},   {60, 75, 275},   {75, 75, 275},
      {100, 100, 275}, {125, 125, 250}, {150, 150, 250}, {175, 175, 250}, {200, 200, 250},
      {250, 250, 250},
  };
  std::vector<TSectionSize> sections;
  for (const TRow& row : kRows)
    for (std::int32_t width = row.FirstWidth; width <= row.LastWidth; width += 25)
      sections.push_back({row.Thickness, width});
  return sections;
}

std::vector<std::string> GradesToTry(const std::string& sort) {
  if (sort == "all") return {"1", "2", "3"};
  return {sort};
}

std::vector<TSectionSize> CandidateSections(const TFinderOptions& options) {
  std::vector<TSectionSize> sections = StandardSections();
  std::erase_if(sections, [&](const TSectionSize& s) {
    // A fixed thickness overrides MinThickness: Thickness = 50 with MinThickness = 60 keeps the
    // nine sections 50 × 75 to 50 × 275.
    return options.Thickness ? s.B != *options.Thickness : s.B < options.MinThickness;
  });
  return sections;
}

bool TSectionSearch::SameFaultForAll() const {
  if (Candidates.empty()) return false;
  const TCheckResult& first = Candidates.front().Result;
  // A first candidate that reported shows the candidates do not share one fault, so the comparison
  // stops at once.
  if (first.End == TCheckEnd::Report) return false;
  return std::all_of(Candidates.begin(), Candidates.end(), [&](const TCandidate& c) {
    const TCheckResult& r = c.Result;
    if (r.End != first.End) return false;
    if (r.End == TCheckEnd::Stop) return r.Outcome.Message == first.Outcome.Message && r.Outcome.Field == first.Outcome.Field;
    return r.Error->Kind == first.Error->Kind && r.Error->Message() == first.Error->Message() &&
           r.ErrorField == first.ErrorField;
  });
}

TSectionSearch FindSection(const TCheckCase& base, const TFinderOptions& options) {
  TSectionSearch search;
  TCheckCase check = base;
  for (const TSectionSize& size : CandidateSections(options)) {
    check.Texts[StrB] = std::to_string(size.B);
    check.Texts[StrH] = std::to_string(size.H);
    for (const std::string& grade : options.Grades) {
      check.Sort = grade;
      search.Candidates.push_back({size, grade, RunCheck(check)});
    }
  }
  // The sort is stable, so equal keys keep table order. Grade texts compare as strings. 50 × 150
  // and 75 × 100 both have area 7500; with the same grade, the 50 mm board comes first.
  std::stable_sort(search.Candidates.begin(), search.Candidates.end(), [](const TCandidate& a, const TCandidate& b) {
    return std::forward_as_tuple(a.Size.Area(), a.Sort, a.Size.B) <
           std::forward_as_tuple(b.Size.Area(), b.Sort, b.Size.B);
  });
  // Only passing candidates are looked at. The first sets Lightest, and later ones of the same
  // area replace it only with a greater grade text. The first passing candidate of a larger area
  // ends the scan, so among equal grades the thinner board stays chosen.
  for (std::size_t i = 0; i < search.Candidates.size(); ++i) {
    const TCandidate& c = search.Candidates[i];
    if (!c.Passes()) continue;
    if (!search.Lightest) {
      search.Lightest = i;
      continue;
    }
    const TCandidate& best = search.Candidates[*search.Lightest];
    if (c.Size.Area() != best.Size.Area()) break;
    if (c.Sort > best.Sort) search.Lightest = i;
  }
  return search;
}

// Below 1 when the deflection check passes, since DeflectionOk requires AllowedDeflection > f.
Ext DeflectionRatio(const TSectionResult& section) { return section.f.x() / section.AllowedDeflection; }

std::vector<std::size_t> ShortTableRows(const TSectionSearch& search, std::size_t lighter, std::size_t passing,
                                        std::size_t limit) {
  const std::size_t count = search.Candidates.size();
  std::vector<std::size_t> rows;
  if (!search.Lightest) {
    // The last `limit` indices: count 20 and limit 16 give rows 4 to 19.
    for (std::size_t i = count > limit ? count - limit : 0; i < count; ++i) rows.push_back(i);
    return rows;
  }
  const std::size_t choice = *search.Lightest;
  // Up to `lighter` rows before the choice: choice 3 and lighter 5 give rows 0, 1 and 2.
  for (std::size_t i = choice > lighter ? choice - lighter : 0; i < choice; ++i) rows.push_back(i);
  std::size_t shownPassing = 0;
  // The lighter rows count against the limit, and the choice itself counts as a passing row. With
  // the defaults and five lighter rows, at most 11 rows follow, ending after the fifth passing
  // one.
  for (std::size_t i = choice; i < count && shownPassing < passing && rows.size() < limit; ++i) {
    rows.push_back(i);
    if (search.Candidates[i].Passes()) ++shownPassing;
  }
  return rows;
}

}  // namespace kivanor
