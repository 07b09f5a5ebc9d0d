#include "ui/look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kivanor {

namespace {

// Faces of about the width of "MS Sans Serif", narrowest metrics first; the
// wide DejaVu Sans is the last resort.
const char* const kSansFaces[] = {
    "Liberation Sans", "Arial", "Arimo", "Nimbus Sans", "Helvetica", "FreeSans",
    "Noto Sans", "Cantarell", "DejaVu Sans",
};

QFont FontOf(const QString& family, int pixelSize) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// How many pixels the worst text is too wide by; zero or less when all fit.
int Overflow(const QFont& font, const std::vector<TTextRoom>& texts) {
  const QFontMetrics metrics(font);
  int worst = -1;
  for (const TTextRoom& t : texts) worst = std::max(worst, metrics.horizontalAdvance(t.Text) - t.Room);
  return worst;
}

}  // namespace

QFont FittingFont(const std::vector<TTextRoom>& texts, int pixelSize) {
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(QStringLiteral("MS Sans Serif"))) return FontOf("MS Sans Serif", pixelSize);

  QStringList candidates;
  for (const char* face : kSansFaces)
    if (installed.contains(QLatin1String(face))) candidates << QLatin1String(face);
  candidates << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();

  for (const QString& family : candidates)
    if (Overflow(FontOf(family, pixelSize), texts) <= 0) return FontOf(family, pixelSize);

  // Nothing fits at full size: take the narrowest face and shrink it.
  const QString narrowest = *std::min_element(
      candidates.begin(), candidates.end(), [&](const QString& a, const QString& b) {
        return Overflow(FontOf(a, pixelSize), texts) < Overflow(FontOf(b, pixelSize), texts);
      });
  int size = pixelSize;
  while (size > 9 && Overflow(FontOf(narrowest, size), texts) > 0) --size;
  return FontOf(narrowest, size);
}

QPixmap Picture(const QString& resource, QSize size) {
  const QResource raw(resource);
  QImage image(raw.data(), size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
  if (raw.compressionAlgorithm() != QResource::NoCompression || raw.size() != image.sizeInBytes())
    return QPixmap();
  return QPixmap::fromImage(image);
}

QPixmap Picture(const QString& resource, QSize size, QSize shown) {
  const QPixmap picture = Picture(resource, size);
  if (size == shown || picture.isNull()) return picture;
  return picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon ApplicationIcon() { return QIcon(Picture(QStringLiteral(":/kivanor.argb"), QSize(32, 32))); }

namespace {

QMargins KnownFrame(const QWidget* window) {
  if (window->isVisible() && window->windowHandle()) return window->windowHandle()->frameMargins();
  return {};
}

// The frame of `window` as far as it is known: its own, else that of another
// visible top-level window of the program (the same window manager draws
// both alike).
QMargins FrameOf(const QWidget* window) {
  QMargins frame = KnownFrame(window);
  if (!frame.isNull()) return frame;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window) continue;
    frame = KnownFrame(other);
    if (!frame.isNull()) return frame;
  }
  return {};
}

void MoveToCentre(QWidget* window, const QMargins& frame) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = window->size().grownBy(frame);
  // move() places the frame's top left corner.
  window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// Centres a window again once, at its first paint, when the window manager
// has given it a frame that was not known when it was placed.
class TCentreWhenFramed : public QObject {
 public:
  TCentreWhenFramed(QWidget* window, const QMargins& assumed) : QObject(window), Assumed(assumed) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* window = static_cast<QWidget*>(watched);
    const QMargins frame = KnownFrame(window);
    watched->removeEventFilter(this);
    deleteLater();
    if (frame != Assumed && !window->testAttribute(Qt::WA_WState_Hidden)) MoveToCentre(window, frame);
    return false;
  }

 private:
  QMargins Assumed;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QMargins frame = FrameOf(window);
  MoveToCentre(window, frame);
  if (!window->isVisible()) window->installEventFilter(new TCentreWhenFramed(window, frame));
}

void TPushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

Qt::WindowFlags FixedWindowFlags(Qt::WindowType type) {
  return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void TGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.adjusted(1, 1, 0, 0));

  const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace kivanor
