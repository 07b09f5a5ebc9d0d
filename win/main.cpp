#include "win/main.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/platform_float.h"
#include "core/run.h"
#include "form/form.h"
#include "win/Kivanor.h"
#include "win/about.h"
#include "win/resource_ids.h"
#include "win/wintext.h"

namespace kivanor::win {

TFKivanor* FKivanor = nullptr;

namespace {

constexpr wchar_t kWindowClass[] = L"TFKivanor";
constexpr wchar_t kPanelClass[] = L"TKivanorPanel";

// Control identifiers, clear of IDOK and IDCANCEL, which the dialog
// navigation sends for Enter and Escape.
enum : int {
  idGroupBox1 = 100,
  idPanel1,
  idButton1,
  idButton2,
  idCBSort,
  idLabel1,
  idReport,
  idCB1,
  idFieldFirst = 200,  // + TInputField
  idCaptionFirst = 300,
};

HWND TFKivanor::*const kFieldMembers[kInputFieldCount] = {
    &TFKivanor::LEA,     &TFKivanor::LEB,    &TFKivanor::LEUgol, &TFKivanor::LEStrB, &TFKivanor::LEStrH,
    &TFKivanor::LEStrStep, &TFKivanor::LEObrB, &TFKivanor::LEObrH, &TFKivanor::LEObrStep, &TFKivanor::LEPokr,
    &TFKivanor::LESnow,  &TFKivanor::LEYf,   &TFKivanor::LEqr,   &TFKivanor::LEqn,
};

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Panel1: the sunken one-pixel bevel on the button face, and the scheme drawn
// over it from the panel's top left corner with its white left out.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
    if (FKivanor)
      DrawTransparent(dc, FKivanor->Image1, form::kScheme.Place.Left, form::kScheme.Place.Top,
                      form::kScheme.Place.Width, form::kScheme.Place.Height);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

// GroupBox1 holds the fields and CB1; what they tell their parent, and their
// colour requests, go on to the window. Its inside is the window's button
// face (the window clips its children, so nothing else paints it).
LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// The report box: Tab moves on instead of being typed.
LRESULT CALLBACK ReportProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(window, message, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// The fourteen edit boxes. Enter and Escape reach the box itself (as they do
// where there is no default or cancel button), and every character typed into
// a filtered box goes through LEYfKeyPress.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR filtered) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(window, message, wParam, lParam);
    const MSG* key = reinterpret_cast<const MSG*>(lParam);
    if (key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
      code |= DLGC_WANTMESSAGE;
    return code;
  }
  if (message == WM_CHAR && filtered && FKivanor) {
    return Guarded([&]() -> LRESULT {
      const auto unit = static_cast<wchar_t>(wParam);
      char32_t key = unit;
      if (IS_HIGH_SURROGATE(unit)) {
        // The character is judged whole, when its second half arrives.
        FKivanor->PendingHighSurrogate = unit;
        return 0;
      }
      if (IS_LOW_SURROGATE(unit) && FKivanor->PendingHighSurrogate)
        key = 0x10000 + ((static_cast<char32_t>(FKivanor->PendingHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
      FKivanor->PendingHighSurrogate = 0;
      FKivanor->LEYfKeyPress(key);
      if (key == 0) return 0;
      std::wstring typed;
      if (key < 0x10000) {
        typed = static_cast<wchar_t>(key);
      } else {
        typed = static_cast<wchar_t>(0xD800 + ((key - 0x10000) >> 10));
        typed += static_cast<wchar_t>(0xDC00 + ((key - 0x10000) & 0x3FF));
      }
      for (wchar_t c : typed) DefSubclassProc(window, WM_CHAR, c, lParam);
      return 0;
    });
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

TFKivanor::TFKivanor() {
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

  WNDCLASSEXW panelClass{};
  panelClass.cbSize = sizeof panelClass;
  panelClass.lpfnWndProc = PanelProc;
  panelClass.hInstance = Instance();
  panelClass.hCursor = windowClass.hCursor;
  panelClass.lpszClassName = kPanelClass;
  RegisterClassExW(&panelClass);

  Handle = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(form::kApplicationTitle).c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, CW_USEDEFAULT,
                           CW_USEDEFAULT, 100, 100, nullptr, nullptr, Instance(), this);
  if (!Handle) throw std::runtime_error("Cannot create the main window");
  PlaceCentred(Handle, form::kMainClientWidth, form::kMainClientHeight);

  // The layout stays in pixels: the font is 11 pixels high at any text size.
  Font = CreateWindowFont(form::kFontPixels);
  const auto place = [](const form::TControl& control) { return control.Place; };

  // Created in tab order; the group box and its controls come first.
  const form::TRect group = place(form::kGroupBox1);
  GroupBox1 = CreateControl(L"BUTTON", Wide(form::kGroupBox1.Text), BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, group.Left,
                            group.Top, group.Width, group.Height, Handle, idGroupBox1, Font);
  SetWindowSubclass(GroupBox1, GroupBoxProc, 0, 0);

  const form::TRect check = place(form::kCB1);
  CB1 = CreateControl(L"BUTTON", Wide(form::kCB1.Text), BS_AUTOCHECKBOX | WS_TABSTOP, 0, check.Left, check.Top,
                      check.Width, check.Height, GroupBox1, idCB1, Font);

  for (const form::TFieldPlace& field : form::kFields) {
    const std::wstring text = field.Text ? Wide(field.Text) : std::wstring();
    HWND edit = CreateControl(L"EDIT", text, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, field.Left, field.Top,
                              form::kEditWidth, form::kEditHeight, GroupBox1, idFieldFirst + static_cast<int>(field.Field), Font);
    const std::wstring caption = Wide(field.Caption);
    HWND label = CreateControl(L"STATIC", caption, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, field.Left + form::kCaptionLeft,
                               field.Top + form::kCaptionTop, TextWidth(Font, caption), form::kCaptionHeight,
                               GroupBox1, idCaptionFirst + static_cast<int>(field.Field), Font);
    SetWindowSubclass(edit, EditProc, 0, field.Filtered ? 1 : 0);
    Fields[field.Field] = edit;
    Captions[field.Field] = label;
    this->*kFieldMembers[field.Field] = edit;
    SetFieldEnabled(field.Field, form::FieldEnabled(field.Field, false));
  }

  const form::TRect panel = place(form::kPanel1);
  Panel1 = CreateControl(kPanelClass, L"", 0, 0, panel.Left, panel.Top, panel.Width, panel.Height, Handle, idPanel1,
                         Font);
  Image1 = static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDB_SCHEME), IMAGE_BITMAP, 0, 0, 0));

  const form::TRect about = place(form::kButton2);
  Button2 = CreateControl(L"BUTTON", Wide(form::kButton2.Text), BS_PUSHBUTTON | WS_TABSTOP, 0, about.Left, about.Top,
                          about.Width, about.Height, Handle, idButton2, Font);

  // A drop-down list's height is that of its list; the closed box is made
  // exactly as high as the table says through the height of its field.
  const form::TRect sort = place(form::kCBSort);
  CBSort = CreateControl(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, sort.Left, sort.Top,
                         sort.Width, sort.Height + 100, Handle, idCBSort, Font);
  for (const char* item : form::kSortItems)
    SendMessageW(CBSort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  SendMessageW(CBSort, CB_SETCURSEL, form::kSortItemAtStart, 0);
  // Systems differ in how the field's height becomes the box's: the heights
  // around the first guess are tried until the box has the table's height.
  const auto closedHeight = [this] {
    RECT closed;
    GetWindowRect(CBSort, &closed);
    return static_cast<int>(closed.bottom - closed.top);
  };
  const auto fieldHeight = static_cast<int>(SendMessageW(CBSort, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int guess = fieldHeight + sort.Height - closedHeight();
  for (const int step : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
    if (closedHeight() == sort.Height) break;
    SendMessageW(CBSort, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), guess + step);
  }


  // As wide as its text, and never narrower than the table says: a font
  // wider than the one the table was measured in must not clip it.
  const form::TRect grade = place(form::kLabel1);
  const std::wstring gradeText = Wide(form::kLabel1.Text);
  Label1 = CreateControl(L"STATIC", gradeText, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, grade.Left, grade.Top,
                         std::max(grade.Width, TextWidth(Font, gradeText)), grade.Height, Handle, idLabel1, Font);

  const form::TRect calculate = place(form::kButton1);
  Button1 = CreateControl(L"BUTTON", Wide(form::kButton1.Text), BS_PUSHBUTTON | WS_TABSTOP, 0, calculate.Left,
                          calculate.Top, calculate.Width, calculate.Height, Handle, idButton1, Font);

  const form::TRect report = place(form::kReport);
  Report = CreateControl(RICHEDIT_CLASSW, L"", ES_MULTILINE | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE, report.Left,
                         report.Top, report.Width, report.Height, Handle, idReport, Font);
  SetWindowSubclass(Report, ReportProc, 0, 0);

  LastFocus = CB1;
  FormCreate();
}

TFKivanor::~TFKivanor() {
  if (Handle && IsWindow(Handle)) DestroyWindow(Handle);
  if (Image1) DeleteObject(Image1);
  if (Font) DeleteObject(Font);
}

void TFKivanor::Show(int showState) {
  switch (showState) {
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINNOACTIVE: ShowWindow(Handle, showState); break;
    default: ShowWindow(Handle, SW_SHOWNORMAL); break;
  }
  UpdateWindow(Handle);
  if (showState != SW_SHOWMINNOACTIVE) SetFocus(LastFocus);
}

void TFKivanor::SetFieldEnabled(TInputField field, bool enabled) {
  EnableWindow(Fields[field], enabled);
  EnableWindow(Captions[field], enabled);
}

void TFKivanor::FormCreate() { SetWindowTextW(LEYf, Wide(form::SnowFactorText(DecimalSeparator())).c_str()); }

void TFKivanor::LEYfKeyPress(char32_t& Key) {
  const form::TKeyDecision decision = form::FilterKey(Key, DecimalSeparator());
  Key = decision.Key;
  if (decision.Beep) MessageBeep(MB_OK);
}

void TFKivanor::CB1Click() {
  const bool given = SendMessageW(CB1, BM_GETCHECK, 0, 0) == BST_CHECKED;
  for (const form::TFieldPlace& field : form::kFields) SetFieldEnabled(field.Field, form::FieldEnabled(field.Field, given));
}

void TFKivanor::Button1Click() {
  TInputTexts texts;
  for (int i = 0; i < kInputFieldCount; ++i) texts[i] = Utf8(WindowText(Fields[i]));
  const bool given = SendMessageW(CB1, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Whatever a system library loaded since may have done to the x87 control
  // word, the run gets its own.
  SetCalculationFloatControl();
  const TCalcOutcome outcome = RunCalculation(texts, given, Utf8(WindowText(CBSort)), DecimalSeparator());
  if (outcome.Kind == ocStop) {
    ShowNotice(outcome.Message);
    SetFocus(Field(outcome.Field));
  } else {
    ShowReport(outcome.Report);
  }
}

void TFKivanor::Button2Click() {
  if (FAbout) FAbout->ShowModal();
}

void TFKivanor::ShowReport(const TReport& report) {
  SetWindowTextW(Report, L"");
  for (const TReportLine& line : report.Lines) {
    // Both attributes every time, so nothing carries over from line to line.
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR | CFM_BOLD;
    const std::optional<form::TRgb> rgb = form::ReportRgb(line.Colour);
    format.crTextColor = rgb ? RGB(rgb->Red, rgb->Green, rgb->Blue) : GetSysColor(COLOR_WINDOWTEXT);
    format.dwEffects = line.Bold ? CFE_BOLD : 0;
    SendMessageW(Report, EM_SETSEL, -1, -1);
    SendMessageW(Report, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    const std::wstring text = Wide(line.Text) + L"\r\n";
    SendMessageW(Report, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void TFKivanor::ShowNotice(const std::string& text) {
  MessageBoxW(Handle, Wide(text).c_str(), Wide(form::kApplicationTitle).c_str(), MB_OK);
}

LRESULT CALLBACK TFKivanor::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TFKivanor*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Handle = window;
  }
  auto* self = reinterpret_cast<TFKivanor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return Guarded([&] { return self->Dispatch(message, wParam, lParam); });
}

LRESULT TFKivanor::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case idButton1: Button1Click(); return 0;
          case idButton2: Button2Click(); return 0;
          case idCB1: CB1Click(); return 0;
        }
      }
      return 0;
    case WM_ACTIVATE:
      // Like a dialog: the focus leaves with the window and comes back with it.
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
    case WM_SETTINGCHANGE:
      // New regional settings: the key filter and the next run use the new
      // separator at once; the text of LEYf stays as it is.
      ReadDecimalSeparator();
      return DefWindowProcW(Handle, message, wParam, lParam);
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND window = std::exchange(Handle, nullptr);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

}  // namespace kivanor::win
