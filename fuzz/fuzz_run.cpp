// RunCalculation on arbitrary field texts, mode and grade.
//
// Input (read with FuzzedDataProvider): an options byte (mode, separator,
// whether to ask for the run records, whether to fill the other mode's fields
// with a non-number), then for each of the fourteen fields a byte choosing
// its text: the main window's default, empty, raw bytes, a number written out
// or a boundary value; then the grade text likewise. Most runs thus get deep
// into the calculation instead of failing at the first conversion.
//
// Whatever the texts, the run must end in one of its three ways:
//   - a stop exactly when a required field of the mode is empty (the first
//     one, with its message and field), or for a section too large to form
//     its modulus;
//   - a TCalcError of a known kind with its exact message; a failed float
//     conversion of the first texts is the first one in the conversion order;
//   - a report of ten lines that match their templates, colours and weights,
//     with the resistance of the section's size class and grade, and the same
//     report whether or not the run's records are asked for;
//   - the same end whatever the fields of the other mode hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/inputs.h"
#include "core/numeric.h"
#include "core/report.h"
#include "core/run.h"
#include "core/section.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/number_form.h"
#include "fuzz/number_syntax.h"

namespace kivanor::fuzz {
namespace {

struct TStopText {
  TInputField Field;
  const char* Message;
};

// The required fields in the order they are checked, both modes first.
constexpr TStopText kBothModes[] = {
    {A, "Укажите длину пролета А."},  // Cyrillic А
    {B, "Укажите длину пролета B."},  // Latin B
    {Ugol, "Укажите укол наклона стропильной ноги."},
    {StrB, "Укажите ширину сечения стропильной ноги."},
    {StrH, "Укажите высоту сечения стропильной ноги."},
};
constexpr TStopText kGivenLoads[] = {
    {qr, "Укажите расчетную нагрузку."},
    {qn, "Укажите нормативную нагрузку."},
};
constexpr TStopText kComputedLoads[] = {
    {StrStep, "Укажите шаг стропильных ног."},
    {ObrB, "Укажите ширину сечения обрешетки."},
    {ObrH, "Укажите высоту сечения обрешетки."},
    {ObrStep, "Укажите шаг обрешетки."},
    {Pokr, "Укажите вес покрытия."},
    {Snow, "Укажите снеговую нагрузку."},
    {Yf, "Укажите коэффициент запаса по снеговой нагрузке."},
};

std::optional<TStopText> ExpectedStop(const TInputTexts& texts, bool givenLoads) {
  for (const TStopText& s : kBothModes)
    if (texts[s.Field].empty()) return s;
  if (givenLoads) {
    for (const TStopText& s : kGivenLoads)
      if (texts[s.Field].empty()) return s;
  } else {
    for (const TStopText& s : kComputedLoads)
      if (texts[s.Field].empty()) return s;
  }
  return std::nullopt;
}

std::string NumberText(FuzzedDataProvider& in, const std::string& sep) {
  char buffer[64];
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      std::snprintf(buffer, sizeof buffer, "%d", in.ConsumeIntegralInRange(-1000, 100000));
      break;
    case 1: {
      const int whole = in.ConsumeIntegralInRange(-100000, 100000);
      const int places = in.ConsumeIntegralInRange(0, 6);
      std::snprintf(buffer, sizeof buffer, "%.*f", places, whole / std::pow(10.0, places));
      break;
    }
    default: {
      const float value = in.ConsumeFloatingPoint<float>();
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
      break;
    }
  }
  std::string text = buffer;
  if (const auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, sep);
  return text;
}

// Values at which the calculation changes course: the size class limits,
// the slope limits of the snow factor, the 32-bit limits of the section, the
// float range.
constexpr const char* kBoundaries[] = {
    "0",     "1",     "2",     "3",     "6",     "-1",         "-50",         "20",   "25",    "30",
    "60",    "89.9",  "90",    "180",   "109",   "110",        "111",         "129",  "130",   "131",
    "499",   "500",   "501",   "1465",  "1466",  "46340",      "46341",       "1e-30", "1e-45", "1e30",
    "1e38",  "3.4e38", "1e39", "65535", "65536", "2147483647", "-2147483648",
};

std::string FieldText(FuzzedDataProvider& in, const std::string& fallback, const std::string& sep) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
    case 1: return fallback;
    case 2: return std::string();
    case 3: return in.ConsumeRandomLengthString(40);
    case 4: return NumberText(in, sep);
    default: {
      std::string text = kBoundaries[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kBoundaries) - 1)];
      if (const auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, sep);
      return text;
    }
  }
}

