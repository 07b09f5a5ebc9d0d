/*
 * Builds the about window hidden and owned by the given window: a read-only memo of kAboutLines, a
 * close button, two labels and a logo painted on the client area, all placed from the form table
 * scaled by the screen's pixels per inch. WindowProc finds the object through GWLP_USERDATA, which
 * is set at WM_NCCREATE from the pointer given to CreateWindowExW and cleared at WM_NCDESTROY, and
 * runs Dispatch inside Guarded. ShowModal disables the owner and runs ProcessMessage until Showing
 * is cleared; closing only hides the window.
 */
#include "win/about.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "form/form.h"
#include "win/Kivanor.h"
#include "win/resource_ids.h"
#include "win/wintext.h"

namespace kivanor::win {

TFAbout* FAbout = nullptr;

namespace {

constexpr wchar_t kWindowClass[] = L"TFAbout";

// The identifiers run from 100 to 103, so Enter and Escape, which arrive as IDOK and IDCANCEL,
// match no control.
enum : int { idMemo1 = 100, idButton1, idLabel1, idLabel4 };

// The memo: Tab moves on instead of being typed.
LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // Clearing both flags leaves Tab to IsDialogMessageW in ProcessMessage, which moves the focus to
  // the next tab stop.
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(window, message, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

TFAbout::TFAbout(HWND owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = Instance();
  windowClass.hIcon = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_KIVANOR), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_KIVANOR), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);

  HDC screen = GetDC(nullptr);
  // Scaled multiplies by Dpi / 96 with rounding: at 120 pixels per inch, 11 pixels become
  // MulDiv(11, 120, 96) = 14.
  Dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);

  // WS_EX_CONTROLPARENT lets Tab reach the child controls; `this` travels to WM_NCCREATE, and the
  // 100 by 100 size lasts only until PlaceCentred below.
  Handle = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(form::kAboutCaption).c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT, 100,
                           100, owner, nullptr, Instance(), this);
  if (!Handle) throw std::runtime_error("Cannot create the about window");
  // Centred now, while hidden: afterwards it opens where it was last.
  PlaceCentred(Handle, Scaled(form::kAboutClientWidth), Scaled(form::kAboutClientHeight));

  Font = CreateWindowFont(Scaled(form::kFontPixels));
  const auto create = [this](const wchar_t* windowClass, const std::string& text, DWORD style, DWORD exStyle,
                             const form::TControl& control, int id, HFONT font) {
    const form::TRect r = control.Place;
    return CreateControl(windowClass, Wide(text), style, exStyle, Scaled(r.Left), Scaled(r.Top), Scaled(r.Width),
                         Scaled(r.Height), Handle, id, font);
  };

  Image1 = static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, 0));

  std::string lines;
  // Lines are joined with CR LF, the break a multiline EDIT shows; the first line gets no
  // separator.
  for (const char* line : form::kAboutLines) lines += std::string(lines.empty() ? "" : "\r\n") + line;
  Memo1 = create(L"EDIT", lines, ES_MULTILINE | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE, form::kMemo1, idMemo1,
                 Font);
  SetWindowSubclass(Memo1, MemoProc, 0, 0);
  Button1 = create(L"BUTTON", form::kCloseButton.Text, BS_PUSHBUTTON | WS_TABSTOP, 0, form::kCloseButton, idButton1,
                   Font);
  Label1 = create(L"STATIC", std::string(form::kEmailLabel.Text) + form::kMakerEmail, SS_LEFT | SS_NOPREFIX, 0,
                  form::kEmailLabel, idLabel1, Font);
  // Called only once the three controls it refits exist; LinkFont is made afterwards at the final
  // FontPixels, so the web label matches the others in size but is underlined.
  FitFontToMemo(lines);
  LinkFont = CreateWindowFont(FontPixels, true);
  Label4 = create(L"STATIC", form::kWebLabel.Text, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, form::kWebLabel, idLabel4,
                  LinkFont);
  LastFocus = Memo1;
}

TFAbout::~TFAbout() {
  if (Handle && IsWindow(Handle)) DestroyWindow(Handle);
  if (Image1) DeleteObject(Image1);
  if (Font) DeleteObject(Font);
  if (LinkFont) DeleteObject(LinkFont);
}

int TFAbout::Scaled(int pixels) const { return MulDiv(pixels, Dpi, 96); }

