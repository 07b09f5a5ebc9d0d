// Section check (run steps 10 and 13 to 15): inertia and modulus,
// deflection, resistance, stress, verdicts. A kilogram of load counts as
// 10 N; kmod = 0.8; E = 6800 MPa; the allowed deflection is span/200.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/inputs.h"
#include "core/numeric.h"
#include "core/two_span.h"

namespace kivanor {

enum TSizeClass { scWide, scMedium, scOther };

// Step 13.
struct TDeflectionCheck {
  F32 f;                      // deflection magnitude, mm
  F32 SpanMm;                 // governing span, mm
  Ext AllowedDeflection = 0;  // SpanMm/200, mm, never rounded to a float
};

// Step 14.
struct TResistance {
  TSizeClass SizeClass = scOther;
  F32 fmdTable;  // resistance from the grade table, MPa; 0 for an unknown grade
};

// Step 15, after the stress: the verdicts and the capacity.
struct TVerdicts {
  bool StrengthOk = false;    // Sigma < fmd
  bool DeflectionOk = false;  // AllowedDeflection > f
  Ext Capacity = 0;           // fmd·W·0.1, kg·m, never rounded to a float
};

struct TSectionResult {
  F32 I;                       // moment of inertia, cm⁴
  std::int32_t Wmm3 = 0;       // b·h²/6, mm³, remainder dropped
  F32 W;                       // section modulus, cm³
  F32 f;                       // deflection magnitude, mm
  F32 SpanMm;                  // governing span, mm
  Ext AllowedDeflection = 0;   // SpanMm/200, mm, never rounded to a float
  TSizeClass SizeClass = scOther;
  F32 fmdTable;                // resistance from the grade table, MPa; 0 for an unknown grade
  F32 fmd;                     // resistance in use, fmdTable·kmod, MPa
  F32 Sigma;                   // bending stress over the middle support, MPa
  F32 Ratio;                   // Sigma/fmd
  F32 Reserve;                 // (fmd − Sigma)/Sigma, or −1 when Ratio > 1
  Ext Capacity = 0;            // fmd·W·0.1, kg·m, never rounded to a float
  bool StrengthOk = false;     // Sigma < fmd
  bool DeflectionOk = false;   // AllowedDeflection > f

  void SetDeflection(const TDeflectionCheck& deflection);
  void SetResistance(const TResistance& resistance);
  void SetVerdicts(const TVerdicts& verdicts);
};

// Step 10: b·h³/12 in cm⁴ from whole millimetres: SectionInertia(50, 150) == 1406.25.
F32 SectionInertia(std::int32_t strBmm, std::int32_t strHmm);

// Step 13: 10^6·|EIy|/(6800·I) in mm, and the allowed span/200. I = 0 raises
// ceZeroDivide (ceInvalidOp with EIy = 0).
TDeflectionCheck CheckDeflection(F32 EIy, F32 SpanMm, F32 I);

// Step 14: the size class of the section in whole millimetres, which selects
// the row of the grade table, and the table value for the grade text "1",
// "2" or "3" compared exactly (anything else: 0).
TSizeClass SizeClassOf(std::int32_t b, std::int32_t h);
TResistance DesignResistance(std::int32_t b, std::int32_t h, std::string_view Sort);

// Step 15, in this order:
// b·h·h/6 in 32-bit integer arithmetic, or nothing when b·h or b·h·h leaves
// the 32-bit signed range (the run then stops with kSectionTooLargeMessage);
std::optional<std::int32_t> SectionModulusMm3(std::int32_t b, std::int32_t h);
// W in cm³ from the whole cubic millimetres;
F32 SectionModulus(std::int32_t Wmm3);
// the stress M·10/W (W = 0: ceZeroDivide, or ceInvalidOp with M = 0);
F32 BendingStress(F32 M, F32 W);
// fmdTable × kmod;
F32 ResistanceInUse(F32 fmdTable);
// Sigma/fmd (an unknown grade, fmd = 0: ceZeroDivide, or ceInvalidOp with Sigma = 0);
F32 Utilisation(F32 Sigma, F32 fmd);
// −1 when Ratio > 1, else (fmd − Sigma)/Sigma (Sigma = 0: ceZeroDivide);
F32 StrengthReserve(F32 Ratio, F32 Sigma, F32 fmd);
// the verdicts and the capacity.
TVerdicts SectionVerdicts(F32 Sigma, F32 fmd, F32 W, const TDeflectionCheck& deflection);

// The stop message for a section whose b·h² leaves the 32-bit range.
extern const char* const kSectionTooLargeMessage;

// Steps 13 to 15 in one call. The section too large for its modulus is a
// result of its own: TSectionCheck::TooLarge, with the values of steps 13
// and 14 and nothing after them.
struct TSectionCheck {
  bool TooLarge = false;
  TSectionResult Section;
};
TSectionCheck CheckSection(const TRafterInput& input, const TBeamResult& beam, F32 I);

}  // namespace kivanor
