#include "core/report.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kivanor {

namespace {

constexpr int kSignificantDigits = 7;

std::string ZeroText(int places, const std::string& sep) { return "0" + sep + std::string(places, '0'); }

__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;

bool MultiplyByPowerOfTen(UInt128& value, int n) {
  for (; n > 0; --n)
    if (__builtin_mul_overflow(value, static_cast<UInt128>(10), &value)) return false;
  return true;
}

// The exact route for magnitudes whose binary and decimal scalings fit in 128
// bits: v = m·2^k, and v·10^s = N/D with whole N and D, divided exactly.
bool ExactDecimal(Ext magnitude, TDecimal& out) {
  int binaryExponent = 0;
  const Ext fraction = std::frexp(magnitude, &binaryExponent);
  const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int k = binaryExponent - 64;
  // s makes v·10^s an 18-digit whole number; the estimate is corrected below.
  int s = kFirstRoundingDigits - 1 - static_cast<int>(std::floor(std::log10(magnitude)));
  for (int attempt = 0; attempt < 3; ++attempt) {
    UInt128 N = m, D = 1;
    if (k >= 0) {
      if (k > 63) return false;
      N <<= k;
    } else {
      if (k < -126) return false;
      D <<= -k;
    }
    if (!MultiplyByPowerOfTen(s >= 0 ? N : D, s >= 0 ? s : -s)) return false;
    UInt128 q = N / D;
    const UInt128 r = N % D;
    if (q < kTenTo17) { ++s; continue; }
    if (q >= kTenTo18) { --s; continue; }
    // Round to nearest, ties to even, as the C library does.
    if (r > D - r || (r == D - r && (q & 1))) ++q;
    int E = kFirstRoundingDigits - s;
    if (q == kTenTo18) q = kTenTo17, ++E;
    std::uint64_t digits = static_cast<std::uint64_t>(q);
    for (int i = kFirstRoundingDigits - 1; i >= 0; --i, digits /= 10) out.Digits[i] = static_cast<char>('0' + digits % 10);
    out.E = E;
    return true;
  }
  return false;
}

}  // namespace

TDecimal FirstDigits(Ext magnitude) {
  assert(magnitude > 0 && std::isfinite(magnitude));
  TDecimal out;
  if (ExactDecimal(magnitude, out)) return out;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                       kFirstRoundingDigits - 1);
  assert(ec == std::errc());
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t ePos = text.find('e');
  int d = 0;
  for (char c : text.substr(0, ePos))
    if (c != '.') out.Digits[d++] = c;
  out.E = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;
  return out;
}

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
  const TDecimal decimal = FirstDigits(std::fabs(value));
  const std::string_view digits(decimal.Digits, kFirstRoundingDigits);
  int E = decimal.E;

  const int N = std::min(E + places, kSignificantDigits);
  if (N < 0) return ZeroText(places, sep);

  const bool roundUp = digits[static_cast<std::size_t>(N)] >= '5';
  std::string kept(digits.substr(0, static_cast<std::size_t>(N)));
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
