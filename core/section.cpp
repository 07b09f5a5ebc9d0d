/*
 * Checks a rafter's rectangular section for deflection and bending strength, one small function
 * per quantity, most of them rounding their result to float through Store. CheckSection calls them
 * in order, each using the results before it: deflection from EIy, span and the given inertia,
 * design resistance from size class and grade, then modulus, stress, resistance in use,
 * utilisation, reserve and verdicts. The TSectionResult setters copy each grouped result into the
 * record as soon as it exists. A b·h² product too large for 32 bits ends the check before the
 * modulus with TooLarge set.
 */
#include "core/section.h"

#include "core/constants.h"

namespace kivanor {

using namespace constants;

namespace {

// Bending resistance in MPa by size class (rows) and grade "1", "2", "3".
constexpr float kResistanceTable[3][3] = {
    {16, 15, 11},   // wide
    {15, 14, 10},   // medium
    {14, 13, 8.5f}, // other
};

}  // namespace

const char* const kSectionTooLargeMessage =
    "Сечение стропильной ноги слишком велико: произведение ширины на квадрат высоты "
    "не должно превышать по модулю 2147483647 мм3. Проверьте ширину и высоту сечения "
    "стропильной ноги.";

void TSectionResult::SetDeflection(const TDeflectionCheck& deflection) {
  f = deflection.f, SpanMm = deflection.SpanMm, AllowedDeflection = deflection.AllowedDeflection;
}

void TSectionResult::SetResistance(const TResistance& resistance) {
  SizeClass = resistance.SizeClass, fmdTable = resistance.fmdTable;
}

void TSectionResult::SetVerdicts(const TVerdicts& verdicts) {
  StrengthOk = verdicts.StrengthOk, DeflectionOk = verdicts.DeflectionOk, Capacity = verdicts.Capacity;
}

F32 SectionInertia(std::int32_t strBmm, std::int32_t strHmm) {
  const Ext b = strBmm, h = strHmm;
  // The products run left to right in extended precision with the mm⁴-to-cm⁴ factor applied first,
  // and Store rounds only the final value to float.
  return Store(((((b * static_cast<Ext>(kMm4ToCm4)) * h) * h) * h) * kOneTwelfth);
}

TDeflectionCheck CheckDeflection(F32 EIy, F32 SpanMm, F32 I) {
  TDeflectionCheck check;
  // EI·y in kg·m³ over E in MPa and I in cm⁴ gives mm through 10^6.
  const Ext quotient = Div(1000000 * EIy.x(), kElasticModulus * I.x());
  // The absolute value makes a negative EIy still give a positive deflection for the comparison in
  // SectionVerdicts.
  check.f = Store(Abs(quotient));
  check.SpanMm = SpanMm;
  check.AllowedDeflection = kOneOver200 * SpanMm.x();
  return check;
}

TSizeClass SizeClassOf(std::int32_t b, std::int32_t h) {
  // The wide class needs a width strictly above kWideFromWidth, while the medium bounds are
  // inclusive and apply kMediumFromWidth to the height too; a section that matches neither is
  // scOther.
  if (b > kWideFromWidth && kClassMinHeightWide <= h && h <= kClassMaxHeight) return scWide;
  if (kMediumFromWidth <= b && b <= kMediumToWidth && kMediumFromWidth <= h && h <= kClassMaxHeight) return scMedium;
  return scOther;
}

TResistance DesignResistance(std::int32_t b, std::int32_t h, std::string_view Sort) {
  TResistance resistance;
  resistance.SizeClass = SizeClassOf(b, h);
  resistance.fmdTable = F32::Exact(0);
  // The size class is used as the row index; a grade other than exactly "1", "2" or "3" leaves
  // fmdTable at 0.
  const float* row = kResistanceTable[resistance.SizeClass];
  if (Sort == "1") resistance.fmdTable = F32::Exact(row[0]);
  if (Sort == "2") resistance.fmdTable = F32::Exact(row[1]);
  if (Sort == "3") resistance.fmdTable = F32::Exact(row[2]);
  return resistance;
}

std::optional<std::int32_t> SectionModulusMm3(std::int32_t b, std::int32_t h) {
  std::int32_t bh, bhh;
  // Both products are checked for 32-bit overflow: 200 × 400 × 400 = 32 000 000 fits, while 1000 ×
  // 2000 × 2000 = 4 000 000 000 does not and gives nullopt.
  if (__builtin_mul_overflow(b, h, &bh) || __builtin_mul_overflow(bh, h, &bhh)) return std::nullopt;
  // Integer division truncates: 50 × 200 × 200 = 2 000 000 gives 333 333 mm³ with the remainder
  // dropped.
  return bhh / 6;
}

// The integer passes through float before scaling, so moduli above 2^24 mm³ can lose their low
// bits.
F32 SectionModulus(std::int32_t Wmm3) { return Store(static_cast<Ext>(static_cast<float>(Wmm3)) * kMm3ToCm3); }

F32 BendingStress(F32 M, F32 W) { return Store(Div(M.x() * 10, W.x())); }

F32 ResistanceInUse(F32 fmdTable) { return Store(fmdTable.x() * static_cast<Ext>(kWorkingConditionFactor)); }

F32 Utilisation(F32 Sigma, F32 fmd) { return Store(Div(Sigma.x(), fmd.x())); }

F32 StrengthReserve(F32 Ratio, F32 Sigma, F32 fmd) {
  // The reserve is measured against the stress.
  if (Greater(Ratio.x(), 1)) return F32::Exact(-1);
  return Store(Div(fmd.x() - Sigma.x(), Sigma.x()));
}

TVerdicts SectionVerdicts(F32 Sigma, F32 fmd, F32 W, const TDeflectionCheck& deflection) {
  TVerdicts verdicts;
  // Both tests are strict, so a stress equal to fmd fails strength and a deflection equal to the
  // allowed value fails too.
  verdicts.StrengthOk = Less(Sigma.x(), fmd.x());
  verdicts.DeflectionOk = Greater(deflection.AllowedDeflection, deflection.f.x());
  // Capacity is fmd·W scaled by kOneTenth, matching the ×10 in BendingStress, and is left in
  // extended precision without Store.
  verdicts.Capacity = (fmd.x() * W.x()) * kOneTenth;
  return verdicts;
}

TSectionCheck CheckSection(const TRafterInput& input, const TBeamResult& beam, F32 I) {
  TSectionCheck check;
  TSectionResult& s = check.Section;
  s.I = I;
  const TDeflectionCheck deflection = CheckDeflection(beam.EIy, beam.SpanMm, I);
  s.SetDeflection(deflection);
  s.SetResistance(DesignResistance(input.StrBmm, input.StrHmm, input.Sort));

  const std::optional<std::int32_t> wmm3 = SectionModulusMm3(input.StrBmm, input.StrHmm);
  // The returned record has inertia, deflection and resistance filled in, but W, stress and the
  // verdicts keep their defaults.
  if (!wmm3) {
    check.TooLarge = true;
    return check;
  }
  s.Wmm3 = *wmm3;
  s.W = SectionModulus(s.Wmm3);
  s.Sigma = BendingStress(beam.M, s.W);
  s.fmd = ResistanceInUse(s.fmdTable);
  s.Ratio = Utilisation(s.Sigma, s.fmd);
  s.Reserve = StrengthReserve(s.Ratio, s.Sigma, s.fmd);
  s.SetVerdicts(SectionVerdicts(s.Sigma, s.fmd, s.W, deflection));
  return check;
}

}  // namespace kivanor
