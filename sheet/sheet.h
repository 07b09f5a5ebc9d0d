// The calculation sheet as plain data: the document that the painter draws
// (PDF, screen, printer) and the Markdown writer writes. Every number in it is
// already text; the drawings carry their geometry in metres and their own
// values, so that no writer computes or decides anything.
#pragma once

#include <string>
#include <vector>

#include "core/report.h"

namespace kivanor::sheet {

struct TTable {
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
  std::vector<bool> BoldRows;  // one per row, or empty
  std::vector<bool> NumericColumns;  // right-aligned columns, one per column
};

// The structural scheme, to scale: plan spans A and B, the slope, and the
// lengths along the rafter. The labels are the texts written beside them.
struct TScheme {
  double A = 0, B = 0;     // spans in plan, m
  double Ugol = 0;         // slope, degrees
  std::string ALabel, BLabel, L1Label, L2Label, AngleLabel, LoadLabel;
};

// A labelled point of a diagram.
struct TMark {
  double X = 0, Y = 0;  // m along the rafter from the lower outer support; value in the diagram's unit
  std::string Label;
};

// A diagram along the rafter: x in metres from the lower outer support over
// both spans, values in `Unit`. Positive values are drawn downwards: sagging
// moments on the tension side, deflections downwards as they are.
struct TDiagram {
  std::string Title, Unit;
  double L1 = 0, L2 = 0;                 // spans along the rafter, m
  std::vector<double> X, Y;              // the curve
  std::vector<TMark> Marks;              // extremes with their labels
  std::vector<std::string> SpanLabels;   // under span A and span B
  std::vector<double> Ticks;             // value axis ticks
  std::vector<std::string> TickLabels;
  bool HasLimit = false;                 // a limit line drawn at Limit (allowed deflection)
  double Limit = 0;
  std::string LimitLabel;
  std::vector<std::string> Description;  // the diagram in words, for text forms
};

enum class TBlockKind { Section, Subheading, Text, Formula, Table, Scheme, Diagram, Report };

struct TBlock {
  TBlockKind Kind = TBlockKind::Text;
  std::string Text;            // Section, Subheading, Text, Formula
  int Indent = 0;              // Formula: indent steps
  TTable Table;
  TScheme Scheme;
  TDiagram Diagram;
  std::vector<TReportLine> Report;
};

struct TSheet {
  std::string Title;                        // "Расчет стропильной ноги"
  std::string Project, Element, Designer;   // as given, possibly empty
  std::string Date, Program;
  std::vector<TBlock> Blocks;
};

// The "Лист N из M" text of a page.
inline std::string PageLabel(int page, int pages) {
  return "Лист " + std::to_string(page) + " из " + std::to_string(pages);
}

}  // namespace kivanor::sheet
