/*
 * Tests the form layer's helpers without user input: FilterKey's decision for each typed
 * character, FieldEnabled in the two load modes, the kFields table against the core's field names
 * and default texts, and the layout constants for focus order and geometry. Each test reads only
 * constants and functions, so the tests share no state and can run in any order.
 */
#include "form/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kivanor::form {
namespace {

TEST(FormKeyFilter, DigitsAndBackspacePassSeparatorKeysTypeTheSeparatorRestBeeps) {
  struct Case {
    char32_t Typed;
    char32_t Separator;
    char32_t Kept;  // 0: discarded with a beep
  };
  // Both '.' and ',' type the current separator, e.g. '.' with separator ',' gives ','; among
  // control codes only 8 passes, and exponent letters, signs, space and non-ASCII digits are
  // discarded.
  const Case cases[] = {
      {U'0', U'.', U'0'}, {U'9', U',', U'9'}, {8, U',', 8},
      {U'.', U',', U','}, {U',', U'.', U'.'}, {U'.', U'.', U'.'}, {U',', U'٫', U'٫'},
      {U'a', U'.', 0},    {U'e', U'.', 0},    {U'E', U'.', 0},    {U'-', U'.', 0},  {U'+', U'.', 0},
      {U' ', U'.', 0},    {U'б', U',', 0},    {U'٣', U'.', 0},    {13, U'.', 0},    {27, U'.', 0},
      {3, U'.', 0},       {22, U'.', 0},      {24, U'.', 0},      {26, U'.', 0},    {0x1F600, U'.', 0},
      {U'/', U'.', 0},    {U':', U'.', 0},  // the neighbours of the digits
  };
  for (const Case& c : cases) {
    const TKeyDecision decision = FilterKey(c.Typed, c.Separator);
    EXPECT_EQ(decision.Key, c.Kept) << "typed U+" << std::hex << static_cast<unsigned>(c.Typed);
    // Beep must be set exactly when the key is discarded, so a kept key never beeps.
    EXPECT_EQ(decision.Beep, c.Kept == 0) << "typed U+" << std::hex << static_cast<unsigned>(c.Typed);
  }
}

TEST(FormModeSwitch, GivenLoadsEnableQrQnAndDisableExactlyTheSevenLoadFields) {
  // With given loads on, these seven fields are off and qr, qn are on; any field in neither list
  // stays enabled in both modes.
  const std::vector<TInputField> computed = {StrStep, ObrB, ObrH, ObrStep, Pokr, Yf, Snow};
  const std::vector<TInputField> given = {qr, qn};
  for (const TFieldPlace& place : kFields) {
    const bool isComputed = std::count(computed.begin(), computed.end(), place.Field) > 0;
    const bool isGiven = std::count(given.begin(), given.end(), place.Field) > 0;
    EXPECT_EQ(FieldEnabled(place.Field, true), !isComputed) << place.Name;
    EXPECT_EQ(FieldEnabled(place.Field, false), !isGiven) << place.Name;
  }
}

TEST(FormFields, NamesDefaultsAndFilterAgreeWithTheCore) {
  const TInputTexts defaults = DefaultInputTexts(U'.');
  std::vector<TInputField> seen;
  for (const TFieldPlace& place : kFields) {
    // Each control name is "LE" plus the core field name, which ties a form control to its core
    // field.
    EXPECT_EQ(std::string(place.Name), std::string("LE") + FieldName(place.Field));
    // Yf's place has no fixed text; its default changes with the separator ("1,6" or "1.6") and is
    // checked through SnowFactorText below.
    if (place.Field == Yf)
      EXPECT_EQ(place.Text, nullptr);
    else
      EXPECT_EQ(std::string(place.Text), defaults[place.Field]) << place.Name;
    // Only qr and qn are typed without FilterKey.
    EXPECT_EQ(place.Filtered, place.Field != qr && place.Field != qn) << place.Name;
    seen.push_back(place.Field);
  }
  std::sort(seen.begin(), seen.end());
  // After sorting, unique returns end only when no two neighbours are equal, so no field appears
  // twice in kFields.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a field listed twice";
}

TEST(FormFields, SnowFactorIsTheCoreDefaultWithEitherSeparator) {
  for (const char32_t separator : {U'.', U',', U'٫'})
    EXPECT_EQ(SnowFactorText(separator), DefaultInputTexts(separator)[Yf]);
  EXPECT_EQ(SnowFactorText(U','), "1,6");
}

TEST(FormLayout, FocusOrderFollowsTheTabOrdersOfGroupAndWindow) {
  // Expected order: kCB1, then the fields in kFields order, then the window's other controls by
  // ascending TabOrder.
  std::vector<std::string> order = {kCB1.Name};
  for (const TFieldPlace& place : kFields) order.push_back(place.Name);
  std::vector<TControl> window = {kGroupBox1, kPanel1, kButton2, kCBSort, kButton1, kReport};
  // std::sort is not stable, so two controls with the same TabOrder would come out in an
  // unspecified order.
  std::sort(window.begin(), window.end(), [](const TControl& a, const TControl& b) { return a.TabOrder < b.TabOrder; });
  // The group box's controls come first; Panel1 never takes the focus.
  EXPECT_EQ(kGroupBox1.TabOrder, 0);
  // The group box has TabOrder 0 and is left out here, because its controls are already listed
  // above.
  for (const TControl& control : window)
    if (control.TabOrder > 0) order.push_back(control.Name);
  EXPECT_EQ(order, std::vector<std::string>(std::begin(kMainFocusOrder), std::end(kMainFocusOrder)));
}

TEST(FormLayout, FieldsAndCaptionsLieInsideTheGroupBoxWithoutOverlap) {
  EXPECT_EQ(kCaptionLeft, 44);
  EXPECT_EQ(kCaptionTop, 4);
  for (const TFieldPlace& a : kFields) {
    // Field coordinates are taken relative to the group box, so each edit must end within its
    // width and height and start below kCB1.
    EXPECT_LE(a.Left + kEditWidth, kGroupBox1.Place.Width) << a.Name;
    EXPECT_LE(a.Top + kEditHeight, kGroupBox1.Place.Height) << a.Name;
    EXPECT_GE(a.Top, kCB1.Place.Top + kCB1.Place.Height) << a.Name;
    for (const TFieldPlace& b : kFields) {
      // A place is compared with itself only by address; every other pair must be apart.
      if (&a == &b) continue;
      // Two edits are apart when one lies wholly left, right, above or below the other; touching
      // edges count as apart because of <=.
      const bool apart = a.Left + kEditWidth <= b.Left || b.Left + kEditWidth <= a.Left ||
                         a.Top + kEditHeight <= b.Top || b.Top + kEditHeight <= a.Top;
      EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
    }
  }
}

}  // namespace
}  // namespace kivanor::form
