#include "cli/check_case.h"

#include <charconv>
#include <clocale>
#include <cstdlib>

namespace kivanor::cli {

TCheckResult RunCheck(const TCheckCase& check) {
  TCheckResult result;
  try {
    result.Outcome = RunCalculation(check.Texts, check.GivenLoads, check.Sort, check.Separator, &result.Records);
    result.End = result.Outcome.Kind == ocReport ? TCheckEnd::Report : TCheckEnd::Stop;
  } catch (const TCalcError& error) {
    result.End = TCheckEnd::Error;
    result.Error = error;
  }
  return result;
}

TExitStatus ExitStatusOf(const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Report: return result.Passed() ? exPass : exFail;
    case TCheckEnd::Stop: return exStop;
    case TCheckEnd::Error: return exError;
  }
  return exError;
}

std::string WithFullStop(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::optional<char32_t> SingleCharacter(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t c;
  if (lead < 0x80) length = 1, c = lead;
  else if ((lead & 0xE0) == 0xC0) length = 2, c = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, c = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, c = lead & 0x07;
  else return std::nullopt;
  if (text.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return c;
}

TDecimalSeparator LocaleDecimalSeparator() {
  // Read the user's LC_NUMERIC, then return to the C locale so that nothing
  // else in the checker formats numbers the user's way by accident.
  std::setlocale(LC_ALL, "");
  const char* point = std::localeconv()->decimal_point;
  const std::optional<char32_t> separator = point ? SingleCharacter(point) : std::nullopt;
  std::setlocale(LC_ALL, "C");
  return separator.value_or(U'.');
}

Json FloatJson(float value) {
  // The shortest decimal that reads back to the float, carried as the double
  // it denotes; the double's own shortest form is then the same text.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  double asDouble = 0;
  std::from_chars(buffer, end, asDouble);
  return asDouble;
}

std::string ExtendedText(Ext value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 20).ptr;
  return std::string(buffer, end);
}

namespace {

Json SpanJson(const TSpanResult& span) {
  Json roots = Json::array();
  for (const F32& root : span.Roots) roots.push_back(FloatJson(root.raw()));
  return Json{{"L", FloatJson(span.L.raw())},     {"Fs", FloatJson(span.Fs.raw())},
              {"C1", FloatJson(span.C1.raw())},   {"Quad", FloatJson(span.Quad.raw())},
              {"Roots", roots},                   {"X", FloatJson(span.X.raw())},
              {"EIy", FloatJson(span.EIy.raw())}};
}

Json ValuesJson(const TRunRecords& run) {
  const TRafterInput& in = run.Input;
  const bool computed = !in.GivenLoads;
  auto f = [](F32 v) { return FloatJson(v.raw()); };

  Json input;
  input["A"] = f(in.A);
  input["B"] = f(in.B);
  input["Ugol"] = f(in.Ugol);
  input["StrB"] = f(in.StrB);
  input["StrH"] = f(in.StrH);
  input["StrStep"] = f(in.StrStep);
  if (computed) {
    input["ObrB"] = f(in.ObrB);
    input["ObrH"] = f(in.ObrH);
    input["ObrStep"] = f(in.ObrStep);
    input["Pokr"] = f(in.Pokr);
    input["Snow"] = f(in.Snow);
    input["Yf"] = f(in.Yf);
  } else {
    input["qn"] = f(in.qn);
    input["qr"] = f(in.qr);
  }
  input["StrBmm"] = in.StrBmm;
  input["StrHmm"] = in.StrHmm;
  input["Sort"] = in.Sort;
  input["GivenLoads"] = in.GivenLoads;

  const TLoadSet& l = run.Loads;
  Json loads;
  loads["CosUgol"] = f(l.CosUgol);
  loads["qn"] = f(l.qn);
  loads["qr"] = f(l.qr);
  if (computed) {
    loads["Mu"] = f(l.Mu);
    loads["SnowCalc"] = f(l.SnowCalc);
    loads["qnStr"] = f(l.qnStr);
    loads["qnObr"] = f(l.qnObr);
    loads["qnPokr"] = f(l.qnPokr);
    loads["qnSnow"] = f(l.qnSnow);
    loads["qrStr"] = f(l.qrStr);
    loads["qrObr"] = f(l.qrObr);
    loads["qrPokr"] = f(l.qrPokr);
    loads["qrSnow"] = f(l.qrSnow);
  }

  const TBeamResult& b = run.Beam;
  Json beam{{"L1", f(b.L1)},   {"L2", f(b.L2)}, {"qnPerp", f(b.qnPerp)}, {"qrPerp", f(b.qrPerp)},
            {"M", f(b.M)},     {"Mn", f(b.Mn)}, {"Cubic", f(b.Cubic)},   {"spanA", SpanJson(b.SpanA)},
            {"spanB", SpanJson(b.SpanB)},       {"GovSpan", b.GovSpan == spanA ? "spanA" : "spanB"},
            {"EIy", f(b.EIy)}, {"SpanMm", f(b.SpanMm)}};

  const TSectionResult& s = run.Section;
  Json section{{"I", f(s.I)},
               {"Wmm3", s.Wmm3},
               {"W", f(s.W)},
               {"f", f(s.f)},
               {"SpanMm", f(s.SpanMm)},
               {"AllowedDeflection", ExtendedText(s.AllowedDeflection)},
               {"fmdTable", f(s.fmdTable)},
               {"fmd", f(s.fmd)},
               {"Sigma", f(s.Sigma)},
               {"Ratio", f(s.Ratio)},
               {"Reserve", f(s.Reserve)},
               {"Capacity", ExtendedText(s.Capacity)},
               {"StrengthOk", s.StrengthOk},
               {"DeflectionOk", s.DeflectionOk}};

  return Json{{"input", std::move(input)}, {"loads", std::move(loads)}, {"beam", std::move(beam)},
              {"section", std::move(section)}};
}

}  // namespace

Json ResultJson(const TCheckResult& result) {
  Json out;
  switch (result.End) {
    case TCheckEnd::Report: {
      out["outcome"] = "report";
      Json lines = Json::array();
      for (const TReportLine& line : result.Outcome.Report.Lines)
        lines.push_back(Json{{"text", line.Text}, {"colour", ReportColourName(line.Colour)}, {"bold", line.Bold}});
      out["report"] = std::move(lines);
      out["values"] = ValuesJson(result.Records);
      break;
    }
    case TCheckEnd::Stop:
      out["outcome"] = "stop";
      out["message"] = result.Outcome.Message;
      out["field"] = FieldName(result.Outcome.Field);
      break;
    case TCheckEnd::Error:
      out["outcome"] = "error";
      out["message"] = result.Error->Message();
      out["error_kind"] = CalcErrorKindName(result.Error->Kind);
      break;
  }
  return out;
}

std::string ReportText(const TReport& report, bool colour) {
  std::string out;
  for (const TReportLine& line : report.Lines) {
    if (colour && !line.Text.empty()) {
      std::string style;
      if (line.Bold) style += "\x1b[1m";
      if (line.Colour == clRed) style += "\x1b[31m";
      if (line.Colour == clGreen) style += "\x1b[32m";
      out += style.empty() ? line.Text : style + line.Text + "\x1b[0m";
    } else {
      out += line.Text;
    }
    out += '\n';
  }
  return out;
}

}  // namespace kivanor::cli
