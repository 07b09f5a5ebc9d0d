/*
 * Turns a finished check run into a TSheet. TSheetBuilder copies the heading and then appends
 * blocks in a fixed order; each stage method reads the run's records and writes every number as
 * text with the run's decimal separator. Section and subheading counters are builder state shared
 * by the stages, so the stages must run in Build's order for numbers such as 1., 2. and 4.1 to
 * come out right. The calculation stages are taken from the checker's explanation text. The
 * diagrams are sampled curves whose extremes and axis ticks are already worked out here.
 */
#include "sheet/sheet_from_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>

#include "cli/explain.h"
#include "core/constants.h"
#include "sheet/beam_forces.h"

namespace kivanor::sheet {

std::string Reading(Ext value, int places, TDecimalSeparator separator) {
  std::string text = FormatFixed(value, places, separator);
  // Exponent forms are returned unchanged, because trimming zeros from their end would change the
  // exponent.
  if (text.find('E') != std::string::npos) return text;
  const std::string point = EncodeUtf8(separator);
  // The separator is searched for as its UTF-8 text, since it may be more than one byte; text
  // without a separator has no decimals to trim.
  const std::size_t at = text.rfind(point);
  if (at == std::string::npos) return text;
  while (text.size() > at + point.size() && text.back() == '0') text.pop_back();
  if (text.size() == at + point.size()) text.erase(at);
  // A small negative value that rounds to "-0,00" ends up as "-0", so it is written as "0".
  if (text == "-0") text = "0";
  return text;
}

std::string TodayText() {
  // The clock is read once and converted with each platform's reentrant local-time call, which
  // fills `local` rather than a shared buffer.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // 16 bytes hold the ten characters of DD.MM.YYYY plus the terminating zero.
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &local);
  return buffer;
}

namespace {

// Span A gets 65 samples, including both of its supports. Span B gets 64, leaving out the middle
// support that span A already gave, so each curve has 129 points in ascending x.
constexpr int kSamplesPerSpan = 64;

// Ticks of a value axis: about five round steps covering [low, high] and zero.
void AxisTicks(TDiagram& d, double low, double high, TDecimalSeparator separator) {
  // The range always includes zero, so the rafter's axis lies inside the plot.
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (!std::isfinite(high - low)) return;  // no axis: the diagram is not drawn
  // An all-zero diagram gets the range 0..1.
  if (!(high > low)) high = low + 1;
  const double raw = (high - low) / 5;
  // The step is the first of 1, 2, 2.5, 5 and 10 times the power of ten that is not above a fifth
  // of the range. For example, low −120 and high 80 give raw 40, magnitude 10 and step 50.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * magnitude >= raw) {
      step = m * magnitude;
      break;
    }
  // Ticks run from the multiple of the step at or below low to the one at or above high: −150 to
  // 100 in the example, six ticks. At most 13 are kept.
  const long first = std::lround(std::floor(low / step)), last = std::lround(std::ceil(high / step));
  for (long k = first; k <= last; ++k) {
    const double tick = k * step;
    d.Ticks.push_back(tick);
    d.TickLabels.push_back(Reading(tick, 2, separator));
    if (d.Ticks.size() > 12) break;  // a guard for values far beyond any real rafter
  }
}

// Builds one sheet from one run. It keeps references to the result and its records, so it must not
// outlive them. A second Build would append to the blocks and counters left by the first.
class TSheetBuilder {
 public:
  TSheetBuilder(const TCheckResult& result, TDecimalSeparator separator)
      : Result(result), Run(result.Records), Separator(separator) {}

  TSheet Build(const TSheetHeading& heading) {
    Sheet.Title = "Расчет стропильной ноги";
    Sheet.Project = heading.Project;
    Sheet.Element = heading.Element;
    Sheet.Designer = heading.Designer;
    Sheet.Date = heading.Date;
    Sheet.Program = "Kivanor 1.1";
    // The order of these calls is the order of the blocks. Scheme adds no section of its own, so
    // it lands directly after the inputs table, and the layout draws the two side by side.
    Basis();
    Inputs();
    Scheme();
    Loads();
    Calculation();
    Reactions();
    Diagrams();
    Outcome();
    return Sheet;
  }

