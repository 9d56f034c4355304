/*
 * Paints the frame of a sheet as filled rectangles, shadow first and border after, and leaves the
 * paper inside untouched.
 */
#include "preview/view/sheet_frame.h"

#include <algorithm>

namespace quenda::preview {

void TSheetFrame::Draw(QPainter& canvas, const QRect& box, const QBrush& background) const {
  const int left = box.left();
  const int top = box.top();
  // Taken as left plus width, since QRect::right() is one less and EdgesRect wants the exclusive
  // edge.
  const int right = left + box.width();
  const int bottom = top + box.height();
  const int sw = ShadowWidth;
  if (sw > 0) {
    canvas.fillRect(EdgesRect(right - sw, top, right, top + sw), background);
    canvas.fillRect(EdgesRect(left, bottom - sw, left + sw, bottom), background);
    canvas.fillRect(EdgesRect(right - sw, top + sw, right, bottom), ShadowColor);
    canvas.fillRect(EdgesRect(left + sw, bottom - sw, right, bottom), ShadowColor);
  }
  const int bw = BorderWidth;
  if (bw > 0) {
    // Four strips rather than a wide pen: the border stays inside the outline to the pixel.
    const QRect outline = EdgesRect(left, top, right - sw, bottom - sw);
    // A sheet lower than two borders would give a negative height; with 0 the two side strips are
    // empty.
    const int innerHeight = std::max(outline.height() - 2 * bw, 0);
    canvas.fillRect(outline.left(), outline.top(), outline.width(), bw, BorderColor);
    canvas.fillRect(outline.left(), outline.bottom() + 1 - bw, outline.width(), bw, BorderColor);
    canvas.fillRect(outline.left(), outline.top() + bw, bw, innerHeight, BorderColor);
    canvas.fillRect(outline.right() + 1 - bw, outline.top() + bw, bw, innerHeight, BorderColor);
  }
}

}  // namespace quenda::preview
