// Drawing the document's pages into any canvas: smooth or grey, alone or with their layers.

#include <algorithm>

#include "platform/gdi/qt_pen_brush.h"
#include "platform/gdi/vcl_bitmap.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/grayscale.h"
#include "preview/document/preview_document.h"

namespace quenda::preview {

// The layer metafiles are the ones BuildLayer last made, so they belong to the page they were
// built for and pageNo does not choose them. The calls paint from bottom to top: background, page,
// annotation. A null metafile is a layer with nothing to show.
void TPreviewDocument::PreviewPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  if (FBackgroundMetafile) {
    canvas.StretchDraw(rect, *FBackgroundMetafile);
  }
  DrawPage(pageNo, canvas, rect, FGrayscale.Contains(gsPreview));
  if (FAnnotationMetafile) {
    canvas.StretchDraw(rect, *FAnnotationMetafile);
  }
}

void TPreviewDocument::DrawPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                                bool gray) {
  const emf::TMetafile* page = Pages(pageNo);
  if (page == nullptr) {
    return;
  }
  if (!gray) {
    gdiPlus().Draw(canvas, rect, *page);
    return;
  }
  // Only what can be seen goes through the grey bitmap, with a pixel more on each side for the
  // smoothing at its edges.
  const gdi::TRect clip = canvas.ClipRect();
  gdi::TRect visible{std::max(clip.Left, rect.Left), std::max(clip.Top, rect.Top),
                     std::min(clip.Right, rect.Right), std::min(clip.Bottom, rect.Bottom)};
  // Tested before the widening below, which would otherwise give an empty intersection a positive
  // size and have a bitmap made for it.
  if (visible.Left >= visible.Right || visible.Top >= visible.Bottom) {
    return;
  }
  // The page rectangle keeps its full size and is only shifted into bitmap coordinates, so the
  // scale stays that of the whole page. With rect {0, 0, 100, 200} and clip {20, 30, 60, 80},
  // visible becomes {19, 29, 61, 81}: the bitmap is 42 by 52 and the page lies at {-19, -29, 81,
  // 171} in it.
  visible = {visible.Left - 1, visible.Top - 1, visible.Right + 1, visible.Bottom + 1};
  const auto bitmap = GrayPageBitmap(
      *page,
      {static_cast<std::int32_t>(visible.Width()), static_cast<std::int32_t>(visible.Height())},
      {rect.Left - visible.Left, rect.Top - visible.Top, rect.Right - visible.Left,
       rect.Bottom - visible.Top});
  canvas.Draw(visible.Left, visible.Top, *bitmap);
}

std::unique_ptr<gdi::vcl::TBitmap> TPreviewDocument::GrayPageBitmap(
    const emf::TMetafile& page, const gdi::TPoint& size, const gdi::TRect& pageRect) const {
  // The paper colour is both the fill and the transparent colour: the smoothing has a paper to
  // blend with, and the pixels the page leaves bare are marked as ones that should not cover the
  // background layer already on the canvas.
  const auto paper = static_cast<gdi::vcl::TColor>(gdi::FromQColor(FPaperColor));
  auto bitmap = std::make_unique<gdi::vcl::TBitmap>(size.X, size.Y);
  bitmap->Canvas().Brush().SetColor(paper);
  bitmap->Canvas().FillRect({0, 0, size.X, size.Y});
  bitmap->SetTransparentColor(paper);
  bitmap->SetTransparent(true);
  gdiPlus().Draw(bitmap->Canvas(), pageRect, page);
  ConvertBitmapToGrayscale(*bitmap, FGrayBrightness, FGrayContrast);
  return bitmap;
}

// --- Grey settings

void TPreviewDocument::SetGrayscale(TGrayscaleOptions value) {
  if (value == FGrayscale) {
    return;
  }
  FGrayscale = value;
  // False tells observers that the choice of what is grey changed, not merely a level.
  Tell([](TPreviewDocumentObserver& observer) { observer.GrayChanged(false); });
}

void TPreviewDocument::SetGrayBrightness(int value) {
  SetGrayLevel(FGrayBrightness, value);
}

void TPreviewDocument::SetGrayContrast(int value) {
  SetGrayLevel(FGrayContrast, value);
}

// `level` refers to the brightness or contrast field itself. Clamping comes before the comparison,
// so asking for 150 when the level is already 100 changes nothing and tells nobody.
void TPreviewDocument::SetGrayLevel(int& level, int value) {
  value = std::clamp(value, -100, 100);
  if (value == level) {
    return;
  }
  level = value;
  Tell([](TPreviewDocumentObserver& observer) { observer.GrayChanged(true); });
}

}  // namespace quenda::preview
