// Load assembly (run steps 4 to 7): the vertical line loads on one rafter,
// per metre of plan, in kg/m.
#pragma once

#include "core/inputs.h"
#include "core/numeric.h"

namespace kivanor {

// Which of the three rules gave the snow shape factor.
enum TSnowShape {
  ssNotComputed,  // given loads: no snow
  ssFull,         // slope not above 25 degrees: Mu = 1
  ssFalling,      // slope above 25 and below 60: Mu = 1 − (slope − 25)/35
  ssNone,         // slope of 60 degrees and more: Mu = 0
};

// Step 4, computed loads only.
struct TSnowLoad {
  F32 Mu;                           // snow shape factor
  F32 SnowCalc;                     // kg/m², after the increase
  TSnowShape Shape = ssNotComputed;
  bool Increased = false;           // slope from 20 to 30 degrees: SnowCalc = Snow × 1.25
};

// The components of one line load and their sum ((Str + Obr) + Pokr) + Snow.
struct TLineLoad {
  F32 Str, Obr, Pokr, Snow;
  F32 Total;
};

// The result of the stage. Fields of the other mode are left at zero.
struct TLoadSet {
  F32 Mu, SnowCalc;  // computed loads only
  F32 CosUgol;
  F32 qnStr, qnObr, qnPokr, qnSnow;  // computed loads only
  F32 qn;
  F32 qrStr, qrObr, qrPokr, qrSnow;  // computed loads only
  F32 qr;
  TSnowShape SnowShape = ssNotComputed;  // computed loads only
  bool SnowIncreased = false;            // computed loads only

  void SetSnow(const TSnowLoad& snow);
  void SetNormative(const TLineLoad& normative);
  void SetDesign(const TLineLoad& design);
};

// Step 4: the shape factor by three tests made one after another on the
// stored slope (≥ 60: 0; not above 25: 1; between: linear), then the
// increase for slopes from 20 to 30 degrees, both ends included. Raises
// ceOverflow when the increased snow load leaves the float range.
TSnowLoad SnowOnRoof(F32 Ugol, F32 Snow);

// Step 5: cos((3.141592 × Ugol) × (1/180)). A slope beyond 2^53 radians has
// no cosine: a non-number, without a fault.
F32 SlopeCosine(F32 Ugol);

// Step 6, computed loads: self weight, battens and roofing (each divided by
// the cosine) and the snow (per square metre of plan, not divided).
// Raises ceZeroDivide for a zero batten spacing, ceOverflow for a component
// the float cannot hold.
TLineLoad NormativeLoad(const TRafterInput& input, const TSnowLoad& snow, F32 CosUgol);

// Step 7, computed loads: the permanent components times 1.1, the snow times Yf.
TLineLoad DesignLoad(const TLineLoad& normative, F32 Yf);

// Steps 4 to 7 together. In given-loads mode the two loads are input.qn and
// input.qr, which the run converts at steps 6 and 7 (normative first).
TLoadSet AssembleLoads(const TRafterInput& input);

}  // namespace kivanor
