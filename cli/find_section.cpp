/*
 * Renders the section search for output: a column-aligned terminal table, a JSON array and the
 * exit status. The table shows every candidate, or only the rows of ShortTableRows. Each row is
 * built from CandidateVerdict and RatioPercent. The search's optional Lightest index marks one row
 * and is named in the closing line. The JSON lists every candidate whatever the table style.
 */
#include "cli/find_section.h"

#include <algorithm>
#include <cmath>

#include "cli/json_output.h"
#include "cli/terminal.h"

namespace kivanor::cli {

namespace {

// Terminal columns of a UTF-8 text: one per character.
std::size_t Columns(const std::string& text) {
  // Counts every byte that is not a continuation byte (10xxxxxx), so each UTF-8 character counts
  // once. For example, "Сорт" is 8 bytes but 4 columns.
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  // Text already as wide as the column or wider comes back unpadded and untruncated, so it pushes
  // the later columns right.
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

}  // namespace

std::string RatioPercent(Ext ratio, TDecimalSeparator separator) {
  if (!std::isfinite(ratio)) return "—";
  // For example, 0.7018894 is shown with one decimal as 70.2, with the separator given.
  return FormatFixed(ratio * 100, 1, separator);
}

std::string SectionSizeText(const TSectionSize& size) { return std::to_string(size.B) + " × " + std::to_string(size.H); }

std::string CandidateVerdict(const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Stop: return "остановлен: " + result.Outcome.Message;
    case TCheckEnd::Error: return "ошибка: " + WithFullStop(result.Error->Message());
    case TCheckEnd::Report: break;
  }
  const TSectionResult& s = result.Records.Section;
  // Both checks passing come first. Then a failing strength check is named when deflection passed,
  // a failing deflection when strength passed, and otherwise both.
  if (s.StrengthOk && s.DeflectionOk) return "проходит";
  if (s.DeflectionOk) return "не проходит по прочности";
  if (s.StrengthOk) return "не проходит по прогибу";
  return "не проходит по прочности и прогибу";
}

std::string SectionTableText(const TSectionSearch& search, TDecimalSeparator separator,
                             const TSectionTableStyle& style) {
  constexpr std::size_t kSize = 11, kSort = 6, kRatio = 11;
  std::string out = PadLeft("b × h, мм", kSize) + PadLeft("Сорт", kSort) + PadLeft("σ/fmd, %", kRatio) +
                    PadLeft("f/fдоп, %", kRatio) + "  Итог\n";
  std::vector<std::size_t> rows;
  if (style.All) {
    for (std::size_t i = 0; i < search.Candidates.size(); ++i) rows.push_back(i);
  } else {
    rows = ShortTableRows(search);
  }
  for (const std::size_t i : rows) {
    const TCandidate& c = search.Candidates[i];
    // A candidate whose run stopped or failed shows dashes instead of ratios, since its section
    // record was not completed.
    const bool reported = c.Result.End == TCheckEnd::Report;
    const TSectionResult& s = c.Result.Records.Section;
    std::string row = PadLeft(SectionSizeText(c.Size), kSize) + PadLeft(style.Visible ? VisibleText(c.Sort) : c.Sort, kSort) +
                      PadLeft(reported ? RatioPercent(s.Ratio.x(), separator) : "—", kRatio) +
                      PadLeft(reported ? RatioPercent(DeflectionRatio(s), separator) : "—", kRatio) + "  ";
    std::string verdict = CandidateVerdict(c.Result);
    if (style.Visible) verdict = VisibleText(verdict);
    // Green for a passing candidate and red otherwise. The verdict is the last column and is not
    // padded, so the escape bytes do not upset alignment.
    if (style.Colour) verdict = (c.Passes() ? "\x1b[32m" : "\x1b[31m") + verdict + "\x1b[0m";
    row += verdict;
    // Lightest is an optional index, so this holds only when it is set and equal to i.
    if (search.Lightest == i) row += style.Colour ? "  \x1b[1m← наименьшее\x1b[0m" : "  ← наименьшее";
    out += row + '\n';
  }
  // The footer appears only when the short table left some candidates out.
  if (rows.size() < search.Candidates.size()) {
    out += "Показаны " + std::to_string(rows.size()) + " строк из " + std::to_string(search.Candidates.size()) +
           "; все строки: --all.\n";
  }
  if (search.Lightest) {
    const TCandidate& c = search.Candidates[*search.Lightest];
    out += "Наименьшее сечение, проходящее обе проверки: " + SectionSizeText(c.Size) + " мм, сорт " +
           (style.Visible ? VisibleText(c.Sort) : c.Sort) + ".\n";
  } else {
    out += "Ни одно стандартное сечение не проходит обе проверки.\n";
  }
  return out;
}

std::string SectionSearchJsonText(const TSectionSearch& search) {
  TJsonWriter w;
  w.StartArray();
  // Every candidate is written, whatever the table style would show.
  for (std::size_t i = 0; i < search.Candidates.size(); ++i) {
    const TCandidate& c = search.Candidates[i];
    const TCheckResult& r = c.Result;
    w.StartObject();
    w.Key("b"), w.Int(c.Size.B);
    w.Key("h"), w.Int(c.Size.H);
    w.Key("sort"), w.String(c.Sort);
    w.Key("area"), w.Int(c.Size.Area());
    switch (r.End) {
      case TCheckEnd::Report: {
        const TSectionResult& s = r.Records.Section;
        w.Key("outcome"), w.String("report");
        w.Key("sigma_ratio"), w.Float(s.Ratio.raw());
        w.Key("deflection_ratio"), w.Double(static_cast<double>(DeflectionRatio(s)));
        w.Key("strength_ok"), w.Bool(s.StrengthOk);
        w.Key("deflection_ok"), w.Bool(s.DeflectionOk);
        break;
      }
      case TCheckEnd::Stop:
      case TCheckEnd::Error:
        WriteStopOrErrorMembers(w, r);
        break;
    }
    w.Key("passes"), w.Bool(c.Passes());
    w.Key("lightest"), w.Bool(search.Lightest == i);
    w.EndObject();
  }
  w.EndArray();
  return std::string(w.Text());
}

// Passes exactly when the search chose a lightest passing candidate.
TExitStatus ExitStatusOf(const TSectionSearch& search) { return search.Lightest ? exPass : exFail; }

}  // namespace kivanor::cli
