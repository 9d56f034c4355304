/*
 * Range and overflow checks for layout arithmetic: each function tests its operands or its result
 * and throws before a wrapped or undefined value could be returned.
 */
#include "print_object/print_errors.h"

#include <cmath>
#include <limits>

namespace quenda::print_object {

std::uint16_t ToWord(std::int64_t value) {
  if (value < 0 || value > std::numeric_limits<std::uint16_t>::max())
    throw ERangeError();
  return static_cast<std::uint16_t>(value);
}

std::int32_t TruncToInt32(double value) {
  const double truncated = std::trunc(value);
  // The in-range test is negated so that a NaN, which fails both comparisons, throws as well;
  // 2147483647.9 is truncated first and passes.
  if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
        truncated <= std::numeric_limits<std::int32_t>::max())) {
    throw ERangeError();
  }
  return static_cast<std::int32_t>(truncated);
}

std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t result = 0;
  if (__builtin_sub_overflow(a, b, &result))
    throw EIntOverflow();
  return result;
}

std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
  if (b == 0)
    throw EDivByZero();
  // The quotient, 2147483648, is one above the largest value.
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
    throw EIntOverflow();
  return a / b;
}

}  // namespace quenda::print_object
