// The entry of the print module: the standard print dialog and the sheet's
// pages on the printer, drawn by the sheet's own painter.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "sheet/sheet_painter.h"
#include "ui/print_module.h"

extern "C" __attribute__((visibility("default"))) int kivanor_print_sheet(const kivanor::sheet::TSheet* sheet,
                                                                         QWidget* parent, QString* error) {
  using namespace kivanor::sheet;
  // A font failure stops before the dialog opens, with its reason already in *error.
  if (!LoadSheetFonts(error)) return 1;
  const TSheetDocument document(*sheet);
  QPrinter printer(QPrinter::HighResolution);
  // No margins and a full page: the sheet's painter receives the whole A4 sheet as its page
  // rectangle.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(sheet->Element.empty() ? sheet->Title : sheet->Element));
  printer.setCreator(QString::fromStdString(sheet->Program));
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  dialog.setMinMax(1, document.PageCount());
  // A cancelled dialog returns 0, the same as a printed sheet.
  if (dialog.exec() != QDialog::Accepted) return 0;
  int from = printer.fromPage();
  int to = printer.toPage();
  // Both zero means no range was chosen, so every page is printed, e.g. 1 to 3 for a three-page
  // sheet.
  if (from == 0 && to == 0) from = 1, to = document.PageCount();
  QPainter painter;
  if (!painter.begin(&printer)) {
    *error = QStringLiteral("the printer cannot be started");
    return 1;
  }
  const QRectF page(0, 0, printer.width(), printer.height());
  for (int i = from; i <= to; ++i) {
    // A new page only between pages; before the first one it would leave a blank sheet.
    if (i > from) printer.newPage();
    // The dialog counts pages from 1, but PaintPage counts them from 0.
    document.PaintPage(painter, i - 1, page);
  }
  if (!painter.end()) {
    *error = QStringLiteral("the printer did not take the pages");
    return 1;
  }
  return 0;
}
