#pragma once

#include <cstdint>

namespace quenda::print_object {

// The unit of the coordinates a caller hands to the print object.
enum MeasureType : std::int32_t { mtInches = 0, mtMM = 1, mtPixels = 2 };

enum TPrinterOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

// Single-precision values as the print object keeps its positions.
using Single = float;
using Word = std::uint16_t;

}  // namespace quenda::print_object
