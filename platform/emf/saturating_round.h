#pragma once

#include <cmath>
#include <cstdint>

namespace quenda::emf {

// Rounds to the nearest 32-bit integer, clamping values beyond the range (and NaN to 0): values
// from outside files can be anything, and GDI coordinates are 32-bit.
inline std::int32_t RoundToInt32(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  if (v >= 2147483647.0) {
    return 2147483647;
  }
  if (v <= -2147483648.0) {
    return -2147483647 - 1;
  }
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace quenda::emf
