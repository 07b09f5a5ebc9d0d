// The error display: the full-stop rule, and errors that escape an event
// handler caught by the application and shown in the error box.
#include <QEvent>
#include <cfenv>
#include <functional>
#include <stdexcept>

#include "core/numeric.h"
#include "tests/ui/ui_test_support.h"
#include "ui/Kivanor.h"

using namespace kivanor;
using namespace kivanor::test;

namespace {

// An object whose event handling throws, as a faulty handler would.
class TThrowingObject : public QObject {
 public:
  std::function<void()> Throw;
  int Handled = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++Handled;
    if (Throw) Throw();
    return true;
  }
};

}  // namespace

class TErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("digit") << "code 7" << "code 7.";
    QTest::newRow("Cyrillic letter") << "Ошибка" << "Ошибка.";
    QTest::newRow("slash, just above the full stop") << "a/" << "a/.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("blank") << "trailing " << "trailing ";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("apostrophe") << "'x'" << "'x'";
    QTest::newRow("closing parenthesis") << "(x)" << "(x)";
    QTest::newRow("comma") << "x," << "x,";
    QTest::newRow("hyphen") << "x-" << "x-";
    QTest::newRow("empty") << "" << "";
  }
  void fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorText(message), shown);
  }

  // Whatever leaves a handler reaches the error box through the
  // application's notify; the program goes on and the floating-point state
  // is clean for the next run.
  void escapedErrorsAreShown_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("calculation error") << 0 << "Floating point division by zero.";
    QTest::newRow("standard exception") << 1 << "Something went wrong.";
    QTest::newRow("not an error object") << 2 << "";
  }
  void escapedErrorsAreShown() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    TThrowingObject object;
    object.Throw = [kind] {
      std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);
      std::fesetround(FE_UPWARD);
      if (kind == 0) RaiseCalcError(ceZeroDivide);
      if (kind == 1) throw std::runtime_error("Something went wrong");
      throw 42;
    };
    const TSeenBox box = AnswerBox([&] {
      QEvent event(QEvent::User);
      QCoreApplication::sendEvent(&object, &event);
    });
    QVERIFY(box.Shown);
    QCOMPARE(box.Title, QStringLiteral("Kivanor 1.1"));
    QCOMPARE(box.Text, text);
    QCOMPARE(box.Icon, TMessageBox::StopIcon);
    QVERIFY(box.OkIsDefault);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    // Inexact is raised by any arithmetic since; the faults must be gone.
    QCOMPARE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
    QCOMPARE(std::fegetround(), FE_TONEAREST);

    object.Throw = nullptr;
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(&object, &again);
    QCOMPARE(object.Handled, 2);
  }
};

int main(int argc, char** argv) {
  TErrorDisplayTest test;
  return RunUiTest(argc, argv, &test);
}

#include "error_display_test.moc"
