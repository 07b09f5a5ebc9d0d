/*
 * Builds the windows of the report commands. TSheetPages owns a sheet document and lays out its
 * pages in a column at a fixed A4 size. TFSheet wraps those pages in a scroll area and swaps the
 * document on each ShowSheet. TFSheetTexts is a three-line form whose Texts reads back what was
 * typed. TFSection turns a section search into a read-only table, selects one row, and passes the
 * selected size to its Use callback before closing.
 */
#include "ui/report_windows.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cli/find_section.h"
#include "sheet/sheet_painter.h"
#include "ui/look.h"

namespace kivanor {

namespace {

// A4 at 96 pixels to the inch, and the ground around and between the pages.
constexpr int kPageWidth = 794;
// 210 × 297 mm at 96 dpi is about 794 × 1123 pixels.
constexpr int kPageHeight = 1123;
constexpr int kGround = 16;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TSheetPages::TSheetPages(QWidget* parent) : QWidget(parent) {
  // The grey is the widget's own filled background, showing in the gaps between and around the
  // pages.
  setAutoFillBackground(true);
  QPalette ground = palette();
  ground.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(ground);
}

// Defined here, where TSheetDocument is complete, because the unique_ptr deletes it.
TSheetPages::~TSheetPages() = default;

void TSheetPages::SetDocument(std::unique_ptr<sheet::TSheetDocument> document) {
  Document = std::move(document);
  // A fixed size equal to sizeHint lets the scroll area scroll over every page; without a document
  // the height is a single ground strip.
  setFixedSize(sizeHint());
  update();
}

int TSheetPages::PageCount() const { return Document ? Document->PageCount() : 0; }

QRect TSheetPages::PageRect(int page) const {
  // E.g. page 2 (third) starts at 16 + 2 × (1123 + 16) = 2294.
  return {kGround, kGround + page * (kPageHeight + kGround), kPageWidth, kPageHeight};
}

QSize TSheetPages::sizeHint() const {
  // E.g. three pages: 826 wide, 16 + 3 × 1139 = 3433 high.
  return {kPageWidth + 2 * kGround, kGround + PageCount() * (kPageHeight + kGround)};
}

void TSheetPages::paintEvent(QPaintEvent* event) {
  if (!Document) return;
  QPainter painter(this);
  for (int page = 0; page < PageCount(); ++page) {
    const QRect place = PageRect(page);
    // Only pages that meet the exposed rectangle are drawn, so a scroll step repaints one or two
    // pages, not all.
    if (place.intersects(event->rect())) Document->PaintPage(painter, page, QRectF(place));
  }
}

TFSheet::TFSheet(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Ход расчета"));
  Scroll = new QScrollArea(this);
  // No parent here; setWidget makes the scroll area its owner.
  Pages = new TSheetPages;
  Scroll->setWidget(Pages);
  Scroll->setAlignment(Qt::AlignHCenter);
  Scroll->setBackgroundRole(QPalette::Dark);
  // Page by page with the keyboard as well as with the wheel.
  Scroll->verticalScrollBar()->setSingleStep(40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Scroll);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  QScrollBar* vertical = Scroll->verticalScrollBar();
  // Home and End jump to the first and last page through the scroll bar.
  connect(new QShortcut(QKeySequence(Qt::Key_Home), this), &QShortcut::activated, vertical,
          [vertical] { vertical->setValue(vertical->minimum()); });
  connect(new QShortcut(QKeySequence(Qt::Key_End), this), &QShortcut::activated, vertical,
          [vertical] { vertical->setValue(vertical->maximum()); });
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int height = kPageHeight + 2 * kGround;
  if (const QScreen* screen = this->screen()) height = std::min(height, screen->availableGeometry().height() * 9 / 10);
  // Wide enough for one page, its grounds, the scroll bar and the frames, so no horizontal bar
  // appears; one page high, but at most 90% of the screen, e.g. 936 on a 1040-high area.
  resize(kPageWidth + 2 * kGround + scrollBar + 2 * Scroll->frameWidth(), height);
}

void TFSheet::ShowSheet(sheet::TSheet sheet) {
  Pages->SetDocument(std::make_unique<sheet::TSheetDocument>(std::move(sheet)));
  // Each new sheet is shown from its top.
  Scroll->verticalScrollBar()->setValue(0);
}

TFSheetTexts::TFSheetTexts(const TSheetTexts& texts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Заголовок расчета"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  LEProject = new QLineEdit(Q(texts.Project));
  LEElement = new QLineEdit(Q(texts.Element));
  LEElement->setPlaceholderText(QStringLiteral("Стропильная нога С-1"));
  LEDesigner = new QLineEdit(Q(texts.Designer));
  for (QLineEdit* edit : {LEProject, LEElement, LEDesigner}) edit->setMinimumWidth(320);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Проект:"), LEProject);
  form->addRow(QStringLiteral("&Элемент:"), LEElement);
  form->addRow(QStringLiteral("&Исполнитель:"), LEDesigner);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Тексты заголовка листа (можно оставить пустыми):")));
  layout->addLayout(form);
  layout->addWidget(buttons);
}

TSheetTexts TFSheetTexts::Texts() const {
  // Order matches the fields of TSheetTexts: project, element, designer.
  return {LEProject->text().toStdString(), LEElement->text().toStdString(), LEDesigner->text().toStdString()};
}

TFSection::TFSection(TSectionSearch search, TDecimalSeparator separator, TUse use, QWidget* parent)
    : QDialog(parent), Found(std::move(search)), Use(std::move(use)) {
  setWindowTitle(QStringLiteral("Подбор сечения"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // One row per candidate in the search's order, and five columns.
  Table = new QTableWidget(static_cast<int>(Found.Candidates.size()), 5, this);
  Table->setHorizontalHeaderLabels({QStringLiteral("b × h, мм"), QStringLiteral("Сорт"), QStringLiteral("σ/fmd, %"),
                                    QStringLiteral("f/fдоп, %"), QStringLiteral("Итог")});
  Table->verticalHeader()->hide();
  Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setTabKeyNavigation(false);
  for (std::size_t i = 0; i < Found.Candidates.size(); ++i) {
    const TCandidate& c = Found.Candidates[i];
    // A candidate whose check did not reach a report has no ratios, so those cells show a dash.
    const bool reported = c.Result.End == TCheckEnd::Report;
    const TSectionResult& s = c.Result.Records.Section;
    std::string verdict = cli::CandidateVerdict(c.Result);
    if (Found.Lightest == i) verdict += "  ← наименьшее";
    const std::string cells[] = {cli::SectionSizeText(c.Size), c.Sort,
                                 reported ? cli::RatioPercent(s.Ratio.x(), separator) : "—",
                                 reported ? cli::RatioPercent(DeflectionRatio(s), separator) : "—", verdict};
    for (int column = 0; column < 5; ++column) {
      auto* item = new QTableWidgetItem(Q(cells[column]));
      // Numbers are right-aligned; the verdict is left-aligned and coloured green or red by
      // Passes.
      item->setTextAlignment(column == 4 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      if (column == 4) item->setForeground(c.Passes() ? QColor(0, 128, 0) : QColor(255, 0, 0));
      // Every cell of the lightest row is bold, not only its verdict.
      if (Found.Lightest == i) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      Table->setItem(static_cast<int>(i), column, item);
    }
  }
  Table->resizeColumnsToContents();
  // Stretched after sizing, so only the verdict column absorbs extra width.
  Table->horizontalHeader()->setStretchLastSection(true);

  std::string summary;
  if (Found.Lightest) {
    const TCandidate& c = Found.Candidates[*Found.Lightest];
    summary = "Наименьшее сечение, проходящее обе проверки: " + cli::SectionSizeText(c.Size) + " мм, сорт " + c.Sort + ".";
  } else {
    summary = "Ни одно стандартное сечение не проходит обе проверки.";
  }
  Summary = new QLabel(Q(summary));
  Summary->setWordWrap(true);

  UseButton = new QPushButton(QStringLiteral("&Подставить сечение"));
  CloseButton = new QPushButton(QStringLiteral("&Закрыть"));
  UseButton->setDefault(true);
  connect(UseButton, &QPushButton::clicked, this, [this] { UseSelected(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Table, &QTableWidget::cellDoubleClicked, this, [this] { UseSelected(); });
  connect(Table, &QTableWidget::itemSelectionChanged, this, [this] { UseButton->setEnabled(Selected().has_value()); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(UseButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Table);
  layout->addWidget(Summary);
  layout->addLayout(buttons);

  int width = 2 * Table->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  for (int column = 0; column < 5; ++column) width += Table->columnWidth(column);
  // The sum of the column widths plus the frames and scroll bar, plus 24 for the layout's margins,
  // but at least 560 wide.
  resize(std::max(width + 24, 560), 520);

  // The choice selected and in sight; without one, the heaviest candidate,
  // the nearest to passing.
  if (!Found.Candidates.empty()) {
    // value_or gives the last index when nothing passes, e.g. row 9 of ten.
    const int row = static_cast<int>(Found.Lightest.value_or(Found.Candidates.size() - 1));
    Table->selectRow(row);
  }
  // With no candidates there is no selection, so the use command starts disabled.
  UseButton->setEnabled(Selected().has_value());
  Table->setFocus();
}

void TFSection::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once the table has its size, the choice goes to the middle of it, with
  // the lighter candidates above it in sight.
  if (const std::optional<std::size_t> row = Selected())
    Table->scrollToItem(Table->item(static_cast<int>(*row), 0), QAbstractItemView::PositionAtCenter);
}

std::optional<std::size_t> TFSection::Selected() const {
  const QList<QTableWidgetItem*> items = Table->selectedItems();
  if (items.isEmpty()) return std::nullopt;
  // Rows are selected whole and singly, so every selected item has the same row.
  return static_cast<std::size_t>(items.front()->row());
}

void TFSection::UseSelected() {
  const std::optional<std::size_t> row = Selected();
  // Without a selection nothing happens and the dialog stays open.
  if (!row) return;
  // The size is handed to the caller before accept, while the dialog still exists.
  Use(Found.Candidates[*row].Size);
  accept();
}

}  // namespace kivanor
