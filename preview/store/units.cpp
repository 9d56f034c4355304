/*
 * Converts lengths between logical units by way of the number of units in an inch, with shortcuts
 * for pairs related by a plain factor of 10 or 20.
 */
#include "preview/store/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenda::preview {

namespace {

std::int64_t PerInch(TUnits units, std::int32_t pixelsPerInch) {
  switch (units) {
    case mmPixel:
      return pixelsPerInch;
    case mmLoMetric:
      return 254;
    case mmHiMetric:
      return 2540;
    case mmLoEnglish:
      return 100;
    case mmHiEnglish:
      return 1000;
    case mmTWIPS:
      return 1440;
    case mmPoints:
      return 72;
  }
  return 0;
}

// Both limits are exact as doubles, so the cast back cannot overflow.
std::int32_t Clamp32(double value) {
  return static_cast<std::int32_t>(std::clamp<double>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t ConvertUnits(std::int32_t value, std::int32_t pixelsPerInch, TUnits inUnits,
                          TUnits outUnits) {
  if (inUnits == outUnits || inUnits > mmPoints || outUnits > mmPoints) {
    return value;
  }
  const auto is = [&](TUnits from, TUnits to) { return inUnits == from && outUnits == to; };
  if (is(mmLoMetric, mmHiMetric) || is(mmLoEnglish, mmHiEnglish)) {
    return Clamp32(static_cast<double>(value) * 10);
  }
  // Integer division drops the remainder toward zero: 19 becomes 1 and -19 becomes -1.
  if (is(mmHiMetric, mmLoMetric) || is(mmHiEnglish, mmLoEnglish)) {
    return value / 10;
  }
  if (is(mmTWIPS, mmPoints)) {
    return value / 20;
  }
  if (is(mmPoints, mmTWIPS)) {
    return Clamp32(static_cast<double>(value) * 20);
  }
  const std::int64_t in = PerInch(inUnits, pixelsPerInch);
  // Pixels at a resolution of 0 end up here; returning the value avoids a division by zero.
  if (in == 0) {
    return value;
  }
  // 64-bit product: a large length times 2540 would wrap in 32 bits.
  const std::int64_t product = static_cast<std::int64_t>(value) * PerInch(outUnits, pixelsPerInch);
  // For example, 21000 hundredths of a millimetre to thousandths of an inch is 21000 * 1000 / 2540
  // = 8267.7, which gives 8268.
  return Clamp32(std::nearbyint(static_cast<double>(product) / static_cast<double>(in)));
}

}  // namespace quenda::preview
