/*
 * Turns a measured page size into a paper type, and a paper type into its name. A type's numeric
 * value is its position in two parallel tables, one of sizes and one of names, so the enumeration
 * and both tables must keep the same order. The lookup brings the given size and each row's size
 * to whole millimetres before comparing them, which lets sizes in different units meet. A size
 * that fits no row ends as the custom type. Nothing here changes after start-up, so calls don't
 * depend on one another.
 */
#include "preview/paper_sizes.h"

#include "preview/rounding.h"

namespace quenda::preview {

// Rows are found by position, not by their first number: pA4 is at index 8 though its row starts
// with 9, and the numbers jump from 47 to 50 and from 68 to 256. A row put in or moved here needs
// the same change in the enumeration and in kPaperTypeNames. Width and height are in the row's own
// unit: 8500 in mmHiEnglish is 8.5 inches, 2100 in mmLoMetric is 210 mm. Several rows share one
// size, and FindPaperTypeBySize then reports the earliest, so their order matters too. The custom
// row has no size of its own.
const std::array<TPaperSizeInfo, kPaperTypeCount> PaperSizes{{
    {1, 8500, 11000, mmHiEnglish},    // pLetter
    {1, 8500, 11000, mmHiEnglish},    // pLetterSmall
    {3, 11000, 17000, mmHiEnglish},   // pTabloid
    {4, 17000, 11000, mmHiEnglish},   // pLedger
    {5, 8500, 14000, mmHiEnglish},    // pLegal
    {6, 5500, 8500, mmHiEnglish},     // pStatement
    {7, 7250, 10500, mmHiEnglish},    // pExecutive
    {8, 2970, 4200, mmLoMetric},      // pA3
    {9, 2100, 2970, mmLoMetric},      // pA4
    {10, 2100, 2970, mmLoMetric},     // pA4Small
    {11, 1480, 2100, mmLoMetric},     // pA5
    {12, 2500, 3540, mmLoMetric},     // pB4
    {13, 1820, 2570, mmLoMetric},     // pB5
    {14, 8500, 13000, mmHiEnglish},   // pFolio
    {15, 2150, 2750, mmLoMetric},     // pQuatro
    {16, 10000, 14000, mmHiEnglish},  // p10x14
    {17, 11000, 17000, mmHiEnglish},  // p11x17
    {18, 8500, 11000, mmHiEnglish},   // pNote
    {19, 3875, 8875, mmHiEnglish},    // pEnv9
    {20, 4125, 9500, mmHiEnglish},    // pEnv10
    {21, 4500, 10375, mmHiEnglish},   // pEnv11
    {22, 4750, 11000, mmHiEnglish},   // pEnv12
    {23, 5000, 11500, mmHiEnglish},   // pEnv14
    {24, 17000, 22000, mmHiEnglish},  // pCSheet
    {25, 22000, 34000, mmHiEnglish},  // pDSheet
    {26, 34000, 44000, mmHiEnglish},  // pESheet
    {27, 1100, 2200, mmLoMetric},     // pEnvDL
    {28, 1620, 2290, mmLoMetric},     // pEnvC5
    {29, 3240, 4580, mmLoMetric},     // pEnvC3
    {30, 2290, 3240, mmLoMetric},     // pEnvC4
    {31, 1140, 1620, mmLoMetric},     // pEnvC6
    {32, 1140, 2290, mmLoMetric},     // pEnvC65
    {33, 2500, 3530, mmLoMetric},     // pEnvB4
    {34, 1760, 2500, mmLoMetric},     // pEnvB5
    {35, 1760, 1250, mmLoMetric},     // pEnvB6
    {36, 1100, 2300, mmLoMetric},     // pEnvItaly
    {37, 3875, 7500, mmHiEnglish},    // pEnvMonarch
    {38, 3625, 6500, mmHiEnglish},    // pEnvPersonal
    {39, 14875, 11000, mmHiEnglish},  // pFanfoldUSStd
    {40, 8500, 12000, mmHiEnglish},   // pFanfoldGermanStd
    {41, 8500, 13000, mmHiEnglish},   // pFanfoldGermanLegal
    {42, 2500, 3530, mmLoMetric},     // pB4ISO
    {43, 1000, 1480, mmLoMetric},     // pJapanesePostcard
    {44, 9000, 11000, mmHiEnglish},   // p9x11
    {45, 10000, 11000, mmHiEnglish},  // p10x11
    {46, 15000, 11000, mmHiEnglish},  // p15x11
    {47, 2200, 2200, mmLoMetric},     // pEnvInvite
    {50, 9500, 12000, mmHiEnglish},   // pLetterExtra
    {51, 9500, 15000, mmHiEnglish},   // pLegalExtra
    {52, 11690, 18000, mmHiEnglish},  // pTabloidExtra
    {53, 9270, 12690, mmHiEnglish},   // pA4Extra
    {54, 8500, 11000, mmHiEnglish},   // pLetterTransverse
    {55, 2100, 2970, mmLoMetric},     // pA4Transverse
    {56, 9500, 12000, mmHiEnglish},   // pLetterExtraTransverse
    {57, 2270, 3560, mmLoMetric},     // pAPlus
    {58, 3050, 4870, mmLoMetric},     // pBPlus
    {59, 8500, 12690, mmHiEnglish},   // pLetterPlus
    {60, 2100, 3300, mmLoMetric},     // pA4Plus
    {61, 1480, 2100, mmLoMetric},     // pA5Transverse
    {62, 1820, 2570, mmLoMetric},     // pB5Transverse
    {63, 3220, 4450, mmLoMetric},     // pA3Extra
    {64, 1740, 2350, mmLoMetric},     // pA5Extra
    {65, 2010, 2760, mmLoMetric},     // pB5Extra
    {66, 4200, 5940, mmLoMetric},     // pA2
    {67, 2970, 4200, mmLoMetric},     // pA3Transverse
    {68, 3220, 4450, mmLoMetric},     // pA3ExtraTransverse
    {256, 0, 0, mmPixel},             // pCustom
}};

namespace {

// Must follow the order of PaperSizes, since both are indexed by the same type value. A name too
// many won't compile, but a missing one compiles: the names after the gap move up by one and the
// last entry becomes a null pointer.
constexpr std::array<const char*, kPaperTypeCount> kPaperTypeNames{"Letter",
                                                                   "LetterSmall",
                                                                   "Tabloid",
                                                                   "Ledger",
                                                                   "Legal",
                                                                   "Statement",
                                                                   "Executive",
                                                                   "A3",
                                                                   "A4",
                                                                   "A4Small",
                                                                   "A5",
                                                                   "B4",
                                                                   "B5",
                                                                   "Folio",
                                                                   "Quatro",
                                                                   "10x14",
                                                                   "11x17",
                                                                   "Note",
                                                                   "Env9",
                                                                   "Env10",
                                                                   "Env11",
                                                                   "Env12",
                                                                   "Env14",
                                                                   "CSheet",
                                                                   "DSheet",
                                                                   "ESheet",
                                                                   "EnvDL",
                                                                   "EnvC5",
                                                                   "EnvC3",
                                                                   "EnvC4",
                                                                   "EnvC6",
                                                                   "EnvC65",
                                                                   "EnvB4",
                                                                   "EnvB5",
                                                                   "EnvB6",
                                                                   "EnvItaly",
                                                                   "EnvMonarch",
                                                                   "EnvPersonal",
                                                                   "FanfoldUSStd",
                                                                   "FanfoldGermanStd",
                                                                   "FanfoldGermanLegal",
                                                                   "B4ISO",
                                                                   "JapanesePostcard",
                                                                   "9x11",
                                                                   "10x11",
                                                                   "15x11",
                                                                   "EnvInvite",
                                                                   "LetterExtra",
                                                                   "LegalExtra",
                                                                   "TabloidExtra",
                                                                   "A4Extra",
                                                                   "LetterTransverse",
                                                                   "A4Transverse",
                                                                   "LetterExtraTransverse",
                                                                   "APlus",
                                                                   "BPlus",
                                                                   "LetterPlus",
                                                                   "A4Plus",
                                                                   "A5Transverse",
                                                                   "B5Transverse",
                                                                   "A3Extra",
                                                                   "A5Extra",
                                                                   "B5Extra",
                                                                   "A2",
                                                                   "A3Transverse",
                                                                   "A3ExtraTransverse",
                                                                   "Custom"};

// Reduces a length to whole millimetres so that lengths from different units can be compared for
// equality. Letter's width of 8500 mmHiEnglish becomes 21590 hundredths of a millimetre, then
// 215.9, then 216; its height of 11000 becomes 27940 and then 279. The resolution is there for
// lengths given in pixels.
std::int32_t WholeMillimetres(std::int32_t value, TUnits units, std::int32_t pixelsPerInch) {
  const std::int32_t hiMetric = ConvertUnits(value, pixelsPerInch, units, mmHiMetric);
  // Dividing by 100.0 keeps the fraction for the rounding. An integer division would cut 215.9
  // down to 215.
  return RoundHalfEven(hiMetric / 100.0);
}

}  // namespace

TPaperType FindPaperTypeBySize(std::int32_t width, std::int32_t height, TUnits units,
                               std::int32_t pixelsPerInch) {
  const std::int32_t w = WholeMillimetres(width, units, pixelsPerInch);
  const std::int32_t h = WholeMillimetres(height, units, pixelsPerInch);
  // Going upwards decides between rows of equal size: 8.5 by 11 inches is always pLetter, never
  // pLetterSmall, pNote or pLetterTransverse, and 250 by 353 mm is pEnvB4 rather than pB4ISO.
  // Changing the direction or the row order changes these answers.
  for (int type = 0; type < kPaperTypeCount; ++type) {
    const TPaperSizeInfo& row = PaperSizes[static_cast<std::size_t>(type)];
    // Rows go through the same conversion and rounding as the arguments, so an exact comparison is
    // enough. The tolerance is small: pB4 at 250 by 354 mm and pEnvB4 at 250 by 353 mm stay apart
    // by a single millimetre.
    if (WholeMillimetres(row.Width, row.Units, pixelsPerInch) == w &&
        WholeMillimetres(row.Height, row.Units, pixelsPerInch) == h) {
      return static_cast<TPaperType>(type);
    }
  }
  // An unmatched size isn't an error. The caller gets pCustom and has to keep the width and height
  // itself, because the custom row holds only zeros.
  return pCustom;
}

// Looks the name up by the type's value, so pA4, with value 8, gives "A4". Values from
// kPaperTypeCount upwards give "Unknown" instead of reading past the table. The result points to a
// string literal, which stays valid for the whole run and must not be freed.
const char* PaperTypeName(TPaperType paperType) {
  return paperType < kPaperTypeCount ? kPaperTypeNames[paperType] : "Unknown";
}

}  // namespace quenda::preview
