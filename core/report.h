// The ten-line report and its number format.
#pragma once

#include <string>
#include <vector>

#include "core/inputs.h"
#include "core/number_text.h"
#include "core/numeric.h"
#include "core/section.h"
#include "core/two_span.h"

namespace kivanor {

enum TReportColour {
  clWindowText,  // the box's normal text colour
  clRed,         // RGB (255, 0, 0)
  clGreen,       // RGB (0, 128, 0)
};
const char* ReportColourName(TReportColour colour);

struct TReportLine {
  std::string Text;
  TReportColour Colour = clWindowText;
  bool Bold = false;
  bool operator==(const TReportLine&) const = default;
};

// The current colour and weight belong to the next appended line only: an
// append gives them to its line and returns them to clWindowText, regular.
class TReport {
 public:
  void Clear();
  void SetColour(TReportColour colour) { Colour = colour; }
  void SetBold() { Bold = true; }
  void AppendLine(std::string text);

  std::vector<TReportLine> Lines;
  TReportColour Colour = clWindowText;
  bool Bold = false;
  // The lines hold only the program's own words and numbers written with
  // this separator: valid UTF-8 with no control character, and no quote or
  // backslash but what the separator brings.
  TDecimalSeparator Separator = U'.';
};

// Step 16: the ten lines from the run's records. Cannot fail.
TReport ComposeReport(const TBeamResult& beam, const TSectionResult& section,
                      TDecimalSeparator separator);

}  // namespace kivanor
