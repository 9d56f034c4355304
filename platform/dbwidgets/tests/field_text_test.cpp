/*
 * Checks how field values become text and are read back under a chosen locale, and how row numbers
 * are mapped after a record moves or disappears. The conversions read Qt's default locale, which
 * is global to the process, so the tests that depend on it set it through a scope object that puts
 * the old one back.
 */
#include "platform/dbwidgets/field_text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/dbwidgets/data_source.h"

namespace quenda::dbwidgets {
namespace {

using db::TFieldType;

// Sets the locale the controls read for one test.
class TLocaleScope {
 public:
  explicit TLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~TLocaleScope() { QLocale::setDefault(FPrevious); }

 private:
  // Initialised before the constructor body runs, so it copies the default locale that was in
  // force before setDefault replaces it.
  QLocale FPrevious;
};

TEST(FieldTextTest, ShortDateFormatHasAFourDigitYearAndFitsTenCharacters) {
  struct Case {
    const char* locale;
    const char* format;
  };
  for (const Case& c : {Case{"es_MX", "dd/MM/yyyy"}, Case{"en_US", "M/d/yyyy"},
                        Case{"de_DE", "dd.MM.yyyy"}, Case{"ja_JP", "yyyy/MM/dd"}}) {
    const TLocaleScope scope{QLocale(c.locale)};
    EXPECT_EQ(ShortDateFormat(), c.format) << c.locale;
  }
  // Only the length is checked for these locales. 28 December has a two-digit day and month, so
  // the date takes its full width: two, two and four digits with two separators make 10.
  for (const char* locale : {"ru_RU", "bg_BG", "ko_KR", "hu_HU", "ar_SA"}) {
    const TLocaleScope scope{QLocale(locale)};
    EXPECT_LE(QLocale().toString(QDate(2026, 12, 28), ShortDateFormat()).size(), 10) << locale;
  }
}

TEST(FieldTextTest, ValuesReadBackFromTheirText) {
  const TLocaleScope scope{QLocale("es_MX")};
  struct Case {
    QVariant value;
    TFieldType type;
    const char* text;
  };
  for (const Case& c : {Case{QDate(2026, 3, 9), TFieldType::ftDate, "09/03/2026"},
                        Case{2.5, TFieldType::ftFloat, "2.5"},
                        Case{1234567.125, TFieldType::ftFloat, "1234567.125"},
                        Case{qlonglong(150000), TFieldType::ftInteger, "150000"},
                        Case{QString("Calle 5"), TFieldType::ftString, "Calle 5"},
                        Case{QVariant(), TFieldType::ftDate, ""}}) {
    // Both directions are checked, so no digit may be lost or grouping added on the way. 2.5 and
    // 1234567.125 are exact in binary, which lets the doubles be compared for equality. An invalid
    // value gives empty text, and empty text gives an invalid value again.
    EXPECT_EQ(FieldText(c.value, c.type), c.text);
    EXPECT_EQ(ParseFieldText(c.text, c.type), c.value);
  }
  // Up to 15 significant digits, as the general format shows them.
  EXPECT_EQ(FieldText(1.0 / 3, TFieldType::ftFloat), "0.333333333333333");
  // The sum is stored as 0.30000000000000004; rounded to 15 digits it loses the tail.
  EXPECT_EQ(FieldText(0.1 + 0.2, TFieldType::ftFloat), "0.3");
}

TEST(FieldTextTest, TextThatIsNoValueIsAnError) {
  struct Case {
    const char* text;
    TFieldType type;
    const char* message;
  };
  for (const Case& c :
       {Case{"abc", TFieldType::ftInteger, "'abc' is not a valid integer value"},
        Case{"2,5x", TFieldType::ftFloat, "'2,5x' is not a valid floating point value"},
        Case{"31/02/2026", TFieldType::ftDate, "'31/02/2026' is not a valid date"}}) {
    const TLocaleScope scope{QLocale("es_MX")};
    try {
      ParseFieldText(c.text, c.type);
      // Reached only when the text was accepted. 31/02/2026 fits the date pattern but names a day
      // February does not have, so matching the pattern is not enough.
      ADD_FAILURE() << c.text;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(RowMoveTest, MapsRowsAcrossALeftRecordThatMovedOrWentAway) {
  struct Case {
    TRowMove move;
    int row;
    int mapped;
  };
  // A move takes the record out at From and puts it in at To. With 2 to 5, rows 3 to 5 each slide
  // up one, so 3 becomes 2, while 6 lies beyond the move and stays. With 4 to 0, row 1 slides down
  // to 2 and row 4 itself lands on 0. A To of -1 means the record is gone, so only the rows after
  // it shift.
  for (const Case& c : {Case{{}, 3, 3},                           // nothing left
                        Case{{2, 5}, 3, 2},                       // posted further down
                        Case{{2, 5}, 6, 6}, Case{{4, 0}, 1, 2},   // posted further up
                        Case{{4, 0}, 4, 0}, Case{{1, -1}, 2, 1},  // new record dropped
                        Case{{1, -1}, 0, 0}}) {
    EXPECT_EQ(c.move.Map(c.row), c.mapped) << c.move.From << "->" << c.move.To << " " << c.row;
  }
}

}  // namespace
}  // namespace quenda::dbwidgets
