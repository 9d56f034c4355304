#pragma once

namespace quenda::app {

// base^exponent by repeated squaring and multiplication, lowest bit first: the order of the
// installment formulas, whose results depend on it in the last bits.
template <typename Real>
Real IntPower(Real base, unsigned exponent) {
  Real result = 1;
  while (exponent != 0) {
    if (exponent & 1U) {
      result *= base;
    }
    base *= base;
    exponent >>= 1U;
  }
  return result;
}

}  // namespace quenda::app
