// kivanor-check --explain: every number of the written-out calculation is a
// value of the run, checked against the same run's --json.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/pointer.h>

#include "checker_process.h"
#include "cli/explain.h"
#include "json_support.h"

namespace {

using kivanor_test::ParseJson;
using kivanor_test::Text;
using json = rapidjson::Value;

using TRun = kivanor_test::TCheckerRun;

TRun Check(const std::string& arguments) { return kivanor_test::RunChecker(arguments); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The explanation's lines, the report before it left out.
std::vector<std::string> ExplanationLines(const std::string& out) {
  const std::size_t start = out.find("Ход расчета\n");
  EXPECT_NE(start, std::string::npos) << out;
  return Lines(start == std::string::npos ? "" : out.substr(start));
}

bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The numbers of a line, written with `separator`, in C syntax: an optional
// minus sign, digits, a fraction, an exponent "E-7". Digits that belong to a
// name (L1, x3) are no numbers.
std::vector<std::string> Numbers(const std::string& line, char separator) {
  std::vector<std::string> numbers;
  auto digit = [&](std::size_t k) { return k < line.size() && std::isdigit(static_cast<unsigned char>(line[k])); };
  std::size_t i = 0;
  while (i < line.size()) {
    const bool wordStart = i == 0 || !WordCharacter(line[i - 1]);
    if (!(wordStart && (digit(i) || (line[i] == '-' && digit(i + 1))))) {
      if (WordCharacter(line[i]))
        while (i < line.size() && WordCharacter(line[i])) ++i;
      else
        ++i;
      continue;
    }
    std::string number(1, line[i++]);
    while (digit(i)) number += line[i++];
    if (i < line.size() && line[i] == separator && digit(i + 1)) {
      number += '.', ++i;
      while (digit(i)) number += line[i++];
    }
    if (i < line.size() && line[i] == 'E' && (digit(i + 1) || (line[i + 1] == '-' && digit(i + 2)))) {
      number += line[i++];
      if (line[i] == '-') number += line[i++];
      while (digit(i)) number += line[i++];
    }
    numbers.push_back(number);
  }
  return numbers;
}

// A heading's "3. " is no value.
std::string WithoutHeadingNumber(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  return i > 0 && line.compare(i, 2, ". ") == 0 ? line.substr(i + 2) : line;
}

// What the explanation may print: the run's values from --json (floats and
// the two extended strings), the figures of the report, and the method's
// constants.
struct TKnownValues {
  std::vector<float> Floats;
  std::vector<long double> Extended;

  TKnownValues(const json& run, char separator) {
    Collect(run["values"]);
    for (const json& line : run["report"].GetArray())
      for (const std::string& n : Numbers(Text(line["text"]), separator)) Floats.push_back(std::strtof(n.c_str(), nullptr));
    for (float c : {0.f, 1.f, 2.f, 6.f, 8.f, 10.f, 12.f, 20.f, 24.f, 25.f, 30.f, 35.f, 60.f, 110.f, 130.f, 200.f, 500.f,
                    600.f, 1000.f, 6800.f, 8500.f, 0.001f, 0.1f, 0.8f, 1.1f, 1.25f, 3.141592f})
      Floats.push_back(c);
  }

  void Collect(const json& value) {
    if (value.IsObject())
      for (const auto& member : value.GetObject()) Collect(member.value);
    else if (value.IsArray())
      for (const json& item : value.GetArray()) Collect(item);
    else if (value.IsNumber())
      Floats.push_back(std::fabs(value.GetFloat()));
    else if (value.IsString() && Text(value).find("e+") != std::string::npos)
      Extended.push_back(std::fabs(std::strtold(value.GetString(), nullptr)));
  }

  bool Contains(const std::string& number) const {
    const float asFloat = std::fabs(std::strtof(number.c_str(), nullptr));
    for (float v : Floats)
      if (v == asFloat) return true;
    const long double asExtended = std::fabs(std::strtold(number.c_str(), nullptr));
    for (long double v : Extended)
      if (v == asExtended) return true;
    return false;
  }
};

// The result of a line: the number after its last " = ".
std::string Result(const std::string& line, char separator) {
  const std::size_t equals = line.rfind(" = ");
  if (equals == std::string::npos) return "";
  const std::vector<std::string> numbers = Numbers(line.substr(equals + 3), separator);
  return numbers.empty() ? "" : numbers.front();
}

// The lines that start with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

struct TResultLine {
  const char* Prefix;
  const char* Pointer;  // into --json's "values"; "#" takes the prefix's next line
};

// Each stage's result line, and the value of the run it must show.
const TResultLine kCommonResults[] = {
    {"cos α = ", "/loads/CosUgol"},
    {"L1 = ", "/beam/L1"},
    {"L2 = ", "/beam/L2"},
    {"qn⊥ = ", "/beam/qnPerp"},
    {"qr⊥ = ", "/beam/qrPerp"},
    {"Расчетный: M = ", "/beam/M"},
    {"Нормативный: Mn = ", "/beam/Mn"},
    {"Момент инерции: I = ", "/section/I"},
    {"Коэффициент при x³", "/beam/Cubic"},
    {"  Fs = ", "/beam/spanA/Fs"},
    {"  Fs = #", "/beam/spanB/Fs"},
    {"  C1 = ", "/beam/spanA/C1"},
    {"  C1 = #", "/beam/spanB/C1"},
    {"  Fs/2 − Mn/(2·L)", "/beam/spanA/Quad"},
    {"  Fs/2 − Mn/(2·L)#", "/beam/spanB/Quad"},
    {"  точка нулевого наклона", "/beam/spanA/X"},
    {"  точка нулевого наклона#", "/beam/spanB/X"},
    {"  E·I·y = ", "/beam/spanA/EIy"},
    {"  E·I·y = #", "/beam/spanB/EIy"},
    {"Длина определяющего пролета", "/beam/SpanMm"},
    {"Прогиб определяющего пролета: f", "/section/f"},
    {"Допустимый прогиб", "/section/AllowedDeflection"},
    {"Момент сопротивления: W", "/section/W"},
    {"Напряжение изгиба", "/section/Sigma"},
    {"Расчетное сопротивление с учетом kmod", "/section/fmd"},
    {"Использование по прочности", "/section/Ratio"},
    {"Несущая способность", "/section/Capacity"},
};

const TResultLine kComputedLoadResults[] = {
    {"Коэффициент формы: μ", "/loads/Mu"},
    {"Снеговая нагрузка с учетом уклона", "/loads/SnowCalc"},
    {"  собственный вес стропильной ноги: ", "/loads/qnStr"},
    {"  обрешетка: ", "/loads/qnObr"},
    {"  покрытие: ", "/loads/qnPokr"},
    {"  снег: ", "/loads/qnSnow"},
    {"  qn = ", "/loads/qn"},
    {"  собственный вес стропильной ноги: #", "/loads/qrStr"},
    {"  обрешетка: #", "/loads/qrObr"},
    {"  покрытие: #", "/loads/qrPokr"},
    {"  снег: #", "/loads/qrSnow"},
    {"  qr = ", "/loads/qr"},
};

const TResultLine kGivenLoadResults[] = {
    {"Нормативная нагрузка задана: qn = ", "/loads/qn"},
    {"Расчетная нагрузка задана: qr = ", "/loads/qr"},
    {"Запас: (fmd − σ)/σ", "/section/Reserve"},
};

void ExpectResult(const std::vector<std::string>& lines, const json& values, const TResultLine& expected,
                  char separator) {
  std::string prefix = expected.Prefix;
  const bool second = !prefix.empty() && prefix.back() == '#';
  if (second) prefix.pop_back();
  const std::vector<std::string> found = LinesStarting(lines, prefix);
  ASSERT_GT(found.size(), second ? 1u : 0u) << prefix;
  const std::string line = found[second ? 1 : 0];
  const std::string number = Result(line, separator);
  const json* pointed = rapidjson::Pointer(expected.Pointer).Get(values);
  ASSERT_NE(pointed, nullptr) << expected.Pointer;
  const json& value = *pointed;
  if (value.IsString())
    EXPECT_EQ(std::strtold(number.c_str(), nullptr), std::strtold(value.GetString(), nullptr)) << line;
  else
    EXPECT_EQ(std::strtof(number.c_str(), nullptr), value.GetFloat()) << line;
}

// Every number in the explanation is a value of the run or a constant of the
// method, and each stage's result line shows the value the run stored.
void ExpectExplanationAgreesWithJson(const std::string& options, char separator) {
  const std::string separatorOption = std::string(" --separator=") + separator;
  const TRun explained = Check("--explain --color=never" + separatorOption + options);
  const TRun plain = Check("--color=never" + separatorOption + options);
  const rapidjson::Document run = ParseJson(Check("--json" + separatorOption + options).Out);
  ASSERT_EQ(Text(run["outcome"]), "report");
  EXPECT_EQ(explained.Status, plain.Status);
  // The report comes first, unchanged.
  EXPECT_EQ(explained.Out.substr(0, plain.Out.size() + 1), plain.Out + "\n");

  const std::vector<std::string> lines = ExplanationLines(explained.Out);
  const TKnownValues known(run, separator);
  std::size_t count = 0;
  for (const std::string& line : lines)
    for (const std::string& number : Numbers(WithoutHeadingNumber(line), separator)) {
      ++count;
      EXPECT_TRUE(known.Contains(number)) << number << " in: " << line;
    }
  EXPECT_GT(count, 150u);

  const json& values = run["values"];
  for (const TResultLine& expected : kCommonResults) ExpectResult(lines, values, expected, separator);
  const bool given = options.find("--given-loads") != std::string::npos;
  if (given)
    for (const TResultLine& expected : kGivenLoadResults) ExpectResult(lines, values, expected, separator);
  else
    for (const TResultLine& expected : kComputedLoadResults) ExpectResult(lines, values, expected, separator);

  // The roots in their slots, and the governing span named as --json names it.
  const std::vector<std::string> roots = LinesStarting(lines, "  корни: ");
  ASSERT_EQ(roots.size(), 2u);
  for (int span = 0; span < 2; ++span) {
    const std::vector<std::string> numbers = Numbers(roots[span], separator);
    ASSERT_EQ(numbers.size(), 3u) << roots[span];
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(std::strtof(numbers[slot].c_str(), nullptr),
                values["beam"][span == 0 ? "spanA" : "spanB"]["Roots"][slot].GetFloat());
  }
  const std::string governing = Text(values["beam"]["GovSpan"]) == "spanA" ? "А" : "Б";
  EXPECT_EQ(LinesStarting(lines, "Определяющий пролет — " + governing + ":").size(), 1u);
  const std::vector<std::string> strength = LinesStarting(lines, "Прочность: ");
  const std::vector<std::string> deflection = LinesStarting(lines, "Прогиб: f = ");
  ASSERT_EQ(strength.size(), 1u);
  ASSERT_EQ(deflection.size(), 1u);
  EXPECT_EQ(strength[0].ends_with("— прочность обеспечена."), values["section"]["StrengthOk"].GetBool());
  EXPECT_EQ(deflection[0].ends_with("— по прогибам сечение проходит."), values["section"]["DeflectionOk"].GetBool());
}

TEST(ExplainCli, DefaultInputsAgreeWithJson) {
  ExpectExplanationAgreesWithJson("", '.');
  ExpectExplanationAgreesWithJson("", ',');
}

TEST(ExplainCli, GivenLoadsAgreeWithJson) {
  ExpectExplanationAgreesWithJson(" --given-loads", ',');
  const std::string out = Check("--explain --given-loads --color=never").Out;
  EXPECT_EQ(out.find("Снеговая нагрузка"), std::string::npos);
  EXPECT_EQ(out.find("обрешетка:"), std::string::npos);
}

TEST(ExplainCli, OtherShapesAgreeWithJson) {
  // Span B governs; slope 0 without the snow increase; a section of the wide
  // class that passes both checks.
  ExpectExplanationAgreesWithJson(" A=2 B=2.5", '.');
  ExpectExplanationAgreesWithJson(" Ugol=0", ',');
  ExpectExplanationAgreesWithJson(" StrB=150 StrH=200 --sort=1", ',');
}

TEST(ExplainCli, StopsAndErrorsShowHowFarTheRunGot) {
  const TRun stop = Check("--explain A=");
  EXPECT_EQ(stop.Status, 3);
  EXPECT_EQ(stop.Out, "Ход расчета\n\nРасчет остановлен: Укажите длину пролета А.\n");
  EXPECT_EQ(stop.Err, "Укажите длину пролета А.\n");

  // The integer width fails after the support moment, before the inertia.
  const TRun width = Check("--explain StrB=50.5");
  EXPECT_EQ(width.Status, 4);
  EXPECT_NE(width.Out.find("Расчетный: M = "), std::string::npos);
  EXPECT_EQ(width.Out.find("Момент инерции"), std::string::npos);
  EXPECT_NE(width.Out.rfind("\n\nРасчет прерван: '50.5' is not a valid integer value.\n"), std::string::npos);
  EXPECT_EQ(width.Err, "'50.5' is not a valid integer value.\nПоле: Ширина сечения ноги, мм\n");

  // No grade "4": the stress is through, the utilisation divides by zero.
  const TRun grade = Check("--explain --sort=4");
  EXPECT_EQ(grade.Status, 4);
  EXPECT_NE(grade.Out.find("σ = M·10/W = 241.6543 × 10 / 187.5 = 12.888229 МПа\n"), std::string::npos);
  EXPECT_NE(grade.Out.find("fmd = fm,d × 0.8 = 0 × 0.8 = 0 МПа\n"), std::string::npos);
  EXPECT_NE(grade.Out.find("σ/fmd = 12.888229 / 0 — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(grade.Out.find("Выводы"), std::string::npos);

  // A zero design load: everything up to the reserve.
  const TRun reserve = Check("--explain --given-loads qr=0");
  EXPECT_EQ(reserve.Status, 4);
  EXPECT_NE(reserve.Out.find("σ/fmd = 0 / 10.4 = 0\n"), std::string::npos);
  EXPECT_NE(reserve.Out.find("Запас: (fmd − σ)/σ = (10.4 − 0) / 0 — не вычисляется\n"), std::string::npos);

  // A zero-size modulus: the stress is where it stops.
  const TRun modulus = Check("--explain StrB=1 StrH=2");
  EXPECT_NE(modulus.Out.find("= 0 см³\n"), std::string::npos);
  EXPECT_NE(modulus.Out.find(" / 0 — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(modulus.Out.find("fmd = fm,d"), std::string::npos);

  // Too large for the modulus: a stop after the grade table.
  const TRun large = Check("--explain StrB=1000 StrH=1466");
  EXPECT_EQ(large.Status, 3);
  EXPECT_NE(large.Out.find("fm,d = 13 МПа\n\nРасчет остановлен: Сечение стропильной ноги слишком велико"),
            std::string::npos);
}

TEST(ExplainCli, UsageWithJsonBatchAndFinder) {
  EXPECT_EQ(Check("--explain --json").Status, 2);
  EXPECT_EQ(Check("--explain --batch < /dev/null").Status, 2);
  EXPECT_EQ(Check("--explain --find-section").Status, 2);
}

TEST(ExactText, ShortestDigitsThatReadBack) {
  using kivanor::cli::ExactText;
  EXPECT_EQ(ExactText(0.05f, U','), "0,05");
  EXPECT_EQ(ExactText(3464.1015625f, U','), "3464,1016");
  EXPECT_EQ(ExactText(-143.64005f, U'.'), "-143.64005");
  EXPECT_EQ(ExactText(1e6f, U'.'), "1000000");
  EXPECT_EQ(ExactText(70634088.f, U'.'), "70634088");
  EXPECT_EQ(ExactText(3.26794890e-7f, U','), "3,267949E-7");
  EXPECT_EQ(ExactText(-1.5e16f, U'.'), "-1.5E16");
  EXPECT_EQ(ExactText(1.5e-5f, U'.'), "0.000015");
  EXPECT_EQ(ExactText(1e20f, U'.'), "1E20");
  EXPECT_EQ(ExactText(0.0f, U'.'), "0");
  EXPECT_EQ(ExactText(12.f, U'٫'), "12");
  EXPECT_EQ(ExactText(1.5f, U'٫'), "1٫5");
  // Extended: the fewest digits that read back to the very value.
  const long double allowed = 0.005L * 3464.1015625L, capacity = 10.3999996185302734375L * 187.5L * 0.1L;
  EXPECT_EQ(std::strtold(ExactText(allowed, U'.').c_str(), nullptr), allowed);
  EXPECT_EQ(ExactText(capacity, U'.'), "194.99999284744262695");
  for (long double v : {1.0L / 3, 2.0L / 3, 1e-30L / 7, 12345678901234567890.0L})
    EXPECT_EQ(std::strtold(ExactText(v, U'.').c_str(), nullptr), v) << ExactText(v, U'.');
}

}  // namespace
