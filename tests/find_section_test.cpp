// kivanor-check --find-section, checked against independent single checks of
// the same sections.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "checker_process.h"
#include "cli/find_section.h"

namespace {

using nlohmann::json;

using TRun = kivanor_test::TCheckerRun;

TRun Check(const std::string& arguments) {
  return kivanor_test::RunChecker(arguments, "", kivanor_test::TStandardError::Discard);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Section(const json& candidate) {
  return std::to_string(candidate["b"].get<int>()) + " × " + std::to_string(candidate["h"].get<int>());
}

// Index of the candidate marked lightest; fails the test unless exactly one is.
std::size_t LightestIndex(const json& table) {
  std::size_t marked = 0, index = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i]["lightest"]) ++marked, index = i;
  EXPECT_EQ(marked, 1u);
  return index;
}

TEST(StandardSections, TheGostTable) {
  // Thickness: first width, last width, as listed in GOST 24454.
  const std::map<int, std::pair<int, int>> rows = {
      {16, {75, 150}},   {19, {75, 175}},   {22, {75, 225}},   {25, {75, 275}},   {32, {75, 275}},
      {40, {75, 275}},   {44, {75, 275}},   {50, {75, 275}},   {60, {75, 275}},   {75, {75, 275}},
      {100, {100, 275}}, {125, {125, 250}}, {150, {150, 250}}, {175, {175, 250}}, {200, {200, 250}},
      {250, {250, 250}}};
  std::map<int, std::vector<int>> widths;
  for (const kivanor::TSectionSize& s : kivanor::StandardSections()) widths[s.B].push_back(s.H);
  ASSERT_EQ(widths.size(), rows.size());
  for (const auto& [thickness, range] : rows) {
    std::vector<int> expected;
    for (int w = range.first; w <= range.second; w += 25) expected.push_back(w);
    EXPECT_EQ(widths[thickness], expected) << thickness;
  }
}

// Sorted by area, then grade; each candidate's ratios and verdicts are those
// of a single check of its section.
void ExpectOrdered(const json& table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    const json &a = table[i - 1], &b = table[i];
    EXPECT_LE(a["area"].get<int>(), b["area"].get<int>()) << i;
    if (a["area"] == b["area"]) {
      EXPECT_LE(a["sort"].get<std::string>(), b["sort"].get<std::string>()) << i;
    }
    EXPECT_EQ(a["area"].get<int>(), a["b"].get<int>() * a["h"].get<int>());
  }
}

void ExpectSameAsSingleCheck(const json& candidate, const std::string& options) {
  const std::string arguments = "--json" + options + " --sort=" + candidate["sort"].get<std::string>() +
                                " StrB=" + std::to_string(candidate["b"].get<int>()) +
                                " StrH=" + std::to_string(candidate["h"].get<int>());
  const TRun single = Check(arguments);
  const json run = json::parse(single.Out);
  ASSERT_EQ(run["outcome"], "report") << arguments;
  const json& s = run["values"]["section"];
  EXPECT_EQ(candidate["strength_ok"], s["StrengthOk"]) << arguments;
  EXPECT_EQ(candidate["deflection_ok"], s["DeflectionOk"]) << arguments;
  EXPECT_EQ(candidate["passes"], single.Status == 0) << arguments;
  EXPECT_EQ(candidate["sigma_ratio"].get<float>(), s["Ratio"].get<float>()) << arguments;
  const long double allowed = std::strtold(s["AllowedDeflection"].get<std::string>().c_str(), nullptr);
  EXPECT_EQ(candidate["deflection_ratio"].get<double>(),
            static_cast<double>(static_cast<long double>(s["f"].get<float>()) / allowed))
      << arguments;
}

