// The printing of the calculation sheet as a module (kivanor-print.so) that
// the desktop program loads on the first "Печать…", so that Qt's print
// support is not loaded at start-up. Both sides are built together, so the
// sheet is passed as it is.
#pragma once

#include <QString>

#include "sheet/sheet.h"

class QWidget;

namespace kivanor {

inline constexpr const char* kPrintModuleName = "kivanor-print.so";
inline constexpr const char* kPrintModuleEntry = "kivanor_print_sheet";

// Shows the standard print dialog over `parent` and prints the chosen pages
// of the sheet. 0 when printed or cancelled; otherwise the reason in *error.
using TPrintSheet = int (*)(const sheet::TSheet* sheet, QWidget* parent, QString* error);

}  // namespace kivanor
