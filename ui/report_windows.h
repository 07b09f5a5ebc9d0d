// The windows of the commands on the shown report: the calculation sheet on
// screen, the heading texts of a saved or printed sheet, and the section
// finder. Each is made on first use, never at start-up.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/section_finder.h"
#include "sheet/sheet.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace kivanor {

namespace sheet {
class TSheetDocument;
}

// The pages of a sheet one under another on a grey ground, each drawn by the
// sheet's own painter at 96 pixels to the inch.
class TSheetPages : public QWidget {
 public:
  explicit TSheetPages(QWidget* parent = nullptr);
  ~TSheetPages() override;

  void SetDocument(std::unique_ptr<sheet::TSheetDocument> document);
  int PageCount() const;
  // A page's place in the widget.
  QRect PageRect(int page) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<sheet::TSheetDocument> Document;
};

// "Ход расчета": the sheet of the shown run, every page, scrolled.
class TFSheet : public QWidget {
 public:
  explicit TFSheet(QWidget* parent);

  void ShowSheet(sheet::TSheet sheet);
  int PageCount() const { return Pages->PageCount(); }

  QScrollArea* Scroll;
  TSheetPages* Pages;
};

// The project, element and designer texts of the sheet's heading.
struct TSheetTexts {
  std::string Project, Element, Designer;
};

// The small dialog that asks for them, filled with `texts`.
class TFSheetTexts : public QDialog {
 public:
  TFSheetTexts(const TSheetTexts& texts, QWidget* parent);
  TSheetTexts Texts() const;

  QLineEdit* LEProject;
  QLineEdit* LEElement;
  QLineEdit* LEDesigner;
};

// "Подбор сечения": the finder's candidates in the checker's order with the
// bending and deflection utilisation in per cent and the verdict, the
// lightest passing section marked and selected, and the command that puts
// the selected section into the rafter's width and height fields.
class TFSection : public QDialog {
 public:
  using TUse = std::function<void(const TSectionSize&)>;
  TFSection(TSectionSearch search, TDecimalSeparator separator, TUse use, QWidget* parent);

  // The candidate of the selected row, if any.
  std::optional<std::size_t> Selected() const;
  const TSectionSearch& Search() const { return Found; }
  // Puts the selected section into the fields and closes the window.
  void UseSelected();

  QTableWidget* Table;
  QLabel* Summary;
  QPushButton* UseButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TSectionSearch Found;
  TUse Use;
};

}  // namespace kivanor
