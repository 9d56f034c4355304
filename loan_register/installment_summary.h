#pragma once

#include <stdexcept>

namespace quenda::loan_register {

// A floating-point fault of the installment formula (a zero denominator, an invalid or
// overflowing result). Its message is the one shown to the user.
class EFloatingPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a borrower pays back in twelve equal monthly installments. Each value holds a whole
// number.
struct TInstallmentSummary {
  double Cuota = 0;
  double CostoTotal = 0;
  double TotalInteres = 0;
};

inline constexpr int kNumberOfPayments = 12;

// The constant-installment (annuity) formula for twelve periods, computed in the order and the
// precision the printed notes have always shown: the rate as a 64-bit value, the product and the
// power in 80-bit extended precision, halves rounded to even. `interes` is the rate per period in
// percent. Throws EFloatingPointError for a rate of 0 or -100 and for any result that does not fit.
TInstallmentSummary ComputeInstallmentSummary(int capital, double interes);

}  // namespace quenda::loan_register
