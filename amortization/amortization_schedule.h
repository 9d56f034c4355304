#pragma once

// The amortization schedule of a loan under the French system: a constant installment whose
// capital part grows as the interest part falls. No widgets: the window, the report and
// quenda-amortization all compute through here.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quenda::amortization {

// Input the schedule cannot be computed from; the message says which input and why.
class EScheduleInput : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The period kinds, in the order of the window's list.
enum TPeriodKind : int {
  pkNone = -1,
  pkDiario = 0,
  pkSemanal = 1,
  pkQuincenal = 2,
  pkMensual = 3,
  pkAnual = 4
};

inline constexpr int kMinTerm = 1;
inline constexpr int kMaxTerm = 30;

// "Diario", "Semanal", "Quincenal", "Mensual", "Anual".
const QStringList& PeriodNames();
// The kind whose name is `text` (letter case aside, as a drop-down list matches typed text),
// pkNone when no name matches.
TPeriodKind PeriodKindOf(const QString& text);

// A plain decimal number ("10000", "2.5"); nothing when `text` is anything else (signs,
// exponents, separators other than a point, a value beyond what a number holds).
std::optional<long double> ParseDecimal(const QString& text);

struct TScheduleInput {
  QDate Disbursement;
  long double Amount = 0;
  // Per period, in percent.
  long double Rate = 0;
  TPeriodKind PeriodKind = pkNone;
  int Term = kMinTerm;
};

// One payment. The amounts are the 32-bit values the schedule has always been computed in.
struct TScheduleRow {
  int Number = 0;
  // Empty when no period kind is chosen.
  std::optional<QDate> DueDate;
  float Cuota = 0;
  float Capital = 0;
  float Interes = 0;
  float Saldo = 0;
};

// The due date of payment `k` (from 1) of a loan paid out on `disbursement`: days, weeks or
// fifteen days later; months later (a day the month lacks becomes its last day); "Anual" k years
// and then k days later. Nothing for pkNone.
std::optional<QDate> DueDate(const QDate& disbursement, TPeriodKind kind, int k);

// The rows 1..Term. Throws EScheduleInput, before any row is made, for a rate of 0 (there is no
// installment: 0 / 0), a term outside 1..30, no valid date, and amounts a 32-bit number cannot
// hold.
std::vector<TScheduleRow> ComputeSchedule(const TScheduleInput& input);

// An amount as the schedule shows it: the exact value of its 32-bit number in the general format
// with 15 significant digits, so 0.02 × 9254.404296875 reads 185.088088989258.
QString FormatAmount(float value, const QLocale& locale = QLocale());

}  // namespace quenda::amortization
