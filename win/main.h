// The main window: the input fields, the mode switch, the grade, the scheme,
// the report box and the two commands, on the Win32 API.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "core/inputs.h"

namespace kivanor {
class TReport;
}

namespace kivanor::win {

class TFKivanor {
 public:
  // Creates the window, hidden, with its controls; runs FormCreate.
  TFKivanor();
  ~TFKivanor();
  TFKivanor(const TFKivanor&) = delete;
  TFKivanor& operator=(const TFKivanor&) = delete;

  HWND Handle = nullptr;

  HWND Panel1 = nullptr;
  HBITMAP Image1 = nullptr;  // the scheme, drawn by Panel1
  HWND GroupBox1 = nullptr;
  HWND LEObrB = nullptr;
  HWND LEObrH = nullptr;
  HWND LEObrStep = nullptr;
  HWND LESnow = nullptr;
  HWND LEStrB = nullptr;
  HWND LEStrH = nullptr;
  HWND LEStrStep = nullptr;
  HWND LEPokr = nullptr;
  HWND LEA = nullptr;
  HWND LEB = nullptr;
  HWND LEUgol = nullptr;
  HWND LEYf = nullptr;
  HWND Report = nullptr;
  HWND Button1 = nullptr;
  HWND CBSort = nullptr;
  HWND Label1 = nullptr;
  HWND LEqr = nullptr;
  HWND LEqn = nullptr;
  HWND CB1 = nullptr;
  HWND Button2 = nullptr;

  // The calculate command.
  void Button1Click();
  // The key filter of the twelve numeric fields (form::FilterKey), with the
  // beep of a rejected character.
  void LEYfKeyPress(char32_t& Key);
  void FormCreate();
  // The mode switch: enables the given-load fields or the computed-load ones.
  void CB1Click();
  // The about command: the about window, modally.
  void Button2Click();

  void ShowReport(const TReport& report);
  // The plain message box of a stop: no icon, one OK button.
  void ShowNotice(const std::string& text);

  HWND Field(TInputField field) const { return Fields[field]; }

  // Shows the window as the launch asked (SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE)
  // or normally.
  void Show(int showState);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void SetFieldEnabled(TInputField field, bool enabled);

  std::array<HWND, kInputFieldCount> Fields{};
  std::array<HWND, kInputFieldCount> Captions{};
  HFONT Font = nullptr;
  HWND LastFocus = nullptr;  // the control to focus when the window is activated
  wchar_t PendingHighSurrogate = 0;

  friend LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

// The program's main window, while it exists.
extern TFKivanor* FKivanor;

}  // namespace kivanor::win