 private:
  // R rounds for reading through Reading. The X overloads hand the value to ExactText and are used
  // where an input or a recorded value is quoted in full.
  std::string R(Ext v, int places = 2) const { return Reading(v, places, Separator); }
  std::string X(F32 v) const { return ExactText(v.raw(), Separator); }
  std::string X(Ext v) const { return ExactText(v, Separator); }
  std::string X(float v) const { return ExactText(v, Separator); }
  std::string X(double v) const { return ExactText(v, Separator); }

  // Sections are numbered 1, 2, ..., the stages of the calculation within theirs 4.1, 4.2, ...
  void Section(std::string title) {
    // Each section restarts its subheading count, so the stages of the calculation are numbered
    // under their own section.
    SubsectionNumber = 0;
    Add(TBlockKind::Section, std::to_string(++SectionNumber) + ". " + title);
  }
  void Subheading(std::string title) {
    Add(TBlockKind::Subheading,
        std::to_string(SectionNumber) + "." + std::to_string(++SubsectionNumber) + ". " + title);
  }
  void Text(std::string text) { Add(TBlockKind::Text, std::move(text)); }
  void Formula(std::string text, int indent = 0) {
    TBlock& b = Add(TBlockKind::Formula, std::move(text));
    b.Indent = indent;
  }
  // Appends a block of the given kind and returns it for the caller to fill. The reference points
  // into Sheet.Blocks, which, as with any std::vector, a later emplace_back may reallocate.
  TBlock& Add(TBlockKind kind, std::string text = {}) {
    Sheet.Blocks.emplace_back();
    Sheet.Blocks.back().Kind = kind;
    Sheet.Blocks.back().Text = std::move(text);
    return Sheet.Blocks.back();
  }

  void Basis() {
    Section("Основание расчета");
    Text("ТКП 45-5.05-146-2009 «Деревянные конструкции»: прочность при изгибе по условию (7.14), прогиб не более "
         "L/200. Коэффициент условий работы kmod = " + X(constants::kWorkingConditionFactor) +
         ", прочие коэффициенты к расчетному сопротивлению изгибу равны 1; модуль упругости E = 8500 МПа · kmod = "
         "6800 МПа; объемный вес древесины 600 кг/м³.");
    // With given loads the sheet names no load factors, since those loads are taken as entered.
    if (Run.Input.GivenLoads)
      Text("Нагрузки заданы пользователем и приняты как есть. Схема: неразрезная двухпролетная балка на трех опорах "
           "вдоль стропильной ноги под нагрузкой q⊥ = q·cos²α.");
    else
      Text("Коэффициент надежности по нагрузке: " + X(constants::kPermanentLoadFactor) + " для постоянных нагрузок, γf = " + X(Run.Input.Yf) +
           " для снега (задан). Схема: неразрезная двухпролетная балка на трех опорах вдоль стропильной ноги под "
           "нагрузкой q⊥ = q·cos²α.");
  }

  void Inputs() {
    const TRafterInput& in = Run.Input;
    Section("Исходные данные и расчетная схема");
    std::vector<std::vector<std::string>> fields;
    auto field = [&](std::string label, std::string value, std::string unit) {
      fields.push_back({std::move(label), std::move(value), std::move(unit)});
    };
    // Lengths held in metres are shown in millimetres, rounded to two places: for example, 0.05 m
    // reads "50".
    auto mm = [&](F32 metres) { return R(metres.x() * 1000, 2); };
    field("Пролет А в плане, A", X(in.A), "м");
    field("Пролет Б в плане, B", X(in.B), "м");
    field("Угол наклона, α", X(in.Ugol), "град");
    field("Сорт древесины", "«" + in.Sort + "»", "");
    field("Ширина сечения ноги, b", mm(in.StrB), "мм");
    field("Высота сечения ноги, h", mm(in.StrH), "мм");
    field("Шаг стропильных ног, s", mm(in.StrStep), "мм");
    // Given loads take the place of the covering, batten and snow rows.
    if (in.GivenLoads) {
      field("Расчетная нагрузка, qr", X(in.qr), "кг/м");
      field("Нормативная нагрузка, qn", X(in.qn), "кг/м");
    } else {
      field("Вес покрытия", X(in.Pokr), "кг/м²");
      field("Ширина обрешетки", mm(in.ObrB), "мм");
      field("Высота обрешетки", mm(in.ObrH), "мм");
      field("Шаг обрешетки", mm(in.ObrStep), "мм");
      field("Снеговая нагрузка, S", X(in.Snow), "кг/м²");
      field("Коэф. надежности для снега, γf", X(in.Yf), "");
    }
    TTable& t = Add(TBlockKind::Table).Table;
    t.Header = {"Величина", "Значение", "Ед. изм."};
    // Only the value column is right-aligned.
    t.NumericColumns = {false, true, false};
    t.Rows = std::move(fields);
  }

