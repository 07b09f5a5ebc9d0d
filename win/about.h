// The about window: what the program calculates, the maker's logo and
// contact data, on the Win32 API.
#pragma once

#include <windows.h>

#include <string>

namespace kivanor::win {

class TFAbout {
 public:
  // Creates the window, hidden, owned by `owner`, scaled to the screen's
  // pixels per inch.
  explicit TFAbout(HWND owner);
  ~TFAbout();
  TFAbout(const TFAbout&) = delete;
  TFAbout& operator=(const TFAbout&) = delete;

  HWND Handle = nullptr;

  HBITMAP Image1 = nullptr;  // the logo, painted by the window
  HWND Memo1 = nullptr;
  HWND Button1 = nullptr;
  HWND Label1 = nullptr;
  HWND Label4 = nullptr;

  // Closes the window: ends its modal display.
  void Button1Click();
  // Opens the maker's web address with the shell.
  void Label4Click();

  // Shows the window modally: the owner takes no input until it is closed.
  void ShowModal();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  int Scaled(int pixels) const;
  void FitFontToMemo(const std::string& text);

  int Dpi = 96;
  int FontPixels = 11;
  HFONT Font = nullptr;
  HFONT LinkFont = nullptr;
  HWND LastFocus = nullptr;
  bool Showing = false;
};

extern TFAbout* FAbout;

}  // namespace kivanor::win
