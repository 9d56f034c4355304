#pragma once

#include <QImage>
#include <vector>

namespace quenda::imaging {

// A frame's strips as a TIFF file stores them with Deflate and the horizontal predictor: each
// strip's rows as 8-bit RGB, every sample less the same sample of the pixel to its left, packed
// as one zlib stream. The strips are independent, so a second thread packs them too.
// `pixels` is in Format_RGB32; every strip has `rowsPerStrip` rows but the last.
std::vector<std::vector<unsigned char>> DeflateStrips(const QImage& pixels, int rowsPerStrip);

}  // namespace quenda::imaging
