// kivanor-check: the rafter check from a terminal or a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/batch.h"
#include "cli/check_case.h"
#include "cli/explain.h"
#include "cli/find_section.h"
#include "cli/json_output.h"
#include "cli/platform.h"
#include "cli/streams.h"
#include "cli/terminal.h"
#ifdef KIVANOR_WITH_SHEET
#include "sheet/checker_sheet.h"
#endif

#ifndef KIVANOR_VERSION
#error "KIVANOR_VERSION must give the program's version"
#endif

namespace {

using namespace kivanor;
using namespace kivanor::cli;

// Built from adjacent raw string literals, so the sheet options and the sheet example appear only
// in a build with KIVANOR_WITH_SHEET; --help prints it unchanged.
constexpr const char* kHelp = R"(Usage: kivanor-check [OPTION...] [FIELD=TEXT...]
  or:  kivanor-check --batch [OPTION...] [FIELD=TEXT...] < CASES
  or:  kivanor-check --find-section [OPTION...] [FIELD=TEXT...]
Check one timber rafter of a pitched roof, a two-span continuous beam on three
supports, for bending strength and deflection by TKP 45-5.05-146-2009
(condition 7.14), with the same figures as the Kivanor desktop program, and
print its ten-line report in Russian.

Fields:
Each FIELD=TEXT sets the text of one input field, taken exactly as given,
blanks included; a field not given keeps the main window's default.
  A=TEXT        span A, measured in plan, m (default 3)
  B=TEXT        span B, measured in plan, m (default 2)
  Ugol=TEXT     slope of the rafter, degrees (default 30)
  StrB=TEXT     rafter section width (thickness), mm (default 50)
  StrH=TEXT     rafter section height, mm (default 150)
  StrStep=TEXT  rafter spacing, mm (default 1200)
  ObrB=TEXT     batten width, mm (default 100)
  ObrH=TEXT     batten height, mm (default 32)
  ObrStep=TEXT  batten spacing, mm (default 350)
  Pokr=TEXT     roofing weight, kg/m2 (default 10)
  Snow=TEXT     snow load, kg/m2 (default 120)
  Yf=TEXT       safety factor of the snow load (default 1.6, written with
                the decimal separator in force)
  qr=TEXT       given design line load, kg/m (default 200; --given-loads)
  qn=TEXT       given normative line load, kg/m (default 130; --given-loads)

Options:
  --given-loads       use the given line loads qr and qn instead of building
                      them up from rafter, battens, roofing and snow
  --sort=TEXT         timber grade "1", "2" or "3", passed on unchanged
                      (default 2); with --find-section "all" tries all three
  --separator=C       decimal separator, one character (default: that of the
                      locale's LC_NUMERIC, a full stop where it gives none);
                      not a digit, "+", "-", "e", "E", a blank or a control
                      character, which would change what a number text means
  --json              print one JSON object: "outcome", "message", "field",
                      "error_kind", the report lines and every value of the run
  --explain           after the report, write out the whole calculation in
                      Russian, stage by stage (plain output only)
  --color[=WHEN]      colour the report: "auto" (the default: on a terminal,
                      unless NO_COLOR is set and not empty or TERM is "dumb"),
                      "always" or "never"; --color alone means always
  --batch             read cases as JSON Lines from standard input and answer
                      each with one line of JSON (see Batch lines)
  --max-line-bytes=N  with --batch: the longest line read, in bytes (default
                      1048576, from 1 to 67108864); a longer line is answered
                      "invalid" and skipped
  --find-section      try standard sawn sections of GOST 24454 on edge (StrB
                      and StrH replaced) and name the lightest that passes
                      both checks
  --min-thickness=MM  with --find-section: the least board thickness (StrB)
                      tried, mm (default 40)
  --thickness=MM      with --find-section: try only boards this thick, mm
  --all               with --find-section: print every row of the table, not
                      only those around the choice
)"
#ifdef KIVANOR_WITH_SHEET
    R"(  --sheet=FILE        also write the calculation sheet of the check to FILE:
                      PDF when it ends in .pdf, Markdown when it ends in .md;
                      a stop or an error writes no file
  --project=TEXT      with --sheet: the project named in the sheet's heading
  --element=TEXT      with --sheet: the element, e.g. "Стропильная нога С-1"
  --designer=TEXT     with --sheet: the designer named in the heading
)"
#endif
    R"(  -h, --help          print this help and exit
  --version           print the version and exit

