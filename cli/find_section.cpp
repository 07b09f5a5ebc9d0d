#include "cli/find_section.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kivanor::cli {

std::vector<TSectionSize> StandardSections() {
  // Thickness, smallest and largest width of its row; widths go in steps of 25.
  struct TRow {
    std::int32_t Thickness, FirstWidth, LastWidth;
  };
  static constexpr TRow kRows[] = {
      {16, 75, 150},   {19, 75, 175},   {22, 75, 225},   {25, 75, 275},   {32, 75, 275},
      {40, 75, 275},   {44, 75, 275},   {50, 75, 275},   {60, 75, 275},   {75, 75, 275},
      {100, 100, 275}, {125, 125, 250}, {150, 150, 250}, {175, 175, 250}, {200, 200, 250},
      {250, 250, 250},
  };
  std::vector<TSectionSize> sections;
  for (const TRow& row : kRows)
    for (std::int32_t width = row.FirstWidth; width <= row.LastWidth; width += 25)
      sections.push_back({row.Thickness, width});
  return sections;
}

std::vector<std::string> GradesToTry(const std::string& sort) {
  if (sort == "all") return {"1", "2", "3"};
  return {sort};
}

TSectionSearch FindSection(const TCheckCase& base, const std::vector<std::string>& grades) {
  TSectionSearch search;
  TCheckCase check = base;
  for (const TSectionSize& size : StandardSections()) {
    check.Texts[StrB] = std::to_string(size.B);
    check.Texts[StrH] = std::to_string(size.H);
    for (const std::string& grade : grades) {
      check.Sort = grade;
      search.Candidates.push_back({size, grade, RunCheck(check)});
    }
  }
  std::stable_sort(search.Candidates.begin(), search.Candidates.end(), [](const TCandidate& a, const TCandidate& b) {
    return std::forward_as_tuple(a.Size.Area(), a.Sort, a.Size.B) <
           std::forward_as_tuple(b.Size.Area(), b.Sort, b.Size.B);
  });
  // The lightest passing section; of equal weight, the lowest grade that
  // passes (grade 1 is the best timber), so the designer orders no better
  // timber than the rafter needs.
  for (std::size_t i = 0; i < search.Candidates.size(); ++i) {
    const TCandidate& c = search.Candidates[i];
    if (!c.Passes()) continue;
    if (!search.Lightest) {
      search.Lightest = i;
      continue;
    }
    const TCandidate& best = search.Candidates[*search.Lightest];
    if (c.Size.Area() != best.Size.Area()) break;
    if (c.Sort > best.Sort) search.Lightest = i;
  }
  return search;
}

Ext DeflectionRatio(const TSectionResult& section) { return section.f.x() / section.AllowedDeflection; }

namespace {

// Terminal columns of a UTF-8 text: one per character.
std::size_t Columns(const std::string& text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

std::string Percent(Ext ratio, TDecimalSeparator separator) {
  if (!std::isfinite(ratio)) return "—";
  return FormatFixed(ratio * 100, 1, separator);
}

std::string SizeText(const TSectionSize& size) { return std::to_string(size.B) + " × " + std::to_string(size.H); }

std::string Verdict(const TCheckResult& result) {
  switch (result.End) {
    case TCheckEnd::Stop: return "остановлен: " + result.Outcome.Message;
    case TCheckEnd::Error: return "ошибка: " + WithFullStop(result.Error->Message());
    case TCheckEnd::Report: break;
  }
  const TSectionResult& s = result.Records.Section;
  if (s.StrengthOk && s.DeflectionOk) return "проходит";
  if (s.DeflectionOk) return "не проходит по прочности";
  if (s.StrengthOk) return "не проходит по прогибу";
  return "не проходит по прочности и прогибу";
}

}  // namespace

std::string SectionTableText(const TSectionSearch& search, TDecimalSeparator separator, bool colour) {
  constexpr std::size_t kSize = 11, kSort = 6, kRatio = 11;
  std::string out = PadLeft("b × h, мм", kSize) + PadLeft("Сорт", kSort) + PadLeft("σ/fmd, %", kRatio) +
                    PadLeft("f/fдоп, %", kRatio) + "  Итог\n";
  for (std::size_t i = 0; i < search.Candidates.size(); ++i) {
    const TCandidate& c = search.Candidates[i];
    const bool reported = c.Result.End == TCheckEnd::Report;
    const TSectionResult& s = c.Result.Records.Section;
    std::string row = PadLeft(SizeText(c.Size), kSize) + PadLeft(c.Sort, kSort) +
                      PadLeft(reported ? Percent(s.Ratio.x(), separator) : "—", kRatio) +
                      PadLeft(reported ? Percent(DeflectionRatio(s), separator) : "—", kRatio) + "  ";
    std::string verdict = Verdict(c.Result);
    if (colour) verdict = (c.Passes() ? "\x1b[32m" : "\x1b[31m") + verdict + "\x1b[0m";
    row += verdict;
    if (search.Lightest == i) row += colour ? "  \x1b[1m← наименьшее\x1b[0m" : "  ← наименьшее";
    out += row + '\n';
  }
  if (search.Lightest) {
    const TCandidate& c = search.Candidates[*search.Lightest];
    out += "Наименьшее сечение, проходящее обе проверки: " + SizeText(c.Size) + " мм, сорт " + c.Sort + ".\n";
  } else {
    out += "Ни одно стандартное сечение не проходит обе проверки.\n";
  }
  return out;
}

std::string SectionSearchJsonText(const TSectionSearch& search) {
  TJsonWriter w;
  w.StartArray();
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

TExitStatus ExitStatusOf(const TSectionSearch& search) { return search.Lightest ? exPass : exFail; }

}  // namespace kivanor::cli
