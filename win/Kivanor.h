// The program as a whole: the decimal separator in force, the message loop
// with its error display, and the helpers both windows share.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "core/inputs.h"

namespace kivanor::win {

// The decimal separator in force: read at start-up and again whenever the
// system announces new regional settings (ReadDecimalSeparator).
TDecimalSeparator DecimalSeparator();
// Reads the separator of the thread's locale through GetLocaleInfoA; a full
// stop where the settings give none.
void ReadDecimalSeparator();

// The module's instance, for resources and window classes.
HINSTANCE Instance();

// The window whose message loop runs the program: the owner of the error
// box and of whatever the shell shows.
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);

void KeepError(std::exception_ptr error);

// Runs a window procedure body; whatever it throws is kept for the message
// loop, which shows it (ShowPendingError). Exceptions must not unwind through
// the system's frames between DispatchMessage and the window procedure.
template <class Body>
LRESULT Guarded(Body body) {
  try {
    return body();
  } catch (...) {
    KeepError(std::current_exception());
    return 0;
  }
}

// Gets and dispatches one message, with the keyboard navigation of `dialog`
// (Tab, Shift+Tab, arrows between buttons), then shows an error that the
// dispatch left behind. False once WM_QUIT arrives.
bool ProcessMessage(HWND dialog);

// The error box: the message with its full stop (WithFullStop), modal,
// captioned with the application title, stop icon, one OK button. Afterwards
// the window that was active is active again and the focus is back where it
// was.
void ShowError(const std::string& message);

// The error being handled, shown through ShowError after the floating-point
// state is cleared and the mouse released. Only from a catch block.
void ShowCurrentException();

// The windows' font: "MS Sans Serif" of `pixels` character height.
HFONT CreateWindowFont(int pixels, bool underline = false);
// The width in pixels of a text in a font.
int TextWidth(HFONT font, const std::wstring& text);

// A child control of the given class with the font set.
HWND CreateControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, int left,
                   int top, int width, int height, HWND parent, int id, HFONT font);

// Sizes a top-level window so that its client area is width x height and
// centres it on the screen.
void PlaceCentred(HWND window, int width, int height);

// Paints a bitmap with its white pixels left out.
void DrawTransparent(HDC dc, HBITMAP bitmap, int left, int top, int width, int height);

// The application's entry after WinMain: start-up, message loop, end.
int RunKivanor(int showState);

}  // namespace kivanor::win
