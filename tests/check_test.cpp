// RunCheck: a run's end kept as a value, and the field of a failed conversion.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/check.h"

namespace {

using namespace kivanor;

TCheckCase Defaults(bool givenLoads = false) {
  TCheckCase check;
  check.Texts = DefaultInputTexts(U'.');
  check.GivenLoads = givenLoads;
  return check;
}

TEST(RunCheck, EndsAreKeptAsValues) {
  EXPECT_EQ(RunCheck(Defaults()).End, TCheckEnd::Report);
  EXPECT_FALSE(RunCheck(Defaults()).Passed());  // strength fails on the defaults
  TCheckCase stop = Defaults();
  stop.Texts[A] = "";
  EXPECT_EQ(RunCheck(stop).End, TCheckEnd::Stop);
  EXPECT_EQ(RunCheck(stop).Outcome.Field, A);
}

// Each field in turn holds a text that fails its conversion while every other
// field is valid: the error names that field, in either mode where the mode
// converts it.
TEST(RunCheck, AFailedConversionNamesItsField) {
  struct TCase {
    TInputField Field;
    const char* Text;
    bool GivenLoads;
    TCalcErrorKind Kind;
  };
  const TCase cases[] = {
      {A, "x", false, ceConvert},        {B, "1,5", false, ceConvert},    {Ugol, "1e39", false, ceOverflow},
      {StrB, "x", false, ceConvert},     {StrH, "x", true, ceConvert},    {StrStep, "", true, ceConvert},
      {ObrB, "x", false, ceConvert},     {ObrH, "1e400", false, ceOverflow}, {ObrStep, "x", false, ceConvert},
      {Pokr, "x", false, ceConvert},     {Snow, "x", false, ceConvert},   {Yf, "1e5000", false, ceConvert},
      {qn, "x", true, ceConvert},        {qr, "1e39", true, ceOverflow},
      // Step 9: the integer conversions after the float ones passed.
      {StrB, "50.5", false, ceConvert},  {StrH, "2e3", true, ceConvert},  {StrH, "150 ", false, ceConvert},
  };
  for (const TCase& c : cases) {
    TCheckCase check = Defaults(c.GivenLoads);
    check.Texts[c.Field] = c.Text;
    const TCheckResult result = RunCheck(check);
    ASSERT_EQ(result.End, TCheckEnd::Error) << FieldName(c.Field) << " '" << c.Text << "'";
    EXPECT_EQ(result.Error->Kind, c.Kind) << FieldName(c.Field);
    EXPECT_EQ(result.ErrorField, c.Field) << FieldName(c.Field) << " '" << c.Text << "'";
  }
}

TEST(RunCheck, TheFirstFailingTextIsNamedAndArithmeticNamesNone) {
  TCheckCase two = Defaults();
  two.Texts[Snow] = "x";
  two.Texts[B] = "x";  // the same message; B is converted first
  EXPECT_EQ(RunCheck(two).ErrorField, B);

  TCheckCase given = Defaults(true);
  given.Texts[qr] = "x";
  given.Texts[qn] = "y";  // the normative load is converted first
  EXPECT_EQ(RunCheck(given).ErrorField, qn);

  // The support moment divides by zero before the width fails as an integer.
  TCheckCase zero = Defaults();
  zero.Texts[A] = "0";
  zero.Texts[B] = "0";
  zero.Texts[StrB] = "50.5";
  const TCheckResult fault = RunCheck(zero);
  ASSERT_EQ(fault.End, TCheckEnd::Error);
  EXPECT_EQ(fault.Error->Kind, ceInvalidOp);
  EXPECT_EQ(fault.ErrorField, std::nullopt);

  TCheckCase batten = Defaults();
  batten.Texts[ObrStep] = "0";
  EXPECT_EQ(RunCheck(batten).Error->Kind, ceZeroDivide);
  EXPECT_EQ(RunCheck(batten).ErrorField, std::nullopt);
  // A huge load overflows in the arithmetic, not in a conversion.
  TCheckCase snow = Defaults();
  snow.Texts[Snow] = "3e38";
  EXPECT_EQ(RunCheck(snow).End, TCheckEnd::Error);
  EXPECT_EQ(RunCheck(snow).ErrorField, std::nullopt);
}

}  // namespace
