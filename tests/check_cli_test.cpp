// Tests of the real kivanor-check binary: exit statuses, JSON, batches,
// hostile input, its own read and write failures, terminal conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker_process.h"
#include "cli/check_case.h"
#include "cli/terminal.h"
#include "json_support.h"

namespace {

using kivanor_test::ParseJson;
using kivanor_test::Text;

// Exit status and the combined standard output and standard error of one checker run.
struct TRun {
  int status;
  std::string out;
};

// Runs the checker with stdin from `input`; stderr joins stdout.
TRun Check(const std::string& arguments, const std::string& input = "") {
  // IntoOut merges standard error into the captured output, so messages and reports are compared
  // as one text.
  auto run = kivanor_test::RunChecker(arguments, input, kivanor_test::TStandardError::IntoOut);
  return {run.Status, std::move(run.Out)};
}

// Splits on '\n' with getline: a final newline adds no empty element, a last line without one is
// still kept, and an empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per code point; "б" is D0
// B1, and only D0 is counted, so it adds 1.
std::size_t Columns(const std::string& text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The exit statuses in use: 0 all checks pass, 1 a check fails, 2 bad usage, 3 a stop asking for
// input, 4 a calculation error.
TEST(CheckCli, ExitStatuses) {
  EXPECT_EQ(Check("--color=never").status, 1);            // strength fails
  EXPECT_EQ(Check("StrH=200").status, 0);                 // both pass
  EXPECT_EQ(Check("Nope=1").status, 2);                   // unknown field
  EXPECT_EQ(Check("--frobnicate").status, 2);             // unknown option
  EXPECT_EQ(Check("--separator=ab").status, 2);           // two characters
  EXPECT_EQ(Check("--separator='\xED\xA0\x80'").status, 2);  // a surrogate is no character
  EXPECT_EQ(Check("--separator='\xD9\xAB'").status, 1);      // Arabic separator, two bytes
  EXPECT_EQ(Check("A=").status, 3);                       // stop
  EXPECT_EQ(Check("StrB=50.5").status, 4);                // calculation error
}

// With no field texts the defaults are checked; the comma separator shows up in the printed
// numbers.
TEST(CheckCli, PlainOutputAndMessages) {
  const TRun report = Check("--separator=, --color=never");
  EXPECT_NE(report.out.find("Максимальный момент 241,7 кг*м. Несущая способность 195,0 кг*м.\n"), std::string::npos);
  // Ten report lines, each ending in '\n'; the JSON report below has the same ten entries.
  EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 10);

  // A stop prints its message alone, with no field line, unlike the conversion errors below.
  EXPECT_EQ(Check("A=").out, "Укажите длину пролета А.\n");
  // A text that is no number: the message, then the field by its label.
  EXPECT_EQ(Check("StrB=50.5").out, "'50.5' is not a valid integer value.\nПоле: Ширина сечения ноги, мм\n");
  EXPECT_EQ(Check("'A=1e99'").out, "Floating point overflow.\nПоле: Пролет А, м\n");
  EXPECT_EQ(Check("--given-loads qn=x").out, "'x' is not a valid floating point value.\nПоле: q(норм), кг/м\n");
  // A division by zero names no field, matching the JSON error further down, which has no "field"
  // key.
  EXPECT_EQ(Check("ObrStep=0").out, "Floating point division by zero.\n");
  EXPECT_NE(Check("Nope=1").out.find("Nope"), std::string::npos);

  // Forced colour: the failing verdict is bold red and is reset right after the text.
  const TRun coloured = Check("--color=always");
  EXPECT_NE(coloured.out.find("\x1b[1m\x1b[31mПрочность не обеспечена.\x1b[0m"), std::string::npos);
  EXPECT_EQ(Check("--color").out, coloured.out);  // --color alone means always
}

// Same defaults as the plain run, so ten report entries.
TEST(CheckCli, JsonOfAReportAStopAndAnError) {
  const auto report = ParseJson(Check("--json --separator=,").out);
  EXPECT_EQ(Text(report["outcome"]), "report");
  EXPECT_EQ(report["report"].Size(), 10u);
  EXPECT_EQ(Text(report["report"][1]["colour"]), "clGreen");
  EXPECT_TRUE(report["report"][1]["bold"].GetBool());
  const auto& values = report["values"];
  // Floats are compared exactly, so the written JSON numbers must read back as the very same
  // float.
  EXPECT_EQ(values["input"]["Yf"].GetFloat(), 1.6f);
  EXPECT_EQ(values["loads"]["qn"].GetFloat(), 180.93951416015625f);
  EXPECT_EQ(Text(values["beam"]["GovSpan"]), "spanA");
  EXPECT_EQ(values["beam"]["spanB"]["Roots"][1].GetFloat(), 1.8341423f);
  // These two section values arrive as JSON strings in exponent form with 21 significant digits
  // and are compared as text, not as numbers.
  EXPECT_EQ(Text(values["section"]["AllowedDeflection"]), "1.73205078124999999993e+01");
  EXPECT_EQ(Text(values["section"]["Capacity"]), "1.94999992847442626953e+02");
  // Without --given-loads, qn is computed and appears under "loads", not under "input".
  EXPECT_FALSE(values["input"].HasMember("qn"));

  // With --given-loads, qn is an input, Yf is not, and the computed moment Mu is absent.
  const auto given = ParseJson(Check("--json --given-loads").out);
  EXPECT_EQ(given["values"]["input"]["qn"].GetFloat(), 130.0f);
  EXPECT_FALSE(given["values"]["input"].HasMember("Yf"));
  EXPECT_FALSE(given["values"]["loads"].HasMember("Mu"));

  // Stops and errors: the whole object, key order included.
  EXPECT_EQ(Check("--json --given-loads qr=").out,
            R"({"outcome":"stop","message":"Укажите расчетную нагрузку.","field":"qr"})" "\n");
  // In JSON the message has no closing full stop, whereas the plain output adds one.
  EXPECT_EQ(Check("--json ObrStep=0").out,
            R"({"outcome":"error","message":"Floating point division by zero","error_kind":"ceZeroDivide"})" "\n");
  // A failed conversion names its field after the agreed keys.
  EXPECT_EQ(Check("--json StrH=2e3").out,
            R"({"outcome":"error","message":"'2e3' is not a valid integer value","error_kind":"ceConvert","field":"StrH"})"
            "\n");
}

// 0.05 must appear as written, not with the extra digits of its float; the trailing comma rules
// out a longer number that merely starts with the same digits.
TEST(CheckCli, FloatsAreWrittenInTheirShortestForm) {
  const std::string out = Check("--json").out;
  EXPECT_NE(out.find("\"StrB\":0.05,"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("\"CosUgol\":0.86602545,"), std::string::npos);
}

// A field text is not trimmed: the single space reaches the conversion and is quoted back.
TEST(CheckCli, TextsAreTakenExactlyAndInvalidUtf8StaysValidJson) {
  EXPECT_EQ(Text(ParseJson(Check("--json 'A= '").out)["message"]), "' ' is not a valid floating point value");
  // The shell's printf '\377' puts the byte 0xFF, which is not UTF-8, into the field text.
  const auto bad = ParseJson(Check("--json \"A=$(printf '\\377')\"").out);
  ASSERT_TRUE(bad.IsObject());
  EXPECT_EQ(Text(bad["error_kind"]), "ceConvert");
  // The bad byte comes back as U+FFFD (EF BF BD), so the answer still parses as JSON.
  EXPECT_EQ(Text(bad["message"]), "'\xEF\xBF\xBD' is not a valid floating point value");
}

TEST(CheckCli, BatchAnswersEveryLineInOrder) {
  const std::string input =
      "{\"id\": 1}\n"
      "this is not json\n"
      "{\"id\": \"b\", \"texts\": {\"StrH\": \"200\"}, \"separator\": \",\"}\n"
      "[1, 2]\n"
      "{\"id\": 5, \"texts\": {\"Bogus\": \"1\"}}\n"
      "{\"id\": 6, \"given_loads\": true, \"texts\": {\"qr\": \"\"}}\n"
      "{\"id\": 7, \"sort\": \"4\"}\n"
      "{\"id\": 8, \"separator\": \",\"}\n"
      "{\"id\": 9, \"given_loads\": true, \"texts\": {\"qr\": \"1e99\"}}\n";
  // A batch exits 0 even though its cases include invalid lines, stops and errors; each outcome
  // travels in its own answer.
  const TRun run = Check("--batch", input);
  EXPECT_EQ(run.status, 0);
  std::vector<rapidjson::Document> answers;
  for (const std::string& line : Lines(run.out)) answers.push_back(ParseJson(line));
  ASSERT_EQ(answers.size(), 9u);
  EXPECT_EQ(answers[0]["id"].GetInt(), 1);
  EXPECT_EQ(Text(answers[0]["outcome"]), "report");
  // A line that does not parse has no id to echo, so "id" is null.
  EXPECT_EQ(Text(answers[1]["outcome"]), "invalid");
  EXPECT_TRUE(answers[1]["id"].IsNull());
  EXPECT_EQ(Text(answers[2]["id"]), "b");
  EXPECT_EQ(Text(answers[2]["report"][0]["text"]), "Прочность обеспечена.");
  EXPECT_EQ(Text(answers[2]["report"][3]["text"]),
            "Максимальный момент 243,3 кг*м. Несущая способность 346,7 кг*м. Запас 42,47%.");
  // Valid JSON that is not an object is refused as invalid as well.
  EXPECT_EQ(Text(answers[3]["outcome"]), "invalid");
  // An unknown field makes the case invalid, but its id is still echoed.
  EXPECT_EQ(Text(answers[4]["outcome"]), "invalid");
  EXPECT_EQ(answers[4]["id"].GetInt(), 5);
  EXPECT_EQ(Text(answers[5]["outcome"]), "stop");
  EXPECT_EQ(Text(answers[5]["field"]), "qr");
  // A sort text of "4" gives a division by zero that names no field.
  EXPECT_EQ(Text(answers[6]["error_kind"]), "ceZeroDivide");
  EXPECT_FALSE(answers[6].HasMember("field"));
  // The safety factor's default follows the case's separator.
  EXPECT_EQ(Text(answers[7]["outcome"]), "report");
  EXPECT_EQ(answers[7]["values"]["input"]["Yf"].GetFloat(), 1.6f);
  // The design load is converted after the normative one: its overflow names it.
  EXPECT_EQ(Text(answers[8]["error_kind"]), "ceOverflow");
  EXPECT_EQ(Text(answers[8]["field"]), "qr");
}

// Whatever a line holds, it gets one answer in its place and the batch goes
// on: each case is a line followed by a normal case whose answer must come.
TEST(CheckCli, BatchSurvivesHostileLines) {
  // 70000 open brackets: deep enough to stress any parser that recurses once per level.
  const std::string deep(70000, '[');
  const std::string deepId = "{\"id\": " + deep + std::string(70000, ']') + "}";
  std::string manyKeys = "{\"id\": \"k\"";
  // 100000 unknown keys; the answer should name only the first one.
  for (int i = 0; i < 100000; ++i) manyKeys += ",\"k" + std::to_string(i) + "\":0";
  manyKeys += "}";
  std::string manyTexts = "{\"id\": \"t\", \"texts\": {";
  // StrH repeated 300000 times with i % 300; the last, i = 299999, gives 299999 − 300·999 = 299, a
  // height that passes.
  for (int i = 0; i < 300000; ++i) manyTexts += std::string(i ? "," : "") + "\"StrH\":\"" + std::to_string(i % 300) + "\"";
  manyTexts += "}}";

  struct TCase {
    const char* Name;
    std::string Line;
    std::string Answer;  // the expected answer, or its start when it ends in "..."
  };
  // Also covered: an unclosed deep value is not JSON (id null); a closed one is JSON, so id 3 is
  // echoed; repeated keys take their last value; the first wrongly typed key in line order is
  // reported; a leading byte order mark is skipped; and ids are echoed as numbers re-serialized,
  // -0 as 0 and 1e16 as 1e+16.
  const std::vector<TCase> cases = {
      {"deep id echoed", deepId, "{\"id\":" + deep.substr(0, 100) + "..."},
      {"deep texts", "{\"id\": 2, \"texts\": {\"A\": " + deep + "}}",
       "{\"id\":null,\"outcome\":\"invalid\",\"message\":\"the line is not valid JSON\"}"},
      {"deep texts, closed", "{\"id\": 3, \"texts\": {\"A\": " + deep + std::string(70000, ']') + "}}",
       R"({"id":3,"outcome":"invalid","message":"the text of field \"A\" must be a string"})"},
      {"many keys", manyKeys, R"({"id":"k","outcome":"invalid","message":"unknown key \"k0\""})"},
      // "0" first: a rafter of no height would fail; the last, 299, passes.
      {"many texts, the last counts", manyTexts, R"({"id":"t","outcome":"report","report":[{"text":"Прочность обеспечена."...)"},
      {"invalid UTF-8", "{\"id\": \"\xC3\x28\"}", R"({"id":null,"outcome":"invalid","message":"the line is not valid JSON"})"},
      {"lone surrogate", R"({"id": "\udc00"})", R"({"id":null,"outcome":"invalid","message":"the line is not valid JSON"})"},
      {"NUL after the object", std::string("{\"id\": 1}\0x", 11),
       R"({"id":null,"outcome":"invalid","message":"the line is not valid JSON"})"},
      {"number beyond a double", R"({"id": 1e400})",
       R"({"id":null,"outcome":"invalid","message":"the line is not valid JSON"})"},
      {"empty line", "", R"({"id":null,"outcome":"invalid","message":"the line is not valid JSON"})"},
      {"texts an array", R"({"id": [1.0, -0, 1e16, "\u001b"], "texts": ["A"]})",
       R"({"id":[1.0,0,1e+16,"\u001b"],"outcome":"invalid","message":"\"texts\" must be an object of FIELD: TEXT"})"},
      {"wrong types, first key reported", R"({"id": 5, "sort": 2, "given_loads": "yes"})",
       R"({"id":5,"outcome":"invalid","message":"\"sort\" must be a string"})"},
      {"repeated key, last value", R"({"id": 1, "id": 6, "sort": 2, "sort": "1", "texts": {"A": ""}})",
       R"({"id":6,"outcome":"stop","message":"Укажите длину пролета А.","field":"A"})"},
      {"byte order mark", "\xEF\xBB\xBF{\"id\": 7, \"texts\": {\"A\": \"\"}}",
       R"({"id":7,"outcome":"stop","message":"Укажите длину пролета А.","field":"A"})"},
      {"separator a digit", R"({"id": 8, "separator": "5"})",
       R"({"id":8,"outcome":"invalid","message":"\"separator\" cannot be a digit: it would change what a number text means"})"},
  };
  std::string input;
  // Each hostile line is followed by a plain case, whose stop answer proves that the batch
  // recovered and kept its order.
  for (const TCase& c : cases) input += c.Line + "\n{\"id\": \"next\", \"texts\": {\"A\": \"\"}}\n";
  // The final line has no newline and must still be read and answered.
  input += "{\"id\": \"last\", \"texts\": {\"B\": \"\"}}";  // no newline at the end

  // The many keys need more than the default 1 MiB a line.
  const TRun run = Check("--batch --max-line-bytes=8388608", input);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  // Two answers per case, plus one for the final line.
  ASSERT_EQ(lines.size(), 2 * cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& expected = cases[i].Answer;
    const std::string& got = lines[2 * i];
    // An answer written with a trailing "..." is checked only up to the dots, because the full
    // report is long.
    if (expected.ends_with("...")) {
      EXPECT_TRUE(got.starts_with(expected.substr(0, expected.size() - 3))) << cases[i].Name << ": " << got.substr(0, 200);
    } else {
      EXPECT_EQ(got, expected) << cases[i].Name;
    }
    EXPECT_EQ(lines[2 * i + 1], R"({"id":"next","outcome":"stop","message":"Укажите длину пролета А.","field":"A"})")
        << "after " << cases[i].Name;
  }
  EXPECT_EQ(lines.back(), R"({"id":"last","outcome":"stop","message":"Укажите длину пролета B.","field":"B"})");
  // The deep id comes back whole.
  EXPECT_EQ(lines[0], "{\"id\":" + deep + std::string(70000, ']') + R"(,"outcome":"report","report":)" +
                          lines[0].substr(lines[0].find("[{\"text\"")));
}

