/*
 * Turns a capital and a rate per period into the rounded installment, total cost and total
 * interest. Divisions go through Divide, the narrowing to double through CheckedDouble and the
 * rounding through RoundedAmount, so a fault in any of them reaches the caller as
 * EFloatingPointError.
 */
#include "loan_register/installment_summary.h"

#include <cmath>
#include <limits>

#include "platform/app/int_power.h"
#include "platform/app/rounding.h"

namespace quenda::loan_register {
namespace {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits >= 64,
              "the installments are defined in 80-bit extended precision");

const char kZeroDivide[] = "Floating point division by zero";
const char kInvalidOperation[] = "Invalid floating point operation";
const char kOverflow[] = "Floating point overflow";

Extended Divide(Extended numerator, Extended denominator) {
  // At a rate of 0 numerator and denominator are both 0, an invalid operation; at -100 the power
  // is 0, and 1 / 0 is a division by zero.
  if (denominator == 0) {
    throw EFloatingPointError(numerator == 0 || std::isnan(numerator) ? kInvalidOperation
                                                                      : kZeroDivide);
  }
  return numerator / denominator;
}

double CheckedDouble(Extended value) {
  const double stored = static_cast<double>(value);
  if (std::isnan(stored)) {
    throw EFloatingPointError(kInvalidOperation);
  }
  if (std::isinf(stored)) {
    throw EFloatingPointError(kOverflow);
  }
  return stored;
}

// Whole number nearest to `value`, halves to the even neighbour; refuses what no 64-bit integer
// holds, as the rounding of amounts has always done.
double RoundedAmount(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // The range test is negated so that NaN, which fails both comparisons, is refused too.
  if (!(value > -kLimit && value < kLimit)) {
    throw EFloatingPointError(kInvalidOperation);
  }
  return app::RoundHalfEven(value);
}

}  // namespace

TInstallmentSummary ComputeInstallmentSummary(int capital, double interes) {
  const double inter = interes * 0.01;
  const Extended a = static_cast<Extended>(capital) * static_cast<Extended>(inter);
  const Extended power = app::IntPower(1.0L + static_cast<Extended>(inter), kNumberOfPayments);
  const Extended p = Divide(1.0L, power);
  const double q = CheckedDouble(Divide(a, 1.0L - p));

  TInstallmentSummary summary;
  // The totals build on the rounded installment: 1000 at 10 percent gives 146.76, so 147, then
  // 1764 in total and 764 in interest.
  summary.Cuota = RoundedAmount(q);
  summary.CostoTotal = RoundedAmount(summary.Cuota * kNumberOfPayments);
  summary.TotalInteres = RoundedAmount(summary.CostoTotal - capital);
  return summary;
}

}  // namespace quenda::loan_register
