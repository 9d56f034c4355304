/*
 * Recolours a bitmap in place: the contrast and brightness become one scale and one offset, which
 * then apply to each pixel's luminance.
 */
#include "preview/document/grayscale.h"

#include <QImage>
#include <algorithm>
#include <optional>

#include "platform/gdi/qt_pen_brush.h"
#include "platform/gdi/vcl_color.h"

namespace quenda::preview {

void ConvertBitmapToGrayscale(gdi::vcl::TBitmap& bitmap, int brightness, int contrast) {
  if (bitmap.Empty()) {
    return;
  }
  // A percentage: contrast 0 gives scale 100 and, with brightness 0, offset -128 + 128 = 0;
  // contrast -100 gives scale 0, one flat grey.
  const int scale = contrast + 100;
  // Integer division truncates toward zero, as the offset's definition wants.
  const int offset = (brightness * 255 - scale * 128) / 100 + 128;
  std::optional<QRgb> kept;
  if (bitmap.Transparent()) {
    kept = gdi::ToQColor(gdi::vcl::ColorToRGB(bitmap.TransparentColor())).rgb() & 0xFFFFFFu;
  }
  QImage image = bitmap.Image();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = row[x];
      // Compared without alpha, so a match keeps its own alpha too.
      if (kept && (pixel & 0xFFFFFFu) == *kept) {
        continue;
      }
      const int luminance = 30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel);
      // The weights and the scale are both percentages, hence 10000: (200, 100, 50) gives 12450,
      // then 124.
      const int grey = std::clamp(luminance * scale / 10000 + offset, 0, 255);
      row[x] = qRgba(grey, grey, grey, qAlpha(pixel));
    }
  }
  bitmap.SetImage(image);
  bitmap.SetPixelFormat(gdi::vcl::pf32bit);
}

}  // namespace quenda::preview
