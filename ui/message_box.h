// The program's message box, for the stop notices of the main window and the
// error display.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kivanor {

// Modal, captioned with the application title, with or without the stop icon
// and one "OK" button that is both the default button (Enter) and the cancel
// button (Escape). The text is shown whole and literally: it wraps at blanks
// where it can and anywhere where it must, at most half the screen wide, and
// a text taller than the screen scrolls. The box is sized to its text and
// centred on the screen, frame included.
class TMessageBox : public QDialog {
 public:
  enum TIcon { NoIcon, StopIcon };

  TMessageBox(TIcon icon, const QString& text, QWidget* parent = nullptr);

  TIcon Icon() const { return ShownIcon; }
  QString Text() const;

  QPlainTextEdit* TextBox;  // read-only; the user may select and copy
  QPushButton* OkButton;

 private:
  TIcon ShownIcon;
};

}  // namespace kivanor