TEST(CheckCli, OverlongLinesAreSkippedNamingTheLimit) {
  // 8 bytes of prefix, 150 x's and 2 closing bytes make 160 bytes, over the limit of 100.
  const std::string longLine = "{\"id\": \"" + std::string(150, 'x') + "\"}";
  // The two short cases fit within 100 bytes; the second long line has no newline and is still
  // skipped.
  const TRun run = Check("--batch --max-line-bytes=100", "{\"id\": 1, \"texts\": {\"A\": \"\"}}\n" + longLine +
                                                            "\n{\"id\": 3, \"texts\": {\"A\": \"\"}}\n" + longLine);
  EXPECT_EQ(run.status, 0);
  const std::string skipped =
      R"({"id":null,"outcome":"invalid","message":"the line is longer than 100 bytes (the limit of --max-line-bytes); it was skipped"})";
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                R"({"id":1,"outcome":"stop","message":"Укажите длину пролета А.","field":"A"})", skipped,
                                R"({"id":3,"outcome":"stop","message":"Укажите длину пролета А.","field":"A"})", skipped}));
  // The default limit is 1 MiB: a 2 MiB line is skipped, the next answered.
  const TRun big = Check("--batch", std::string(2 << 20, '[') + "\n{\"id\": 2}\n");
  const std::vector<std::string> lines = Lines(big.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("longer than 1048576 bytes"), std::string::npos);
  EXPECT_TRUE(lines[1].starts_with(R"({"id":2,"outcome":"report")"));
  // The option is refused outside batch mode.
  EXPECT_EQ(Check("--max-line-bytes=100").status, 2);  // only with --batch
  // A zero limit is refused.
  EXPECT_EQ(Check("--batch --max-line-bytes=0").status, 2);
}

