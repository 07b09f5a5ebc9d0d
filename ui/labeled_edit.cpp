#include "ui/labeled_edit.h"

#include <QEvent>
#include <QLabel>
#include <limits>

namespace kivanor {

namespace {
constexpr int kEditWidth = 41;
constexpr int kEditHeight = 21;
constexpr int kLabelSpacing = 3;
constexpr int kLabelTopOffset = 4;  // (21 - 13) / 2, the caption centred on the box
}  // namespace

TLabeledEdit::TLabeledEdit(QWidget* parent, int left, int top, const QString& caption,
                           const QString& text)
    : QLineEdit(text, parent), EditLabel(new QLabel(caption, parent)) {
  setGeometry(left, top, kEditWidth, kEditHeight);
  // Text of any length: Qt's default stops at 32,767 characters.
  setMaxLength(std::numeric_limits<int>::max());
  // A screen reader names the box by its caption.
  setAccessibleName(caption);
  EditLabel->setTextFormat(Qt::PlainText);
  PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
  EditLabel->adjustSize();
  EditLabel->move(x() + width() + kLabelSpacing, y() + kLabelTopOffset);
}

void TLabeledEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) EditLabel->setEnabled(isEnabled());
  QLineEdit::changeEvent(event);
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
  PlaceLabel();
  QLineEdit::moveEvent(event);
}

}  // namespace kivanor
