// The report's data taken from a real sealed register: the loan by its number, its client and
// agent, the installment caption, and the loan numbers that do not exist.
#include "report_window/report/register_report_data.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "loan_register/loan_tables.h"
#include "loan_register/register_records.h"
#include "report_window/report/report_dates.h"

namespace quenda::report {
namespace {

// Fills a register in a temporary folder with two agents, a client for each and three loans.
// Agents come first, then clients, then loans, because each step needs the number returned by the
// one before.
class RegisterReportDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    FStore.Open(FFolder.path(), "48151623");
    const int dulvo =
        AddAgent(FStore, {"Dulvo Rova", "002180700012345678", "Guadalajara", "Dulvo", "Prestamos"});
    const int marta =
        AddAgent(FStore, {"Marta Ibarra", "014180655001234567", "Monterrey", "Ibarra", "Credito"});
    const int ana = AddClient(FStore, {dulvo, "Ana López", "3312345678", "Av. Juárez 1"});
    const int carla = AddClient(FStore, {marta, "Carla Méndez", "8187654321", "Calle 5"});
    FLoanNumbers = {AddLoan(FStore, {ana, QDate(2026, 1, 15), 10000, 2}),
                    AddLoan(FStore, {carla, QDate(2026, 1, 31), 25000, 2.5}),
                    AddLoan(FStore, {ana, QDate(2026, 9, 20), 8000, 0})};
  }

  QTemporaryDir FFolder;
  loan_register::TLoanStore FStore;
  std::vector<int> FLoanNumbers;
};

TEST_F(RegisterReportDataTest, LoanByItsNumberBringsItsClientAndAgent) {
  EXPECT_EQ(FLoanNumbers, (std::vector<int>{1, 2, 3}));
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);

  ASSERT_TRUE(SelectLoan(FStore, 2));
  const TMasterReportData carla = ReadMasterReportData(FStore, InstallmentCaption(FStore), picture);
  EXPECT_EQ(carla.ClientName, "Carla Méndez");
  EXPECT_EQ(carla.AgentName, "Marta Ibarra");
  EXPECT_EQ(carla.AgentCity, "Monterrey");
  EXPECT_EQ(carla.AgentCLABE, "014180655001234567");
  // The stored text follows the system's date format, so it is parsed back instead of being
  // compared with a fixed string.
  EXPECT_EQ(ParseStartDate(carla.StartDate), QDate(2026, 1, 31));
  // Matches twelve equal payments at 2.5 percent a month: 625 / (1 - 1.025^-12) is about 2437.2,
  // shown without decimals.
  EXPECT_EQ(carla.Installment, "2437");
  EXPECT_EQ(carla.Picture, picture);

  // Going back to an earlier loan shows that the lookup does not depend on where the last
  // selection left the tables.
  ASSERT_TRUE(SelectLoan(FStore, 1));
  const TMasterReportData ana = ReadMasterReportData(FStore, InstallmentCaption(FStore), picture);
  EXPECT_EQ(ana.ClientName, "Ana López");
  EXPECT_EQ(ana.AgentName, "Dulvo Rova");
  EXPECT_EQ(ana.Installment, "946");
}

TEST_F(RegisterReportDataTest, LoanNumbersOutsideTheRegisterAreRefused) {
  // Three loans exist, so 0 and 4 are the nearest numbers outside the range.
  for (const int number : {0, -1, 4, 1000}) {
    EXPECT_FALSE(SelectLoan(FStore, number)) << number;
  }
  // A loan without an installment has no caption to show.
  ASSERT_TRUE(SelectLoan(FStore, 3));
  // SelectLoan accepts this loan; the error comes only when its installment is computed.
  EXPECT_THROW(InstallmentCaption(FStore), loan_register::EFloatingPointError);
}

}  // namespace
}  // namespace quenda::report