// Peak memory of a batch of the worst lines: a line just within the limit
// that nests all the way, and 16 MiB of one line beyond it.
TEST(CheckCli, BatchMemoryIsBounded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#else
  // The first line is 7 bytes of prefix plus 1048568 brackets, 1048575 bytes in all, one byte
  // under the 1 MiB default; the second is 16 MiB and over the limit.
  const std::string inputFile = kivanor_test::NewTemporaryFile();
  std::ofstream(inputFile, std::ios::binary)
      << "{\"id\": " + std::string((1 << 20) - 8, '[') + "\n" + std::string(16 << 20, '[') + "\n";
  // GNU time writes the peak resident set in KiB on standard error.
  const auto run = kivanor_test::RunShell("/usr/bin/time -f %M " KIVANOR_CHECK_BINARY " --batch < '" + inputFile +
                                          "' 2>&1 >/dev/null");
  // The input file is removed before the checks.
  std::remove(inputFile.c_str());
  // atol reads the leading number, the peak in KiB.
  const long peakKiB = std::atol(run.Out.c_str());
  EXPECT_GT(peakKiB, 0) << run.Out;
  // 64 * 1024 KiB is a bound of 64 MiB.
  EXPECT_LT(peakKiB, 64 * 1024) << "peak resident memory in KiB";
#endif
}

