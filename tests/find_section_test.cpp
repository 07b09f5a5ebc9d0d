// kivanor-check --find-section: the search run in-process and checked against
// independent single checks of the same sections, record by record; a few
// runs of the binary check the table and the JSON.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "checker_process.h"
#include "cli/find_section.h"

namespace {

using nlohmann::json;
using namespace kivanor;
using namespace kivanor::cli;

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

std::string Name(const TCandidate& c) {
  return std::to_string(c.Size.B) + " × " + std::to_string(c.Size.H) + ", grade " + c.Sort;
}

TCheckCase Base(bool givenLoads = false) {
  TCheckCase base;
  base.Texts = DefaultInputTexts(U'.');
  base.GivenLoads = givenLoads;
  return base;
}

TEST(StandardSections, TheGostTable) {
  // Thickness: first width, last width, as listed in GOST 24454.
  const std::map<int, std::pair<int, int>> rows = {
      {16, {75, 150}},   {19, {75, 175}},   {22, {75, 225}},   {25, {75, 275}},   {32, {75, 275}},
      {40, {75, 275}},   {44, {75, 275}},   {50, {75, 275}},   {60, {75, 275}},   {75, {75, 275}},
      {100, {100, 275}}, {125, {125, 250}}, {150, {150, 250}}, {175, {175, 250}}, {200, {200, 250}},
      {250, {250, 250}}};
  std::map<int, std::vector<int>> widths;
  for (const kivanor::cli::TSectionSize& s : kivanor::cli::StandardSections()) widths[s.B].push_back(s.H);
  ASSERT_EQ(widths.size(), rows.size());
  for (const auto& [thickness, range] : rows) {
    std::vector<int> expected;
    for (int w = range.first; w <= range.second; w += 25) expected.push_back(w);
    EXPECT_EQ(widths[thickness], expected) << thickness;
  }
}

// Sorted by area, then grade; each candidate's records are those of a single
// check of its section.
void ExpectOrdered(const TSectionSearch& search) {
  const std::vector<TCandidate>& c = search.Candidates;
  for (std::size_t i = 1; i < c.size(); ++i) {
    EXPECT_LE(c[i - 1].Size.Area(), c[i].Size.Area()) << i;
    if (c[i - 1].Size.Area() == c[i].Size.Area()) {
      EXPECT_LE(c[i - 1].Sort, c[i].Sort) << i;
    }
  }
}

void ExpectSameAsSingleCheck(const TCandidate& candidate, const TCheckCase& base) {
  TCheckCase single = base;
  single.Sort = candidate.Sort;
  single.Texts[StrB] = std::to_string(candidate.Size.B);
  single.Texts[StrH] = std::to_string(candidate.Size.H);
  const TCheckResult alone = RunCheck(single);
  const TCheckResult& found = candidate.Result;
  ASSERT_EQ(found.End, alone.End) << Name(candidate);
  EXPECT_EQ(found.Records.Step, alone.Records.Step) << Name(candidate);
  EXPECT_EQ(found.Records.Input.StrBmm, candidate.Size.B);
  EXPECT_EQ(found.Records.Input.StrHmm, candidate.Size.H);
  EXPECT_EQ(found.Records.Section.Ratio.raw(), alone.Records.Section.Ratio.raw()) << Name(candidate);
  EXPECT_EQ(found.Records.Section.f.raw(), alone.Records.Section.f.raw()) << Name(candidate);
  EXPECT_EQ(DeflectionRatio(found.Records.Section), DeflectionRatio(alone.Records.Section)) << Name(candidate);
  EXPECT_EQ(candidate.Passes(), alone.Passed()) << Name(candidate);
}

// The choice passes; every lighter candidate fails; of the same area, every
// other passing one is of a better grade, or of the same grade and wider.
void ExpectLightest(const TSectionSearch& search, const TCheckCase& base) {
  ASSERT_TRUE(search.Lightest);
  const TCandidate& chosen = search.Candidates[*search.Lightest];
  EXPECT_TRUE(chosen.Passes());
  for (const TCandidate& c : search.Candidates) {
    if (c.Size.Area() < chosen.Size.Area()) {
      EXPECT_FALSE(c.Passes()) << Name(c);
    }
    if (c.Size.Area() == chosen.Size.Area() && c.Passes() && &c != &chosen) {
      EXPECT_TRUE(c.Sort < chosen.Sort || (c.Sort == chosen.Sort && c.Size.B > chosen.Size.B)) << Name(c);
    }
    if (c.Size.Area() <= chosen.Size.Area()) ExpectSameAsSingleCheck(c, base);
  }
}

TEST(FindSection, DefaultInputs) {
  const TSectionSearch search = FindSection(Base(), GradesToTry("2"));
  ASSERT_EQ(search.Candidates.size(), 106u);
  ExpectOrdered(search);
  ExpectLightest(search, Base());
  EXPECT_EQ(Name(search.Candidates[*search.Lightest]), "25 × 250, grade 2");
  EXPECT_EQ(ExitStatusOf(search), exPass);
  // A few heavier ones agree as well.
  for (std::size_t i = *search.Lightest + 1; i < search.Candidates.size(); i += 9)
    ExpectSameAsSingleCheck(search.Candidates[i], Base());
}

TEST(FindSection, AllGradesAndGivenLoads) {
  const TSectionSearch all = FindSection(Base(), GradesToTry("all"));
  ASSERT_EQ(all.Candidates.size(), 318u);
  ExpectOrdered(all);
  std::map<std::string, int> grades;
  for (const TCandidate& c : all.Candidates) ++grades[c.Sort];
  EXPECT_EQ(grades, (std::map<std::string, int>{{"1", 106}, {"2", 106}, {"3", 106}}));
  ExpectLightest(all, Base());
  EXPECT_EQ(all.Candidates[*all.Lightest].Sort, "2");

  // With given loads the self weight no longer changes with the section.
  ExpectLightest(FindSection(Base(true), GradesToTry("2")), Base(true));
}

TEST(FindSection, NoSectionCarriesTheLoad) {
  TCheckCase base = Base();
  base.Texts[Snow] = "1e6";
  const TSectionSearch search = FindSection(base, GradesToTry("2"));
  for (const TCandidate& c : search.Candidates) {
    EXPECT_EQ(c.Result.End, TCheckEnd::Report);
    EXPECT_FALSE(c.Passes());
  }
  EXPECT_FALSE(search.Lightest);
  EXPECT_EQ(ExitStatusOf(search), exFail);
  const std::vector<std::string> lines = Lines(SectionTableText(search, U',', false));
  ASSERT_EQ(lines.size(), 108u);
  EXPECT_EQ(lines.back(), "Ни одно стандартное сечение не проходит обе проверки.");
}

TEST(FindSection, StoppedAndFailedRunsAreListed) {
  TCheckCase stopped = Base();
  stopped.Texts[A] = "";
  const TSectionSearch stops = FindSection(stopped, GradesToTry("2"));
  ASSERT_EQ(stops.Candidates.size(), 106u);
  for (const TCandidate& c : stops.Candidates) {
    EXPECT_EQ(c.Result.End, TCheckEnd::Stop);
    EXPECT_EQ(c.Result.Outcome.Message, "Укажите длину пролета А.");
  }
  const json stopJson = json::parse(SectionSearchJsonText(stops));
  EXPECT_EQ(stopJson[0]["field"], "A");
  EXPECT_FALSE(stopJson[0].contains("sigma_ratio"));

  const TSectionSearch failed = FindSection(Base(), GradesToTry("4"));
  const std::vector<std::string> lines = Lines(SectionTableText(failed, U'.', false));
  ASSERT_EQ(lines.size(), 108u);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].ends_with("—  ошибка: Floating point division by zero.")) << lines[i];
}