Plain output is the ten report lines; a stop or a calculation error prints its
message on standard error, and a text that is no number the field it came
from on a second line.

Section finder:
The check has no lateral stability (no tilting or buckling of the compressed
edge), so the lightest section that passes could be a plank on edge. The
finder therefore tries only boards at least 40 mm thick unless told otherwise.
When the other fields make every run stop or fail alike, it prints that message
once and exits 3 or 4, as a single check would.

Batch lines:
  {"id": 7, "texts": {"StrH": "200"}, "given_loads": false, "sort": "2",
   "separator": ","}
Every key is optional; the options and FIELD=TEXT arguments are the defaults
of every case. Each line is answered by one JSON object on one line, in order,
with the case's "id" and "outcome": "report", "stop", "error" or "invalid".

Exit status:
  0  report, both checks pass (--find-section: some section passes;
     --batch: every line answered)
  1  report, a check fails (--find-section: no section passes)
  2  usage error: an unknown field or option, a bad option value
  3  stop: an empty required field
  4  calculation error: a text that is no number, an arithmetic fault
  5  the checker's own failure: standard output could not be written or
     standard input could not be read

Examples:
  kivanor-check --separator=, StrH=200
  echo '{"id": 1, "texts": {"Snow": "180"}}' | kivanor-check --batch
  kivanor-check --find-section A=4.5 B=3.5
)"
#ifdef KIVANOR_WITH_SHEET
    R"(  kivanor-check --sheet rafter.pdf --element="Стропильная нога С-1"
)"
#endif
    R"()";

// Thrown by ParseFieldArguments for an argument with no '=' or with an unknown field name; Run
// catches it, prefixes the program name and exits with exUsage.
struct TUsageError {
  std::string Message;
};

// Everything the checker prints on standard output goes through here, and
// standard error gets control characters shown when it is a terminal.
struct TConsole {
  // The sink keeps its first write failure, and every later Write then returns false at once, so
  // nothing more reaches stdout after a failed write.
  TFileSink Out{stdout};
  // Set once by main from stderr; when true, Error escapes control bytes so that a message quoting
  // a typed field cannot drive the terminal.
  bool ErrIsTerminal = false;

  void Error(const std::string& text) {
    // Messages may carry user text (a FIELD=TEXT argument or a field's content); a redirected
    // stderr gets those bytes exactly, and only a terminal gets them escaped.
    const std::string shown = ErrIsTerminal ? VisibleText(text) : text;
    std::fprintf(stderr, "%s\n", shown.c_str());
  }
  // The exit status, or exOwnFailure when standard output failed.
  int Finish(int status) {
    // Flush also returns false when any earlier Write failed, so this one test covers every write
    // since the start, and the requested status is then replaced by exOwnFailure.
    if (Out.Flush()) return status;
    Error(OwnFailureMessage("cannot write standard output", Out.Error()));
    return exOwnFailure;
  }
};

// FIELD=TEXT arguments; TEXT is taken exactly as given.
std::vector<std::pair<TInputField, std::string>> ParseFieldArguments(const std::vector<std::string>& arguments) {
  std::vector<std::pair<TInputField, std::string>> texts;
  for (const std::string& argument : arguments) {
    // The split is at the first '=', so "A=1=2" gives A the text "1=2" and "A=" gives A an empty
    // text.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) throw TUsageError{"expected FIELD=TEXT, got '" + argument + "'"};
    const std::string name = argument.substr(0, equals);
    const std::optional<TInputField> field = FieldFromName(name);
    if (!field) throw TUsageError{"unknown field '" + name + "'"};
    // Pairs keep the order of the arguments, and a field named twice appears twice in the list.
    texts.emplace_back(*field, argument.substr(equals + 1));
  }
  return texts;
}

