#pragma once

// The pixels GDI's ExtFloodFill reaches on an image, as a region to paint with the brush.

#include <QImage>
#include <QRegion>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

// From `seed`: with TFloodFillType::Surface every 4-connected pixel of `color`, with Border
// every 4-connected pixel that is not `color`. Empty when the seed itself does not qualify or
// lies outside the image. Colours compare on red, green and blue.
QRegion FloodFillRegion(const QImage& image, QPoint seed, TColorRef color, TFloodFillType type);

}  // namespace quenda::gdi
