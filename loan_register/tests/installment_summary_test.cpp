/*
 * Pins ComputeInstallmentSummary to amounts worked out beforehand, with a table of inputs that
 * give a payment and a second test for inputs that must throw EFloatingPointError instead.
 */
#include "loan_register/installment_summary.h"

#include <gtest/gtest.h>

namespace quenda::loan_register {
namespace {

struct Case {
  int capital;
  double interes;
  double cuota, total, interest;
};

TEST(InstallmentSummary, ComputesTheAnnuityRoundedHalfToEven) {
  const Case cases[] = {
      {10000, 2, 946, 11352, 1352},
      {5000, 3.5, 517, 6204, 1204},
      {1000, 1, 89, 1068, 68},
      {0, 2, 0, 0, 0},
      // At -50 % the quotient is capital / 8190 exactly: 12285 gives 1.5 (up to 2) and 20475
      // gives 2.5 (down to 2).
      {12285, -50, 2, 24, 24 - 12285},
      {20475, -50, 2, 24, 24 - 20475},
      // A negative rate above -100 %: less than capital / 12, a negative interest.
      {12000, -10, 472, 5664, -6336},
  };
  for (const Case& c : cases) {
    const TInstallmentSummary s = ComputeInstallmentSummary(c.capital, c.interes);
    // Exact comparison of doubles works here because the installment is rounded to a whole number
    // and the total is twelve times it: 946 * 12 = 11352, and less the capital of 10000 that
    // leaves 1352.
    EXPECT_EQ(s.Cuota, c.cuota) << c.capital << " at " << c.interes;
    EXPECT_EQ(s.CostoTotal, c.total) << c.capital << " at " << c.interes;
    EXPECT_EQ(s.TotalInteres, c.interest) << c.capital << " at " << c.interes;
  }
}

TEST(InstallmentSummary, ZeroAndMinusHundredPercentAreFloatingPointErrors) {
  EXPECT_THROW(ComputeInstallmentSummary(10000, 0), EFloatingPointError);
  // No capital does not rescue a zero rate: this must throw too, while zero capital at 2 % gives
  // plain zeros above.
  EXPECT_THROW(ComputeInstallmentSummary(0, 0), EFloatingPointError);
  EXPECT_THROW(ComputeInstallmentSummary(10000, -100), EFloatingPointError);
  EXPECT_THROW(ComputeInstallmentSummary(10000, 1e300), EFloatingPointError);
}

}  // namespace
}  // namespace quenda::loan_register
