#pragma once

// Device-independent bitmaps to and from QImage. Input is checked against its header before a
// byte is read: a bitmap that is not what it claims raises TGdiError.

#include <QImage>
#include <cstdint>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

// Bytes of one row, padded to 4 bytes; TGdiError when it does not fit the address space.
std::uint64_t DibStride(std::int64_t width, std::uint32_t bitCount);

// 1, 4 and 8 bits with a colour table, 16 and 32 bits as RGB or bit fields, 24 bits; 4- and
// 8-bit run-length compression. The image is top-down, QImage::Format_RGB32.
QImage DibToImage(const TDibView& dib);

// DibToImage, remembering the last few bitmaps this thread converted: a bitmap drawn again (a
// report's picture on each of its pages) gives the same QImage, so it is not converted again
// and Qt's PDF engine, which keeps an image once per QImage, stores it once in the file.
QImage CachedDibToImage(const TDibView& dib);

// 1, 4 or 8 bits (colours of the image's table, or the nearest of a grey ramp), 24 or 32 bits;
// bottom-up rows, as BMP files and most metafiles store them.
TDib ImageToDib(const QImage& image, std::uint16_t bitCount);

}  // namespace quenda::gdi
