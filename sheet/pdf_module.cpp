// The PDF writer of the calculation sheet as a module that kivanor-check
// loads only when a PDF sheet is asked for, so that its plain runs never
// load Qt.
#include <QGuiApplication>
#include <string>

#include "sheet/pdf_module.h"
#include "sheet/sheet_painter.h"

extern "C" __attribute__((visibility("default"))) int kivanor_write_sheet_pdf(const kivanor::sheet::TSheet* sheet,
                                                                             const char* path, std::string* error) {
  using namespace kivanor::sheet;
  // Text layout needs a GUI application; the offscreen platform needs no display.
  static int argc = 3;
  static char name[] = "kivanor-check", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  if (!QGuiApplication::instance()) {
    // Qt's own notes (a missing runtime folder and the like) are no concern of
    // the checker's output; a real failure comes back through `error`.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QGuiApplication(argc, argv);
  }
  QString reason;
  if (!LoadSheetFonts(&reason)) {
    *error = reason.toStdString();
    return 1;
  }
  const TSheetDocument document(*sheet);
  if (!WriteSheetPdf(document, QString::fromUtf8(path), &reason)) {
    *error = reason.toStdString();
    return 1;
  }
  return 0;
}