void TFAbout::FitFontToMemo(const std::string& text) {
  // Each line of the text is meant to stand on one line of the memo. Where
  // the system's "MS Sans Serif" is wider than the one the window was laid
  // out in (or another face stands in for it), the font is made a pixel
  // smaller at a time, down to 9 pixels at 96 pixels per inch, until every
  // line fits.
  const std::wstring wide = Wide(text);
  FontPixels = Scaled(form::kFontPixels);
  for (;;) {
    RECT area;
    SendMessageW(Memo1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    int widest = 0;
    // Splits at CR LF: start = end + 2 steps over the pair, and after the last line start passes
    // the end; an empty text yields one empty line of width 0.
    for (std::size_t start = 0; start <= wide.size();) {
      std::size_t end = wide.find(L"\r\n", start);
      if (end == std::wstring::npos) end = wide.size();
      widest = std::max(widest, TextWidth(Font, wide.substr(start, end - start)));
      start = end + 2;
    }
    // Stops when the widest line fits the memo's formatting rectangle or the font has reached
    // Scaled(9); starting from 11 at 96 pixels per inch, at most 11, 10 and 9 are measured.
    if (widest <= area.right - area.left || FontPixels <= Scaled(9)) break;
    HFONT smaller = CreateWindowFont(--FontPixels);
    // All three controls switch to the new font before the old one is deleted, so none is left
    // drawing with a freed font.
    for (HWND control : {Memo1, Button1, Label1}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(smaller), TRUE);
    DeleteObject(std::exchange(Font, smaller));
  }
}

void TFAbout::Button1Click() { Showing = false; }

void TFAbout::Label4Click() {
  ShellExecuteA(ApplicationWindow(), nullptr, form::kMakerWebUrl, nullptr, nullptr, SW_SHOW);
}

void TFAbout::ShowModal() {
  HWND owner = GetWindow(Handle, GW_OWNER);
  EnableWindow(owner, FALSE);
  Showing = true;
  ShowWindow(Handle, SW_SHOW);
  SetActiveWindow(Handle);
  // A nested loop: it also ends when the window is destroyed or WM_QUIT arrives, which
  // ProcessMessage posts again so the outer loop ends too.
  while (Showing && IsWindow(Handle) && ProcessMessage(Handle)) {
  }
  // The owner is enabled before the window hides, so that it, and nothing
  // else, becomes active.
  EnableWindow(owner, TRUE);
  if (IsWindow(Handle)) ShowWindow(Handle, SW_HIDE);
  SetActiveWindow(owner);
  Showing = false;
}

LRESULT CALLBACK TFAbout::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TFAbout*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Handle = window;
  }
  auto* self = reinterpret_cast<TFAbout*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, and any after WM_NCDESTROY find no
  // object and get the default handling.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return Guarded([&] { return self->Dispatch(message, wParam, lParam); });
}

LRESULT TFAbout::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // IDOK and IDCANCEL (Enter, Escape) do nothing: the window has neither
      // a default nor a cancel button.
      if (LOWORD(wParam) == idButton1 && HIWORD(wParam) == BN_CLICKED) Button1Click();
      if (LOWORD(wParam) == idLabel4 && HIWORD(wParam) == STN_CLICKED) Label4Click();
      return 0;
    case WM_CLOSE:
      // Closing only ends the modal display; the window lives on, hidden.
      Showing = false;
      return 0;
    // A read-only EDIT asks for its colours with WM_CTLCOLORSTATIC, so the memo is answered here;
    // the brushes returned are system brushes and must not be deleted.
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      if (control == Memo1) {
        // Read-only, yet white like any memo.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, control == Label4 ? RGB(form::kWebLabelRgb.Red, form::kWebLabelRgb.Green, form::kWebLabelRgb.Blue)
                                         : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle, &paint);
      const form::TRect logo = form::kLogo.Place;
      DrawTransparent(dc, Image1, Scaled(logo.Left), Scaled(logo.Top), Scaled(logo.Width), Scaled(logo.Height));
      EndPaint(Handle, &paint);
      return 0;
    }
    case WM_ACTIVATE:
      // A nonzero HIWORD means the window is minimized, so the focus is restored only on an
      // unminimized activation, and remembered only if it lies inside this window.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle, focus)) LastFocus = focus;
      } else if (!HIWORD(wParam) && LastFocus && IsWindow(LastFocus)) {
        SetFocus(LastFocus);
      }
      return 0;
    case WM_SETFOCUS:
      if (LastFocus && IsWindow(LastFocus)) SetFocus(LastFocus);
      return 0;
    case WM_NCDESTROY: {
      // This is the last message: the pointer is removed so later messages take the default path,
      // and Handle becomes null so the destructor does not destroy the window again.
      HWND window = std::exchange(Handle, nullptr);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

}  // namespace kivanor::win
