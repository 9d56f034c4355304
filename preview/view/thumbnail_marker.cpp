/*
 * Works out which marker action a mouse position means, how large a resized marker gets, and how
 * outline and grip are painted. The grip geometry is shared by painting and bounds, so both agree
 * on the pixels touched.
 */
#include "preview/view/thumbnail_marker.h"

#include <algorithm>
#include <cstdlib>

namespace quenda::preview {

namespace {

constexpr int kPenWidth = 2;
constexpr int kGripSize = 5;
// How far from the corner the grip still catches the mouse.
constexpr int kGripReach = 4;

// The grip is centred on the marker's bottom-right pixel.
QRect GripRect(const QRect& rect) {
  // Half is 2, so for a corner pixel at 100 the grip covers 98 to 102.
  const int half = kGripSize / 2;
  return {rect.right() - half, rect.bottom() - half, kGripSize, kGripSize};
}

}  // namespace

TThumbnailMarkerAction TThumbnailMarker::ActionAt(const QPoint& pt, bool canScroll) const {
  if (MarkerRect.isEmpty()) {
    return maNone;
  }
  // Tested before the inside, because the corner pixel belongs to both and must resize.
  if (std::abs(pt.x() - MarkerRect.right()) <= kGripReach &&
      std::abs(pt.y() - MarkerRect.bottom()) <= kGripReach) {
    return maResize;
  }
  return MarkerRect.contains(pt) && canScroll ? maMove : maNone;
}

QRect TThumbnailMarker::Resized(const QPoint& travel, const QRect& pageRect) const {
  const int width = std::max(MarkerRect.width() + travel.x(), MinSize);
  const int height = std::max(MarkerRect.height() + travel.y(), MinSize);
  // Clipping comes last, so at the page's edge the result can be smaller than MinSize.
  return QRect(MarkerRect.topLeft(), QSize(width, height)) & pageRect;
}

void TThumbnailMarker::Draw(QPainter& painter, const QRect& rect, const QColor& color) {
  if (rect.isEmpty()) {
    return;
  }
  const int pen = std::min({kPenWidth, rect.width(), rect.height()});
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), pen), color);
  // QRect's bottom() is the last row inside, hence the + 1.
  painter.fillRect(QRect(rect.left(), rect.bottom() - pen + 1, rect.width(), pen), color);
  painter.fillRect(QRect(rect.left(), rect.top(), pen, rect.height()), color);
  painter.fillRect(QRect(rect.right() - pen + 1, rect.top(), pen, rect.height()), color);
  painter.fillRect(GripRect(rect), color);
}

QRect TThumbnailMarker::Bounds(const QRect& rect) {
  return rect | GripRect(rect);
}

}  // namespace quenda::preview
