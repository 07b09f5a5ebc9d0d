// Section check: inertia and modulus, deflection, resistance, stress, verdicts.
// A kilogram of load counts as 10 N; kmod = 0.8; E = 6800 MPa; the allowed
// deflection is span/200.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/inputs.h"
#include "core/numeric.h"
#include "core/two_span.h"

namespace kivanor {

enum TSizeClass { scWide, scMedium, scOther };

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
};

// b·h³/12 in cm⁴ from whole millimetres: SectionInertia(50, 150) == 1406.25.
F32 SectionInertia(std::int32_t strBmm, std::int32_t strHmm);

// The size class of a section in whole millimetres, which selects the row of
// the grade table.
TSizeClass SizeClassOf(std::int32_t b, std::int32_t h);

// b·h·h/6 in 32-bit integer arithmetic, or nothing when b·h or b·h·h leaves
// the 32-bit signed range.
std::optional<std::int32_t> SectionModulusMm3(std::int32_t b, std::int32_t h);

// The stop message for a section whose b·h² leaves the 32-bit range.
extern const char* const kSectionTooLargeMessage;

// Fills everything after I (already in section.I). Returns false, with the
// rest unset, when b·h² leaves the 32-bit range and the modulus cannot be
// formed; raises the arithmetic faults of the deflection, stress, utilisation
// and reserve in that order.
bool CheckSection(const TRafterInput& input, const TBeamResult& beam, TSectionResult& section);

}  // namespace kivanor
