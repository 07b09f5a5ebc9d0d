// kivanor-check --find-section, checked against independent single checks of
// the same sections.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker_process.h"
#include "json_support.h"

namespace {

using kivanor_test::ParseJson;
using kivanor_test::Text;
using TRun = kivanor_test::TCheckerRun;
using rapidjson::Value;

TRun Check(const std::string& arguments) {
  return kivanor_test::RunChecker(arguments, "", kivanor_test::TStandardError::Separate);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Section(const Value& candidate) {
  return std::to_string(candidate["b"].GetInt()) + " × " + std::to_string(candidate["h"].GetInt());
}

// Index of the candidate marked lightest; fails the test unless exactly one is.
std::size_t LightestIndex(const Value& table) {
  std::size_t marked = 0, index = 0;
  for (rapidjson::SizeType i = 0; i < table.Size(); ++i)
    if (table[i]["lightest"].GetBool()) ++marked, index = i;
  EXPECT_EQ(marked, 1u);
  return index;
}

// Sorted by area, then grade.
void ExpectOrdered(const Value& table) {
  for (rapidjson::SizeType i = 1; i < table.Size(); ++i) {
    const Value &a = table[i - 1], &b = table[i];
    EXPECT_LE(a["area"].GetInt(), b["area"].GetInt()) << i;
    if (a["area"] == b["area"]) {
      EXPECT_LE(Text(a["sort"]), Text(b["sort"])) << i;
    }
    EXPECT_EQ(a["area"].GetInt(), a["b"].GetInt() * a["h"].GetInt());
  }
}

// Each candidate's ratios and verdicts are those of a single check of its
// section.
void ExpectSameAsSingleCheck(const Value& candidate, const std::string& options) {
  const std::string arguments = "--json" + options + " --sort=" + Text(candidate["sort"]) +
                                " StrB=" + std::to_string(candidate["b"].GetInt()) +
                                " StrH=" + std::to_string(candidate["h"].GetInt());
  const TRun single = Check(arguments);
  const auto run = ParseJson(single.Out);
  ASSERT_EQ(Text(run["outcome"]), "report") << arguments;
  const Value& s = run["values"]["section"];
  EXPECT_EQ(candidate["strength_ok"], s["StrengthOk"]) << arguments;
  EXPECT_EQ(candidate["deflection_ok"], s["DeflectionOk"]) << arguments;
  EXPECT_EQ(candidate["passes"].GetBool(), single.Status == 0) << arguments;
  EXPECT_EQ(candidate["sigma_ratio"].GetFloat(), s["Ratio"].GetFloat()) << arguments;
  const long double allowed = std::strtold(s["AllowedDeflection"].GetString(), nullptr);
  EXPECT_EQ(candidate["deflection_ratio"].GetDouble(),
            static_cast<double>(static_cast<long double>(s["f"].GetFloat()) / allowed))
      << arguments;
}

TEST(FindSectionCli, DefaultCandidatesAreBoardsFitForRafters) {
  const TRun found = Check("--find-section --json");
  EXPECT_EQ(found.Status, 0);
  const auto table = ParseJson(found.Out);
  // GOST 24454 has 72 sections of 40 mm and thicker.
  ASSERT_EQ(table.Size(), 72u);
  for (const Value& c : table.GetArray()) EXPECT_GE(c["b"].GetInt(), 40) << Section(c);
  ExpectOrdered(table);
  const std::size_t lightest = LightestIndex(table);
  EXPECT_EQ(Section(table[lightest]), "40 × 200");

  // The choice passes both checks, and every lighter candidate (and every one
  // of the same area listed before it) fails at least one, by its own run.
  EXPECT_TRUE(table[lightest]["passes"].GetBool());
  for (std::size_t i = 0; i <= lightest; ++i) {
    EXPECT_EQ(table[i]["passes"].GetBool(), i == lightest) << Section(table[i]);
    ExpectSameAsSingleCheck(table[i], "");
  }
  for (std::size_t i = lightest + 1; i < table.Size(); i += 9) ExpectSameAsSingleCheck(table[i], "");

  // The rafter size given on the command line plays no part.
  EXPECT_EQ(Check("--find-section --json StrB=abc StrH=").Out, found.Out);

  // The thinner boards are there when asked for: a plank on edge is lightest.
  const auto thin = ParseJson(Check("--find-section --json --min-thickness=16").Out);
  ASSERT_EQ(thin.Size(), 106u);
  EXPECT_EQ(Section(thin[LightestIndex(thin)]), "25 × 250");
  // A fixed thickness.
  const auto fixed = ParseJson(Check("--find-section --json --thickness=60").Out);
  ASSERT_EQ(fixed.Size(), 9u);  // 60 × 75 ... 60 × 275
  for (const Value& c : fixed.GetArray()) EXPECT_EQ(c["b"].GetInt(), 60);
  EXPECT_EQ(Section(fixed[LightestIndex(fixed)]), "60 × 175");
}

TEST(FindSectionCli, TheTableFitsAScreenAndAllShowsEveryRow) {
  const TRun text = Check("--find-section --color=never --separator=,");
  EXPECT_EQ(text.Status, 0);
  const std::vector<std::string> lines = Lines(text.Out);
  EXPECT_LE(lines.size(), 24u);
  EXPECT_EQ(lines.front(), "  b × h, мм  Сорт   σ/fmd, %  f/fдоп, %  Итог");
  EXPECT_EQ(lines.back(), "Наименьшее сечение, проходящее обе проверки: 40 × 200 мм, сорт 2.");
  EXPECT_EQ(lines[lines.size() - 2], "Показаны 12 строк из 72; все строки: --all.");
  // Five lighter failing rows, then the choice, then heavier rows until five
  // pass; the default section is among the lighter ones.
  std::vector<std::string> rows(lines.begin() + 1, lines.end() - 2);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[1], "   50 × 150     2      123,9       83,2  не проходит по прочности");
  EXPECT_EQ(rows[5], "   40 × 200     2       87,3       43,9  проходит  ← наименьшее");
  int passing = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool passes = rows[i].find("  проходит") != std::string::npos;
    if (i < 5) {
      EXPECT_FALSE(passes) << rows[i];
    }
    passing += passes;
  }
  EXPECT_EQ(passing, 5);
  EXPECT_TRUE(rows.back().find("  проходит") != std::string::npos) << rows.back();

