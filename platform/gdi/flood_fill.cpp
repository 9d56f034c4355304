/*
 * Finds the connected area around a seed pixel by filling whole horizontal runs from an explicit
 * stack, then turns the runs into a QRegion. A pixel is marked once its run is taken, and a marked
 * pixel no longer qualifies, which is what ends the search.
 */
#include "platform/gdi/flood_fill.h"

#include <algorithm>
#include <vector>

namespace quenda::gdi {

QRegion FloodFillRegion(const QImage& source, QPoint seed, TColorRef color, TFloodFillType type) {
  if (!source.rect().contains(seed))
    return {};
  const QImage image = source.format() == QImage::Format_RGB32 ||
                               source.format() == QImage::Format_ARGB32 ||
                               source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  // TColorRef has red in the low byte and QRgb has blue there, so the colour is rebuilt; alpha is
  // masked off here and in `pixel`.
  const QRgb target = qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0x00FFFFFF;
  const int w = image.width(), h = image.height();
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00FFFFFF;
  };
  std::vector<bool> done(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
  auto fills = [&](int x, int y) {
    if (done[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x)])
      return false;
    const bool same = pixel(x, y) == target;
    return type == TFloodFillType::Surface ? same : !same;
  };
  if (!fills(seed.x(), seed.y()))
    return {};

  // Span filling: each stack entry is a pixel whose whole run gets filled at once.
  std::vector<QRect> spans;
  std::vector<QPoint> stack{seed};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    // A run filled since this entry was pushed may already have covered it.
    if (!fills(p.x(), p.y()))
      continue;
    int left = p.x(), right = p.x();
    while (left > 0 && fills(left - 1, p.y()))
      --left;
    while (right < w - 1 && fills(right + 1, p.y()))
      ++right;
    for (int x = left; x <= right; ++x) {
      done[static_cast<std::size_t>(p.y()) * static_cast<std::size_t>(w) +
           static_cast<std::size_t>(x)] = true;
    }
    spans.emplace_back(left, p.y(), right - left + 1, 1);
    for (const int y : {p.y() - 1, p.y() + 1}) {
      if (y < 0 || y >= h)
        continue;
      bool inRun = false;
      // Pushes one seed per qualifying stretch: under a run from 2 to 8, stretches at 2-4 and 7-8
      // push only 2 and 7.
      for (int x = left; x <= right; ++x) {
        const bool f = fills(x, y);
        if (f && !inRun)
          stack.emplace_back(x, y);
        inRun = f;
      }
    }
  }
  // QRegion takes its rectangles in y, then x order.
  std::sort(spans.begin(), spans.end(), [](const QRect& a, const QRect& b) {
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
  });
  QRegion region;
  region.setRects(spans.data(), static_cast<int>(spans.size()));
  return region;
}

}  // namespace quenda::gdi
