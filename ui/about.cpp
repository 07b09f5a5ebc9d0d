#include "ui/about.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>

#include "form/form.h"
#include "ui/Kivanor.h"
#include "ui/look.h"

namespace kivanor {

TFAbout* FAbout = nullptr;

namespace {

using form::kMakerEmail;
using form::kMakerWebText;
using form::kMakerWebUrl;

// The memo's text: the lines of the shared description, one per line.
QString AboutText() {
  QStringList lines;
  for (const char* line : form::kAboutLines) lines.append(QString::fromUtf8(line));
  return lines.join(u'\n');
}

// The text keeps a few pixels off the box's frame.
constexpr int kMemoMargin = 3;

QString EmailLine() { return QStringLiteral("E-mail: ") + QLatin1String(kMakerEmail); }

}  // namespace

TFAbout::TFAbout(QWidget* parent) : QDialog(parent, FixedWindowFlags(Qt::Dialog)) {
  // Laid out for 96 dpi and scaled to the screen's text size when created.
  // The screen's text-size setting; the application itself works at 96 dpi
  // (TKivanorApplication).
  const QScreen* shownOn = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const qreal scale = shownOn ? shownOn->logicalDotsPerInchY() / 96.0 : 1.0;
  auto s = [scale](int v) { return qRound(v * scale); };
  auto place = [&](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(s(left), s(top), s(width), s(height));
  };

  setWindowTitle(QStringLiteral("О программе"));
  setFixedSize(s(556), s(288));
  std::vector<TTextRoom> rooms = {
      {EmailLine(), s(161)}, {QLatin1String(kMakerWebText), s(135)}, {QString::fromUtf8(form::kCloseButton.Text), s(75 - 12)}};
  // Each memo line on one line of the box: its width less frame, margins and
  // the cursor.
  for (const QString& line : AboutText().split(u'\n'))
    rooms.push_back({line, s(537) - 2 * (1 + kMemoMargin) - 2});
  setFont(FittingFont(rooms, s(11)));

  Image1 = new QLabel(this);
  place(Image1, 8, 8, 120, 120);
  Image1->setPixmap(Picture(QStringLiteral(":/logo.argb"), QSize(120, 120), QSize(s(120), s(120))));

  Memo1 = new QPlainTextEdit(this);
  place(Memo1, 8, 136, 537, 113);
  Memo1->setPlainText(AboutText());
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setTabChangesFocus(true);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Qt's wide default margin would wrap the longest line and push the last
  // one out of the box, which has no scroll bars; the font is chosen so that
  // every line fits within this narrower one.
  Memo1->document()->setDocumentMargin(kMemoMargin);

  Label1 = new QLabel(EmailLine(), this);
  Label1->setTextFormat(Qt::PlainText);
  place(Label1, 8, 256, 161, 13);

  Label4 = new QLabel(QLatin1String(kMakerWebText), this);
  Label4->setTextFormat(Qt::PlainText);
  place(Label4, 194, 256, 135, 13);
  QFont underlined = font();
  underlined.setUnderline(true);
  Label4->setFont(underlined);
  QPalette blue = Label4->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Label4->setPalette(blue);
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->installEventFilter(this);

  Button1 = new TPushButton(QString::fromUtf8(form::kCloseButton.Text), this);
  place(Button1, 472, 256, 75, 25);
  // Neither the default nor the cancel button: Enter in the text does
  // nothing; Enter on the focused button clicks it (TPushButton).
  Button1->setAutoDefault(false);
  Button1->setDefault(false);
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));

  for (auto [widget, name] : {std::pair<QWidget*, const char*>{Image1, "Image1"}, {Memo1, "Memo1"},
                               {Button1, "Button1"}, {Label1, "Label1"}, {Label4, "Label4"}})
    widget->setObjectName(QLatin1String(name));
  setTabOrder(Memo1, Button1);
  Memo1->setFocus();
  CentreOnScreen(this);  // later showings keep wherever the user left it
}

TFAbout::~TFAbout() {
  if (FAbout == this) FAbout = nullptr;
}

void TFAbout::Button1Click() { reject(); }

void TFAbout::Label4Click() { QDesktopServices::openUrl(QUrl(QLatin1String(kMakerWebUrl))); }

void TFAbout::keyPressEvent(QKeyEvent* event) {
  // There is no cancel button: Escape leaves the window open.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label4 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      Label4->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    Guarded([this] { Label4Click(); })();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kivanor