  const std::vector<std::string> all = Lines(Check("--find-section --all --color=never --separator=,").Out);
  ASSERT_EQ(all.size(), 74u);  // header, 72 rows, closing line
  EXPECT_EQ(all.back(), lines.back());
  EXPECT_NE(std::find(all.begin(), all.end(), rows[5]), all.end());
}

TEST(FindSectionCli, AllGradesAndGivenLoads) {
  const auto all = ParseJson(Check("--find-section --json --sort=all").Out);
  ASSERT_EQ(all.Size(), 216u);
  ExpectOrdered(all);
  std::map<std::string, int> grades;
  for (const Value& c : all.GetArray()) ++grades[Text(c["sort"])];
  EXPECT_EQ(grades, (std::map<std::string, int>{{"1", 72}, {"2", 72}, {"3", 72}}));
  const std::size_t lightest = LightestIndex(all);
  for (std::size_t i = 0; i <= lightest; i += (i + 7 < lightest ? 7 : 1)) ExpectSameAsSingleCheck(all[i], "");
  // Every lighter section fails; of the same weight, no lower grade passes.
  const Value& chosen = all[lightest];
  for (const Value& c : all.GetArray()) {
    const bool lighter = c["area"].GetInt() < chosen["area"].GetInt();
    const bool sameWeightLowerGrade = c["area"] == chosen["area"] && Text(c["sort"]) > Text(chosen["sort"]);
    if (lighter || sameWeightLowerGrade) {
      EXPECT_FALSE(c["passes"].GetBool()) << Section(c) << ", grade " << Text(c["sort"]);
    }
  }

  // With given loads the self weight no longer changes with the section.
  const auto given = ParseJson(Check("--find-section --json --given-loads").Out);
  const std::size_t givenLightest = LightestIndex(given);
  for (std::size_t i = 0; i <= givenLightest; i += (i + 5 < givenLightest ? 5 : 1))
    ExpectSameAsSingleCheck(given[i], " --given-loads");
}

