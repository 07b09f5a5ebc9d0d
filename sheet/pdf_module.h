// The entry of the PDF module (kivanor-sheet-pdf.so). Both sides are built
// together, so the sheet is passed as it is.
#pragma once

#include <string>

#include "sheet/sheet.h"

namespace kivanor::sheet {

inline constexpr const char* kPdfModuleName = "kivanor-sheet-pdf.so";
inline constexpr const char* kPdfModuleEntry = "kivanor_write_sheet_pdf";

// Writes the sheet as PDF to `path`; 0 on success, otherwise the reason in *error.
using TWriteSheetPdf = int (*)(const TSheet* sheet, const char* path, std::string* error);

}  // namespace kivanor::sheet
