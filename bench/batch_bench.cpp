// The cost of one batch case beside one run: reading the line, the run with
// its records, and writing the answer, each alone and all together.
#include <benchmark/benchmark.h>

#include "cli/batch.h"
#include "cli/json_output.h"

namespace {

using namespace kivanor;
using namespace kivanor::cli;

// The one case line the later benchmarks read: an id and a single field text, with every other key
// left to TBatchDefaults.
constexpr const char* kLine = R"({"id": 12345, "texts": {"StrH": "175"}})";

void BM_Batch_RunCalculation(benchmark::State& state) {
  // The field text is set on the default texts directly, so the run is timed without reading any
  // line, for comparison with the batch path.
  TInputTexts texts = DefaultInputTexts(U'.');
  texts[StrH] = "175";
  for (auto _ : state) benchmark::DoNotOptimize(RunCalculation(texts, false, "2", U'.'));
}

void BM_Batch_ParseLine(benchmark::State& state) {
  const TBatchDefaults defaults;
  TBatchAnswerer answerer(defaults);
  // One answerer lives across all iterations, so its reader state is reused the way it is between
  // lines of a batch.
  for (auto _ : state) benchmark::DoNotOptimize(answerer.Parse(kLine));
}

void BM_Batch_RunCheck(benchmark::State& state) {
  // The line is parsed once, outside the timed loop, so only the check itself is measured.
  const TCheckCase check = ParseBatchLine(kLine, TBatchDefaults{}).Check;
  for (auto _ : state) benchmark::DoNotOptimize(RunCheck(check));
}

void BM_Batch_WriteAnswer(benchmark::State& state) {
  const TCheckResult result = RunCheck(ParseBatchLine(kLine, TBatchDefaults{}).Check);
  TJsonWriter answer;
  for (auto _ : state) {
    // Clearing first keeps each iteration to a single answer instead of letting the text grow.
    answer.Clear();
    answer.StartObject();
    WriteResultMembers(answer, result);
    answer.EndObject();
    benchmark::DoNotOptimize(answer.Text().data());
  }
}

void BM_Batch_AnswerLine(benchmark::State& state) {
  const TBatchDefaults defaults;
  TBatchAnswerer answerer(defaults);
  TJsonWriter answer;
  for (auto _ : state) {
    answer.Clear();
    // The whole path of one line (parse, check and answer) to set beside the parts timed
    // separately above.
    answerer.Answer(kLine, answer);
    benchmark::DoNotOptimize(answer.Text().data());
  }
}

}  // namespace

BENCHMARK(BM_Batch_RunCalculation);
BENCHMARK(BM_Batch_ParseLine);
BENCHMARK(BM_Batch_RunCheck);
BENCHMARK(BM_Batch_WriteAnswer);
BENCHMARK(BM_Batch_AnswerLine);
