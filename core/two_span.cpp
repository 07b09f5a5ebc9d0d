#include "core/two_span.h"

#include "core/constants.h"
#include "core/cubic.h"

namespace kivanor {

using namespace constants;

namespace {

// Moment over the middle support of a two-span beam under a uniform load q:
// q·(L1³ + L2³)/(8·(L1 + L2)), from the three-moment equation.
F32 SupportMoment(F32 L1, F32 L2, F32 q) {
  const Ext l1 = L1.x(), l2 = L2.x();
  return Store(Div((((l1 * l1) * l1 + (l2 * l2) * l2) * q.x()), ((l1 + l2) * 8)));
}

// One span: slope constant, slope equation, its roots, the chosen point of
// zero slope and the deflection term there. `slots` are the cubic's result
// slots, shared by both spans.
TSpanResult AnalyseSpan(F32 length, F32 endForce, F32 qnPerp, F32 Mn, F32 cubic, std::array<F32, 3>& slots) {
  TSpanResult span;
  span.L = length;
  span.Fs = endForce;
  const Ext L = length.x();
  const Ext q = qnPerp.x();
  const Ext Fs = endForce.x();
  const Ext mn = Mn.x();

  const Ext t1 = ((((q * L) * L) * L) * L) * kOneOver24;
  const Ext t2 = (((Fs * L) * L) * L) * kOneSixth;
  const Ext t3 = Div((((mn * L) * L) * L), (6 * L));
  span.C1 = Store(Div(((t1 - t2) + t3), L));
  span.Quad = Store((Fs * 0.5L) - Div(mn, (2 * L)));

  SolveCubic(cubic, span.Quad, F32::Exact(0), span.C1, slots[0], slots[1], slots[2]);
  span.Roots = slots;

  // The first root strictly inside the span, clear of the middle support.
  span.X = F32::Exact(0);
  for (int slot = 0; slot < 3; ++slot) {
    const Ext root = slots[slot].x();
    if (Greater(root, 0) && Greater(L - static_cast<Ext>(kRootMargin), root)) {
      span.X = slots[slot];
      span.Root = slot + 1;
      break;
    }
  }

  const Ext X = span.X.x();
  const Ext u1 = (((Fs * X) * X) * X) * kOneSixth;
  const Ext u2 = ((((q * X) * X) * X) * X) * kOneOver24;
  const Ext u3 = Div((((mn * X) * X) * X), (6 * L));
  span.EIy = Store(((u1 - u2) - u3) + (span.C1.x() * X));
  return span;
}

}  // namespace

void TBeamResult::SetLoads(const TBeamLoads& beam) {
  L1 = beam.L1, L2 = beam.L2, qnPerp = beam.qnPerp, qrPerp = beam.qrPerp, M = beam.M;
}

void TBeamResult::SetSpans(const TSpanAnalysis& spans) {
  Mn = spans.Mn, Cubic = spans.Cubic, SpanA = spans.SpanA, SpanB = spans.SpanB;
}

void TBeamResult::SetGoverning(const TGoverningSpan& governing) {
  GovSpan = governing.GovSpan, EIy = governing.EIy, SpanMm = governing.SpanMm;
}

TBeamLoads ResolveBeam(const TRafterInput& input, const TLoadSet& loads) {
  const Ext cos = loads.CosUgol.x();
  TBeamLoads beam;
  beam.L1 = Store(Div(input.A.x(), cos));
  beam.L2 = Store(Div(input.B.x(), cos));
  beam.qnPerp = Store((loads.qn.x() * cos) * cos);
  beam.qrPerp = Store((loads.qr.x() * cos) * cos);
  beam.M = SupportMoment(beam.L1, beam.L2, beam.qrPerp);
  return beam;
}

TSpanAnalysis AnalyseSpans(const TBeamLoads& beam) {
  TSpanAnalysis spans;
  spans.Mn = SupportMoment(beam.L1, beam.L2, beam.qnPerp);
  // Both end terms come before either span is analysed.
  const F32 FsA = Store((beam.qnPerp.x() * beam.L1.x()) * 0.5L);
  const F32 FsB = Store((beam.qnPerp.x() * beam.L2.x()) * 0.5L);

  // The x³ coefficient of both slope equations; a float's sixth cannot
  // fault, so forming it before span A's slope constant changes nothing.
  spans.Cubic = Store((-beam.qnPerp.x()) * kOneSixth);
  std::array<F32, 3> slots{};
  spans.SpanA = AnalyseSpan(beam.L1, FsA, beam.qnPerp, spans.Mn, spans.Cubic, slots);
  spans.SpanB = AnalyseSpan(beam.L2, FsB, beam.qnPerp, spans.Mn, spans.Cubic, slots);
  return spans;
}

TGoverningSpan GoverningSpan(const TSpanAnalysis& spans) {
  TGoverningSpan governing;
  // Ties go to span A.
  const bool spanBGoverns = Greater(Abs(spans.SpanB.EIy.x()), Abs(spans.SpanA.EIy.x()));
  governing.GovSpan = spanBGoverns ? spanB : spanA;
  const TSpanResult& span = spanBGoverns ? spans.SpanB : spans.SpanA;
  governing.EIy = span.EIy;
  governing.SpanMm = Store(1000 * span.L.x());
  return governing;
}

}  // namespace kivanor
