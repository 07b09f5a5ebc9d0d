// The rafter as a continuous beam on two spans along the slope (run steps 8,
// 11 and 12).
//
// Each span is taken as simply supported, under the normal line load qnPerp
// and the hogging moment Mn at its middle-support end; x runs from the outer
// support (0) to the middle support (L):
//   EI·y(x) = Fs·x³/6 − qnPerp·x⁴/24 − Mn·x³/(6·L) + C1·x,  Fs = qnPerp·L/2.
// The extreme deflection is sought where the slope EI·y′(x) is zero.
// Lengths in m, loads in kg/m, moments in kg·m, EI·y in kg·m³.
#pragma once

#include <array>

#include "core/inputs.h"
#include "core/loads.h"
#include "core/numeric.h"

namespace kivanor {

enum TSpanId { spanA, spanB };

struct TSpanResult {
  F32 L;     // length along the rafter
  F32 Fs;    // end-support term qnPerp·L/2
  F32 C1;    // slope term at the outer support
  F32 Quad;  // coefficient of x² of the slope equation
  std::array<F32, 3> Roots;  // the cubic's result slots x1, x2, x3 after this span's solve
  F32 X;     // chosen point of zero slope; 0 when no root lies inside the span
  int Root = 0;  // which slot X was taken from, 1 to 3; 0 when none qualified
  F32 EIy;   // deflection term at X, signed (negative is downwards)
};

// Step 8.
struct TBeamLoads {
  F32 L1, L2;          // span lengths along the rafter
  F32 qnPerp, qrPerp;  // line loads normal to the rafter
  F32 M;               // design moment over the middle support
};

// Step 11.
struct TSpanAnalysis {
  F32 Mn;     // normative moment over the middle support
  F32 Cubic;  // −qnPerp/6, the x³ coefficient of both spans
  TSpanResult SpanA, SpanB;
};

// Step 12.
struct TGoverningSpan {
  TSpanId GovSpan = spanA;
  F32 EIy;     // deflection term of the governing span
  F32 SpanMm;  // governing span along the rafter, mm
};

// The stage's result as the run keeps it.
struct TBeamResult {
  F32 L1, L2;
  F32 qnPerp, qrPerp;
  F32 M;
  F32 Mn;
  F32 Cubic;
  TSpanResult SpanA, SpanB;
  TSpanId GovSpan = spanA;
  F32 EIy;
  F32 SpanMm;

  void SetLoads(const TBeamLoads& beam);
  void SetSpans(const TSpanAnalysis& spans);
  void SetGoverning(const TGoverningSpan& governing);
};

// Step 8: spans along the rafter, normal loads and the design support moment
// q·(L1³ + L2³)/(8·(L1 + L2)). Both spans zero: ceInvalidOp.
TBeamLoads ResolveBeam(const TRafterInput& input, const TLoadSet& loads);

// Step 11: normative moment, then span A and span B, each one cubic solve.
// The two solves share one set of root slots, which start at 0: a solve that
// writes nothing (S < 0 with Q = 0) leaves span B testing span A's roots.
// A zero span raises ceInvalidOp; the solver's faults pass through.
TSpanAnalysis AnalyseSpans(const TBeamLoads& beam);

// Step 12: span B governs when |EIy of B| > |EIy of A|, else span A.
TGoverningSpan GoverningSpan(const TSpanAnalysis& spans);

}  // namespace kivanor
