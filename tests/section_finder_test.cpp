// The section finder's candidates, choice and short table, in-process.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/section_finder.h"

namespace {

using namespace kivanor;

TEST(StandardSections, TheGostTable) {
  // Thickness: first width, last width, as listed in GOST 24454.
  const std::map<int, std::pair<int, int>> rows = {
      {16, {75, 150}},   {19, {75, 175}},   {22, {75, 225}},   {25, {75, 275}},   {32, {75, 275}},
      {40, {75, 275}},   {44, {75, 275}},   {50, {75, 275}},   {60, {75, 275}},   {75, {75, 275}},
      {100, {100, 275}}, {125, {125, 250}}, {150, {150, 250}}, {175, {175, 250}}, {200, {200, 250}},
      {250, {250, 250}}};
  std::map<int, std::vector<int>> widths;
  for (const TSectionSize& s : StandardSections()) widths[s.B].push_back(s.H);
  ASSERT_EQ(widths.size(), rows.size());
  for (const auto& [thickness, range] : rows) {
    std::vector<int> expected;
    for (int w = range.first; w <= range.second; w += 25) expected.push_back(w);
    EXPECT_EQ(widths[thickness], expected) << thickness;
  }
}

TEST(CandidateSections, LeastAndFixedThickness) {
  const auto count = [](TFinderOptions options) { return CandidateSections(options).size(); };
  EXPECT_EQ(count({}), 72u);  // 40 mm and up
  EXPECT_EQ(count({16, std::nullopt, {}}), 106u);
  EXPECT_EQ(count({41, std::nullopt, {}}), 63u);  // 44 mm and up
  EXPECT_EQ(count({251, std::nullopt, {}}), 0u);
  EXPECT_EQ(count({40, 25, {}}), 9u);  // a fixed thickness wins over the least one
  EXPECT_EQ(count({40, 41, {}}), 0u);
  EXPECT_EQ(GradesToTry("all"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(GradesToTry("4"), (std::vector<std::string>{"4"}));
}

// A search whose candidates pass as the pattern says ('+' passes, '-' fails),
// one grade each, areas increasing.
TSectionSearch Pattern(const std::string& pattern) {
  TSectionSearch search;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    TCandidate c;
    c.Size = {40, static_cast<std::int32_t>(75 + 25 * i)};
    c.Sort = "2";
    c.Result.End = TCheckEnd::Report;
    c.Result.Records.Section.StrengthOk = pattern[i] == '+';
    c.Result.Records.Section.DeflectionOk = true;
    if (c.Passes() && !search.Lightest) search.Lightest = i;
    search.Candidates.push_back(c);
  }
  return search;
}

TEST(ShortTableRows, LighterRowsTheChoiceAndFivePassing) {
  struct TCase {
    const char* Pattern;
    std::vector<std::size_t> Rows;
  };
  const TCase cases[] = {
      // Five lighter rows, the choice, heavier rows until five pass.
      {"--------++-+++++++", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      // Fewer than five lighter rows.
      {"--+++++++", {0, 1, 2, 3, 4, 5, 6}},
      // Fewer than five passing in all.
      {"-++", {0, 1, 2}},
      // Nothing passes: the heaviest sixteen (here all).
      {"-----", {0, 1, 2, 3, 4}},
      // Failing rows after the choice count towards the limit of 16.
      {"+-------------------+", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ShortTableRows(Pattern(c.Pattern)), c.Rows) << c.Pattern;

  const TSectionSearch none = Pattern(std::string(20, '-'));
  const std::vector<std::size_t> heaviest = ShortTableRows(none);
  ASSERT_EQ(heaviest.size(), 16u);
  EXPECT_EQ(heaviest.front(), 4u);
  EXPECT_EQ(heaviest.back(), 19u);
}

TEST(FindSection, AFaultOfTheOtherFieldsIsTheSameForAll) {
  TCheckCase base;
  base.Texts = DefaultInputTexts(U'.');
  EXPECT_FALSE(FindSection(base, {}).SameFaultForAll());
  base.Texts[Snow] = "x";
  const TSectionSearch failed = FindSection(base, {});
  ASSERT_EQ(failed.Candidates.size(), 72u);
  EXPECT_TRUE(failed.SameFaultForAll());
  EXPECT_EQ(failed.Candidates.front().Result.ErrorField, Snow);
  EXPECT_FALSE(failed.Lightest);
  // Grades that differ: "4" fails, "2" reports; not the same for all.
  base.Texts[Snow] = "120";
  EXPECT_FALSE(FindSection(base, {40, std::nullopt, {"2", "4"}}).SameFaultForAll());
}

}  // namespace
