// The constants of the method, each in the width in which it enters the
// arithmetic: a 32-bit float, a double, or an extended value (the nearest to
// the fraction written). Every stage and every text that shows a constant
// takes it from here, so a constant and its printed form cannot part.
#pragma once

#include "core/numeric.h"

namespace kivanor::constants {

// Inputs (mm to m).
inline constexpr Ext kMillimetre = 0.001L;  // extended: sizes and spacings are typed in millimetres
inline constexpr int kExponentDigitLimit = 500;  // exponent digits are taken while the exponent is below this

// Load assembly.
inline constexpr float kSnowFullUpTo = 25;       // float: the snow shape factor is 1 up to this slope, degrees
inline constexpr float kSnowNoneFrom = 60;       // float: ... and 0 from this slope on
inline constexpr Ext kOneOver35 = 1.0L / 35.0L;  // extended: 1/(60 − 25), the fall of the shape factor per degree
inline constexpr float kSnowIncreaseFrom = 20;   // float: the snow increase applies from this slope ...
inline constexpr float kSnowIncreaseTo = 30;     // float: ... up to this one, both ends included
inline constexpr float kSnowIncrease = 1.25f;    // float: the increase of the snow load on such slopes
inline constexpr double kPiShort = 3.141592;     // double: π written short, as the design tables do
inline constexpr Ext kOneOver180 = 1.0L / 180.0L;  // extended: degrees to radians with kPiShort
inline constexpr float kDensity = 600;           // float: timber density, kg/m³, rafter and battens alike
inline constexpr double kPermanentLoadFactor = 1.1;  // double: safety factor of the permanent loads

// Two-span analysis.
inline constexpr Ext kOneSixth = 1.0L / 6.0L;    // extended
inline constexpr Ext kOneOver24 = 1.0L / 24.0L;  // extended
inline constexpr double kRootMargin = 0.001;     // double: a root this close to the middle support (m) is the support

// Cubic solver.
inline constexpr Ext kOneNinth = 1.0L / 9.0L;    // extended
inline constexpr Ext kOneOver54 = 1.0L / 54.0L;  // extended
inline constexpr Ext kOneThird = 1.0L / 3.0L;    // extended
inline constexpr float kPiFloat = 3.14159265358979323846f;  // float: π as the solver's angles carry it
inline constexpr double kHyperbolicBase = 2.7183;  // double: the base of the hyperbolic functions (not e)
inline constexpr double kCubeRootExponent = 1.0 / 3.0;  // double

// Section check.
inline constexpr double kMm4ToCm4 = 0.0001;      // double: mm⁴ to cm⁴ in the moment of inertia
inline constexpr Ext kOneTwelfth = 1.0L / 12.0L;  // extended
inline constexpr float kTimberModulus = 8500;    // float: modulus of elasticity of the timber, MPa (shown only)
inline constexpr double kWorkingConditionFactor = 0.8;  // double: kmod; every other resistance factor is 1
inline constexpr Ext kElasticModulus = 6800;     // extended: E = 8500 MPa × kmod, used as one constant
inline constexpr Ext kOneOver200 = 0.005L;       // extended: the allowed deflection is span/200
inline constexpr Ext kMm3ToCm3 = 0.001L;         // extended: mm³ to cm³ in the section modulus
inline constexpr Ext kOneTenth = 0.1L;           // extended: MPa·cm³ to kg·m in the capacity (1 kg = 10 N)
inline constexpr int kWideFromWidth = 130;       // mm: a wide section is wider than this ...
inline constexpr int kClassMinHeightWide = 130;  // mm: ... and at least this high
inline constexpr int kMediumFromWidth = 110;     // mm: a medium section is from this width ...
inline constexpr int kMediumToWidth = 130;       // mm: ... up to this one, and at least kMediumFromWidth high
inline constexpr int kClassMaxHeight = 500;      // mm: no class but "other" above this height

static_assert(kTimberModulus * 0.8f == 6800, "E is the timber's modulus times kmod");

}  // namespace kivanor::constants
