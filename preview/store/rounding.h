#pragma once

#include <cmath>
#include <cstdint>

namespace quenda::preview {

// The nearest integer, halves to even: how the engine rounds sizes, zooms and positions.
// lrint rounds that way in the default rounding mode.
inline std::int32_t RoundHalfEven(double value) {
  return static_cast<std::int32_t>(std::lrint(value));
}

}  // namespace quenda::preview
