// WriteShortestText(float) against std::to_chars over every finite float,
// both signs: too long for CTest, run by hand after changing either.
//   taskset -c 1 build/tests/float_text_exhaustive
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/number_text.h"

// Walks every 32-bit pattern once: bits starts at 0 and the do-while ends only when the increment
// wraps back to 0, and the continue for non-finite values jumps to that condition, so the
// increment is never skipped. Each finite float is written both by WriteShortestText and by
// std::to_chars into kShortestTextMax buffers and compared as text. Only the first 20 differences
// are printed; the exit status is 1 if any were found.
int main() {
  std::uint64_t checked = 0, differences = 0;
  std::uint32_t bits = 0;
  do {
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) continue;
    char ours[kivanor::kShortestTextMax], library[kivanor::kShortestTextMax];
    const std::string_view got(ours, static_cast<std::size_t>(kivanor::WriteShortestText(ours, value) - ours));
    const std::string_view expected(
        library, static_cast<std::size_t>(std::to_chars(library, library + sizeof library, value).ptr - library));
    ++checked;
    if (got != expected && ++differences <= 20)
      std::printf("0x%08x: %.*s, std::to_chars %.*s\n", static_cast<unsigned>(bits), static_cast<int>(got.size()),
                  got.data(), static_cast<int>(expected.size()), expected.data());
  } while (++bits != 0);
  std::printf("%llu differences out of %llu\n", static_cast<unsigned long long>(differences),
              static_cast<unsigned long long>(checked));
  return differences != 0;
}
