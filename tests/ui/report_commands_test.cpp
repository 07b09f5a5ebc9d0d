// The commands on the shown report beyond copying: the calculation sheet in
// its window, saving it (the heading texts, the file dialog, the failure box),
// and the section finder putting its choice into the fields.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/section_finder.h"
#include "sheet/markdown.h"
#include "sheet/sheet_from_run.h"
#include "sheet/sheet_painter.h"
#include "tests/ui/ui_test_support.h"
#include "ui/Kivanor.h"
#include "ui/labeled_edit.h"
#include "ui/main.h"
#include "ui/report_windows.h"

using namespace kivanor;
using namespace kivanor::test;

namespace {

using TAnswerModal = std::function<void(QWidget*)>;

// Runs `action` and answers the modal windows it opens one after another,
// each by the next of `answers`; any further one is closed. Returns how many
// modal windows appeared.
int AnswerModals(const std::function<void()>& action, const std::vector<TAnswerModal>& answers) {
  QPointer<QWidget> last = QApplication::activeModalWidget();
  int seen = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last) return;
    last = modal;
    if (static_cast<std::size_t>(seen) < answers.size())
      answers[static_cast<std::size_t>(seen)](modal);
    else
      modal->close();
    ++seen;
  });
  poll.start(0);
  action();
  QApplication::processEvents();
  poll.stop();
  return seen;
}

QString ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<cannot be read>");
  return QString::fromUtf8(file.readAll());
}

}  // namespace

class TReportCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFKivanor> Window;

  void Calculate() { QTest::mouseClick(Window->Button1, Qt::LeftButton); }

  QAction* Command(const QString& text) const {
    for (QAction* action : Window->ReportActions())
      if (action->text() == text) return action;
    return nullptr;
  }

  // The sheet the shown run must give, built here from the fields' texts.
  sheet::TSheet ExpectedSheet(const TSheetTexts& texts) const {
    TCheckCase check;
    for (int i = 0; i < kInputFieldCount; ++i) check.Texts[i] = Window->Field(TInputField(i))->text().toStdString();
    check.GivenLoads = Window->CB1->isChecked();
    check.Sort = Window->CBSort->currentText().toStdString();
    check.Separator = U',';
    return sheet::BuildSheet(RunCheck(check), U',',
                             {texts.Project, texts.Element, texts.Designer, sheet::TodayText()});
  }

 private slots:
  void init() {
    SetDecimalSeparator(U',');
    Window = std::make_unique<TFKivanor>();
    FKivanor = Window.get();
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
  }

  void cleanup() {
    FKivanor = nullptr;
    Window.reset();
  }

  // The report's menu in its order with the shortcuts; every command
  // unavailable before the first report (its shortcut opens nothing) and
  // available from then on, through a later stop.
  void commandsAvailableFromTheFirstReport() {
    const QStringList texts{QStringLiteral("Копировать отчет"), QStringLiteral("Ход расчета…"),
                            QStringLiteral("Сохранить расчет…"), QStringLiteral("Печать…"),
                            QStringLiteral("Подбор сечения…")};
    QStringList shown;
    for (QAction* action : Window->ReportActions()) shown << action->text();
    QCOMPARE(shown, texts);
    QCOMPARE(Command(texts[2])->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(Command(texts[3])->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    QStringList off;
    for (const QString& text : texts) off << text + QStringLiteral(" (off)");
    QCOMPARE(ContextMenu(Window->Report).mid(ContextMenu(Window->Report).size() - 5), off);
    for (const int key : {Qt::Key_S, Qt::Key_P}) {
      const int opened = AnswerModals(
          [&] {
            QTest::keyClick(Window->windowHandle(), Qt::Key(key), Qt::ControlModifier);
            QTest::qWait(50);
          },
          {});
      QCOMPARE(opened, 0);
    }

    Calculate();
    QCOMPARE(ContextMenu(Window->Report).mid(ContextMenu(Window->Report).size() - 5), texts);
    Retype(Window->LEA, QString());
    AnswerBox([&] { Calculate(); });
    for (QAction* action : Window->ReportActions()) QVERIFY(action->isEnabled());
  }

  // "Ход расчета…": made on first use, showing every page of the shown run's
  // sheet as the sheet's painter draws it; a later request shows the later run.
  void sheetWindow() {
    QVERIFY(!Window->SheetWindow());
    Calculate();
    Command(QStringLiteral("Ход расчета…"))->trigger();
    TFSheet* sheetWindow = Window->SheetWindow();
    QVERIFY(sheetWindow && sheetWindow->isVisible());
    QCOMPARE(sheetWindow->windowTitle(), QStringLiteral("Ход расчета"));
    const sheet::TSheetDocument expected(ExpectedSheet({}));
    QVERIFY(expected.PageCount() >= 2);
    QCOMPARE(sheetWindow->PageCount(), expected.PageCount());
    const QRect last = sheetWindow->Pages->PageRect(expected.PageCount() - 1);
    QVERIFY(sheetWindow->Pages->rect().contains(last));
    QVERIFY(last.bottom() > sheetWindow->Scroll->viewport()->height());  // it scrolls

    // The page on screen is the painter's page, pixel for pixel.
    const QRect first = sheetWindow->Pages->PageRect(0);
    QImage painted(first.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::gray);
    {
      QPainter painter(&painted);
      expected.PaintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(first.size())));
    }
    const QImage onScreen = sheetWindow->Pages->grab(first).toImage().convertToFormat(painted.format());
    QCOMPARE(onScreen, painted);

    // The given-loads run in the same window.
    QTest::mouseClick(Window->CB1, Qt::LeftButton);
    Calculate();
    Command(QStringLiteral("Ход расчета…"))->trigger();
    QCOMPARE(Window->SheetWindow(), sheetWindow);
    QCOMPARE(sheetWindow->PageCount(), sheet::TSheetDocument(ExpectedSheet({})).PageCount());
  }

  // Ctrl+S: the heading texts asked once and kept, the file dialog offering
  // PDF and Markdown and a name from the element and the date; the Markdown
  // file is the sheet's Markdown, replacing what was there.
  void saveAsMarkdown() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rafter"));
    QFile old(path + QStringLiteral(".md"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older sheet");
    old.close();
    Calculate();

    const TSheetTexts texts{"Дом в Лесном", "Стропильная нога С-1", "Иванов И. И."};
    QStringList filters;
    QString offered;
    const auto fileDialog = [&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      filters = dialog->nameFilters();
      offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->selectNameFilter(QStringLiteral("Markdown (*.md)"));
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();  // as the save button does
    };
    const int opened = AnswerModals([&] { QTest::keyClick(Window->windowHandle(), Qt::Key_S, Qt::ControlModifier); },
                                    {[&](QWidget* modal) {
                                       auto* dialog = dynamic_cast<TFSheetTexts*>(modal);
                                       QVERIFY(dialog);
                                       dialog->LEProject->setText(QString::fromStdString(texts.Project));
                                       dialog->LEElement->setText(QString::fromStdString(texts.Element));
                                       dialog->LEDesigner->setText(QString::fromStdString(texts.Designer));
                                       dialog->accept();
                                     },
                                     fileDialog});
    QCOMPARE(opened, 2);
    QCOMPARE(filters, QStringList({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Markdown (*.md)")}));
    QCOMPARE(offered, QStringLiteral("Стропильная нога С-1 ") + QString::fromStdString(sheet::TodayText()) +
                          QStringLiteral(".pdf"));
    QCOMPARE(ReadAll(path + QStringLiteral(".md")), QString::fromStdString(sheet::SheetMarkdown(ExpectedSheet(texts))));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("rafter.md")});

    // The second save goes straight to the file dialog with the same texts.
    QCOMPARE(AnswerModals([&] { Command(QStringLiteral("Сохранить расчет…"))->trigger(); }, {[](QWidget* modal) {
                            QVERIFY(qobject_cast<QFileDialog*>(modal));
                            modal->close();
                          }}),
             1);
    QCOMPARE(Window->SheetTexts()->Element, texts.Element);
  }

  void saveAsPdf() {
    QTemporaryDir folder;
    Calculate();
    Window->SetSheetTexts({"", "С-2", ""});
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(Window->SaveSheetTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
  }

  // A save that fails says why in the program's box, leaves whatever stood
  // at the place as it was and no file beside it.
  void saveFailure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("Markdown into a missing folder") << QStringLiteral("missing/sheet.md") << false;
    QTest::newRow("PDF into a missing folder") << QStringLiteral("missing/sheet.pdf") << false;
    QTest::newRow("Markdown over a folder") << QStringLiteral("sheet.md") << true;
    QTest::newRow("PDF over a folder") << QStringLiteral("sheet.pdf") << true;
  }

  void saveFailure() {
    QFETCH(QString, name);
    QFETCH(bool, folderInTheWay);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (folderInTheWay) {
      QVERIFY(QDir(folder.path()).mkdir(name));
      QFile inside(path + QStringLiteral("/kept"));
      QVERIFY(inside.open(QIODevice::WriteOnly));
    }
    Calculate();
    Window->SetSheetTexts({});
    bool saved = true;
    const TSeenBox box = AnswerBox([&] { saved = Window->SaveSheetTo(path); });
    QVERIFY(!saved);
    QVERIFY(box.Shown);
    QCOMPARE(box.Icon, TMessageBox::StopIcon);
    QVERIFY2(box.Text.contains(QStringLiteral("«") + path + QStringLiteral("»")), qPrintable(box.Text));
    QVERIFY2(box.Text.contains(folderInTheWay ? QStringLiteral("directory") : QStringLiteral("No such file")),
             qPrintable(box.Text));
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(left, folderInTheWay ? QStringList{name} : QStringList{});
    if (folderInTheWay) QVERIFY(QFile::exists(path + QStringLiteral("/kept")));
  }

  // "Подбор сечения…": the finder's candidates in its order, the lightest
  // passing one marked and selected; the chosen row goes into the rafter's
  // width and height, closing puts nothing.
  void sectionFinder_data() {
    QTest::addColumn<int>("offset");  // from the lightest
    QTest::addColumn<bool>("use");
    QTest::newRow("the lightest") << 0 << true;
    QTest::newRow("a heavier one") << 1 << true;
    QTest::newRow("a lighter one that fails") << -1 << true;
    QTest::newRow("closed") << 1 << false;
  }

  void sectionFinder() {
    QFETCH(int, offset);
    QFETCH(bool, use);
    Calculate();
    // The fields changed after the report: the finder works on the shown run.
    Retype(Window->LEA, QStringLiteral("4"));
    TCheckCase base;
    base.Texts = Window->ShownRun()->Texts;
    base.Separator = U',';
    const TSectionSearch expected = FindSection(base, {});
    QVERIFY(expected.Lightest);
    const std::size_t chosen = *expected.Lightest + static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset));

    const int opened = AnswerModals([&] { Command(QStringLiteral("Подбор сечения…"))->trigger(); },
                                    {[&](QWidget* modal) {
                                      auto* finder = dynamic_cast<TFSection*>(modal);
                                      QVERIFY(finder);
                                      const auto& found = finder->Search().Candidates;
                                      QCOMPARE(found.size(), expected.Candidates.size());
                                      QCOMPARE(finder->Table->rowCount(), int(found.size()));
                                      for (std::size_t i = 0; i < found.size(); ++i) {
                                        QCOMPARE(found[i].Size.B, expected.Candidates[i].Size.B);
                                        QCOMPARE(found[i].Size.H, expected.Candidates[i].Size.H);
                                      }
                                      QCOMPARE(finder->Selected(), expected.Lightest);
                                      const int row = int(*expected.Lightest);
                                      QVERIFY(finder->Table->item(row, 4)->text().endsWith(
                                          QStringLiteral("← наименьшее")));
                                      QVERIFY(finder->Table->item(row, 0)->font().bold());
                                      finder->Table->selectRow(int(chosen));
                                      QTest::mouseClick(use ? finder->UseButton : finder->CloseButton,
                                                        Qt::LeftButton);
                                      QVERIFY(!finder->isVisible());
                                    }});
    QCOMPARE(opened, 1);
    const TSectionSize size = use ? expected.Candidates[chosen].Size : TSectionSize{50, 150};
    QCOMPARE(Window->LEStrB->text(), QString::number(size.B));
    QCOMPARE(Window->LEStrH->text(), QString::number(size.H));
    QCOMPARE(Window->LEA->text(), QStringLiteral("4"));
  }
};

int main(int argc, char** argv) {
  TReportCommandsTest test;
  return RunUiTest(argc, argv, &test);
}

#include "report_commands_test.moc"