// A report line: literal pieces with numbers of one or two places between.
struct TPiece {
  const char* Text;
  int Places;  // of the number after Text; 0 for none
};

bool MatchLine(std::string_view line, std::initializer_list<TPiece> pieces, const std::string& sep) {
  for (const TPiece& p : pieces) {
    const std::string_view literal = p.Text;
    if (!line.starts_with(literal)) return false;
    line.remove_prefix(literal.size());
    if (p.Places != 0) {
      const TNumberForm form = ReadNumberForm(line, p.Places, sep);
      if (form.Length == 0) return false;
      line.remove_prefix(form.Length);
    }
  }
  return line.empty();
}

void CheckReport(const TReport& report, const std::string& sep, const std::string& context) {
  const auto fail = [&](std::size_t line, const std::string& what) {
    std::string text = context + "\nreport line " + std::to_string(line + 1) + ": " + what + "\nreport:";
    for (const TReportLine& l : report.Lines)
      text += "\n  [" + std::string(ReportColourName(l.Colour)) + (l.Bold ? ", bold] " : "] ") + Quoted(l.Text);
    Fail(text);
  };
  if (report.Lines.size() != 10) fail(report.Lines.size(), "expected ten lines");
  const auto& L = report.Lines;
  const auto attributes = [&](std::size_t i, TReportColour colour, bool bold) {
    if (L[i].Colour != colour || L[i].Bold != bold) fail(i, "wrong colour or weight");
  };

  bool strengthOk = false;
  if (L[0].Text == "Прочность обеспечена.") strengthOk = true;
  else if (L[0].Text == "Прочность не обеспечена.") strengthOk = false;
  else fail(0, "not a strength verdict");
  attributes(0, strengthOk ? clGreen : clRed, true);

  bool deflectionOk = false;
  if (L[1].Text == "По прогибам сечение проходит.") deflectionOk = true;
  else if (L[1].Text == "По прогибам сечение не проходит.") deflectionOk = false;
  else fail(1, "not a deflection verdict");
  attributes(1, deflectionOk ? clGreen : clRed, true);

  for (const std::size_t i : {2u, 5u}) {
    if (!L[i].Text.empty()) fail(i, "expected an empty line");
    attributes(i, clWindowText, false);
  }

  const bool momentMatches =
      strengthOk ? MatchLine(L[3].Text,
                             {{"Максимальный момент ", 1},
                              {" кг*м. Несущая способность ", 1},
                              {" кг*м. Запас ", 2},
                              {"%.", 0}},
                             sep)
                 : MatchLine(L[3].Text, {{"Максимальный момент ", 1}, {" кг*м. Несущая способность ", 1}, {" кг*м.", 0}},
                             sep);
  if (!momentMatches) fail(3, "does not match the moment template");
  attributes(3, strengthOk ? clWindowText : clRed, false);

  const bool deflectionMatches =
      MatchLine(L[4].Text, {{"Максимальный прогиб ", 1}, {" мм (пролет А). Допустимый прогиб ", 1}, {" мм.", 0}}, sep) ||
      MatchLine(L[4].Text, {{"Максимальный прогиб ", 1}, {" мм (пролет Б). Допустимый прогиб ", 1}, {" мм.", 0}}, sep);
  if (!deflectionMatches) fail(4, "does not match the deflection template");
  attributes(4, deflectionOk ? clWindowText : clRed, false);

  if (L[6].Text != "Расчетные параметры.") fail(6, "not the heading");
  attributes(6, clWindowText, true);
  if (!MatchLine(L[7].Text, {{"Момент сопротивления сечения W = ", 1}, {" см3.", 0}}, sep))
    fail(7, "does not match the section modulus template");
  if (!MatchLine(L[8].Text, {{"Момент инерции сечения I = ", 1}, {" см4.", 0}}, sep))
    fail(8, "does not match the inertia template");
  if (!MatchLine(L[9].Text, {{"Расчетное сопротивление на изгиб fmd = ", 1}, {" МПа.", 0}}, sep))
    fail(9, "does not match the resistance template");
  for (const std::size_t i : {7u, 8u, 9u}) attributes(i, clWindowText, false);
}

