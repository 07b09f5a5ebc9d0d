#include "ui/main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextEdit>
#include <memory>
#include <utility>

#include "core/calc_error.h"
#include "core/run.h"
#include "form/form.h"
#include "core/section_finder.h"
#include "sheet/markdown.h"
#include "sheet/replace_file.h"
#include "sheet/sheet_from_run.h"
#include "sheet/sheet_painter.h"
#include "ui/Kivanor.h"
#include "ui/about.h"
#include "ui/labeled_edit.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/print_module.h"

namespace kivanor {

TFKivanor* FKivanor = nullptr;

namespace {

TBeep CurrentBeep = nullptr;

void Beep() {
  if (CurrentBeep)
    CurrentBeep();
  else
    QApplication::beep();
}

// The member that holds each field's box, by TInputField; the boxes' places,
// captions, modes and filtering come from the shared form description.
TLabeledEdit* TFKivanor::* const kFieldMembers[kInputFieldCount] = {
    &TFKivanor::LEA,     &TFKivanor::LEB,       &TFKivanor::LEUgol,    &TFKivanor::LEStrB, &TFKivanor::LEStrH,
    &TFKivanor::LEStrStep, &TFKivanor::LEObrB,  &TFKivanor::LEObrH,    &TFKivanor::LEObrStep, &TFKivanor::LEPokr,
    &TFKivanor::LESnow,  &TFKivanor::LEYf,      &TFKivanor::LEqr,      &TFKivanor::LEqn,
};

// The commands on the shown report: the report box's context menu and the
// window's shortcuts are built from this table, in its order, each enabled
// from the first report on.
struct TReportCommand {
  const char* Text;
  const char* Shortcut;  // portable key sequence text; empty: none
  void (TFKivanor::*Run)();
};

const TReportCommand kReportCommands[] = {
    {"Копировать отчет", "Ctrl+Shift+C", &TFKivanor::CopyReport},
    {"Ход расчета…", "", &TFKivanor::ShowSheetWindow},
    {"Сохранить расчет…", "Ctrl+S", &TFKivanor::SaveSheet},
    {"Печать…", "Ctrl+P", &TFKivanor::PrintSheet},
    {"Подбор сечения…", "", &TFKivanor::ShowSectionFinder},
};

constexpr int kGroupWidth = form::kGroupBox1.Place.Width;
constexpr int kRightColumn = 200;

QString TextOf(const form::TControl& control) { return QString::fromUtf8(control.Text); }

void Place(QWidget* widget, const form::TControl& control) {
  const form::TRect& r = control.Place;
  widget->setGeometry(r.Left, r.Top, r.Width, r.Height);
  widget->setObjectName(QLatin1String(control.Name));
}

// Every caption must end short of whatever stands to its right: the right
// column of boxes, the group box's frame, the buttons' bevels.
std::vector<TTextRoom> TextRooms() {
  std::vector<TTextRoom> rooms;
  for (const form::TFieldPlace& place : form::kFields) {
    const int captionLeft = place.Left + form::kCaptionLeft;
    const int end = place.Left < kRightColumn ? kRightColumn - 3 : kGroupWidth - 4;
    rooms.push_back({QString::fromUtf8(place.Caption), end - captionLeft});
  }
  rooms.push_back({TextOf(form::kCB1), form::kCB1.Place.Width - 20});
  rooms.push_back({TextOf(form::kButton2), form::kButton2.Place.Width - 12});
  rooms.push_back({TextOf(form::kButton1), form::kButton1.Place.Width - 12});
  rooms.push_back({TextOf(form::kLabel1), form::kButton1.Place.Left - form::kLabel1.Place.Left - 8});
  return rooms;
}

QColor ColourOf(TReportColour colour, const QColor& windowText) {
  if (const std::optional<form::TRgb> rgb = form::ReportRgb(colour)) return QColor(rgb->Red, rgb->Green, rgb->Blue);
  return windowText;
}

// The characters a key press types, as the key filter sees them, in the way
// the platform's edit boxes get them: nothing for keys that type none (left
// to the field), Ctrl+letter its control character (Ctrl+H is Backspace),
// Ctrl+Backspace the delete character, and an Alt combination no character
// at all (it is a command key, not typing).
struct TTyped {
  enum { NoCharacter, Nothing, Characters } Kind;
  QString Text;
};

TTyped TypedCharacters(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {TTyped::NoCharacter, {}};
    default: break;
  }
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  const bool control = modifiers & Qt::ControlModifier;
  if (key->key() == Qt::Key_Backspace && control) return {TTyped::Characters, QString(QChar(0x7F))};
  QString text = key->text();
  if (text.isEmpty()) return {TTyped::NoCharacter, {}};
  if ((modifiers & Qt::AltModifier) && !control) return {TTyped::Nothing, {}};
  if (control && text.size() == 1 && text[0].isLetter() && text[0].unicode() < 0x80)
    text = QChar(text[0].toLower().unicode() & 0x1F);
  return {TTyped::Characters, text};
}

}  // namespace