TEST(CheckCli, OwnReadAndWriteFailuresAreFailures) {
  using kivanor_test::RunChecker;
  using kivanor_test::TStandardError;
  // Every mode, including batch, section search and help, must report its own failed write and
  // exit 5.
  for (const char* arguments : {"StrH=200", "--json", "--explain", "--batch", "--find-section", "--help"}) {
    // /dev/full refuses writes with "No space left on device".
    const auto full = RunChecker(arguments, "{}\n", TStandardError::Separate, ">/dev/full");
    EXPECT_EQ(full.Status, 5) << arguments;
    EXPECT_EQ(full.Err, "kivanor-check: cannot write standard output: No space left on device\n") << arguments;
    // ">&-" starts the checker with standard output closed, so writing gives "Bad file
    // descriptor".
    const auto closed = RunChecker(arguments, "{}\n", TStandardError::Separate, ">&-");
    EXPECT_EQ(closed.Status, 5) << arguments;
    EXPECT_EQ(closed.Err, "kivanor-check: cannot write standard output: Bad file descriptor\n") << arguments;
  }
  // A stop still exits 3 when there is nothing to write.
  EXPECT_EQ(RunChecker("A=", "", TStandardError::Discard, ">/dev/full").Status, 3);

  // "< /" makes standard input the root directory, so reading from it fails.
  const auto directory = RunChecker("--batch", "", TStandardError::Separate, "< /");
  EXPECT_EQ(directory.Status, 5);
  // The cause is the system's own text: "Is a directory" on Linux, another
  // under Windows.
  EXPECT_EQ(directory.Err.rfind("kivanor-check: cannot read standard input: ", 0), 0u) << directory.Err;
  // The exact Linux text is checked only when KIVANOR_CHECK_COMMAND is unset.
  if (std::getenv("KIVANOR_CHECK_COMMAND") == nullptr) {
    EXPECT_EQ(directory.Err, "kivanor-check: cannot read standard input: Is a directory\n");
  }

  // A broken pipe with SIGPIPE ignored: the checker starts writing only once
  // the reader has gone (it leaves a mark as it ends), so the write fails and
  // the checker says so.
  const std::string mark = kivanor_test::NewTemporaryFile();
  // The mark must not exist yet, so the loop waits until touch, the reader, creates it and exits.
  std::remove(mark.c_str());
  // exec 3>&1 keeps a way to the captured output, since the checker's standard output is the pipe;
  // trap '' PIPE makes the write fail with EPIPE instead of killing the process; the 0.2 s sleep
  // gives the reader time to be gone.
  const auto pipe = kivanor_test::RunShell("exec 3>&1; trap '' PIPE; { while [ ! -e '" + mark +
                                           "' ]; do sleep 0.05; done; sleep 0.2; " KIVANOR_CHECK_BINARY
                                           " StrH=200 2>&3; echo $? >&3; } | touch '" + mark + "'");
  std::remove(mark.c_str());
  // The checker's message, then its exit status 5, both written through descriptor 3.
  EXPECT_EQ(pipe.Out, "kivanor-check: cannot write standard output: Broken pipe\n5\n");
}

