// The two windows described as data, free of any window toolkit, for every
// front end to draw and dispatch: the texts, the positions and sizes in
// pixels, the tab order, the input fields with their captions and defaults,
// the key filter's decision and which fields each input mode enables.
//
// Texts are UTF-8. Positions are left and top in the parent's client area
// (the window's, or the group box's for the fields and CB1); the about
// window's figures are for 96 pixels per inch and are scaled by the front end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/inputs.h"
#include "core/report.h"

namespace kivanor::form {

// The application title: taskbar text, main window caption and the caption
// of every message box.
inline constexpr char kApplicationTitle[] = "Kivanor 1.1";

struct TRect {
  int Left, Top, Width, Height;
};

// A control of a window. TabOrder counts within the parent, -1 for a
// control that never takes the keyboard focus.
struct TControl {
  const char* Name;
  TRect Place;
  const char* Text;  // caption or content; "" for none
  int TabOrder;
};

// ---- The main window ----------------------------------------------------

inline constexpr int kMainClientWidth = 650;
inline constexpr int kMainClientHeight = 415;

// The font of both windows: "MS Sans Serif", character height 11 pixels
// (8 points at 96 pixels per inch), regular.
inline constexpr char kFontFace[] = "MS Sans Serif";
inline constexpr int kFontPixels = 11;

inline constexpr TControl kGroupBox1{"GroupBox1", {264, 4, 377, 229}, " Исходные данные ", 0};
// Sunken one-pixel bevel; holds Image1 at its top left corner.
inline constexpr TControl kPanel1{"Panel1", {8, 8, 249, 225}, "", -1};
// The scheme picture inside Panel1, drawn with its white left out.
inline constexpr TControl kScheme{"Image1", {0, 0, 245, 218}, "", -1};
inline constexpr TControl kButton2{"Button2", {8, 240, 97, 25}, "О программе", 2};
inline constexpr TControl kCBSort{"CBSort", {264, 240, 41, 21}, "", 3};
inline constexpr TControl kLabel1{"Label1", {308, 242, 83, 13}, "Сорт древесины", -1};
inline constexpr TControl kButton1{"Button1", {564, 240, 75, 25}, "Расчет", 4};
inline constexpr TControl kReport{"Report", {8, 272, 633, 137}, "", 5};
// Inside GroupBox1.
inline constexpr TControl kCB1{"CB1", {16, 24, 241, 17}, "Считать по заданным значениям нагрузки", 0};

// The timber grades of CBSort, and the one selected at start.
inline constexpr const char* kSortItems[] = {"1", "2", "3"};
inline constexpr int kSortItemAtStart = 1;

// Which input mode a field is read in: enabled while CB1 is off (computed
// loads), while it is on (given loads), or always.
enum TFieldMode { fmAlways, fmComputedLoads, fmGivenLoads };

// A labelled edit box inside GroupBox1: the box is kEditWidth x kEditHeight
// at (Left, Top); its caption stands kCaptionLeft to the right of the box's
// left edge and kCaptionTop below its top, kCaptionHeight high and as wide
// as its text. Trailing blanks of the captions belong to them.
struct TFieldPlace {
  TInputField Field;
  const char* Name;
  int Left, Top;
  const char* Caption;
  const char* Text;  // at start; nullptr for LEYf, whose text FormCreate sets
  TFieldMode Mode;
  bool Filtered;     // typed characters pass the key filter (LEYfKeyPress)
};

inline constexpr int kEditWidth = 41;
inline constexpr int kEditHeight = 21;
inline constexpr int kCaptionLeft = kEditWidth + 3;
inline constexpr int kCaptionTop = (kEditHeight - 13) / 2;
inline constexpr int kCaptionHeight = 13;

// In tab order: CB1 is 0, kFields[i] is i + 1. The span letters are Cyrillic.
inline constexpr TFieldPlace kFields[kInputFieldCount] = {
    {qr, "LEqr", 16, 48, "q(расч), кг/м", "200", fmGivenLoads, false},
    {qn, "LEqn", 200, 48, "q(норм), кг/м", "130", fmGivenLoads, false},
    {A, "LEA", 16, 80, "Пролет А, м", "3", fmAlways, true},
    {Snow, "LESnow", 200, 80, "Снеговая, кг/м2", "120", fmComputedLoads, true},
    {B, "LEB", 16, 104, "Пролет В, м", "2", fmAlways, true},
    {Yf, "LEYf", 200, 104, "Коэф. запаса для снега", nullptr, fmComputedLoads, true},
    {Ugol, "LEUgol", 16, 128, "Угол наклона, град ", "30", fmAlways, true},
    {Pokr, "LEPokr", 200, 128, "Покрытие, кг/м2", "10", fmComputedLoads, true},
    {StrB, "LEStrB", 16, 152, "Ширина сечения ноги, мм", "50", fmAlways, true},
    {ObrB, "LEObrB", 200, 152, "Ширина обрешетки, мм ", "100", fmComputedLoads, true},
    {StrH, "LEStrH", 16, 176, "Высота сечения ноги, мм ", "150", fmAlways, true},
    {ObrH, "LEObrH", 200, 176, "Высота обрешетки, мм ", "32", fmComputedLoads, true},
    {StrStep, "LEStrStep", 16, 200, "Шаг стропил, мм ", "1200", fmComputedLoads, true},
    {ObrStep, "LEObrStep", 200, 200, "Шаг обрешетки, мм ", "350", fmComputedLoads, true},
};

// The place of a field in kFields.
constexpr const TFieldPlace& FieldPlace(TInputField field) {
  for (const TFieldPlace& place : kFields)
    if (place.Field == field) return place;
  return kFields[0];  // unreachable: every field is in the table
}

// Whether a field is enabled with the given-loads switch on or off (CB1Click).
constexpr bool FieldEnabled(TInputField field, bool givenLoads) {
  switch (FieldPlace(field).Mode) {
    case fmAlways: return true;
    case fmComputedLoads: return !givenLoads;
    case fmGivenLoads: return givenLoads;
  }
  return true;
}

// The keyboard focus order of the whole window; disabled controls are
// skipped. The window opens with the focus on the first.
inline constexpr const char* kMainFocusOrder[] = {
    "CB1",    "LEqr",   "LEqn",      "LEA",       "LESnow",  "LEB",    "LEYf",    "LEUgol", "LEPokr", "LEStrB",
    "LEObrB", "LEStrH", "LEObrH",    "LEStrStep", "LEObrStep", "Button2", "CBSort", "Button1", "Report"};

// The text FormCreate puts into LEYf: 1.6 in the general number format (the
// shortest form with at most 15 significant digits), written with the
// separator: "1.6" or "1,6".
std::string SnowFactorText(TDecimalSeparator separator);

// What the key filter of the numeric fields does with one typed character:
// digits and Backspace (8) pass unchanged, a comma or a full stop becomes the
// separator, anything else becomes the null character (the keystroke is
// discarded) and the default beep sounds.
struct TKeyDecision {
  char32_t Key;
  bool Beep;
};
constexpr TKeyDecision FilterKey(char32_t key, TDecimalSeparator separator) {
  if (key >= U'0' && key <= U'9') return {key, false};
  if (key == 8) return {key, false};
  if (key == U',' || key == U'.') return {separator, false};
  return {0, true};
}

// The colours of the report lines; nothing for clWindowText, which is the
// system's window-text colour.
struct TRgb {
  std::uint8_t Red, Green, Blue;
};
constexpr std::optional<TRgb> ReportRgb(TReportColour colour) {
  switch (colour) {
    case clRed: return TRgb{255, 0, 0};
    case clGreen: return TRgb{0, 128, 0};
    case clWindowText: break;
  }
  return std::nullopt;
}

// ---- The about window ---------------------------------------------------

inline constexpr char kAboutCaption[] = "О программе";
inline constexpr int kAboutClientWidth = 556;
inline constexpr int kAboutClientHeight = 288;

// The maker's contact data. The addresses are placeholders under a reserved
// example domain until the maker gives real ones.
inline constexpr char kMakerEmail[] = "info@kivanor.example";
inline constexpr char kMakerWebText[] = "www.kivanor.example";           // as Label4 shows it
inline constexpr char kMakerWebUrl[] = "https://www.kivanor.example/";  // what a click on it opens

// The maker's logo, drawn with its white left out.
inline constexpr TControl kLogo{"Image1", {8, 8, 120, 120}, "", -1};
// Read-only, no scroll bars, long lines wrap; its text is kAboutLines.
inline constexpr TControl kMemo1{"Memo1", {8, 136, 537, 113}, "", 0};
// "E-mail: " followed by kMakerEmail.
inline constexpr TControl kEmailLabel{"Label1", {8, 256, 161, 13}, "E-mail: ", -1};
// Pure blue, underlined; a click opens kMakerWebUrl.
inline constexpr TControl kWebLabel{"Label4", {194, 256, 135, 13}, kMakerWebText, -1};
inline constexpr TControl kCloseButton{"Button1", {472, 256, 75, 25}, "Закрыть", 1};
inline constexpr TRgb kWebLabelRgb{0, 0, 255};

// The lines of Memo1. Lines 2 and 3 end in a blank; the inner quotation
// marks are plain ones.
inline constexpr const char* kAboutLines[] = {
    "Программа \"Kivanor\" предназначена для расчета двухпролетной стропильной ноги.",
    "Расчет производится по ТКП 45-5.05-146-2009 \"Деревянные конструкции\". На изгиб стропильная нога ",
    "проверяется по условию (7.14). Ниже следует перечень условностей и допущений, примененных в ",
    "расчете.",
    "1. Коэффициент условий работы kmod принят равным 0.8.",
    "2. Все прочие коэффициенты, влияющие на расчетное сопротивление изгибу, принимаются равными 1.",
    "3. Модуль упругости дерева E = 8500 МПа (с учетом kmod = 0.8, E = 6800 МПа).",
    "4. Объемный вес древесины - 600 кг/м3.",
};

}  // namespace kivanor::form
