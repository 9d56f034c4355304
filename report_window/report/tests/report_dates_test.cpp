// Due dates, the start date's round trip through its text, and the signing moment's text.
#include "report_window/report/report_dates.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace quenda::report {
namespace {

// A shifted date keeps its day number where the target month has that day and otherwise falls on
// the month's last one.
TEST(ReportDatesTest, DueDateMovesByCalendarMonthsAndClampsToTheMonthsEnd) {
  struct Case {
    QDate Start;
    int Months;
    QDate Due;
  };
  // The shift is one jump from the start, not a walk month by month: 31 January 2026 plus 3 is 30
  // April, where passing through February would leave 28 April.
  const Case cases[] = {
      {{2026, 1, 31}, 1, {2026, 2, 28}},  {{2028, 1, 31}, 1, {2028, 2, 29}},
      {{2026, 1, 31}, 3, {2026, 4, 30}},  {{2026, 1, 15}, 12, {2027, 1, 15}},
      {{2028, 2, 29}, 12, {2029, 2, 28}}, {{2026, 8, 31}, 6, {2027, 2, 28}},
      {{2026, 12, 1}, 1, {2027, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DueDate(c.Start, c.Months), c.Due)
        << c.Start.toString(Qt::ISODate).toStdString() << " + " << c.Months;
  }
}

TEST(ReportDatesTest, StartDateTextReadsBackWithItsCentury) {
  // The years lie on both sides of 2000 because two digits would lose the century: Qt by default
  // reads "26" as 1926.
  for (const QDate date : {QDate(2026, 1, 31), QDate(1999, 12, 1), QDate(2071, 6, 9)}) {
    EXPECT_EQ(ParseStartDate(StartDateText(date)), date) << StartDateText(date).toStdString();
  }
  // The system's short format, with a two-digit year only ever widened.
  const QString format = StartDateFormat();
  EXPECT_TRUE(format.contains("yyyy")) << format.toStdString();
  // Both sides are narrowed to "yy", so the comparison holds whether the system's own format has
  // two year digits or four.
  EXPECT_EQ(QString(format).replace("yyyy", "yy"),
            QString(QLocale::system().dateFormat(QLocale::ShortFormat)).replace("yyyy", "yy"));
}

TEST(ReportDatesTest, TextThatIsNoDateIsRefused) {
  for (const QString& text : {QString(), QString("not a date"), QString("31/02/abc")}) {
    try {
      ParseStartDate(text);
      // Reached only when nothing was thrown; it records the failure and lets the loop go on to
      // the next text.
      ADD_FAILURE() << "accepted \"" << text.toStdString() << '"';
    } catch (const EDateError& error) {
      EXPECT_EQ(error.what(), "'" + text.toStdString() + "' is not a valid date");
    }
  }
}

TEST(ReportDatesTest, SigningMomentLeavesOutMidnightAndTheTimeZone) {
  const QLocale locale = QLocale::system();
  const QDate day(2026, 12, 16);
  EXPECT_EQ(DateTimeText(QDateTime(day, QTime(0, 0))), locale.toString(day, QLocale::ShortFormat));
  const QDateTime signedAt(day, QTime(9, 30, 15), QTimeZone::utc());
  const QString text = DateTimeText(signedAt);
  // The expected time comes from the locale's long format, which has a place for the zone, so the
  // test holds in whatever locale it runs.
  EXPECT_EQ(text, locale.toString(day, QLocale::ShortFormat) + ' ' +
                      locale.toString(QTime(9, 30, 15),
                                      WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))));
  EXPECT_FALSE(text.contains("UTC")) << text.toStdString();
  EXPECT_EQ(ShortDateText(day), locale.toString(day, QLocale::ShortFormat));
}

TEST(ReportDatesTest, TimeFormatLosesOnlyTheZoneOutsideQuotes) {
  // The space beside the zone goes with it, at either end, while the t inside the quoted 'at'
  // stays.
  const std::pair<QString, QString> cases[] = {
      {"HH:mm:ss t", "HH:mm:ss"}, {"h:mm:ss AP t", "h:mm:ss AP"},
      {"t HH:mm:ss", "HH:mm:ss"}, {"H:mm:ss 'at' t", "H:mm:ss 'at'"},
      {"HH:mm:ss", "HH:mm:ss"},
  };
  for (const auto& [format, expected] : cases) {
    EXPECT_EQ(WithoutTimeZone(format), expected) << format.toStdString();
  }
  // The system's own long format, whatever the locale it runs in.
  EXPECT_FALSE(WithoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat)).contains('t'));
}

}  // namespace
}  // namespace quenda::report
