/*
 * Draws a widget on the page by making an image of it and handing that to the matching
 * PaintGraphic method, whose result is returned unchanged. Each call makes a new image.
 */
#include "preview/view/preview_control.h"
#include "preview/view/win_control_image.h"

// Widgets drawn on the page as pictures of themselves; the picture goes when drawn.

namespace quenda::preview {

gdi::TPoint TPreviewControl::PaintWinControl(std::int32_t x, std::int32_t y, QWidget& winControl) {
  // The image is created within the call expression, so it is still there while PaintGraphic draws
  // it.
  return PaintGraphic(x, y, *CreateWinControlImage(winControl));
}

gdi::TRect TPreviewControl::PaintWinControlEx(const gdi::TRect& rect, QWidget& winControl,
                                              bool proportinal, bool shrinkOnly, bool center) {
  return PaintGraphicEx(rect, *CreateWinControlImage(winControl), proportinal, shrinkOnly, center);
}

gdi::TRect TPreviewControl::PaintWinControlEx2(const gdi::TRect& rect, QWidget& winControl,
                                               TVertAlign vertAlign, THorzAlign horzAlign) {
  return PaintGraphicEx2(rect, *CreateWinControlImage(winControl), vertAlign, horzAlign);
}

}  // namespace quenda::preview
