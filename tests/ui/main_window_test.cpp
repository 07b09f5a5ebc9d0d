// The main window driven with real key and mouse events: the key filter, the
// mode switch, the calculate command with its report, stops and errors, the
// decimal separator and the tab order.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>
#include <memory>

#include "tests/expected_reports.h"
#include "tests/ui/ui_test_support.h"
#include "ui/Kivanor.h"
#include "ui/about.h"
#include "ui/labeled_edit.h"
#include "ui/main.h"

using namespace kivanor;
using namespace kivanor::test;

namespace {

// One report line as the box shows it.
struct TShownLine {
  QString Text;
  QColor Colour;
  bool Bold;
};

// The expected reports are the core tests' table, where '#' stands for the
// decimal separator; the first is the default calculation's.
const TExpectedReport& kDefaultReport = ExpectedReports().at(0);

}  // namespace

Q_DECLARE_METATYPE(kivanor::test::TExpectedReport)

class TMainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFKivanor> Window;

  // Builds the windows as start-up does, with `separator` in force.
  void Open(char32_t separator) {
    Window.reset();
    SetDecimalSeparator(separator);
    Window = std::make_unique<TFKivanor>();
    FKivanor = Window.get();
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
  }

  std::vector<TShownLine> ShownReport() const {
    std::vector<TShownLine> lines;
    for (QTextBlock block = Window->Report->document()->begin(); block.isValid(); block = block.next()) {
      // An empty line has no fragment; its attributes are the block's own.
      const QTextCharFormat format = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
      lines.push_back({block.text(), format.foreground().color(), format.fontWeight() == QFont::Bold});
    }
    return lines;
  }

  void CompareReport(const TExpectedReport& expected, QChar separator) {
    const std::vector<TShownLine> shown = ShownReport();
    // Ten lines, each ended by a line break: the box ends in an empty line.
    const std::vector<TExpectedLine>& lines = expected.Lines;
    QCOMPARE(shown.size(), lines.size() + 1);
    QCOMPARE(shown.back().Text, QString());
    const QColor windowText = Window->Report->palette().color(QPalette::Text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const QColor colour = lines[i].Colour == clRed     ? QColor(255, 0, 0)
                            : lines[i].Colour == clGreen ? QColor(0, 128, 0)
                                                         : windowText;
      QCOMPARE(shown[i].Text, QString::fromUtf8(lines[i].Text).replace(u'#', separator));
      QCOMPARE(shown[i].Colour, colour);
      QCOMPARE(shown[i].Bold, lines[i].Bold);
    }
  }

  void Calculate() { QTest::mouseClick(Window->Button1, Qt::LeftButton); }

  TLabeledEdit* FieldNamed(const QString& name) const {
    return Window->findChild<TLabeledEdit*>(name);
  }

 private slots:
  void initTestCase() { CountBeeps(); }

  void init() {
    ResetBeeps();
    Open(U',');
  }

  void cleanup() {
    FAbout = nullptr;
    FKivanor = nullptr;
    Window.reset();
  }

  void startState() {
    QCOMPARE(Window->windowTitle(), QStringLiteral("Kivanor 1.1"));
    QCOMPARE(Window->size(), QSize(650, 415));
    QCOMPARE(Window->focusWidget(), Window->CB1);
    QVERIFY(!Window->CB1->isChecked());
    QCOMPARE(Window->CBSort->currentText(), QStringLiteral("2"));
    QVERIFY(Window->Report->toPlainText().isEmpty());
    QVERIFY(!Window->LEqr->isEnabled() && !Window->LEqn->isEnabled());
    // The pictures are compiled in as raw pixels: a packaging fault shows here.
    QCOMPARE(Window->Image1->pixmap().size(), QSize(245, 218));
    QVERIFY(!QApplication::windowIcon().isNull());
  }

  // The thin lines of the scheme that run along the pixel grid are solid
  // black pixels, not grey bands straddling two rows or columns.
  void schemeLinesAreSolid() {
    const QImage scheme = Window->Image1->pixmap().toImage();
    const auto solidBlack = [&](int x, int y) { return scheme.pixel(x, y) == qRgba(0, 0, 0, 255); };
    for (int x = 30; x < 130; ++x) {
      QVERIFY2(solidBlack(x, 204), "dimension line");
      QVERIFY2(qAlpha(scheme.pixel(x, 203)) == 0 && qAlpha(scheme.pixel(x, 205)) == 0, "dimension line");
      QVERIFY2(solidBlack(x, 163) || x > 80, "slope base line");
    }
    for (int y = 120; y < 200; ++y) {
      QVERIFY2(solidBlack(139, y) && qAlpha(scheme.pixel(138, y)) == 0 && qAlpha(scheme.pixel(140, y)) == 0,
               "middle support line");
      QVERIFY2(solidBlack(223, y), "upper support line");
    }
  }

  void formCreateWritesSeparator_data() {
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("yf");
    QTest::newRow("comma") << uint(U',') << "1,6";
    QTest::newRow("full stop") << uint(U'.') << "1.6";
  }
  void formCreateWritesSeparator() {
    QFETCH(uint, separator);
    QFETCH(QString, yf);
    Open(separator);
    QCOMPARE(Window->LEYf->text(), yf);
  }

  void keyFilter_data() {
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits") << uint(U',') << "0123456789" << "0123456789" << 0;
    QTest::newRow("full stop types comma") << uint(U',') << "1.5" << "1,5" << 0;
    QTest::newRow("comma stays comma") << uint(U',') << "1,5" << "1,5" << 0;
    QTest::newRow("comma types full stop") << uint(U'.') << "1,5" << "1.5" << 0;
    QTest::newRow("full stop stays full stop") << uint(U'.') << "1.5" << "1.5" << 0;
    QTest::newRow("several separators") << uint(U',') << "1,2.3" << "1,2,3" << 0;
    QTest::newRow("letter, minus, blank, e") << uint(U',') << "a-1 e2" << "12" << 4;
    QTest::newRow("Cyrillic letter") << uint(U',') << "1ж" << "1" << 1;
    QTest::newRow("plus and slash") << uint(U'.') << "+1/" << "1" << 2;
    QTest::newRow("Backspace") << uint(U',') << "12<BS>" << "1" << 0;
    QTest::newRow("keys without a character") << uint(U',') << "12<Home><Del><End><Left>3" << "32" << 0;
    QTest::newRow("Enter and Escape") << uint(U',') << "1<Enter><Esc>" << "1" << 2;
    QTest::newRow("Ctrl+V pastes nothing") << uint(U',') << "1<Ctrl+V>" << "1" << 1;
    QTest::newRow("Ctrl+A, Ctrl+X do nothing") << uint(U',') << "12<Ctrl+A><Ctrl+X>" << "12" << 2;
    QTest::newRow("Ctrl+H is Backspace") << uint(U',') << "123<Ctrl+H>4" << "124" << 0;
    QTest::newRow("Ctrl+Backspace types a control character") << uint(U',') << "12 34<Ctrl+BS>" << "1234" << 2;
    QTest::newRow("Alt+digit types nothing") << uint(U',') << "1<Alt+2><Alt+X>3" << "13" << 0;
  }
  void keyFilter() {
    QFETCH(uint, separator);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    SetDecimalSeparator(separator);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    Retype(Window->LEA, QString());
    ResetBeeps();
    TypeKeys(Window->LEA, keys);
    QCOMPARE(Window->LEA->text(), text);
    QCOMPARE(Beeps(), beeps);
  }

  // The twelve load-building fields filter; the two given loads take anything.
  void filteredFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("filtered");
    for (const char* name : {"LEA", "LEB", "LEUgol", "LEStrB", "LEStrH", "LEStrStep", "LEObrB", "LEObrH",
                             "LEObrStep", "LEPokr", "LESnow", "LEYf"})
      QTest::newRow(name) << name << true;
    QTest::newRow("LEqr") << "LEqr" << false;
    QTest::newRow("LEqn") << "LEqn" << false;
  }
  void filteredFields() {
    QFETCH(QString, field);
    QFETCH(bool, filtered);
    TLabeledEdit* edit = FieldNamed(field);
    QVERIFY(edit);
    edit->setEnabled(true);
    Retype(edit, QString());
    ResetBeeps();
    TypeKeys(edit, QStringLiteral("x1;"));
    QCOMPARE(edit->text(), filtered ? QStringLiteral("1") : QStringLiteral("x1;"));
    QCOMPARE(Beeps(), filtered ? 2 : 0);
  }

  void pasteBypassesFilter() {
    QApplication::clipboard()->setText(QStringLiteral("-1e1"));
    Retype(Window->LEA, QString());
    ResetBeeps();
    TypeKeys(Window->LEA, QStringLiteral("5"));
    Window->LEA->paste();  // what the context menu's Paste does
    QCOMPARE(Window->LEA->text(), QStringLiteral("5-1e1"));
    QCOMPARE(Beeps(), 0);
  }

  void modeSwitch_data() {
    QTest::addColumn<bool>("withSpace");
    QTest::newRow("mouse") << false;
    QTest::newRow("Space key") << true;
  }
  void modeSwitch() {
    QFETCH(bool, withSpace);
    Calculate();
    const QString report = Window->Report->toHtml();
    const auto toggle = [&] {
      if (withSpace) {
        Window->CB1->setFocus();
        QTest::keyClick(Window->CB1, Qt::Key_Space);
      } else {
        QTest::mouseClick(Window->CB1, Qt::LeftButton);
      }
    };
    QStringList textsBefore;
    for (int f = 0; f < kInputFieldCount; ++f) textsBefore << Window->Field(TInputField(f))->text();

    const QList<TInputField> given = {qr, qn};
    const QList<TInputField> computed = {StrStep, ObrB, ObrH, ObrStep, Pokr, Yf, Snow};
    for (const bool on : {true, false}) {
      toggle();
      QCOMPARE(Window->CB1->isChecked(), on);
      for (int f = 0; f < kInputFieldCount; ++f) {
        const TInputField field = TInputField(f);
        const bool enabled = given.contains(field) ? on : computed.contains(field) ? !on : true;
        TLabeledEdit* edit = Window->Field(field);
        QVERIFY2(edit->isEnabled() == enabled, qPrintable(edit->objectName()));
        QVERIFY2(edit->EditLabel->isEnabled() == enabled, qPrintable(edit->objectName()));
        QCOMPARE(edit->text(), textsBefore[f]);
      }
      QCOMPARE(Window->focusWidget(), Window->CB1);
      QCOMPARE(Window->Report->toHtml(), report);
    }
  }

  void report_data() {
    QTest::addColumn<uint>("separator");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TExpectedReport>("expected");
    for (const TExpectedReport& expected : ExpectedReports()) {
      const QString field = expected.Field ? "LE" + QString::fromLatin1(FieldName(*expected.Field)) : QString();
      for (char32_t separator : {U',', U'.'})
        QTest::addRow("%s, %s", expected.Name, separator == U',' ? "comma" : "full stop")
            << uint(separator) << field << QString::fromUtf8(expected.Text) << expected;
    }
  }
  // Each case follows a default run, so a report left behind or attributes
  // carried over from it would show.
  void report() {
    QFETCH(uint, separator);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(TExpectedReport, expected);
    Open(separator);
    Calculate();
    if (!field.isEmpty()) Retype(FieldNamed(field), text);
    Calculate();
    CompareReport(expected, QChar(separator));
    QCOMPARE(Window->focusWidget(), Window->Button1);
  }

  // The ten lines fit the box, which has no scroll bars: nothing can be
  // scrolled out of sight, whatever the wheel or the keys do.
  void reportFitsItsBox() {
    Calculate();
    QScrollBar* bar = Window->Report->verticalScrollBar();
    QCOMPARE(bar->maximum(), 0);
    QTextCursor last(Window->Report->document()->lastBlock().previous());
    last.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(Window->Report->viewport()->rect().contains(Window->Report->cursorRect(last)));
    Window->Report->setFocus();
    QTest::keyClick(Window->Report, Qt::Key_End, Qt::ControlModifier);
    QWheelEvent wheel(QPointF(20, 20), Window->Report->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window->Report->viewport(), &wheel);
    QCOMPARE(bar->value(), 0);
  }

  void stop_data() {
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("answer");
    QTest::newRow("span A, closed with Enter") << false << "LEA" << "Укажите длину пролета А." << int(TAnswer::Enter);
    QTest::newRow("design load, closed with Escape")
        << true << "LEqr" << "Укажите расчетную нагрузку." << int(TAnswer::Escape);
    QTest::newRow("snow factor, OK clicked")
        << false << "LEYf" << "Укажите коэффициент запаса по снеговой нагрузке." << int(TAnswer::ClickOk);
  }
  void stop() {
    QFETCH(bool, givenLoads);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(int, answer);
    Calculate();
    const QString report = Window->Report->toHtml();
    if (givenLoads) QTest::mouseClick(Window->CB1, Qt::LeftButton);
    Retype(FieldNamed(field), QString());
    Window->Button1->setFocus();

    const TSeenBox box = AnswerBox([&] { Calculate(); }, TAnswer(answer));
    QVERIFY(box.Shown);
    QCOMPARE(box.Title, QStringLiteral("Kivanor 1.1"));
    QCOMPARE(box.Text, message);
    QCOMPARE(box.Icon, TMessageBox::NoIcon);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.OkIsDefault);
    QCOMPARE(Window->focusWidget(), FieldNamed(field));
    QCOMPARE(Window->Report->toHtml(), report);
  }

  void error_data() {
    QTest::addColumn<uint>("separator");
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("two separators") << uint(U',') << false << "LEA" << "1,2.3"
                                    << "'1,2,3' is not a valid floating point value.";
    QTest::newRow("fractional width") << uint(U'.') << false << "LEStrB" << "50.5"
                                      << "'50.5' is not a valid integer value.";
    QTest::newRow("span A zero") << uint(U',') << false << "LEA" << "0" << "Invalid floating point operation.";
    QTest::newRow("batten spacing zero") << uint(U',') << false << "LEObrStep" << "0"
                                         << "Floating point division by zero.";
    QTest::newRow("markup in a given load is plain text")
        << uint(U',') << true << "LEqr" << "<b>9</b>" << "'<b>9</b>' is not a valid floating point value.";
  }
  // The error box, then the field corrected: the next run is normal, so the
  // failed one left nothing behind.
  void error() {
    QFETCH(uint, separator);
    QFETCH(bool, givenLoads);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Open(separator);
    Calculate();
    const QString report = Window->Report->toHtml();
    if (givenLoads) QTest::mouseClick(Window->CB1, Qt::LeftButton);
    TLabeledEdit* edit = FieldNamed(field);
    const QString original = edit->text();
    Retype(edit, typed);
    QStringList texts;
    for (int f = 0; f < kInputFieldCount; ++f) texts << Window->Field(TInputField(f))->text();

    const TSeenBox box = AnswerBox([&] { Calculate(); });
    QVERIFY(box.Shown);
    QCOMPARE(box.Title, QStringLiteral("Kivanor 1.1"));
    QCOMPARE(box.Text, message);
    QVERIFY(box.TextFits);
    QCOMPARE(box.Icon, TMessageBox::StopIcon);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(Window->Report->toHtml(), report);
    for (int f = 0; f < kInputFieldCount; ++f) QCOMPARE(Window->Field(TInputField(f))->text(), texts[f]);
    // The main window is activated again, with the focus where it was.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), Window.get());
    QCOMPARE(QApplication::focusWidget(), Window->Button1);

    Retype(edit, original);
    if (givenLoads) QTest::mouseClick(Window->CB1, Qt::LeftButton);
    Calculate();
    CompareReport(kDefaultReport, QChar(separator));
  }

  // The regional settings change while the program runs: the key filter
  // follows at once, the snow factor's start text keeps the old separator.
  void regionalSettingsChange() {
    Open(U'.');
    QCOMPARE(Window->LEYf->text(), QStringLiteral("1.6"));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(DecimalSeparator(), U',');  // the pinned Russian settings
    Retype(Window->LEA, QStringLiteral("3.5"));
    QCOMPARE(Window->LEA->text(), QStringLiteral("3,5"));
    const TSeenBox box = AnswerBox([&] { Calculate(); });
    QCOMPARE(box.Text, QStringLiteral("'1.6' is not a valid floating point value."));
  }

  // Enter and keypad Enter click a focused push button as Space does.
  void enterClicksFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
  void enterClicksFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window->Button1->setFocus();
    QTest::keyClick(Window->Button1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    CompareReport(kDefaultReport, QChar(u','));

    bool opened = false;
    Window->Button2->setFocus();
    WhileModal([&] { QTest::keyClick(Window->Button2, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
               [&](QWidget* modal) {
                 opened = modal == FAbout;
                 modal->close();
               });
    QVERIFY(opened);
  }

  // The stop notice stands in the middle of the screen wherever the main
  // window is.
  void noticeCentredOnScreen() {
    Window->move(0, 0);
    Retype(Window->LEA, QString());
    const TSeenBox box = AnswerBox([&] { Calculate(); });
    QVERIFY(box.Shown);
    QVERIFY(box.TextFits);
    const QPoint centre = Window->screen()->geometry().center();
    QVERIFY2((box.Geometry.center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box at %1,%2").arg(box.Geometry.x()).arg(box.Geometry.y())));
  }

  // A field keeps any length of text, and the error box quotes it whole:
  // a text without a blank wraps anywhere and scrolls when taller than the
  // screen.
  void longTextShownWhole() {
    const QString text = QString(40000, u'7') + u'x';
    QApplication::clipboard()->setText(text);
    Window->LEA->selectAll();
    Window->LEA->paste();
    QCOMPARE(Window->LEA->text(), text);
    const TSeenBox box = AnswerBox([&] { Calculate(); });
    QCOMPARE(box.Text, u'\'' + text + QStringLiteral("' is not a valid floating point value."));
    QVERIFY(box.Scrolls);
    QVERIFY(box.TextFits);
    QVERIFY(Window->screen()->availableGeometry().contains(box.Geometry));
  }

  // A screen reader names each field by its caption and finds the grade
  // box's label.
  void accessibleNames() {
    for (int f = 0; f < kInputFieldCount; ++f) {
      TLabeledEdit* edit = Window->Field(TInputField(f));
      QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(edit);
      QVERIFY(shown);
      QCOMPARE(shown->text(QAccessible::Name), edit->EditLabel->text());
    }
    bool labelled = false;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(Window->CBSort)->relations(QAccessible::Label))
      labelled = labelled || other->text(QAccessible::Name) == Window->Label1->text();
    QVERIFY(labelled);
  }

  // The context menus are Qt's own in Russian. The filtered fields name no
  // Ctrl+letter keys, which only beep there; the given loads keep them.
  void fieldMenus_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("span A") << "LEA" << true;
    QTest::newRow("design load") << "LEqr" << false;
  }
  void fieldMenus() {
    QFETCH(QString, field);
    QFETCH(bool, filtered);
    TLabeledEdit* edit = FieldNamed(field);
    edit->setEnabled(true);
    const QStringList entries = ContextMenu(edit);
    QVERIFY(entries.size() >= 6);
    QVERIFY2(entries.join(u'|').contains(QStringLiteral("Вставить")), qPrintable(entries.join(u'|')));
    for (const QString& entry : entries) {
      QVERIFY2(!QString(entry).remove(QStringLiteral(" (off)")).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) ||
                   entry.contains(u'\t'),
               qPrintable(entry));
      QCOMPARE(entry.contains(u'\t'), !filtered && entry.contains(QStringLiteral("Ctrl")));
    }
  }

  // "Копировать отчет" (Ctrl+Shift+C, typed through the window as a user
  // would): unavailable before the first report; afterwards the report on
  // screen, as plain text and as rich text with its colours and weights,
  // whatever the fields hold since and through a stop.
  void copyReport() {
    QAction* copy = Window->ReportActions().front();
    QCOMPARE(copy->text(), QStringLiteral("Копировать отчет"));
    QCOMPARE(ContextMenu(Window->Report).filter(QStringLiteral("Копировать отчет")),
             QStringList{QStringLiteral("Копировать отчет (off)")});
    QVERIFY(!Window->ShownRun());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Window->CB1->setFocus();
    QTest::keyClick(Window->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    Calculate();
    QCOMPARE(ContextMenu(Window->Report->viewport()).filter(QStringLiteral("Копировать отчет")),
             QStringList{QStringLiteral("Копировать отчет")});
    Retype(Window->LEStrH, QStringLiteral("200"));
    Retype(Window->LEA, QString());
    AnswerBox([&] { Calculate(); });  // a stop leaves the report and its run
    QCOMPARE(Window->ShownRun()->Texts[StrH], std::string("150"));
    QCOMPARE(Window->ShownRun()->Separator, U',');

    // The offscreen platform leaves no window active after a modal box.
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    Window->LEB->setFocus();
    QTest::keyClick(Window->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QString expected;
    for (const TExpectedLine& line : kDefaultReport.Lines)
      expected += QString::fromUtf8(line.Text).replace(u'#', u',') + u'\n';
    QCOMPARE(data->text(), expected);
    QTextDocument rich;
    rich.setHtml(data->html());
    QTextBlock block = rich.begin();
    for (const TExpectedLine& line : kDefaultReport.Lines) {
      QVERIFY(block.isValid());
      QCOMPARE(block.text(), QString::fromUtf8(line.Text).replace(u'#', u','));
      if (!block.text().isEmpty()) {
        const QTextCharFormat format = block.begin().fragment().charFormat();
        if (line.Colour != clWindowText)
          QCOMPARE(format.foreground().color(), line.Colour == clRed ? QColor(255, 0, 0) : QColor(0, 128, 0));
        QCOMPARE(format.fontWeight() == QFont::Bold, line.Bold);
      }
      block = block.next();
    }
  }

  void tabOrder_data() {
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<QStringList>("order");
    const QStringList tail = {"LEA",    "LESnow",    "LEB",       "LEYf",    "LEUgol", "LEPokr",  "LEStrB",
                              "LEObrB", "LEStrH",    "LEObrH",    "LEStrStep", "LEObrStep", "Button2", "CBSort",
                              "Button1", "Report", "CB1"};
    QStringList computed = QStringList{"CB1"} + tail;
    QTest::newRow("computed loads") << false << computed;
    QStringList given = QStringList{"CB1", "LEqr", "LEqn"} + tail;
    for (const char* off : {"LEStrStep", "LEObrB", "LEObrH", "LEObrStep", "LEPokr", "LEYf", "LESnow"})
      given.removeAll(QLatin1String(off));
    QTest::newRow("given loads") << true << given;
  }
  void tabOrder() {
    QFETCH(bool, givenLoads);
    QFETCH(QStringList, order);
    if (givenLoads) QTest::mouseClick(Window->CB1, Qt::LeftButton);
    Window->CB1->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
  }

  // The chosen font must let every caption fit its place: nothing clipped,
  // nothing running into a neighbour. The about window, a child of the main
  // window, is checked along with it. CTest runs this at 144 and 192 dpi as
  // well, where the layout must stay the same.
  void captionsFit() {
    const QList<QWidget*> children = Window->findChildren<QWidget*>();
    for (QLabel* label : Window->findChildren<QLabel*>()) {
      if (label == Window->Image1) continue;
      const QRect inParent = label->geometry();
      QVERIFY2(label->sizeHint().width() <= inParent.width(), qPrintable(label->text()));
      QVERIFY2(label->parentWidget()->rect().adjusted(2, 2, -2, -2).contains(inParent), qPrintable(label->text()));
      for (QWidget* other : children)
        if (other != label && !other->isWindow() && other->parentWidget() == label->parentWidget())
          QVERIFY2(!inParent.intersects(other->geometry()),
                   qPrintable(label->text() + " / " + other->objectName() + other->metaObject()->className()));
    }
    // A push button's size hint has a floor of its own; what matters is the
    // caption inside the bevel.
    for (QPushButton* button : Window->findChildren<QPushButton*>())
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 12 <= button->width(),
               qPrintable(button->text()));
    QVERIFY(Window->CB1->sizeHint().width() <= Window->CB1->width());
    QStyleOptionButton box;
    box.initFrom(Window->CB1);
    const QRect square = Window->CB1->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, Window->CB1);
    QVERIFY2(QRect(QPoint(), Window->CB1->size()).contains(square), qPrintable(QString::number(square.height())));
    // The grade's digit has room beside the drop-down arrow.
    QStyleOptionComboBox option;
    option.initFrom(Window->CBSort);
    const QRect field = Window->CBSort->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, Window->CBSort);
    QVERIFY2(field.width() >= Window->CBSort->fontMetrics().horizontalAdvance(u'2') + 6,
             qPrintable(QString::number(field.width())));
  }
};

int main(int argc, char** argv) {
  TMainWindowTest test;
  return RunUiTest(argc, argv, &test);
}

#include "main_window_test.moc"
