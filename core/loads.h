// Load assembly: the vertical line loads on one rafter, per metre of plan.
#pragma once

#include "core/inputs.h"
#include "core/numeric.h"

namespace kivanor {

// Loads in kg/m; Mu and CosUgol without unit; SnowCalc in kg/m².
// Fields of the other mode are left at zero.
struct TLoadSet {
  F32 Mu, SnowCalc;  // computed loads only
  F32 CosUgol;
  F32 qnStr, qnObr, qnPokr, qnSnow;  // computed loads only
  F32 qn;
  F32 qrStr, qrObr, qrPokr, qrSnow;  // computed loads only
  F32 qr;
};

// Snow factor and increase (computed loads), cosine of the slope, then the
// normative and design line loads. In given-loads mode the two load texts are
// converted here (normative first) and also stored in input.qn and input.qr.
// Raises ceZeroDivide for a zero batten spacing, ceOverflow for a value the
// float cannot hold, ceConvert for a given-load text that is not a number.
TLoadSet AssembleLoads(TRafterInput& input, const TInputTexts& texts, TDecimalSeparator separator);

}  // namespace kivanor
