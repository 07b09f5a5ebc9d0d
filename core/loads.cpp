/*
 * Builds the vertical line loads of one rafter. With given loads it copies qn and qr and computes
 * only the slope cosine; otherwise snow, cosine, normative load and design load follow in that
 * order, each feeding the next, and the setters copy each stage's result into TLoadSet.
 */
#include "core/loads.h"

#include "core/constants.h"

namespace kivanor {

using namespace constants;

void TLoadSet::SetSnow(const TSnowLoad& snow) {
  Mu = snow.Mu;
  SnowCalc = snow.SnowCalc;
  SnowShape = snow.Shape;
  SnowIncreased = snow.Increased;
}

void TLoadSet::SetNormative(const TLineLoad& normative) {
  qnStr = normative.Str, qnObr = normative.Obr, qnPokr = normative.Pokr, qnSnow = normative.Snow;
  qn = normative.Total;
}

void TLoadSet::SetDesign(const TLineLoad& design) {
  qrStr = design.Str, qrObr = design.Obr, qrPokr = design.Pokr, qrSnow = design.Snow;
  qr = design.Total;
}

TSnowLoad SnowOnRoof(F32 Ugol, F32 Snow) {
  TSnowLoad snow;
  const Ext ugol = Ugol.x();
  // Each test on its own; for a number exactly one of them holds.
  snow.Mu = F32::Exact(0);
  // Mu is zeroed just before; a slope of exactly 25 takes the full rule, exactly 60 the none rule.
  if (GreaterEq(ugol, kSnowNoneFrom)) snow.Mu = F32::Exact(0), snow.Shape = ssNone;
  if (!Greater(ugol, kSnowFullUpTo)) snow.Mu = F32::Exact(1), snow.Shape = ssFull;
  if (Greater(ugol, kSnowFullUpTo) && Less(ugol, kSnowNoneFrom)) {
    // Example: a slope of 40 gives 1 − 15 × (1/35), about 0.571.
    snow.Mu = Store(1 - (ugol - kSnowFullUpTo) * kOneOver35);
    snow.Shape = ssFalling;
  }

  // Both ends count, so the default 30 degrees gets Mu about 0.857 and, with Snow 120, SnowCalc
  // 150.
  snow.Increased = GreaterEq(ugol, kSnowIncreaseFrom) && LessEq(ugol, kSnowIncreaseTo);
  snow.SnowCalc = snow.Increased ? Store(Snow.x() * kSnowIncrease) : Snow;
  return snow;
}

F32 SlopeCosine(F32 Ugol) {
  // The angle is formed in extended precision and converted to double before the cosine.
  return Store(Cos(ToDouble((static_cast<Ext>(kPiShort) * Ugol.x()) * kOneOver180)));
}

TLineLoad NormativeLoad(const TRafterInput& input, const TSnowLoad& snow, F32 CosUgol) {
  const Ext cos = CosUgol.x();
  TLineLoad q;
  // With the defaults, 0.05 × 0.15 × 600 = 4.5 kg/m, divided by cos 30° ≈ 0.866 gives about 5.2.
  q.Str = Store(Div(((input.StrB.x() * input.StrH.x()) * kDensity), cos));
  // The reciprocal of the batten spacing is formed on its own, then multiplied in.
  const Ext perBatten = Div(1, input.ObrStep.x());
  q.Obr = Store(Div(((((input.ObrB.x() * input.ObrH.x()) * kDensity) * input.StrStep.x()) * perBatten), cos));
  q.Pokr = Store(Div(input.Pokr.x() * input.StrStep.x(), cos));
  // Snow is given per square metre of plan: no division by the cosine.
  q.Snow = Store((snow.SnowCalc.x() * snow.Mu.x()) * input.StrStep.x());
  q.Total = Store(((q.Str.x() + q.Obr.x()) + q.Pokr.x()) + q.Snow.x());
  return q;
}

TLineLoad DesignLoad(const TLineLoad& normative, F32 Yf) {
  const Ext factor = kPermanentLoadFactor;
  TLineLoad q;
  q.Str = Store(normative.Str.x() * factor);
  q.Obr = Store(normative.Obr.x() * factor);
  q.Pokr = Store(normative.Pokr.x() * factor);
  // Only the snow takes the entered factor Yf; the permanent parts share 1.1.
  q.Snow = Store(normative.Snow.x() * Yf.x());
  q.Total = Store(((q.Str.x() + q.Obr.x()) + q.Pokr.x()) + q.Snow.x());
  return q;
}

TLoadSet AssembleLoads(const TRafterInput& input) {
  TLoadSet loads;
  if (input.GivenLoads) {
    loads.CosUgol = SlopeCosine(input.Ugol);
    loads.qn = input.qn;
    loads.qr = input.qr;
    return loads;
  }
  const TSnowLoad snow = SnowOnRoof(input.Ugol, input.Snow);
  loads.SetSnow(snow);
  loads.CosUgol = SlopeCosine(input.Ugol);
  const TLineLoad normative = NormativeLoad(input, snow, loads.CosUgol);
  loads.SetNormative(normative);
  loads.SetDesign(DesignLoad(normative, input.Yf));
  return loads;
}

}  // namespace kivanor