void SetBeep(TBeep beep) { CurrentBeep = beep; }

TFKivanor::TFKivanor(QWidget* parent) : QWidget(parent, FixedWindowFlags()) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  setFixedSize(650, 415);
  // Children take the font when they are made, so the captions size to it.
  // It is the application's font too, so that no widget or box ever loads a
  // second face (a text box lays out its empty document with the
  // application's font before it takes the window's).
  const QFont font = FittingFont(TextRooms());
  QApplication::setFont(font);
  setFont(font);

  GroupBox1 = new TGroupBox(TextOf(form::kGroupBox1), this);
  Place(GroupBox1, form::kGroupBox1);

  Panel1 = new QFrame(this);
  Place(Panel1, form::kPanel1);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Image1 = new QLabel(Panel1);
  Place(Image1, form::kScheme);
  Image1->setPixmap(Picture(QStringLiteral(":/scheme.argb"), QSize(form::kScheme.Place.Width, form::kScheme.Place.Height)));

  Button2 = new TPushButton(TextOf(form::kButton2), this);
  Place(Button2, form::kButton2);

  CBSort = new QComboBox(this);
  Place(CBSort, form::kCBSort);
  for (const char* item : form::kSortItems) CBSort->addItem(QString::fromUtf8(item));
  CBSort->setCurrentIndex(form::kSortItemAtStart);

  Label1 = new QLabel(TextOf(form::kLabel1), this);
  Label1->move(form::kLabel1.Place.Left, form::kLabel1.Place.Top);
  Label1->adjustSize();
  Label1->setObjectName(QLatin1String(form::kLabel1.Name));
  Label1->setBuddy(CBSort);  // a screen reader tells the grade box by it

  Button1 = new TPushButton(TextOf(form::kButton1), this);
  Place(Button1, form::kButton1);

  Report = new QTextEdit(this);
  Place(Report, form::kReport);
  Report->setReadOnly(true);
  Report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Report->setFocusPolicy(Qt::StrongFocus);
  Report->setTabChangesFocus(true);
  Report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Report->setLineWrapMode(QTextEdit::WidgetWidth);
  Report->setAcceptRichText(false);

  CB1 = new QCheckBox(TextOf(form::kCB1), GroupBox1);
  Place(CB1, form::kCB1);

  // The start texts are the core's defaults; the snow safety factor's is set
  // again by FormCreate.
  const TInputTexts defaults = DefaultInputTexts(DecimalSeparator());
  for (const form::TFieldPlace& place : form::kFields) {
    auto* edit = new TLabeledEdit(GroupBox1, place.Left, place.Top, QString::fromUtf8(place.Caption),
                                  QString::fromStdString(defaults[place.Field]));
    edit->setObjectName(QLatin1String(place.Name));
    this->*kFieldMembers[place.Field] = edit;
    Fields[place.Field] = edit;
    if (place.Filtered) edit->installEventFilter(this);
    edit->setEnabled(form::FieldEnabled(place.Field, false));
  }

  QWidget* previous = nullptr;
  for (const char* name : form::kMainFocusOrder) {
    QWidget* widget = findChild<QWidget*>(QLatin1String(name));
    Q_ASSERT(widget);
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
  CB1->setFocus();

  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(CB1, &QCheckBox::clicked, this, Guarded([this] { CB1Click(); }));

  for (const TReportCommand& command : kReportCommands) {
    auto* action = new QAction(QString::fromUtf8(command.Text), this);
    if (*command.Shortcut) action->setShortcut(QKeySequence(QLatin1String(command.Shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    addAction(action);
    connect(action, &QAction::triggered, this, Guarded([this, run = command.Run] { (this->*run)(); }));
    ReportCommands.push_back(action);
  }
  Report->setContextMenuPolicy(Qt::DefaultContextMenu);
  Report->installEventFilter(this);
  Report->viewport()->installEventFilter(this);  // where the mouse's menu request goes

  CentreOnScreen(this);
  FormCreate();
}

void TFKivanor::FormCreate() {
  // 1.6 with the separator in force when the window is made.
  LEYf->setText(QString::fromStdString(DefaultInputTexts(DecimalSeparator())[Yf]));
}

bool TFKivanor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    if (watched != Report && watched != Report->viewport())
      return FilteredFieldMenu(watched, static_cast<QContextMenuEvent*>(event));
    ReportMenu(static_cast<QContextMenuEvent*>(event));
    return true;
  }
  if (watched == Report || watched == Report->viewport()) return QWidget::eventFilter(watched, event);
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  const TTyped typed = TypedCharacters(key);
  if (!edit || typed.Kind == TTyped::NoCharacter) return false;
  if (typed.Kind == TTyped::Nothing) return true;

  bool handled = false;
  Guarded([&] {
    // Input methods may deliver several characters at once; each goes through
    // the filter and what survives is typed, a Backspace as a Backspace.
    QString kept;
    QString after;
    for (const char32_t original : typed.Text.toUcs4()) {
      char32_t character = original;
      LEYfKeyPress(character);
      if (character != 0) kept.append(QString::fromUcs4(&character, 1));
    }
    // What the box would do with the key itself, it is left to do.
    if (kept == key->text() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    handled = true;
    for (const QChar c : kept) {
      if (c == u'\b') {
        if (!after.isEmpty()) edit->insert(std::exchange(after, QString()));
        edit->backspace();
      } else {
        after.append(c);
      }
    }
    if (!after.isEmpty()) edit->insert(after);
  })();
  return handled;
}

bool TFKivanor::FilteredFieldMenu(QObject* watched, QContextMenuEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return false;
  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  // Every command works from the menu; their Ctrl+letter keys only beep here.
  for (QAction* action : menu->actions()) {
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0) action->setText(text.left(tab));
    action->setShortcut(QKeySequence());
  }
  menu->exec(event->globalPos());
  return true;
}

void TFKivanor::ReportMenu(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(Report->createStandardContextMenu(event->pos()));
  menu->addSeparator();
  for (QAction* action : ReportCommands) menu->addAction(action);
  menu->exec(event->globalPos());
}

void TFKivanor::LEYfKeyPress(char32_t& Key) {
  const form::TKeyDecision decision = form::FilterKey(Key, DecimalSeparator());
  Key = decision.Key;
  if (decision.Beep) Beep();
}

void TFKivanor::CB1Click() {
  const bool given = CB1->isChecked();
  for (int field = 0; field < kInputFieldCount; ++field)
    Fields[field]->setEnabled(form::FieldEnabled(static_cast<TInputField>(field), given));
}

void TFKivanor::Button1Click() {
  TInputTexts texts;
  for (int i = 0; i < kInputFieldCount; ++i) texts[i] = Fields[i]->text().toStdString();
  const bool givenLoads = CB1->isChecked();
  const std::string sort = CBSort->currentText().toStdString();
  const TDecimalSeparator separator = DecimalSeparator();
  const TCalcOutcome outcome = RunCalculation(texts, givenLoads, sort, separator);
  if (outcome.Kind == ocStop) {
    ShowNotice(QString::fromStdString(outcome.Message));
    Field(outcome.Field)->setFocus();
  } else {
    ShowReport(outcome.Report);
    Shown = TShownRun{std::move(texts), givenLoads, sort, separator, outcome.Report};
    for (QAction* action : ReportCommands) action->setEnabled(true);
  }
}

void TFKivanor::Button2Click() {
  // Made once, on first use, and kept hidden between showings; the main
  // window owns it.
  if (!FAbout) FAbout = new TFAbout(this);
  FAbout->exec();
}

void WriteReport(QTextDocument* document, const TReport& report, const QColor& windowText) {
  document->clear();
  // Ten lines of 13 pixels fill the box inside its frame all but for a pixel
  // above and below.
  QTextFrameFormat margins = document->rootFrame()->frameFormat();
  margins.setTopMargin(1);
  margins.setBottomMargin(1);
  document->rootFrame()->setFrameFormat(margins);
  QTextCursor cursor(document);
  for (const TReportLine& line : report.Lines) {
    // Both attributes every time, so nothing carries over from line to line.
    QTextCharFormat format;
    format.setForeground(ColourOf(line.Colour, windowText));
    format.setFontWeight(line.Bold ? QFont::Bold : QFont::Normal);
    cursor.movePosition(QTextCursor::End);
    cursor.setBlockCharFormat(format);
    cursor.insertText(QString::fromStdString(line.Text), format);
    cursor.insertBlock(QTextBlockFormat(), format);
  }
  // The line break after the last line opens an empty line of its own. It
  // takes no height, so the ten lines fill the box exactly and nothing can
  // be scrolled out of sight of a box without scroll bars.
  QTextBlockFormat trailing;
  trailing.setLineHeight(0, QTextBlockFormat::FixedHeight);
  cursor.setBlockFormat(trailing);
}

void TFKivanor::ShowReport(const TReport& report) {
  WriteReport(Report->document(), report, Report->palette().color(QPalette::Text));
}

void TFKivanor::CopyReport() {
  if (!Shown) return;
  QString text;
  for (const TReportLine& line : Shown->Report.Lines) text += QString::fromStdString(line.Text) + u'\n';
  QTextDocument document;
  document.setDefaultFont(Report->font());
  WriteReport(&document, Shown->Report, Report->palette().color(QPalette::Text));
  auto* data = new QMimeData;
  data->setText(text);
  data->setHtml(document.toHtml());
  QApplication::clipboard()->setMimeData(data);
}

bool TFKivanor::SheetFontsReady() {
  QString error;
  if (sheet::LoadSheetFonts(&error)) return true;
  TMessageBox(TMessageBox::StopIcon, QStringLiteral("Лист расчета не может быть построен: ") + error, this).exec();
  return false;
}

sheet::TSheet TFKivanor::ShownSheet() const {
  const TCheckResult result = RunCheck(TCheckCase{Shown->Texts, Shown->GivenLoads, Shown->Sort, Shown->Separator});
  const TSheetTexts texts = Texts.value_or(TSheetTexts{});
  return sheet::BuildSheet(result, Shown->Separator, {texts.Project, texts.Element, texts.Designer, sheet::TodayText()});
}

void TFKivanor::ShowSheetWindow() {
  if (!Shown || !SheetFontsReady()) return;
  // Made once, on first use, and kept; it shows the run of the last request.
  if (!FSheet) {
    FSheet = new TFSheet(this);
    CentreOnScreen(FSheet);
  }
  FSheet->ShowSheet(ShownSheet());
  FSheet->show();
  FSheet->raise();
  FSheet->activateWindow();
}

bool TFKivanor::AskSheetTexts() {
  if (Texts) return true;
  TFSheetTexts dialog(TSheetTexts{}, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  Texts = dialog.Texts();
  return true;
}

QString TFKivanor::DefaultSheetFileName(const QString& suffix) const {
  const std::string element = Texts ? Texts->Element : std::string();
  QString name = QString::fromStdString(element.empty() ? std::string("Расчет стропильной ноги") : element);
  name = name.simplified();
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
  return name + u' ' + QString::fromStdString(sheet::TodayText()) + suffix;
}

void TFKivanor::SaveSheet() {
  if (!Shown || !AskSheetTexts()) return;
  const QString pdfFilter = QStringLiteral("PDF (*.pdf)");
  const QString markdownFilter = QStringLiteral("Markdown (*.md)");
  QString filter = pdfFilter;
  if (SaveFolder.isEmpty()) SaveFolder = QDir::homePath();
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить расчет"),
                                              QDir(SaveFolder).filePath(DefaultSheetFileName(QStringLiteral(".pdf"))),
                                              pdfFilter + QStringLiteral(";;") + markdownFilter, &filter);
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
      !path.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive))
    path += filter == markdownFilter ? QStringLiteral(".md") : QStringLiteral(".pdf");
  SaveFolder = QFileInfo(path).absolutePath();
  SaveSheetTo(path);
}

