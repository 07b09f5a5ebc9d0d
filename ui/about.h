// The about window: what the program calculates and assumes, the maker's logo
// and contact data.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kivanor {

class TFAbout : public QDialog {
 public:
  explicit TFAbout(QWidget* parent = nullptr);
  ~TFAbout() override;

  QLabel* Image1;
  QPlainTextEdit* Memo1;
  QPushButton* Button1;
  QLabel* Label1;
  QLabel* Label4;

  // "Закрыть": ends the modal display; the window is hidden, not destroyed.
  void Button1Click();
  // Opens the maker's web site in the user's browser.
  void Label4Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The program's about window, from the first about command for as long as it
// exists.
extern TFAbout* FAbout;

}  // namespace kivanor
