#include <gtest/gtest.h>

#include <QPageSize>
#include <QSizeF>
#include <cmath>
#include <map>

#include "preview/store/paper_sizes.h"

namespace quenda::preview {
namespace {

// The portrait size of a row in hundredths of a millimetre.
QSizeF RowSize(const TPaperSizeInfo& row) {
  return {static_cast<qreal>(ConvertUnits(row.Width, 96, row.Units, mmHiMetric)),
          static_cast<qreal>(ConvertUnits(row.Height, 96, row.Units, mmHiMetric))};
}

QSizeF QtSize(int windowsCode) {
  const QSizeF millimetres =
      QPageSize::size(QPageSize::id(windowsCode), QPageSize::Millimeter) * 100;
  return {std::round(millimetres.width()), std::round(millimetres.height())};
}

TEST(PaperTable, EveryRowHasItsNameAndTheWindowsCodeOfItsPlace) {
  // Codes follow the rows, except where the table says otherwise.
  const std::map<TPaperType, int> ownCodes{
      {pLetterSmall, 1},  // carries Letter's code, not 2
      {pCustom, 256},     // the code of a user-defined size
  };
  for (int type = 0; type < kPaperTypeCount; ++type) {
    const TPaperSizeInfo& row = PaperSizes[static_cast<std::size_t>(type)];
    const auto own = ownCodes.find(static_cast<TPaperType>(type));
    // Codes 48 and 49 are not used: the rows after pEnvInvite skip them.
    const int expected = own != ownCodes.end() ? own->second : type + (type > pEnvInvite ? 3 : 1);
    EXPECT_EQ(row.ID, expected) << row.Name;
    EXPECT_STREQ(PaperTypeName(static_cast<TPaperType>(type)), row.Name);
    if (type != pCustom) {
      EXPECT_EQ(FindPaperTypeByID(row.ID), type == pLetterSmall ? pLetter : type) << row.Name;
    }
  }
  EXPECT_STREQ(PaperSizes[pA4].Name, "A4");
  EXPECT_STREQ(PaperSizes[pCustom].Name, "Custom");
}

TEST(PaperTable, SizesAreQtsForTheSameWindowsCode) {
  // Rows whose size differs from Qt's paper of the same code, on purpose: the table keeps the
  // printer driver's sizes for these codes.
  const std::map<TPaperType, const char*> differing{
      {pB4, "250 x 354 mm, where Qt reads code 12 as JIS B4, 257 x 364 mm"},
      {pFolio, "8.5 x 13 in; Qt has no paper for code 14"},
      {pQuatro, "215 x 275 mm, where Qt has 8.5 x 10.83 in"},
      {pCSheet, "ANSI C, 17 x 22 in, where Qt reads code 24 as architectural C, 18 x 24 in"},
      {pDSheet, "ANSI D, 22 x 34 in, where Qt reads code 25 as architectural D, 24 x 36 in"},
      {pESheet, "ANSI E, 34 x 44 in, where Qt reads code 26 as architectural E, 36 x 48 in"},
      {pTabloidExtra, "11.69 x 18 in, where Qt has 12 x 18 in"},
  };
  for (int type = 0; type < pCustom; ++type) {
    const TPaperSizeInfo& row = PaperSizes[static_cast<std::size_t>(type)];
    const QSizeF ours = RowSize(row);
    const QSizeF qts = QtSize(row.ID);
    // Within half a millimetre: Qt keeps inch papers in points, the table in thousandths.
    const bool same = QPageSize::id(row.ID) != QPageSize::Custom &&
                      std::abs(ours.width() - qts.width()) <= 50 &&
                      std::abs(ours.height() - qts.height()) <= 50;
    const auto reason = differing.find(static_cast<TPaperType>(type));
    if (reason == differing.end()) {
      EXPECT_TRUE(same) << row.Name << ": " << ours.width() << " x " << ours.height() << ", Qt "
                        << qts.width() << " x " << qts.height();
    } else {
      EXPECT_FALSE(same) << row.Name << " no longer differs (" << reason->second << ")";
    }
  }
}

}  // namespace
}  // namespace quenda::preview
