/*
 * Lays out a TSheet on A4 pages and paints it with QPainter, in units of 0.1 pt. Layout walks the
 * blocks once, keeping a running vertical position. For each page it records closures that hold
 * their own copies of positions, texts and drawing data. TSheetDocument builds this layout when it
 * is constructed, and PaintPage replays one page's closures and adds the footer. WriteSheetPdf
 * scales each page onto a QPdfWriter page. Text is measured during layout with the same DejaVu
 * Sans fonts used for painting, which LoadSheetFonts registers.
 */
#include "sheet/sheet_painter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#ifndef KIVANOR_SHEET_FONT_DIR
#error "KIVANOR_SHEET_FONT_DIR must name the folder of the DejaVu Sans font files"
#endif

namespace kivanor::sheet {

namespace {

// Page geometry in units of 0.1 pt: a 20 mm binding margin on the left.
constexpr double kMm = 28.3465;
// 1 mm is 72/25.4 ≈ 2.835 pt, which is 28.3465 tenths of a point, so the left margin is about 567
// units.
constexpr double kLeft = 20 * kMm, kRight = 10 * kMm, kTop = 10 * kMm, kBottom = 14 * kMm;
constexpr double kContentWidth = kPageWidth - kLeft - kRight;
constexpr double kContentBottom = kPageHeight - kBottom;

// Font asks for this family by name; the files that supply it are registered by LoadSheetFonts.
const char* const kFamily = "DejaVu Sans";

// A text for one line of a page: line breaks and tabs typed into a heading
// field are blanks here.
QString Q(const std::string& text) {
  QString out = QString::fromStdString(text);
  // Characters are replaced one for one, so the text keeps its length; Qt's Other_Control category
  // covers line breaks and tabs.
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return out;
}

// Sizes in points; pixel sizes of 0.1 pt keep text independent of the
// device's resolution.
QFont Font(double points, bool bold = false) {
  QFont font(QString::fromLatin1(kFamily));
  // For example, 7.5 pt becomes a pixel size of 75, since one pixel is 0.1 pt in these page units.
  font.setPixelSize(static_cast<int>(std::lround(points * 10)));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

double LineHeight(const QFont& font) { return font.pixelSize() * 1.22; }

// Breaks a text into lines no wider than `width` at blanks; a word wider than
// a line is broken between characters.
std::vector<QString> Wrap(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  std::vector<QString> lines;
  QString line;
  double lineWidth = 0;
  const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
  // Splitting at single blanks turns runs of blanks into empty words, which are joined back with
  // blanks.
  const QStringList words = text.split(QLatin1Char(' '));
  for (const QString& word : words) {
    double wordWidth = metrics.horizontalAdvance(word);
    // Lines are filled greedily: a word joins the current line when it still fits together with
    // one blank.
    if (!line.isEmpty() && lineWidth + blank + wordWidth <= width) {
      line += QLatin1Char(' ') + word;
      lineWidth += blank + wordWidth;
      continue;
    }
    // A word that does not fit ends the current line before it starts a new one.
    if (!line.isEmpty()) lines.push_back(line);
    line.clear();
    lineWidth = 0;
    if (wordWidth <= width) {
      line = word;
      lineWidth = wordWidth;
      continue;
    }
    // One character at a time: linear in the length of the word.
    for (const QChar c : word) {
      const double w = metrics.horizontalAdvance(c);
      if (!line.isEmpty() && lineWidth + w > width) {
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
      }
      line += c;
      lineWidth += w;
    }
  }
  // An empty text still gives one empty line, so an empty field or table cell takes one line of
  // height.
  if (!line.isEmpty() || lines.empty()) lines.push_back(line);
  return lines;
}

void DrawText(QPainter& p, const QFont& font, double x, double baseline, const QString& text,
              const QColor& colour = Qt::black) {
  // Font and pen are set on every call, so text never inherits the state left by shapes drawn
  // before it.
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPointF(x, baseline), text);
}

double Advance(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }
double Ascent(const QFont& font) { return QFontMetricsF(font).ascent(); }

// Text centred on x with its baseline at y.
void CentredText(QPainter& p, const QFont& font, double x, double y, const QString& text) {
  DrawText(p, font, x - Advance(font, text) / 2, y, text);
}

QPen Pen(double width, Qt::PenStyle style = Qt::SolidLine, const QColor& colour = Qt::black) {
  QPen pen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

void SupportMark(QPainter& p, QPointF at, double size) {
  QPolygonF triangle;
  triangle << at << at + QPointF(-size / 2, size) << at + QPointF(size / 2, size);
  p.setPen(Pen(8));
  p.setBrush(Qt::white);
  p.drawPolygon(triangle);
  p.drawLine(at + QPointF(-size * 0.8, size), at + QPointF(size * 0.8, size));
  for (double x = -size * 0.7; x <= size * 0.7; x += size / 4)
    p.drawLine(at + QPointF(x, size), at + QPointF(x - size / 4, size * 1.3));
}

void Arrow(QPainter& p, QPointF from, QPointF to, double head) {
  p.drawLine(from, to);
  // d is the unit direction and n its normal. The head is `head` long and 0.7 × head wide, and the
  // brush is left at the pen's colour.
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF n(-d.y(), d.x());
  QPolygonF tip;
  tip << to << to - d * head + n * head * 0.35 << to - d * head - n * head * 0.35;
  p.setBrush(p.pen().color());
  p.drawPolygon(tip);
}

// A dimension line between two points with end ticks and the label centred
// on its outer side, along the line.
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& label, const QFont& font, bool labelBelow) {
  p.setPen(Pen(6));
  p.drawLine(a, b);
  const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
  const QPointF d(std::cos(angle), std::sin(angle));
  const QPointF n(-d.y(), d.x());  // to the right of a→b: below for a line going right
  // Each end gets a 45° slash reaching t in each direction, since |d + n| is √2, and a stroke
  // reaching 60 to each side across the line.
  const double t = 45;
  for (const QPointF& e : {a, b}) {
    p.drawLine(e - (d + n) * t / std::sqrt(2.0), e + (d + n) * t / std::sqrt(2.0));
    p.drawLine(e - n * 60, e + n * 60);
  }
  const QPointF mid = (a + b) / 2;
  p.save();
  p.translate(mid);
  // The label is rotated with the line. Below the line its baseline drops by the ascent plus 30;
  // above the line it sits 30 over it.
  p.rotate(angle * 180 / M_PI);
  const double w = Advance(font, label);
  DrawText(p, font, -w / 2, labelBelow ? Ascent(font) + 30 : -30, label);
  p.restore();
}

void PaintScheme(QPainter& p, const TScheme& s, const QRectF& box) {
  const QFont font = Font(7.5);
  const double plan = s.A + s.B;
  const double slope = std::tan(s.Ugol * M_PI / 180);
  const double rise = plan * slope;
  // Only positive spans and slopes from 0 up to 89° are drawn; for anything else the labels are
  // written out in one line of text.
  const bool drawable = s.A > 0 && s.B > 0 && std::isfinite(plan) && s.Ugol >= 0 && s.Ugol < 89 &&
                        std::isfinite(rise);
  if (!drawable) {
    DrawText(p, font, box.left(), box.top() + 200,
             QStringLiteral("Схема не изображается для этих размеров: ") + Q(s.ALabel) + ", " + Q(s.BLabel) + ", " +
                 Q(s.AngleLabel));
    return;
  }
  const QFont loadFont = Font(7.5, true);
  const std::vector<QString> loadLines = Wrap(Q(s.LoadLabel), loadFont, box.width() - 100);
  const double loadHeight = LineHeight(loadFont) * static_cast<double>(loadLines.size());
  const double lift = 250, dimensionLift = lift + 130;
  // The top reserves room for the wrapped load text, the load arrows and the dimension lines above
  // the rafter; the bottom reserves room for the plan dimensions.
  const double marginLeft = 200, marginRight = 200, top = loadHeight + dimensionLift + 170, bottom = 440;
  double scale = (box.width() - marginLeft - marginRight) / plan;
  // The scale fits the plan length into the width and, if the rafter rises, fits the rise into the
  // height left. The drawing is then centred across the box.
  if (rise > 0) scale = std::min(scale, (box.height() - top - bottom) / rise);
  const double ox = box.left() + marginLeft + (box.width() - marginLeft - marginRight - plan * scale) / 2;
  const double oy = box.bottom() - bottom;
  // at maps metres to page units with y pointing up. For example, A = 4, B = 3 and α = 30° give
  // plan 7, rise 7·tan 30° ≈ 4.04, and p2 at (4, 2.31).
  auto at = [&](double x, double y) { return QPointF(ox + x * scale, oy - y * scale); };
  const QPointF p1 = at(0, 0), p2 = at(s.A, s.A * slope), p3 = at(plan, rise);

  // Load: vertical arrows onto the rafter, their tails joined by a line.
  const QColor blue(0, 70, 160);
  p.setPen(Pen(6, Qt::SolidLine, blue));
  // There is one interval per 200 units of horizontal run, with at least four intervals. i runs up
  // to `arrows`, so there is one more arrow than intervals, each tip stopping 25 above the rafter.
  const int arrows = std::max(4, static_cast<int>((p3.x() - p1.x()) / 200));
  for (int i = 0; i <= arrows; ++i) {
    const QPointF onRafter = p1 + (p3 - p1) * (static_cast<double>(i) / arrows);
    Arrow(p, onRafter - QPointF(0, lift), onRafter - QPointF(0, 25), 70);
  }
  p.drawLine(p1 - QPointF(0, lift), p3 - QPointF(0, lift));
  double y = box.top() + Ascent(loadFont);
  for (const QString& line : loadLines) {
    DrawText(p, loadFont, box.left() + 50, y, line, blue);
    y += LineHeight(loadFont);
  }

  // The rafter and its supports.
  p.setPen(Pen(30));
  p.drawLine(p1, p2);
  p.drawLine(p2, p3);
  for (const QPointF& point : {p1, p2, p3}) SupportMark(p, point, 110);
  DrawText(p, font, p1.x() - 170, p1.y() + 100, QStringLiteral("1"));
  DrawText(p, font, p2.x() + 110, p2.y() + 160, QStringLiteral("2"));
  DrawText(p, font, p3.x() + 110, p3.y() + 100, QStringLiteral("3"));

  // Lengths along the rafter, above the load.
  const QPointF up(0, -dimensionLift);
  p.setPen(Pen(4, Qt::DashLine, Qt::gray));
  // Dashed extension lines lead from the load line at each support up to the dimension lines.
  for (const QPointF& point : {p1, p2, p3}) p.drawLine(point - QPointF(0, lift), point + up - QPointF(0, 60));
  Dimension(p, p1 + up, p2 + up, QString(), font, false);
  Dimension(p, p2 + up, p3 + up, QString(), font, false);
  // Written level, above and left of the middle of each line, where the line
  // (rising to the right) leaves room; level text also reads back from the PDF.
  for (const auto& [a, b, label] : {std::tuple(p1, p2, s.L1Label), std::tuple(p2, p3, s.L2Label)}) {
    const QPointF mid = (a + b) / 2 + up;
    const QString text = Q(label);
    DrawText(p, font, mid.x() - 40 - Advance(font, text), mid.y() - 50, text);
  }

  // Spans in plan, below everything.
  const double planY = oy + 270;
  p.setPen(Pen(4, Qt::DashLine, Qt::gray));
  for (const QPointF& point : {p1, p2, p3}) p.drawLine(QPointF(point.x(), point.y() + 160), QPointF(point.x(), planY + 60));
  Dimension(p, QPointF(p1.x(), planY), QPointF(p2.x(), planY), Q(s.ALabel), font, true);
  Dimension(p, QPointF(p2.x(), planY), QPointF(p3.x(), planY), Q(s.BLabel), font, true);

  // The slope: a horizontal from support 1 and an arc up to the rafter.
  p.setPen(Pen(6));
  p.drawLine(p1, p1 + QPointF(520, 0));
  const double r = 420;
  p.setBrush(Qt::NoBrush);
  // drawArc takes angles in sixteenths of a degree, counter-clockwise from the horizontal: 30° is
  // 480, which reaches the rafter as it rises to the right.
  p.drawArc(QRectF(p1.x() - r, p1.y() - r, 2 * r, 2 * r), 0, static_cast<int>(std::lround(s.Ugol * 16)));
  DrawText(p, Font(7.5, true), p1.x() + 130, p1.y() + 200, Q(s.AngleLabel));
}

void PaintDiagram(QPainter& p, const TDiagram& d, const QRectF& box) {
  const QFont title = Font(8.5, true), font = Font(7), markFont = Font(7, true);
  DrawText(p, title, box.left(), box.top() + Ascent(title), Q(d.Title) + ", " + Q(d.Unit));
  const double length = d.L1 + d.L2;
  // A diagram with non-positive spans, or with fewer than two ticks (as AxisTicks leaves for
  // non-finite values), gets only its title and a note.
  if (!(d.L1 > 0 && d.L2 > 0 && std::isfinite(length)) || d.Ticks.size() < 2) {
    DrawText(p, font, box.left(), box.top() + 300, QStringLiteral("Эпюра не изображается для этих размеров."));
    return;
  }
  // The plot leaves 520 on the left for the value axis and its labels, 330 above for the title,
  // and 430 below for the supports and span labels.
  const QRectF plot(box.left() + 520, box.top() + 330, box.width() - 520 - 150, box.height() - 330 - 430);
  const double low = d.Ticks.front(), high = d.Ticks.back();
  // Values map downwards from the first tick at the top, so the first and last ticks bound the
  // plot. For example, ticks −150..100 over a plot 700 high give 2.8 units per value unit.
  const double sx = plot.width() / length, sy = plot.height() / (high - low);
  auto at = [&](double x, double v) { return QPointF(plot.left() + x * sx, plot.top() + (v - low) * sy); };

  // Value axis with its ticks; positive values downwards.
  p.setPen(Pen(5));
  const double axisX = plot.left() - 100;
  p.drawLine(QPointF(axisX, plot.top()), QPointF(axisX, plot.bottom()));
  for (std::size_t i = 0; i < d.Ticks.size(); ++i) {
    const QPointF t = at(0, d.Ticks[i]);
    p.setPen(Pen(5));
    p.drawLine(QPointF(axisX - 40, t.y()), QPointF(axisX, t.y()));
    p.setPen(Pen(2, Qt::DotLine, QColor(150, 150, 150)));
    p.drawLine(QPointF(plot.left(), t.y()), QPointF(plot.right(), t.y()));
    const QString label = Q(d.TickLabels[i]);
    // Tick labels are right-aligned against the axis, with the baseline lowered by ascent/2.5 so
    // they sit about centred on the tick.
    DrawText(p, font, axisX - 60 - Advance(font, label), t.y() + Ascent(font) / 2.5, label);
  }
  DrawText(p, font, axisX - 60 - Advance(font, Q(d.Unit)), plot.top() - 100, Q(d.Unit));

  // The curve, filled between it and the axis of the rafter.
  QPolygonF curve;
  // The polygon starts and ends on the axis at both ends of the rafter, so filling it shades the
  // area between the curve and the axis. The outline then leaves out those two closing points.
  curve << at(0, 0);
  for (std::size_t i = 0; i < d.X.size(); ++i) curve << at(d.X[i], d.Y[i]);
  curve << at(length, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(205, 222, 245));
  p.drawPolygon(curve);
  p.setPen(Pen(12, Qt::SolidLine, QColor(0, 70, 160)));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(curve.mid(1, curve.size() - 2));

  // The rafter's axis with the three supports and the spans.
  p.setPen(Pen(14));
  p.drawLine(at(0, 0), at(length, 0));
  const double xs[3] = {0, d.L1, length};
  const char* names[3] = {"1", "2", "3"};
  for (int i = 0; i < 3; ++i) {
    p.setPen(Pen(5, Qt::DashLine, Qt::gray));
    p.drawLine(QPointF(at(xs[i], 0).x(), plot.top()), QPointF(at(xs[i], 0).x(), plot.bottom() + 60));
    SupportMark(p, QPointF(at(xs[i], 0).x(), plot.bottom() + 60), 90);
    // Support 3's number goes to the left of its mark so it stays inside the plot; the others go
    // to the right.
    CentredText(p, font, at(xs[i], 0).x() + (i == 2 ? -110 : 110), plot.bottom() + 60 + Ascent(font) + 40,
                QString::fromLatin1(names[i]));
  }
  const double spanY = plot.bottom() + 60 + 90 + Ascent(font) + 120;
  // Each span's label centred under it, kept inside the box and clear of the other.
  if (d.SpanLabels.size() == 2) {
    const QString a = Q(d.SpanLabels[0]), b = Q(d.SpanLabels[1]);
    const double wa = Advance(font, a), wb = Advance(font, b);
    double xa = std::max(box.left(), at(d.L1 / 2, 0).x() - wa / 2);
    double xb = std::min(box.right() - wb, at(d.L1 + d.L2 / 2, 0).x() - wb / 2);
    // When the two centred labels come within 80 of each other, each is set 40 from the middle
    // support on its own side, still kept inside the box.
    if (xa + wa + 80 > xb) {  // too close: push them apart around the middle support
      const double middle = at(d.L1, 0).x();
      xa = std::max(box.left(), middle - 40 - wa);
      xb = std::min(box.right() - wb, middle + 40);
    }
    DrawText(p, font, xa, spanY, a);
    DrawText(p, font, xb, spanY, b);
  }

  if (d.HasLimit && std::isfinite(d.Limit)) {
    // The limit line runs across the whole length at the limit's value, with its label
    // right-aligned above the line's end.
    const QPointF a = at(0, d.Limit), b = at(length, d.Limit);
    p.setPen(Pen(8, Qt::DashLine, QColor(200, 0, 0)));
    p.drawLine(a, b);
    const QString label = Q(d.LimitLabel);
    DrawText(p, markFont, b.x() - Advance(markFont, label), b.y() - 40, label, QColor(200, 0, 0));
  }

  // Each extreme is labelled on the other side of the rafter's axis, where
  // the curve leaves room, and joined to its point by a thin leader.
  for (const TMark& m : d.Marks) {
    const QPointF point = at(m.X, m.Y);
    QStringList lines;  // a label's lines are separated by line breaks
    for (const QString& line : QString::fromStdString(m.Label).split(QLatin1Char('\n')))
      lines.push_back(Q(line.toStdString()));
    double w = 0;
    for (const QString& line : lines) w = std::max(w, Advance(markFont, line));
    const double lh = LineHeight(markFont), h = lh * lines.size();
    // The label is kept right of the plot's left edge and inside the box on the right.
    const double x = std::clamp(point.x() - w / 2, plot.left(), box.right() - w);
    const double axis = at(0, 0).y();
    const bool above = m.Y > 0;  // the point lies below the axis
    const double top = above ? axis - 70 - h : axis + 70;
    p.setPen(Pen(4, Qt::SolidLine, QColor(90, 90, 90)));
    // The leader runs from the point to the near edge of the label, stopping 10 short of it.
    p.drawLine(point, QPointF(point.x(), above ? top + h + 10 : top - 10));
    p.setPen(Pen(6));
    p.setBrush(Qt::black);
    p.drawEllipse(point, 22, 22);
    // A mostly opaque white ground keeps the label readable over grid lines and the curve.
    p.fillRect(QRectF(x - 20, top, w + 40, h), QColor(255, 255, 255, 215));
    for (int i = 0; i < lines.size(); ++i)
      DrawText(p, markFont, x, top + lh * i + Ascent(markFont) + (lh - markFont.pixelSize()) / 2, lines[i]);
  }
}

}  // namespace

// The layout being built. Pages holds, for each page, the paint closures in drawing order,
// starting with one empty page. Y is the top of the free space on the last page.
struct TLayout {
  using TPaint = std::function<void(QPainter&)>;
  std::vector<std::vector<TPaint>> Pages{1};
  double Y = kTop;