  void Scheme() {
    const TRafterInput& in = Run.Input;
    const TBeamResult& beam = Run.Beam;
    TBlock& b = Add(TBlockKind::Scheme);
    TScheme& s = b.Scheme;
    // The drawing takes the raw plan spans and slope, while the labels carry text. The spans along
    // the rafter come rounded from the beam result.
    s.A = in.A.raw();
    s.B = in.B.raw();
    s.Ugol = in.Ugol.raw();
    s.ALabel = "A = " + X(in.A) + " м";
    s.BLabel = "B = " + X(in.B) + " м";
    s.L1Label = "L1 = " + R(beam.L1.x()) + " м";
    s.L2Label = "L2 = " + R(beam.L2.x()) + " м";
    s.AngleLabel = "α = " + X(in.Ugol) + "°";
    s.LoadLabel = "qr = " + R(Run.Loads.qr.x()) + " кг/м, qn = " + R(Run.Loads.qn.x()) + " кг/м на 1 м в плане";
  }

  void Loads() {
    const TRafterInput& in = Run.Input;
    const TLoadSet& l = Run.Loads;
    Section("Нагрузки на стропильную ногу, кг/м на 1 м длины в плане");
    TBlock& b = Add(TBlockKind::Table);
    TTable& t = b.Table;
    t.Header = {"Нагрузка", "Нормативная, кг/м", "Коэффициент", "Расчетная, кг/м"};
    t.NumericColumns = {false, true, true, true};
    // Given loads make a single bold row and no snow notes, so the method ends here.
    if (in.GivenLoads) {
      t.Rows.push_back({"Заданные нагрузки", X(l.qn), "—", X(l.qr)});
      t.BoldRows = {true};
      Text("Заданные нагрузки берутся как есть: без коэффициентов и без деления на cos α.");
      return;
    }
    const std::string f = X(constants::kPermanentLoadFactor);
    t.Rows.push_back({"Собственный вес стропильной ноги", R(l.qnStr.x()), f, R(l.qrStr.x())});
    t.Rows.push_back({"Обрешетка", R(l.qnObr.x()), f, R(l.qrObr.x())});
    t.Rows.push_back({"Покрытие", R(l.qnPokr.x()), f, R(l.qrPokr.x())});
    t.Rows.push_back({"Снег", R(l.qnSnow.x()), "γf = " + X(in.Yf), R(l.qrSnow.x())});
    t.Rows.push_back({"Итого: qn и qr", X(l.qn), "", X(l.qr)});
    // One flag per row; only the totals row is bold.
    t.BoldRows = {false, false, false, false, true};
    // The branches of the snow load, as the run recorded them.
    std::string mu = "Коэффициент формы μ = " + X(l.Mu);
    // The reason in brackets follows the shape the run recorded; ssNotComputed leaves μ with no
    // reason.
    switch (l.SnowShape) {
      case ssNone: mu += " (угол не менее " + X(constants::kSnowNoneFrom) + "°)"; break;
      case ssFull: mu += " (угол не более " + X(constants::kSnowFullUpTo) + "°)"; break;
      case ssFalling:
        mu += " = 1 − (α − " + X(constants::kSnowFullUpTo) + ")/35 (угол от " + X(constants::kSnowFullUpTo) + " до " + X(constants::kSnowNoneFrom) + "°)";
        break;
      case ssNotComputed: break;
    }
    Text(mu + ".");
    const std::string range = X(constants::kSnowIncreaseFrom) + " до " + X(constants::kSnowIncreaseTo) + "°";
    // Whether the increase applies comes from the run's SnowIncreased flag, not from the angle.
    if (l.SnowIncreased)
      Text("Увеличение снеговой нагрузки для уклона от " + range + ": Sр = S × " + X(constants::kSnowIncrease) + " = " +
           X(l.SnowCalc) + " кг/м².");
    else
      Text("Увеличение снеговой нагрузки не применяется (угол вне пределов " + X(constants::kSnowIncreaseFrom) + "–" +
           X(constants::kSnowIncreaseTo) + "°): Sр = S = " + X(l.SnowCalc) + " кг/м².");
  }

