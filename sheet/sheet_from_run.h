// The one place where a run's records become a calculation sheet.
#pragma once

#include <string>

#include "cli/check_case.h"
#include "sheet/sheet.h"

namespace kivanor::sheet {

// The texts of the heading that the user gives; all may be empty.
struct TSheetHeading {
  std::string Project, Element, Designer;
  std::string Date;  // as it is to be printed, e.g. "13.12.2026"
};

// The sheet of a run that ended in a report (result.End == Report), numbers
// written with the run's decimal separator.
TSheet BuildSheet(const TCheckResult& result, TDecimalSeparator separator, const TSheetHeading& heading);

// A value for reading: at most `places` (1 or 2) decimals, trailing zeros
// dropped, as the report rounds: 180.93951416, 2 -> "180,94"; 50.0000007, 2 -> "50".
std::string Reading(Ext value, int places, TDecimalSeparator separator);

// Today's local date as "DD.MM.YYYY".
std::string TodayText();

}  // namespace kivanor::sheet
