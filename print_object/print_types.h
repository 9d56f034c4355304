#pragma once

#include <cstdint>

namespace quenda::print_object {

// The unit of the coordinates a caller hands to the print object.
enum MeasureType : std::int32_t { mtInches = 0, mtMM = 1, mtPixels = 2 };

enum TPrinterOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

// The preview's first zoom step, "60 %" to "100 %"; the value is the step's index.
enum Percentages : std::uint8_t {
  P2_Sixty = 0,
  P3_Seventy = 1,
  P4_Eighty = 2,
  P5_Ninety = 3,
  P6_Full = 4
};

// Single-precision values as the print object keeps its positions.
using Single = float;
using Word = std::uint16_t;

}  // namespace quenda::print_object
