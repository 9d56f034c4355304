/*
 * Computes where a picture lands in a rectangle, in two steps: FittedSize settles the size, then
 * PlaceInRect or AlignInRect settles the top-left corner and adds that size to it. Nothing is kept
 * between calls.
 */
#include "preview/document/graphic_placement.h"

#include "platform/gdi/mul_div.h"

namespace quenda::preview {

namespace {

std::int32_t RectWidth(const gdi::TRect& rect) {
  return rect.Right - rect.Left;
}

std::int32_t RectHeight(const gdi::TRect& rect) {
  return rect.Bottom - rect.Top;
}

// Half of what is left over, truncated toward zero as integer division does.
std::int32_t CentredStart(std::int32_t start, std::int32_t space, std::int32_t size) {
  // An oversized picture gives a negative remainder: space 5 and size 8 shift the start by -1, not
  // -2.
  return start + (space - size) / 2;
}

}  // namespace

gdi::TPoint FittedSize(const gdi::TRect& rect, gdi::TPoint natural, bool proportinal,
                       bool shrinkOnly) {
  const std::int32_t width = RectWidth(rect);
  const std::int32_t height = RectHeight(rect);
  // Both sides must fit; a picture too large in just one direction goes on to be scaled or
  // stretched.
  if (shrinkOnly && width >= natural.X && height >= natural.Y) {
    return natural;
  }
  if (!proportinal) {
    return {width, height};
  }
  // For a 200 x 100 rectangle and a 400 x 100 picture the ratios are 1 and 0.5, so the width rules
  // and the result is 200 x 50.
  const double byHeight = static_cast<double>(height) / natural.Y;
  const double byWidth = static_cast<double>(width) / natural.X;
  // Also when the ratios cannot be compared (a side of no length): fit the width.
  if (!(byHeight <= byWidth)) {
    return {width, gdi::MulDiv(natural.Y, width, natural.X)};
  }
  return {gdi::MulDiv(natural.X, height, natural.Y), height};
}

gdi::TRect PlaceInRect(const gdi::TRect& rect, gdi::TPoint natural, bool proportinal,
                       bool shrinkOnly, bool center) {
  const gdi::TPoint size = FittedSize(rect, natural, proportinal, shrinkOnly);
  const std::int32_t left = center ? CentredStart(rect.Left, RectWidth(rect), size.X) : rect.Left;
  const std::int32_t top = center ? CentredStart(rect.Top, RectHeight(rect), size.Y) : rect.Top;
  // The far edges come from the size, not from the rectangle, so truncation in centring never
  // changes the picture's size.
  return {left, top, left + size.X, top + size.Y};
}

gdi::TRect AlignInRect(const gdi::TRect& rect, gdi::TPoint natural, TVertAlign vertAlign,
                       THorzAlign horzAlign) {
  // Proportional and shrink-only, so a small picture is never enlarged.
  const gdi::TPoint size = FittedSize(rect, natural, true, true);
  std::int32_t top = CentredStart(rect.Top, RectHeight(rect), size.Y);
  if (vertAlign == vaTop) {
    top = rect.Top;
  } else if (vertAlign == vaBottom) {
    top = rect.Bottom - size.Y;
  }
  std::int32_t left = CentredStart(rect.Left, RectWidth(rect), size.X);
  if (horzAlign == haLeft) {
    left = rect.Left;
  } else if (horzAlign == haRight) {
    left = rect.Right - size.X;
  }
  return {left, top, left + size.X, top + size.Y};
}

}  // namespace quenda::preview
