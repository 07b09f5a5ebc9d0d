// Support reactions, shear forces, bending moments and the deflection line of
// the two-span rafter, computed at extended precision from a run's stored
// values. Lengths in m, loads in kg/m, forces in kg, moments in kg·m.
//
// Supports are numbered along the rafter: 1 the outer support of span A,
// 2 the middle support, 3 the outer support of span B. Each span carries the
// line load q normal to the rafter and the hogging moment M over support 2.
#pragma once

#include "core/numeric.h"
#include "core/two_span.h"

namespace kivanor::sheet {

struct TSupportForces {
  Ext R1 = 0, R2 = 0, R3 = 0;  // reactions
  Ext V1 = 0;                  // shear force just right of support 1
  Ext V2Left = 0, V2Right = 0; // just left and right of support 2
  Ext V3 = 0;                  // just left of support 3
};

// R1 = q·L1/2 − M/L1, R2 = q·(L1 + L2)/2 + M/L1 + M/L2, R3 = q·L2/2 − M/L2.
TSupportForces SupportForces(Ext q, Ext L1, Ext L2, Ext M);

// The bending moment (sagging positive) at distance x from the outer support
// of a span whose outer reaction is R: R·x − q·x²/2.
Ext SpanMoment(Ext q, Ext R, Ext x);

// The point of zero shear of a span, measured from its outer support, and the
// moment there; Inside is false when the point does not lie inside (0, L)
// or q is zero.
struct TSpanExtreme {
  bool Inside = false;
  Ext X = 0, M = 0;
};
TSpanExtreme SpanMomentExtreme(Ext q, Ext R, Ext L);

// The run's deflection term of one span at x from its outer support:
// Fs·x³/6 − qn⊥·x⁴/24 − Mn·x³/(6·L) + C1·x, in kg·m³, with the stored Fs, C1
// and L of the span.
Ext SpanEIy(const TSpanResult& span, Ext qnPerp, Ext Mn, Ext x);

// A deflection term in kg·m³ as millimetres for the section's I in cm⁴:
// EIy·10⁶/(6800·I).
Ext DeflectionMm(Ext EIy, Ext I);

}  // namespace kivanor::sheet
