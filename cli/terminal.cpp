/*
 * Terminal-facing text: whether to colour, control bytes made visible, window labels of the
 * fields, and the report lines with ANSI styles.
 */
#include "cli/terminal.h"

namespace kivanor::cli {

bool ColourWanted(TColourMode mode, bool terminal, const char* noColor, const char* term) {
  switch (mode) {
    case TColourMode::Always: return true;
    case TColourMode::Never: return false;
    case TColourMode::Auto: break;
  }
  // Under Auto a non-empty NO_COLOR wins first, then a TERM of "dumb", and only then does the
  // terminal test decide.
  if (noColor && *noColor) return false;
  if (term && std::string_view(term) == "dumb") return false;
  return terminal;
}

std::string VisibleText(std::string_view text, bool keepNewlines) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (keepNewlines && byte == '\n') {
      out += '\n';
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      const auto c1 = static_cast<unsigned char>(text[++i]);
      out += "\\u00";
      out += kHex[c1 >> 4];
      out += kHex[c1 & 15];
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* FieldLabel(TInputField field) {
  switch (field) {
    case A: return "Пролет А, м";
    case B: return "Пролет В, м";
    case Ugol: return "Угол наклона, град";
    case StrB: return "Ширина сечения ноги, мм";
    case StrH: return "Высота сечения ноги, мм";
    case StrStep: return "Шаг стропил, мм";
    case ObrB: return "Ширина обрешетки, мм";
    case ObrH: return "Высота обрешетки, мм";
    case ObrStep: return "Шаг обрешетки, мм";
    case Pokr: return "Покрытие, кг/м2";
    case Snow: return "Снеговая, кг/м2";
    case Yf: return "Коэф. запаса для снега";
    case qr: return "q(расч), кг/м";
    case qn: return "q(норм), кг/м";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

std::string ReportText(const TReport& report, bool colour) {
  std::string out;
  for (const TReportLine& line : report.Lines) {
    // Empty lines get no escape codes, and the reset code follows only when bold or a colour was
    // added; every line, empty or not, ends with '\n'.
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
