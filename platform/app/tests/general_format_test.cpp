/*
 * Pins the limits between plain digits and scientific notation, the rounding to 15 digits and the
 * locale's decimal separator.
 */
#include "platform/app/general_format.h"

#include <gtest/gtest.h>

namespace quenda::app {
namespace {

struct Case {
  double value;
  const char* text;
};

TEST(FormatGeneral, WholeNumbersArePlainDigitsWithSign) {
  const QLocale c(QLocale::C);
  // 999999999999999 has exponent 14 and stays plain; 1e15 has exponent 15, which reaches the
  // precision, and switches.
  for (const Case& k :
       {Case{0, "0"}, Case{946, "946"}, Case{-1204, "-1204"}, Case{11352, "11352"},
        Case{999999999999999, "999999999999999"}, Case{1e15, "1E15"}, Case{-2.5e20, "-2.5E20"}}) {
    EXPECT_EQ(FormatGeneral(k.value, c), QString::fromLatin1(k.text)) << k.value;
  }
}

TEST(FormatGeneral, FractionsKeepFifteenDigitsAndUseTheLocaleSeparator) {
  const QLocale c(QLocale::C);
  EXPECT_EQ(FormatGeneral(945.5959, c), "945.5959");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0, c), "0.333333333333333");
  // Exponent -5 is the last one written plainly; -6 on the next line switches.
  EXPECT_EQ(FormatGeneral(0.00001, c), "0.00001");
  EXPECT_EQ(FormatGeneral(0.000001, c), "1E-6");
  EXPECT_EQ(FormatGeneral(2.5, QLocale(QLocale::Spanish, QLocale::Spain)), "2,5");
}

}  // namespace
}  // namespace quenda::app