  void NewPage() {
    Pages.emplace_back();
    Y = kTop;
  }
  // Room for `height` on this page, or a new page.
  void Need(double height) {
    // A new page is started only when something is already on this page. An item taller than a
    // page therefore goes at the top of a fresh page and stays there, instead of moving on
    // forever.
    if (Y + height > kContentBottom && Y > kTop) NewPage();
  }
  void Add(TPaint paint) { Pages.back().push_back(std::move(paint)); }
};

namespace {

// Fixed box heights of a scheme and a diagram, in page units.
constexpr double kSchemeHeight = 1450, kDiagramHeight = 1400;

void LayoutLines(TLayout& l, const std::vector<QString>& lines, const QFont& font, double x, double hanging,
                 const QColor& colour = Qt::black) {
  const double h = LineHeight(font);
  bool first = true;
  for (const QString& line : lines) {
    // Each line asks for room on its own, so a paragraph may run onto the next page. Lines after
    // the first are moved right by `hanging`.
    l.Need(h);
    const double baseline = l.Y + Ascent(font) + (h - font.pixelSize()) / 2;
    const double lx = first ? x : x + hanging;
    // The closure captures font, text, position and colour by value, because it runs only when the
    // page is painted.
    l.Add([=](QPainter& p) { DrawText(p, font, lx, baseline, line, colour); });
    l.Y += h;
    first = false;
  }
}

void LayoutTable(TLayout& l, const TTable& t, double left = kLeft, double width = kContentWidth) {
  const QFont font = Font(7.5), bold = Font(7.5, true);
  const double pad = 45, padY = 10;
  const std::size_t columns = t.Header.size();
  std::vector<double> widths(columns, 0);
  // Columns after the first are as wide as their widest text in the bold font plus padding, so
  // bold rows fit too, capped at 22% of the width.
  for (std::size_t c = 1; c < columns; ++c) {
    widths[c] = Advance(bold, Q(t.Header[c])) + 2 * pad;
    for (const auto& row : t.Rows)
      if (c < row.size()) widths[c] = std::max(widths[c], Advance(bold, Q(row[c])) + 2 * pad);
    widths[c] = std::min(widths[c], width * 0.22);
  }
  double rest = width;
  for (std::size_t c = 1; c < columns; ++c) rest -= widths[c];
  widths[0] = std::max(rest, width * 0.3);
  // The first column takes the rest, but if that would be under 30% of the width all columns are
  // made equal. For example, with width 5000 and three other columns of 900, the first gets 2300.
  // With four others at the 1100 cap, the rest is 600, so all five get 1000.
  if (rest < width * 0.3) std::fill(widths.begin(), widths.end(), width / columns);

  auto row = [&](const std::vector<std::string>& cells, bool isHeader, bool isBold) {
    const QFont& f = isHeader || isBold ? bold : font;
    std::vector<std::vector<QString>> wrapped(columns);
    std::size_t lines = 1;
    for (std::size_t c = 0; c < columns; ++c) {
      wrapped[c] = Wrap(c < cells.size() ? Q(cells[c]) : QString(), f, widths[c] - 2 * pad);
      lines = std::max(lines, wrapped[c].size());
    }
    // A row is as tall as its tallest wrapped cell plus padding. Each row asks for room whole, so
    // rows are never split but a table can run over pages.
    const double h = LineHeight(f) * lines + 2 * padY;
    l.Need(h);
    const double top = l.Y;
    // Widths and alignment flags are copied for the closure, which runs after LayoutTable has
    // returned.
    const std::vector<double> w = widths;
    const std::vector<bool> numeric = t.NumericColumns;
    l.Add([=](QPainter& p) {
      double x = left;
      if (isHeader) p.fillRect(QRectF(left, top, width, h), QColor(232, 232, 232));
      for (std::size_t c = 0; c < columns; ++c) {
        double y = top + padY;
        for (const QString& line : wrapped[c]) {
          // Numeric columns are right-aligned everywhere except in the header.
          const bool right = !isHeader && c < numeric.size() && numeric[c];
          const double tx = right ? x + w[c] - pad - Advance(f, line) : x + pad;
          DrawText(p, f, tx, y + Ascent(f) + (LineHeight(f) - f.pixelSize()) / 2, line);
          y += LineHeight(f);
        }
        x += w[c];
      }
      p.setPen(Pen(5));
      p.setBrush(Qt::NoBrush);
      x = left;
      for (std::size_t c = 0; c < columns; ++c) {
        p.drawRect(QRectF(x, top, w[c], h));
        x += w[c];
      }
    });
    l.Y += h;
  };
  row(t.Header, true, false);
  for (std::size_t i = 0; i < t.Rows.size(); ++i) row(t.Rows[i], false, i < t.BoldRows.size() && t.BoldRows[i]);
  l.Y += 80;
}

// The height that must follow a section heading on the same page.
double FirstHeight(const TBlock& b) {
  switch (b.Kind) {
    case TBlockKind::Scheme: return kSchemeHeight;
    case TBlockKind::Diagram: return kDiagramHeight;
    case TBlockKind::Table: return 600;
    default: return 350;
  }
}

TLayout Layout(const TSheet& sheet) {
  TLayout l;
  // Heading.
  {
    const QFont title = Font(15, true), font = Font(9);
    LayoutLines(l, Wrap(Q(sheet.Title), title, kContentWidth), title, kLeft, 0);
    l.Y += 40;
    auto field = [&](const char* label, const std::string& value) {
      // Empty heading fields are left out.
      if (value.empty()) return;
      LayoutLines(l, Wrap(QString::fromUtf8(label) + Q(value), font, kContentWidth), font, kLeft, 0);
    };
    field("Проект: ", sheet.Project);
    field("Элемент: ", sheet.Element);
    field("Расчет выполнил: ", sheet.Designer);
    // This line has an empty label and a value that is never empty, so it is always printed.
    field("", "Дата: " + sheet.Date + ".   Программа " + sheet.Program + ".");
    l.Y -= 20;
    // The rule under the heading sits 20 below the last heading line.
    const double y = l.Y + 40;
    l.Add([=](QPainter& p) {
      p.setPen(Pen(10));
      p.drawLine(QPointF(kLeft, y), QPointF(kLeft + kContentWidth, y));
    });
    l.Y += 80;
  }
  for (std::size_t i = 0; i < sheet.Blocks.size(); ++i) {
    const TBlock& b = sheet.Blocks[i];
    switch (b.Kind) {
      case TBlockKind::Section: {
        const QFont font = Font(10.5, true);
        l.Y += 60;
        // A section heading asks for room for itself plus FirstHeight's estimate for the next
        // block, so it is not left alone at the foot of a page.
        const double next = i + 1 < sheet.Blocks.size() ? FirstHeight(sheet.Blocks[i + 1]) : 0;
        l.Need(LineHeight(font) + next);
        LayoutLines(l, Wrap(Q(b.Text), font, kContentWidth), font, kLeft, 0);
        l.Y += 30;
        break;
      }
      case TBlockKind::Subheading: {
        const QFont font = Font(8, true);
        l.Y += 25;
        // A subheading needs room for itself and two more lines.
        l.Need(LineHeight(font) * 3);
        LayoutLines(l, Wrap(Q(b.Text), font, kContentWidth), font, kLeft, 0);
        break;
      }
      case TBlockKind::Text: {
        const QFont font = Font(8.5);
        LayoutLines(l, Wrap(Q(b.Text), font, kContentWidth), font, kLeft, 0);
        l.Y += 30;
        break;
      }
      case TBlockKind::Formula: {
        const QFont font = Font(6.5);
        // Each indent step moves a formula 160 to the right. The wrap width leaves out the 250
        // hanging indent, so first lines stop 250 short of the right edge and continuation lines
        // reach it.
        const double x = kLeft + 100 + b.Indent * 160;
        LayoutLines(l, Wrap(Q(b.Text), font, kLeft + kContentWidth - x - 250), font, x, 250);
        break;
      }
      case TBlockKind::Table: {
        // A table followed by the scheme: the table on the left, the scheme beside it.
        if (i + 1 < sheet.Blocks.size() && sheet.Blocks[i + 1].Kind == TBlockKind::Scheme) {
          const double tableWidth = kContentWidth * 0.46;
          // Room is asked for the taller of the scheme and an estimate of 125 per table row,
          // header included.
          const double height = std::max(kSchemeHeight, (b.Table.Rows.size() + 1) * 125.0);
          l.Need(height);
          // The page and top where the table starts are kept, since the table may run onto further
          // pages.
          const std::size_t page = l.Pages.size() - 1;
          const double top = l.Y;
          LayoutTable(l, b.Table, kLeft, tableWidth);
          // The scheme box is at least as tall as the table as laid out, plus 360.
          const double schemeHeight = std::max(kSchemeHeight, l.Y - 80 - top) + 360;
          const QRectF box(kLeft + tableWidth + 150, top, kContentWidth - tableWidth - 150, schemeHeight);
          const TScheme scheme = sheet.Blocks[i + 1].Scheme;
          // The scheme goes onto the page where the table began, beside it at the same top.
          l.Pages[page].push_back([=](QPainter& p) { PaintScheme(p, scheme, box); });
          // Y is moved below the scheme only when the table stayed on that page; the next line
          // consumes the scheme block.
          if (l.Pages.size() - 1 == page) l.Y = std::max(l.Y, top + schemeHeight + 80);
          ++i;
          break;
        }
        LayoutTable(l, b.Table);
        break;
      }
      case TBlockKind::Scheme: {
        l.Need(kSchemeHeight);
        const QRectF box(kLeft, l.Y, kContentWidth, kSchemeHeight);
        const TScheme scheme = b.Scheme;
        l.Add([=](QPainter& p) { PaintScheme(p, scheme, box); });
        l.Y += kSchemeHeight;
        break;
      }
      case TBlockKind::Diagram: {
        // Two diagrams in a row share it, side by side.
        const bool pair = i + 1 < sheet.Blocks.size() && sheet.Blocks[i + 1].Kind == TBlockKind::Diagram;
        // A pair shares one row in two boxes, each half the width less the gap, both at the same
        // Y; the second block is consumed.
        const double gap = 150, width = pair ? (kContentWidth - gap) / 2 : kContentWidth;
        l.Need(kDiagramHeight);
        for (std::size_t k = 0; k < (pair ? 2u : 1u); ++k) {
          const QRectF box(kLeft + k * (width + gap), l.Y, width, kDiagramHeight);
          const TDiagram diagram = sheet.Blocks[i + k].Diagram;
          l.Add([=](QPainter& p) { PaintDiagram(p, diagram, box); });
        }
        if (pair) ++i;
        l.Y += kDiagramHeight + 60;
        break;
      }
      case TBlockKind::Report: {
        for (const TReportLine& line : b.Report) {
          const QFont font = Font(8.5, line.Bold);
          const QColor colour = line.Colour == clRed ? QColor(255, 0, 0)
                                : line.Colour == clGreen ? QColor(0, 128, 0)
                                                         : QColor(Qt::black);
          // An empty report line adds only half a line of space.
          if (line.Text.empty()) {
            l.Y += LineHeight(font) / 2;
            continue;
          }
          LayoutLines(l, Wrap(Q(line.Text), font, kContentWidth), font, kLeft, 0, colour);
        }
        l.Y += 60;
        break;
      }
    }
  }
  return l;
}

}  // namespace

bool LoadSheetFonts(QString* error) {
  static bool loaded = false;
  // The flag is set only after both files have been added, so a failed load is tried again on the
  // next call.
  if (loaded) return true;
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    // The folder comes from KIVANOR_SHEET_FONT_DIR at build time.
    const QString path = QStringLiteral(KIVANOR_SHEET_FONT_DIR "/") + QString::fromLatin1(name);
    if (QFontDatabase::addApplicationFont(path) < 0) {
      if (error) *error = QStringLiteral("cannot load the font file ") + path;
      return false;
    }
  }
  loaded = true;
  return true;
}

