#include "report_window/report/report_dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace quenda::report {

QString StartDateFormat() {
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  // Only a lone "yy" is widened: "yyyy" already carries the century.
  static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
  format.replace(twoDigitYear, QStringLiteral("yyyy"));
  return format;
}

QString StartDateText(const QDate& date) {
  return QLocale::system().toString(date, StartDateFormat());
}

QDate ParseStartDate(const QString& text) {
  const QDate date = QLocale::system().toDate(text.trimmed(), StartDateFormat());
  if (!date.isValid()) {
    throw EDateError(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
  }
  return date;
}

QDate DueDate(const QDate& start, int months) {
  // Qt moves to the month's last day when the day does not exist there.
  return start.addMonths(months);
}

QString ShortDateText(const QDate& date) {
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString WithoutTimeZone(const QString& timeFormat) {
  QString kept;
  bool quoted = false;
  for (const QChar c : timeFormat) {
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
    } else if (!quoted && c == QLatin1Char('t')) {
      continue;
    }
    kept += c;
  }
  return kept.simplified();
}

QString DateTimeText(const QDateTime& moment) {
  const QLocale locale = QLocale::system();
  QString text = locale.toString(moment.date(), QLocale::ShortFormat);
  if (moment.time() != QTime(0, 0)) {
    // Qt's long format ends in the time zone's name, which the long time formats of the
    // desktops the notes were written for do not carry.
    text += QLatin1Char(' ') +
            locale.toString(moment.time(), WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
  }
  return text;
}

}  // namespace quenda::report