// A run that stopped or failed, on standard error: its message, and for a
// text that is no number the field it came from.
void PrintFault(TConsole& console, const TCheckResult& result) {
  // Only a stop or an error prints anything here; a report is written by PrintSingle itself.
  if (result.End == TCheckEnd::Stop) {
    console.Error(result.Outcome.Message);
  } else if (result.End == TCheckEnd::Error) {
    console.Error(WithFullStop(result.Error->Message()));
    // When the error names a field, a second line gives its window label, e.g. "Поле: Пролет А, м"
    // for A.
    if (result.ErrorField) console.Error(std::string("Поле: ") + FieldLabel(*result.ErrorField));
  }
}

int PrintSingle(TConsole& console, const TCheckCase& check, const TCheckResult& result, bool json, bool explain,
                bool colour, bool outIsTerminal) {
  // With --json the whole result goes to stdout as one line whatever the run's end, so a stop or
  // error is then reported in the JSON and not on stderr.
  if (json) {
    console.Out.Write(ResultJsonText(result));
    console.Out.Write("\n");
  } else if (result.End == TCheckEnd::Report) {
    console.Out.Write(ReportText(result.Outcome.Report, colour));
  } else {
    PrintFault(console, result);
  }
  // Added to standard output only: a run that stops or fails still shows how
  // far it got, and its message goes to standard error as before.
  if (explain) {
    // The blank line separates the ten report lines from the explanation; after a stop or error
    // nothing else is on stdout, so none is needed.
    if (result.End == TCheckEnd::Report) console.Out.Write("\n");
    const std::string text = ExplainText(result, check.Separator);
    // The explanation may quote field texts, so on a terminal its control bytes are escaped while
    // the line ends the checker composed are kept.
    console.Out.Write(outIsTerminal ? VisibleText(text, true) : text);
  }
  // The status comes from the result alone; a failed write is turned into exOwnFailure later, by
  // TConsole::Finish.
  return ExitStatusOf(result);
}

int PrintSectionSearch(TConsole& console, const TCheckCase& base, const TFinderOptions& options, bool json,
                       const TSectionTableStyle& style, bool outIsTerminal) {
  const TSectionSearch search = FindSection(base, options);
  // A fault of the other fields: one message, as the single check gives it.
  if (search.SameFaultForAll()) {
    // Run rejects an empty candidate list before calling this, so front() always has a candidate
    // here.
    const TCandidate& first = search.Candidates.front();
    TCheckCase check = base;
    // The case is rebuilt with the first candidate's section and grade so that it matches the
    // result printed; with explain and colour off, the output and exit status are those of a
    // single check that stopped or failed.
    check.Texts[StrB] = std::to_string(first.Size.B);
    check.Texts[StrH] = std::to_string(first.Size.H);
    check.Sort = first.Sort;
    return PrintSingle(console, check, first.Result, json, false, false, outIsTerminal);
  }
  if (json) {
    console.Out.Write(SectionSearchJsonText(search));
    console.Out.Write("\n");
  } else {
    // The plain table is given the base case's separator and the style built in Run.
    console.Out.Write(SectionTableText(search, base.Separator, style));
  }
  return ExitStatusOf(search);
}

// "--color" alone means "--color=always".
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  // Walks argv from the last argument down to argv[1], skipping the program name; a bare "--color"
  // is rewritten because --color takes a value, and a following argument such as "A=4" would
  // otherwise be read as that value.
  for (int i = argc - 1; i > 0; --i) arguments.push_back(std::strcmp(argv[i], "--color") == 0 ? "--color=always" : argv[i]);
  return arguments;  // CLI11 takes them in reverse order
}

