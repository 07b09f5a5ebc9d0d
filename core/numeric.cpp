#include "core/numeric.h"

#include <cmath>

#include "core/platform_float.h"

namespace kivanor {

void RaiseCalcError(TCalcErrorKind kind, const std::string& message) {
  throw TCalcError(kind, kind == ceConvert ? message : std::string(CalcErrorMessage(kind)));
}

const char* CalcErrorMessage(TCalcErrorKind kind) {
  switch (kind) {
    case ceZeroDivide: return "Floating point division by zero";
    case ceInvalidOp: return "Invalid floating point operation";
    case ceOverflow: return "Floating point overflow";
    case ceConvert: break;
  }
  return "";
}

const char* CalcErrorKindName(TCalcErrorKind kind) {
  switch (kind) {
    case ceConvert: return "ceConvert";
    case ceZeroDivide: return "ceZeroDivide";
    case ceInvalidOp: return "ceInvalidOp";
    case ceOverflow: return "ceOverflow";
  }
  return "";
}

std::string WithFullStop(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

F32 Store(Ext value) {
  const float rounded = static_cast<float>(value);
  if (std::isinf(rounded)) RaiseCalcError(ceOverflow);
  return F32(rounded);
}

Ext Div(Ext a, Ext b) {
  if (b == 0 && !std::isnan(a)) RaiseCalcError(a == 0 ? ceInvalidOp : ceZeroDivide);
  return a / b;
}

namespace {
void CheckOrdered(Ext a, Ext b) {
  if (std::isnan(a) || std::isnan(b)) RaiseCalcError(ceInvalidOp);
}
}  // namespace

bool Greater(Ext a, Ext b) { CheckOrdered(a, b); return a > b; }
bool GreaterEq(Ext a, Ext b) { CheckOrdered(a, b); return a >= b; }
bool Less(Ext a, Ext b) { CheckOrdered(a, b); return a < b; }
bool LessEq(Ext a, Ext b) { CheckOrdered(a, b); return a <= b; }
bool Equal(Ext a, Ext b) { CheckOrdered(a, b); return a == b; }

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
  return std::exp(y * Ln(b));
}

}  // namespace kivanor