TEST(FindSectionCli, NoSectionCarriesTheLoad) {
  const TRun found = Check("--find-section --json Snow=1e6");
  EXPECT_EQ(found.Status, 1);
  const auto table = ParseJson(found.Out);
  ASSERT_EQ(table.Size(), 72u);
  for (const Value& c : table.GetArray()) {
    EXPECT_EQ(Text(c["outcome"]), "report");
    EXPECT_FALSE(c["passes"].GetBool());
    EXPECT_FALSE(c["lightest"].GetBool());
  }
  const TRun text = Check("--find-section --color=never Snow=1e6");
  EXPECT_EQ(text.Status, 1);
  const std::vector<std::string> lines = Lines(text.Out);
  ASSERT_EQ(lines.size(), 19u);  // header, the 16 heaviest, the count, the closing line
  EXPECT_EQ(lines.back(), "Ни одно стандартное сечение не проходит обе проверки.");
  EXPECT_TRUE(lines[16].starts_with("  250 × 250")) << lines[16];
  EXPECT_EQ(text.Out.find("наименьшее"), std::string::npos);
}

// A fault of the other fields ends every candidate's run alike: one message,
// the status of a single check, and the single check's JSON.
TEST(FindSectionCli, FaultsOfTheOtherFieldsAreReportedOnce) {
  struct TCase {
    const char* Arguments;
    int Status;
    const char* Err;
    const char* Json;
  };
  const TCase cases[] = {
      {"A=", 3, "Укажите длину пролета А.\n",
       R"({"outcome":"stop","message":"Укажите длину пролета А.","field":"A"})"},
      {"A=abc", 4, "'abc' is not a valid floating point value.\nПоле: Пролет А, м\n",
       R"({"outcome":"error","message":"'abc' is not a valid floating point value","error_kind":"ceConvert","field":"A"})"},
      {"Ugol=90", 4, "Floating point overflow.\n",
       R"({"outcome":"error","message":"Floating point overflow","error_kind":"ceOverflow"})"},
      {"--sort=4", 4, "Floating point division by zero.\n",
       R"({"outcome":"error","message":"Floating point division by zero","error_kind":"ceZeroDivide"})"},
  };
  for (const TCase& c : cases) {
    const TRun text = Check(std::string("--find-section ") + c.Arguments);
    EXPECT_EQ(text.Status, c.Status) << c.Arguments;
    EXPECT_EQ(text.Out, "") << c.Arguments;
    EXPECT_EQ(text.Err, c.Err) << c.Arguments;
    const TRun json = Check(std::string("--find-section --json ") + c.Arguments);
    EXPECT_EQ(json.Status, c.Status) << c.Arguments;
    EXPECT_EQ(json.Out, std::string(c.Json) + "\n") << c.Arguments;
  }
}

TEST(FindSectionCli, Usage) {
  EXPECT_EQ(Check("--find-section --batch < /dev/null").Status, 2);
  EXPECT_EQ(Check("--find-section --explain").Status, 2);
  EXPECT_EQ(Check("--all").Status, 2);                             // only with --find-section
  EXPECT_EQ(Check("--find-section --thickness=41").Status, 2);     // no such board
  EXPECT_EQ(Check("--find-section --min-thickness=300").Status, 2);
  EXPECT_EQ(Check("--find-section --thickness=50 --min-thickness=40").Status, 2);
}

}  // namespace
