// An edit box with its caption to the right, as the input fields of the main
// window need it.
#pragma once

#include <QLineEdit>

class QLabel;

namespace kivanor {

// The box keeps its own geometry; the caption is a sibling label 3 pixels to
// the right of it (its left edge at the box's left + 44 for the 41-pixel box),
// 4 pixels lower, as wide as its text. The caption is greyed whenever the box
// is disabled. The box takes text of any length and is named by its caption
// for screen readers.
class TLabeledEdit : public QLineEdit {
 public:
  TLabeledEdit(QWidget* parent, int left, int top, const QString& caption, const QString& text);

  QLabel* EditLabel;

 protected:
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void PlaceLabel();
};

}  // namespace kivanor
