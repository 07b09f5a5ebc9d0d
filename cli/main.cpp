// kivanor-check: the rafter check from a terminal or a script.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/batch.h"
#include "cli/check_case.h"
#include "cli/explain.h"
#include "cli/find_section.h"
#include "sheet/checker_sheet.h"

namespace {

using namespace kivanor;
using namespace kivanor::cli;

struct TUsageError {
  std::string Message;
};

// FIELD=TEXT arguments; TEXT is taken exactly as given.
std::vector<std::pair<TInputField, std::string>> ParseFieldArguments(const std::vector<std::string>& arguments) {
  std::vector<std::pair<TInputField, std::string>> texts;
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) throw TUsageError{"expected FIELD=TEXT, got '" + argument + "'"};
    const std::string name = argument.substr(0, equals);
    const std::optional<TInputField> field = FieldFromName(name);
    if (!field) throw TUsageError{"unknown field '" + name + "'"};
    texts.emplace_back(*field, argument.substr(equals + 1));
  }
  return texts;
}

int PrintSingle(const TCheckCase& check, bool json, bool explain, bool colour) {
  const TCheckResult result = RunCheck(check);
  if (json) {
    std::cout << ResultJsonText(result) << '\n';
  } else {
    switch (result.End) {
      case TCheckEnd::Report: std::cout << ReportText(result.Outcome.Report, colour); break;
      case TCheckEnd::Stop: std::cerr << result.Outcome.Message << '\n'; break;
      case TCheckEnd::Error: std::cerr << WithFullStop(result.Error->Message()) << '\n'; break;
    }
  }
  // Added to standard output only: a run that stops or fails still shows how
  // far it got, and its message goes to standard error as before.
  if (explain) {
    if (result.End == TCheckEnd::Report) std::cout << '\n';
    std::cout << ExplainText(result, check.Separator);
  }
  return ExitStatusOf(result);
}

int PrintSectionSearch(const TCheckCase& base, bool json, bool colour) {
  const TSectionSearch search = FindSection(base, GradesToTry(base.Sort));
  if (json)
    std::cout << SectionSearchJsonText(search) << '\n';
  else
    std::cout << SectionTableText(search, base.Separator, colour);
  return ExitStatusOf(search);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const TDecimalSeparator localeSeparator = LocaleDecimalSeparator();

  CLI::App app{"Checks a two-span timber rafter for bending strength and deflection.\n"
               "Fields not given keep the main window's default texts.",
               "kivanor-check"};
  bool givenLoads = false;
  std::string sort = "2";
  std::string separatorText;
  bool json = false;
  bool batch = false;
  bool explain = false;
  bool findSection = false;
  std::string colourMode = "auto";
  std::vector<std::string> fieldArguments;

  app.add_flag("--given-loads", givenLoads, "Use the given line loads qr and qn instead of building them up");
  app.add_option("--sort", sort, "Timber grade text, passed on unchanged (default 2)");
  app.add_option("--separator", separatorText, "Decimal separator, one character (default: the locale's)");
  app.add_flag("--json", json, "Print one JSON object with the outcome, the report and every value");
  app.add_flag("--batch", batch, "Read JSON Lines cases from standard input, answer one JSON object each");
  // --json already carries every value of the run, so it excludes --explain.
  CLI::Option* explainOption =
      app.add_flag("--explain", explain, "After the report, write out the whole calculation in Russian, stage by stage");
  CLI::Option* findOption = app.add_flag(
      "--find-section", findSection,
      "Try every standard sawn section of GOST 24454 on edge (StrB, StrH replaced) and name the lightest that "
      "passes; --sort=all tries grades 1, 2 and 3");
  explainOption->excludes("--json")->excludes("--batch")->excludes(findOption);
  findOption->excludes("--batch");
  app.add_option("--color", colourMode, "Colours and bold on the terminal")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  kivanor::sheet::TSheetRequest sheet;
  kivanor::sheet::AddSheetOptions(app, sheet);
  app.add_option("fields", fieldArguments, "FIELD=TEXT: A, B, Ugol, StrB, StrH, StrStep, ObrB, ObrH, "
                                           "ObrStep, Pokr, Snow, Yf, qr, qn");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "kivanor-check: " << e.what() << '\n';
    return exUsage;
  }

  TDecimalSeparator separator = localeSeparator;
  if (!separatorText.empty() || app.count("--separator")) {
    const std::optional<char32_t> c = SingleCharacter(separatorText);
    if (!c) {
      std::cerr << "kivanor-check: --separator takes exactly one character\n";
      return exUsage;
    }
    separator = *c;
  }

  TBatchDefaults defaults{givenLoads, sort, separator, {}};
  try {
    defaults.FieldTexts = ParseFieldArguments(fieldArguments);
  } catch (const TUsageError& e) {
    std::cerr << "kivanor-check: " << e.Message << '\n';
    return exUsage;
  }
  if (batch) return RunBatch(std::cin, std::cout, defaults);

  TCheckCase check;
  check.GivenLoads = givenLoads;
  check.Sort = sort;
  check.Separator = separator;
  check.Texts = defaults.TextsWith(separator);

  const bool colour = colourMode == "always" || (colourMode == "auto" && isatty(STDOUT_FILENO));
  if (findSection) return PrintSectionSearch(check, json, colour);
  return kivanor::sheet::WriteRequestedSheet(check, sheet, PrintSingle(check, json, explain, colour));
}
