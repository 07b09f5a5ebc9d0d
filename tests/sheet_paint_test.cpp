// The sheet's renderer on a plain image, as a window or a printer would use
// it: any QPainter, any target rectangle.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "sheet/sheet_from_run.h"
#include "sheet/sheet_painter.h"

namespace {

using namespace kivanor;
using namespace kivanor::sheet;

TSheet DefaultSheet() {
  TCheckCase check;
  check.Separator = U',';
  check.Texts = DefaultInputTexts(U',');
  return BuildSheet(RunCheck(check), U',', {"", "С-1", "", "13.12.2026"});
}

// Pixels darker than light grey, and strongly blue ones, in a part of the image.
struct TInk {
  int Dark = 0, Blue = 0;
};
TInk InkIn(const QImage& image, const QRect& area) {
  TInk ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (qGray(c.rgb()) < 160) ++ink.Dark;
      if (c.blue() > 120 && c.red() < 80) ++ink.Blue;
    }
  return ink;
}

TEST(SheetPainter, PaintsEachPageIntoAnyTargetKeepingA4Proportions) {
  QString error;
  ASSERT_TRUE(LoadSheetFonts(&error)) << error.toStdString();
  const TSheetDocument document(DefaultSheet());
  ASSERT_EQ(document.PageCount(), 2);

  // A wide target: the page is centred, the sides stay as they were.
  QImage image(1000, 842, QImage::Format_RGB32);
  for (int page = 0; page < 2; ++page) {
    image.fill(Qt::gray);
    QPainter painter(&image);
    document.PaintPage(painter, page, QRectF(0, 0, 1000, 842));
    painter.end();
    const int left = (1000 - 595) / 2;
    EXPECT_EQ(image.pixelColor(left - 3, 400), QColor(Qt::gray));
    EXPECT_EQ(image.pixelColor(left + 5, 5), QColor(Qt::white));
    // Text at the top of the page, the footer at its bottom.
    EXPECT_GT(InkIn(image, QRect(left + 57, 25, 480, 60)).Dark, 100) << page;
    EXPECT_GT(InkIn(image, QRect(left + 57, 800, 480, 20)).Dark, 50) << page;
  }
  // Page 2 carries the two diagrams with their blue curves.
  EXPECT_GT(InkIn(image, QRect(0, 0, 1000, 842)).Blue, 200);
}

TEST(SheetPainter, PagesOutsideTheDocumentPaintNothing) {
  QString error;
  ASSERT_TRUE(LoadSheetFonts(&error)) << error.toStdString();
  const TSheetDocument document(DefaultSheet());
  QImage image(60, 84, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  document.PaintPage(painter, 2);
  document.PaintPage(painter, -1);
  painter.end();
  EXPECT_EQ(InkIn(image, image.rect()).Dark, 0);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
