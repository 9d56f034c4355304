#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QRect>

namespace quenda::preview {

// The frame of a sheet inside `box`: a drop shadow `shadowWidth` pixels along the right and
// bottom edges, the two corners the offset shadow leaves uncovered filled with `background`,
// and a border `borderWidth` pixels wide inside the sheet's outline. The paper itself is not
// filled.
struct TSheetFrame {
  int BorderWidth = 1;
  int ShadowWidth = 3;
  QColor BorderColor;
  QColor ShadowColor;

  void Draw(QPainter& canvas, const QRect& box, const QBrush& background) const;
};

// A rectangle from its edges, right and bottom exclusive.
inline QRect EdgesRect(int left, int top, int right, int bottom) {
  return {left, top, right - left, bottom - top};
}

}  // namespace quenda::preview
