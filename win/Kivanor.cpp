/*
 * Holds the program-wide state of the Win32 front end: the decimal separator, the window that owns
 * error boxes, and one pending exception. Window procedures wrapped in Guarded park an exception
 * through KeepError rather than let it unwind through the system. ProcessMessage, run by
 * RunKivanor's loop and by any nested modal loop, dispatches one message and then shows the parked
 * error through ShowCurrentException and ShowError. RunKivanor sets the floating-point state and
 * the separator before any window exists, then creates the main and about windows and loops until
 * WM_QUIT.
 */
#include "win/Kivanor.h"

#include <commctrl.h>

#include <cfenv>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/numeric.h"
#include "core/platform_float.h"
#include "form/form.h"
#include "win/about.h"
#include "win/main.h"
#include "win/wintext.h"

namespace kivanor::win {

namespace {

TDecimalSeparator Separator = U'.';
HWND TheApplicationWindow = nullptr;
std::exception_ptr PendingError;

}  // namespace

TDecimalSeparator DecimalSeparator() { return Separator; }

void ReadDecimalSeparator() {
  // The A function gives the separator in the ANSI code page; it becomes one
  // UTF-16 character (the separators of every locale lie in the BMP).
  char text[8] = {};
  const int length = GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL | LOCALE_USE_CP_ACP, text, sizeof text);
  Separator = U'.';
  // length counts the terminating null, so 0 (a failed call) and 1 (an empty text) both leave the
  // full stop set just above; a comma gives 2, and only the one byte before the null is converted.
  if (length <= 1) return;
  wchar_t wide[8] = {};
  // A surrogate as the first unit would be only half a character, so only a complete BMP character
  // replaces the full stop.
  if (MultiByteToWideChar(CP_ACP, 0, text, length - 1, wide, 8) >= 1 && !IS_HIGH_SURROGATE(wide[0]) &&
      !IS_LOW_SURROGATE(wide[0]))
    Separator = wide[0];
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

HWND ApplicationWindow() { return TheApplicationWindow; }
void SetApplicationWindow(HWND window) { TheApplicationWindow = window; }

void KeepError(std::exception_ptr error) {
  // The first error of a dispatch is the one the user sees.
  if (!PendingError) PendingError = std::move(error);
}

bool ProcessMessage(HWND dialog) {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    // WM_QUIT is posted again so that an outer loop, such as RunKivanor's beneath the about
    // window's modal loop, also sees it and ends; a GetMessageW error (-1) just ends this loop.
    if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  // The dialog may be null or already destroyed, hence the checks; a message that IsDialogMessageW
  // takes for navigation is not dispatched a second time.
  if (!(dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &message))) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (PendingError) {
    // Cleared before the box opens, so an error raised while the box is up is kept for the next
    // message rather than lost.
    std::exception_ptr error = std::exchange(PendingError, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      ShowCurrentException();
    }
  }
  return true;
}

void ShowError(const std::string& message) {
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  const HWND owner = active ? active : ApplicationWindow();
  MessageBoxW(owner, Wide(WithFullStop(message)).c_str(), Wide(form::kApplicationTitle).c_str(),
              MB_OK | MB_ICONERROR);
  // The modal box takes activation and focus; each is handed back only if its window still exists.
  if (active && IsWindow(active)) SetActiveWindow(active);
  if (focus && IsWindow(focus)) SetFocus(focus);
}

void ShowCurrentException() {
  std::string message;
  try {
    throw;
  } catch (const TCalcError& error) {
    message = error.Message();
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    // Not an error object: the box has no text.
  }
  // The next calculation starts clean.
  std::feclearexcept(FE_ALL_EXCEPT);
  SetCalculationFloatControl();
  ReleaseCapture();
  ShowError(message);
}

HFONT CreateWindowFont(int pixels, bool underline) {
  // A negative height asks GDI for that character height rather than cell height, so the internal
  // leading is not counted in `pixels`.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     Wide(form::kFontFace).c_str());
}

int TextWidth(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

HWND CreateControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, int left,
                   int top, int width, int height, HWND parent, int id, HFONT font) {
  HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top, width,
                                 height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                 nullptr);
  if (!control) throw std::runtime_error("Cannot create a control");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void PlaceCentred(HWND window, int width, int height) {
  RECT frame{0, 0, width, height};
  // AdjustWindowRectEx grows the client rectangle by the caption and borders that the window's own
  // styles imply; on a screen 1920 pixels wide, an outer width of 406 gives a left edge of (1920 -
  // 406) / 2 = 757.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
  SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawTransparent(HDC dc, HBITMAP bitmap, int left, int top, int width, int height) {
  if (!bitmap) return;
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  TransparentBlt(dc, left, top, width, height, source, 0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255));
  SelectObject(source, old);
  DeleteDC(source);
}

int RunKivanor(int showState) {
  // Step 1: the numeric environment (the x87 control word is also set
  // before main() by the core) and the separator.
  std::feclearexcept(FE_ALL_EXCEPT);
  SetCalculationFloatControl();
  ReadDecimalSeparator();

  std::unique_ptr<TFKivanor> mainWindow;
  std::unique_ptr<TFAbout> about;
  try {
    // The layout is in pixels: no stretching by the system; the about window
    // scales itself.
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // RICHEDIT_CLASSW, the class of the main window's report box, is registered by riched20.dll,
    // so the library must be loaded before TFKivanor is constructed.
    if (!LoadLibraryW(L"riched20.dll")) throw std::runtime_error("Cannot load riched20.dll");

    mainWindow = std::make_unique<TFKivanor>();
    // Each global is set as soon as its object exists, because window procedures such as the
    // panel's reach FKivanor; the about window needs the main window's handle as its owner.
    FKivanor = mainWindow.get();
    SetApplicationWindow(mainWindow->Handle);
    about = std::make_unique<TFAbout>(mainWindow->Handle);
    FAbout = about.get();
    mainWindow->Show(showState);
    // An error in a window procedure while the windows were made is a
    // start-up error: shown, and the program ends.
    if (PendingError) std::rethrow_exception(std::exchange(PendingError, nullptr));
  } catch (...) {
    ShowCurrentException();
    FAbout = nullptr;
    FKivanor = nullptr;
    return 0;
  }

  // mainWindow->Handle becomes null at WM_NCDESTROY, which ProcessMessage allows for; the loop
  // ends only on WM_QUIT or a GetMessageW error.
  while (ProcessMessage(mainWindow->Handle)) {
  }
  FAbout = nullptr;
  FKivanor = nullptr;
  return 0;
}

}  // namespace kivanor::win

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showState) {
  // The command line is ignored.
  try {
    // The comma operator makes the exit code 0 whatever RunKivanor returns.
    return kivanor::win::RunKivanor(showState), 0;
  } catch (...) {
    kivanor::win::ShowCurrentException();
    return 0;
  }
}
