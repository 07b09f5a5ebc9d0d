// What the window tests share: the application with a pinned locale, typing
// into fields, beep counting and answering modal boxes through the real box.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

#include "ui/message_box.h"

class QLineEdit;

namespace kivanor::test {

// Runs the QtTest object inside the program's own application class, with
// Russian regional settings (decimal comma) pinned whatever the machine has.
int RunUiTest(int argc, char** argv, QObject* test);

// Beeps of the key filter since the last ResetBeeps.
void CountBeeps();
void ResetBeeps();
int Beeps();

// Types `keys` into `edit` as key events. Plain characters are typed as they
// are; <BS>, <Del>, <Home>, <End>, <Left>, <Enter>, <Esc>, <Space> and
// <Ctrl+X> (any letter), <Ctrl+BS> and <Alt+1> (any digit or letter) stand
// for those keys.
void TypeKeys(QWidget* edit, const QString& keys);
// The entries of the context menu that a right click on `widget` opens, each
// as its text without mnemonic marks, " (off)" added where it is disabled;
// the menu is then closed.
QStringList ContextMenu(QWidget* widget);

// Empties the field with the keyboard and types `text`.
void Retype(QLineEdit* edit, const QString& text);

// What a message box showed.
struct TSeenBox {
  bool Shown = false;
  QString Title;
  QString Text;
  TMessageBox::TIcon Icon = TMessageBox::NoIcon;
  QStringList Buttons;
  bool OkIsDefault = false;
  QRect Geometry;  // with its frame
  bool TextFits = false;
  bool Scrolls = false;
};

// How the test answers the box.
enum class TAnswer { Enter, Escape, ClickOk };

// Runs `action`, which is expected to open a modal message box; answers the
// box from inside its event loop the way a user would and returns what it
// showed. Shown stays false when no box appeared.
TSeenBox AnswerBox(const std::function<void()>& action, TAnswer answer = TAnswer::ClickOk);

// Runs `action`, which opens a modal window; `inside` runs once that window is
// the active modal widget and must close it.
void WhileModal(const std::function<void()>& action, const std::function<void(QWidget*)>& inside);

}  // namespace kivanor::test
