/*
 * Holds the table of standard papers and searches it by size or by printer code. A paper type's
 * ordinal is its row index, so the table and the TPaperType enum must change together; the
 * searches cast the index of the matching row back to a type. Both scan from the first row and
 * fall back to pCustom. Sizes are compared in whole millimetres, which lets rows kept in different
 * units be matched against a size given in any of them.
 */
#include "preview/store/paper_sizes.h"

#include "platform/app/rounding.h"

namespace quenda::preview {

// Rows in the order of TPaperType. Deliberate oddities: pLetterSmall carries code 1, as
// pLetter does; codes 48 and 49 are unused; pLedger, pEnvB6, pFanfoldUSStd and p15x11 are listed
// wider than high; several rows share a size, and size searches return the first of them.
const std::array<TPaperSizeInfo, kPaperTypeCount> PaperSizes{{
    {1, 8500, 11000, mmHiEnglish, "Letter"},
    {1, 8500, 11000, mmHiEnglish, "LetterSmall"},
    {3, 11000, 17000, mmHiEnglish, "Tabloid"},
    {4, 17000, 11000, mmHiEnglish, "Ledger"},
    {5, 8500, 14000, mmHiEnglish, "Legal"},
    {6, 5500, 8500, mmHiEnglish, "Statement"},
    {7, 7250, 10500, mmHiEnglish, "Executive"},
    {8, 2970, 4200, mmLoMetric, "A3"},
    {9, 2100, 2970, mmLoMetric, "A4"},
    {10, 2100, 2970, mmLoMetric, "A4Small"},
    {11, 1480, 2100, mmLoMetric, "A5"},
    {12, 2500, 3540, mmLoMetric, "B4"},
    {13, 1820, 2570, mmLoMetric, "B5"},
    {14, 8500, 13000, mmHiEnglish, "Folio"},
    {15, 2150, 2750, mmLoMetric, "Quatro"},
    {16, 10000, 14000, mmHiEnglish, "10x14"},
    {17, 11000, 17000, mmHiEnglish, "11x17"},
    {18, 8500, 11000, mmHiEnglish, "Note"},
    {19, 3875, 8875, mmHiEnglish, "Env9"},
    {20, 4125, 9500, mmHiEnglish, "Env10"},
    {21, 4500, 10375, mmHiEnglish, "Env11"},
    {22, 4750, 11000, mmHiEnglish, "Env12"},
    {23, 5000, 11500, mmHiEnglish, "Env14"},
    {24, 17000, 22000, mmHiEnglish, "CSheet"},
    {25, 22000, 34000, mmHiEnglish, "DSheet"},
    {26, 34000, 44000, mmHiEnglish, "ESheet"},
    {27, 1100, 2200, mmLoMetric, "EnvDL"},
    {28, 1620, 2290, mmLoMetric, "EnvC5"},
    {29, 3240, 4580, mmLoMetric, "EnvC3"},
    {30, 2290, 3240, mmLoMetric, "EnvC4"},
    {31, 1140, 1620, mmLoMetric, "EnvC6"},
    {32, 1140, 2290, mmLoMetric, "EnvC65"},
    {33, 2500, 3530, mmLoMetric, "EnvB4"},
    {34, 1760, 2500, mmLoMetric, "EnvB5"},
    {35, 1760, 1250, mmLoMetric, "EnvB6"},
    {36, 1100, 2300, mmLoMetric, "EnvItaly"},
    {37, 3875, 7500, mmHiEnglish, "EnvMonarch"},
    {38, 3625, 6500, mmHiEnglish, "EnvPersonal"},
    {39, 14875, 11000, mmHiEnglish, "FanfoldUSStd"},
    {40, 8500, 12000, mmHiEnglish, "FanfoldGermanStd"},
    {41, 8500, 13000, mmHiEnglish, "FanfoldGermanLegal"},
    {42, 2500, 3530, mmLoMetric, "B4ISO"},
    {43, 1000, 1480, mmLoMetric, "JapanesePostcard"},
    {44, 9000, 11000, mmHiEnglish, "9x11"},
    {45, 10000, 11000, mmHiEnglish, "10x11"},
    {46, 15000, 11000, mmHiEnglish, "15x11"},
    {47, 2200, 2200, mmLoMetric, "EnvInvite"},
    {50, 9500, 12000, mmHiEnglish, "LetterExtra"},
    {51, 9500, 15000, mmHiEnglish, "LegalExtra"},
    {52, 11690, 18000, mmHiEnglish, "TabloidExtra"},
    {53, 9270, 12690, mmHiEnglish, "A4Extra"},
    {54, 8500, 11000, mmHiEnglish, "LetterTransverse"},
    {55, 2100, 2970, mmLoMetric, "A4Transverse"},
    {56, 9500, 12000, mmHiEnglish, "LetterExtraTransverse"},
    {57, 2270, 3560, mmLoMetric, "APlus"},
    {58, 3050, 4870, mmLoMetric, "BPlus"},
    {59, 8500, 12690, mmHiEnglish, "LetterPlus"},
    {60, 2100, 3300, mmLoMetric, "A4Plus"},
    {61, 1480, 2100, mmLoMetric, "A5Transverse"},
    {62, 1820, 2570, mmLoMetric, "B5Transverse"},
    {63, 3220, 4450, mmLoMetric, "A3Extra"},
    {64, 1740, 2350, mmLoMetric, "A5Extra"},
    {65, 2010, 2760, mmLoMetric, "B5Extra"},
    {66, 4200, 5940, mmLoMetric, "A2"},
    {67, 2970, 4200, mmLoMetric, "A3Transverse"},
    {68, 3220, 4450, mmLoMetric, "A3ExtraTransverse"},
    {256, 0, 0, mmPixel, "Custom"},
}};

namespace {

// Goes through hundredths of a millimetre, then divides by 100.0 so that the fraction survives
// until the rounding. Letter's width of 8500 thousandths of an inch is 21590 hundredths, or 215.9,
// and becomes 216; an integer division would give 215.
std::int32_t WholeMillimetres(std::int32_t value, TUnits units, std::int32_t pixelsPerInch) {
  const std::int32_t hiMetric = ConvertUnits(value, pixelsPerInch, units, mmHiMetric);
  return app::RoundHalfEvenToInt(hiMetric / 100.0);
}

}  // namespace

TPaperType FindPaperTypeBySize(std::int32_t width, std::int32_t height, TUnits units,
                               std::int32_t pixelsPerInch) {
  // The sides are not swapped for a second try. A4 given as 297 x 210 mm matches no row and comes
  // out as pCustom, while Ledger is found as 432 x 279, the way its row lists it.
  const std::int32_t w = WholeMillimetres(width, units, pixelsPerInch);
  const std::int32_t h = WholeMillimetres(height, units, pixelsPerInch);
  for (int type = 0; type < kPaperTypeCount; ++type) {
    const TPaperSizeInfo& row = PaperSizes[static_cast<std::size_t>(type)];
    // Both sides go through the same rounding, so small differences in the units vanish. Several
    // rows are 216 x 279 mm, and the one returned is pLetter, because its row comes first; moving
    // rows would change such answers.
    if (WholeMillimetres(row.Width, row.Units, pixelsPerInch) == w &&
        WholeMillimetres(row.Height, row.Units, pixelsPerInch) == h) {
      return static_cast<TPaperType>(type);
    }
  }
  return pCustom;
}

TPaperType FindPaperTypeByID(std::int32_t id) {
  for (int type = 0; type < kPaperTypeCount; ++type) {
    // Code 1 gives pLetter, so looking up the code of pLetterSmall does not lead back to
    // pLetterSmall. The unused codes 48 and 49 match no row and give pCustom.
    if (PaperSizes[static_cast<std::size_t>(type)].ID == id) {
      return static_cast<TPaperType>(type);
    }
  }
  return pCustom;
}

const char* PaperTypeName(TPaperType paperType) {
  // The enum is stored in a std::uint8_t, so a cast can produce values up to 255; the comparison
  // keeps those from indexing past the 67 rows.
  return paperType < kPaperTypeCount ? PaperSizes[paperType].Name : "Unknown";
}

}  // namespace quenda::preview