  // The calculation as the checker's explanation writes it, line for line.
  void Calculation() {
    Section("Ход расчета");
    // The explanation is read line by line, and blank lines are dropped.
    std::istringstream lines(cli::ExplainText(Result, Separator));
    std::string line;
    bool first = true, skipping = false;
    while (std::getline(lines, line)) {
      if (first) {  // the explanation's own title
        first = false;
        continue;
      }
      if (line.empty()) continue;
      // A stage heading starts with digits followed by ". ". For example, in "3. Name" digits is
      // 1, and the line becomes a subheading. A line made only of digits, or one not starting with
      // a digit, is a body line.
      const std::size_t digits = line.find_first_not_of("0123456789");
      if (digits != 0 && digits != std::string::npos && line.compare(digits, 2, ". ") == 0) {
        // The first stage repeats the input data, the last one the verdicts:
        // the sheet has its own table and result for them.
        skipping = line.compare(0, 3, "1. ") == 0 || line.find(". Выводы") != std::string::npos;
        // The explanation's own stage numbers are dropped and Subheading renumbers the kept
        // stages. Because the first stage is skipped, the text's second stage becomes the first
        // subheading.
        if (!skipping) Subheading(line.substr(digits + 2));
        continue;
      }
      // The body lines of a skipped stage are dropped with it.
      if (skipping) continue;
      int indent = 0;
      // Each leading pair of blanks is one indent step: "    a = 1" becomes "a = 1" at indent 2.
      while (line.compare(0, 2, "  ") == 0) {
        line.erase(0, 2);
        ++indent;
      }
      Formula(line, indent);
    }
  }

  void Reactions() {
    const TBeamResult& beam = Run.Beam;
    const Ext L1 = beam.L1.x(), L2 = beam.L2.x();
    // SupportForces is called once with design values and once with normative values, each with
    // its own support moment.
    const TSupportForces d = SupportForces(beam.qrPerp.x(), L1, L2, beam.M.x());
    const TSupportForces n = SupportForces(beam.qnPerp.x(), L1, L2, beam.Mn.x());
    Section("Опорные реакции R и поперечные силы Q, кг");
    Formula("Крайние опоры: R1 = q⊥·L1/2 − M/L1, R3 = q⊥·L2/2 − M/L2; средняя опора: R2 = q⊥·(L1 + L2)/2 + M/L1 + "
            "M/L2.");
    Formula("Расчетные: q⊥ = qr⊥ = " + X(beam.qrPerp) + " кг/м, M = " + X(beam.M) + " кг·м; нормативные: q⊥ = qn⊥ = " +
            X(beam.qnPerp) + " кг/м, M = Mn = " + X(beam.Mn) + " кг·м; L1 = " + X(beam.L1) + " м, L2 = " +
            X(beam.L2) + " м.");
    TTable& t = Add(TBlockKind::Table).Table;
    t.Header = {"", "R, расч.", "R, норм.", "Q слева, расч.", "Q справа, расч.", "Q слева, норм.",
                "Q справа, норм."};
    t.NumericColumns = {false, true, true, true, true, true, true};
    // Support 1 has shear only on its right and support 3 only on its left, so those cells stay
    // empty.
    t.Rows.push_back({"Опора 1", R(d.R1), R(n.R1), "", R(d.V1), "", R(n.V1)});
    t.Rows.push_back({"Опора 2", R(d.R2), R(n.R2), R(d.V2Left), R(d.V2Right), R(n.V2Left), R(n.V2Right)});
    t.Rows.push_back({"Опора 3", R(d.R3), R(n.R3), R(d.V3), "", R(n.V3), ""});
    // The sum of the reactions stands above the total load q⊥·(L1 + L2), so a reader can compare
    // the two; only the sum row is bold.
    t.Rows.push_back({"R1 + R2 + R3", R(d.R1 + d.R2 + d.R3), R(n.R1 + n.R2 + n.R3), "", "", "", ""});
    t.Rows.push_back({"q⊥·(L1 + L2)", R(beam.qrPerp.x() * (L1 + L2)), R(beam.qnPerp.x() * (L1 + L2)), "", "", "", ""});
    t.BoldRows = {false, false, false, true, false};
  }