int Run(int argc, char** argv, TConsole& console) {
  // The locale's separator is the default and is replaced only when --separator is given.
  const TDecimalSeparator localeSeparator = LocaleDecimalSeparator();

  CLI::App app{"", "kivanor-check"};
  // Called with no name it removes the parser's own help flag, so -h and --help become an ordinary
  // flag and the program prints kHelp itself.
  app.set_help_flag();
  bool help = false, version = false;
  bool givenLoads = false;
  std::string sort = "2";
  std::string separatorText;
  bool json = false, batch = false, explain = false, findSection = false, all = false;
  std::string colourMode = "auto";
  std::size_t maxLineBytes = kDefaultMaxLineBytes;
  std::int32_t minThickness = kDefaultMinThickness;
  // Zero is never passed on: the finder is given a thickness only when --thickness appears on the
  // command line.
  std::int32_t thickness = 0;
  std::vector<std::string> fieldArguments;

  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_flag("--given-loads", givenLoads);
  app.add_option("--sort", sort);
  app.add_option("--separator", separatorText);
  app.add_flag("--json", json);
  CLI::Option* batchOption = app.add_flag("--batch", batch);
  CLI::Option* explainOption = app.add_flag("--explain", explain);
  CLI::Option* findOption = app.add_flag("--find-section", findSection);
  // --json already carries every value of the run, so it excludes --explain.
  explainOption->excludes("--json")->excludes(batchOption)->excludes(findOption);
  // Together with the exclusions above, batch mode and the section finder can never run in the
  // same invocation.
  findOption->excludes(batchOption);
  app.add_option("--color", colourMode)->check(CLI::IsMember({"auto", "always", "never"}));
  // The limit runs from 1 to 64 << 20 = 67108864 bytes, as the help states, and is rejected unless
  // --batch is also given.
  app.add_option("--max-line-bytes", maxLineBytes)->check(CLI::Range(std::size_t{1}, std::size_t{64} << 20))->needs(batchOption);
  CLI::Option* minOption = app.add_option("--min-thickness", minThickness)->check(CLI::Range(1, 1000))->needs(findOption);
  // --thickness and --min-thickness exclude each other; both need --find-section and must lie
  // between 1 and 1000 mm.
  app.add_option("--thickness", thickness)->check(CLI::Range(1, 1000))->needs(findOption)->excludes(minOption);
  app.add_flag("--all", all)->needs(findOption);
#ifdef KIVANOR_WITH_SHEET
  kivanor::sheet::TSheetRequest sheet;
  kivanor::sheet::AddSheetOptions(app, sheet);
#endif
  // Every remaining positional argument lands here as a FIELD=TEXT text, checked only after
  // parsing succeeds.
  app.add_option("fields", fieldArguments);

  try {
    app.parse(Arguments(argc, argv));
  } catch (const CLI::ParseError& e) {
    // Unknown options, broken exclusions or needs, and failed range or member checks all end here
    // with two lines on stderr and exit 2, before anything is written to stdout.
    console.Error(std::string("kivanor-check: ") + e.what());
    console.Error("Try 'kivanor-check --help' for more information.");
    return exUsage;
  }
  // Help and version are handled before the separator and field checks, so they win over those
  // errors; their write still passes through Finish, so a closed stdout turns exPass into
  // exOwnFailure.
  if (help) return console.Out.Write(kHelp), console.Finish(exPass);
  if (version) return console.Out.Write("kivanor-check " KIVANOR_VERSION "\n"), console.Finish(exPass);

  TDecimalSeparator separator = localeSeparator;
  // Presence, not emptiness, decides: "--separator=" with an empty value is still passed to
  // SingleCharacter.
  if (app.count("--separator")) {
    // The result is a char32_t, so the separator is one code point rather than one byte; any other
    // text is a usage error.
    const std::optional<char32_t> c = SingleCharacter(separatorText);
    if (!c) {
      console.Error("kivanor-check: --separator takes exactly one character");
      return exUsage;
    }
    // SeparatorProblem returns the reason a character is refused, which is quoted in the message,
    // for example a digit or a sign as listed in the help.
    if (const auto why = SeparatorProblem(*c)) {
      console.Error("kivanor-check: --separator cannot be " + *why + ": it would change what a number text means");
      return exUsage;
    }
    separator = *c;
  }

  // The defaults are built before the mode is chosen because batch cases and the single check
  // share them; FieldTexts is filled inside the try, so a bad FIELD=TEXT exits 2 before any input
  // is read.
  TBatchDefaults defaults{givenLoads, sort, separator, {}};
  try {
    defaults.FieldTexts = ParseFieldArguments(fieldArguments);
  } catch (const TUsageError& e) {
    console.Error("kivanor-check: " + e.Message);
    return exUsage;
  }

  if (batch) {
    // Answers are a few kilobytes each: a larger buffer saves system calls.
    std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
    TFileSource in(stdin);
    // Every ending goes through Finish, so the answers already written are flushed before the
    // program exits.
    switch (RunBatch(in, console.Out, defaults, maxLineBytes)) {
      case TBatchEnd::Done: return console.Finish(exPass);
      // After a write failure the sink already holds the error, so Finish's flush fails, prints
      // the message and returns exOwnFailure.
      case TBatchEnd::WriteFailed: return console.Finish(exPass);  // Finish reports the failure
      case TBatchEnd::ReadFailed:
        // The answers so far are flushed first; the status is exOwnFailure whatever Finish
        // returns, and a write failure as well would print both messages.
        console.Finish(exPass);
        console.Error(OwnFailureMessage("cannot read standard input", in.Error()));
        return exOwnFailure;
    }
  }

  TCheckCase check;
  check.GivenLoads = givenLoads;
  check.Sort = sort;
  check.Separator = separator;
  // TextsWith is given the separator because the help gives Yf's default as written with the
  // decimal separator in force.
  check.Texts = defaults.TextsWith(separator);

  const bool outIsTerminal = IsTerminal(stdout);
  // The text has passed the IsMember check, so anything other than "always" or "never" is "auto".
  const TColourMode mode = colourMode == "always" ? TColourMode::Always
                           : colourMode == "never" ? TColourMode::Never
                                                   : TColourMode::Auto;
  // getenv returns null for an unset variable, which ColourWanted treats as not set.
  const bool colour = ColourWanted(mode, outIsTerminal, std::getenv("NO_COLOR"), std::getenv("TERM"));

  if (findSection) {
    TFinderOptions options;
    options.MinThickness = minThickness;
    // Thickness is set only when given; otherwise MinThickness bounds the sections tried.
    if (app.count("--thickness")) options.Thickness = thickness;
    // GradesToTry turns --sort into the grades to try; the help gives "all" as trying all three.
    options.Grades = GradesToTry(sort);
    // No run is made when no standard section fits; the message names the exact thickness or the
    // minimum, whichever option was in force, and the exit status is 2.
    if (CandidateSections(options).empty()) {
      console.Error(options.Thickness ? "kivanor-check: no standard section is " + std::to_string(thickness) + " mm thick"
                                      : "kivanor-check: no standard section is at least " +
                                            std::to_string(minThickness) + " mm thick");
      return exUsage;
    }
    // The table style carries colour, the terminal test and --all; the finder's status also passes
    // through Finish.
    return console.Finish(PrintSectionSearch(console, check, options, json, {colour, outIsTerminal, all}, outIsTerminal));
  }
  const int status = PrintSingle(console, check, RunCheck(check), json, explain, colour, outIsTerminal);
#ifdef KIVANOR_WITH_SHEET
  // In a build with the sheet, WriteRequestedSheet gets the case and the check's status and
  // returns the status to exit with; per the help, a stop or an error writes no file.
  return console.Finish(kivanor::sheet::WriteRequestedSheet(check, sheet, status));
#else
  return console.Finish(status);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Called before any read or write, so that on Windows no "\n" is turned into "\r\n".
  UseBinaryStandardStreams();
  TConsole console;
  // stderr's terminal test is made once here, while stdout's is made in Run.
  console.ErrIsTerminal = IsTerminal(stderr);
  return Run(argc, argv, console);
}
