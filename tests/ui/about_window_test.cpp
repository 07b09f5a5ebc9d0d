// The about window as the main window's about command shows it: modal, its
// text, Escape ignored, closed and reopened where it was left, the web link.
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>
#include <memory>

#include "tests/ui/ui_test_support.h"
#include "ui/Kivanor.h"
#include "ui/about.h"
#include "ui/labeled_edit.h"
#include "ui/main.h"

using namespace kivanor;
using namespace kivanor::test;

// Receives what the about window asks the desktop to open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL handed over, in order.
  QList<QUrl> Opened;
 public slots:
  // Registered by its name "Open" as the https handler below, so it must stay a slot.
  void Open(const QUrl& url) { Opened << url; }
};

// QtTest runs each private slot as a test, with init before and cleanup after each one.
class TAboutWindowTest : public QObject {
  Q_OBJECT

 private:
  // Owns the main window; FKivanor only points at it.
  std::unique_ptr<TFKivanor> Window;

  // Clicks Button2 on the main window and, while the modal window it opens is up, checks that it
  // is FAbout and hands it to inside. A failed check in inside returns only from inside, so the
  // next line still runs; seen fails the test when no modal window came up at all.
  void ShowAbout(const std::function<void(TFAbout*)>& inside) {
    bool seen = false;
    WhileModal([&] { QTest::mouseClick(Window->Button2, Qt::LeftButton); },
               [&](QWidget* modal) {
                 seen = true;
                 QCOMPARE(modal, FAbout);
                 inside(FAbout);
                 if (FAbout->isVisible()) FAbout->done(0);  // keep a failed check from hanging
               });
    QVERIFY(seen);
  }

 private slots:
  // A fresh main window per test with a comma separator, published through FKivanor and active
  // before any click is sent.
  void init() {
    SetDecimalSeparator(U',');
    Window = std::make_unique<TFKivanor>();
    FKivanor = Window.get();
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
  }
  // Both globals are cleared before the window is destroyed, so no pointer from this test survives
  // into the next.
  void cleanup() {
    FAbout = nullptr;
    FKivanor = nullptr;
    Window.reset();
  }

