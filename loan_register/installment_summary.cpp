#include "loan_register/installment_summary.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/app/int_power.h"

namespace quenda::loan_register {
namespace {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits >= 64,
              "the installments are defined in 80-bit extended precision");

const char kZeroDivide[] = "Floating point division by zero";
const char kInvalidOperation[] = "Invalid floating point operation";
const char kOverflow[] = "Floating point overflow";

Extended Divide(Extended numerator, Extended denominator) {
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
// holds, as the rounding has always done.
double RoundHalfEven(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value > -kLimit && value < kLimit)) {
    throw EFloatingPointError(kInvalidOperation);
  }
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(previous);
  return rounded;
}

}  // namespace

TInstallmentSummary ComputeInstallmentSummary(int capital, double interes) {
  const double inter = interes * 0.01;
  const Extended a = static_cast<Extended>(capital) * static_cast<Extended>(inter);
  const Extended power = app::IntPower(1.0L + static_cast<Extended>(inter), kNumberOfPayments);
  const Extended p = Divide(1.0L, power);
  const double q = CheckedDouble(Divide(a, 1.0L - p));

  TInstallmentSummary summary;
  summary.Cuota = RoundHalfEven(q);
  summary.CostoTotal = RoundHalfEven(summary.Cuota * kNumberOfPayments);
  summary.TotalInteres = RoundHalfEven(summary.CostoTotal - capital);
  return summary;
}

}  // namespace quenda::loan_register
