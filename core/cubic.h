// Real roots of a·x³ + b·x² + c·x + d = 0 in closed form.
#pragma once

#include "core/numeric.h"

namespace kivanor {

// Normalises to x³ + k2·x² + k1·x + k0, forms Q = (k2² − 3·k1)/9,
// R = (2·k2³ − 9·k2·k1 + 27·k0)/54 and S = Q³ − R², and by the sign of S:
//   S > 0: three roots by the cosine form, x1 smallest, x2 largest, x3 middle;
//   S < 0, Q > 0: one root by the hyperbolic cosine form, x2 = x3 = 0;
//   S < 0, Q < 0: one root by the hyperbolic sine form, x2 = x3 = 0;
//   S = 0: x1 = −2·∛R − k2/3 and the double root x2 = x3 = ∛R − k2/3.
// S < 0 with Q = 0 writes nothing: the slots keep what they held.
// Every intermediate is a stored float. π is the float nearest to π, the
// hyperbolic base the double nearest to 2.7183 (not e), so for example
// x³ + 3x − 4 = 0 gives x1 = 1.0000072.
//   SolveCubic(1, -6, 11, -6) gives x1 = 1, x2 = 3, x3 = 2.
// Checks nothing itself: a = 0 raises ceZeroDivide (b ≠ 0) or ceInvalidOp
// (b = 0) in the normalisation; R² or Q³ beyond the float range ceOverflow.
void SolveCubic(F32 a, F32 b, F32 c, F32 d, F32& x1, F32& x2, F32& x3);

}  // namespace kivanor
