#include "core/cubic.h"

#include "core/constants.h"

namespace kivanor {

using namespace constants;

namespace {

// The real cube root of r, by the power function on |r|.
Ext RealCubeRoot(Ext r) {
  const Ext root = Power(Abs(r), kCubeRootExponent);
  return Less(r, 0) ? -root : root;
}

}  // namespace

void SolveCubic(F32 a, F32 b, F32 c, F32 d, F32& x1, F32& x2, F32& x3) {
  const F32 k2 = Store(Div(b.x(), a.x()));
  const F32 k1 = Store(Div(c.x(), a.x()));
  const F32 k0 = Store(Div(d.x(), a.x()));

  const F32 Q = Store(((k2.x() * k2.x()) - (3 * k1.x())) * kOneNinth);
  const Ext t1 = ((2 * k2.x()) * k2.x()) * k2.x();
  const Ext t2 = (9 * k2.x()) * k1.x();
  const Ext t3 = 27 * k0.x();
  const F32 R = Store(((t1 - t2) + t3) * kOneOver54);

  const F32 R2 = Store(R.x() * R.x());
  const F32 Q3 = Store((Q.x() * Q.x()) * Q.x());
  const F32 S = Store(Q3.x() - R2.x());

  if (Greater(S.x(), 0)) {
    // Three real roots: x1 smallest, x2 largest, x3 middle.
    const F32 theta = Store(ArcCos(Div(R.x(), Sqrt(Q3.x()))) * kOneThird);
    const F32 T = Store(kOneThird * k2.x());
    const F32 K = Store(Sqrt(Q.x()) * -2);
    const Ext offset = (2 * static_cast<Ext>(kPiFloat)) * kOneThird;
    x1 = Store(Cos(theta.x()) * K.x() - T.x());
    x2 = Store(Cos(offset + theta.x()) * K.x() - T.x());
    x3 = Store(Cos(theta.x() - offset) * K.x() - T.x());
  } else if (Less(S.x(), 0)) {
    if (Greater(Q.x(), 0)) {
      // One real root, hyperbolic cosine form.
      const F32 u = Store(Div(Abs(R.x()), Sqrt(Power(Q.x(), 3))));
      const F32 w = Store(Ln(u.x() + Sqrt((u.x() * u.x()) - 1)));
      const F32 phi = Store(kOneThird * w.x());
      const Ext sign = Less(R.x(), 0) ? -1 : 1;
      const F32 h = Store((Power(kHyperbolicBase, phi.x()) + Power(kHyperbolicBase, -phi.x())) * 0.5L);
      x1 = Store(((Sqrt(Q.x()) * (-2 * sign)) * h.x()) - (kOneThird * k2.x()));
      x2 = F32::Exact(0);
      x3 = F32::Exact(0);
    } else if (Less(Q.x(), 0)) {
      // One real root, hyperbolic sine form (needs a linear term).
      const Ext absQ = Abs(Q.x());
      const F32 v = Store(Div(R.x(), Sqrt(Power(absQ, 3))));
      const F32 w = Store(Ln(v.x() + Sqrt((v.x() * v.x()) + 1)));
      const F32 phi = Store(kOneThird * w.x());
      const F32 h = Store((Power(kHyperbolicBase, phi.x()) - Power(kHyperbolicBase, -phi.x())) * 0.5L);
      x1 = Store(((Sqrt(absQ) * -2) * h.x()) - (kOneThird * k2.x()));
      x2 = F32::Exact(0);
      x3 = F32::Exact(0);
    }
    // Q = 0 with S < 0 has no formula here: the slots keep their values.
  } else if (Equal(S.x(), 0)) {
    // A double root.
    x1 = Store((RealCubeRoot(R.x()) * -2) - (kOneThird * k2.x()));
    const F32 doubleRoot = Store(RealCubeRoot(R.x()) - (kOneThird * k2.x()));
    x2 = doubleRoot;
    x3 = doubleRoot;
  }
}

}  // namespace kivanor
