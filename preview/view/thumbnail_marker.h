#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <cstdint>

namespace quenda::preview {

// What a press of the left button on the marker starts.
enum TThumbnailMarkerAction : std::uint8_t { maNone, maMove, maResize };

// The marker on the current page's thumbnail: the part of the page the preview shows, with a
// grip at its bottom-right corner. Rectangles are in the thumbnail picture's coordinates.
struct TThumbnailMarker {
  // Narrower or lower than this, a marker could no longer be caught by its grip.
  static constexpr int MinSize = 8;

  // As last drawn.
  QRect MarkerRect;
  // While it is being resized.
  QRect UpdatingMarkerRect;
  // Origin of the current thumbnail's picture in viewport coordinates.
  QPoint MarkerOfs;
  // Mouse position at the start or last step of a drag.
  QPoint MarkerPivotPt;
  TThumbnailMarkerAction MarkerAction = maNone;
  bool MarkerDragging = false;

  // The action a press at `pt` (picture coordinates) would start: the grip resizes, the inside
  // moves when the preview can scroll at all.
  TThumbnailMarkerAction ActionAt(const QPoint& pt, bool canScroll) const;
  // MarkerRect with its bottom-right corner moved by `travel`, at least MinSize wide and high,
  // within `pageRect`.
  QRect Resized(const QPoint& travel, const QRect& pageRect) const;
  // The outline, two pixels wide inside `rect`, and the grip.
  static void Draw(QPainter& painter, const QRect& rect, const QColor& color);
  // The marker with its grip, which reaches past the rectangle.
  static QRect Bounds(const QRect& rect);
};

}  // namespace quenda::preview
