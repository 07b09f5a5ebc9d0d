// kivanor-probe.exe: looks at the running kivanor.exe from outside, for the
// window tests (scripts/test-win32-ui.sh). Not part of the program.
//   probe layout       every control where the form description puts it
//   probe text NAME    the text of a control of the main window
//   probe enabled NAME "1" or "0"
//   probe focus        the control of the main window that has the focus
//   probe box          the open message box: "icon=0|1" and its text
//   probe formats      each line of the report: "R,G,B bold|regular text"
//   probe about        the about window: "visible=0|1"
//   probe separator C  sets the user's decimal separator to C and announces
//                      the change to every window (WM_SETTINGCHANGE "intl")
// Exit status 0, or 1 with the reason on standard output.
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <string>
#include <vector>

#include "form/form.h"
#include "win/wintext.h"

namespace {

using namespace kivanor;
using kivanor::win::Utf8;
using kivanor::win::Wide;

// A control the probe expects: Name is what the command line uses, Class is compared without
// regard to case, and Place is in client coordinates of the top window. When WidthAtLeast is set,
// Place.Width is only a lower bound, with one pixel of slack.
struct TExpected {
  std::string Name;
  const wchar_t* Class;
  form::TRect Place;
  bool WidthAtLeast = false;  // labels sized to their text
};

// Writes the text and a newline straight to the standard output handle. It returns void, so
// callers write "return Print(...), 1" to print and give the exit status in one statement.
void Print(const std::string& text) {
  DWORD written;
  const std::string line = text + "\n";
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Looks up a top-level window by class name, so it gives null when kivanor.exe is not running.
HWND MainWindow() { return FindWindowW(L"TFKivanor", nullptr); }
HWND AboutWindow() { return FindWindowW(L"TFAbout", nullptr); }

// PlaceIn measures against the main window's client area, so anything inside GroupBox1 gets the
// box's Left and Top added. For example, a field at offset f.Left in a box at g.Left is expected
// at g.Left + f.Left.
std::vector<TExpected> MainControls() {
  const form::TRect g = form::kGroupBox1.Place;
  std::vector<TExpected> controls = {
      {"GroupBox1", L"Button", g},
      {"Panel1", L"TKivanorPanel", form::kPanel1.Place},
      {"Button2", L"Button", form::kButton2.Place},
      {"CBSort", L"ComboBox", form::kCBSort.Place},
      {"Label1", L"Static", form::kLabel1.Place, true},
      {"Button1", L"Button", form::kButton1.Place},
      {"Report", L"RichEdit20W", form::kReport.Place},
      {"CB1", L"Button", {g.Left + form::kCB1.Place.Left, g.Top + form::kCB1.Place.Top, form::kCB1.Place.Width,
                          form::kCB1.Place.Height}},
  };
  // Each field gives two entries: its edit, named as the field, and its caption, named
  // "NAME.caption". The caption has width 1 and WidthAtLeast, so any caption width passes.
  for (const form::TFieldPlace& f : form::kFields) {
    controls.push_back({f.Name, L"Edit", {g.Left + f.Left, g.Top + f.Top, form::kEditWidth, form::kEditHeight}});
    controls.push_back({std::string(f.Name) + ".caption", L"Static",
                        {g.Left + f.Left + form::kCaptionLeft, g.Top + f.Top + form::kCaptionTop, 1,
                         form::kCaptionHeight},
                        true});
  }
  return controls;
}

std::vector<TExpected> AboutControls() {
  return {{"Memo1", L"Edit", form::kMemo1.Place},
          {"Label1", L"Static", form::kEmailLabel.Place},
          {"Label4", L"Static", form::kWebLabel.Place},
          {"Button1", L"Button", form::kCloseButton.Place}};
}

// A window's rectangle in the client area of `top`.
form::TRect PlaceIn(HWND top, HWND window) {
  // GetWindowRect gives screen coordinates. Mapping the RECT as two POINTs turns both corners into
  // the client coordinates of top.
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::vector<HWND> Descendants(HWND top) {
  // EnumChildWindows walks all descendants, not only direct children, so the controls inside the
  // group box are found too.
  std::vector<HWND> all;
  EnumChildWindows(
      top,
      [](HWND child, LPARAM list) {
        // The lambda captures nothing, so it converts to the callback pointer; the vector is
        // passed through the LPARAM.
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  // Names longer than 63 characters are cut off, which is harmless for the short class names
  // compared here.
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // The buffer holds the reported length plus one for the terminator. WM_GETTEXT returns the count
  // copied without the terminator, so the resize drops it.
  std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

bool Matches(const TExpected& e, HWND top, HWND window) {
  if (lstrcmpiW(ClassOf(window).c_str(), e.Class) != 0) return false;
  const form::TRect p = PlaceIn(top, window);
  // Positions may be off by one pixel either way. With an expected Left of 10, an actual 11 passes
  // and 12 fails.
  const auto within1 = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
  return within1(p.Left, e.Place.Left) && within1(p.Top, e.Place.Top) && within1(p.Height, e.Place.Height) &&
         (e.WidthAtLeast ? p.Width >= e.Place.Width - 1 : within1(p.Width, e.Place.Width));
}

// Gives the first descendant that matches the entry with this name. Descendants are enumerated
// again on every call, and an unknown name gives null.
HWND Find(const std::vector<TExpected>& controls, HWND top, const std::string& name) {
  for (const TExpected& e : controls)
    if (e.Name == name)
      for (HWND w : Descendants(top))
        if (Matches(e, top, w)) return w;
  return nullptr;
}

// Works the other way round: the first entry whose class and place fit the window, or "?" when
// none does.
std::string NameOf(const std::vector<TExpected>& controls, HWND top, HWND window) {
  for (const TExpected& e : controls)
    if (Matches(e, top, window)) return e.Name;
  return "?";
}

// Returns the number of faults, each already printed. The client size must match exactly, with no
// pixel of slack.
int CheckLayout(HWND top, int width, int height, const std::vector<TExpected>& controls, const char* what) {
  int faults = 0;
  RECT client;
  GetClientRect(top, &client);
  if (client.right != width || client.bottom != height) {
    Print(std::string(what) + ": client " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    ++faults;
  }
  for (const TExpected& e : controls) {
    if (!Find(controls, top, e.Name)) {
      // Before a missing control is reported, windows of the same class that share its left or top
      // edge are printed as hints about where it went.
      for (HWND w : Descendants(top))
        if (lstrcmpiW(ClassOf(w).c_str(), e.Class) == 0) {
          const form::TRect p = PlaceIn(top, w);
          if (p.Left == e.Place.Left || p.Top == e.Place.Top)
            Print("  a " + Utf8(ClassOf(w)) + " is at " + std::to_string(p.Left) + "," + std::to_string(p.Top) + " " +
                  std::to_string(p.Width) + "x" + std::to_string(p.Height));
        }
      Print(std::string(what) + ": " + e.Name + " not at " + std::to_string(e.Place.Left) + "," +
            std::to_string(e.Place.Top) + " " + std::to_string(e.Place.Width) + "x" + std::to_string(e.Place.Height));
      ++faults;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // Handled before looking for the main window, so the separator can be set whether or not the
  // program is running.
  if (command == "separator" && argc > 2) {
    const std::wstring separator = Wide(argv[2]);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
      return Print("cannot open the regional settings"), 1;
    // REG_SZ data size is in bytes and includes the terminating null, hence (size + 1) *
    // sizeof(wchar_t).
    RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(separator.c_str()),
                   static_cast<DWORD>((separator.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    DWORD_PTR result;
    // Windows reread regional settings on WM_SETTINGCHANGE "intl". SMTO_ABORTIFHUNG with a 5 s
    // timeout keeps a hung window from blocking the probe.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                        5000, &result);
    return Print("separator set"), 0;
  }
  const HWND program = MainWindow();
  if (!program) return Print("no main window"), 1;
  const std::vector<TExpected> controls = MainControls();

  if (command == "layout") {
    int faults = CheckLayout(program, form::kMainClientWidth, form::kMainClientHeight, controls, "main");
    // The about window's layout is checked only while it is open.
    if (HWND about = AboutWindow())
      faults += CheckLayout(about, form::kAboutClientWidth, form::kAboutClientHeight, AboutControls(), "about");
    // "layout ok" is printed only when no fault was found.
    return faults ? 1 : (Print("layout ok"), 0);
  }
  if (command == "text" && argc > 2) {
    HWND control = Find(controls, program, argv[2]);
    if (!control) return Print(std::string("no control ") + argv[2]), 1;
    return Print(Utf8(TextOf(control))), 0;
  }
  if (command == "enabled" && argc > 2) {
    HWND control = Find(controls, program, argv[2]);
    if (!control) return Print(std::string("no control ") + argv[2]), 1;
    return Print(IsWindowEnabled(control) ? "1" : "0"), 0;
  }
  if (command == "focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Another process cannot use GetFocus on the program, so the focus is read from the program's
    // GUI thread information.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(program, nullptr), &info) || !info.hwndFocus)
      return Print("no focus"), 1;
    return Print(NameOf(controls, program, info.hwndFocus)), 0;
  }
  if (command == "box") {
    // The message box is the thread's dialog of class #32770.
    HWND box = nullptr;
    // Visits the top-level windows of the program's thread. If several visible #32770 dialogs
    // exist, the last one enumerated is kept.
    EnumThreadWindows(
        GetWindowThreadProcessId(program, nullptr),
        [](HWND w, LPARAM found) {
          if (ClassOf(w) == L"#32770" && IsWindowVisible(w)) *reinterpret_cast<HWND*>(found) = w;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (!box) return Print("no box"), 1;
    bool icon = false;
    std::string text;
    for (HWND w : Descendants(box)) {
      if (ClassOf(w) != L"Static") continue;
      // SS_TYPEMASK isolates the static's type. An icon static counts only if it is visible and
      // actually holds an icon.
      if ((GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        icon = icon || (IsWindowVisible(w) && SendMessageW(w, STM_GETICON, 0, 0) != 0);
      else if (GetDlgCtrlID(w) == 0xFFFF) text = Utf8(TextOf(w));
    }
    // std::to_string on the bool promotes it to int, so the output reads "icon=0" or "icon=1".
    return Print("icon=" + std::to_string(icon) + " title=" + Utf8(TextOf(box)) + " text=" + text), 0;
  }
  if (command == "formats") {
    // The report's character format, line by line: EM_GETCHARFORMAT writes
    // into memory of the program's own process, which is read back.
    HWND report = Find(controls, program, "Report");
    if (!report) return Print("no report"), 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(report, &processId);
    // EM_GETCHARFORMAT and EM_GETTEXTRANGE take pointers that the rich edit uses in its own
    // process. The buffers therefore live in the program's process and are copied in and out with
    // WriteProcessMemory and ReadProcessMemory.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return Print("cannot open the program's process"), 1;
    // One remote CHARFORMAT2W buffer is reused for every line and released after the loop.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(CHARFORMAT2W), MEM_COMMIT, PAGE_READWRITE);
    const auto lines = static_cast<int>(SendMessageW(report, EM_GETLINECOUNT, 0, 0));
    for (int line = 0; line < lines; ++line) {
      const auto start = static_cast<int>(SendMessageW(report, EM_LINEINDEX, line, 0));
      // EM_LINELENGTH takes a character index, not a line number, hence start. Empty lines are
      // skipped.
      const auto length = static_cast<int>(SendMessageW(report, EM_LINELENGTH, start, 0));
      if (length == 0) continue;
      // Selecting the whole line makes SCF_SELECTION report that line's format. This changes the
      // program's selection, which is collapsed again after the loop.
      SendMessageW(report, EM_SETSEL, start, start + length);
      CHARFORMAT2W format{};
      format.cbSize = sizeof format;
      // The zeroed structure is copied over first so the control sees cbSize and knows which
      // structure version to fill.
      WriteProcessMemory(process, remote, &format, sizeof format, nullptr);
      SendMessageW(report, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(remote));
      ReadProcessMemory(process, remote, &format, sizeof format, nullptr);
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      TEXTRANGEW range{{start, start + length}, text.data()};
      // The text goes the same way.
      void* remoteText = VirtualAllocEx(process, nullptr, text.size() * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
      range.lpstrText = static_cast<wchar_t*>(remoteText);
      // The TEXTRANGEW is copied over with lpstrText already pointing into the remote text buffer.
      // Both per-line blocks are released before the next line.
      void* remoteRange = VirtualAllocEx(process, nullptr, sizeof range, MEM_COMMIT, PAGE_READWRITE);
      WriteProcessMemory(process, remoteRange, &range, sizeof range, nullptr);
      SendMessageW(report, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(remoteRange));
      ReadProcessMemory(process, remoteText, text.data(), text.size() * sizeof(wchar_t), nullptr);
      VirtualFreeEx(process, remoteText, 0, MEM_RELEASE);
      VirtualFreeEx(process, remoteRange, 0, MEM_RELEASE);
      // Drops the terminator slot that EM_GETTEXTRANGE was given room for.
      text.resize(static_cast<std::size_t>(length));
      // The control clears a mask bit when that attribute varies across the selection. For
      // example, a half-bold line loses CFM_BOLD and prints "mixed" instead of bold or regular.
      const bool mixed = (format.dwMask & (CFM_COLOR | CFM_BOLD)) != (CFM_COLOR | CFM_BOLD);
      const COLORREF c = format.crTextColor;
      Print(std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c)) +
            (mixed ? " mixed " : (format.dwEffects & CFE_BOLD) ? " bold " : " regular ") + Utf8(text));
    }
    // Leaves the program's selection collapsed at the start of the report.
    SendMessageW(report, EM_SETSEL, 0, 0);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
  }
  if (command == "about") {
    HWND about = AboutWindow();
    // Prints visible=0 both when no about window exists and when it exists but is hidden.
    return Print(std::string("visible=") + (about && IsWindowVisible(about) ? "1" : "0")), 0;
  }
  // An unknown command, or one missing its argument, ends here with status 1.
  Print("usage: probe layout | text NAME | focus | box | about");
  return 1;
}