// The layout is built from sheet_, the moved-in member, not from the moved-from parameter. Its
// closures hold their own copies, so moving the document keeps them valid.
TSheetDocument::TSheetDocument(TSheet sheet)
    : sheet_(std::move(sheet)), layout_(std::make_unique<TLayout>(Layout(sheet_))) {}
TSheetDocument::~TSheetDocument() = default;
TSheetDocument::TSheetDocument(TSheetDocument&&) noexcept = default;
TSheetDocument& TSheetDocument::operator=(TSheetDocument&&) noexcept = default;

int TSheetDocument::PageCount() const { return static_cast<int>(layout_->Pages.size()); }

void TSheetDocument::PaintPage(QPainter& painter, int page) const {
  // Pages out of range are ignored, and save and restore leave the caller's painter state as it
  // was.
  if (page < 0 || page >= PageCount()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const auto& paint : layout_->Pages[static_cast<std::size_t>(page)]) paint(painter);
  // The footer: the element on the left, the sheet number on the right.
  const QFont font = Font(8);
  const double y = kPageHeight - kBottom + 300;
  painter.setPen(Pen(5));
  painter.drawLine(QPointF(kLeft, y - 150), QPointF(kLeft + kContentWidth, y - 150));
  // The footer's left text is the title, followed by the element after a dash when there is one.
  // Only its first wrapped line is drawn, with an ellipsis when more was cut off, so it stays
  // clear of the page number.
  const QString left = Q(sheet_.Element.empty() ? sheet_.Title : sheet_.Title + " — " + sheet_.Element);
  const QString number = Q(PageLabel(page + 1, PageCount()));
  const double numberWidth = Advance(font, number);
  const std::vector<QString> lefts = Wrap(left, font, kContentWidth - numberWidth - 200);
  DrawText(painter, font, kLeft, y, lefts.front() + (lefts.size() > 1 ? QStringLiteral("…") : QString()));
  DrawText(painter, font, kLeft + kContentWidth - numberWidth, y, number);
  painter.restore();
}

