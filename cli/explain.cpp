/*
 * Writes out one rafter check as Russian text, each line giving a formula with the run's stored
 * values put in, so every step can be redone by hand. ExplainText builds a TExplainer over the
 * result and its records and calls Text. Text runs the stage writers in a fixed order, and each
 * one appends to the shared Out buffer. Each heading takes its number from the Stage counter. The
 * run's Reached step decides how many stages appear. When the run ended in an error, the section
 * check also stops at the sub-step that faulted, and Ending adds the stop or error message.
 */
#include "cli/explain.h"

#include <cmath>

#include "core/constants.h"
#include "core/number_text.h"

namespace kivanor::cli {

namespace {

namespace k = constants;

// Keeps references to the result and its records, so it must not outlive them. A second call to
// Text would append a second copy to Out and carry the stage numbers on.
class TExplainer {
 public:
  TExplainer(const TCheckResult& result, TDecimalSeparator separator)
      : Result(result), Run(result.Records), Separator(separator) {}

  // Each stage is written once the run has done all of its steps; a stage
  // cut short by a stop or a fault is left out, except the section check,
  // which is written up to the sub-step that faulted.
  std::string Text() {
    const TRunStep reached = Run.Reached;
    if (reached >= stLoadInputs) Inputs();
    if (reached >= stDesignLoad) Loads();
    if (reached >= stBeam) Beam();
    if (reached >= stInertia) Section();
    // Stage numbers are given as headings are written, so a skipped stage leaves no gap. Spans and
    // Check share the same threshold, so either both appear or neither does.
    if (reached >= stGoverningSpan) Spans();
    // Only an error run passes its faulting sub-step. A report or a stop passes csNone, and then a
    // stop can cut the check only at the modulus.
    if (reached >= stGoverningSpan) Check(Result.End == TCheckEnd::Error ? Run.SubStep : csNone);
    Ending();
    return Out;
  }

 private:
  // Writes the raw float of an F32 with ExactText and the separator in force. The Ext overload
  // below formats the extended value directly.
  std::string N(F32 v) const { return ExactText(v.raw(), Separator); }
  std::string N(Ext v) const { return ExactText(v, Separator); }
  // An operand inside a formula: negative values in parentheses.
  std::string P(F32 v) const { return std::signbit(v.raw()) ? "(" + N(v) + ")" : N(v); }
  // Drops the sign. It is used where magnitudes are compared, or where the deflection formula
  // takes |E·I·y|.
  std::string Abs(F32 v) const { return ExactText(std::fabs(v.raw()), Separator); }
  // A constant of the method, in its own width, with the separator in force.
  template <typename T>
  std::string C(T constant) const {
    return ExactText(constant, Separator);
  }
  // Integer constants, here whole-millimetre bounds, go out in plain decimal with no separator.
  static std::string I(int constant) { return std::to_string(constant); }

  void Line(const std::string& text) { Out += text + '\n'; }
  // Puts a blank line before every heading. Stage is incremented before use, so the first heading
  // reads "1. " right after the title line Out starts with.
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
    // With given loads the rafter step is still listed, but marked as unused, and lathing,
    // covering and snow are left out because the given qn and qr replace them.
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
    // The snow stage exists only for computed loads. With given loads the loads heading takes the
    // next number instead.
    if (!in.GivenLoads) {
      Heading("Снеговая нагрузка");
      switch (l.SnowShape) {
        case ssNone:
          Line("Коэффициент формы: μ = " + N(l.Mu) + " (угол не менее " + C(k::kSnowNoneFrom) + "°)");
          break;
        case ssFull:
          Line("Коэффициент формы: μ = " + N(l.Mu) + " (угол не более " + C(k::kSnowFullUpTo) + "°)");
          break;
        case ssFalling:
        // A shape that was not computed is shown with the falling-slope formula, the same as
        // ssFalling.
        case ssNotComputed:
          // The divisor is the difference of the two angle constants, formed at formatting time in
          // their own type.
          Line("Коэффициент формы: μ = 1 − (α − " + C(k::kSnowFullUpTo) + ")/" +
               C(k::kSnowNoneFrom - k::kSnowFullUpTo) + " = 1 − (" + P(in.Ugol) + " − " + C(k::kSnowFullUpTo) + ")/" +
               C(k::kSnowNoneFrom - k::kSnowFullUpTo) + " = " + N(l.Mu));
          break;
      }
      const std::string increaseRange = C(k::kSnowIncreaseFrom) + " до " + C(k::kSnowIncreaseTo);
      // Sр is S times the increase factor only when the core flagged the angle as inside the
      // increase range; otherwise Sр equals S.
      if (l.SnowIncreased)
        Line("Снеговая нагрузка с учетом уклона: Sр = S × " + C(k::kSnowIncrease) + " = " + P(in.Snow) + " × " +
             C(k::kSnowIncrease) + " = " + N(l.SnowCalc) + " кг/м² (угол от " + increaseRange + "°)");
      else
        Line("Снеговая нагрузка с учетом уклона: Sр = S = " + N(l.SnowCalc) + " кг/м² (угол вне пределов " +
             C(k::kSnowIncreaseFrom) + "–" + C(k::kSnowIncreaseTo) + "°, увеличения нет)");
    }

