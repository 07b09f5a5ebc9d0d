#include "core/section.h"

namespace kivanor {

namespace {

constexpr double kMm4ToCm4 = 0.0001;
constexpr Ext kOneTwelfth = 1.0L / 12.0L;
// E = 8500 MPa × kmod 0.8, used as one constant.
constexpr Ext kElasticModulus = 6800;
constexpr Ext kOneOver200 = 0.005L;
constexpr Ext kMm3ToCm3 = 0.001L;
// kmod, as a double.
constexpr double kWorkingConditionFactor = 0.8;
constexpr Ext kOneTenth = 0.1L;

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

F32 SectionInertia(std::int32_t strBmm, std::int32_t strHmm) {
  const Ext b = strBmm, h = strHmm;
  return Store(((((b * static_cast<Ext>(kMm4ToCm4)) * h) * h) * h) * kOneTwelfth);
}

TSizeClass SizeClassOf(std::int32_t b, std::int32_t h) {
  if (b > 130 && 130 <= h && h <= 500) return scWide;
  if (110 <= b && b <= 130 && 110 <= h && h <= 500) return scMedium;
  return scOther;
}

std::optional<std::int32_t> SectionModulusMm3(std::int32_t b, std::int32_t h) {
  std::int32_t bh, bhh;
  if (__builtin_mul_overflow(b, h, &bh) || __builtin_mul_overflow(bh, h, &bhh)) return std::nullopt;
  return bhh / 6;
}

bool CheckSection(const TRafterInput& input, const TBeamResult& beam, TSectionResult& section) {
  // Deflection: EI·y in kg·m³ over E in MPa and I in cm⁴ gives mm through 10^6.
  const Ext quotient = Div(1000000 * beam.EIy.x(), kElasticModulus * section.I.x());
  section.f = Store(Abs(quotient));
  section.SpanMm = beam.SpanMm;
  section.AllowedDeflection = kOneOver200 * section.SpanMm.x();

  section.SizeClass = SizeClassOf(input.StrBmm, input.StrHmm);
  section.fmdTable = F32::Exact(0);
  const float* row = kResistanceTable[section.SizeClass];
  if (input.Sort == "1") section.fmdTable = F32::Exact(row[0]);
  if (input.Sort == "2") section.fmdTable = F32::Exact(row[1]);
  if (input.Sort == "3") section.fmdTable = F32::Exact(row[2]);

  const std::optional<std::int32_t> wmm3 = SectionModulusMm3(input.StrBmm, input.StrHmm);
  if (!wmm3) return false;
  section.Wmm3 = *wmm3;
  section.W = Store(static_cast<Ext>(static_cast<float>(section.Wmm3)) * kMm3ToCm3);

  section.Sigma = Store(Div(beam.M.x() * 10, section.W.x()));
  section.fmd = Store(section.fmdTable.x() * static_cast<Ext>(kWorkingConditionFactor));
  section.Ratio = Store(Div(section.Sigma.x(), section.fmd.x()));
  // The reserve is measured against the stress.
  if (Greater(section.Ratio.x(), 1))
    section.Reserve = F32::Exact(-1);
  else
    section.Reserve = Store(Div(section.fmd.x() - section.Sigma.x(), section.Sigma.x()));

  section.StrengthOk = Less(section.Sigma.x(), section.fmd.x());
  section.DeflectionOk = Greater(section.AllowedDeflection, section.f.x());
  section.Capacity = (section.fmd.x() * section.W.x()) * kOneTenth;
  return true;
}

}  // namespace kivanor
