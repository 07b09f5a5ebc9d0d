#include "core/two_span.h"

#include "core/cubic.h"

namespace kivanor {

namespace {

constexpr Ext kOneSixth = 1.0L / 6.0L;
constexpr Ext kOneOver24 = 1.0L / 24.0L;
// A root this close to the middle support (m) is the support itself.
constexpr double kRootMargin = 0.001;

// Moment over the middle support of a two-span beam under a uniform load q:
// q·(L1³ + L2³)/(8·(L1 + L2)), from the three-moment equation.
F32 SupportMoment(F32 L1, F32 L2, F32 q) {
  const Ext l1 = L1.x(), l2 = L2.x();
  return Store(Div((((l1 * l1) * l1 + (l2 * l2) * l2) * q.x()), ((l1 + l2) * 8)));
}

// One span: slope constant, slope equation, its roots, the chosen point of
// zero slope and the deflection term there. `slots` are the cubic's result
// slots, shared by both spans.
void AnalyseSpan(TBeamResult& beam, TSpanResult& span, std::array<F32, 3>& slots, bool firstSpan) {
  const Ext L = span.L.x();
  const Ext q = beam.qnPerp.x();
  const Ext Fs = span.Fs.x();
  const Ext Mn = beam.Mn.x();

  const Ext t1 = ((((q * L) * L) * L) * L) * kOneOver24;
  const Ext t2 = (((Fs * L) * L) * L) * kOneSixth;
  const Ext t3 = Div((((Mn * L) * L) * L), (6 * L));
  span.C1 = Store(Div(((t1 - t2) + t3), L));

  if (firstSpan) beam.Cubic = Store((-q) * kOneSixth);
  span.Quad = Store((Fs * 0.5L) - Div(Mn, (2 * L)));

  SolveCubic(beam.Cubic, span.Quad, F32::Exact(0), span.C1, slots[0], slots[1], slots[2]);
  span.Roots = slots;

  // The first root strictly inside the span, clear of the middle support.
  span.X = F32::Exact(0);
  for (const F32& root : slots) {
    if (Greater(root.x(), 0) && Greater(L - static_cast<Ext>(kRootMargin), root.x())) {
      span.X = root;
      break;
    }
  }

  const Ext X = span.X.x();
  const Ext u1 = (((Fs * X) * X) * X) * kOneSixth;
  const Ext u2 = ((((q * X) * X) * X) * X) * kOneOver24;
  const Ext u3 = Div((((Mn * X) * X) * X), (6 * L));
  span.EIy = Store(((u1 - u2) - u3) + (span.C1.x() * X));
}

}  // namespace

void ResolveBeam(const TRafterInput& input, const TLoadSet& loads, TBeamResult& beam) {
  const Ext cos = loads.CosUgol.x();
  beam.L1 = Store(Div(input.A.x(), cos));
  beam.L2 = Store(Div(input.B.x(), cos));
  beam.qnPerp = Store((loads.qn.x() * cos) * cos);
  beam.qrPerp = Store((loads.qr.x() * cos) * cos);
  beam.M = SupportMoment(beam.L1, beam.L2, beam.qrPerp);
}

void AnalyseSpans(TBeamResult& beam) {
  beam.Mn = SupportMoment(beam.L1, beam.L2, beam.qnPerp);
  beam.SpanA.L = beam.L1;
  beam.SpanB.L = beam.L2;
  beam.SpanA.Fs = Store((beam.qnPerp.x() * beam.L1.x()) * 0.5L);
  beam.SpanB.Fs = Store((beam.qnPerp.x() * beam.L2.x()) * 0.5L);

  std::array<F32, 3> slots{};
  AnalyseSpan(beam, beam.SpanA, slots, true);
  AnalyseSpan(beam, beam.SpanB, slots, false);

  // Ties go to span A.
  const bool spanBGoverns = Greater(Abs(beam.SpanB.EIy.x()), Abs(beam.SpanA.EIy.x()));
  beam.GovSpan = spanBGoverns ? spanB : spanA;
  const TSpanResult& governing = spanBGoverns ? beam.SpanB : beam.SpanA;
  beam.EIy = governing.EIy;
  beam.SpanMm = Store(1000 * governing.L.x());
}

}  // namespace kivanor