void TSheetDocument::PaintPage(QPainter& painter, int page, const QRectF& target) const {
  // One uniform scale fits the whole page into the target, centred, so the page keeps its
  // proportions on a white ground.
  const double scale = std::min(target.width() / kPageWidth, target.height() / kPageHeight);
  painter.save();
  painter.translate(target.center().x() - kPageWidth * scale / 2, target.center().y() - kPageHeight * scale / 2);
  painter.scale(scale, scale);
  painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
  PaintPage(painter, page);
  painter.restore();
}

// Paints every page through a QPdfWriter at 1200 dpi with zero margins, then checks the file for
// errors after flush and after close. Any failure returns false, with the reason in *error when
// error is given.
bool WriteSheetPdf(const TSheetDocument& document, const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = file.errorString();
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    writer.setCreator(QString::fromStdString(document.Sheet().Program));
    writer.setTitle(QString::fromStdString(document.Sheet().Title));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = QStringLiteral("cannot start the PDF");
      return false;
    }
    // The page rectangle is in the writer's device pixels; PaintPage scales the page from 0.1 pt
    // units onto it.
    const QRectF page(0, 0, writer.width(), writer.height());
    for (int i = 0; i < document.PageCount(); ++i) {
      // Every page but the first needs a newPage call first.
      if (i > 0) writer.newPage();
      document.PaintPage(painter, i, page);
    }
    painter.end();
  }
  file.flush();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace kivanor::sheet
