// The smallest Qt Widgets program with a window of the main window's size,
// ended after its first paint: the yardstick for the start-up probe's time
// and memory.
#include <QApplication>
#include <QWidget>

#include "ui/show_timing.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.setFixedSize(650, 415);
  window.show();
  kivanor::QuitAfterFirstPaint(&window);
  return app.exec();
}