// The binary: the table and the JSON of the default search.
TEST(FindSectionCli, TableAndJson) {
  const TRun found = Check("--find-section --json");
  EXPECT_EQ(found.Status, 0);
  const json table = json::parse(found.Out);
  ASSERT_EQ(table.size(), 106u);
  std::size_t marked = 0;
  for (const json& c : table) marked += c["lightest"].get<bool>();
  EXPECT_EQ(marked, 1u);

  const TRun text = Check("--find-section --color=never --separator=,");
  EXPECT_EQ(text.Status, 0);
  const std::vector<std::string> lines = Lines(text.Out);
  ASSERT_EQ(lines.size(), 108u);
  EXPECT_EQ(lines.back(), "Наименьшее сечение, проходящее обе проверки: 25 × 250 мм, сорт 2.");
  EXPECT_EQ(text.Out.find("← наименьшее"), text.Out.rfind("← наименьшее"));
  EXPECT_NE(text.Out.find("25 × 250     2       88,9       35,8  проходит  ← наименьшее\n"), std::string::npos);
  // 50 × 150 is the default section: 123,9 % in bending, 83,2 % in deflection.
  EXPECT_NE(text.Out.find("   50 × 150     2      123,9       83,2  не проходит по прочности\n"), std::string::npos);

  // The rafter size given on the command line plays no part.
  EXPECT_EQ(Check("--find-section --json StrB=abc StrH=").Out, found.Out);
}

TEST(FindSectionCli, Usage) {
  EXPECT_EQ(Check("--find-section --batch < /dev/null").Status, 2);
  EXPECT_EQ(Check("--find-section --explain").Status, 2);
}

}  // namespace
