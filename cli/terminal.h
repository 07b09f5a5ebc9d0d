// Plain output for a terminal: colours, and texts made visible.
#pragma once

#include <string>
#include <string_view>

#include "core/inputs.h"
#include "core/report.h"

namespace kivanor::cli {

enum class TColourMode { Auto, Always, Never };

// Whether to colour: always or never as asked; under Auto only on a terminal,
// and not when NO_COLOR is set to a non-empty value or TERM is "dumb"
// (`noColor` and `term` are those variables, null when unset).
bool ColourWanted(TColourMode mode, bool terminal, const char* noColor, const char* term);

// The text with every control character shown as an escape, so that a text
// typed into a field cannot move the cursor or clear a terminal: C0 controls
// and DEL as "\x1b", C1 controls (U+0080 to U+009F) as "\u009b". Every other
// byte is kept, and so are line ends when `keepNewlines` (for a text of
// several lines that the checker itself composed).
std::string VisibleText(std::string_view text, bool keepNewlines = false);

// The main window's label of a field, without its trailing blanks:
// "Пролет А, м", "Ширина сечения ноги, мм", "q(расч), кг/м".
const char* FieldLabel(TInputField field);

// The ten report lines, with ANSI colours and bold when asked.
std::string ReportText(const TReport& report, bool colour);

}  // namespace kivanor::cli
