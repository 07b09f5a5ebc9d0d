// Speed of the shortest float text beside std::to_chars, on the same values:
// the magnitudes a checker's answers hold, and any finite bit pattern.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/number_text.h"

namespace {

// Values per set; each timed iteration writes all of them.
constexpr std::size_t kCount = 4096;

// Magnitudes spread evenly in log scale over 1e-3 .. 1e7, either sign.
std::vector<float> EngineeringValues() {
  // A fixed seed, so every run and both writers see the same values.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(-3, 7);
  std::vector<float> values;
  for (std::size_t i = 0; i < kCount; ++i) {
    const float v = static_cast<float>(std::pow(10.0, exponent(random)));
    // The low bit of a fresh draw picks the sign.
    values.push_back(random() & 1 ? -v : v);
  }
  return values;
}

std::vector<float> AnyBits() {
  std::mt19937 random(20240611);
  std::vector<float> values;
  // Random 32-bit patterns are taken as floats, and infinities and NaNs are dropped, so the loop
  // may draw a few more than kCount patterns.
  while (values.size() < kCount) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

template <typename Write>
void Run(benchmark::State& state, const std::vector<float>& values, Write write) {
  // One buffer of kShortestTextMax bytes, the same bound that Library passes to to_chars.
  char buffer[kivanor::kShortestTextMax];
  for (auto _ : state) {
    for (float v : values) {
      char* end = write(buffer, v);
      benchmark::DoNotOptimize(end);
      // Makes the bytes written into the buffer count as used, so the write cannot be optimized
      // away.
      benchmark::ClobberMemory();
    }
  }
  // Items are iterations times values, so the reported rate is per value written.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

char* Ours(char* out, float v) { return kivanor::WriteShortestText(out, v); }
char* Library(char* out, float v) { return std::to_chars(out, out + kivanor::kShortestTextMax, v).ptr; }

void BM_WriteShortestText_Engineering(benchmark::State& state) { Run(state, EngineeringValues(), Ours); }
void BM_ToChars_Engineering(benchmark::State& state) { Run(state, EngineeringValues(), Library); }
void BM_WriteShortestText_AnyBits(benchmark::State& state) { Run(state, AnyBits(), Ours); }
void BM_ToChars_AnyBits(benchmark::State& state) { Run(state, AnyBits(), Library); }

}  // namespace

BENCHMARK(BM_WriteShortestText_Engineering);
BENCHMARK(BM_ToChars_Engineering);
BENCHMARK(BM_WriteShortestText_AnyBits);
BENCHMARK(BM_ToChars_AnyBits);
