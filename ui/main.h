// The main window: the input fields, the mode switch, the grade, the scheme,
// the report box and the two commands.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/inputs.h"
#include "core/report.h"
#include "sheet/sheet.h"
#include "ui/report_windows.h"

class QAction;
class QCheckBox;
class QColor;
class QComboBox;
class QContextMenuEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace kivanor {

class TLabeledEdit;

// The run whose report the report box shows, as it was given: the commands on
// the report act on it, whatever the fields hold since.
struct TShownRun {
  TInputTexts Texts;
  bool GivenLoads = false;
  std::string Sort;
  TDecimalSeparator Separator = U'.';
  TReport Report;
};

// The sound of a rejected keystroke. Tests count beeps by installing their
// own; nullptr restores the system beep.
using TBeep = void (*)();
void SetBeep(TBeep beep);

class TFKivanor : public QWidget {
 public:
  explicit TFKivanor(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* Image1;
  QGroupBox* GroupBox1;
  TLabeledEdit* LEObrB;
  TLabeledEdit* LEObrH;
  TLabeledEdit* LEObrStep;
  TLabeledEdit* LESnow;
  TLabeledEdit* LEStrB;
  TLabeledEdit* LEStrH;
  TLabeledEdit* LEStrStep;
  TLabeledEdit* LEPokr;
  TLabeledEdit* LEA;
  TLabeledEdit* LEB;
  TLabeledEdit* LEUgol;
  TLabeledEdit* LEYf;
  QTextEdit* Report;
  QPushButton* Button1;
  QComboBox* CBSort;
  QLabel* Label1;
  TLabeledEdit* LEqr;
  TLabeledEdit* LEqn;
  QCheckBox* CB1;
  QPushButton* Button2;

  // The calculate command.
  void Button1Click();
  // The key filter of the twelve load-building fields: digits and Backspace
  // pass, a comma or a full stop becomes the separator in force, anything else
  // becomes the null character (discarded) with a beep.
  void LEYfKeyPress(char32_t& Key);
  void FormCreate();
  // The mode switch: enables the given-load fields or the computed-load ones.
  void CB1Click();
  // The about command.
  void Button2Click();

  void ShowReport(const TReport& report);
  // The plain message box of a stop: no icon, one "OK" for Enter and Escape.
  void ShowNotice(const QString& text);

  // The input field of a TInputField.
  TLabeledEdit* Field(TInputField field) const { return Fields[field]; }

  // Commands on the shown report, in the report box's context menu and on
  // their shortcuts, available from the first report on.
  // "Копировать отчет": the lines as plain text and as rich text with their
  // colours and weights.
  void CopyReport();
  // "Ход расчета…": the calculation sheet of the shown run in its own window.
  void ShowSheetWindow();
  // "Сохранить расчет…": the sheet as PDF or Markdown through the file
  // dialog, the heading texts asked the first time.
  void SaveSheet();
  // "Печать…": the sheet through the standard print dialog.
  void PrintSheet();
  // "Подбор сечения…": the section finder on the shown run.
  void ShowSectionFinder();

  // The sheet of the shown run with the heading texts given so far and
  // today's date.
  sheet::TSheet ShownSheet() const;
  // Writes the sheet of the shown run to `path`, as Markdown when it ends in
  // ".md" and as PDF otherwise, replacing an existing file only by a complete
  // new one. A failure says why in a message box; false then.
  bool SaveSheetTo(const QString& path);
  // The heading texts of saved and printed sheets: asked on the first save or
  // print, kept while the program runs.
  const std::optional<TSheetTexts>& SheetTexts() const { return Texts; }
  void SetSheetTexts(const TSheetTexts& texts) { Texts = texts; }
  // The file name offered for a sheet: the element (or the sheet's title)
  // and the date, with characters a file name cannot hold replaced.
  QString DefaultSheetFileName(const QString& suffix) const;
  // The sheet window, once it has been opened.
  TFSheet* SheetWindow() const { return FSheet; }
  // The run of the report on screen; none before the first report.
  const std::optional<TShownRun>& ShownRun() const { return Shown; }
  // The actions of those commands, in menu order.
  const std::vector<QAction*>& ReportActions() const { return ReportCommands; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The context menu of a filtered field: Qt's, without the Ctrl+letter
  // shortcuts that the key filter turns into beeps there.
  bool FilteredFieldMenu(QObject* watched, QContextMenuEvent* event);
  // The report box's context menu: selection commands, then the report's.
  void ReportMenu(QContextMenuEvent* event);

  std::array<TLabeledEdit*, kInputFieldCount> Fields{};
  std::optional<TShownRun> Shown;
  std::vector<QAction*> ReportCommands;
  std::optional<TSheetTexts> Texts;
  TFSheet* FSheet = nullptr;
  QString SaveFolder;
  // Asks for the heading texts unless they have been given; false when the
  // user cancels.
  bool AskSheetTexts();
  // Loads the sheet's typefaces; a failure says why in a box.
  bool SheetFontsReady();
};

// Writes a report into a text document as the report box shows it: one
// paragraph per line with its colour and weight, `windowText` for the window
// text colour.
void WriteReport(QTextDocument* document, const TReport& report, const QColor& windowText);

// The program's main window, while it exists.
extern TFKivanor* FKivanor;

}  // namespace kivanor
