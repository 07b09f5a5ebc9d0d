/*
 * Tests the core's input conversion: the default texts and the values they give, ConvertFloat and
 * ConvertInt over tables of accepted and rejected texts, ConvertMm's scaling, and the stop
 * messages for empty required fields in each load mode. FloatSyntax and IntegerSyntax are
 * parameterised suites that run one instance per table row; their PrintTo lets gtest name a
 * failing row by its text. The required-field tests start from Defaults, use With to replace one
 * or more texts, then call CheckRequired or RunCalculation.
 */
#include "core/inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

TEST(Inputs, DefaultTextsConvertToTheExpectedFloatsAndSizes) {
  const TRunRecords run = test::RunRecords(Defaults());
  const TRafterInput& in = run.Input;
  // Exact comparisons: each default text must give the same float as the C++ literal of that text,
  // e.g. "0.05" gives 0.05f.
  EXPECT_EQ(in.A.raw(), 3.0f);
  EXPECT_EQ(in.B.raw(), 2.0f);
  EXPECT_EQ(in.Ugol.raw(), 30.0f);
  EXPECT_EQ(in.StrB.raw(), 0.05f);
  EXPECT_EQ(in.StrH.raw(), 0.15f);
  EXPECT_EQ(in.StrStep.raw(), 1.2f);
  EXPECT_EQ(in.ObrB.raw(), 0.1f);
  EXPECT_EQ(in.ObrH.raw(), 0.032f);
  EXPECT_EQ(in.ObrStep.raw(), 0.35f);
  EXPECT_EQ(in.Pokr.raw(), 10.0f);
  EXPECT_EQ(in.Snow.raw(), 120.0f);
  EXPECT_EQ(in.Yf.raw(), 1.6f);
  // Besides the metre floats, the input keeps the rafter size as whole millimetres: 0.05 m is 50.
  EXPECT_EQ(in.StrBmm, 50);
  EXPECT_EQ(in.StrHmm, 150);
  // Only the Yf default depends on the separator.
  EXPECT_EQ(DefaultInputTexts(U',')[Yf], "1,6");
  EXPECT_EQ(DefaultInputTexts(U'.')[Yf], "1.6");
}

