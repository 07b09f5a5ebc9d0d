/*
 * Adds the --sheet option to the checker and writes the sheet after a check. AddSheetOptions
 * registers the options. WriteRequestedSheet runs the check again, builds the sheet, and picks
 * Markdown or PDF from the file name with FormOf. Markdown goes through WriteFileReplacing. PDF
 * needs the module that LoadPdfWriter finds from ExecutableFolder; its entry point is given the
 * temporary path that WriteFileBeside supplies.
 */
#include "sheet/checker_sheet.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <optional>

#include "sheet/markdown.h"
#include "sheet/pdf_module.h"
#include "sheet/replace_file.h"
#include "sheet/sheet_from_run.h"

#ifndef KIVANOR_SHEET_MODULE_INSTALLED
#error "KIVANOR_SHEET_MODULE_INSTALLED must give the module's folder relative to the checker's"
#endif

namespace kivanor::sheet {

namespace {

enum class TSheetForm { Pdf, Markdown };

// The suffix is compared without regard to case, so "Report.PDF" gives Pdf; a shorter name or
// another ending gives nullopt, which the --sheet check rejects.
std::optional<TSheetForm> FormOf(const std::string& file) {
  auto endsWith = [&](const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (file.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(file[file.size() - n + i])) != suffix[i]) return false;
    return true;
  };
  if (endsWith(".pdf")) return TSheetForm::Pdf;
  if (endsWith(".md")) return TSheetForm::Markdown;
  return std::nullopt;
}

// The folder of the running executable.
std::string ExecutableFolder() {
  char buffer[4096];
  // readlink writes no terminating zero, so the path is built from the returned count; a failure
  // or an empty result falls back to ".", as does a path without a slash.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The PDF module, loaded on first use: beside the checker in the build tree,
// in the library folder once installed.
TWriteSheetPdf LoadPdfWriter(std::string* error) {
  const std::string folder = ExecutableFolder();
  std::string reasons;
  // The build-tree place is tried first, then the checker's folder plus the compiled-in relative
  // folder. A missing file is skipped silently, so reasons collects only load and lookup failures.
  for (const std::string& candidate : {folder + "/" + kPdfModuleName,
                                       folder + "/" KIVANOR_SHEET_MODULE_INSTALLED "/" + kPdfModuleName}) {
    if (access(candidate.c_str(), F_OK) != 0) continue;
    // RTLD_NOW resolves every symbol at load, so a module with missing symbols fails here rather
    // than on its first call; RTLD_LOCAL keeps its symbols from other loads.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reasons += std::string("; ") + dlerror();
      continue;
    }
    // The first candidate that loads and exports the entry wins.
    if (void* entry = dlsym(module, kPdfModuleEntry)) return reinterpret_cast<TWriteSheetPdf>(entry);
    reasons += "; " + candidate + " has no entry " + kPdfModuleEntry;
  }
  *error = "the PDF writer " + std::string(kPdfModuleName) + " cannot be loaded" +
           (reasons.empty() ? " (not found beside " + folder + ")" : reasons);
  // Null tells the caller that no writer is available; error then lists each failure or, when no
  // file existed, names the folder searched.
  return nullptr;
}

}  // namespace

void AddSheetOptions(CLI::App& app, TSheetRequest& request) {
  CLI::Option* sheet =
      app.add_option("--sheet", request.File, "Write the calculation sheet to FILE: PDF (.pdf) or Markdown (.md)")
          ->check(
              [](const std::string& file) {
                return FormOf(file) ? std::string() : std::string("the sheet's file name must end in .pdf or .md");
              },
              "FILE.pdf|FILE.md");
  app.add_option("--project", request.Project, "Project text in the sheet's heading")->needs(sheet);
  app.add_option("--element", request.Element, "Element text in the sheet's heading, e.g. the rafter's mark")
      ->needs(sheet);
  app.add_option("--designer", request.Designer, "Designer's name in the sheet's heading")->needs(sheet);
  // Only options already registered on app get the exclusion, so this must run after --batch and
  // --find-section are added, or those conflicts go unchecked.
  for (const char* name : {"--batch", "--find-section"})
    if (CLI::Option* other = app.get_option_no_throw(name)) sheet->excludes(other);
}

int WriteRequestedSheet(const TCheckCase& check, const TSheetRequest& request, int status) {
  // Without --sheet the status passes through untouched.
  if (request.File.empty()) return status;
  // Only a run that ends in a report gives a sheet; a stop or an error leaves status as it was.
  const TCheckResult result = RunCheck(check);
  if (result.End != TCheckEnd::Report) return status;
  const TSheet sheet =
      BuildSheet(result, check.Separator, {request.Project, request.Element, request.Designer, TodayText()});
  std::string error;
  bool ok = false;
  // The option check already accepted the name, so anything not Markdown is PDF; a failed module
  // load leaves ok false with error set.
  if (FormOf(request.File) == TSheetForm::Markdown) {
    ok = WriteFileReplacing(request.File, SheetMarkdown(sheet), &error);
  } else if (const TWriteSheetPdf writePdf = LoadPdfWriter(&error)) {
    // The lambda ignores its int argument and counts success only when the module's entry returns
    // zero.
    ok = WriteFileBeside(
        request.File,
        [&](int, const std::string& temporary, std::string* e) { return writePdf(&sheet, temporary.c_str(), e) == 0; },
        &error);
  }
  if (ok) return status;
  std::cerr << "kivanor-check: cannot write the sheet '" << request.File << "': " << error << '\n';
  // A write failure replaces whatever status the check produced.
  return kExitWriteFailure;
}

}  // namespace kivanor::sheet
