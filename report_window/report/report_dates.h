#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace quenda::report {

// A text that should have been a date and is none. Its message is the one shown to the user.
class EDateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The format of a loan's start date as the report writes and reads it: the system's short date
// format, with a two-digit year widened to four so that no century is lost on the way back.
QString StartDateFormat();
QString StartDateText(const QDate& date);
// The start date's text read back; EDateError when it is no date.
QDate ParseStartDate(const QString& text);

// The date `months` calendar months after `start`, on the month's last day where `start`'s day
// does not exist in it.
QDate DueDate(const QDate& start, int months);

// In the system's short date format.
QString ShortDateText(const QDate& date);
// A time format without its time zone's name ("t" outside quotes).
QString WithoutTimeZone(const QString& timeFormat);
// In the system's short date format followed by its long time format without the time zone; the
// time is left out at exactly midnight.
QString DateTimeText(const QDateTime& moment);

}  // namespace quenda::report