// A float text and what it gives: a value, or the error kind.
struct FloatCase {
  const char* text;
  char32_t separator;
  // A float for a text that converts, or the error kind for one that is rejected.
  std::variant<float, TCalcErrorKind> expected;
  friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class FloatSyntax : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatSyntax, ConvertsOrRejects) {
  const FloatCase& c = GetParam();
  if (const float* value = std::get_if<float>(&c.expected)) {
    const F32 got = ConvertFloat(c.text, c.separator);
    EXPECT_EQ(got.raw(), *value) << '"' << c.text << '"';
    // EXPECT_EQ treats -0.0f and 0.0f as equal, so the sign is compared separately; without it
    // "-." giving +0 would pass.
    EXPECT_EQ(std::signbit(got.raw()), std::signbit(*value)) << '"' << c.text << '"';
  } else {
    const TCalcErrorKind kind = std::get<TCalcErrorKind>(c.expected);
    try {
      ConvertFloat(c.text, c.separator);
      // Reached only if ConvertFloat did not throw.
      ADD_FAILURE() << '"' << c.text << "\" converted";
    } catch (const TCalcError& e) {
      EXPECT_EQ(e.Kind, kind) << '"' << c.text << '"';
      // The table's only other expected kind is ceOverflow, which has a fixed message; ceConvert
      // quotes the whole text.
      if (kind == ceConvert) EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid floating point value");
      else EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
}

// Worth noting: a lone separator gives 0 and "-." gives -0; a bare exponent ("1e", "1E+") is
// accepted as no exponent; leading and trailing spaces pass but tabs do not; "1e-50" quietly
// becomes 0, while "1e5000" is a syntax error and "1e400" an overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatSyntax,
    testing::Values(
        FloatCase{"5.", U'.', 5.0f}, FloatCase{".5", U'.', 0.5f}, FloatCase{".", U'.', 0.0f},
        FloatCase{"-.", U'.', -0.0f}, FloatCase{"+7", U'.', 7.0f}, FloatCase{"1e", U'.', 1.0f},
        FloatCase{"1E+", U'.', 1.0f}, FloatCase{"2e3", U'.', 2000.0f}, FloatCase{"2,5e-1", U',', 0.25f},
        FloatCase{" 12 ", U'.', 12.0f}, FloatCase{"   12", U'.', 12.0f},
        FloatCase{"1e0000000000000000000001", U'.', 10.0f},
        FloatCase{"0.1", U'.', 0.1f}, FloatCase{"19.9999999", U'.', 20.0f},
        FloatCase{"1e-50", U'.', 0.0f}, FloatCase{"1e-45", U'.', 1e-45f},
        FloatCase{"3.4028235e38", U'.', 3.4028235e38f},
        // Rejected by the syntax.
        FloatCase{"", U'.', ceConvert}, FloatCase{" ", U'.', ceConvert}, FloatCase{"1,5", U'.', ceConvert},
        FloatCase{"1.5", U',', ceConvert}, FloatCase{"1.2.3", U'.', ceConvert}, FloatCase{"\t1", U'.', ceConvert},
        FloatCase{"1\t", U'.', ceConvert}, FloatCase{"e5", U'.', ceConvert}, FloatCase{"+", U'.', ceConvert},
        FloatCase{"--1", U'.', ceConvert}, FloatCase{"1 000", U'.', ceConvert}, FloatCase{"$10", U'.', ceConvert},
        FloatCase{"0x10", U'.', ceConvert}, FloatCase{"inf", U'.', ceConvert}, FloatCase{"nan", U'.', ceConvert},
        FloatCase{"1e5000", U'.', ceConvert}, FloatCase{"1e4999", U'.', ceConvert},
        // Valid syntax, too large for a float.
        FloatCase{"1e400", U'.', ceOverflow}, FloatCase{"1e39", U'.', ceOverflow},
        FloatCase{"-3.5e38", U'.', ceOverflow}));

TEST(Inputs, ASeparatorBeyondAsciiIsOneCharacter) {
  // The separator is multibyte in UTF-8 yet matched as one character; once it is set, '.' is no
  // longer accepted.
  EXPECT_EQ(ConvertFloat("1٫25", U'٫').raw(), 1.25f);
  EXPECT_THROW(ConvertFloat("1.25", U'٫'), TCalcError);
}

TEST(Inputs, MillimetresAreScaledOnceToMetres) {
  EXPECT_EQ(ConvertMm("50", U'.').raw(), 0.05f);
  EXPECT_EQ(ConvertMm("32", U'.').raw(), 0.032f);
  // 10^39 fits in extended and 10^36 in a float: accepted.
  EXPECT_EQ(ConvertMm("1e39", U'.').raw(), 1e36f);
  // 1e42 mm is 1e39 m, above the largest float (about 3.4e38), so the conversion throws.
  EXPECT_THROW(ConvertMm("1e42", U'.'), TCalcError);
}

TEST(Inputs, LongTextsUseEveryDigit) {
  // The 1 sits 499 places after the point, i.e. 1e-499, and the exponent 499 brings it back to 1;
  // every digit must be read to get this.
  const std::string many = "0." + std::string(498, '0') + "1e499";
  EXPECT_EQ(ConvertFloat(many, U'.').raw(), 1.0f);
  const std::string zeros = std::string(10000, '0') + ".5";
  EXPECT_EQ(ConvertFloat(zeros, U'.').raw(), 0.5f);
  // Thirty nines is 1e30 - 1, which rounds to 1e30f.
  const std::string longInteger = std::string(30, '9');
  EXPECT_EQ(ConvertFloat(longInteger, U'.').raw(), 1e30f);
}

struct IntCase {
  const char* text;
  std::optional<std::int32_t> expected;
  friend void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class IntegerSyntax : public testing::TestWithParam<IntCase> {};

TEST_P(IntegerSyntax, ConvertsOrRejects) {
  const IntCase& c = GetParam();
  if (c.expected) {
    EXPECT_EQ(ConvertInt(c.text), *c.expected) << '"' << c.text << '"';
  } else {
    try {
      ConvertInt(c.text);
      ADD_FAILURE() << '"' << c.text << "\" converted";
    } catch (const TCalcError& e) {
      EXPECT_EQ(e.Kind, ceConvert);
      // Every rejected integer gives ceConvert; unlike floats, no row expects an overflow kind,
      // even "3000000000".
      EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid integer value");
    }
  }
}

// Leading spaces and zeros pass but a trailing space does not; a "$", "0x" or "X" prefix reads
// hex, and "$FFFFFFFF" gives -1 as a 32-bit pattern; a bare prefix, "-$1" and more than eight hex
// digits are rejected; decimal limits are exactly INT32_MIN and INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerSyntax,
    testing::Values(IntCase{"50", 50}, IntCase{" 12", 12}, IntCase{"+7", 7}, IntCase{"-2147483648", INT32_MIN},
                    IntCase{"2147483647", INT32_MAX}, IntCase{"007", 7}, IntCase{"$FFFFFFFF", -1},
                    IntCase{"0x7fffffff", INT32_MAX}, IntCase{"X10", 16}, IntCase{"x000000000a", 10},
                    IntCase{"12 ", std::nullopt}, IntCase{" 12 ", std::nullopt}, IntCase{"50.5", std::nullopt},
                    IntCase{"2e3", std::nullopt}, IntCase{"3000000000", std::nullopt},
                    IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                    IntCase{"", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"$", std::nullopt},
                    IntCase{"$100000000", std::nullopt}, IntCase{"-$1", std::nullopt}, IntCase{"0x", std::nullopt},
                    IntCase{"$G", std::nullopt}));

TEST(Inputs, RequiredFieldsAreCheckedInTheirOrderPerMode) {
  // Span A empty with span B not a number: the stop comes first.
  auto texts = With(With(Defaults(), A, ""), B, "abc");
  // The second argument is the given-loads mode; false checks the computed-load fields.
  auto stop = CheckRequired(texts, false);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->Field, A);
  EXPECT_STREQ(stop->Message, "Укажите длину пролета А.");

  // Given loads: the design load is tested before the normative one, and the
  // rafter spacing is not tested at all.
  texts = With(With(With(Defaults(), qn, ""), qr, ""), StrStep, "");
  stop = CheckRequired(texts, true);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->Field, qr);
  EXPECT_STREQ(stop->Message, "Укажите расчетную нагрузку.");

  // Computed loads: the spacing before the snow; the given loads are ignored.
  texts = With(With(With(Defaults(), StrStep, ""), Snow, ""), qr, "");
  stop = CheckRequired(texts, false);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->Field, StrStep);

  // A text of only a space is not empty here; the conversion later rejects it (" " is ceConvert in
  // the float table).
  EXPECT_FALSE(CheckRequired(With(Defaults(), A, " "), false));
  // In given-load mode Yf is not required.
  EXPECT_FALSE(CheckRequired(With(Defaults(), Yf, ""), true));
}

