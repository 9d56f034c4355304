#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace quenda::app {

// The whole number nearest to `value`, halves to the even neighbour, whatever rounding mode the
// thread is in: how amounts, sizes, zooms and positions are rounded everywhere.
inline double RoundHalfEven(double value) {
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(previous);
  return rounded;
}

// The same for sizes and positions in device units, which fit 32 bits.
inline std::int32_t RoundHalfEvenToInt(double value) {
  return static_cast<std::int32_t>(RoundHalfEven(value));
}

}  // namespace quenda::app
