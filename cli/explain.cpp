#include "cli/explain.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kivanor::cli {

namespace {

// Writes sign, significant digits and the decimal exponent of the first digit.
std::string Render(bool negative, std::string digits, int exponent, TDecimalSeparator separator) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string point = EncodeUtf8(separator);
  std::string out = negative ? "-" : "";
  if (digits == "0") return out + "0";
  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
      return out + digits.substr(0, whole) + point + digits.substr(whole);
    }
    return out + "0" + point + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += point + digits.substr(1);
  return out + "E" + std::to_string(exponent);
}

// Takes apart a text of the form "-d.ddde+xx".
std::string RenderScientific(const char* text, TDecimalSeparator separator) {
  const bool negative = *text == '-';
  if (negative) ++text;
  std::string digits;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  return Render(negative, digits, exponent, separator);
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

// Whole numbers below 10^15 are written out in full: 70634088, not 70634090.
std::optional<std::string> WholeText(long double value) {
  if (value != std::trunc(value) || std::fabs(value) >= 1e15L || value == 0) return std::nullopt;
  return std::to_string(static_cast<long long>(value));
}

std::string ExactText(float value, TDecimalSeparator separator) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (const auto whole = WholeText(value)) return *whole;
  char buffer[48];
  *std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific).ptr = '\0';
  return RenderScientific(buffer, separator);
}

std::string ExactText(Ext value, TDecimalSeparator separator) {
  if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
  if (const auto whole = WholeText(value)) return *whole;
  // libstdc++'s shortest form of a long double does not always read back;
  // the C library's rounding does, so search the shortest that does.
  char buffer[64];
  for (int digits = 1; digits <= 21; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, value);
    if (std::strtold(buffer, nullptr) == value) break;
  }
  return RenderScientific(buffer, separator);
}

namespace {

// Where CheckSection stopped in a run that raised inside it.
enum class TCheckStep { Deflection, Stress, Utilisation, Reserve, None };

class TExplainer {
 public:
  TExplainer(const TCheckResult& result, TDecimalSeparator separator)
      : Result(result), Run(result.Records), Separator(separator) {}

  std::string Text() {
    const TRunStage reached = Run.Reached;
    if (reached >= rsInputs) Inputs();
    if (reached >= rsLoads) Loads();
    if (reached >= rsBeam) Beam();
    if (reached >= rsSection) Section();
    if (reached >= rsSpans) Spans();
    if (reached >= rsSpans) Check(FaultStep());
    Ending();
    return Out;
  }

 private:
  std::string N(F32 v) const { return ExactText(v.raw(), Separator); }
  std::string N(Ext v) const { return ExactText(v, Separator); }
  // An operand inside a formula: negative values in parentheses.
  std::string P(F32 v) const { return std::signbit(v.raw()) ? "(" + N(v) + ")" : N(v); }
  std::string Abs(F32 v) const { return ExactText(std::fabs(v.raw()), Separator); }
  // A constant of the method, written with the separator in force.
  std::string C(const char* text) const {
    std::string out = text;
    const std::size_t dot = out.find('.');
    if (dot != std::string::npos) out.replace(dot, 1, EncodeUtf8(Separator));
    return out;
  }

  void Line(const std::string& text) { Out += text + '\n'; }
  void Heading(const std::string& text) {
    Out += '\n';
    Line(std::to_string(++Stage) + ". " + text);
  }

  void Inputs() {
    const TRafterInput& in = Run.Input;
    Heading("Исходные данные (размеры и шаги переведены в метры)");
    Line("Пролет А в плане: A = " + N(in.A) + " м");
    Line("Пролет Б в плане: B = " + N(in.B) + " м");
    Line("Угол наклона стропильной ноги: α = " + N(in.Ugol) + "°");
    Line("Сечение стропильной ноги: b = " + N(in.StrB) + " м, h = " + N(in.StrH) + " м");
    if (in.GivenLoads) {
      Line("Шаг стропильных ног: " + N(in.StrStep) + " м (при заданных нагрузках не используется)");
      Line("Нагрузки заданы (см. ниже); обрешетка, покрытие и снег не учитываются");
    } else {
      Line("Шаг стропильных ног: s = " + N(in.StrStep) + " м");
      Line("Обрешетка: b = " + N(in.ObrB) + " м, h = " + N(in.ObrH) + " м, шаг " + N(in.ObrStep) + " м");
      Line("Вес покрытия: " + N(in.Pokr) + " кг/м²");
      Line("Снеговая нагрузка: S = " + N(in.Snow) + " кг/м², коэффициент надежности γf = " + N(in.Yf));
    }
    Line("Сорт древесины: «" + in.Sort + "»");
  }

