#pragma once

#include <cstdint>

#include "preview/store/page_info.h"

namespace quenda::preview {

// The unit a page-setup dialog measures in: the user's measurement system, or the one named.
enum TPageMeasureUnits : std::uint8_t { pmDefault, pmMillimeters, pmInches };

// What a page-setup dialog shows and the user confirms: the paper as oriented and the four
// margins, in hundredths of a millimetre or thousandths of an inch by the dialog's unit.
struct TPageSetupParameters {
  TPageMeasureUnits Units = pmDefault;
  TPrinterOrientation Orientation = poPortrait;
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t MarginLeft = 0;
  std::int32_t MarginTop = 0;
  std::int32_t MarginRight = 0;
  std::int32_t MarginBottom = 0;
};

}  // namespace quenda::preview
