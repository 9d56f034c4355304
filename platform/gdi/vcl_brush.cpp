/*
 * Keeps the brush's colour and style and turns them into a GDI logical brush. A setter reports a
 * change only when a stored value really differs, so a listening canvas need not rebuild its brush
 * for nothing.
 */
#include "platform/gdi/vcl_brush.h"

namespace quenda::gdi::vcl {

void TBrush::SetColor(TColor value) {
  // An equal colour still goes on for a clear brush, which has to turn solid.
  if (value == FColor && FStyle != bsClear)
    return;
  FColor = value;
  if (FStyle == bsClear)
    FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle)
    return;
  FStyle = value;
  Changed();
}

void TBrush::Assign(const TBrush& source) {
  if (&source == this)
    return;
  const bool same = FColor == source.FColor && FStyle == source.FStyle;
  FColor = source.FColor;
  FStyle = source.FStyle;
  if (!same)
    Changed();
}

TLogBrush TBrush::LogBrush() const {
  switch (FStyle) {
    case bsSolid:
      return {gdi::TBrushStyle::Solid, ColorToRGB(FColor), THatchStyle::Horizontal};
    case bsClear:
      return {gdi::TBrushStyle::Null, 0, THatchStyle::Horizontal};
    // For example bsBDiagonal, 5, less bsHorizontal, 2, gives hatch style 3.
    default:
      // The hatch styles follow GDI's HS_ order from bsHorizontal on.
      return {gdi::TBrushStyle::Hatched, ColorToRGB(FColor),
              static_cast<THatchStyle>(FStyle - bsHorizontal)};
  }
}

}  // namespace quenda::gdi::vcl
