// Tests of the real kivanor-check binary: exit statuses, JSON, batches.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "checker_process.h"

namespace {

struct TRun {
  int status;
  std::string out;
};

// Runs the checker with stdin from `input`; stderr joins stdout.
TRun Check(const std::string& arguments, const std::string& input = "") {
  auto run = kivanor_test::RunChecker(arguments, input, kivanor_test::TStandardError::IntoOut);
  return {run.Status, std::move(run.Out)};
}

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

TEST(CheckCli, PlainOutputAndMessages) {
  const TRun report = Check("--separator=, --color=never");
  EXPECT_NE(report.out.find("Максимальный момент 241,7 кг*м. Несущая способность 195,0 кг*м.\n"), std::string::npos);
  EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 10);

  EXPECT_EQ(Check("A=").out, "Укажите длину пролета А.\n");
  // A text that is no number: the message, then the field by its label.
  EXPECT_EQ(Check("StrB=50.5").out, "'50.5' is not a valid integer value.\nПоле: Ширина сечения ноги, мм\n");
  EXPECT_EQ(Check("'A=1e99'").out, "Floating point overflow.\nПоле: Пролет А, м\n");
  EXPECT_EQ(Check("ObrStep=0").out, "Floating point division by zero.\n");
  EXPECT_NE(Check("Nope=1").out.find("Nope"), std::string::npos);

  const TRun coloured = Check("--color=always");
  EXPECT_NE(coloured.out.find("\x1b[1m\x1b[31mПрочность не обеспечена.\x1b[0m"), std::string::npos);
}

TEST(CheckCli, JsonOfAReportAStopAndAnError) {
  auto report = nlohmann::json::parse(Check("--json --separator=,").out);
  EXPECT_EQ(report["outcome"], "report");
  EXPECT_EQ(report["report"].size(), 10u);
  EXPECT_EQ(report["report"][1]["colour"], "clGreen");
  EXPECT_EQ(report["report"][1]["bold"], true);
  EXPECT_EQ(report["values"]["input"]["Yf"].get<float>(), 1.6f);
  EXPECT_EQ(report["values"]["loads"]["qn"].get<float>(), 180.93951416015625f);
  EXPECT_EQ(report["values"]["beam"]["GovSpan"], "spanA");
  EXPECT_EQ(report["values"]["beam"]["spanB"]["Roots"][1].get<float>(), 1.8341423f);
  EXPECT_EQ(report["values"]["section"]["AllowedDeflection"], "1.73205078124999999993e+01");
  EXPECT_EQ(report["values"]["section"]["Capacity"], "1.94999992847442626953e+02");
  EXPECT_FALSE(report["values"]["input"].contains("qn"));

  auto given = nlohmann::json::parse(Check("--json --given-loads").out);
  EXPECT_EQ(given["values"]["input"]["qn"].get<float>(), 130.0f);
  EXPECT_FALSE(given["values"]["input"].contains("Yf"));
  EXPECT_FALSE(given["values"]["loads"].contains("Mu"));

  auto stop = nlohmann::json::parse(Check("--json --given-loads qr=").out);
  EXPECT_EQ(stop, (nlohmann::json{{"outcome", "stop"}, {"message", "Укажите расчетную нагрузку."}, {"field", "qr"}}));

  auto error = nlohmann::json::parse(Check("--json ObrStep=0").out);
  EXPECT_EQ(error, (nlohmann::json{{"outcome", "error"},
                                   {"message", "Floating point division by zero"},
                                   {"error_kind", "ceZeroDivide"}}));
}

TEST(CheckCli, FloatsAreWrittenInTheirShortestForm) {
  const std::string out = Check("--json").out;
  EXPECT_NE(out.find("\"StrB\":0.05,"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("\"CosUgol\":0.86602545,"), std::string::npos);
}

TEST(CheckCli, TextsAreTakenExactlyAndInvalidUtf8StaysValidJson) {
  auto blank = nlohmann::json::parse(Check("--json 'A= '").out);
  EXPECT_EQ(blank["message"], "' ' is not a valid floating point value");
  const TRun bad = Check("--json \"A=$(printf '\\377')\"");
  const auto parsed = nlohmann::json::parse(bad.out, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << bad.out;
  EXPECT_EQ(parsed["error_kind"], "ceConvert");
  EXPECT_EQ(parsed["message"], "'\xEF\xBF\xBD' is not a valid floating point value");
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
      "{\"id\": 8, \"separator\": \",\"}\n";
  const TRun run = Check("--batch", input);
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  std::vector<nlohmann::json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_EQ(answers[0]["id"], 1);
  EXPECT_EQ(answers[0]["outcome"], "report");
  EXPECT_EQ(answers[1]["outcome"], "invalid");
  EXPECT_TRUE(answers[1]["id"].is_null());
  EXPECT_EQ(answers[2]["id"], "b");
  EXPECT_EQ(answers[2]["report"][0]["text"], "Прочность обеспечена.");
  EXPECT_EQ(answers[2]["report"][3]["text"],
            "Максимальный момент 243,3 кг*м. Несущая способность 346,7 кг*м. Запас 42,47%.");
  EXPECT_EQ(answers[3]["outcome"], "invalid");
  EXPECT_EQ(answers[4]["outcome"], "invalid");
  EXPECT_EQ(answers[4]["id"], 5);
  EXPECT_EQ(answers[5]["outcome"], "stop");
  EXPECT_EQ(answers[5]["field"], "qr");
  EXPECT_EQ(answers[6]["error_kind"], "ceZeroDivide");
  // The safety factor's default follows the case's separator.
  EXPECT_EQ(answers[7]["outcome"], "report");
  EXPECT_EQ(answers[7]["values"]["input"]["Yf"].get<float>(), 1.6f);
}

}  // namespace
