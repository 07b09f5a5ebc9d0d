#include "core/report.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kivanor {

namespace {

constexpr int kSignificantDigits = 7;
// Digits of the first rounding, before the rounding to the places shown.
constexpr int kFirstRoundingDigits = 18;

std::string ZeroText(int places, const std::string& sep) { return "0" + sep + std::string(places, '0'); }

}  // namespace

const char* ReportColourName(TReportColour colour) {
  switch (colour) {
    case clWindowText: return "clWindowText";
    case clRed: return "clRed";
    case clGreen: return "clGreen";
  }
  return "";
}

void TReport::Clear() {
  Lines.clear();
  Colour = clWindowText;
  Bold = false;
}

void TReport::AppendLine(std::string text) {
  Lines.push_back({std::move(text), Colour, Bold});
  Colour = clWindowText;
  Bold = false;
}

std::string FormatFixed(Ext value, int places, TDecimalSeparator separator) {
  assert(places == 1 || places == 2);
  assert(std::isfinite(value));
  const std::string sep = EncodeUtf8(separator);
  if (value == 0) return ZeroText(places, sep);

  const bool negative = std::signbit(value);
  // The magnitude as 0.D1 D2 ... D18 × 10^E, rounded to 18 significant digits.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kFirstRoundingDigits - 1);
  assert(ec == std::errc());
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (c != '.') digits += c;
  int E = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;

  const int N = std::min(E + places, kSignificantDigits);
  if (N < 0) return ZeroText(places, sep);

  const bool roundUp = digits[static_cast<std::size_t>(N)] >= '5';
  std::string kept = digits.substr(0, static_cast<std::size_t>(N));
  if (roundUp) {
    // Carry leftwards; each 9 it reaches becomes 0 and is dropped from the end.
    while (!kept.empty() && kept.back() == '9') kept.pop_back();
    if (kept.empty()) {
      kept = "1";
      ++E;
    } else {
      ++kept.back();
    }
  } else {
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    if (kept.empty()) return ZeroText(places, sep);
  }

  std::string out = negative ? "-" : "";
  if (E > kSignificantDigits) {
    out += kept[0];
    if (kept.size() > 1) out += sep + kept.substr(1);
    out += "E" + std::to_string(E - 1);
    return out;
  }

  auto keptDigit = [&](int index) { return index < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(index)] : '0'; };
  if (E <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < E; ++i) out += keptDigit(i);
  }
  out += sep;
  int written = 0;
  int next = std::max(E, 0);
  for (int z = 0; z < -E && written < places; ++z, ++written) out += '0';
  for (; written < places; ++written) out += keptDigit(next++);
  return out;
}

TReport ComposeReport(const TBeamResult& beam, const TSectionResult& section, TDecimalSeparator separator) {
  auto F1 = [&](Ext v) { return FormatFixed(v, 1, separator); };
  auto F2 = [&](Ext v) { return FormatFixed(v, 2, separator); };
  const char* spanLabel = beam.GovSpan == spanA ? "(пролет А)" : "(пролет Б)";

  TReport report;
  report.Clear();

  report.SetBold();
  if (section.StrengthOk) {
    report.SetColour(clGreen);
    report.AppendLine("Прочность обеспечена.");
  } else {
    report.SetColour(clRed);
    report.AppendLine("Прочность не обеспечена.");
  }

  report.SetBold();
  if (section.DeflectionOk) {
    report.SetColour(clGreen);
    report.AppendLine("По прогибам сечение проходит.");
  } else {
    report.SetColour(clRed);
    report.AppendLine("По прогибам сечение не проходит.");
  }

  report.AppendLine("");

  const std::string moment =
      "Максимальный момент " + F1(beam.M.x()) + " кг*м. Несущая способность " + F1(section.Capacity) + " кг*м.";
  if (section.StrengthOk) {
    report.AppendLine(moment + " Запас " + F2(section.Reserve.x() * 100) + "%.");
  } else {
    report.SetColour(clRed);
    report.AppendLine(moment);
  }

  if (!section.DeflectionOk) report.SetColour(clRed);
  report.AppendLine("Максимальный прогиб " + F1(section.f.x()) + " мм " + spanLabel + ". Допустимый прогиб " +
                    F1(section.AllowedDeflection) + " мм.");

  report.AppendLine("");
  report.SetBold();
  report.AppendLine("Расчетные параметры.");
  report.AppendLine("Момент сопротивления сечения W = " + F1(section.W.x()) + " см3.");
  report.AppendLine("Момент инерции сечения I = " + F1(section.I.x()) + " см4.");
  report.AppendLine("Расчетное сопротивление на изгиб fmd = " + F1(section.fmd.x()) + " МПа.");
  return report;
}

}  // namespace kivanor
