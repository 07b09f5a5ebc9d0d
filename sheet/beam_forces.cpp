/*
 * Evaluates the formulas declared in the header: the rafter's reactions and shears, span moments
 * and their extreme, the deflection term, and its conversion to millimetres.
 */
#include "sheet/beam_forces.h"

namespace kivanor::sheet {

TSupportForces SupportForces(Ext q, Ext L1, Ext L2, Ext M) {
  TSupportForces f;
  f.R1 = q * L1 / 2 - M / L1;
  f.R3 = q * L2 / 2 - M / L2;
  f.R2 = q * (L1 + L2) / 2 + M / L1 + M / L2;
  f.V1 = f.R1;
  f.V2Left = f.R1 - q * L1;
  f.V2Right = q * L2 - f.R3;
  f.V3 = -f.R3;
  return f;
}

Ext SpanMoment(Ext q, Ext R, Ext x) { return R * x - q * x * x / 2; }

TSpanExtreme SpanMomentExtreme(Ext q, Ext R, Ext L) {
  TSpanExtreme e;
  if (q == 0) return e;
  // Shear R − q·x is zero at x = R/q; for example R = 300, q = 100 gives x = 3, which is kept only
  // when 0 < 3 < L.
  const Ext x = R / q;
  if (!(x > 0 && x < L)) return e;
  e.Inside = true;
  e.X = x;
  e.M = SpanMoment(q, R, x);
  return e;
}

Ext SpanEIy(const TSpanResult& span, Ext qnPerp, Ext Mn, Ext x) {
  const Ext x3 = x * x * x;
  return span.Fs.x() * x3 / 6 - qnPerp * x3 * x / 24 - Mn * x3 / (6 * span.L.x()) + span.C1.x() * x;
}

Ext DeflectionMm(Ext EIy, Ext I) { return EIy * 1e6L / (6800 * I); }

}  // namespace kivanor::sheet
