// --explain: every number of the written-out calculation is a value of the
// run's records or a constant of the method, and every decision it shows is
// the one the records name. Tested in-process on the records; a few runs of
// the binary check what reaches the terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "checker_process.h"
#include "cli/check_case.h"
#include "cli/explain.h"
#include "cli/json_output.h"
#include "cli/terminal.h"
#include "json_support.h"

namespace {

using json = rapidjson::Value;
using namespace kivanor;
using namespace kivanor::cli;

// A check of the default texts with some fields retyped.
struct TCase {
  std::vector<std::pair<TInputField, std::string>> Fields;
  bool Given = false;
  std::string Sort = "2";
  char Separator = '.';
};

TCheckResult RunCase(const TCase& c) {
  TCheckCase check;
  check.Texts = DefaultInputTexts(static_cast<TDecimalSeparator>(c.Separator));
  for (const auto& [field, text] : c.Fields) check.Texts[field] = text;
  check.GivenLoads = c.Given;
  check.Sort = c.Sort;
  check.Separator = static_cast<TDecimalSeparator>(c.Separator);
  return RunCheck(check);
}

std::string Explain(const TCase& c) { return ExplainText(RunCase(c), static_cast<TDecimalSeparator>(c.Separator)); }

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
      for (const std::string& n : Numbers(kivanor_test::Text(line["text"]), separator)) Floats.push_back(std::strtof(n.c_str(), nullptr));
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
    else if (value.IsString() && kivanor_test::Text(value).find("e+") != std::string::npos)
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

using R = const TRunRecords&;

struct TResultLine {
  const char* Prefix;  // a trailing "#" takes the prefix's second line
  float (*Float)(R);
  long double (*Extended)(R) = nullptr;
};

// Each stage's result line, and the value of the records it must show.
const TResultLine kCommonResults[] = {
    {"cos α = ", [](R r) { return r.Loads.CosUgol.raw(); }},
    {"L1 = ", [](R r) { return r.Beam.L1.raw(); }},
    {"L2 = ", [](R r) { return r.Beam.L2.raw(); }},
    {"qn⊥ = ", [](R r) { return r.Beam.qnPerp.raw(); }},
    {"qr⊥ = ", [](R r) { return r.Beam.qrPerp.raw(); }},
    {"Расчетный: M = ", [](R r) { return r.Beam.M.raw(); }},
    {"Нормативный: Mn = ", [](R r) { return r.Beam.Mn.raw(); }},
    {"Момент инерции: I = ", [](R r) { return r.Section.I.raw(); }},
    {"Коэффициент при x³", [](R r) { return r.Beam.Cubic.raw(); }},
    {"  Fs = ", [](R r) { return r.Beam.SpanA.Fs.raw(); }},
    {"  Fs = #", [](R r) { return r.Beam.SpanB.Fs.raw(); }},
    {"  C1 = ", [](R r) { return r.Beam.SpanA.C1.raw(); }},
    {"  C1 = #", [](R r) { return r.Beam.SpanB.C1.raw(); }},
    {"  Fs/2 − Mn/(2·L)", [](R r) { return r.Beam.SpanA.Quad.raw(); }},
    {"  Fs/2 − Mn/(2·L)#", [](R r) { return r.Beam.SpanB.Quad.raw(); }},
    {"  точка нулевого наклона", [](R r) { return r.Beam.SpanA.X.raw(); }},
    {"  точка нулевого наклона#", [](R r) { return r.Beam.SpanB.X.raw(); }},
    {"  E·I·y = ", [](R r) { return r.Beam.SpanA.EIy.raw(); }},
    {"  E·I·y = #", [](R r) { return r.Beam.SpanB.EIy.raw(); }},
    {"Длина определяющего пролета", [](R r) { return r.Beam.SpanMm.raw(); }},
    {"Прогиб определяющего пролета: f", [](R r) { return r.Section.f.raw(); }},
    {"Допустимый прогиб", nullptr, [](R r) { return r.Section.AllowedDeflection; }},
    {"Момент сопротивления: W", [](R r) { return r.Section.W.raw(); }},
    {"Напряжение изгиба", [](R r) { return r.Section.Sigma.raw(); }},
    {"Расчетное сопротивление с учетом kmod", [](R r) { return r.Section.fmd.raw(); }},
    {"Использование по прочности", [](R r) { return r.Section.Ratio.raw(); }},
    {"Несущая способность", nullptr, [](R r) { return r.Section.Capacity; }},
};

const TResultLine kComputedLoadResults[] = {
    {"Коэффициент формы: μ", [](R r) { return r.Loads.Mu.raw(); }},
    {"Снеговая нагрузка с учетом уклона", [](R r) { return r.Loads.SnowCalc.raw(); }},
    {"  собственный вес стропильной ноги: ", [](R r) { return r.Loads.qnStr.raw(); }},
    {"  обрешетка: ", [](R r) { return r.Loads.qnObr.raw(); }},
    {"  покрытие: ", [](R r) { return r.Loads.qnPokr.raw(); }},
    {"  снег: ", [](R r) { return r.Loads.qnSnow.raw(); }},
    {"  qn = ", [](R r) { return r.Loads.qn.raw(); }},
    {"  собственный вес стропильной ноги: #", [](R r) { return r.Loads.qrStr.raw(); }},
    {"  обрешетка: #", [](R r) { return r.Loads.qrObr.raw(); }},
    {"  покрытие: #", [](R r) { return r.Loads.qrPokr.raw(); }},
    {"  снег: #", [](R r) { return r.Loads.qrSnow.raw(); }},
    {"  qr = ", [](R r) { return r.Loads.qr.raw(); }},
};

const TResultLine kGivenLoadResults[] = {
    {"Нормативная нагрузка задана: qn = ", [](R r) { return r.Loads.qn.raw(); }},
    {"Расчетная нагрузка задана: qr = ", [](R r) { return r.Loads.qr.raw(); }},
    {"Запас: (fmd − σ)/σ", [](R r) { return r.Section.Reserve.raw(); }},
};

void ExpectResult(const std::vector<std::string>& lines, const TRunRecords& records, const TResultLine& expected,
                  char separator) {
  std::string prefix = expected.Prefix;
  const bool second = !prefix.empty() && prefix.back() == '#';
  if (second) prefix.pop_back();
  const std::vector<std::string> found = LinesStarting(lines, prefix);
  ASSERT_GT(found.size(), second ? 1u : 0u) << prefix;
  const std::string line = found[second ? 1 : 0];
  const std::string number = Result(line, separator);
  if (expected.Extended)
    EXPECT_EQ(std::strtold(number.c_str(), nullptr), expected.Extended(records)) << line;
  else
    EXPECT_EQ(std::strtof(number.c_str(), nullptr), expected.Float(records)) << line;
}

// Every number in the explanation is a value of the run or a constant of the
// method, and each stage's result line shows the value the run stored.
void ExpectExplanationAgreesWithRecords(const TCase& c) {
  const TCheckResult result = RunCase(c);
  ASSERT_EQ(result.End, TCheckEnd::Report);
  const TRunRecords& records = result.Records;
  const std::vector<std::string> lines =
      ExplanationLines(ExplainText(result, static_cast<TDecimalSeparator>(c.Separator)));
  const rapidjson::Document run = kivanor_test::ParseJson(ResultJsonText(result));
  const TKnownValues known(run, c.Separator);
  std::size_t count = 0;
  for (const std::string& line : lines)
    for (const std::string& number : Numbers(WithoutHeadingNumber(line), c.Separator)) {
      ++count;
      EXPECT_TRUE(known.Contains(number)) << number << " in: " << line;
    }
  EXPECT_GT(count, 150u);

  for (const TResultLine& expected : kCommonResults) ExpectResult(lines, records, expected, c.Separator);
  for (const TResultLine& expected : c.Given ? std::vector<TResultLine>(std::begin(kGivenLoadResults),
                                                                           std::end(kGivenLoadResults))
                                             : std::vector<TResultLine>(std::begin(kComputedLoadResults),
                                                                           std::end(kComputedLoadResults)))
    ExpectResult(lines, records, expected, c.Separator);

  // The roots in their slots, the root taken, and the governing span.
  const std::vector<std::string> roots = LinesStarting(lines, "  корни: ");
  const std::vector<std::string> chosen = LinesStarting(lines, "  точка нулевого наклона");
  ASSERT_EQ(roots.size(), 2u);
  const TSpanResult* spans[] = {&records.Beam.SpanA, &records.Beam.SpanB};
  for (int span = 0; span < 2; ++span) {
    const std::vector<std::string> numbers = Numbers(roots[span], c.Separator);
    ASSERT_EQ(numbers.size(), 3u) << roots[span];
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(std::strtof(numbers[slot].c_str(), nullptr), spans[span]->Roots[slot].raw());
  }
  for (std::size_t i = 0; i < chosen.size(); ++i)
    EXPECT_NE(chosen[i].find(": x = x" + std::to_string(spans[i]->Root) + " = "), std::string::npos) << chosen[i];
  const std::string governing = records.Beam.GovSpan == spanA ? "А" : "Б";
  EXPECT_EQ(LinesStarting(lines, "Определяющий пролет — " + governing + ":").size(), 1u);
  const std::vector<std::string> strength = LinesStarting(lines, "Прочность: ");
  const std::vector<std::string> deflection = LinesStarting(lines, "Прогиб: f = ");
  ASSERT_EQ(strength.size(), 1u);
  ASSERT_EQ(deflection.size(), 1u);
  EXPECT_EQ(strength[0].ends_with("— прочность обеспечена."), records.Section.StrengthOk);
  EXPECT_EQ(deflection[0].ends_with("— по прогибам сечение проходит."), records.Section.DeflectionOk);
}

TEST(Explain, AgreesWithTheRecords) {
  const TCase cases[] = {
      {{}, false, "2", '.'},
      {{}, false, "2", ','},
      {{}, true, "2", ','},
      {{{A, "2"}, {B, "2.5"}}, false, "2", '.'},    // span B governs, span A takes its largest root
      {{{Ugol, "0"}}, false, "2", ','},             // no snow increase
      {{{Ugol, "45"}}, false, "2", '.'},            // the falling shape factor
      {{{StrB, "150"}, {StrH, "200"}}, false, "1", ','},  // a wide section that passes
  };
  for (const TCase& c : cases) ExpectExplanationAgreesWithRecords(c);
  const std::string given = Explain({{}, true});
  EXPECT_EQ(given.find("Снеговая нагрузка"), std::string::npos);
  EXPECT_EQ(given.find("обрешетка:"), std::string::npos);
}

// The explanation decides nothing again: branches and the sub-step of a
// fault are read from the records, whatever the raw numbers would suggest.
TEST(Explain, FollowsTheBranchesTheRecordsName) {
  TCheckResult result = RunCase({});
  TRunRecords& run = result.Records;
  run.Loads.SnowShape = ssFull;
  run.Loads.SnowIncreased = false;
  run.Beam.SpanB.Root = 3;
  run.Section.SizeClass = scWide;
  const std::string text = ExplainText(result, U'.');
  EXPECT_NE(text.find("(угол не более 25°)"), std::string::npos);
  EXPECT_NE(text.find("увеличения нет"), std::string::npos);
  EXPECT_NE(text.find(": x = x3 = 1.8341423 м"), std::string::npos);
  EXPECT_NE(text.find("Сечение широкое: b > 130 мм, 130 мм ≤ h ≤ 500 мм\n"), std::string::npos);

  result.End = TCheckEnd::Error;
  result.Error = TCalcError(ceZeroDivide, "Floating point division by zero");
  run.Step = stStrength;
  run.SubStep = csUtilisation;
  const std::string cut = ExplainText(result, U'.');
  EXPECT_NE(cut.find("σ/fmd = 12.888229 / 10.4 — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(cut.find("Запас:"), std::string::npos);
  EXPECT_TRUE(cut.ends_with("\nРасчет прерван: Floating point division by zero.\n"));
}

TEST(Explain, StopsAndErrorsShowHowFarTheRunGot) {
  EXPECT_EQ(Explain({{{A, ""}}}), "Ход расчета\n\nРасчет остановлен: Укажите длину пролета А.\n");

  // The integer width fails after the support moment, before the inertia.
  const std::string width = Explain({{{StrB, "50.5"}}});
  EXPECT_NE(width.find("Расчетный: M = "), std::string::npos);
  EXPECT_EQ(width.find("Момент инерции"), std::string::npos);
  EXPECT_TRUE(width.ends_with("\n\nРасчет прерван: '50.5' is not a valid integer value.\n"));

  // No grade "4": the stress is through, the utilisation divides by zero.
  const std::string grade = Explain({{}, false, "4"});
  EXPECT_NE(grade.find("σ = M·10/W = 241.6543 × 10 / 187.5 = 12.888229 МПа\n"), std::string::npos);
  EXPECT_NE(grade.find("fmd = fm,d × 0.8 = 0 × 0.8 = 0 МПа\n"), std::string::npos);
  EXPECT_NE(grade.find("σ/fmd = 12.888229 / 0 — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(grade.find("Выводы"), std::string::npos);

  // A zero design load: everything up to the reserve.
  const std::string reserve = Explain({{{qr, "0"}}, true});
  EXPECT_NE(reserve.find("σ/fmd = 0 / 10.4 = 0\n"), std::string::npos);
  EXPECT_NE(reserve.find("Запас: (fmd − σ)/σ = (10.4 − 0) / 0 — не вычисляется\n"), std::string::npos);

  // A zero-size modulus: the stress is where it stops.
  const std::string modulus = Explain({{{StrB, "1"}, {StrH, "2"}}});
  EXPECT_NE(modulus.find("= 0 см³\n"), std::string::npos);
  EXPECT_NE(modulus.find(" / 0 — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(modulus.find("fmd = fm,d"), std::string::npos);

  // A zero width: the deflection is where it stops.
  const std::string deflection = Explain({{{StrB, "0"}}});
  EXPECT_NE(deflection.find(" × 10⁶ / (6800 × 0) — не вычисляется\n"), std::string::npos);
  EXPECT_EQ(deflection.find("Допустимый прогиб"), std::string::npos);

  // Too large for the modulus: a stop after the grade table.
  EXPECT_NE(Explain({{{StrB, "1000"}, {StrH, "1466"}}})
                .find("fm,d = 13 МПа\n\nРасчет остановлен: Сечение стропильной ноги слишком велико"),
            std::string::npos);
}

// What reaches the terminal: the report, an empty line, the explanation;
// a stop's message on standard error as well.
TEST(ExplainCli, TheBinaryPrintsTheReportThenTheExplanation) {
  for (const auto& [options, c] : {std::pair<std::string, TCase>{"", {}},
                                   {" --given-loads --separator=, A=2", {{{A, "2"}}, true, "2", ','}}}) {
    const kivanor_test::TCheckerRun run = kivanor_test::RunChecker("--explain --color=never" + options);
    const TCheckResult result = RunCase(c);
    EXPECT_EQ(run.Status, static_cast<int>(ExitStatusOf(result)));
    EXPECT_EQ(run.Out, ReportText(result.Outcome.Report, false) + "\n" +
                           ExplainText(result, static_cast<TDecimalSeparator>(c.Separator)));
  }
  const kivanor_test::TCheckerRun stop = kivanor_test::RunChecker("--explain A=");
  EXPECT_EQ(stop.Status, 3);
  EXPECT_EQ(stop.Out, "Ход расчета\n\nРасчет остановлен: Укажите длину пролета А.\n");
  EXPECT_EQ(stop.Err, "Укажите длину пролета А.\n");
}

TEST(ExplainCli, UsageWithJsonBatchAndFinder) {
  EXPECT_EQ(kivanor_test::RunChecker("--explain --json").Status, 2);
  EXPECT_EQ(kivanor_test::RunChecker("--explain --batch < /dev/null").Status, 2);
  EXPECT_EQ(kivanor_test::RunChecker("--explain --find-section").Status, 2);
}

}  // namespace
