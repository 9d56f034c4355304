/*
 * Splits an image with alpha into a mask and a colour plane of the same size and sends both
 * through StretchDIBits onto one destination. The stretch mode is switched for the blits and put
 * back on both drawing paths.
 */
#include "platform/gdi/masked_blit.h"

#include "platform/gdi/dib.h"

namespace quenda::gdi {

void DrawImageMasked(TDeviceContext& dc, const TRect& dest, const QImage& image) {
  if (image.isNull())
    return;
  const TRect whole{0, 0, image.width(), image.height()};
  // Halftone stretching could blend neighbouring pixels, and a grey mask edge would neither keep
  // nor blacken the page.
  const TStretchBltMode oldMode = dc.SetStretchBltMode(TStretchBltMode::ColorOnColor);
  if (!image.hasAlphaChannel()) {
    dc.StretchDIBits(dest, whole, ImageToDib(image, 24).View(), raster_op::SrcCopy);
    dc.SetStretchBltMode(oldMode);
    return;
  }
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage mask(argb.size(), QImage::Format_Indexed8);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  QImage colors(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(colors.scanLine(y));
    std::uint8_t* bits = mask.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      const bool clear = qAlpha(in[x]) < 128;
      bits[x] = clear ? 1 : 0;
      // Black matters here: XOR with 0 leaves the kept page alone, while an opaque pixel meets
      // page the mask turned to 0 and shows its own colour.
      out[x] = clear ? qRgb(0, 0, 0) : in[x];
    }
  }
  dc.StretchDIBits(dest, whole, ImageToDib(mask, 1).View(), raster_op::SrcAnd);
  dc.StretchDIBits(dest, whole, ImageToDib(colors, 24).View(), raster_op::SrcInvert);
  dc.SetStretchBltMode(oldMode);
}

}  // namespace quenda::gdi
