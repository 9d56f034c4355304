#pragma once

// GDI raster operations on Qt devices. Raster devices (QImage, raster QPixmap) do them exactly
// through QPainter's raster-op composition modes; other devices (PDF, printers) cannot read the
// page back, so they get the colour the operation would give over white paper.

#include <QPainter>
#include <cstdint>
#include <optional>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

// The composition mode doing `rop` with the pen or brush as source; none for TRop2::Nop.
std::optional<QPainter::CompositionMode> CompositionModeOf(TRop2 rop);

// What `rop` of `color` leaves on white paper; none when that is white paper itself for a mode
// that depends on the page, so that nothing is drawn over what the page already shows.
std::optional<TColorRef> ColorOverWhitePaper(TRop2 rop, TColorRef color);

// The brush-only ternary operations (PatBlt, bit blits without a source) as ROP2 codes; none
// for an operation that uses a source.
std::optional<TRop2> PatternRopAsRop2(std::uint32_t rop);

// Source-copying ternary operations: the composition mode on raster devices.
QPainter::CompositionMode CompositionModeOfSourceRop(std::uint32_t rop);

// On devices without raster operations, how a source-copying operation is drawn. AND with white
// and OR or XOR with black leave the page alone, so those source pixels become clear; this is
// also what the mask-then-image pairs of transparent bitmaps and icons need.
enum class TSourceOnPaper { Copy, Inverted, WhiteIsClear, BlackIsClear, Skip };
TSourceOnPaper SourceOnPaper(std::uint32_t rop);

}  // namespace quenda::gdi
