#pragma once

#include <cstdint>

namespace quenda::preview {

// The document's logical units. mmPixel is a pixel of the reference device, whose resolution
// every conversion is given.
enum TUnits : std::uint8_t {
  mmPixel,
  mmLoMetric,
  mmHiMetric,
  mmLoEnglish,
  mmHiEnglish,
  mmTWIPS,
  mmPoints
};

// Converts `value` between units. The exact decimal pairs (0.1 mm and 0.01 mm, 0.01 in and
// 0.001 in, points and twips) multiply or truncate; every other pair rounds to the nearest
// integer, ties to even. Results beyond 32 bits are clamped.
std::int32_t ConvertUnits(std::int32_t value, std::int32_t pixelsPerInch, TUnits inUnits,
                          TUnits outUnits);

}  // namespace quenda::preview
