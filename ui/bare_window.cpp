// The smallest Qt Widgets program with a window of the main window's size:
// the yardstick for Kivanor's start-up time and memory.
#include <QApplication>
#include <QWidget>

#include "ui/show_timing.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.setFixedSize(650, 415);
  window.show();
  if (qEnvironmentVariableIsSet("KIVANOR_QUIT_AFTER_SHOW")) kivanor::QuitAfterFirstPaint(&window);
  return app.exec();
}
