#include "core/loads.h"

namespace kivanor {

namespace {

constexpr Ext kOneOver35 = 1.0L / 35.0L;
constexpr Ext kOneOver180 = 1.0L / 180.0L;
// π written short, as the design tables do: the double nearest to 3.141592.
constexpr double kPiShort = 3.141592;
// Safety factor of the permanent loads, as a double.
constexpr double kPermanentLoadFactor = 1.1;
// Timber density, kg/m³, for the rafter and the battens alike.
constexpr Ext kDensity = 600;

}  // namespace

TLoadSet AssembleLoads(TRafterInput& input, const TInputTexts& texts, TDecimalSeparator separator) {
  TLoadSet loads;
  const bool computed = !input.GivenLoads;

  if (computed) {
    // Snow shape factor: 1 up to 25 degrees, linear to 0 at 60, 0 beyond.
    // The three tests are made one after another on the stored angle.
    const Ext ugol = input.Ugol.x();
    loads.Mu = F32::Exact(0);
    if (GreaterEq(ugol, 60)) loads.Mu = F32::Exact(0);
    if (!Greater(ugol, 25)) loads.Mu = F32::Exact(1);
    if (Greater(ugol, 25) && Less(ugol, 60)) loads.Mu = Store(1 - (ugol - 25) * kOneOver35);

    // Snow increase for slopes from 20 to 30 degrees, both ends included.
    if (GreaterEq(ugol, 20) && LessEq(ugol, 30))
      loads.SnowCalc = Store(input.Snow.x() * 1.25L);
    else
      loads.SnowCalc = input.Snow;
  }

  loads.CosUgol = Store(Cos(ToDouble((static_cast<Ext>(kPiShort) * input.Ugol.x()) * kOneOver180)));
  const Ext cos = loads.CosUgol.x();

  if (computed) {
    loads.qnStr = Store(Div(((input.StrB.x() * input.StrH.x()) * kDensity), cos));
    const Ext perBatten = Div(1, input.ObrStep.x());
    loads.qnObr = Store(Div(((((input.ObrB.x() * input.ObrH.x()) * kDensity) * input.StrStep.x()) * perBatten), cos));
    loads.qnPokr = Store(Div(input.Pokr.x() * input.StrStep.x(), cos));
    // Snow is given per square metre of plan: no division by the cosine.
    loads.qnSnow = Store((loads.SnowCalc.x() * loads.Mu.x()) * input.StrStep.x());
    loads.qn = Store(((loads.qnStr.x() + loads.qnObr.x()) + loads.qnPokr.x()) + loads.qnSnow.x());

    const Ext factor = kPermanentLoadFactor;
    loads.qrStr = Store(loads.qnStr.x() * factor);
    loads.qrObr = Store(loads.qnObr.x() * factor);
    loads.qrPokr = Store(loads.qnPokr.x() * factor);
    loads.qrSnow = Store(loads.qnSnow.x() * input.Yf.x());
    loads.qr = Store(((loads.qrStr.x() + loads.qrObr.x()) + loads.qrPokr.x()) + loads.qrSnow.x());
  } else {
    // The normative load is converted first, although the design load is
    // checked for emptiness first.
    input.qn = ConvertFloat(texts[qn], separator);
    loads.qn = input.qn;
    input.qr = ConvertFloat(texts[qr], separator);
    loads.qr = input.qr;
  }
  return loads;
}

}  // namespace kivanor