TEST(Inputs, EveryFieldHasItsStopMessage) {
  const std::pair<TInputField, const char*> computed[] = {
      {A, "Укажите длину пролета А."},
      {B, "Укажите длину пролета B."},
      {Ugol, "Укажите укол наклона стропильной ноги."},
      {StrB, "Укажите ширину сечения стропильной ноги."},
      {StrH, "Укажите высоту сечения стропильной ноги."},
      {StrStep, "Укажите шаг стропильных ног."},
      {ObrB, "Укажите ширину сечения обрешетки."},
      {ObrH, "Укажите высоту сечения обрешетки."},
      {ObrStep, "Укажите шаг обрешетки."},
      {Pokr, "Укажите вес покрытия."},
      {Snow, "Укажите снеговую нагрузку."},
      {Yf, "Укажите коэффициент запаса по снеговой нагрузке."},
  };
  for (const auto& [field, message] : computed) {
    // Each field blanked alone in computed mode stops the run with its own field and message.
    const TCalcOutcome outcome = RunCalculation(With(Defaults(), field, ""), false, "2", U',');
    EXPECT_EQ(outcome.Kind, ocStop) << FieldName(field);
    EXPECT_EQ(outcome.Field, field);
    EXPECT_EQ(outcome.Message, message);
  }
  // Only qn is blanked, so with qr still filled the stop names qn.
  const TCalcOutcome normative = RunCalculation(With(Defaults(), qn, ""), true, "2", U',');
  EXPECT_EQ(normative.Field, qn);
  EXPECT_EQ(normative.Message, "Укажите нормативную нагрузку.");
}

TEST(Inputs, FieldNamesRoundTrip) {
  // Every index from 0 to kInputFieldCount - 1 must be a field whose name maps back to it.
  for (int f = 0; f < kInputFieldCount; ++f)
    EXPECT_EQ(FieldFromName(FieldName(static_cast<TInputField>(f))), static_cast<TInputField>(f));
  // Names are the core ones without the form's "LE" prefix, and "a" is not A, so matching is
  // case-sensitive.
  EXPECT_FALSE(FieldFromName("LEA"));
  EXPECT_FALSE(FieldFromName("a"));
}

}  // namespace
}  // namespace kivanor
