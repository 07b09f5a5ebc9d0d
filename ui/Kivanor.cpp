#include "ui/Kivanor.h"

#include <QLocale>
#include <QPointer>
#include <cfenv>
#include <memory>

#include "core/numeric.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/main.h"

namespace kivanor {

namespace {
TDecimalSeparator Separator = U'.';
}  // namespace

TDecimalSeparator DecimalSeparator() { return Separator; }

void SetDecimalSeparator(TDecimalSeparator separator) { Separator = separator; }

TDecimalSeparator SystemDecimalSeparator() {
  const QList<uint> point = QLocale::system().decimalPoint().toUcs4();
  return point.isEmpty() ? U'.' : static_cast<char32_t>(point.front());
}

TKivanorApplication::TKivanorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The main window's layout stays in pixels whatever the screen's text size:
  // the style's own measures (the check box's square, the drop-down arrow)
  // must not grow with it either. The about window scales itself by the
  // screen's setting.
  setAttribute(Qt::AA_Use96Dpi);
  SetDecimalSeparator(SystemDecimalSeparator());
  setApplicationName(QStringLiteral("Kivanor"));
  setApplicationVersion(QStringLiteral("1.1"));
  setDesktopFileName(QStringLiteral("kivanor"));
  setWindowIcon(ApplicationIcon());
  // Every text the user sees is Russian, whatever the desktop's language,
  // Qt's own included.
  if (QtTexts.load(QStringLiteral(":/qtbase_ru.qm"))) installTranslator(&QtTexts);
}

bool TKivanorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

bool TKivanorApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) SetDecimalSeparator(SystemDecimalSeparator());
  return QApplication::event(event);
}

QString ErrorText(const QString& message) {
  return QString::fromStdString(WithFullStop(message.toStdString()));
}

void ShowError(const QString& message) {
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();

  // No parent: the box belongs to the application and blocks every window.
  TMessageBox box(TMessageBox::StopIcon, ErrorText(message));
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();

  if (active) active->activateWindow();
  if (focus) focus->setFocus();
}

void ShowCurrentException() {
  QString message;
  try {
    throw;
  } catch (const TCalcError& error) {
    message = QString::fromStdString(error.Message());
  } catch (const std::exception& error) {
    message = QString::fromUtf8(error.what());
  } catch (...) {
    // Not an error object: the box has no text.
  }
  PrepareFloatingPoint();
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (QWidget* grabber = QWidget::keyboardGrabber()) grabber->releaseKeyboard();
  ShowError(message);
}

void PrepareFloatingPoint() {
  // The default environment is exactly what the core expects: round to
  // nearest, x87 at 64-bit precision, all exceptions masked and clear.
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(FE_DFL_ENV);
}

void PrepareStartUp() {
  PrepareFloatingPoint();
  // The layout is in pixels and must not be scaled by Qt; the about window
  // scales itself.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int RunKivanor(int argc, char** argv, TAfterShow afterShow) {
  PrepareStartUp();
  // The command line is ignored: Qt sees only the program name.
  int qtArgc = argc > 0 ? 1 : 0;
  TKivanorApplication app(qtArgc, argv);

  std::unique_ptr<TFKivanor> mainWindow;
  try {
    mainWindow = std::make_unique<TFKivanor>();
    FKivanor = mainWindow.get();
    // The about window is made by the first about command (TFKivanor::Button2Click),
    // so that start-up does not wait for a window nobody may open.
    // Linux launchers have no show state to pass on: the window opens normally
    // and the window manager does the rest.
    mainWindow->show();
    if (afterShow) afterShow(mainWindow.get());
    app.exec();
  } catch (...) {
    ShowCurrentException();
  }
  FKivanor = nullptr;
  return 0;
}

}  // namespace kivanor
