// The program as a whole: the application object, the decimal separator in
// force, start-up, and the display of errors that leave an event handler.
#pragma once

#include "form/form.h"

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <exception>
#include <utility>

#include "core/inputs.h"
#include "form/form.h"

namespace kivanor {

using form::kApplicationTitle;

// The decimal separator in force, used by the key filter, the default of the
// snow safety factor and every calculation run.
TDecimalSeparator DecimalSeparator();
void SetDecimalSeparator(TDecimalSeparator separator);
// The separator of the user's regional settings; a full stop when they give none.
TDecimalSeparator SystemDecimalSeparator();

class TKivanorApplication : public QApplication {
 public:
  // Reads the separator, sets the title and icon and puts Qt's own texts
  // into Russian.
  TKivanorApplication(int& argc, char** argv);

  // The last line of defence: whatever an event handler lets through is shown
  // as an error and the program carries on.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  // Re-reads the separator when the system announces new regional settings.
  bool event(QEvent* event) override;

 private:
  QTranslator QtTexts;
};

// The message as the error box shows it (WithFullStop).
QString ErrorText(const QString& message);

// The error box: modal, captioned with the application title, stop icon, one
// "OK" button. Afterwards the window that was active gets the focus back on
// the control that had it.
void ShowError(const QString& message);

// Shows the exception being handled through ShowError after putting the
// program back into a clean state (floating-point status, mouse capture).
// Only to be called from a catch block.
void ShowCurrentException();

// Wraps an event handler so that nothing it throws escapes into Qt's event
// dispatch, which exceptions must not cross: every handler connected by the
// windows goes through this.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)]() {
    try {
      handler();
    } catch (...) {
      ShowCurrentException();
    }
  };
}

// Sets up the numeric environment of the calculation: rounding to nearest,
// extended precision, every floating-point exception masked (the core finds
// its faults by explicit checks, so no trap may fire).
void PrepareFloatingPoint();

// What comes before the application object: the numeric environment, and
// Qt's own scaling off (the main window's layout is in pixels; the about
// window scales itself).
void PrepareStartUp();

// Called once the main window has been shown, before the message loop runs.
using TAfterShow = void (*)(QWidget* mainWindow);

// Start-up, message loop and end; always returns 0. The program passes no
// `afterShow`; the start-up probe passes one that ends the loop after the
// first paint.
int RunKivanor(int argc, char** argv, TAfterShow afterShow = nullptr);

}  // namespace kivanor
