// Numeric primitives shared by every stage of the calculation.
//
// The program's arithmetic convention: every named quantity is a 32-bit float,
// rounded to nearest once when it is stored; everything between two stores is
// computed in the 80-bit extended format (64-bit significand). The types below
// make that the only way to write a formula:
//   - `Ext` is the extended format (x87 `long double` on x86-64);
//   - `F32` is a stored value. It has no arithmetic operators and no implicit
//     conversions: it enters a formula only as `v.x()`, at extended precision,
//     and it is created only by `Store`, which rounds once and reports overflow.
// Faults are found by explicit checks, never by floating-point traps:
// `Div` checks its divisor, `Store` checks the range, the comparison helpers
// check for non-numbers and the library functions check their domains.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/calc_error.h"

namespace kivanor {

using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64,
              "long double must be the x87 80-bit extended format");
static_assert(std::numeric_limits<float>::digits == 24 && std::numeric_limits<double>::digits == 53);

// The decimal separator in force: one Unicode character.
using TDecimalSeparator = char32_t;

// A stored 32-bit float.
class F32 {
 public:
  constexpr F32() = default;
  // The value at extended precision: the only way into arithmetic.
  constexpr Ext x() const { return value_; }
  // The raw float, for display, serialisation and tests; not for arithmetic.
  constexpr float raw() const { return value_; }
  // A value that is already a float (exact constants, test fixtures).
  static constexpr F32 Exact(float v) { return F32(v); }

 private:
  constexpr explicit F32(float v) : value_(v) {}
  friend F32 Store(Ext value);
  float value_ = 0.0f;
};

// Rounds to the nearest 32-bit float (ties to even) once. A result whose
// magnitude exceeds the largest float raises ceOverflow; tiny results become
// subnormal or zero silently; a non-number is stored as it is.
inline F32 Store(Ext value) {
  const float rounded = static_cast<float>(value);
  if (std::isinf(rounded)) RaiseCalcError(ceOverflow);
  return F32(rounded);
}

// Rounds to a double, the argument width of the library functions.
inline double ToDouble(Ext value) { return static_cast<double>(value); }

// a / b with the division faults: b == 0 raises ceZeroDivide for a finite
// non-zero a and ceInvalidOp for a == 0. A non-number operand gives a
// non-number quietly, as IEEE arithmetic does.
inline Ext Div(Ext a, Ext b) {
  if (b == 0 && !std::isnan(a)) RaiseCalcError(a == 0 ? ceInvalidOp : ceZeroDivide);
  return a / b;
}

// Ordered comparisons; a non-number on either side raises ceInvalidOp.
inline void CheckOrdered(Ext a, Ext b) {
  if (std::isnan(a) || std::isnan(b)) RaiseCalcError(ceInvalidOp);
}
inline bool Greater(Ext a, Ext b) { CheckOrdered(a, b); return a > b; }
inline bool GreaterEq(Ext a, Ext b) { CheckOrdered(a, b); return a >= b; }
inline bool Less(Ext a, Ext b) { CheckOrdered(a, b); return a < b; }
inline bool LessEq(Ext a, Ext b) { CheckOrdered(a, b); return a <= b; }
inline bool Equal(Ext a, Ext b) { CheckOrdered(a, b); return a == b; }

// The library functions: each takes its argument rounded to a double and
// returns an extended result. Arguments outside the domain raise ceInvalidOp
// (square root of a negative number, arc cosine beyond [-1, 1], logarithm of
// a negative number); the logarithm of zero raises ceZeroDivide.
Ext Sqrt(Ext v);
Ext ArcCos(Ext v);
// The cosine of an angle in radians. Angles of 2^53 and more in magnitude
// have no cosine here: the result is a non-number, without a fault.
Ext Cos(Ext v);
Ext Ln(Ext v);
Ext Abs(Ext v);
// base^exponent: exponent 3 gives (v*v)*v; exponent 0 gives 1; base 0 with a
// positive exponent gives 0; otherwise exp(exponent * ln(base)).
Ext Power(Ext base, Ext exponent);

}  // namespace kivanor
