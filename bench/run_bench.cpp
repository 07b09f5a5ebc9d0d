// Speed of one complete run, report included.
#include <benchmark/benchmark.h>

#include "core/run.h"

namespace {

using namespace kivanor;

void RunDefaults(benchmark::State& state, bool givenLoads) {
  // The default texts with a comma separator. They are built once outside the loop, and the flag
  // passed in picks the given-loads variant.
  const TInputTexts texts = DefaultInputTexts(U',');
  for (auto _ : state) {
    TCalcOutcome outcome = RunCalculation(texts, givenLoads, "2", U',');
    benchmark::DoNotOptimize(outcome);
  }
}

void BM_RunCalculation_Defaults(benchmark::State& state) { RunDefaults(state, false); }
void BM_RunCalculation_GivenLoads(benchmark::State& state) { RunDefaults(state, true); }

void BM_RunCalculation_ConversionError(benchmark::State& state) {
  TInputTexts texts = DefaultInputTexts(U',');
  texts[StrB] = "50,5";
  for (auto _ : state) {
    // Catching TCalcError inside the loop lets an iteration that throws still finish, so the throw
    // is part of what is timed.
    try {
      benchmark::DoNotOptimize(RunCalculation(texts, false, "2", U','));
    } catch (const TCalcError& e) {
      benchmark::DoNotOptimize(e.Kind);
    }
  }
}

}  // namespace

BENCHMARK(BM_RunCalculation_Defaults);
BENCHMARK(BM_RunCalculation_GivenLoads);
BENCHMARK(BM_RunCalculation_ConversionError);
