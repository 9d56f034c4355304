#pragma once

// Images with transparent pixels on a device context that only knows opaque bitmaps: the way GDI
// draws icons, a monochrome mask ANDed onto the page, then the colours XORed over it.

#include <QImage>

#include "platform/gdi/device_context.h"

namespace quenda::gdi {

// Pixels with alpha below one half are left out; an opaque image is one plain copy.
void DrawImageMasked(TDeviceContext& dc, const TRect& dest, const QImage& image);

}  // namespace quenda::gdi
