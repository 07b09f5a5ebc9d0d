// The ten-line report and its number format.
#pragma once

#include <string>
#include <vector>

#include "core/inputs.h"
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
};

TReport ComposeReport(const TBeamResult& beam, const TSectionResult& section,
                      TDecimalSeparator separator);

// A positive finite magnitude as 0.D1 D2 ... D18 × 10^E (D1 ≠ 0), rounded
// to 18 significant digits, to nearest with ties to even.
inline constexpr int kFirstRoundingDigits = 18;
struct TDecimal {
  char Digits[kFirstRoundingDigits];
  int E;
};
TDecimal FirstDigits(Ext magnitude);

// A number as report text: at most 7 significant digits and `places` (1 or 2)
// decimals, rounded half away from zero on the decimal digits (after a first
// rounding to 18 significant digits); trailing decimals filled with zeros;
// more than 7 integer digits switch to the exponent form with trailing zeros
// dropped. No sign for a value that prints as zero. With a comma:
//   241.654296875, 1 -> "241,7"      -0.06, 1 -> "-0,1"      -0.04, 1 -> "0,0"
//   1234567.89, 1 -> "1234568,0"    0.125, 2 -> "0,13"      12345678, 1 -> "1,234568E7"
// Defined for every finite value.
std::string FormatFixed(Ext value, int places, TDecimalSeparator separator);

}  // namespace kivanor