  void content() {
    ShowAbout([](TFAbout* about) {
      QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
      QVERIFY(QApplication::activeModalWidget() == about);
      QCOMPARE(about->focusWidget(), about->Memo1);
      const QStringList lines = about->Memo1->toPlainText().split(u'\n');
      // Eight lines; some are compared only by their ends, trailing space included.
      QCOMPARE(lines.size(), 8);
      QCOMPARE(lines[0], QStringLiteral("Программа \"Kivanor\" предназначена для расчета двухпролетной стропильной ноги."));
      QVERIFY(lines[1].endsWith(QStringLiteral("стропильная нога ")));
      QVERIFY(lines[2].endsWith(QStringLiteral("примененных в ")));
      QCOMPARE(lines[7], QStringLiteral("4. Объемный вес древесины - 600 кг/м3."));
      // The box has no scroll bars: every line must be whole and inside it.
      int shownLines = 0;
      // Counts laid-out lines over all blocks: 8 means no line wraps.
      for (QTextBlock b = about->Memo1->document()->begin(); b.isValid(); b = b.next())
        shownLines += b.layout()->lineCount();
      QCOMPARE(shownLines, 8);
      QTextCursor end(about->Memo1->document());
      end.movePosition(QTextCursor::End);
      // The end of the text lies inside the viewport, so the last line shows without scrolling.
      QVERIFY(about->Memo1->viewport()->rect().contains(about->Memo1->cursorRect(end)));
      // The logo is 120 px at 96 dpi, scaled by the screen: at 144 dpi it must be 180 × 180.
      const int logo = qRound(120 * about->screen()->logicalDotsPerInchY() / 96.0);
      QCOMPARE(about->Image1->pixmap().size(), QSize(logo, logo));
      QCOMPARE(about->Label1->text(), QStringLiteral("E-mail: info@kivanor.example"));
      // The web-address label is drawn in pure blue and underlined.
      QCOMPARE(about->Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
      QVERIFY(about->Label4->font().underline());
      QTest::mouseClick(about->Button1, Qt::LeftButton);
      QVERIFY(!about->isVisible());
    });
  }

  // Laid out for 96 dpi and scaled by the screen's text size (CTest runs this
  // at 144 and 192 dpi as well), the main window not.
  void scaledToScreen() {
    const qreal scale = Window->screen()->logicalDotsPerInchY() / 96.0;
    // The main window keeps this size at any dpi.
    QCOMPARE(Window->size(), QSize(650, 415));
    ShowAbout([&](TFAbout* about) {
      // At 144 dpi scale is 1.5: the window must be 834 × 432 and Button1 at (708, 384), 113 × 38,
      // as qRound turns 112.5 and 37.5 upwards.
      QCOMPARE(about->size(), QSize(qRound(556 * scale), qRound(288 * scale)));
      QCOMPARE(about->Button1->geometry(), QRect(qRound(472 * scale), qRound(256 * scale), qRound(75 * scale),
                                                  qRound(25 * scale)));
      about->done(0);
    });
  }

  // Typing and Backspace leave the text as it was, yet it can still be selected.
  void memoIsReadOnly() {
    ShowAbout([](TFAbout* about) {
      const QString text = about->Memo1->toPlainText();
      about->Memo1->setFocus();
      QTest::keyClicks(about->Memo1, QStringLiteral("xyz"));
      QTest::keyClick(about->Memo1, Qt::Key_Backspace);
      QCOMPARE(about->Memo1->toPlainText(), text);
      about->Memo1->selectAll();
      QVERIFY(about->Memo1->textCursor().hasSelection());
      QTest::mouseClick(about->Button1, Qt::LeftButton);
    });
  }

  // "Закрыть" is not the default button: Enter in the text leaves the window
  // open; Enter on the focused button clicks it.
  void enterClosesOnlyFromTheButton() {
    ShowAbout([](TFAbout* about) {
      QCOMPARE(about->focusWidget(), about->Memo1);
      // Both Return and the keypad's Enter leave the window open.
      QTest::keyClick(about->Memo1, Qt::Key_Return);
      QTest::keyClick(about->Memo1, Qt::Key_Enter, Qt::KeypadModifier);
      QVERIFY(about->isVisible());
      QVERIFY(!about->Button1->isDefault());
      // Tab moves the focus from the text straight to Button1.
      QTest::keyClick(about->Memo1, Qt::Key_Tab);
      QCOMPARE(about->focusWidget(), about->Button1);
      QTest::keyClick(about->Button1, Qt::Key_Return);
      QVERIFY(!about->isVisible());
    });
  }

  // The text keeps off the box's frame.
  void textMargin() {
    ShowAbout([](TFAbout* about) {
      const QRect first = about->Memo1->cursorRect(QTextCursor(about->Memo1->document()));
      // The first character's cursor must start at least 2 px in from the left and top.
      QVERIFY2(first.left() >= 2 && first.top() >= 2, qPrintable(QString::number(first.left())));
      about->done(0);
    });
  }

  void escapeLeavesItOpen() {
    ShowAbout([](TFAbout* about) {
      // Escape is sent to both the text and the button.
      QTest::keyClick(about->Memo1, Qt::Key_Escape);
      QTest::keyClick(about->Button1, Qt::Key_Escape);
      QVERIFY(about->isVisible());
      QVERIFY(QApplication::activeModalWidget() == about);
      QTest::mouseClick(about->Button1, Qt::LeftButton);
    });
  }

  // Shown, moved, closed, shown again: the same window at the same place; the
  // main window's fields and report untouched throughout.
  void reopensWhereItWasLeft_data() {
    // The two ways to close: Button1 and the window's own close.
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Закрыть") << true;
    QTest::newRow("title-bar close") << false;
  }
  void reopensWhereItWasLeft() {
    QFETCH(bool, closeButton);
    // Button1 on the main window is clicked first, and the report and span text are captured after
    // it, to be compared at the end.
    QTest::mouseClick(Window->Button1, Qt::LeftButton);
    const QString report = Window->Report->toHtml();
    const QString span = Window->LEA->text();
    // An arbitrary position the reopened window must come back to.
    const QPoint moved(37, 53);
    ShowAbout([&](TFAbout* about) {
      about->move(moved);
      if (closeButton)
        QTest::mouseClick(about->Button1, Qt::LeftButton);
      else
        about->close();
      QVERIFY(!about->isVisible());
    });
    // After closing, the focus is back on the button that opened the window.
    QCOMPARE(Window->focusWidget(), Window->Button2);
    // Kept to show that the second showing is the same object, not a new window.
    TFAbout* first = FAbout;
    ShowAbout([&](TFAbout* about) {
      QCOMPARE(about, first);
      QCOMPARE(about->pos(), moved);
      QCOMPARE(about->Memo1->toPlainText().split(u'\n').size(), 8);
      QTest::mouseClick(about->Button1, Qt::LeftButton);
    });
    QCOMPARE(Window->Report->toHtml(), report);
    QCOMPARE(Window->LEA->text(), span);
  }

  void webAddressOpensSite() {
    TUrlCatcher catcher;
    // Routes https links to catcher.Open instead of the desktop, so the test opens no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    ShowAbout([](TFAbout* about) {
      QTest::mouseClick(about->Label1, Qt::LeftButton);  // the e-mail line does nothing
      QTest::mouseClick(about->Label4, Qt::LeftButton);
      QTest::mouseClick(about->Button1, Qt::LeftButton);
    });
    // Unset before the comparison, so a failing QCOMPARE cannot leave the handler pointing at the
    // local catcher after it is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Exactly one link was opened, from Label4's click, and nothing from Label1.
    QCOMPARE(catcher.Opened, QList<QUrl>{QUrl(QStringLiteral("https://www.kivanor.example/"))});
  }
};

// Hands the test object to RunUiTest together with the command-line arguments.
int main(int argc, char** argv) {
  TAboutWindowTest test;
  return RunUiTest(argc, argv, &test);
}

#include "about_window_test.moc"