  void Diagrams() {
    const TBeamResult& beam = Run.Beam;
    const Ext L1 = beam.L1.x(), L2 = beam.L2.x();
    Section("Эпюры вдоль стропильной ноги (x — от опоры 1)");

    // The design bending moment, sagging positive, drawn on the tension side.
    TBlock& mb = Add(TBlockKind::Diagram);
    TDiagram& m = mb.Diagram;
    m.Title = "Изгибающие моменты, расчетная нагрузка";
    m.Unit = "кг·м";
    m.L1 = static_cast<double>(L1);
    m.L2 = static_cast<double>(L2);
    m.SpanLabels = {"пролет А, L1 = " + R(L1) + " м", "пролет Б, L2 = " + R(L2) + " м"};
    const Ext q = beam.qrPerp.x();
    const TSupportForces f = SupportForces(q, L1, L2, beam.M.x());
    // Span A is sampled from support 1 with R1. Span B is sampled from support 3 with R3 at
    // distance u and placed at x = L1 + L2 − u, so both spans use the same span formula.
    for (int i = 0; i <= kSamplesPerSpan; ++i) {
      const Ext x = L1 * i / kSamplesPerSpan;
      m.X.push_back(static_cast<double>(x));
      m.Y.push_back(static_cast<double>(SpanMoment(q, f.R1, x)));
    }
    for (int i = kSamplesPerSpan - 1; i >= 0; --i) {
      const Ext u = L2 * i / kSamplesPerSpan;  // from support 3
      m.X.push_back(static_cast<double>(L1 + L2 - u));
      m.Y.push_back(static_cast<double>(SpanMoment(q, f.R3, u)));
    }
    // The middle support's moment is marked at −M, on the other side of the axis from sagging
    // values.
    m.Marks.push_back({static_cast<double>(L1), -static_cast<double>(beam.M.x()), "M = " + R(beam.M.x())});
    m.Description.push_back("Над опорой 2 (x = " + R(L1) + " м): M = " + R(beam.M.x()) +
                            " кг·м, растянуты верхние волокна.");
    SpanExtreme(m, "А", q, f.R1, L1, false, L1, L2);
    SpanExtreme(m, "Б", q, f.R3, L2, true, L1, L2);
    // The tick range comes from the smallest and largest sampled values; the curve always has 129
    // points, so neither search runs on an empty range.
    AxisTicks(m, *std::min_element(m.Y.begin(), m.Y.end()), *std::max_element(m.Y.begin(), m.Y.end()), Separator);

    // The normative deflection line from the run's E·I·y(x), downwards positive.
    TBlock& db = Add(TBlockKind::Diagram);
    TDiagram& y = db.Diagram;
    y.Title = "Прогибы, нормативная нагрузка";
    y.Unit = "мм";
    y.L1 = m.L1;
    y.L2 = m.L2;
    y.SpanLabels = m.SpanLabels;
    const Ext I = Run.Section.I.x();
    const Ext qn = beam.qnPerp.x(), Mn = beam.Mn.x();
    // Each span is sampled as for the moments. SpanEIy gets that span's own recorded result, and
    // DeflectionMm turns E·I·y into millimetres with the section's I.
    for (int i = 0; i <= kSamplesPerSpan; ++i) {
      const Ext x = L1 * i / kSamplesPerSpan;
      y.X.push_back(static_cast<double>(x));
      y.Y.push_back(static_cast<double>(-DeflectionMm(SpanEIy(beam.SpanA, qn, Mn, x), I)));
    }
    for (int i = kSamplesPerSpan - 1; i >= 0; --i) {
      const Ext u = L2 * i / kSamplesPerSpan;
      y.X.push_back(static_cast<double>(L1 + L2 - u));
      y.Y.push_back(static_cast<double>(-DeflectionMm(SpanEIy(beam.SpanB, qn, Mn, u), I)));
    }
    SpanDeflection(y, "А", beam.SpanA, false, I, L1, L2);
    SpanDeflection(y, "Б", beam.SpanB, true, I, L1, L2);
    const TSectionResult& s = Run.Section;
    y.HasLimit = true;
    y.Limit = static_cast<double>(s.AllowedDeflection);
    y.LimitLabel = "fдоп = L/200 = " + R(s.AllowedDeflection) + " мм";
    // Any GovSpan other than spanB is described as span A.
    y.Description.push_back("Допустимый прогиб определяющего пролета " + std::string(beam.GovSpan == spanB ? "Б" : "А") +
                            ": " + y.LimitLabel + "; прогиб f = " + R(s.f.x()) + " мм.");
    // The range starts from zero and the allowed deflection, so the limit line falls within the
    // ticks. For example, samples up to 4 mm with a limit of 15 mm give an axis reaching at least
    // 15.
    double low = 0, high = std::max(0.0, y.Limit);
    for (const double v : y.Y) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
    AxisTicks(y, low, high, Separator);
  }

