/*
 * Test helpers for the window tests: starting the program's application under a Russian locale,
 * sending scripted keystrokes, counting beeps, and reading or answering modal boxes and context
 * menus. WhileModal is the common base: a zero-interval timer is started before the action, so it
 * fires inside the nested event loop that the modal window's exec runs. AnswerBox builds on
 * WhileModal to record what a message box showed, then answers it. ContextMenu uses the same kind
 * of timer, but fires it only once.
 */
#include "tests/ui/ui_test_support.h"

#include <QTextCursor>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include "ui/Kivanor.h"
#include "ui/main.h"

namespace kivanor::test {

namespace {
// Raised by the hook that CountBeeps installs; reset only by ResetBeeps.
int BeepCount = 0;

void Key(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  // Click sends both the press and the release, each carrying `text`, which is what a line edit
  // inserts.
  QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}
}  // namespace

int RunUiTest(int argc, char** argv, QObject* test) {
  // Set before the application object exists, because its constructor reads the decimal separator
  // from the system locale.
  qputenv("LC_ALL", "ru_RU.UTF-8");
  qputenv("LANG", "ru_RU.UTF-8");
  PrepareStartUp();
  TKivanorApplication app(argc, argv);
  return QTest::qExec(test, argc, argv);
}

void CountBeeps() {
  SetBeep([] { ++BeepCount; });
}
void ResetBeeps() { BeepCount = 0; }
int Beeps() { return BeepCount; }

void TypeKeys(QWidget* edit, const QString& keys) {
  // Anchored with ^ and matched against the rest of the string, so a token counts only where it
  // starts. An unknown one such as "<Tab>" is typed character by character.
  static const QRegularExpression token(
      QStringLiteral("^<(BS|Del|Home|End|Left|Enter|Esc|Space|Ctrl\\+BS|Ctrl\\+([A-Z])|Alt\\+([0-9A-Z]))>"));
  int i = 0;
  while (i < keys.size()) {
    const QRegularExpressionMatch m = token.match(QStringView(keys).mid(i));
    if (!m.hasMatch()) {
      const QChar c = keys[i];
      // For ASCII the upper-case code is the Qt key code: "a" gives 0x41, Qt::Key_A, with text
      // "a". Other characters go as Key_unknown and carry only their text.
      const int code = c.toUpper().unicode();
      Key(edit, code < 0x80 ? Qt::Key(code) : Qt::Key_unknown, QString(c));
      ++i;
      continue;
    }
    const QString name = m.captured(1);
    if (name == "BS") Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    else if (name == "Del") Key(edit, Qt::Key_Delete, QString());
    else if (name == "Home") Key(edit, Qt::Key_Home, QString());
    else if (name == "End") Key(edit, Qt::Key_End, QString());
    else if (name == "Left") Key(edit, Qt::Key_Left, QString());
    else if (name == "Enter") Key(edit, Qt::Key_Return, QStringLiteral("\r"));
    else if (name == "Esc") Key(edit, Qt::Key_Escape, QStringLiteral("\x1b"));
    else if (name == "Space") Key(edit, Qt::Key_Space, QStringLiteral(" "));
    else if (name == "Ctrl+BS") Key(edit, Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier);
    else if (!m.captured(3).isEmpty())
      Key(edit, Qt::Key(m.captured(3)[0].unicode()), m.captured(3).toLower(), Qt::AltModifier);
    else Key(edit, Qt::Key(m.captured(2)[0].unicode()), m.captured(2).toLower(), Qt::ControlModifier);
    // Skips the whole token, for example 9 characters for "<Ctrl+BS>".
    i += m.capturedLength();
  }
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  // With everything selected, one Backspace empties the field whatever it held; an empty `text`
  // just clears it.
  TypeKeys(edit, QStringLiteral("<BS>") + text);
}

void WhileModal(const std::function<void()>& action, const std::function<void(QWidget*)>& inside) {
  const QPointer<QWidget> before = QApplication::activeModalWidget();
  QTimer poll;
  bool done = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // `before` ignores a modal window that was already open. `done` makes `inside` run only once,
    // even if the timer fires again while `inside` is still running.
    if (done || !modal || modal == before) return;
    done = true;
    poll.stop();
    inside(modal);
  });
  poll.start(0);
  action();
  poll.stop();
}

TSeenBox AnswerBox(const std::function<void()>& action, TAnswer answer) {
  TSeenBox seen;
  WhileModal(action, [&](QWidget* modal) {
    auto* box = dynamic_cast<TMessageBox*>(modal);
    // Any other modal window is closed unread, so Shown stays false.
    if (!box) {
      modal->close();
      return;
    }
    seen.Shown = true;
    seen.Title = box->windowTitle();
    seen.Text = box->Text();
    seen.Icon = box->Icon();
    for (QPushButton* b : box->findChildren<QPushButton*>()) seen.Buttons << b->text();
    seen.OkIsDefault = box->OkButton->isDefault();
    seen.Geometry = box->frameGeometry();
    // Whole text: its end can be brought into view (at once, or by
    // scrolling when the text is taller than the box).
    QPlainTextEdit* text = box->TextBox;
    QScrollBar* bar = text->verticalScrollBar();
    seen.Scrolls = bar->maximum() > 0 && bar->isVisible();
    bar->setValue(bar->maximum());
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    // The check runs after scrolling to the bottom: the end of the text counts as fitting if its
    // cursor rectangle lies inside the viewport.
    seen.TextFits = text->viewport()->rect().contains(text->cursorRect(end));
    switch (answer) {
      // Sent to the focused button if there is one, so Return triggers whichever button has focus.
      case TAnswer::Enter: QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); break;
      case TAnswer::Escape: QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape); break;
      case TAnswer::ClickOk: QTest::mouseClick(box->OkButton, Qt::LeftButton); break;
    }
    // A box that ignored the answer would hang the test; close it instead and
    // let the caller's checks fail.
    if (box->isVisible()) {
      seen.Title += QStringLiteral(" (did not close)");
      // done ends the box's exec loop, so the action returns.
      box->done(0);
    }
  });
  return seen;
}

QStringList ContextMenu(QWidget* widget) {
  QStringList entries;
  bool read = false;
  const auto readMenu = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (read || !menu) return;
    read = true;
    for (QAction* action : menu->actions())
      if (!action->isSeparator())
        entries << action->text().remove(u'&') + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    menu->close();
  };
  // A menu run with a loop of its own is read from inside it; one merely
  // popped up, once the event has been handled.
  QTimer inside;
  inside.setSingleShot(true);
  QObject::connect(&inside, &QTimer::timeout, readMenu);
  // If the menu runs its own loop, this timer reads it from inside that loop. If it is only popped
  // up, the direct call after sendEvent reads it, and `read` keeps it from being read twice.
  inside.start(0);
  const QPoint at(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
  readMenu();
  return entries;
}

}  // namespace kivanor::test
