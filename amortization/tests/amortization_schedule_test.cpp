// The schedule's figures, due dates and refusals.

#include "amortization/amortization_schedule.h"

#include <gtest/gtest.h>

namespace quenda::amortization {
namespace {

// A valid loan in each field, so a refusal can be traced to the one field a test changes. Rate is
// a percent per period: the first interest is 10000 * 2 / 100 = 200.
TScheduleInput TenThousandAtTwoPercent(TPeriodKind kind = pkMensual) {
  TScheduleInput input;
  input.Disbursement = QDate(2023, 5, 7);
  input.Amount = 10000;
  input.Rate = 2;
  input.PeriodKind = kind;
  input.Term = 12;
  return input;
}

// The C locale keeps the expected texts independent of the machine's settings. The order matters:
// index 0 is read elsewhere as the cuota.
QStringList Cells(const TScheduleRow& row) {
  const QLocale c = QLocale::c();
  return {FormatAmount(row.Cuota, c), FormatAmount(row.Capital, c), FormatAmount(row.Interes, c),
          FormatAmount(row.Saldo, c)};
}

TEST(AmortizationSchedule, TenThousandAtTwoPercentOverTwelveShowsTheFloatsOwnDigits) {
  const std::vector<TScheduleRow> rows = ComputeSchedule(TenThousandAtTwoPercent());
  ASSERT_EQ(rows.size(), 12u);
  // The figures show 32-bit steps. Near 9254 a float moves in steps of 1/1024, so 10000 -
  // 745.595947265625 = 9254.404052734375 is held as 9254.404296875.
  EXPECT_EQ(Cells(rows[0]),
            QStringList({"945.595947265625", "745.595947265625", "200", "9254.404296875"}));
  EXPECT_EQ(Cells(rows[1]), QStringList({"945.595947265625", "760.507873535156", "185.088088989258",
                                         "8493.896484375"}));
  // 32-bit rounding leaves a remainder, not 0.
  EXPECT_EQ(FormatAmount(rows.back().Saldo, QLocale::c()), "0.000732421875");
  // Compared exactly, without a tolerance: the instalment must be the same float in each row, the
  // last included.
  for (const TScheduleRow& row : rows)
    EXPECT_EQ(row.Cuota, rows[0].Cuota) << "row " << row.Number;
}

TEST(AmortizationSchedule, AmountsTakeTheLocalesDecimalSeparator) {
  const std::vector<TScheduleRow> rows = ComputeSchedule(TenThousandAtTwoPercent());
  // The second row is used because its interest has a fraction; the first row's is 200 and would
  // show no separator.
  EXPECT_EQ(FormatAmount(rows[1].Interes, QLocale(QLocale::Spanish, QLocale::Spain)),
            "185,088088989258");
}

TEST(AmortizationSchedule, DueDatesStepByPeriodKindFromTheThirtyFirstOfJanuary) {
  const QDate start(2023, 1, 31);
  struct TCase {
    TPeriodKind Kind;
    QDate First;
    QDate Second;
  };
  const TCase cases[] = {
      {pkDiario, QDate(2023, 2, 1), QDate(2023, 2, 2)},
      {pkSemanal, QDate(2023, 2, 7), QDate(2023, 2, 14)},
      // Fifteen days, not half a month.
      {pkQuincenal, QDate(2023, 2, 15), QDate(2023, 3, 2)},
      // February has no 31st: its last day; March has one again.
      {pkMensual, QDate(2023, 2, 28), QDate(2023, 3, 31)},
      // A year and a day, then two years and two days.
      {pkAnual, QDate(2024, 2, 1), QDate(2025, 2, 2)},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DueDate(start, c.Kind, 1), c.First) << PeriodNames()[c.Kind].toStdString();
    // The second date is counted from the start, not from the first due date: a month after 28
    // February would be 28 March, but 31 March is expected.
    EXPECT_EQ(DueDate(start, c.Kind, 2), c.Second) << PeriodNames()[c.Kind].toStdString();
  }
  EXPECT_EQ(DueDate(QDate(2024, 1, 31), pkMensual, 1), QDate(2024, 2, 29));
  EXPECT_FALSE(DueDate(start, pkNone, 1).has_value());
}

TEST(AmortizationSchedule, AnUnmatchedPeriodLeavesTheDatesEmptyAndKeepsTheAmounts) {
  EXPECT_EQ(PeriodKindOf("Bimestral"), pkNone);
  // Matching ignores case, and a name that matches nothing, even an empty one, yields pkNone
  // instead of an error.
  EXPECT_EQ(PeriodKindOf("mensual"), pkMensual);
  EXPECT_EQ(PeriodKindOf(""), pkNone);
  const std::vector<TScheduleRow> rows = ComputeSchedule(TenThousandAtTwoPercent(pkNone));
  ASSERT_EQ(rows.size(), 12u);
  for (const TScheduleRow& row : rows)
    EXPECT_FALSE(row.DueDate.has_value()) << "row " << row.Number;
  EXPECT_EQ(Cells(rows[0])[0], "945.595947265625");
}

TEST(AmortizationSchedule, InputsWithoutAScheduleAreRefusedWithTheReason) {
  struct TCase {
    const char* Name;
    TScheduleInput Input;
    const char* Reason;
  };
  TScheduleInput rateZero = TenThousandAtTwoPercent();
  rateZero.Rate = 0;
  TScheduleInput termZero = TenThousandAtTwoPercent();
  termZero.Term = 0;
  TScheduleInput termThirtyOne = TenThousandAtTwoPercent();
  termThirtyOne.Term = 31;
  TScheduleInput hugeAmount = TenThousandAtTwoPercent();
  // A 32-bit float ends near 3.4e38, so 1e39 fits the input's wider type but not the schedule's
  // floats.
  hugeAmount.Amount = 1e39L;
  TScheduleInput noDate = TenThousandAtTwoPercent();
  noDate.Disbursement = QDate();
  const TCase cases[] = {
      {"rate 0", rateZero, "rate must be above 0"},
      {"term 0", termZero, "term must be from 1 to 30"},
      {"term 31", termThirtyOne, "term must be from 1 to 30"},
      {"amount beyond 32 bits", hugeAmount, "too large"},
      {"no date", noDate, "not a valid date"},
  };
  for (const TCase& c : cases) {
    try {
      // The rows are dropped on purpose; getting past this call means that the input was accepted.
      ComputeSchedule(c.Input);
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EScheduleInput& error) {
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos)
          << c.Name << ": " << error.what();
    }
  }
  TScheduleInput termThirty = TenThousandAtTwoPercent();
  // The last term allowed, paired with the refused 31 to pin the limit from both sides.
  termThirty.Term = 30;
  EXPECT_EQ(ComputeSchedule(termThirty).size(), 30u);
}

TEST(AmortizationSchedule, OnlyPlainDecimalNumbersParse) {
  EXPECT_EQ(ParseDecimal("10000"), 10000.0L);
  EXPECT_EQ(ParseDecimal("2.5"), 2.5L);
  // The C library's strtold would take several of these, such as "1e3", " 2", ".5", "inf" and
  // "0x10"; ParseDecimal must refuse them.
  for (const char* text : {"", "-5", "1e3", "2,5", " 2", "2.", ".5", "inf", "0x10", "12a"})
    EXPECT_FALSE(ParseDecimal(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace quenda::amortization
