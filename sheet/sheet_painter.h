// The calculation sheet drawn with QPainter: one renderer for the PDF, a
// window and a printer. Pages are A4 portrait laid out in units of 0.1 pt.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

#include "sheet/sheet.h"

class QPainter;

namespace kivanor::sheet {

// A4 in units of 0.1 pt.
inline constexpr double kPageWidth = 5952.76;
inline constexpr double kPageHeight = 8418.9;

// Registers the sheet's typefaces (DejaVu Sans, regular and bold) from their
// font files; needs a QGuiApplication. False, with the reason, when a file
// cannot be loaded. Loading twice is harmless.
bool LoadSheetFonts(QString* error);

struct TLayout;

// A sheet laid out into pages. Needs a QGuiApplication and LoadSheetFonts.
class TSheetDocument {
 public:
  explicit TSheetDocument(TSheet sheet);
  ~TSheetDocument();
  TSheetDocument(TSheetDocument&&) noexcept;
  TSheetDocument& operator=(TSheetDocument&&) noexcept;

  int PageCount() const;
  // Paints page `page` (0-based) in page units: (0, 0) to (kPageWidth, kPageHeight).
  void PaintPage(QPainter& painter, int page) const;
  // Paints page `page` into `target`, given in the painter's coordinates,
  // scaled to fit and centred; white page background included.
  void PaintPage(QPainter& painter, int page, const QRectF& target) const;

  const TSheet& Sheet() const { return sheet_; }

 private:
  TSheet sheet_;
  std::unique_ptr<TLayout> layout_;
};

// Writes the sheet as an A4 PDF with embedded fonts. False, with the reason,
// when the file cannot be written.
bool WriteSheetPdf(const TSheetDocument& document, const QString& path, QString* error);

}  // namespace kivanor::sheet
