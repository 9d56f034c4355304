#pragma once

#include <cstdint>
#include <optional>

#include "platform/emf/byte_reader.h"
#include "platform/gdi/gdi_objects.h"

namespace quenda::emf {

// Bitmaps larger than this many pixels are refused: a page never needs them, and a forged
// header must not make a player allocate gigabytes.
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 26;

// Colour-table usage of the bitmap records (DIB_RGB_COLORS, DIB_PAL_COLORS).
inline constexpr std::uint32_t kDibRgbColors = 0;
inline constexpr std::uint32_t kDibPalColors = 1;

// Reads the bitmap a record carries at (offBmi, cbBmi) and (offBits, cbBits), checking header,
// colour table and rows against those blocks and the blocks against the record. Answers no
// bitmap for forms that are valid but not drawn here (run-length, JPEG or PNG compression,
// palette-index colour tables); raises EInvalidMetafile for anything inconsistent.
std::optional<gdi::TDibView> ReadDib(const TByteReader& record, std::uint32_t offBmi,
                                     std::uint32_t cbBmi, std::uint32_t offBits,
                                     std::uint32_t cbBits, std::uint32_t usage);

}  // namespace quenda::emf