TEST(FindSectionCli, DefaultInputsNameTheLightestPassingSection) {
  const TRun found = Check("--find-section --json");
  EXPECT_EQ(found.Status, 0);
  const json table = json::parse(found.Out);
  ASSERT_EQ(table.size(), 106u);
  ExpectOrdered(table);
  const std::size_t lightest = LightestIndex(table);
  EXPECT_EQ(Section(table[lightest]), "25 × 250");

  // The choice passes both checks, and every lighter section (and every one
  // of the same area listed before it) fails at least one, by its own run.
  EXPECT_TRUE(table[lightest]["passes"]);
  for (std::size_t i = 0; i <= lightest; ++i) {
    EXPECT_EQ(table[i]["passes"], i == lightest) << Section(table[i]);
    ExpectSameAsSingleCheck(table[i], "");
  }
  // A few heavier ones, passing and failing, agree as well.
  for (std::size_t i = lightest + 1; i < table.size(); i += 9) ExpectSameAsSingleCheck(table[i], "");

  // The table: a header, one row per section, the lightest marked, a closing
  // line naming it.
  const TRun text = Check("--find-section --color=never --separator=,");
  EXPECT_EQ(text.Status, 0);
  const std::vector<std::string> lines = Lines(text.Out);
  ASSERT_EQ(lines.size(), 108u);
  EXPECT_EQ(lines.back(), "Наименьшее сечение, проходящее обе проверки: 25 × 250 мм, сорт 2.");
  const std::string& row = lines[1 + lightest];
  EXPECT_TRUE(row.ends_with("  проходит  ← наименьшее")) << row;
  EXPECT_NE(row.find("25 × 250"), std::string::npos) << row;
  EXPECT_EQ(text.Out.find("← наименьшее"), text.Out.rfind("← наименьшее"));
  // 50 × 150 is the default section: 123,9 % in bending, 83,2 % in deflection.
  EXPECT_NE(text.Out.find("   50 × 150     2      123,9       83,2  не проходит по прочности\n"), std::string::npos);

  // The rafter size given on the command line plays no part.
  EXPECT_EQ(Check("--find-section --json StrB=abc StrH=").Out, found.Out);
}

TEST(FindSectionCli, AllGradesAndGivenLoads) {
  const json all = json::parse(Check("--find-section --json --sort=all").Out);
  ASSERT_EQ(all.size(), 318u);
  ExpectOrdered(all);
  std::map<std::string, int> grades;
  for (const json& c : all) ++grades[c["sort"].get<std::string>()];
  EXPECT_EQ(grades, (std::map<std::string, int>{{"1", 106}, {"2", 106}, {"3", 106}}));
  const std::size_t lightest = LightestIndex(all);
  for (std::size_t i = 0; i <= lightest; i += (i + 7 < lightest ? 7 : 1)) ExpectSameAsSingleCheck(all[i], "");
  // Every lighter section fails; of the same weight, no lower grade passes.
  const json& chosen = all[lightest];
  EXPECT_EQ(chosen["sort"], "2") << Section(chosen);
  for (const json& c : all) {
    const bool lighter = c["area"] < chosen["area"];
    const bool sameWeightLowerGrade = c["area"] == chosen["area"] && c["sort"] > chosen["sort"];
    if (lighter || sameWeightLowerGrade) {
      EXPECT_FALSE(c["passes"]) << Section(c) << ", grade " << c["sort"];
    }
  }

  // With given loads the self weight no longer changes with the section.
  const json given = json::parse(Check("--find-section --json --given-loads").Out);
  const std::size_t givenLightest = LightestIndex(given);
  for (std::size_t i = 0; i <= givenLightest; i += (i + 5 < givenLightest ? 5 : 1))
    ExpectSameAsSingleCheck(given[i], " --given-loads");
}

TEST(FindSectionCli, NoSectionCarriesTheLoad) {
  const TRun found = Check("--find-section --json Snow=1e6");
  EXPECT_EQ(found.Status, 1);
  const json table = json::parse(found.Out);
  ASSERT_EQ(table.size(), 106u);
  for (const json& c : table) {
    EXPECT_EQ(c["outcome"], "report");
    EXPECT_FALSE(c["passes"]);
    EXPECT_FALSE(c["lightest"]);
  }
  const TRun text = Check("--find-section --color=never Snow=1e6");
  EXPECT_EQ(text.Status, 1);
  const std::vector<std::string> lines = Lines(text.Out);
  ASSERT_EQ(lines.size(), 108u);
  EXPECT_EQ(lines.back(), "Ни одно стандартное сечение не проходит обе проверки.");
  EXPECT_EQ(text.Out.find("наименьшее"), std::string::npos);
}

TEST(FindSectionCli, StoppedAndFailedRunsAreListed) {
  const TRun stopped = Check("--find-section --json A=");
  EXPECT_EQ(stopped.Status, 1);
  const json stops = json::parse(stopped.Out);
  ASSERT_EQ(stops.size(), 106u);
  for (const json& c : stops) {
    EXPECT_EQ(c["outcome"], "stop");
    EXPECT_EQ(c["message"], "Укажите длину пролета А.");
    EXPECT_EQ(c["field"], "A");
    EXPECT_FALSE(c.contains("sigma_ratio"));
  }

  const TRun failed = Check("--find-section --color=never --sort=4");
  EXPECT_EQ(failed.Status, 1);
  const std::vector<std::string> lines = Lines(failed.Out);
  ASSERT_EQ(lines.size(), 108u);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].ends_with("—  ошибка: Floating point division by zero.")) << lines[i];
}

TEST(FindSectionCli, Usage) {
  EXPECT_EQ(Check("--find-section --batch < /dev/null").Status, 2);
  EXPECT_EQ(Check("--find-section --explain").Status, 2);
}

}  // namespace
