/*
 * Checks a loan's figures and computes its payment rows with a constant installment.
 * ComputeSchedule derives the rate and installment, then walks the periods, carrying the balance
 * from row to row and asking DueDate for each date. Amounts are worked out in extended precision
 * where needed and pass through Stored, which rounds them to 32 bits. Unusable figures leave as
 * EScheduleInput, while the text parsers answer with an empty optional or pkNone and let the
 * caller decide.
 */
#include "amortization/amortization_schedule.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/app/general_format.h"
#include "platform/app/int_power.h"

namespace quenda::amortization {
namespace {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits >= 64,
              "the installment is defined in 80-bit extended precision");

// A value as the schedule keeps it. What a 32-bit number cannot hold is refused rather than
// shown as "INF" in every cell.
float Stored(Extended value) {
  const auto stored = static_cast<float>(value);
  if (!std::isfinite(stored))
    throw EScheduleInput(
        "The amounts of this loan are too large to compute: they do not fit a 32-bit number.");
  return stored;
}

void CheckInput(const TScheduleInput& input) {
  if (!input.Disbursement.isValid())
    throw EScheduleInput("The disbursement date is not a valid date.");
  if (input.Term < kMinTerm || input.Term > kMaxTerm)
    throw EScheduleInput(QString("The term must be from %1 to %2 periods, not %3.")
                             .arg(kMinTerm)
                             .arg(kMaxTerm)
                             .arg(input.Term)
                             .toStdString());
  // Written as a negation so that a NaN is refused too; an amount of 0 passes.
  if (!(input.Amount >= 0))
    throw EScheduleInput("The amount must not be negative.");
}

}  // namespace

const QStringList& PeriodNames() {
  static const QStringList names{"Diario", "Semanal", "Quincenal", "Mensual", "Anual"};
  return names;
}

// The position in the list is the enum value, so PeriodNames must keep the order of TPeriodKind.
TPeriodKind PeriodKindOf(const QString& text) {
  const QStringList& names = PeriodNames();
  for (int index = 0; index < names.size(); ++index) {
    if (names[index].compare(text, Qt::CaseInsensitive) == 0)
      return static_cast<TPeriodKind>(index);
  }
  return pkNone;
}

std::optional<long double> ParseDecimal(const QString& text) {
  static const QRegularExpression decimal(R"(^\d+(\.\d+)?$)");
  if (!decimal.match(text).hasMatch())
    return std::nullopt;
  const QByteArray digits = text.toLatin1();
  long double value = 0;
  // from_chars reads the point whatever the program's locale says.
  const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(),
                                            value, std::chars_format::fixed);
  // The whole text must be consumed: the pattern's $ also admits a final newline, which from_chars
  // leaves unread.
  if (error != std::errc() || end != digits.constData() + digits.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Dates count from the disbursement, not from the previous payment, so a short month does not
// shift later ones: from 31 January 2023, monthly payments fall on 28 February and 31 March.
std::optional<QDate> DueDate(const QDate& disbursement, TPeriodKind kind, int k) {
  switch (kind) {
    case pkDiario:
      return disbursement.addDays(k);
    case pkSemanal:
      return disbursement.addDays(7LL * k);
    case pkQuincenal:
      return disbursement.addDays(15LL * k);
    case pkMensual:
      return disbursement.addMonths(k);
    case pkAnual:
      // A year and a day per period, as the schedule has always dated its yearly payments.
      return disbursement.addMonths(12 * k).addDays(k);
    case pkNone:
      break;
  }
  return std::nullopt;
}

std::vector<TScheduleRow> ComputeSchedule(const TScheduleInput& input) {
  CheckInput(input);
  const float i = Stored(input.Rate * 0.01L);
  // Tested after rounding to 32 bits, so a rate too small for a float is refused like 0.
  if (!(i > 0))
    throw EScheduleInput("The rate must be above 0: a rate of 0 gives no installment (0 / 0).");
  const Extended power =
      app::IntPower(1.0L + static_cast<Extended>(i), static_cast<unsigned>(input.Term));
  // For 10000 at 2 % over 12 periods: 200 / (1 - 1 / 1.268242) = 945.596. If 1 + i rounds to 1 the
  // divisor is 0, and Stored refuses the result.
  const float cuota = Stored(input.Amount * static_cast<Extended>(i) / (1.0L - 1.0L / power));

  std::vector<TScheduleRow> rows;
  rows.reserve(static_cast<std::size_t>(input.Term));
  float saldo = Stored(input.Amount);
  for (int k = 1; k <= input.Term; ++k) {
    TScheduleRow row;
    row.Number = k;
    row.DueDate = DueDate(input.Disbursement, input.PeriodKind, k);
    row.Cuota = cuota;
    // Each part is rounded to 32 bits as it is made: the table shows those roundings.
    row.Interes = Stored(i * saldo);
    // In that loan's first row the interest is 200, the capital 745.596 and the balance 9254.404,
    // on which the second row's interest is taken.
    row.Capital = Stored(cuota - row.Interes);
    // The last balance is not forced to 0, so a small rounding remainder can show there.
    saldo = Stored(saldo - row.Capital);
    row.Saldo = saldo;
    rows.push_back(row);
  }
  return rows;
}

QString FormatAmount(float value, const QLocale& locale) {
  return app::FormatGeneral(static_cast<double>(value), locale);
}

}  // namespace quenda::amortization
