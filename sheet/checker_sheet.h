// kivanor-check --sheet FILE: the calculation sheet of a single check,
// written as PDF or Markdown by the file's extension.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "cli/check_case.h"
#include "sheet/replace_file.h"

namespace kivanor::sheet {

// The checker's own failure to write its output.
inline constexpr int kExitWriteFailure = 5;

struct TSheetRequest {
  std::string File, Project, Element, Designer;
};

// Adds --sheet, --project, --element and --designer; --sheet takes a file
// ending in .pdf or .md and excludes --batch and --find-section.
void AddSheetOptions(CLI::App& app, TSheetRequest& request);

// With --sheet: runs the check and writes its sheet when the run ends in a
// report. A stop or an error writes nothing and returns `status` unchanged;
// a sheet that cannot be written is reported on standard error and gives
// kExitWriteFailure. The file is written beside its place and renamed over
// it, so an existing file is replaced only by a complete new one.
int WriteRequestedSheet(const TCheckCase& check, const TSheetRequest& request, int status);

}  // namespace kivanor::sheet
