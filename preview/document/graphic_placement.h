#pragma once

// Where a picture goes in a rectangle: fitted (stretched, or scaled keeping its proportions,
// or kept at its natural size when it fits) and aligned. All in the document's units.

#include <cstdint>

#include "platform/gdi/geometry.h"

namespace quenda::preview {

enum TVertAlign : std::uint8_t { vaTop, vaCenter, vaBottom };
enum THorzAlign : std::uint8_t { haLeft, haCenter, haRight };

// The picture's size in `rect`: its natural size when `shrinkOnly` and it fits; else, with
// `proportinal`, scaled by the smaller of the two ratios; else the rectangle's size.
gdi::TPoint FittedSize(const gdi::TRect& rect, gdi::TPoint natural, bool proportinal,
                       bool shrinkOnly);

// The fitted picture at the rectangle's top-left, or centred (halves truncated).
gdi::TRect PlaceInRect(const gdi::TRect& rect, gdi::TPoint natural, bool proportinal,
                       bool shrinkOnly, bool center);

// The picture kept at its natural size when it fits, else scaled down keeping its proportions,
// then aligned in the rectangle.
gdi::TRect AlignInRect(const gdi::TRect& rect, gdi::TPoint natural, TVertAlign vertAlign,
                       THorzAlign horzAlign);

}  // namespace quenda::preview
