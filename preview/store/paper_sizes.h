#pragma once

#include <array>
#include <cstdint>

#include "preview/store/units.h"

namespace quenda::preview {

// The standard papers, in the order whose ordinal a page file records; pCustom is any other size.
enum TPaperType : std::uint8_t {
  pLetter,
  pLetterSmall,
  pTabloid,
  pLedger,
  pLegal,
  pStatement,
  pExecutive,
  pA3,
  pA4,
  pA4Small,
  pA5,
  pB4,
  pB5,
  pFolio,
  pQuatro,
  p10x14,
  p11x17,
  pNote,
  pEnv9,
  pEnv10,
  pEnv11,
  pEnv12,
  pEnv14,
  pCSheet,
  pDSheet,
  pESheet,
  pEnvDL,
  pEnvC5,
  pEnvC3,
  pEnvC4,
  pEnvC6,
  pEnvC65,
  pEnvB4,
  pEnvB5,
  pEnvB6,
  pEnvItaly,
  pEnvMonarch,
  pEnvPersonal,
  pFanfoldUSStd,
  pFanfoldGermanStd,
  pFanfoldGermanLegal,
  pB4ISO,
  pJapanesePostcard,
  p9x11,
  p10x11,
  p15x11,
  pEnvInvite,
  pLetterExtra,
  pLegalExtra,
  pTabloidExtra,
  pA4Extra,
  pLetterTransverse,
  pA4Transverse,
  pLetterExtraTransverse,
  pAPlus,
  pBPlus,
  pLetterPlus,
  pA4Plus,
  pA5Transverse,
  pB5Transverse,
  pA3Extra,
  pA5Extra,
  pB5Extra,
  pA2,
  pA3Transverse,
  pA3ExtraTransverse,
  pCustom
};

inline constexpr int kPaperTypeCount = pCustom + 1;

// A paper's printer code (the operating system's paper code), its portrait size and its name
// without the type's "p" prefix.
struct TPaperSizeInfo {
  std::int16_t ID;
  std::int32_t Width;
  std::int32_t Height;
  TUnits Units;
  const char* Name;
};

extern const std::array<TPaperSizeInfo, kPaperTypeCount> PaperSizes;

// The first paper whose portrait size, in whole millimetres, is the given portrait size in whole
// millimetres; pCustom when none is. `pixelsPerInch` matters only for mmPixel.
TPaperType FindPaperTypeBySize(std::int32_t width, std::int32_t height, TUnits units,
                               std::int32_t pixelsPerInch = 96);

// The first paper carrying the printer paper code `id`; pCustom when none does (the code of a
// user-defined size, 256, is pCustom's own).
TPaperType FindPaperTypeByID(std::int32_t id);

// The type's name without its "p" prefix, as tools show it ("A4", "Letter", "Custom").
const char* PaperTypeName(TPaperType paperType);

}  // namespace quenda::preview
