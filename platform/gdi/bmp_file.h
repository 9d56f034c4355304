#pragma once

// The BMP file format: a 14-byte file header in front of a device-independent bitmap.

#include <QByteArray>
#include <QByteArrayView>

#include "platform/gdi/gdi_objects.h"

namespace quenda::gdi {

// Reads core (12-byte) and info (40-byte and later) headers. The result is checked only for
// what the file layout needs; DibToImage checks the pixels. TGdiError for a file that is not a
// bitmap or is cut short.
TDib ReadBmp(QByteArrayView bytes);

QByteArray WriteBmp(const TDib& dib);

}  // namespace quenda::gdi