    Heading("Нагрузки на стропильную ногу, кг/м на метр длины в плане");
    Line("cos α = cos(" + N(in.Ugol) + "°) = " + N(l.CosUgol) + " (π принято равным " + C(k::kPiShort) + ")");
    if (in.GivenLoads) {
      Line("Нормативная нагрузка задана: qn = " + N(l.qn) + " кг/м");
      Line("Расчетная нагрузка задана: qr = " + N(l.qr) + " кг/м");
      Line("Заданные нагрузки берутся как есть: без коэффициентов и без деления на cos α");
      // Given loads end the stage here, so no component breakdown or factored sums are written.
      return;
    }
    // Built once and reused in every term, in parentheses if cos α is negative.
    const std::string cos = P(l.CosUgol);
    Line("Нормативные:");
    Line("  собственный вес стропильной ноги: b·h·" + C(k::kDensity) + "/cos α = " + P(in.StrB) + " × " + P(in.StrH) + " × " + C(k::kDensity) + " / " +
         cos + " = " + N(l.qnStr));
    Line("  обрешетка: b·h·" + C(k::kDensity) + "·s/шаг/cos α = " + P(in.ObrB) + " × " + P(in.ObrH) + " × " +
         C(k::kDensity) + " × " + P(in.StrStep) +
         " / " + P(in.ObrStep) + " / " + cos + " = " + N(l.qnObr));
    Line("  покрытие: вес·s/cos α = " + P(in.Pokr) + " × " + P(in.StrStep) + " / " + cos + " = " + N(l.qnPokr));
    Line("  снег: Sр·μ·s = " + P(l.SnowCalc) + " × " + P(l.Mu) + " × " + P(in.StrStep) + " = " + N(l.qnSnow));
    Line("  qn = " + P(l.qnStr) + " + " + P(l.qnObr) + " + " + P(l.qnPokr) + " + " + P(l.qnSnow) + " = " + N(l.qn) +
         " кг/м");
    Line("Расчетные (коэффициент " + C(k::kPermanentLoadFactor) + " для постоянных нагрузок, γf для снега):");
    Line("  собственный вес стропильной ноги: " + P(l.qnStr) + " × " + C(k::kPermanentLoadFactor) + " = " + N(l.qrStr));
    Line("  обрешетка: " + P(l.qnObr) + " × " + C(k::kPermanentLoadFactor) + " = " + N(l.qrObr));
    Line("  покрытие: " + P(l.qnPokr) + " × " + C(k::kPermanentLoadFactor) + " = " + N(l.qrPokr));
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
    // Mn is written only once the run reached stGoverningSpan; a run stopped before that shows
    // just the design moment.
    if (Run.Reached >= stGoverningSpan) Line("Нормативный: Mn = " + SupportMoment(b.qnPerp) + " = " + N(b.Mn) + " кг·м");
  }

