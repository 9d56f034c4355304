#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace quenda::gdi {

// a * b / c on a 64-bit intermediate, rounded half away from zero; -1 when c is 0 or the result
// leaves 32 bits, as the Windows routine of that name answers.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0)
    return -1;
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = (c < 0 ? -std::int64_t{c} : std::int64_t{c}) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude =
      ((product < 0 ? -product : product) + half) / (c < 0 ? -std::int64_t{c} : std::int64_t{c});
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<std::int32_t>::max() ||
      result < std::numeric_limits<std::int32_t>::min()) {
    return -1;
  }
  return static_cast<std::int32_t>(result);
}

}  // namespace quenda::gdi
