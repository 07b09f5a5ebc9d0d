/*
 * Builds a fixed-size modal box by hand instead of with a layout. The text is first measured in an
 * off-screen document that wraps exactly as the text box does. The text box, the optional icon,
 * the button and the window size are then placed from that measure and from the screen's free
 * area. The text height is capped so that the box fits the screen, and only then does a vertical
 * scroll bar appear.
 */
#include "ui/message_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "ui/Kivanor.h"
#include "ui/look.h"

namespace kivanor {

namespace {

// One margin serves as the outer border, the gap between the icon and the text, and the gap
// between the text and the button, so the chrome below is three margins plus the button.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// Room the window manager's frame and title bar take on the screen; a box
// taller than the screen less this scrolls.
constexpr int kFrameAllowance = 48;

// The width and height the text takes when wrapped at `maxWidth`.
QSize TextExtent(const QString& text, const QFont& font, int maxWidth) {
  // Zero document margin and the same wrap mode as the text box, so the measured size is the size
  // the box shows; idealWidth is the widest wrapped line, which can be narrower than maxWidth, and
  // ceil keeps a fractional last pixel from clipping.
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(option);
  document.setPlainText(text);
  document.setTextWidth(maxWidth);
  return {static_cast<int>(std::ceil(document.idealWidth())), static_cast<int>(std::ceil(document.size().height()))};
}

}  // namespace

TMessageBox::TMessageBox(TIcon icon, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ShownIcon(icon) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setModal(true);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the sizes are worked out for a 1024 × 768 area.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

  int textLeft = kMargin;
  if (icon == StopIcon) {
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize, kIconSize));
    picture->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    picture->setObjectName(QStringLiteral("Icon"));
    // With the icon the text starts at 12 + 32 + 12 = 56 instead of 12.
    textLeft += kIconSize + kMargin;
  }

  TextBox = new QPlainTextEdit(this);
  TextBox->setObjectName(QStringLiteral("Text"));
  TextBox->setFrameShape(QFrame::NoFrame);
  TextBox->setReadOnly(true);
  TextBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Click focus only, so the OK button keeps the initial focus and Enter reaches it.
  TextBox->setFocusPolicy(Qt::ClickFocus);
  TextBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TextBox->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  TextBox->document()->setDocumentMargin(0);
  // The window background makes the read-only text look like a label, not an edit field.
  TextBox->setBackgroundRole(QPalette::Window);
  TextBox->viewport()->setBackgroundRole(QPalette::Window);
  TextBox->setPlainText(text);
  TextBox->setAccessibleName(text.left(200));

  // The text wraps at half the screen's width; the box is as tall as the text
  // needs, up to what the screen holds.
  const int maxTextWidth = std::max(kButtonWidth, area.width() / 2 - textLeft - kMargin);
  // E.g. a 1920-pixel-wide area with the icon: 960 − 56 − 12 = 892; on a very narrow screen it is
  // never below the button width.
  const QSize extent = TextExtent(text, font(), maxTextWidth);
  // The text box also keeps room for its caret.
  const int slack = 2 * TextBox->cursorWidth() + 2;
  int textWidth = std::max(extent.width() + slack, kButtonWidth);
  // An empty text still gets one line of height.
  int textHeight = std::max(extent.height(), fontMetrics().height());
  const int chrome = 3 * kMargin + kButtonHeight;
  // E.g. an area 1040 high: 1040 − 48 − (36 + 23) = 933.
  const int maxTextHeight = area.height() - kFrameAllowance - chrome;
  if (textHeight > maxTextHeight) {
    textHeight = maxTextHeight;
    TextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar is added to the width so that it takes no room from the text and the text
    // does not rewrap.
    textWidth += TextBox->verticalScrollBar()->sizeHint().width();
  } else {
    TextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // The icon must fit beside the text, so even a single line is given 32 pixels.
  if (icon == StopIcon) textHeight = std::max(textHeight, kIconSize);
  TextBox->setGeometry(textLeft, kMargin, textWidth, textHeight);

  const int width = textLeft + textWidth + kMargin;
  OkButton = new TPushButton(QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("OK"));
  // The button is centred under the text, one margin below it.
  OkButton->setGeometry((width - kButtonWidth) / 2, 2 * kMargin + textHeight, kButtonWidth, kButtonHeight);
  OkButton->setDefault(true);
  OkButton->setFocus();
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(width, chrome + textHeight);
  // Centred only after setFixedSize, so the final size is what gets centred.
  CentreOnScreen(this);
}

QString TMessageBox::Text() const { return TextBox->toPlainText(); }

}  // namespace kivanor