// The resistance in use, as the report prints it, for a section in whole
// millimetres and a grade of the table: the timber table's value times 0.8.
std::string ExpectedResistance(std::int32_t b, std::int32_t h, const std::string& sort, const std::string& sep) {
  const bool wide = b > 130 && h >= 130 && h <= 500;
  const bool medium = !wide && b >= 110 && b <= 130 && h >= 110 && h <= 500;
  static constexpr const char* kByGrade[3][3] = {
      // wide, medium, other
      {"12|8", "12|0", "11|2"},  // "1": 16, 15, 14
      {"12|0", "11|2", "10|4"},  // "2": 15, 14, 13
      {"8|8", "8|0", "6|8"},     // "3": 11, 10, 8.5
  };
  std::string text = kByGrade[sort[0] - '1'][wide ? 0 : medium ? 1 : 2];
  text.replace(text.find('|'), 1, sep);
  return text;
}

// The first conversion of the first texts (both modes, then computed loads
// only) that raises, in the order the run converts them.
std::optional<TCalcError> FirstConversionError(const TInputTexts& texts, bool givenLoads, TDecimalSeparator sep) {
  struct TStep {
    TInputField Field;
    bool Mm;
  };
  static constexpr TStep kFirst[] = {{A, false}, {B, false}, {Ugol, false}, {StrB, true}, {StrH, true}, {StrStep, true}};
  static constexpr TStep kComputed[] = {{ObrB, true}, {ObrH, true}, {ObrStep, true},
                                        {Pokr, false}, {Snow, false}, {Yf, false}};
  const auto convert = [&](const TStep& s) -> std::optional<TCalcError> {
    try {
      if (s.Mm) ConvertMm(texts[s.Field], sep);
      else ConvertFloat(texts[s.Field], sep);
    } catch (const TCalcError& e) {
      return e;
    }
    return std::nullopt;
  };
  for (const TStep& s : kFirst)
    if (auto e = convert(s)) return e;
  if (!givenLoads)
    for (const TStep& s : kComputed)
      if (auto e = convert(s)) return e;
  return std::nullopt;
}

// b·h and b·h·h within the 32-bit range, for whole-millimetre texts.
std::optional<bool> SectionFits(const TInputTexts& texts) {
  const auto b = ParseIntText(texts[StrB]);
  const auto h = ParseIntText(texts[StrH]);
  if (!b || !h) return std::nullopt;
  const std::int64_t bh = static_cast<std::int64_t>(*b) * *h;
  if (bh < INT32_MIN || bh > INT32_MAX) return false;
  const std::int64_t bhh = bh * *h;
  return bhh >= INT32_MIN && bhh <= INT32_MAX;
}

// How a run ended, as one comparable text.
std::string Summary(const TInputTexts& texts, bool givenLoads, std::string_view sort, TDecimalSeparator sep) {
  try {
    const TCalcOutcome o = RunCalculation(texts, givenLoads, sort, sep);
    if (o.Kind == ocStop) return "stop " + o.Message + " at " + FieldName(o.Field);
    std::string out = "report";
    for (const TReportLine& l : o.Report.Lines)
      out += "\n  [" + std::string(ReportColourName(l.Colour)) + (l.Bold ? ", bold] " : "] ") + l.Text;
    return out;
  } catch (const TCalcError& e) {
    return std::string("error ") + CalcErrorKindName(e.Kind) + " " + e.Message();
  }
}

