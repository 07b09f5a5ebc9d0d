/*
 * Runs RunCalculation end to end and tests its outcome kind (report or stop), or the TCalcError it
 * throws with its kind and message. It also tests the TRunRecords filled when a pointer is passed.
 * Step is the step under way when the run ended, SubStep the point inside the strength or
 * deflection check, and Reached the last step finished, so a failed run shows how far it got. A
 * table fixes which conversion or floating-point fault ends a run and which text is quoted when
 * several are bad.
 */
#include "core/run.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kivanor {
namespace {

using test::Defaults;
using test::With;

// On success both Step and Reached are stReport, and the default rafter gives ten report lines.
TEST(Run, DefaultsGiveAReportWithTheExpectedLoads) {
  TRunRecords run;
  const TCalcOutcome outcome = RunCalculation(Defaults(), false, "2", U',', &run);
  EXPECT_EQ(outcome.Kind, ocReport);
  EXPECT_EQ(outcome.Report.Lines.size(), 10u);
  EXPECT_EQ(run.Reached, stReport);
  EXPECT_EQ(run.Step, stReport);
  // raw() exposes the stored float, so these exact comparisons catch any change in the order of
  // float operations behind the loads.
  EXPECT_EQ(run.Loads.qn.raw(), 180.93951416015625f);
  EXPECT_EQ(run.Loads.qr.raw(), 276.17633056640625f);
}

TEST(Run, FullStopSeparatorReadsAndWritesFullStops) {
  // Defaults(U'.') writes its decimals with full stops, and the report writes them the same way.
  const TCalcOutcome outcome = RunCalculation(Defaults(U'.'), false, "2", U'.');
  ASSERT_EQ(outcome.Kind, ocReport);
  EXPECT_EQ(outcome.Report.Lines[3].Text, "Максимальный момент 241.7 кг*м. Несущая способность 195.0 кг*м.");
  // The comma default of the safety factor is no number under a full stop.
  EXPECT_EQ(test::RunError(Defaults(U','), false, "2", U'.').Message(), "'1,6' is not a valid floating point value");
}

// Which error ends a run, and with what message.
struct ErrorCase {
  const char* name;
  TInputTexts texts;
  // When true, the run takes qn and qr from their texts instead of computing the loads.
  bool givenLoads;
  TCalcErrorKind kind;
  const char* message;
  // Lets gtest print a failing case by its name instead of dumping the struct's bytes.
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class RunErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RunErrors, KindAndMessage) {
  const ErrorCase& c = GetParam();
  const TCalcError e = test::RunError(c.texts, c.givenLoads);
  EXPECT_EQ(e.Kind, c.kind);
  EXPECT_EQ(e.Message(), c.message);
}

// Blanks around a width, a comma fraction, an exponent and a value beyond int all fail integer
// conversion. A lone blank fails float conversion. Zero spans fail in the beam step, before the
// fractional width is ever converted. 1e39 parses but overflows a float, whereas 1e5000 counts as
// a conversion fault. B is read before Snow, so its text is the one quoted.
INSTANTIATE_TEST_SUITE_P(
    Table, RunErrors,
    testing::Values(
        ErrorCase{"SpacingEmptyWithGivenLoads", With(Defaults(), StrStep, ""), true, ceConvert,
                  "'' is not a valid floating point value"},
        ErrorCase{"OneBlank", With(Defaults(), A, " "), false, ceConvert, "' ' is not a valid floating point value"},
        ErrorCase{"BlanksAroundWidth", With(Defaults(), StrB, " 12 "), false, ceConvert,
                  "' 12 ' is not a valid integer value"},
        ErrorCase{"FractionalWidth", With(Defaults(), StrB, "50,5"), false, ceConvert,
                  "'50,5' is not a valid integer value"},
        ErrorCase{"ExponentHeight", With(Defaults(), StrH, "2e3"), false, ceConvert,
                  "'2e3' is not a valid integer value"},
        ErrorCase{"HugeHeight", With(Defaults(), StrH, "3000000000"), false, ceConvert,
                  "'3000000000' is not a valid integer value"},
        ErrorCase{"BothSpansZeroBeforeWidth", With(With(With(Defaults(), A, "0"), B, "0"), StrB, "50,5"), false,
                  ceInvalidOp, "Invalid floating point operation"},
        ErrorCase{"SpanAZero", With(Defaults(), A, "0"), false, ceInvalidOp, "Invalid floating point operation"},
        ErrorCase{"BattenSpacingZero", With(Defaults(), ObrStep, "0"), false, ceZeroDivide,
                  "Floating point division by zero"},
        ErrorCase{"SpanTooLargeToStore", With(Defaults(), A, "1e39"), false, ceOverflow, "Floating point overflow"},
        ErrorCase{"ExponentDigitLeftOver", With(Defaults(), A, "1e5000"), false, ceConvert,
                  "'1e5000' is not a valid floating point value"},
        ErrorCase{"ControlCharacter", With(Defaults(), Pokr, "1\x01"), false, ceConvert,
                  "'1\x01' is not a valid floating point value"},
        ErrorCase{"FirstFailingTextWins", With(With(Defaults(), B, "b"), Snow, "s"), false, ceConvert,
                  "'b' is not a valid floating point value"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Run, MessagesQuoteTextsWithANulWhole) {
  // The seven-byte text holds a NUL. The message must quote all of it, so it cannot be built from
  // a C string.
  const std::string text("abc\0def", 7);
  EXPECT_EQ(test::RunError(With(Defaults(), A, text)).Message(), "'" + text + "' is not a valid floating point value");
}

TEST(Run, BlankBeforeWidthPassesBothConversions) {
  // A leading blank is accepted, but the trailing blank in " 12 " fails in the table above.
  EXPECT_EQ(test::RunRecords(With(Defaults(), StrB, " 12")).Input.StrBmm, 12);
}

TEST(Run, RecordsShowHowFarAFailedRunGot) {
  TRunRecords run;
  // The run fails converting the width. The beam is already computed (M > 0), but StrBmm is still
  // 0.
  EXPECT_THROW(RunCalculation(With(Defaults(), StrB, "50,5"), false, "2", U',', &run), TCalcError);
  EXPECT_EQ(run.Reached, stBeam);
  EXPECT_EQ(run.Step, stSectionSizes);
  EXPECT_GT(run.Beam.M.raw(), 0.0f);
  EXPECT_EQ(run.Input.StrBmm, 0);

  // The same records are reused. Reached falls back to stNone, so the new run resets them rather
  // than keeping the old values. An empty span ends in a stop, not a throw.
  const TCalcOutcome stop = RunCalculation(With(Defaults(), A, ""), false, "2", U',', &run);
  EXPECT_EQ(stop.Kind, ocStop);
  EXPECT_EQ(run.Reached, stNone);
  EXPECT_EQ(run.Step, stRequired);
}

// Where each kind of ending is recorded: the step (and sub-step) under way,
// and the last step done.
TEST(Run, RecordsNameTheStepOfAStopOrFault) {
  // The cases run in step order. A zero batten spacing divides in the normative load, a zero span
  // or a huge angle fails while computing the spans, and a zero width fails in deflection. Grade
  // "4" or a zero design load fails at a strength sub-step. An oversize section is a stop at
  // csModulus, not a throw.
  const struct {
    const char* what;
    TInputTexts texts;
    bool given;
    const char* sort;
    TRunStep step;
    TCheckSubStep subStep;
    TRunStep reached;
  } cases[] = {
      {"empty span", With(Defaults(), A, ""), false, "2", stRequired, csNone, stNone},
      {"blank span", With(Defaults(), A, " "), false, "2", stBaseInputs, csNone, stRequired},
      {"bad batten text", With(Defaults(), ObrB, "x"), false, "2", stLoadInputs, csNone, stBaseInputs},
      {"snow increase too large", With(Defaults(), Snow, "3e38"), false, "2", stSnow, csNone, stLoadInputs},
      {"zero batten spacing", With(Defaults(), ObrStep, "0"), false, "2", stNormativeLoad, csNone, stCosine},
      {"bad normative text", With(Defaults(), qn, "x"), true, "2", stNormativeLoad, csNone, stCosine},
      {"bad design text", With(Defaults(), qr, "x"), true, "2", stDesignLoad, csNone, stNormativeLoad},
      {"both spans zero", With(With(Defaults(), A, "0"), B, "0"), false, "2", stBeam, csNone, stDesignLoad},
      {"fractional width", With(Defaults(), StrB, "50,5"), false, "2", stSectionSizes, csNone, stBeam},
      {"span A zero", With(Defaults(), A, "0"), false, "2", stSpans, csNone, stInertia},
      {"no cosine", With(Defaults(), Ugol, "1e18"), false, "2", stSpans, csNone, stInertia},
      {"zero width", With(Defaults(), StrB, "0"), false, "2", stDeflection, csDeflection, stGoverningSpan},
      {"no modulus", With(With(Defaults(), StrB, "1"), StrH, "2"), false, "2", stStrength, csStress, stResistance},
      {"unknown grade", Defaults(), false, "4", stStrength, csUtilisation, stResistance},
      {"zero design load", With(Defaults(), qr, "0"), true, "2", stStrength, csReserve, stResistance},
      {"section too large", With(With(Defaults(), StrB, "1000"), StrH, "1466"), false, "2", stStrength, csModulus,
       stResistance},
      {"report", Defaults(), false, "2", stReport, csNone, stReport},
  };
  for (const auto& c : cases) {
    TRunRecords run;
    try {
      // Errors are swallowed, so one loop checks stops, faults and the full report alike.
      RunCalculation(c.texts, c.given, c.sort, U',', &run);
    } catch (const TCalcError&) {
    }
    EXPECT_EQ(run.Step, c.step) << c.what;
    EXPECT_EQ(run.SubStep, c.subStep) << c.what;
    EXPECT_EQ(run.Reached, c.reached) << c.what;
  }
}

// Given loads pass over steps 3 and 4, which count as done.
TEST(Run, StepsOfTheOtherModeCountAsDone) {
  TRunRecords run;
  // With given loads the bad batten text is never read, so qn's "y" is the first fault. Reached is
  // still stCosine, and the snow shape is left uncomputed.
  EXPECT_THROW(RunCalculation(With(With(Defaults(), ObrB, "x"), qn, "y"), true, "2", U',', &run), TCalcError);
  EXPECT_EQ(run.Step, stNormativeLoad);
  EXPECT_EQ(run.Reached, stCosine);
  EXPECT_EQ(run.Loads.SnowShape, ssNotComputed);
}

// Each of eight hostile texts goes into every field in both modes. A report, a stop or a
// TCalcError with a non-empty message all pass; any other exception fails the test.
TEST(Run, HostileTextsEndInOneOfThreeWays) {
  std::string everyPrintable;
  for (char c = ' '; c <= '~'; ++c) everyPrintable += c;
  const std::string texts[] = {std::string(10000, '9'), std::string(10000, ' '), "\xff\xfe", everyPrintable,
                               std::string("1\0", 2), "+-", "1e-99999", std::string(10000, '.')};
  for (const std::string& text : texts) {
    // Every field is reached by casting each index below kInputFieldCount to TInputField.
    for (int f = 0; f < kInputFieldCount; ++f) {
      for (bool given : {false, true}) {
        try {
          const TCalcOutcome outcome = RunCalculation(With(Defaults(), static_cast<TInputField>(f), text), given, "2", U',');
          EXPECT_TRUE(outcome.Kind == ocReport || outcome.Kind == ocStop);
        } catch (const TCalcError& e) {
          EXPECT_FALSE(e.Message().empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace kivanor
