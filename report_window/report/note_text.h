#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "report_window/report/master_report.h"

namespace quenda::report {

// One line of a promissory note and how many lines of the font's height follow it.
struct TNoteLine {
  QString Text;
  int Advance = 0;
};

inline constexpr int kNoteCount = 12;

// "Pagaré Número: N/12 ", set in from the left by spaces.
QString NoteTitle(int noteNumber);

// The nineteen lines under the title: the borrower's declaration, the amount, the due date, the
// creditor's details and the signature lines, signed at `signedAt`.
std::vector<TNoteLine> NoteBodyLines(const TMasterReportData& data, const QDate& dueDate,
                                     const QDateTime& signedAt);

}  // namespace quenda::report