std::string Context(const TInputTexts& texts, bool givenLoads, std::string_view sort, const std::string& sep) {
  std::string out = std::string("RunCalculation with ") + (givenLoads ? "given loads" : "computed loads") +
                    ", separator " + Quoted(sep) + ", grade " + Quoted(sort);
  for (int f = 0; f < kInputFieldCount; ++f)
    out += std::string("\n  ") + FieldName(static_cast<TInputField>(f)) + " = " + Quoted(texts[f]);
  return out;
}

}  // namespace
}  // namespace kivanor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kivanor;
  using namespace kivanor::fuzz;
  FuzzedDataProvider in(data, size);
  const std::uint8_t options = in.ConsumeIntegral<std::uint8_t>();
  const bool givenLoads = options & 1;
  const TDecimalSeparator separator = (options & 2) ? U',' : U'.';
  const bool wantRecords = options & 4;
  const bool otherModeGarbage = options & 8;
  const std::string sep = EncodeUtf8(separator);

  const TInputTexts defaults = DefaultInputTexts(separator);
  TInputTexts texts;
  for (int f = 0; f < kInputFieldCount; ++f) texts[f] = FieldText(in, defaults[f], sep);
  std::string sort;
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: sort = "1"; break;
    case 1: sort = "2"; break;
    case 2: sort = "3"; break;
    default: sort = in.ConsumeRandomLengthString(8); break;
  }

  const auto context = [&] { return Context(texts, givenLoads, sort, sep); };

  // Fields of the other mode are read by nothing: a text that is no number
  // there must leave the run as it was.
  if (otherModeGarbage) {
    TInputTexts other = texts;
    const auto unused = givenLoads ? std::initializer_list<TInputField>{ObrB, ObrH, ObrStep, Pokr, Snow, Yf}
                                   : std::initializer_list<TInputField>{qr, qn};
    for (const TInputField f : unused) other[f] = "?";
    const std::string before = Summary(texts, givenLoads, sort, separator);
    const std::string after = Summary(other, givenLoads, sort, separator);
    if (before != after)
      Fail(context() + "\nthe other mode's fields changed the run from\n" + before + "\nto\n" + after);
  }
  const std::optional<TStopText> stop = ExpectedStop(texts, givenLoads);
  const std::optional<TCalcError> conversion = stop ? std::nullopt : FirstConversionError(texts, givenLoads, separator);

  TRunRecords records;
  TCalcOutcome outcome;
  try {
    outcome = RunCalculation(texts, givenLoads, sort, separator, wantRecords ? &records : nullptr);
  } catch (const TCalcError& e) {
    const std::string got = std::string(CalcErrorKindName(e.Kind)) + " " + Quoted(e.Message());
    if (stop) Fail(context() + "\nexpected the stop " + Quoted(stop->Message) + ", got " + got);
    if (conversion) {
      if (e.Kind != conversion->Kind || e.Message() != conversion->Message())
        Fail(context() + "\nexpected the first conversion's " + CalcErrorKindName(conversion->Kind) + " " +
             Quoted(conversion->Message()) + ", got " + got);
      return 0;
    }
    if (e.Kind == ceConvert) {
      // Only the given loads (normative first) and the whole-millimetre sizes
      // (width first) remain to convert.
      const bool quotesGiven =
          givenLoads && (e.Message() == FloatMessage(texts[qn]) ||
                         (e.Message() == FloatMessage(texts[qr]) && ParseFloatText(texts[qn], separator)));
      const bool quotesSize =
          (e.Message() == IntMessage(texts[StrB]) && !ParseIntText(texts[StrB])) ||
          (e.Message() == IntMessage(texts[StrH]) && !ParseIntText(texts[StrH]) && ParseIntText(texts[StrB]));
      if (!quotesGiven && !quotesSize) Fail(context() + "\nunexpected conversion error " + got);
    } else if (e.Message() != CalcErrorMessage(e.Kind) || *CalcErrorMessage(e.Kind) == '\0') {
      Fail(context() + "\nwrong message for an arithmetic fault: " + got);
    }
    return 0;
  }

  if (stop) {
    if (outcome.Kind != ocStop || outcome.Message != stop->Message || outcome.Field != stop->Field)
      Fail(context() + "\nexpected the stop " + Quoted(stop->Message) + " at " + FieldName(stop->Field) + ", got " +
           (outcome.Kind == ocStop ? "the stop " + Quoted(outcome.Message) + " at " + FieldName(outcome.Field)
                                   : std::string("a report")));
    return 0;
  }
  if (conversion)
    Fail(context() + "\nexpected the first conversion's " + CalcErrorKindName(conversion->Kind) + " " +
         Quoted(conversion->Message()) + ", got " + (outcome.Kind == ocStop ? "a stop" : "a report"));

  const std::optional<bool> fits = SectionFits(texts);
  if (outcome.Kind == ocStop) {
    if (outcome.Message != kSectionTooLargeMessage || fits.value_or(true))
      Fail(context() + "\nno required field is empty and the section fits, yet the run stopped with " +
           Quoted(outcome.Message));
    return 0;
  }
  if (!fits.value_or(false)) Fail(context() + "\na report although the sizes are not whole millimetres of a section that fits");
  if (sort != "1" && sort != "2" && sort != "3") Fail(context() + "\na report for a grade outside the table");
  CheckReport(outcome.Report, sep, context());
  const std::string resistance =
      "Расчетное сопротивление на изгиб fmd = " +
      ExpectedResistance(*ParseIntText(texts[StrB]), *ParseIntText(texts[StrH]), sort, sep) + " МПа.";
  if (outcome.Report.Lines[9].Text != resistance)
    Fail(context() + "\nexpected the resistance line " + Quoted(resistance) + ", got " +
         Quoted(outcome.Report.Lines[9].Text));

  // Asking for the records must not change the outcome.
  if (wantRecords) {
    const TCalcOutcome plain = RunCalculation(texts, givenLoads, sort, separator);
    if (plain.Kind != outcome.Kind || plain.Report.Lines != outcome.Report.Lines)
      Fail(context() + "\nthe run gives another report when it is not asked for its records");
  }
  return 0;
}
