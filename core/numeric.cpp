/*
 * Each function rounds its argument to a double, checks the domain and raises the matching calc
 * error, then computes with the C math library or the platform helpers. The result comes back at
 * extended precision.
 */
#include "core/numeric.h"

#include <cmath>

#include "core/platform_float.h"

namespace kivanor {

Ext Sqrt(Ext v) {
  const double d = ToDouble(v);
  if (d < 0) RaiseCalcError(ceInvalidOp);
  return std::sqrt(static_cast<Ext>(d));
}

Ext ArcCos(Ext v) {
  const double d = ToDouble(v);
  if (d < -1 || d > 1) RaiseCalcError(ceInvalidOp);
  return ArcCosOfDouble(d);
}

Ext Cos(Ext v) {
  const double d = ToDouble(v);
  if (std::fabs(d) >= 0x1p53) return std::numeric_limits<Ext>::quiet_NaN();
  return CosOfDouble(d);
}

Ext Ln(Ext v) {
  const double d = ToDouble(v);
  if (d < 0) RaiseCalcError(ceInvalidOp);
  if (d == 0) RaiseCalcError(ceZeroDivide);
  return std::log(static_cast<Ext>(d));
}

Ext Abs(Ext v) { return std::fabs(static_cast<Ext>(ToDouble(v))); }

Ext Power(Ext base, Ext exponent) {
  const Ext b = ToDouble(base);
  const Ext y = ToDouble(exponent);
  if (y == 3) return (b * b) * b;
  if (y == 0) return 1;
  if (b == 0 && y > 0) return 0;
  // Ln supplies the remaining faults: a negative base raises ceInvalidOp, and base 0 with a
  // negative exponent raises ceZeroDivide. For example, Power(0, -1) passes the earlier checks and
  // reaches Ln(0).
  return std::exp(y * Ln(b));
}

}  // namespace kivanor