// Refused: digits, signs, exponent letters, whitespace and control characters, each of which could
// alter how a number text is read.
TEST(CheckCli, SeparatorsThatWouldChangeANumberAreRefused) {
  struct TCase {
    const char* Separator;
    bool Accepted;
  };
  const TCase cases[] = {
      {"5", false}, {"0", false}, {"+", false}, {"-", false}, {"e", false}, {"E", false},
      {" ", false}, {"\t", false}, {"\x7f", false}, {"\xC2\x85", false},  // NEL, a C1 control
      {",", true},  {".", true},  {"'", true},  {"$", true},  {"x", true},  {"\xD9\xAB", true},
      {"\xC2\xA0", true},  // no-break space: the conversions do not skip it
  };
  for (const TCase& c : cases) {
    // The double quotes keep the shell from splitting or dropping a space or tab separator.
    const std::string quoted = std::string("\"") + c.Separator + "\"";
    const TRun single = Check("--separator=" + quoted + " StrH=200");
    EXPECT_EQ(single.status, c.Accepted ? 0 : 2) << quoted << ": " << single.out;
    // A raw tab may not appear inside a JSON string, so it is written as the escape \t.
    const auto answer = ParseJson(Check("--batch", std::string("{\"separator\": \"") +
                                                       (c.Separator[0] == '\t' ? "\\t" : c.Separator) + "\"}\n")
                                      .out);
    EXPECT_EQ(Text(answer["outcome"]), c.Accepted ? "report" : "invalid") << quoted;
  }
  // The locale's separator is taken only when it could serve.
  EXPECT_EQ(kivanor::cli::SeparatorProblem(U'٫'), std::nullopt);
  EXPECT_EQ(kivanor::cli::SeparatorProblem(U'9'), "a digit");
}