bool TFKivanor::SaveSheetTo(const QString& path) {
  if (!Shown) return false;
  const sheet::TSheet content = ShownSheet();
  std::string error;
  bool ok = false;
  if (path.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive)) {
    ok = sheet::WriteFileReplacing(path.toStdString(), sheet::SheetMarkdown(content), &error);
  } else if (SheetFontsReady()) {
    const sheet::TSheetDocument document(content);
    ok = sheet::WriteFileBeside(
        path.toStdString(),
        [&](int, const std::string& temporary, std::string* reason) {
          QString why;
          if (sheet::WriteSheetPdf(document, QString::fromStdString(temporary), &why)) return true;
          *reason = why.toStdString();
          return false;
        },
        &error);
  } else {
    return false;
  }
  if (!ok)
    TMessageBox(TMessageBox::StopIcon,
                QStringLiteral("Расчет не сохранен в файл «") + path + QStringLiteral("»: ") +
                    QString::fromStdString(error) + QStringLiteral(".\nПрежний файл, если он был, не изменен."),
                this)
        .exec();
  return ok;
}

void TFKivanor::PrintSheet() {
  if (!Shown || !AskSheetTexts()) return;
  // Qt's print support comes with the module, loaded on the first print.
  static TPrintSheet print = nullptr;
  QString error;
  if (!print) {
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {folder + u'/' + QLatin1String(kPrintModuleName),
                                     folder + QStringLiteral("/" KIVANOR_PRINT_MODULE_INSTALLED "/") +
                                         QLatin1String(kPrintModuleName)}) {
      QLibrary module(candidate);
      if (!QFileInfo::exists(candidate)) continue;
      print = reinterpret_cast<TPrintSheet>(module.resolve(kPrintModuleEntry));
      if (print) break;
      error = module.errorString();
    }
    if (!print) {
      if (error.isEmpty()) error = QLatin1String(kPrintModuleName) + QStringLiteral(" not found beside ") + folder;
      TMessageBox(TMessageBox::StopIcon, QStringLiteral("Печать недоступна: ") + error, this).exec();
      return;
    }
  }
  const sheet::TSheet content = ShownSheet();
  if (print(&content, this, &error) != 0)
    TMessageBox(TMessageBox::StopIcon, QStringLiteral("Расчет не напечатан: ") + error, this).exec();
}

void TFKivanor::ShowSectionFinder() {
  if (!Shown) return;
  const TCheckCase base{Shown->Texts, Shown->GivenLoads, Shown->Sort, Shown->Separator};
  TFinderOptions options;
  options.Grades = GradesToTry(Shown->Sort);
  TSectionSearch search = FindSection(base, options);
  // A fault of the other fields: one message, as a single check gives it.
  if (search.SameFaultForAll()) {
    const TCheckResult& first = search.Candidates.front().Result;
    if (first.End == TCheckEnd::Stop)
      ShowNotice(QString::fromStdString(first.Outcome.Message));
    else
      TMessageBox(TMessageBox::StopIcon, QString::fromStdString(WithFullStop(first.Error->Message())), this).exec();
    return;
  }
  TFSection window(std::move(search), Shown->Separator,
                   [this](const TSectionSize& size) {
                     LEStrB->setText(QString::number(size.B));
                     LEStrH->setText(QString::number(size.H));
                   },
                   this);
  window.exec();
}

void TFKivanor::ShowNotice(const QString& text) {
  TMessageBox box(TMessageBox::NoIcon, text, this);
  box.exec();
}

}  // namespace kivanor