  void Loads() {
    const TRafterInput& in = Run.Input;
    const TLoadSet& l = Run.Loads;
    if (!in.GivenLoads) {
      Heading("Снеговая нагрузка");
      const float ugol = in.Ugol.raw();
      if (ugol >= 60)
        Line("Коэффициент формы: μ = " + N(l.Mu) + " (угол не менее 60°)");
      else if (ugol <= 25)
        Line("Коэффициент формы: μ = " + N(l.Mu) + " (угол не более 25°)");
      else
        Line("Коэффициент формы: μ = 1 − (α − 25)/35 = 1 − (" + P(in.Ugol) + " − 25)/35 = " + N(l.Mu));
      if (ugol >= 20 && ugol <= 30)
        Line("Снеговая нагрузка с учетом уклона: Sр = S × " + C("1.25") + " = " + P(in.Snow) + " × " + C("1.25") +
             " = " + N(l.SnowCalc) + " кг/м² (угол от 20 до 30°)");
      else
        Line("Снеговая нагрузка с учетом уклона: Sр = S = " + N(l.SnowCalc) +
             " кг/м² (угол вне пределов 20–30°, увеличения нет)");
    }

    Heading("Нагрузки на стропильную ногу, кг/м на метр длины в плане");
    Line("cos α = cos(" + N(in.Ugol) + "°) = " + N(l.CosUgol) + " (π принято равным " + C("3.141592") + ")");
    if (in.GivenLoads) {
      Line("Нормативная нагрузка задана: qn = " + N(l.qn) + " кг/м");
      Line("Расчетная нагрузка задана: qr = " + N(l.qr) + " кг/м");
      Line("Заданные нагрузки берутся как есть: без коэффициентов и без деления на cos α");
      return;
    }
    const std::string cos = P(l.CosUgol);
    Line("Нормативные:");
    Line("  собственный вес стропильной ноги: b·h·600/cos α = " + P(in.StrB) + " × " + P(in.StrH) + " × 600 / " +
         cos + " = " + N(l.qnStr));
    Line("  обрешетка: b·h·600·s/шаг/cos α = " + P(in.ObrB) + " × " + P(in.ObrH) + " × 600 × " + P(in.StrStep) +
         " / " + P(in.ObrStep) + " / " + cos + " = " + N(l.qnObr));
    Line("  покрытие: вес·s/cos α = " + P(in.Pokr) + " × " + P(in.StrStep) + " / " + cos + " = " + N(l.qnPokr));
    Line("  снег: Sр·μ·s = " + P(l.SnowCalc) + " × " + P(l.Mu) + " × " + P(in.StrStep) + " = " + N(l.qnSnow));
    Line("  qn = " + P(l.qnStr) + " + " + P(l.qnObr) + " + " + P(l.qnPokr) + " + " + P(l.qnSnow) + " = " + N(l.qn) +
         " кг/м");
    Line("Расчетные (коэффициент " + C("1.1") + " для постоянных нагрузок, γf для снега):");
    Line("  собственный вес стропильной ноги: " + P(l.qnStr) + " × " + C("1.1") + " = " + N(l.qrStr));
    Line("  обрешетка: " + P(l.qnObr) + " × " + C("1.1") + " = " + N(l.qrObr));
    Line("  покрытие: " + P(l.qnPokr) + " × " + C("1.1") + " = " + N(l.qrPokr));
    Line("  снег: " + P(l.qnSnow) + " × " + P(in.Yf) + " = " + N(l.qrSnow));
    Line("  qr = " + P(l.qrStr) + " + " + P(l.qrObr) + " + " + P(l.qrPokr) + " + " + P(l.qrSnow) + " = " + N(l.qr) +
         " кг/м");
  }

