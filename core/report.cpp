/*
 * Builds the result report as a list of lines, each carrying its own colour and bold flag. TReport
 * holds a pending colour and weight: SetColour and SetBold change them, and AppendLine uses them
 * for its line and then resets them, so each style call must come just before the append it is
 * meant for. ComposeReport reads only the finished beam and section records and formats numbers
 * with one or two decimals and the chosen separator.
 */
#include "core/report.h"

#include <initializer_list>
#include <string_view>

namespace kivanor {

const char* ReportColourName(TReportColour colour) {
  switch (colour) {
    case clWindowText: return "clWindowText";
    case clRed: return "clRed";
    case clGreen: return "clGreen";
  }
  // A value outside the three listed enumerators falls through to the empty name.
  return "";
}

void TReport::Clear() {
  Lines.clear();
  Colour = clWindowText;
  Bold = false;
}

void TReport::AppendLine(std::string text) {
  Lines.push_back({std::move(text), Colour, Bold});
  // The reset keeps a style from carrying over, so the bold set before the first verdict does not
  // reach the second verdict line.
  Colour = clWindowText;
  Bold = false;
}

namespace {

// The pieces joined into one line, with a single allocation.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string line;
  line.reserve(size);
  for (std::string_view piece : pieces) line.append(piece);
  return line;
}

}  // namespace

TReport ComposeReport(const TBeamResult& beam, const TSectionResult& section, TDecimalSeparator separator) {
  auto F1 = [&](Ext v) { return FormatFixed(v, 1, separator); };
  auto F2 = [&](Ext v) { return FormatFixed(v, 2, separator); };
  // Any GovSpan other than spanA is labelled as span B.
  const char* spanLabel = beam.GovSpan == spanA ? "(пролет А)" : "(пролет Б)";

  TReport report;
  report.Clear();
  report.Separator = separator;
  // Every path makes exactly ten AppendLine calls, two of them empty spacer lines, so this one
  // reservation holds the whole report.
  report.Lines.reserve(10);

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

  const std::string M = F1(beam.M.x()), capacity = F1(section.Capacity);
  if (section.StrengthOk) {
    // Reserve is a fraction, so 0.25 shows as 25.00%; a failing section gets a red line with no
    // reserve.
    report.AppendLine(Joined({"Максимальный момент ", M, " кг*м. Несущая способность ", capacity, " кг*м. Запас ",
                              F2(section.Reserve.x() * 100), "%."}));
  } else {
    report.SetColour(clRed);
    report.AppendLine(Joined({"Максимальный момент ", M, " кг*м. Несущая способность ", capacity, " кг*м."}));
  }

  // When deflection passes, this line stays in the normal colour, not green.
  if (!section.DeflectionOk) report.SetColour(clRed);
  report.AppendLine(Joined({"Максимальный прогиб ", F1(section.f.x()), " мм ", spanLabel, ". Допустимый прогиб ",
                            F1(section.AllowedDeflection), " мм."}));

  report.AppendLine("");
  // Only the heading is bold; the parameter lines after it are regular because each append resets
  // the weight.
  report.SetBold();
  report.AppendLine("Расчетные параметры.");
  report.AppendLine(Joined({"Момент сопротивления сечения W = ", F1(section.W.x()), " см3."}));
  report.AppendLine(Joined({"Момент инерции сечения I = ", F1(section.I.x()), " см4."}));
  report.AppendLine(Joined({"Расчетное сопротивление на изгиб fmd = ", F1(section.fmd.x()), " МПа."}));
  return report;
}

}  // namespace kivanor
