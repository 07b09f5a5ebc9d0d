// The main window: the input fields, the mode switch, the grade, the scheme,
// the report box and the two commands.
#pragma once

#include <QWidget>
#include <array>

#include "core/inputs.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace kivanor {

class TLabeledEdit;
class TReport;

// The sound of a rejected keystroke. Tests count beeps by installing their
// own; nullptr restores the system beep.
using TBeep = void (*)();
void SetBeep(TBeep beep);

class TFKivanor : public QWidget {
 public:
  explicit TFKivanor(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* Image1;
  QGroupBox* GroupBox1;
  TLabeledEdit* LEObrB;
  TLabeledEdit* LEObrH;
  TLabeledEdit* LEObrStep;
  TLabeledEdit* LESnow;
  TLabeledEdit* LEStrB;
  TLabeledEdit* LEStrH;
  TLabeledEdit* LEStrStep;
  TLabeledEdit* LEPokr;
  TLabeledEdit* LEA;
  TLabeledEdit* LEB;
  TLabeledEdit* LEUgol;
  TLabeledEdit* LEYf;
  QTextEdit* Report;
  QPushButton* Button1;
  QComboBox* CBSort;
  QLabel* Label1;
  TLabeledEdit* LEqr;
  TLabeledEdit* LEqn;
  QCheckBox* CB1;
  QPushButton* Button2;

  // The calculate command.
  void Button1Click();
  // The key filter of the twelve load-building fields: digits and Backspace
  // pass, a comma or a full stop becomes the separator in force, anything else
  // becomes the null character (discarded) with a beep.
  void LEYfKeyPress(char32_t& Key);
  void FormCreate();
  // The mode switch: enables the given-load fields or the computed-load ones.
  void CB1Click();
  // The about command.
  void Button2Click();

  void ShowReport(const TReport& report);
  // The plain message box of a stop: no icon, one "OK" for Enter and Escape.
  void ShowNotice(const QString& text);

  // The input field of a TInputField.
  TLabeledEdit* Field(TInputField field) const { return Fields[field]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<TLabeledEdit*, kInputFieldCount> Fields{};
};

// The program's main window, while it exists.
extern TFKivanor* FKivanor;

}  // namespace kivanor