  // "q·(L1³ + L2³)/(8·(L1 + L2))" with the numbers of the run.
  std::string SupportMoment(F32 q) const {
    const TBeamResult& b = Run.Beam;
    return P(q) + " × (" + P(b.L1) + "³ + " + P(b.L2) + "³) / (8 × (" + N(b.L1) + " + " + P(b.L2) + "))";
  }

  void Beam() {
    const TRafterInput& in = Run.Input;
    const TLoadSet& l = Run.Loads;
    const TBeamResult& b = Run.Beam;
    Heading("Пролеты вдоль стропильной ноги и нагрузки, нормальные к ней");
    Line("L1 = A / cos α = " + N(in.A) + " / " + P(l.CosUgol) + " = " + N(b.L1) + " м");
    Line("L2 = B / cos α = " + N(in.B) + " / " + P(l.CosUgol) + " = " + N(b.L2) + " м");
    Line("qn⊥ = qn·cos²α = " + P(l.qn) + " × " + P(l.CosUgol) + " × " + P(l.CosUgol) + " = " + N(b.qnPerp) +
         " кг/м");
    Line("qr⊥ = qr·cos²α = " + P(l.qr) + " × " + P(l.CosUgol) + " × " + P(l.CosUgol) + " = " + N(b.qrPerp) +
         " кг/м");

    Heading("Момент над средней опорой неразрезной двухпролетной балки");
    Line("M = q·(L1³ + L2³)/(8·(L1 + L2))");
    Line("Расчетный: M = " + SupportMoment(b.qrPerp) + " = " + N(b.M) + " кг·м");
    if (Run.Reached >= rsSpans) Line("Нормативный: Mn = " + SupportMoment(b.qnPerp) + " = " + N(b.Mn) + " кг·м");
  }