  void SpanExtreme(TDiagram& d, const char* name, Ext q, Ext R0, Ext L, bool fromRight, Ext L1, Ext L2) {
    // SpanMomentExtreme works from the span's own end support. When it reports no point of zero
    // shear inside the span, only a sentence is written and no mark is added.
    const TSpanExtreme e = SpanMomentExtreme(q, R0, L);
    const std::string support = fromRight ? "опоры 3" : "опоры 1";
    if (!e.Inside) {
      d.Description.push_back(std::string("Пролет ") + name + ": поперечная сила не меняет знака внутри пролета.");
      return;
    }
    // For span B the distance from support 3 is converted to x from support 1; the original
    // distance is also given in brackets.
    const Ext at = fromRight ? L1 + L2 - e.X : e.X;
    // The two lines of the label are split at the line break when the mark is painted.
    const std::string label = "M = " + R(e.M) + "\nx = " + R(at) + " м";
    d.Marks.push_back({static_cast<double>(at), static_cast<double>(e.M), label});
    d.Description.push_back(std::string("Пролет ") + name + ": наибольший момент " + R(e.M) + " кг·м при x = " + R(at) +
                            " м" + (fromRight ? " (" + R(e.X) + " м от " + support + ")" : std::string()) + ".");
  }

  void SpanDeflection(TDiagram& d, const char* name, const TSpanResult& span, bool fromRight, Ext I, Ext L1, Ext L2) {
    const std::string support = fromRight ? "опоры 3" : "опоры 1";
    // A recorded zero-slope position of exactly zero is taken to mean the span has no such point
    // inside it.
    if (span.X.raw() == 0) {
      d.Description.push_back(std::string("Пролет ") + name + ": точки нулевого наклона внутри пролета нет.");
      return;
    }
    // The extreme is negated like the curve, so an upward extreme is negative and the text marks
    // it as upward.
    const Ext down = -DeflectionMm(span.EIy.x(), I);
    const Ext at = fromRight ? L1 + L2 - span.X.x() : span.X.x();
    const std::string label = "f = " + R(down) + " мм\nx = " + R(at) + " м";
    d.Marks.push_back({static_cast<double>(at), static_cast<double>(down), label});
    d.Description.push_back(std::string("Пролет ") + name + ": наибольший прогиб " + R(down) + " мм" +
                            (down < 0 ? " (вверх)" : "") + " при x = " + R(at) + " м" +
                            (fromRight ? " (" + R(span.X.x()) + " м от " + support + ")" : std::string()) +
                            ", E·I·y = " + X(span.EIy) + " кг·м³.");
  }

  void Outcome() {
    const TSectionResult& s = Run.Section;
    Section("Результат");
    TBlock& b = Add(TBlockKind::Report);
    // The run's report lines are copied as they are. The sentences that follow take their wording
    // and comparison sign from StrengthOk and DeflectionOk.
    b.Report = Result.Outcome.Report.Lines;
    Text(std::string("Прочность: ") + (s.StrengthOk ? "обеспечена" : "не обеспечена") + " (σ = " + X(s.Sigma) +
         " МПа " + (s.StrengthOk ? "<" : "≥") + " fmd = " + X(s.fmd) + " МПа).");
    Text(std::string("Прогиб: ") + (s.DeflectionOk ? "по прогибам сечение проходит" : "по прогибам сечение не проходит") +
         " (f = " + X(s.f) + " мм " + (s.DeflectionOk ? "<" : "≥") + " fдоп = " + X(s.AllowedDeflection) + " мм).");
  }

  const TCheckResult& Result;
  // Run refers to result.Records, so both references depend on the caller's result.
  const TRunRecords& Run;
  TDecimalSeparator Separator;
  TSheet Sheet;
  // SectionNumber counts sections; SubsectionNumber counts the subheadings of the current section.
  int SectionNumber = 0, SubsectionNumber = 0;
};

}  // namespace

TSheet BuildSheet(const TCheckResult& result, TDecimalSeparator separator, const TSheetHeading& heading) {
  // A fresh builder is made per call, so numbering starts at 1 and the sheet holds only this run's
  // blocks.
  return TSheetBuilder(result, separator).Build(heading);
}

}  // namespace kivanor::sheet
