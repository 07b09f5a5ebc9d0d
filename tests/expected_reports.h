// The expected reports, one table for the core's tests and the window tests:
// each case is the main window's default texts with at most one field
// retyped, the computed-loads mode and grade "2". In the texts '#' stands for
// the decimal separator in force.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/inputs.h"
#include "core/report.h"

namespace kivanor::test {

// One line of an expected report: its text, with '#' where the decimal separator goes, and the
// colour and boldness it must be drawn with.
struct TExpectedLine {
  const char* Text;
  TReportColour Colour;
  bool Bold;
};

// A named case. Field is empty for the unchanged defaults, and Text is then empty too. Lines is
// the whole report, from the two verdicts down to fmd, in the order it is printed.
struct TExpectedReport {
  const char* Name;
  std::optional<TInputField> Field;  // the field retyped, if any
  const char* Text;                  // its text
  std::vector<TExpectedLine> Lines;
};

// The table is a function-local static, built on the first call and then shared by reference with
// every caller. In each case the moment line is red only when strength fails, and the deflection
// line is red only when deflection fails. Only a passing strength adds "Запас" to the moment line.
inline const std::vector<TExpectedReport>& ExpectedReports() {
  static const std::vector<TExpectedReport> reports = {
      {"defaults: strength fails, deflection passes",
       std::nullopt,
       "",
       {
           {"Прочность не обеспечена.", clRed, true},
           {"По прогибам сечение проходит.", clGreen, true},
           {"", clWindowText, false},
           {"Максимальный момент 241#7 кг*м. Несущая способность 195#0 кг*м.", clRed, false},
           {"Максимальный прогиб 14#4 мм (пролет А). Допустимый прогиб 17#3 мм.", clWindowText, false},
           {"", clWindowText, false},
           {"Расчетные параметры.", clWindowText, true},
           {"Момент сопротивления сечения W = 187#5 см3.", clWindowText, false},
           {"Момент инерции сечения I = 1406#3 см4.", clWindowText, false},
           {"Расчетное сопротивление на изгиб fmd = 10#4 МПа.", clWindowText, false},
       }},
      {"height 200: both pass, with the reserve",
       StrH,
       "200",
       {
           {"Прочность обеспечена.", clGreen, true},
           {"По прогибам сечение проходит.", clGreen, true},
           {"", clWindowText, false},
           {"Максимальный момент 243#3 кг*м. Несущая способность 346#7 кг*м. Запас 42#47%.", clWindowText, false},
           {"Максимальный прогиб 6#1 мм (пролет А). Допустимый прогиб 17#3 мм.", clWindowText, false},
           {"", clWindowText, false},
           {"Расчетные параметры.", clWindowText, true},
           {"Момент сопротивления сечения W = 333#3 см3.", clWindowText, false},
           {"Момент инерции сечения I = 3333#3 см4.", clWindowText, false},
           {"Расчетное сопротивление на изгиб fmd = 10#4 МПа.", clWindowText, false},
       }},
      {"height 100: both fail",
       StrH,
       "100",
       {
           {"Прочность не обеспечена.", clRed, true},
           {"По прогибам сечение не проходит.", clRed, true},
           {"", clWindowText, false},
           {"Максимальный момент 240#0 кг*м. Несущая способность 86#7 кг*м.", clRed, false},
           {"Максимальный прогиб 48#2 мм (пролет А). Допустимый прогиб 17#3 мм.", clRed, false},
           {"", clWindowText, false},
           {"Расчетные параметры.", clWindowText, true},
           {"Момент сопротивления сечения W = 83#3 см3.", clWindowText, false},
           {"Момент инерции сечения I = 416#7 см4.", clWindowText, false},
           {"Расчетное сопротивление на изгиб fmd = 10#4 МПа.", clWindowText, false},
       }},
  };
  return reports;
}

// The text with '#' replaced by the separator.
inline std::string WithSeparator(const char* text, TDecimalSeparator separator) {
  // The text is copied byte by byte. An ASCII '#' never occurs inside a multi-byte UTF-8 sequence,
  // so the Cyrillic bytes pass through unchanged. Each '#' becomes the separator's UTF-8 encoding,
  // so "241#7" with ',' gives "241,7".
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '#')
      out += EncodeUtf8(separator);
    else
      out += *p;
  }
  return out;
}

}  // namespace kivanor::test
