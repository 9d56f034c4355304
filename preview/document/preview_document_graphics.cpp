/*
 * Places graphics on the page being recorded or edited. Each paint call takes the graphic's
 * natural size, converted from screen pixels to document units, lets a placement helper fit or
 * align it in a rectangle, and stretches it onto the open page canvas. The rectangle really drawn
 * decides the result, so callers can lay out what follows from it. Without an open page canvas,
 * painting throws.
 */
#include "preview/document/page_graphics.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

gdi::vcl::TCanvas& TPreviewDocument::DrawingCanvas() const {
  if (!FPageCanvas) {
    throw EPreviewError("There is no page being recorded to draw on");
  }
  return *FPageCanvas;
}

gdi::TPoint TPreviewDocument::NaturalSize(const gdi::vcl::TGraphic& graphic) const {
  return ScreenToPreview(graphic.Width(), graphic.Height());
}

gdi::TPoint TPreviewDocument::PaintGraphic(std::int32_t x, std::int32_t y,
                                           const gdi::vcl::TGraphic& graphic) {
  const gdi::TPoint size = NaturalSize(graphic);
  // The rectangle already has the natural size, so all fitting options are off. The result is the
  // bottom right corner of what was drawn.
  const gdi::TRect drawn =
      PaintGraphicEx({x, y, x + size.X, y + size.Y}, graphic, false, false, false);
  return {drawn.Right, drawn.Bottom};
}

gdi::TRect TPreviewDocument::PaintGraphicEx(const gdi::TRect& rect,
                                            const gdi::vcl::TGraphic& graphic, bool proportinal,
                                            bool shrinkOnly, bool center) {
  // Fetched first, so that a call with no page open fails before any placement is worked out.
  gdi::vcl::TCanvas& canvas = DrawingCanvas();
  const gdi::TRect drawn = PlaceInRect(rect, NaturalSize(graphic), proportinal, shrinkOnly, center);
  StretchDrawGraphic(canvas, drawn, graphic);
  return drawn;
}

gdi::TRect TPreviewDocument::PaintGraphicEx2(const gdi::TRect& rect,
                                             const gdi::vcl::TGraphic& graphic,
                                             TVertAlign vertAlign, THorzAlign horzAlign) {
  gdi::vcl::TCanvas& canvas = DrawingCanvas();
  const gdi::TRect drawn = AlignInRect(rect, NaturalSize(graphic), vertAlign, horzAlign);
  StretchDrawGraphic(canvas, drawn, graphic);
  return drawn;
}

}  // namespace quenda::preview
