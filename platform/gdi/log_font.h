#pragma once

// A logical font as Qt renders it: the same face, weight and style, sized in device pixels the
// way GDI sizes it (a negative height is the character height, a positive one the cell height).

#include <QFont>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

// `heightPixels` and `widthPixels` are the logical font's height and width already scaled to the
// device; `deviceDpiY` is the resolution QPainter converts point sizes with.
QFont FontFromLogFont(const TLogFont& font, double heightPixels, double widthPixels,
                      int deviceDpiY);

}  // namespace quenda::gdi
