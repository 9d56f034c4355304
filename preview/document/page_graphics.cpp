/*
 * Draws a picture of any kind into a rectangle of a canvas, in colour or in grey. The colour route
 * chooses its method by the picture's concrete class, while the grey route first flattens every
 * picture onto a temporary bitmap that it can change. Apart from metafiles and icons in colour,
 * both routes end in the same stretched copy of bitmap bits.
 */
#include "preview/document/page_graphics.h"

#include <memory>

#include "platform/gdi/vcl_icon.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/grayscale.h"

namespace quenda::preview {

namespace {

// The picture painted at its own size on white, keeping its transparency flag.
std::unique_ptr<gdi::vcl::TBitmap> OnWhiteBitmap(const gdi::vcl::TGraphic& graphic) {
  auto bitmap = std::make_unique<gdi::vcl::TBitmap>(graphic.Width(), graphic.Height());
  gdi::vcl::TCanvas& canvas = bitmap->Canvas();
  // Without this fill, whatever the picture leaves unpainted would not come out white.
  canvas.Brush().SetColor(gdi::vcl::clWhite);
  canvas.FillRect({0, 0, graphic.Width(), graphic.Height()});
  graphic.Draw(canvas, {0, 0, graphic.Width(), graphic.Height()});
  bitmap->SetTransparent(graphic.Transparent());
  return bitmap;
}

}  // namespace

void StretchDrawGraphic(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                        const gdi::vcl::TGraphic& graphic) {
  if (graphic.Empty()) {
    return;
  }
  if (const auto* bitmap = dynamic_cast<const gdi::vcl::TBitmap*>(&graphic)) {
    DrawBitmapAsDIB(canvas.RequiredHandle(), *bitmap, rect);
  } else if (const auto* metafile = dynamic_cast<const emf::TMetafile*>(&graphic)) {
    SmoothDraw(canvas, rect, *metafile);
  } else if (dynamic_cast<const gdi::vcl::TIcon*>(&graphic) != nullptr) {
    graphic.Draw(canvas, rect);
  } else {
    // The temporary bitmap lives until the end of this statement, so its bits stay valid for the
    // whole copy.
    DrawBitmapAsDIB(canvas.RequiredHandle(), *OnWhiteBitmap(graphic), rect);
  }
}

void DrawBitmapAsDIB(gdi::TDeviceContext& dc, const gdi::vcl::TBitmap& bitmap,
                     const gdi::TRect& rect) {
  // The mode stays set on the device context after the call.
  dc.SetStretchBltMode(gdi::TStretchBltMode::ColorOnColor);
  dc.StretchDIBits(rect, {0, 0, bitmap.Width(), bitmap.Height()}, bitmap.Dib().View(),
                   gdi::raster_op::SrcCopy);
}

void SmoothDraw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect, const emf::TMetafile& metafile) {
  gdiPlus().Draw(canvas, rect, metafile);
}

void StretchDrawGrayscale(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                          const gdi::vcl::TGraphic& graphic, int brightness, int contrast) {
  if (graphic.Empty()) {
    return;
  }
  // The grey conversion works in place, so it needs this copy; the caller's picture keeps its
  // colours.
  const std::unique_ptr<gdi::vcl::TBitmap> bitmap = OnWhiteBitmap(graphic);
  ConvertBitmapToGrayscale(*bitmap, brightness, contrast);
  DrawBitmapAsDIB(canvas.RequiredHandle(), *bitmap, rect);
}

}  // namespace quenda::preview
