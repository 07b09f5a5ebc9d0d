// JSON Lines batch mode: one case per input line, one answer per line.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "cli/check_case.h"

namespace kivanor::cli {

// What a case takes for the keys it leaves out: the command line's options,
// then the main window's default texts (written with the case's separator)
// overlaid with the command line's FIELD=TEXT arguments.
struct TBatchDefaults {
  bool GivenLoads = false;
  std::string Sort = "2";
  TDecimalSeparator Separator = U'.';
  std::vector<std::pair<TInputField, std::string>> FieldTexts;

  // The default texts written with `separator`, overlaid with FieldTexts.
  TInputTexts TextsWith(TDecimalSeparator separator) const;
};

// A case line: {"id": any, "texts": {FIELD: TEXT}, "given_loads": bool,
// "sort": TEXT, "separator": one character}, every key optional. Returns the
// case, or the reason the line is not one.
struct TBatchCase {
  TCheckCase Check;
  Json Id;  // null when the line has none
  std::string Invalid;  // non-empty when the line is not a case
};
TBatchCase ParseBatchLine(const std::string& line, const TBatchDefaults& defaults);

// Answers every line of `in` on `out`, in order, each answer echoing the
// case's "id". A line that is not a case gets outcome "invalid" and the batch
// goes on. Returns 0 once every line is answered.
int RunBatch(std::istream& in, std::ostream& out, const TBatchDefaults& defaults);

}  // namespace kivanor::cli
