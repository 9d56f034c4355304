/*
 * Resolves a TColor to the RGB value to paint with, looking negative colours up in a fixed table,
 * so the result does not depend on the desktop's own settings.
 */
#include "platform/gdi/vcl_color.h"

#include <array>

namespace quenda::gdi::vcl {
namespace {

// Windows' default desktop palette, by system colour index.
constexpr std::array<TColorRef, 31> kSystemPalette = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219),
    Rgb(240, 240, 240), Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(180, 180, 180), Rgb(244, 247, 252),
    Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255), Rgb(240, 240, 240),
    Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),
    Rgb(255, 255, 225), Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234),
    Rgb(215, 228, 242), Rgb(51, 153, 255),  Rgb(240, 240, 240),
};

}  // namespace

TColorRef ColorToRGB(TColor color) {
  if (color < 0) {
    // The low byte is the table index: clBtnFace, 0x8000000F, gives entry 15, Rgb(240, 240, 240).
    // An index past the 31 entries paints black.
    const auto index = static_cast<std::uint32_t>(color) & 0xFF;
    return index < kSystemPalette.size() ? kSystemPalette[index] : Rgb(0, 0, 0);
  }
  if (color == clDefault)
    return Rgb(0, 0, 0);
  // Dropping the top byte means clNone, 0x1FFFFFFF, comes out as white; callers that treat it as
  // no colour must test for it first.
  return static_cast<TColorRef>(color) & 0x00FFFFFF;
}

}  // namespace quenda::gdi::vcl