  void Section() {
    const TRafterInput& in = Run.Input;
    Heading("Сечение стропильной ноги в целых миллиметрах");
    Line("b × h = " + std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm) + " мм");
    Line("Момент инерции: I = b·h³/12 = " + std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm) +
         "³ / 12 / 10⁴ = " + N(Run.Section.I) + " см⁴");
  }

  // Writes one span's derivation: the support reaction, the integration constant C1, the x²
  // coefficient, the cubic with the shared x³ coefficient b.Cubic, its three roots and the chosen
  // one.
  void Span(const char* name, const TSpanResult& s) {
    const TBeamResult& b = Run.Beam;
    Line("Пролет " + std::string(name) + ", L = " + N(s.L) + " м:");
    Line("  Fs = qn⊥·L/2 = " + P(b.qnPerp) + " × " + P(s.L) + " / 2 = " + N(s.Fs) + " кг");
    Line("  C1 = Mn·L/6 − qn⊥·L³/24 = " + P(b.Mn) + " × " + P(s.L) + " / 6 − " + P(b.qnPerp) + " × " + P(s.L) +
         "³ / 24 = " + N(s.C1) + " кг·м²");
    Line("  Fs/2 − Mn/(2·L) = " + P(s.Fs) + " / 2 − " + P(b.Mn) + " / (2 × " + P(s.L) + ") = " + N(s.Quad) + " кг");
    Line("  уравнение: " + N(b.Cubic) + "·x³ + " + P(s.Quad) + "·x² + " + P(s.C1) + " = 0");
    Line("  корни: x1 = " + N(s.Roots[0]) + ", x2 = " + N(s.Roots[1]) + ", x3 = " + N(s.Roots[2]) + " м");
    const std::string window = "0 < x < L − " + C(k::kRootMargin) + " м";
    // Root 0 means no root lies in the window. Then x and E·I·y are both taken as zero, and the
    // line with the deflection formula is skipped.
    if (s.Root == 0) {
      Line("  ни один корень не лежит в пределах " + window + ": x = 0, E·I·y = 0");
      return;
    }
    // Root is a 1-based index into the three roots, matching the labels x1 to x3.
    Line("  точка нулевого наклона — первый корень в пределах " + window + ": x = x" + std::to_string(s.Root) +
         " = " + N(s.X) + " м");
    const std::string x = P(s.X);
    // The suffix comes from the sign of EIy: negative reads as downward, positive as upward, and
    // zero gets no suffix.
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
    // Any GovSpan other than spanB is written as span А. The wording "not less" then covers equal
    // magnitudes.
    if (b.GovSpan == spanB)
      Line("Определяющий пролет — Б: |E·I·y| = " + Abs(b.SpanB.EIy) + " кг·м³ больше, чем у пролета А (" +
           Abs(b.SpanA.EIy) + ")");
    else
      Line("Определяющий пролет — А: |E·I·y| = " + Abs(b.SpanA.EIy) + " кг·м³ не меньше, чем у пролета Б (" +
           Abs(b.SpanB.EIy) + ")");
    // Uses the same rule to pick the span length. SpanMm is that length times 1000; for example,
    // 3.2 m gives 3200 mm.
    const F32 govL = b.GovSpan == spanB ? b.SpanB.L : b.SpanA.L;
    Line("Длина определяющего пролета: 1000 × " + P(govL) + " = " + N(b.SpanMm) + " мм");
  }

  // For each of deflection, stress, utilisation and reserve, a matching fault writes the formula
  // marked as not computed and returns. The later lines and the conclusions heading are then left
  // out.
  void Check(TCheckSubStep fault) {
    const TRafterInput& in = Run.Input;
    const TBeamResult& b = Run.Beam;
    const TSectionResult& s = Run.Section;
    const bool stopped = Result.End == TCheckEnd::Stop;
    const std::string notComputed = " — не вычисляется";

    Heading("Проверка сечения");
    Line("Модуль упругости: E = " + C(k::kTimberModulus) + " МПа × kmod " + C(k::kWorkingConditionFactor) + " = " +
         C(k::kElasticModulus) + " МПа");
    const std::string deflection = "Прогиб определяющего пролета: f = |E·I·y|·10⁶/(E·I) = " + Abs(b.EIy) + " × 10⁶ / (" + C(k::kElasticModulus) + " × " + P(s.I) + ")";
    if (fault == csDeflection) return Line(deflection + notComputed);
    Line(deflection + " = " + N(s.f) + " мм");
    // For example, a 3200 mm span allows 3200 / 200 = 16 mm.
    Line("Допустимый прогиб: fдоп = L/200 = " + P(s.SpanMm) + " / 200 = " + N(s.AllowedDeflection) + " мм");

    const std::string wide = "b > " + I(k::kWideFromWidth) + " мм, " + I(k::kClassMinHeightWide) + " мм ≤ h ≤ " +
                             I(k::kClassMaxHeight) + " мм";
    const std::string medium = I(k::kMediumFromWidth) + " мм ≤ b ≤ " + I(k::kMediumToWidth) + " мм, " +
                               I(k::kMediumFromWidth) + " мм ≤ h ≤ " + I(k::kClassMaxHeight) + " мм";
    switch (s.SizeClass) {
      case scWide: Line("Сечение широкое: " + wide); break;
      case scMedium: Line("Сечение среднее: " + medium); break;
      case scOther: Line("Сечение ни широкое (" + wide + "), ни среднее (" + medium + ")"); break;
    }
    // A table value of zero is read as the grade not being in the table.
    if (s.fmdTable.raw() != 0)
      Line("Расчетное сопротивление изгибу по таблице для сорта «" + in.Sort + "»: fm,d = " + N(s.fmdTable) + " МПа");
    else
      Line("Сорт «" + in.Sort + "» в таблице не найден: fm,d = 0 МПа");
    // A stop that reaches this stage ends after the grade line, so neither W nor the conclusions
    // appear.
    if (stopped) return;  // b·h² beyond the 32-bit range: no modulus

    const std::string bh = std::to_string(in.StrBmm) + " × " + std::to_string(in.StrHmm);
    // W is integer mm³ with the remainder dropped, shown again in cm³. For example, 50 × 200: 50 ×
    // 40 000 / 6 = 333 333 mm³ (2 dropped), which is 333.333 cm³.
    Line("Момент сопротивления: W = b·h²/6 = " + bh + "² / 6 = " + std::to_string(s.Wmm3) +
         " мм³ (остаток отброшен) = " + N(s.W) + " см³");
    const std::string stress = "Напряжение изгиба над средней опорой: σ = M·10/W = " + P(b.M) + " × 10 / " + P(s.W);
    if (fault == csStress) return Line(stress + notComputed);
    Line(stress + " = " + N(s.Sigma) + " МПа");
    Line("Расчетное сопротивление с учетом kmod: fmd = fm,d × " + C(k::kWorkingConditionFactor) + " = " +
         N(s.fmdTable) + " × " + C(k::kWorkingConditionFactor) +
         " = " + N(s.fmd) + " МПа");
    const std::string ratio = "Использование по прочности: σ/fmd = " + P(s.Sigma) + " / " + P(s.fmd);
    if (fault == csUtilisation) return Line(ratio + notComputed);
    Line(ratio + " = " + N(s.Ratio));
    const std::string reserve = "Запас: (fmd − σ)/σ = (" + N(s.fmd) + " − " + P(s.Sigma) + ") / " + P(s.Sigma);
    if (fault == csReserve) return Line(reserve + notComputed);
    // A ratio above 1 means σ exceeds fmd, and the reserve formula is replaced by a plain "no
    // reserve".
    if (s.Ratio.raw() > 1)
      Line("Запас: σ/fmd > 1, запаса нет");
    else
      Line(reserve + " = " + N(s.Reserve) + ", то есть " + FormatFixed(s.Reserve.x() * 100, 2, Separator) + " %");
    Line("Несущая способность сечения: fmd·W·" + C(k::kOneTenth) + " = " + P(s.fmd) + " × " + P(s.W) + " × " +
         C(k::kOneTenth) +
         " = " + N(s.Capacity) + " кг·м");

    Heading("Выводы");
    // The comparison sign and the verdict both come from StrengthOk, not from comparing the two
    // printed numbers. The deflection line below follows DeflectionOk the same way.
    Line("Прочность: σ = " + N(s.Sigma) + " МПа " + (s.StrengthOk ? "<" : "≥") + " fmd = " + N(s.fmd) + " МПа — " +
         (s.StrengthOk ? "прочность обеспечена." : "прочность не обеспечена."));
    Line("Прогиб: f = " + N(s.f) + " мм " + (s.DeflectionOk ? "<" : "≥") + " fдоп = " + N(s.AllowedDeflection) +
         " мм (пролет " + (b.GovSpan == spanB ? "Б" : "А") + ") — " +
         (s.DeflectionOk ? "по прогибам сечение проходит." : "по прогибам сечение не проходит."));
  }

  void Ending() {
    // A report adds nothing. A stop adds its stored message as it is, and an error adds its
    // message through WithFullStop, as the plain output writes it.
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

// The explainer is a temporary that lives only for this call, while the result is still alive.
std::string ExplainText(const TCheckResult& result, TDecimalSeparator separator) {
  return TExplainer(result, separator).Text();
}

}  // namespace kivanor::cli