  void Section() {
    const TRafterInput& in = Run.Input;
    Heading("Сечение стропильной ноги в целых миллиметрах");
    Line("b × h = " + std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm) + " мм");
    Line("Момент инерции: I = b·h³/12 = " + std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm) +
         "³ / 12 / 10⁴ = " + N(Run.Section.I) + " см⁴");
  }

  void Span(const char* name, const TSpanResult& s) {
    const TBeamResult& b = Run.Beam;
    Line("Пролет " + std::string(name) + ", L = " + N(s.L) + " м:");
    Line("  Fs = qn⊥·L/2 = " + P(b.qnPerp) + " × " + P(s.L) + " / 2 = " + N(s.Fs) + " кг");
    Line("  C1 = Mn·L/6 − qn⊥·L³/24 = " + P(b.Mn) + " × " + P(s.L) + " / 6 − " + P(b.qnPerp) + " × " + P(s.L) +
         "³ / 24 = " + N(s.C1) + " кг·м²");
    Line("  Fs/2 − Mn/(2·L) = " + P(s.Fs) + " / 2 − " + P(b.Mn) + " / (2 × " + P(s.L) + ") = " + N(s.Quad) + " кг");
    Line("  уравнение: " + N(b.Cubic) + "·x³ + " + P(s.Quad) + "·x² + " + P(s.C1) + " = 0");
    Line("  корни: x1 = " + N(s.Roots[0]) + ", x2 = " + N(s.Roots[1]) + ", x3 = " + N(s.Roots[2]) + " м");
    const std::string window = "0 < x < L − " + C("0.001") + " м";
    if (s.X.raw() == 0) {
      Line("  ни один корень не лежит в пределах " + window + ": x = 0, E·I·y = 0");
      return;
    }
    int chosen = 0;
    while (chosen < 2 && s.Roots[chosen].raw() != s.X.raw()) ++chosen;
    Line("  точка нулевого наклона — первый корень в пределах " + window + ": x = x" + std::to_string(chosen + 1) +
         " = " + N(s.X) + " м");
    const std::string x = P(s.X);
    Line("  E·I·y = Fs·x³/6 − qn⊥·x⁴/24 − Mn·x³/(6·L) + C1·x = " + P(s.Fs) + " × " + x + "³ / 6 − " + P(b.qnPerp) +
         " × " + x + "⁴ / 24 − " + P(b.Mn) + " × " + x + "³ / (6 × " + P(s.L) + ") + " + P(s.C1) + " × " + x +
         " = " + N(s.EIy) + " кг·м³" + (s.EIy.raw() < 0 ? " (прогиб вниз)" : s.EIy.raw() > 0 ? " (прогиб вверх)" : ""));
  }

  void Spans() {
    const TBeamResult& b = Run.Beam;
    Heading("Прогибы пролетов");
    Line("Каждый пролет — балка на двух опорах под нагрузкой qn⊥ и моментом Mn на средней опоре,");
    Line("x отсчитывается от крайней опоры: E·I·y(x) = Fs·x³/6 − qn⊥·x⁴/24 − Mn·x³/(6·L) + C1·x,");
    Line("экстремум прогиба — в точке нулевого наклона: −qn⊥/6·x³ + (Fs/2 − Mn/(2·L))·x² + C1 = 0.");
    Line("Коэффициент при x³: −qn⊥/6 = −" + P(b.qnPerp) + " / 6 = " + N(b.Cubic) + " кг/м");
    Span("А", b.SpanA);
    Span("Б", b.SpanB);
    if (b.GovSpan == spanB)
      Line("Определяющий пролет — Б: |E·I·y| = " + Abs(b.SpanB.EIy) + " кг·м³ больше, чем у пролета А (" +
           Abs(b.SpanA.EIy) + ")");
    else
      Line("Определяющий пролет — А: |E·I·y| = " + Abs(b.SpanA.EIy) + " кг·м³ не меньше, чем у пролета Б (" +
           Abs(b.SpanB.EIy) + ")");
    const F32 govL = b.GovSpan == spanB ? b.SpanB.L : b.SpanA.L;
    Line("Длина определяющего пролета: 1000 × " + P(govL) + " = " + N(b.SpanMm) + " мм");
  }

  // The step of CheckSection that raised, told from what it had stored by
  // then: it fills its fields in order, and each later step can fault in
  // only the ways listed beside it.
  TCheckStep FaultStep() const {
    if (Result.End != TCheckEnd::Error || Run.Reached != rsSpans) return TCheckStep::None;
    const TSectionResult& s = Run.Section;
    // SpanMm is copied right after the deflection is stored; a span of 0 has
    // faulted earlier, so an untouched field still reads +0.
    const float copied = s.SpanMm.raw(), span = Run.Beam.SpanMm.raw();
    if (std::memcmp(&copied, &span, sizeof span) != 0) return TCheckStep::Deflection;
    if (s.W.raw() == 0) return TCheckStep::Stress;
    // A known grade gives fmd > 0 as soon as the stress is through; then only
    // the reserve is left to fault.
    if (s.fmdTable.raw() != 0) return s.fmd.raw() != 0 ? TCheckStep::Reserve : TCheckStep::Stress;
    return Result.Error->Kind == ceOverflow ? TCheckStep::Stress : TCheckStep::Utilisation;
  }

  void Check(TCheckStep fault) {
    const TRafterInput& in = Run.Input;
    const TBeamResult& b = Run.Beam;
    const TSectionResult& s = Run.Section;
    const bool stopped = Result.End == TCheckEnd::Stop;
    const std::string notComputed = " — не вычисляется";

    Heading("Проверка сечения");
    Line("Модуль упругости: E = 8500 МПа × kmod " + C("0.8") + " = 6800 МПа");
    const std::string deflection = "Прогиб определяющего пролета: f = |E·I·y|·10⁶/(E·I) = " + Abs(b.EIy) + " × 10⁶ / (6800 × " + P(s.I) + ")";
    if (fault == TCheckStep::Deflection) return Line(deflection + notComputed);
    Line(deflection + " = " + N(s.f) + " мм");
    Line("Допустимый прогиб: fдоп = L/200 = " + P(s.SpanMm) + " / 200 = " + N(s.AllowedDeflection) + " мм");

    switch (s.SizeClass) {
      case scWide: Line("Сечение широкое: b > 130 мм, 130 мм ≤ h ≤ 500 мм"); break;
      case scMedium: Line("Сечение среднее: 110 мм ≤ b ≤ 130 мм, 110 мм ≤ h ≤ 500 мм"); break;
      case scOther: Line("Сечение ни широкое (b > 130 мм, 130 мм ≤ h ≤ 500 мм), ни среднее (110 мм ≤ b ≤ 130 мм, 110 мм ≤ h ≤ 500 мм)"); break;
    }
    if (s.fmdTable.raw() != 0)
      Line("Расчетное сопротивление изгибу по таблице для сорта «" + in.Sort + "»: fm,d = " + N(s.fmdTable) + " МПа");
    else
      Line("Сорт «" + in.Sort + "» в таблице не найден: fm,d = 0 МПа");
    if (stopped) return;  // b·h² beyond the 32-bit range: no modulus

    const std::string bh = std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm);
    Line("Момент сопротивления: W = b·h²/6 = " + bh + "² / 6 = " + std::to_string(s.Wmm3) +
         " мм³ (остаток отброшен) = " + N(s.W) + " см³");
    const std::string stress = "Напряжение изгиба над средней опорой: σ = M·10/W = " + P(b.M) + " × 10 / " + P(s.W);
    if (fault == TCheckStep::Stress) return Line(stress + notComputed);
    Line(stress + " = " + N(s.Sigma) + " МПа");
    Line("Расчетное сопротивление с учетом kmod: fmd = fm,d × " + C("0.8") + " = " + N(s.fmdTable) + " × " + C("0.8") +
         " = " + N(s.fmd) + " МПа");
    const std::string ratio = "Использование по прочности: σ/fmd = " + P(s.Sigma) + " / " + P(s.fmd);
    if (fault == TCheckStep::Utilisation) return Line(ratio + notComputed);
    Line(ratio + " = " + N(s.Ratio));
    const std::string reserve = "Запас: (fmd − σ)/σ = (" + N(s.fmd) + " − " + P(s.Sigma) + ") / " + P(s.Sigma);
    if (fault == TCheckStep::Reserve) return Line(reserve + notComputed);
    if (s.Ratio.raw() > 1)
      Line("Запас: σ/fmd > 1, запаса нет");
    else
      Line(reserve + " = " + N(s.Reserve) + ", то есть " + FormatFixed(s.Reserve.x() * 100, 2, Separator) + " %");
    Line("Несущая способность сечения: fmd·W·" + C("0.1") + " = " + P(s.fmd) + " × " + P(s.W) + " × " + C("0.1") +
         " = " + N(s.Capacity) + " кг·м");

    Heading("Выводы");
    Line("Прочность: σ = " + N(s.Sigma) + " МПа " + (s.StrengthOk ? "<" : "≥") + " fmd = " + N(s.fmd) + " МПа — " +
         (s.StrengthOk ? "прочность обеспечена." : "прочность не обеспечена."));
    Line("Прогиб: f = " + N(s.f) + " мм " + (s.DeflectionOk ? "<" : "≥") + " fдоп = " + N(s.AllowedDeflection) +
         " мм (пролет " + (b.GovSpan == spanB ? "Б" : "А") + ") — " +
         (s.DeflectionOk ? "по прогибам сечение проходит." : "по прогибам сечение не проходит."));
  }

  void Ending() {
    switch (Result.End) {
      case TCheckEnd::Report: break;
      case TCheckEnd::Stop: Out += "\nРасчет остановлен: " + Result.Outcome.Message + '\n'; break;
      case TCheckEnd::Error: Out += "\nРасчет прерван: " + WithFullStop(Result.Error->Message()) + '\n'; break;
    }
  }

  const TCheckResult& Result;
  const TRunRecords& Run;
  TDecimalSeparator Separator;
  std::string Out = "Ход расчета\n";
  int Stage = 0;
};

}  // namespace

std::string ExplainText(const TCheckResult& result, TDecimalSeparator separator) {
  return TExplainer(result, separator).Text();
}

}  // namespace kivanor::cli
