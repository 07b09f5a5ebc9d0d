/*
 * Renders a TSheet as Markdown text in one pass: a heading with the title, the project, element
 * and designer lines that are not empty, then each block in order. Tables go through Table. All
 * sheet text passes through Escape so that it shows as written. Schemes and diagrams become prose
 * and bullet lists.
 */
#include "sheet/markdown.h"

namespace kivanor::sheet {

namespace {

// Table cells and running text must not open Markdown syntax by accident.
std::string Escape(const std::string& text) {
  std::string out;
  // Each special character gets a backslash before it, so "a|b" becomes "a\|b". Line breaks become
  // spaces, so a cell or a line stays on one row.
  for (const char c : text) {
    if (c == '|' || c == '*' || c == '_' || c == '\\' || c == '`' || c == '<' || c == '>' || c == '[' || c == ']' ||
        c == '#')
      out += '\\';
    if (c == '\n' || c == '\r')
      out += ' ';
    else
      out += c;
  }
  return out;
}

void Table(std::string& out, const TTable& t) {
  auto row = [&](const std::vector<std::string>& cells, bool bold) {
    out += '|';
    for (const std::string& cell : cells) {
      out += ' ';
      // Empty cells are left without stars, so no bare "****" pair is written.
      if (bold && !cell.empty()) out += "**" + Escape(cell) + "**";
      else out += Escape(cell);
      out += " |";
    }
    out += '\n';
  };
  row(t.Header, false);
  out += '|';
  // The separator row has one cell per header column; a numeric column gets "---:" to align right,
  // and columns past the end of NumericColumns get plain "---".
  for (std::size_t i = 0; i < t.Header.size(); ++i)
    out += i < t.NumericColumns.size() && t.NumericColumns[i] ? "---:|" : "---|";
  out += '\n';
  // BoldRows may be shorter than Rows; rows without an entry are not bold.
  for (std::size_t i = 0; i < t.Rows.size(); ++i) row(t.Rows[i], i < t.BoldRows.size() && t.BoldRows[i]);
  out += '\n';
}

}  // namespace

std::string SheetMarkdown(const TSheet& sheet) {
  std::string out = "# " + Escape(sheet.Title) + "\n\n";
  // The two trailing spaces force a line break, so the heading lines stay separate instead of
  // joining into one paragraph.
  if (!sheet.Project.empty()) out += "Проект: " + Escape(sheet.Project) + "  \n";
  if (!sheet.Element.empty()) out += "Элемент: " + Escape(sheet.Element) + "  \n";
  if (!sheet.Designer.empty()) out += "Расчет выполнил: " + Escape(sheet.Designer) + "  \n";
  out += "Дата: " + Escape(sheet.Date) + "  \n" + Escape(sheet.Program) + "\n\n";
  bool inList = false;
  for (const TBlock& b : sheet.Blocks) {
    // A list of formulas ends with a blank line before anything else.
    if (inList && b.Kind != TBlockKind::Formula) out += '\n';
    inList = b.Kind == TBlockKind::Formula;
    switch (b.Kind) {
      case TBlockKind::Section: out += "## " + Escape(b.Text) + "\n\n"; break;
      case TBlockKind::Subheading: out += "### " + Escape(b.Text) + "\n\n"; break;
      case TBlockKind::Text: out += Escape(b.Text) + "\n\n"; break;
      case TBlockKind::Formula:
        // An Indent above zero nests the formula four spaces under the previous item.
        out += std::string(b.Indent > 0 ? "    - " : "- ") + Escape(b.Text) + "\n";
        break;
      case TBlockKind::Table: Table(out, b.Table); break;
      case TBlockKind::Scheme: {
        const TScheme& s = b.Scheme;
        out += "Схема: стропильная нога под углом " + Escape(s.AngleLabel) + " на трех опорах; пролеты в плане " +
               Escape(s.ALabel) + ", " + Escape(s.BLabel) + "; вдоль стропильной ноги " + Escape(s.L1Label) + ", " +
               Escape(s.L2Label) + "; нагрузка " + Escape(s.LoadLabel) + ".\n\n";
        break;
      }
      case TBlockKind::Diagram:
        out += "**" + Escape(b.Diagram.Title) + "**, " + Escape(b.Diagram.Unit) + ":\n\n";
        for (const std::string& line : b.Diagram.Description) out += "- " + Escape(line) + "\n";
        out += '\n';
        break;
      case TBlockKind::Report:
        for (const TReportLine& line : b.Report) {
          // An empty report line becomes a blank line, which starts a new paragraph.
          if (line.Text.empty()) {
            out += '\n';
            continue;
          }
          const std::string text = Escape(line.Text);
          out += (line.Bold ? "**" + text + "**" : text);
          // Colour cannot be shown in Markdown, so it is named in words; any colour other than
          // window text and green is called red.
          if (line.Colour != clWindowText)
            out += line.Colour == clGreen ? " (зеленым)" : " (красным)";
          out += "  \n";
        }
        out += '\n';
        break;
    }
  }
  return out;
}

}  // namespace kivanor::sheet