TEST(CheckCli, ColourFollowsTheConventions) {
  using kivanor::cli::ColourWanted;
  using kivanor::cli::TColourMode;
  struct TCase {
    TColourMode Mode;
    bool Terminal;
    const char *NoColor, *Term;
    bool Colour;
  };
  // In Auto mode colour needs a terminal; NO_COLOR turns it off only when non-empty; TERM=dumb
  // turns it off, while an unset TERM does not; Always and Never ignore the rest.
  const TCase cases[] = {
      {TColourMode::Auto, true, nullptr, "xterm", true},   {TColourMode::Auto, false, nullptr, "xterm", false},
      {TColourMode::Auto, true, "1", "xterm", false},      {TColourMode::Auto, true, "", "xterm", true},
      {TColourMode::Auto, true, nullptr, "dumb", false},   {TColourMode::Auto, true, nullptr, nullptr, true},
      {TColourMode::Always, false, "1", "dumb", true},     {TColourMode::Never, true, nullptr, "xterm", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ColourWanted(c.Mode, c.Terminal, c.NoColor, c.Term), c.Colour)
        << static_cast<int>(c.Mode) << c.Terminal << (c.NoColor ? c.NoColor : "-") << (c.Term ? c.Term : "-");

  // Into a pipe the text stays exactly as typed.
  EXPECT_EQ(Check("\"A=$(printf '\\033[2J')\"").out,
            "'\x1b[2J' is not a valid floating point value.\nПоле: Пролет А, м\n");
  EXPECT_EQ(kivanor::cli::VisibleText("a\x01\n\x7f\xC2\x9B" "б"), "a\\x01\\x0a\\x7f\\u009bб");

  // On a real terminal (script gives one): colour, unless NO_COLOR says no;
  // a control character typed into a field is shown, not obeyed.
  if (kivanor_test::RunShell("script -qec 'test -t 1 && echo terminal' /dev/null </dev/null").Out.find("terminal") ==
      std::string::npos)
    GTEST_SKIP() << "script(1) cannot open a pseudo-terminal here";
  const auto onTerminal = [](const std::string& environment, const std::string& arguments) {
    // env -u removes any inherited NO_COLOR, so only the given environment decides; script runs
    // the checker on a pseudo-terminal and copies out what it printed.
    return kivanor_test::RunShell("LC_ALL=C env -u NO_COLOR " + environment + " TERM=xterm script -qec \"" KIVANOR_CHECK_BINARY " " +
                                  arguments + "\" /dev/null </dev/null").Out;
  };
  // With no field texts the strength check fails, so red is expected.
  EXPECT_NE(onTerminal("", "").find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(onTerminal("NO_COLOR=1", "").find('\x1b'), std::string::npos);
  // The backslash-escaped quotes survive both the outer shell and script's own command line.
  const std::string control = onTerminal("", "\\\"A=$(printf '\\033[2J')\\\"");
  EXPECT_EQ(control.find('\x1b'), std::string::npos) << control;
  EXPECT_NE(control.find("'\\x1b[2J' is not a valid floating point value."), std::string::npos) << control;
}

TEST(CheckCli, HelpAndVersion) {
  const TRun version = Check("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kivanor-check 1.1\n");
  const TRun help = Check("--help");
  EXPECT_EQ(help.status, 0);
  // Every help line must fit in 80 columns, counted by code points, not bytes.
  for (const std::string& line : Lines(help.out)) EXPECT_LE(Columns(line), 80u) << line;
  for (const char* needed : {"Usage: kivanor-check", "Exit status:", "  5  ", "Examples:", "Batch lines:",
                             "lateral stability", "NO_COLOR", "StrStep=TEXT  rafter spacing, mm (default 1200)"})
    EXPECT_NE(help.out.find(needed), std::string::npos) << needed;
  // Every field is listed at the start of a help line, with a two-space indent and the form
  // FIELD=TEXT.
  for (const char* field : {"A", "B", "Ugol", "StrB", "StrH", "StrStep", "ObrB", "ObrH", "ObrStep", "Pokr", "Snow",
                            "Yf", "qr", "qn"})
    EXPECT_NE(help.out.find(std::string("\n  ") + field + "=TEXT"), std::string::npos) << field;
  // -h must print the same text as --help.
  EXPECT_EQ(Check("-h").out, help.out);
}

}  // namespace
